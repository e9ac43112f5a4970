/*
 * Computes the position from the time since the flight began, so Update holds no running position.
 * Start prepares the rate and the control point; with waitForBegin set, Update then stays idle
 * until Begin restarts the clock. On arrival the message, the return and the removal are handled
 * in that order, each under its own flag.
 */
#include "Game/World/Movers/QuadraticPathMover.h"

#include "Game/World/Movers/FlightProgress.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Obj;
using NuvraEngine::Time;
using NuvraEngine::Vector3;

void QuadraticPathMover::Start()
{
    startTime = Time::get_time();
    rate = 1.0f / duration;
    // Sampled once, so later moves of controlTarget do not bend the curve. Without a
    // controlTarget, controlPoint keeps the value it was given.
    if (NuvraEngine::Object::op_Implicit(controlTarget))
        controlPoint = controlTarget->get_position();
}

void QuadraticPathMover::Begin()
{
    // The rate is not computed again here: the flight lasts as long as the duration that Start
    // saw. The flag matters only when waitForBegin is set.
    moving = true;
    startTime = Time::get_time();
}

void QuadraticPathMover::RecordStart() { startPoint = get_transform()->get_position(); }

void QuadraticPathMover::SetMessage(System::String* name, NuvraEngine::GameObject* target)
{
    // Setting a message also switches the notification on, so callers need not set the flag
    // themselves.
    notifyOnArrival = true;
    messageTarget = target;
    messageName = name;
}

// The receiver is required: a message nobody takes is a set-up error the
// engine logs.
void QuadraticPathMover::SendArrivalMessage() { Obj<NuvraEngine::GameObject>(messageTarget)->SendMessage(messageName); }

void QuadraticPathMover::ReturnToStart() { get_transform()->set_position(startPoint); }

void QuadraticPathMover::Update()
{
    if (waitForBegin && !moving)
        return;
    // A missing end raises NullReferenceException here, before anything
    // moves: the engine logs it and the frame's update ends.
    const Vector3 end = Obj<NuvraEngine::Transform>(endTarget)->get_position();
    const float x = FlightProgress(Time::get_time() - startTime, rate);
    const float rest = 1.0f - x;
    // Halfway the weights are 0.25, 0.5 and 0.25: from (0, 0, 0) over (0, 4, 0) to (4, 0, 0) the
    // object is then at (1, 2, 0). It passes near the control point, not through it, and at x = 1
    // lands exactly on the end.
    get_transform()->set_position(startPoint * (rest * rest) + controlPoint * (2.0f * x * rest) + end * (x * x));
    if (x < 1.0f)
        return;
    if (notifyOnArrival)
        SendArrivalMessage();
    if (returnOnArrival)
        ReturnToStart();
    // A surviving mover that waits for Begin goes idle again here, and another Begin repeats the
    // flight from startPoint.
    if (destroyOnArrival)
        NuvraEngine::Object::Destroy(get_gameObject());
    else
        moving = false;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::QuadraticPathMover, "Game", "QuadraticPathMover", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(startPoint, kFieldPublic)
    VORPEX_FIELD(controlPoint, kFieldPublic)
    VORPEX_FIELD(endTarget, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(controlTarget, kFieldPublic)
    VORPEX_FIELD(startTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rate, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(moving, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(waitForBegin, kFieldPublic)
    VORPEX_FIELD(destroyOnArrival, kFieldPublic)
    VORPEX_FIELD(returnOnArrival, kFieldPublic)
    VORPEX_FIELD(notifyOnArrival, kFieldPublic)
    VORPEX_FIELD(messageTarget, kFieldPublic)
    VORPEX_FIELD(messageName, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Begin)
    VORPEX_METHOD(RecordStart)
    VORPEX_METHOD(SetTarget)
    VORPEX_METHOD(SetMessage)
    VORPEX_METHOD(SendArrivalMessage)
    VORPEX_METHOD(ReturnToStart)
VORPEX_END_CLASS()
