// Goals and stat references in the running engine: a table of goal cases
// (level, manual-only, progress events, saving off, an unknown mode, the
// shown value, a completion's records, a zero target), and the references'
// keys, comparisons and repeated reads while what they name changes.

#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressStat.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Stats/StatReference.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
// Checks goals and stat references by running scenario functions inside the arena and comparing
// what they trace with an expected list. A scenario builds its own ProgressWorld, makes a tracker
// in it, and changes statistics through the static ProgressTracker functions, which find the
// tracker by themselves. Watched goals write their events into the same trace, so the lists also
// fix the order of events between the scenario's own lines. A goal has to be added, its run begun
// and the goal accepted before the adds that should move it.
class ProgressGoalTests : public CoreArenaTest
{
};

// A tracked goal on the run's "kills", watched by the recorder.
ProgressGoal* RunGoal(ProgressTracker* tracker, int32_t id, int32_t target)
{
    ProgressGoal* goal = Goal(id, 1, {Reference("kills", "", 0, target)});
    // Watched before the tracker can evaluate it, so the goal's first event is in the trace too.
    GoalEventRecorder::Watch(goal);
    tracker->objectives->Add(goal);
    return goal;
}

// Called once the goal's fields are set and before it is accepted. It puts "kills" back to 0: the
// first block of GoalTable ends with 6 kills, yet in the second one 2 kills against a target of 4
// give progress 0.5.
void NewRun(ProgressTracker* tracker)
{
    tracker->ResetObjectivesForRun();
    tracker->ResetCategory(1);
}

// Drops the answer of Accept; CompletionAndSaving calls the method itself where the answer
// matters.
void Accept(ProgressGoal* goal)
{
    goal->Accept(true);
}

// The blocks share one tracker and one level setting. Each ends by clearing the objectives, or the
// next block's kills would also be checked against its goals and add events to the trace.
void GoalTable(GameArena&)
{
    ProgressWorld world;
    ProgressTracker* tracker = world.MakeTracker(true);
    GameFlowController::set_CurrentLevel(2);

    // A goal of level 3 is not checked on level 2, even when met.
    {
        ProgressGoal* goal = RunGoal(tracker, 1, 2);
        goal->Level = 3;
        NewRun(tracker);
        Accept(goal);
        // 5 kills against a target of 2 would complete the goal on its own level. Here neither a
        // completion nor a progress event is expected.
        ProgressTracker::AddToStat(S("kills"), 5);
        Trace("level 3 goal on level 2: completed %d", goal->Completed);
        GameFlowController::set_CurrentLevel(3);
        // The add after the level change gives the goal a check on level 3, where 6 >= 2 completes
        // it.
        ProgressTracker::AddToStat(S("kills"), 1);
        Trace("on level 3: completed %d", goal->Completed);
        // Later blocks count on level 2; the failure block compares a goal of level 2 with it.
        GameFlowController::set_CurrentLevel(2);
        tracker->objectives->Clear();
    }
    // Manual only: met but not completed by an unforced check; progress
    // still reported as it grows; a forced check completes.
    {
        ProgressGoal* goal = RunGoal(tracker, 2, 4);
        goal->ManualOnly = true;
        NewRun(tracker);
        Accept(goal);
        // 2 of 4 reports 0.5. The next add brings 5 of 4, which is reported as 1, since progress
        // is capped.
        ProgressTracker::AddToStat(S("kills"), 2);
        ProgressTracker::AddToStat(S("kills"), 3);
        Trace("manual only, met: completed %d", goal->Completed);
        goal->Check(true);
        Trace("forced: completed %d", goal->Completed);
        tracker->objectives->Clear();
    }
    // Progress back to 0 is reported; another fall is not.
    {
        ProgressGoal* goal = RunGoal(tracker, 3, 10);
        NewRun(tracker);
        Accept(goal);
        ProgressTracker::AddToStat(S("kills"), 5);
        // Mode 0 overwrites, so the value really falls from 5 to 3 and then to 0. Against the
        // target of 10, 0.5 is reported on the add, 0.3 is passed over in silence, and 0 is
        // reported.
        ProgressTracker::SetStat(S("kills"), 3, 0);
        ProgressTracker::SetStat(S("kills"), 0, 0);
        Trace("after 5, 3, 0: progress %g", goal->Progress);
        tracker->objectives->Clear();
    }
    // Compare mode 3 in sum mode: logged, never met.
    {
        ProgressGoal* goal = RunGoal(tracker, 4, 0);
        // In sum mode the goal's own CompareMode and Target decide. The condition built by
        // RunGoal, at least 0, would be met by 5 kills, so staying incomplete shows that it is not
        // the one asked.
        goal->SumMode = true;
        goal->CompareMode = 3;
        goal->Target = 1;
        NewRun(tracker);
        Accept(goal);
        ProgressTracker::AddToStat(S("kills"), 5);
        Trace("mode 3: completed %d", goal->Completed);
        tracker->objectives->Clear();
    }
    // An at-least target of 0 completes at once on any value >= 0, and a
    // manual-only one reports progress 1 (not a division by zero).
    {
        ProgressGoal* goal = RunGoal(tracker, 5, 0);
        goal->SumMode = true;
        goal->Target = 0;
        goal->ManualOnly = true;
        goal->ComputedProgress = true;
        NewRun(tracker);
        Accept(goal);
        // The add leaves the value at 0, and 0 >= 0 holds. ManualOnly keeps the goal from
        // completing, which leaves the reported progress of 1 to be seen.
        ProgressTracker::AddToStat(S("kills"), 0);
        Trace("target 0: completed %d progress %g", goal->Completed, goal->Progress);
        tracker->objectives->Clear();
    }
    // Failure: a goal of a level already passed fails at a floor's start; an
    // at-most condition fails once its limit is passed, unless the goal has
    // no limit or the limit is negative.
    {
        ProgressGoal* passed = RunGoal(tracker, 7, 9);
        passed->Level = 2;
        // Comparison 2 is at most. RunGoal builds only at-least conditions, so these three are
        // made by hand and then watched and added in the loop below.
        ProgressGoal* limited = Goal(8, 1, {Reference("kills", "", 2, 1)});
        ProgressGoal* unlimited = Goal(9, 1, {Reference("kills", "", 2, 1)});
        unlimited->NoLimit = true;
        ProgressGoal* negative = Goal(10, 1, {Reference("kills", "", 2, -1)});
        for (ProgressGoal* goal : {limited, unlimited, negative})
        {
            GoalEventRecorder::Watch(goal);
            tracker->objectives->Add(goal);
        }
        NewRun(tracker);
        for (int32_t index = 0; index < tracker->objectives->GetCount(); ++index)
            Accept((*tracker->objectives)[index]);
        // Being on the goal's own level is enough to count as passed when the check is told that a
        // floor starts.
        const bool atStart = passed->CheckFailure(true);
        Trace("level 2 goal at a floor start on level 2: failed now %d", atStart);
        // One add takes the value to 2, past the limit of 1, and fails the limited goal. The goal
        // with the limit -1 is also exceeded as a plain number, but must stay unfailed.
        ProgressTracker::AddToStat(S("kills"), 2);
        Trace("after 2 kills: at most 1 failed %d, no limit %d, negative limit %d", limited->Failed,
              unlimited->Failed, negative->Failed);
        tracker->objectives->Clear();
    }
    // The shown value: a category goal shows round(target x progress),
    // halves to even.
    {
        ProgressGoal* goal = RunGoal(tracker, 6, 3);
        // Progress is written directly, without a run or an accept, so no check replaces it. 3 x
        // 0.5 = 1.5 is shown as 2.
        goal->Progress = 0.5;
        const int32_t shown = goal->GetCurrentValue();
        Trace("shown value %d of %d", shown, goal->GetTarget());
        goal->InThousands = true;
        (*goal->Conditions)[0]->target = 4500;
        // GetTarget reads the condition anew, so the changed target shows at once: 4500 in
        // thousands is 4.5 and comes out as 4.
        Trace("in thousands of 4500: %d", goal->GetTarget());
        tracker->objectives->Clear();
    }
}

TEST_F(ProgressGoalTests, GoalsCheckOnlyWhereTheyMayAndReportProgressByItsRules)
{
    const ArenaRun run = Run(&GoalTable);
    // A failed scenario ends the test here with its log, before its cut-off trace is compared.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number in front of a line is the arena's frame. It stays 0 because the scenario steps no
    // frames.
    const std::vector<std::string> expected = {
        "0 level 3 goal on level 2: completed 0",
        "0 goal 1 completed",
        "0 on level 3: completed 1",
        "0 goal 2 progress 0.5",
        "0 goal 2 progress 1",
        "0 manual only, met: completed 0",
        "0 goal 2 completed",
        "0 forced: completed 1",
        "0 goal 3 progress 0.5",
        "0 goal 3 progress 0",
        "0 after 5, 3, 0: progress 0",
        "0 mode 3: completed 0",
        "0 goal 5 progress 1",
        "0 target 0: completed 0 progress 1",
        "0 goal 7 failed",
        "0 level 2 goal at a floor start on level 2: failed now 1",
        "0 goal 8 failed",
        "0 after 2 kills: at most 1 failed 1, no limit 0, negative limit 0",
        "0 shown value 2 of 3",
        "0 in thousands of 4500: 4",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // Only the goal with comparison mode 3 may log, and only once.
    const std::vector<std::string> errors = {"0 error Unknown comparison mode 3"};
    EXPECT_EQ(ScenarioLog(run), errors);
}

void CompletionAndSaving(GameArena&)
{
    ProgressWorld world;
    EntityRegistry::get_Instance()->set_SelectedCharacter(1);
    // Load waits until the definitions and goals below are in place and the fake holds its earlier
    // completions.
    ProgressTracker* tracker = world.MakeTracker(false);
    tracker->definitions->Add(Definition("goalsCompleted", kLifetime));
    tracker->definitions->Add(Definition("goalsCompletedAll", kLifetime));
    ProgressGoal* goal = RunGoal(tracker, 21, 2);
    goal->Tier = 1;
    ProgressGoal* first = RunGoal(tracker, 22, 1);
    // The 4 completions on record, with the one recorded below, make the 5 expected for
    // "goalsCompletedAll", while "goalsCompleted" ends at 1.
    world.m_Fakes.m_Achievements.m_Completions[3] = 4;
    tracker->Load();
    NewRun(tracker);
    // Kept in a local because C++ does not fix the order in which a call's arguments are
    // evaluated; both calls inside Trace could swap their answers.
    const bool accepted = goal->Accept(false);
    Trace("accept: %d, again: %d", accepted, goal->Accept(false));
    Accept(first);
    // A tier-0 goal once the first rank counter is above 0 is neither
    // recorded nor reported, but still queued.
    world.m_Fakes.m_Achievements.m_FirstRankCounter = 1;
    // The first kill completes goal 22, whose target is 1, and brings goal 21 to 1 of 2.
    ProgressTracker::AddToStat(S("kills"), 1);
    world.m_Fakes.m_Achievements.m_FirstRankCounter = 0;
    // With the counter back at 0, the second kill completes goal 21, which is of tier 1 and is
    // recorded and reported.
    ProgressTracker::AddToStat(S("kills"), 1);
    std::string queued;
    for (int32_t index = 0; index < tracker->completedObjectives->GetCount(); ++index)
        queued += " " + std::to_string((*tracker->completedObjectives)[index]->Id);
    // Reading the first record and the first report is enough: both belong to goal 21, although
    // goal 22 completed earlier, so goal 22 left none. The queue holds both in order of
    // completion, 22 before 21, not in the order they were added.
    Trace("queued%s; records %s; reports %s; statistics %d %d", queued.c_str(),
          world.m_Fakes.m_Achievements.m_Calls.empty() ? "none" : world.m_Fakes.m_Achievements.m_Calls[0].c_str(),
          world.m_Fakes.m_Analytics.m_Reports.empty() ? "none" : world.m_Fakes.m_Analytics.m_Reports[0].c_str(),
          ProgressTracker::GetStatValue(S("goalsCompleted"), 0, -1),
          ProgressTracker::GetStatValue(S("goalsCompletedAll"), 0, -1));
    // The default -1 tells a key that was never written from a stored 0.
    Trace("stored: accepted %d, completed %d, flag %d", SaveStore::GetInt(goal->GetAcceptCountKey(), -1, false),
          SaveStore::GetInt(goal->GetCompletionCountKey(), -1, false), SaveStore::GetInt(goal->GetAcceptedKey(), -1, false));

    // Goal saving off: accepting still sets the flag key; the counters are
    // neither read nor written.
    DevConsole::get_Instance()->SaveGoals = false;
    ProgressGoal* unsaved = Goal(23, 1, {Reference("kills", "", 0, 9)});
    // Stored before Initialize, where a read would pick it up. Had it been read, accepting would
    // give 8; the expected count is 1, and the stored 7 stays as it was.
    SaveStore::SetInt(unsaved->GetAcceptCountKey(), 7, false);
    // This goal is never added to the tracker, so the scenario initializes it itself.
    unsaved->Initialize();
    unsaved->Accept(false);
    Trace("saving off: accept count %d, stored accepted %d completed %d flag %d", unsaved->AcceptCount,
          SaveStore::GetInt(unsaved->GetAcceptCountKey(), -1, false),
          SaveStore::GetInt(unsaved->GetCompletionCountKey(), -1, false),
          SaveStore::GetInt(unsaved->GetAcceptedKey(), -1, false));
    const bool dropped = unsaved->Drop();
    // The flag is read between the two drops and kept in a local, so the trace shows the effect of
    // the first one. The second drop finds nothing accepted and answers 0.
    const int32_t flag = SaveStore::GetInt(unsaved->GetAcceptedKey(), -1, false);
    Trace("drop: %d, flag %d, again %d", dropped, flag, unsaved->Drop());
}

TEST_F(ProgressGoalTests, ACompletionIsQueuedRecordedReportedAndCountedAndSavingFollowsItsSwitch)
{
    const ArenaRun run = Run(&CompletionAndSaving);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 accept: 1, again: 0",
        "0 goal 21 progress 0.5",
        "0 goal 22 completed",
        "0 goal 21 completed",
        "0 queued 22 21; records completion 1 0; reports goal completed -1 21 1 0; statistics 1 5",
        "0 stored: accepted 1, completed 1, flag 1",
        "0 saving off: accept count 1, stored accepted 7 completed -1 flag 1",
        "0 drop: 1, flag 0, again 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Reads references directly, with no goal around them. "kills" stays at 0 and "hits_fire" at 3
// throughout, and the results below rest on these two values.
void References(GameArena&)
{
    ProgressWorld world;
    ProgressTracker* tracker = world.MakeTracker(true);
    tracker->ResetCategory(1);
    ProgressTracker::AddToStat(S("hits_fire"), 3);
    // The variant follows the id after an underscore. An empty variant leaves the id alone, while
    // an empty id still keeps the underscore, giving "_fire".
    Trace("keys: '%s' '%s' '%s'", Utf8(Reference("kills", "", 0, 0)->GetKey()).c_str(),
          Utf8(Reference("hits", "fire", 0, 0)->GetKey()).c_str(), Utf8(Reference("", "fire", 0, 0)->GetKey()).c_str());
    Trace("hits fire value %d", Reference("hits", "fire", 0, 0)->GetValue(1));
    // A marker that shows whether progress is written. The exact comparison and the unknown one
    // must both leave 0.25 in place; the at-least one then replaces it with 1.
    double progress = 0.25;
    const bool exact = Reference("hits", "fire", 1, 3)->IsMetWithProgress(1, progress);
    Trace("exactly 3: met %d, progress %g", exact, progress);
    const bool unknown = Reference("hits", "fire", 5, 3)->IsMetWithProgress(1, progress);
    Trace("comparison 5: met %d, progress %g", unknown, progress);
    const bool atLeast = Reference("kills", "", 0, 0)->IsMetWithProgress(1, progress);
    Trace("at least 0 of 0: met %d, progress %g", atLeast, progress);

    // The shared comparison as a table: mode, value, target -> met, progress.
    struct Case
    {
        int32_t mode, value, target;
    };
    // At least divides value by target and keeps the result within 0 and 1: 5 of 10 is 0.5, 15 of
    // 10 is 1, -1 of 4 is 0. At most writes progress only when it is not met: 3 of 5 leaves the
    // marker, while -3 against -6 gives 0.5.
    const Case cases[] = {{0, 5, 10}, {0, 15, 10}, {0, -1, 0}, {0, -1, 4}, {2, 3, 5}, {2, -3, -6}, {2, 0, 0}};
    std::string line;
    for (const Case& c : cases)
    {
        // Lies outside the range of progress, so an untouched value prints as -1.
        double written = -1.0;
        const bool met = GameUtil::CompareProgress(c.mode, c.value, c.target, written);
        char item[64];
        std::snprintf(item, sizeof(item), " [%d %d %d: %d %g]", c.mode, c.value, c.target, met, written);
        line += item;
    }
    Trace("compare%s", line.c_str());
    // A target of 0 is answered without dividing: 1 for at least when met, 0 for at most when
    // exceeded. Exactly has no partial progress and gives 0 even for 3 against 3.
    Trace("ratio 0 of target 0 at least %g, at most %g, exactly %g", GameUtil::RatioProgress(0, 0, 0),
          GameUtil::RatioProgress(2, 1, 0), GameUtil::RatioProgress(1, 3, 3));
}

TEST_F(ProgressGoalTests, StatReferencesBuildTheirKeyAndCompareByTheSharedRule)
{
    const ArenaRun run = Run(&References);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 keys: 'kills' 'hits_fire' '_fire'",
        "0 hits fire value 3",
        "0 exactly 3: met 1, progress 0.25",
        "0 comparison 5: met 0, progress 0.25",
        "0 at least 0 of 0: met 1, progress 1",
        "0 compare [0 5 10: 0 0.5] [0 15 10: 1 1] [0 -1 0: 0 0] [0 -1 4: 0 0] [2 3 5: 1 -1] [2 -3 -6: 0 0.5] "
        "[2 0 0: 1 -1]",
        "0 ratio 0 of target 0 at least 1, at most 0, exactly 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> errors = {"0 error Unknown comparison mode 5"};
    EXPECT_EQ(ScenarioLog(run), errors);
}
// Services whose statistics are not the tracker's.
class FixedStatAnswer final : public ProgressionServices
{
public:
    // Ignores its arguments. No statistic in RepeatedReads reaches 77, so that number can only
    // have come from here.
    int32_t GetStatValue(System::String*, int32_t, int32_t) override { return 77; }
};

// One reference read again and again (as a goal's condition is on every
// add) while the statistic it names is renamed, replaced, moved, removed,
// added and its category and tracker made again: every read answers what
// a look-up by name would.
void RepeatedReads(GameArena&)
{
    ProgressWorld world;
    ProgressTracker* tracker = world.MakeTracker(true);
    tracker->ResetCategory(1);
    // The same object serves to the end of the scenario, so anything it remembers from one read is
    // put to the test by the next change.
    StatReference* reference = Reference("kills", "", 0, 100);
    ProgressTracker::AddToStat(S("kills"), 2);
    // Read before the second add, to show 2 and then 2 + 3 = 5 from the same entry.
    const int32_t first = reference->GetValue(1);
    ProgressTracker::AddToStat(S("kills"), 3);
    Trace("kills %d then %d", first, reference->GetValue(1));

    // The id changes in place on a reference that has already been read. An answer of 5 would mean
    // it still followed "kills".
    reference->id = S("bestTime");
    ProgressTracker::SetStat(S("bestTime"), 8, 0);
    Trace("renamed to bestTime: %d", reference->GetValue(1));
    reference->id = S("hits");
    reference->variant = S("ice");
    ProgressTracker::AddToStat(S("hits_ice"), 4);
    // The floor category was never reset here and is empty, so it answers 0 and logs nothing.
    Trace("hits_ice %d, floor (not kept) %d", reference->GetValue(1), reference->GetValue(3));

    ProgressTracker::StatMap* run = tracker->GetCategory(1);
    // The first definition serves only to create an entry. The key given to Set decides which
    // statistic it stands for, so the read must give 40.
    ProgressStat* replacement = ProgressStat::Create((*tracker->definitions)[0], false);
    replacement->value = 40;
    run->Set(S("hits_ice"), replacement);
    Trace("entry replaced: %d", reference->GetValue(1));
    // "kills" comes before "hits_ice" in the ordered map, so removing it moves the entry the
    // reference names. A read by an old position would miss it.
    run->Remove(S("kills"));
    Trace("an earlier entry removed: %d", reference->GetValue(1));
    run->Remove(S("hits_ice"));
    Trace("its own entry removed: %d", reference->GetValue(1));

    // Gives "hits_ice" a fresh entry at 0, neither the replaced 40 nor the earlier 4.
    tracker->ResetCategory(1);
    Trace("category made again: %d", reference->GetValue(1));
    reference->id = S("forged");
    reference->variant = S("");
    Trace("not defined: %d", reference->GetValue(1));
    tracker->definitions->Add(Definition("forged", kRun));
    // Made again before the add, so that the category holds "forged"; an add to an id that is not
    // held does nothing.
    tracker->ResetCategory(1);
    ProgressTracker::AddToStat(S("forged"), 6);
    Trace("defined and added: %d", reference->GetValue(1));

    FixedStatAnswer answer;
    // The answer lives on this function's stack, so the previous services must be put back before
    // the function returns.
    ProgressionServices* previous = SetProgressionServices(&answer);
    Trace("other services: %d", reference->GetValue(1));
    SetProgressionServices(previous);
    Trace("the store's again: %d", reference->GetValue(1));

    NuvraEngine::Object::DestroyImmediate(tracker->get_gameObject());
    // With no tracker left the read gives 0, not the 6 it last saw.
    Trace("tracker destroyed: %d", reference->GetValue(1));
    ProgressTracker* again = world.MakeTracker(true);
    // The new tracker begins with the test set alone, so "forged" has to be defined again. The
    // read must then give 1, from the new tracker's entry.
    again->definitions->Add(Definition("forged", kRun));
    again->ResetCategory(1);
    ProgressTracker::AddToStat(S("forged"), 1);
    Trace("a new tracker: %d", reference->GetValue(1));
}

TEST_F(ProgressGoalTests, ARepeatedlyReadReferenceFollowsEveryChangeToWhatItNames)
{
    const ArenaRun run = Run(&RepeatedReads);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 kills 2 then 5",
        "0 renamed to bestTime: 8",
        "0 hits_ice 4, floor (not kept) 0",
        "0 entry replaced: 40",
        "0 an earlier entry removed: 40",
        "0 its own entry removed: -1",
        "0 category made again: 0",
        "0 not defined: -1",
        "0 defined and added: 6",
        "0 other services: 77",
        "0 the store's again: 6",
        "0 tracker destroyed: 0",
        "0 a new tracker: 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // These are the two reads that answered -1. The empty floor category and the destroyed tracker
    // answered 0 without logging.
    const std::vector<std::string> errors = {"0 error Progress statistic 'hits_ice' is not kept in category Run",
                                             "0 error Progress statistic 'forged' is not kept in category Run"};
    EXPECT_EQ(ScenarioLog(run), errors);
}
} // namespace
} // namespace Game::Testing
