#pragma once
// AttackBoostUpgrade: a factor on the player's attack while owned, shown
// by the HUD's attack-boost indicator.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace Game
{
class AttackBoostUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(AttackBoostUpgrade, PassiveUpgradeEffect)
public:
    void OnAcquired(PlayerCharacter*) override { RefreshIndicator(); }
    void Refresh(PlayerCharacter*) override { RefreshIndicator(); }
    void OnUpdate(PlayerCharacter*) override;
    // Factor - 1 while owned, else 0.
    float GetBonus() { return IsActive() ? Factor - 1.0f : 0.0f; }
    void RefreshIndicator();

    float Factor;
    bool IndicatorShown;
};
} // namespace Game
