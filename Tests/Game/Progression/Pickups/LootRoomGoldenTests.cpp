// The loot room on the game's own content and a fixed seed: three chasers
// die in it and the main scene's spawner throws out their loot, the drops
// land, rest and keep apart, the player walks in and collects them, then a
// key opens the locked chest beside the plain one and their contents are
// collected too. The trace (the drops each physics step brought, how they
// rested, the resources and statistics after each stage and the frame the
// run's save was asked for) is a golden list that two runs repeat.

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
#include "Game/Run/LevelDatabase.h"

#include "Platform/Vorpex/ManagedString.h"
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

// Drops seen so far, by instance; a drop is reported the step it appears
// and the step it is gone.
std::set<int32_t> s_Seen;
std::set<int32_t> s_Live;
bool s_SaveAsked = false;

std::vector<Drop*> LiveDrops()
{
    std::vector<Drop*> live;
    auto* all = NuvraEngine::Object::FindObjectsOfType<Drop>();
    for (int32_t i = 0; all != nullptr && i < all->GetLength(); ++i)
        if (Obj<Drop>((*all)[i]) && (*all)[i]->get_isActiveAndEnabled())
            live.push_back((*all)[i]);
    return live;
}

std::string Counted(const std::map<std::string, int>& names)
{
    std::string text;
    for (const auto& [name, count] : names)
        text += (text.empty() ? "" : ", ") + name + " x" + std::to_string(count);
    return text;
}

// One frame: the drops that appeared and went since the last one, and the
// first frame the store holds a pending write.
void StepTracing(GameArena& arena, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        arena.StepFrames(1);
        std::map<std::string, int> appeared;
        std::set<int32_t> live;
        for (Drop* drop : LiveDrops())
        {
            const int32_t id = drop->GetInstanceID();
            live.insert(id);
            if (s_Seen.insert(id).second)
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
            Trace("save requested");
        }
    }
}

int Stat(const char* name)
{
    System::String* key = NewString(name);
    return ProgressTracker::HasStat(key) ? ProgressTracker::ReadStatValue(key, 0, -1) : -1;
}

void TraceLedger(const char* stage)
{
    Trace("%s: money %d, keys %d; moneyCollected %d, chestsOpened %d, lockedChestsOpened %d, keysUsed %d", stage,
          LevelDatabase::GetResourceAmount(LevelDatabase::kMoney), LevelDatabase::GetResourceAmount(LevelDatabase::kKeys),
          Stat(MoneyDrop::kCollectedStat), Stat(ItemPickup::kOpenedStat), Stat(ItemPickup::kOpenedLockedStat),
          Stat(ItemPickup::kKeyUsedStat));
}

// How the drops lie once they have come to rest: all resting, within the
// walls, and the closest two no nearer than the spacing keeps them.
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
        inside += std::fabs(at.x - centre.x) < 8.0f && at.z - centre.z < 8.0f && at.y > -0.5f ? 1 : 0;
        for (size_t j = i + 1; j < drops.size(); ++j)
        {
            Vector3 d = drops[j]->get_transform()->get_position() - at;
            d.y = 0.0f;
            closest = std::min(closest, d.get_magnitude());
        }
    }
    Trace("at rest: %zu drops, %d resting, %d within the walls, closest pair %s", drops.size(), resting, inside,
          closest >= std::sqrt(Drop::kSpacingOverlapSq) ? "apart" : "overlapping");
}

void LootRoomRun(GameArena& arena)
{
    s_Seen.clear();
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
    GameObject* room = InstantiatePrefab("Pickups/LootRoom", kArenaCentre);
    auto* chests = room->GetComponentsInChildren<ItemPickup>();
    TraceLedger("before");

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
    spawner->StartCoroutine(spawner->SaveWhenSettled());
    StepTracing(arena, 180);
    TraceRest(kArenaCentre);

    player->get_transform()->set_position(kArenaCentre);
    Trace("the player walks in");
    StepTracing(arena, 180);
    TraceLedger("after the enemies' loot");

    LevelDatabase::AddResource(LevelDatabase::kKeys, 1, false, 0.0f, 0.0f);
    for (int32_t i = 0; i < chests->GetLength(); ++i)
    {
        ItemPickup* chest = (*chests)[i];
        player->get_transform()->set_position(chest->get_transform()->get_position());
        Trace("the player stands at %s", Utf8(chest->get_gameObject()->get_name()).c_str());
        chest->OnTriggerEnter(PlayerBody(player));
        StepTracing(arena, 150);
    }
    player->get_transform()->set_position(kArenaCentre);
    StepTracing(arena, 180);
    Trace("chests left %d", room->GetComponentsInChildren<ItemPickup>()->GetLength());
    TraceLedger("after the chests");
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
                     "# physics step brought, \"collected\" how many the player took in it.\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see LootRoomGoldenTests.cpp.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing
