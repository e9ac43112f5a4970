#pragma once
// Classes of later UI work that the pause flow and the pausing popups call,
// with only the members they call. Their bodies are neutral (nothing to lay
// out, clear or show) until their own classes fill them in place.

#include "Game/UI/GameUiController.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
// The options panel, which stands for the pause menu in the tutorial modes.
class OptionsPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(OptionsPanel, NuvraEngine::ScriptBehaviour)
public:
    void UseAltModeLayout() {}
};

// The tutorial director's state as the guidance panels read and change it:
// the 1-based current step (0 before the first), the mode flag of the
// guided runs, the step counters and flags. Tests and the game's start-up
// set it; the director itself replaces it.
struct TutorialState
{
    int32_t currentStep = 0;
    bool modeFlag = false;
    int32_t stepCount4 = 0;
    int32_t stepCount5 = 0;
    int32_t stepCount6 = 0;
    // The challenge target reached.
    bool flagC = false;
    bool hintActive = false;
    int32_t lastEventValue = 0;
    bool cursorAllowed = false;
    bool upgradePopupSeen = false;
    bool uiPaused = false;
    bool pointerLayerShown = false;
    int32_t hudGroupMode = 0;
};

// One step of the tutorial as its panels reach it; the sequences give
// steps their behaviour.
class TutorialStep : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TutorialStep, NuvraEngine::ScriptBehaviour)
public:
    virtual void UnlockPlay() {}
    virtual void LockPlay() {}
    virtual void SetupHud() {}
};

// The tutorial director as the pause and the guidance panels reach it: its
// mode flag, its counters and the panels it brings back after a resume in
// the guided runs.
class TutorialController : public System::Object
{
    VORPEX_CLASS(TutorialController, System::Object)
public:
    static TutorialState& State()
    {
        static TutorialState state;
        return state;
    }
    static bool get_ModeFlag() { return State().modeFlag; }
    static void set_ModeFlag(bool value) { State().modeFlag = value; }
    static int32_t get_CurrentStep() { return State().currentStep; }
    static void SetUiPause(bool paused) { State().uiPaused = paused; }
    static void SetPointerLayerShown(bool shown) { State().pointerLayerShown = shown; }
    static void SetHudGroupMode(int32_t mode) { State().hudGroupMode = mode; }
    // The step at the current step number; the sequences hand them in.
    static TutorialStep* CurrentStepObject() { return nullptr; }
    static void ReshowPanelSeries() {}
    static void ResumeGuidedHud() {}
    static void ShowStagePanel() {}
    static void SetupStepHud() {}
    static void PointAtFirst() {}
    static void PointAtSecond() {}
    static void PointAtThird() {}
    static void PointAtFourthAndFifth() {}
};

} // namespace Game
