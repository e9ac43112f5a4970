#include "Game/World/Behaviours/WaypointMover.h"

#include "Game/World/Behaviours/Waypoint.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

namespace
{
Vector3 PositionOf(Waypoint* waypoint)
{
    if (waypoint == nullptr || !NuvraEngine::Object::op_Implicit(waypoint->waypointObject))
        return Vector3::get_zero();
    return waypoint->waypointObject->get_transform()->get_position();
}

float WaitOf(Waypoint* waypoint) { return waypoint != nullptr ? waypoint->wait : 0.0f; }
} // namespace

int32_t WaypointMover::WaypointCount() { return waypoints != nullptr ? waypoints->GetLength() : 0; }

void WaypointMover::Start()
{
    cachedTransform = get_transform();
    active = activationMarker == kSwitchedByCode;
    startPosition = cachedTransform->get_position();
    stepReady = false;
    index = 0;
    if (WaypointCount() == 0)
        return;
    target = PositionOf((*waypoints)[0]);
    StartCoroutine(LegRoutine(WaitOf((*waypoints)[0])));
}

// The target moves on to a waypoint only after the wait that follows it:
// the first wait walks to waypoint 0, the second holds there, the third
// walks to waypoint 1, and the last waypoint stays the target at the end.
Nuvra::Vorpex::ManagedEnumerator WaypointMover::LegRoutine(float wait)
{
    co_yield NuvraEngine::WaitForSeconds::New(wait);
    const int32_t reached = index;
    ++index;
    stepReady = false;
    if (reached < WaypointCount())
        target = PositionOf((*waypoints)[reached]);
    if (index < WaypointCount())
        StartCoroutine(LegRoutine(WaitOf((*waypoints)[index])));
}

void WaypointMover::Update()
{
    if (WaypointCount() == 0)
        return;
    if (active)
    {
        index = std::min(index, WaypointCount() - 1);
        Move();
    }
    else if (cachedTransform->get_position() != startPosition)
    {
        ResetToStart();
    }
}

void WaypointMover::Move()
{
    const Vector3 position = cachedTransform->get_position();
    if (!stepReady)
    {
        const float distance = Vector3::Distance(position, target);
        const float wait = WaitOf((*waypoints)[index]);
        // A leg without time is walked in one frame; dividing by its wait
        // would make the step infinite and the position not a number.
        step = wait > 0.0f ? distance / wait * NuvraEngine::Time::get_deltaTime() : distance;
        stepReady = true;
    }
    cachedTransform->Translate(Vector3::Normalize(target - position) * step, NuvraEngine::Space::World);
}

void WaypointMover::set_Active(bool value)
{
    active = value;
    activationMarker = kSwitchedByCode;
}

void WaypointMover::SetFirstWaypoint(GameObject* waypointObject, float wait)
{
    // A mover without waypoints gets its first one here rather than a write
    // past the end of an empty list.
    if (WaypointCount() == 0)
        waypoints = Nuvra::Vorpex::NewArray<Waypoint*>(1);
    if ((*waypoints)[0] == nullptr)
        (*waypoints)[0] = Nuvra::Vorpex::New<Waypoint>();
    (*waypoints)[0]->waypointObject = waypointObject;
    (*waypoints)[0]->wait = wait;
    active = true;
    activationMarker = kSwitchedByCode;
}

void WaypointMover::ResetToStart()
{
    cachedTransform->set_position(startPosition);
    StopAllCoroutines();
    index = 0;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::Waypoint, "Game", "Waypoint", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(waypointObject, kFieldPublic)
    VORPEX_FIELD(wait, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::WaypointMover, "Game", "WaypointMover", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(waypoints, kFieldPublic)
    VORPEX_FIELD(active, kFieldPublic)
    VORPEX_FIELD(activationMarker, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(step, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(index, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stepReady, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(target, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(startPosition, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(get_Active)
    VORPEX_METHOD(set_Active)
    VORPEX_METHOD(SetFirstWaypoint)
    VORPEX_METHOD(ResetToStart)
VORPEX_END_CLASS()
