// Chasing and wandering in the running arena, on the test content's floor
// grid with walls on the walls' layer: a chase that follows its target
// and ends when the selector resolves elsewhere, a chase of remains that
// lets lifted remains go, what ending a chase stops, a wander boxed in by
// walls, and a home wander leashed to a stray enemy.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemyBehaviourProbes.h"
#include "Tests/Game/Enemies/Movement/MovementFixtures.h"

#include "Game/Combat/Remains/EnemyRemains.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Behaviours/Movement/EnemyChaseBehaviour.h"
#include "Game/Enemies/Behaviours/Movement/EnemyHomeWanderBehaviour.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Presentation/SoundEvent.h"
#include "Kits/Waypath/WaypathCore.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

// Drains the presentation fake's recorded calls into one line. It keeps the entries that begin
// with "event " or "end ", in the order they came, and returns "silent" when there are none. The
// whole list is cleared, the skipped entries too, so each call reports just what happened since
// the previous one.
std::string Sounds(FakeServices& fakes)
{
    std::string text;
    // rfind with position 0 can match nowhere but at the start, so this is a prefix test and a
    // call that merely contains "end " is left out.
    for (const std::string& call : fakes.m_Presentation.m_Calls)
        if (call.rfind("event ", 0) == 0 || call.rfind("end ", 0) == 0)
            text += (text.empty() ? "" : ", ") + call;
    fakes.m_Presentation.m_Calls.clear();
    return text.empty() ? "silent" : text;
}

// Runs one chase through four stages and traces each: begun, closing in, retargeted, ended by
// hand. The objects are static locals because the spawn lambda captures nothing and can still
// reach them that way.
void Chase(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(12345);
    PlaceArenaGrid();
    static Obj<GameObject> first;
    static Obj<GameObject> second;
    first = Marker("First", Vector3(6.0f, 0.0f, 6.0f));
    second = Marker("Second", Vector3(-6.0f, 0.0f, 6.0f));
    static EnemyChaseBehaviour* chase;
    static EnemyCharacter* enemy;
    // The lambda aims the chase through assignedTarget, which the scenario swaps later, and gives
    // the enemy a sound whose path "move" is what the traced sound calls show. It also stores the
    // enemy, which distanceTo needs before its first call.
    chase = SpawnMover<EnemyChaseBehaviour>("Chaser", Vector3(0.0f, 0.0f, -6.0f),
                                            [](auto* made, EnemyCharacter* spawned)
                                            {
                                                made->target->kind = 8;
                                                spawned->assignedTarget = first.Get();
                                                SoundEvent* move = Nuvra::Vorpex::New<SoundEvent>();
                                                move->path = Nuvra::Vorpex::NewString("move");
                                                spawned->sounds->sound0 = move;
                                                enemy = spawned;
                                            });
    const auto distanceTo = [](GameObject* aimed) {
        return (aimed->get_transform()->get_position() - enemy->get_transform()->get_position())
            .get_magnitude();
    };

    // It begins on its own, sounds, and closes on its target.
    arena.StepFrames(2);
    // Taken after the first two frames as the baseline for "closer". The walk starts about 13.4
    // units from First, the length of (6, 12), so there is ample room for the 2 units that have to
    // be gained.
    const float before = distanceTo(first.Get());
    // Calling Sounds here also empties the recorded calls, so the next sound report starts from
    // this point.
    Trace("began: current %s, state %d, aims at %s, %s",
          Utf8(enemy->get_CurrentBehaviour()->get_Name()).c_str(), chase->state,
          Utf8(chase->targetTransform->get_gameObject()->get_name()).c_str(), Sounds(fakes).c_str());
    arena.StepFrames(90);
    Trace("after 90 frames: closer %d, state %d", distanceTo(first.Get()) < before - 2.0f, chase->state);

    // The selector resolves to another object: done in that update, ended
    // and begun again on the new target by the next selection.
    enemy->assignedTarget = second.Get();
    arena.StepFrames(1);
    Trace("target changed: state %d", chase->state);
    arena.StepFrames(1);
    // The sounds were last drained in the "began" trace, so this report covers the 90 frames of
    // walking as well as the two updates after the swap. A single end followed by a single event
    // shows that the sound was not restarted along the way and that the old one stopped before the
    // new one began.
    Trace("selected again: state %d, aims at %s, %s", chase->state,
          Utf8(chase->targetTransform->get_gameObject()->get_name()).c_str(), Sounds(fakes).c_str());

    // Ended outside the selection: no more path requests, the sound stops.
    enemy->behavioursPaused = true;
    // The pause has to come first. With the selection still running, the chase could be begun
    // again on the next frame, as it was after the target changed, and its requests and sound
    // would return.
    chase->End(false);
    // Read after End, so the time only has to stay untouched. The exact float comparison below is
    // therefore enough: any new path request during the 120 frames would change it.
    const float asked = chase->lastRepathTime;
    arena.StepFrames(120);
    Trace("ended: asked again %d, %s", chase->lastRepathTime != asked, Sounds(fakes).c_str());
}

TEST_F(CoreArenaTest, AChaseFollowsItsTargetAndEndsWhenTheSelectorResolvesElsewhere)
{
    const ArenaRun run = Run(&Chase);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // Each entry starts with the frame count at which it was traced: 2, then 2 + 90 = 92, 93, 94
    // and 94 + 120 = 214. Changing one StepFrames count shifts every later entry.
    const std::vector<std::string> expected = {
        "2 began: current Chase, state 1, aims at First, event move",
        "92 after 90 frames: closer 1, state 1",
        "93 target changed: state 3",
        "94 selected again: state 1, aims at Second, end move, event move",
        "214 ended: asked again 0, end move",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Feeds one chase six targets in turn and calls its update by hand once for each, tracing the
// returned state and whether the remains are still pinned.
void RemainsChase(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    static EnemyChaseBehaviour* chase;
    chase = SpawnMover<EnemyChaseBehaviour>("Scavenger", Vector3(0.0f, 0.0f, -6.0f),
                                            [](auto* made, EnemyCharacter* spawned)
                                            {
                                                made->target->kind = 7;
                                                // Paused so that the chase advances through the
                                                // direct UpdateBehaviour calls below and not through
                                                // the enemy's own selection.
                                                spawned->behavioursPaused = true;
                                            });
    arena.StepFrames(1);

    struct Case
    {
        int32_t kind;
        // Height given to the body root of the remains, measured from a floor at height 0. It goes
        // unused in the case without remains, where it is merely printed.
        float rootHeight;
        bool remains;
    };
    // Within 0.6 of the floor either way the remains stay the target;
    // farther they are let go, and with no other remains about the chase
    // is done; a target without remains is looked for again.
    const Case cases[] = {{7, 0.3f, true},  {6, 0.6f, true},  {7, -0.6f, true},
                          {7, 0.61f, true}, {6, -0.7f, true}, {7, 0.0f, false}};
    for (const Case& entry : cases)
    {
        // The same chase serves all the cases, so its kind is rewritten before each target is set.
        chase->target->kind = entry.kind;
        GameObject* aimed = nullptr;
        EnemyRemains* remains = nullptr;
        if (entry.remains)
        {
            remains =
                MakeRemains("Remains", Vector3(0.0f, 0.0f, 0.0f), entry.rootHeight, [](EnemyRemains*) {});
            // Pinned beforehand, so that a "no" in the trace can come only from the chase letting
            // the remains go. At a height of 0.60 they stay pinned and the state is 1; at 0.61
            // they are unpinned and the state is 3.
            remains->Pin();
            aimed = remains->get_gameObject();
        }
        else
            aimed = Marker("Plain", Vector3(0.0f, 0.0f, 0.0f));
        // The target is set directly, so the update that follows judges this very object instead
        // of first having to look for one.
        chase->SetTargetObject(aimed);
        const int32_t state = chase->UpdateBehaviour();
        Trace("kind %d, root at %.2f%s: state %d, pinned %s", entry.kind,
              static_cast<double>(entry.rootHeight), entry.remains ? "" : " (no remains)", state,
              remains != nullptr ? (remains->get_Pinned() ? "yes" : "no") : "-");
        // Each target has to be gone before the next case. Remains left lying about could be found
        // as a new target, and a case that should finish with state 3 would go on chasing.
        NuvraEngine::Object::Destroy(aimed);
        arena.StepFrames(1);
    }
}

TEST_F(CoreArenaTest, AChaseOfRemainsLetsThemGoOnceTheirBodyRootLeavesTheFloor)
{
    const ArenaRun run = Run(&RemainsChase);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 kind 7, root at 0.30: state 1, pinned yes",
        "2 kind 6, root at 0.60: state 1, pinned yes",
        "3 kind 7, root at -0.60: state 1, pinned yes",
        "4 kind 7, root at 0.61: state 3, pinned no",
        "5 kind 6, root at -0.70: state 3, pinned no",
        "6 kind 7, root at 0.00 (no remains): state 3, pinned -",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Pens a wanderer in, lets it fail for 30 frames, then opens three sides and checks that it gets a
// destination. The enemy is never paused, so the tries come from its ordinary updates.
void BoxedWander(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    NuvraEngine::Random::set_seed(12345);
    // A pen of one-unit walls round the floor cell (0..1, 0..1): no walkable
    // node inside, and every sweep from the centre to one outside meets a
    // wall.
    static Obj<GameObject> walls[3];
    // Each wall is given by its centre and size. North covers x from -1 to 2 and z from 1 to 2, so
    // it closes the cell's upper edge and overlaps both corners, leaving no diagonal gap.
    walls[0] = WallAt("North", Vector3(0.5f, 1.0f, 1.5f), Vector3(3.0f, 2.0f, 1.0f));
    walls[1] = WallAt("East", Vector3(1.5f, 1.0f, 0.5f), Vector3(1.0f, 2.0f, 1.0f));
    walls[2] = WallAt("West", Vector3(-0.5f, 1.0f, 0.5f), Vector3(1.0f, 2.0f, 1.0f));
    // South is not kept in the array, so it stays standing when the other walls are destroyed.
    // That is why the final check accepts a way out to the north, west or east but has no test for
    // the south.
    WallAt("South", Vector3(0.5f, 1.0f, -0.5f), Vector3(3.0f, 2.0f, 1.0f));
    // The walls get a frame before the grid is placed, because the grid has to take them into
    // account for the cell to count as closed.
    arena.StepFrames(1);
    PlaceArenaGrid();
    static EnemyWanderBehaviour* wander;
    static EnemyCharacter* enemy;
    wander = SpawnMover<EnemyWanderBehaviour>("Penned", Vector3(0.5f, 0.0f, 0.5f),
                                              [](auto* made, EnemyCharacter* spawned)
                                              {
                                                  // A range of 2 to 3 units reaches well past the
                                                  // one-unit cell, so no acceptable destination can
                                                  // lie inside the pen itself.
                                                  made->minRange = 2.0f;
                                                  made->maxRange = 3.0f;
                                                  enemy = spawned;
                                              });
    arena.StepFrames(30);
    // No try has been accepted by now, so the marker still reads (0.00, 0.00). State 1 in the same
    // trace shows that the failed tries did not finish the behaviour.
    const Vector3 marker = wander->destinationMarker->get_transform()->get_position();
    Trace("penned: current %s, destination %d, state %d, at %s, marker at %s",
          Utf8(enemy->get_CurrentBehaviour()->get_Name()).c_str(), wander->hasDestination, wander->state,
          XZ(enemy->get_transform()->get_position()).c_str(), XZ(marker).c_str());

    // Three walls go: the very next update finds a way out.
    for (Obj<GameObject>& wall : walls)
        NuvraEngine::Object::Destroy(wall.Get());
    arena.StepFrames(1);
    // The grid keeps what its last scan found, so removing the walls is not enough. The frame
    // before lets them go, the scan opens their nodes, and the frame after gives the wanderer one
    // update on the fresh grid.
    Waypath::WaypathCore::active->Scan();
    arena.StepFrames(1);
    const Vector3 out = wander->destinationMarker->get_transform()->get_position();
    Trace("opened: destination %d, out of the pen %d", wander->hasDestination,
          out.z > 1.0f || out.x < 0.0f || out.x > 1.0f);
}

TEST_F(CoreArenaTest, AWanderWhoseTriesAllMeetWallsStandsAndTriesAgainEveryUpdate)
{
    const ArenaRun run = Run(&BoxedWander);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "31 penned: current Wander, destination 0, state 1, at (0.50, 0.50), marker at (0.00, 0.00)",
        "33 opened: destination 1, out of the pen 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Ends a wander twice without a beginning and then once after one, reading a counting condition in
// between. The enemy is paused, so the explicit calls are the only beginnings and ends.
void FallbackEnd(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    static EnemyWanderBehaviour* wander;
    wander = SpawnMover<EnemyWanderBehaviour>(
        "Idler", Vector3(0.0f, 0.0f, 0.0f),
        [](auto* made, EnemyCharacter* spawned)
        {
            made->conditions->Add(NuvraEngine::ScriptableObject::CreateInstance<CountingCondition>());
            spawned->behavioursPaused = true;
        });
    arena.StepFrames(1);
    // Read back from the behaviour's list after the frame instead of being kept from the lambda,
    // so the count comes from the instance the behaviour holds now.
    auto* clone = static_cast<CountingCondition*>((*wander->conditions)[0]);
    // Run as the owner's fallback, it never began: its ends leave the
    // conditions alone, however often they come.
    wander->End(true);
    wander->End(true);
    // Saved before Begin, because the same counter goes on to record the proper end: it reads 0
    // here and 1 afterwards.
    const int32_t unbegun = clone->ended;
    wander->Begin();
    wander->End(true);
    Trace("conditions told of ends: %d without a beginning, %d after one", unbegun, clone->ended);
}

TEST_F(CoreArenaTest, AWanderEndedWithoutABeginningLeavesItsConditionsAlone)
{
    const ArenaRun run = Run(&FallbackEnd, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 conditions told of ends: 0 without a beginning, 1 after one"};
    EXPECT_EQ(run.m_Trace, expected);
}

// Spawns an enemy at its home, moves it away and begins its wander, then traces the home that
// results. Every case uses a new enemy, so a dragged home cannot carry over into the next.
void Leash(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    PlaceArenaGrid();
    // Home and strayed position share their x in each case, so the distance is simply the
    // difference in z: 12, 3 and 5 units.
    struct Case
    {
        const char* what;
        Vector3 home;
        Vector3 strayed;
    };
    const Case cases[] = {
        // 12 units: 5 from the enemy toward home (0.3, 0.6), then its node.
        {"12 units away", Vector3(0.3f, 0.0f, -6.4f), Vector3(0.3f, 0.0f, 5.6f)},
        // Within range the home stays where it was.
        {"3 units away", Vector3(2.3f, 0.0f, -3.4f), Vector3(2.3f, 0.0f, -0.4f)},
        // Exactly at range is not beyond it.
        {"exactly 5 units away", Vector3(2.0f, 0.0f, -3.0f), Vector3(2.0f, 0.0f, 2.0f)},
    };
    for (const Case& entry : cases)
    {
        static EnemyHomeWanderBehaviour* wander;
        wander = SpawnMover<EnemyHomeWanderBehaviour>(
            "Homebody", entry.home, [](auto*, EnemyCharacter* spawned) { spawned->behavioursPaused = true; });
        // The move has to fall between spawning and Begin: spawning fixes the home at the first
        // position, and Begin measures the stray from it. The pause keeps the wander from
        // beginning by itself in the meantime.
        wander->get_transform()->set_position(entry.strayed);
        wander->Begin();
        Trace("%s: home %s", entry.what, XZ(wander->home).c_str());
        NuvraEngine::Object::Destroy(wander->get_gameObject());
        arena.StepFrames(1);
    }
}

TEST_F(CoreArenaTest, AHomeWanderBeyondItsRangeDragsItsHomeToTheRangeTowardTheOldHome)
{
    const ArenaRun run = Run(&Leash);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    // In the first case 5.6 - 5 = 0.6, and the point (0.3, 0.6) becomes its cell's centre (0.5,
    // 0.5). The second home keeps its uneven (2.30, -3.40), which a snap would have turned into
    // (2.50, -3.50), so it was really left alone.
    const std::vector<std::string> expected = {
        "0 12 units away: home (0.50, 0.50)",
        "1 3 units away: home (2.30, -3.40)",
        "2 exactly 5 units away: home (2.00, -3.00)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
