// What the line blast's kills leave in the progress statistics: with a
// live tracker keeping both, every detonation adds its kills to the total
// and replaces the last detonation's count, a detonation that kills
// nothing included; enemies hit and left standing count in neither.

#include "Tests/Game/Progression/ProgressArena.h"
#include "Tests/Game/World/Upgrades/UpgradeObjectsArena.h"

#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Upgrades/LineBlast.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// Run category, any character.
int32_t Stat(const char* id)
{
    return ProgressTracker::ReadStatValue(NewString(id), 1, -1);
}

void Detonations(GameArena& arena)
{
    FakeServices fakes;
    MakeArenaPlayer(arena);
    ProgressTracker* tracker = GameObject::New(NewString("Progress"))->AddComponent<ProgressTracker>();
    tracker->definitions->Add(Definition(LineBlast::kKillStatistic, kRun));
    tracker->definitions->Add(Definition(LineBlast::kBestKillStatistic, kRun));
    tracker->ResetCategory(1);

    // Each charge faces +z with its corridor in front; the weak enemies die
    // of its two hits of 10, the sturdy ones stand.
    struct Row
    {
        const char* m_What;
        int m_Weak;
        int m_Sturdy;
    };
    const Row rows[] = {
        {"two killed, one standing", 2, 1},
        {"one killed", 1, 0},
        {"none killed, one standing", 0, 1},
    };
    float x = 0.0f;
    for (const Row& row : rows)
    {
        GameObject* object = GameObject::New(NewString("Charge"));
        object->get_transform()->set_position(Vector3(x, 0.0f, 0.0f));
        LineBlast* charge = object->AddComponent<LineBlast>();
        charge->length = 6.0f;
        charge->radius = 1.0f;
        charge->damage = 10;
        charge->fuse = 0.25f;
        charge->lifetime = 1.0f;
        float z = 1.0f;
        for (int at = 0; at < row.m_Weak; ++at, z += 1.5f)
            MakeArenaEnemy("Weak", Vector3(x, 0.0f, z), 0.4f, 15.0f);
        for (int at = 0; at < row.m_Sturdy; ++at, z += 1.5f)
            MakeArenaEnemy("Sturdy", Vector3(x, 0.0f, z), 0.4f, 100.0f);
        arena.StepFrames(20);
        Trace("%s: blast kills %d, total %d, last %d", row.m_What, charge->killCount,
              Stat(LineBlast::kKillStatistic), Stat(LineBlast::kBestKillStatistic));
        x += 20.0f;
    }
}

TEST_F(CoreArenaTest, ALineBlastsKillsAddToTheTotalAndReplaceTheLastCount)
{
    const ArenaRun run = Run(&Detonations);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    const std::vector<std::string> expected = {
        "21 two killed, one standing: blast kills 2, total 2, last 2",
        "41 one killed: blast kills 1, total 3, last 1",
        // Set, not kept at its best: a blast that kills nothing leaves 0.
        "61 none killed, one standing: blast kills 0, total 3, last 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
