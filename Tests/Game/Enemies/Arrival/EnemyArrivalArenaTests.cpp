// The arrival behaviours in the running arena: a grow-in over its
// duration in game time (scaled or only waiting, and with a duration of
// 0 or less), the start scale taken only when it will grow at once, and
// the front gate's wait and its test of a target in front.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemyBehaviourProbes.h"
#include "Tests/Game/Enemies/Movement/MovementFixtures.h"

#include "Game/Enemies/Behaviours/Arrival/EnemyFrontGateBehaviour.h"
#include "Game/Enemies/Behaviours/Arrival/EnemyGrowInBehaviour.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Two scenarios run in the arena and leave their findings in the trace, which the tests compare
// line by line with the frame count in front. The first spawns a growing enemy for each case and
// steps until the enemy may act, noting scale and time on the way. The second spawns one gate,
// lets game time pass once, and then only moves the target and changes the wait between direct
// calls. Both depend on exact step counts, so an added step changes the expected lines.
void Grow(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    struct Case
    {
        const char* what;
        bool animateScale;
        float duration;
        // A start condition that fails at start-up.
        bool heldBack;
    };
    const Case cases[] = {
        {"scaled over 1 s", true, 1.0f, false},      {"waiting 1 s", false, 1.0f, false},
        {"duration 0", true, 0.0f, false},           {"duration -1", true, -1.0f, false},
        {"held back at start-up", true, 1.0f, true},
    };
    for (const Case& entry : cases)
    {
        // The spawn callback captures nothing, so it reaches the current case through this static
        // pointer. The pointer is set anew in each round and refers to a table that outlives the
        // loop.
        static const Case* s_Entry;
        s_Entry = &entry;
        static EnemyGrowInBehaviour* grow;
        static EnemyCharacter* enemy;
        grow = SpawnMover<EnemyGrowInBehaviour>(
            "Sprout", Vector3(0.0f, 0.0f, 0.0f),
            [](auto* made, EnemyCharacter* spawned)
            {
                made->animateScale = s_Entry->animateScale;
                made->growDuration = s_Entry->duration;
                made->startScale = Vector3(0.1f, 0.1f, 0.1f);
                if (s_Entry->heldBack)
                {
                    CountingCondition* no =
                        NuvraEngine::ScriptableObject::CreateInstance<CountingCondition>();
                    made->conditions->Add(no);
                }
                // Starts the enemy unable to act, since the loop below takes the change to "can
                // act" as the end of the growth.
                spawned->startCanAct = false;
                enemy = spawned;
            });
        NuvraEngine::Transform* body = grow->get_transform();
        // The first frame wakes and starts it; the enemy's first update begins the growth.
        arena.StepFrames(1);
        const float startScale = body->get_localScale().x;
        // Only the start scale matters here: 1.00 shows that the small scale is not taken while a
        // condition refuses. The measurement below needs a growth that has begun.
        if (entry.heldBack)
        {
            Trace("%s: start scale %.2f", entry.what, static_cast<double>(startScale));
            NuvraEngine::Object::Destroy(grow->get_gameObject());
            arena.StepFrames(1);
            continue;
        }
        // Stands for growths that are over after the first step: the loop is then skipped, giving
        // 0 frames, 0.00 s and a halfway value still at -1. Otherwise the first round replaces it
        // with the recorded start of the growth.
        float began = NuvraEngine::Time::get_time();
        float halfway = -1.0f;
        int32_t frames = 0;
        for (; frames < 120 && !enemy->get_CanAct(); ++frames)
        {
            if (frames == 0)
                began = grow->growStartTime;
            arena.StepFrames(1);
            // The negative start value doubles as "not sampled yet", so the scale is taken once,
            // at the first step at or past half a second. With steps of 0.0165 s that is step 31,
            // at 0.5115 s: 0.1 + 0.9 * 0.5115 = 0.56.
            if (halfway < 0.0f && NuvraEngine::Time::get_time() - began >= 0.5f)
                halfway = body->get_localScale().x;
        }
        const float elapsed = NuvraEngine::Time::get_time() - began;
        Trace("%s: start scale %.2f, can act after %d frames (%.2f s), halfway %.2f, scale %.2f, state %d",
              entry.what, static_cast<double>(startScale), frames, static_cast<double>(elapsed),
              static_cast<double>(halfway), static_cast<double>(body->get_localScale().x), grow->state);
        NuvraEngine::Object::Destroy(grow->get_gameObject());
        arena.StepFrames(1);
    }
}

TEST_F(CoreArenaTest, AGrowInReachesFullScaleAfterItsDurationAndLetsTheEnemyActInThatUpdate)
{
    const ArenaRun run = Run(&Grow, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // Sixty steps reach only 0.99 s, so the growth ends with step 61 at 1.0065 s. With the step
    // that starts it this gives 62, and the step after each destruction moves the next case on by
    // one more.
    const std::vector<std::string> expected = {
        // 61 frames of 0.0165 s: the first update at or past 1 s of game time.
        "62 scaled over 1 s: start scale 0.10, can act after 61 frames (1.01 s), halfway 0.56, scale 1.00, "
        "state 1",
        "125 waiting 1 s: start scale 1.00, can act after 61 frames (1.01 s), halfway 1.00, scale 1.00, "
        "state 1",
        // Grown in the first update, with a scale that is a number.
        "127 duration 0: start scale 1.00, can act after 0 frames (0.00 s), halfway -1.00, scale 1.00, state "
        "1",
        "129 duration -1: start scale 1.00, can act after 0 frames (0.00 s), halfway -1.00, scale 1.00, "
        "state 1",
        "131 held back at start-up: start scale 1.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Gate(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    static Obj<GameObject> aim;
    aim = Marker("Aim", Vector3(0.0f, 0.0f, 5.0f));
    static EnemyFrontGateBehaviour* gate;
    static CountingCondition* refusing;
    gate = SpawnMover<EnemyFrontGateBehaviour>(
        "Gate", Vector3(0.0f, 0.0f, 0.0f),
        [](auto* made, EnemyCharacter* spawned)
        {
            made->target->kind = 8;
            spawned->assignedTarget = aim.Get();
            // With the enemy's behaviours paused, the answers traced below come from the direct
            // calls in the loop.
            spawned->behavioursPaused = true;
            // The gate's own test stands alone: this never gets asked.
            made->conditions->Add(NuvraEngine::ScriptableObject::CreateInstance<CountingCondition>());
        });
    // Past 1.5 s of game time.
    arena.StepFrames(95);
    // The cast holds only while the first condition in the list is the one added in the callback
    // above.
    refusing = static_cast<CountingCondition*>((*gate->conditions)[0]);
    struct Case
    {
        const char* what;
        float waitTime;
        float waitOffset;
        Vector3 target;
    };
    // The gate stands at the origin and looks along +z. A target at z = 0, exactly beside it,
    // already counts as behind, as does one on the same spot, which gives no direction; a height
    // of 7 does not matter.
    const Case cases[] = {
        {"ahead", 1.0f, 0.0f, Vector3(0.0f, 0.0f, 5.0f)},
        {"45 degrees off", 1.0f, 0.0f, Vector3(3.0f, 7.0f, 3.0f)},
        {"exactly beside", 1.0f, 0.0f, Vector3(5.0f, 0.0f, 0.0f)},
        {"just behind the side", 1.0f, 0.0f, Vector3(5.0f, 0.0f, -0.01f)},
        {"behind", 1.0f, 0.0f, Vector3(0.0f, 0.0f, -5.0f)},
        {"on the spot", 1.0f, 0.0f, Vector3(0.0f, 0.0f, 0.0f)},
        {"ahead, wait not over", 1.0f, 5.0f, Vector3(0.0f, 0.0f, 5.0f)},
        {"ahead, wait 0", 0.0f, -10.0f, Vector3(0.0f, 0.0f, 5.0f)},
        {"ahead, wait -1", -1.0f, 10.0f, Vector3(0.0f, 0.0f, 5.0f)},
    };
    for (const Case& entry : cases)
    {
        // Game time stands at about 1.57 s (95 steps of 0.0165 s), so a wait of 1 is over without
        // an offset but not with an offset of 5. A wait of 0 keeps the gate shut even with an
        // offset of -10.
        gate->waitTime = entry.waitTime;
        gate->waitOffset = entry.waitOffset;
        aim->get_transform()->set_position(entry.target);
        Trace("%s: opens %d, behind %d", entry.what, gate->CanStart(), gate->IsTargetBehind());
    }
    Trace("conditions asked %d", refusing->evaluations);
}

TEST_F(CoreArenaTest, TheFrontGateOpensAfterItsWaitOnlyForATargetInFront)
{
    const ArenaRun run = Run(&Gate, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // No step runs between the cases, so every line carries 95 and the gate must read the target's
    // new position at the call. The closing 0 covers all nine calls and the steps before them.
    const std::vector<std::string> expected = {
        "95 ahead: opens 1, behind 0",
        "95 45 degrees off: opens 1, behind 0",
        "95 exactly beside: opens 0, behind 1",
        "95 just behind the side: opens 0, behind 1",
        "95 behind: opens 0, behind 1",
        "95 on the spot: opens 0, behind 1",
        "95 ahead, wait not over: opens 0, behind 0",
        "95 ahead, wait 0: opens 0, behind 0",
        "95 ahead, wait -1: opens 0, behind 0",
        "95 conditions asked 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
