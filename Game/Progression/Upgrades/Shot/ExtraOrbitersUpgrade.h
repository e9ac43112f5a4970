#pragma once
// ExtraOrbitersUpgrade: two more drones around the player; the drone
// upgrade counts them, this one only asks it to refresh when it comes and
// goes.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace Game
{
class ExtraOrbitersUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(ExtraOrbitersUpgrade, PassiveUpgradeEffect)
public:
    void OnAcquired(PlayerCharacter* player) override;
    void OnRemoved(PlayerCharacter* player) override;
};
} // namespace Game
