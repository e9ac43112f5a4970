/*
 * Copies ownership to the HUD's indicator, and while that is not yet shown tries again at each
 * update.
 */
#include "Game/Progression/Upgrades/Shot/AttackBoostUpgrade.h"

#include "Game/Progression/Upgrades/Shot/ShotHudIndicators.h"

namespace Game
{
void AttackBoostUpgrade::OnUpdate(PlayerCharacter*)
{
    if (!IndicatorShown)
        RefreshIndicator();
}

void AttackBoostUpgrade::RefreshIndicator()
{
    ShotHudIndicators& hud = GetShotHudIndicators();
    // Without a HUD, IndicatorShown keeps its value, so a false one makes OnUpdate try again.
    if (!hud.HasHud())
        return;
    hud.SetAttackBoostIndicator(IsActive());
    IndicatorShown = IsActive();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::AttackBoostUpgrade, "Game", "AttackBoostUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(Factor, kFieldPublic)
    VORPEX_FIELD(IndicatorShown, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
