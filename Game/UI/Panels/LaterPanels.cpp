#include "Game/UI/Panels/LaterPanels.h"

VORPEX_BEGIN_CLASS(Game::OptionsPanel, "Game", "OptionsPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(UseAltModeLayout)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ChallengePanel, "Game", "ChallengePanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(ClearEffects)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AnchoredHintPanel, "Game", "AnchoredHintPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(RemoveHudMarker)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialController, "Game", "TutorialController", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD_EX("get_ModeFlag", &Self::get_ModeFlag, kMethodPublic)
    VORPEX_METHOD_EX("ReshowPanelSeries", &Self::ReshowPanelSeries, kMethodPublic)
    VORPEX_METHOD_EX("ResumeGuidedHud", &Self::ResumeGuidedHud, kMethodPublic)
    VORPEX_METHOD_EX("ShowStagePanel", &Self::ShowStagePanel, kMethodPublic)
VORPEX_END_CLASS()

