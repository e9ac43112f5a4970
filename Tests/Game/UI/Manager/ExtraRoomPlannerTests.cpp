// The extra-room planner's run plan: room A's count and floors drawn from
// the level database's two tables (the fake run data's here, the game's
// own in the seeded case), room B's entries counted and read, and the
// switches that keep a plan from being drawn or force every floor.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Run/FloorGeneratorFixture.h"

#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Manager/ExtraRoomPlanner.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

void TraceDrawError(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    if (text.find("ChanceUtil") != std::string::npos)
        Trace("log: %s", text.substr(0, text.find('\n')).c_str());
}

ExtraRoomPlanner* MakePlanner(const std::vector<bool>& roomB)
{
    auto* planner = GameObject::New(NewString("Extra Rooms"))->AddComponent<ExtraRoomPlanner>();
    for (const bool hasExtra : roomB)
    {
        auto* entry = Nuvra::Vorpex::New<ExtraFloorEntry>();
        entry->hasExtra = hasExtra;
        planner->levelsB->Add(entry);
    }
    return planner;
}

// "A 001110 B 010100": the two rooms' answer for floors 1..6.
std::string Floors(ExtraRoomPlanner* planner)
{
    std::string a = "A ", b = " B ";
    for (int32_t level = 1; level <= 6; ++level)
    {
        a += planner->HasExtraRoomA(level) ? '1' : '0';
        b += planner->HasExtraRoomB(level) ? '1' : '0';
    }
    return a + b;
}

struct ScheduleCase
{
    const char* m_Name;
    int32_t m_Difficulty;
    std::vector<int32_t> m_CountWeights;
    std::vector<int32_t> m_FloorWeights;
};

const std::vector<ScheduleCase> kScheduleCases = {
    // Five or more floors: 1-5, never the last.
    {"count 5", 1, {0, 0, 0, 0, 0, 1}, {1, 1, 1, 1, 1, 1}},
    {"count 6", 2, {0, 0, 0, 0, 0, 0, 1}, {1, 1, 1, 1, 1, 1}},
    // Three floors over exactly three with weight.
    {"count 3", 1, {0, 0, 0, 1}, {0, 0, 5, 5, 5, 0}},
    // Two floors over one with weight: the second draw logs and lands on floor 1.
    {"weights run out", 1, {0, 0, 1}, {0, 0, 0, 0, 7, 0}},
    // Difficulty 0: the plan of the case before stays, counts included.
    {"difficulty 0", 0, {0, 0, 0, 0, 0, 1}, {1, 1, 1, 1, 1, 1}},
};

void SchedulesRuns(GameArena& arena)
{
    FakeServices fakes;
    MakeCore(CoreParts{.m_FlowController = true});
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TraceDrawError);
    GameFlowController* flow = GameFlowController::get_Instance();
    ExtraRoomPlanner* planner = MakePlanner({false, true, false, true, false, false});
    Trace("instance set %d", ExtraRoomPlanner::get_Instance() == planner);
    for (const ScheduleCase& c : kScheduleCases)
    {
        // Difficulty 0 is what the guided game modes play.
        flow->difficulty = c.m_Difficulty;
        flow->gameMode = c.m_Difficulty == 0 ? 1 : 0;
        fakes.m_Run.m_PlannerWeights[LevelDatabase::kExtraCountWeights] = c.m_CountWeights;
        fakes.m_Run.m_PlannerWeights[LevelDatabase::kExtraFloorWeights] = c.m_FloorWeights;
        planner->Schedule();
        Trace("%s: count A %d, B %d, total %d, %s", c.m_Name, planner->extraACount, planner->extraBCount,
              planner->TotalExtras(), Floors(planner).c_str());
    }
    // The every-level switches force every floor, difficulty 0 or not.
    planner->everyLevelA = true;
    planner->everyLevelB = true;
    Trace("forced: %s, counted %d", Floors(planner).c_str(), planner->CountExtraRooms(6));
    planner->roomBEnabled = false;
    Trace("room B off: %s, counted %d", Floors(planner).c_str(), planner->CountExtraRooms(6));
    planner->plannerEnabled = false;
    Trace("planner off: %s", Floors(planner).c_str());

    // Content that lost floor 4's entry: the read is the list's own error.
    ExtraRoomPlanner* shortList = MakePlanner({false, true, false});
    Trace("floor 2 %d, floor 4 raises %s", shortList->HasExtraRoomB(2),
          Raised([&] { shortList->HasExtraRoomB(4); }).c_str());
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, ExtraRoomPlannerDrawsRoomAFloorsCountsRoomBAndKeepsThePlanOnDifficultyZero)
{
    const ArenaRun run = Run(&SchedulesRuns);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 instance set 1",
        "0 count 5: count A 5, B 2, total 7, A 111110 B 010100",
        "0 count 6: count A 6, B 2, total 8, A 111110 B 010100",
        "0 count 3: count A 3, B 2, total 5, A 001110 B 010100",
        "0 log: ChanceUtil: the weights' sum is below 1",
        "0 weights run out: count A 2, B 2, total 4, A 100010 B 010100",
        "0 difficulty 0: count A 2, B 2, total 4, A 100010 B 010100",
        "0 forced: A 111111 B 111111, counted 2",
        "0 room B off: A 111111 B 000000, counted 1",
        "0 planner off: A 000000 B 000000",
        "0 floor 2 1, floor 4 raises System.ArgumentOutOfRangeException",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

class ExtraRoomPlannerContentTest : public GameContentArenaTest<ExtraRoomPlannerContentTest>
{
public:
    static constexpr const char* kBundleName = "extra-room-planner-main";
};

// The game's own planner and tables: one seed gives one plan and, drawn
// after it, one map of every floor.
void RepeatsARun(GameArena& arena)
{
    arena.StepFrames(1);
    UseDifficulty(1);
    ExtraRoomPlanner* planner = ExtraRoomPlanner::get_Instance();
    Trace("planner in the main scene %d", planner != nullptr);
    if (planner == nullptr)
        return;
    std::string runs[2];
    for (std::string& run : runs)
    {
        NuvraEngine::Random::set_seed(1234);
        planner->Schedule();
        run = "total " + std::to_string(planner->TotalExtras()) + " " + Floors(planner);
        for (int32_t level = 1; level <= 6; ++level)
        {
            RunGenerator* floor = MakeFloor(level);
            while (!floor->Generate())
            {
            }
            run += "\n" + DescribeFloor(floor);
        }
    }
    Trace("same run %d", runs[0] == runs[1]);
    Trace("%s", runs[0].substr(0, runs[0].find('\n')).c_str());
}

TEST_F(ExtraRoomPlannerContentTest, OneSeedGivesOneScheduleAndOneFloorMap)
{
    const ArenaRun run = Run(&RepeatsARun);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 3u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0].substr(run.m_Trace[0].find(' ') + 1), "planner in the main scene 1");
    EXPECT_EQ(run.m_Trace[1].substr(run.m_Trace[1].find(' ') + 1), "same run 1");
    // Room B's floors are the content's own entries.
    EXPECT_NE(run.m_Trace[2].find("B 010100"), std::string::npos) << run.m_Trace[2];
}
} // namespace
} // namespace Game::Testing
