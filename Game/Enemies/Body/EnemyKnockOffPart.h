#pragma once
// EnemyKnockOffPart: a loose part of an enemy (a weapon, a helmet) that
// flies off when the enemy's corpse is launched, lies for `sinkDelay`
// seconds, sinks into the floor at half a unit per second and is gone once
// more than `lifetime` seconds passed since the launch. A later launch
// throws it again the same way.

#include "Game/Combat/HitData.h"

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
class Rigidbody;
} // namespace NuvraEngine

namespace Game
{
class EnemyCharacter;

class EnemyKnockOffPart : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyKnockOffPart, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kSinkSpeed = 0.5f;
    static constexpr float kLaunchUpwards = 0.25f;

    void Start();
    void Update();
    // Handler of the enemy's corpse launch.
    void OnCorpseLaunch(HitData hit, float speed);

    EnemyCharacter* enemy;
    NuvraEngine::Collider* partCollider;
    NuvraEngine::Rigidbody* partBody;
    bool released;
    float sinkDelay;
    float lifetime;
    float timer;
};
} // namespace Game
