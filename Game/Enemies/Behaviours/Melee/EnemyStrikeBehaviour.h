#pragma once
// EnemyStrikeBehaviour: a timed melee swing. It faces the target and is
// busy for one second of the enemy's own time; the clip's events show a
// charge effect, swing (the hit sound plays on the swing, not on the hit)
// and hit, dealing the difficulty's damage when the target is within reach
// at that moment, then keep it busy for the recovery.
//
//   strike->Begin();                  // busy (2) for 1 s, then running (1)
//   strike->OnHitEvent(target);       // hit effect, recovery, the hit when in reach

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/World/Tuning/DifficultyEntries.h"

namespace Game
{
class EnemyStrikeBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyStrikeBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "Strike";
    // Busy this long after the beginning, in the enemy's own seconds.
    static constexpr float kWindUpTime = 1.0f;
    // Damage of a difficulty the list has no entry for.
    static constexpr int32_t kDefaultDamage = 1;
    // A charge effect lingers this long once let go.
    static constexpr float kChargeEffectFade = 0.5f;
    static constexpr float kImpactLifetime = 1.0f;

    void ManagedConstructor() override;
    System::String* get_Name() override;
    void Begin() override;
    void End(bool fromSelection) override;
    int32_t UpdateBehaviour() override;
    void OnHitEvent(NuvraEngine::GameObject* targetObject) override;
    bool CanHitTarget(NuvraEngine::Transform* targetTransform) override;
    bool DealHit(NuvraEngine::GameObject* targetObject) override;
    int32_t GetDamage() override;

    int32_t get_Damage();
    void SetDamageForDifficulty(int32_t value);
    void OnChargeStart();
    void OnSwing();
    void OnChargeEnd() { DespawnChargeEffect(); }
    void ResetRecover() { busyTimer = recoverTime; }
    void SpawnHitEffect();
    void DespawnChargeEffect();

    bool useChargeEffect;
    NuvraEngine::GameObject* chargeEffectPrefab;
    NuvraEngine::Transform* chargeEffectAnchor;
    NuvraEngine::GameObject* chargeEffectInstance;
    NuvraEngine::GameObject* hitEffectPrefab;
    float hitEffectLifetime;
    NuvraEngine::GameObject* impactEffectPrefab;
    float impactHeight;
    float reach;
    float recoverTime;
    float busyTimer;
    DifficultyIntList* damageByDifficulty;
};
} // namespace Game
