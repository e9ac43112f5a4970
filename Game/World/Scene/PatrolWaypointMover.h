#pragma once
// PatrolWaypointMover: walks its object from waypoint to waypoint along its
// own forward axis, turning to face each next one, either round the list
// (loop) or back and forth along it. Waypoints are invisible markers: their
// renderers go off at start. A halted mover stays where the scene put it.
//
// (A second, different waypoint mover of the game, the one that walks
// timed legs, already holds the name WaypointMover.)
//
//   mover->speed = 2.0f; mover->loop = true;   // round and round

#include "Game/World/Scene/AttractorRelay.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class PatrolWaypointMover : public AttractorRelay
{
    VORPEX_CLASS(PatrolWaypointMover, AttractorRelay)
public:
    using WaypointList = System::Collections::Generic::List<NuvraEngine::GameObject*>;
    // How close the mover comes before it counts a waypoint as reached.
    static constexpr float kArrivalDistance = 0.1f;

    void ManagedConstructor() override;
    void Awake() override { AttractorRelay::Awake(); }
    void Start() override;
    void Update() override;
    void AdvanceLoop();
    void AdvancePingPong();

    // Serialized, in this order.
    float speed;
    WaypointList* waypoints;
    bool halted;
    bool loop;
    // Runtime.
    int32_t index;
    int32_t lastIndex;
    float distance;
    bool running;
    bool forward;

private:
    void Face(int32_t waypoint);
};
} // namespace Game
