/*
 * Places the object from the clock instead of adding steps, so the path does not depend on the
 * frame rate. Start fixes the start time and the rate; Update turns them into progress from 0 to
 * 1, evaluates the curve and requests the removal at 1.
 */
#include "Game/World/Movers/CubicPathMover.h"

#include "Game/World/Movers/FlightProgress.h"

#include "Platform/Vorpex/ClassRegistration.h"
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

void CubicPathMover::Start()
{
    startTime = Time::get_time();
    // Read once: a duration changed after Start has no effect on the flight.
    rate = 1.0f / duration;
}

void CubicPathMover::Update()
{
    // Missing ends raise NullReferenceException before anything moves.
    const Vector3 p0 = Obj<NuvraEngine::Transform>(startTarget)->get_position();
    const Vector3 p3 = Obj<NuvraEngine::Transform>(endTarget)->get_position();
    const float b = FlightProgress(Time::get_time() - startTime, rate);
    const float d = 1.0f - b;
    // The four weights add up to 1: halfway they are 0.125, 0.375, 0.375 and 0.125, and at b = 1
    // only p3 is left. Both control points are world positions, so they stay put when the ends
    // move.
    get_transform()->set_position(p0 * (d * d * d) + control1 * (3.0f * b * d * d) + control2 * (3.0f * b * b * d) +
                                  p3 * (b * b * b));
    if (b < 1.0f)
        return;
    if (destroyObject)
        NuvraEngine::Object::Destroy(get_gameObject());
    else
        NuvraEngine::Object::Destroy(this);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CubicPathMover, "Game", "CubicPathMover", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(startTarget, kFieldPublic)
    VORPEX_FIELD(control1, kFieldPublic)
    VORPEX_FIELD(control2, kFieldPublic)
    VORPEX_FIELD(endTarget, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(startTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rate, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(destroyObject, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
