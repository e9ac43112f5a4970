#pragma once
// ProgressTracker: the game's named integer statistics. Each statistic is
// declared by a definition in the tracker's list and lives in one or more
// of four categories with different lifespans (lifetime, run, room, floor);
// gameplay code adds to or sets a statistic by id from anywhere, and the
// goals and objectives watching it are evaluated on every change and once
// more when its category ends. Lifetime values are kept in the save store;
// run and floor values travel in the run snapshot. The tracker also keeps
// the first-launch date, the play times and the leveled upgrades seen.
//
//   ProgressTracker::AddToStat(NewString("kills"), 1);          // every category holding it
//   ProgressTracker::GetStatValue(NewString("kills"), 1, -1);   // the run's count
//   tracker->ResetCategory(3);                                  // a new floor
//
// The static members answer through the progression services, so the rest
// of the game (and its tests' fakes) reach the tracker one way; the game's
// service answers from the live tracker. Without one, reads give 0 and
// writes are ignored.

#include "Game/Progression/SaveStore.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class AchievementGoal;
class LeveledUpgrade;
class ProgressGoal;
class ProgressStat;
class ProgressStatDefinition;
class RunSnapshot;
class StatEvent;
template <class K, class V>
class OrderedMap;

// (int event id), no result: a progress event the game raised, heard by
// the achievements and objectives that wait for it.
class ProgressEvent : public System::MulticastDelegate
{
    VORPEX_CLASS(ProgressEvent, System::MulticastDelegate)
public:
    void Invoke(int32_t eventId);
};

class ProgressTracker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ProgressTracker, NuvraEngine::ScriptBehaviour)
public:
    template <class T>
    using List = System::Collections::Generic::List<T>;
    using StatMap = OrderedMap<System::String*, ProgressStat*>;
    using CategoryMap = OrderedMap<int32_t, StatMap*>;
    using TextList = List<System::String*>;

    void ManagedConstructor() override;
    void Awake();
    void OnDestroy();
    static ProgressTracker* get_Instance();

    // --- Through the progression services (the game core's members) ---------------------
    static int32_t GetStatValue(System::String* statistic, int32_t category, int32_t character)
    {
        return GetProgressionServices().GetStatValue(statistic, category, character);
    }
    // The per-run state of the objectives, refreshed when a run is set up.
    static void RefreshRunState() { GetProgressionServices().RefreshTrackerState(); }
    static void SetCharacterStat(System::String* statistic, int32_t character, int32_t value)
    {
        GetProgressionServices().SetCharacterStat(statistic, character, value);
    }

    // --- On the live tracker (ignored without one) --------------------------------------
    static void AddToStat(System::String* statistic, int32_t amount);
    // The same walk under the name the interface's callers use.
    static void AddToStatInAllCategories(System::String* statistic, int32_t amount) { AddToStat(statistic, amount); }
    // Mode 0 set, 1 keep the larger, any other keep the smaller; for the
    // selected character.
    static void SetStat(System::String* statistic, int32_t value, int32_t mode);
    // Category 0 only, for the given character.
    static void SetCharacterStat(System::String* statistic, int32_t value, int32_t character, int32_t mode);
    // Appended to the completed objectives once.
    static void AddCompletedObjective(ProgressGoal* objective);
    // Whether any category keeps the statistic; asks without the error a
    // read of a missing one logs.
    static bool HasStat(System::String* statistic) { return GetProgressionServices().HasStat(statistic); }
    // Tells the event's listeners of the live tracker (event 1: an arena
    // fight was won).
    static void RaiseEvent(int32_t eventId);
    void add_EventRaised(ProgressEvent* handler);
    void remove_EventRaised(ProgressEvent* handler);

    // The progression services' answers (the save store installs them).
    static int32_t ReadStatValue(System::String* statistic, int32_t category, int32_t character);
    static bool ReadHasStat(System::String* statistic);
    static void ResetRunState();
    static void WriteCharacterStat(System::String* statistic, int32_t character, int32_t value);

    // --- Categories ---------------------------------------------------------------------
    void ResetCategory(int32_t category);
    void EndCategory(int32_t category);
    void AttachGoals(int32_t category);
    void AttachObjectives(int32_t category);
    void SetCurrentSlotStat();
    // The category's dictionary (null for a category outside 0-3).
    StatMap* GetCategory(int32_t category);

    // --- Start-up, snapshot, play time ---------------------------------------------------
    void Load();
    void CaptureToSnapshot(RunSnapshot* snapshot);
    void RestoreFromSnapshot(int32_t category);
    // Expanded ids of the category's definitions not left out of snapshots.
    TextList* GetRunStatIds(int32_t category);
    // Their ids unexpanded.
    TextList* GetDefinitionIds(int32_t category);
    bool IsKnownStat(System::String* statistic);
    void AddPlayTime(float seconds);
    float DaysSinceFirstLaunch();
    void SaveGoals();
    void ResetObjectivesForRun();
    void RefreshGoalPresenters();
    void IncrementCounter();

    // --- Leveled upgrades ----------------------------------------------------------------
    void LoadSeenEntries();
    void LoadLevel3Entries();
    void SaveSeenEntries();
    void SaveLevel3Entries();
    void RecordLeveledUpgrade(LeveledUpgrade* entry);

    List<ProgressStatDefinition*>* definitions;
    List<AchievementGoal*>* goals;
    List<AchievementGoal*>* completedGoals;
    // --- Stat events: left by the run for its results screen -------------------------------
    void QueueStatEvent(System::String* key, int32_t value);
    // The oldest queued event, null when none is left.
    StatEvent* TakeStatEvent();
    // A taken event, back for reuse.
    void ReleaseEvent(StatEvent* statEvent);
    int32_t get_StatEventCount();

    List<ProgressGoal*>* completedObjectives;
    List<ProgressGoal*>* secondObjectives;
    List<ProgressGoal*>* objectives;
    TextList* strings;
    // Local seconds since 1970 (the first-launch date).
    int64_t firstLaunch;
    float totalPlayTime;
    OrderedMap<int32_t, float>* characterPlayTime;
    int64_t runMarker;
    int32_t counter;
    TextList* seenEntries;
    TextList* level3Entries;
    bool floorRestored;
    bool runRestored;
    TextList* runList;
    CategoryMap* categories;
    ProgressEvent* EventRaised;
    List<StatEvent*>* statEvents;
    List<StatEvent*>* freeStatEvents;
    int32_t statEventHead;
    int32_t freeStatEventCount;

private:
    void ReadFirstLaunch();
    void CreateCategories();
    void SetStatInAll(System::String* statistic, int32_t value, int32_t mode, int32_t character);
    void AddInAll(System::String* statistic, int32_t amount);
    void ReadEntryList(const char* key, TextList*& list);
    void WriteEntryList(const char* key, TextList* list);
    void SetEntryCounts(bool seen, bool level3);
    static ProgressTracker* Live();

    static inline ProgressTracker* Instance = nullptr;
};
} // namespace Game
