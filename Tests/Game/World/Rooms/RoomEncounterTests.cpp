// The room encounter in the running arena: when an enemy group counts as
// cleared, when the barrier lowers, where the static spawn operations put
// a room's drops and items, and the one-item reward event's timing.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/Rooms/RoomFixture.h"

#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/LevelDatabase/ResourceNeighbours.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Rooms/RoomEncounter.h"
#include "Game/World/Rooms/RoomMarkers.h"
#include "Game/World/Rooms/RoomRewardEvent.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

constexpr const char* kPropPath = "Rooms/RoomProp";

void TraceAll(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        Trace("%s", line.c_str());
}

EnemyCharacter* MakeEnemy(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    object->SetActive(false);
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->root = object;
    return enemy;
}

// --- The enemy group's watch --------------------------------------------------------

void WatchesEnemyGroups(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    struct GroupCase
    {
        const char* m_Name;
        int m_Destroyed;
        int m_Living;
    };
    for (const GroupCase& group : {GroupCase{"empty group", 0, 0}, GroupCase{"destroyed group", 2, 0},
                                   GroupCase{"living group", 1, 1}})
    {
        Room* room = MakeRoomObject({.m_Name = group.m_Name});
        room->data->SetPending(true);
        RoomEncounter* encounter = room->get_gameObject()->AddComponent<RoomEncounter>();
        encounter->set_OwnerRoom(room);
        for (int i = 0; i < group.m_Destroyed; ++i)
        {
            EnemyCharacter* gone = MakeEnemy("Gone");
            encounter->SetEnemyRegistered(gone, true);
            Object::DestroyImmediate(gone->get_gameObject());
        }
        std::vector<EnemyCharacter*> living;
        for (int i = 0; i < group.m_Living; ++i)
        {
            living.push_back(MakeEnemy("Living"));
            encounter->SetEnemyRegistered(living.back(), true);
        }
        encounter->waitingForClear = true;
        arena.StepFrames(3);
        Trace("%s: completions %zu, waiting %d, pending %d", group.m_Name, TakeCompletions(fakes).size(),
              encounter->waitingForClear, room->data->IsPending);
        if (living.empty())
            continue;
        // The last living enemy dies: the room completes in that frame's update.
        living.back()->isDead = true;
        arena.StepFrames(3);
        Trace("%s after the death: completions %zu, waiting %d, pending %d", group.m_Name,
              TakeCompletions(fakes).size(), encounter->waitingForClear, room->data->IsPending);
        Object::Destroy(room->get_gameObject());
    }
}

TEST_F(CoreArenaTest, RoomEncounterCompletesOnceWhenNoEnemyOfItsGroupLives)
{
    const ArenaRun run = Run(&WatchesEnemyGroups);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 empty group: completions 1, waiting 0, pending 0",
        "6 destroyed group: completions 1, waiting 0, pending 0",
        "9 living group: completions 0, waiting 1, pending 1",
        "12 living group after the death: completions 1, waiting 0, pending 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- The barrier ------------------------------------------------------------------------

void LowersBarriers(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    for (const int contents : {0, 2})
    {
        Room* room = MakeRoomObject({.m_Name = "Barrier Room", .m_Contents = contents});
        RoomEncounter* encounter = room->get_gameObject()->AddComponent<RoomEncounter>();
        encounter->StartCoroutine(encounter->WatchContentsRoutine());
        GameObject* barrier = room->GetComponentInChildren<RoomBarrier>()->get_gameObject();
        System::ArrayOf<RoomPickupContent*>* items = room->GetComponentsInChildren<RoomPickupContent>();
        const int64_t start = arena.GetFrame();
        int64_t watching = -1;
        int64_t lowered = -1;
        for (int frame = 0; frame < 150 && lowered < 0; ++frame)
        {
            arena.StepFrames(1);
            if (watching < 0 && encounter->watchingContents)
                watching = arena.GetFrame() - start;
            if (!barrier->get_activeSelf())
                lowered = arena.GetFrame() - start;
            // The contents go one by one after the watch began: one taken
            // (inactive), one destroyed.
            if (contents > 0 && watching >= 0 && arena.GetFrame() - start == watching + 10)
                (*items)[0]->get_gameObject()->SetActive(false);
            if (contents > 0 && watching >= 0 && arena.GetFrame() - start == watching + 20)
                Object::Destroy((*items)[1]->get_gameObject());
        }
        Trace("%d contents: watching after %lld frames, barrier lowered %lld frames later", contents,
              static_cast<long long>(watching), static_cast<long long>(lowered - watching));
        Object::Destroy(room->get_gameObject());
        arena.StepFrames(1);
    }
}

TEST_F(CoreArenaTest, RoomEncounterLowersTheBarrierOnceItsContentsAreGone)
{
    const ArenaRun run = Run(&LowersBarriers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    // A second's wait (the frame that passes it), then an empty room lowers
    // its barrier the next frame; one with contents once the last is gone
    // (the destroyed one two frames after the request: its destruction ends
    // the frame after).
    EXPECT_EQ(run.m_Trace[0].substr(run.m_Trace[0].find(' ') + 1),
              "0 contents: watching after 61 frames, barrier lowered 1 frames later");
    EXPECT_EQ(run.m_Trace[1].substr(run.m_Trace[1].find(' ') + 1),
              "2 contents: watching after 61 frames, barrier lowered 22 frames later");
}

// --- Drops at the drop point ----------------------------------------------------------------

void SpawnsRings(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    MakeRoomObject({.m_Name = "Ring Room"});
    for (const int count : {0, 8})
    {
        RoomEncounter::SpawnDropRing(19, count, true);
        Trace("ring of %d", count);
        TraceAll(TakePickups(fakes));
    }
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, RoomEncounterRingOfDropsAlternatesAxesAndSidesAndWidens)
{
    const ArenaRun run = Run(&SpawnsRings);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Around the drop point (2, 0, 3): x-1, z-1, x+1, z+1, then two out.
    const std::vector<std::string> expected = {
        "0 ring of 0",
        "0 ring of 8",
        "0 drop 19 0 2 1 1 at 1 0 3",
        "0 drop 19 0 2 1 1 at 2 0 2",
        "0 drop 19 0 2 1 1 at 3 0 3",
        "0 drop 19 0 2 1 1 at 2 0 4",
        "0 drop 19 0 2 1 1 at 0 0 3",
        "0 drop 19 0 2 1 1 at 2 0 1",
        "0 drop 19 0 2 1 1 at 4 0 3",
        "0 drop 19 0 2 1 1 at 2 0 5",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The unlimited-keys upgrade as the case sets it.
class KeysNeighbours : public ResourceNeighbours
{
public:
    bool IsUnlimitedKeysActive() override { return m_Active; }
    bool m_Active = false;
};

// Drop kinds of the trace's drop lines, with the flag of each ("0f" for flag false).
std::string DropKinds(const std::vector<std::string>& pickups)
{
    std::string kinds;
    for (const std::string& line : pickups)
    {
        char kind[8] = {};
        int amount = 0, budget = 0, flag = 0;
        if (std::sscanf(line.c_str(), "drop %7s %d %d %d", kind, &amount, &budget, &flag) == 4)
            kinds += std::string(kinds.empty() ? "" : " ") + kind + (flag == 0 ? "f" : "");
    }
    return kinds;
}

void SpawnsRewards(GameArena& arena)
{
    FakeServices fakes;
    KeysNeighbours keys;
    SetResourceNeighbours(&keys);
    MakeCore({.m_FlowController = true});
    MakeRoomObject({.m_Name = "Reward Room"});
    LevelDatabase* data = MakeLevelData();
    // Five bundles every time, and one kind of weighted row.
    const auto fiveBundlesOfSeven = [&] { SetWeights(data, {0, 0, 0, 0, 1}, {{1, 7, 1}}); };

    // All three resources low: the three scarce kinds come first, each once,
    // in the order of the seed's shuffle.
    fakes.m_Run.m_Resources = {{LevelDatabase::kHealth, 2}, {LevelDatabase::kKeys, 1}, {LevelDatabase::kPower, 1}};
    fakes.m_Progression.m_StatValue = 1;
    for (const int seed : {1, 2, 3, 4, 5, 6, 3})
    {
        fiveBundlesOfSeven();
        NuvraEngine::Random::set_seed(seed);
        RoomEncounter::SpawnRewardDrops(0, 1);
        Trace("seed %d: %s", seed, DropKinds(TakePickups(fakes)).c_str());
    }

    // Plenty of everything, two extra bundles and a multiplier: 5 + 5 + 5
    // bundles of two drops each.
    fakes.m_Run.m_Resources = {{LevelDatabase::kHealth, 9}, {LevelDatabase::kKeys, 9}, {LevelDatabase::kPower, 9}};
    fiveBundlesOfSeven();
    RoomEncounter::SpawnRewardDrops(2, 2);
    Trace("rich: %s", DropKinds(TakePickups(fakes)).c_str());

    // The first run and the unlimited-keys upgrade take rows out of the
    // level data's own list, for good.
    SetWeights(data, {1}, {{1, 9, 1}, {1, 19, 1}, {1, 1, 1}, {1, 8, 1}});
    fakes.m_Progression.m_StatValue = 0;
    keys.m_Active = true;
    RoomEncounter::SpawnRewardDrops(0, 1);
    Trace("gated: %s, rows left %d", DropKinds(TakePickups(fakes)).c_str(), data->ModifierRows->GetCount());
    fakes.m_Progression.m_StatValue = 1;
    keys.m_Active = false;
    for (int i = 0; i < 4; ++i)
        RoomEncounter::SpawnRewardDrops(0, 1);
    Trace("later: %s, rows left %d", DropKinds(TakePickups(fakes)).c_str(), data->ModifierRows->GetCount());
    SetResourceNeighbours(nullptr);
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, RoomEncounterRewardDropsGiveTheScarceResourcesFirst)
{
    const ArenaRun run = Run(&SpawnsRewards);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 10u) << ::testing::PrintToString(run.m_Trace);
    std::set<std::string> orders;
    for (int i = 0; i < 7; ++i)
    {
        // "0 seed <n>: <k>f <k> <k> 7 7": kinds 0, 1 and 2 once each, the
        // first drop alone with the flag off, then the two weighted drops.
        const std::string& line = run.m_Trace[i];
        const std::string kinds = line.substr(line.find(": ") + 2);
        ASSERT_EQ(kinds.size(), 10u) << line;
        std::string forced = {kinds[0], kinds[3], kinds[5]};
        EXPECT_EQ(kinds[1], 'f') << line;
        EXPECT_EQ(kinds.substr(6), " 7 7") << line;
        orders.insert(forced);
        std::sort(forced.begin(), forced.end());
        EXPECT_EQ(forced, "012") << line;
    }
    EXPECT_GT(orders.size(), 1u) << "the forced rows come in one order for every seed";
    // One seed, one order.
    EXPECT_EQ(run.m_Trace[6].substr(run.m_Trace[6].find(':')), run.m_Trace[2].substr(run.m_Trace[2].find(':')));
    std::string rich = "0 rich: 7f";
    for (int i = 1; i < 30; ++i)
        rich += " 7";
    EXPECT_EQ(run.m_Trace[7], rich);
    EXPECT_EQ(run.m_Trace[8], "0 gated: 8f, rows left 1");
    EXPECT_EQ(run.m_Trace[9], "0 later: 8f 8f 8f 8f, rows left 1");
}

// --- Items and prefabs at the drop point ----------------------------------------------------

void SpawnsItemsAndPrefabs(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    LevelDatabase* data = MakeLevelData();
    // Weight 19 dwarfs weight 4: without the gate the bonus drop is kind 19.
    data->SpecialVariantWeights = Nuvra::Vorpex::New<LevelDatabase::IntList>();
    for (int32_t kind = 0; kind < 20; ++kind)
        data->SpecialVariantWeights->Add(kind == 19 ? 1000000 : kind == 4 ? 1 : 0);

    // No current room: nothing comes back and nothing is made.
    const int32_t before = NuvraEngine::Object::FindObjectsOfType(NuvraEngine::TypeOf<NuvraEngine::Transform>())->GetLength();
    Object* none = RoomEncounter::SpawnPrefabAtDropPoint(NewString(kPropPath));
    const int32_t after = NuvraEngine::Object::FindObjectsOfType(NuvraEngine::TypeOf<NuvraEngine::Transform>())->GetLength();
    Trace("no room: %s, objects made %d", none == nullptr ? "null" : "a clone", after - before);

    Room* room = MakeRoomObject({.m_Name = "Item Room"});
    Object* clone = RoomEncounter::SpawnPrefabAtDropPoint(NewString(kPropPath));
    GameObject* prop = NuvraEngine::CheckedCast<GameObject>(clone);
    const Vector3 at = prop->get_transform()->get_position();
    Trace("prop %s at %g %g %g under the room %d", Utf8(prop->get_name()).c_str(), at.x, at.y, at.z,
          prop->get_transform()->get_parent() == room->get_transform());
    // A path that loads nothing: the error names it, and nothing comes back.
    Object* missing = RoomEncounter::SpawnPrefabAtDropPoint(NewString("Rooms/NoSuchProp"));
    Trace("missing resource: %s", missing == nullptr ? "null" : "a clone");

    for (const int stat : {1, 0})
    {
        // Statistic 0: the first run, whose gate takes weight 19 out.
        fakes.m_Progression.m_StatValue = stat;
        NuvraEngine::Random::set_seed(8);
        RoomEncounter::SpawnItemWithBonusDrop(5);
        Trace("first run %d:", stat == 0);
        TraceAll(TakePickups(fakes));
    }
    RoomEncounter::SpawnItemAtDropPoint(3);
    TraceAll(TakePickups(fakes));
    // The level data's own table is left as it was.
    Trace("weight 19 kept %d", (*data->SpecialVariantWeights)[19] == 1000000);
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, RoomEncounterPlacesItemsAndPrefabsAtTheDropPoint)
{
    const ArenaRun run = Run(&SpawnsItemsAndPrefabs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 no room: null, objects made 0",
        "0 prop RoomProp(Clone) at 2 0 3 under the room 1",
        "0 missing resource: null",
        "0 first run 0:",
        "0 item 5 1 0 at 3 0 3",
        "0 drop 19 0 2 0 1 at 2 0 4",
        "0 first run 1:",
        "0 item 5 1 0 at 3 0 3",
        "0 drop 4 0 2 0 1 at 2 0 4",
        "0 item 3 1 0 at 2 0 3",
        "0 weight 19 kept 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = ScenarioLog(run);
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("Room encounter: no resource at Rooms/NoSuchProp"), std::string::npos) << log[0];
}

// --- The one-item reward event ----------------------------------------------------------------

void HandsOutOneItem(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    Room* room = MakeRoomObject({.m_Name = "Event Room"});
    room->roomIndex = 4;
    RoomRewardEvent* reward = room->get_gameObject()->AddComponent<RoomRewardEvent>();
    reward->BeginReward(room);
    Trace("room number %d", reward->get_RoomNumber());
    for (int frame = 0; frame < 300; ++frame)
    {
        if (arena.GetFrame() == 90)
        {
            reward->FinishReward();
            Trace("finish");
        }
        arena.StepFrames(1);
        TraceAll(TakePickups(fakes));
        TraceAll(TakeCompletions(fakes));
    }
    // A second event whose room is no longer the current one drops nothing.
    EntityRegistry::get_Instance()->set_CurrentRoom(nullptr);
    reward->BeginReward(room);
    arena.StepFrames(120);
    Trace("away: pickups %zu", TakePickups(fakes).size());
}

TEST_F(CoreArenaTest, RoomRewardEventDropsItemTwoAfterASecondAndCompletesTwoSecondsAfterTheFinish)
{
    const ArenaRun run = Run(&HandsOutOneItem);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 room number 4",
        "61 item 2 0 0 at 2 0 3",
        "90 finish",
        "212 complete Event Room",
        "420 away: pickups 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
