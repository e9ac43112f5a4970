#pragma once
// The tutorial's simple steps and what the whole step family shares: the
// HUD layouts (one table), the standard intro (show the panel, build the
// step's markers, wait for the build) and the checked reach into the
// controller and the UI the steps read every frame.
//
//   TutorialStepPlain: shows its panel, then hands the HUD group mode 1.
//   TutorialStepReminder: a reminder panel every third StepCount2 action.
//   TutorialStepTwoPage: page two once both step-3 actions are done.
//   TutorialStepGoalFlag: a goal panel once both step-6 actions are done,
//   kept until the game sets GoalReached.

#include "Game/UI/Tutorial/TutorialStep.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class TextAsset;
} // namespace NuvraEngine

namespace Kite
{
class KiteToggle;
}

namespace Game
{
class AnchoredHintPanel;
class HudElements;
class StepMarker;
class TutorialController;
class TutorialPanel;

// The HUD layouts a step asks for; the numbers are HudElements references.
enum class StepHudLayout : int32_t
{
    Minimal,     // M
    Standard,    // S
    StandardAlt, // S2
    StandardMin, // S3
    ElementOne,  // element 1 only
};

namespace StepFamily
{
// The running controller; raises the managed null-reference exception
// without one (a step's call ends there).
TutorialController* Controller();
// The HUD record of the UI manager's HUD panel, checked.
HudElements* Hud();
// The overlay's hint panel, checked.
AnchoredHintPanel* HintPanel();
// Writes the layout into the HUD: each listed element and each object of
// each listed group switched, elements in the table's order.
void ApplyHudLayout(StepHudLayout layout);
// The three input blocks (kit, UI, aux) set on the step's input
// controller, none quietly.
void SetInputBlocks(TutorialStep* step, bool kit, bool ui, bool aux);
// The step panel's view (the panel named after the current step, made
// when missing), or null when it has none.
TutorialPanel* StepPanelView();
// The component at index of a list, through a checked access: a list
// shorter than the index raises the managed index exception, a destroyed
// entry the null-reference exception.
template <class T>
T* CheckedAt(System::Collections::Generic::List<T*>* list, int32_t index);
// The step's markers built from its text, then the build waited out.
Nuvra::Vorpex::ManagedEnumerator BuildMarkers(TutorialStep* step, NuvraEngine::TextAsset* text);
// The show routine (panel after the delay), the markers, Busy cleared.
Nuvra::Vorpex::ManagedEnumerator StandardIntro(TutorialStep* step, NuvraEngine::TextAsset* text);
// The hint panel's pointer animator's bool, set true (nothing without one).
void SetPointerBool(AnchoredHintPanel* hint, const char* parameter, bool value);
} // namespace StepFamily

class TutorialStepReminder : public TutorialStep
{
    VORPEX_CLASS(TutorialStepReminder, TutorialStep)
public:
    static constexpr const char* kHostPanel = "TutorialReminderHost";
    static constexpr const char* kReminderPanel = "TutorialReminder";
    static constexpr const char* kFollowUpPanel = "TutorialReminderFollowUp";
    static constexpr const char* kReminderId = "tutorial_reminder";
    static constexpr const char* kReminderLog = "Tutorial reminder: shown at ";
    static constexpr int32_t kRepeatEvery = 3;

    void Init() override;
    void Open() override;
    void OnStepUpdate() override;
    void Restart() override;
    void Close() override;
    void UnlockPlay() override;
    void ReleaseInputBlocks() override;
    void SetupHud() override;
    Nuvra::Vorpex::ManagedEnumerator IntroRoutine() override;
    Nuvra::Vorpex::ManagedEnumerator ReminderRoutine();
    bool get_ReminderDisabled() { return reminderDisabled; }
    void set_ReminderDisabled(bool value) { reminderDisabled = value; }

    bool opened;
    bool followUpShown;
    int32_t countSnapshot;
    bool reminderDisabled;
};

class TutorialStepTwoPage : public TutorialStep
{
    VORPEX_CLASS(TutorialStepTwoPage, TutorialStep)
public:
    static constexpr const char* kExtraPanel = "TutorialTwoPageExtra";
    static constexpr const char* kPageLog = "Tutorial two-page: page two";

    void Init() override;
    void Open() override;
    void OnStepUpdate() override;
    void Restart() override;
    void Close() override;
    void ReleaseInputBlocks() override;
    void SetupHud() override;
    Nuvra::Vorpex::ManagedEnumerator IntroRoutine() override;
    void ShowSecondPage();
    // An entry point the scene may start by name.
    System::Collections::IEnumerator* DelayedPanelRoutine() { return DelayedPanelBody(); }
    Nuvra::Vorpex::ManagedEnumerator DelayedPanelBody();

    NuvraEngine::TextAsset* markerText;
    NuvraEngine::GameObject* pageObject1;
    NuvraEngine::GameObject* pageObject2;
    NuvraEngine::GameObject* pageObject3;
    Kite::KiteToggle* pageToggle;
    StepMarker* marker;
    bool secondPageDone;
};

class TutorialStepGoalFlag : public TutorialStep
{
    VORPEX_CLASS(TutorialStepGoalFlag, TutorialStep)
public:
    static constexpr const char* kGoalPanel = "TutorialGoal";
    static constexpr const char* kSecondPanel = "TutorialGoalSecond";
    static constexpr const char* kGoalLog = "Tutorial goal: both actions done";
    static constexpr int32_t kSecondPanelMusic = 6;

    void Open() override;
    void OnStepUpdate() override;
    void Restart() override;
    void ReleaseInputBlocks() override;
    Nuvra::Vorpex::ManagedEnumerator IntroRoutine() override;
    Nuvra::Vorpex::ManagedEnumerator GoalRoutine();
    // Entry points the scene may start by name.
    System::Collections::IEnumerator* FinishRoutine() { return FinishBody(); }
    System::Collections::IEnumerator* DelayedPanelRoutine() { return DelayedPanelBody(); }
    Nuvra::Vorpex::ManagedEnumerator FinishBody();
    Nuvra::Vorpex::ManagedEnumerator DelayedPanelBody();
    bool get_GoalReached() { return GoalReached; }
    void set_GoalReached(bool value) { GoalReached = value; }

    NuvraEngine::TextAsset* markerText;
    bool goalStarted;
    bool goalDone;
    bool GoalReached;
};

class TutorialStepPlain : public TutorialStep
{
    VORPEX_CLASS(TutorialStepPlain, TutorialStep)
public:
    void Open() override;
    void ReleaseInputBlocks() override;
    void SetupHud() override;
    Nuvra::Vorpex::ManagedEnumerator IntroRoutine() override;
};

void RegisterTutorialStepClasses();
} // namespace Game
