/*
 * Runs a kill-count challenge in game mode 2 and, on request, writes the run's kill count into a
 * HUD label. Start opens the overlay and starts a coroutine that waits for an active room, puts
 * the notice into the overlay and goes on to RetryRoutine. Update then calls Refresh, which shows
 * the count and, while IsActive is set, pulses progress, finishes at the target or starts the
 * give-up check. CountRoutine sets IsActive from its value; ending, aborting or resetting the
 * challenge clears it. The count lives in the tutorial controller's counters, so resetting the
 * challenge means zeroing those too.
 */
#include "Game/UI/Hud/HudPresenter.h"

#include "Game/Combat/HitData.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Hud/ChallengeHud.h"
#include "Game/UI/Hud/ChallengeRecord.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudRecords.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Guidance/AnchoredHintPanel.h"
#include "Game/UI/Panels/Guidance/ChallengePanel.h"
#include "Game/UI/Panels/Guidance/GuidanceSupport.h"
#include "Game/UI/Panels/Guidance/GuidePanels.h"
#include "Game/UI/Panels/LaterPanels.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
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
// The run category of the progress statistics.
constexpr int32_t kRunCategory = 1;
// The selected character's value.
constexpr int32_t kSelectedCharacter = -1;
// Start leaves at once in any other mode, and CleanupRoutine sets this mode again before the
// presenter goes.
constexpr int32_t kGuidedMode = 2;
// CleanupRoutine keeps waiting while the current state has this kind.
constexpr int32_t kPlayingRoomKind = 2;
// Refresh stops while the peak is at or below this value, so at least 11 live enemies must have
// been seen at once.
constexpr int32_t kPeakBeforeGiveUp = 10;
constexpr float kGiveUpDelay = 0.3f;
constexpr float kFinishingDamage = 10000.0f;
constexpr float kHintResumeDelay = 0.5f;
constexpr int32_t kDestroyNow = 1;
// A zero-based index into the HUD's playViewObjects, so it means the fourth entry.
constexpr int32_t kHiddenHudElement = 3;
constexpr const char* kTargetPrefix = "/ ";
constexpr const char* kInitialCount = "0";
constexpr const char* kOverlayAnimatorParameter = "hintShown";
// The challenge room's kind in the registry and its music track.
constexpr int32_t kChallengeRoomKind = 7;
constexpr int32_t kChallengeMusicTrack = 7;

// Without a live flow controller the mode reads as 0, which is not the guided mode, so Start does
// nothing.
int32_t GameMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Obj<GameFlowController>(flow) ? flow->get_GameMode() : 0;
}

// An instance that fails the Obj test becomes null, so callers need no more than a null check.
EntityRegistry* Registry() { return Obj<EntityRegistry>(EntityRegistry::get_Instance()) ? EntityRegistry::get_Instance() : nullptr; }

using Guidance::Player;

// The live objects of a registry list destroyed, the list emptied.
void DestroyListed(System::Collections::Generic::List<GameObject*>* list)
{
    if (list == nullptr)
        return;
    // Walking from the end keeps the remaining indexes valid even if an entry should leave the
    // list on the way. Entries that fail the test are not destroyed, but Clear drops them too.
    for (int32_t at = list->GetCount() - 1; at >= 0; --at)
        if (Obj<GameObject>((*list)[at]))
            NuvraEngine::Object::Destroy((*list)[at]);
    list->Clear();
}

System::String* Text(int32_t value) { return NewString(std::to_string(value).c_str()); }
} // namespace

void HudPresenter::Awake()
{
    // An Instance that is no longer live does not count as taken, so a new presenter can replace
    // it.
    if (Obj<HudPresenter>(Instance) && Instance != this)
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    Instance = this;
    // Kept across scenes; one under the HUD goes with the HUD, which the UI
    // manager keeps.
    if (!Obj<NuvraEngine::Transform>(get_transform()->get_parent()))
        NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
}

void HudPresenter::OnDestroy()
{
    // A copy rejected in Awake is destroyed too; this test keeps it from clearing the pointer to
    // the presenter that stays.
    if (Instance == this)
        Instance = nullptr;
}

void HudPresenter::RefreshKillDisplay()
{
    // While the HUD is hidden or suppressed the label keeps its old text, and nothing here catches
    // up later: another call is needed.
    if (!hudShown || suppressed || !NuvraEngine::Object::op_Implicit(killLabel))
        return;
    System::String* key = Nuvra::Vorpex::NewString(Names::kStatKillsInRun);
    // A missing statistic would log an error on every kill; it shows 0.
    const int32_t kills = ProgressTracker::HasStat(key)
                              ? ProgressTracker::GetStatValue(key, kRunCategory, kSelectedCharacter)
                              : 0;
    killLabel->set_text(Nuvra::Vorpex::NewString(std::to_string(kills).c_str()));
}

void HudPresenter::Start()
{
    // The Instance test keeps a copy rejected by Awake from starting a second challenge.
    if (Instance != this || GameMode() != kGuidedMode)
        return;
    // Set before the early returns below, so Update calls Refresh even when Start ends early.
    challengeRunning = true;
    TutorialController* tutorial = TutorialController::get_Instance();
    if (tutorial != nullptr)
    {
        tutorial->ModeFlag = true;
        tutorial->LastEventValue = 3;
        // get_CurrentCount adds StepCount4 and StepCount5, so left-over values would show as
        // progress in the new challenge.
        tutorial->StepCount4 = 0;
        tutorial->StepCount6 = 0;
        tutorial->StepCount5 = 0;
    }
    GaveUp = false;
    UiManager* ui = UiManager::get_Instance();
    if (!Obj<UiManager>(ui))
        return;
    System::String* name = NewString(Names::kAnchoredHintPanel);
    // The overlay must be there before CreateNoticePanelRoutine builds the notice, because that
    // routine uses the overlay's object as the parent and gives up without it.
    overlayPanel = ui->GetOrCreatePanel(name);
    ui->ShowPanel(name);
    overlay = Obj<Kite::ToolkitPanel>(overlayPanel) ? overlayPanel->GetComponent<AnchoredHintPanel>() : nullptr;
    // Complete sets FlagC when the target is reached. If it is still set, the current room is
    // completed straight away and no notice is built.
    if (tutorial != nullptr && tutorial->FlagC)
    {
        EntityRegistry* registry = Registry();
        Room* room = registry != nullptr ? registry->GetCurrentRoomComponent() : nullptr;
        if (Obj<Room>(room))
            room->Complete();
        return;
    }
    StartCoroutine(CreateNoticePanelRoutine());
    if (Obj<ChallengeHud>(challengeHud))
    {
        ChallengeRecord* record = Nuvra::Vorpex::New<ChallengeRecord>();
        record->targetCount = killTarget;
        // The object is switched on before Begin because the element runs its sequences as
        // coroutines.
        challengeHud->get_gameObject()->SetActive(true);
        challengeHud->Begin(record);
    }
    HudPanel* hud = ui->get_HudPanel();
    if (!Obj<HudPanel>(hud) || hud->playViewObjects == nullptr)
        return;
    for (int32_t i = 0; i < hud->playViewObjects->GetCount(); ++i)
        if (Obj<GameObject>((*hud->playViewObjects)[i]))
            (*hud->playViewObjects)[i]->SetActive(true);
    // All entries were just switched on, so this one has to be switched off afterwards. The count
    // check covers lists of three or fewer.
    if (hud->playViewObjects->GetCount() > kHiddenHudElement && Obj<GameObject>((*hud->playViewObjects)[kHiddenHudElement]))
        (*hud->playViewObjects)[kHiddenHudElement]->SetActive(false);
    const std::string line = "Challenge: target " + std::to_string(killTarget) + ", overlay " +
                             (Obj<AnchoredHintPanel>(overlay) ? "open" : "missing");
    NuvraEngine::Debug::Log(NewString(line.c_str()));
}

void HudPresenter::Update()
{
    if (challengeRunning)
        Refresh();
}

// With a target of 30, counters of 20 and 15 add up to 35 and give 30. The max with 0 keeps the
// upper bound from falling below the lower one, which std::clamp requires.
int32_t HudPresenter::get_CurrentCount()
{
    TutorialController* tutorial = TutorialController::get_Instance();
    const int32_t count = tutorial != nullptr ? tutorial->StepCount4 + tutorial->StepCount5 : 0;
    return std::clamp(count, 0, std::max(0, killTarget));
}

// When this is false, Refresh, Complete and EndChallenge skip their calls to the element but still
// change the challenge's own state.
bool HudPresenter::ElementShown()
{
    // The element runs its sequences as coroutines: only while it is shown.
    return Obj<ChallengeHud>(challengeHud) && challengeHud->get_gameObject()->get_activeInHierarchy();
}

// This is the length of the registry's list; its entries are not tested one by one. No registry or
// no list counts as 0.
int32_t HudPresenter::LiveEnemyCount()
{
    EntityRegistry* registry = Registry();
    return registry != nullptr && registry->GetEnemies() != nullptr ? registry->GetEnemies()->GetCount() : 0;
}

void HudPresenter::KillAllEnemies(bool heavy)
{
    EntityRegistry* registry = Registry();
    if (registry == nullptr || registry->GetEnemies() == nullptr)
        return;
    // A copy: the hits take the dead out of the registry's list.
    std::vector<EnemyCharacter*> enemies;
    for (int32_t i = 0; i < registry->GetEnemies()->GetCount(); ++i)
        enemies.push_back((*registry->GetEnemies())[i]);
    // One hit is built once and dealt to each enemy in turn; heavy is passed on as its first
    // argument.
    HitData hit = HitData::Make(heavy, false, false, false, nullptr, nullptr, false, kFinishingDamage,
                                NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    // Each enemy is tested just before its hit, since an earlier hit may have removed it.
    for (EnemyCharacter* enemy : enemies)
        if (Obj<EnemyCharacter>(enemy))
            enemy->TakeHit(hit);
}

// Any one of the sources is enough. A player that is not live gives false, so callers can pass the
// result of a lookup.
bool HudPresenter::PlayerCanGoOn(PlayerCharacter* player)
{
    if (!Obj<PlayerCharacter>(player))
        return false;
    UpgradeSlotTable* slots = player->get_UpgradeSlots();
    return player->resource2 != 0 || player->carriedTokens != 0 || player->resource3 != 0 ||
           (slots != nullptr && slots->get_Current() != nullptr);
}

// The first half keeps the panels and labels up to date even before the count has started. The
// second half, behind the IsActive test, is what can end the challenge.
void HudPresenter::Refresh()
{
    // A panel switched off elsewhere comes back at the next Refresh, so hiding one for longer
    // means stopping these calls or removing the panel.
    if (Obj<Kite::ToolkitPanel>(overlayPanel) && !Kite::KiteTools::GetActive(overlayPanel))
        overlayPanel->get_gameObject()->SetActive(true);
    if (Obj<Kite::ToolkitPanel>(noticePanel) && !noticePanel->get_gameObject()->get_activeSelf())
        noticePanel->get_gameObject()->SetActive(true);

    shownCount = get_CurrentCount();
    if (Obj<ChallengePanel>(notice) && Obj<UILabel>(notice->countLabel) &&
        notice->countLabel->get_gameObject()->get_activeInHierarchy())
    {
        // The labels show points, not kills: with 10 points per kill, 7 kills and a target of 30,
        // they read "70" and "/ 300".
        notice->countLabel->set_text(Text(shownCount * pointsPerKill));
        if (Obj<UILabel>(notice->targetLabel))
            notice->targetLabel->set_text(
                NewString((kTargetPrefix + std::to_string(pointsPerKill * killTarget)).c_str()));
    }
    if (!IsActive)
        return;
    const int32_t count = get_CurrentCount();
    // One pulse is given per rise, however large: going from 4 to 6 between two frames pulses once
    // and stores 6.
    if (lastPulsedCount < count)
    {
        if (Obj<ChallengePanel>(notice))
            notice->PlayCountEffect();
        if (ElementShown())
            challengeHud->ShowCounterPopup();
        lastPulsedCount = count;
    }
    shownCount = count;
    // Complete leaves IsActive set, so this branch repeats on later frames while the count stays
    // at the target. Enemies still listed are hit again, while Complete itself acts only once.
    if (shownCount >= killTarget)
    {
        KillAllEnemies(true);
        Complete();
    }
    const int32_t live = LiveEnemyCount();
    // The peak outlasts the enemies themselves, so the check below can still start when few of
    // them are left.
    peakEnemyCount = std::max(peakEnemyCount, live);
    PlayerCharacter* player = Player();
    if (player == nullptr || peakEnemyCount <= kPeakBeforeGiveUp || giveUpCheckRunning || completed ||
        player->get_IsDead())
        return;
    // The target is in reach if every live enemy could still count. With a target of 30 and 12
    // counted, 18 live enemies are enough, while 17 give 29 and start the check. A player with
    // nothing left starts it in either case.
    if (live + shownCount >= killTarget && PlayerCanGoOn(player))
        return;
    // Clearing the peak means that, after a check that lets the challenge go on, more than 10 live
    // enemies must be seen again before the next one.
    peakEnemyCount = 0;
    // Set before the coroutine starts, so the following frames do not start more checks during its
    // delay.
    giveUpCheckRunning = true;
    StartCoroutine(GiveUpCheckRoutine());
}

// Looks at the situation again after the delay, so that a short lapse does not end the challenge.
Nuvra::Vorpex::ManagedEnumerator HudPresenter::GiveUpCheckRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(kGiveUpDelay);
    PlayerCharacter* player = Player();
    const bool resources = player != nullptr && (player->resource2 != 0 || player->carriedTokens != 0);
    if (Finished || (resources && LiveEnemyCount() + shownCount >= killTarget) ||
        (player != nullptr && player->get_IsDead()))
    {
        // The challenge goes on, so the flag is released and Refresh may start another check
        // later.
        giveUpCheckRunning = false;
        co_return;
    }
    // From here the flag stays set until ResetChallenge. EndChallenge clears IsActive, so Refresh
    // no longer gets as far as testing it.
    KillAllEnemies(false);
    EndChallenge();
}

void HudPresenter::Complete()
{
    // Refresh calls this on every frame at the target; the guard keeps the success messages to one
    // per challenge. ResetChallenge opens it again.
    if (completed)
        return;
    completed = true;
    if (Obj<ChallengePanel>(notice))
        notice->ShowTargetReached();
    if (ElementShown())
        challengeHud->Succeed();
    if (TutorialController* tutorial = TutorialController::get_Instance())
        tutorial->FlagC = true;
    NuvraEngine::Debug::Log(NewString(("Challenge: target reached, " + std::to_string(completedCount) +
                                       " ended before").c_str()));
}

void HudPresenter::AdvanceGuide()
{
    // Repeated calls count one step until set_GuideActive(true) opens the next.
    if (!guideActive)
        return;
    guideActive = false;
    ++guideSteps;
}

void HudPresenter::CloseGuidePopups()
{
    UiManager* ui = UiManager::get_Instance();
    // FindPanel is used here, where ShowGuidePanelRoutine uses GetOrCreatePanel.
    Kite::ToolkitPanel* panel = Obj<UiManager>(ui) ? ui->FindPanel(Nuvra::Vorpex::NewString(Names::kGuidePanel)) : nullptr;
    GuidePanel* guide = Obj<Kite::ToolkitPanel>(panel) ? panel->GetComponentInChildren<GuidePanel>(true) : nullptr;
    if (!Obj<GuidePanel>(guide))
        return;
    if (Obj<NuvraEngine::GameObject>(guide->prompt))
        guide->prompt->SetActive(false);
    if (Obj<NuvraEngine::GameObject>(guide->slideContent))
        guide->slideContent->SetActive(false);
}

void HudPresenter::EndChallenge()
{
    // The guard makes a second call harmless: the count rises once and the failure is shown once.
    if (!IsActive)
        return;
    IsActive = false;
    // The counter is static, so it carries on across resets and new presenters.
    completedCount += 1;
    if (Obj<ChallengePanel>(notice))
        notice->ShowRoomCleared();
    if (ElementShown())
        challengeHud->Fail();
}

// Ends the challenge without the failure messages and without adding to completedCount. The
// teardown is left to the coroutine, because the current state may still be the playing one.
void HudPresenter::AbortChallenge()
{
    IsActive = false;
    TutorialController::set_ModeFlag(false);
    StartCoroutine(CleanupRoutine());
}

Nuvra::Vorpex::ManagedEnumerator HudPresenter::CleanupRoutine()
{
    // Looks once per frame until the state has another kind. A missing controller or state ends
    // the wait too.
    for (;;)
    {
        GameFlowController* flow = GameFlowController::get_Instance();
        GameState* state = Obj<GameFlowController>(flow) ? flow->get_CurrentState() : nullptr;
        if (state == nullptr || state->kind != kPlayingRoomKind)
            break;
        co_yield nullptr;
    }
    DestroyNoticePanel();
    // The controller is fetched again, since the one read in the loop belongs to that scope.
    if (GameFlowController* flow = GameFlowController::get_Instance(); Obj<GameFlowController>(flow))
        flow->set_GameMode(kGuidedMode);
    // This comes last because it destroys the object the coroutine runs on.
    DestroySelf();
}

void HudPresenter::DestroySelf()
{
    // Instance is cleared before the destruction is requested, so get_Instance stops returning
    // this presenter at once. OnDestroy then finds nothing to clear.
    if (Instance == this)
        Instance = nullptr;
    NuvraEngine::Object::Destroy(get_gameObject());
}

// Everything needed for the rebuild is checked first, so a restart that cannot work changes
// nothing.
void HudPresenter::RestartRoom()
{
    EntityRegistry* registry = Registry();
    GameObject* roomObject = registry != nullptr ? registry->GetCurrentRoomObject() : nullptr;
    Room* room = Obj<GameObject>(roomObject) ? roomObject->GetComponent<Room>() : nullptr;
    if (!Obj<Room>(room) || room->get_Data() == nullptr)
    {
        // Nothing to rebuild from: the room and its contents stay as they are.
        NuvraEngine::Debug::LogWarning(NewString("There is no current room to restart."));
        return;
    }
    // The record and the position are read before RemoveRoomObject, because BuildRoom needs both
    // after the old room has been taken out.
    RoomData* data = room->get_Data();
    const NuvraEngine::Vector3 position = roomObject->get_transform()->get_position();
    // Both lists are emptied before the new room is built, so whatever the build adds to them is
    // kept.
    DestroyListed(registry->runObjects);
    DestroyListed(registry->drops);
    AchievementManager::ApplyPlayerState(false);
    if (PlayerCharacter* player = Player())
        player->Reinitialize();
    registry->RemoveRoomObject(roomObject);
    GetRunServices().BuildRoom(data, position.x, position.y, position.z);
    GetRunServices().RestartRoomOfKind(kChallengeRoomKind);
    GameAudioManager::PlayMusic(kChallengeMusicTrack);
    // The challenge is reset last, so the coroutine it starts looks for the current room after the
    // rebuild.
    ResetChallenge();
}

// Brings the count, the flags and the notice back to a fresh start. killTarget, pointsPerKill and
// completedCount keep their values.
void HudPresenter::ResetChallenge()
{
    if (Obj<ChallengePanel>(notice) && Obj<UILabel>(notice->countLabel))
        notice->countLabel->set_text(NewString(kInitialCount));
    TutorialController* tutorial = TutorialController::get_Instance();
    shownCount = 0;
    if (Obj<AnchoredHintPanel>(overlay))
        overlay->ResetDecorations();
    if (tutorial != nullptr)
    {
        tutorial->StepCount4 = 0;
        tutorial->StepCount6 = 0;
        tutorial->StepCount5 = 0;
        tutorial->FlagC = false;
        tutorial->HintActive = false;
        // AbortChallenge and Start write this flag as well; a reset challenge needs it on, as
        // after Start.
        tutorial->ModeFlag = true;
    }
    // With this off, Refresh updates the labels but neither finishes nor gives up, until
    // StartCountRoutine switches it on.
    IsActive = false;
    Finished = false;
    completed = false;
    giveUpCheckRunning = false;
    peakEnemyCount = 0;
    GaveUp = false;
    linkedObject = nullptr;
    StartCoroutine(CreateNoticePanelRoutine());
}

// Waits for an active room object, replaces any earlier notice and then starts RetryRoutine. Start
// and ResetChallenge both use it.
Nuvra::Vorpex::ManagedEnumerator HudPresenter::CreateNoticePanelRoutine()
{
    // There is no time limit: the routine looks again each frame until the room object exists and
    // is active.
    for (;;)
    {
        EntityRegistry* registry = Registry();
        GameObject* room = registry != nullptr ? registry->GetCurrentRoomObject() : nullptr;
        if (Obj<GameObject>(room) && room->get_activeSelf())
            break;
        co_yield nullptr;
    }
    UiManager* ui = UiManager::get_Instance();
    if (!Obj<UiManager>(ui) || !Obj<Kite::ToolkitPanel>(overlayPanel))
        co_return;
    System::String* name = NewString(Names::kChallengeNoticePanel);
    if (Obj<Kite::ToolkitPanel>(noticePanel))
    {
        // The old and new panels share one name, so the old one is removed and a frame passes
        // before the next is made.
        ui->DestroyPanel(name, kDestroyNow);
        co_yield nullptr;
    }
    noticePanel = ui->InstantiatePanel(name, overlayPanel->get_gameObject());
    notice = Obj<Kite::ToolkitPanel>(noticePanel) ? noticePanel->GetComponent<ChallengePanel>() : nullptr;
    // The notice is given this presenter before RetryRoutine calls ShowRetry on it.
    if (Obj<ChallengePanel>(notice))
        notice->Bind(this);
    NuvraEngine::Debug::Log(NewString(Obj<ChallengePanel>(notice) ? "Challenge: notice shown in the room"
                                                                 : "Challenge: the notice panel has no ChallengePanel"));
    StartCoroutine(RetryRoutine());
    co_yield nullptr;
}

// Keeps the player's controls locked while the UI manager is busy, then zeroes the count and shows
// the notice's retry view. Without a live UI manager it does not wait.
Nuvra::Vorpex::ManagedEnumerator HudPresenter::RetryRoutine()
{
    for (;;)
    {
        UiManager* ui = UiManager::get_Instance();
        if (!Obj<UiManager>(ui) || !ui->get_IsBusy())
            break;
        PlayerCharacter* player = Player();
        // The lock is requested only when it is not in place, and tested again each frame in case
        // something releases it during the wait.
        if (player != nullptr && !player->get_ControlsLocked())
            player->SetControlsLocked(true, false);
        co_yield nullptr;
    }
    if (TutorialController* tutorial = TutorialController::get_Instance())
    {
        // Zeroed after the wait, so hits counted while the UI was busy do not carry over.
        tutorial->StepCount4 = 0;
        tutorial->StepCount5 = 0;
    }
    if (Obj<ChallengePanel>(notice))
        notice->ShowRetry();
}

// Lifts the UI pause before the coroutine starts. Since RetryRoutine zeroes both hit counters,
// calling this in the middle of a challenge also loses its progress.
void HudPresenter::ResumePlayRoutine()
{
    TutorialController::SetUiPause(false);
    StartCoroutine(RetryRoutine());
}

void HudPresenter::ResumeHintAnimation() { StartCoroutine(ResumeHintRoutine()); }

Nuvra::Vorpex::ManagedEnumerator HudPresenter::ResumeHintRoutine()
{
    // The half second is added up frame by frame from UnscaledClock, not taken from WaitForSeconds
    // as in GiveUpCheckRoutine.
    for (float waited = 0.0f; waited < kHintResumeDelay; waited += UnscaledClock::GetDeltaTime())
        co_yield nullptr;
    // The overlay is looked at after the wait, since it may have gone in the meantime.
    NuvraEngine::Animator* animator = Obj<AnchoredHintPanel>(overlay) ? overlay->PointerAnimator() : nullptr;
    if (!Obj<NuvraEngine::Animator>(animator))
        co_return;
    // The speed is put back to 1 before the parameter is set, so an animator that was stopped can
    // play the change.
    animator->set_speed(1.0f);
    animator->SetBool(NewString(kOverlayAnimatorParameter), true);
}

// Being static, it needs no presenter, and the caller has to start it as a coroutine. The debug
// overlay is tested once, before the wait; if it is not visible, no panel is made.
Nuvra::Vorpex::ManagedEnumerator HudPresenter::ShowGuidePanelRoutine(bool oneFrame)
{
    if (!DebugOverlay::IsVisible())
        co_return;
    if (oneFrame)
        co_yield nullptr;
    else
        co_yield NuvraEngine::WaitForSeconds::New(1.0f);
    UiManager* ui = UiManager::get_Instance();
    if (!Obj<UiManager>(ui))
        co_return;
    Kite::ToolkitPanel* panel = ui->GetOrCreatePanel(NewString(Names::kGuidePanel));
    if (Obj<Kite::ToolkitPanel>(panel) && !panel->get_gameObject()->get_activeInHierarchy())
        panel->get_gameObject()->SetActive(true);
}

void HudPresenter::StartCountRoutine(int32_t value) { StartCoroutine(CountRoutine(value)); }

Nuvra::Vorpex::ManagedEnumerator HudPresenter::CountRoutine(int32_t value)
{
    // The accepted offer starts the count after a frame.
    co_yield nullptr;
    // Any value but 0 starts the count, including negative ones; 0 switches it off.
    IsActive = value != 0;
}

void HudPresenter::OnEnemyUpdate()
{
    // The effect plays only between the start of the count and the finish, and only while there is
    // a notice.
    if (IsActive && !Finished && Obj<ChallengePanel>(notice))
        notice->PlayEnemyEffect();
}

// One marker at a time: a live one blocks another. As a child of the room it goes when the room is
// destroyed, and the next call can then place a new one.
void HudPresenter::SpawnMarker()
{
    EntityRegistry* registry = Registry();
    GameObject* room = registry != nullptr ? registry->GetCurrentRoomObject() : nullptr;
    if (Obj<NuvraEngine::Component>(marker) || !Obj<GameObject>(room) || !Obj<NuvraEngine::Object>(markerPrefab))
        return;
    NuvraEngine::Transform* anchor = room->get_transform();
    NuvraEngine::Object* clone = NuvraEngine::Object::Instantiate(markerPrefab, anchor->get_position(),
                                                                  NuvraEngine::Quaternion::get_identity());
    // The prefab field has the general object type, so the clone is cast; markerPrefab has to hold
    // a game object.
    GameObject* copy = NuvraEngine::CheckedCast<GameObject>(clone);
    copy->get_transform()->set_parent(anchor);
    marker = copy->get_transform();
}

// Removes the notice by name through the UI manager, and does nothing when there is no live one.
void HudPresenter::DestroyNoticePanel()
{
    if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
        ui->DestroyPanel(NewString(Names::kChallengeNoticePanel), kDestroyNow);
}
} // namespace Game

// Lists the members registered under the class's script name, so a member renamed in the header
// must be renamed here too. The coroutine methods and the guide's fields are not in the list,
// though the guide's accessors are.
VORPEX_BEGIN_CLASS(Game::HudPresenter, "Game", "HudPresenter", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(killLabel, kFieldPublic)
    VORPEX_FIELD(hudShown, kFieldPublic)
    VORPEX_FIELD(suppressed, kFieldPublic)
    VORPEX_FIELD(pointsPerKill, kFieldPublic)
    VORPEX_FIELD(killTarget, kFieldPublic)
    VORPEX_FIELD(markerPrefab, kFieldPublic)
    VORPEX_FIELD(marker, kFieldPublic)
    VORPEX_FIELD(noticePanel, kFieldPublic)
    VORPEX_FIELD(notice, kFieldPublic)
    VORPEX_FIELD(overlayPanel, kFieldPublic)
    VORPEX_FIELD(overlay, kFieldPublic)
    VORPEX_FIELD(completed, kFieldPublic)
    VORPEX_FIELD(giveUpCheckRunning, kFieldPublic)
    VORPEX_FIELD(peakEnemyCount, kFieldPublic)
    VORPEX_FIELD(shownCount, kFieldPublic)
    VORPEX_FIELD(IsActive, kFieldPublic)
    VORPEX_FIELD(Finished, kFieldPublic)
    VORPEX_FIELD(linkedObject, kFieldPublic)
    VORPEX_FIELD(lastPulsedCount, kFieldPublic)
    VORPEX_FIELD(GaveUp, kFieldPublic)
    VORPEX_FIELD(challengeHud, kFieldPublic)
    VORPEX_FIELD(skipFade, kFieldPublic)
    VORPEX_FIELD(roomFinished, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(RefreshKillDisplay)
    VORPEX_METHOD(ResetChallenge)
    VORPEX_METHOD(RestartRoom)
    VORPEX_METHOD(EndChallenge)
    VORPEX_METHOD(AdvanceGuide)
    VORPEX_METHOD(EndGuideStep)
    VORPEX_METHOD(get_GuideActive)
    VORPEX_METHOD(set_GuideActive)
    VORPEX_METHOD(get_GuideAdvanceAllowed)
    VORPEX_METHOD(set_GuideAdvanceAllowed)
    VORPEX_METHOD(get_EncounterStarted)
    VORPEX_METHOD(set_EncounterStarted)
    VORPEX_METHOD(AbortChallenge)
    VORPEX_METHOD(Complete)
    VORPEX_METHOD(DestroySelf)
    VORPEX_METHOD(OnEnemyUpdate)
    VORPEX_METHOD(DestroyNoticePanel)
    VORPEX_METHOD(SpawnMarker)
    VORPEX_METHOD(ResumePlayRoutine)
    VORPEX_METHOD(ResumeHintAnimation)
    VORPEX_METHOD(StartCountRoutine)
VORPEX_END_CLASS()
