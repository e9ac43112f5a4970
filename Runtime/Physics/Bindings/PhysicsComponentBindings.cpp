// Native bodies of NuvraEngine.Rigidbody, Collider, BoxCollider,
// SphereCollider, CapsuleCollider and CharacterController. Each fetches the
// native component first: a null or destroyed receiver raises
// NullReferenceException with an empty message before anything runs.

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/Bindings/PhysicsBindings.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Physics/Physics.h"

namespace Nuvra
{
namespace
{
using NuvraEngine::Bounds;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

// The AsEngine overloads below view managed memory as engine memory in place, and the Collider
// raycast does the same with its ray, so the build stops if a pair differs in size. Only sizes are
// compared: reordering the fields of one type would pass here and still swap components.
static_assert(sizeof(Vector3) == sizeof(Vector3f) && sizeof(Quaternion) == sizeof(Quaternionf) &&
              sizeof(NuvraEngine::Ray) == sizeof(Ray));
// Returns a reference into the caller's own struct, not a copy. That is how the getters answer:
// assigning to AsEngine(value) stores straight into the script's variable. Setters use the same
// view to hand the script's vector on without building a second one.
Vector3f& AsEngine(Vector3& v) { return reinterpret_cast<Vector3f&>(v); }
Quaternionf& AsEngine(Quaternion& q) { return reinterpret_cast<Quaternionf&>(q); }

// Every body in this file goes through here for its receiver. The caller picks T, and nothing here
// checks it against the managed parameter type, so T has to be the engine class that matches the
// managed class the function is registered under.
template <class T>
T& Native(ScriptingObjectPtr self)
{
    return NativeReceiver<T>(self);
}

// --- Rigidbody ---------------------------------------------------------------

using ManagedBody = NuvraEngine::Rigidbody;

// Vectors come back through a reference parameter instead of a return value. The left side merely
// forms a reference, so if the receiver lookup raises, the script's variable keeps its old
// contents.
void Rigidbody_INTERNAL_get_velocity(ManagedBody* self, Vector3& value) { AsEngine(value) = Native<Rigidbody>(self).GetVelocity(); }
void Rigidbody_INTERNAL_set_velocity(ManagedBody* self, Vector3& value) { Native<Rigidbody>(self).SetVelocity(AsEngine(value)); }
void Rigidbody_INTERNAL_set_angularVelocity(ManagedBody* self, Vector3& value)
{
    Native<Rigidbody>(self).SetAngularVelocity(AsEngine(value));
}
void Rigidbody_set_drag(ManagedBody* self, float value) { Native<Rigidbody>(self).SetDrag(value); }
void Rigidbody_set_angularDrag(ManagedBody* self, float value) { Native<Rigidbody>(self).SetAngularDrag(value); }
float Rigidbody_get_mass(ManagedBody* self) { return Native<Rigidbody>(self).GetMass(); }
void Rigidbody_set_useGravity(ManagedBody* self, bool value) { Native<Rigidbody>(self).SetUseGravity(value); }
bool Rigidbody_get_isKinematic(ManagedBody* self) { return Native<Rigidbody>(self).GetIsKinematic(); }
void Rigidbody_set_isKinematic(ManagedBody* self, bool value) { Native<Rigidbody>(self).SetIsKinematic(value); }
// The managed enum is passed on by number, with no table and no range check. The managed constants
// therefore have to carry the same numbers the engine's SetConstraints expects; renumbering one
// side alone would silently change what a script asks for.
void Rigidbody_set_constraints(ManagedBody* self, NuvraEngine::RigidbodyConstraints value)
{
    Native<Rigidbody>(self).SetConstraints(static_cast<int32_t>(value));
}
// As with the constraints, the number itself is the contract between the managed enum and the
// engine's mode.
void Rigidbody_set_collisionDetectionMode(ManagedBody* self, NuvraEngine::CollisionDetectionMode value)
{
    Native<Rigidbody>(self).SetCollisionDetectionMode(static_cast<int32_t>(value));
}
// The force is read in place from the script's vector, while the mode crosses as a plain 32-bit
// number that AddForce has to interpret with the same numbering.
void Rigidbody_INTERNAL_CALL_AddForce(ManagedBody* self, Vector3& force, NuvraEngine::ForceMode mode)
{
    Native<Rigidbody>(self).AddForce(AsEngine(force), static_cast<int32_t>(mode));
}
// Only the position needs the in-place view. The force, radius and upwards modifier are plain
// floats and go through in the same order, unscaled and unchecked, so any handling of a zero or
// negative radius is up to the engine's body.
void Rigidbody_INTERNAL_CALL_AddExplosionForce(ManagedBody* self, float force, Vector3& position, float radius,
                                               float upwardsModifier, NuvraEngine::ForceMode mode)
{
    Native<Rigidbody>(self).AddExplosionForce(force, AsEngine(position), radius, upwardsModifier,
                                              static_cast<int32_t>(mode));
}
// The argument type selects the Quaternion overload of AsEngine, so four components are written
// back in place, again only after the receiver has been found.
void Rigidbody_INTERNAL_get_rotation(ManagedBody* self, Quaternion& value) { AsEngine(value) = Native<Rigidbody>(self).GetRotation(); }
void Rigidbody_INTERNAL_CALL_MovePosition(ManagedBody* self, Vector3& position)
{
    Native<Rigidbody>(self).MovePosition(AsEngine(position));
}
void Rigidbody_INTERNAL_CALL_MoveRotation(ManagedBody* self, Quaternion& rotation)
{
    Native<Rigidbody>(self).MoveRotation(AsEngine(rotation));
}
bool Rigidbody_INTERNAL_CALL_IsSleeping(ManagedBody* self) { return Native<Rigidbody>(self).IsSleeping(); }

// --- Collider ------------------------------------------------------------------

using ManagedCollider = NuvraEngine::Collider;

bool Collider_get_enabled(ManagedCollider* self) { return Native<Collider>(self).GetEnabled(); }
void Collider_set_enabled(ManagedCollider* self, bool value) { Native<Collider>(self).SetEnabled(value); }
// The engine's body pointer is turned into its managed object before it goes back to the script.
// The cast down to ManagedBody is unchecked and relies on a Rigidbody's wrapper being of that
// managed class. The pointer is not tested here, so a null one is left to
// GetOrCreateScriptingWrapper.
ManagedBody* Collider_get_attachedRigidbody(ManagedCollider* self)
{
    return static_cast<ManagedBody*>(GetOrCreateScriptingWrapper(Native<Collider>(self).GetRigidbody()));
}
bool Collider_get_isTrigger(ManagedCollider* self) { return Native<Collider>(self).GetIsTrigger(); }
void Collider_set_isTrigger(ManagedCollider* self, bool value) { Native<Collider>(self).SetIsTrigger(value); }
// Bounds has no AsEngine overload and no size check above, so centre and extent are copied
// component by component. This body keeps working even if the two box types are laid out
// differently.
void Collider_INTERNAL_get_bounds(ManagedCollider* self, Bounds& value)
{
    // A local copy of the box, which keeps the two references below valid until the function ends.
    const AABB bounds = Native<Collider>(self).GetBounds();
    const Vector3f& centre = bounds.m_Center;
    const Vector3f& extent = bounds.m_Extent;
    value.m_Center = Vector3(centre.x, centre.y, centre.z);
    // The extent is carried over as it is, with no conversion to or from a full size; both types
    // have to mean the same by it.
    value.m_Extent = Vector3(extent.x, extent.y, extent.z);
}
// Casts against this one collider rather than the scene, so neither the physics manager nor a
// layer mask is involved. Unlike the scene queries, the ray is passed as given: its direction is
// not tested for zero length or normalised here.
bool Collider_INTERNAL_CALL_Internal_Raycast(ManagedCollider* self, NuvraEngine::Ray& ray, NuvraEngine::RaycastHit& hit,
                                             float maxDistance)
{
    const Collider& collider = Native<Collider>(self);
    // Cleared before the cast so that a miss can't leave a collider from an earlier hit in the
    // script's record. On a miss the other fields keep their previous contents, so they mean
    // something only when the call returns true. It comes after the receiver lookup, so a raised
    // exception leaves the record untouched.
    hit.m_Collider = nullptr;
    // Inside this namespace the plain name is the engine's record; the managed one is always
    // written with its NuvraEngine prefix. The cast fills this local, and the script's record is
    // written only after a hit.
    RaycastHit native;
    if (!collider.Raycast(reinterpret_cast<const Ray&>(ray), native, maxDistance))
        return false;
    // The very object the call was made on.
    WriteScriptRaycastHit(native, self, hit);
    return true;
}

// --- Shapes ----------------------------------------------------------------------

void BoxCollider_INTERNAL_get_center(NuvraEngine::BoxCollider* self, Vector3& value)
{
    AsEngine(value) = Native<BoxCollider>(self).GetCenter();
}
void BoxCollider_INTERNAL_set_center(NuvraEngine::BoxCollider* self, Vector3& value)
{
    Native<BoxCollider>(self).SetCenter(AsEngine(value));
}
void BoxCollider_INTERNAL_get_size(NuvraEngine::BoxCollider* self, Vector3& value)
{
    AsEngine(value) = Native<BoxCollider>(self).GetSize();
}
void BoxCollider_INTERNAL_set_size(NuvraEngine::BoxCollider* self, Vector3& value)
{
    Native<BoxCollider>(self).SetSize(AsEngine(value));
}
void SphereCollider_INTERNAL_get_center(NuvraEngine::SphereCollider* self, Vector3& value)
{
    AsEngine(value) = Native<SphereCollider>(self).GetCenter();
}
float SphereCollider_get_radius(NuvraEngine::SphereCollider* self) { return Native<SphereCollider>(self).GetRadius(); }
void SphereCollider_set_radius(NuvraEngine::SphereCollider* self, float value)
{
    Native<SphereCollider>(self).SetRadius(value);
}
float CapsuleCollider_get_radius(NuvraEngine::CapsuleCollider* self) { return Native<CapsuleCollider>(self).GetRadius(); }
void CapsuleCollider_set_radius(NuvraEngine::CapsuleCollider* self, float value)
{
    Native<CapsuleCollider>(self).SetRadius(value);
}
void CapsuleCollider_set_height(NuvraEngine::CapsuleCollider* self, float value)
{
    Native<CapsuleCollider>(self).SetHeight(value);
}

// --- CharacterController ---------------------------------------------------------

using ManagedController = NuvraEngine::CharacterController;

// The speed is read in place, and the engine's yes or no goes back unchanged.
bool CharacterController_INTERNAL_CALL_SimpleMove(ManagedController* self, Vector3& speed)
{
    return Native<CharacterController>(self).SimpleMove(AsEngine(speed));
}
// Here the enum travels the other way: the engine's number becomes the managed flags by a bare
// cast. The bits must therefore agree on both sides, or scripts would test for the wrong kind of
// contact.
NuvraEngine::ControllerCollisionFlags CharacterController_INTERNAL_CALL_Move(ManagedController* self, Vector3& motion)
{
    return static_cast<NuvraEngine::ControllerCollisionFlags>(Native<CharacterController>(self).Move(AsEngine(motion)));
}
void CharacterController_INTERNAL_get_velocity(ManagedController* self, Vector3& value)
{
    AsEngine(value) = Native<CharacterController>(self).GetVelocity();
}
float CharacterController_get_radius(ManagedController* self) { return Native<CharacterController>(self).GetRadius(); }
float CharacterController_get_height(ManagedController* self) { return Native<CharacterController>(self).GetHeight(); }
} // namespace

// Each entry pairs the full managed name, namespace and class before the double colon and method
// after it, with the body that serves it. Nothing in the list ties the text to the function beside
// it, so a renamed managed method or a swapped pair has to be caught by hand. The bodies have
// internal linkage, so this list must stay in the same file as they do.
void RegisterRigidbodyBindings()
{
    RegisterInternalCall("NuvraEngine.Rigidbody::INTERNAL_get_velocity", &Rigidbody_INTERNAL_get_velocity);
    RegisterInternalCall("NuvraEngine.Rigidbody::INTERNAL_set_velocity", &Rigidbody_INTERNAL_set_velocity);
    RegisterInternalCall("NuvraEngine.Rigidbody::INTERNAL_set_angularVelocity", &Rigidbody_INTERNAL_set_angularVelocity);
    RegisterInternalCall("NuvraEngine.Rigidbody::set_drag", &Rigidbody_set_drag);
    RegisterInternalCall("NuvraEngine.Rigidbody::set_angularDrag", &Rigidbody_set_angularDrag);
    RegisterInternalCall("NuvraEngine.Rigidbody::get_mass", &Rigidbody_get_mass);
    RegisterInternalCall("NuvraEngine.Rigidbody::set_useGravity", &Rigidbody_set_useGravity);
    RegisterInternalCall("NuvraEngine.Rigidbody::get_isKinematic", &Rigidbody_get_isKinematic);
    RegisterInternalCall("NuvraEngine.Rigidbody::set_isKinematic", &Rigidbody_set_isKinematic);
    RegisterInternalCall("NuvraEngine.Rigidbody::set_constraints", &Rigidbody_set_constraints);
    RegisterInternalCall("NuvraEngine.Rigidbody::set_collisionDetectionMode", &Rigidbody_set_collisionDetectionMode);
    RegisterInternalCall("NuvraEngine.Rigidbody::INTERNAL_CALL_AddForce", &Rigidbody_INTERNAL_CALL_AddForce);
    RegisterInternalCall("NuvraEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce",
                         &Rigidbody_INTERNAL_CALL_AddExplosionForce);
    RegisterInternalCall("NuvraEngine.Rigidbody::INTERNAL_get_rotation", &Rigidbody_INTERNAL_get_rotation);
    RegisterInternalCall("NuvraEngine.Rigidbody::INTERNAL_CALL_MovePosition", &Rigidbody_INTERNAL_CALL_MovePosition);
    RegisterInternalCall("NuvraEngine.Rigidbody::INTERNAL_CALL_MoveRotation", &Rigidbody_INTERNAL_CALL_MoveRotation);
    RegisterInternalCall("NuvraEngine.Rigidbody::INTERNAL_CALL_IsSleeping", &Rigidbody_INTERNAL_CALL_IsSleeping);
}

// These bodies fetch the receiver as the base Collider, so they use nothing specific to a box,
// sphere or capsule. The shape accessors are registered separately under their own class names.
void RegisterColliderBindings()
{
    RegisterInternalCall("NuvraEngine.Collider::get_enabled", &Collider_get_enabled);
    RegisterInternalCall("NuvraEngine.Collider::set_enabled", &Collider_set_enabled);
    RegisterInternalCall("NuvraEngine.Collider::get_attachedRigidbody", &Collider_get_attachedRigidbody);
    RegisterInternalCall("NuvraEngine.Collider::get_isTrigger", &Collider_get_isTrigger);
    RegisterInternalCall("NuvraEngine.Collider::set_isTrigger", &Collider_set_isTrigger);
    RegisterInternalCall("NuvraEngine.Collider::INTERNAL_get_bounds", &Collider_INTERNAL_get_bounds);
    RegisterInternalCall("NuvraEngine.Collider::INTERNAL_CALL_Internal_Raycast", &Collider_INTERNAL_CALL_Internal_Raycast);
}

// Centre and size both travel as vectors, hence the reference-parameter form for all four entries.
void RegisterBoxColliderBindings()
{
    RegisterInternalCall("NuvraEngine.BoxCollider::INTERNAL_get_center", &BoxCollider_INTERNAL_get_center);
    RegisterInternalCall("NuvraEngine.BoxCollider::INTERNAL_set_center", &BoxCollider_INTERNAL_set_center);
    RegisterInternalCall("NuvraEngine.BoxCollider::INTERNAL_get_size", &BoxCollider_INTERNAL_get_size);
    RegisterInternalCall("NuvraEngine.BoxCollider::INTERNAL_set_size", &BoxCollider_INTERNAL_set_size);
}

// The centre is a vector and uses a reference parameter; the radius is a float and is returned or
// passed directly.
void RegisterSphereColliderBindings()
{
    RegisterInternalCall("NuvraEngine.SphereCollider::INTERNAL_get_center", &SphereCollider_INTERNAL_get_center);
    RegisterInternalCall("NuvraEngine.SphereCollider::get_radius", &SphereCollider_get_radius);
    RegisterInternalCall("NuvraEngine.SphereCollider::set_radius", &SphereCollider_set_radius);
}

// Radius and height are handed to the engine one at a time and unchecked, so any relation between
// the two is not enforced at this level.
void RegisterCapsuleColliderBindings()
{
    RegisterInternalCall("NuvraEngine.CapsuleCollider::get_radius", &CapsuleCollider_get_radius);
    RegisterInternalCall("NuvraEngine.CapsuleCollider::set_radius", &CapsuleCollider_set_radius);
    RegisterInternalCall("NuvraEngine.CapsuleCollider::set_height", &CapsuleCollider_set_height);
}

// Adding a controller native takes two edits: the body above and its entry here.
// RegisterPhysicsBindings already calls this function, so nothing further is needed there.
void RegisterCharacterControllerBindings()
{
    RegisterInternalCall("NuvraEngine.CharacterController::INTERNAL_CALL_SimpleMove",
                         &CharacterController_INTERNAL_CALL_SimpleMove);
    RegisterInternalCall("NuvraEngine.CharacterController::INTERNAL_CALL_Move", &CharacterController_INTERNAL_CALL_Move);
    RegisterInternalCall("NuvraEngine.CharacterController::INTERNAL_get_velocity",
                         &CharacterController_INTERNAL_get_velocity);
    RegisterInternalCall("NuvraEngine.CharacterController::get_radius", &CharacterController_get_radius);
    RegisterInternalCall("NuvraEngine.CharacterController::get_height", &CharacterController_get_height);
}
} // namespace Nuvra
