// The developer console's fixed floors: the small test layout, the
// catalogue of room kinds, the large grid and the scripted floor, each
// with its rooms in position order.

#include "Tests/Game/Run/FloorGeneratorFixture.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Run/Rooms/RoomData.h"

#include "ScriptingAPI/Math/Random.h"

#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
class FloorGeneratorTestFloorsTest : public GameContentArenaTest<FloorGeneratorTestFloorsTest>
{
public:
    static constexpr const char* kBundleName = "floor-generator-test-floors";
};

// Joins the values with no separator, so the result is clear for single digits: {0, 1, 2} gives
// "012". A -1 brings its minus sign into the text and breaks the match with the expected line.
std::string Digits(const std::vector<int32_t>& values)
{
    std::string text;
    for (int32_t value : values)
        text += std::to_string(value);
    return text;
}

void TracesTheTestLayout(DevConsole* console)
{
    // The switch sits on the shared console, not on the floor, so it is put back at the end. The
    // catalogue also runs with TestFloors set and would otherwise start with this switch on.
    console->set_AlternateGeneration(true);
    RunGenerator* floor = MakeFloor(1);
    floor->TestFloors = true;
    const bool result = floor->Generate();
    Trace("test layout: result %d %s", result, DescribeFloor(floor).c_str());
    console->set_AlternateGeneration(false);
}

void TracesTheCatalogue()
{
    // Some room levels are drawn, so the seed keeps the run repeatable. The checks on those levels
    // still ask for a range and not for exact draws.
    NuvraEngine::Random::set_seed(4);
    RunGenerator* floor = MakeFloor(5);
    floor->TestFloors = true;
    const bool result = floor->Generate();
    Trace("catalogue: result %d rooms %d rows %d", result, floor->Rooms->GetCount(), floor->RowCount);
    // Looks a room up by position, not by list index. The result is used without a null check, so
    // positions 0 to 42 must each hold a room, which is the 43 rooms expected.
    auto at = [floor](int32_t position) { return floor->FindRoomAt(position); };
    Trace("catalogue 0: c%d k%d kind flag %d start-room tier or variant %d", at(0)->Category, at(0)->Kind,
          at(0)->KindFlag, at(0)->Tier != 0 || at(0)->Variant != 0);
    Trace("catalogue 1-2: c%d k%d l%d state C %d, c%d k%d l%d state C %d", at(1)->Category, at(1)->Kind,
          at(1)->FloorLevel, at(1)->CardStateC, at(2)->Category, at(2)->Kind, at(2)->FloorLevel, at(2)->CardStateC);
    std::vector<int32_t> params;
    std::vector<int32_t> kinds;
    bool drawnLevels = true;
    for (int32_t p = 3; p <= 9; ++p)
    {
        // A room of the wrong category gives -1, so the text 0123456 proves both the category and
        // the parameter of the seven rooms at 3 to 9. The special rooms at 10 to 18 are checked
        // the same way.
        params.push_back(at(p)->Category == 1 ? at(p)->KindParam : -1);
        drawnLevels = drawnLevels && at(p)->FloorLevel >= 1 && at(p)->FloorLevel <= 3;
    }
    for (int32_t p = 10; p <= 18; ++p)
    {
        // A named kind 6 makes its own category 6.
        kinds.push_back(at(p)->Category == 3 || at(p)->Category == 6 ? at(p)->Kind : -1);
        drawnLevels = drawnLevels && at(p)->FloorLevel >= 1 && at(p)->FloorLevel <= 3;
    }
    Trace("catalogue side A params %s, special kinds %s, their levels drawn in 1..3 %d", Digits(params).c_str(),
          Digits(kinds).c_str(), drawnLevels);
    std::vector<int32_t> defaults;
    bool defaultShape = true;
    for (int32_t p = 19; p <= 24; ++p)
    {
        // The six levels are kept in position order and must read 123456. The shape check is
        // separate, so a failure tells a wrong level from a wrong tier, variant, exit mark or
        // source value.
        defaults.push_back(at(p)->FloorLevel);
        defaultShape = defaultShape && at(p)->Category == 0 && at(p)->Tier == 1 && at(p)->Variant == 0 &&
                       at(p)->IsMarked && at(p)->SourceValue == at(p)->FloorLevel;
    }
    // Positions 25 to 42 are 18 rooms, and 18 pairs are expected. A repeated pair, or a room that
    // fails the filter, leaves the set smaller.
    std::set<std::pair<int32_t, int32_t>> levelTiers;
    for (int32_t p = 25; p <= 42; ++p)
        if (at(p)->Category == 0 && !at(p)->IsMarked && at(p)->FloorLevel == at(p)->SourceValue)
            levelTiers.insert({at(p)->FloorLevel, at(p)->Tier});
    Trace("catalogue default combat levels %s shaped %d; combat rooms cover %zu level and tier pairs",
          Digits(defaults).c_str(), defaultShape, levelTiers.size());
}

void TracesTheLargeFloor(DevConsole* console)
{
    // Set once and never cleared here, because the last step of this function checks that a normal
    // generation clears it.
    console->LargeTestMap = true;
    for (const bool reset : {false, true})
    {
        // Both passes start from level 4 and tier 2. Without the walkthrough the console keeps
        // them and the rooms get tier 2; with it the console goes back to level 1 and tier 0 and
        // the rooms get tier 0, though their floor level stays 4.
        console->LevelWalkthrough = reset;
        console->ForcedRoomVariant = 2;
        console->ForcedLevel = 4;
        RunGenerator* floor = MakeFloor(4);
        floor->TestFloors = true;
        const bool result = floor->Generate();
        std::set<int32_t> tiers;
        int32_t plain = 0;
        for (int32_t i = 0; i < floor->Rooms->GetCount(); ++i)
        {
            RoomData* room = (*floor->Rooms)[i];
            tiers.insert(room->Tier);
            // Comparing the index with i proves that positions run from 0 without a gap. The 650
            // rooms end at position 649, which lies in row 36, as row 36 starts at 630.
            plain += room->Index == i && room->Category == 0 && room->Variant == 0 && !room->IsMarked &&
                             room->FloorLevel == 4
                         ? 1
                         : 0;
        }
        Trace("large reset %d: result %d rooms %d rows %d plain combat %d tiers %s; console level %d tier %d", reset,
              result, floor->Rooms->GetCount(), floor->RowCount, plain,
              Digits(std::vector<int32_t>(tiers.begin(), tiers.end())).c_str(), console->ForcedLevel,
              console->ForcedRoomVariant);
    }
    // The walkthrough goes off before the normal floor, so the large floor switch is the one
    // console setting from above that is still being tested.
    console->LevelWalkthrough = false;
    // A normal generation switches the large floor off.
    RunGenerator* normal = MakeFloor(2);
    normal->Generate();
    Trace("after a normal floor the large floor switch is %d", console->LargeTestMap);
}

void TracesTheScriptedFloor()
{
    RunGenerator* floor = MakeFloor(3);
    floor->TestFloors = true;
    floor->ScriptedFloor = true;
    const bool result = floor->Generate();
    Trace("scripted: result %d rooms %d rows %d", result, floor->Rooms->GetCount(), floor->RowCount);
    for (int32_t i = 0; i < floor->Rooms->GetCount(); ++i)
    {
        RoomData* room = (*floor->Rooms)[i];
        std::string text = "p" + std::to_string(room->Index) + " c" + std::to_string(room->Category) + " k" +
                           std::to_string(room->Kind);
        // Tier and variant are printed for combat rooms alone, and the kind flag further down for
        // category 6 alone. A flag set on a side room B therefore doesn't show in this trace.
        if (room->Category == 0)
            text += " t" + std::to_string(room->Tier) + " v" + std::to_string(room->Variant);
        if (room->Category == 1)
            text += " kp" + std::to_string(room->KindParam);
        text += " l" + std::to_string(room->FloorLevel);
        text += room->IsMarked ? " M" : "";
        text += room->ExtraContent ? " X" : "";
        text += room->Category == 6 && room->KindFlag ? " F" : "";
        if (room->PrefabPath != nullptr)
        {
            // The path itself stays out of the trace. It must contain the prefab's name and end in
            // 1; otherwise "bad path" is printed and the exact comparison fails.
            const std::string path = Utf8(room->PrefabPath);
            text += " " + Utf8(room->PrefabName) + (path.find(Utf8(room->PrefabName)) != std::string::npos &&
                                                            path.back() == '1'
                                                        ? " path"
                                                        : " bad path");
        }
        Trace("scripted %s", text.c_str());
    }
}

void BuildsTheTestFloors(GameArena& arena)
{
    arena.StepFrames(1);
    // Loads the tables before the first floor is made. The order of the four calls below is also
    // the order of the expected lines.
    UseDifficulty(1);
    DevConsole* console = DevConsole::get_Instance();
    TracesTheTestLayout(console);
    TracesTheCatalogue();
    TracesTheLargeFloor(console);
    TracesTheScriptedFloor();
}

TEST_F(FloorGeneratorTestFloorsTest, TheConsoleFloorsHoldTheirFixedRoomsInPositionOrder)
{
    const ArenaRun run = Run(&BuildsTheTestFloors);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Trace lines start with the frame number, which is 1 because the body steps one frame.
    // Positions may have gaps: the test layout has no 5, 9 or 11, yet its last room at 13 still
    // makes five rows, since row 5 holds 10 to 14.
    const std::vector<std::string> expected = {
        "1 test layout: result 1 rows 5: p0 c0 k0 t0 v2 l1 | p1 c2 k1 t0 v0 l1 F | p2 c2 k1 t0 v0 l1 F | "
        "p3 c2 k1 t0 v0 l1 F | p4 c0 k0 t2 v3 l1 | p6 c2 k1 t0 v0 l1 F | p7 c1 k0 t0 v0 kp0 l1 | "
        "p8 c1 k0 t0 v0 kp1 l1 | p10 c1 k0 t0 v0 kp2 l1 | p12 c0 k0 t1 v2 l1 M | p13 c2 k1 t0 v0 l1 F",
        "1 catalogue: result 1 rooms 43 rows 8",
        // Position 0 is a side room B, not a start room.
        "1 catalogue 0: c2 k1 kind flag 1 start-room tier or variant 0",
        "1 catalogue 1-2: c5 k9 l7 state C 1, c5 k9 l7 state C 0",
        "1 catalogue side A params 0123456, special kinds 012345678, their levels drawn in 1..3 1",
        "1 catalogue default combat levels 123456 shaped 1; combat rooms cover 18 level and tier pairs",
        "1 large reset 0: result 1 rooms 650 rows 36 plain combat 650 tiers 2; console level 4 tier 2",
        "1 large reset 1: result 1 rooms 650 rows 36 plain combat 650 tiers 0; console level 1 tier 0",
        "1 after a normal floor the large floor switch is 0",
        "1 scripted: result 1 rooms 13 rows 6",
        "1 scripted p0 c0 k0 t0 v1 l3 ScriptedStart path",
        "1 scripted p1 c0 k0 t1 v1 l3",
        "1 scripted p2 c1 k0 kp1 l3",
        "1 scripted p4 c0 k0 t1 v2 l3 X ScriptedChallenge path",
        "1 scripted p5 c6 k6 l3 F",
        "1 scripted p7 c0 k0 t0 v0 l3 ScriptedAmbush path",
        "1 scripted p8 c2 k1 l3",
        "1 scripted p9 c2 k1 l3",
        "1 scripted p11 c3 k0 l3",
        "1 scripted p12 c0 k0 t1 v2 l3 M ScriptedExit path",
        "1 scripted p14 c2 k1 l3",
        "1 scripted p17 c2 k1 l3",
        "1 scripted p19 c2 k1 l3",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}
} // namespace
} // namespace Game::Testing
