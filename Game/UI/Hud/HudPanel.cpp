// The HUD's class table: the members the UI manager calls so far.

#include "Game/UI/Hud/HudPanel.h"

#include "Game/UI/Manager/AspectFrame.h"

VORPEX_BEGIN_CLASS(Game::HudPanel, "Game", "HudPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(wideFrameA, kFieldPublic)
    VORPEX_FIELD(wideFrameB, kFieldPublic)
    VORPEX_METHOD(ApplyControlLayout)
    VORPEX_METHOD(RefreshSections)
    VORPEX_METHOD(SetPromptButtonShown)
    VORPEX_METHOD(SetPromptSuppressed)
    VORPEX_METHOD(HidePromptIcons)
VORPEX_END_CLASS()
