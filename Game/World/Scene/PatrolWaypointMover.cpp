/*
 * Start hides the markers and puts the mover on the first waypoint facing the second; Update then
 * steps it forward, and on arrival snaps it to the waypoint, chooses the next index and turns it.
 * index is the waypoint being walked to and lastIndex the end of the list. running keeps Update
 * away from a list that is too short. The heading is set only at the start and on arrival, so the
 * path between two waypoints is straight.
 */
#include "Game/World/Scene/PatrolWaypointMover.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
// A patrol needs somewhere to go from its first point.
constexpr int32_t kMinimumWaypoints = 2;
} // namespace

// Start never sets forward, so the first leg of a back and forth patrol relies on the value given
// here.
void PatrolWaypointMover::ManagedConstructor()
{
    AttractorRelay::ManagedConstructor();
    running = true;
    forward = true;
}

void PatrolWaypointMover::Start()
{
    AttractorRelay::Start();
    const int32_t count = waypoints != nullptr ? waypoints->GetCount() : 0;
    for (int32_t position = 0; position < count; ++position)
    {
        // Empty slots and markers without a renderer are passed over while hiding.
        if (GameObject* waypoint = (*waypoints)[position]; Obj<GameObject>(waypoint))
        {
            if (NuvraEngine::Renderer* renderer = waypoint->GetComponent<NuvraEngine::Renderer>())
                renderer->set_enabled(false);
        }
    }
    // The mover is placed on waypoint 0, so the first one to walk to is 1.
    index = 1;
    lastIndex = count - 1;
    if (count < kMinimumWaypoints)
    {
        // Nothing to walk between: say which object it is and stay put.
        const std::string line = std::string("Patrol waypoint mover needs at least two waypoints: ") +
                                 Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name()).c_str();
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(line.c_str()));
        running = false;
        return;
    }
    // Tested after the list check, so a halted mover with too few waypoints still reports the
    // error. Its markers are hidden by now, but its position and heading are untouched.
    if (halted)
        return;
    get_transform()->set_position(Obj<GameObject>((*waypoints)[0])->get_transform()->get_position());
    Face(1);
    running = true;
}

void PatrolWaypointMover::Update()
{
    AttractorRelay::Update();
    if (!running || halted)
        return;
    NuvraEngine::Transform* own = get_transform();
    own->Translate(NuvraEngine::Vector3(0.0f, 0.0f, speed * NuvraEngine::Time::get_deltaTime()));
    NuvraEngine::Transform* target = Obj<GameObject>((*waypoints)[index])->get_transform();
    distance = NuvraEngine::Vector3::Distance(own->get_position(), target->get_position());
    // The arrival band reaches 0.1 to each side of the waypoint, so a frame's step should stay
    // below 0.2 to land in it: speed 2 with a 0.05 s frame steps 0.1.
    if (distance > kArrivalDistance)
        return;
    // Snapping removes the remaining distance, so errors do not add up over many legs and the next
    // heading is taken from the exact point.
    own->set_position(target->get_position());
    if (loop)
        AdvanceLoop();
    else
        AdvancePingPong();
    Face(index);
}

// With three waypoints lastIndex is 2, and the index runs 1, 2, 0, 1.
void PatrolWaypointMover::AdvanceLoop() { index = index >= lastIndex ? 0 : index + 1; }

// The direction is settled before the step, so the ends are not visited twice: with lastIndex 2
// the index runs 1, 2, 1, 0, 1. With a single waypoint both tests would hold and the step would
// leave the list, which is why Start demands two.
void PatrolWaypointMover::AdvancePingPong()
{
    if (index >= lastIndex)
        forward = false;
    if (index == 0)
        forward = true;
    index += forward ? 1 : -1;
}

void PatrolWaypointMover::Face(int32_t waypoint)
{
    get_transform()->LookAt(Obj<GameObject>((*waypoints)[waypoint])->get_transform());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PatrolWaypointMover, "Game", "PatrolWaypointMover", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(speed, kFieldPublic)
    VORPEX_FIELD(waypoints, kFieldPublic)
    VORPEX_FIELD(halted, kFieldPublic)
    VORPEX_FIELD(loop, kFieldPublic)
    VORPEX_FIELD(index, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(distance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(running, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(forward, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(AdvanceLoop)
    VORPEX_METHOD(AdvancePingPong)
VORPEX_END_CLASS()
