/*
 * Settles a finished run's rewards and then walks the player through them to the continue button.
 * Setup does the accounting at once: it drains the stat events, turns objectives into points and
 * fills the labels. Update then acts as a small state machine over the `started`, `ready`,
 * `revealStarted` and `introDone` flags, starting one coroutine per phase. `countedPoints` links
 * the two halves, since it decides whether there is a track reveal to wait for. Leaving and
 * quitting both pass through the UI manager's transition check.
 */
#include "Game/UI/Panels/Results/RunResultsPanel.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/UI/Manager/ConfirmDialog.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/Sprites/KiteAtlas.h"
#include "Game/Progression/Ranks/RankReward.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Stats/StatEvent.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/Guidance/GuidePanels.h"
#include "Game/UI/Panels/Results/CharacterTrackPanel.h"
#include "Game/UI/Panels/Results/RewardCard.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Game/UI/Panels/Stats/StatLine.h"
#include "Game/UI/Screens/RatePromptPanel.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Events/KiteEventSystem.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// Turns an instance that fails the Obj check into a plain null, so callers need only test the
// pointer.
UiManager* LiveUi()
{
    UiManager* ui = UiManager::get_Instance();
    return Obj<UiManager>(ui) ? ui : nullptr;
}

void SetText(UILabel* label, const std::string& text)
{
    if (Obj<UILabel>(label))
        label->SetText(NewString(text.c_str()));
}

std::string Localised(const char* key)
{
    return MenuSupport::Utf8(Localization::Get(NewString(key)));
}

// The localised singular or plural form ("<key>_one" / "<key>_many"), with
// {0} replaced by the count.
std::string Counted(const char* key, int32_t count)
{
    // A count of 1 takes "_one"; 0 and everything else take "_many". With "results_runs" and 3 the
    // key is "results_runs_many", and only the first {0} in its text becomes 3.
    std::string text = Localised((std::string(key) + (count == 1 ? "_one" : "_many")).c_str());
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(count));
    return text;
}

// An unknown stat reads as 0, so callers cannot tell it from a stored 0 and treat both as nothing
// recorded.
int32_t StatOrZero(const char* name, int32_t category)
{
    System::String* id = NewString(name);
    return ProgressTracker::HasStat(id) ? ProgressTracker::GetStatValue(id, category, -1) : 0;
}

} // namespace

void RunResultsPanel::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    readyDelay = 0.3f;
    introDelay = 0.5f;
    // The lists are made here because the stat-event and track-point steps add to them without a
    // null check.
    unlockedItems = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    firstBadgeDelay = 0.4f;
    secondBadgeDelay = 0.4f;
    character = 0;
    newRewards = Nuvra::Vorpex::New<System::Collections::Generic::List<RankReward*>>();
    gainedLevels = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
}

void RunResultsPanel::Start()
{
    Setup();
}

// The order matters: the track panel gets its character first, then points are added, then the
// statistics are read.
void RunResultsPanel::Setup()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    difficulty = Obj<GameFlowController>(flow) ? flow->get_Difficulty() : 0;
    character = AchievementManager::CurrentCharacter();
    if (UiManager* ui = LiveUi())
        ui->FadeScreen(true, true);
    // ShowContinue takes an active control as already offered, so it has to start hidden.
    MenuSupport::SetActive(continueControl, false);
    MenuSupport::SetActive(maximumPointsNote, false);
    // A card assigned in the scene wins over the prefab. If neither yields one, the intro still
    // runs, with CardRoutine playing just its sound.
    if (!Obj<RewardCard>(rewardCard) && Obj<NuvraEngine::GameObject>(rewardCardPrefab))
        if (NuvraEngine::GameObject* made = Kite::KiteTools::AddChild(get_gameObject(), rewardCardPrefab))
            rewardCard = made->GetComponent<RewardCard>();
    MenuSupport::SetActiveIfAny(firstBadge, false);
    MenuSupport::SetActiveIfAny(secondBadge, false);
    if (Obj<CharacterTrackPanel>(trackPanel))
    {
        // This happens before ProcessTrackPoints, so the panel is set up while the shown rank is
        // still the one from before this run. The cap test here sees the old points too, which is
        // why Update repeats it after the reveal.
        trackPanel->AttachToResults(this);
        trackPanel->ShowCharacter(character, false, false);
        if (trackPanel->get_Points() >= CharacterTrackPanel::kShownPointsCap)
            MenuSupport::SetActive(maximumPointsNote, true);
    }
    ProcessStatEvents();
    ProcessTrackPoints();
    // Called ahead of ShowRunStatistics, which reads the run time stat.
    if (Obj<GameFlowController>(flow))
        flow->KeepRunTime();
    ShowRunStatistics();
}

// Empties the tracker's queue into the fields IntroRoutine reads. With several level events the
// last value stays, while each item event adds an entry and so a card of its own, duplicates
// included.
void RunResultsPanel::ProcessStatEvents()
{
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    if (!Obj<ProgressTracker>(tracker))
        return;
    // Item values wrap into 0 to 4: 7 gives 2, and -1 gives (-1 + 5) % 5 = 4.
    while (StatEvent* statEvent = tracker->TakeStatEvent())
    {
        const std::string key = statEvent->key != nullptr ? MenuSupport::Utf8(statEvent->key) : "";
        if (key == StatEvent::kLevelKey)
            unlockedLevel = statEvent->value;
        else if (key == StatEvent::kSpecialKey)
            specialUnlock = true;
        else if (key == StatEvent::kItemKey)
            // Kept within the item kinds, a negative value too.
            unlockedItems->Add(((statEvent->value % kItemKinds) + kItemKinds) % kItemKinds);
        // Events with an unknown key are released as well. Nothing may read the event after this,
        // so its key and value are taken first.
        tracker->ReleaseEvent(statEvent);
    }
}

// Adds points one objective at a time and checks the rank after each, so no level is skipped.
// Three objectives of which two earn the extra point show 3 in the runs label but leave
// `countedPoints` at 5.
void RunResultsPanel::ProcessTrackPoints()
{
    AchievementManager* ranks = AchievementManager::get_Instance();
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    auto* events = Obj<ProgressTracker>(tracker) ? tracker->completedObjectives : nullptr;
    countedPoints = events != nullptr ? events->GetCount() : 0;
    int32_t oldLevel = AchievementManager::GetShownRank(character);
    // Decided once from the starting level: a hard run that begins at level 9 keeps asking for the
    // bonus even if it passes level 10 on the way.
    const bool bonus = oldLevel < kBonusLevelCount && difficulty == 2;
    int32_t extra = 0;
    if (events != nullptr && Obj<AchievementManager>(ranks))
    {
        const int32_t count = events->GetCount();
        // The count is saved before the list is emptied, and emptying it keeps a second call from
        // paying for the same objectives again.
        events->Clear();
        for (int32_t event = 0; event < count; ++event)
        {
            if (ranks->AddShownPoints(bonus))
                ++extra;
            // Going from level 4 to 6 runs the loop twice: first reward index 4 with old level 4
            // saved, then reward index 5 with old level 5 saved.
            const int32_t level = AchievementManager::GetShownRank(character);
            // Each level passed on the way counts with its own reward.
            while (level > oldLevel)
            {
                ++oldLevel;
                System::ArrayOf<RankReward*>* rewards = ranks->RewardsOf(character);
                const int32_t index = oldLevel - 1;
                // A level without a reward still adds a null, which keeps `newRewards` and
                // `gainedLevels` the same length and in step.
                newRewards->Add(rewards != nullptr && index >= 0 && index < rewards->GetLength() ? (*rewards)[index]
                                                                                                 : nullptr);
                gainedLevels->Add(oldLevel - 1);
                SaveStore::SetInt(
                    NewString((std::string(kLevelSaveKeyPrefix) + std::to_string(character) + "_" +
                               std::to_string(oldLevel - 1))
                                  .c_str()),
                    1, false);
            }
        }
    }
    else if (events != nullptr)
        events->Clear();
    // Uses the rank after the new points; without a manager, -1 makes ShowRemaining hide the
    // label.
    ShowRemaining(Obj<AchievementManager>(ranks) ? ranks->RemainingFor(character, AchievementManager::GetShownRank(character))
                                                 : -1);
    // Written before the extra points are added, so this label counts objectives and not points.
    // The rewards label likewise counts levels that have no reward.
    SetText(runsLabel, Counted("results_runs", countedPoints));
    SetText(rewardsLabel, Counted("results_rewards", newRewards->GetCount()));
    countedPoints += extra;
    // Rewards are applied only after all points are in; a null entry is logged and passed over so
    // the later ones are still granted.
    for (int32_t index = 0; index < newRewards->GetCount(); ++index)
    {
        RankReward* reward = (*newRewards)[index];
        if (!Obj<RankReward>(reward))
        {
            NuvraEngine::Debug::Log(NewString(kMissingRewardLog));
            continue;
        }
        reward->Apply(true);
    }
    NuvraEngine::Debug::Log(NewString(("Run results: " + std::to_string(countedPoints) + " points, " +
                                       std::to_string(newRewards->GetCount()) + " rewards")
                                          .c_str()));
}

void RunResultsPanel::ShowRemaining(int32_t remaining)
{
    if (!Obj<UILabel>(remainingLabel))
        return;
    // Zero and negative values both hide the label's whole object, leaving its old text untouched.
    const bool shown = remaining >= 1;
    MenuSupport::SetActive(remainingLabel->get_gameObject(), shown);
    if (shown)
        SetText(remainingLabel, Counted("results_remaining", remaining));
}

System::String* RunResultsPanel::BestTimeText(int64_t ms)
{
    return NewString(
        StatLine::RecordText(ms, Localised(StatLine::kSeparatorKey), Localised(StatLine::kNoTimeKey)).c_str());
}

void RunResultsPanel::ShowRunStatistics()
{
    SetText(firstValueLabel, std::to_string(StatOrZero("kills", 1)));
    // Difficulty 2 keeps its record in a stat of its own. A stored 0 means no record and is
    // swapped for the marker value before formatting.
    const int32_t best = StatOrZero(difficulty == 2 ? StatLine::kSecondRecordStat : StatLine::kFirstRecordStat, 0);
    if (Obj<UILabel>(bestTimeLabel))
        bestTimeLabel->SetText(BestTimeText(best == 0 ? StatLine::kNoRecordMs : best));
    const int32_t runTime = StatOrZero(GameFlowController::kRunTimeStat, 1);
    // A run time of 0 or less shows the "no time" text instead of a formatted zero.
    SetText(runTimeLabel, runTime > 0 ? StatLine::FormatPlayTime(runTime, Localised(StatLine::kSeparatorKey))
                                      : Localised(StatLine::kNoTimeKey));
}

// Plays the unlock cards strictly one after another, then fades the screen in and sets `ready`,
// which lets Update go on. Only a level value of exactly 2 has a card; other values pass silently.
// The opening delay applies to level and special cards, so item cards alone start at once.
Nuvra::Vorpex::ManagedEnumerator RunResultsPanel::IntroRoutine()
{
    if (unlockedLevel == 2 || specialUnlock)
        co_yield StartCoroutine(WaitUnscaled(introDelay));
    // The gap after each card is borrowed from the track panel and drops to 0 without one.
    const float slotEnd = Obj<CharacterTrackPanel>(trackPanel) ? trackPanel->slotEndDelay : 0.0f;
    if (unlockedLevel == 2)
    {
        co_yield StartCoroutine(CardRoutine(NewString(Localised(kLevelCardKey).c_str()),
                                            NewString(Localised(kCardCaptionKey).c_str())));
        co_yield StartCoroutine(WaitUnscaled(slotEnd));
    }
    if (specialUnlock)
    {
        co_yield StartCoroutine(CardRoutine(NewString(Localised(kSpecialCardKey).c_str()),
                                            NewString(Localised(kCardCaptionKey).c_str())));
        co_yield StartCoroutine(WaitUnscaled(slotEnd));
    }
    for (int32_t at = 0; at < unlockedItems->GetCount(); ++at)
    {
        // The text depends on both character and item: character 1 with item 3 looks up
        // "results_card_item_1_3".
        const std::string key =
            std::string(kItemCardPrefix) + std::to_string(character) + "_" + std::to_string((*unlockedItems)[at]);
        co_yield StartCoroutine(
            CardRoutine(NewString(Localised(key.c_str()).c_str()), NewString(Localised(kItemCaptionKey).c_str())));
        co_yield StartCoroutine(WaitUnscaled(slotEnd));
    }
    // With no points there is no reveal to wait for, so continue appears already. Continue() still
    // ignores presses until Update sets `introDone`, and the later ShowContinue call finds the
    // control active and returns.
    if (countedPoints <= 0)
        ShowContinue();
    if (UiManager* ui = LiveUi())
        ui->FadeScreenTimed(false, 2.0f);
    co_yield StartCoroutine(WaitUnscaled(readyDelay));
    ready = true;
}

// Ends right after Hide without waiting for the reverse tween; the caller's following wait leaves
// room for it.
Nuvra::Vorpex::ManagedEnumerator RunResultsPanel::CardRoutine(System::String* title, System::String* caption)
{
    MenuSupport::PlaySound(kCardSound);
    // Ending early rather than failing lets IntroRoutine carry on to the fade and the continue
    // button.
    if (!Obj<RewardCard>(rewardCard))
        co_return;
    rewardCard->Show(nullptr, title, caption, cardAtlas, NewString(kCardSprite));
    rewardCard->Play();
    NuvraEngine::Debug::Log(NewString(("Run results: card " + MenuSupport::Utf8(title)).c_str()));
    co_yield StartCoroutine(WaitUnscaled(rewardCard->get_DisplayDuration()));
    rewardCard->Hide();
}

void RunResultsPanel::Update()
{
    // `started` is set before the coroutine starts, so the intro runs once; the next branch then
    // idles until it sets `ready`.
    if (!started && !ready)
    {
        started = true;
        if (UiManager* ui = LiveUi())
            ui->FadeScreen(true, true);
        StartCoroutine(IntroRoutine());
        return;
    }
    if (!ready || introDone)
        return;
    const bool hasTrack = Obj<CharacterTrackPanel>(trackPanel) ? true : false;
    // Without a track panel there is nothing to reveal, so the phase closes at once and the record
    // badges follow.
    if (!hasTrack)
    {
        introDone = true;
        recordsStarted = true;
        StartCoroutine(RecordsRoutine());
        return;
    }
    // `revealStarted` keeps later frames from starting a second reveal; they fall through and poll
    // get_RevealDone until it turns true.
    if (countedPoints > 0 && !revealStarted && !trackPanel->get_RevealDone())
    {
        revealStarted = true;
        StartCoroutine(trackPanel->PlayRevealSequence(rewardCard));
        return;
    }
    // With no points the panel is told it is finished instead of playing. The test below asks
    // again, so the phase can end in this same frame.
    if (countedPoints <= 0 && !trackPanel->get_RevealDone())
        trackPanel->MarkDone();
    if (trackPanel->get_RevealDone())
    {
        // The points count as shown from here on, so get_CountedPoints returns 0 after the reveal.
        countedPoints = 0;
        introDone = true;
        // Checked again because this run's points may have reached the cap since Setup looked.
        if (trackPanel->get_Points() >= CharacterTrackPanel::kShownPointsCap)
            MenuSupport::SetActive(maximumPointsNote, true);
        if (!recordsStarted)
        {
            recordsStarted = true;
            StartCoroutine(RecordsRoutine());
        }
    }
}

// Both waits run whether or not a badge is due, so with the defaults continue comes after about
// 0.8 seconds even when no record was set.
Nuvra::Vorpex::ManagedEnumerator RunResultsPanel::RecordsRoutine()
{
    co_yield StartCoroutine(WaitUnscaled(firstBadgeDelay));
    ScoreKeeper* keeper = ScoreKeeper::get_Instance();
    if (Obj<ScoreKeeper>(keeper) && keeper->newBest)
        ShowBadge(firstBadge, firstValueLabel);
    co_yield StartCoroutine(WaitUnscaled(secondBadgeDelay));
    // Only the last floor of a run sets a best time.
    if (StatOrZero(kNewBestTimeStat, 1) > 0)
        ShowBadge(secondBadge, bestTimeLabel);
    ShowContinue();
}

void RunResultsPanel::ShowBadge(NuvraEngine::GameObject* badge, UILabel* label)
{
    // A missing badge skips its sound and the label colour too.
    if (!Obj<NuvraEngine::GameObject>(badge))
        return;
    badge->SetActive(true);
    GameAudioManager::PlaySound(NewString(kBadgeSound));
    // The label takes on the badge's own colour, which marks the value the record belongs to;
    // either part may be absent.
    if (Kite::ToolkitWidget* colour = badge->GetComponent<Kite::ToolkitWidget>();
        Obj<Kite::ToolkitWidget>(colour) && Obj<UILabel>(label))
        label->set_Color(colour->get_Color());
    NuvraEngine::Debug::Log(NewString(("Run results: badge " + MenuSupport::Utf8(badge->get_name()) + " shown").c_str()));
}

void RunResultsPanel::ShowContinue()
{
    // Can be reached from both the intro and RecordsRoutine. Returning when the control is already
    // active keeps the second call from moving the selection again.
    if (Obj<NuvraEngine::GameObject>(continueControl) && continueControl->get_activeSelf())
        return;
    MenuSupport::SetActive(continueControl, true);
    // Whatever the run had selected is gone or hidden: the keys and the
    // pad press continue from here on.
    if (Obj<NuvraEngine::GameObject>(continueButton))
        Kite::GetKiteEventSystem().SetSelectedObject(continueButton, Kite::KiteControlScheme::Controller);
    NuvraEngine::Debug::Log(NewString(kContinuePromptLog));
}

void RunResultsPanel::UpdateNewRewardsLabel()
{
    // Counts gained levels, including those whose reward entry is null.
    if (newRewards->GetCount() > 0)
        MenuSupport::SetActive(maximumPointsNote, true);
}

void RunResultsPanel::Continue()
{
    // Tested before the transition is requested, so an ignored press does not start one.
    if (leaving || !introDone)
        return;
    UiManager* ui = LiveUi();
    if (ui == nullptr || !ui->TryStartScreenTransition(-1.0f))
        return;
    // The rate prompt, when it is due, comes first; its closing leaves.
    auto* leave = static_cast<RatePromptClosed*>(Nuvra::Vorpex::NewDelegate(
        RatePromptClosed::VorpexClass(), this,
        VorpexClass()->FindMethod("LeaveNow", 0, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    // When the prompt opens, this method must not leave as well: the delegate calls LeaveNow once
    // the prompt closes. `leaving` stays false until then.
    if (ui->TryShowPromptPanel(leave))
    {
        NuvraEngine::Debug::Log(NewString("Run results: the rate prompt first"));
        return;
    }
    LeaveNow();
}

void RunResultsPanel::LeaveNow()
{
    // Set before the flow controller is called, so further Continue and AskQuit presses are
    // ignored.
    leaving = true;
    NuvraEngine::Debug::Log(NewString("Run results: back to the menu"));
    if (GameFlowController* flow = GameFlowController::get_Instance(); Obj<GameFlowController>(flow))
        flow->ReturnToMainMenu();
}

void RunResultsPanel::AskQuit()
{
    UiManager* ui = LiveUi();
    // Unlike Continue, this does not wait for `introDone`, so quitting can be asked during the
    // intro. The transition is requested last, once the other conditions hold.
    if (leaving || ui == nullptr || !ui->TryStartScreenTransition(-1.0f))
        return;
    MenuSupport::PlaySound(MenuNames::kSelectSound);
    Kite::ToolkitPanel* popup = ui->GetOrCreatePanel(NewString(kConfirmPanel));
    ConfirmDialog* dialog = Obj<Kite::ToolkitPanel>(popup) ? popup->get_gameObject()->GetComponent<ConfirmDialog>() : nullptr;
    if (!Obj<ConfirmDialog>(dialog))
    {
        // Without its popup the question cannot be asked: quitting stays a
        // click away rather than never.
        NuvraEngine::Debug::LogError(NewString("Run results: the quit confirmation cannot be opened"));
        return;
    }
    if (Obj<UILabel>(dialog->messageLabel))
        dialog->messageLabel->SetText(Localization::Get(NewString(kQuitQuestionKey)));
    // The handlers are bound by method name, so ConfirmQuit and CancelQuit must keep names that
    // match these strings and their registration.
    if (Obj<Kite::KiteButton>(dialog->yesButton))
        Kite::EventDelegate::Add(dialog->yesButton->onClick, this, NewString("ConfirmQuit"), false);
    if (Obj<Kite::KiteButton>(dialog->noButton))
        Kite::EventDelegate::Add(dialog->noButton->onClick, this, NewString("CancelQuit"), false);
    NuvraEngine::Debug::Log(NewString("Run results: quit asked"));
}

void RunResultsPanel::ConfirmQuit()
{
    UiManager* ui = LiveUi();
    // The answer needs a transition of its own; if it is refused, the press does nothing and the
    // question stays open.
    if (ui == nullptr || !ui->TryStartScreenTransition(-1.0f))
        return;
    MenuSupport::PlaySound(MenuNames::kConfirmSound);
    NuvraEngine::Debug::Log(NewString("Run results: quit confirmed"));
    QuitGame();
}

void RunResultsPanel::CancelQuit()
{
    UiManager* ui = LiveUi();
    if (ui == nullptr || !ui->TryStartScreenTransition(-1.0f))
        return;
    MenuSupport::PlaySound(MenuNames::kBackSound);
    // Removes the popup under the same name AskQuit opened it with. `leaving` was never set, so
    // the panel's buttons work as before.
    ui->DestroyPanel(NewString(kConfirmPanel), 1);
    NuvraEngine::Debug::Log(NewString("Run results: quit cancelled"));
}

// Static because it needs only the flow controller; without a live one it does nothing.
void RunResultsPanel::QuitGame()
{
    if (GameFlowController* flow = GameFlowController::get_Instance(); Obj<GameFlowController>(flow))
        flow->QuitGame();
}
} // namespace Game

// Lists the serialized fields and the methods reached by name; the run's state fields are left
// out.
VORPEX_BEGIN_CLASS(Game::RunResultsPanel, "Game", "RunResultsPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(readyDelay, kFieldPublic)
    VORPEX_FIELD(introDelay, kFieldPublic)
    VORPEX_FIELD(cardAtlas, kFieldPublic)
    VORPEX_FIELD(trackPanel, kFieldPublic)
    VORPEX_FIELD(rewardCard, kFieldPublic)
    VORPEX_FIELD(rewardCardPrefab, kFieldPublic)
    VORPEX_FIELD(continueControl, kFieldPublic)
    VORPEX_FIELD(continueButton, kFieldPublic)
    VORPEX_FIELD(maximumPointsNote, kFieldPublic)
    VORPEX_FIELD(runsLabel, kFieldPublic)
    VORPEX_FIELD(rewardsLabel, kFieldPublic)
    VORPEX_FIELD(remainingLabel, kFieldPublic)
    VORPEX_FIELD(firstValueLabel, kFieldPublic)
    VORPEX_FIELD(bestTimeLabel, kFieldPublic)
    VORPEX_FIELD(runTimeLabel, kFieldPublic)
    VORPEX_FIELD(firstBadge, kFieldPublic)
    VORPEX_FIELD(secondBadge, kFieldPublic)
    VORPEX_FIELD(firstBadgeDelay, kFieldPublic)
    VORPEX_FIELD(secondBadgeDelay, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Continue)
    VORPEX_METHOD(LeaveNow)
    VORPEX_METHOD(AskQuit)
    VORPEX_METHOD(ConfirmQuit)
    VORPEX_METHOD(CancelQuit)
    VORPEX_METHOD(ProcessStatEvents)
VORPEX_END_CLASS()
