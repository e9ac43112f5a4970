#pragma once
// SoundEmitter: a world object's own sound. It owns one instance of an event
// of the game's banks and starts it on the notification chosen by
// `playTrigger` (optionally after a delay), keeps the instance at the object
// every frame, and can drive the event's "Occlusion" parameter: while a
// collider stands between the object and `listener` the parameter glides
// toward `occludedValue`, otherwise back toward 0.
//
//   playTrigger 2: enabled, 3: disabled, 4: start, 6: a trigger entered,
//   7: focus gained, 8: focus lost.
//
//   emitter->Play();                 // or PlayDelayed(), PlayDelayedOnce()
//   emitter->IsFinished();           // only after the once-routine ran

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace EventAudio
{
class EventAsset;
class EventInstance;
class ParameterInstance;
} // namespace EventAudio

namespace NuvraEngine
{
class Collider;
class Transform;
} // namespace NuvraEngine

namespace System
{
class String;
}

namespace Game
{
class SoundEmitter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SoundEmitter, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kOcclusionParameter = "Occlusion";
    static constexpr int32_t kTriggerEnable = 2;
    static constexpr int32_t kTriggerDisable = 3;
    static constexpr int32_t kTriggerStart = 4;
    static constexpr int32_t kTriggerEnter = 6;
    static constexpr int32_t kTriggerFocusGained = 7;
    static constexpr int32_t kTriggerFocusLost = 8;
    // The kit's playback states this component reads.
    static constexpr int32_t kStatePlaying = 0;
    static constexpr int32_t kStateStopped = 2;

    void ManagedConstructor() override;

    void Awake();
    void Start();
    void Update();
    void OnEnable();
    void OnDisable();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnApplicationFocus(bool focused);
    void OnDestroy();
    void OnApplicationQuit();

    void Play();
    void Stop();
    void StopAndRelease();
    void PlayDelayedOnce();
    void PlayDelayed();
    int32_t GetPlaybackState();
    bool IsPlaying() { return GetPlaybackState() == kStatePlaying; }
    bool IsFinished();
    EventAudio::ParameterInstance* GetParameter(System::String* name);
    static int32_t CheckResult(int32_t result);

    // Serialized settings.
    int32_t playTrigger;
    EventAudio::EventAsset* eventAsset;
    System::String* eventPath;
    bool allowRetrigger;
    bool useDelay;
    float delaySeconds;
    bool occlusionEnabled;
    NuvraEngine::Transform* listener;
    float occlusionSpeed;
    float occludedValue;

    // Run-time state.
    System::ArrayOf<System::String*>* parameterTexts;
    NuvraEngine::Transform* cachedTransform;
    bool playedOnce;
    float occlusionValue;
    bool occluded;
    bool hasOcclusionParameter;
    EventAudio::EventInstance* instance;
    EventAudio::ParameterInstance* occlusionParameter;
    System::ArrayOf<EventAudio::ParameterInstance*>* parameters;

    static bool quitting;

private:
    void CreateInstance();
    void EnsureInstance();
    void ReadParameters();
    void ResolveOcclusion();
    void UpdateOcclusion();
    // A notification's play: not over a playing event unless retriggering is allowed.
    void PlayOnNotification();
    float DelayForPlays() const { return useDelay ? delaySeconds : 0.0f; }
    Nuvra::Vorpex::ManagedEnumerator DelayedPlay();
    Nuvra::Vorpex::ManagedEnumerator DelayedPlayOnce();
};
} // namespace Game
