// Three rooms of a seeded run played in the headless arena: a drop room
// whose modifier spreads its drops in a ring, a reward room whose barrier
// waits until its chest and gem are collected, and an enemy-group room that
// completes once its group is dead. The trace (spawns with positions, the
// barrier lowering, each completion) is a golden list that two runs of the
// seed repeat.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/Rooms/RoomFixture.h"
#include "Tests/Game/World/Rooms/RoomSetupTable.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Combat/HitData.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Rooms/EnemyGroupEntry.h"
#include "Game/World/Rooms/RoomEncounter.h"
#include "Game/World/Rooms/RoomMarkers.h"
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
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/World/RoomsArenaGolden.txt";
constexpr int32_t kRunSeed = 2026;
constexpr int kFramesPerRoom = 240;

struct PlayedRoom
{
    const char* m_Prefab;
    Vector3 m_At;
    int32_t m_Kind;
    bool m_Modified;
};

// The reward room's collectables, taken by the player one after the other.
void CollectContents(Room* room, int frame)
{
    System::ArrayOf<RoomObjectContent*>* chests = room->GetComponentsInChildren<RoomObjectContent>();
    System::ArrayOf<RoomPickupContent*>* gems = room->GetComponentsInChildren<RoomPickupContent>();
    if (frame == 90 && chests->GetLength() > 0)
        (*chests)[0]->get_gameObject()->SetActive(false);
    if (frame == 120 && gems->GetLength() > 0)
        Object::Destroy((*gems)[0]->get_gameObject());
}

// The group's enemies fall one by one: each takes a killing hit.
void DefeatGroup(RoomEncounter* encounter, int frame)
{
    if (frame < 60 || frame % 30 != 0)
        return;
    for (int32_t i = 0; i < encounter->spawnedEnemies->GetCount(); ++i)
    {
        EnemyCharacter* enemy = (*encounter->spawnedEnemies)[i];
        if (Object::op_Implicit(enemy) && !enemy->get_IsDead())
        {
            Trace("enemy %d defeated", i);
            enemy->Die(false, HitData{});
            return;
        }
    }
}

void PlaysThreeRooms(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    LevelDatabase* data = MakeLevelData();
    SetWeights(data, {1, 2, 1}, {{4, 3, 1}, {2, 5, 2}, {1, 10, 1}});
    SpecialRoomSchedule* schedule = GameObject::New(NewString("Special Rooms"))->AddComponent<SpecialRoomSchedule>();
    schedule->enemyGroups->Add(EnemyGroupEntry::New(NewString("TestEnemyGroup")));
    GameFlowController::set_CurrentLevel(1);
    fakes.m_Run.m_Resources = {{LevelDatabase::kHealth, 2}, {LevelDatabase::kKeys, 3}, {LevelDatabase::kPower, 1}};
    fakes.m_Progression.m_StatValue = 1;
    arena.StepFrames(1);

    NuvraEngine::Random::set_seed(kRunSeed);
    const PlayedRoom rooms[] = {
        {"DropRoom", Vector3(0.0f, 0.0f, 0.0f), 8, true},
        {"RewardRoom", Vector3(20.0f, 0.0f, 0.0f), 13, true},
        {"DropRoom", Vector3(40.0f, 0.0f, 0.0f), 14, false},
    };
    int32_t index = 0;
    for (const PlayedRoom& played : rooms)
    {
        Room* room = PlaceRoom(played.m_Prefab, played.m_At, ++index, played.m_Kind, played.m_Modified);
        Trace("room %d (%s) kind %d", index, played.m_Prefab, played.m_Kind);
        RoomEncounter* encounter = room->get_gameObject()->AddComponent<RoomEncounter>();
        RoomWatch watch(fakes, room, encounter);
        SetUpEncounter(encounter, room, RoomSetupValues{});
        // Where the hazard zone of the enemy-group room joins: the zone goes
        // under the room here, and its ticks on the group join the trace.
        for (int frame = 0; frame < kFramesPerRoom; ++frame)
        {
            watch.Frame();
            if (played.m_Kind == 13)
                CollectContents(room, frame);
            if (played.m_Kind == 14)
                DefeatGroup(encounter, frame);
            arena.StepFrames(1);
        }
        watch.Frame();
    }
}

TEST_F(CoreArenaTest, ThreeRoomsOfASeededRunGiveTheGoldenTraceOnEveryRun)
{
    const ArenaRun first = Run(&PlaysThreeRooms);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(first).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(first));
    const ArenaRun second = Run(&PlaysThreeRooms);
    EXPECT_EQ(first.m_Trace, second.m_Trace) << "two runs of one seed played the rooms differently";
    ExpectGoldenList(kGoldenPath,
                     "# Three rooms of a seeded run: \"<frame> <event>\"; drops are \"drop <kind> <amount>\n"
                     "# <budget> <launch> <bypass> at <x> <y> <z>\".\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see RoomsArenaGoldenTests.cpp.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing
