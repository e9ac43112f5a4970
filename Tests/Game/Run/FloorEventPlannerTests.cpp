// The floor event planner in the running arena, on the fake run data's
// weight tables: which floors a run plans, the event kind the mode flag
// leaves out, and what each marking does to a room record and the log.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Run/FloorEventPlanner.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

// The planner's lines and the weighted draw's errors, in the order written.
void TracePlannerLine(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    if (text.find("Floor events") != std::string::npos || text.find("ChanceUtil") != std::string::npos)
        Trace("log: %s", text.substr(0, text.find('\n')).c_str());
}

FloorEventPlanner* MakePlanner()
{
    return GameObject::New(NewString("Floor Event Planner"))->AddComponent<FloorEventPlanner>();
}

std::string PlannedFloors(FloorEventPlanner* planner)
{
    std::string floors;
    for (int32_t floor = 1; floor <= 6; ++floor)
        floors += planner->IsFloorPlanned(floor) ? '1' : '0';
    return floors;
}

struct PlanCase
{
    const char* m_Name;
    std::vector<int32_t> m_CountWeights;
    std::vector<int32_t> m_FloorWeights;
};

const std::vector<PlanCase> kPlanCases = {
    // Only a count of 0 can be drawn.
    {"no events", {1, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1}},
    // Every floor without a floor draw: an empty floor table logs nothing.
    {"count 6", {0, 0, 0, 0, 0, 0, 1}, {}},
    // Four events over two floors with weight: the two further draws log
    // and land on floor 1.
    {"weights run out", {0, 0, 0, 0, 1}, {0, 0, 5, 0, 0, 3}},
    // Two events over six floors: two different floors.
    {"two of six", {0, 0, 1}, {1, 1, 1, 1, 1, 1}},
};

void PlansRuns(GameArena& arena)
{
    FakeServices fakes;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TracePlannerLine);
    NuvraEngine::Random::set_seed(11);
    FloorEventPlanner* planner = MakePlanner();
    Trace("instance set %d", FloorEventPlanner::get_Instance() == planner);
    for (const PlanCase& plan : kPlanCases)
    {
        fakes.m_Run.m_PlannerWeights[LevelDatabase::kEventCountWeights] = plan.m_CountWeights;
        fakes.m_Run.m_PlannerWeights[LevelDatabase::kEventFloorWeights] = plan.m_FloorWeights;
        planner->allFloors = false;
        planner->PlanRun();
        const std::string floors = PlannedFloors(planner);
        planner->allFloors = true;
        Trace("%s: count %d, floors %s, all floors %s", plan.m_Name, planner->plannedCount, floors.c_str(),
              PlannedFloors(planner).c_str());
    }

    // Switched off: the plan stays as it was and no floor is planned, not
    // even with every floor asked for.
    fakes.m_Run.m_PlannerWeights[LevelDatabase::kEventCountWeights] = {0, 0, 0, 0, 0, 0, 1};
    planner->planningEnabled = false;
    planner->PlanRun();
    Trace("disabled: count %d, all floors %s", planner->plannedCount, PlannedFloors(planner).c_str());
    planner->planningEnabled = true;
    planner->allFloors = false;
    const bool floorZero = planner->IsFloorPlanned(0);
    const bool floorSeven = planner->IsFloorPlanned(7);
    Trace("floors 0 and 7 planned: %d %d", floorZero, floorSeven);
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, FloorEventPlannerPlansTheDrawnCountOfDifferentFloors)
{
    const ArenaRun run = Run(&PlansRuns);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 11u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "0 instance set 1");
    EXPECT_EQ(run.m_Trace[1], "0 no events: count 0, floors 000000, all floors 111111");
    EXPECT_EQ(run.m_Trace[2], "0 count 6: count 6, floors 111111, all floors 111111");
    EXPECT_EQ(run.m_Trace[3], "0 log: ChanceUtil: the weights' sum is below 1");
    EXPECT_EQ(run.m_Trace[4], "0 log: ChanceUtil: the weights' sum is below 1");
    EXPECT_EQ(run.m_Trace[5], "0 weights run out: count 4, floors 101001, all floors 111111");
    // Two different floors of the six, whichever the seed gives.
    const std::string prefix = "0 two of six: count 2, floors ";
    ASSERT_EQ(run.m_Trace[6].rfind(prefix, 0), 0u) << run.m_Trace[6];
    const std::string twoOfSix = run.m_Trace[6].substr(prefix.size(), 6);
    EXPECT_EQ(std::count(twoOfSix.begin(), twoOfSix.end(), '1'), 2) << twoOfSix;
    EXPECT_EQ(run.m_Trace[7], "0 disabled: count 2, all floors 000000");
    // Floors outside the run are an error and never planned.
    EXPECT_EQ(run.m_Trace[8], "0 log: Floor events: floor 0 is not one of the run's floors");
    EXPECT_EQ(run.m_Trace[9], "0 log: Floor events: floor 7 is not one of the run's floors");
    EXPECT_EQ(run.m_Trace[10], "0 floors 0 and 7 planned: 0 0");
}

void PicksKinds(GameArena& arena)
{
    FakeServices fakes;
    MakePlanner();
    NuvraEngine::Random::set_seed(5);
    // Kinds 5 and 6 alone carry weight: the flag takes out one of them.
    fakes.m_Run.m_PlannerWeights[LevelDatabase::kEventKindWeights] = {0, 0, 0, 0, 0, 4, 4};
    for (const bool modeFlag : {true, false})
    {
        std::string kinds;
        for (int i = 0; i < 8; ++i)
            kinds += std::to_string(FloorEventPlanner::PickEventKind(modeFlag));
        Trace("mode flag %d: %s", modeFlag, kinds.c_str());
    }
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, FloorEventPlannerEventKindLeavesOutTheKindOfTheModeFlag)
{
    const ArenaRun run = Run(&PicksKinds);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"0 mode flag 1: 55555555", "0 mode flag 0: 66666666"};
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

RoomData* MakeRoom(int32_t kind)
{
    RoomData* room = Nuvra::Vorpex::New<RoomData>();
    room->Category = kind;
    return room;
}

void TraceRoom(const char* step, RoomData* room)
{
    Trace("%s: planned %d, kind %d, base %d, level %d", step, room->plannedEvent, room->Category, room->Tier,
          room->Variant);
}

void MarksRooms(GameArena& arena)
{
    FakeServices fakes;
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&TracePlannerLine);
    FloorEventPlanner* planner = MakePlanner();
    planner->logDecisions = true;

    RoomData* kindOne = MakeRoom(1);
    planner->MarkRoomEvent3(kindOne);
    TraceRoom("event 3 on kind 1", kindOne);
    RoomData* kindZero = MakeRoom(0);
    planner->MarkRoomEvent3(kindZero);
    TraceRoom("event 3 on kind 0", kindZero);

    planner->eventRoomBase = 4;
    RoomData* levelled = MakeRoom(0);
    planner->MarkRoomEvent0(levelled);
    TraceRoom("event 0", levelled);

    // Without the conversion a kind-1 room keeps its kind.
    planner->convertKindOne = false;
    RoomData* kept = MakeRoom(1);
    planner->MarkRoomEvent2(kept);
    TraceRoom("event 2 without conversion", kept);

    // The other markings only flag the room; without logDecisions silently.
    planner->logDecisions = false;
    RoomData* quiet = MakeRoom(3);
    planner->MarkRoomEvent7(quiet);
    TraceRoom("event 7 unlogged", quiet);

    // Switched off: no flag, no change, no line.
    planner->logDecisions = true;
    planner->planningEnabled = false;
    RoomData* untouched = MakeRoom(1);
    planner->MarkRoomEvent0(untouched);
    planner->MarkRoomEvent3(untouched);
    TraceRoom("disabled", untouched);
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, FloorEventPlannerMarkingsFlagTheRoomAndLogTheirLinesInOrder)
{
    const ArenaRun run = Run(&MarksRooms);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 log: Floor events: room marked for event 2",
        "0 log: Floor events: room marked for event 3",
        "0 event 3 on kind 1: planned 1, kind 2, base 0, level 0",
        "0 log: Floor events: room marked for event 3",
        "0 event 3 on kind 0: planned 1, kind 0, base 0, level 0",
        "0 log: Floor events: room marked for event 0",
        "0 event 0: planned 1, kind 0, base 4, level 5",
        "0 log: Floor events: room marked for event 2",
        "0 event 2 without conversion: planned 1, kind 1, base 0, level 0",
        "0 event 7 unlogged: planned 1, kind 3, base 0, level 0",
        "0 disabled: planned 0, kind 1, base 0, level 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
// The game's main scene holds the run's planner with its tuning.
class FloorEventPlannerContentTest : public GameContentArenaTest<FloorEventPlannerContentTest>
{
public:
    static constexpr const char* kBundleName = "planner-main";
};

void PlansWithTheScenesPlanner(GameArena& arena)
{
    FakeServices fakes;
    arena.StepFrames(1);
    FloorEventPlanner* planner = FloorEventPlanner::get_Instance();
    if (planner == nullptr)
    {
        Trace("no planner");
        return;
    }
    Trace("enabled %d, all floors %d, level %d, length %g, convert %d, pairs %d", planner->planningEnabled,
          planner->allFloors, planner->eventRoomLevel, static_cast<double>(planner->lengthFactor),
          planner->convertKindOne, planner->pairCount);
    fakes.m_Run.m_PlannerWeights[LevelDatabase::kEventCountWeights] = {0, 0, 0, 1};
    fakes.m_Run.m_PlannerWeights[LevelDatabase::kEventFloorWeights] = {0, 1, 0, 1, 0, 1};
    planner->PlanRun();
    Trace("count %d, floors %s", planner->plannedCount, PlannedFloors(planner).c_str());
}

TEST_F(FloorEventPlannerContentTest, TheMainScenesPlannerWakesAsTheInstanceAndPlansARun)
{
    const ArenaRun run = Run(&PlansWithTheScenesPlanner);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 enabled 1, all floors 0, level 5, length 0.5, convert 1, pairs 3",
        "1 count 3, floors 010101",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
