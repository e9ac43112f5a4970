#pragma once
// LevelingCharacter: character 3. Its pickups feed experience that levels
// it up along its thresholds; its stick fires a stream of pooled shots
// while held, and a quick tap with a full charge fires one charged shot.
// The charge builds while the stick is left alone and shows in a bubble.

#include "Game/Player/Characters/Leveling/LevelingRules.h"
#include "Game/Player/PlayerCharacter.h"

namespace NuvraEngine
{
class ParticleSystem;
}

namespace Game
{
class LevelingWeaponSet;

class LevelingCharacter : public PlayerCharacter
{
    VORPEX_CLASS(LevelingCharacter, PlayerCharacter)
public:
    // Engine callbacks: the stream weapon becomes the base weapon first;
    // the update adds the Backspace level-up while cheats are on.
    void Awake();
    void Update();

    void ResetRunCounters() override;
    void WriteSnapshot(RunSnapshot* snapshot) override;
    void RestoreFromSnapshot(RunSnapshot* snapshot) override;
    void UpdateAimAndFire() override;
    void Fire() override;
    void SetBodyVisible(bool visible) override;
    void OnDashVisual(bool on) override;
    // After the ground step the particle stream and its loop sound follow
    // whether the stream fires.
    void SnapToGround() override;
    // Owner of the shots, which carry the charged weapon; a fresh
    // preparation starts uncharged, not streaming, the particles stopped.
    void OnPreparedForPlay() override;

    int32_t get_Xp() { return xp; }
    int32_t get_Level() { return level; }
    int32_t XpToNextLevel();
    void AddXp(int32_t amount);
    // One level per call: the surplus waits for the next pickup.
    void CheckLevelUp();
    bool IsCharged() { return charge >= chargeTime; }

    NuvraEngine::GameObject* dashVisual;
    LevelingWeaponSet* streamWeaponSet;
    WeaponSet* chargedWeaponSet;
    System::ArrayOf<int32_t>* levelThresholds;
    int32_t thresholdStep;
    int32_t xpToNext;
    int32_t xp;
    int32_t level;
    // The discount upgrade's state as the upgrades hand it over.
    bool xpDiscountActive;
    float xpDiscount;
    // Likewise the level reward (drops of the reward kind, the height they
    // fall from, whether the charges refill) and the heal of experience
    // taken while on the last chance.
    int32_t levelRewardDrops;
    float levelRewardHeight;
    bool levelRewardRefill;
    int32_t xpHealAmount;
    NuvraEngine::GameObject* levelUpEffect;
    float chargeTime;
    float holdWindow;
    float tapWindow;
    bool alwaysTap;
    NuvraEngine::GameObject* bubble;
    NuvraEngine::GameObject* readyIndicator;
    float bubbleMaxScale;
    float bubbleScaleSpeed;
    float bubbleScale;
    float bubbleTarget;
    float charge;
    float readyLead;
    bool streaming;
    bool streamSoundOn;
    bool readyShown;
    NuvraEngine::Vector3 lastAim;
    NuvraEngine::Vector3 previousAim;
    float holdTimer;
    float tapTimer;

private:
    void UpdateCharge();
    void UpdateBubble();
    void StreamShot();
    void ChargedShot();
    NuvraEngine::Vector3 ShotOrigin();
    LevelingAimSettings AimSettings();
    NuvraEngine::ParticleSystem* StreamParticles();
    void SetChargedShotFlag(bool charged);
};
} // namespace Game
