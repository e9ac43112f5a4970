// Achievements on the live tracker and save store: when a check raises the
// progress, when it unlocks, and what an unlock reports and stores; the
// stored record read back (a damaged progress taken into 0..1); the order
// of a list; the value reconstructed from a category's progress.

#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/AchievementGoal.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"
#include "Game/World/Stats/StatReference.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;

// Four scenarios build achievements by hand, drive them through Check, Unlock, Load or CompareTo
// on a live tracker, and trace the outcome as text for the matching test to compare line by line.
// Statistics, the save store and the DevConsole switches are shared within a scenario, so counts
// add up from step to step and a switch stays set until it is put back. Inserting or moving a step
// therefore changes the numbers of those after it.
class AchievementTests : public CoreArenaTest
{
};

// The id also gives the name, A7 for 7, which appears in the error and analytics lines. Fields not
// set here keep their constructed defaults, and scenarios change them before the first Check.
Achievement* Make(int32_t id, int32_t category, std::initializer_list<StatReference*> references)
{
    Achievement* achievement = New<Achievement>();
    achievement->id = id;
    achievement->category = category;
    achievement->name = S(("A" + std::to_string(id)).c_str());
    for (StatReference* reference : references)
        achievement->conditions->Add(reference);
    return achievement;
}

std::string State(Achievement* a)
{
    char line[96];
    // Progress is rounded to two decimals, so the unlocked mark has to be read separately: a full
    // 1.00 can still be locked, as the on-request case shows.
    std::snprintf(line, sizeof line, "progress %.2f%s", a->progress, a->completed ? " unlocked" : "");
    return line;
}

std::string Stored(Achievement* a)
{
    // The record is looked up by the achievement's own key and shown as its JSON text, so both the
    // fields and their order count in the comparison.
    JsonObjectNode* record = SaveStore::GetJson(a->GetSaveKey());
    return record != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(record->ToString()).c_str()) : "none";
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : ", ") + line;
    return text;
}

void Checks(GameArena&)
{
    ProgressWorld world;
    ProgressTracker* tracker = world.MakeTracker(true);
    tracker->definitions->Add(Definition("shots", kRun));
    tracker->ResetCategory(1);
    // These counts feed every check below: kills 3 and shots 1, later raised to kills 4 and shots
    // 2.
    ProgressTracker::AddToStat(S("kills"), 3);
    ProgressTracker::AddToStat(S("shots"), 1);

    GameFlowController::set_CurrentLevel(2);
    Achievement* levelBound = Make(1, 1, {Reference("kills", "", 0, 5)});
    // On the wrong level Check does not even raise the progress: it stays 0.00 on level 2 and
    // becomes 3 / 5 = 0.60 on level 3.
    levelBound->requiredLevel = 3;
    levelBound->Check(true);
    Trace("level-bound on level 2: %s", State(levelBound).c_str());
    GameFlowController::set_CurrentLevel(3);
    levelBound->Check(true);
    Trace("on level 3: %s", State(levelBound).c_str());

    Achievement* onRequest = Make(2, 1, {Reference("kills", "", 0, 3)});
    // The flag holds back the unlock, not the progress: Check(false) reaches 1.00 with 3 of 3
    // kills but stays locked until Check(true).
    onRequest->onlyOnRequest = true;
    onRequest->Check(false);
    Trace("on request, met, not allowed: %s", State(onRequest).c_str());
    onRequest->Check(true);
    Trace("allowed: %s", State(onRequest).c_str());

    // kills 3 + shots 1 = 4: equal to 5 gives no progress, at least 5 gives 0.8.
    Achievement* equalSum = Make(3, 1, {Reference("kills", "", 0, 100), Reference("shots", "", 0, 100)});
    equalSum->sumMode = true;
    // Comparison 1 asks for an exact sum; leastSum below keeps the default, at least. In sum mode
    // the achievement's own target counts, so the references' 100 plays no part.
    equalSum->comparison = 1;
    equalSum->target = 5;
    equalSum->Check(true);
    Achievement* leastSum = Make(4, 1, {Reference("kills", "", 0, 100), Reference("shots", "", 0, 100)});
    leastSum->sumMode = true;
    leastSum->target = 5;
    leastSum->Check(true);
    Trace("sum 4, equal to 5: %s; at least 5: %s", State(equalSum).c_str(), State(leastSum).c_str());
    // Shots go to 2, the sum to 3 + 2 = 5, and the exact comparison now unlocks.
    ProgressTracker::AddToStat(S("shots"), 1);
    equalSum->Check(true);
    Trace("sum 5, equal to 5: %s", State(equalSum).c_str());

    // Several references: the first one's progress is taken as it is, even
    // when lower, and every one must hold.
    Achievement* several = Make(5, 1, {Reference("kills", "", 0, 4), Reference("shots", "", 0, 3)});
    // The starting 0.9 shows the drop: kills 3 of 4 set it to 0.75. With kills at 4 it reads 1.00
    // but stays locked, because shots stand at 2 of 3.
    several->progress = 0.9;
    several->Check(true);
    Trace("several, kills 3 of 4: %s", State(several).c_str());
    ProgressTracker::AddToStat(S("kills"), 1);
    several->Check(true);
    Trace("kills 4 of 4, shots 2 of 3: %s", State(several).c_str());

    // A single reference only raises the progress.
    Achievement* single = Make(6, 1, {Reference("kills", "", 0, 10)});
    // 4 of 10 would be 0.40, so the 0.90 that remains shows that a lower result is ignored here.
    single->progress = 0.9;
    single->Check(true);
    Trace("single, kills 4 of 10 after 0.9: %s", State(single).c_str());

    // With nothing to watch the target reads 0, and Check neither divides by it nor unlocks. Check
    // and GetTarget together must log a single error, the one the test expects.
    Achievement* empty = Make(7, 1, {});
    empty->Check(true);
    Trace("no references: target %d, %s", empty->GetTarget(), State(empty).c_str());

    // This comes last because the switch is not put back. Kills stand at 4 against a target of 1,
    // so the check would otherwise unlock.
    DevConsole::get_Instance()->DisableAchievements = true;
    Achievement* off = Make(8, 1, {Reference("kills", "", 0, 1)});
    off->Check(true);
    Trace("achievements off: %s", State(off).c_str());
}

TEST_F(AchievementTests, AChecksProgressAndUnlockFollowItsModeLevelAndRequest)
{
    const ArenaRun run = Run(&Checks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 level-bound on level 2: progress 0.00",
        "0 on level 3: progress 0.60",
        "0 on request, met, not allowed: progress 1.00",
        "0 allowed: progress 1.00 unlocked",
        "0 sum 4, equal to 5: progress 0.00; at least 5: progress 0.80",
        "0 sum 5, equal to 5: progress 1.00 unlocked",
        "0 several, kills 3 of 4: progress 0.75",
        "0 kills 4 of 4, shots 2 of 3: progress 1.00",
        "0 single, kills 4 of 10 after 0.9: progress 0.90",
        "0 no references: target 0, progress 0.00",
        "0 achievements off: progress 0.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> errors = {"0 error Achievement 7 (A7) watches no statistic; its target reads 0"};
    EXPECT_EQ(ScenarioLog(run), errors);
}

void Unlocks(GameArena&)
{
    ProgressWorld world;
    ProgressTracker* tracker = world.MakeTracker(true);
    tracker->ResetCategory(1);
    ProgressTracker::AddToStat(S("kills"), 5);

    Achievement* first = Make(11, 1, {Reference("kills", "", 0, 5)});
    first->kind = 2;
    // Without onlyOnRequest, Check(false) is enough to unlock. The stored record is marked claimed
    // as well as unlocked, the kind 2 ends the analytics line, and the service gets the progress
    // as a percentage, 100.
    first->Check(false);
    Trace("%s, stored %s, queued %d", State(first).c_str(), Stored(first).c_str(),
          tracker->completedGoals->GetCount());
    Trace("analytics: %s", Joined(world.m_Fakes.m_Analytics.m_Reports).c_str());
    Trace("service: %s", Joined(world.m_Fakes.m_GameCenter.m_Calls).c_str());
    // A repeated Unlock must not queue the goal again; the count stays 1.
    first->Unlock();
    Trace("unlocked again: queued %d", tracker->completedGoals->GetCount());

    // Not signed in: nothing reported to the service.
    world.m_Fakes.m_GameCenter.m_AuthenticatedAfter = 1000;
    // The first unlock's report is dropped so that the count below covers the second achievement
    // alone.
    world.m_Fakes.m_GameCenter.m_Calls.clear();
    Achievement* second = Make(12, 1, {Reference("kills", "", 0, 1)});
    second->Check(false);
    Trace("signed out: %s, service calls %zu", State(second).c_str(), world.m_Fakes.m_GameCenter.m_Calls.size());

    // Persistence off: unlocked, nothing stored.
    DevConsole::get_Instance()->SaveProgress = false;
    Achievement* third = Make(13, 1, {Reference("kills", "", 0, 1)});
    third->Check(false);
    // Persistence is back on before the record is read, so "none" means that nothing was written,
    // not that reading was switched off.
    DevConsole::get_Instance()->SaveProgress = true;
    Trace("persistence off: %s, stored %s", State(third).c_str(), Stored(third).c_str());
}

TEST_F(AchievementTests, AnUnlockStoresQueuesAndReportsOnce)
{
    const ArenaRun run = Run(&Unlocks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 progress 1.00 unlocked, stored {\"unlocked\":true,\"claimed\":true,\"progress\":1}, queued 1",
        "0 analytics: achievement A11 2",
        "0 service: report nuvra.achievement.11 100",
        "0 unlocked again: queued 1",
        "0 signed out: progress 1.00 unlocked, service calls 0",
        "0 persistence off: progress 1.00 unlocked, stored none",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Loads(GameArena&)
{
    ProgressWorld world;
    world.MakeTracker(true);
    // Writes a record straight into the store, past the achievement. A null progress leaves that
    // field out altogether, which is not the same as storing 0.
    const auto store = [](int32_t id, bool unlocked, JsonValueNode* progress)
    {
        JsonObjectNode* record = New<JsonObjectNode>();
        record->Set(S("unlocked"), JsonValueNode::FromBool(unlocked));
        record->Set(S("claimed"), JsonValueNode::FromBool(unlocked));
        if (progress != nullptr)
            record->Set(S("progress"), progress);
        // The key is spelled out here and must match what GetSaveKey gives for the same id, or
        // Load would find nothing.
        SaveStore::SetJson(S(("achievement" + std::to_string(id)).c_str()), record);
    };
    const auto load = [](int32_t id, int32_t target)
    {
        Achievement* a = Make(id, 1, {Reference("kills", "", 0, target)});
        // The fields start at values that Load has to change, so what it leaves alone shows up.
        // With nothing stored it clears both flags but keeps the 0.5, giving 5 of 10.
        a->completed = true;
        a->claimed = true;
        a->progress = 0.5;
        a->Load();
        char line[128];
        std::snprintf(line, sizeof line, "%s%s, value %d", State(a).c_str(), a->claimed ? " claimed" : "",
                      a->GetCurrentValue());
        // The explicit string copies the text out; returning the array itself would hand back a
        // pointer into a local that is gone.
        return std::string(line);
    };
    Trace("nothing stored: %s", load(21, 10).c_str());
    store(22, true, JsonValueNode::FromNumber(0.25));
    // An unlocked record wins over its stored progress: 0.25 is read back as 1.00, so the value is
    // the full 10.
    Trace("stored unlocked at 0.25: %s", load(22, 10).c_str());
    store(23, false, JsonValueNode::FromNumber(0.25));
    // 10 × 0.25 = 2.5, a half that goes to the even 2.
    Trace("stored 0.25: %s", load(23, 10).c_str());
    store(24, false, nullptr);
    Trace("stored without progress: %s", load(24, 10).c_str());
    // A damaged record: out of range, the wrong kind, overflowing the value.
    store(25, false, JsonValueNode::FromNumber(7.5));
    // 7.5 is cut to 1, so the value is exactly the largest int32_t; multiplied as stored it would
    // not fit.
    Trace("stored 7.5: %s", load(25, std::numeric_limits<int32_t>::max()).c_str());
    store(26, false, JsonValueNode::FromNumber(-3.0));
    Trace("stored -3: %s", load(26, 10).c_str());
    // Text is not parsed as a number, so "0.5" counts as no progress.
    store(27, false, JsonValueNode::FromText(S("0.5")));
    Trace("stored text: %s", load(27, 10).c_str());
    // Load also reports to the service, once per achievement loaded so far, with the restored
    // progress as a percentage: 50 for 21, down to 0 for 27.
    Trace("service: %s", Joined(world.m_Fakes.m_GameCenter.m_Calls).c_str());

    DevConsole::get_Instance()->SaveProgress = false;
    // Record 22 is still stored as unlocked but is not read: the starting values, 0.5 and both
    // flags, come back untouched.
    Trace("persistence off, stored unlocked: %s", load(22, 10).c_str());
}

TEST_F(AchievementTests, LoadRestoresTheStoredRecordAndTakesADamagedProgressIntoItsRange)
{
    const ArenaRun run = Run(&Loads);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 nothing stored: progress 0.50, value 5",
        "0 stored unlocked at 0.25: progress 1.00 unlocked claimed, value 10",
        "0 stored 0.25: progress 0.25, value 2",
        "0 stored without progress: progress 0.00, value 0",
        "0 stored 7.5: progress 1.00, value 2147483647",
        "0 stored -3: progress 0.00, value 0",
        "0 stored text: progress 0.00, value 0",
        "0 service: report nuvra.achievement.21 50, report nuvra.achievement.22 100, report nuvra.achievement.23 "
        "25, report nuvra.achievement.24 0, report nuvra.achievement.25 100, report nuvra.achievement.26 0, report "
        "nuvra.achievement.27 0",
        "0 persistence off, stored unlocked: progress 0.50 unlocked claimed, value 5",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Orders(GameArena&)
{
    ProgressWorld world;
    world.MakeTracker(true);
    // Groups are the references' character; names decide within one.
    std::vector<Achievement*> list = {
        Make(31, 1, {Reference("kills", "", 0, 5, 1)}), Make(32, 1, {Reference("kills", "", 0, 5, 0)}),
        Make(33, 1, {Reference("kills", "", 0, 5, 1)}), Make(34, 1, {Reference("kills", "", 0, 5, 0)})};
    list[0]->name = S("Beta");
    list[1]->name = S("Zeta");
    list[2]->name = S("Alpha");
    list[3]->name = S("Eta");
    // Zeta is in group 0 but unlocked, so it goes last. The locked ones follow by group, Eta from
    // 0, then Alpha and Beta from 1.
    list[1]->completed = true;
    std::sort(list.begin(), list.end(), [](Achievement* a, Achievement* b) { return a->CompareTo(b) < 0; });
    std::string order;
    for (Achievement* a : list)
        order += (order.empty() ? "" : " ") + std::string(Nuvra::Vorpex::StringToUtf8(a->name).c_str());
    Trace("sorted: %s", order.c_str());

    // Target x progress with halves to even; a sum mode's own target.
    std::string values;
    // The products are 2.5, 3.5, 4.5 and 0.5, which go to 2, 4, 4 and 0; rounding halves up would
    // give 3, 4, 5 and 1.
    for (double progress : {0.5, 0.7, 0.9, 0.1})
    {
        Achievement* a = Make(35, 1, {Reference("kills", "", 0, 5)});
        a->progress = progress;
        values += std::to_string(a->GetCurrentValue()) + " ";
    }
    Achievement* sum = Make(36, 1, {Reference("kills", "", 0, 5)});
    sum->sumMode = true;
    // A negative target keeps its sign in the current value, -30 × 0.5 = -15, while the magnitude
    // and GetTarget are given without it, 15 and 30. The reference's 5 is not used.
    sum->target = -30;
    sum->progress = 0.5;
    Trace("of 5 at 0.5 0.7 0.9 0.1: %ssum of -30 at 0.5: %d (magnitude %d, target %d)", values.c_str(),
          sum->GetCurrentValue(), sum->GetCurrentMagnitude(), sum->GetTarget());
}

TEST_F(AchievementTests, AListSortsLockedFirstThenByGroupAndNameAndAValueIsRebuiltFromProgress)
{
    const ArenaRun run = Run(&Orders);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 sorted: Eta Alpha Beta Zeta",
        "0 of 5 at 0.5 0.7 0.9 0.1: 2 4 4 0 sum of -30 at 0.5: -15 (magnitude 15, target 30)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
