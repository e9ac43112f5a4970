// The test combat room from activation to being left: its placed objects
// spawn, a stand-in spawner wakes its wave, the enemies fall at seeded
// moments and leave coins, the room completes and its reward comes from
// the pickup spawner, its lights fade, and leaving cashes the coins. The
// trace is a golden list and the same on two runs with the same seed.

#include "Tests/Game/Run/RoomFixture.h"

#include "Tests/Support/Game/GoldenList.h"

#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Pickups/DropSettings.h"
#include "Game/Progression/Pickups/MoneyDrop.h"
#include "Game/Run/Rooms/PlacedObjectEntry.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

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

constexpr const char* kRoomGolden = NUVRA_GAME_TEST_SOURCE "/Run/RoomScenarioGolden.txt";
constexpr int kFrames = 240;

class RoomScenarioTests : public CoreArenaTest
{
};

NuvraEngine::Transform* ChildNamed(NuvraEngine::Transform* parent, const char* name)
{
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
        if (Utf8(parent->GetChild(i)->get_gameObject()->get_name()) == name)
            return parent->GetChild(i);
    return nullptr;
}

// Stands in for the room spawner: it wakes the layout's wave and, once
// every enemy is down, starts the clear reward, completes the room and
// records what lies in it.
struct WaveNeighbours : RecordingRoomNeighbours
{
    NuvraEngine::Component* SetUpSpawner(Room* room) override
    {
        NuvraEngine::Transform* wave = ChildNamed(room->get_transform(), "Wave");
        for (int32_t i = 0; i < wave->get_childCount(); ++i)
            wave->GetChild(i)->get_gameObject()->SetActive(true);
        Trace("spawner: wave of %d", wave->get_childCount());
        return wave;
    }
};

std::string Names(NuvraEngine::Transform* parent)
{
    std::string text;
    for (int32_t i = 0; parent != nullptr && i < parent->get_childCount(); ++i)
        text += (i == 0 ? "" : ", ") + Utf8(parent->GetChild(i)->get_gameObject()->get_name());
    return text;
}

void CoinAt(Room* room, Vector3 at, int32_t amount)
{
    GameObject* object = GameObject::New(NewString("Coin"));
    object->get_transform()->set_position(at);
    object->get_transform()->set_parent(room->get_transform());
    MoneyDrop* coin = object->AddComponent<MoneyDrop>();
    coin->DropKind = 3;
    coin->Amount = amount;
    coin->Settings = NuvraEngine::ScriptableObject::CreateInstance<DropSettings>();
    // Put down at rest, away from the player: only leaving collects it.
    coin->SkipLaunch = true;
}

void CombatRoomVisit(GameArena& arena)
{
    NuvraEngine::Random::set_seed(20261220);
    RoomWorld world;
    static WaveNeighbours neighbours;
    SetRoomNeighbours(&neighbours);
    PickupSpawner* spawner = GameObject::New(NewString("Pickup Spawner"))->AddComponent<PickupSpawner>();
    spawner->ItemPickupPrefabs = Nuvra::Vorpex::New<PickupSpawner::PrefabList>();
    GameObject* chest = GameObject::New(NewString("ItemPickup0_"));
    chest->get_transform()->set_position(Vector3(0.0f, -50.0f, 0.0f));
    spawner->ItemPickupPrefabs->Add(chest);
    spawner->RoomCoinAllowanceByDifficulty = DifficultyInt(100);

    // The level builder's part: the room bound, its crates listed.
    Room* room = RoomWorld::PlaceCombatRoom(Vector3(0.0f, 0.0f, 0.0f));
    room->get_Data()->Variant = 1;
    for (float x : {-5.0f, 5.0f})
        room->PlacedObjects->Add(PlacedObjectEntry::New(NewString("Rooms/"), NewString("Crate"),
                                                        Vector3(x, 0.0f, 5.0f),
                                                        NuvraEngine::Quaternion::get_identity(),
                                                        Vector3(1.0f, 1.0f, 1.0f)));
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    room->get_gameObject()->SetActive(true);
    Trace("activated: placed %s; lights %s", Names(room->PlacedObjectsRoot->get_transform()).c_str(),
          Intensities(room).c_str());
    room->BeginRoom();
    room->OnPlayerEntered();
    Trace("begun: %s", ::testing::PrintToString(neighbours.Take()).c_str());

    NuvraEngine::Transform* wave = ChildNamed(room->get_transform(), "Wave");
    std::vector<int> fallFrames;
    for (int32_t i = 0; i < wave->get_childCount(); ++i)
        fallFrames.push_back(NuvraEngine::Random::Range(20, 90));
    int standing = wave->get_childCount();
    bool rewardSeen = false;
    std::string lights = Intensities(room);
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        arena.StepFrames(1);
        for (int32_t i = 0; i < wave->get_childCount(); ++i)
        {
            GameObject* enemy = wave->GetChild(i)->get_gameObject();
            if (fallFrames[i] != frame || !enemy->get_activeSelf())
                continue;
            const int32_t coins = NuvraEngine::Random::Range(1, 4);
            const Vector3 at = enemy->get_transform()->get_position();
            for (int32_t c = 0; c < coins; ++c)
                CoinAt(room, at, 5);
            enemy->SetActive(false);
            --standing;
            Trace("%s down at %s, %d coins", Utf8(enemy->get_name()).c_str(), Position(at).c_str(), coins);
            if (standing == 0)
            {
                room->StartClearReward();
                room->Complete();
                room->RecordContents();
                Trace("cleared: completed %d, record cleared %d, %s", room->get_IsCompleted(),
                      room->get_Data()->IsCleared, ::testing::PrintToString(neighbours.Take()).c_str());
            }
        }
        if (const std::string now = Intensities(room); now != lights)
        {
            lights = now;
            Trace("lights %s", now.c_str());
        }
        if (NuvraEngine::Transform* reward = ChildNamed(room->get_transform(), "ItemPickup0_(Clone)");
            !rewardSeen && reward != nullptr)
        {
            rewardSeen = true;
            Trace("reward ItemPickup0_(Clone) in the room at %s", Position(reward->get_position()).c_str());
        }
    }
    const int32_t before = world.m_Run.m_Resources[3];
    room->StashContents();
    Trace("left: money +%d (%s), kept drops %d", world.m_Run.m_Resources[3] - before,
          ::testing::PrintToString(world.m_Run.m_Calls).c_str(), room->get_Data()->DropRecords->GetCount());
    room->get_gameObject()->SetActive(false);
    arena.StepFrames(1);
    Trace("inactive: placed root %d", Obj<GameObject>(room->PlacedObjectsRoot) ? 1 : 0);
    SetRoomNeighbours(nullptr);
}

TEST_F(RoomScenarioTests, TheTestCombatRoomIsFoughtClearedPaidOutAndLeftTheSameWayEachSeededRun)
{
    const ArenaRun first = Run(&CombatRoomVisit);
    const ArenaRun second = Run(&CombatRoomVisit);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_TRUE(ScenarioLog(first).empty()) << ::testing::PrintToString(ScenarioLog(first));
    EXPECT_EQ(first.m_Trace, second.m_Trace);
    ExpectGoldenList(kRoomGolden,
                     "# The test combat room on level 1 (cleared light 0.5): activation with two crates,\n"
                     "# the stand-in wave falling at seeded frames and leaving coins of 5, the clear\n"
                     "# reward (a level-1 reward chest) and completion, each frame the lights change, and\n"
                     "# the coins cashed without feedback when the room is left.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing
