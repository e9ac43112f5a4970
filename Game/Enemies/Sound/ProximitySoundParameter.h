#pragma once
// ProximitySoundParameter: an enemy's looping sound whose one parameter
// tells near from far: 0 while the enemy's current target is closer than
// `nearDistance` to this object, 1 from that distance on. The parameter is
// written only when it changes.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class EnemyCharacter;
class SoundEvent;

class ProximitySoundParameter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ProximitySoundParameter, NuvraEngine::ScriptBehaviour)
public:
    // The event parameter it switches.
    static constexpr const char* kParameterName = "Proximity";

    void Awake();
    void Start();
    void Update();
    void OnDestroy();

    EnemyCharacter* enemy;
    SoundEvent* loopSound;
    float nearDistance;
    NuvraEngine::Transform* cachedTransform;
    System::Object* instance;
};
} // namespace Game
