/*
 * Drives the credits' scrolling, the notice's text and OK button, the card board's first-time hint
 * and a block on pausing. The credits spend two frames settling their layout before the scroll bar
 * starts to move. The hint is a small state machine in Update: it waits for the board to be dealt,
 * then for a delay, then slides in and out as the board becomes free or busy. The notice and the
 * blocker both write PauseController's AllowPause, the notice setting it to true and the blocker
 * putting back what it found.
 */
#include "Game/UI/Menus/MenuPanels.h"

#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MainMenuPanel.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UICameraRecords.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Kits/Kite/Controls/KiteLayout.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/Controls/KiteScrollView.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
namespace
{
using namespace MenuSupport;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

constexpr float kCreditsDepthShift = -100.0f;
constexpr float kMenuBackdropFadeRate = 2.0f;
constexpr float kBackInDelay = 1.0f;
// Sent to the hint's object with a bool: true when it comes in, false when it goes out.
constexpr const char* kHintStateMessage = "OnHintState";
constexpr int32_t kFloorKind = 1;

// The floor state's room-card board, by the board name of the game mode.
RoomCardMap* FindBoard()
{
    // Gives null when the manager, the flow, the companion object or the board is absent;
    // CardBoardHint::Update reads that as neither dealt nor busy.
    UiManager* manager = UiManager::get_Instance();
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Obj<UiManager>(manager) || !Obj<GameFlowController>(flow))
        return nullptr;
    const char* name = flow->get_GameMode() == 2 ? MenuNames::kModeTwoBoardPanel : MenuNames::kBoardPanel;
    GameObject* companion = manager->FindPanelCompanion(NewString(name));
    if (!Obj<GameObject>(companion))
        return nullptr;
    RoomCardMap* board = companion->GetComponentInChildren<RoomCardMap>(true);
    return Obj<RoomCardMap>(board) ? board : nullptr;
}

// The unlock table answers -1 with no entry of its own (its setter fans -1
// out to every character), so "any character" is asked character by
// character: any past the first, which every player starts with.
bool AnyLaterCharacterUnlocked(GameFlowController* flow)
{
    if (flow->IsCharacterUnlocked(-1) != 0)
        return true;
    for (int32_t character = 1; character < CharacterKindUtil::GetLastIndex(); ++character)
        if (flow->IsCharacterUnlocked(character) != 0)
            return true;
    return false;
}

// A missing flow controller or current state counts as not being on a floor.
bool InFloorState()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Obj<GameFlowController>(flow))
        return false;
    // The floor state is the one of kind 1.
    GameState* state = flow->get_CurrentState();
    return state != nullptr && state->kind == kFloorKind;
}
} // namespace

// --- CreditsScroller ------------------------------------------------------------------

void CreditsScroller::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    inputFactor = 0.1f;
    maxSpeed = 0.1f;
}

void CreditsScroller::Start()
{
    // Leaving here keeps player unset, so Update does nothing and the depth shift is skipped too.
    if (!Joyline::JoylineKit::get_isReady())
        return;
    player = Joyline::JoylineKit::GetPlayer(0);
    NuvraEngine::Transform* own = get_transform();
    NuvraEngine::Vector3 position = own->get_localPosition();
    position.z += kCreditsDepthShift;
    own->set_localPosition(position);
    Obj<Kite::KiteLayout>(layout)->Reposition();
}

float CreditsScroller::StepSpeed(float axis, float delta)
{
    // Releasing the axis drops straight back to baseSpeed, with no easing.
    if (axis == 0.0f)
        speedOffset = 0.0f;
    // A positive axis slows the roll and a negative one speeds it up. With baseSpeed 0.05,
    // inputFactor 0.1 and maxSpeed 0.1, holding the axis at -1 for 2 seconds asks for 0.05 + 0.2 =
    // 0.25, which is clamped to 0.1 and leaves an offset of 0.05.
    speedOffset -= axis * inputFactor * delta;
    // maxSpeed must not be negative, since std::clamp needs its lower bound at or below its upper
    // one.
    const float speed = std::clamp(baseSpeed + speedOffset, -maxSpeed, maxSpeed);
    // Storing the clamped offset keeps a long hold from piling up excess that the opposite
    // direction would first have to work off.
    speedOffset = speed - baseSpeed;
    return speed;
}

void CreditsScroller::Update()
{
    // The scroller needs the input kit's player; without one it stays put.
    if (player == nullptr)
        return;
    // Unscaled time keeps the credits rolling even when the time scale is 0.
    const float delta = NuvraEngine::Time::get_unscaledDeltaTime();
    // Runs in the two settling frames as well, so input held then already shapes the first speed
    // used.
    const float speed = StepSpeed(player->GetAxis(NewString(MenuNames::kCreditsAxis)), delta);
    Kite::KiteProgressBar* bar = Obj<Kite::KiteProgressBar>(scrollBar).operator->();
    if (frame == 0)
    {
        // The layout is arranged before the position is saved, so frame 1 restores the arranged
        // position.
        Obj<Kite::KiteLayout>(layout)->Reposition();
        savedPosition = Obj<Kite::KiteScrollView>(content)->get_transform()->get_localPosition();
    }
    else if (frame == 1)
    {
        // Frame 1 puts bar, content and momentum back to the start. The bar is zeroed again after
        // UpdateScrollbars, so that call can't leave it elsewhere.
        bar->set_Value(0.0f);
        Obj<Kite::KiteScrollView>(content)->get_transform()->set_localPosition(savedPosition);
        content->momentum = NuvraEngine::Vector3(0.0f, 0.0f, 0.0f);
        content->UpdateScrollbars();
        bar->set_Value(0.0f);
    }
    else
    {
        // Speed is in bar lengths per second: at 0.05 the whole roll takes 20 seconds, and the
        // value stops at 1.
        bar->set_Value(std::min(1.0f, bar->get_Value() + speed * delta));
    }
    // Stops counting at 2, which stands for normal scrolling from then on.
    if (frame < 2)
        ++frame;
}

void CreditsScroller::OnBackPressed()
{
    UiManager* manager = UiManager::get_Instance();
    // The transition request is the gate: if it is refused, the credits stay open and nothing has
    // changed yet.
    if (!Obj<UiManager>(manager) || !manager->TryStartScreenTransition(-1.0f))
        return;
    manager->FadeMenuBackdropTimed(false, kMenuBackdropFadeRate);
    DestroyPanel(MenuNames::kCreditsPanel);
    Kite::ToolkitPanel* menu = GetOrCreatePanel(FlowNames::kMainMenuPanel);
    MainMenuPanel* panel = Obj<Kite::ToolkitPanel>(menu)->get_gameObject()->GetComponent<MainMenuPanel>();
    Obj<MainMenuPanel>(panel)->SetMenuShown(true);
}

// --- NoticePanel ------------------------------------------------------------------------

void NoticePanel::Start()
{
    // DebugOverlay::IsVisible serves as the touch test here, as it picks the touch wording.
    const char* key = DebugOverlay::IsVisible() ? MenuNames::kNoticeTouchKey : MenuNames::kNoticeKey;
    Obj<UILabel>(label)->set_text(Localization::Get(NewString(key)));
}

void NoticePanel::OnOkPressed()
{
    DevConsole* console = DevConsole::get_Instance();
    // Takes the console's TimeScale when there is one, so a speed set there survives the notice;
    // otherwise time runs at 1.
    NuvraEngine::Time::set_timeScale(Obj<DevConsole>(console) ? console->TimeScale : 1.0f);
    // With no current player, the steps below still run.
    if (PlayerCharacter* player = CurrentPlayerOrNone())
        player->SetControlsLocked(false, false);
    // Set outright, not restored: pausing is allowed after OK whatever held before.
    PauseController::set_AllowPause(true);
    if (UiManager* manager = UiManager::get_Instance(); Obj<UiManager>(manager))
        manager->FadeMenuBackdrop(false, false);
    DestroyPanel(MenuNames::kNoticePanel);
}

// --- CardBoardHint ----------------------------------------------------------------------

void CardBoardHint::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    firstShow = true;
}

void CardBoardHint::Start()
{
    armed = true;
    GameFlowController* flow = Obj<GameFlowController>(GameFlowController::get_Instance()).operator->();
    // The hint is for mode 0 with no later character unlocked; in any other case its object
    // removes itself.
    if (AnyLaterCharacterUnlocked(flow) || flow->get_GameMode() != 0)
        NuvraEngine::Object::Destroy(get_gameObject());
}

void CardBoardHint::Update()
{
    // armed turns true in Start and false in Disarm, while disabled is a public field that this
    // class only reads.
    if (disabled || !armed)
        return;
    GameObject* hintObject = Obj<NuvraEngine::Component>(hint)->get_gameObject();
    RoomCardMap* board = FindBoard();
    if (!choiceDone)
    {
        // Latches: once the board has been dealt it is not asked again. The hint stays hidden in
        // the frame that sets it.
        choiceDone = board != nullptr && board->get_IsDealt();
        hintObject->SetActive(false);
        return;
    }
    // Off the floor the hint freezes as it stands: the delay doesn't count and no tween is
    // started.
    if (!InFloorState())
        return;
    // Scaled time, so a time scale of 0 holds the wait. With a delay of 2 and frames of 0.5
    // seconds, four frames pass hidden and the fifth shows the hint.
    if (elapsed < delay)
    {
        elapsed += NuvraEngine::Time::get_deltaTime();
        hintObject->SetActive(false);
        return;
    }
    if (!hintObject->get_activeInHierarchy())
    {
        hintObject->SetActive(true);
        // Only the first showing plays the entry from its beginning; activating the object again
        // later doesn't repeat it.
        if (firstShow)
        {
            firstShow = false;
            Obj<Kite::KiteTweener>(stateTween)->ResetToBeginning();
            PlayIn(0.0f);
        }
    }
    // The board busy with a card (opening, flipping, moving) sends the hint
    // out at once; it comes back in a second after the board is free.
    const bool watched = board != nullptr && board->get_IsBusy();
    // Comparing with out starts a tween only on a change; without it the tween would restart every
    // frame. Should the board turn busy during the one-second wait, out is already false, so the
    // hint is sent out again at once.
    if (watched && !out)
        PlayOut(0.0f);
    else if (!watched && out)
        PlayIn(kBackInDelay);
}

void CardBoardHint::Play(float delaySeconds, bool forward)
{
    Kite::KiteTweener* tween = Obj<Kite::KiteTweener>(stateTween).operator->();
    // Must be set on each call before the restart, as the tween keeps its last delay: the 1 second
    // of a return would otherwise hold up the next exit.
    tween->delay = delaySeconds;
    RestartTween(tween, forward);
    out = !forward;
    // Goes out at once, not after the delay, so a receiver hears of a delayed return before the
    // tween moves.
    Obj<NuvraEngine::Component>(hint)->get_gameObject()->SendMessage(
        NewString(kHintStateMessage), BoxBool(forward), NuvraEngine::SendMessageOptions::DontRequireReceiver);
}

void CardBoardHint::PlayIn(float delaySeconds)
{
    Play(delaySeconds, true);
}

void CardBoardHint::PlayOut(float delaySeconds)
{
    Play(delaySeconds, false);
}

void CardBoardHint::Dismiss()
{
    GameObject* hintObject = Obj<NuvraEngine::Component>(hint)->get_gameObject();
    if (hintObject->get_activeSelf())
        hintObject->SetActive(false);
    Obj<Kite::KiteTweener>(dismissTweenA)->PlayReverse();
    Obj<Kite::KiteTweener>(dismissTweenB)->PlayReverse();
    Obj<Kite::KiteTweener>(dismissTweenC)->PlayReverse();
    // Static, so it is shared by all hints and outlives this one until set_Dismissed changes it.
    Dismissed = true;
}

void CardBoardHint::Disarm()
{
    if (disabled)
        return;
    // Nothing but Start arms the hint again, so Update stays idle from here on.
    armed = false;
    Obj<NuvraEngine::Component>(hint)->get_gameObject()->SetActive(false);
}

// --- PauseBlocker -----------------------------------------------------------------------

void PauseBlocker::OnEnable()
{
    // Read before the next line overwrites it, or OnDisable would have nothing but false to
    // restore.
    remembered = PauseController::get_AllowPause();
    PauseController::set_AllowPause(false);
}

void PauseBlocker::OnDisable()
{
    // Overlapping blockers must close in reverse order of opening: the inner one restores false,
    // then the outer one restores the original value.
    PauseController::set_AllowPause(remembered);
}
} // namespace Game

// Back and Ok are registered beside the static methods they forward to. Run-time state such as
// frame, elapsed and remembered is marked as not serialized.
VORPEX_BEGIN_CLASS(Game::CreditsScroller, "Game", "CreditsScroller", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(scrollBar, kFieldPublic)
    VORPEX_FIELD(baseSpeed, kFieldPublic)
    VORPEX_FIELD(inputFactor, kFieldPublic)
    VORPEX_FIELD(maxSpeed, kFieldPublic)
    VORPEX_FIELD(layout, kFieldPublic)
    VORPEX_FIELD(content, kFieldPublic)
    VORPEX_FIELD(speedOffset, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedPosition, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(frame, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnBackPressed)
    VORPEX_METHOD(Back)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::NoticePanel, "Game", "NoticePanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnOkPressed)
    VORPEX_METHOD(Ok)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CardBoardHint, "Game", "CardBoardHint", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(hint, kFieldPublic)
    VORPEX_FIELD(dismissTweenA, kFieldPublic)
    VORPEX_FIELD(dismissTweenB, kFieldPublic)
    VORPEX_FIELD(dismissTweenC, kFieldPublic)
    VORPEX_FIELD(stateTween, kFieldPublic)
    VORPEX_FIELD(delay, kFieldPublic)
    VORPEX_FIELD(firstShow, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(choiceDone, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(armed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(disabled, kFieldPublic)
    VORPEX_FIELD(out, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Dismiss)
    VORPEX_METHOD(Disarm)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PauseBlocker, "Game", "PauseBlocker", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(remembered, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
VORPEX_END_CLASS()
