#pragma once
// QuadraticPathMover: flies its object along a quadratic Bezier curve from
// a start point over a control point to a transform whose position is read
// every frame, so a moving end bends the rest of the flight toward it. On
// arrival it can notify an object, snap back to its start or destroy the
// object.
//
//   mover->waitForBegin = true; mover->SetTarget(slotIcon); mover->RecordStart(); mover->Begin();

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class GameObject;
class Transform;
}

namespace Game
{
class QuadraticPathMover : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(QuadraticPathMover, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update();
    void Begin();
    // startPoint = the current position.
    void RecordStart();
    void SetTarget(NuvraEngine::Transform* target) { endTarget = target; }
    void SetMessage(System::String* name, NuvraEngine::GameObject* target);
    void SendArrivalMessage();
    void ReturnToStart();

    NuvraEngine::Vector3 startPoint;
    NuvraEngine::Vector3 controlPoint;
    NuvraEngine::Transform* endTarget;
    float duration;
    // When set, gives controlPoint at start.
    NuvraEngine::Transform* controlTarget;
    float startTime;
    float rate;
    bool moving;
    bool waitForBegin;
    bool destroyOnArrival;
    bool returnOnArrival;
    bool notifyOnArrival;
    NuvraEngine::GameObject* messageTarget;
    System::String* messageName;
};
} // namespace Game
