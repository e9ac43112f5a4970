#pragma once
// The upgrades whose effect the player character computes itself: each
// refresh and removal makes it recompute the value that includes them
// (the speed upgrade's bonus in the move speed, the charge capacity and
// count from the owned upgrades).

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace Game
{
class SpeedUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(SpeedUpgrade, UpgradeEffect)
public:
    void Refresh(PlayerCharacter* owner) override;
    void OnRemoved(PlayerCharacter* owner) override;
    // speedBonus while active, else 0.
    float GetSpeedBonus() { return IsActive() ? speedBonus : 0.0f; }

    float speedBonus;
};

class ChargeCapacityUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(ChargeCapacityUpgrade, UpgradeEffect)
public:
    void Refresh(PlayerCharacter* owner) override;
    void OnRemoved(PlayerCharacter* owner) override;
};
} // namespace Game
