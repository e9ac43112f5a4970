#pragma once
// ObjectSoundPlayer: sounds one serialized SoundEvent at the moments of its
// object's life the flags pick (wake-up, enabling, first frame, disabling,
// destruction), and stops it on disabling or destruction or once after a
// delay. On disabling and destruction the play comes first and the stop
// second, so with both flags set the stop wins.
//
//   player->stopAfterDelay = true; player->stopDelay = 2.0f;   // cut the sound after 2 s

#include "ScriptingAPI/Component.h"

namespace Game
{
class SoundEvent;

class ObjectSoundPlayer : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ObjectSoundPlayer, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    void OnEnable();
    void Start();
    void OnDisable();
    void OnDestroy();
    void Update();
    // For animation events and other code; the two plays are the same.
    void Play();
    void PlayEvent() { Play(); }
    void Stop();

    // Serialized, in this order.
    SoundEvent* sound;
    bool playOnAwake;
    bool playOnEnable;
    bool playOnStart;
    bool playOnDisable;
    bool playOnDestroy;
    bool spare;
    bool stopOnDisable;
    bool stopOnDestroy;
    bool stopAfterDelay;
    float stopDelay;
    // Runtime.
    float elapsed;
    bool stopped;
};
} // namespace Game
