// Every room kind set up through the encounter's spawn operations, with
// and without the record's modifier flag, on the test content's rooms: the
// drops and items requested with their positions, the prefabs spawned
// under the room, the enemy group, the barrier and the completion, as a
// golden list that two runs of the seeds repeat.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/Rooms/RoomFixture.h"
#include "Tests/Game/World/Rooms/RoomSetupTable.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Rooms/EnemyGroupEntry.h"
#include "Game/World/Rooms/RoomEncounter.h"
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

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/World/Rooms/RoomSetupGolden.txt";
constexpr int kFramesPerRoom = 160;
// The group's enemies die this many frames into their room.
constexpr int kGroupLifetime = 40;

// The level data and the schedule a run's rooms read.
void MakeRunData(FakeServices& fakes)
{
    MakeCore({.m_FlowController = true});
    LevelDatabase* data = MakeLevelData();
    SetWeights(data, {2, 1, 1}, {{4, 3, 1}, {2, 5, 2}, {1, 10, 1}});
    data->SpecialVariantWeights = Nuvra::Vorpex::New<LevelDatabase::IntList>();
    for (int32_t kind = 0; kind < 20; ++kind)
        data->SpecialVariantWeights->Add(kind % 3 + 1);
    SpecialRoomSchedule* schedule =
        GameObject::New(NewString("Special Rooms"))->AddComponent<SpecialRoomSchedule>();
    schedule->enemyGroups->Add(EnemyGroupEntry::New(NewString("TestEnemyGroup")));
    GameFlowController::set_CurrentLevel(1);
    // Health short, keys and power plenty; not the first run.
    fakes.m_Run.m_Resources = {{LevelDatabase::kHealth, 1}, {LevelDatabase::kKeys, 4}, {LevelDatabase::kPower, 4}};
    fakes.m_Progression.m_StatValue = 1;
}

struct KindCase
{
    int32_t m_Kind;
    bool m_Modified;
    int32_t m_Category = 0;
};

std::vector<KindCase> AllKinds()
{
    std::vector<KindCase> cases;
    for (int32_t kind = 0; kind <= 17; ++kind)
        for (const bool modified : {false, true})
            cases.push_back({kind, modified});
    // A modified kind-9 room of category 3 spreads its drops in a ring.
    cases.push_back({9, true, 3});
    return cases;
}

void SetsUpEveryKind(GameArena& arena)
{
    FakeServices fakes;
    MakeRunData(fakes);
    arena.StepFrames(1);
    int32_t index = 0;
    for (const KindCase& kindCase : AllKinds())
    {
        Trace("kind %d modified %d category %d", kindCase.m_Kind, kindCase.m_Modified, kindCase.m_Category);
        const char* prefab = kindCase.m_Kind == 1 || kindCase.m_Kind == 2 ? "MarkerRoom" : "DropRoom";
        Room* room = PlaceRoom(prefab, Vector3(0.0f, 0.0f, 0.0f), ++index, kindCase.m_Kind, kindCase.m_Modified);
        room->data->Category = kindCase.m_Category;
        room->data->KindVariant = 6;
        NuvraEngine::Random::set_seed(100 + index);
        RoomEncounter* encounter = room->get_gameObject()->AddComponent<RoomEncounter>();
        RoomWatch watch(fakes, room, encounter);
        SetUpEncounter(encounter, room, RoomSetupValues{});
        for (int frame = 0; frame < kFramesPerRoom; ++frame)
        {
            watch.Frame();
            if (frame == kGroupLifetime)
                for (int32_t i = 0; i < encounter->spawnedEnemies->GetCount(); ++i)
                    (*encounter->spawnedEnemies)[i]->isDead = true;
            arena.StepFrames(1);
        }
        watch.Frame();
        Trace("contents spawned %d", room->data->RewardGiven);
        // A room set up again after its contents were spawned only completes.
        if (kindCase.m_Kind == 3 && !kindCase.m_Modified)
        {
            RoomEncounter* again = room->get_gameObject()->AddComponent<RoomEncounter>();
            RoomWatch second(fakes, room, again);
            SetUpEncounter(again, room, RoomSetupValues{});
            arena.StepFrames(kFramesPerRoom);
            second.Frame();
        }
        for (int32_t i = 0; i < encounter->spawnedEnemyObjects->GetCount(); ++i)
            Object::Destroy((*encounter->spawnedEnemyObjects)[i]);
        Object::Destroy(room->get_gameObject());
        arena.StepFrames(1);
    }
}

TEST_F(CoreArenaTest, EveryRoomKindSpawnsItsContentsAsTheGoldenListOnEveryRun)
{
    const ArenaRun first = Run(&SetsUpEveryKind);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(first).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(first));
    const ArenaRun second = Run(&SetsUpEveryKind);
    EXPECT_EQ(first.m_Trace, second.m_Trace) << "two runs of the seeds set the rooms up differently";
    ExpectGoldenList(kGoldenPath,
                     "# Room set-up by kind: \"<frame> <event>\"; drops are \"drop <kind> <amount> <budget>\n"
                     "# <launch> <bypass> at <x> <y> <z>\", items \"item <id> <force> <locked> at ...\".\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see RoomSetupGoldenTests.cpp.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing
