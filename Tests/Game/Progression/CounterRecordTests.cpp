// The meta resource's counter record: spending and its guards, prices and
// the reward ladder, the save round trip (and a damaged stored record),
// the achievement manager's load before a change, and the level
// database's kind 4 answering from the record.

#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/CounterRecord.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/LevelDatabase/ResourceNeighbours.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Game/World/Json/JsonValueNode.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Tests/Support/ConsoleCapture.h"

#include <limits>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;

class CounterRecordTests : public CoreArenaTest
{
};

// Records the statistics and popups the record's changes reach.
struct RecordingNeighbours : ResourceNeighbours
{
    // The setter returns the neighbours installed before, and the destructor puts them back. Two
    // recorders alive at once must therefore end in the reverse order of their making.
    RecordingNeighbours() : m_Previous(SetResourceNeighbours(this)) {}
    ~RecordingNeighbours() override { SetResourceNeighbours(m_Previous); }
    // Calls join into one string in the order they arrive, so a trace line shows a missing or
    // extra call as well as a wrong amount.
    void AddToStat(System::String* statistic, int32_t amount) override
    {
        m_Calls += Utf8(statistic) + " " + std::to_string(amount) + "; ";
    }
    void ShowResourceChange(int32_t style, int32_t amount, NuvraEngine::Vector3) override
    {
        m_Calls += "popup " + std::to_string(style) + " " + std::to_string(amount) + "; ";
    }
    // Empties the log as it reads it, so each trace line holds only the calls made since the
    // previous Take.
    std::string Take()
    {
        std::string calls = m_Calls;
        m_Calls.clear();
        return calls;
    }
    ResourceNeighbours* m_Previous;
    std::string m_Calls;
};

// Writes the field directly instead of going through Add, so the starting balance reaches neither
// a statistic nor a popup.
CounterRecord* Record(int32_t count)
{
    CounterRecord* record = New<CounterRecord>();
    record->count = count;
    return record;
}

void Spending(GameArena& arena)
{
    ProgressWorld world;
    arena.StepFrames(1);
    RecordingNeighbours neighbours;
    CounterRecord* record = Record(10);
    // Zero and negative amounts are refused before anything changes. Taken as an ordinary spend,
    // -3 would raise the balance from 10 to 13.
    const bool zero = record->TrySpend(0);
    const bool negative = record->TrySpend(-3);
    Trace("spend 0: %d, spend -3: %d, count %d; %s", zero, negative, record->count, neighbours.Take().c_str());
    // Spending down to exactly zero is allowed: 11 against 10 is refused and leaves no call, while
    // 10 against 10 passes and reports -10 to the statistic and the popup.
    const bool tooMuch = record->TrySpend(11);
    const bool all = record->TrySpend(10);
    Trace("spend 11: %d, spend 10: %d, count %d; %s", tooMuch, all, record->count, neighbours.Take().c_str());
    record->unitCost = 3;
    bool can = record->CanAffordUnit();
    bool spent = record->TrySpendUnit();
    Trace("unit at 0: can %d, spent %d; count %d", can, spent, record->count);
    // A balance equal to the price is enough: 3 against a unit cost of 3 can be spent and leaves
    // 0.
    record->count = 3;
    can = record->CanAffordUnit();
    spent = record->TrySpendUnit();
    Trace("unit at 3: can %d, spent %d; count %d; %s", can, spent, record->count, neighbours.Take().c_str());
    // Add has no balance guard of its own, so 0 goes to -2. The false leaves out the popup, but
    // the decrease still counts in the statistic.
    record->Add(-2, false);
    Trace("quiet decrease: count %d; %s", record->count, neighbours.Take().c_str());
    record->grantAmount = 4;
    // Grant adds grantAmount, so the count goes -2 + 4 + 1 = 3. Both increases reach the gained
    // statistic, and neither shows a popup.
    record->Grant();
    record->AddAmount(1);
    Trace("grant and add: count %d; %s", record->count, neighbours.Take().c_str());
    // The sum is not held at the limit: 2147483647 + 1 wraps to -2147483648.
    record->count = std::numeric_limits<int32_t>::max();
    record->Add(1, false);
    Trace("past the top: %d", record->count);
}

TEST_F(CounterRecordTests, SpendingChecksTheBalanceAndADecreaseFeedsItsStatisticAndThePopupOnlyWhenAsked)
{
    const ArenaRun run = Run(&Spending);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The whole trace is compared in order, so a Trace call added to the scenario needs its line
    // here too.
    const std::vector<std::string> expected = {
        "1 spend 0: 0, spend -3: 0, count 10; ",
        "1 spend 11: 0, spend 10: 1, count 0; metaCounterSpent -10; popup 4 -10; ",
        "1 unit at 0: can 0, spent 0; count 0",
        "1 unit at 3: can 1, spent 1; count 0; metaCounterSpent -3; popup 4 -3; ",
        "1 quiet decrease: count -2; metaCounterSpent -2; ",
        "1 grant and add: count 3; metaCounterGained 4; metaCounterGained 1; ",
        "1 past the top: -2147483648",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void PricesAndLadder(GameArena& arena)
{
    ProgressWorld world;
    arena.StepFrames(1);
    RecordingNeighbours neighbours;
    CounterRecord* record = Record(0);
    record->costKind1 = 30;
    record->costKind2 = 60;
    record->costKind3 = 120;
    record->paidKind2 = true;
    // Kinds 1 and 3 answer with their own prices. Kind 2 answers 0 instead of 60 because it is
    // marked as paid, and 0 and 4, which have no price field, answer 0 as well.
    Trace("costs 0..4: %d %d %d %d %d", record->GetKindCost(0), record->GetKindCost(1), record->GetKindCost(2),
          record->GetKindCost(3), record->GetKindCost(4));
    record->ladder = New<CounterRecord::LadderList>();
    for (int32_t reward : {2, 4, 6, 10})
        record->ladder->Add(DifficultyInt(reward));
    // The step is clamped to the number of rewards, 4, and not to the last index, 3, because step
    // 0 stands before the first reward.
    record->SetLadderStep(10);
    Trace("step 10 of 4: %d", record->ladderStep);
    record->SetLadderStep(2);
    record->ladderBonus = 100;
    record->rewardBonus = 1000;
    // Step n pays entry n - 1, so step 2 pays 4. Both bonuses come on top: 0 + 4 + 100 + 1000 =
    // 1104.
    record->CollectLadderReward();
    Trace("step 2: count %d", record->count);
    // The reset takes the step back to 0 and leaves rewardBonus at 1000, so that bonus is paid
    // again below.
    record->ResetLadder();
    record->ladderBonus = 0;
    Trace("reset: step %d ladder bonus %d reward bonus %d", record->ladderStep, record->ladderBonus,
          record->rewardBonus);
    record->ladderBonus = 7;
    // No ladder entry belongs to step 0, so only 7 + 1000 is added: 1104 + 1007 = 2111.
    record->CollectLadderReward();
    Trace("step 0: count %d", record->count);
}

TEST_F(CounterRecordTests, PaidKindsCostNothingTheStepIsClampedAndStepZeroGivesOnlyTheBonuses)
{
    const ArenaRun run = Run(&PricesAndLadder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 costs 0..4: 0 30 0 120 0",
        "1 step 10 of 4: 4",
        "1 step 2: count 1104",
        "1 reset: step 0 ladder bonus 0 reward bonus 1000",
        "1 step 0: count 2111",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

std::string Stored()
{
    JsonObjectNode* node = SaveStore::GetJson(S(CounterRecord::kSaveKey));
    // A null node becomes a word of its own, which tells an absent record from a stored empty
    // object.
    return node != nullptr ? Utf8(node->ToString()) : "nothing";
}

void SaveAndLoad(GameArena& arena)
{
    ProgressWorld world;
    arena.StepFrames(1);
    CounterRecord* record = Record(0);
    record->initialCount = 25;
    record->Load();
    Trace("no save: %d", record->count);
    record->count = 77;
    record->Save();
    // Cleared between Save and Load, so the 77 traced next can only have come from the store.
    record->count = 0;
    record->Load();
    Trace("saved %s, loaded %d", Stored().c_str(), record->count);
    // Damaged records from the file: no member, a text, another kind.
    Nuvra::LogCapture log;
    for (const char* damaged : {"{}", "{\"metaCounter\":\"many\"}", "{\"metaCounter\":[1]}"})
    {
        SaveStore::SetJson(S(CounterRecord::kSaveKey), JsonObjectNode::Parse(S(damaged)));
        // The 5 differs from the initial 25, so the trace shows that Load replaced the count and
        // did not just leave it alone.
        record->count = 5;
        record->Load();
        Trace("%s: %d", damaged, record->count);
    }
    int32_t warnings = 0;
    // The capture begins after the two loads above, so the expected 3 means one warning for each
    // damaged record. Each comparison adds 1 or 0 to the sum.
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        warnings += entry.m_LogType == Nuvra::kLogTypeWarning &&
                    entry.m_Message.find("the stored record holds no count") != std::string::npos;
    Trace("warnings: %d", warnings);
    DevConsole::get_Instance()->SaveProgress = false;
    // The key is emptied first, so "nothing" afterwards shows that Save wrote no record. With
    // SaveProgress off, Load gives 50, neither the 9 held nor the initial 25.
    SaveStore::SetJson(S(CounterRecord::kSaveKey), nullptr);
    record->count = 9;
    record->Save();
    record->Load();
    Trace("not saving: loaded %d, stored %s", record->count, Stored().c_str());
}

TEST_F(CounterRecordTests, TheCountRoundTripsThroughTheSaveAndADamagedRecordGivesTheInitialCount)
{
    const ArenaRun run = Run(&SaveAndLoad);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 no save: 25",
        "1 saved {\"metaCounter\":77}, loaded 77",
        "1 {}: 25",
        "1 {\"metaCounter\":\"many\"}: 25",
        "1 {\"metaCounter\":[1]}: 25",
        "1 warnings: 3",
        "1 not saving: loaded 50, stored nothing",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// A missing list and an empty one both count as not loaded.
bool Loaded(AchievementManager* manager)
{
    return manager->objectivePoints != nullptr && manager->objectivePoints->GetCount() > 0;
}

void KindFour(GameArena& arena)
{
    ProgressWorld world;
    arena.StepFrames(1);
    AchievementManager* manager = EntityRegistry::get_Instance()->get_AchievementManager();
    CounterRecord* record = manager->get_GoalCounter();
    // As before the manager's first load.
    manager->objectivePoints = nullptr;
    Trace("before: loaded %d", Loaded(manager));
    // The manager has to load before the 3 is added. A load that came later would put the initial
    // count over the new one.
    record->Add(3, false);
    Trace("after a change: loaded %d, count %d", Loaded(manager), record->count);
    LevelDatabase::InstallServices();
    LevelDatabase::AddResource(LevelDatabase::kMetaCurrency, 12, false, 0.0f, 0.0f);
    // The amounts add up on the record itself: 3 + 12 - 5 = 10. Reading the same 10 through the
    // database and from the record shows that kind 4 keeps no second balance.
    LevelDatabase::AddResource(LevelDatabase::kMetaCurrency, -5, false, 0.0f, 0.0f);
    Trace("kind 4: %d, record %d", LevelDatabase::GetResourceAmount(LevelDatabase::kMetaCurrency), record->count);
}

TEST_F(CounterRecordTests, AChangeLoadsTheAchievementManagerFirstAndKindFourIsTheManagersRecord)
{
    const ArenaRun run = Run(&KindFour);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The manager's load takes the initial count (0 here) before the 3.
    const std::vector<std::string> expected = {
        "1 before: loaded 0",
        "1 after a change: loaded 1, count 3",
        "1 kind 4: 10, record 10",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
