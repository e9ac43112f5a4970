// The scripted camera flight in the running arena: the game camera flies a
// quadratic curve from where it is when the first waypoint only marks the
// start, eases out when asked, ends on the frame its parameter reaches
// 0.999 unless held, blends its look over the shorter of the two times and
// gives the camera back with the stage advanced when it finishes.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/GameNames.h"
#include "Game/Player/Camera/CurveMover.h"
#include "Game/Player/GameCamera.h"
#include "Game/UI/Panels/CursorController.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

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

const Vector3 kCameraStart(0.0f, 10.0f, -10.0f);
const Vector3 kNodeA(10.0f, 10.0f, 0.0f);
const Vector3 kNodeB(10.0f, 0.0f, 10.0f);

struct Flight
{
    GameCamera* m_Rig = nullptr;
    NuvraEngine::Transform* m_Camera = nullptr;
    GameObject* m_Marker = nullptr;
    GameObject* m_A = nullptr;
    GameObject* m_B = nullptr;
    GameObject* m_Target = nullptr;
};

GameObject* Node(const char* name, Vector3 at)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(at);
    return object;
}

// The arena's camera under a parked rig (it places nothing until a flight
// takes it), the two nodes, a start marker far off and the look target.
Flight MakeFlight(FakeServices& fakes)
{
    fakes.m_Progression.m_CharactersToSpawn = 0;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    Flight flight;
    GameObject* camera = GameObject::Find(NewString(Names::kCameraObject));
    flight.m_Rig = camera->AddComponent<GameCamera>();
    flight.m_Rig->cameraMode = 2;
    flight.m_Rig->cursorController = camera->AddComponent<CursorController>();
    flight.m_Camera = camera->get_transform();
    flight.m_Marker = Node("Start Marker", Vector3(99.0f, 99.0f, 99.0f));
    flight.m_A = Node("Node A", kNodeA);
    flight.m_B = Node("Node B", kNodeB);
    flight.m_Target = Node("Look Target", Vector3(0.0f, 0.0f, 0.0f));
    return flight;
}

CurveWaypoint* Waypoint(GameObject* node, bool startMarker)
{
    auto* waypoint = Nuvra::Vorpex::New<CurveWaypoint>();
    waypoint->node = node;
    waypoint->isStartMarker = startMarker;
    return waypoint;
}

CurveMover* MakeMover(const Flight& flight, std::initializer_list<CurveWaypoint*> waypoints)
{
    CurveMover* mover = GameObject::New(NewString("Curve"))->AddComponent<CurveMover>();
    mover->waypoints = Nuvra::Vorpex::NewArray<CurveWaypoint*>(static_cast<int32_t>(waypoints.size()));
    int32_t index = 0;
    for (CurveWaypoint* waypoint : waypoints)
        (*mover->waypoints)[index++] = waypoint;
    mover->lookTarget = flight.m_Target;
    return mover;
}

// The camera back at its start, looking at the target.
void Reset(const Flight& flight)
{
    flight.m_Camera->set_position(kCameraStart);
    flight.m_Camera->LookAt(flight.m_Target->get_transform());
}

std::string At(Vector3 p)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", p.x, p.y, p.z);
    return text;
}

// Frames until the mover stops running (at most `limit`).
int RunUntilIdle(GameArena& arena, CurveMover* mover, int limit)
{
    int frames = 0;
    while (mover->get_IsRunning() && frames < limit)
    {
        arena.StepFrames(1);
        ++frames;
    }
    return frames;
}

std::string CallsSince(const FakeServices& fakes, size_t from)
{
    std::string text;
    for (size_t index = from; index < fakes.m_Ui.m_Calls.size(); ++index)
        text += (text.empty() ? "" : ", ") + fakes.m_Ui.m_Calls[index];
    for (const std::string& call : fakes.m_Run.m_Calls)
        text += ", " + call;
    return text.empty() ? "none" : text;
}

void Flights(GameArena& arena)
{
    FakeServices fakes;
    Flight flight = MakeFlight(fakes);

    // Idle, EndSequence only clears the UI's flag.
    CurveMover* quadratic = MakeMover(flight, {Waypoint(flight.m_Marker, true), Waypoint(flight.m_A, false),
                                               Waypoint(flight.m_B, false)});
    arena.StepFrames(1);
    size_t calls = fakes.m_Ui.m_Calls.size();
    quadratic->EndSequence();
    Trace("idle end: %s, rig mode %d", CallsSince(fakes, calls).c_str(), flight.m_Rig->get_CameraMode());

    // The marker is no control point: at half the time of a linear
    // movement curve the quadratic stands at 1/4 start + 1/2 A + 1/4 B.
    Reset(flight);
    calls = fakes.m_Ui.m_Calls.size();
    quadratic->BeginSequence();
    Trace("begun: %s, cursor mode %d, rig mode %d", CallsSince(fakes, calls).c_str(),
          flight.m_Rig->cursorController->get_CursorMode(), flight.m_Rig->get_CameraMode());
    arena.StepFrames(42);
    const Vector3 half = kCameraStart * 0.25f + kNodeA * 0.5f + kNodeB * 0.25f;
    Trace("quadratic at half time %s, expected %s", At(flight.m_Camera->get_position()).c_str(), At(half).c_str());
    // 0.999 of 1.4 s is 1.3986 s: a step of 0.9995 of 1/60 s reaches it on
    // frame 84 (1.3993 s), before the whole duration (frame 85).
    NuvraEngine::Time::set_timeScale(0.9995f);
    Reset(flight);
    quadratic->BeginSequence();
    calls = fakes.m_Ui.m_Calls.size();
    const int frames = RunUntilIdle(arena, quadratic, 200);
    Trace("ended on frame %d at %.4f s, at %s; %s, cursor mode %d, rig mode %d", frames,
          NuvraEngine::Time::get_time() - quadratic->startTime, At(flight.m_Camera->get_position()).c_str(),
          CallsSince(fakes, calls).c_str(), flight.m_Rig->cursorController->get_CursorMode(),
          flight.m_Rig->get_CameraMode());
    NuvraEngine::Time::set_timeScale(1.0f);

    // Eased out, one control point: c = 0.75 at half the time; held at the
    // end until told.
    CurveMover* eased = MakeMover(flight, {Waypoint(flight.m_A, false)});
    eased->easeOutMovement = true;
    eased->holdAtEnd = true;
    arena.StepFrames(1);
    Reset(flight);
    eased->BeginSequence();
    arena.StepFrames(42);
    Trace("eased at half time %s, expected %s", At(flight.m_Camera->get_position()).c_str(),
          At(kCameraStart + (kNodeA - kCameraStart) * 0.75f).c_str());
    arena.StepFrames(120);
    Trace("held: running %d at %s", eased->get_IsRunning(), At(flight.m_Camera->get_position()).c_str());
    eased->EndSequence();
    Trace("held end: running %d", eased->get_IsRunning());

    // The look blends over min(duration, lookTime): a lookTime of 3 s
    // above the 1.4 s duration is half blended at 0.7 s.
    CurveMover* looking = MakeMover(flight, {Waypoint(flight.m_A, false)});
    looking->smoothLook = true;
    looking->lookTime = 3.0f;
    looking->lookCurve = NuvraEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    looking->lookTarget = Node("Side Target", Vector3(30.0f, 10.0f, 0.0f));
    arena.StepFrames(1);
    Reset(flight);
    const Vector3 startForward = flight.m_Camera->get_forward();
    looking->BeginSequence();
    arena.StepFrames(42);
    const Vector3 toTarget =
        (looking->lookTarget->get_transform()->get_position() - flight.m_Camera->get_position()).get_normalized();
    const Vector3 halfBlend = Vector3::Lerp(startForward, toTarget, 0.5f).get_normalized();
    const float off = Vector3::Angle(flight.m_Camera->get_forward(), halfBlend);
    Trace("look half blended %d", off < 0.05f);
    RunUntilIdle(arena, looking, 200);

    // Regression: a look time of 0 divided by zero and turned the camera
    // toward NaN; the blend is complete at once instead. A duration of 0
    // evaluated at the start's own moment is at the path's end, not NaN.
    CurveMover* instant = MakeMover(flight, {Waypoint(flight.m_A, false)});
    instant->smoothLook = true;
    instant->holdAtEnd = true;
    instant->duration = 0.0f;
    arena.StepFrames(1);
    Reset(flight);
    instant->BeginSequence();
    Trace("zero duration at its start %s", At(instant->EvaluatePosition()).c_str());
    instant->UpdateLook();
    const Vector3 look = (flight.m_Target->get_transform()->get_position() - flight.m_Camera->get_position()).get_normalized();
    Trace("zero look time fully turned %d", Vector3::Angle(flight.m_Camera->get_forward(), look) < 0.05f);
    instant->EndSequence();

    // Finishing: the HUD hidden at the start, the fade after its delay, and
    // at the end the camera back to the rig, the stage advanced and the
    // mover gone.
    CurveMover* finishing = MakeMover(flight, {Waypoint(flight.m_B, false)});
    finishing->finishOnEnd = true;
    finishing->hideHudOnStart = true;
    finishing->fadeOnEnd = true;
    finishing->fadeDelay = 0.5f;
    arena.StepFrames(1);
    Reset(flight);
    calls = fakes.m_Ui.m_Calls.size();
    NuvraEngine::Obj<GameObject> finishingObject = finishing->get_gameObject();
    finishing->BeginSequence();
    const int finished = RunUntilIdle(arena, finishing, 200);
    arena.StepFrames(1);
    Trace("finished after %d frames: %s, cursor mode %d, rig mode %d, mover gone %d", finished,
          CallsSince(fakes, calls).c_str(), flight.m_Rig->cursorController->get_CursorMode(),
          flight.m_Rig->get_CameraMode(), finishingObject == nullptr);

    // No waypoints: each frame at the path's end raises the index error,
    // which the engine logs; the game goes on and the end stops it.
    CurveMover* empty = MakeMover(flight, {});
    empty->duration = 0.0f;
    arena.StepFrames(1);
    empty->holdAtEnd = true;
    empty->BeginSequence();
    arena.StepFrames(2);
    empty->EndSequence();
    arena.StepFrames(1);
    Trace("empty path: running %d", empty->get_IsRunning());
}

TEST_F(CoreArenaTest, ACurveMoverFliesTheCameraAlongItsCurveAndEndsWhenTheParameterReachesTheEnd)
{
    const ArenaRun run = Run(&Flights);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The flight's start hides the cursor and takes the camera from the rig,
    // which stays in mode 3 after an end without finishing; a finishing end
    // gives it back (mode 0) and advances the stage.
    const std::vector<std::string> expected = {
        "1 idle end: camera sequence 0, rig mode 2",
        "1 begun: camera sequence 1, camera sequence seen 1, cursor mode 4, rig mode 3",
        "43 quadratic at half time (7.500, 7.500, 0.000), expected (7.500, 7.500, 0.000)",
        "127 ended on frame 84 at 1.3993 s, at (10.000, 0.000, 10.000); camera sequence 0, cursor mode 0, rig mode 3",
        "170 eased at half time (7.500, 10.000, -2.500), expected (7.500, 10.000, -2.500)",
        "290 held: running 1 at (10.000, 10.000, 0.000)",
        "290 held end: running 0",
        "333 look half blended 1",
        "376 zero duration at its start (10.000, 10.000, 0.000)",
        "376 zero look time fully turned 1",
        "462 finished after 84 frames: camera sequence 1, camera sequence seen 1, hide hud 0, fade timed 1 5.00, camera sequence 0, camera sequence 0, advance stage, cursor mode 0, rig mode 0, mover gone 1",
        "466 empty path: running 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> log = {
        "463 exception IndexOutOfRangeException: Index was outside the bounds of the array.",
        "464 exception IndexOutOfRangeException: Index was outside the bounds of the array.",
    };
    EXPECT_EQ(ScenarioLog(run), log);
}
} // namespace
} // namespace Game::Testing
