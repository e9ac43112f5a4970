#pragma once
// CurveMover: a scripted camera flight placed in levels and cut-scene
// set-ups. BeginSequence takes the game camera from its rig (mode 3: the rig
// stops placing it) and flies it from where it is through the waypoint
// nodes along one Bézier curve over `duration` seconds of game time,
// turning it toward `lookTarget`; the path's end ends the sequence unless
// `holdAtEnd`. With `finishOnEnd` the end gives the camera back, moves the
// flow on to the next stage and removes the mover.
//
//   mover->waypoints = {start marker, node A, node B};   // a quadratic from the camera
//   mover->BeginSequence();
//   ...
//   mover->EndSequence();                                 // cuts the flight short
//
// A first waypoint flagged as start marker only marks the camera's own
// start; every other waypoint's node is a control point, read where it is
// at each evaluation.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class AnimationCurve;
class GameObject;
}

namespace Game
{
class CurveWaypoint : public System::Object
{
    VORPEX_CLASS(CurveWaypoint, System::Object)
public:
    NuvraEngine::GameObject* node;
    bool isStartMarker;
};

class CurveMover : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CurveMover, NuvraEngine::ScriptBehaviour)
public:
    // The path's end: t from this on counts as arrived.
    static constexpr float kEndT = 0.999f;

    void ManagedConstructor() override;
    void Start();
    // The rig's camera taken again as the one the mover moves, and the
    // preview back at its start (a sequence about to be set up anew).
    void CaptureCameraValue();
    void Update();

    void BeginSequence();
    void EndSequence();
    // The camera back to the rig, the flow on to the next stage, the mover gone.
    void Finish();
    NuvraEngine::Vector3 EvaluatePosition();
    void UpdateLook();
    // Running: game seconds since the start; idle: the preview time.
    float GetElapsed();
    float get_Duration() { return duration; }
    bool get_IsRunning() { return isRunning; }
    Nuvra::Vorpex::ManagedEnumerator FadeAfterDelay();

    NuvraEngine::Color lookTargetGizmoColor;
    NuvraEngine::Color waypointGizmoColor;
    NuvraEngine::Color startMarkerGizmoColor;
    bool holdAtEnd;
    bool resetPlayerOnStart;
    bool hideHudOnStart;
    bool finishOnEnd;
    NuvraEngine::GameObject* lookTarget;
    bool smoothLook;
    float lookTime;
    float lookCurveSpeed;
    NuvraEngine::AnimationCurve* lookCurve;
    bool fadeOnEnd;
    float fadeDelay;
    bool easeOutMovement;
    NuvraEngine::AnimationCurve* movementCurve;
    System::ArrayOf<CurveWaypoint*>* waypoints;
    float duration;
    bool isRunning;
    NuvraEngine::Component* movedCamera;
    float startTime;
    NuvraEngine::Vector3 startPosition;
    NuvraEngine::Vector3 startForward;
    int32_t gizmoSegments;
    float previewTime;

private:
    // The waypoint at the index; past the array's end raises
    // IndexOutOfRangeException.
    CurveWaypoint* WaypointAt(int32_t index);
    void CentreVirtualCursor();
    void SetRigCursorMode(int32_t mode);
};
} // namespace Game
