// The loot room on the game's own content and a fixed seed: three chasers
// die in it and the main scene's spawner throws out their loot, the drops
// land, rest and keep apart, the cleared room saves once they have stopped
// coming, the player walks over them and collects them, then a key opens
// the locked chest beside the plain one and their contents are collected
// too. The trace (the drops each physics step brought and took, how they
// rested, what the save recorded, the resources and statistics gained at
// each stage) is a golden list that two runs of the seed repeat.

#include "Tests/Game/Combat/RemainsFixtures.h"
#include "Tests/Game/Combat/ShotVariantFixtures.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Combat/HitData.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Pickups/Drop.h"
#include "Game/Progression/Pickups/ItemPickup.h"
#include "Game/Progression/Pickups/MoneyDrop.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/Progression/Pickups/LootRoomGolden.txt";
constexpr int32_t kSeed = 175;
constexpr int kChasers = 3;
// Far enough from the room that nothing is drawn to the player while the
// drops land and rest.
const Vector3 kWaitingSpot = kArenaCentre + Vector3(0.0f, 0.0f, -30.0f);

class LootRoomGoldenTest : public GameContentArenaTest<LootRoomGoldenTest>
{
public:
    static constexpr const char* kBundleName = "loot-room-main";
};

// The drops lying at the last step, by instance: a drop is reported the
// step it appears and the step it is gone (a pooled one may come back
// under the same instance). Managed references kept across frames live in
// static data.
std::set<int32_t> s_Live;
Obj<Room> s_Room;
bool s_SaveAsked = false;

std::vector<Drop*> LiveDrops()
{
    std::vector<Drop*> live;
    auto* all = NuvraEngine::Object::FindObjectsOfType<Drop>();
    for (int32_t i = 0; all != nullptr && i < all->GetLength(); ++i)
        if (Obj<Drop>((*all)[i]) && (*all)[i]->get_isActiveAndEnabled())
            live.push_back((*all)[i]);
    std::sort(live.begin(), live.end(), [](Drop* a, Drop* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return live;
}

std::string Counted(const std::map<std::string, int>& names)
{
    std::string text;
    for (const auto& [name, count] : names)
        text += (text.empty() ? "" : ", ") + name + " x" + std::to_string(count);
    return text;
}

// One frame: the drops that appeared and went since the last one, and
// the first frame the store holds a pending write, with what the room
// recorded for it.
void StepOnce(GameArena& arena)
{
    arena.StepFrames(1);
    std::map<std::string, int> appeared;
    std::set<int32_t> live;
    for (Drop* drop : LiveDrops())
    {
        const int32_t id = drop->GetInstanceID();
        live.insert(id);
        if (s_Live.count(id) == 0)
            ++appeared[Utf8(drop->get_gameObject()->get_name())];
    }
    int gone = 0;
    for (int32_t id : s_Live)
        gone += live.count(id) == 0 ? 1 : 0;
    s_Live = live;
    if (!appeared.empty())
        Trace("spawned %s", Counted(appeared).c_str());
    if (gone > 0)
        Trace("collected %d", gone);
    SaveStore* store = SaveStore::get_Instance();
    if (!s_SaveAsked && Obj<SaveStore>(store) && store->pendingRoutine != nullptr)
    {
        s_SaveAsked = true;
        RoomData* data = s_Room ? s_Room->get_Data() : nullptr;
        Trace("save requested: %d drops lying, room records %d chests and %d drops", static_cast<int>(live.size()),
              data != nullptr ? data->ItemRecords->GetCount() : -1, data != nullptr ? data->DropRecords->GetCount() : -1);
    }
}

void StepTracing(GameArena& arena, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
        StepOnce(arena);
}

// The player goes from drop to drop (the lowest instance first) until
// none is left or the frames are up.
void WalkOverDrops(GameArena& arena, PlayerCharacter* player, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        const std::vector<Drop*> drops = LiveDrops();
        if (frame % 20 == 0 && !drops.empty())
            player->get_transform()->set_position(drops.front()->get_transform()->get_position());
        StepOnce(arena);
    }
}

// Resources and statistics, read at the start and traced as gains.
struct Ledger
{
    int32_t money;
    int32_t keys;
    int32_t stats[5];
};

const char* const kStats[] = {"kills", MoneyDrop::kCollectedStat, ItemPickup::kOpenedStat,
                              ItemPickup::kOpenedLockedStat, ItemPickup::kKeyUsedStat};

Ledger Read()
{
    Ledger ledger{LevelDatabase::GetResourceAmount(LevelDatabase::kMoney),
                  LevelDatabase::GetResourceAmount(LevelDatabase::kKeys),
                  {}};
    for (int i = 0; i < 5; ++i)
        ledger.stats[i] = ProgressTracker::ReadStatValue(NewString(kStats[i]), 0, -1);
    return ledger;
}

void TraceGains(const char* stage, const Ledger& start)
{
    const Ledger now = Read();
    std::string stats;
    for (int i = 0; i < 5; ++i)
        stats += std::string(i == 0 ? "" : ", ") + kStats[i] + " +" + std::to_string(now.stats[i] - start.stats[i]);
    Trace("%s: money +%d, keys %+d; %s", stage, now.money - start.money, now.keys - start.keys, stats.c_str());
}

// How the drops lie once they have come to rest: all resting, on the
// floor within the walls, and no two closer than the spacing's overlap.
void TraceRest(Vector3 centre)
{
    const std::vector<Drop*> drops = LiveDrops();
    int resting = 0;
    int inside = 0;
    float closest = 1000.0f;
    for (size_t i = 0; i < drops.size(); ++i)
    {
        const Vector3 at = drops[i]->get_transform()->get_position();
        resting += !drops[i]->IsAirborne && !drops[i]->IsFlying ? 1 : 0;
        inside += std::fabs(at.x - centre.x) < 8.0f && std::fabs(at.z - centre.z) < 8.0f && at.y > -0.5f ? 1 : 0;
        for (size_t j = i + 1; j < drops.size(); ++j)
        {
            Vector3 d = drops[j]->get_transform()->get_position() - at;
            d.y = 0.0f;
            closest = std::min(closest, d.get_magnitude());
        }
    }
    Trace("at rest: %zu drops, %d resting, %d on the floor, closest two %s", drops.size(), resting, inside,
          closest * closest >= Drop::kSpacingOverlapSq ? "apart" : "overlapping");
}

void LootRoomRun(GameArena& arena)
{
    s_Live.clear();
    s_SaveAsked = false;
    arena.StepFrames(1);
    NuvraEngine::Random::set_seed(kSeed);
    PickupSpawner* spawner = PickupSpawner::get_Instance();
    if (!Obj<PickupSpawner>(spawner))
    {
        Trace("no spawner in the main scene");
        return;
    }
    PlayerCharacter* player = ArenaPlayer(kWaitingSpot);
    GameObject* lootRoom = InstantiatePrefab("Pickups/LootRoom", kArenaCentre);
    // The loot room as the run's current combat room, so the drops lie in
    // it and its clearing saves what it holds.
    s_Room = lootRoom->AddComponent<Room>();
    s_Room->data = Nuvra::Vorpex::New<RoomData>();
    s_Room->data->Category = 0;
    s_Room->data->IsMarked = true;
    EntityRegistry::get_Instance()->set_CurrentRoom(s_Room.Get());
    spawner->SetRoomAllowance(s_Room.Get());
    auto* chests = lootRoom->GetComponentsInChildren<ItemPickup>();
    const Ledger start = Read();
    Trace("coin allowance %d", spawner->CoinAllowance);

    for (int i = 0; i < kChasers; ++i)
    {
        GameObject* chaser =
            InstantiatePrefab("Prefabs/Enemies/MeleeChaser", kArenaCentre + Vector3(-3.0f + 3.0f * i, 0.0f, -3.0f));
        EnemyCharacter* enemy = Obj<GameObject>(chaser) ? chaser->GetComponent<EnemyCharacter>() : nullptr;
        if (enemy == nullptr)
        {
            Trace("no chaser");
            return;
        }
        enemy->isEnabled = true;
        enemy->Die(false, HitData{});
        Trace("chaser %d dies", i + 1);
        StepTracing(arena, 10);
    }
    s_Room->StartClearReward();
    Trace("the room is cleared");
    StepTracing(arena, 120);
    TraceRest(kArenaCentre);
    Trace("coin allowance %d", spawner->CoinAllowance);

    Trace("the player walks in");
    WalkOverDrops(arena, player, 240);
    TraceGains("after the enemies' loot", start);

    // The locked chest's shipped rows name kinds the scene has no prefab
    // for; it holds a coin and a key here.
    ItemPickup* locked = nullptr;
    for (int32_t i = 0; i < chests->GetLength(); ++i)
        locked = (*chests)[i]->IsLocked ? (*chests)[i] : locked;
    if (locked == nullptr)
    {
        Trace("no locked chest");
        return;
    }
    locked->get_Contents()->Clear();
    locked->AddContent(0);
    locked->AddContent(1);
    LevelDatabase::AddResource(LevelDatabase::kKeys, 1, false, 0.0f, 0.0f);
    for (int32_t i = 0; i < chests->GetLength(); ++i)
    {
        ItemPickup* chest = (*chests)[i];
        player->get_transform()->set_position(chest->get_transform()->get_position());
        Trace("the player stands at %s", Utf8(chest->get_gameObject()->get_name()).c_str());
        chest->OnTriggerEnter(PlayerBody(player));
        StepTracing(arena, 150);
    }
    WalkOverDrops(arena, player, 240);
    Trace("chests left %d", lootRoom->GetComponentsInChildren<ItemPickup>()->GetLength());
    TraceGains("after the chests", start);
}

TEST_F(LootRoomGoldenTest, EnemiesLootAndTwoChestsInTheLootRoomGiveTheGoldenTraceOnEveryRun)
{
    const ArenaRun first = Run(&LootRoomRun);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(first).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(first));
    const ArenaRun second = Run(&LootRoomRun);
    EXPECT_EQ(first.m_Trace, second.m_Trace) << "two runs of one seed gave out the loot differently";
    ExpectGoldenList(kGoldenPath,
                     "# The loot room on a fixed seed: \"<frame> <event>\"; \"spawned\" lists the drops a\n"
                     "# physics step brought, \"collected\" how many went in it; the gains are counted\n"
                     "# from the start of the scenario.\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see LootRoomGoldenTests.cpp.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing
