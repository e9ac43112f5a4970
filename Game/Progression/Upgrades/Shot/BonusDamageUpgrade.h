#pragma once
// BonusDamageUpgrade: flat extra shot damage while owned, shown by the
// HUD's bonus indicator of the selected character. The linked bonus
// shares the indicator, which goes out only once neither is owned.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace Game
{
class BonusDamageUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(BonusDamageUpgrade, PassiveUpgradeEffect)
public:
    void OnAcquired(PlayerCharacter*) override { ShowIndicator(); }
    void OnUpdate(PlayerCharacter*) override;
    void Refresh(PlayerCharacter*) override { IndicatorShown = false; }
    void OnRemoved(PlayerCharacter* player) override;
    void ShowIndicator();
    void HideIndicatorIfUnowned();

    float Value;
    bool IndicatorShown;
};
} // namespace Game
