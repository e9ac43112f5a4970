/*
 * Registers OptionsPanel with the script runtime, exposing its UseAltModeLayout method.
 */
#include "Game/UI/Panels/LaterPanels.h"

VORPEX_BEGIN_CLASS(Game::OptionsPanel, "Game", "OptionsPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(UseAltModeLayout)
VORPEX_END_CLASS()

