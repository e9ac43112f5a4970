// The game's own pickup spawner, from the main scene's content: a plain
// and a locked chest asked of it appear from its item pickup list, shown
// by the scene's target indicators, without a log error.

#include "Tests/Game/Combat/ShotVariantFixtures.h"

#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Pickups/ItemPickup.h"
#include "Game/Progression/Pickups/MoneyDrop.h"
#include "Game/Progression/Pickups/TrophyDrop.h"
#include "Game/Progression/Pickups/UpgradePickup.h"

#include "ScriptingAPI/Obj.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

class SpawnerContentTest : public GameContentArenaTest<SpawnerContentTest>
{
public:
    static constexpr const char* kBundleName = "spawner-main";
};

template <class T>
int Count()
{
    auto* all = NuvraEngine::Object::FindObjectsOfType<T>();
    return all != nullptr ? all->GetLength() : 0;
}

void SpawnFromContent(GameArena& arena)
{
    arena.StepFrames(1);
    PickupSpawner* spawner = PickupSpawner::get_Instance();
    if (!NuvraEngine::Obj<PickupSpawner>(spawner))
    {
        Trace("no spawner in the main scene");
        return;
    }
    // Far from the player, so nothing is collected while it is counted.
    const Vector3 at = kArenaCentre + Vector3(0.0f, 0.0f, 25.0f);
    GameObject* chest = spawner->SpawnItemPickup(1, true, false, at.x + 3.0f, at.y, at.z);
    GameObject* locked = spawner->SpawnItemPickup(2, true, true, at.x - 3.0f, at.y, at.z);
    arena.StepFrames(10);
    Trace("chests %d, chest %s, locked chest %s", Count<ItemPickup>(),
          chest != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(chest->get_name()).c_str()).c_str() : "none",
          locked != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(locked->get_name()).c_str()).c_str() : "none");
}

TEST_F(SpawnerContentTest, TheMainScenesSpawnerSpawnsPlainAndLockedChestsFromItsPrefabList)
{
    const ArenaRun run = Run(&SpawnFromContent);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    const std::vector<std::string> expected = {
        "11 chests 2, chest ItemPickup1_(Clone), locked chest ItemPickup2_Locked(Clone)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
// An upgrade pickup of a given slot-table code (the arena's table has no
// entries to draw one from).
constexpr int32_t kUpgradeCode = 11;

void SpawnDropsFromContent(GameArena& arena)
{
    arena.StepFrames(1);
    PickupSpawner* spawner = PickupSpawner::get_Instance();
    if (!NuvraEngine::Obj<PickupSpawner>(spawner))
    {
        Trace("no spawner in the main scene");
        return;
    }
    // Out of the player's reach, put down where asked: a coin past the
    // room's allowance, a money drop, a trophy and an upgrade pickup.
    const Vector3 at = kArenaCentre + Vector3(0.0f, 0.0f, 25.0f);
    spawner->SpawnDrop(0, 1, 2, false, true, at.x + 3.0f, at.y, at.z);
    spawner->SpawnDrop(3, 2, 2, false, false, at.x, at.y, at.z + 3.0f);
    spawner->SpawnDrop(22, 0, 2, false, false, at.x - 3.0f, at.y, at.z + 3.0f);
    static NuvraEngine::Obj<GameObject> upgrade;
    upgrade = spawner->SpawnUpgradePickup(kUpgradeCode, false, at.x - 3.0f, at.y, at.z);
    arena.StepFrames(10);
    Trace("coins %d, trophies %d, upgrade pickups %d, upgrade pickup %s", Count<MoneyDrop>(), Count<TrophyDrop>(),
          Count<UpgradePickup>(),
          upgrade ? std::string(Nuvra::Vorpex::StringToUtf8(upgrade->get_name()).c_str()).c_str() : "gone");
}

TEST_F(SpawnerContentTest, TheMainScenesSpawnerSpawnsCoinsMoneyTrophiesAndUpgradePickupsFromItsPrefabs)
{
    const ArenaRun run = Run(&SpawnDropsFromContent);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    const std::vector<std::string> expected = {
        "11 coins 2, trophies 1, upgrade pickups 1, upgrade pickup Upgrade Pickup(Clone)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
