// Repositioning and roaming in the running arena, on the test content's
// floor grid: the cone that widens with every rejected try and keeps its
// width for the run, a spent pick budget and the run after it, points
// replaced by age or followed to arrival, the side-step bool's two edges,
// and a roam whose destination marker is destroyed.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/Movement/MovementFixtures.h"

#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Behaviours/Movement/EnemyRepositionBehaviour.h"
#include "Game/Enemies/Behaviours/Movement/EnemyRoamBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Player/PlayerCharacter.h"
#include "Kits/Waypath/WaypathRecords.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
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

// Drives one mover by hand through a run in which every pick is refused, and then through a second
// run that succeeds. Nothing steps the arena after the mover's first frame, so all the traces
// carry frame 2.
void Cone(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(12345);
    // A wall between the target and the enemy's side of it: every point on
    // that side is behind the wall or on a node under it.
    WallAt("Screen", Vector3(0.0f, 1.0f, -0.8f), Vector3(10.0f, 2.0f, 0.4f));
    // The screen is given a frame before the grid is placed, so that the grid is laid out with the
    // wall already standing.
    arena.StepFrames(1);
    PlaceArenaGrid();
    static Obj<GameObject> aim;
    aim = Marker("Aim", Vector3(0.0f, 0.0f, 0.0f));
    static EnemyRepositionBehaviour* mover;
    mover = SpawnMover<EnemyRepositionBehaviour>("Mover", Vector3(0.0f, 0.0f, -6.0f),
                                                 [](auto* made, EnemyCharacter* spawned)
                                                 {
                                                     made->target->kind = 8;
                                                     // Picks fall 1.5 to 2 units from the target. The
                                                     // screen covers z from -1.0 to -0.6 and x from -5 to
                                                     // 5, so it stands between the target and the points
                                                     // picked toward the enemy.
                                                     made->distance->min = 1.5f;
                                                     made->distance->max = 2.0f;
                                                     // A small budget, so that it runs out within the
                                                     // three updates below.
                                                     made->maxPicks = 3;
                                                     spawned->assignedTarget = aim.Get();
                                                     spawned->behavioursPaused = true;
                                                     // Nodes under the wall are found, and refused.
                                                     spawned->pathConstraint->constrainWalkability = false;
                                                 });
    arena.StepFrames(1);

    // Begin already makes a pick of its own. Its four tries are all refused, each widening the
    // cone by 15 degrees, which leaves the spread at 105 with one pick spent and no point.
    mover->Begin();
    Trace("first pick: point %d, spread %.0f, picks %d", mover->hasPoint, static_cast<double>(mover->spread),
          mover->pickCount);
    std::string states;
    for (int32_t update = 0; update < 3; ++update)
    {
        // The first two updates spend the second and third picks and return 1; the third finds the
        // budget used up and returns 3. The space added after each state is why the expected text
        // reads "1 1 3 ," with a gap before the comma.
        states += std::to_string(mover->UpdateBehaviour()) + " ";
        // Traced after the first update alone: 165 is 105 plus another 4 x 15, so a new pick
        // carries on from the widened cone and does not go back to 45.
        if (update == 0)
            Trace("second pick: spread %.0f, picks %d", static_cast<double>(mover->spread), mover->pickCount);
    }
    Trace("budget of 3: states %s, picks %d, beyond %d", states.c_str(), mover->pickCount,
          mover->beyondTarget);

    // The next run looks past the target, where the floor is open.
    mover->End(true);
    // A new run starts again at 45 degrees, while the side to search carries over from the spent
    // run. The spread still reads 45 afterwards, so the first try past the target was accepted.
    mover->Begin();
    const Vector3 point = mover->destinationMarker->get_transform()->get_position();
    // The target is at the origin and the mover at z = -6, so a positive z means the point lies on
    // the far side.
    Trace("next run: point %d, past the target %d, spread %.0f", mover->hasPoint, point.z > 0.0f,
          static_cast<double>(mover->spread));
    // One update with a point to walk to clears beyondTarget, so looking past the target lasts for
    // this run and does not become permanent.
    const int32_t walking = mover->UpdateBehaviour();
    Trace("walking: state %d, beyond %d", walking, mover->beyondTarget);
}

TEST_F(CoreArenaTest, RejectedRepositionTriesWidenTheConeAndASpentBudgetTurnsTheNextRunPastTheTarget)
{
    const ArenaRun run = Run(&Cone);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        // 45 + 4 x 15 after the four refused tries, and on from there.
        "2 first pick: point 0, spread 105, picks 1",
        "2 second pick: spread 165, picks 2",
        "2 budget of 3: states 1 1 3 , picks 3, beyond 1",
        "2 next run: point 1, past the target 1, spread 45",
        "2 walking: state 1, beyond 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The interval the next mover is tuned with.
float s_Interval = 0.0f;

// Counts the frames between a mover's first and second pick, once with an age limit of half a
// second and once with none, and tells from the distance left whether it was still walking.
void Repick(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(12345);
    PlaceArenaGrid();
    static Obj<GameObject> aim;
    aim = Marker("Aim", Vector3(0.0f, 0.0f, 0.0f));
    const float intervals[] = {0.5f, 0.0f};
    for (const float interval : intervals)
    {
        static EnemyRepositionBehaviour* mover;
        // The spawn lambda captures nothing and so cannot read the loop's interval. The value goes
        // through this file-level variable, which has to be set before SpawnMover runs the lambda.
        s_Interval = interval;
        // About 7 units to walk at 2.5 units a second.
        mover = SpawnMover<EnemyRepositionBehaviour>("Mover", Vector3(0.0f, 0.0f, -9.0f),
                                                     [](auto* made, EnemyCharacter* spawned)
                                                     {
                                                         made->target->kind = 8;
                                                         made->distance->min = 1.0f;
                                                         made->distance->max = 1.5f;
                                                         spawned->movement->set_Speed(0.5f);
                                                         made->repickInterval = s_Interval;
                                                         spawned->assignedTarget = aim.Get();
                                                     });
        // Two frames let the mover be selected, begin and make its first pick, so the time read
        // next belongs to a real point.
        arena.StepFrames(2);
        // The pick time serves as the mark of a pick: as long as it is unchanged, the mover is
        // still on its first point.
        const float firstPick = mover->pickTime;
        Vector3 point = mover->destinationMarker->get_transform()->get_position();
        int32_t frames = 0;
        // The cap keeps the loop finite if no second pick ever comes. The trace would then show
        // 400 frames and the comparison would fail.
        for (; frames < 400 && mover->pickTime == firstPick; ++frames)
        {
            // Copied before each step, because the step that picks again also moves the marker.
            // The loop thus ends with the position of the old point, which is the one the
            // remaining distance has to be measured to.
            point = mover->destinationMarker->get_transform()->get_position();
            arena.StepFrames(1);
        }
        // Measured on the floor plane to the point just given up. More than half a unit left
        // counts as still walking.
        const float left =
            std::sqrt(EnemyBehaviour::XZSqrDistance(mover->get_transform()->get_position(), point));
        Trace("interval %.1f: picked again after %d frames, %s", static_cast<double>(interval), frames,
              left > 0.5f ? "still walking" : "arrived");
        NuvraEngine::Object::Destroy(mover->get_gameObject());
        arena.StepFrames(1);
    }
}

TEST_F(CoreArenaTest, ARepositionPointIsReplacedByAgeWhileWalkingAndWithoutAnAgeFollowedToArrival)
{
    const ArenaRun run = Run(&Repick);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // The stamps add up: 2 + 30 = 32 for the first mover, then one frame to clear it away, two for
    // the next to begin and 185 of walking, which makes 220.
    const std::vector<std::string> expected = {
        // Picked in the first frame's update, so 30 more frames (31 in all,
        // 0.51 s) make the point older than 0.5 s.
        "32 interval 0.5: picked again after 30 frames, still walking",
        // About 7 units at 2.5 a second, slowing down over the last one.
        "220 interval 0.0: picked again after 185 frames, arrived",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Sets the walking direction by hand, one angle after another, and records the side-step bool
// after each. The angles go up through both edges and back down again, because the answer at an
// edge depends on which side it was reached from.
void SideStep(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    static EnemyRepositionBehaviour* mover;
    mover = SpawnMover<EnemyRepositionBehaviour>("Stepper", Vector3(0.0f, 0.0f, 0.0f),
                                                 [](auto* made, EnemyCharacter* spawned)
                                                 {
                                                     // The scenario switches on both the side-step
                                                     // animation and moving without facing, so the
                                                     // walking direction can differ from the way the body
                                                     // points.
                                                     made->sideStepAnimation = true;
                                                     made->pathTuning->moveWithoutFacing = true;
                                                     // Paused so that the mover's own updates do not
                                                     // overwrite the direction set in the loop.
                                                     spawned->behavioursPaused = true;
                                                 });
    arena.StepFrames(1);
    // The walking direction swept through both edges and back, one angle
    // off the facing (+z) per step: on from 45 up to (not including) 135,
    // off only below 45 or above 135.
    const float angles[] = {30.0f, 45.0f, 90.0f, 135.0f, 136.0f, 135.0f, 134.0f, 45.0f, 44.0f, 45.0f};
    std::string line;
    for (const float angle : angles)
    {
        // Turns the forward direction about the vertical axis. The enemy faces +z, so the angle is
        // exactly the one between its facing and its walk. Reached from 90, 135 stays on; reached
        // from 136, the same 135 stays off until 134 switches it on again.
        mover->targetDirection = NuvraEngine::Quaternion::Euler(0.0f, angle, 0.0f) * Vector3::get_forward();
        mover->UpdateSideStep();
        // The longest entry, such as ", 136 off", takes nine characters and the terminator, so it
        // fits with room to spare.
        char entry[32];
        std::snprintf(entry, sizeof(entry), "%s%.0f %s", line.empty() ? "" : ", ", static_cast<double>(angle),
                      mover->sideStepOn ? "on" : "off");
        line += entry;
    }
    Trace("%s", line.c_str());
    // The last angle, 45, leaves the bool on, so the "off" traced next can come only from End.
    mover->End(true);
    Trace("ended: %s", mover->sideStepOn ? "on" : "off");
}

TEST_F(CoreArenaTest, TheSideStepBoolSwitchesOnBetween45And135DegreesWithoutFlickerAtTheEdges)
{
    const ArenaRun run = Run(&SideStep);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 30 off, 45 on, 90 on, 135 on, 136 off, 135 off, 134 on, 45 on, 44 off, 45 on",
        "1 ended: off",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Lets a roamer pick a destination round its target, destroys the marker it is walking to, and
// finally takes away its ability to move, tracing the state after each.
void Roam(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(12345);
    PlaceArenaGrid();
    static Obj<GameObject> aim;
    aim = Marker("Aim", Vector3(0.0f, 0.0f, 0.0f));
    static EnemyRoamBehaviour* roamer;
    roamer = SpawnMover<EnemyRoamBehaviour>("Roamer", Vector3(0.0f, 0.0f, -6.0f),
                                            [](auto* made, EnemyCharacter* spawned)
                                            {
                                                made->target->kind = 8;
                                                made->roam->min = 2.0f;
                                                made->roam->max = 3.0f;
                                                spawned->assignedTarget = aim.Get();
                                            });
    // Measures the marker, not the roamer, from the target at the origin. The 0.71 is half a unit
    // cell's diagonal, about 0.707, so distances from 1.29 to 3.71 pass.
    const auto ring = []
    {
        const float distance = std::sqrt(EnemyBehaviour::XZSqrDistance(
            roamer->destinationMarker->get_transform()->get_position(), Vector3(0.0f, 0.0f, 0.0f)));
        // A destination snaps to its cell's centre: up to 0.71 off the ring.
        return distance >= 2.0f - 0.71f && distance <= 3.0f + 0.71f;
    };
    // The roamer is not paused, so these frames cover its selection, its beginning and its first
    // steps by the ordinary route.
    arena.StepFrames(5);
    Trace("roaming: state %d, destination on the ring %d", roamer->state, ring());

    // The marker goes; the next update makes a new one and walks to it.
    static Obj<GameObject> old;
    // Keeps hold of the first marker, because the roamer's own field will refer to the replacement
    // by the time the two are compared.
    old = roamer->destinationMarker;
    NuvraEngine::Object::Destroy(old.Get());
    arena.StepFrames(1);
    arena.StepFrames(1);
    // The transform being followed has to change together with the marker. If only the marker were
    // replaced, the roamer would still be steering by the destroyed one.
    Trace("marker destroyed: state %d, new marker %d, aimed at it %d, on the ring %d", roamer->state,
          Obj<GameObject>(roamer->destinationMarker) && roamer->destinationMarker != old.Get(),
          roamer->targetTransform == roamer->destinationMarker->get_transform(), ring());

    // Only an enemy that may not move is done.
    roamer->canMove = false;
    arena.StepFrames(1);
    // State 3 is the finished state. Losing the marker left the state at 1, so a missing
    // destination alone does not end a roam.
    Trace("cannot move: state %d", roamer->state);
}

TEST_F(CoreArenaTest, ARoamWhoseMarkerIsDestroyedPicksANewDestinationOnItsNextUpdate)
{
    const ArenaRun run = Run(&Roam);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "5 roaming: state 1, destination on the ring 1",
        "7 marker destroyed: state 1, new marker 1, aimed at it 1, on the ring 1",
        "8 cannot move: state 3",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// Runs the two ready-made prefabs without tuning or pausing them, so selection, picking and
// walking work together here. The checks are broad limits on distance, not exact positions.
void TestPrefabs(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(777);
    PlaceArenaGrid();
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    // With its component disabled the player does not act on its own and stays at the origin,
    // which lets the distances below be measured from zero.
    player->set_enabled(false);
    player->get_transform()->set_position(Vector3(0.0f, 0.0f, 0.0f));
    const char* prefabs[] = {"Enemies/Repositioner", "Enemies/Roamer"};
    for (const char* path : prefabs)
    {
        // Each prefab starts 7 units from the player, outside the 5-unit limit, so one that never
        // walked would fail both checks.
        GameObject* made = InstantiatePrefab(path, Vector3(0.0f, 0.0f, -7.0f));
        EnemyCharacter* enemy = made->GetComponent<EnemyCharacter>();
        // Three seconds on its own: it walks in, and keeps walking near the
        // player in the third.
        float farthest = 0.0f;
        float walked = 0.0f;
        Vector3 last = made->get_transform()->get_position();
        for (int32_t frame = 0; frame < 180; ++frame)
        {
            arena.StepFrames(1);
            const Vector3 at = made->get_transform()->get_position();
            // Adds up the movement frame by frame instead of comparing start and end, so an enemy
            // that circles back to where it was still counts as walking.
            walked += (at - last).get_magnitude();
            last = at;
            // Only frames 120 to 179, the third second, count toward the farthest distance.
            // Earlier frames include the approach from 7 units away, which would break the limit
            // every time.
            if (frame >= 120)
                farthest =
                    std::max(farthest, std::sqrt(EnemyBehaviour::XZSqrDistance(at, Vector3::get_zero())));
        }
        EnemyBehaviour* now = enemy->get_CurrentBehaviour();
        Trace("%s: %s, state %d, walked over 3 units %d, within 5 of the player in its third second %d",
              Utf8(made->get_name()).c_str(), Utf8(now->get_Name()).c_str(), now->state, walked > 3.0f,
              farthest <= 5.0f);
        // Removed, and given a frame to go, before the next prefab arrives, so the two never walk
        // round the player together. That frame is also why the second trace reads 180 + 1 + 180 =
        // 361.
        NuvraEngine::Object::Destroy(made);
        arena.StepFrames(1);
    }
}

TEST_F(CoreArenaTest, TheRepositionAndRoamTestPrefabsKeepWalkingNearThePlayer)
{
    const ArenaRun run = Run(&TestPrefabs);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "180 Repositioner(Clone): Reposition, state 1, walked over 3 units 1, within 5 of the player in its "
        "third second 1",
        "361 Roamer(Clone): Roam, state 1, walked over 3 units 1, within 5 of the player in its third second "
        "1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
