#pragma once
// LinkedBonusDamageUpgrade: a second flat shot-damage bonus that shares
// the first bonus's HUD indicator.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace Game
{
class LinkedBonusDamageUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(LinkedBonusDamageUpgrade, PassiveUpgradeEffect)
public:
    void OnAcquired(PlayerCharacter*) override { ShowSharedIndicator(); }
    void OnUpdate(PlayerCharacter*) override { ShowSharedIndicator(); }
    void Refresh(PlayerCharacter* player) override;
    void OnRemoved(PlayerCharacter* player) override;
    void ShowSharedIndicator();

    float Value;
};
} // namespace Game
