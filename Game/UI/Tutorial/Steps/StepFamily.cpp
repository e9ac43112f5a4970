/*
 * Runs four kinds of tutorial step and the helpers they share for HUD layouts, input blocks,
 * panels and marker building. A step's Open prepares the HUD or the player, its intro coroutine
 * clears Busy, and OnStepUpdate then reads the controller's counters or action flags to start a
 * follow-up coroutine or turn a page. Progress lives mostly in the TutorialController, which is
 * looked up through a checked call instead of being stored. Because the coroutines span frames,
 * flags such as goalStarted and secondPageDone keep OnStepUpdate from starting the same follow-up
 * again on the next frame.
 */
#include "Game/UI/Tutorial/Steps/StepFamily.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/TutorialPanels.h"
#include "Game/UI/Tutorial/Steps/HintCounterSteps.h"
#include "Game/UI/Tutorial/Steps/StepParts.h"
#include "Game/UI/Tutorial/Steps/TouchTargetSteps.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <initializer_list>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
// These are seconds for WaitForSeconds. ReminderRoutine uses kReminderWait twice: before it reads
// the player's states, and for the time the host panel stays hidden.
constexpr float kReminderSettle = 0.2f;
constexpr float kReminderWait = 0.02f;
constexpr float kDelayedPanelWait = 1.0f;
constexpr float kGoalWait = 1.0f;
constexpr float kFinishWait = 0.5f;
constexpr float kGoalSettle = 0.2f;
constexpr int32_t kReminderMusic = 0;

// One row per layout: the elements switched on, then those switched off,
// then the groups whose every object is switched off.
struct LayoutRow
{
    StepHudLayout layout;
    std::initializer_list<int32_t> on;
    std::initializer_list<int32_t> off;
    std::initializer_list<int32_t> groupsOff;
};

// An element or group that a row leaves out keeps its state, so the result depends on the layout
// before it. Going from Minimal to Standard switches 2, 3 and 5 back on but does not touch 11 and
// 12, and ElementOne switches 1 on and nothing else. The number lists do not own their storage;
// they stay valid because this table lives as long as the program.
const LayoutRow kLayouts[] = {
    {StepHudLayout::Minimal, {1}, {2, 3, 4, 5, 7, 8, 11, 12}, {19, 20, 21, 23}},
    {StepHudLayout::Standard, {1, 2, 3, 5}, {4, 7, 8}, {23}},
    {StepHudLayout::StandardAlt, {1, 2, 3, 5, 7}, {4}, {23}},
    {StepHudLayout::StandardMin, {1, 2, 3, 5}, {4, 7}, {23}},
    {StepHudLayout::ElementOne, {1}, {}, {}},
};

// A null or destroyed object fails the Obj test and is passed over, so one missing element does
// not stop the rest of a layout.
void SetActive(GameObject* object, bool active)
{
    if (Obj<GameObject>(object))
        object->SetActive(active);
}

PlayerCharacter* CheckedPlayer(TutorialStep* step) { return Checked(step->Player); }

// The name is built from the prefix and the current step, so the same call finds a different panel
// once the controller moves on. Only the manager is checked here; callers test the panel before
// using it.
Kite::ToolkitPanel* NumberedPanel(const char* prefix)
{
    return Checked(UiManager::get_Instance())
        ->GetOrCreatePanel(TutorialController::NumberedName(prefix, TutorialController::get_CurrentStep()));
}

// Creates the named panel (second argument 1: one of its kind) and gives
// its TutorialPanel the step.
void CreateStepOwnedPanel(TutorialStep* step, const char* name)
{
    Kite::ToolkitPanel* panel = Checked(Checked(UiManager::get_Instance())->CreatePanel(NewString(name)));
    // A panel without a TutorialPanel is still created; it just receives no step.
    if (TutorialPanel* view = panel->GetComponent<TutorialPanel>(); Obj<TutorialPanel>(view))
        view->set_Step(step);
}
} // namespace

// --- The family's shared reach ---------------------------------------------------------

TutorialController* StepFamily::Controller() { return Checked(TutorialController::get_Instance()); }

HudElements* StepFamily::Hud()
{
    HudPanel* hud = Checked(Checked(UiManager::get_Instance())->get_HudPanel());
    return Checked(hud->elements);
}

AnchoredHintPanel* StepFamily::HintPanel() { return Checked(AnchoredHintPanel::Find()); }

void StepFamily::ApplyHudLayout(StepHudLayout layout)
{
    HudElements* hud = Hud();
    for (const LayoutRow& row : kLayouts)
    {
        if (row.layout != layout)
            continue;
        for (int32_t number : row.on)
            SetActive(hud->GetElement(number), true);
        for (int32_t number : row.off)
            SetActive(hud->GetElement(number), false);
        for (int32_t number : row.groupsOff)
            if (HudElements::ObjectList* group = hud->GetGroup(number))
                for (int32_t index = 0; index < group->GetCount(); ++index)
                    SetActive((*group)[index], false);
    }
}

// Each call writes all three blocks, true to set and false to lift, so nothing an earlier step
// left on survives it. In order, they are the secondary controls, the UI and the secondary action.
void StepFamily::SetInputBlocks(TutorialStep* step, bool kit, bool ui, bool aux)
{
    InputController* input = Checked(step->Input);
    input->SetSecondaryControlsLocked(kit, false);
    input->SetUiBlock(ui, false);
    input->SetSecondaryActionBlocked(aux, false);
}

TutorialPanel* StepFamily::StepPanelView()
{
    Kite::ToolkitPanel* panel = NumberedPanel(TutorialController::kStepPanelPrefix);
    if (!Obj<Kite::ToolkitPanel>(panel))
        return nullptr;
    TutorialPanel* view = panel->GetComponent<TutorialPanel>();
    return Obj<TutorialPanel>(view) ? view : nullptr;
}

template <class T>
T* StepFamily::CheckedAt(System::Collections::Generic::List<T*>* list, int32_t index)
{
    // A missing list raises before the index is looked at. Valid indexes run from 0 to GetCount()
    // - 1, so a list of 2 raises the index exception for index 2.
    if (Checked(list) == nullptr || index < 0 || index >= list->GetCount())
        Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(), nullptr);
    return Checked((*list)[index]);
}
// The template's body is in this source file, so other source files can link only against the
// types instantiated here. A new element type needs its own line.
template NuvraEngine::Behaviour* StepFamily::CheckedAt(System::Collections::Generic::List<NuvraEngine::Behaviour*>*,
                                                       int32_t);

Nuvra::Vorpex::ManagedEnumerator StepFamily::BuildMarkers(TutorialStep* step, NuvraEngine::TextAsset* text)
{
    // The first yield waits for the build coroutine and the loop for the controller's Building
    // flag, which may still be set when that coroutine ends. The controller is looked up again on
    // each pass, so no pointer is kept across frames.
    co_yield step->StartCoroutine(Controller()->BuildFromText(text));
    while (Controller()->Building)
        co_yield nullptr;
}

Nuvra::Vorpex::ManagedEnumerator StepFamily::StandardIntro(TutorialStep* step, NuvraEngine::TextAsset* text)
{
    co_yield step->StartCoroutine(step->ShowRoutine(false));
    co_yield step->StartCoroutine(BuildMarkers(step, text));
    // Cleared last because TutorialStepTwoPage ignores its action flags while Busy is set;
    // clearing it sooner could turn the page before the markers are built.
    step->set_Busy(false);
}

void StepFamily::SetPointerBool(AnchoredHintPanel* hint, const char* parameter, bool value)
{
    // The value is passed on as given, so false clears the parameter.
    if (NuvraEngine::Animator* animator = hint->PointerAnimator(); Obj<NuvraEngine::Animator>(animator))
        animator->SetBool(NewString(parameter), value);
}

// --- TutorialStepReminder ----------------------------------------------------------------

void TutorialStepReminder::Init()
{
    TutorialStep::Init();
    reminderDisabled = false;
}

void TutorialStepReminder::Open()
{
    // Set first because OnStepUpdate opens the step itself while this is false. If a checked call
    // below raises, the next frame does not run the opening again.
    opened = true;
    PlayerCharacter* player = CheckedPlayer(this);
    player->SetModifierFlag(true);
    SetupHud();
    GameAudioManager::PlayPopupMusic(kReminderMusic);
    TutorialStep::Open();
    if (UpgradeSlotTable* slots = player->get_UpgradeSlots())
        slots->debugOption = false;
}

void TutorialStepReminder::OnStepUpdate()
{
    TutorialStep::OnStepUpdate();
    if (!opened)
        Open();
    // The count is measured from the last reminder. With countSnapshot at 4, a count of 7 gives 3
    // and starts the routine, which moves the snapshot to 7, so the next is due at 10. If the
    // count jumps from 6 to 8 between frames, the difference is 4 and the next chance is 10, where
    // it is 6. The lower bound rejects 0 and negative multiples of 3, which would pass the
    // remainder test.
    const int32_t above = StepFamily::Controller()->get_StepCount2() - countSnapshot;
    if (above >= 2 && above % kRepeatEvery == 0 && !reminderDisabled)
        StartCoroutine(ReminderRoutine());
}

Nuvra::Vorpex::ManagedEnumerator TutorialStepReminder::ReminderRoutine()
{
    // Taken before the first wait. Left for later, the difference would stay at 3 and each
    // following frame would start another routine.
    countSnapshot = StepFamily::Controller()->get_StepCount2();
    co_yield NuvraEngine::WaitForSeconds::New(kReminderWait);
    PlayerCharacter* player = Checked(Checked(EntityRegistry::get_Instance())->GetPlayer());
    for (;;)
    {
        // The reminder holds back until the player has no active state, looking once per frame.
        // The player was fetched before the loop, so the check on each pass catches one destroyed
        // in the meantime.
        auto* states = Checked(player)->get_ActiveStates();
        if (states == nullptr || states->GetCount() == 0)
            break;
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    }
    // The flag can change during the waits, so it is read again before the UI is paused or a panel
    // appears.
    if (reminderDisabled)
        co_return;
    TutorialController::SetUiPause(true);
    UiManager* ui = Checked(UiManager::get_Instance());
    // A missing host is allowed and the reminder is still shown; hostFound records whether there
    // is one to bring back.
    Kite::ToolkitPanel* host = ui->FindAndActivatePanel(NewString(kHostPanel));
    const bool hostFound = static_cast<bool>(Obj<Kite::ToolkitPanel>(host));
    if (hostFound)
        host->get_gameObject()->SetActive(false);
    ui->CreatePanel(NewString(kReminderPanel));
    NuvraEngine::Debug::Log(TutorialController::NumberedName(kReminderLog, countSnapshot));
    AnalyticsReporter::ReportOnce(NewString(kReminderId));
    co_yield NuvraEngine::WaitForSeconds::New(kReminderWait);
    // The host may have been destroyed during the wait, so hostFound alone is not enough.
    if (hostFound && Obj<Kite::ToolkitPanel>(host))
        host->get_gameObject()->SetActive(true);
}

void TutorialStepReminder::UnlockPlay()
{
    TutorialStep::UnlockPlay();
    // However often play is unlocked, the panel is brought up once. The same flag tells Close that
    // there is a panel to destroy.
    if (followUpShown)
        return;
    Kite::ToolkitPanel* panel = Checked(Checked(UiManager::get_Instance())->GetOrCreatePanel(NewString(kFollowUpPanel)));
    panel->get_gameObject()->SetActive(true);
    followUpShown = true;
}

void TutorialStepReminder::Restart()
{
    TutorialStep::Restart();
    // Called directly because opened is normally true by now, and OnStepUpdate would then not open
    // the step again.
    Open();
}

void TutorialStepReminder::Close()
{
    TutorialStep::Close();
    // The follow-up belongs to this step: left open it would cover the
    // next steps' panels for the rest of the level.
    if (followUpShown)
        Checked(UiManager::get_Instance())->DestroyPanel(NewString(kFollowUpPanel), 1);
}

void TutorialStepReminder::ReleaseInputBlocks() { StepFamily::SetInputBlocks(this, false, false, false); }

void TutorialStepReminder::SetupHud() { StepFamily::ApplyHudLayout(StepHudLayout::Minimal); }

Nuvra::Vorpex::ManagedEnumerator TutorialStepReminder::IntroRoutine()
{
    // This intro shows no step panel, so nothing else lifts the blocks an
    // earlier step left on: without this the player could not dash here.
    ReleaseInputBlocks();
    Busy = false;
    co_yield NuvraEngine::WaitForSeconds::New(kReminderSettle);
    LockPlay();
    Kite::ToolkitPanel* panel = NumberedPanel(TutorialController::kEndPanelPrefix);
    if (Obj<Kite::ToolkitPanel>(panel))
        if (TutorialPanel* view = panel->GetComponent<TutorialPanel>(); Obj<TutorialPanel>(view))
            view->set_Step(this);
}

// --- TutorialStepTwoPage -----------------------------------------------------------------

void TutorialStepTwoPage::Init()
{
    TutorialStep::Init();
    // Page one is pageObject2 alone; the other two objects and the toggle's true value belong to
    // page two. ShowSecondPage reverses each of these four settings, so a new page object has to
    // be handled in both places.
    Checked(pageObject1)->SetActive(false);
    Checked(pageToggle)->set_value(false);
    Checked(pageObject2)->SetActive(true);
    Checked(pageObject3)->SetActive(false);
}

void TutorialStepTwoPage::Open()
{
    TutorialStep::Open();
    SetupHud();
    // Restart also comes through Open, so a replayed step begins with StepCount8 at 0 and its
    // marker armed.
    StepFamily::Controller()->set_StepCount8(0);
    Checked(marker)->armed = true;
}

void TutorialStepTwoPage::OnStepUpdate()
{
    TutorialStep::OnStepUpdate();
    TutorialController* tutorial = StepFamily::Controller();
    // Actions finished during the intro are not lost: the first update after Busy clears turns the
    // page, provided both flags still read true.
    if (!tutorial->get_Step3ActionA() || !tutorial->get_Step3ActionB() || secondPageDone || Busy)
        return;
    Checked(EntityRegistry::get_Instance())->DestroyProjectiles();
    // Set before the page is shown, so an exception in ShowSecondPage is not repeated on every
    // later frame.
    secondPageDone = true;
    ShowSecondPage();
}

void TutorialStepTwoPage::ShowSecondPage()
{
    Checked(pageObject1)->SetActive(true);
    Checked(pageToggle)->set_value(true);
    Checked(pageObject2)->SetActive(false);
    Checked(pageObject3)->SetActive(true);
    Checked(marker)->Complete();
    NuvraEngine::Debug::Log(NewString(kPageLog));
}

void TutorialStepTwoPage::Restart()
{
    TutorialStep::Restart();
    Open();
}

void TutorialStepTwoPage::Close()
{
    StepFamily::Controller()->ToggleObjects(false);
    TutorialStep::Close();
}

void TutorialStepTwoPage::ReleaseInputBlocks() { StepFamily::SetInputBlocks(this, false, false, false); }

void TutorialStepTwoPage::SetupHud() { StepFamily::ApplyHudLayout(StepHudLayout::Standard); }

Nuvra::Vorpex::ManagedEnumerator TutorialStepTwoPage::IntroRoutine()
{
    co_yield StartCoroutine(StepFamily::StandardIntro(this, markerText));
}

Nuvra::Vorpex::ManagedEnumerator TutorialStepTwoPage::DelayedPanelBody()
{
    co_yield NuvraEngine::WaitForSeconds::New(kDelayedPanelWait);
    CreateStepOwnedPanel(this, kExtraPanel);
    // Paused only once the panel exists: if its creation raises, the routine ends without pausing
    // the UI.
    TutorialController::SetUiPause(true);
}

// --- TutorialStepGoalFlag ----------------------------------------------------------------

void TutorialStepGoalFlag::Open()
{
    CheckedPlayer(this)->ClearHeldVector();
    TutorialStep::Open();
}

void TutorialStepGoalFlag::OnStepUpdate()
{
    TutorialStep::OnStepUpdate();
    TutorialController* tutorial = StepFamily::Controller();
    if (!tutorial->get_Step6ActionA() || !tutorial->get_Step6ActionB() || goalStarted || Busy)
        return;
    if (DebugLog)
        NuvraEngine::Debug::Log(NewString(kGoalLog));
    // GoalRoutine waits kGoalWait before it acts, so the projectiles are cleared and goalStarted
    // is set before the goal panel appears.
    StartCoroutine(GoalRoutine());
    Checked(EntityRegistry::get_Instance())->DestroyProjectiles();
    goalStarted = true;
}

Nuvra::Vorpex::ManagedEnumerator TutorialStepGoalFlag::GoalRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(kGoalWait);
    // DelayedPanelBody can start this routine as well. If another run has finished by the end of
    // the wait, this one stops here instead of creating the goal panel again.
    if (goalDone)
        co_return;
    Checked(UiManager::get_Instance())->CreatePanel(NewString(kGoalPanel));
    EntityRegistry* registry = Checked(EntityRegistry::get_Instance());
    // Both controls must exist: a missing object or OnScreenControl raises and ends the routine
    // before LockPlay.
    for (const char* name : {Names::kMovementControlsObject, Names::kAimControlsObject})
    {
        GameObject* object = Checked(registry->FindNamedObject(NewString(name)));
        Checked(object->GetComponent<OnScreenControl>())->Hide(false);
    }
    LockPlay();
    // Polled once per frame until set_GoalReached(true) is called; a flag that is already true
    // passes straight through.
    while (!GoalReached)
        co_yield nullptr;
    goalDone = true;
}

Nuvra::Vorpex::ManagedEnumerator TutorialStepGoalFlag::IntroRoutine()
{
    co_yield nullptr;
    // The blocks are lifted here, where the skipped step panel would have
    // lifted them: the goal is the dash and the ability, which a block left
    // on by an earlier step would refuse.
    ReleaseInputBlocks();
    CheckedPlayer(this)->RefillActionCharges();
    co_yield StartCoroutine(StepFamily::BuildMarkers(this, markerText));
    // OnStepUpdate ignores the two action flags until this point, so it cannot start the goal
    // while the markers are still being built.
    Busy = false;
    co_yield NuvraEngine::WaitForSeconds::New(kGoalSettle);
}

Nuvra::Vorpex::ManagedEnumerator TutorialStepGoalFlag::FinishBody()
{
    co_yield NuvraEngine::WaitForSeconds::New(kFinishWait);
    // The reveal object is required: without it the exception ends the routine and Close is not
    // reached.
    Checked(StepFamily::Controller()->RevealObject)->SetActive(true);
    Close();
}

Nuvra::Vorpex::ManagedEnumerator TutorialStepGoalFlag::DelayedPanelBody()
{
    co_yield NuvraEngine::WaitForSeconds::New(kDelayedPanelWait);
    GameAudioManager::PlayPopupMusic(kSecondPanelMusic);
    CreateStepOwnedPanel(this, kSecondPanel);
    // GoalRoutine runs alongside with a wait of its own, so its panel comes after 1 + 1 = 2
    // seconds of waiting in total, unless goalDone is set by then.
    StartCoroutine(GoalRoutine());
    TutorialController::SetUiPause(true);
}

void TutorialStepGoalFlag::Restart()
{
    TutorialStep::Restart();
    Open();
}

void TutorialStepGoalFlag::ReleaseInputBlocks() { StepFamily::SetInputBlocks(this, false, false, false); }

// --- TutorialStepPlain -------------------------------------------------------------------

void TutorialStepPlain::Open()
{
    SetupHud();
    TutorialStep::Open();
}

// Unlike the other steps here, this one turns all three blocks on.
void TutorialStepPlain::ReleaseInputBlocks() { StepFamily::SetInputBlocks(this, true, true, true); }

void TutorialStepPlain::SetupHud() { StepFamily::ApplyHudLayout(StepHudLayout::Minimal); }

Nuvra::Vorpex::ManagedEnumerator TutorialStepPlain::IntroRoutine()
{
    co_yield StartCoroutine(ShowRoutine(false));
    // This intro builds no markers, so Busy can clear as soon as the show routine ends.
    Busy = false;
    TutorialController::SetHudGroupMode(1);
}

// The calls are made for their effect and the results dropped. The scene parts come before the
// steps, and TutorialStepHintCounter before the Alt class derived from it.
void RegisterTutorialStepClasses()
{
    StepMarker::VorpexClass();
    HudEffect::VorpexClass();
    StepSpawner::VorpexClass();
    TutorialStepReminder::VorpexClass();
    TutorialStepTwoPage::VorpexClass();
    TutorialStepGoalFlag::VorpexClass();
    TutorialStepPlain::VorpexClass();
    TutorialStepHintCounter::VorpexClass();
    TutorialStepHintCounterAlt::VorpexClass();
    TouchTargetStep::VorpexClass();
    TutorialStepTapTarget::VorpexClass();
    TutorialStepMultiTouch::VorpexClass();
}
} // namespace Game

// These tables list members by name, so renaming a field or method means changing its entry too.
// Progress flags are marked kFieldNotSerialized, while references set up in the scene are public.
// For delayed panels the listed method is the plain DelayedPanelRoutine wrapper, not the coroutine
// body behind it.
VORPEX_BEGIN_CLASS(Game::TutorialStepReminder, "Game", "TutorialStepReminder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(opened, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(followUpShown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(countSnapshot, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(reminderDisabled, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_ReminderDisabled)
    VORPEX_METHOD(set_ReminderDisabled)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialStepTwoPage, "Game", "TutorialStepTwoPage", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(markerText, kFieldPublic)
    VORPEX_FIELD(pageObject1, kFieldPublic)
    VORPEX_FIELD(pageObject2, kFieldPublic)
    VORPEX_FIELD(pageObject3, kFieldPublic)
    VORPEX_FIELD(pageToggle, kFieldPublic)
    VORPEX_FIELD(marker, kFieldPublic)
    VORPEX_FIELD(secondPageDone, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(ShowSecondPage)
    VORPEX_METHOD(DelayedPanelRoutine)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialStepGoalFlag, "Game", "TutorialStepGoalFlag", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(markerText, kFieldPublic)
    VORPEX_FIELD(goalStarted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(goalDone, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(GoalReached, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(FinishRoutine)
    VORPEX_METHOD(DelayedPanelRoutine)
    VORPEX_METHOD(get_GoalReached)
    VORPEX_METHOD(set_GoalReached)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialStepPlain, "Game", "TutorialStepPlain", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
