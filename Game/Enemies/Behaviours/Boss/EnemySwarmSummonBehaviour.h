#pragma once
// EnemySwarmSummonBehaviour: a boss move. The casting clip's "Summon" event
// spawns a ring of minions round the boss, up to a cap of live minions;
// each circles the boss, can be flung outward, and is struck down when the
// boss dies. "OnSummonEnd" ends the cast. One looping summon sound plays
// at a time across every summoner of the kind; "StopSummonSound" stops it
// when this summoner started it.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class SoundEvent;

class EnemySwarmSummonBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemySwarmSummonBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "SwarmSummon";
    // The owner's sound kind of a cast.
    static constexpr int32_t kCastSound = 10;
    // What each surviving minion takes when the boss dies.
    static constexpr float kOrphanDamage = 100.0f;

    void ManagedConstructor() override;
    System::String* get_Name() override;
    void Awake() override;
    bool CanStart() override;
    void Begin() override;
    void End(bool fromSelection) override;
    int32_t UpdateBehaviour() override;
    void OnDisable() override;
    // A summoner that goes while it plays the summon sound gives it up, so
    // the next summoner of the kind can play it.
    void OnDestroy();

    // Clip events.
    void Summon();
    void OnSummonEnd();
    void StopSummonSound();

    // The minion-side link calls it when the minion dies.
    void RemoveMinion(EnemyCharacter* minion);
    // Minions still standing: alive objects that are not dead.
    int32_t CountLiveMinions();

    int32_t DrawMaxAlive();
    float DrawLaunchForce();
    float DrawMinionYaw(int32_t i, float sector);
    // None when the list is empty: the boss's own position is used then.
    NuvraEngine::Transform* PickSpawnPoint();

    Nuvra::Vorpex::ManagedEnumerator SummonRoutine();

    // The kind's shared summon sound; test support resets it between scenarios.
    static EnemySwarmSummonBehaviour* get_SoundOwner() { return soundOwner; }
    static bool get_SoundPlaying() { return soundPlaying; }
    static void ResetClassState();

    NuvraEngine::GameObject* minionPrefab;
    // Per cast, a whole number in [min, max): 3 to 5 by default.
    int32_t spawnCountMin;
    int32_t spawnCountMax;
    bool randomMaxAlive;
    int32_t maxAlive;
    int32_t maxAliveMin;
    int32_t maxAliveMax;
    System::Collections::Generic::List<NuvraEngine::Transform*>* spawnPoints;
    bool launch;
    bool randomLaunchForce;
    float launchForce;
    float launchForceMin;
    float launchForceMax;
    bool randomAngle;
    bool castEffect;
    NuvraEngine::GameObject* castEffectPrefab;
    NuvraEngine::Transform* castEffectAnchor;
    float castEffectLifetime;
    NuvraEngine::GameObject* castEffectInstance;
    SoundEvent* summonSound;
    // Run-time.
    System::Collections::Generic::List<EnemyCharacter*>* minions;
    int32_t currentMaxAlive;
    bool armed;
    bool finished;

private:
    static inline EnemySwarmSummonBehaviour* soundOwner = nullptr;
    static inline bool soundPlaying = false;
};
} // namespace Game
