#pragma once
// TimedPlayerHitbox: a short strike volume. Its collider arms kArmDelay
// after it starts; its target object (its own when none) is destroyed
// destroyDelay after the start, so a delay below kArmDelay never arms.
// A dashing player (collisions off) passes through it unharmed.

#include "Game/World/Tuning/DifficultyValues.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class SoundEvent;

class TimedPlayerHitbox : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TimedPlayerHitbox, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kDamageSource = "EnemyStrike";
    static constexpr float kArmDelay = 0.066f;
    static constexpr float kEffectLifetime = 1.0f;

    void Awake();
    System::Collections::IEnumerator* Start() { return StartRoutine(); }
    Nuvra::Vorpex::ManagedEnumerator StartRoutine();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    int32_t GetDamage();
    void StopHitSound();

    NuvraEngine::GameObject* destroyTarget;
    float destroyDelay;
    NuvraEngine::GameObject* hitEffect;
    float hitEffectHeight;
    SoundEvent* hitSound;
    NuvraEngine::Collider* hitCollider;
    DifficultyInt damageByDifficulty;
};
} // namespace Game
