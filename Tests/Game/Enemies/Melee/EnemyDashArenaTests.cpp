// The dash attack in the running arena, on the test content's floor grid:
// where it aims (capped, on unwalkable ground, with no node, with the
// target on the enemy itself), when it may start, and one dash frame by
// frame: the wind-up on the curve, the rush at its speed, the slide onto
// the dash point, the colliders off in between, the hit on touching the
// player; and the dashes that have nothing to rush or are cut short.

#include "Tests/Game/Enemies/Melee/MeleeFixtures.h"
#include "Tests/Support/Game/RecordedAnimator.h"

#include "Game/Enemies/Behaviours/Melee/EnemyDashBehaviour.h"
#include "Game/Player/PlayerCharacter.h"
#include "Kits/Waypath/WaypathCore.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Obj.h"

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

const Vector3 kStart(0.5f, 0.0f, -3.5f);
constexpr int kTouchFrame = 45;

EnemyDashBehaviour* SpawnDasher(float rushSpeed, float stopShort)
{
    return SpawnMelee<EnemyDashBehaviour>("Dasher", kStart,
                                          [&](EnemyDashBehaviour* dash, EnemyCharacter*)
                                          {
                                              dash->rushSpeed.SetValue(rushSpeed);
                                              dash->maxDashDistance = 5.0f;
                                              dash->overshoot = 1.0f;
                                              dash->hitRange = 1.5f;
                                              dash->windupCurve = NuvraEngine::AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 0.5f);
                                              dash->windupDuration = 0.5f;
                                              dash->stopShort = stopShort;
                                              dash->landDuration = 0.25f;
                                          });
}

void Aiming(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    PlaceArenaGrid();
    // An obstacle over the node two units west of the enemy's.
    GameObject* block = Marker("Block", Vector3(-2.5f, 0.5f, -3.5f));
    block->set_layer(11);
    block->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(0.8f, 1.0f, 0.8f));
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();
    static EnemyDashBehaviour* dash;
    dash = SpawnDasher(6.0f, 0.5f);
    EnemyCharacter* enemy = dash->get_Owner();
    // Unwalkable nodes count, so the blocked one can be the nearest.
    enemy->pathConstraint->constrainWalkability = false;
    dash->target->kind = 8;
    arena.StepFrames(1);

    struct Case
    {
        const char* what;
        Vector3 target;
        int32_t graphMask;
    };
    const Case cases[] = {
        {"far target", Vector3(0.5f, 0.0f, 6.5f), -1},
        {"near target", Vector3(2.5f, 0.0f, -3.5f), -1},
        {"unwalkable node", Vector3(-1.5f, 0.7f, -3.5f), -1},
        {"no node", Vector3(0.5f, 0.0f, 6.5f), 0},
        {"target on the enemy", kStart, -1},
    };
    for (const Case& entry : cases)
    {
        enemy->get_transform()->set_position(kStart);
        enemy->assignedTarget = Marker(entry.what, entry.target);
        enemy->pathConstraint->graphMask = entry.graphMask;
        const float capped = (dash->DashPoint(entry.target) - kStart).get_magnitude();
        dash->Begin();
        const Vector3 forward = enemy->get_transform()->get_forward();
        Trace("%s: dash point %s, %.5f from the enemy before the graph, faces (%.2f, %.2f), state %d", entry.what,
              XYZ(dash->dashPoint).c_str(), static_cast<double>(capped), static_cast<double>(forward.x),
              static_cast<double>(forward.z), dash->UpdateBehaviour());
        dash->End(false);
    }

    // While the player cannot be hurt the dash does not start.
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    Trace("can start %d", dash->CanStart());
    player->isInvulnerable = true;
    Trace("player invulnerable: can start %d", dash->CanStart());
    player->isInvulnerable = false;

    // The reach is horizontal: height does not count, the edge is out.
    for (const Vector3 at : {Vector3(0.5f, 5.0f, -2.1f), Vector3(2.0f, 0.0f, -3.5f), Vector3(1.9f, 0.0f, -3.5f)})
        Trace("target at %s: can hit %d", XYZ(at).c_str(), dash->CanHitTarget(Marker("Reach", at)->get_transform()));
}

TEST_F(CoreArenaTest, TheDashAimsPastItsTargetCappedOnTheGraphAndNeverAtAnInvulnerablePlayer)
{
    const ArenaRun run = Run(&Aiming, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 far target: dash point (0.500, 0.000, 1.500), 5.00000 from the enemy before the graph, faces (0.00, 1.00), state 2",
        "2 near target: dash point (3.500, 0.000, -3.500), 3.00000 from the enemy before the graph, faces (1.00, -0.00), state 2",
        "2 unwalkable node: dash point (-1.500, 0.000, -3.500), 3.11896 from the enemy before the graph, faces (-1.00, -0.00), state 2",
        "2 no node: dash point (-1.500, 0.000, -3.500), 5.00000 from the enemy before the graph, faces (-1.00, -0.00), state 3",
        "2 target on the enemy: dash point (0.500, 0.000, -3.500), 0.00000 from the enemy before the graph, faces (-1.00, -0.00), state 3",
        "2 can start 1",
        "2 player invulnerable: can start 0",
        "2 target at (0.500, 5.000, -2.100): can hit 1",
        "2 target at (2.000, 0.000, -3.500): can hit 0",
        "2 target at (1.900, 0.000, -3.500): can hit 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// One dash frame by frame: a line whenever the step length, the colliders
// or the phase changes.
void Dash(GameArena& arena, float rushSpeed, float stopShort, int cutAtFrame)
{
    FakeServices fakes;
    fakes.m_Progression.m_AddCharacter = &AddRecordingPlayer;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    PlaceArenaGrid();
    RecordedAnimator recorded({"Landing", "DashEnd"});
    static EnemyDashBehaviour* dash;
    dash = SpawnDasher(rushSpeed, stopShort);
    EnemyCharacter* enemy = dash->get_Owner();
    enemy->animator = Child(enemy->get_gameObject(), "Model")->AddComponent<NuvraEngine::Animator>();
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->set_enabled(false);
    player->get_transform()->set_position(Vector3(0.5f, 0.0f, 2.5f));
    GameObject* post = Marker("Post", Vector3(9.0f, 0.0f, 9.0f));
    NuvraEngine::Collider* postCollider = post->AddComponent<NuvraEngine::BoxCollider>();
    NuvraEngine::Collider* playerCollider = TouchablePlayer(player);
    arena.StepFrames(1);

    dash->Begin();
    TakeSounds(fakes);
    // Touching the player before the dash runs deals nothing.
    dash->OnTriggerEnter(playerCollider);
    Trace("aimed at %s; touch before the dash: %s, %s", XYZ(dash->dashPoint).c_str(), TakeHits().c_str(),
          TakeSounds(fakes).c_str());
    dash->StartDash();
    // A second start event while dashing starts nothing: two runs would
    // double every step.
    dash->StartDash();
    Trace("started: %s, %s", Colliders(enemy).c_str(), TakeSounds(fakes).c_str());
    recorded.Clear();

    float last = enemy->get_transform()->get_position().z;
    std::string lastStep;
    std::string lastColliders = Colliders(enemy);
    bool touched = false;
    for (int frame = 1; frame <= 200 && !(dash->done && !dash->dashing); ++frame)
    {
        if (frame == cutAtFrame)
        {
            dash->End(false);
            Trace("cut short: dashing %d, %s, animator %s", dash->dashing, Colliders(enemy).c_str(),
                  ::testing::PrintToString(recorded.Calls()).c_str());
            const Vector3 at = enemy->get_transform()->get_position();
            arena.StepFrames(10);
            Trace("ten frames later: moved %d", enemy->get_transform()->get_position() != at);
            return;
        }
        arena.StepFrames(1);
        const float z = enemy->get_transform()->get_position().z;
        char step[32];
        std::snprintf(step, sizeof(step), "%.4f", static_cast<double>(z - last));
        last = z;
        const std::string colliders = Colliders(enemy);
        const std::vector<std::string> calls = recorded.Calls();
        recorded.Clear();
        if (step != lastStep || colliders != lastColliders || !calls.empty())
            Trace("z %.4f, step %s, %s%s", static_cast<double>(z), step, colliders.c_str(),
                  calls.empty() ? "" : (", animator " + ::testing::PrintToString(calls)).c_str());
        lastStep = step;
        lastColliders = colliders;
        // Well into the rush: touching the player now is a hit.
        if (!touched && cutAtFrame == 0 && frame == kTouchFrame)
        {
            touched = true;
            dash->OnTriggerEnter(postCollider);
            const std::string post = TakeHits();
            dash->OnTriggerEnter(playerCollider);
            Trace("touch the post: %s; touch the player: %s, %s", post.c_str(), TakeHits().c_str(),
                  TakeSounds(fakes).c_str());
        }
    }
    Trace("done %d at %s, dash point %s, rush from %s to %s, state %d", dash->done,
          XYZ(enemy->get_transform()->get_position()).c_str(), XYZ(dash->dashPoint).c_str(),
          XYZ(dash->startPosition).c_str(), XYZ(dash->endPosition).c_str(), dash->UpdateBehaviour());
}

void FullDash(GameArena& arena) { Dash(arena, 6.0f, 0.5f, 0); }
// The wind-up leaves less than stopShort to go: nothing to rush.
void NothingToRush(GameArena& arena) { Dash(arena, 6.0f, 4.0f, 0); }
// No rush speed: the rush would never arrive.
void NoRushSpeed(GameArena& arena) { Dash(arena, 0.0f, 0.5f, 0); }
void CutShort(GameArena& arena) { Dash(arena, 6.0f, 0.5f, 40); }

TEST_F(CoreArenaTest, ADashWindsUpOnItsCurveRushesAtItsSpeedAndSlidesOntoTheDashPointWithItsCollidersOff)
{
    const ArenaRun run = Run(&FullDash, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The arena's frames last 0.0165 s. Wind-up: curve 0.5 x speed 6 x
    // 0.0165 = 0.0495 a frame while under 0.5 s (31 steps, to -1.965). Rush:
    // L = 3.465 - stopShort 0.5 = 2.965, so 2.965 / 6 = 0.494 s, 30 steps of
    // 6 x 0.0165 = 0.099, then the rush's end exactly (-0.0055 back). Slide:
    // 0.25 s onto the dash point itself; the solid colliders are off from the
    // start event until then, and only a dashing touch of the player hits.
    const std::vector<std::string> expected = {
        "1 aimed at (0.500, 0.000, 1.500); touch before the dash: no hit, silent",
        "1 started: solid off, trigger on, event attack",
        "2 z -3.4000, step 0.0500, solid off, trigger on",
        "3 z -3.3505, step 0.0495, solid off, trigger on",
        "32 z -1.8655, step 0.0990, solid off, trigger on",
        "46 touch the post: no hit; touch the player: hit 3 from Dasher by Dasher, event hit, sound playerHurt, event attack hit",
        "62 z 1.0000, step -0.0055, solid off, trigger on, animator { \"set Landing 1\" }",
        "63 z 1.0330, step 0.0330, solid off, trigger on",
        "78 z 1.5000, step 0.0050, solid on, trigger on, animator { \"set Landing 0\" }",
        "78 done 1 at (0.500, 0.000, 1.500), dash point (0.500, 0.000, 1.500), rush from (0.500, 0.000, -1.965) to (0.500, 0.000, 1.000), state 3",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

TEST_F(CoreArenaTest, ADashWithNothingToRushOrNoSpeedSlidesAtOnceAndOneCutShortGivesTheCollidersBack)
{
    struct Case
    {
        GameArena::Scenario scenario;
        std::vector<std::string> expected;
    };
    // Nothing to rush (stopShort 4 after the wind-up) and no rush speed: the
    // rush ends where it begins, the slide follows; without those guards the
    // rush loop never ends. Ended at frame 40, mid-rush: the colliders come
    // back, the exit trigger is set and the enemy stops moving.
    const Case cases[] = {
        {&NothingToRush,
         {
             "1 aimed at (0.500, 0.000, 1.500); touch before the dash: no hit, silent",
             "1 started: solid off, trigger on, event attack",
             "2 z -3.4000, step 0.0500, solid off, trigger on",
             "3 z -3.3505, step 0.0495, solid off, trigger on",
             "32 z -1.9645, step 0.0000, solid off, trigger on, animator { \"set Landing 1\" }",
             "33 z -1.7358, step 0.2287, solid off, trigger on",
             "46 touch the post: no hit; touch the player: hit 3 from Dasher by Dasher, event hit, sound playerHurt, event attack hit",
             "48 z 1.5000, step 0.0346, solid on, trigger on, animator { \"set Landing 0\" }",
             "48 done 1 at (0.500, 0.000, 1.500), dash point (0.500, 0.000, 1.500), rush from (0.500, 0.000, -1.965) to (0.500, 0.000, -1.965), state 3",
         }},
        {&NoRushSpeed,
         {
             "1 aimed at (0.500, 0.000, 1.500); touch before the dash: no hit, silent",
             "1 started: solid off, trigger on, event attack",
             "2 z -3.5000, step 0.0000, solid off, trigger on",
             "32 z -3.5000, step 0.0000, solid off, trigger on, animator { \"set Landing 1\" }",
             "33 z -3.1700, step 0.3300, solid off, trigger on",
             "46 touch the post: no hit; touch the player: hit 3 from Dasher by Dasher, event hit, sound playerHurt, event attack hit",
             "48 z 1.5000, step 0.0500, solid on, trigger on, animator { \"set Landing 0\" }",
             "48 done 1 at (0.500, 0.000, 1.500), dash point (0.500, 0.000, 1.500), rush from (0.500, 0.000, -3.500) to (0.500, 0.000, -3.500), state 3",
         }},
        {&CutShort,
         {
             "1 aimed at (0.500, 0.000, 1.500); touch before the dash: no hit, silent",
             "1 started: solid off, trigger on, event attack",
             "2 z -3.4000, step 0.0500, solid off, trigger on",
             "3 z -3.3505, step 0.0495, solid off, trigger on",
             "32 z -1.8655, step 0.0990, solid off, trigger on",
             "40 cut short: dashing 0, solid on, trigger on, animator { \"trigger DashEnd\", \"set Landing 0\" }",
             "50 ten frames later: moved 0",
         }},
    };
    for (const Case& entry : cases)
    {
        const ArenaRun run = Run(entry.scenario, &RegisterBehaviourProbes);
        ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
        EXPECT_EQ(run.m_Trace, entry.expected);
    }
}
} // namespace
} // namespace Game::Testing
