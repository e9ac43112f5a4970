#include "Game/UI/Panels/LaterPanels.h"

VORPEX_BEGIN_CLASS(Game::OptionsPanel, "Game", "OptionsPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(UseAltModeLayout)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialStep, "Game", "TutorialStep", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(UnlockPlay)
    VORPEX_METHOD(LockPlay)
    VORPEX_METHOD(SetupHud)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialController, "Game", "TutorialController", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD_EX("get_ModeFlag", &Self::get_ModeFlag, kMethodPublic)
    VORPEX_METHOD_EX("ReshowPanelSeries", &Self::ReshowPanelSeries, kMethodPublic)
    VORPEX_METHOD_EX("ResumeGuidedHud", &Self::ResumeGuidedHud, kMethodPublic)
    VORPEX_METHOD_EX("ShowStagePanel", &Self::ShowStagePanel, kMethodPublic)
VORPEX_END_CLASS()

