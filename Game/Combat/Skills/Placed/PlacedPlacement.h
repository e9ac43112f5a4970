#pragma once
// How every skill puts an object into the room: the clone of a prefab,
// checked to be a game object (at the cast's aim point, aim point 0 of the
// input's list, for the placing skills); the component the skill hands
// itself to, required on it. Placed, launched and area skills all clone
// through Place, so a bad prefab fails each of them the same way.
//
//   GameObject* placed = PlaceAtAim(skill, prefab, Quaternion::get_identity());
//   TimedZone* zone = RequireComponent<TimedZone>(placed);

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Obj.h"

#include <cstdint>

namespace Game
{
class LeveledUpgrade;

// Aim point 0 of the casting skill's input (a null input or an empty list
// raises the managed exception).
NuvraEngine::Vector3 AimPoint(LeveledUpgrade* skill);

// A clone of the prefab at the point: an unset prefab raises
// NullReferenceException and a clone that is no game object
// InvalidCastException (that clone is destroyed first).
NuvraEngine::GameObject* Place(NuvraEngine::GameObject* prefab, NuvraEngine::Vector3 at,
                               NuvraEngine::Quaternion rotation);
NuvraEngine::GameObject* PlaceAtAim(LeveledUpgrade* skill, NuvraEngine::GameObject* prefab,
                                    NuvraEngine::Quaternion rotation);

// Destroys the placed object and raises NullReferenceException: a clone
// without the component its skill configures is never left in the room.
[[noreturn]] void RejectPlaced(NuvraEngine::GameObject* placed);

template <class T>
T* RequireComponent(NuvraEngine::GameObject* placed)
{
    T* component = placed->GetComponent<T>();
    if (!NuvraEngine::Object::op_Implicit(component))
        RejectPlaced(placed);
    return component;
}
} // namespace Game
