// The stun spin in the running arena: in open ground it bounces within its
// limit; shut in by walls it keeps turning one way with a doubled push and
// a doubled limit; it draws a new push every 0.2 s while the stun flag
// holds; an enemy moved by a separate body never spins. (The decision
// update's turn by the spin is the enemy update tests'.)

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Combat/GameUtil.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemyMovement.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

class EnemyStatusSpinTest : public CoreArenaTest
{
};

// An enemy that runs coroutines but whose own update stays out (it is not
// enabled for the fight), so only the spin changes it.
EnemyCharacter* Spinner(const char* name, Vector3 at)
{
    EnemyCharacter* enemy = Spawn(name, [&](EnemyCharacter* made) {
        made->get_transform()->set_position(at);
        made->settings->root = made->get_gameObject();
        made->set_BodyTransform(made->get_transform());
    });
    enemy->isEnabled = false;
    enemy->health->current = 100.0f;
    return enemy;
}

// Four walls on the walls layer, 0.6 from the centre on every side, so a
// unit ahead is a wall whichever way the enemy faces.
void WallsAround(Vector3 centre)
{
    const int32_t layer = GameUtil::get_Layer9();
    const Vector3 offsets[] = {{0.6f, 1.0f, 0.0f}, {-0.6f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.6f}, {0.0f, 1.0f, -0.6f}};
    for (const Vector3 offset : offsets)
    {
        GameObject* wall = GameObject::New(NewString("Wall"));
        wall->set_layer(layer);
        wall->get_transform()->set_position(centre + offset);
        const bool alongX = offset.x == 0.0f;
        wall->AddComponent<NuvraEngine::BoxCollider>()->set_size(
            Vector3(alongX ? 1.4f : 0.1f, 2.0f, alongX ? 0.1f : 1.4f));
    }
}

// What one stun of 2 s does to the spin speed, frame by frame: the speed's
// range, the bounces (jumps across the range), whether it ever changed
// sign otherwise, and the pushes per second (the change per frame over the
// enemies' step) on the frames that neither bounced nor met the limit.
struct SpinRecord
{
    float lowest = 0.0f;
    float highest = 0.0f;
    int32_t bounces = 0;
    float weakestPush = 1e9f;
    float strongestPush = 0.0f;
    std::vector<float> changes;
};

SpinRecord Record(GameArena& arena, EnemyCharacter* enemy, int32_t frames, float limit)
{
    SpinRecord record;
    float last = enemy->stunSpinSpeed;
    float lastPush = 0.0f;
    for (int32_t frame = 0; frame < frames; ++frame)
    {
        arena.StepFrames(1);
        const float step = NuvraEngine::Time::get_deltaTime();
        const float speed = enemy->stunSpinSpeed;
        record.lowest = std::min(record.lowest, speed);
        record.highest = std::max(record.highest, speed);
        const float push = (speed - last) / step;
        const bool bounced = std::fabs(speed - last) > enemy->maxSpinSpeed;
        const bool atLimit = std::fabs(speed) >= limit - 0.001f;
        if (bounced)
            ++record.bounces;
        else if (!atLimit && speed != last)
        {
            record.weakestPush = std::min(record.weakestPush, std::fabs(push));
            record.strongestPush = std::max(record.strongestPush, std::fabs(push));
            if (frame > 0 && std::fabs(push - lastPush) > 1.0f)
                record.changes.push_back(NuvraEngine::Time::get_time());
        }
        lastPush = push;
        last = speed;
    }
    return record;
}

void Spins(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    NuvraEngine::Random::set_seed(11);
    arena.StepFrames(2);

    EnemyCharacter* open = Spinner("Open", Vector3(0.0f, 0.0f, 0.0f));
    open->RegisterHitEffect(StunEffect::New(NewString("Stun"), false, 12.0f), false, false);
    const SpinRecord free = Record(arena, open, 600, 60.0f);
    Trace("open ground: within -60..60 %d, bounced %d, pushes within 50..130 %d", free.lowest >= -60.0f && free.highest <= 60.0f,
          free.bounces > 0, free.weakestPush >= 49.9f && free.strongestPush <= 130.1f);

    WallsAround(Vector3(20.0f, 0.0f, 0.0f));
    arena.StepFrames(1);
    EnemyCharacter* walled = Spinner("Walled", Vector3(20.0f, 0.0f, 0.0f));
    Trace("walled in: blocked %d", walled->IsSpinBlocked());
    walled->RegisterHitEffect(StunEffect::New(NewString("Stun"), false, 3.0f), false, false);
    const SpinRecord blocked = Record(arena, walled, 120, 120.0f);
    // From rest the first push follows the sign rule into the negative turn.
    Trace("walled in: one way %d, past 60 %d, within -120..120 %d, bounced %d, pushes within 100..260 %d",
          blocked.highest <= 0.0f, blocked.lowest < -60.0f, blocked.lowest >= -120.0f, blocked.bounces > 0,
          blocked.weakestPush >= 99.9f && blocked.strongestPush <= 260.1f);
}

TEST_F(EnemyStatusSpinTest, AFreeSpinBouncesWithinItsLimitAndAWalledOneKeepsTurningWithDoubledPushAndLimit)
{
    const ArenaRun run = Run(&Spins);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "602 open ground: within -60..60 1, bounced 1, pushes within 50..130 1",
        "603 walled in: blocked 1",
        "723 walled in: one way 1, past 60 1, within -120..120 1, bounced 0, pushes within 100..260 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

GameObject* BoxAt(const char* name, int32_t layer, Vector3 position, Vector3 size)
{
    GameObject* box = GameObject::New(NewString(name));
    box->set_layer(layer);
    box->get_transform()->set_position(position);
    box->AddComponent<NuvraEngine::BoxCollider>()->set_size(size);
    return box;
}

// Which walls block a spin (a unit ahead at knee height, the low walls only
// on graph 0), and what the path-finding kit adds once a core runs: the
// node a step ahead, under the enemy's constraint.
void BlockedTests(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    arena.StepFrames(1);
    struct Case
    {
        const char* label;
        int32_t layer;
        float distance;
        int32_t graphIndex;
    };
    const Case cases[] = {
        {"open ground", -1, 0.0f, 0},
        {"wall 0.8 ahead", GameUtil::get_Layer9(), 0.8f, 0},
        {"wall 1.5 ahead", GameUtil::get_Layer9(), 1.5f, 0},
        {"obstacle 0.8 ahead", GameUtil::get_Layer6(), 0.8f, 0},
        {"low wall on graph 0", GameUtil::get_Layer5(), 0.8f, 0},
        {"low wall on graph 1", GameUtil::get_Layer5(), 0.8f, 1},
        {"player 0.8 ahead", GameUtil::get_Layer16(), 0.8f, 0},
    };
    float x = -30.0f;
    for (const Case& entry : cases)
    {
        EnemyCharacter* enemy = Spinner("Probe", Vector3(x, 0.0f, 20.0f));
        enemy->movement->graphIndex = entry.graphIndex;
        GameObject* box = entry.layer >= 0 ? BoxAt("Box", entry.layer, Vector3(x + entry.distance + 0.05f, 1.0f, 20.0f),
                                                   Vector3(0.1f, 2.0f, 2.0f))
                                           : nullptr;
        enemy->get_transform()->set_rotation(NuvraEngine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        arena.StepFrames(1);
        Trace("no core, %s: blocked %d", entry.label, enemy->IsSpinBlocked());
        if (box != nullptr)
            NuvraEngine::Object::Destroy(box);
        x += 5.0f;
    }

    // A grid whose obstacles lie on a layer no spin ray looks at: only the
    // node test sees them.
    Waypath::GridGraph* grid = FloorGrid(Vector3(0.0f, 0.0f, 0.0f));
    const int32_t hidden = GameUtil::get_Layer11();
    grid->obstacleMask = 1 << hidden;
    BoxAt("Hidden", hidden, Vector3(2.5f, 0.5f, 0.5f), Vector3(0.9f, 1.0f, 0.9f));
    arena.StepFrames(1);
    InactivePathCore({grid})->get_gameObject()->SetActive(true);
    arena.StepFrames(1);
    struct NodeCase
    {
        const char* label;
        Vector3 at;
        bool anyNode;
    };
    const NodeCase nodes[] = {
        {"open node ahead", Vector3(-1.5f, 0.0f, 0.5f), true},
        {"blocked node ahead, walkable ones only", Vector3(1.5f, 0.0f, 0.5f), false},
        {"blocked node ahead, any node", Vector3(1.5f, 0.0f, 0.5f), true},
    };
    for (const NodeCase& entry : nodes)
    {
        EnemyCharacter* enemy = Spinner("Probe", entry.at);
        enemy->pathConstraint->constrainWalkability = !entry.anyNode;
        enemy->get_transform()->set_rotation(NuvraEngine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        Trace("core, %s: blocked %d", entry.label, enemy->IsSpinBlocked());
    }
}

TEST_F(EnemyStatusSpinTest, WallsOnTheSpinLayersAndUnwalkableNodesAheadBlockASpin)
{
    const ArenaRun run = Run(&BlockedTests);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Under a constraint that admits walkable nodes only, the nearest one
    // ahead is always walkable: the node test blocks only when it may find
    // any node.
    const std::vector<std::string> expected = {
        "2 no core, open ground: blocked 0",
        "3 no core, wall 0.8 ahead: blocked 1",
        "4 no core, wall 1.5 ahead: blocked 0",
        "5 no core, obstacle 0.8 ahead: blocked 1",
        "6 no core, low wall on graph 0: blocked 1",
        "7 no core, low wall on graph 1: blocked 0",
        "8 no core, player 0.8 ahead: blocked 0",
        "10 core, open node ahead: blocked 0",
        "10 core, blocked node ahead, walkable ones only: blocked 0",
        "10 core, blocked node ahead, any node: blocked 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Redraws(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    NuvraEngine::Random::set_seed(5);
    WallsAround(Vector3(0.0f, 0.0f, 0.0f));
    arena.StepFrames(2);
    // Walled in, the spin neither bounces nor (within 0.6 s) meets its
    // limit, so every change of push is a new draw.
    EnemyCharacter* walled = Spinner("Walled", Vector3(0.0f, 0.0f, 0.0f));
    const float start = NuvraEngine::Time::get_time();
    walled->RegisterHitEffect(StunEffect::New(NewString("Stun"), false, 3.0f), false, false);
    const SpinRecord drawn = Record(arena, walled, 30, 120.0f);
    // The flag goes at 0.5 s: the spin started at 0.4 s runs out and starts
    // no other.
    walled->stunnedByEffect = false;
    const float cleared = walled->stunSpinSpeed;
    SpinRecord after = Record(arena, walled, 12, 120.0f);
    const float ended = walled->stunSpinSpeed;
    arena.StepFrames(30);
    std::string times;
    for (const float at : drawn.changes)
        times += (times.empty() ? "" : ", ") + std::to_string(static_cast<int>(std::lround((at - start) * 100.0f)));
    Trace("new pushes at %s hundredths; flag cleared: still turning %d, then still %d", times.c_str(), ended != cleared,
          walled->stunSpinSpeed == ended);
    Trace("after the flag: pushes changed %d times", static_cast<int>(after.changes.size()));

    EnemyCharacter* external = Spinner("External", Vector3(10.0f, 0.0f, 0.0f));
    external->externalBody = true;
    external->RegisterHitEffect(StunEffect::New(NewString("Stun"), false, 1.0f), false, false);
    external->stunnedByEffect = true;
    external->StunSpin();
    arena.StepFrames(30);
    Trace("external body: spin %.2f, slowed %d", external->stunSpinSpeed, external->slowed);
}

TEST_F(EnemyStatusSpinTest, ASpinDrawsANewPushEveryFifthOfASecondWhileTheFlagHoldsAndNeverForAnExternalBody)
{
    const ArenaRun run = Run(&Redraws);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // A spin lasts the first frame at or past 0.2 s: 13 frames of 0.0165 s.
    const std::vector<std::string> expected = {
        "74 new pushes at 21, 43 hundredths; flag cleared: still turning 1, then still 1",
        "74 after the flag: pushes changed 0 times",
        "104 external body: spin 0.00, slowed 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
