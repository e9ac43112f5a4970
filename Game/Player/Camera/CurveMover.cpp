// The scripted camera flight: one Bézier curve from the camera's position at
// the start through the waypoint nodes, its parameter eased out or shaped
// by the movement curve, and the camera's turn toward the look target.

#include "Game/Player/Camera/CurveMover.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/Character/DashAccess.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/UI/Panels/CursorController.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/World/Util/BezierMath.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

namespace
{
// The rig's modes: 0 follows the player, 3 leaves the camera to a sequence.
constexpr int32_t kRigFollowMode = 0;
constexpr int32_t kRigSequenceMode = 3;
// Cursor modes: hidden during the flight, then the one before it.
constexpr int32_t kCursorHidden = 4;
constexpr int32_t kCursorRestore = 5;
// The screen fade after the delay: fading in at this rate.
constexpr float kFadeRate = 5.0f;

// The game camera rig, or null without a live one.
constexpr auto Rig = &DashAccess::Camera;

// Evaluation goes through this check so that a curve nobody assigned raises a null reference at
// the point of use.
NuvraEngine::AnimationCurve* Curve(NuvraEngine::AnimationCurve* curve)
{
    if (curve == nullptr)
        NuvraEngine::RaiseNullObjReference();
    return curve;
}

// A waypoint entry and its node are separate objects, and the entry can be null on its own, so it
// is tested before its node is read.
NuvraEngine::Transform* NodeTransform(CurveWaypoint* waypoint)
{
    if (waypoint == nullptr)
        NuvraEngine::RaiseNullObjReference();
    return Obj<NuvraEngine::GameObject>(waypoint->node)->get_transform();
}
} // namespace

void CurveMover::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    lookTargetGizmoColor = NuvraEngine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    waypointGizmoColor = NuvraEngine::Color(0.0f, 0.0f, 1.0f, 1.0f);
    startMarkerGizmoColor = NuvraEngine::Color(1.0f, 0.92156863f, 0.015686275f, 1.0f);
    lookCurveSpeed = 1.0f;
    lookCurve = NuvraEngine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    movementCurve = NuvraEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // An empty array, not null, so WaypointAt reports a bad index on a mover without waypoints and
    // not a null reference.
    waypoints = Nuvra::Vorpex::NewArray<CurveWaypoint*>(0);
    duration = 1.4f;
    gizmoSegments = 50;
}

// Takes the camera once. Without a rig movedCamera stays null, and BeginSequence then refuses to
// start until CaptureCameraValue has found one.
void CurveMover::Start()
{
    GameCamera* rig = Rig();
    movedCamera = rig != nullptr ? rig->get_Camera() : nullptr;
    isRunning = false;
}

void CurveMover::CaptureCameraValue()
{
    GameCamera* rig = Rig();
    movedCamera = rig != nullptr ? rig->get_Camera() : nullptr;
    previewTime = 0.0f;
}

// The position is set before the look, because UpdateLook measures its direction from where the
// camera now stands. On the frame of arrival EvaluatePosition may end the sequence, yet the camera
// is still put on the last node and turned once more.
void CurveMover::Update()
{
    if (!isRunning)
        return;
    Obj<NuvraEngine::Component>(movedCamera)->get_transform()->set_position(EvaluatePosition());
    UpdateLook();
}

CurveWaypoint* CurveMover::WaypointAt(int32_t index)
{
    if (waypoints == nullptr)
        NuvraEngine::RaiseNullObjReference();
    // The lower bound matters as well: EvaluatePosition asks for count - 1, which is -1 for an
    // empty array.
    if (index < 0 || index >= waypoints->GetLength())
        Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(),
                                      "Index was outside the bounds of the array.");
    return (*waypoints)[index];
}

// Leaving the running state switches the result from the flight's clock to previewTime at once, so
// a position evaluated after the end no longer depends on startTime.
float CurveMover::GetElapsed()
{
    return isRunning ? NuvraEngine::Time::get_time() - startTime : previewTime;
}

Vector3 CurveMover::EvaluatePosition()
{
    // A duration of 0 or less is at its end at once (the division would
    // give NaN at the start and a camera placed at NaN).
    const float t = duration > 0.0f ? GetElapsed() / duration : 1.0f;
    if (t >= kEndT)
    {
        // With holdAtEnd the mover stays running, so each Update places the camera on the last
        // node again, even if that node moves, until EndSequence is called.
        if (!holdAtEnd)
            EndSequence();
        const int32_t count = waypoints != nullptr ? waypoints->GetLength() : 0;
        // The last node's own position is returned and not the curve at t, so the camera lands
        // exactly on it although t may still be just short of 1.
        return NodeTransform(WaypointAt(count - 1))->get_position();
    }
    const float b = NuvraEngine::Mathf::Clamp01(t);
    // The ease-out starts fast and slows toward the end: at b = 0.5 it gives 1 - 0.5 * 0.5 = 0.75.
    // The movement curve is needed only when easeOutMovement is off.
    float c = easeOutMovement ? 1.0f - (1.0f - b) * (1.0f - b) : Curve(movementCurve)->Evaluate(b);
    // An authored curve may leave the range 0 to 1; clamping keeps the camera between the path's
    // two ends.
    c = NuvraEngine::Mathf::Clamp01(c);

    const int32_t length = waypoints != nullptr ? waypoints->GetLength() : 0;
    // A flagged first waypoint is left out of the control points, since startPosition takes its
    // place. With a marker and two nodes, first = 1 and n = 2, so point(1) is waypoints[1] and
    // point(2) is waypoints[2].
    const int32_t first = length > 0 && WaypointAt(0) != nullptr && WaypointAt(0)->isStartMarker ? 1 : 0;
    const int32_t n = length - first;
    const Vector3 p0 = startPosition;
    // Counts from 1 because index 0 of the curve is p0. The node is looked up on each call, so a
    // node that moves bends the path during the flight.
    auto point = [&](int32_t i) { return NodeTransform(WaypointAt(first + i - 1))->get_position(); };
    const float u = 1.0f - c;
    // Up to three control points the Bézier weights are written out, which needs no list. In each
    // case they add up to 1: for two points at c = 0.5 they are 0.25, 0.5 and 0.25.
    switch (n)
    {
    case 0:
        return p0;
    case 1:
        return Vector3::Lerp(p0, point(1), c);
    case 2:
        return p0 * (u * u) + point(1) * (2.0f * u * c) + point(2) * (c * c);
    case 3:
        return p0 * (u * u * u) + point(1) * (3.0f * u * u * c) + point(2) * (3.0f * u * c * c) +
               point(3) * (c * c * c);
    default:
    {
        // From four control points on, a new list is allocated at each evaluation, which means
        // once per frame while the mover runs.
        auto* points = Nuvra::Vorpex::New<System::Collections::Generic::List<Vector3>>();
        points->Add(p0);
        for (int32_t i = 1; i <= n; ++i)
            points->Add(point(i));
        return BezierMath::Evaluate(points, c);
    }
    }
}

void CurveMover::UpdateLook()
{
    NuvraEngine::Transform* camera = Obj<NuvraEngine::Component>(movedCamera)->get_transform();
    NuvraEngine::Transform* target = Obj<NuvraEngine::GameObject>(lookTarget)->get_transform();
    // Without smoothLook the camera faces the target fully from the first frame, and neither
    // lookTime nor lookCurve plays a part.
    if (!smoothLook)
    {
        camera->LookAt(target);
        return;
    }
    const Vector3 direction = (target->get_position() - camera->get_position()).get_normalized();
    // A blend time of 0 (the default) would divide by zero and turn the
    // camera toward NaN: such a blend is complete at once.
    const float blendTime = std::min(duration, lookTime);
    // The blend lasts for the shorter of the flight and lookTime: with 1.4 and 0.5 seconds k
    // reaches 1 after 0.5 seconds. It reads the clock directly, so previewTime has no effect on
    // the look.
    float k = blendTime > 0.0f ? NuvraEngine::Mathf::Clamp01((NuvraEngine::Time::get_time() - startTime) / blendTime)
                               : 1.0f;
    // The speed is applied after the clamp. A value of 2 brings the curve's input to 1 halfway
    // through the blend, while 0.5 never takes it past 0.5.
    k = Curve(lookCurve)->Evaluate(k * lookCurveSpeed);
    // The blend starts from the fixed forward of the sequence start, but direction is taken anew
    // each frame, so a moving target is still followed.
    camera->set_forward(Vector3::Lerp(startForward, direction, k));
}

// Refuses before any state changes when there is no live camera. A call during a flight starts it
// again from wherever the camera is at that moment.
void CurveMover::BeginSequence()
{
    if (!NuvraEngine::Object::op_Implicit(movedCamera))
    {
        NuvraEngine::Debug::LogError(NewString("CurveMover: there is no game camera to fly; the sequence does not start."));
        return;
    }
    GetUiServices().SetCameraSequenceFlag(true);
    GetUiServices().SetCameraSequenceSeenFlag(true);
    isRunning = true;
    startTime = NuvraEngine::Time::get_time();
    NuvraEngine::Transform* camera = movedCamera->get_transform();
    // Position and forward are read before the rig changes mode below, so the flight begins
    // exactly where the rig left the camera.
    startPosition = camera->get_position();
    startForward = camera->get_forward();
    if (resetPlayerOnStart)
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        // Without a registry or a player only this reset is skipped; the flight itself goes on.
        if (PlayerCharacter* player = registry != nullptr ? registry->GetPlayer() : nullptr)
        {
            player->Reinitialize();
            player->SetControlsLocked(true, true);
            player->CancelAction();
        }
    }
    if (hideHudOnStart)
        GetUiServices().HideHud(false);
    if (GameCamera* rig = Rig())
        rig->set_CameraMode(kRigSequenceMode);
    SetRigCursorMode(kCursorHidden);
    CentreVirtualCursor();
    // The fade is started here together with the flight, so fadeDelay counts from the sequence's
    // start and not from the camera's arrival.
    if (fadeOnEnd)
        StartCoroutine(FadeAfterDelay());
}

Nuvra::Vorpex::ManagedEnumerator CurveMover::FadeAfterDelay()
{
    co_yield NuvraEngine::WaitForSeconds::New(fadeDelay);
    GetUiServices().FadeScreenTimed(true, kFadeRate);
}

// Reached from EvaluatePosition on arrival or from outside to cut the flight short. The UI flag is
// cleared in either case, while the isRunning test lets the remaining steps happen once per
// flight.
void CurveMover::EndSequence()
{
    GetUiServices().SetCameraSequenceFlag(false);
    if (!isRunning)
        return;
    isRunning = false;
    // Without finishOnEnd the rig is left in its sequence mode, so the camera is not handed back
    // by this call.
    if (finishOnEnd)
        Finish();
    CentreVirtualCursor();
    SetRigCursorMode(kCursorRestore);
}

// Can be called directly, without EndSequence, which is why it clears the sequence flag itself. It
// does not touch isRunning or the cursor mode.
void CurveMover::Finish()
{
    if (GameCamera* rig = Rig())
        rig->set_CameraMode(kRigFollowMode);
    GetUiServices().SetCameraSequenceFlag(false);
    GetRunServices().AdvanceStage();
    NuvraEngine::Object::Destroy(get_gameObject());
}

void CurveMover::CentreVirtualCursor()
{
    if (InputController* input = InputController::get_Instance())
        input->CenterCursorForGamepad();
}

// Does nothing when the rig or its cursor controller is absent, so a sequence can start and end
// without either.
void CurveMover::SetRigCursorMode(int32_t mode)
{
    GameCamera* rig = Rig();
    if (rig != nullptr && NuvraEngine::Object::op_Implicit(rig->cursorController))
        rig->cursorController->SetCursorMode(mode);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CurveWaypoint, "Game", "CurveWaypoint", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(node, kFieldPublic)
    VORPEX_FIELD(isStartMarker, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CurveMover, "Game", "CurveMover", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(lookTargetGizmoColor, kFieldPublic)
    VORPEX_FIELD(waypointGizmoColor, kFieldPublic)
    VORPEX_FIELD(startMarkerGizmoColor, kFieldPublic)
    VORPEX_FIELD(holdAtEnd, kFieldPublic)
    VORPEX_FIELD(resetPlayerOnStart, kFieldPublic)
    VORPEX_FIELD(hideHudOnStart, kFieldPublic)
    VORPEX_FIELD(finishOnEnd, kFieldPublic)
    VORPEX_FIELD(lookTarget, kFieldPublic)
    VORPEX_FIELD(smoothLook, kFieldPublic)
    VORPEX_FIELD(lookTime, kFieldPublic)
    VORPEX_FIELD(lookCurveSpeed, kFieldPublic)
    VORPEX_FIELD(lookCurve, kFieldPublic)
    VORPEX_FIELD(fadeOnEnd, kFieldPublic)
    VORPEX_FIELD(fadeDelay, kFieldPublic)
    VORPEX_FIELD(easeOutMovement, kFieldPublic)
    VORPEX_FIELD(movementCurve, kFieldPublic)
    VORPEX_FIELD(waypoints, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(isRunning, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(movedCamera, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startPosition, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startForward, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(gizmoSegments, kFieldPublic)
    VORPEX_FIELD(previewTime, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(CaptureCameraValue)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(BeginSequence)
    VORPEX_METHOD(EndSequence)
    VORPEX_METHOD(Finish)
VORPEX_END_CLASS()
