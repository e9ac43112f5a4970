// The evasive behaviours on the game's main scene: the burrow's plan (off
// the graph, a step or speed of 0, one sample, a far point walked back),
// its tunnel step by step (head start, travel, the two bools, surfacing)
// and a body of one renderer; the hide's conceal and reveal (no delay, a
// mini-boss's weight, ended early, a renderer list grown after start-up);
// the teleport's search table, its giving up and its arrival.

#include "Tests/Game/Enemies/Evasive/EvasiveFixtures.h"
#include "Tests/Support/Game/RecordedAnimator.h"

#include "Game/Combat/Effects/EffectNames.h"
#include "Game/Combat/Effects/MarkEffects.h"
#include "Game/Enemies/Behaviours/Evasive/EnemyBurrowBehaviour.h"
#include "Game/Enemies/Behaviours/Evasive/EnemyHideBehaviour.h"
#include "Game/Enemies/Behaviours/Evasive/EnemyTeleportBehaviour.h"
#include "Game/Enemies/Character/EnemyMovement.h"

#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Math/Random.h"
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

// Game seconds since `since`, as frames see them.
double Since(float since)
{
    return static_cast<double>(NuvraEngine::Time::get_time() - since);
}

// Prepares a dive toward the player (selector kind 0). From x = -4.5 to a player at 0.5 it is 5
// units, the overshoot adds 5 more, so the tunnel ends at 5.5. A sample step of 10 leaves room for
// one sample on that line.
EnemyBurrowBehaviour* SpawnBurrower(Vector3 at, int looks)
{
    EnemyBurrowBehaviour* burrow = SpawnMelee<EnemyBurrowBehaviour>(
        "Burrower", at,
        [looks](EnemyBurrowBehaviour* made, EnemyCharacter* enemy)
        {
            GameObject* object = enemy->get_gameObject();
            object->AddComponent<NuvraEngine::Animator>();
            AddLook(object, "Skin", NamedMaterial("Skin"));
            if (looks > 1)
                AddLook(object, "Shell", NamedMaterial("Shell"));
            made->burrowMaterial = NamedMaterial("Burrow");
            made->target->kind = 0;
            made->travelSpeed = 5.0f;
            made->overshoot = 5.0f;
            made->sampleStep = 10.0f;
            made->nearPlayerDistance = 2.0f;
        });
    // Keeps the owner's loop from running the burrow, so the tests decide when it begins and is
    // updated. A tunnel already begun goes on with the frames regardless.
    burrow->get_Owner()->behavioursPaused = true;
    return burrow;
}

// The three things a dive changes, in one text: hit immunity on, both colliders off, looks
// replaced.
std::string Body(EnemyCharacter* enemy)
{
    return "immune " + std::to_string(enemy->get_HitImmune()) + ", " + Colliders(enemy) + ", looks " + Looks(enemy);
}

void BurrowPlans(GameArena& arena)
{
    FakeServices fakes;
    EvasiveScene(arena, Vector3(0.5f, 0.0f, 0.5f));
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    EnemyBurrowBehaviour* burrow = SpawnBurrower(Vector3(-4.5f, 0.0f, 0.5f), 2);
    EnemyCharacter* enemy = burrow->get_Owner();
    arena.StepFrames(1);
    struct Case
    {
        const char* what;
        Vector3 enemy;
        Vector3 player;
        float overshoot;
        float step;
        float speed;
    };
    // The first three cases leave nothing to tunnel to, in turn by place, step and speed; the last
    // two are the ones that yield an end point.
    const Case cases[] = {
        {"far point and player off the graph", Vector3(20.0f, 0.0f, 20.0f), Vector3(24.0f, 0.0f, 20.0f), 3.0f, 1.0f, 5.0f},
        {"sample step 0", Vector3(-4.5f, 0.0f, 0.5f), Vector3(0.5f, 0.0f, 0.5f), 5.0f, 0.0f, 5.0f},
        {"travel speed 0", Vector3(-4.5f, 0.0f, 0.5f), Vector3(0.5f, 0.0f, 0.5f), 5.0f, 10.0f, 0.0f},
        {"one sample", Vector3(-4.5f, 0.0f, 0.5f), Vector3(0.5f, 0.0f, 0.5f), 5.0f, 10.0f, 5.0f},
        // Samples a unit apart from (12.5, 0.5) back toward the player: the
        // first within 4 units of a node is the one taken.
        {"far point off the graph", Vector3(-4.5f, 0.0f, 0.5f), Vector3(0.5f, 0.0f, 0.5f), 12.0f, 1.0f, 5.0f},
    };
    for (const Case& c : cases)
    {
        enemy->get_transform()->set_position(c.enemy);
        player->get_transform()->set_position(c.player);
        // Begin is not called before the planning, so the working values currentOvershoot and
        // currentTravelSpeed are written directly.
        burrow->currentOvershoot = c.overshoot;
        burrow->sampleStep = c.step;
        burrow->currentTravelSpeed = c.speed;
        // A refused case leaves state 3 behind; starting from 0, a 3 in the trace is this case's
        // own.
        burrow->state = 0;
        const bool planned = burrow->PlanTunnel();
        Trace("%s: planned %d%s", c.what, planned, planned ? (" to " + XYZ(burrow->tunnelEnd)).c_str() : "");
        if (!planned)
        {
            // A burrow that cannot plan is done at its first update with the body untouched: not
            // immune, colliders on, own materials.
            burrow->Begin();
            Trace("  begun: state %d, at %s, %s", burrow->UpdateBehaviour(),
                  XYZ(enemy->get_transform()->get_position()).c_str(), Body(enemy).c_str());
            burrow->End(false);
        }
    }
}

TEST_F(EvasiveArenaTest, ABurrowWithoutAWalkablePointStepOrSpeedStaysAboveGround)
{
    const ArenaRun run = Run(&BurrowPlans);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Both planned ends are 5.5, by different ways. With overshoot 5, -4.5 + 10 is on the graph at
    // once. With 12 the line reaches 12.5, 7 units past the node at 5.5; stepping back by 1, the
    // search takes that node when it comes near enough.
    const std::vector<std::string> expected = {
        "far point and player off the graph: planned 0",
        "  begun: state 3, at (20.000, 0.000, 20.000), immune 0, solid on, trigger on, looks Skin Shell",
        "sample step 0: planned 0",
        "  begun: state 3, at (-4.500, 0.000, 0.500), immune 0, solid on, trigger on, looks Skin Shell",
        "travel speed 0: planned 0",
        "  begun: state 3, at (-4.500, 0.000, 0.500), immune 0, solid on, trigger on, looks Skin Shell",
        "one sample: planned 1 to (5.500, 0.000, 0.500)",
        "far point off the graph: planned 1 to (5.500, 0.000, 0.500)",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// A tunnel of 10 units at speed 5 on the scene's fixed steps of 1/30 s:
// 2.15 s in all, the first 0.15 s in place, the surfacing bool from 0.35 s
// before the end (each read at the first step past it); the near-player
// bool once the enemy is within 2 units of the player, 3 units into the
// travel (0.75 s).
void BurrowTunnel(GameArena& arena)
{
    FakeServices fakes;
    // The recorder is given the two bools of the burrow by name and exists before the enemy and
    // its animator do.
    RecordedAnimator recorded({EnemyBurrowBehaviour::kNearPlayerBool, EnemyBurrowBehaviour::kSurfacingBool});
    EvasiveScene(arena, Vector3(0.5f, 0.0f, 0.5f));
    EnemyBurrowBehaviour* burrow = SpawnBurrower(Vector3(-4.5f, 0.0f, 0.5f), 2);
    EnemyCharacter* enemy = burrow->get_Owner();
    // Makes Begin take the behaviour lock, which the trace shows as locked 1 after the dive and
    // locked 0 after surfacing.
    burrow->lockUntilReleased = true;
    arena.StepFrames(1);
    Trace("tunnel of 10 units takes %.2f s", static_cast<double>(burrow->TunnelDuration(10.0f)));
    TakeSounds(fakes);
    recorded.Clear();
    const Vector3 start = enemy->get_transform()->get_position();
    enemy->set_CurrentBehaviour(burrow);
    burrow->Begin();
    // Times below count from here; Begin has run, and no frame has been stepped since.
    const float began = NuvraEngine::Time::get_time();
    Trace("dived: busy %d, locked %d, %s; %s", burrow->UpdateBehaviour() == EnemyBehaviour::kBusy, burrow->locked,
          Body(enemy).c_str(), TakeSounds(fakes).c_str());
    bool moved = false;
    size_t seen = 0;
    // Frames alone carry the tunnel; the loop makes no update calls. Its limit of 200 frames is
    // about 3.3 s, well over the 2.15 s needed, and ends the loop if state 3 is not reached.
    for (int frame = 0; frame < 200 && burrow->state != EnemyBehaviour::kDone; ++frame)
    {
        arena.StepFrames(1);
        if (!moved && enemy->get_transform()->get_position() != start)
        {
            moved = true;
            Trace("moves after %.2f s", Since(began));
        }
        // The recorder returns the full list so far; seen marks how much of it has been traced, so
        // a call is stamped with the time of the frame that brought it.
        const std::vector<std::string> calls = recorded.Calls();
        for (; seen < calls.size(); ++seen)
            Trace("%s after %.2f s", calls[seen].c_str(), Since(began));
        // Frame 50 is about 0.85 s in, after the near-player bool and before the surfacing one, so
        // it shows the body in mid-travel.
        if (enemy->get_HitImmune() && frame == 50)
            Trace("under ground: %s", Body(enemy).c_str());
    }
    Trace("surfaced after %.2f s at %s: %s, locked %d, state %d; %s", Since(began),
          XYZ(enemy->get_transform()->get_position()).c_str(), Body(enemy).c_str(), burrow->locked,
          burrow->UpdateBehaviour(), TakeSounds(fakes).c_str());
}

TEST_F(EvasiveArenaTest, ATunnelWaitsItsHeadStartTravelsAndSurfacesWithTheFirstLookOnBoth)
{
    const ArenaRun run = Run(&BurrowTunnel);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 10 units at speed 5 take 2 s, plus the head start of 0.15 s. Read on steps of 1/30 s: 0.15 s
    // shows at step 5 as 0.17, 0.75 s at step 23 as 0.77, 1.80 s at step 55 as 1.83 and 2.15 s at
    // step 65 as 2.17.
    const std::vector<std::string> expected = {
        "tunnel of 10 units takes 2.15 s",
        "dived: busy 1, locked 1, immune 1, solid off, trigger off, looks Burrow Burrow; event attack, sound EnemyBurrow",
        "moves after 0.17 s",
        "set BurrowNearPlayer 1 after 0.77 s",
        "under ground: immune 1, solid off, trigger off, looks Burrow Burrow",
        "set BurrowSurfacing 1 after 1.83 s",
        "set BurrowNearPlayer 0 after 2.17 s",
        "set BurrowSurfacing 0 after 2.17 s",
        "surfaced after 2.17 s at (5.500, 0.000, 0.500): immune 0, solid on, trigger on, looks Skin Skin, locked 0, "
        "state 3; event attack hit",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// An enemy of one renderer dives and surfaces like any other: the burrow
// material goes to the renderer there is.
void BurrowOneLook(GameArena& arena)
{
    FakeServices fakes;
    EvasiveScene(arena, Vector3(0.5f, 0.0f, 0.5f));
    // 2 units to the player and 1 beyond end the tunnel at 1.5. It takes 3 / 5 + 0.15 = 0.75 s, so
    // 90 frames, 1.5 s, are enough.
    EnemyBurrowBehaviour* burrow = SpawnBurrower(Vector3(-1.5f, 0.0f, 0.5f), 1);
    EnemyCharacter* enemy = burrow->get_Owner();
    burrow->overshoot = 1.0f;
    arena.StepFrames(1);
    // The dive plans with the working value; writing it here means the overshoot does not depend
    // on when the setting is taken over.
    burrow->currentOvershoot = 1.0f;
    burrow->Begin();
    Trace("dived: %s", Body(enemy).c_str());
    arena.StepFrames(90);
    Trace("after 1.5 s: state %d at %s, %s", burrow->state, XYZ(enemy->get_transform()->get_position()).c_str(),
          Body(enemy).c_str());
}

TEST_F(EvasiveArenaTest, AnEnemyOfOneRendererSurfacesToo)
{
    const ArenaRun run = Run(&BurrowOneLook);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The log is checked as well as the trace, so a complaint about a second renderer that is not
    // there would fail the test.
    EXPECT_TRUE(LogWithoutEmptySounds(run).empty()) << ::testing::PrintToString(LogWithoutEmptySounds(run));
    const std::vector<std::string> expected = {
        "dived: immune 1, solid off, trigger off, looks Burrow",
        "after 1.5 s: state 3 at (1.500, 0.000, 0.500), immune 0, solid on, trigger on, looks Skin",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// Two renderers with different materials, so that a mix-up on the way back would show in the
// looks. The owner stays paused outside RunHide.
EnemyHideBehaviour* SpawnHider()
{
    EnemyHideBehaviour* hide = SpawnMelee<EnemyHideBehaviour>(
        "Hider", Vector3(-2.5f, 0.0f, 0.5f),
        [](EnemyHideBehaviour* made, EnemyCharacter* enemy)
        {
            GameObject* object = enemy->get_gameObject();
            AddLook(object, "Skin", NamedMaterial("Skin"));
            AddLook(object, "Shell", NamedMaterial("Shell"));
            made->hide->hideMaterial = NamedMaterial("Ghost");
            made->hide->useDelay = false;
            made->target->kind = 0;
        });
    hide->get_Owner()->behavioursPaused = true;
    return hide;
}

// Weight and registration stand beside the body because hiding changes them too: the weight goes
// to 2 and registered to 0 until the reveal.
std::string Ghost(EnemyCharacter* enemy)
{
    return "hidden " + std::to_string(enemy->get_Hidden()) + ", registered " + std::to_string(Registered(enemy)) +
           ", weight " + std::to_string(enemy->settings->weightClass) + ", " + Colliders(enemy) + ", looks " +
           Looks(enemy);
}

// The owner runs the hide on its own ticks until it is concealed (or for
// the frames given); the owner's updates it took.
int RunHide(GameArena& arena, EnemyHideBehaviour* hide, int frames)
{
    EnemyCharacter* enemy = hide->get_Owner();
    // With no current behaviour the owner has to select the hide afresh, so its Begin comes from
    // the owner's loop.
    enemy->set_CurrentBehaviour(nullptr);
    enemy->behavioursPaused = false;
    int ticks = 0;
    for (int frame = 0; frame < frames && !hide->concealed; ++frame)
    {
        // A changed stamp marks a frame in which enemy logic ran. Frames that were not due do not
        // count, nor do ticks before the hide is running.
        const float stamp = EnemyClassState::Get().logicStamp;
        arena.StepFrames(1);
        ticks += EnemyClassState::Get().logicStamp != stamp && hide->get_Running() ? 1 : 0;
    }
    enemy->behavioursPaused = true;
    return ticks;
}

// The call to End bypasses the owner, so the ended hide has to be taken off as current by hand.
void EndHide(EnemyHideBehaviour* hide)
{
    hide->End(false);
    hide->get_Owner()->set_CurrentBehaviour(nullptr);
}

void HideAndReveal(GameArena& arena)
{
    FakeServices fakes;
    EvasiveScene(arena, Vector3(0.5f, 0.0f, 0.5f));
    EnemyHideBehaviour* hide = SpawnHider();
    EnemyCharacter* enemy = hide->get_Owner();
    arena.StepFrames(1);
    TakeSounds(fakes);
    // A slowed enemy hides as soon: its speed factor does not count.
    enemy->AddSpeedFactor(0.1f);
    const int ticks = RunHide(arena, hide, 30);
    Trace("no delay, after %d owner updates: %s; %s", ticks, Ghost(enemy).c_str(), TakeSounds(fakes).c_str());
    EndHide(hide);
    Trace("ended: %s; %s", Ghost(enemy).c_str(), TakeSounds(fakes).c_str());

    // Kind 2 is the mini-boss: its reveal sets the weight to 1, where kind 1 gets 0.
    enemy->settings->kind = 2;
    RunHide(arena, hide, 30);
    EndHide(hide);
    Trace("mini-boss revealed: weight %d", enemy->settings->weightClass);
    enemy->settings->kind = 1;

    // Ended before the delay ran out: the looks of start-up come back over
    // whatever the renderers wear now.
    hide->hide->useDelay = true;
    // Ten frames are about 0.17 s of the 5 s, so the hide is ended with nothing concealed yet.
    hide->hide->delay = 5.0f;
    RunHide(arena, hide, 10);
    (*enemy->get_Renderers())[0]->set_material(NamedMaterial("Flash"));
    Trace("delay of 5 s, 10 frames: %s", Ghost(enemy).c_str());
    // Flash goes and Skin returns, although this run put no Ghost on: End restores the stored
    // looks whether or not the enemy was concealed.
    EndHide(hide);
    Trace("ended early: %s", Ghost(enemy).c_str());

    // A renderer that joined after start-up gets a slot of its own.
    enemy->get_Renderers()->Add(AddLook(enemy->get_gameObject(), "Plate", NamedMaterial("Plate")));
    hide->hide->useDelay = false;
    // The third renderer was not there when the first two looks were stored. Concealed it wears
    // Ghost like them, and the reveal gives it back Plate.
    RunHide(arena, hide, 30);
    Trace("three renderers, concealed: looks %s", Looks(enemy).c_str());
    EndHide(hide);
    Trace("three renderers, revealed: looks %s", Looks(enemy).c_str());
}

TEST_F(EvasiveArenaTest, AHiderConcealsOnItsFirstUpdateAndComesBackAsItWas)
{
    const ArenaRun run = Run(&HideAndReveal);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "no delay, after 1 owner updates: hidden 1, registered 0, weight 2, solid off, trigger off, looks Ghost Ghost; "
        "event attack",
        "ended: hidden 0, registered 1, weight 0, solid on, trigger on, looks Skin Shell; event attack hit",
        "mini-boss revealed: weight 1",
        // The weight is the mini-boss's still: only a reveal sets it.
        "delay of 5 s, 10 frames: hidden 0, registered 1, weight 1, solid on, trigger on, looks Flash Shell",
        "ended early: hidden 0, registered 1, weight 0, solid on, trigger on, looks Skin Shell",
        "three renderers, concealed: looks Ghost Ghost Ghost",
        "three renderers, revealed: looks Skin Shell Plate",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
    // The hider has no movement record: its turns are skipped, said once.
    std::vector<std::string> errors;
    // Several hides ran, so one error line in the whole log shows that the message is not
    // repeated.
    for (const std::string& line : LogWithoutEmptySounds(run))
        if (line.find("error") != std::string::npos)
            errors.push_back(line);
    EXPECT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(::testing::PrintToString(errors).find("Hider has no movement record"), std::string::npos);
}

// A ring from 2 to 4 units about the player, and a cone that widens by 30 degrees with a rejected
// sample. Paused, so the tests make the calls.
EnemyTeleportBehaviour* SpawnTeleporter(Vector3 at)
{
    EnemyTeleportBehaviour* teleport = SpawnMelee<EnemyTeleportBehaviour>(
        "Teleporter", at,
        [](EnemyTeleportBehaviour* made, EnemyCharacter*)
        {
            made->target->kind = 0;
            made->ring->minDistance = 2.0f;
            made->ring->maxDistance = 4.0f;
            made->coneStep = 30.0f;
        });
    teleport->get_Owner()->behavioursPaused = true;
    return teleport;
}

void TeleportSearches(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = EvasiveScene(arena, Vector3(0.5f, 0.0f, 0.5f));
    EnemyTeleportBehaviour* teleport = SpawnTeleporter(Vector3(3.5f, 0.0f, 3.5f));
    EnemyCharacter* enemy = teleport->get_Owner();
    // Facing -x, for the target that is not the player.
    GameObject* post = Marker("Post", Vector3(0.5f, 0.0f, 0.5f));
    post->get_transform()->set_forward(Vector3(-1.0f, 0.0f, 0.0f));
    arena.StepFrames(1);
    struct Case
    {
        const char* what;
        bool useFacing;
        int32_t targetKind;
        Vector3 move;
        float minDistance;
        float maxDistance;
        float cone;
        bool wall;
    };
    const Case cases[] = {
        {"a standing player, along his movement", true, 0, Vector3(0.0f, 0.0f, 0.0f), 2.0f, 4.0f, 0.0f, false},
        {"behind the player", false, 0, Vector3(0.0f, 0.0f, 0.0f), 2.0f, 4.0f, 0.0f, false},
        {"along the player's movement", true, 0, Vector3(1.0f, 0.0f, 0.0f), 2.0f, 4.0f, 0.0f, false},
        {"along the facing of a post", true, 8, Vector3(0.0f, 0.0f, 0.0f), 2.0f, 4.0f, 0.0f, false},
        // Every node lies within 8.5 units: walkable, but too near.
        {"a ring beyond the graph", false, 0, Vector3(0.0f, 0.0f, 0.0f), 9.0f, 11.0f, 0.0f, false},
        // Along the post's facing turned to -x -z: every point of the ring's
        // distances snaps to the node (-0.5, -0.5), 1.41 away: too far.
        {"a node beyond the ring", true, 8, Vector3(0.0f, 0.0f, 0.0f), 1.2f, 1.4f, 0.0f, false},
        {"a wall behind the player", false, 0, Vector3(0.0f, 0.0f, 0.0f), 2.0f, 4.0f, 0.0f, true},
        {"a wall behind, a cone of 720", false, 0, Vector3(0.0f, 0.0f, 0.0f), 2.0f, 4.0f, 720.0f, true},
    };
    GameObject* wall = nullptr;
    for (const Case& c : cases)
    {
        // The same seed for each case, so a result does not depend on how many draws the cases
        // before it made.
        NuvraEngine::Random::set_seed(204);
        player->get_transform()->set_position(Vector3(0.5f, 0.0f, 0.5f));
        // The move gives the player a direction to search along. It may also shift him, so he is
        // put back to (0.5, 0.5), from which the distances are measured.
        player->Move(c.move);
        player->get_transform()->set_position(Vector3(0.5f, 0.0f, 0.5f));
        teleport->useFacing = c.useFacing;
        teleport->target->kind = c.targetKind;
        enemy->assignedTarget = post;
        // A minimum below 2 occurs in one case, the node beyond the ring, and turns the post to
        // the diagonal for it.
        post->get_transform()->set_forward(c.minDistance < 2.0f ? Vector3(-1.0f, 0.0f, -1.0f) : Vector3(-1.0f, 0.0f, 0.0f));
        teleport->ring->minDistance = c.minDistance;
        teleport->ring->maxDistance = c.maxDistance;
        // A rejected search leaves the cone widened, so it is set anew per case.
        teleport->cone = c.cone;
        // Built once, when the first walled case comes up, and left standing. Cases that need open
        // ground therefore have to come before it in the table.
        if (c.wall && !Obj<GameObject>(wall))
        {
            wall = WallAt("Wall", Vector3(0.5f, 1.0f, -1.0f), Vector3(6.0f, 2.0f, 0.5f));
            // A frame for the new wall to take its place before the search looks for it.
            arena.StepFrames(1);
        }
        // The search reports through found and destination. Rejections are read back from the
        // growth of the cone: 150 degrees / 30 = 5.
        teleport->FindDestination();
        const Vector3 d = teleport->destination;
        // Traced in rounded tenths, so the text does not hang on the last digits of a float:
        // (-1.50, 1.50) is sqrt(4 + 1) = 2.236 away, printed as 22.
        const float distance = std::sqrt(EnemyBehaviour::XZSqrDistance(d, Vector3(0.5f, 0.0f, 0.5f)));
        Trace("%s: found %d%s, rejected %.0f", c.what, teleport->found,
              teleport->found ? (" at " + XZ(d) + " " + std::to_string(static_cast<int>(std::lround(distance * 10.0f))) +
                                 " tenths away")
                                    .c_str()
                              : "",
              static_cast<double>((teleport->cone - c.cone) / teleport->coneStep));
    }
}

TEST_F(EvasiveArenaTest, ATeleportSearchRejectsNearFarAndWalledPointsWideningItsCone)
{
    const ArenaRun run = Run(&TeleportSearches);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The player at (0.5, 0.5) faces +z; the post faces -x. A rejected
    // search of five samples widens the cone by 5 x 30 degrees.
    const std::vector<std::string> expected = {
        "a standing player, along his movement: found 0, rejected 5",
        "behind the player: found 1 at (0.50, -1.50) 20 tenths away, rejected 0",
        "along the player's movement: found 1 at (2.50, 0.50) 20 tenths away, rejected 0",
        "along the facing of a post: found 1 at (-1.50, 0.50) 20 tenths away, rejected 0",
        "a ring beyond the graph: found 0, rejected 5",
        "a node beyond the ring: found 0, rejected 5",
        "a wall behind the player: found 0, rejected 5",
        "a wall behind, a cone of 720: found 1 at (-1.50, 1.50) 22 tenths away, rejected 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

void TeleportRuns(GameArena& arena)
{
    FakeServices fakes;
    EvasiveScene(arena, Vector3(0.5f, 0.0f, 0.5f));
    EnemyTeleportBehaviour* teleport = SpawnTeleporter(Vector3(3.5f, 0.0f, 3.5f));
    EnemyCharacter* enemy = teleport->get_Owner();
    arena.StepFrames(1);
    NuvraEngine::Random::set_seed(204);
    TakeSounds(fakes);
    fakes.m_Ui.m_Calls.clear();
    // Keeps the calls that begin with "indicator" and empties the log, so a reading covers what
    // happened since the last one.
    const auto indicator = [&fakes]()
    {
        std::string text;
        for (const std::string& call : fakes.m_Ui.m_Calls)
            if (call.rfind("indicator", 0) == 0)
                text += (text.empty() ? "" : ", ") + call;
        fakes.m_Ui.m_Calls.clear();
        return text.empty() ? std::string("no indicator change") : text;
    };

    // Nothing acceptable: five searches, then the enemy stays.
    teleport->ring->minDistance = 9.0f;
    teleport->ring->maxDistance = 11.0f;
    teleport->Begin();
    Trace("begun: %s; %s", indicator().c_str(), TakeSounds(fakes).c_str());
    int updates = 0;
    // Counts the busy answers: four of them, then done on the fifth, hence the + 1 in the trace.
    // Five searches of five samples widen the cone to 5 x 5 x 30 = 750. The limit of 10 ends the
    // loop if done does not come.
    while (teleport->UpdateBehaviour() != EnemyBehaviour::kDone && updates < 10)
        ++updates;
    arena.StepFrames(1);
    Trace("gave up on update %d: at %s, attempts %d, cone %.0f; %s", updates + 1,
          XYZ(enemy->get_transform()->get_position()).c_str(), teleport->attempts, static_cast<double>(teleport->cone),
          TakeSounds(fakes).c_str());
    teleport->End(false);
    Trace("ended: %s", indicator().c_str());

    // A marked enemy arrives unmarked.
    enemy->RegisterHitEffect(MarkerEffect::New(Nuvra::Vorpex::NewString(EffectNames::kMarkedTarget), 10.0f), false,
                             false);
    teleport->ring->minDistance = 2.0f;
    teleport->ring->maxDistance = 4.0f;
    // The failed run left the cone at 750; at 0 the points lie straight behind the player again,
    // as (0.50, -2.50) does, 3 units off.
    teleport->cone = 0.0f;
    teleport->Begin();
    // Drops the sound of Begin, so the arrival's trace holds what the update and the frame played.
    TakeSounds(fakes);
    const int32_t state = teleport->UpdateBehaviour();
    arena.StepFrames(1);
    Trace("arrived: state %d at %s, marked %d; %s", state, XZ(enemy->get_transform()->get_position()).c_str(),
          enemy->FindTimedEffect(Nuvra::Vorpex::NewString(EffectNames::kMarkedTarget)) != nullptr,
          TakeSounds(fakes).c_str());
    teleport->End(false);
    // The log was last read at the end of the first run, so this reading holds both the off of the
    // second Begin and the on of End.
    Trace("ended: %s", indicator().c_str());
}

TEST_F(EvasiveArenaTest, ATeleportThatFindsNothingStaysAndOneThatArrivesEndsTheMark)
{
    const ArenaRun run = Run(&TeleportRuns);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Owner sound 10 ("attack") is the vanish, 11 ("attack hit") the appear.
    const std::vector<std::string> expected = {
        "begun: indicator 0 off Teleporter; event attack",
        "gave up on update 5: at (3.500, 0.000, 3.500), attempts 5, cone 750; event attack hit",
        "ended: indicator 0 on Teleporter",
        "arrived: state 3 at (0.50, -2.50), marked 0; event attack hit, event attack",
        "ended: indicator 0 off Teleporter, indicator 0 on Teleporter",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
