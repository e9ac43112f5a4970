// The game's own pickup spawner and level tables, from the main scene's
// content: killed enemies' loot is rolled from the shipped pickup rows and
// comes out as the scene's own drops, without a log error.

#include "Tests/Game/Combat/ShotVariantFixtures.h"

#include "Game/Core/GameNames.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Pickups/Drop.h"
#include "Game/Run/LevelDatabase.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

class PickupSpawnerContentTest : public GameContentArenaTest<PickupSpawnerContentTest>
{
public:
    static constexpr const char* kBundleName = "spawner-loot-main";
};

// The loot is rolled from the game's one shared random sequence, which the
// start-up and the frames before the kills draw from too; each kill's roll
// starts from a seed of its own, so its items are the same in every run
// whatever drew before it. (A few seeds in a hundred roll the item table's
// entry 3, which drops nothing with a warning.)
constexpr int32_t kOrdinaryKillSeed = 1;
constexpr int32_t kBossKillSeed = 2;

int CountDrops()
{
    auto* drops = NuvraEngine::Object::FindObjectsOfType<Drop>();
    int count = 0;
    for (int32_t i = 0; drops != nullptr && i < drops->GetLength(); ++i)
        count += Obj<Drop>((*drops)[i]) && (*drops)[i]->get_isActiveAndEnabled() ? 1 : 0;
    return count;
}

void KillsFromContent(GameArena& arena)
{
    arena.StepFrames(1);
    PickupSpawner* spawner = PickupSpawner::get_Instance();
    LevelDatabase* tables = LevelDatabase::get_Instance();
    if (!Obj<PickupSpawner>(spawner) || !Obj<LevelDatabase>(tables))
    {
        Trace("no spawner or level tables in the main scene");
        return;
    }
    // Far from the player, so nothing is collected while it is counted: an
    // ordinary kill, then a heavy boss kill with a drop tier, whose money is
    // tripled from the bonus table.
    const Vector3 at = kArenaCentre + Vector3(0.0f, 0.0f, 25.0f);
    const int before = CountDrops();
    NuvraEngine::Random::set_seed(kOrdinaryKillSeed);
    PickupSpawner::SpawnEnemyDrops(0, false, 0, 0, at);
    arena.StepFrames(30);
    const int ordinary = CountDrops() - before;
    NuvraEngine::Random::set_seed(kBossKillSeed);
    PickupSpawner::SpawnEnemyDrops(3, true, 3, 1, at);
    arena.StepFrames(60);
    const int boss = CountDrops() - before - ordinary;
    // The shipped rows: tier 0 pays at least 1 from the plain table, tier 3
    // at least 5 from the bonus table.
    LevelDatabase::FloatArray* plain = tables->GetPickupFloatRow(false, 0);
    LevelDatabase::FloatArray* bonus = tables->GetPickupFloatRow(true, 3);
    const int plainLeast = plain != nullptr ? static_cast<int>((*plain)[0]) : 1000;
    const int bonusLeast = bonus != nullptr ? 3 * static_cast<int>((*bonus)[0]) : 1000;
    Trace("ordinary kill %s, boss kill %s", ordinary >= plainLeast ? "paid" : "short",
          boss >= bonusLeast ? "paid" : "short");
}

TEST_F(PickupSpawnerContentTest, KilledEnemiesDropTheShippedTablesLootAsTheScenesDrops)
{
    const ArenaRun run = Run(&KillsFromContent);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"91 ordinary kill paid, boss kill paid"});
}

int CountSpawners()
{
    auto* spawners = NuvraEngine::Object::FindObjectsOfType<PickupSpawner>();
    int count = 0;
    for (int32_t i = 0; spawners != nullptr && i < spawners->GetLength(); ++i)
        count += Obj<PickupSpawner>((*spawners)[i]) ? 1 : 0;
    return count;
}

const char* SpawnerFate(PickupSpawner* first)
{
    PickupSpawner* now = PickupSpawner::get_Instance();
    if (!Obj<PickupSpawner>(now))
        return "gone";
    return now == first ? "kept" : "replaced";
}

// A level scene replaces the main scene as a floor's load does; the kills
// there must still find the spawner. Loading the main scene again brings
// its own copy, and the first spawner keeps serving alone.
void KillsAfterSceneLoads(GameArena& arena)
{
    arena.StepFrames(1);
    PickupSpawner* first = PickupSpawner::get_Instance();
    NuvraEngine::SceneManagement::SceneManager::LoadScene(Nuvra::Vorpex::NewString(Names::kLevelScene1));
    arena.StepFrames(2);
    Trace("after %s: spawner %s, %d in the world", Names::kLevelScene1, SpawnerFate(first), CountSpawners());
    const int before = CountDrops();
    PickupSpawner::SpawnEnemyDrops(3, true, 3, 1, kArenaCentre + Vector3(0.0f, 0.0f, 25.0f));
    arena.StepFrames(60);
    Trace("a kill there drops %s", CountDrops() > before ? "loot" : "nothing");
    NuvraEngine::SceneManagement::SceneManager::LoadScene(Nuvra::Vorpex::NewString(Names::kMainScene));
    arena.StepFrames(2);
    Trace("after %s: spawner %s, %d in the world", Names::kMainScene, SpawnerFate(first), CountSpawners());
}

// Regression: the spawner went with the main scene at the first floor's
// load, so no floor ever dropped coins or refills.
TEST_F(PickupSpawnerContentTest, TheSpawnerOutlivesTheFloorsSceneLoadsAndAReloadKeepsOnlyTheFirst)
{
    const ArenaRun run = Run(&KillsAfterSceneLoads);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    ASSERT_EQ(run.m_Trace.size(), 3u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_EQ(run.m_Trace[0], "3 after Level1: spawner kept, 1 in the world");
    EXPECT_EQ(run.m_Trace[1], "63 a kill there drops loot");
    EXPECT_EQ(run.m_Trace[2], "65 after Main: spawner kept, 1 in the world");
}
} // namespace
} // namespace Game::Testing
