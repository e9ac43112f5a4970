#pragma once
// FloorBonusUpgrade: what the charged bonus adds to a pickup burst; with
// once per floor set only the first take on each floor gets it (the run
// generator clears used at every floor).

#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include <cstdint>

namespace Game
{
class FloorBonusUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(FloorBonusUpgrade, UpgradeEffect)
public:
    void ManagedConstructor() override;
    int32_t TakeBonus();
    void ClearUsed() { used = false; }

    bool oncePerFloor;
    int32_t bonus;
    bool used;
};
} // namespace Game
