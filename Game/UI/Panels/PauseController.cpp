/*
 * Pauses and resumes the running game and keeps the UI, the player, time and sound in step with
 * the class-wide IsPaused flag. Keys and the pause button go through RequestTogglePause, which may
 * refuse; a lost focus has its own conditions in OnApplicationFocus and then calls TogglePause
 * directly or leaves a request with the UI manager. TogglePause picks Pause or Resume from
 * IsPaused. Both consult the flow's current state and game mode to decide which panels, HUD and
 * controls to touch, and Resume relies on the TimeAlreadyStopped value that Pause recorded. The
 * time scale itself changes in a coroutine run by the flow controller.
 */
#include "Game/UI/Panels/PauseController.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/ChallengePanel.h"
#include "Game/UI/Panels/LaterPanels.h"
#include "Game/UI/Panels/PauseNames.h"

#include "Game/Player/InputController.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
namespace
{
using NuvraEngine::Object;
using Nuvra::Vorpex::NewString;

// The flow-state kinds the pause reads.
constexpr int32_t kHubKind = 0;
constexpr int32_t kRunMapKind = 1;
constexpr int32_t kRoomKind = 2;
// Also the fallback of FlowKind, so having no flow or no state is handled like this kind.
constexpr int32_t kOtherKind = 4;
// The cursor's resume request.
constexpr int32_t kCursorResume = 5;
// Panels the pause closes go at once.
constexpr int32_t kDestroyNow = 1;
// The keyboard's pause keys: Escape, which no binding can take, and the
// input kit's pause action (its key and pad button bindings).
constexpr int32_t kEscapeKey = 27;
constexpr int32_t kPauseAction = 9;

template <class T>
T* Live(T* object)
{
    return Object::op_Implicit(object) ? object : nullptr;
}

UiManager* LiveUi() { return Live(UiManager::get_Instance()); }
GameFlowController* LiveFlow() { return Live(GameFlowController::get_Instance()); }

PlayerCharacter* LivePlayer()
{
    EntityRegistry* registry = Live(EntityRegistry::get_Instance());
    return registry != nullptr ? Live(registry->GetPlayer()) : nullptr;
}

// The current flow state's kind; a flow without a state counts as one of
// the other states, where the pause touches neither HUD nor player.
int32_t FlowKind()
{
    GameFlowController* flow = LiveFlow();
    GameState* state = flow != nullptr ? flow->get_CurrentState() : nullptr;
    return state != nullptr ? state->kind : kOtherKind;
}

// Without a live flow the mode counts as 0, which makes Pause open the normal pause panel.
int32_t GameMode()
{
    GameFlowController* flow = LiveFlow();
    return flow != nullptr ? flow->get_GameMode() : 0;
}

// Gives null both for a panel that is not live and for one without the component, so callers can
// test the result in a single if.
template <class Component>
Component* PanelComponent(Kite::ToolkitPanel* panel)
{
    return Live(panel) != nullptr ? panel->GetComponent<Component>() : nullptr;
}

void SetObjectActive(NuvraEngine::GameObject* target, bool active)
{
    if (Live(target) != nullptr)
        target->SetActive(active);
}

// With no live flow nothing is started, and the time scale then stays as it is.
void StartOnFlow(Nuvra::Vorpex::ManagedEnumerator routine)
{
    if (GameFlowController* flow = LiveFlow())
        flow->StartCoroutine(routine);
}

// The player's three states that refuse a pause: a dash being aimed (the
// cursor is in its aiming look) and the slowed aiming view; the third has
// no writer in the game.
bool PlayerBusy(PlayerCharacter* player) { return player->aimingDash || player->get_SlowMotionOn(); }

} // namespace

void PauseController::set_AllowPause(bool allow)
{
    AllowPause = allow;
    // The UI services hear each change (the game's recorders follow it).
    GetUiServices().SetAllowPause(allow);
}

// Writes the flags directly and not through set_AllowPause, so the UI services are not told of
// this reset.
void PauseController::ResetClassState()
{
    TimeAlreadyStopped = false;
    AllowPause = true;
    IsPaused = false;
}

void PauseController::OnEnable()
{
    GameFlowController* flow = LiveFlow();
    if (flow == nullptr)
        return;
    // The method is looked up by its name and its one parameter; renaming OnFlowPauseEvent or
    // changing its parameters means changing this lookup and the registration at the end as well.
    if (flowPauseHandler == nullptr)
        flowPauseHandler = static_cast<FocusEvent*>(Nuvra::Vorpex::NewDelegate(
            FocusEvent::VorpexClass(), this, VorpexClass()->FindMethod("OnFlowPauseEvent", 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    flow->add_PauseStateChanged(flowPauseHandler);
}

void PauseController::OnDisable()
{
    if (GameFlowController* flow = LiveFlow(); flow != nullptr && flowPauseHandler != nullptr)
        flow->remove_PauseStateChanged(flowPauseHandler);
}

bool PauseController::PauseKeyDown()
{
    if (NuvraEngine::Input::GetKeyDownInt(kEscapeKey))
        return true;
    // The kit is asked for its player only once it reports ready. Until then Escape, tested first,
    // is the one key that works.
    Joyline::KitPlayer* kit = Joyline::JoylineKit::get_isReady() ? Joyline::JoylineKit::GetPlayer(0) : nullptr;
    return kit != nullptr && kit->GetButtonDown(InputController::GetActionName(kPauseAction));
}

void PauseController::Update()
{
    // The keys stand for the HUD's pause button, so they act only in play
    // (the hub, the run map and rooms), or to resume.
    if (!PauseKeyDown() || (!IsPaused && FlowKind() == kOtherKind))
        return;
    RequestTogglePause();
}

void PauseController::OnApplicationFocus(bool hasFocus)
{
    GameFlowController* flow = LiveFlow();
    // Outside a room, losing focus matters only during a scripted sequence; in a room it matters
    // either way.
    const bool scripted = flow != nullptr && flow->get_InScriptedSequence();
    if (!scripted && FlowKind() != kRoomKind)
        return;
    if (DebugOverlay::IsVisible())
        return;
    // The cut-scene pauses itself on focus loss; the pause panel stays shut.
    if (CutsceneDirector::get_IsPlaying())
        return;
    // Gaining focus never resumes the game. The IsPaused test is needed because TogglePause would
    // turn a second focus loss into a resume.
    if (hasFocus || IsPaused)
        return;
    UiManager* ui = LiveUi();
    if (ui != nullptr && ui->get_IsBusy())
    {
        // The UI manager holds one waiting request at a time and pauses once
        // it is idle, unless something paused the game meanwhile.
        ui->RequestPauseWhenIdle(this);
        return;
    }
    TogglePause();
}

void PauseController::RequestTogglePause()
{
    // The permission blocks starting a pause but not ending one: with AllowPause false and the
    // game paused, the request still goes on.
    if (!AllowPause && !IsPaused)
        return;
    UiManager* ui = LiveUi();
    // Made before the checks below, so a request they refuse has already gone through this call.
    // Without a UI manager the guard is skipped.
    if (ui != nullptr && !ui->TryStartScreenTransition(-1.0f))
        return;
    if (PlayerCharacter* player = LivePlayer())
    {
        // From here on the checks apply to a resume as much as to a pause, because IsPaused is not
        // looked at again until TogglePause.
        if (PlayerBusy(player))
            return;
        GameFlowController* flow = LiveFlow();
        // A dead player blocks the request unless a live flow explicitly allows pausing on death;
        // no flow counts as not allowed.
        if (player->get_IsDead() && (flow == nullptr || !flow->get_DeathPauseAllowed()))
            return;
    }
    if (ui != nullptr && ui->get_IsBusy())
        return;
    if (GameFlowController* flow = LiveFlow(); flow != nullptr && flow->get_PauseBlocked())
        return;
    TogglePause();
}

void PauseController::TogglePause()
{
    if (IsPaused)
        Resume();
    else
        Pause();
}

void PauseController::Pause()
{
    // Set first, since the PauseAll call at the end passes this flag on.
    IsPaused = true;
    NuvraEngine::Debug::Log(NewString("Game paused"));
    EntityRegistry* registry = Live(EntityRegistry::get_Instance());
    GameCamera* rig = registry != nullptr ? Live(registry->get_GameCamera()) : nullptr;
    if (rig != nullptr && Live(rig->cursorController) != nullptr)
        rig->cursorController->SetCursorMode(kCursorResume);

    UiManager* ui = LiveUi();
    // Any mode other than 0 gets the options panel in place of the pause menu, and the play-time
    // overlays are then cleared one by one.
    if (GameMode() != 0)
    {
        if (ui != nullptr)
        {
            if (OptionsPanel* options = PanelComponent<OptionsPanel>(ui->GetOrCreatePanel(NewString(PauseNames::kAltPausePanel))))
                options->UseAltModeLayout();
            if (TutorialController::get_ModeFlag())
                if (ChallengePanel* notice = PanelComponent<ChallengePanel>(ui->FindAndActivatePanel(NewString(PauseNames::kNoticePanel))))
                    notice->ClearEffects();
            // The lookup activates the panel, so the overlay has to be switched off after it and
            // not before.
            if (Kite::ToolkitPanel* overlay = Live(ui->FindAndActivatePanel(NewString(PauseNames::kModeOneOverlayPanel))))
                SetObjectActive(overlay->get_gameObject(), false);
            if (AnchoredHintPanel* hint = PanelComponent<AnchoredHintPanel>(ui->FindAndActivatePanel(NewString(PauseNames::kOverlayPanel))))
                hint->RemoveHudMarker();
        }
    }
    else if (ui != nullptr)
        ui->OpenPanelExclusive(NewString(PauseNames::kPausePanel), false);

    // Must be read before the stop is scheduled, as it tells Resume whether time is its to
    // restart. At scale 1 it is false, so this pause stops time and Resume restores it; at scale 0
    // it is true, and neither of them touches the scale.
    TimeAlreadyStopped = NuvraEngine::Time::get_timeScale() <= kStoppedTimeScale;
    if (!TimeAlreadyStopped)
        StartOnFlow(ApplyTimeScaleAtEndOfFrame(true));

    const int32_t kind = FlowKind();
    if (kind != kOtherKind && ui != nullptr)
        ui->HideHud(false);
    // The hub and rooms lock the player's controls; on the run map only the HUD is hidden, and the
    // other kind skips both.
    if (kind != kRunMapKind && kind != kOtherKind)
    {
        if (PlayerCharacter* player = LivePlayer())
            player->SetControlsLocked(true, false);
        if (ui != nullptr)
        {
            ui->HidePanel(NewString(PauseNames::kRoomPanelA));
            ui->HidePanel(NewString(PauseNames::kRoomPanelB));
        }
    }
    GameAudioManager::PlaySound(NewString(PauseNames::kPauseSound));
    SetObjectActive(GetUiServices().GetIndicatorsObject(), false);
    if (ui != nullptr)
        ui->FadeMenuBackdrop(true, false);
    SoundFacade::PauseAll(IsPaused);
}

void PauseController::Resume()
{
    IsPaused = false;
    NuvraEngine::Debug::Log(NewString("Game resumed"));
    UiManager* ui = LiveUi();
    if (ui != nullptr)
    {
        // Both names are destroyed whatever the mode, so Resume need not know which of the two
        // panels Pause opened.
        ui->DestroyPanel(NewString(PauseNames::kPausePanel), kDestroyNow);
        ui->DestroyPanel(NewString(PauseNames::kAltPausePanel), kDestroyNow);
    }
    // Read once and used for both mode-dependent steps, so they agree even if the calls between
    // them change the flow.
    const int32_t mode = GameMode();
    if (mode == 2)
        TutorialController::ReshowPanelSeries();
    else if (mode == 1 && ui != nullptr)
    {
        // FindAndActivatePanel brings the inactive overlay back.
        if (Kite::ToolkitPanel* overlay = Live(ui->FindAndActivatePanel(NewString(PauseNames::kModeOneOverlayPanel))))
            SetObjectActive(overlay->get_gameObject(), true);
    }
    // Uses the value recorded by the last Pause. If time was already stopped then, restarting it
    // is left to whatever stopped it.
    if (!TimeAlreadyStopped)
        StartOnFlow(ApplyTimeScaleAtEndOfFrame(false));

    const int32_t kind = FlowKind();
    if (kind != kOtherKind && ui != nullptr)
        ui->ShowHud(false);
    if (kind == kHubKind && ui != nullptr)
        if (Kite::ToolkitPanel* hub = Live(ui->FindAndActivatePanel(NewString(PauseNames::kHubPanel))))
            hub->SetDirty();
    // The same kinds as in Pause, so a lock taken there is released here as long as the flow is
    // still in such a state.
    if (kind != kRunMapKind && kind != kOtherKind)
        if (PlayerCharacter* player = LivePlayer())
            player->SetControlsLocked(false, false);
    if (mode == 2)
    {
        TutorialController::ReshowPanelSeries();
        TutorialController::ResumeGuidedHud();
        TutorialController::ShowStagePanel();
    }
    GameAudioManager::PlaySound(NewString(PauseNames::kResumeSound));
    SoundFacade::RefreshMusic();
    SetObjectActive(GetUiServices().GetIndicatorsObject(), true);
    if (ui != nullptr)
    {
        ui->RestoreHiddenPanels();
        ui->FadeMenuBackdrop(false, false);
    }
    SoundFacade::PauseAll(false);
}

Nuvra::Vorpex::ManagedEnumerator PauseController::ApplyTimeScaleAtEndOfFrame(bool stop)
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    // Looked up after the wait, so a resume takes the console's scale as it is at the end of the
    // frame. Stopping gives 0; resuming with a console set to 2 gives 2, and without a console
    // gives 1.
    DevConsole* console = Live(DevConsole::get_Instance());
    NuvraEngine::Time::set_timeScale(stop ? 0.0f : (console != nullptr ? console->TimeScale : 1.0f));
}

Nuvra::Vorpex::ManagedEnumerator PauseController::CreatePausePanelAtEndOfFrame()
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    // The manager is fetched after the wait as well, so one that went away during the frame is
    // simply skipped.
    if (UiManager* ui = LiveUi())
        ui->CreatePanel(NewString(PauseNames::kPausePanel));
}
} // namespace Game

// OnFlowPauseEvent belongs in this list because OnEnable finds it by name to build its delegate.
VORPEX_BEGIN_CLASS(Game::PauseController, "Game", "PauseController", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(flowPauseHandler, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnFlowPauseEvent)
    VORPEX_METHOD(OnApplicationFocus)
    VORPEX_METHOD(OnPauseButton)
    VORPEX_METHOD(RequestTogglePause)
    VORPEX_METHOD(TogglePause)
VORPEX_END_CLASS()
