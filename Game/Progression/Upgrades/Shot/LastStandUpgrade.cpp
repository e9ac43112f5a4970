/*
 * Tests whether the health resource stands at exactly one, and uses that for both the damage
 * factor's condition and the HUD. OnUpdate sends the HUD only changes, with IndicatorShown
 * remembering what was last sent.
 */
#include "Game/Progression/Upgrades/Shot/LastStandUpgrade.h"

#include "Game/Progression/Upgrades/Shot/ShotHudIndicators.h"
#include "Game/Run/LevelDatabase.h"

namespace Game
{
namespace
{
bool AtLastHealth()
{
    return LevelDatabase::GetResourceAmount(LevelDatabase::kHealth) == 1;
}
} // namespace

bool LastStandUpgrade::IsInEffect()
{
    return IsActive() && AtLastHealth();
}

void LastStandUpgrade::OnUpdate(PlayerCharacter*)
{
    ShotHudIndicators& hud = GetShotHudIndicators();
    // IndicatorShown is left alone without a HUD, so a pending change is sent on the first update
    // that finds one.
    if (!hud.HasHud())
        return;
    const bool last = AtLastHealth();
    if (last && !IndicatorShown)
    {
        hud.SetLastStandIndicator(true);
        IndicatorShown = true;
    }
    else if (IndicatorShown && !last)
    {
        hud.SetLastStandIndicator(false);
        IndicatorShown = false;
    }
}

void LastStandUpgrade::Refresh(PlayerCharacter*)
{
    ShotHudIndicators& hud = GetShotHudIndicators();
    if (!hud.HasHud())
        return;
    // Sent whatever the flag says; if health is still one, the next OnUpdate lights it again.
    hud.SetLastStandIndicator(false);
    IndicatorShown = false;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LastStandUpgrade, "Game", "LastStandUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(Factor, kFieldPublic)
    VORPEX_FIELD(IndicatorShown, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
