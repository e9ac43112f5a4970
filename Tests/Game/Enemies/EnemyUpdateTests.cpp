// The enemies' shared clock and their decision loop in the running arena:
// when enemy logic runs at all, how the start delay counts, which behaviour
// an enemy runs after each update, and what holds the machine still.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Enemies/EnemyUpdateScripts.h"

#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <functional>
#include <string>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Time;
using NuvraEngine::Vector3;

// Which of the frames ran the enemy's logic: "x" for a frame with an
// update of its behaviour, "." for one without.
std::string UpdatedFrames(GameArena& arena, int frames, double seconds, const std::string& label = "A",
                          float timeScale = 1.0f)
{
    std::string seen;
    for (int frame = 0; frame < frames; ++frame)
    {
        // Held every frame: the game eases a changed time scale back.
        Time::set_timeScale(timeScale);
        // Emptied before each frame, so a mark stands for the calls of that one frame.
        ScriptedBehaviour::Calls().clear();
        arena.StepFramesOf(1, seconds);
        bool updated = false;
        // The whole text has to match: begin and end calls do not count, nor do updates of another
        // enemy's label.
        for (const std::string& call : ScriptedBehaviour::Calls())
            updated = updated || call == label + " update";
        seen += updated ? "x" : ".";
    }
    ScriptedBehaviour::Calls().clear();
    return seen;
}

void ClockCadence(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    // Two enemies on one clock: if each of them advanced the counter, the six due frames would add
    // 12 instead of 6.
    ScriptedBehaviour::AddTo(Spawn("First"), "A", true, 1);
    ScriptedBehaviour::AddTo(Spawn("Second"), "B", true, 1);
    arena.StepFrames(1);

    // Two enemies, one tick counted per due frame.
    int32_t ticks = EnemyClassState::Get().tickCounter;
    // Frames of 1/120 s come twice as often as the logic is due, so it runs on alternate frames: 6
    // ticks in 12 frames. At 1/60 s each frame is due.
    const std::string fast = UpdatedFrames(arena, 12, 1.0 / 120.0);
    Trace("120 fps: %s, ticks +%d", fast.c_str(), EnemyClassState::Get().tickCounter - ticks);
    ticks = EnemyClassState::Get().tickCounter;
    const std::string normal = UpdatedFrames(arena, 6, 1.0 / 60.0);
    Trace("60 fps: %s, ticks +%d", normal.c_str(), EnemyClassState::Get().tickCounter - ticks);
    ticks = EnemyClassState::Get().tickCounter;
    // Game time stands still at time scale 0, so in ten frames no tick falls due.
    const std::string stopped = UpdatedFrames(arena, 10, 1.0 / 60.0, "A", 0.0f);
    Trace("time scale 0: %s, ticks +%d", stopped.c_str(), EnemyClassState::Get().tickCounter - ticks);

    // The start delay counts in ticks of time step x time factor.
    for (const float factor : {1.0f, 0.5f})
    {
        EnemyCharacter* late = Spawn("Late", [](EnemyCharacter* enemy) { enemy->settings->randomStartDelay = true; });
        late->settings->startDelay = 0.04f;
        // A tick takes 1/60 s x factor off the delay. At 1.0, 0.04 / 0.0167 = 2.4, so the third
        // frame is the first with an update; at 0.5, 0.04 / 0.0083 = 4.8, so it is the fifth.
        late->timeFactor = factor;
        ScriptedBehaviour::AddTo(late, "L", true, 1);
        // The label sets it apart from the first two enemies, which go on updating in the same
        // frames.
        const std::string frames = UpdatedFrames(arena, 7, 1.0 / 60.0, "L");
        Trace("start delay 0.04 at time factor %.1f: %s", factor, frames.c_str());
        // Otherwise this one would log its L updates into the frames counted for the next factor.
        late->get_gameObject()->SetActive(false);
    }
}

TEST_F(CoreArenaTest, EnemyLogicRunsOnTheSharedClockAndItsStartDelayCountsInEnemyTime)
{
    const ArenaRun run = Run(&ClockCadence, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The leading numbers are frames since the start: 1 + 12 = 13, then 6, 10, 7 and 7 more.
    const std::vector<std::string> expected = {
        "13 120 fps: .x.x.x.x.x.x, ticks +6",
        "19 60 fps: xxxxxx, ticks +6",
        "29 time scale 0: .........., ticks +0",
        "36 start delay 0.04 at time factor 1.0: ..xxxxx",
        "43 start delay 0.04 at time factor 0.5: ....xxx",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// A line of the selection table: one fresh enemy, prepared by setUp, then updated by hand. An
// empty between leaves it alone from one update to the next.
struct Row
{
    const char* name;
    std::function<void(EnemyCharacter*)> setUp;
    // How many updates the row runs, and what happens before each of them
    // after the first (the update's number given).
    int updates;
    std::function<void(EnemyCharacter*, int)> between;
};

std::string Current(EnemyCharacter* enemy)
{
    EnemyBehaviour* current = enemy->currentBehaviour;
    return current == nullptr ? std::string("none") : Utf8(current->label) + " (" + std::to_string(current->state) + ")";
}

// Defaults to a behaviour that can start and answers 1, still busy. The order of adding is the
// order of the priority walk: the first one added is asked first.
ScriptedBehaviour* Add(EnemyCharacter* enemy, const char* label, bool startable = true, int32_t answer = 1)
{
    return ScriptedBehaviour::AddTo(enemy, label, startable, answer);
}

// Puts the behaviour in place without Begin, so a row's record starts with what the update itself
// does. State 1 or 2 is busy, 3 is done.
void Running(EnemyCharacter* enemy, ScriptedBehaviour* behaviour, int32_t state)
{
    enemy->currentBehaviour = behaviour;
    behaviour->state = state;
}

void LinkAtEnd(ScriptedBehaviour* from, ScriptedBehaviour* to)
{
    from->link->enabled = true;
    from->link->atBegin = false;
    from->link->next = to;
}

// The tick counter belongs to the enemies' shared state and not to this enemy, so the value set
// here lasts until the next reset.
void Grouped(EnemyCharacter* enemy, int32_t group, int32_t tick)
{
    enemy->settings->groupedThinking = true;
    enemy->thinkGroup = group;
    EnemyClassState::Get().tickCounter = tick;
}

void SelectionTable(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    const Row rows[] = {
        {"group 2 on tick 4 keeps its behaviour",
         [](EnemyCharacter* enemy) {
             // B stands ahead of A and is willing, so a selection that ran would take it. A still
             // current shows that none did.
             Add(enemy, "B");
             Running(enemy, Add(enemy, "A"), 1);
             Grouped(enemy, 2, 4);
         },
         1, {}},
        {"group 2 on tick 5 re-selects",
         [](EnemyCharacter* enemy) {
             Add(enemy, "B");
             Running(enemy, Add(enemy, "A"), 1);
             // The tick is the one difference from the row before. End, begin and the newcomer's
             // first update then all fall into a single call.
             Grouped(enemy, 2, 5);
         },
         1, {}},
        {"a done behaviour is replaced on any tick",
         [](EnemyCharacter* enemy) {
             Add(enemy, "B");
             Running(enemy, Add(enemy, "A"), 3);
             // Tick 4 held a busy behaviour in place two rows up; a done one does not wait for the
             // group's turn.
             Grouped(enemy, 2, 4);
         },
         1, {}},
        {"every 2nd tick: tick 3 keeps, tick 4 re-selects",
         [](EnemyCharacter* enemy) {
             Add(enemy, "B");
             Running(enemy, Add(enemy, "A"), 1);
             Grouped(enemy, 0, 3);
             enemy->settings->everyNthTick = true;
             // With an interval of 2, tick 3 falls between two selections and keeps A, while tick
             // 4 is due and selects.
             enemy->settings->thinkInterval = 2;
         },
         2, [](EnemyCharacter*, int) { EnemyClassState::Get().tickCounter = 4; }},
        {"a done behaviour's end link that cannot start: the priority walk",
         [](EnemyCharacter* enemy) {
             Add(enemy, "B");
             ScriptedBehaviour* done = Add(enemy, "A");
             LinkAtEnd(done, Add(enemy, "C", false));
             Running(enemy, done, 3);
         },
         1, {}},
        {"a done behaviour's end link that can start",
         [](EnemyCharacter* enemy) {
             Add(enemy, "B");
             ScriptedBehaviour* done = Add(enemy, "A");
             // C is last in the list, and the walk would have stopped at B; C running shows that
             // the link was followed ahead of the walk.
             LinkAtEnd(done, Add(enemy, "C"));
             Running(enemy, done, 3);
         },
         1, {}},
        {"every behaviour refuses: the last runs without beginning",
         [](EnemyCharacter* enemy) {
             // Refusing does not leave the enemy idle: the last one in the list, B, is updated
             // without a begin, and the second update does not add one.
             Add(enemy, "A", false);
             Add(enemy, "B", false);
         },
         2, {}},
        {"the replaced behaviour's link before the newcomer takes over",
         [](EnemyCharacter* enemy) {
             // The linked one refuses the walk's ask, then accepts the link's.
             ScriptedBehaviour* linked = Add(enemy, "L");
             // The walk asks L, which uses up its one refusal, and settles on B. A's end link then
             // asks L again; it accepts and stands ahead of B, so L begins and B does not.
             linked->refusals = 1;
             Add(enemy, "B");
             ScriptedBehaviour* running = Add(enemy, "A", false);
             LinkAtEnd(running, linked);
             Running(enemy, running, 1);
         },
         1, {}},
        {"the replaced behaviour's link after the newcomer is passed over",
         [](EnemyCharacter* enemy) {
             Add(enemy, "B");
             ScriptedBehaviour* running = Add(enemy, "A", false);
             // L is willing, but it stands behind B, so the link does not displace the newcomer.
             LinkAtEnd(running, Add(enemy, "L"));
             Running(enemy, running, 1);
         },
         1, {}},
        {"a locked behaviour stays busy until released before the third update",
         [](EnemyCharacter* enemy) {
             Add(enemy, "B");
             ScriptedBehaviour* locked = Add(enemy, "A", true, 3);
             // It answers 3 from the start, yet the lock keeps the state at 2 for two updates.
             // Once released, the third update lets the 3 through, and the fourth replaces A with
             // B.
             locked->locked = true;
             Running(enemy, locked, 2);
         },
         4,
         [](EnemyCharacter* enemy, int update) {
             if (update == 2)
                 enemy->ReleaseBehaviourLock();
         }},
        {"a current behaviour that fails its start test gives way",
         [](EnemyCharacter* enemy) {
             Running(enemy, Add(enemy, "A", false), 1);
             Add(enemy, "B");
         },
         1, {}},
    };
    for (const Row& row : rows)
    {
        // Rows write the shared tick counter, so each starts from a reset state.
        EnemyClassState::ResetForTests();
        EnemyCharacter* enemy = Spawn("Chooser");
        // Only the test's calls drive it.
        enemy->isEnabled = false;
        row.setUp(enemy);
        std::string steps;
        for (int update = 0; update < row.updates; ++update)
        {
            if (update > 0 && row.between)
                row.between(enemy, update);
            enemy->UpdateBehaviours();
            steps += (update == 0 ? "" : " | ") + ScriptedBehaviour::TakeCalls() + " -> " + Current(enemy);
        }
        Trace("%s: %s", row.name, steps.c_str());
        enemy->get_gameObject()->SetActive(false);
    }
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, SelectionKeepsBusyBehavioursReplacesDoneOnesAndThrottlesGroupedEnemies)
{
    const ArenaRun run = Run(&SelectionTable, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 group 2 on tick 4 keeps its behaviour: A update -> A (1)",
        "0 group 2 on tick 5 re-selects: A end, B begin, B update -> B (1)",
        "0 a done behaviour is replaced on any tick: A end, B begin, B update -> B (1)",
        "0 every 2nd tick: tick 3 keeps, tick 4 re-selects: A update -> A (1) | A end, B begin, B update -> B (1)",
        "0 a done behaviour's end link that cannot start: the priority walk: A end, B begin, B update -> B (1)",
        "0 a done behaviour's end link that can start: A end, C begin, C update -> C (1)",
        "0 every behaviour refuses: the last runs without beginning: B update -> B (1) | B update -> B (1)",
        "0 the replaced behaviour's link before the newcomer takes over: A end, L begin, L update -> L (1)",
        "0 the replaced behaviour's link after the newcomer is passed over: A end, B begin, B update -> B (1)",
        "0 a locked behaviour stays busy until released before the third update: A update -> A (2) | A update -> A (2) "
        "| A update -> A (3) | A end, B begin, B update -> B (1)",
        "0 a current behaviour that fails its start test gives way: A end, B begin, B update -> B (1)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void BlockedAndSpinning(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    EnemyClassState::ResetForTests();
    struct Block
    {
        const char* name;
        void (*apply)(EnemyCharacter*);
    };
    const Block blocks[] = {
        {"stunned", [](EnemyCharacter* enemy) { enemy->stunned = true; }},
        {"pushed", [](EnemyCharacter* enemy) { enemy->pushActive = true; }},
        {"frozen", [](EnemyCharacter* enemy) { enemy->frozen = true; }},
        {"paused", [](EnemyCharacter* enemy) { enemy->behavioursPaused = true; }},
        {"dead", [](EnemyCharacter* enemy) { enemy->isDead = true; }},
    };
    std::string held;
    for (const Block& block : blocks)
    {
        EnemyCharacter* enemy = Spawn(block.name);
        enemy->isEnabled = false;
        Add(enemy, "B");
        // A is done and B is willing, which without the block would end A and begin B, as in the
        // selection table. No call at all and state 3 kept show the block.
        Running(enemy, Add(enemy, "A"), 3);
        block.apply(enemy);
        enemy->UpdateBehaviours();
        held += std::string(block.name) + ": " + ScriptedBehaviour::TakeCalls() + " -> " + Current(enemy) + "; ";
    }
    Trace("%s", held.c_str());

    // A stun of an effect turns the body by the spin speed in enemy time
    // and walks it forward; no behaviour runs.
    EnemyCharacter* spinner = Spawn("Spinner", [](EnemyCharacter* enemy) {
        enemy->get_gameObject()->AddComponent<NuvraEngine::Rigidbody>()->set_useGravity(false);
    });
    spinner->isEnabled = false;
    Running(spinner, Add(spinner, "A"), 1);
    spinner->movement->set_Speed(2.0f);
    spinner->stunnedByEffect = true;
    spinner->stunSpinSpeed = 90.0f;
    spinner->timeFactor = 0.5f;
    // Sets the last logic run 0.02 s back, so the update sees that as its elapsed time without a
    // frame being stepped.
    EnemyClassState::Get().logicStamp = Time::get_time() - 0.02f;
    spinner->UpdateBehaviours();
    // Forward after the turn of 0.9 degrees: x = sin 0.9 = 0.016 and z = cos 0.9, which prints as
    // 1.000.
    const Vector3 velocity = spinner->desiredVelocity;
    Trace("spinning: %s, yaw %.2f, velocity (%.3f, %.3f, %.3f)", ScriptedBehaviour::TakeCalls().c_str(),
          spinner->get_transform()->get_eulerAngles().y, velocity.x, velocity.y, velocity.z);
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, BlockingStatesHoldTheCurrentBehaviourAndAStunOfAnEffectSpinsTheBody)
{
    const ArenaRun run = Run(&BlockedAndSpinning, &RegisterEnemyLoopScripts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 stunned: nothing -> A (3); pushed: nothing -> A (3); frozen: nothing -> A (3); paused: nothing -> A (3); "
        "dead: nothing -> A (3); ",
        // 90 degrees per second x 0.02 s x 0.5, walking at speed 2 x 0.5.
        "0 spinning: nothing, yaw 0.90, velocity (0.016, 0.000, 1.000)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
