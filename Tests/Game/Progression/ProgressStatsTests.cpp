// Progress statistics in the running engine: one add reaching every
// category that holds an id, set modes, reads by character, normal-mode
// statistics, unknown ids and empty categories, the snapshot both ways
// (outside entries skipped), play time, leveled upgrades, progress saving
// off, the first-launch date and the listeners a statistic evaluates.

#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/AchievementGoal.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"
#include "Game/World/Stats/StatReference.h"
#include "Platform/Vorpex/ObjectAllocation.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;

// Checks how the tracker keeps statistics by running one scenario for each subject and comparing
// its trace, and where it matters its error log. The static ProgressTracker calls change and read
// values, while the tracker object loads, resets and ends the categories: 0 is lifetime, 1 the
// run, 2 the room and 3 the floor. A category other than lifetime is empty until it is reset, so
// scenarios reset it before they add to it. The save store belongs to the ProgressWorld and
// outlives its trackers, which lets one scenario play several starts.
class ProgressStatsTests : public CoreArenaTest
{
};

// The default character -1 asks for the total over all characters.
int32_t Value(const char* id, int32_t category, int32_t character = -1)
{
    return ProgressTracker::GetStatValue(S(id), category, character);
}

void AddsSetsAndReads(GameArena&)
{
    ProgressWorld world;
    EntityRegistry::get_Instance()->set_SelectedCharacter(1);
    ProgressTracker* tracker = world.MakeTracker(true);
    // The run category has not been made yet, so the read gives 0 and logs nothing, unlike an
    // unknown id in a category that is filled.
    Trace("before the run: kills %d", Value("kills", 1));
    tracker->ResetCategory(1);
    tracker->ResetCategory(3);

    // One add, both categories.
    ProgressTracker::AddToStat(S("kills"), 2);
    Trace("kills run %d floor %d", Value("kills", 1), Value("kills", 3));

    // Lower is better starts at the largest value; mode 2 keeps the smaller.
    Trace("bestTime neutral %d", Value("bestTime", 1));
    // 40 replaces the neutral 2147483647 and 55 is refused as larger. Mode 1 keeps the larger
    // value, so 30 is refused as well and 40 stays.
    ProgressTracker::SetStat(S("bestTime"), 40, 2);
    ProgressTracker::SetStat(S("bestTime"), 55, 2);
    ProgressTracker::SetStat(S("bestTime"), 30, 1);
    Trace("bestTime after 40, 55 (mode 2), 30 (mode 1): %d", Value("bestTime", 1));

    // A run statistic read for the selected character and for another.
    Trace("kills for character 1: %d, for 2: %d; bestTime for 2: %d", Value("kills", 1, 1), Value("kills", 1, 2),
          Value("bestTime", 1, 2));

    // A per-character lifetime statistic: each character's adds and the total.
    ProgressTracker::AddToStat(S("wins"), 3);
    // Adds go to the character selected at that moment: 3 went to character 1, and the next 4 go
    // to character 2.
    EntityRegistry::get_Instance()->set_SelectedCharacter(2);
    ProgressTracker::AddToStat(S("wins"), 4);
    // The plain key stores the total, 3 + 4 = 7, and a key with the character's suffix stores that
    // character's share, 4.
    Trace("wins total %d, character 1 %d, character 2 %d, character 0 %d; stored %d and %d", Value("wins", 0, -1),
          Value("wins", 0, 1), Value("wins", 0, 2), Value("wins", 0, 0),
          SaveStore::GetInt(S("wins"), -1, false), SaveStore::GetInt(S("wins_Companion"), -1, false));

    // A variant of a group lives under id + separator + variant.
    ProgressTracker::AddToStat(S("hits_ice"), 5);
    Trace("hits_ice %d, hits_fire %d", Value("hits_ice", 1, 2), Value("hits_fire", 1, 2));

    // Normal-mode-only statistics hold still in game modes 1 and 2.
    for (int32_t mode : {1, 2, 0})
    {
        // Mode 0 comes last so that the zeros of modes 1 and 2 are seen first, and so that the
        // rest of the scenario runs in mode 0.
        GameFlowController::get_Instance()->set_GameMode(mode);
        ProgressTracker::AddToStat(S("normalOnly"), 1);
        // Mode 1 raises the value to 9 from the 1 just added; in the other game modes the add and
        // the set are both dropped.
        ProgressTracker::SetStat(S("normalOnly"), 9, 1);
        Trace("mode %d: normalOnly lifetime %d run %d", mode, Value("normalOnly", 0), Value("normalOnly", 1, 2));
    }

    // Unknown ids: a read logs and answers -1, an add or set does nothing
    // (and logs nothing); an empty category reads 0.
    ProgressTracker::AddToStat(S("nothing"), 1);
    ProgressTracker::SetStat(S("nothing"), 1, 0);
    Trace("unknown read %d; room category (empty) %d", Value("nothing", 1), Value("nothing", 2));
    // Ending the floor empties only its own category, so the run keeps its 2 kills.
    tracker->EndCategory(3);
    Trace("floor ended: kills floor %d, run %d", Value("kills", 3), Value("kills", 1));
}

TEST_F(ProgressStatsTests, OneAddReachesEveryCategoryAndReadsFollowModeCharacterAndKind)
{
    const ArenaRun run = Run(&AddsSetsAndReads);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Run statistics belong to the selected character. Asked for character 2 while 1 is selected,
    // they give the neutral value: 0 for "kills", 2147483647 for "bestTime".
    const std::vector<std::string> expected = {
        "0 before the run: kills 0",
        "0 kills run 2 floor 2",
        "0 bestTime neutral 2147483647",
        "0 bestTime after 40, 55 (mode 2), 30 (mode 1): 40",
        "0 kills for character 1: 2, for 2: 0; bestTime for 2: 2147483647",
        "0 wins total 7, character 1 3, character 2 4, character 0 0; stored 7 and 4",
        "0 hits_ice 5, hits_fire 0",
        "0 mode 1: normalOnly lifetime 0 run 0",
        "0 mode 2: normalOnly lifetime 0 run 0",
        "0 mode 0: normalOnly lifetime 9 run 9",
        "0 unknown read -1; room category (empty) 0",
        "0 floor ended: kills floor 0, run 2",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // One line only, from the read. The add and the set of the same unknown id log nothing.
    const std::vector<std::string> errors = {"0 error Progress statistic 'nothing' is not kept in category Run"};
    EXPECT_EQ(ScenarioLog(run), errors);
}

RunStatEntry* Entry(int32_t category, const char* id, int32_t value)
{
    RunStatEntry* entry = New<RunStatEntry>();
    entry->category = category;
    entry->statistic = S(id);
    entry->value = value;
    return entry;
}

void SnapshotBothWays(GameArena&)
{
    ProgressWorld world;
    ProgressTracker* tracker = world.MakeTracker(true);
    // Targets of 100 and 200 lie far above the 4 and 21 kills used here, so neither goal completes
    // by itself and the queue holds only what the scenario puts there.
    tracker->objectives->Add(Goal(7, 1, {Reference("kills", "", 0, 100)}));
    tracker->objectives->Add(Goal(8, 1, {Reference("kills", "", 0, 200)}));
    tracker->ResetCategory(1);
    tracker->ResetCategory(3);
    ProgressTracker::AddToStat(S("kills"), 4);
    ProgressTracker::SetStat(S("bestTime"), 12, 2);
    // Queued by hand. The snapshot keeps the goal's id, 8, and not the goal itself.
    ProgressTracker::AddCompletedObjective((*tracker->objectives)[1]);

    RunSnapshot* captured = New<RunSnapshot>();
    tracker->CaptureToSnapshot(captured);
    std::string line;
    // Walks the list in stored order, which the expected line fixes: the floor's entries first,
    // then the run's. The lifetime statistic "wins" is not captured.
    for (int32_t index = 0; index < captured->runStats->GetCount(); ++index)
    {
        RunStatEntry* entry = (*captured->runStats)[index];
        line += " " + std::to_string(entry->category) + ":" + Utf8(entry->statistic) + "=" + std::to_string(entry->value);
    }
    Trace("captured%s; objectives %d; shown %d %d", line.c_str(), (*captured->completedObjectives)[0],
          captured->shownPoints, captured->shownRank);

    // A loaded snapshot, with entries of ids the categories do not hold and
    // an objective id that names no objective.
    RunSnapshot* loaded = New<RunSnapshot>();
    loaded->runStats = New<System::Collections::Generic::List<RunStatEntry*>>();
    loaded->runStats->Add(Entry(3, "kills", 9));
    // The floor does not hold "bestTime", though the run does, so this entry is skipped: it must
    // not reach the run either.
    loaded->runStats->Add(Entry(3, "bestTime", 1));
    loaded->runStats->Add(Entry(3, "forged", 5));
    loaded->runStats->Add(Entry(1, "kills", 21));
    loaded->completedObjectives = New<RunSnapshot::IntList>();
    loaded->completedObjectives->Add(99);
    loaded->completedObjectives->Add(7);
    // Has to be in the store before the resets below, which take their values from it.
    SaveStore::set_RunSnapshot(loaded);
    // Removes goal 8, so that the one completed goal counted at the end can only have come from
    // the loaded snapshot.
    tracker->completedObjectives->Clear();
    // Restores the floor's part alone: "kills" on the floor becomes 9, while the run keeps its 4
    // until its own reset.
    tracker->ResetCategory(3);
    Trace("floor reset: kills floor %d run %d, floor restored %d run restored %d", Value("kills", 3), Value("kills", 1),
          tracker->floorRestored, tracker->runRestored);
    // "kills" becomes 21. The snapshot has no run entry for "bestTime", so it returns to its
    // neutral value and does not keep the 12 set earlier. Of the two objective ids only 7 names a
    // goal, which leaves one in the queue.
    tracker->ResetCategory(1);
    Trace("run reset: kills run %d bestTime %d, run restored %d, completed objectives %d (first id %d)",
          Value("kills", 1), Value("bestTime", 1), tracker->runRestored, tracker->completedObjectives->GetCount(),
          (*tracker->completedObjectives)[0]->Id);
}

TEST_F(ProgressStatsTests, ASnapshotCarriesFloorThenRunStatisticsAndRestoresOnlyWhatTheCategoryHolds)
{
    const ArenaRun run = Run(&SnapshotBothWays);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 captured 3:kills=4 1:kills=4 1:bestTime=12 1:normalOnly=0 1:hits_fire=0 1:hits_ice=0; objectives 8; shown "
        "100 10",
        "0 floor reset: kills floor 9 run 4, floor restored 1 run restored 0",
        "0 run reset: kills run 21 bestTime 2147483647, run restored 1, completed objectives 1 (first id 7)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void PlayTimeUpgradesAndSaving(GameArena&)
{
    ProgressWorld world;
    EntityRegistry::get_Instance()->set_SelectedCharacter(3);
    // Stored before the tracker loads, so the 5 is there to be read back at the end.
    SaveStore::SetInt(S("wins"), 5, false);
    ProgressTracker* tracker = world.MakeTracker(true);
    tracker->ResetCategory(1);

    // The calls pass 0 and 2, yet the expected total is 2.0020, so the result is slightly more
    // than the sum of what was passed.
    tracker->AddPlayTime(0.0f);
    tracker->AddPlayTime(2.0f);
    Trace("play time total %.4f stored %.4f, character %.4f", tracker->totalPlayTime,
          SaveStore::GetFloat(S("playTimeTotal"), -1, false), SaveStore::GetFloat(S("playTimeLeveling"), -1, false));

    // Recorded twice: listed once in each list; the current-entry statistic
    // is set again on the second record (no slot table here: position -1).
    ProgressTracker::AddToStat(S("leveledCurrentEntry"), 0);
    LeveledUpgrade* entry = New<LeveledUpgrade>();
    entry->id = S("spark");
    entry->level = 3;
    tracker->definitions->Add(Definition("leveledCurrentEntry", kRun));
    tracker->definitions->Add(Definition("leveledSeen", kRun));
    tracker->definitions->Add(Definition("leveledMaxed", kRun));
    // The definitions were added after the first reset, so the run is made again to hold them
    // before anything is recorded.
    tracker->ResetCategory(1);
    tracker->RecordLeveledUpgrade(entry);
    // Overwrites the statistic so that the second record can be seen to set it: it must read -1
    // again, not 99.
    ProgressTracker::SetStat(S("leveledCurrentEntry"), 99, 0);
    // The entry is already known, so both lists and both counts stay at 1. At level 3 it belongs
    // to the seen list and to the level 3 list.
    tracker->RecordLeveledUpgrade(entry);
    Trace("seen %d maxed %d, counts %d %d, current entry %d; stored '%s'", tracker->seenEntries->GetCount(),
          tracker->level3Entries->GetCount(), Value("leveledSeen", 1, 3), Value("leveledMaxed", 1, 3),
          Value("leveledCurrentEntry", 1, 3), Utf8(SaveStore::GetString(S("leveledSeenList"), false)).c_str());
    Trace("wins with saving on: %d", Value("wins", 0));
}

void ProgressSavingOff(GameArena&)
{
    ProgressWorld world;
    SaveStore::SetInt(S("wins"), 5, false);
    // Switched off before the tracker is made and loads. The stored 5 is then not taken in, so
    // "wins" goes from 0 to 2 and not to 7, and the stored value stays 5.
    DevConsole::get_Instance()->SaveProgress = false;
    ProgressTracker* tracker = world.MakeTracker(true);
    ProgressTracker::AddToStat(S("wins"), 2);
    LeveledUpgrade* entry = New<LeveledUpgrade>();
    entry->id = S("spark");
    entry->level = 3;
    tracker->RecordLeveledUpgrade(entry);
    // The upgrade is recorded in the tracker, but its list is not written, so the store gives an
    // empty text.
    Trace("saving off: wins %d, stored %d, seen list '%s'", Value("wins", 0), SaveStore::GetInt(S("wins"), -1, false),
          Utf8(SaveStore::GetString(S("leveledSeenList"), false)).c_str());
}

TEST_F(ProgressStatsTests, PlayTimeLeveledUpgradesAndTheProgressSavingSwitch)
{
    const ArenaRun on = Run(&PlayTimeUpgradesAndSaving);
    ASSERT_EQ(on.m_ExitCode, 0) << ::testing::PrintToString(on.m_Log);
    EXPECT_TRUE(ScenarioLog(on).empty()) << ::testing::PrintToString(ScenarioLog(on));
    const std::vector<std::string> expected = {
        "0 play time total 2.0020 stored 2.0020, character 2.0020",
        "0 seen 1 maxed 1, counts 1 1, current entry -1; stored '{\"ids\":[\"spark\"]}'",
        "0 wins with saving on: 5",
    };
    EXPECT_EQ(on.m_Trace, expected);

    // The two switch settings run as separate scenarios, each with a world and a store of its own.
    const ArenaRun off = Run(&ProgressSavingOff);
    ASSERT_EQ(off.m_ExitCode, 0) << ::testing::PrintToString(off.m_Log);
    const std::vector<std::string> expectedOff = {"0 saving off: wins 2, stored 5, seen list ''"};
    EXPECT_EQ(off.m_Trace, expectedOff);
}

// No tracker here is asked to load: the date is handled when the tracker starts.
void FirstLaunchDates(GameArena&)
{
    ProgressWorld world;
    // A first start stores now; a later one reads it back.
    ProgressTracker* first = world.MakeTracker(false);
    Trace("first start: stored '%s', days %.2f", Utf8(SaveStore::GetString(S("firstLaunchDate"), false)).c_str(),
          first->DaysSinceFirstLaunch());
    // Destroyed so that the next one makes a real new start, while the stored date stays in the
    // world's store.
    NuvraEngine::Object::DestroyImmediate(first->get_gameObject());
    // 36 hours are 1.5 days. The manual clock moves only when the scenario changes it, which keeps
    // the day counts exact.
    world.m_Clock.m_Seconds += 36 * 3600;
    ProgressTracker* second = world.MakeTracker(false);
    Trace("a day and a half later: days %.2f", second->DaysSinceFirstLaunch());
    NuvraEngine::Object::DestroyImmediate(second->get_gameObject());
    // Text in another format (another locale, damage) starts again from now.
    SaveStore::SetString(S("firstLaunchDate"), S("01/02/2026 10:00"), false);
    // The date is replaced by the clock's present time, a day and a half after the first start, so
    // the count begins again at 0.
    ProgressTracker* third = world.MakeTracker(false);
    Trace("unreadable: days %.2f, stored '%s'", third->DaysSinceFirstLaunch(),
          Utf8(SaveStore::GetString(S("firstLaunchDate"), false)).c_str());
}

TEST_F(ProgressStatsTests, TheFirstLaunchDateIsStoredReadBackAndReplacedWhenItDoesNotRead)
{
    const ArenaRun run = Run(&FirstLaunchDates);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 first start: stored '2026-01-01 00:00:00', days 0.00",
        "0 a day and a half later: days 1.50",
        "0 unreadable: days 0.00, stored '2026-01-02 12:00:00'",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The unreadable text is quoted in the error; the first start, with nothing stored, logs
    // nothing.
    const std::vector<std::string> errors = {
        "0 error Stored first-launch date '01/02/2026 10:00' does not read as a date; using now"};
    EXPECT_EQ(ScenarioLog(run), errors);
}

// Builds a goal with a single condition and leaves adding it to the tracker to the caller, who may
// first change it or store its record. The list must exist before the condition is added, so it is
// created here.
AchievementGoal* MakeAchievement(int32_t id, int32_t category, StatReference* condition)
{
    AchievementGoal* goal = New<AchievementGoal>();
    goal->id = id;
    goal->category = category;
    goal->conditions = New<AchievementGoal::ReferenceList>();
    goal->conditions->Add(condition);
    return goal;
}

void Listeners(GameArena&)
{
    ProgressWorld world;
    EntityRegistry::get_Instance()->set_SelectedCharacter(0);
    // Load comes later, once the goals are listed and the stored record of goal 4 is in place.
    ProgressTracker* tracker = world.MakeTracker(false);
    // Unlocked only on request: the run's end asks.
    AchievementGoal* onRequest = MakeAchievement(1, 1, Reference("kills", "", 0, 5));
    onRequest->onlyOnRequest = true;
    tracker->goals->Add(onRequest);
    // Bound to character 2, who is not playing: not attached to a run statistic.
    tracker->goals->Add(MakeAchievement(2, 1, Reference("kills", "", 0, 5, 2)));
    // Bound to character 2 on a lifetime statistic: attached and evaluated at once.
    tracker->goals->Add(MakeAchievement(3, 0, Reference("wins", "", 0, 5, 2)));
    AchievementGoal* done = MakeAchievement(4, 1, Reference("kills", "", 0, 5));
    // Unlocked in an earlier session: its stored record says so.
    JsonObjectNode* record = New<JsonObjectNode>();
    record->Set(S("unlocked"), JsonValueNode::FromBool(true));
    // Uses the goal's own save key, the place where Load must find the record for the goal to
    // count as unlocked.
    SaveStore::SetJson(done->GetSaveKey(), record);
    tracker->goals->Add(done);
    tracker->Load();
    tracker->ResetCategory(1);
    // Brings goal 1 to 1 of 5, or 0.20. Goal 2 names the same statistic but is bound to a
    // character who is not playing, so it stays at 0.
    ProgressTracker::AddToStat(S("kills"), 1);
    ProgressTracker::AddToStat(S("bestTime"), 1);
    // Reads the goals anew on each call, so the same line can be traced at three moments and
    // compared.
    const auto progress = [&]
    {
        std::string line;
        for (int32_t index = 0; index < tracker->goals->GetCount(); ++index)
        {
            AchievementGoal* goal = (*tracker->goals)[index];
            char part[48];
            std::snprintf(part, sizeof part, "%s%d %.2f%s", line.empty() ? "" : ", ", goal->id, goal->progress,
                          goal->completed ? " unlocked" : "");
            line += part;
        }
        return line;
    };
    Trace("after one kill: %s", progress().c_str());
    // Four more kills make 5 of 5. Goal 1 shows progress 1.00 but stays locked, since it unlocks
    // only on request.
    for (int32_t kill = 0; kill < 4; ++kill)
        ProgressTracker::AddToStat(S("kills"), 1);
    Trace("after five: %s", progress().c_str());
    // Ending the run makes that request and unlocks goal 1. Only one goal is queued: goal 4,
    // unlocked before the session, is not queued again.
    tracker->EndCategory(1);
    Trace("at the run's end: %s, %d queued", progress().c_str(), tracker->completedGoals->GetCount());
    // Presenters are refreshed in list order, and an unlocked goal is also reported, right after
    // its presenter. That includes goal 4, whose unlocking came from the stored record.
    tracker->RefreshGoalPresenters();
    std::string calls;
    for (const std::string& call : world.m_Fakes.m_World.m_Calls)
        calls += (calls.empty() ? "" : ", ") + call;
    Trace("%s", calls.c_str());
}

TEST_F(ProgressStatsTests, AStatisticChecksOnlyTheAchievementsAttachedToItAndUnlocksThemAtTheRunsEnd)
{
    const ArenaRun run = Run(&Listeners);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 after one kill: 1 0.20, 2 0.00, 3 0.00, 4 1.00 unlocked",
        "0 after five: 1 1.00, 2 0.00, 3 0.00, 4 1.00 unlocked",
        "0 at the run's end: 1 1.00 unlocked, 2 0.00, 3 0.00, 4 1.00 unlocked, 1 queued",
        "0 presenter 1, report 1, presenter 2, presenter 3, presenter 4, report 4",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
