#pragma once
// WaypointMover: walks its object along a list of waypoints once code has
// switched it on before its start; otherwise it holds the object at its
// start position, also when a parent carries it away. Each leg is walked
// at the speed that covers it in the leg's wait, worked out once per leg.
//
//   mover->SetFirstWaypoint(door, 1.5f);   // before Start: walk to the door in 1.5 s

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Transform;
}

namespace Game
{
class Waypoint;

class WaypointMover : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(WaypointMover, NuvraEngine::ScriptBehaviour)
public:
    // What a switch made by code leaves in activationMarker; a serialized
    // `active` without it does not count.
    static constexpr int32_t kSwitchedByCode = 42;

    void Start();
    void Update();
    bool get_Active() { return active; }
    void set_Active(bool value);
    void SetFirstWaypoint(NuvraEngine::GameObject* waypointObject, float wait);
    void ResetToStart();
    Nuvra::Vorpex::ManagedEnumerator LegRoutine(float wait);

    System::ArrayOf<Waypoint*>* waypoints;
    bool active;
    int32_t activationMarker;
    float step;
    int32_t index;
    bool stepReady;
    NuvraEngine::Vector3 target;
    NuvraEngine::Transform* cachedTransform;
    NuvraEngine::Vector3 startPosition;

private:
    int32_t WaypointCount();
    void Move();
};
} // namespace Game
