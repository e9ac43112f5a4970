// The game's own pickup spawner, from the main scene's content: a plain
// and a locked chest asked of it appear from its item pickup list, shown
// by the scene's target indicators, without a log error; every drop kind
// the spawner's prefabs give shows under its own indicator group.

#include "Tests/Game/Combat/RemainsFixtures.h"
#include "Tests/Game/Combat/ShotVariantFixtures.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/GameCamera.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Pickups/Drop.h"
#include "Game/Progression/Pickups/ItemPickup.h"
#include "Game/Progression/Pickups/MoneyDrop.h"
#include "Game/Progression/Pickups/TrophyDrop.h"
#include "Game/Progression/Pickups/UpgradePickup.h"
#include "Game/UI/Indicators/TargetIndicatorGroup.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"

#include "ScriptingAPI/Obj.h"

#include <algorithm>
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

// The main scene's live spawner after its first frame; null, traced, when
// the scene holds none.
PickupSpawner* SceneSpawner(GameArena& arena)
{
    arena.StepFrames(1);
    PickupSpawner* spawner = PickupSpawner::get_Instance();
    if (NuvraEngine::Obj<PickupSpawner>(spawner))
        return spawner;
    Trace("no spawner in the main scene");
    return nullptr;
}

void SpawnFromContent(GameArena& arena)
{
    PickupSpawner* spawner = SceneSpawner(arena);
    if (spawner == nullptr)
        return;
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
    PickupSpawner* spawner = SceneSpawner(arena);
    if (spawner == nullptr)
        return;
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

// An enemy's coins and the decoy's hit drops reach the live spawner: three
// coins from DropCoins (3) as from three SpawnDrop calls of the same kind.
void EnemyDropsFromContent(GameArena& arena)
{
    PickupSpawner* spawner = SceneSpawner(arena);
    if (spawner == nullptr)
        return;
    const Vector3 at = kArenaCentre + Vector3(0.0f, 0.0f, 25.0f);
    for (int32_t index = 0; index < 3; ++index)
        spawner->SpawnDrop(3, 0, 2, true, false, at.x, at.y, at.z);
    arena.StepFrames(10);
    const int direct = Count<MoneyDrop>();
    EnemyCharacter* enemy = StandInEnemy("Dropping Enemy", at + Vector3(4.0f, 0.0f, 0.0f), 10.0f);
    enemy->DropCoins(3);
    arena.StepFrames(10);
    Trace("three SpawnDrop calls %d coins, DropCoins (3) %d more", direct, Count<MoneyDrop>() - direct);
}

TEST_F(SpawnerContentTest, AnEnemysCoinDropsComeFromTheLiveSpawnerAsItsOwnRequestsDo)
{
    const ArenaRun run = Run(&EnemyDropsFromContent);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"21 three SpawnDrop calls 3 coins, DropCoins (3) 3 more"});
}

// A drop kind asked of the spawner (or, for the drops it has no kind for,
// a prefab put down as it is) and the character who asks.
struct ShownDrop
{
    int32_t kind;
    const char* prefab;
    int32_t character;
};

const ShownDrop kShownDrops[] = {
    {13, nullptr, 0},
    {27, nullptr, 0},
    {16, nullptr, 0},
    {17, nullptr, 0},
    {26, nullptr, 0},
    {24, nullptr, PickupSpawner::kChargeCharacter},
    {29, nullptr, PickupSpawner::kChargeCharacter},
    {-1, "CounterDrop", 0},
    {-1, "SecondCounterDrop", 0},
    {-1, "MetaCurrencyDrop", 0},
    {-1, "CardTokenDrop", 0},
};

// The kinds of the scene's indicator groups that track the object.
std::string GroupsTracking(GameObject* object)
{
    TargetIndicatorManager* manager = TargetIndicatorManager::get_Instance();
    if (!NuvraEngine::Obj<TargetIndicatorManager>(manager))
        return "no indicator manager";
    std::string kinds;
    auto* groups = manager->get_Groups();
    for (int32_t i = 0; groups != nullptr && i < groups->GetCount(); ++i)
    {
        TargetIndicatorGroup* group = (*groups)[i];
        for (int32_t t = 0; group->targets != nullptr && t < group->targets->GetCount(); ++t)
            if ((*group->targets)[t] == object)
                kinds += (kinds.empty() ? "" : " ") + std::to_string(group->kind);
    }
    return kinds.empty() ? "none" : kinds;
}

void ShownDropsFromContent(GameArena& arena)
{
    PickupSpawner* spawner = SceneSpawner(arena);
    if (spawner == nullptr)
        return;
    // Out of the player's reach, each put down where asked.
    const Vector3 at = kArenaCentre + Vector3(0.0f, 0.0f, 25.0f);
    static std::vector<int32_t> seen;
    // The camera follows only a player it was set up for, and the scene
    // has none for the charge character.
    EntityRegistry::get_Instance()->get_GameCamera()->set_enabled(false);
    for (const ShownDrop& row : kShownDrops)
    {
        EntityRegistry::get_Instance()->set_SelectedCharacter(row.character);
        if (row.prefab != nullptr)
            InstantiatePrefab((std::string("Prefabs/Drops/") + row.prefab).c_str(), at);
        else
            spawner->SpawnDrop(row.kind, 0, 2, false, false, at.x, at.y, at.z);
        arena.StepFrames(2);
        auto* drops = NuvraEngine::Object::FindObjectsOfType<Drop>();
        std::string spawned;
        for (int32_t i = 0; drops != nullptr && i < drops->GetLength(); ++i)
        {
            Drop* drop = (*drops)[i];
            if (std::find(seen.begin(), seen.end(), drop->GetInstanceID()) != seen.end())
                continue;
            seen.push_back(drop->GetInstanceID());
            spawned += Utf8(drop->get_gameObject()->get_name()) + " under " + GroupsTracking(drop->get_gameObject());
        }
        Trace("%s %d: %s", row.prefab != nullptr ? row.prefab : "kind", row.kind,
              spawned.empty() ? "nothing" : spawned.c_str());
        // Put away so the next row's drop is the only new one.
        for (int32_t i = 0; drops != nullptr && i < drops->GetLength(); ++i)
            (*drops)[i]->get_gameObject()->SetActive(false);
    }
}

TEST_F(SpawnerContentTest, EveryDropTheScenesSpawnerGivesShowsUnderItsOwnIndicatorGroup)
{
    const ArenaRun run = Run(&ShownDropsFromContent);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
    const std::vector<std::string> expected = {
        "3 kind 13: Card Drop(Clone) under 16",
        "5 kind 27: Card Drop(Clone) under 16",
        "7 kind 16: Card Store Drop(Clone) under 19",
        "9 kind 17: Card Store Drop(Clone) under 20",
        "11 kind 26: Card Store Drop(Clone) under 15",
        "13 kind 24: Charge Drop(Clone) under 11",
        "15 kind 29: Charge Drop(Clone) under 11",
        "17 CounterDrop -1: Counter Drop(Clone) under 17",
        "19 SecondCounterDrop -1: Second Counter Drop(Clone) under 18",
        "21 MetaCurrencyDrop -1: Meta Currency Drop(Clone) under 7",
        "23 CardTokenDrop -1: Card Token Drop(Clone) under 6",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
