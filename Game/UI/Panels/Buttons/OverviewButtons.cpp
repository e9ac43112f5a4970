/*
 * Runs the overview panel from opening to close, with the opener recorded in the panel so that one
 * Close serves both ways in. A station's touch starts OpenRoutine, which notes in companionHidden,
 * loadingHidden and sticksHidden what it hid, locks the controls and, after a short wait, sets the
 * UI pause. Close then calls the station's Release, which reads those notes back and starts the
 * busy time. The menu button instead hides two menu panels and marks the panel as opened from the
 * menus, and Close shows both again. An opener has to record itself before the panel can close, or
 * its steps are not undone.
 */
#include "Game/UI/Panels/Buttons/OverviewButtons.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/Buttons/ButtonNames.h"
#include "Game/UI/Panels/Buttons/ButtonSupport.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/GuidanceSupport.h"
#include "Game/UI/Panels/Guidance/HintStations.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::ManagedEnumerator;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// Turns an object that fails the engine's own validity test into a plain nullptr, so the code
// below can compare pointers and chain lookups without repeating that test.
template <class T>
T* OverviewHeld(T* object)
{
    return NuvraEngine::Object::op_Implicit(object) ? object : nullptr;
}

UiManager* OverviewUi()
{
    return OverviewHeld(UiManager::get_Instance());
}

// Null when the panel is missing or carries no OverviewPanel component, so callers need one test
// for both cases.
OverviewPanel* OverviewScriptOf(Kite::ToolkitPanel* panel)
{
    return OverviewHeld(panel) != nullptr ? OverviewHeld(panel->GetComponent<OverviewPanel>()) : nullptr;
}

OverviewPanel* OpenOverview(const char* name)
{
    return OverviewScriptOf(MenuSupport::GetOrCreatePanel(name));
}

// The two named on-screen sticks: hidden (not remembered), each bit of the
// answer one that showed; shown again, only those of the mask.
int32_t OverviewSticksShown(bool shown, int32_t mask)
{
    EntityRegistry* registry = OverviewHeld(EntityRegistry::get_Instance());
    if (registry == nullptr)
        return 0;
    // Bit 1 stands for the movement stick and bit 2 for the aim stick. With just the aim stick
    // showing, hiding returns 2, and a later call with mask 2 shows that stick and leaves the
    // other as it is. A call that shows returns 0.
    int32_t showing = 0;
    int32_t bit = 1;
    for (const char* name : {Names::kMovementControlsObject, Names::kAimControlsObject})
    {
        GameObject* object = OverviewHeld(registry->FindNamedObject(NewString(name)));
        OnScreenControl* stick = object != nullptr ? OverviewHeld(object->GetComponent<OnScreenControl>()) : nullptr;
        if (stick != nullptr)
        {
            // A stick without a separate visual is judged by its own object.
            GameObject* visual = OverviewHeld(stick->visual) != nullptr ? stick->visual : stick->get_gameObject();
            if (!shown && visual->get_activeSelf())
            {
                // The bit is noted for a stick that was showing; one already hidden by something
                // else stays out of the mask and so stays hidden after the close.
                showing |= bit;
                stick->Hide(false);
            }
            else if (shown && (mask & bit) != 0)
                stick->Show(false);
        }
        // Shifted even when the stick was not found, so each bit keeps its meaning: a missing
        // movement stick still leaves the aim stick at 2.
        bit <<= 1;
    }
    return showing;
}

// Pausing comes back a frame after the close, so the Escape that closed
// the panel is not read again as a pause request later in the same frame.
ManagedEnumerator AllowPauseAfterOverview()
{
    // Yielding null gives up the rest of this frame; the line after it runs in the next one.
    co_yield nullptr;
    PauseController::set_AllowPause(true);
}

bool IsOverviewPlayer(NuvraEngine::Collider* other)
{
    return OverviewHeld(other) != nullptr && other->CompareTag(NewString(Names::kPlayerTag));
}

constexpr float kOverviewPopInX = 775.0f;
constexpr float kOverviewPopInY = 575.0f;
constexpr float kOverviewPopInScale = 0.01f;
// In seconds, the time between the panel's opening and the UI pause. A close within it means the
// pause is not set at all.
constexpr float kOverviewOpenWait = 0.2f;
} // namespace

// --- OverviewPanel ------------------------------------------------------------------------

void OverviewPanel::PopIn()
{
    GameObject* target = OverviewHeld(window);
    if (target == nullptr)
        return;
    NuvraEngine::Transform* transform = target->get_transform();
    // The start pose is written before the tweeners are switched on, so the window is already
    // small and in place when they begin. Either tweener may be missing; the other still plays.
    transform->set_position(NuvraEngine::Vector3(kOverviewPopInX, kOverviewPopInY, 0.0f));
    transform->set_localScale(NuvraEngine::Vector3(kOverviewPopInScale, kOverviewPopInScale, kOverviewPopInScale));
    if (auto* move = OverviewHeld(target->GetComponent<Kite::KiteTweenPosition>()))
    {
        move->set_enabled(true);
        move->PlayForward();
    }
    if (auto* scale = OverviewHeld(target->GetComponent<Kite::KiteTweenScale>()))
    {
        scale->set_enabled(true);
        scale->PlayForward();
    }
}

void OverviewPanel::OnClick()
{
    // The guard covers the click alone: the back input in Update goes straight to Close, where the
    // closed flag takes care of repeats.
    if (!ButtonSupport::TransitionStarts())
        return;
    Close();
}

void OverviewPanel::Update()
{
    // The back input every other panel of the game answers.
    if (!closed && (NuvraEngine::Input::GetKeyDown(NuvraEngine::KeyCode::Escape) || DrawerToggle::CloseActionDown()))
        Close();
}

void OverviewPanel::Close()
{
    if (closed)
        return;
    // Set before any of the undoing, so a click and a back input that both arrive cannot release
    // the station twice. OpenRoutine reads the same flag after its wait to learn that the panel
    // has gone.
    closed = true;
    MenuSupport::PlaySound(ButtonNames::kBackSound);
    // The station is released while the panel still exists; the panel is removed further down, as
    // the last step before the log line.
    if (OverviewStation* opener = OverviewHeld(station))
        opener->Release();
    if (fromMenus)
        if (UiManager* ui = OverviewUi())
        {
            ui->ShowPanel(NewString(ButtonNames::kMenuPanel));
            ui->ShowPanel(NewString(ButtonNames::kSecondMenuPanel));
        }
    Guidance::RemoveOwnPanel(this);
    NuvraEngine::Debug::Log(NewString(fromMenus ? "Overview: closed, back to the menu" : "Overview: closed, the hub goes on"));
}

// --- OverviewStation ----------------------------------------------------------------------

void OverviewStation::Begin()
{
    EntityRegistry* registry = OverviewHeld(EntityRegistry::get_Instance());
    // May stay null when the registry or the player is not there yet. OnTouch then runs this
    // lookup again, so the order in which the objects start does not matter.
    player = registry != nullptr ? OverviewHeld(registry->GetPlayer()) : nullptr;
}

void OverviewStation::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (IsOverviewPlayer(other))
        OnTouch(true);
}

void OverviewStation::OnTriggerExit(NuvraEngine::Collider* other)
{
    if (IsOverviewPlayer(other))
        OnTouch(false);
}

void OverviewStation::OnTouch(bool entered)
{
    // Comes ahead of the other checks, so even a leave can fill in a player missing at the start.
    // A player still missing does not stop the opening; the routine just has no controls to lock.
    if (OverviewHeld(player) == nullptr)
        Begin();
    // A body that falls or is pushed onto the trigger after death must not open the panel.
    if (OverviewHeld(player) != nullptr && player->get_IsDead())
        return;
    if (!entered || busy || NuvraEngine::Time::get_timeScale() == 0.0f)
        return;
    // The sound plays at the touch itself; the panel follows from the coroutine.
    MenuSupport::PlaySound(ButtonNames::kOverviewTouchSound);
    StartCoroutine(OpenRoutine());
}

ManagedEnumerator OverviewStation::OpenRoutine()
{
    // Each thing to be hidden is looked up and its state noted first, then hidden. Noting it
    // afterwards would record false, and Release would leave it hidden.
    UiManager* ui = OverviewUi();
    // Only a companion that shows is hidden, and so shown again on close.
    Kite::ToolkitPanel* companion =
        panelArgument && ui != nullptr ? OverviewHeld(ui->FindPanel(NewString(ButtonNames::kOverviewCompanionPanel))) : nullptr;
    companionHidden = companion != nullptr && companion->get_gameObject()->get_activeSelf();
    if (companionHidden)
        ui->HidePanel(NewString(ButtonNames::kOverviewCompanionPanel));
    // Handled whatever panelArgument says, unlike the companion above, which is looked for just
    // when that field is set.
    Kite::ToolkitPanel* loading = ui != nullptr ? OverviewHeld(ui->FindPanel(NewString(MenuNames::kLoadingPanelName))) : nullptr;
    loadingHidden = loading != nullptr && loading->get_gameObject()->get_activeSelf();
    if (loadingHidden)
        ui->HidePanel(NewString(MenuNames::kLoadingPanelName));
    if (ui != nullptr)
        ui->FadeMenuBackdrop(true, true);
    OverviewPanel* overview = OpenOverview(ButtonNames::kOverviewPanel);
    if (overview != nullptr)
    {
        // Handed over in the same step as the opening. Without the station, Close would skip
        // Release and leave the controls locked, the sticks hidden and pausing off.
        overview->OpenedByStation(this);
        overview->PopIn();
    }
    // Controls, sticks and pausing are taken before the wait below, not after it, so the short
    // time in which the hub still runs does not leave them open.
    if (PlayerCharacter* live = OverviewHeld(player))
        live->SetControlsLocked(true, false);
    sticksHidden = OverviewSticksShown(false, 0);
    // Pausing over the open panel would stack a second stop on this one and
    // resume into a hub whose controls the panel still holds.
    PauseController::set_AllowPause(false);
    NuvraEngine::Debug::Log(NewString("Overview station: the overview panel opened"));
    co_yield NuvraEngine::WaitForSeconds::New(kOverviewOpenWait);
    // Closed within the wait: nothing is left to stop.
    if (overview == nullptr || OverviewHeld(overview) == nullptr || overview->closed)
        co_return;
    // Reached just for a panel that is still open. For one closed during the wait, Release has
    // already lifted the UI pause, and setting it now would leave nobody to lift it again.
    TutorialController::SetUiPause(true);
    // Only an overlay already up hears of it: asking must not open one.
    if (AnchoredHintPanel* hints = AnchoredHintPanel::FindOpen())
        hints->NotifyAction();
}

// Called from the panel's Close. It works from the notes OpenRoutine left and clears them on the
// way, so the next opening starts from fresh values.
void OverviewStation::Release()
{
    // The UI pause goes first, so what follows, the busy time included, runs on a clock that is no
    // longer held by the panel.
    TutorialController::SetUiPause(false);
    if (PlayerCharacter* live = OverviewHeld(player))
        live->SetControlsLocked(false, false);
    // The mask brings back the sticks this station hid: 3 shows both, 0 shows none.
    OverviewSticksShown(true, sticksHidden);
    sticksHidden = 0;
    if (UiManager* ui = OverviewUi())
    {
        // The companion and the loading panel return just where their flag is set, so a panel that
        // was hidden before the opening does not appear with the close.
        ui->FadeMenuBackdrop(false, true);
        if (companionHidden)
            ui->ShowPanel(NewString(ButtonNames::kOverviewCompanionPanel));
        companionHidden = false;
        if (loadingHidden)
            ui->ShowPanel(NewString(MenuNames::kLoadingPanelName));
        loadingHidden = false;
    }
    // Run on the flow controller, so the delayed step does not hang on this station's object.
    // Without a flow there is nobody to wait for and pausing is allowed at once.
    if (GameFlowController* flow = OverviewHeld(GameFlowController::get_Instance()))
        flow->StartCoroutine(AllowPauseAfterOverview());
    else
        PauseController::set_AllowPause(true);
    // Standing on the trigger does not open the panel again at once.
    StartBusy();
}

void OverviewStation::StartBusy()
{
    StartCoroutine(BusyRoutine());
}

// While busy is set, OnTouch ignores every enter. The time, in seconds, counts from the close:
// with busyTime at 2, walking back onto the trigger after 1 s does nothing and after 3 s opens the
// panel.
ManagedEnumerator OverviewStation::BusyRoutine()
{
    busy = true;
    co_yield NuvraEngine::WaitForSeconds::New(busyTime);
    busy = false;
}

void OverviewStation::SetControlsHidden(bool hidden)
{
    // Both directions are dropped on a stopped clock, showing as well as hiding, so a caller that
    // asks during a pause has to ask again afterwards.
    if (NuvraEngine::Time::get_timeScale() <= 0.0f)
        return;
    if (InputController* input = OverviewHeld(InputController::get_Instance()))
        input->SetSecondaryControlsHidden(hidden, false);
}

// --- OverviewPanelButton ------------------------------------------------------------------

void OverviewPanelButton::Begin()
{
    // Without a flow controller the mode counts as 0 and no run entry as open, so the button
    // stays. Mode 0 with an entry open hides it, and so does mode 1 with none.
    GameFlowController* flow = OverviewHeld(GameFlowController::get_Instance());
    const int32_t mode = flow != nullptr ? flow->get_GameMode() : 0;
    const bool runEntryOpen = flow != nullptr && flow->IsRunEntryOpen();
    if (mode != 0 || runEntryOpen)
        get_gameObject()->SetActive(false);
}

void OverviewPanelButton::OnClick()
{
    if (!ButtonSupport::TransitionStarts())
        return;
    MenuSupport::PlaySound(ButtonNames::kClickSound);
    if (UiManager* ui = OverviewUi())
    {
        // These are the same two panels that Close shows again for a panel opened from the menus;
        // a change to one list needs the same change in the other.
        ui->HidePanel(NewString(ButtonNames::kMenuPanel));
        ui->HidePanel(NewString(ButtonNames::kSecondMenuPanel));
    }
    InputController* input = OverviewHeld(InputController::get_Instance());
    OverviewPanel* overview = nullptr;
    // The two branches differ in the panel they open; writing the field and calling set_Flag have
    // the same effect.
    if (input != nullptr && input->controllerPointerActive)
    {
        overview = OpenOverview(ButtonNames::kOverviewPointerPanel);
        if (overview != nullptr)
            overview->flag = panelFlag;
    }
    else
    {
        overview = OpenOverview(ButtonNames::kOverviewPanel);
        if (overview != nullptr)
            overview->set_Flag(panelFlag);
    }
    // Marks the menus as opener. No station is set on this way in, so Close touches neither the
    // controls nor the pause.
    if (overview != nullptr)
        overview->OpenedFromMenus();
    NuvraEngine::Debug::Log(NewString(overview != nullptr ? "Overview: opened from the menu" : "Overview: no panel to open"));
}
} // namespace Game

// Public fields are serialized in the order listed, which has to match the header; those marked as
// not serialized hold state of the running game. The methods that hand over the opener, and the
// station's Release, are not registered and are called from C++ alone.
VORPEX_BEGIN_CLASS(Game::OverviewPanel, "Game", "OverviewPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(window, kFieldPublic)
    VORPEX_FIELD(flag, kFieldPublic)
    VORPEX_FIELD(station, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(fromMenus, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(closed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(PopIn)
    VORPEX_METHOD(set_Flag)
    VORPEX_METHOD(get_Flag)
    VORPEX_METHOD(OnClick)
    VORPEX_METHOD(Close)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::OverviewStation, "Game", "OverviewStation", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(panelArgument, kFieldPublic)
    VORPEX_FIELD(busyTime, kFieldPublic)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(busy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stationFlags, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(companionHidden, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(sticksHidden, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(loadingHidden, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD_EX("Start", &Self::Begin, kMethodPublic)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
    VORPEX_METHOD(OnTouch)
    VORPEX_METHOD(StartBusy)
    VORPEX_METHOD(get_StationFlags)
    VORPEX_METHOD(set_StationFlags)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::OverviewPanelButton, "Game", "OverviewPanelButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(panelFlag, kFieldPublic)
    VORPEX_METHOD_EX("Start", &Self::Begin, kMethodPublic)
    VORPEX_METHOD(OnClick)
    VORPEX_METHOD(set_PanelFlag)
VORPEX_END_CLASS()
