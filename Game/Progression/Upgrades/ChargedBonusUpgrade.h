#pragma once
// ChargedBonusUpgrade: the one-shot bonus the primary collection keeps in
// its chargedBonusUpgrade field. The HUD's upgrade panel is revealed while
// it is charged and ends a reveal once it is not; charging and spending
// the bonus arrive with the upgrade's own behaviour, so for now the flag
// is all it holds.
//
//   if (bonus->get_Charged()) ...

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace Game
{
class ChargedBonusUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(ChargedBonusUpgrade, UpgradeEffect)
public:
    bool get_Charged() { return charged; }

    bool charged;
};
} // namespace Game
