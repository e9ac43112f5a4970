// Whole floors from the game's own tables: for a table of seeds, levels
// and difficulties, with every planner of the run taking part, the floor
// the generator builds (positions, categories, kinds, tiers, variants,
// flags and modifiers) is the one in FloorGeneratorGolden.txt beside this
// file, and two runs build the same floors. Any change in the order of the
// draws changes them. And every level on every difficulty yields floors
// within a few attempts.
//
//   NUVRA_UPDATE_GOLDEN=1 build/default/Tests/Game/nuvra_game_tests --gtest_filter='FloorGeneratorGolden*'

#include "Tests/Game/Run/FloorGeneratorFixture.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/FloorEventPlanner.h"
#include "Game/UI/Manager/ExtraRoomPlanner.h"
#include "Game/World/Rooms/SpecialRoomSchedule.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Random;

class FloorGeneratorGoldenTest : public GameContentArenaTest<FloorGeneratorGoldenTest>
{
public:
    static constexpr const char* kBundleName = "floor-generator-golden";
};

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Run/FloorGeneratorGolden.txt";
constexpr int32_t kSeeds[] = {3, 11, 29};
// Attempts a floor may take before the table set counts as unable to give one.
constexpr int32_t kAttempts = 20;

// The planners of a run with something planned: the marked room on every
// floor, the special room on the even levels, extra room A on the even
// levels and B on the odd ones.
void PlanEverything()
{
    auto* planner = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString("Floor Event Planner"))
                        ->AddComponent<FloorEventPlanner>();
    planner->allFloors = true;
    SpecialRoomSchedule* schedule = SpecialRoomSchedule::get_Instance();
    ExtraRoomPlanner* extra = ExtraRoomPlanner::get_Instance();
    extra->roomAEnabled = extra->roomBEnabled = true;
    extra->levelsB->Clear();
    for (int32_t level = 1; level <= 6; ++level)
    {
        (*schedule->levelHasSpecial)[level - 1] = level % 2 == 0;
        (*extra->levelsA)[level - 1] = level % 2 == 0;
        auto* entry = Nuvra::Vorpex::New<ExtraFloorEntry>();
        entry->hasExtra = level % 2 == 1;
        extra->levelsB->Add(entry);
    }
}

// The floor of the seed, and the attempts it took (0: none succeeded).
int32_t GenerateFloor(RunGenerator* floor, int32_t seed)
{
    Random::set_seed(seed);
    for (int32_t attempt = 1; attempt <= kAttempts; ++attempt)
        if (floor->Generate())
            return attempt;
    return 0;
}

void BuildsGoldenFloors(GameArena& arena)
{
    arena.StepFrames(1);
    StatAnswers stats;
    for (int32_t level = 1; level <= 6; ++level)
        stats.m_Values[FloorsCompletedKey(level)] = 1;
    EntityRegistry::get_Instance()->GetPlayer()->RestoreFullHealth();
    PlanEverything();
    for (int32_t difficulty = 0; difficulty <= 2; ++difficulty)
    {
        UseDifficulty(difficulty);
        for (const int32_t seed : kSeeds)
            for (int32_t level = 1; level <= 6; ++level)
            {
                RunGenerator::AlternateToggle = (seed + level) % 2 == 0;
                RunGenerator* floor = MakeFloor(level);
                const int32_t attempts = GenerateFloor(floor, seed);
                Trace("D%d L%d seed %d toggle %d attempts %d marked group %d event %d %s", difficulty, level, seed,
                      RunGenerator::AlternateToggle, attempts, floor->MarkedGroup, floor->EventCode,
                      DescribeFloor(floor).c_str());
            }
    }
}

TEST_F(FloorGeneratorGoldenTest, OneSeedLevelAndDifficultyGiveTheGoldenFloorOnEveryRun)
{
    const ArenaRun first = Run(&BuildsGoldenFloors);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    const ArenaRun second = Run(&BuildsGoldenFloors);
    EXPECT_EQ(first.m_Trace, second.m_Trace) << "two runs with one seed built two floors";
    ExpectGoldenList(kGoldenPath,
                     "# Golden floors: \"<frame> D<difficulty> L<level> seed <seed> ... rows <n>: <room> | <room> ...\".\n"
                     "# Room: p<position> c<category> k<kind> t<tier> v<variant> [kp<param>] [pk<pending kind>]\n"
                     "# [m<modifier kind>] l<floor level> [flags: M exit, X extra content, F kind flag,\n"
                     "# S special, C planner mark, D event, E extra room A, R prefab].\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see FloorGeneratorGoldenTests.cpp.\n",
                     first.m_Trace);
}

void YieldsFloorsEverywhere(GameArena& arena)
{
    arena.StepFrames(1);
    StatAnswers stats;
    for (int32_t level = 1; level <= 6; ++level)
        stats.m_Values[FloorsCompletedKey(level)] = 1;
    EntityRegistry::get_Instance()->GetPlayer()->RestoreFullHealth();
    for (const bool planned : {false, true})
    {
        if (planned)
            PlanEverything();
        for (int32_t difficulty = 0; difficulty <= 2; ++difficulty)
        {
            UseDifficulty(difficulty);
            for (int32_t level = 1; level <= 6; ++level)
            {
                int32_t worst = 0;
                int32_t failed = 0;
                for (int32_t seed = 1; seed <= 40; ++seed)
                {
                    RunGenerator::AlternateToggle = seed % 2 == 0;
                    const int32_t attempts = GenerateFloor(MakeFloor(level), seed);
                    failed += attempts == 0 ? 1 : 0;
                    worst = std::max(worst, attempts);
                }
                Trace("planned %d D%d L%d: failed %d worst %s", planned, difficulty, level, failed,
                      worst <= 8 ? "within 8" : std::to_string(worst).c_str());
            }
        }
    }
}

TEST_F(FloorGeneratorGoldenTest, EveryLevelOnEveryDifficultyYieldsFloorsWithinAFewAttempts)
{
    const ArenaRun run = Run(&YieldsFloorsEverywhere);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 36u) << ::testing::PrintToString(run.m_Trace);
    for (const std::string& line : run.m_Trace)
        EXPECT_NE(line.find(": failed 0 worst within 8"), std::string::npos) << line;
}
} // namespace
} // namespace Game::Testing
