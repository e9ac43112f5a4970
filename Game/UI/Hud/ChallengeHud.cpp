/*
 * Runs the staged HUD effects of a room challenge as coroutines, and the two ways out of an in-run
 * dialog. ShowOffer starts OfferRoutine, which waits for the accepted flag that Accept sets, then
 * plays the tweens and shows the result object. Succeed and Fail share EndWithSection, which hides
 * the HUD section and forbids pausing; RestoreHudSection and the end of FailureRoutine undo both.
 * Managers are looked up when needed, and their part of the work is skipped when they are absent.
 */
#include "Game/UI/Hud/ChallengeHud.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/Room.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Hud/ChallengeRecord.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudPresenter.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/GuidanceSupport.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
using Guidance::SetActive;
using Guidance::Player;
constexpr const char* kRewardPrefix = "+";
constexpr const char* kOfferSound = "challenge_offer";
constexpr const char* kAcceptSound = "challenge_accept";
constexpr const char* kSuccessSound = "challenge_success";
constexpr const char* kFailureSound = "challenge_failure";
constexpr const char* kBonusSound = "challenge_bonus";
constexpr const char* kCloseSound = "ui_close";
constexpr float kPopupLifetime = 1.5f;
constexpr int32_t kDestroyNow = 1;
// The slot a room finished from the in-run dialog uses up.
constexpr int32_t kFinishedRoomSlot = 3;

// Walks from the UI manager to the HUD panel to its elements and gives null as soon as one link is
// absent.
GameObject* HudSection()
{
    UiManager* ui = UiManager::get_Instance();
    HudPanel* hud = Obj<UiManager>(ui) ? ui->get_HudPanel() : nullptr;
    return Obj<HudPanel>(hud) && hud->elements != nullptr ? hud->elements->sectionObjects1 : nullptr;
}

void HideOverlaySpareObject()
{
    if (AnchoredHintPanel* overlay = AnchoredHintPanel::FindOpen())
        overlay->HideSpareObject();
}

void DestroyHintPanelInTouchMode()
{
    UiManager* ui = UiManager::get_Instance();
    // The panel is destroyed only while DebugOverlay::IsVisible holds; otherwise it stays open.
    if (DebugOverlay::IsVisible() && Obj<UiManager>(ui))
        ui->DestroyPanel(NewString(Names::kAnchoredHintPanel), kDestroyNow);
}
} // namespace

void ChallengeHud::Start() { StartCoroutine(FadeBannerRoutine()); }

void ChallengeHud::Update() { HideWhileUiBusy(); }

Nuvra::Vorpex::ManagedEnumerator ChallengeHud::FadeBannerRoutine()
{
    co_yield ScreenTimeUtil::WaitGameSeconds(bannerDelay);
    // The loop ends when alpha reaches zero or when the banner is gone, which is checked anew
    // after each frame's wait.
    while (Obj<Kite::ToolkitWidget>(banner) && banner->get_Alpha() > 0.0f)
    {
        // Scaled by the frame's unscaled delta, so the pace does not depend on frame rate: a rate
        // of 0.5 takes alpha from 1 to 0 in about 2 seconds.
        banner->set_Alpha(banner->get_Alpha() - UnscaledClock::GetDeltaTime() * bannerFadeRate);
        co_yield nullptr;
    }
}

void ChallengeHud::HideWhileUiBusy()
{
    UiManager* ui = UiManager::get_Instance();
    if (!Obj<UiManager>(ui) || !ui->get_IsBusy())
        return;
    // Update calls this every frame, so the activeSelf tests limit SetActive to objects that are
    // still on. Nothing here turns them on again once the UI stops being busy.
    if (Obj<Kite::ToolkitWidget>(banner) && banner->get_gameObject()->get_activeSelf())
        banner->get_gameObject()->SetActive(false);
    if (Obj<GameObject>(resultObject) && resultObject->get_activeSelf())
        resultObject->SetActive(false);
}

void ChallengeHud::RestoreHudSection()
{
    PauseController::set_AllowPause(true);
    SetActive(HudSection(), true);
}

void ChallengeHud::Begin(ChallengeRecord* record)
{
    // ShowReward takes the target count from this record and FailureRoutine resets it; both accept
    // a null record.
    challengeRecord = record;
    if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
        ui->ShowPanel(NewString(Names::kAnchoredHintPanel));
}

void ChallengeHud::ShowOffer()
{
    GameAudioManager::PlaySound(NewString(kOfferSound));
    SetActive(offerObject, true);
    // Arms one ShowReward: that call clears the flag, and further calls return at once until the
    // next offer.
    rewardPending = true;
    StartCoroutine(OfferRoutine());
    // Pausing stays forbidden until OfferRoutine gets past its wait for acceptance and allows it
    // again.
    PauseController::set_AllowPause(false);
}

void ChallengeHud::ShowReward()
{
    if (!rewardPending)
        return;
    rewardPending = false;
    SetActive(resultObject, true);
    HudPresenter* presenter = HudPresenter::get_Instance();
    if (Obj<UILabel>(rewardLabel))
    {
        // The reward is points per kill times target count, so 10 points and a target of 25 read
        // "+250". A missing presenter or record counts as 0 and gives "+0".
        const int32_t factor = Obj<HudPresenter>(presenter) ? presenter->pointsPerKill : 0;
        const int32_t target = challengeRecord != nullptr ? challengeRecord->targetCount : 0;
        rewardLabel->set_text(NewString((kRewardPrefix + std::to_string(factor * target)).c_str()));
    }
    SetActive(offerObject, false);
}

void ChallengeHud::Accept()
{
    GameUiController::UpdateSlotVisibility(false);
    SetActive(promptObject, false);
    // Releases the wait loop in OfferRoutine, which goes on when it is next resumed.
    accepted = true;
    GameAudioManager::PlaySound(NewString(kAcceptSound));
    if (AnchoredHintPanel* overlay = AnchoredHintPanel::Find(); Obj<AnchoredHintPanel>(overlay))
        overlay->SetShown(false);
    if (HudPresenter* presenter = HudPresenter::get_Instance(); Obj<HudPresenter>(presenter))
    {
        // The count and the unlock run side by side, so the controls do not wait for the count to
        // end. Both are started only when a presenter exists.
        StartCoroutine(presenter->CountRoutine(1));
        StartCoroutine(UnlockControlsRoutine());
    }
}

Nuvra::Vorpex::ManagedEnumerator ChallengeHud::UnlockControlsRoutine()
{
    // One frame passes first, so the controls keep their state for the rest of the frame in which
    // Accept ran.
    co_yield nullptr;
    if (PlayerCharacter* player = Player())
        player->SetControlsLocked(false, true);
}

Nuvra::Vorpex::ManagedEnumerator ChallengeHud::OfferRoutine()
{
    StartCoroutine(PromptRoutine());
    // Checked once a frame with no time limit, so an offer that is not accepted keeps the routine
    // waiting.
    while (!accepted)
        co_yield nullptr;
    // Pausing returns 0.05 s of game time after the wait ends, and the result object follows 0.5 s
    // after the tweens start, about 0.55 s in all.
    co_yield ScreenTimeUtil::WaitGameSeconds(0.05f);
    PauseController::set_AllowPause(true);
    PlayTweens(true);
    co_yield ScreenTimeUtil::WaitGameSeconds(0.5f);
    SetActive(resultObject, true);
}

Nuvra::Vorpex::ManagedEnumerator ChallengeHud::PromptRoutine()
{
    GameUiController::UpdateSlotVisibility(true);
    SetActive(promptObject, true);
    // The work is done before this point; the yield is what makes the function a coroutine that
    // StartCoroutine can take.
    co_yield nullptr;
}

void ChallengeHud::EndWithSection(bool succeeded)
{
    GameAudioManager::PlaySound(NewString(succeeded ? kSuccessSound : kFailureSound));
    PauseController::set_AllowPause(false);
    SetActive(HudSection(), false);
    if (Obj<Kite::ToolkitWidget>(banner))
    {
        // Success shows the banner at full alpha, which undoes an earlier fade. Failure hides it
        // and leaves its alpha alone.
        banner->get_gameObject()->SetActive(succeeded);
        if (succeeded)
            banner->set_Alpha(1.0f);
    }
    DestroyHintPanelInTouchMode();
}

void ChallengeHud::Succeed()
{
    EndWithSection(true);
    // Popups go before the success object appears, so a counter or bonus popup does not linger
    // beside it.
    DestroyPopups();
    SetActive(successObject, true);
}

void ChallengeHud::Fail()
{
    EndWithSection(false);
    StartCoroutine(FailureRoutine());
}

// Apart from the end-of-frame wait, the panel appears after failureDelay, the fade starts 0.2 s
// later and is reversed 2 s after that. With a failureDelay of 1 the reversal comes at about 3.2 s
// of game time.
Nuvra::Vorpex::ManagedEnumerator ChallengeHud::FailureRoutine()
{
    co_yield ScreenTimeUtil::WaitGameSeconds(failureDelay);
    if (PlayerCharacter* player = Player())
        player->SetControlsLocked(true, false);
    GameUiController::UpdateSlotVisibility(true);
    UiManager* ui = UiManager::get_Instance();
    if (!Obj<UiManager>(ui))
        co_return;
    System::String* failed = NewString(Names::kChallengeFailedPanel);
    // A copy left from an earlier failure goes first. The end-of-frame wait below keeps its
    // removal and the creation of a new panel under the same name apart.
    if (Obj<Kite::ToolkitPanel>(ui->FindPanel(failed)))
        ui->DestroyPanel(failed, kDestroyNow);
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    ui->InstantiatePanel(failed, nullptr);
    co_yield ScreenTimeUtil::WaitGameSeconds(0.2f);
    SetActive(resultObject, false);
    HudPresenter* presenter = HudPresenter::get_Instance();
    // Read once and kept, so the decision to fade and the later decision to reset the record agree
    // even if the presenter changes during the 2 s wait. A missing presenter counts as not
    // skipping.
    const bool skipFade = Obj<HudPresenter>(presenter) && presenter->get_SkipFade();
    if (!skipFade)
        ui->FadeScreenTimed(true, 1.0f);
    DestroyPopups();
    co_yield ScreenTimeUtil::WaitGameSeconds(2.0f);
    // The reverse fade runs whether or not the first fade was skipped.
    ui->FadeScreenTimed(false, 1.0f);
    ui->ShowHud(false);
    if (!skipFade && challengeRecord != nullptr)
        challengeRecord->Reset();
    PauseController::set_AllowPause(true);
    SetActive(HudSection(), true);
}

GameObject* ChallengeHud::AddPopup(NuvraEngine::Component* parent, GameObject* prefab)
{
    // Clears both kinds of popup, so a bonus popup also replaces a counter popup and the reverse.
    // This happens even when the parent or prefab is missing and the call returns null.
    DestroyPopups();
    if (!Obj<NuvraEngine::Component>(parent) || !Obj<GameObject>(prefab))
        return nullptr;
    GameObject* popup = Kite::KiteTools::AddChild(parent->get_gameObject(), prefab);
    popup->SetActive(true);
    // The timer is given this popup itself, not the field that will hold it, so the timer of a
    // replaced popup cannot remove its successor.
    StartCoroutine(AutoDestroyRoutine(popup));
    return popup;
}

void ChallengeHud::ShowCounterPopup() { counterPopup = AddPopup(counterPopupParent, counterPopupPrefab); }

void ChallengeHud::ShowBonusPopup()
{
    bonusPopup = AddPopup(bonusPopupParent, bonusPopupPrefab);
    // The sound plays even when AddPopup returned null.
    GameAudioManager::PlaySound(NewString(kBonusSound));
}

Nuvra::Vorpex::ManagedEnumerator ChallengeHud::AutoDestroyRoutine(GameObject* popup)
{
    co_yield ScreenTimeUtil::WaitGameSeconds(kPopupLifetime);
    // A popup replaced within its lifetime is already destroyed, and its timer then ends without
    // effect.
    if (Obj<GameObject>(popup))
        NuvraEngine::Object::Destroy(popup);
}

// The fields are not cleared here or when a popup's timer runs out, so repeated calls rely on the
// Obj check to tell a destroyed popup from a live one.
void ChallengeHud::DestroyPopups()
{
    if (Obj<GameObject>(bonusPopup))
        NuvraEngine::Object::Destroy(bonusPopup);
    if (Obj<GameObject>(counterPopup))
        NuvraEngine::Object::Destroy(counterPopup);
}

void ChallengeHud::PlayTweens(bool forward)
{
    for (Kite::KiteTweener* tween : {tween1, tween2})
        if (Obj<Kite::KiteTweener>(tween))
            tween->Play(forward);
}

// Start calls this once. Close and FinishRoom each turn the backdrop off and show the indicators
// again, FinishRoom leaving the backdrop to RestoreHudRoutine.
void InRunDialog::OnOpen()
{
    if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
        ui->FadeMenuBackdrop(true, false);
    if (TargetIndicatorManager* indicators = TargetIndicatorManager::get_Instance();
        Obj<TargetIndicatorManager>(indicators))
        indicators->HideAll();
}

void InRunDialog::UpdateExtraButton()
{
    if (!Obj<GameObject>(extraObject))
        return;
    // The comparison is strict and uses the presenter's completed count: with a threshold of 3 the
    // object is hidden at 3 and shown at 4.
    const bool above = extraThreshold < HudPresenter::get_CompletedCount();
    if (above != extraObject->get_activeSelf())
        extraObject->SetActive(above);
}

void InRunDialog::Close()
{
    GameAudioManager::PlaySound(NewString(kCloseSound));
    UiManager* ui = UiManager::get_Instance();
    if (Obj<UiManager>(ui))
        ui->FadeMenuBackdrop(false, false);
    SetActive(closeObject, false);
    HideOverlaySpareObject();
    if (PlayerCharacter* player = Player())
        player->SetControlsLocked(false, false);
    GameUiController::UpdateSlotVisibility(false);
    PauseController::set_AllowPause(true);
    // The dialog's own panel is removed here, so the steps after it use no member of the dialog.
    Guidance::RemoveOwnPanel(this);
    if (TargetIndicatorManager* indicators = TargetIndicatorManager::get_Instance();
        Obj<TargetIndicatorManager>(indicators))
        indicators->ShowAll();
}

void InRunDialog::FinishRoom()
{
    GameAudioManager::PlaySound(NewString(kCloseSound));
    SetActive(closeObject, false);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = Obj<EntityRegistry>(registry) ? registry->get_CurrentRoom() : nullptr;
    // Without a registry or a current room only the completion is skipped; the dialog still closes
    // and the HUD restore is still started.
    if (Obj<Room>(room))
        room->CompleteNow();
    if (TargetIndicatorManager* indicators = TargetIndicatorManager::get_Instance();
        Obj<TargetIndicatorManager>(indicators))
        indicators->ShowAll();
    if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
        ui->DestroyPanel(NewString(Names::kInRunDialogPanel), kDestroyNow);
    HideOverlaySpareObject();
    if (HudPresenter* presenter = HudPresenter::get_Instance(); Obj<HudPresenter>(presenter))
        presenter->set_RoomFinished(true);
    // The dialog's own panel is gone by now, so the routine runs on the flow.
    if (GameFlowController* flow = GameFlowController::get_Instance(); Obj<GameFlowController>(flow))
        flow->StartCoroutine(RestoreHudRoutine());
}

// Static, so it holds no pointer to the dialog whose panel FinishRoom has just destroyed;
// everything it uses is fetched here.
Nuvra::Vorpex::ManagedEnumerator InRunDialog::RestoreHudRoutine()
{
    UiManager* ui = UiManager::get_Instance();
    SlidingPanel* sliding = Obj<UiManager>(ui) ? ui->slidingPanel : nullptr;
    // The sliding panel's closing is yielded before anything else, so the backdrop, the flags and
    // the controls are dealt with after it.
    if (Obj<SlidingPanel>(sliding))
        co_yield sliding->HideAndRunClosing();
    if (Obj<UiManager>(ui))
        ui->FadeMenuBackdrop(false, true);
    GameUiController* gameUi = GameUiController::get_Instance();
    if (Obj<GameUiController>(gameUi))
        gameUi->set_DialogFlag(false);
    if (GameFlowController* flow = GameFlowController::get_Instance(); Obj<GameFlowController>(flow))
        flow->StartResumeRoutine();
    if (Obj<GameUiController>(gameUi))
    {
        // The cleared flag and the used slot are both set before ResumeAfterRoom, so the resume
        // finds them in place.
        gameUi->set_RoomCleared(true);
        gameUi->MarkSlotUsed(kFinishedRoomSlot);
        gameUi->ResumeAfterRoom();
    }
    if (PlayerCharacter* player = Player())
        player->SetControlsLocked(false, false);
    GameUiController::UpdateSlotVisibility(false);
    PauseController::set_AllowPause(true);
    co_yield ScreenTimeUtil::WaitConsoleSeconds(0.5f);
    // The pointer was taken before the waits, so it is checked again in case the panel was
    // destroyed meanwhile.
    if (Obj<SlidingPanel>(sliding))
        sliding->Show(false);
}
} // namespace Game

// ChallengeRecord has its code inline in its header; its class data is registered here, beside the
// element that uses it.
VORPEX_BEGIN_CLASS(Game::ChallengeRecord, "Game", "ChallengeRecord", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(targetCount, kFieldPublic)
    VORPEX_FIELD(progress, kFieldPublic)
    VORPEX_FIELD(resets, kFieldPublic)
    VORPEX_METHOD(Reset)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ChallengeHud, "Game", "ChallengeHud", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(resultObject, kFieldPublic)
    VORPEX_FIELD(rewardLabel, kFieldPublic)
    VORPEX_FIELD(successObject, kFieldPublic)
    VORPEX_FIELD(counterPopupParent, kFieldPublic)
    VORPEX_FIELD(bonusPopupParent, kFieldPublic)
    VORPEX_FIELD(counterPopupPrefab, kFieldPublic)
    VORPEX_FIELD(bonusPopupPrefab, kFieldPublic)
    VORPEX_FIELD(counterPopup, kFieldPublic)
    VORPEX_FIELD(bonusPopup, kFieldPublic)
    VORPEX_FIELD(offerObject, kFieldPublic)
    VORPEX_FIELD(promptObject, kFieldPublic)
    VORPEX_FIELD(tween1, kFieldPublic)
    VORPEX_FIELD(tween2, kFieldPublic)
    VORPEX_FIELD(rewardPending, kFieldPublic)
    VORPEX_FIELD(failureDelay, kFieldPublic)
    VORPEX_FIELD(banner, kFieldPublic)
    VORPEX_FIELD(bannerDelay, kFieldPublic)
    VORPEX_FIELD(bannerFadeRate, kFieldPublic)
    VORPEX_FIELD(challengeRecord, kFieldPublic)
    VORPEX_FIELD(accepted, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(RestoreHudSection)
    VORPEX_METHOD(ShowOffer)
    VORPEX_METHOD(ShowReward)
    VORPEX_METHOD(Accept)
    VORPEX_METHOD(Succeed)
    VORPEX_METHOD(Fail)
    VORPEX_METHOD(ShowCounterPopup)
    VORPEX_METHOD(ShowBonusPopup)
    VORPEX_METHOD(DestroyPopups)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::InRunDialog, "Game", "InRunDialog", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(closeObject, kFieldPublic)
    VORPEX_FIELD(extraObject, kFieldPublic)
    VORPEX_FIELD(extraThreshold, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(FinishRoom)
    VORPEX_METHOD(OnOpen)
    VORPEX_METHOD(UpdateExtraButton)
    VORPEX_METHOD(Close)
VORPEX_END_CLASS()
