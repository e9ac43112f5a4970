/*
 * Implements a step that counts toward a goal, plus a variant that replaces its hooks.
 * IntroRoutine presents the hint, then GoalListRoutine enables the goal entries and stores their
 * number in StepCount7. OnStepUpdate compares the controller's counters with that number and calls
 * OnGoal once, or starts RepeatRoutine when RepeatWanted holds. The counters belong to the shared
 * controller, while the flags in the step make its reactions happen once. The Alt class keeps this
 * flow but overrides opening, goal, closing, HUD and input handling.
 */
#include "Game/UI/Tutorial/Steps/HintCounterSteps.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/HintStations.h"
#include "Game/UI/Panels/Guidance/TutorialPanels.h"
#include "Game/UI/Tutorial/Steps/StepFamily.h"
#include "Game/UI/Tutorial/Steps/StepParts.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Kits/Kite/ToolkitRect.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
constexpr float kRepeatWait = 0.5f;
constexpr float kIntroWait = 0.5f;
// The HUD group mode of the highlighted step panel.
constexpr int32_t kHighlightGroupMode = 4;
constexpr int32_t kControllerHintElement = 7;

void SetActive(GameObject* object, bool active) { Checked(object)->SetActive(active); }

// The players' per-run allowances the hint steps clear, in this order.
void ClearRunAllowances(PlayerCharacter* player)
{
    player->set_RunAllowanceA(0);
    player->set_RunAllowanceC(0);
    player->set_RunAllowanceB(0);
}
} // namespace

void TutorialStepHintCounter::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    goalList = Nuvra::Vorpex::New<BehaviourList>();
    // With this default, Close hides the hint panel once StepCount1 has reached 1.
    closeThreshold = 1;
}

// True when StepCount6 is ahead of StepCount4 by at least ComboThreshold while StepCount3 is still
// zero. With a threshold of 3, counts of 5 and 2 give 3 and qualify; a single StepCount3 rules it
// out.
bool TutorialStepHintCounter::RepeatWanted(TutorialController* tutorial)
{
    return tutorial->get_StepCount6() - tutorial->get_StepCount4() >= tutorial->ComboThreshold &&
           tutorial->get_StepCount3() == 0;
}

// Sets the state before the goal: pendingObject visible, the goal objects and toggles off. OnGoal
// flips exactly these, so a new goal part has to be handled in both places.
void TutorialStepHintCounter::Init()
{
    TutorialStep::Init();
    SetActive(goalObject1, false);
    SetActive(goalObject2, false);
    Checked(goalToggle1)->set_value(false);
    Checked(goalToggle2)->set_value(false);
    SetActive(pendingObject, true);
    SetActive(openObject, false);
    SetActive(doneObject, false);
}

void TutorialStepHintCounter::Open()
{
    TutorialStep::Open();
    SetupHud();
    // Stays off while the step is open; OnClosing turns it back on.
    Checked(Player)->actionAssistFlag = false;
    SetActive(openObject, true);
}

void TutorialStepHintCounter::OnStepUpdate()
{
    TutorialStep::OnStepUpdate();
    TutorialController* tutorial = StepFamily::Controller();
    if (tutorial->get_StepCount4() > 0 && !hintHiddenEarly)
    {
        StepFamily::HintPanel()->SetShown(false);
        hintHiddenEarly = true;
    }
    // Keeps starting routines until repeatShown is set half a second later, so several can be
    // waiting together. The second test inside RepeatRoutine lets one of them restart the step.
    if (RepeatWanted(tutorial) && !repeatShown)
        StartCoroutine(RepeatRoutine());
    // The nonzero test matters before GoalListRoutine has stored the goal, when 0 >= 0 would
    // otherwise count as reached. With three entries, the goal fires when StepCount3 gets to 3.
    if (tutorial->get_StepCount7() != 0 && tutorial->get_StepCount3() >= tutorial->get_StepCount7() && !goalShown)
    {
        goalShown = true;
        NuvraEngine::Debug::Log(NewString(kGoalLog));
        OnGoal();
    }
}

void TutorialStepHintCounter::OnGoal()
{
    SetActive(goalObject1, true);
    SetActive(goalObject2, true);
    Checked(goalToggle1)->set_value(true);
    Checked(goalToggle2)->set_value(true);
    SetActive(pendingObject, false);
    SetActive(doneObject, true);
    Checked(Input)->SetSecondaryActionBlocked(false, false);
}

Nuvra::Vorpex::ManagedEnumerator TutorialStepHintCounter::RepeatRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(kRepeatWait);
    // Checked again because the counters may have changed during the wait; progress in StepCount3,
    // for example, cancels the restart.
    if (RepeatWanted(StepFamily::Controller()) && !repeatShown)
    {
        // Set before Restart, so the other waiting routines fail the test above and the step
        // repeats itself once.
        repeatShown = true;
        ++repeatRestarts;
        NuvraEngine::Debug::Log(NewString(kRepeatLog));
        AnalyticsReporter::ReportOnce(NewString(kRepeatId));
        Restart();
    }
    // Runs with or without a restart, so the secondary controls are shown again in both cases.
    co_yield NuvraEngine::WaitForSeconds::New(kRepeatWait);
    Checked(Checked(Player)->input)->SetSecondaryControlsHidden(false, false);
}

void TutorialStepHintCounter::Restart()
{
    TutorialStep::Restart();
    // Clearing StepCount6 takes away the lead that RepeatWanted measures, so the reopened step
    // does not qualify again from old counts.
    StepFamily::Controller()->set_StepCount6(0);
    Checked(UiManager::get_Instance())->DestroyPanel(NewString(kReplayPanel), 1);
    StepFamily::HintPanel()->SetShown(false);
    Open();
}

void TutorialStepHintCounter::Close()
{
    // Below the threshold the hint is left alone and the flag stays false, so a later Close can
    // still hide it.
    if (!hintHiddenAtClose && StepFamily::Controller()->get_StepCount1() >= closeThreshold)
    {
        StepFamily::HintPanel()->SetShown(false);
        hintHiddenAtClose = true;
    }
    // The hook runs before the base closes the step, which lets a subclass swap its own cleanup
    // without repeating the hint logic.
    OnClosing();
    TutorialStep::Close();
}

void TutorialStepHintCounter::OnClosing() { Checked(Player)->actionAssistFlag = true; }

void TutorialStepHintCounter::ReleaseInputBlocks() { StepFamily::SetInputBlocks(this, false, false, false); }

void TutorialStepHintCounter::SetupHud()
{
    StepFamily::ApplyHudLayout(StepHudLayout::Standard);
    ClearRunAllowances(Checked(Player));
}

// Enables one entry per frame, so three entries take three frames.
Nuvra::Vorpex::ManagedEnumerator TutorialStepHintCounter::GoalListRoutine()
{
    const int32_t count = Checked(goalList)->GetCount();
    for (int32_t index = 0; index < count; ++index)
    {
        StepFamily::CheckedAt(goalList, index)->set_enabled(true);
        co_yield nullptr;
    }
    // Stored after the last entry is enabled, so a StepCount7 that starts at zero keeps the goal
    // shut until then. An empty list stores 0, and OnStepUpdate then does not report a goal.
    StepFamily::Controller()->set_StepCount7(count);
    co_yield nullptr;
}

Nuvra::Vorpex::ManagedEnumerator TutorialStepHintCounter::HintAnimationRoutine()
{
    float elapsed = 0.0f;
    for (;;)
    {
        // Adds up UnscaledClock time by hand instead of using WaitForSeconds as the other waits
        // do.
        elapsed += UnscaledClock::GetDeltaTime();
        if (elapsed >= kHintAnimationDelay)
            break;
        co_yield nullptr;
    }
    AnchoredHintPanel* hint = StepFamily::HintPanel();
    NuvraEngine::Animator* animator = Checked(hint->PointerAnimator());
    // Releases the animator that IntroRoutine froze at speed 0; without this the pointer would
    // stay on its first pose.
    animator->set_speed(1.0f);
    animator->SetBool(NewString(kShowParameter), true);
}

void TutorialStepHintCounter::PlayHintAnimation() { StartCoroutine(HintAnimationRoutine()); }

// Presents the step in one of three ways: alt with a controller pointer gets plain hint objects,
// another valid view gets the full highlight, and no view gets a single frame's wait. All three
// then join for the goal list, the spawner and the release of Busy.
Nuvra::Vorpex::ManagedEnumerator TutorialStepHintCounter::IntroRoutine()
{
    co_yield StartCoroutine(ShowRoutine(false));
    const bool alt = IsAlt();
    TutorialPanel* view = nullptr;
    if (!alt)
    {
        // The normal form waits half a second before looking up the view, while the alt form looks
        // first and then waits for the end of the frame.
        co_yield NuvraEngine::WaitForSeconds::New(kIntroWait);
        view = StepFamily::StepPanelView();
    }
    else
    {
        view = StepFamily::StepPanelView();
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    }
    const bool controllerPointer = UiManager::ControllerMode();
    if (Obj<TutorialPanel>(view) && alt && controllerPointer)
    {
        // A game controller drives the pointer: no highlight, no fade.
        view->set_Step(this);
        SetActive(StepFamily::HintPanel()->stepFourObject, true);
        if (GameObject* element = StepFamily::Hud()->GetElement(kControllerHintElement); Obj<GameObject>(element))
            element->SetActive(true);
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    }
    else if (Obj<TutorialPanel>(view))
    {
        NuvraEngine::Component* first = Checked(view->firstPart);
        GuidedHintStation* station = Checked(first->GetComponent<GuidedHintStation>());
        // The station is taken over and shown before its own object is switched off below and
        // thirdPart takes its place.
        station->set_ExternallyControlled(true);
        station->set_Shown(true);
        Checked(UiManager::get_Instance())->FadeMenuBackdrop(true, !alt);
        first->get_gameObject()->SetActive(false);
        SetActive(view->thirdPart, true);
        AnchoredHintPanel* hint = StepFamily::HintPanel();
        // The pointer is prepared unseen: alpha 0 and a stopped animator first, then the object is
        // activated. HintAnimationRoutine starts the movement after its delay.
        Checked(hint->fadeTarget)->set_Alpha(0.0f);
        GameObject* pointer = Checked(hint->pointerObject);
        NuvraEngine::Animator* animator = hint->PointerAnimator();
        if (Obj<NuvraEngine::Animator>(animator))
            animator->set_speed(0.0f);
        StartCoroutine(HintAnimationRoutine());
        pointer->SetActive(true);
        StepFamily::SetPointerBool(hint, kShowParameter, true);
        view->set_Step(this);
        TutorialController::SetHudGroupMode(kHighlightGroupMode);
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    }
    else
    {
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    }
    // Awaited, so the goal count is in place before the spawner starts producing anything that
    // could be counted.
    co_yield StartCoroutine(GoalListRoutine());
    TutorialController* tutorial = StepFamily::Controller();
    if (GameObject* current = tutorial->get_CurrentObject(); Obj<GameObject>(current))
        if (StepSpawner* spawner = current->GetComponent<StepSpawner>(); Obj<StepSpawner>(spawner))
            StartCoroutine(spawner->SpawnRoutine());
    Checked(UiManager::get_Instance())->GetOrCreatePanel(NewString(Names::kHudPanelName));
    // The controller mode is read again, not taken from controllerPointer, because several frames
    // have passed since that was stored.
    if (alt && !UiManager::ControllerMode())
        LockPlay();
    // Cleared last, though the spawner and the hint animation may still be running, as neither is
    // awaited.
    Busy = false;
}

// --- TutorialStepHintCounterAlt ----------------------------------------------------------

void TutorialStepHintCounterAlt::Init() { TutorialStep::Init(); }

// Goes straight to TutorialStep, skipping the assist flag and openObject handling of the parent
// class. OnClosing below accordingly does not turn the flag back on.
void TutorialStepHintCounterAlt::Open() { TutorialStep::Open(); }

// Reaching the goal moves the tutorial on at once; the parent class's goal objects and toggles are
// not touched, just as Init leaves them alone.
void TutorialStepHintCounterAlt::OnGoal() { StepFamily::Controller()->AdvanceStep(); }

void TutorialStepHintCounterAlt::OnClosing() { SetActive(closeObject, false); }

// Differs from the parent class in the last argument, which is true here.
void TutorialStepHintCounterAlt::ReleaseInputBlocks() { StepFamily::SetInputBlocks(this, false, false, true); }

void TutorialStepHintCounterAlt::SetupHud()
{
    StepFamily::ApplyHudLayout(StepHudLayout::StandardAlt);
    ClearRunAllowances(Checked(Player));
}
} // namespace Game

// The five progress members are marked as not serialized, while closeThreshold and the object
// references are public settings. PlayHintAnimation is the one method registered.
VORPEX_BEGIN_CLASS(Game::TutorialStepHintCounter, "Game", "TutorialStepHintCounter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(goalList, kFieldPublic)
    VORPEX_FIELD(closeThreshold, kFieldPublic)
    VORPEX_FIELD(goalObject1, kFieldPublic)
    VORPEX_FIELD(goalObject2, kFieldPublic)
    VORPEX_FIELD(goalToggle1, kFieldPublic)
    VORPEX_FIELD(goalToggle2, kFieldPublic)
    VORPEX_FIELD(pendingObject, kFieldPublic)
    VORPEX_FIELD(openObject, kFieldPublic)
    VORPEX_FIELD(doneObject, kFieldPublic)
    VORPEX_FIELD(hintHiddenAtClose, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(goalShown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(repeatShown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hintHiddenEarly, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(repeatRestarts, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(PlayHintAnimation)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialStepHintCounterAlt, "Game", "TutorialStepHintCounterAlt",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(closeObject, kFieldPublic)
VORPEX_END_CLASS()
