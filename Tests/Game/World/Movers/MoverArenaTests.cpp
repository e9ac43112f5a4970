// The movers, followers, stretch line, screen fit and small room pieces in
// the running arena: what follows the player and what goes with it, flights
// toward moving ends, a line growing through a pause, the widened layout on
// a wide screen, and the timed removals and stage markers of the rooms.

#include "Tests/Game/World/Upgrades/UpgradeObjectsArena.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Movers/CubicPathMover.h"
#include "Game/World/Movers/PlayerFollower.h"
#include "Game/World/Movers/QuadraticPathMover.h"
#include "Game/World/Movers/StretchLine.h"
#include "Game/World/Movers/TargetFollower.h"
#include "Game/World/Room/ClockSelfDestruct.h"
#include "Game/World/Room/DelayedRemoval.h"
#include "Game/World/Room/RotationStepper.h"
#include "Game/World/Room/StageMarkers.h"
#include "Game/World/Screen/WideScreenAdapter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
// Receives a stretch line's message.
class LineReceiver : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LineReceiver, NuvraEngine::ScriptBehaviour)
public:
    // Reached by name: the scene hands Setup the receiver object and the string "Linked". The
    // frame number in front of the traced line then shows when the message came.
    void Linked() { Trace("line message"); }
};
} // namespace Game::Testing

// The registration stands outside the namespace, so it names the class in full. The script name,
// ArenaLineReceiver, differs from the C++ name. Linked is listed because the stretch line is given
// its method as a string, not as a function pointer.
VORPEX_BEGIN_CLASS(Game::Testing::LineReceiver, "Game", "ArenaLineReceiver", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Linked)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Transform;
using NuvraEngine::Vector3;

// Handed to Run by the stretch line test, whose scene is the one that adds a LineReceiver. It
// registers the arena's own scripts along with that class.
void RegisterMoverProbes()
{
    RegisterArenaScripts();
    LineReceiver::VorpexClass();
}

// The position is set before the object is returned, so a component added by the caller begins at
// the right place. The followers that use an offset depend on this: their distance from the player
// comes from where they were put.
GameObject* MakeObject(const char* name, Vector3 at)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(at);
    return object;
}

// Asks the engine whether the object still exists. The scenes keep raw pointers to objects that
// get destroyed, and such a pointer stays non-null, so a plain null check would report a removed
// object as there.
bool Alive(Object* object) { return Object::op_Implicit(object); }

// Degrees in the ground plane, from +x toward +z: (2, 0, 0) gives 0 and (0, 0, 3) gives 90. The
// height is ignored. Results lie between -180 and 180, so the difference of two angles is a true
// turn only if the path between them does not cross that seam.
float FlatAngle(Vector3 v) { return std::atan2(v.z, v.x) * 57.29578f; }

// ---------------------------------------------------------------------------

PlayerFollower* s_Leaves;
PlayerFollower* s_Stays;
PlayerFollower* s_Circles;

// Places three followers around the player, measures the circling one over sixty frames, then
// kills the player and looks at the other two one frame later.
void FollowersAndTheirPlayer(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakeArenaPlayer(arena);
    HoldPlayerTime(player, 0.5f);
    const Vector3 body = player->get_BodyTransform()->get_position();
    s_Leaves = MakeObject("Leaves", body + Vector3(0, 0, 3))->AddComponent<PlayerFollower>();
    s_Leaves->useOffset = true;
    s_Stays = MakeObject("Stays", body + Vector3(0, 0, -3))->AddComponent<PlayerFollower>();
    s_Stays->useOffset = true;
    // The one setting in which this follower differs from the leaving one, apart from its place,
    // so the different outcome after the death comes from it.
    s_Stays->survivePlayerLoss = true;
    s_Circles = MakeObject("Circles", body + Vector3(2, 0, 0))->AddComponent<PlayerFollower>();
    s_Circles->useOffset = true;
    s_Circles->circle = true;
    s_Circles->circleSpeed = 90.0f;
    s_Circles->survivePlayerLoss = true;
    // Lets the followers start before the first angle is read, so the measured turn covers only
    // frames in which the circle is already running.
    arena.StepFrames(1);
    const float before = FlatAngle(s_Circles->offset);
    // The turn is divided by the game time that really passed, not by an assumed second, so the
    // traced rate does not depend on the exact length of the sixty frames.
    const float startedAt = NuvraEngine::Time::get_time();
    arena.StepFrames(60);
    // 90 degrees a second at the player's factor 0.5: 45 a second of game
    // time (clockwise seen from above, the turn about the up axis).
    const float turned = std::fabs(FlatAngle(s_Circles->offset) - before);
    Trace("circled %.1f degrees a second of game time, radius %.2f",
          turned / (NuvraEngine::Time::get_time() - startedAt), s_Circles->offset.get_magnitude());
    // The player dies; the followers see it in the late update of that frame.
    player->isDead = true;
    // Taken before the body jumps 5 units along x. A follower still bound to the body would be
    // carried along in the next frame, so an unchanged position shows that it has let go.
    const Vector3 stayedAt = s_Stays->get_transform()->get_position();
    player->get_BodyTransform()->set_position(body + Vector3(5, 0, 0));
    arena.StepFrames(1);
    Trace("after the death: leaving one %s, surviving one %s and %s", Alive(s_Leaves) ? "there" : "gone",
          Alive(s_Stays) ? "there" : "gone",
          s_Stays->get_transform()->get_position() == stayedAt ? "where it was" : "moved");
}

// Adds nothing to the base fixture but a suite name. The tests pass a scene function to Run, which
// plays it in the arena, and then compare the lines it traced. The number in front of a line
// counts frames; scenes that call MakeArenaPlayer print one more than they step themselves, so 1 +
// 60 steps give 62.
class MoverArenaTest : public CoreArenaTest
{
};

TEST_F(MoverArenaTest, APlayerFollowerCirclesInThePlayersTimeAndGoesWithTheDeadPlayerUnlessItSurvives)
{
    const ArenaRun run = Run(&FollowersAndTheirPlayer);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "62 circled 45.0 degrees a second of game time, radius 2.00",
        "63 after the death: leaving one gone, surviving one there and where it was",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

TargetFollower* s_Climber;
TargetFollower* s_Returning;

// Two separate checks share this scene: a follower nested in Outer, Container Shots and Pool
// Sparks, which must end up directly under Outer, and a follower that has to change over from a
// dead player to the next one.
void TargetFollowers(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* first = MakeArenaPlayer(arena);
    GameObject* outer = MakeObject("Outer", Vector3(1, 0, 0));
    GameObject* container = MakeObject("Container Shots", Vector3(2, 0, 0));
    GameObject* pool = MakeObject("Pool Sparks", Vector3(3, 0, 0));
    container->get_transform()->set_parent(outer->get_transform());
    pool->get_transform()->set_parent(container->get_transform());
    GameObject* climber = MakeObject("Climber", Vector3(4, 0, 0));
    climber->get_transform()->set_parent(pool->get_transform());
    s_Climber = climber->AddComponent<TargetFollower>();
    // Set before the first stepped frame, since the climb is already expected to be done when that
    // one frame has run.
    s_Climber->climbOutOfContainers = true;
    s_Returning = MakeObject("Returning", Vector3::get_zero())->AddComponent<TargetFollower>();
    s_Returning->targetIsPlayer = true;
    s_Returning->reacquirePlayer = true;
    s_Returning->scaleByPlayerTime = true;
    // Added to the player's position: with the next player at (-4, 0, 2) the follower is expected
    // at (-4, 0, 3).
    s_Returning->offset = Vector3(0, 0, 1);
    arena.StepFrames(1);
    Trace("climber under %s", Nuvra::Vorpex::StringToUtf8(climber->get_transform()->get_parent()->get_name()).c_str());
    // The first player dies and the next character becomes the player.
    first->isDead = true;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Switches between characters 0 and 1, so the selection changes whichever of them the arena
    // began with.
    registry->set_SelectedCharacter(registry->get_SelectedCharacter() == 0 ? 1 : 0);
    PlayerCharacter* next = registry->GetPlayer();
    // The follower scales its movement by the player's time, so the new player's factor is fixed
    // too before the frames that are measured.
    HoldPlayerTime(next, 1.0f);
    next->get_BodyTransform()->set_position(Vector3(-4, 0, 2));
    arena.StepFrames(2);
    Trace("returning follower %s at %s", Alive(s_Returning) ? "there" : "gone",
          At(s_Returning->get_transform()->get_position()).c_str());
}

TEST_F(MoverArenaTest, ATargetFollowerClimbsOutOfContainersAndWithReacquireFollowsTheNextPlayer)
{
    const ArenaRun run = Run(&TargetFollowers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // An assertion, not an expectation, because the next lines index the trace; a shorter one must
    // end the test here.
    ASSERT_EQ(run.m_Trace.size(), 2u);
    EXPECT_EQ(run.m_Trace[0], "2 climber under Outer");
    // A frame to look the player up again, one to follow it.
    EXPECT_EQ(run.m_Trace[1], "4 returning follower there at " + std::string("-4.00 0.00 3.00"));
}

// ---------------------------------------------------------------------------

QuadraticPathMover* s_Quadratic;
QuadraticPathMover* s_Instant;
QuadraticPathMover* s_Broken;
CubicPathMover* s_Cubic;
GameObject* s_End;

// Builds a flight from the origin over (0, 0, 10). At the fraction t the place is 2t(1 - t) times
// the control point plus t squared times the end; half way to (10, 0, 0) that is (2.5, 0, 5). The
// fields are filled in before the next frame is stepped. The end may be null, which the broken
// mover uses.
QuadraticPathMover* AddQuadratic(const char* name, Transform* end, float duration)
{
    QuadraticPathMover* mover = MakeObject(name, Vector3::get_zero())->AddComponent<QuadraticPathMover>();
    mover->controlPoint = Vector3(0, 0, 10);
    mover->endTarget = end;
    mover->duration = duration;
    return mover;
}

// Runs the quadratic, the instant and the cubic flight side by side toward one shared end, moves
// that end in mid-flight, and finally steps a mover that has no end. The first frame only starts
// the timed flights, so after 30 frames they have flown for 29.
void PathFlights(GameArena& arena)
{
    FakeServices fakes;
    s_End = MakeObject("End", Vector3(10, 0, 0));
    s_Quadratic = AddQuadratic("Quadratic", s_End->get_transform(), 1.0f);
    s_Instant = AddQuadratic("Instant", s_End->get_transform(), 0.0f);
    GameObject* start = MakeObject("Start", Vector3(0, 0, -4));
    s_Cubic = MakeObject("Cubic", Vector3::get_zero())->AddComponent<CubicPathMover>();
    // The cubic flight begins at this transform and not at the mover's own place. The mover stands
    // at the origin, yet z is -2.10 about half way, which comes from the -4 of the start and the
    // first control point.
    s_Cubic->startTarget = start->get_transform();
    s_Cubic->endTarget = s_End->get_transform();
    s_Cubic->control1 = Vector3(0, 4, -4);
    s_Cubic->control2 = Vector3(10, 4, 0);
    s_Cubic->duration = 1.0f;
    arena.StepFrames(1);
    Trace("instant %s", At(s_Instant->get_transform()->get_position()).c_str());
    arena.StepFrames(29);
    // Half way over the serialized control point: 0.25 x 2 x 10 toward z.
    Trace("quadratic half way %s", At(s_Quadratic->get_transform()->get_position()).c_str());
    Trace("cubic half way %s", At(s_Cubic->get_transform()->get_position()).c_str());
    // The end moves: the rest of both flights bends toward it.
    s_End->get_transform()->set_position(Vector3(10, 0, 10));
    arena.StepFrames(15);
    // 44 of 60 frames are flown, so t is 0.733. The moved end adds 0.538 x 10 to z and the control
    // point 3.91, which gives the expected 9.29. The end is therefore read during the flight; one
    // captured at the start would leave z at 3.91.
    Trace("quadratic three quarters %s", At(s_Quadratic->get_transform()->get_position()).c_str());
    arena.StepFrames(16);
    // The object is looked up by name because s_Cubic points to the component, which is removed
    // while its object stays.
    Trace("quadratic %s, cubic component %s, its object %s", At(s_Quadratic->get_transform()->get_position()).c_str(),
          Alive(s_Cubic) ? "there" : "gone", Alive(GameObject::Find(NewString("Cubic"))) ? "there" : "gone");
    // No end at all: a set-up error the engine logs, and nothing moves.
    s_Broken = AddQuadratic("Broken", nullptr, 1.0f);
    arena.StepFrames(1);
    Trace("broken %s; cubic component %s", At(s_Broken->get_transform()->get_position()).c_str(),
          Alive(s_Cubic) ? "there" : "gone");
    // The broken mover gets one frame and is then destroyed; the test expects exactly one logged
    // error from the whole run.
    Object::Destroy(s_Broken->get_gameObject());
    arena.StepFrames(1);
}

TEST_F(MoverArenaTest, PathMoversFlyTowardTheirMovingEndAndAZeroDurationArrivesAtOnce)
{
    // The exit code is not asserted here as it is in the other tests. This scene provokes an
    // exception on purpose, and the errors logged after start-up are counted and examined instead.
    const ArenaRun run = Run(&PathFlights);
    const std::vector<std::string> expected = {
        "1 instant 10.00 0.00 0.00",
        // 29 frames after the start: x = 0.483 of the flight.
        "30 quadratic half way 2.34 0.00 4.99",
        "30 cubic half way 4.75 3.00 -2.10",
        // The end moved to (10, 0, 10): the path bends toward it.
        "45 quadratic three quarters 5.38 0.00 9.29",
        // Both arrive; the cubic mover's own removal lands at the engine's
        // next destroy point, and its object stays.
        "61 quadratic 10.00 0.00 10.00, cubic component there, its object there",
        "62 broken 0.00 0.00 0.00; cubic component gone",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(run.m_Log);
    EXPECT_NE(errors[0].find("NullReferenceException"), std::string::npos) << errors[0];
}

// ---------------------------------------------------------------------------

StretchLine* s_Growing;
StretchLine* s_Waiting;
StretchLine* s_Snapped;

// Gives the three lines the same duration of one second, so that their differences come from the
// arguments of Setup and from Play.
StretchLine* AddLine(const char* name)
{
    StretchLine* line = MakeObject(name, Vector3::get_zero())->AddComponent<StretchLine>();
    line->duration = 1.0f;
    return line;
}

// Every frame of this scene runs with the time scale at 0, so any growth must come from the
// unscaled clock.
void LinesThroughAPause(GameArena& arena)
{
    FakeServices fakes;
    GameObject* from = MakeObject("From", Vector3::get_zero());
    GameObject* to = MakeObject("To", Vector3(0, 0, 4));
    GameObject* lineTemplate = MakeObject("Template", Vector3::get_zero());
    // The depth of 7 differs from the distance of 4 between the two ends, so a traced z tells its
    // source: 7.00 is the untouched template, while 2.00 is half of the distance.
    lineTemplate->get_transform()->set_localScale(Vector3(0.2f, 0.3f, 7));
    GameObject* receiver = MakeObject("Receiver", Vector3::get_zero());
    receiver->AddComponent<LineReceiver>();
    s_Growing = AddLine("Growing");
    s_Waiting = AddLine("Waiting");
    s_Snapped = AddLine("Snapped");
    NuvraEngine::Time::set_timeScale(0.0f);
    s_Growing->Setup(lineTemplate, from->get_transform(), to->get_transform(), 1, true, receiver, NewString("Linked"),
                     false);
    // This line has no receiver, so it cannot be the source of the traced message.
    s_Waiting->Setup(lineTemplate, from->get_transform(), to->get_transform(), 0, false, nullptr, nullptr, false);
    // Differs from the growing line's call in the last argument alone. That flag makes the line
    // full at once and keeps it from sending, although it has the same receiver and method name.
    s_Snapped->Setup(lineTemplate, from->get_transform(), to->get_transform(), 1, true, receiver, NewString("Linked"),
                     true);
    arena.StepFrames(30);
    Trace("paused half a second: growing z %.2f progress %.2f, waiting z %.2f, snapped z %.2f",
          s_Growing->get_transform()->get_localScale().z, s_Growing->get_Progress(),
          s_Waiting->get_transform()->get_localScale().z, s_Snapped->get_transform()->get_localScale().z);
    // Growth begins at zero and not at the template's depth: one frame later z is 4 / 60, or
    // 0.067, where it was 7.00 before.
    s_Waiting->Play();
    arena.StepFrames(1);
    Trace("waiting played: z %.3f", s_Waiting->get_transform()->get_localScale().z);
    // Brings the total to 71 frames, past the growing line's full second, so its message falls
    // within this stretch and the reset acts on a finished line.
    arena.StepFrames(40);
    // Sets the depth to 1, not to the template's 7 and not to 0, and leaves the width of 0.2 that
    // came from the template.
    s_Growing->ResetLine();
    Trace("reset: z %.2f, x %.2f", s_Growing->get_transform()->get_localScale().z,
          s_Growing->get_transform()->get_localScale().x);
    NuvraEngine::Time::set_timeScale(1.0f);
}

TEST_F(MoverArenaTest, AStretchLineGrowsInUnscaledTimeAndOnlyGrowingSendsItsMessage)
{
    const ArenaRun run = Run(&LinesThroughAPause, &RegisterMoverProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // The snapped line is full at once and sends nothing; the waiting
        // one keeps the template's scale until it is played.
        "30 paused half a second: growing z 2.00 progress 0.50, waiting z 7.00, snapped z 4.00",
        "31 waiting played: z 0.067",
        "59 line message",
        "71 reset: z 1.00, x 0.20",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

int32_t s_Width;
// The size is kept in statics because the two functions below are registered as plain function
// pointers and can carry no state. The scene changes the values between its cases.
int32_t s_Height;
int32_t ScreenWidth() { return s_Width; }
int32_t ScreenHeight() { return s_Height; }

void WideScreens(GameArena& arena)
{
    FakeServices fakes;
    // From here on the engine's screen size comes from the two statics. The registration has to
    // come before the first refresh of the screen metrics in the loop.
    Nuvra::RegisterInternalCall("NuvraEngine.Screen::get_width", &ScreenWidth);
    Nuvra::RegisterInternalCall("NuvraEngine.Screen::get_height", &ScreenHeight);
    // The first size is 4:3, or 1.333, and must change nothing. The other two are 16:9, or 1.778,
    // and 1.778 / 1.333 gives the expected factor of 1.33.
    const struct
    {
        int32_t width;
        int32_t height;
        bool scaleHeight;
    } cases[] = {{2048, 1536, false}, {1920, 1080, false}, {1920, 1080, true}};
    for (const auto& c : cases)
    {
        s_Width = c.width;
        s_Height = c.height;
        // Called after the new size is set and before the adapters are created, so they start with
        // the metrics of their own case and not of the one before.
        ScreenTimeUtil::RefreshScreenMetrics();
        WideScreenAdapter* adapter = MakeObject("Piece", Vector3(300, 0, 0))->AddComponent<WideScreenAdapter>();
        adapter->scaleMode = true;
        // Decides the y scale alone: on the 16:9 screen x and z grow to 1.33 either way, while y
        // stays at 1.00 without this flag.
        adapter->scaleHeight = c.scaleHeight;
        // Keeps the default fields, so it is not in scale mode. Its scale is not traced, only its
        // position, which stays at x = 300 in all three cases.
        WideScreenAdapter* mover = MakeObject("Mover", Vector3(300, 0, 0))->AddComponent<WideScreenAdapter>();
        arena.StepFrames(1);
        Trace("%dx%d scale height %d: scale %s, moved piece at %s", c.width, c.height, c.scaleHeight,
              At(adapter->get_transform()->get_localScale()).c_str(), At(mover->get_transform()->get_position()).c_str());
    }
}

TEST_F(MoverArenaTest, AWideScreenWidensAScaleModePieceAndA43ScreenChangesNothing)
{
    const ArenaRun run = Run(&WideScreens);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 2048x1536 scale height 0: scale 1.00 1.00 1.00, moved piece at 300.00 0.00 0.00",
        "2 1920x1080 scale height 0: scale 1.33 1.00 1.33, moved piece at 300.00 0.00 0.00",
        "3 1920x1080 scale height 1: scale 1.33 1.33 1.33, moved piece at 300.00 0.00 0.00",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

ClockSelfDestruct* s_Clock;
DelayedRemoval* s_Unarmed;
DelayedRemoval* s_Rearmed;

// Checks a clock with lifetime 0, a removal armed twice and one never armed. The two removals
// share a component type, so what sets them apart is the call to Arm and the delay.
void TimedRemovals(GameArena& arena)
{
    FakeServices fakes;
    s_Clock = MakeObject("Clock", Vector3::get_zero())->AddComponent<ClockSelfDestruct>();
    s_Unarmed = MakeObject("Unarmed", Vector3::get_zero())->AddComponent<DelayedRemoval>();
    s_Rearmed = MakeObject("Rearmed", Vector3::get_zero())->AddComponent<DelayedRemoval>();
    // Set before Arm, which takes up the delay: the second Arm below brings back a full second
    // without the field being set again.
    s_Rearmed->delay = 1.0f;
    s_Rearmed->Arm();
    arena.StepFrames(1);
    Trace("clock with lifetime 0 after its start frame: %s", Alive(s_Clock) ? "there" : "gone");
    arena.StepFrames(1);
    Trace("clock one frame later: %s", Alive(s_Clock) ? "there" : "gone");
    arena.StepFrames(28);
    // 30 frames have passed, half of the delay. If the second Arm were ignored, the object would
    // go about 30 frames later; the expected 61 shows that the countdown starts over.
    s_Rearmed->Arm();
    int frames = 0;
    // The limit of 120 frames, twice the delay, ends the loop if the removal never comes. The
    // trace would then report 120 frames instead of hanging the run.
    while (Alive(s_Rearmed) && frames < 120)
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("re-armed removal gone %d frames after re-arming; unarmed one (delay %.1f) %s", frames, s_Unarmed->delay,
          Alive(s_Unarmed) ? "there" : "gone");
    // Six seconds are longer than the unarmed removal's delay of 5.0, so its survival shows that
    // the delay does not run without Arm. The frames add up to 30 + 61 + 360 = 451.
    arena.StepFrames(360);
    Trace("unarmed one after six more seconds: %s", Alive(s_Unarmed) ? "there" : "gone");
}

TEST_F(MoverArenaTest, TimedRemovalsGoOnTheirClockAndAnUnarmedRemovalStays)
{
    const ArenaRun run = Run(&TimedRemovals);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 clock with lifetime 0 after its start frame: there",
        "2 clock one frame later: gone",
        // The full second again from the re-arming (61 frames: sixty
        // single-precision frame steps leave a sliver above 0).
        "91 re-armed removal gone 61 frames after re-arming; unarmed one (delay 5.0) there",
        "451 unarmed one after six more seconds: there",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

std::string Shown(System::ArrayOf<GameObject*>* markers, GameObject* complete)
{
    // One digit per marker in array order, 1 for active, followed by the state of the complete
    // object: three active markers and a visible object read "111 complete". Each object's own
    // active flag is read, not that of its parents.
    std::string text;
    for (int32_t at = 0; at < markers->GetLength(); ++at)
        text += (*markers)[at]->get_activeSelf() ? "1" : "0";
    return text + (complete->get_activeSelf() ? " complete" : " -");
}

// Builds a fresh row for each case, reads it after one frame and again after 61 more, then tears
// it down. That makes 62 frames a case, hence 62, 124, 186 and 248. The aspect checks at the end
// step no frames and so stay at 248.
void StageRows(GameArena& arena)
{
    FakeServices fakes;
    // The row has three markers, so stage 3 is the one that completes it. It appears twice, since
    // only there does the keep flag make a visible difference.
    const struct
    {
        int32_t stage;
        bool keep;
    } cases[] = {{0, false}, {1, false}, {3, false}, {3, true}};
    for (const auto& c : cases)
    {
        // The stage is global state and is set before the row's component exists, so the component
        // finds the right stage when it starts.
        GameFlowController::set_StageIndex(c.stage);
        GameObject* row = MakeObject("Row", Vector3::get_zero());
        auto* markers = Nuvra::Vorpex::NewArray<GameObject*>(3);
        for (int32_t at = 0; at < 3; ++at)
        {
            (*markers)[at] = MakeObject("Marker", Vector3::get_zero());
            (*markers)[at]->get_transform()->set_parent(row->get_transform());
        }
        GameObject* complete = MakeObject("Complete", Vector3::get_zero());
        // Hidden at first, so if it is visible after the first frame, the StageMarkers component
        // has shown it.
        complete->SetActive(false);
        StageMarkers* stages = row->AddComponent<StageMarkers>();
        stages->markers = markers;
        stages->completeObject = complete;
        stages->keepCompleteObject = c.keep;
        arena.StepFrames(1);
        // Kept as text at once, because the same objects are read again after the highlight and
        // may have changed by then.
        const std::string first = Shown(markers, complete);
        arena.StepFrames(61);
        Trace("stage %d keep %d: %s, after the highlight %s", c.stage, c.keep, first.c_str(),
              Shown(markers, complete).c_str());
        // The markers are children of the row and go with it. The complete object has no parent
        // and needs its own removal.
        Object::Destroy(row);
        Object::Destroy(complete);
    }
    // Puts the global stage back to 0, so that the last case's 3 does not remain set after the
    // rows are done.
    GameFlowController::set_StageIndex(0);
    RotationStepper* stepper = MakeObject("Stepper", Vector3::get_zero())->AddComponent<RotationStepper>();
    for (const auto& [w, h] : {std::pair{16.0f, 9.0f}, std::pair{9.0f, 16.0f}, std::pair{5.0f, 5.0f}})
    {
        // The longer side becomes 1 and the other its share of it, with the width in x, the height
        // in z and y left at 1. 16:9 gives z = 9 / 16 = 0.5625, 9:16 gives the same value in x,
        // and equal sides give 1 for both. The scale is read right after the call, with no frame
        // between.
        stepper->SetAspect(w, h);
        const Vector3 s = stepper->get_transform()->get_localScale();
        Trace("aspect %g:%g gives (%.4f, %.4f, %.4f)", w, h, s.x, s.y, s.z);
    }
}

TEST_F(MoverArenaTest, StageMarkersShowTheStagesReachedAndTheCompleteObjectForTheHighlightOnly)
{
    const ArenaRun run = Run(&StageRows);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "62 stage 0 keep 0: 000 -, after the highlight 000 -",
        "124 stage 1 keep 0: 100 -, after the highlight 100 -",
        "186 stage 3 keep 0: 111 complete, after the highlight 111 -",
        "248 stage 3 keep 1: 111 complete, after the highlight 111 complete",
        "248 aspect 16:9 gives (1.0000, 1.0000, 0.5625)",
        "248 aspect 9:16 gives (0.5625, 1.0000, 1.0000)",
        "248 aspect 5:5 gives (1.0000, 1.0000, 1.0000)",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
