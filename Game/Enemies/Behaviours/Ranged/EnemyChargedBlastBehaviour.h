#pragma once
// EnemyChargedBlastBehaviour: the enemy faces its target, charges (a
// growing effect at the muzzle and a charge sound), then spawns a blast
// held at the muzzle, optionally sweeping toward the target afterwards.
// Clip events drive it: "BeginCountdown" or "ChargeNow" start the charge,
// "PlayCue" sounds the warning, "FireFromMuzzle" / "FireFromSecondMuzzle"
// fire early, "EndBlast" ends it. It is busy from Begin until EndBlast.

#include "Game/Enemies/Behaviours/EnemyBehaviour.h"
#include "Game/World/Tuning/DifficultyEntries.h"

namespace Game
{
class SoundEvent;

class EnemyChargedBlastBehaviour : public EnemyBehaviour
{
    VORPEX_CLASS(EnemyChargedBlastBehaviour, EnemyBehaviour)
public:
    static constexpr const char* kName = "ChargedBlast";
    // The charge time of a difficulty without an entry.
    static constexpr float kDefaultChargeTime = 0.75f;
    // The charge effect outlives the charge by this much.
    static constexpr float kChargeEffectExtra = 0.5f;
    static constexpr float kCountdownSeconds = 1.0f;
    static constexpr int32_t kCueSound = 12;
    static constexpr int32_t kBlastSound = 1;

    void ManagedConstructor() override;
    System::String* get_Name() override;
    void Begin() override;
    void End(bool fromSelection) override;
    int32_t UpdateBehaviour() override;

    float GetChargeTime();
    void TurnStep();
    void StartCharge();
    void BeginCountdown();
    void ChargeNow();
    void PlayCue();
    void FireFromMuzzle();
    void FireFromSecondMuzzle();
    void Fire(NuvraEngine::GameObject* anchor);
    void EndBlast();

    float sweepTurnSpeed;
    bool leadTarget;
    float leadGain;
    bool charging;
    bool fired;
    NuvraEngine::GameObject* chargeEffect;
    NuvraEngine::GameObject* blast;
    DifficultyFloatList* chargeTimeByDifficulty;
    SoundEvent* cueSound;
    SoundEvent* chargeSound;
    SoundEvent* blastSound;
    float countdown;
};
} // namespace Game
