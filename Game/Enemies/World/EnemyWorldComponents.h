#pragma once
// Small world components of the enemy side:
// - EnemyDamageBuffBurst: buffDelay after it starts, every live enemy near
//   it gets a damage bonus and an aura for buffDuration (merged with and
//   refreshing a buff it already carries); enemies arriving later do not.
// - TaggedRiderCarrier: follows followTarget and carries what of the rider
//   tag steps into its trigger; a rider stepping off goes to the scene root.
// - RandomIntervalSpawner: instantiates spawnPrefab at its position at
//   random intervals, at most one per frame (every frame with (0, 0)).
// - Three components of the same family that declare nothing of their own.

#include "Game/World/Tuning/DifficultyValues.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Collider;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class EnemyDamageBuffBurst : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyDamageBuffBurst, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kBonusEffectName = "BuffBurstDamage";
    static constexpr const char* kAuraEffectName = "BuffBurstAura";
    // A timed effect: it ends by its duration.
    static constexpr int32_t kTimed = 1;

    System::Collections::IEnumerator* Start() { return BurstRoutine(); }
    Nuvra::Vorpex::ManagedEnumerator BurstRoutine();
    // Every live enemy in reach gets both effects now; how many got them.
    int32_t Burst();

    float buffDuration;
    DifficultyInt bonusByDifficulty;
    float buffRadius;
    float buffDelay;
    NuvraEngine::GameObject* auraPrefab;
};

class TaggedRiderCarrier : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TaggedRiderCarrier, NuvraEngine::ScriptBehaviour)
public:
    // Enemies ride it (a carrying creature, a moving platform).
    static constexpr const char* kRiderTag = "Enemy";

    void Update();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);
    void OnTriggerStay(NuvraEngine::Collider*) {}

    NuvraEngine::GameObject* followTarget;
};

class RandomIntervalSpawner : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RandomIntervalSpawner, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();

    NuvraEngine::GameObject* spawnPrefab;
    NuvraEngine::Vector2 intervalRange;
    float timer;
    float interval;
    NuvraEngine::Transform* cachedTransform;
};

class EnemyWorldMarkerA : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyWorldMarkerA, NuvraEngine::ScriptBehaviour)
};

class EnemyWorldMarkerB : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyWorldMarkerB, NuvraEngine::ScriptBehaviour)
};

class EnemyWorldMarkerC : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EnemyWorldMarkerC, NuvraEngine::ScriptBehaviour)
};
} // namespace Game
