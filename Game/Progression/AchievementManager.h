#pragma once
// The achievement manager as the game core reaches it: it creates the
// player characters and counts completed goals. Progression grows this
// class.

#include "Game/Progression/SaveStore.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class CounterRecord;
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
    // One player per character prefab, entered under its character index,
    // then whatever the progression service adds.
    void SpawnPlayers(PlayerMap* players);
    void RefreshState() { GetProgressionServices().RefreshAchievementState(this); }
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
    // Set once the wallet has earned currency; re-reading it from the save
    // arrives with the ranks, so a refresh keeps the flag as it is.
    bool get_BadgeFlag() { return badgeFlag; }
    void set_BadgeFlag(bool value) { badgeFlag = value; }
    void RefreshBadgeFlag() {}
    bool badgeFlag;
};
} // namespace Game
