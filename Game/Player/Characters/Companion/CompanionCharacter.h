#pragma once
// CompanionCharacter: character 2. A companion stands beside it as a scene
// object of its own: it turns toward the aim, performs the shots, jumps
// ahead to the dash target and poses on casts. The stick fires once per
// press, with a short buffer for a press just before the cooldown ends.
// Shield charges each absorb one hit.

#include "Game/Player/PlayerCharacter.h"

namespace NuvraEngine
{
class Animator;
}

namespace Game
{
class CompanionVisual;
class CompanionWeapon;

class CompanionCharacter : public PlayerCharacter
{
    VORPEX_CLASS(CompanionCharacter, PlayerCharacter)
public:
    void ManagedConstructor() override;
    // Engine callbacks around the base ones.
    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void Update();

    void SnapToGround() override;
    void OnPreparedForPlay() override;
    bool AbsorbHit(int32_t damage, System::String* source, NuvraEngine::GameObject* attacker) override;
    void AimedDash() override;
    // The companion character's dash starts through the aimed entry.
    void StartDashMove() override;
    void StartCast(int32_t kind, float speed) override;
    void EndCast() override;
    void UpdateAimAndFire() override;
    void Fire() override;
    void FaceDirection(NuvraEngine::Vector3 move, NuvraEngine::Vector3 aim) override;
    void OnDashVisual(bool on) override;
    void SetStrafe(bool flag) override;

    int32_t get_ShieldCharges() { return shieldCharges; }
    void BreakShield(NuvraEngine::GameObject* attacker);
    // Reached by name: the follow-up after a shot and the reset to idle.
    void PlayCompanionEffect();
    void ResetCompanion();

    NuvraEngine::GameObject* dashVisual;
    WeaponSet* companionWeaponSet;
    float shieldInvulnerability;
    int32_t shieldCharges;
    bool fireReady;
    bool shotBuffered;
    NuvraEngine::Vector3 bufferedAim;
    NuvraEngine::GameObject* shieldIndicator;
    // The shield's reflecting face: up while the shield holds a charge and
    // the deflect upgrade is active, so enemy shots bounce off the shield.
    NuvraEngine::GameObject* shieldReflector;
    NuvraEngine::GameObject* shieldBreakEffect;
    float readyThreshold;
    NuvraEngine::GameObject* companion;
    CompanionVisual* companionVisual;
    NuvraEngine::Animator* companionAnimator;
    NuvraEngine::GameObject* companionHead;
    CompanionWeapon* companionWeapon;
    bool followUpEnabled;
    float followUpDelay;
    bool wasHeld;

private:
    void PlayCompanionState(const char* state);
    void SetCompanionTrigger(const char* trigger);
};
} // namespace Game
