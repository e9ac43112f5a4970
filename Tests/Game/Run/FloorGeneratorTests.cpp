// The floor generator in the game's main scene: how positions fill the
// rows, what the side-room count gives, the combat tiers from the pool,
// which rooms are reachable and which becomes the exit, what difficulty 0
// leaves out, where run modifiers go and when the bounded draws give up.

#include "Tests/Game/Run/FloorGeneratorFixture.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/LevelBuilder.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/ExtraRoomPlanner.h"
#include "Game/World/Rooms/SpecialRoomSchedule.h"
#include "Game/World/Tuning/RunTuning.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Random;

class FloorGeneratorTest : public GameContentArenaTest<FloorGeneratorTest>
{
public:
    static constexpr const char* kBundleName = "floor-generator-main";
};

// Must match the generator's log text, since the test below counts the lines that contain it.
constexpr const char* kNoPositionLine = "Floor generator: no unassigned position is left to take a room from";

// Takes a plain function pointer, so a test can't capture anything. It reads the records in Rooms
// and also works on a floor whose generation failed.
int32_t CountWhere(RunGenerator* floor, bool (*test)(RoomData*))
{
    int32_t count = 0;
    for (int32_t i = 0; i < floor->Rooms->GetCount(); ++i)
        count += test((*floor->Rooms)[i]) ? 1 : 0;
    return count;
}

bool IsSideA(RoomData* room) { return room->Category == 1; }
bool IsSideB(RoomData* room) { return room->Category == 2; }
bool IsSpecial(RoomData* room) { return room->Category == 3; }
// Tells whether a record still has no role. A count of 0 after Generate means that the records
// made were all given one.
bool IsUnset(RoomData* room) { return room->Category == RoomData::kUnsetCategory; }
// Both kinds are counted together because the difficulty test expects exactly one of the two on a
// floor, whichever it is.
bool IsPendingOrAlternate(RoomData* room) { return room->IsPending || room->Category == 7; }
bool HasExtraContent(RoomData* room) { return room->ExtraContent; }
bool IsExit(RoomData* room) { return room->IsMarked; }
bool HasModifier(RoomData* room) { return room->HasModifier; }

// Matches a part of a line, so whatever the log puts around the message doesn't matter.
bool ContainsLine(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// --- Positions and counts -------------------------------------------------------------

TEST(FloorGeneratorGrid, TheRowOfAPositionIsTheFirstRowWhoseTriangleHoldsIt)
{
    // Row d holds d(d-1)/2 .. d(d+1)/2 - 1.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1},  {1, 2},  {2, 2},  {3, 3},   {5, 3},   {6, 4},
                                                 {9, 4},  {10, 5}, {27, 7}, {28, 8},  {629, 35}, {630, 36},
                                                 {649, 36}};
    // The cases take both ends of several rows, where an error of one would show: 3 and 5 end row
    // 3, 6 and 9 end row 4. Position 630 is 36 * 35 / 2, the first of row 36.
    for (const auto& [position, row] : cases)
        EXPECT_EQ(RunGenerator::RowOfPosition(position), row) << "position " << position;
}

void PlacesPositionsAndCounts(GameArena& arena)
{
    arena.StepFrames(1);
    UseDifficulty(1);
    LevelDatabase* data = LevelDatabase::get_Instance();

    // One room per row: every row down to the seventh takes one position,
    // and far more rooms are asked for than the floor can hold.
    data->RoomCountRangeByRow = Rows({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    // The draws are seeded after the tables are in place, so the same floor is built on each run.
    Random::set_seed(5);
    RunGenerator* ones = MakeFloor(2);
    const bool onesResult = ones->Generate();
    bool onePerRow = ones->Rooms->GetCount() == 7;
    // Rooms must be in row order, with index i in row i + 1. A count other than 7 skips the loop
    // and leaves the answer false.
    for (int32_t i = 0; onePerRow && i < ones->Rooms->GetCount(); ++i)
        onePerRow = RunGenerator::RowOfPosition((*ones->Rooms)[i]->Index) == i + 1;
    Trace("one per row: result %d rows %d rooms %d each in its own row %d", onesResult, ones->RowCount,
          ones->Rooms->GetCount(), onePerRow);

    // Two side rooms still give one to each family, but only two are
    // counted into the positions: the last combat room finds none.
    UseDifficulty(1);
    // The reload just above also drops the one-room rows of the first case. With those still in
    // place the floor would have seven positions, not the eight this case needs.
    data->BaseCountByFloor = Rows({{2}, {2}, {2}, {2}, {2}, {2}});
    // Equal ends leave nothing to draw: the five combat rooms are fixed. There is one row for each
    // of the six levels.
    data->ExtraCountRangeByFloor = Rows({{5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}});
    Random::set_seed(9);
    RunGenerator* two = MakeFloor(2);
    const bool twoResult = two->Generate();
    Trace("base count 2: result %d rooms %d side A %d side B %d special %d unset %d", twoResult,
          two->Rooms->GetCount(), CountWhere(two, &IsSideA), CountWhere(two, &IsSideB), CountWhere(two, &IsSpecial),
          CountWhere(two, &IsUnset));
}

TEST_F(FloorGeneratorTest, RowsFillOnePositionEachAndTwoSideRoomsStillGiveEveryFamilyOne)
{
    const ArenaRun run = Run(&PlacesPositionsAndCounts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 one per row: result 0 rows 7 rooms 7 each in its own row 1",
        // 2 side rooms + 5 combat + the pending room: eight positions for
        // nine roles; the last combat room finds no position left.
        // Floor 2 of the main scene's planner also holds extra room B.
        "1 base count 2: result 0 rooms 9 side A 1 side B 1 special 1 unset 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // Each failed attempt says why, once.
    const std::vector<std::string> log = ScenarioLog(run);
    // Two floors fail above, one attempt each, so two lines are expected. More would mean that one
    // attempt logs its failure repeatedly.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find(kNoPositionLine) != std::string::npos; }),
              2)
        << ::testing::PrintToString(log);
}

// --- Combat tiers ---------------------------------------------------------------------

struct TierCase
{
    // Number of rooms for tiers 0, 1 and 2 in that order, with the start room included: {2, 2, 1}
    // stands for five rooms.
    std::vector<int32_t> m_Pool;
    int32_t m_StartTier;
};

// The start room uses up one entry of its tier. {2, 2, 1} less a tier 0 leaves {1, 2, 1}, so the
// four rooms read 0112; less a tier 1 it leaves {2, 1, 1}, so they read 0012. {1, 0, 0} less its
// tier 0 has nothing left.
const TierCase kTierCases[] = {
    {{2, 2, 1}, 0},
    {{2, 2, 1}, 1},
    // An empty pool: every tier drawn at random.
    {{1, 0, 0}, 0},
};

void DrawsCombatTiers(GameArena& arena)
{
    arena.StepFrames(1);
    UseDifficulty(1);
    LevelDatabase* data = LevelDatabase::get_Instance();
    for (const TierCase& tiers : kTierCases)
    {
        // The pool under test is the second row. The nines in the first would let a tier go past
        // the pool's counts if that row were read instead.
        data->RowsByRoomCount = Rows({{9, 9, 9}, tiers.m_Pool});
        RunGenerator* floor = MakeFloor(2);
        LayOut(floor, {0, 1, 2, 3, 4});
        RoomData* start = (*floor->Rooms)[0];
        start->SetCombat(tiers.m_StartTier);
        // LayOut lists all five positions as unassigned, but the start room already has position
        // 0. The list is built again without it, so no other combat room can be given that
        // position.
        floor->UnassignedPositions = Nuvra::Vorpex::New<RunGenerator::List<int32_t>>();
        for (int32_t position : {1, 2, 3, 4})
            floor->UnassignedPositions->Add(position);
        auto* combat = Nuvra::Vorpex::New<RunGenerator::List<RoomData*>>();
        combat->Add(start);
        // The count of 5 includes the start room already in the list, so four rooms are added and
        // four tiers are traced.
        const bool placed = floor->PlaceCombatRooms(5, combat);
        std::string drawn;
        // Starts at 1 to pass over the start room. A question mark after a tier shows a room that
        // didn't become a combat room, and makes the comparison fail.
        for (int32_t i = 1; i < combat->GetCount(); ++i)
            drawn += std::to_string((*combat)[i]->Tier) + ((*combat)[i]->Category == 0 ? "" : "?");
        Trace("pool %d%d%d start %d: placed %d tiers %s", tiers.m_Pool[0], tiers.m_Pool[1], tiers.m_Pool[2],
              tiers.m_StartTier, placed, drawn.c_str());
    }
}

TEST_F(FloorGeneratorTest, CombatTiersComeFromThePoolLessTheStartRoomsTierThenAtRandom)
{
    const ArenaRun run = Run(&DrawsCombatTiers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 3u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "1 pool 221 start 0: placed 1 tiers 0112");
    EXPECT_EQ(run.m_Trace[1], "1 pool 221 start 1: placed 1 tiers 0012");
    // The drawn tiers are the text after the last blank. This body sets no seed, so the random
    // case is held to four digits from 0 to 2 and not to exact values.
    const std::string random = run.m_Trace[2].substr(run.m_Trace[2].rfind(' ') + 1);
    EXPECT_EQ(run.m_Trace[2].rfind("1 pool 100 start 0: placed 1 tiers ", 0), 0u) << run.m_Trace[2];
    EXPECT_EQ(random.size(), 4u);
    EXPECT_TRUE(std::all_of(random.begin(), random.end(), [](char tier) { return tier >= '0' && tier <= '2'; }))
        << random;
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// --- Reachability and the exit ----------------------------------------------------------

struct ExitCase
{
    const char* m_Name;
    int32_t m_Level;
    // The combat, special and planner-marked positions below must also be listed here, because the
    // room found for each is used without a null check.
    std::vector<int32_t> m_Positions;
    // Combat rooms with their tiers; the first is the start room.
    std::vector<std::pair<int32_t, int32_t>> m_Combat;
    std::vector<int32_t> m_Special;
    std::vector<int32_t> m_PlannerMarked;
};

// The chosen room's tier is rewritten: on level 2 the exit ends with tier 1 even if it was drawn
// with 0 or 2, while on level 6 it ends with tier 0. In "planner-marked skipped" room 4 has the
// preferred tier 1 but is marked, so room 3 with tier 2 is taken.
const ExitCase kExitCases[] = {
    {"only the start", 2, {0}, {{0, 0}}, {}, {}},
    {"combat above the exit row", 2, {0, 1, 2, 4}, {{0, 0}, {1, 2}, {4, 2}}, {}, {}},
    {"only parent special", 2, {0, 1, 2, 3}, {{0, 0}, {3, 1}}, {1}, {}},
    {"planner-marked skipped", 2, {0, 1, 2, 3, 4}, {{0, 0}, {3, 2}, {4, 1}}, {}, {4}},
    {"tier 1 preferred", 2, {0, 1, 2, 3, 4, 5}, {{0, 0}, {3, 0}, {4, 1}, {5, 2}}, {}, {}},
    {"level 6 prefers tier 0", 6, {0, 1, 2, 3, 4, 5}, {{0, 0}, {3, 1}, {4, 0}, {5, 1}}, {}, {}},
};

void ChoosesExits(GameArena& arena)
{
    arena.StepFrames(1);
    UseDifficulty(1);
    LevelDatabase* data = LevelDatabase::get_Instance();
    // The exit row of every level is the fifth, below every hand-made room.
    for (int32_t i = 0; i < data->LastRowValues->GetLength(); ++i)
        (*data->LastRowValues)[i] = 5;

    // Reachability: a special room at 1 cuts off 3 (whose only parent it
    // is) and 6 below it; 4 and 5 come through 2; 11 has only 6 and 7.
    RunGenerator* grid = MakeFloor(2);
    // Position 7 is left out, so 11 depends on 6 alone and is cut off with it. Position 8 stays
    // reachable through 4 or 5.
    LayOut(grid, {0, 1, 2, 3, 4, 5, 6, 8, 11});
    grid->FindRoomAt(1)->SpecialFlag = true;
    std::string reachable;
    for (int32_t position : {0, 1, 2, 3, 4, 5, 6, 8, 11})
        reachable += std::to_string(position) + (grid->IsReachable(grid->FindRoomAt(position)) ? "+ " : "- ");
    // A null room must give false and not a crash.
    reachable += std::string("null") + (grid->IsReachable(nullptr) ? "+" : "-");
    Trace("reachable %s", reachable.c_str());
    for (const char* flag : {"C", "D"})
    {
        // A new floor for each flag, so the state set in one pass can't block rooms in the other.
        // The flagged room itself counts as unreachable too, not just the rooms below it.
        RunGenerator* flagged = MakeFloor(2);
        LayOut(flagged, {0, 1, 2, 4, 5});
        RoomData* two = flagged->FindRoomAt(2);
        (flag[0] == 'C' ? two->CardStateC : two->CardStateD) = true;
        // 5's only parent is 2; 4 comes through 1 as well.
        Trace("state %s at 2: 2 %d 4 %d 5 %d", flag, flagged->IsReachable(two),
              flagged->IsReachable(flagged->FindRoomAt(4)), flagged->IsReachable(flagged->FindRoomAt(5)));
    }

    for (const ExitCase& exitCase : kExitCases)
    {
        RunGenerator* floor = MakeFloor(exitCase.m_Level);
        LayOut(floor, exitCase.m_Positions);
        auto* combat = Nuvra::Vorpex::New<RunGenerator::List<RoomData*>>();
        // The list order is the order of the case, with the start room first. Rooms of the layout
        // that aren't named here are not given the combat category.
        for (const auto& [position, tier] : exitCase.m_Combat)
        {
            RoomData* room = floor->FindRoomAt(position);
            room->Category = 0;
            room->Tier = tier;
            combat->Add(room);
        }
        for (int32_t position : exitCase.m_Special)
            floor->FindRoomAt(position)->SpecialFlag = true;
        for (int32_t position : exitCase.m_PlannerMarked)
            floor->FindRoomAt(position)->CardFlag = true;
        // Gives null when no combat room qualifies, as when the sole candidate at 3 lies behind
        // the special room at 1.
        RoomData* exit = floor->PlaceExitRoom(combat);
        if (exit == nullptr)
            Trace("%s: no exit", exitCase.m_Name);
        else
            Trace("%s: exit %d tier %d marked %d, exits %d", exitCase.m_Name, exit->Index, exit->Tier, exit->IsMarked,
                  CountWhere(floor, &IsExit));
    }
}

TEST_F(FloorGeneratorTest, OnlyRoomsBehindPlainRoomsAreReachableAndTheExitIsTheDeepestReachableCombatRoom)
{
    const ArenaRun run = Run(&ChoosesExits);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 reachable 0+ 1- 2+ 3- 4+ 5+ 6- 8+ 11- null-",
        "1 state C at 2: 2 0 4 1 5 0",
        "1 state D at 2: 2 0 4 1 5 0",
        "1 only the start: exit 0 tier 1 marked 1, exits 1",
        // Row 5 and row 4 hold no combat room; row 3 holds position 4.
        "1 combat above the exit row: exit 4 tier 1 marked 1, exits 1",
        "1 only parent special: no exit",
        "1 planner-marked skipped: exit 3 tier 1 marked 1, exits 1",
        "1 tier 1 preferred: exit 4 tier 1 marked 1, exits 1",
        "1 level 6 prefers tier 0: exit 4 tier 0 marked 1, exits 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
}

// --- Difficulty, modifiers and the special modifier room ---------------------------------

void LeavesOutOnDifficultyZero(GameArena& arena)
{
    arena.StepFrames(1);
    for (int32_t difficulty : {0, 1})
    {
        // Loads the tables for this difficulty once; the 30 seeds below share them.
        UseDifficulty(difficulty);
        int32_t floors = 0;
        int32_t wrong = 0;
        for (int32_t seed = 1; seed <= 30; ++seed)
        {
            Random::set_seed(seed);
            RunGenerator* floor = MakeFloor(2);
            // A failed attempt is passed over and not tried again. The trace therefore says
            // whether at least 20 of the 30 seeds gave a floor.
            if (!floor->Generate())
                continue;
            ++floors;
            const int32_t optional = CountWhere(floor, &IsPendingOrAlternate);
            const int32_t extra = CountWhere(floor, &HasExtraContent);
            // On difficulty 0 neither kind of room may appear. On difficulty 1 a floor has exactly
            // one pending or alternate room and exactly one with extra content.
            const int32_t expectedOptional = difficulty == 0 ? 0 : 1;
            // Every position was given a role: the count had room for exactly these.
            const bool allTaken = floor->UnassignedPositions->GetCount() == 0 && CountWhere(floor, &IsUnset) == 0;
            if (optional != expectedOptional || extra != expectedOptional || !allTaken)
            {
                ++wrong;
                // Traced for a wrong floor alone, so the expected two lines still match on
                // success, and a failure shows the seed and the whole floor.
                Trace("D%d seed %d: %s", difficulty, seed, DescribeFloor(floor).c_str());
            }
        }
        // The number of floors is given as a word, so a small shift in how many seeds succeed
        // doesn't change the expected line.
        Trace("D%d: floors %s, wrong %d", difficulty, floors >= 20 ? "most" : "few", wrong);
    }
}

TEST_F(FloorGeneratorTest, DifficultyZeroPlacesNoPendingAlternateOrExtraContentRoomAndCountsNoneOfThem)
{
    const ArenaRun run = Run(&LeavesOutOnDifficultyZero);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"1 D0: floors most, wrong 0", "1 D1: floors most, wrong 0"};
    EXPECT_EQ(run.m_Trace, expected);
}

// Combat rooms after a start room: tiers 1 and 2 in turn, none marked.
RunGenerator::List<RoomData*>* ModifierRooms(RunGenerator* floor, int32_t count, int32_t tierOf)
{
    // The start room comes on top of the count, so a count of 60 lays out positions 0 to 60.
    std::vector<int32_t> positions;
    for (int32_t i = 0; i <= count; ++i)
        positions.push_back(i);
    LayOut(floor, positions);
    auto* combat = Nuvra::Vorpex::New<RunGenerator::List<RoomData*>>();
    for (int32_t i = 0; i <= count; ++i)
    {
        RoomData* room = (*floor->Rooms)[i];
        room->Category = 0;
        // The start room keeps tier 0. A negative tierOf alternates, with 2 at index 1 and 1 at
        // index 2, so 60 rooms give 30 of each; any other value is the tier of all the rooms after
        // the start.
        room->Tier = i == 0 ? 0 : tierOf < 0 ? 1 + i % 2 : tierOf;
        combat->Add(room);
    }
    return combat;
}

void PlacesModifiers(GameArena& arena)
{
    arena.StepFrames(1);
    // Must outlive the calls to PlaceModifiers, which go by the completed-floor statistic that
    // this object answers.
    StatAnswers stats;
    RunTuning* tuning = RunTuning::get_Instance();
    Trace("tuning in the scene %d", tuning != nullptr);
    // Stopping here leaves a trace of one line, so the test fails on the number of lines and shows
    // that the tuning is absent.
    if (tuning == nullptr)
        return;
    for (int32_t difficulty : {0, 1, 2})
    {
        UseDifficulty(difficulty);
        // Seeded once per difficulty. The pass with completed floors goes on from wherever the
        // pass before it left the sequence.
        Random::set_seed(17);
        for (int32_t completed : {0, 1})
        {
            stats.m_Values[FloorsCompletedKey(2)] = completed;
            RunGenerator* floor = MakeFloor(2);
            // With 30 rooms in each tier group, 40 modifiers can't all go to one group, yet there
            // are enough rooms for them.
            RunGenerator::List<RoomData*>* combat = ModifierRooms(floor, 60, -1);
            // With no completed floor this still returns true but places nothing: having no
            // modifiers to give is not a failed attempt.
            const bool placed = floor->PlaceModifiers(40, combat);
            std::set<int32_t> kinds;
            int32_t misplaced = 0;
            for (int32_t i = 0; i < combat->GetCount(); ++i)
            {
                RoomData* room = (*combat)[i];
                if (!room->HasModifier)
                    continue;
                kinds.insert(room->ModifierKind);
                // The tuning's count for a kind is the tier its room must have. The start room at
                // index 0 must never carry a modifier, so it counts as misplaced whatever its
                // tier.
                misplaced += room->Tier != tuning->GetTierCount(room->ModifierKind) || i == 0 ? 1 : 0;
            }
            // A floor without modifiers has no lowest or highest kind, so -1 is printed for both.
            Trace("D%d completed %d: placed %d modifiers %d lowest %d highest %d beyond 5 %s misplaced %d", difficulty,
                  completed, placed, CountWhere(floor, &HasModifier), kinds.empty() ? -1 : *kinds.begin(),
                  kinds.empty() ? -1 : *kinds.rbegin(), kinds.empty() || *kinds.rbegin() <= 5 ? "no" : "yes",
                  misplaced);
        }
    }
    // Only tier-0 rooms: no group can take a modifier, and the draw gives up.
    stats.m_Values[FloorsCompletedKey(2)] = 1;
    // Uses difficulty 2, left by the loop above, and a completed floor, so modifiers are wanted
    // and just the rooms' tier stands in the way.
    RunGenerator* floor = MakeFloor(2);
    const bool placed = floor->PlaceModifiers(2, ModifierRooms(floor, 6, 0));
    Trace("no eligible room: placed %d modifiers %d", placed, CountWhere(floor, &HasModifier));
    // The exit room takes a modifier only when the tuning allows it.
    for (bool allow : {false, true})
    {
        tuning->allowOnMarkedRoom = allow;
        RunGenerator* marked = MakeFloor(2);
        // One tier 1 room after the start, marked as the exit, is the sole candidate. The tuning
        // switch alone then decides between failure and success.
        RunGenerator::List<RoomData*>* combat = ModifierRooms(marked, 1, 1);
        (*combat)[1]->SetMarked(true);
        Trace("allow on exit %d: placed %d", allow, marked->PlaceModifiers(1, combat));
    }
}

TEST_F(FloorGeneratorTest, ModifierKindsFollowTheDifficultyGoToTheirTierGroupAndABarrenFloorEndsTheAttempt)
{
    const ArenaRun run = Run(&PlacesModifiers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string>& trace = run.m_Trace;
    // One line for the tuning, two for each of the three difficulties, one without an eligible
    // room and two for the exit switch make ten. The indices below rely on this order.
    ASSERT_EQ(trace.size(), 10u) << ::testing::PrintToString(trace);
    EXPECT_EQ(trace[0], "1 tuning in the scene 1");
    for (int32_t difficulty = 0; difficulty <= 2; ++difficulty)
    {
        const std::string prefix = "1 D" + std::to_string(difficulty);
        EXPECT_EQ(trace[1 + 2 * difficulty], prefix + " completed 0: placed 1 modifiers 0 lowest -1 highest -1 beyond 5 no misplaced 0");
        const std::string& placed = trace[2 + 2 * difficulty];
        EXPECT_EQ(placed.rfind(prefix + " completed 1: placed 1 modifiers 40 lowest 0 highest ", 0), 0u) << placed;
        // Kinds above 5 must turn up on difficulty 2 and must not on 0 and 1. The exact highest
        // kind is left open, since it depends on the draws.
        EXPECT_NE(placed.find(difficulty == 2 ? "beyond 5 yes misplaced 0" : "beyond 5 no misplaced 0"), std::string::npos)
            << placed;
        // Kind 11 is the one the special modifier room carries in the next test, so the ordinary
        // draw must not give it.
        EXPECT_EQ(placed.find("highest 11"), std::string::npos) << placed;
    }
    EXPECT_EQ(trace[7], "1 no eligible room: placed 0 modifiers 0");
    EXPECT_EQ(trace[8], "1 allow on exit 0: placed 0");
    EXPECT_EQ(trace[9], "1 allow on exit 1: placed 1");
    EXPECT_TRUE(ContainsLine(ScenarioLog(run), "Floor generator: no combat room is left for a run modifier"))
        << ::testing::PrintToString(ScenarioLog(run));
}

void PlacesTheSpecialModifierRoom(GameArena& arena)
{
    arena.StepFrames(1);
    StatAnswers stats;
    // Completed floors on all six levels let ordinary modifiers appear, so their absence on level
    // 3 is due to the special room and not to the statistic.
    for (int32_t level = 1; level <= 6; ++level)
        stats.m_Values[FloorsCompletedKey(level)] = 1;
    UseDifficulty(2);
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    // The second and third cases each change one condition of the first, the health or the level,
    // and either change must be enough to keep the special room away.
    for (const auto& [level, fullHealth] : std::vector<std::pair<int32_t, bool>>{{3, true}, {3, false}, {4, true}})
    {
        // Both branches set the health, so a case doesn't depend on the one before it. One point
        // below the maximum already counts as not full.
        if (fullHealth)
            player->RestoreFullHealth();
        else
            player->health = player->get_MaxHealth() - 1;
        // A floor without a fitting tier-2 or tier-1 room gets none.
        int32_t withSpecial = 0;
        int32_t malformed = 0;
        int32_t other = 0;
        for (int32_t seed = 1; seed <= 20; ++seed)
        {
            Random::set_seed(seed);
            RunGenerator* floor = MakeFloor(level);
            if (!floor->Generate())
                continue;
            int32_t special = 0;
            for (int32_t i = 0; i < floor->Rooms->GetCount(); ++i)
            {
                RoomData* room = (*floor->Rooms)[i];
                if (room->HasModifier && room->ModifierKind == 11)
                {
                    ++special;
                    // The special room must be a tier 2 room with a prefab, at position 3 or
                    // later, which means the third row or below. It can't be the exit, hold extra
                    // content or be pending.
                    malformed += room->Tier == 2 && room->PrefabPath != nullptr && room->Index >= 3 &&
                                         !room->IsMarked && !room->ExtraContent && !room->IsPending
                                     ? 0
                                     : 1;
                }
                else if (room->HasModifier)
                    ++other;
            }
            // A floor with exactly one special room counts as a hit. Two or more on one floor are
            // malformed even if each room is in order.
            withSpecial += special == 1 ? 1 : 0;
            malformed += special > 1 ? 1 : 0;
        }
        // Some floors have no fitting room, so the trace asks for at least one hit in 20 seeds and
        // not for a number of them.
        Trace("level %d full health %d: special room %s, malformed %d, other modifiers %s", level, fullHealth,
              withSpecial > 0 ? "on some floors" : "never", malformed, other > 0 ? "some" : "none");
    }
}

TEST_F(FloorGeneratorTest, LevelThreeOnHardAtFullHealthGetsTheSpecialModifierRoomAndNoOtherModifiers)
{
    const ArenaRun run = Run(&PlacesTheSpecialModifierRoom);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 level 3 full health 1: special room on some floors, malformed 0, other modifiers none",
        "1 level 3 full health 0: special room never, malformed 0, other modifiers some",
        "1 level 4 full health 1: special room never, malformed 0, other modifiers some",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Event rooms, extra rooms, retries ---------------------------------------------------

struct EventCase
{
    const char* m_Name;
    // The index is the event code and the value its weight. With a single weight above 0, as in
    // {0, 5, 0, 0, 0, 0, 0}, code 1 is the one that can be drawn.
    std::vector<int32_t> m_Weights;
};

const EventCase kEventCases[] = {
    {"code 1 marks the first special room", {0, 5, 0, 0, 0, 0, 0}},
    {"code 2 marks the first side room A", {0, 0, 5, 0, 0, 0, 0}},
    {"code 3 marks the first side room B", {0, 0, 0, 5, 0, 0, 0}},
    // Codes without a room are drawn, logged and left; then nothing is left.
    {"no code with a room", {4, 0, 0, 0, 4, 0, 0}},
};

void PlacesEventAndExtraRooms(GameArena& arena)
{
    arena.StepFrames(1);
    UseDifficulty(1);
    SpecialRoomSchedule* schedule = SpecialRoomSchedule::get_Instance();
    ExtraRoomPlanner* extra = ExtraRoomPlanner::get_Instance();
    Trace("planners in the scene %d", schedule != nullptr && extra != nullptr);
    if (schedule == nullptr || extra == nullptr)
        return;
    // On for the event cases, so that a special room is there for code 1 to mark, and off again
    // before the extra rooms are tried.
    schedule->everyLevel = true;
    LevelDatabase* data = LevelDatabase::get_Instance();
    for (const EventCase& event : kEventCases)
    {
        // A new list for each case, because Add appends and the weights of the case before would
        // stay in front.
        data->ExtraWeightsB = Nuvra::Vorpex::New<LevelDatabase::IntList>();
        for (int32_t weight : event.m_Weights)
            data->ExtraWeightsB->Add(weight);
        std::string marked = "none";
        bool result = false;
        // The first seed that makes a floor with a marked room.
        for (int32_t seed = 1; seed <= 20 && (marked == "none" || !result); ++seed)
        {
            // Cleared for each seed, so a mark found on a failed floor isn't reported with the
            // result of a later one.
            marked = "none";
            Random::set_seed(seed);
            RunGenerator* floor = MakeFloor(2);
            result = floor->Generate();
            for (int32_t i = 0; i < floor->Rooms->GetCount(); ++i)
            {
                RoomData* room = (*floor->Rooms)[i];
                if (!room->CardStateD)
                    continue;
                // The first room of its category in Rooms order.
                bool first = true;
                // One earlier room of the same category is enough to make this false, so the trace
                // shows whether the mark went to the first of its family.
                for (int32_t j = 0; j < i; ++j)
                    first = first && (*floor->Rooms)[j]->Category != room->Category;
                marked = "category " + std::to_string(room->Category) + " kind " + std::to_string(room->Kind) +
                         (first ? " first" : " not first") + " code " + std::to_string(floor->EventCode);
            }
        }
        Trace("%s: result %d %s", event.m_Name, result, marked.c_str());
    }
    schedule->everyLevel = false;

    // Both extra rooms on every level: two more positions, two more rooms.
    extra->roomAEnabled = extra->roomBEnabled = extra->everyLevelA = extra->everyLevelB = true;
    // Lets go of the event weights before the tables are loaded again, so the last case's weights
    // can't stay in effect for the extra rooms.
    data->ExtraWeightsB = nullptr;
    UseDifficulty(1);
    int32_t floors = 0;
    int32_t wrong = 0;
    for (int32_t seed = 1; seed <= 20; ++seed)
    {
        Random::set_seed(seed);
        RunGenerator* floor = MakeFloor(2);
        if (!floor->Generate())
            continue;
        ++floors;
        int32_t roomA = 0;
        int32_t roomB = 0;
        for (int32_t i = 0; i < floor->Rooms->GetCount(); ++i)
        {
            RoomData* room = (*floor->Rooms)[i];
            // Extra room A is recognised by category 8, kind 15 and its state flag, and B by
            // category 6, kind 6 and the kind flag.
            roomA += room->Category == 8 && room->Kind == 15 && room->CardStateE ? 1 : 0;
            roomB += room->Category == 6 && room->Kind == 6 && room->KindFlag ? 1 : 0;
        }
        // A floor is wrong unless it has exactly one room of each sort and no record without a
        // role. An unset record would mean that more positions were counted than roles were given
        // out.
        wrong += roomA != 1 || roomB != 1 || CountWhere(floor, &IsUnset) != 0 ? 1 : 0;
    }
    Trace("extra rooms: floors %s, wrong %d", floors > 10 ? "most" : "few", wrong);
}

TEST_F(FloorGeneratorTest, EventCodesMarkTheFirstRoomOfTheirFamilyAndExtraRoomsTakeCountedPositions)
{
    const ArenaRun run = Run(&PlacesEventAndExtraRooms);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 planners in the scene 1",
        "1 code 1 marks the first special room: result 1 category 3 kind 14 first code 1",
        "1 code 2 marks the first side room A: result 1 category 1 kind 0 first code 2",
        "1 code 3 marks the first side room B: result 1 category 2 kind 7 first code 3",
        "1 no code with a room: result 0 none",
        "1 extra rooms: floors most, wrong 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = ScenarioLog(run);
    // The log must name the reason, which shows that the floors failed over the event code and not
    // over something else.
    EXPECT_TRUE(ContainsLine(log, "Floor generator: no event code has a room to mark on this floor"))
        << ::testing::PrintToString(log);
}

void RetriesAfterNoExit(GameArena& arena)
{
    arena.StepFrames(1);
    UseDifficulty(1);
    // Many special rooms, which no path passes: exits are often cut off.
    LevelDatabase* data = LevelDatabase::get_Instance();
    // Nine base rooms per level raise the number of special rooms. The full rows below, with d
    // positions in row d, offer 28 positions in seven rows, so there is space for them.
    data->BaseCountByFloor = Rows({{9}, {9}, {9}, {9}, {9}, {9}});
    data->RoomCountRangeByRow = Rows({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}});
    for (int32_t seed = 1; seed <= 200; ++seed)
    {
        Random::set_seed(seed);
        RunGenerator* floor = MakeFloor(3);
        // Passes over seeds that succeed and those that failed with a room still unset, as they
        // stopped before the choice of the exit.
        if (floor->Generate() || CountWhere(floor, &IsUnset) != 0)
            continue;
        // Every room has its role: the attempt failed at the exit.
        const std::string failed = DescribeFloor(floor);
        // Read before the retry, like the text of the floor, because Generate works on the same
        // object again and replaces its rooms.
        const int32_t exitsBefore = CountWhere(floor, &IsExit);
        bool retried = false;
        // The seed is not set again, so a retry continues the sequence and can draw a different
        // floor. Setting the same seed would repeat the failure.
        for (int32_t attempt = 1; attempt <= 20 && !retried; ++attempt)
            retried = floor->Generate();
        Trace("no exit: exits %d; a retry succeeds %d with another floor %d and one exit %d", exitsBefore, retried,
              DescribeFloor(floor) != failed, CountWhere(floor, &IsExit) == 1);
        // One such floor is enough; a second would add a line to the trace and break the
        // comparison.
        return;
    }
    // Reached when none of the 200 seeds fails at the exit. The line differs from the expected
    // one, so the test can't pass without having tried a retry.
    Trace("no seed failed at the exit");
}

TEST_F(FloorGeneratorTest, NoExitCandidateReturnsFalseAndTheRetryBuildsAnotherFloor)
{
    const ArenaRun run = Run(&RetriesAfterNoExit);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 no exit: exits 0; a retry succeeds 1 with another floor 1 and one exit 1"};
    EXPECT_EQ(run.m_Trace, expected);
}
// The shipped tables, on every level and difficulty, with the level's
// floors already completed once so run modifiers are placed: 300 seeded
// floors each (an attempt that finds no exit is retried, as the set-up
// does), and not one error entry (each would fail a strict run, and a
// floor retried for it drifts from the modifier table's weights).
void GeneratesShippedFloors(GameArena& arena)
{
    arena.StepFrames(1);
    StatAnswers stats;
    for (int32_t level = 1; level <= 6; ++level)
        stats.m_Values[FloorsCompletedKey(level)] = 1;
    for (int32_t difficulty = 0; difficulty <= 2; ++difficulty)
    {
        UseDifficulty(difficulty);
        for (int32_t level = 1; level <= 6; ++level)
        {
            int32_t made = 0;
            for (int32_t seed = 1; seed <= 300; ++seed)
            {
                // No two floors share a seed: level * 31 + difficulty lies between 31 and 188, far
                // less than the step of 7919. Seed 1 on level 1 and difficulty 0 gives 7950. The
                // largest value is 2375888, well inside an int32_t.
                Random::set_seed(seed * 7919 + level * 31 + difficulty);
                bool generated = false;
                // Each attempt uses a new generator but continues the same random sequence, so a
                // second attempt differs from the first. A floor that fails 50 times is missing
                // from the count.
                for (int32_t attempt = 0; attempt < 50 && !generated; ++attempt)
                    generated = MakeFloor(level)->Generate();
                made += generated ? 1 : 0;
            }
            Trace("D%d level %d: %d floors", difficulty, level, made);
        }
    }
}

TEST_F(FloorGeneratorTest, TheShippedTablesMakeEveryFloorOfEveryLevelAndDifficultyWithoutAnError)
{
    const ArenaRun run = Run(&GeneratesShippedFloors);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> expected;
    // Difficulty outside and level inside, as in the body, because the 18 lines are compared in
    // order.
    for (int32_t difficulty = 0; difficulty <= 2; ++difficulty)
        for (int32_t level = 1; level <= 6; ++level)
            expected.push_back("1 D" + std::to_string(difficulty) + " level " + std::to_string(level) + ": 300 floors");
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> errors = ScenarioLog(run);
    // The message is built on failure alone, when the list holds at least one entry, so front() is
    // never asked of an empty list.
    EXPECT_TRUE(errors.empty()) << errors.size() << " error entries, the first: " << errors.front();
}

// The last floor's exit room, dealt its layout and wave file as the level
// builder does, is the boss room on every difficulty: the summoner arena's
// layout, whose level text places the arena, with a wave file there.
void DealsTheBossRoomAsTheLastExit(GameArena& arena)
{
    arena.StepFrames(1);
    for (int32_t difficulty = 0; difficulty <= 2; ++difficulty)
    {
        UseDifficulty(difficulty);
        int32_t floors = 0;
        int32_t bosses = 0;
        for (int32_t seed = 1; seed <= 20; ++seed)
        {
            // The factor keeps the seeds of the three difficulties apart, since the difficulty
            // adds 2 at most.
            Random::set_seed(seed * 613 + difficulty);
            RunGenerator* floor = MakeFloor(6);
            bool generated = false;
            for (int32_t attempt = 0; attempt < 50 && !generated; ++attempt)
                generated = floor->Generate();
            // A floor that couldn't be made is left out of both counts, but the expected 20 floors
            // would then not be reached.
            if (!generated)
                continue;
            ++floors;
            LevelBuilder* builder = Nuvra::Vorpex::New<LevelBuilder>();
            // The layout level is set before ChooseLayout and matches the floor's own level 6.
            builder->SetLayoutLevel(6);
            for (int32_t i = 0; i < floor->Rooms->GetCount(); ++i)
            {
                RoomData* room = (*floor->Rooms)[i];
                if (!room->IsMarked)
                    continue;
                // Must come before the two loads, as the names they use are read from the room
                // after its layout has been dealt.
                builder->ChooseLayout(room);
                auto* waves = NuvraEngine::Resources::Load<NuvraEngine::TextAsset>(room->GetDebugLabel());
                auto* layout = NuvraEngine::Resources::Load<NuvraEngine::TextAsset>(
                    Nuvra::Vorpex::NewString((Utf8(room->GetLabelCode()) + Utf8(room->PrefabName)).c_str()));
                // The wrapper tests whether the asset was loaded before its text is read. A
                // missing layout gives an empty text, which holds no arena line and so counts as
                // no boss.
                const std::string text = NuvraEngine::Obj<NuvraEngine::TextAsset>(layout) ? Utf8(layout->get_text()) : "";
                // Counts an exit when the wave file loads, the layout has the boss arena's name
                // and a line of the text starts with SummonerArena. The line break before and the
                // blank after keep a longer word from matching.
                bosses += NuvraEngine::Obj<NuvraEngine::TextAsset>(waves) &&
                                  Utf8(room->PrefabName) == Names::kBossArenaLayout &&
                                  text.find("\nSummonerArena ") != std::string::npos
                              ? 1
                              : 0;
            }
        }
        // Equal counts mean that each finished floor dealt the boss to its exit; a lower second
        // number tells how many did not.
        Trace("D%d: %d floors, %d exits with the boss", difficulty, floors, bosses);
    }
}

TEST_F(FloorGeneratorTest, TheLastFloorsExitRoomIsDealtTheBossLayoutOnEveryDifficulty)
{
    const ArenaRun run = Run(&DealsTheBossRoomAsTheLastExit);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {"1 D0: 20 floors, 20 exits with the boss",
                                               "1 D1: 20 floors, 20 exits with the boss",
                                               "1 D2: 20 floors, 20 exits with the boss"};
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
