#pragma once
// AchievementManager: the meta progression of each playable character. It
// keeps the objective points every character earned, the rank those points
// reach over `rankThresholds` and a shown copy of both for the results and
// objectives screens; saves points and ranks as one JSON object through the
// save store; re-applies the rewards of the reached ranks at every run start
// (the catalogue's `RankReward` assets) and reports the newly reached ones.
// It also spawns the player characters and runs the run-end sequence.
//
//   AchievementManager* ranks = AchievementManager::get_Instance();
//   ranks->AddObjectivePoints(hard);        // saved at once
//   player->StartCoroutine(ranks->RunEndSequence(player, true));
//
// The static forwarders below answer through the achievement services,
// which the ranks install at class registration (tests may fake them).

#include "Game/Progression/SaveStore.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Coroutine;
class GameObject;
}

namespace Game
{
class CounterRecord;
class RankReward;
class TrackRewardTable;
class RunSnapshot;

// What goals and the tracker ask of the achievement manager: completions
// recorded per character, the first rank counter and the points and rank
// shown for a character. Null answers until the ranks are built.
class AchievementServices
{
public:
    virtual ~AchievementServices() = default;
    virtual void RecordGoalCompletion(int32_t, bool) {}
    virtual int32_t GetGoalCompletionCount(int32_t) { return 0; }
    // The first entry of the first per-character counter list.
    virtual int32_t GetFirstRankCounter() { return 0; }
    virtual int32_t GetShownPoints(int32_t) { return 0; }
    virtual int32_t GetShownRank(int32_t) { return 0; }

    // --- What the objectives panel reads of the current character's ranks:
    // the shown (objective) rank, the live points and the reward rank, the
    // two thresholds, the next reward (null: none) with its kind text and
    // id text, the points still missing for a reward rank, the count of
    // track rewards, and the points a resumed run brings back.
    virtual int32_t GetObjectiveRank() { return 0; }
    virtual int32_t GetObjectivePoints() { return 0; }
    virtual int32_t GetRewardRank() { return 0; }
    virtual int32_t GetRankThreshold() { return 10; }
    virtual int32_t GetPointsThreshold() { return 18; }
    virtual System::Object* GetNextReward() { return nullptr; }
    virtual System::String* GetRewardKindText(System::Object*) { return nullptr; }
    virtual System::String* GetRewardIdText(System::Object*) { return nullptr; }
    virtual int32_t GetRemaining(int32_t, int32_t) { return 0; }
    virtual int32_t CountTrackRewards(int32_t) { return 0; }
    virtual void RestoreObjectivePoints(RunSnapshot*) {}
};
AchievementServices& GetAchievementServices();
AchievementServices* SetAchievementServices(AchievementServices* services);

class AchievementManager : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AchievementManager, NuvraEngine::ScriptBehaviour)
public:
    using IntList = System::Collections::Generic::List<int32_t>;
    using BoolList = System::Collections::Generic::List<bool>;
    // The playable characters whose ranks are kept.
    static constexpr int32_t kCharacterCount = 4;
    // The points a debug rank beyond the last threshold sets.
    static constexpr int32_t kBeyondLastRankPoints = 30;

    void ManagedConstructor() override;
    // The first instance becomes the singleton, survives scene loads and
    // makes its reward catalogue; a later one destroys its own object.
    void Awake();
    static AchievementManager* get_Instance();
    // Whether the upgrade station's section k (0..2) showed its first-visit
    // intro; kept for the session (the save does not hold it).
    static bool get_SectionIntroSeen0() { return sectionIntroSeen[0]; }
    static bool get_SectionIntroSeen1() { return sectionIntroSeen[1]; }
    static bool get_SectionIntroSeen2() { return sectionIntroSeen[2]; }
    static void MarkSectionIntroSeen(int32_t k)
    {
        if (k >= 0 && k < 3)
            sectionIntroSeen[k] = true;
    }
    static inline bool sectionIntroSeen[3] = {false, false, false};
    // Installs the ranks' answers of the achievement and progression
    // services (class registration).
    static void InstallServices();

    // --- Lists, save and load -----------------------------------------------------
    void InitLists();
    // The stored ranks and points (forced ranks of the console in their
    // place), then the shown copies made equal.
    void Load();
    // Only while progress is saved; forced ranks never reach the save.
    void Save();
    void CommitShownValues();

    // --- Points and ranks ---------------------------------------------------------
    // A completed objective of the current character: 2 points for a bonus
    // below the shown rank `rankThreshold`, else 1, capped at the last
    // threshold; then saved.
    void AddObjectivePoints(bool bonus);
    // The shown copy advanced as the results screen counts (no cap).
    bool AddShownPoints(bool extra);
    int32_t GetRank(int32_t character, bool reward);
    int32_t GetRewardRankOf(int32_t character) { return GetRank(character, true); }
    int32_t GetModeTwoProgress(int32_t character, bool live);
    int32_t GetTotalObjectivePoints();
    // -1 when the rank is past the last threshold, else the points missing.
    int32_t RemainingFor(int32_t character, int32_t rank);
    void SetRewardRank(int32_t character, int32_t rank);
    void SetShownRank(int32_t character, int32_t rank);
    // The current character (the registry's player), 0 without one.
    static int32_t CurrentCharacter();
    // The character's points in the live or the shown list (0 when absent
    // or while progress is not saved).
    int32_t PointsOf(int32_t character, bool live);

    // --- Developer console ----------------------------------------------------------
    void RaiseRank(int32_t character) { SetRank(character, GetRank(character, true) + 1); }
    void LowerRank(int32_t character) { SetRank(character, GetRank(character, true) - 1); }
    void SetRank(int32_t character, int32_t rank);
    // The character's unlock counter (kept in the save store, never below
    // 0), moved by the character menu's developer keys; the new value.
    static int32_t IncrementCharacterCounter(int32_t character);
    static int32_t DecrementCharacterCounter(int32_t character);

    // --- Rewards ----------------------------------------------------------------------
    // Every reward set up, then the reached ones applied, newest first; only
    // rewards reached for the first time report and store their keys.
    void ApplyRankRewards();
    RankReward* GetNextRewardOf(int32_t character);
    RankReward* GetCurrentReward();
    int32_t CountTrackRewardsOf(int32_t character);
    bool AreSkinsUnlocked(int32_t character);
    // The catalogue's list of the character (null when it has none).
    System::ArrayOf<RankReward*>* RewardsOf(int32_t character);
    // The save-store key that remembers a reached reward.
    static System::String* RewardReachedKey(int32_t character, int32_t index);

    // --- Snapshot ---------------------------------------------------------------------
    void CaptureToSnapshot(RunSnapshot* snapshot);
    // Only as many entries as both lists hold, each clamped to 0 .. the
    // last threshold: the snapshot comes from a file.
    void CopyPointsFrom(RunSnapshot* snapshot);
    void RestoreFromSnapshot();

    // --- Run end and the player's visibility ------------------------------------------
    // The run-end sequence (started on the player's host behaviour); a
    // second start while one runs is ignored.
    NuvraEngine::Coroutine* StartRunEnd(NuvraEngine::ScriptBehaviour* host, bool cameraEffect);
    Nuvra::Vorpex::ManagedEnumerator RunEndSequence(NuvraEngine::ScriptBehaviour* host, bool cameraEffect);
    // Shows or hides the player character; hiding always waits for the end
    // of the frame on the host.
    static void ApplyPlayerState(NuvraEngine::ScriptBehaviour* host, bool visible);
    Nuvra::Vorpex::ManagedEnumerator ShowPlayerRoutine(bool visible);
    bool get_RunEndRunning() { return runEndRunning; }

    // Serialized.
    IntList* rankThresholds;
    int32_t rankThreshold;
    int32_t pointsThreshold;
    NuvraEngine::GameObject* rewardCataloguePrefab;
    // Made at wake-up.
    TrackRewardTable* rewardCatalogue;
    IntList* rewardRanks;
    IntList* objectivePoints;
    IntList* shownRanks;
    IntList* shownPoints;
    BoolList* skinsUnlocked;
    bool runEndRunning;
    bool thresholdErrorLogged;

    static inline AchievementManager* Instance = nullptr;

private:
    // The last threshold; 0 (with one error log) for an empty list.
    int32_t LastThreshold();
    bool HasThresholds();
    int32_t PointsForRank(int32_t rank);
    // The rank reached from `rank` over the thresholds by `points`.
    int32_t AdvanceRank(int32_t rank, int32_t points);
    bool ListsReady() { return objectivePoints != nullptr && objectivePoints->GetCount() >= kCharacterCount; }

public:
    // One player per character prefab, entered under its character index,
    // then whatever the progression service adds.
    void SpawnPlayers(PlayerMap* players);
    void RefreshState() { GetProgressionServices().RefreshAchievementState(this); }
    // The flow's and the floors' form, answered by the progression services
    // (the visibility routine itself is the two-argument form above).
    static void ApplyPlayerState(bool apply) { GetProgressionServices().ApplyPlayerState(apply); }
    bool IsSkinSetUnlocked(int32_t characterIndex) { return GetProgressionServices().IsSkinSetUnlocked(characterIndex); }

    // The player-character prefabs of character kinds 0 to 3.
    System::ArrayOf<NuvraEngine::GameObject*>* characterPrefabs;
    // A goal completed by the character, on difficulty 2 or not.
    static void RecordGoalCompletion(int32_t character, bool hard)
    {
        GetAchievementServices().RecordGoalCompletion(character, hard);
    }
    static int32_t GetGoalCompletionCount(int32_t character)
    {
        return GetAchievementServices().GetGoalCompletionCount(character);
    }
    static int32_t GetFirstRankCounter() { return GetAchievementServices().GetFirstRankCounter(); }
    static int32_t GetShownPoints(int32_t character) { return GetAchievementServices().GetShownPoints(character); }
    static int32_t GetShownRank(int32_t character) { return GetAchievementServices().GetShownRank(character); }

    // --- Ranks and rewards as the objectives panel reads them ----------------------
    static int32_t GetObjectiveRank() { return GetAchievementServices().GetObjectiveRank(); }
    static int32_t GetObjectivePoints() { return GetAchievementServices().GetObjectivePoints(); }
    static int32_t GetRewardRank() { return GetAchievementServices().GetRewardRank(); }
    static int32_t GetRankThreshold() { return GetAchievementServices().GetRankThreshold(); }
    static int32_t GetPointsThreshold() { return GetAchievementServices().GetPointsThreshold(); }
    static System::Object* GetNextReward() { return GetAchievementServices().GetNextReward(); }
    static System::String* GetRewardKindText(System::Object* reward)
    {
        return GetAchievementServices().GetRewardKindText(reward);
    }
    static System::String* GetRewardIdText(System::Object* reward)
    {
        return GetAchievementServices().GetRewardIdText(reward);
    }
    static int32_t GetRemaining(int32_t character, int32_t rank)
    {
        return GetAchievementServices().GetRemaining(character, rank);
    }
    static int32_t CountTrackRewards(int32_t character) { return GetAchievementServices().CountTrackRewards(character); }
    static void RestoreObjectivePoints(RunSnapshot* snapshot)
    {
        GetAchievementServices().RestoreObjectivePoints(snapshot);
    }

    // --- The run's collection goal ------------------------------------------------
    // The goal's counter record (made on first use; the run result panel
    // shows it).
    CounterRecord* get_GoalCounter();
    CounterRecord* goalCounter;

    // --- The HUD badge's flag ---------------------------------------------------
    // Set once the wallet has earned currency, saved as its own object.
    bool get_BadgeFlag() { return badgeFlag; }
    void set_BadgeFlag(bool value) { badgeFlag = value; }
    bool ReadBadgeFlag();
    void SetBadgeFlag();
    void RefreshBadgeFlag() { badgeFlag = ReadBadgeFlag(); }
    bool badgeFlag;

    // --- The two-button hold ----------------------------------------------------
    // Set when the hold bar completes.
    bool holdFlag;
};
} // namespace Game
