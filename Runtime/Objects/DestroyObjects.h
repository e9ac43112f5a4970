#pragma once
// Destroying objects from code: the removal test of a component against the
// required-component rules, immediate destruction with its refusals, and the
// destruction of a whole game object hierarchy through deletion batches
// (BatchDeleteObjects.h).
//
//   EngineString why;
//   if (!CanRemoveComponent(*rigidbody, &why)) ...  // "Can't remove Rigidbody because CharacterJoint depends on it"
//   DestroyObjectChecked(component, false);         // refusals are logged; nothing destroyed then
//   DestroyObjectChecked(gameObject, false);        // the game object and its whole subtree
//   DestroyObjectDelayed(bullet, 2.0f);             // the scripting Destroy
//
// Immediate destruction is refused while physics contact callbacks or
// animation events run (IsImmediateDestroyForbidden), while the game object
// is being activated or deactivated, and for the transform of a game object
// (destroy the game object instead). Main thread only.

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Component;
class GameObject;
class Object;

// Whether the component may leave its game object: not a Transform, and no
// other component requires its class unless another of its kind stays.
// The reason goes into error when given (empty on success).
bool CanRemoveComponent(Component& component, EngineString* error);
// Destroys the object at once unless refused; force skips the dependency test.
void DestroyObjectChecked(Object* object, bool force);
// Destroys the object (checked, not forced) after delay seconds through the
// delayed calls (mode 0x43: fixed and frame passes, and at their tear-down);
// nothing happens when the object is gone by then.
void DestroyObjectDelayed(Object* object, float delay);
// The same by instance ID, for callers whose object a script may have
// destroyed in the meantime: the pointer would be read after its free.
void DestroyObjectDelayedByInstanceID(int32_t instanceID, float delay);
// Destroys the game object with its whole subtree through deletion batches;
// a descendant that is being activated stays alive, detached as a root.
void DestroyGameObjectHierarchy(GameObject& root);
// Deletes the live objects of the IDs in batches of up to 256 (IDs that
// resolve to no live object give empty slots).
void DestroyObjectsByInstanceIDs(const int32_t* instanceIDs, size_t count);
} // namespace Nuvra
