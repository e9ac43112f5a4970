/*
 * Turns touches or mouse clicks into tap and hit counts and drives two tutorial steps from them.
 * In every frame a step first reads the controller's progress for its finish check, then polls the
 * input, then decides on help from the fresh counts, so that order matters. Polling reaches the
 * steps through two virtual calls: the tap test, which one step extends to count misses too, and
 * the finger count, which the other uses to measure multi-touch time. Waiting and panel work run
 * in coroutines, and one-shot flags keep the per-frame updates from starting the same one again.
 */
#include "Game/UI/Tutorial/Steps/TouchTargetSteps.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Combat/LayerBits.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/InputController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/TutorialPanels.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Tutorial/Steps/StepFamily.h"
#include "Game/UI/Tutorial/Steps/StepParts.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/Flow/LevelPortal.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
// The two picking layers of the game's layer table.
constexpr int32_t kLayerOne = 0;
constexpr int32_t kLayerTwo = 1;
constexpr int32_t kTapHudGroupMode = 2;
constexpr int32_t kTapMusic = 1;
constexpr float kHelpWait = 1.0f;
constexpr float kFinishDelayWait = 1.0f;

// Either switch is enough. A manager that is missing counts as off, because each pointer passes
// the Obj test before its field is read.
bool UsesMouse()
{
    InputController* input = InputController::get_Instance();
    DevConsole* console = DevConsole::get_Instance();
    return (Obj<InputController>(input) && input->mouseAlways) ||
           (Obj<DevConsole>(console) && console->forceMouseInput);
}

// The step panel (named after the current step, made when missing).
Kite::ToolkitPanel* StepPanel()
{
    // The name is built from the step number at the moment of the call, so a coroutine that waits
    // first gets the panel of whichever step is current by then.
    return Checked(Checked(UiManager::get_Instance())
                       ->GetOrCreatePanel(TutorialController::NumberedName(TutorialController::kStepPanelPrefix,
                                                                           TutorialController::get_CurrentStep())));
}

// The hint panel's pointer shown, its help bool set, its markers placed.
void PointAtHelp()
{
    AnchoredHintPanel* hint = StepFamily::HintPanel();
    Checked(hint->pointerObject)->SetActive(true);
    StepFamily::SetPointerBool(hint, TouchTargets::kHelpParameter, true);
    hint->RefreshMarkers();
}
} // namespace

// --- The sweep ---------------------------------------------------------------------------

int32_t TouchTargets::SweepMask() { return SumLayerBits({GameUtil::GetLayer(kLayerTwo), GameUtil::GetLayer(kLayerOne)}); }

// Only the one collider returned in the hit is examined, so an untagged object reported by the
// sweep makes the tap a miss even when a target stands behind it.
bool TouchTargets::TestTap(float x, float y)
{
    GameObject* cameraObject = Checked(Checked(EntityRegistry::get_Instance())->FindCameraObject());
    NuvraEngine::Camera* camera = Checked(cameraObject->GetComponent<NuvraEngine::Camera>());
    const NuvraEngine::Ray ray = camera->ScreenPointToRay(NuvraEngine::Vector3(x, y, 0.0f));
    NuvraEngine::RaycastHit hit{};
    // The sphere gives the tap some tolerance: a ray that passes a target's collider at less than
    // 0.5 units still strikes it, where a bare ray would miss.
    if (!NuvraEngine::Physics::SphereCast(ray, kSweepRadius, hit, kSweepLength, SweepMask()))
        return false;
    NuvraEngine::Collider* struck = hit.get_collider();
    if (!Obj<NuvraEngine::Collider>(struck))
        return false;
    System::String* tag = struck->get_gameObject()->get_tag();
    // A null tag is ruled out before the conversion and counts as a miss.
    return tag != nullptr && Nuvra::Vorpex::StringToUtf8(tag) == kTargetTag;
}

// Nothing is cached: each call looks the object up by name again. Both the object and its
// component go through Checked, so callers use the result without a test of their own.
OnScreenControl* TouchTargets::NamedControl()
{
    GameObject* object = Checked(Checked(EntityRegistry::get_Instance())->FindNamedObject(NewString(kControlName)));
    return Checked(object->GetComponent<OnScreenControl>());
}

// --- The finger bookkeeping ----------------------------------------------------------------

void TouchTargetStep::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // The list must exist before the first touch frame, since CheckTouches takes it through
    // Checked.
    knownFingers = Nuvra::Vorpex::New<IntList>();
}

void TouchTargetStep::TestTap(float x, float y)
{
    if (TouchTargets::TestTap(x, y))
        ++hitCount;
}

// Works by comparing this frame's touches with knownFingers. Finger 0 lands: the list is empty, so
// it is tested and the list becomes {0}. While it stays down it is found in the list and skipped.
// In its Ended frame it is missing from down, so the closing pass drops it and a later finger with
// id 0 is tested again.
void TouchTargetStep::CheckTouches()
{
    // knownFingers is left untouched during a pause, so a finger already counted and still held on
    // resume is not counted twice.
    if (PauseController::get_IsPaused())
        return;
    if (UsesMouse())
    {
        if (NuvraEngine::Input::GetMouseButtonDown(0))
        {
            const NuvraEngine::Vector3 point = NuvraEngine::Input::get_mousePosition();
            TestTap(point.x, point.y);
        }
        // The mouse branch leaves before OnFingersDown, so multi-touch time does not grow in mouse
        // mode.
        return;
    }
    IntList* known = Checked(knownFingers);
    const int32_t count = NuvraEngine::Input::get_touchCount();
    // This is the raw touch count: a finger in its Ended or Canceled frame is still included here,
    // though it is left out of down below.
    OnFingersDown(count);
    std::vector<int32_t> down;
    for (int32_t index = 0; index < count; ++index)
    {
        const NuvraEngine::Touch touch = NuvraEngine::Input::GetTouch(index);
        // A finger in its last frame is no longer down: the platform hands
        // its id to the next finger, which must be tested as a new one.
        if (touch.m_Phase != NuvraEngine::TouchPhase::Ended && touch.m_Phase != NuvraEngine::TouchPhase::Canceled)
            down.push_back(touch.m_FingerId);
        bool seen = false;
        for (int32_t k = 0; k < known->GetCount() && !seen; ++k)
            seen = (*known)[k] == touch.m_FingerId;
        if (seen)
            continue;
        // A short touch first seen in its Ended phase is still tested: it is added here and
        // dropped again by the closing pass of the same call.
        known->Add(touch.m_FingerId);
        TestTap(touch.m_Position.x, touch.m_Position.y);
    }
    // Lifted fingers are forgotten, so their next touch is tested again.
    std::vector<int32_t> kept;
    for (int32_t k = 0; k < known->GetCount(); ++k)
        if (std::find(down.begin(), down.end(), (*known)[k]) != down.end())
            kept.push_back((*known)[k]);
    // The surviving ids were copied first, so the list is not changed while it is being indexed.
    // With no touches, down is empty and the list ends up empty.
    known->Clear();
    for (int32_t id : kept)
        known->Add(id);
}

// --- TutorialStepTapTarget ---------------------------------------------------------------

void TutorialStepTapTarget::ManagedConstructor()
{
    TouchTargetStep::ManagedConstructor();
    goalList = Nuvra::Vorpex::New<BehaviourList>();
    // OnStepUpdate needs both conditions: with these defaults the control's highlight goes once
    // StepCount3 has reached 1 and the time since Open has reached 2.
    controlHintTaps = 1;
    controlHintDelay = 2.0f;
    controlHintPending = true;
}

void TutorialStepTapTarget::Open()
{
    TutorialStep::Open();
    SetupHud();
    openedAt = NuvraEngine::Time::get_time();
    TouchTargets::NamedControl()->set_HiddenByRequest(false);
    TutorialController::SetHudGroupMode(kTapHudGroupMode);
    GameAudioManager::PlayPopupMusic(kTapMusic);
    PauseController::set_AllowPause(true);
}

// The highlight switched on here goes off in OnStepUpdate when the hint conditions hold, and in
// Close at the latest. The step's own input blocks are set last, after the base release.
void TutorialStepTapTarget::ReleaseInputBlocks()
{
    TutorialStep::ReleaseInputBlocks();
    OnScreenControl* control = TouchTargets::NamedControl();
    control->set_HiddenByRequest(false);
    control->Show(false);
    control->SetHighlight(true);
    StepFamily::SetInputBlocks(this, false, true, true);
}

void TutorialStepTapTarget::SetupHud() { StepFamily::ApplyHudLayout(StepHudLayout::ElementOne); }

// Each tested tap is counted before the base class decides whether it was a hit, so ten misses
// alone are enough to bring up the help.
void TutorialStepTapTarget::TestTap(float x, float y)
{
    ++tapCount;
    TouchTargetStep::TestTap(x, y);
}

// Progress comes from the controller's StepCount3, not from hitCount; the local counts feed only
// the help decision.
void TutorialStepTapTarget::OnStepUpdate()
{
    TutorialStep::OnStepUpdate();
    TutorialController* tutorial = StepFamily::Controller();
    const int32_t done = tutorial->get_StepCount3();
    const int32_t goal = tutorial->get_StepCount7();
    // The goal is 0 from the controller's reset until GoalListRoutine sets it. Without the first
    // test, 0 >= 0 would finish the step at once.
    if (goal != 0 && done >= goal && !finishStarted)
    {
        NuvraEngine::Debug::Log(NewString(kFinishLog));
        StartCoroutine(FinishRoutine());
        finishStarted = true;
    }
    if (controlHintPending && done >= controlHintTaps && NuvraEngine::Time::get_time() - openedAt >= controlHintDelay)
    {
        TouchTargets::NamedControl()->SetHighlight(false);
        controlHintPending = false;
    }
    // With a goal of 5, reaching 4 marks the help as shown without showing it, so a player one
    // short of the goal is not interrupted. introDone is needed because before the goal is set the
    // comparison is against -1 and would hold at once.
    if (done >= goal - 1 && introDone)
        helpShown = true;
    CheckTouches();
    // Tested after CheckTouches, so the tap that reaches a threshold starts the help in the same
    // frame.
    if (!helpShown && (hitCount > kHelpHits || tapCount >= kHelpTaps))
    {
        AnalyticsReporter::ReportOnce(NewString(kHelpId));
        ++helpStarts;
        NuvraEngine::Debug::Log(NewString(kHelpLog));
        StartCoroutine(HelpRoutine());
        helpShown = true;
    }
}

void TutorialStepTapTarget::Close()
{
    StepFamily::Controller()->ToggleObjects(false);
    // The highlight may still be on here, when the step closes before the hint conditions were
    // met.
    TouchTargets::NamedControl()->SetHighlight(false);
    TutorialStep::Close();
}

Nuvra::Vorpex::ManagedEnumerator TutorialStepTapTarget::IntroRoutine()
{
    co_yield StartCoroutine(GoalListRoutine());
    co_yield StartCoroutine(ShowRoutine(false));
    // Set only after both nested routines have ended, so the goal is already in place when
    // OnStepUpdate starts to rely on this flag.
    introDone = true;
    co_yield nullptr;
}

Nuvra::Vorpex::ManagedEnumerator TutorialStepTapTarget::GoalListRoutine()
{
    // The intro starts here from Open, and the controller's advance resets
    // the step counters after Open: set the goal only once that has run.
    co_yield nullptr;
    const int32_t count = Checked(goalList)->GetCount();
    // One entry is enabled per frame, so a list of three delays the goal to the fourth frame after
    // the start; the step cannot finish before that.
    for (int32_t index = 0; index < count; ++index)
    {
        StepFamily::CheckedAt(goalList, index)->set_enabled(true);
        co_yield nullptr;
    }
    // The goal is five taps on targets whatever the list holds.
    StepFamily::Controller()->set_StepCount7(kGoalCount);
    co_yield nullptr;
}

Nuvra::Vorpex::ManagedEnumerator TutorialStepTapTarget::HelpRoutine()
{
    Kite::ToolkitPanel* panel = StepPanel();
    TutorialPromptPanel* prompt = panel->GetComponent<TutorialPromptPanel>();
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    // Standing after the wait, this test also catches a prompt destroyed in the meantime. Leaving
    // here skips LockPlay, so play is not locked without a prompt to explain it.
    if (!Obj<TutorialPromptPanel>(prompt))
        co_return;
    Checked(UiManager::get_Instance())->FadeMenuBackdrop(true, false);
    Checked(prompt->prompt)->get_gameObject()->SetActive(false);
    prompt->SetPromptActive(true);
    PointAtHelp();
    LockPlay();
}

Nuvra::Vorpex::ManagedEnumerator TutorialStepTapTarget::FinishRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(finishDelay);
    // revealGroup is checked only after the delay, so an unset reference shows up at the finish
    // and not at Open.
    Checked(revealGroup)->SetEnabled(true);
    StepFamily::Controller()->ToggleObjects(true);
}

// --- TutorialStepMultiTouch --------------------------------------------------------------

void TutorialStepMultiTouch::Open()
{
    TutorialStep::Open();
    SetupHud();
    PauseController::set_AllowPause(true);
}

void TutorialStepMultiTouch::OnFingersDown(int32_t count)
{
    // Time adds up over separate touches: three two-finger holds of 0.4 seconds give 1.2, which
    // passes kHoldSeconds.
    if (count > 1)
        multiTouchSeconds += NuvraEngine::Time::get_deltaTime();
}

void TutorialStepMultiTouch::OnStepUpdate()
{
    TutorialStep::OnStepUpdate();
    TutorialController* tutorial = StepFamily::Controller();
    const bool actionA = tutorial->get_Step3ActionA();
    const bool actionB = tutorial->get_Step3ActionB();
    // RecordStepAction only raises these two flags, so a Busy frame postpones the finish to a
    // later frame and does not lose it.
    if (actionA && actionB && !finishStarted && !Busy)
    {
        StartCoroutine(FinishDelayRoutine());
        Checked(EntityRegistry::get_Instance())->DestroyProjectiles();
        finishStarted = true;
    }
    CheckTouches();
    // The time measured by CheckTouches in this frame is already included. An action recorded at
    // 0.6 seconds starts this help; at 1.0 or more it does not.
    if ((actionA || actionB) && !firstHelpStarted && multiTouchSeconds < kHoldSeconds)
    {
        firstHelpStarted = true;
        StartCoroutine(HelpRoutine(1));
    }
    if (!secondHelpStarted && !firstHelpStarted && hitCount >= kSecondHelpHits)
    {
        secondHelpStarted = true;
        StartCoroutine(HelpRoutine(2));
    }
}

void TutorialStepMultiTouch::Restart()
{
    TutorialStep::Restart();
    // A retry runs through Open again, which renews the HUD layout and the pause permission.
    Open();
}

void TutorialStepMultiTouch::Close()
{
    StepFamily::Controller()->ToggleObjects(false);
    TutorialStep::Close();
}

void TutorialStepMultiTouch::ReleaseInputBlocks() { StepFamily::SetInputBlocks(this, false, true, true); }

void TutorialStepMultiTouch::SetupHud() { StepFamily::ApplyHudLayout(StepHudLayout::StandardMin); }

Nuvra::Vorpex::ManagedEnumerator TutorialStepMultiTouch::IntroRoutine()
{
    co_yield StartCoroutine(StepFamily::StandardIntro(this, markerText));
}

Nuvra::Vorpex::ManagedEnumerator TutorialStepMultiTouch::FinishDelayRoutine()
{
    // This wait and the one in FinishRoutine add up: with finishDelay at 2, the reveal comes about
    // three seconds after the finish was detected.
    co_yield NuvraEngine::WaitForSeconds::New(kFinishDelayWait);
    StartCoroutine(FinishRoutine());
}

Nuvra::Vorpex::ManagedEnumerator TutorialStepMultiTouch::FinishRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(finishDelay);
    Checked(revealGroup)->SetEnabled(true);
    Kite::ToolkitPanel* hud = Checked(Checked(UiManager::get_Instance())->GetOrCreatePanel(NewString(Names::kHudPanelName)));
    Checked(hud->GetComponent<HudEffect>())->Play();
    NuvraEngine::Debug::Log(NewString(kFinishLog));
    StepFamily::Controller()->ToggleObjects(true);
}

Nuvra::Vorpex::ManagedEnumerator TutorialStepMultiTouch::HelpRoutine(int32_t kind)
{
    co_yield NuvraEngine::WaitForSeconds::New(kHelpWait);
    TutorialTouchPrompt* prompt = StepPanel()->GetComponent<TutorialTouchPrompt>();
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    // In controller mode the touch help is dropped, and play stays unlocked because LockPlay comes
    // after this exit.
    if (!Obj<TutorialTouchPrompt>(prompt) || UiManager::ControllerMode())
        co_return;
    NuvraEngine::Debug::Log(TutorialController::NumberedName(kHelpLog, kind));
    prompt->ShowVariant(kind, this);
    // Only kind 2 brings up the pointer and its markers; kind 1 shows its prompt variant alone.
    if (kind == 2)
        PointAtHelp();
    LockPlay();
}
} // namespace Game

// In these tables the counters and one-shot flags are marked as not serialized, while references
// and tuning values are plain public fields.
VORPEX_BEGIN_CLASS(Game::TouchTargetStep, "Game", "TouchTargetStep", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(hitCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(knownFingers, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(CheckTouches)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialStepTapTarget, "Game", "TutorialStepTapTarget", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(goalList, kFieldPublic)
    VORPEX_FIELD(revealGroup, kFieldPublic)
    VORPEX_FIELD(finishDelay, kFieldPublic)
    VORPEX_FIELD(helpShown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(controlHintTaps, kFieldPublic)
    VORPEX_FIELD(controlHintDelay, kFieldPublic)
    VORPEX_FIELD(openedAt, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(controlHintPending, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(finishStarted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(introDone, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(tapCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(helpStarts, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialStepMultiTouch, "Game", "TutorialStepMultiTouch", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(markerText, kFieldPublic)
    VORPEX_FIELD(revealGroup, kFieldPublic)
    VORPEX_FIELD(finishDelay, kFieldPublic)
    VORPEX_FIELD(finishStarted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(firstHelpStarted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(secondHelpStarted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(multiTouchSeconds, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
