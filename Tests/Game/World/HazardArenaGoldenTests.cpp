// The hazard zone in a seeded enemy-group room, played twice: the group
// stands around a burning patch, some of it walks in, the player crosses
// it, the weakest enemy burns down, and the room's clearing freezes the
// patch. The trace lists the zone's turns, every hit with the health it
// leaves, and the freeze; both runs of the seed give the same trace, and
// that trace is the golden one.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/World/Hazards/HazardZoneFixture.h"
#include "Tests/Support/Game/GoldenList.h"

#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/World/Hazards/HazardZone.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Random;
using NuvraEngine::Vector3;

constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/World/HazardArenaGolden.txt";
constexpr int32_t kSeed = 177;
// The room kind of an enemy-group room.
constexpr int32_t kEnemyGroupRoom = 14;
constexpr int32_t kGroupSize = 4;

class HazardArenaGoldenTests : public CoreArenaTest
{
};

HazardZone* s_Patch;
GameObject* s_Flames;
Room* s_Room;
PlayerCharacter* s_Player;
std::array<EnemyCharacter*, kGroupSize> s_Group;
std::array<int32_t, kGroupSize> s_Health;
std::array<Vector3, kGroupSize> s_Target;
int32_t s_PlayerHealth;
bool s_Shown;
bool s_Frozen;

// What changed since the last frame, one line each.
void Watch()
{
    if (s_Flames->get_activeSelf() != s_Shown)
    {
        s_Shown = s_Flames->get_activeSelf();
        Trace("patch %s", s_Shown ? "burning" : "out");
    }
    if (s_Patch->stopped != s_Frozen)
    {
        s_Frozen = s_Patch->stopped;
        Trace("patch %s", s_Frozen ? "frozen" : "thawed");
    }
    for (int32_t i = 0; i < kGroupSize; ++i)
    {
        const int32_t health = HealthOf(s_Group[i]);
        if (health != s_Health[i])
            Trace("%s hit: health %d%s", Utf8(s_Group[i]->get_gameObject()->get_name()).c_str(), health,
                  s_Group[i]->get_IsDead() ? ", dead" : "");
        s_Health[i] = health;
    }
    if (s_Player->get_Health() != s_PlayerHealth)
    {
        s_PlayerHealth = s_Player->get_Health();
        Trace("player hit: health %d", s_PlayerHealth);
    }
}

void Play(GameArena& arena, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        arena.StepFrames(1);
        Watch();
    }
}

// The group members walk in a straight line to their targets, 3 units a
// second, one placement a frame.
void Walk(GameArena& arena, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        for (int32_t i = 0; i < kGroupSize; ++i)
        {
            NuvraEngine::Transform* body = s_Group[i]->get_transform();
            body->set_position(Vector3::MoveTowards(body->get_position(), s_Target[i], 3.0f / 60.0f));
        }
        arena.StepFrames(1);
        Watch();
    }
}

void Scenario(GameArena& arena)
{
    FakeServices fakes;
    s_Player = MakeZonePlayer(fakes, arena, Vector3(-8.0f, 0.0f, 0.0f));
    s_PlayerHealth = s_Player->get_Health();
    s_Room = MakeOpenRoom();
    s_Room->data->Kind = kEnemyGroupRoom;
    Random::set_seed(kSeed);

    // The burning patch as the room's prefab sets it up.
    s_Patch = MakeHazardZone("Burning Patch", Vector3::get_zero(), 1.5f);
    s_Flames = GameObject::New(NewString("Flames"));
    s_Flames->SetActive(false);
    s_Patch->effectObject = s_Flames;
    s_Patch->enemyDamage = 4;
    s_Patch->playerDamage = 1;
    s_Patch->tickInterval = 0.5f;
    s_Shown = false;
    s_Frozen = false;

    // The group: each member at a seeded point of a ring round the patch,
    // and a seeded target, inside the patch for some, beyond it for others.
    const char* names[kGroupSize] = {"Runt", "Brute", "Lurker", "Warden"};
    for (int32_t i = 0; i < kGroupSize; ++i)
    {
        const float angle = Random::Range(0.0f, 6.2831855f);
        const Vector3 from(4.0f * std::cos(angle), 0.0f, 4.0f * std::sin(angle));
        s_Group[i] = MakeZoneEnemy(names[i], from);
        const float reach = Random::Range(0.0f, 1.0f) < 0.6f ? 0.5f : 6.0f;
        s_Target[i] = from * (reach / 4.0f) * (reach < 1.0f ? 1.0f : -1.0f);
        Trace("%s at (%.2f, %.2f) heads for (%.2f, %.2f)", names[i], from.x, from.z, s_Target[i].x, s_Target[i].z);
    }
    // The runt is weak enough to burn down.
    s_Group[0]->health->current = 10.0f;
    for (int32_t i = 0; i < kGroupSize; ++i)
        s_Health[i] = HealthOf(s_Group[i]);

    Play(arena, 2);
    Walk(arena, 150);
    // The player crosses the patch and stands in it a moment.
    s_Player->get_transform()->set_position(Vector3(0.5f, 0.0f, 0.0f));
    Trace("player steps in");
    Play(arena, 20);
    s_Player->get_transform()->set_position(Vector3(-8.0f, 0.0f, 0.0f));
    Trace("player steps out");
    Play(arena, 60);
    // The room is cleared: the patch freezes with whoever stands in it.
    s_Room->data->IsCleared = true;
    Trace("room cleared");
    Play(arena, 60);
}

TEST_F(HazardArenaGoldenTests, AnEnemyGroupRoomsBurningPatchTicksAsTheGoldenListSaysTwiceOver)
{
    const ArenaRun first = Run(&Scenario);
    ASSERT_EQ(first.m_ExitCode, 0) << ::testing::PrintToString(first.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(first).empty()) << ::testing::PrintToString(first.m_Log);
    const ArenaRun second = Run(&Scenario);
    ASSERT_EQ(second.m_ExitCode, 0) << ::testing::PrintToString(second.m_Log);
    EXPECT_EQ(first.m_Trace, second.m_Trace);
    ExpectGoldenList(kGoldenPath,
                     "# The burning patch in a seeded enemy-group room (\"<frame> <line>\").\n"
                     "# Written by NUVRA_UPDATE_GOLDEN=1; see HazardArenaGoldenTests.cpp.\n",
                     first.m_Trace);
}
} // namespace
} // namespace Game::Testing
