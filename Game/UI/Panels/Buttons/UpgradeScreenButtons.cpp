/*
 * Opens the upgrade station over a stopped run and gives the run back when the station closes.
 * Tick keeps playerCanAct current and shows or hides the HUD button; Press goes through Refused
 * before OpenRoutine locks the controls, stops time and pauses the sounds. CloseRoutine, on the
 * other button, releases the same things, so a stop added to one routine needs its release in the
 * other. The notice is a separate coroutine on the HUD button that shows a text, waits, and then
 * leaves a reward object.
 */
#include "Game/UI/Panels/Buttons/UpgradeScreenButtons.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/Buttons/ButtonNames.h"
#include "Game/UI/Panels/Buttons/ButtonSupport.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Station/StationSupport.h"
#include "Game/UI/Station/UpgradeStation.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::ManagedEnumerator;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// Gives null for an object the engine has destroyed as well as for a null pointer, so callers need
// one plain null test. A pointer to a destroyed object can still be non-null, which a bare
// comparison would miss.
template <class T>
T* Live(T* object)
{
    return NuvraEngine::Object::op_Implicit(object) ? object : nullptr;
}

UiManager* LiveUi()
{
    return Live(UiManager::get_Instance());
}

PlayerCharacter* LivePlayer()
{
    EntityRegistry* registry = Live(EntityRegistry::get_Instance());
    return registry != nullptr ? Live(registry->GetPlayer()) : nullptr;
}

// Walks from the registry to the room to its data and gives -1 when a link is missing, so the kind
// 5 test in Refused simply fails.
int32_t CurrentRoomKind()
{
    EntityRegistry* registry = Live(EntityRegistry::get_Instance());
    Room* room = registry != nullptr ? Live(registry->get_CurrentRoom()) : nullptr;
    RoomData* data = room != nullptr ? room->get_Data() : nullptr;
    return data != nullptr ? data->Kind : -1;
}

// Accepts a null or destroyed object and does nothing when the object's own flag already has the
// asked value.
void SetActiveIfAny(GameObject* object, bool active)
{
    if (Live(object) != nullptr && object->get_activeSelf() != active)
        object->SetActive(active);
}

void HideIfShown(const char* panel)
{
    if (UiManager* ui = LiveUi())
        ui->HidePanel(NewString(panel));
}

// The HUD's level colours: levels 0 and 1 share the first.
constexpr float kLevelColours[8][3] = {
    {0.62f, 0.78f, 0.93f}, {0.55f, 0.86f, 0.55f}, {0.95f, 0.85f, 0.35f}, {0.96f, 0.60f, 0.25f},
    {0.93f, 0.36f, 0.32f}, {0.80f, 0.40f, 0.85f}, {0.45f, 0.45f, 0.95f}, {0.30f, 0.90f, 0.85f},
};
} // namespace

// --- UpgradeScreenButton ----------------------------------------------------------------

NuvraEngine::Color UpgradeScreenButton::LevelColour(int32_t level)
{
    // Keeps the index inside the eight rows: levels 0 and 1 read row 0, level 2 reads row 1 and
    // level 8 reads row 7, the last.
    if (level < 0 || level > 8)
        return NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    const float* rgb = kLevelColours[level <= 1 ? 0 : level - 1];
    return NuvraEngine::Color(rgb[0], rgb[1], rgb[2], 1.0f);
}

void UpgradeScreenButton::Begin()
{
    OnEnabled();
    if (noticeShown)
        CloseNotice();
}

// Registered as OnEnable, so the mode is tested whenever the object is switched on again, not just
// at the start.
void UpgradeScreenButton::OnEnabled()
{
    if (ButtonSupport::FlowMode() != 0)
        get_gameObject()->SetActive(false);
}

void UpgradeScreenButton::Tick()
{
    // Overwrites each frame what set_PlayerCanAct stored. Refused reads this field instead of
    // asking again.
    playerCanAct = PlayerCharacter::CanActInCurrentRoom();
    GameObject* shown = Live(buttonWidget) != nullptr ? buttonWidget->get_gameObject() : nullptr;
    if (shown == nullptr)
        return;
    // Runs once per change, because a hidden button no longer passes the test. CloseNotice stops
    // NoticeRoutine before it can reach FinishNotice, so no new reward appears after the old one
    // is destroyed.
    if (playerCanAct && shown->get_activeSelf())
    {
        if (noticeShown)
            CloseNotice();
        DestroyReward();
        shown->SetActive(false);
    }
    else if (!playerCanAct && !shown->get_activeSelf())
        shown->SetActive(true);
}

// Switches the button on without asking whether the player can act; if so, the next Tick hides it
// again.
void UpgradeScreenButton::Colourize()
{
    if (Live(buttonWidget) != nullptr)
        SetActiveIfAny(buttonWidget->get_gameObject(), true);
    const int32_t level = GameFlowController::get_CurrentLevel();
    // In state kind 0 the level counts one higher: current level 3 is stored as 4 and takes row 3
    // of the colours, while in another state it stays 3 and takes row 2.
    levelKind = ButtonSupport::CurrentStateKind() == 0 ? level + 1 : level;
    if (Kite::ToolkitWidget* widget = Live(buttonWidget))
        widget->set_Color(LevelColour(levelKind));
}

// The first guard that matches supplies the logged reason, so their order matters. A missing
// player or UI manager skips its own guard, but a missing tutorial refuses in mode 2's kind 5
// room. TransitionStarts stands last so that it is called only for a press that no other guard has
// refused.
bool UpgradeScreenButton::Refused()
{
    const char* reason = nullptr;
    PlayerCharacter* player = LivePlayer();
    UiManager* ui = LiveUi();
    TutorialController* tutorial = Live(TutorialController::get_Instance());
    if (playerCanAct)
        reason = "the player can act in the room";
    else if (!PauseController::get_AllowPause())
        reason = "pausing is not allowed";
    else if (player != nullptr && (player->get_IsDead() || player->isStunned))
        reason = "the player cannot take it";
    else if (ui != nullptr && ui->get_IsBusy())
        reason = "a panel is busy";
    else if (PauseController::get_IsPaused())
        reason = "the game is paused";
    else if (ButtonSupport::FlowMode() == 2 && CurrentRoomKind() == 5 &&
             !(tutorial != nullptr && tutorial->get_ScreenOpenAllowed()))
        reason = "the guided room keeps it closed";
    else if (!ButtonSupport::TransitionStarts())
        reason = "a transition runs";
    if (reason != nullptr)
        NuvraEngine::Debug::Log(NewString((std::string("Upgrade screen: refused, ") + reason).c_str()));
    return reason != nullptr;
}

void UpgradeScreenButton::Press()
{
    if (Refused())
        return;
    MenuSupport::PlaySound(ButtonNames::kUpgradeScreenOpenSound);
    OpenNow();
}

// Opens without the guards and the sound of Press, so the caller must know that the run may be
// stopped now.
void UpgradeScreenButton::OpenNow()
{
    StartCoroutine(OpenRoutine());
}

ManagedEnumerator UpgradeScreenButton::OpenRoutine()
{
    NuvraEngine::Debug::Log(NewString("Upgrade screen: opens over the stopped run"));
    // Cleared before the first wait: Refused tests this flag, so a second press during the fade is
    // turned away.
    PauseController::set_AllowPause(false);
    if (PlayerCharacter* player = LivePlayer())
        player->SetControlsLocked(true, false);
    // Started on the flow controller, so the change of time scale does not depend on this button
    // staying active.
    if (GameFlowController* flow = Live(GameFlowController::get_Instance()))
        flow->StartCoroutine(PauseAtEndOfFrame(true));
    if (UiManager* ui = LiveUi())
        co_yield ui->FadeOverlayA(true, false);

    HideRunPanels();
    SoundFacade::PauseAll(true);
    // CloseRoutine sets the same parameter of the same track back to 0, so both calls must keep
    // naming the same pair.
    GameAudioManager::PlayMusicWithParameter(StationSupport::kStationMusicTrack,
                                             NewString(ButtonNames::kUpgradeScreenMusicParameter), 4.0f);
    SetActiveIfAny(GetUiServices().GetIndicatorsObject(), false);
    // Fetched again because the manager may have gone during the fade.
    UiManager* ui = LiveUi();
    if (ui == nullptr)
        co_return;
    Kite::ToolkitPanel* panel = Live(ui->GetOrCreatePanel(NewString(StationSupport::kStationPanel)));
    UpgradeStation* station = panel != nullptr ? Live(panel->get_gameObject()->GetComponent<UpgradeStation>()) : nullptr;
    PlayerCharacter* player = LivePlayer();
    // The station is handed null when there is no player or no slot table.
    if (station != nullptr)
        station->OpenWithUpgrade(player != nullptr && player->get_UpgradeSlots() != nullptr
                                     ? player->get_UpgradeSlots()->get_Current()
                                     : nullptr);
    else
        NuvraEngine::Debug::LogError(NewString("Upgrade screen: the station panel is missing."));
    ui->HideHud(false);
    SetActiveIfAny(ui->companionRoot, false);
}

// The wait lets the rest of the frame run with the old time scale, and it does not depend on
// scaled time, so it also ends while the scale is 0. Resuming takes the console's scale, or 1
// without a console: a console set to 0.5 brings the run back at half speed.
ManagedEnumerator UpgradeScreenButton::PauseAtEndOfFrame(bool pause)
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    DevConsole* console = Live(DevConsole::get_Instance());
    NuvraEngine::Time::set_timeScale(pause ? 0.0f : (console != nullptr ? console->TimeScale : 1.0f));
}

void UpgradeScreenButton::HideRunPanels()
{
    if (ButtonSupport::FlowMode() == 2)
    {
        if (TutorialController* tutorial = Live(TutorialController::get_Instance()))
            tutorial->DestroyPanelSeries();
        HideIfShown(ButtonNames::kModeTwoHudPanel);
    }
    for (const char* name : ButtonNames::kUpgradeScreenHiddenPanels)
        HideIfShown(name);
}

// In game mode 0, or while time stands at 0, the call changes nothing, whether it asks to hide or
// to show.
void UpgradeScreenButton::SetControlsHidden(bool hidden)
{
    if (ButtonSupport::FlowMode() == 0 || NuvraEngine::Time::get_timeScale() <= 0.0f)
        return;
    if (InputController* input = Live(InputController::get_Instance()))
        input->SetSecondaryControlsHidden(hidden, false);
}

// StopAllCoroutines ends every coroutine started on this component, an OpenRoutine in progress
// included. Called from FinishNotice it also ends the NoticeRoutine it came from, so work that
// needs another frame cannot follow it there.
void UpgradeScreenButton::CloseNotice()
{
    SetActiveIfAny(noticeObject, false);
    StopAllCoroutines();
    noticeShown = false;
}

// The pointer is cleared along with the object, so a repeated call finds nothing to destroy.
void UpgradeScreenButton::DestroyReward()
{
    if (Live(spawnedReward) != nullptr)
        NuvraEngine::Object::Destroy(spawnedReward);
    spawnedReward = nullptr;
}

void UpgradeScreenButton::EnablePress()
{
    if (NuvraEngine::Collider* collider = Live(pressCollider))
        collider->set_enabled(true);
}

void UpgradeScreenButton::DisablePress()
{
    if (NuvraEngine::Collider* collider = Live(pressCollider))
        collider->set_enabled(false);
}

void UpgradeScreenButton::ShowNotice(UpgradeScreenButton* button, System::String* upgradeId, int32_t level)
{
    if (Live(button) == nullptr)
        return;
    button->StartCoroutine(button->NoticeRoutine(upgradeId, level));
}

ManagedEnumerator UpgradeScreenButton::NoticeRoutine(System::String* upgradeId, int32_t level)
{
    // Set before the first wait, so Tick can already cancel the notice in the frame between
    // setting the text and showing the object.
    noticeShown = true;
    UpgradeManager* manager = Live(UpgradeManager::get_Instance());
    LeveledUpgrade* upgrade =
        manager != nullptr && manager->slotTable != nullptr ? manager->slotTable->FindSkill(upgradeId) : nullptr;
    if (UILabel* label = Live(noticeLabel))
    {
        // An id that the slot table does not know is shown as it stands, in place of a
        // description.
        label->set_text(upgrade != nullptr ? upgrade->GetDescription(level) : upgradeId);
        label->MarkAsChanged();
    }
    co_yield nullptr;

    SetActiveIfAny(noticeObject, true);
    TutorialController* tutorial = Live(TutorialController::get_Instance());
    const float duration = ButtonSupport::FlowMode() == 2 && tutorial != nullptr ? tutorial->get_NoticeSeconds()
                                                                                   : noticeDuration;
    // Unscaled time goes on while the time scale is 0, so a stopped run does not freeze the
    // notice. With a start of 10 and a duration of 2 it closes in the first frame at 12 or later.
    const float start = NuvraEngine::Time::get_unscaledTime();
    // The notice is shown for at least one frame, even with no duration.
    do
        co_yield nullptr;
    while (NuvraEngine::Time::get_unscaledTime() - start < duration);
    FinishNotice();
}

// The old reward goes first, so the button holds one at most. Without a prefab or a parent there
// is no reward, but the notice still closes. CloseNotice comes last because it stops the coroutine
// that called this method.
void UpgradeScreenButton::FinishNotice()
{
    DestroyReward();
    if (Live(rewardPrefab) != nullptr && Live(rewardParent) != nullptr)
        spawnedReward = Kite::KiteTools::AddChild(rewardParent, rewardPrefab);
    CloseNotice();
}

// --- UpgradeScreenCloseButton -----------------------------------------------------------

void UpgradeScreenCloseButton::OnClick()
{
    if (!ButtonSupport::TransitionStarts())
        return;
    StartCoroutine(CloseRoutine());
}

ManagedEnumerator UpgradeScreenCloseButton::CloseRoutine()
{
    UiManager* ui = LiveUi();
    if (ui == nullptr)
        co_return;
    co_yield ui->FadeOverlayA(true, false);
    // The manager is looked up again after the fade, since the earlier pointer may no longer be
    // live.
    ui = LiveUi();
    if (ui == nullptr)
        co_return;
    ui->FadeMenuBackdrop(false, true);
    MenuSupport::PlaySound(ButtonNames::kUpgradeScreenCloseSound);
    Kite::ToolkitPanel* panel = Live(ui->FindPanel(NewString(StationSupport::kStationPanel)));
    // The station must leave its upgrade view while its panel still exists; DestroyPanel follows
    // below.
    if (UpgradeStation* station =
            panel != nullptr ? Live(panel->get_gameObject()->GetComponent<UpgradeStation>()) : nullptr)
        station->EnterPlain();
    GameAudioManager::PlayMusicWithParameter(StationSupport::kStationMusicTrack,
                                             NewString(ButtonNames::kUpgradeScreenMusicParameter), 0.0f);
    ui->DestroyPanel(NewString(StationSupport::kStationPanel), 1);
    ui->HideModeOverlay();
    // What the opener stopped runs again: nothing else gives the run back
    // its time, sounds, pause, controls and HUD when the screen is left.
    if (GameFlowController* flow = Live(GameFlowController::get_Instance()))
        flow->StartCoroutine(UpgradeScreenButton::PauseAtEndOfFrame(false));
    SoundFacade::PauseAll(false);
    PauseController::set_AllowPause(true);
    if (PlayerCharacter* player = LivePlayer())
        player->SetControlsLocked(false, false);
    SetActiveIfAny(GetUiServices().GetIndicatorsObject(), true);
    ui->ShowHud(false);
    // This fade is not waited for. Time itself starts again only at the end of the frame, through
    // the coroutine started above.
    ui->FadeOverlayA(false, false);
    NuvraEngine::Debug::Log(NewString("Upgrade screen: closed, the run goes on"));
}
} // namespace Game

// The engine finds methods by the registered names, so Begin, OnEnabled, Tick and Press answer to
// Start, OnEnable, Update and OnClick. Fields marked as not serialized are run-time state and do
// not come from the saved scene data.
VORPEX_BEGIN_CLASS(Game::UpgradeScreenButton, "Game", "UpgradeScreenButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(buttonWidget, kFieldPublic)
    VORPEX_FIELD(noticeObject, kFieldPublic)
    VORPEX_FIELD(noticeDuration, kFieldPublic)
    VORPEX_FIELD(noticeLabel, kFieldPublic)
    VORPEX_FIELD(rewardPrefab, kFieldPublic)
    VORPEX_FIELD(rewardParent, kFieldPublic)
    VORPEX_FIELD(pressCollider, kFieldPublic)
    VORPEX_FIELD(levelKind, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(playerCanAct, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedReward, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(noticeShown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD_EX("Start", &Self::Begin, kMethodPublic)
    VORPEX_METHOD_EX("OnEnable", &Self::OnEnabled, kMethodPublic)
    VORPEX_METHOD_EX("Update", &Self::Tick, kMethodPublic)
    VORPEX_METHOD_EX("OnClick", &Self::Press, kMethodPublic)
    VORPEX_METHOD(Colourize)
    VORPEX_METHOD(EnablePress)
    VORPEX_METHOD(DisablePress)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UpgradeScreenCloseButton, "Game", "UpgradeScreenCloseButton",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(owner, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()
