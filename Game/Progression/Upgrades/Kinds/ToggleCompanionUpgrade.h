#pragma once
// ToggleCompanionUpgrade: a companion that rides on the player while one of
// the player's attacks holds it on; while on it adds its speed bonus to the
// player's speed and its duration bonus to a timed player state.
//
//   upgrade->SetOn(true);     // spawned once, however often it is asked
//   float extra = upgrade->GetDurationBonus();

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class ToggleCompanionUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(ToggleCompanionUpgrade, UpgradeEffect)
public:
    void SetOn(bool value);
    bool IsOn() { return on; }
    // The duration bonus while owned and on, else 0.
    float GetDurationBonus();
    void OnRemoved(PlayerCharacter* owner) override;

    NuvraEngine::GameObject* companionPrefab;
    NuvraEngine::GameObject* companionInstance;
    float durationBonus;
    float speedBonus;
    float damageBonus;
    bool on;
};
} // namespace Game
