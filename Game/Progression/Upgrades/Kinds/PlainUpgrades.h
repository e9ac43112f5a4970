#pragma once
// Upgrades with no state of their own. PlainUpgrade and BasicUpgrade keep
// every default hook: other code tests whether they are owned. The HUD
// marker upgrade redraws the HUD's upgrade markers whenever it is
// refreshed, so owning or losing it shows at once.

#include "Game/Progression/Upgrades/UpgradeEffect.h"

namespace Game
{
class PlainUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(PlainUpgrade, UpgradeEffect)
};

class BasicUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(BasicUpgrade, UpgradeEffect)
};

class HudMarkerUpgrade : public UpgradeEffect
{
    VORPEX_CLASS(HudMarkerUpgrade, UpgradeEffect)
public:
    void Refresh(PlayerCharacter* owner) override;
};
} // namespace Game
