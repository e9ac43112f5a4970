#pragma once
// OverchargeCharacter: character 1. Firing fills a charge meter through two
// stages, each equipping a stage weapon tinted by the meter; past the
// second the character is overcharged, shows its overcharge objects and
// drains the meter to empty. Mode changes wait for the next ground step
// so that one frame's charge settles the stage. The body glows and pulses
// by remaining health.

#include "Game/Player/PlayerCharacter.h"
#include "ScriptingAPI/Math/Color.h"

namespace NuvraEngine
{
class Renderer;
}

namespace Game
{
class OverchargeGaugePanel;
class OverchargeWeaponSet;
class ShakeProfile;
class StageWeapon;

class OverchargeCharacter : public PlayerCharacter
{
    VORPEX_CLASS(OverchargeCharacter, PlayerCharacter)
public:
    static constexpr int32_t kOvercharged = -1;

    void ManagedConstructor() override;

    // Engine callbacks around the base ones.
    void Awake();
    void Start();
    void OnEnable();
    void Update();
    // The gauge panel goes with the character.
    void OnDisable();

    void SnapToGround() override;
    void UpdateAimAndFire() override;
    void ResetRunCounters() override;
    // Also the blast upgrade's state and the charge refund.
    void ResetSequenceUpgrades() override;
    void OnDashPaid() override;
    void OnAbilityPaid() override;
    void OnPreparedForPlay() override;
    void OnMaterialChanged(NuvraEngine::Material* material, bool on) override;
    void SetBodyVisible(bool visible) override;
    void OnDashVisual(bool on) override;
    System::String* GetAimFlagName() override;
    Nuvra::Vorpex::ManagedEnumerator DashRoutine(NuvraEngine::Vector3 from, NuvraEngine::Vector3 to) override;
    // Spawns the discharge effect after its delay; the end of an
    // overcharge calls it.
    void Discharge();

    bool IsOvercharged() { return mode == kOvercharged; }
    bool get_RefundCharges() { return refundCharges; }
    void set_RefundCharges(bool value) { refundCharges = value; }
    int32_t get_Mode() { return mode; }
    float get_Meter() { return meter; }
    void SetMode(int32_t next);
    void UpdateGlow();
    // The gauge over the head: shown while the meter holds charge, its
    // fills, markers and look by stage, and the stage loop sounds.
    void UpdateGauge();
    void SetOverchargeObjectsActive(bool active);
    // Time with at least one enemy about counts toward the crowd statistic.
    static void RecordCrowdTime();

    NuvraEngine::GameObject* dashVisual;
    OverchargeWeaponSet* stageWeaponSet;
    float chargeRate;
    float drainRate;
    float stage1Threshold;
    float stage2Threshold;
    OverchargeGaugePanel* gauge;
    NuvraEngine::Color tintStage1From;
    NuvraEngine::Color tintStage1To;
    NuvraEngine::Color tintStage2To;
    NuvraEngine::Color accentStage1From;
    NuvraEngine::Color accentStage1To;
    NuvraEngine::Color accentStage2To;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* overchargeObjects;
    NuvraEngine::GameObject* dischargeEffect;
    float dischargeDelay;
    float dischargeLifetime;
    System::Collections::Generic::List<NuvraEngine::Renderer*>* tintRenderers;
    NuvraEngine::Renderer* bodyRenderer;
    NuvraEngine::Material* savedTintMaterial;
    NuvraEngine::Material* savedBodyMaterial;
    NuvraEngine::Color glowFull;
    NuvraEngine::Color glowHalf;
    NuvraEngine::Color glowLow;
    float pulseFast;
    float pulseMid;
    float pulseSlow;
    float meter;
    int32_t mode;
    int32_t pendingMode;
    bool forceModeChange;
    float gaugeHeight;
    NuvraEngine::Vector2 gaugeOffset;
    bool needsResourceForStage1;
    ShakeProfile* stage2Shake;
    ShakeProfile* blastShake;
    float godModeTick;
    int32_t lastGaugeMode;
    bool refundCharges;

private:
    void ChargeStage1();
    void ChargeStage2();
    void Drain(bool firing);
    void TintStageWeapon(float f, NuvraEngine::Color from, NuvraEngine::Color to, NuvraEngine::Color accentFrom,
                         NuvraEngine::Color accentTo);
    StageWeapon* WeaponOfStage(int32_t stage);
    void PlaceGauge(NuvraEngine::GameObject* panel);
    Nuvra::Vorpex::ManagedEnumerator DelayedDischarge();
    Nuvra::Vorpex::ManagedEnumerator OverchargeDash(NuvraEngine::Vector3 from, NuvraEngine::Vector3 to);
};
} // namespace Game
