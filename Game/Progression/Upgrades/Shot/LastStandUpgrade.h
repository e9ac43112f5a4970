#pragma once
// LastStandUpgrade: the player's shots hit harder while the player is down
// to one health, shown by the HUD's last-stand indicator.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace Game
{
class LastStandUpgrade : public PassiveUpgradeEffect
{
    VORPEX_CLASS(LastStandUpgrade, PassiveUpgradeEffect)
public:
    bool IsInEffect();
    float GetFactor() { return IsInEffect() ? Factor : 1.0f; }
    void OnUpdate(PlayerCharacter*) override;
    void Refresh(PlayerCharacter*) override;

    float Factor;
    bool IndicatorShown;
};
} // namespace Game
