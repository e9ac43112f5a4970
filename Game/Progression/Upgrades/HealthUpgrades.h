#pragma once
// The upgrades that change the player's health: a health booster raises
// the maximum by its bonus while owned; the low-health guard arms itself
// once health falls to its threshold, for its effect to act on.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace Game
{
class HealthBoosterUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(HealthBoosterUpgrade, UpgradeEffect)
public:
    int32_t bonus;
};

class LowHealthGuardUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(LowHealthGuardUpgrade, UpgradeEffect)
public:
    int32_t healthThreshold;
    bool armed;
};
} // namespace Game
