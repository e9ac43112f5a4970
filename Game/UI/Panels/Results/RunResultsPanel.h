#pragma once
// RunResultsPanel: the script of the end panel that opens when a run ends.
// It turns the objectives completed in the run into track points (each one
// point, two on the hard difficulty below the bonus level), grants the
// rewards of the levels reached, shows the run's statistics and best time,
// hosts the character's reward track and plays its reveal, and then offers
// continue (back to the menu) and quit.
//
// The intro shows a card for each unlock the run left in the tracker's
// stat-event queue (a level, a special, items) before the screen fades in.
//
// Phases: set-up -> intro (cards, fade) -> ready -> track reveal -> record badges
// -> continue. Quit asks first through the confirm panel.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KiteAtlas;
}

namespace Game
{
class CharacterTrackPanel;
class ProgressGoal;
class RankReward;
class RewardCard;
class UILabel;

class RunResultsPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RunResultsPanel, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kContinuePromptLog = "Run results: continue shown";
    static constexpr const char* kMissingRewardLog = "Run results: a reached level has no reward";
    static constexpr const char* kLevelSaveKeyPrefix = "trackLevel_";
    static constexpr const char* kConfirmPanel = "Confirm";
    static constexpr const char* kQuitQuestionKey = "results_quit_question";
    static constexpr const char* kBadgeSound = "ui_unlock1";
    static constexpr const char* kCardSound = "ui_unlock1";
    static constexpr const char* kCardSprite = "SlotReached";
    static constexpr const char* kLevelCardKey = "results_card_level";
    static constexpr const char* kSpecialCardKey = "results_card_special";
    static constexpr const char* kCardCaptionKey = "results_card_caption";
    static constexpr const char* kItemCardPrefix = "results_card_item_";
    static constexpr const char* kItemCaptionKey = "results_card_item_caption";
    static constexpr int32_t kItemKinds = 5;
    // Set by the last floor when the run beat the best time (run category).
    static constexpr const char* kNewBestTimeStat = "newBestRunTime";
    // Below this level a hard run earns two points an objective.
    static constexpr int32_t kBonusLevelCount = 10;

    void ManagedConstructor() override;
    void Start();
    void Update();

    // Track points from the run's completed objectives: returns the levels
    // gained (each old level once), with their rewards in newRewards.
    void ProcessTrackPoints();
    // Takes the tracker's stat events: a level, a special or an item unlock.
    void ProcessStatEvents();
    void ShowRunStatistics();
    void ShowRemaining(int32_t remaining);
    // Called by the track panel at its last reveal.
    void UpdateNewRewardsLabel();
    Nuvra::Vorpex::ManagedEnumerator IntroRoutine();
    // One intro card: shown, played for its display time, hidden.
    Nuvra::Vorpex::ManagedEnumerator CardRoutine(System::String* title, System::String* caption);

    // Buttons.
    void Continue();
    void LeaveNow();
    // Opens the confirmation; its yes quits, its no closes it.
    void AskQuit();
    void ConfirmQuit();
    void CancelQuit();
    static void QuitGame();
    // After the track: the badges of the records this run set, one after
    // the other, then continue.
    Nuvra::Vorpex::ManagedEnumerator RecordsRoutine();

    // The best time label's text for a stored best time.
    static System::String* BestTimeText(int64_t ms);

    bool get_Ready() { return ready; }
    int32_t get_CountedPoints() { return countedPoints; }

    // Serialized.
    float readyDelay;
    // Before the first intro card.
    float introDelay;
    Kite::KiteAtlas* cardAtlas;
    CharacterTrackPanel* trackPanel;
    RewardCard* rewardCard;
    // Made under the panel at set-up when no card is given.
    NuvraEngine::GameObject* rewardCardPrefab;
    NuvraEngine::GameObject* continueControl;
    NuvraEngine::GameObject* continueButton;
    NuvraEngine::GameObject* maximumPointsNote;
    UILabel* runsLabel;
    UILabel* rewardsLabel;
    UILabel* remainingLabel;
    UILabel* firstValueLabel;
    UILabel* bestTimeLabel;
    UILabel* runTimeLabel;
    NuvraEngine::GameObject* firstBadge;
    NuvraEngine::GameObject* secondBadge;
    float firstBadgeDelay;
    float secondBadgeDelay;
    // State.
    System::Collections::Generic::List<RankReward*>* newRewards;
    System::Collections::Generic::List<int32_t>* gainedLevels;
    int32_t character;
    int32_t difficulty;
    int32_t countedPoints;
    // From the stat events: 2 shows the level card.
    int32_t unlockedLevel;
    bool specialUnlock;
    System::Collections::Generic::List<int32_t>* unlockedItems;
    bool started;
    bool ready;
    bool introDone;
    bool revealStarted;
    bool leaving;
    bool recordsStarted;

private:
    void Setup();
    void ShowContinue();
    void ShowBadge(NuvraEngine::GameObject* badge, UILabel* label);
};
} // namespace Game
