#pragma once
// Classes of later UI work that the pause flow and the pausing popups call,
// with only the members they call. Their bodies are neutral (nothing to lay
// out, clear or show) until their own classes fill them in place.

#include "Game/UI/GameUiController.h"
#include "ScriptingAPI/Component.h"

namespace Game
{
// The options panel, which stands for the pause menu in the tutorial modes.
class OptionsPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OptionsPanel, NuvraEngine::ScriptBehaviour)
public:
    void UseAltModeLayout() {}
};

// The challenge notice panel's component.
class ChallengePanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ChallengePanel, NuvraEngine::ScriptBehaviour)
public:
    void ClearEffects() {}
};

// The guided runs' in-run overlay.
class AnchoredHintPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AnchoredHintPanel, NuvraEngine::ScriptBehaviour)
public:
    void RemoveHudMarker() {}
};

// The tutorial director as the pause reaches it: its mode flag and the
// panels it brings back after a resume in the guided runs.
class TutorialController : public System::Object
{
    VORPEX_CLASS(TutorialController, System::Object)
public:
    static bool get_ModeFlag() { return false; }
    static void ReshowPanelSeries() {}
    static void ResumeGuidedHud() {}
    static void ShowStagePanel() {}
};

} // namespace Game
