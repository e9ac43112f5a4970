/*
 * Registers three upgrades that hold no data, two of them without any behaviour of their own. The
 * third passes its refresh on to the live HUD panel.
 */
#include "Game/Progression/Upgrades/Kinds/PlainUpgrades.h"

#include "Game/Progression/Upgrades/Kinds/UpgradeHud.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void HudMarkerUpgrade::Refresh(PlayerCharacter*)
{
    // Without a live panel there is nothing to redraw, so the refresh does nothing.
    if (HudPanel* hud = LiveHudPanel())
        hud->RefreshUpgradeMarkers();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlainUpgrade, "Game", "PlainUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BasicUpgrade, "Game", "BasicUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HudMarkerUpgrade, "Game", "HudMarkerUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()
