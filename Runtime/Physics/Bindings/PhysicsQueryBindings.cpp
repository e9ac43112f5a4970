// Native bodies of NuvraEngine.Physics: the scene queries and the layer
// matrix. Directions not longer than 1e-5 query nothing; the others reach
// the manager as unit vectors. Without a physics manager nothing is hit.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/Bindings/PhysicsBindings.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cmath>

namespace Nuvra
{
namespace
{
using NuvraEngine::QueryTriggerInteraction;
using NuvraEngine::Vector3;
using ManagedHit = NuvraEngine::RaycastHit;

// Compared with the length itself, not its square. It also keeps the division in UnitDirection
// away from zero: (0.000001, 0, 0) has length 1e-6 and is refused.
constexpr float kZeroDirectionLength = 1e-5f;

// The two records match in size although their collider fields differ in kind: the native one
// points to an engine collider, the managed one to its script object. That is why hits are still
// written field by field and not copied as a block.
static_assert(sizeof(ManagedHit) == sizeof(RaycastHit), "the managed hit is the native record's memory");

// Makes a copy, since the vectors are only inputs here. The component bindings have a function of
// the same name that returns a reference instead; both are local to their files.
Vector3f AsEngine(const Vector3& v) { return Vector3f(v.x, v.y, v.z); }

// The unit direction; false for one not longer than the zero length.
bool UnitDirection(const Vector3& direction, Vector3f& unit)
{
    // For (0, 3, 4) the length is 5 and the unit direction (0, 0.6, 0.8).
    const Vector3f value = AsEngine(direction);
    const float length = std::sqrt(value.x * value.x + value.y * value.y + value.z * value.z);
    // Written as a negated comparison so that a NaN length is refused too: every comparison with
    // NaN is false, and a plain "less or equal" test would let it through.
    if (!(length > kZeroDirectionLength))
        return false;
    // Set only on success. Callers return before reading it otherwise.
    unit = value / length;
    return true;
}

// Keeps the bit pattern: a script's mask of -1 becomes 0xFFFFFFFF, with every layer bit set.
uint32_t Mask(int32_t layerMask) { return static_cast<uint32_t>(layerMask); }
int32_t Mode(QueryTriggerInteraction mode) { return static_cast<int32_t>(mode); }

// Scripts must receive the managed object, never the engine pointer. The downcast is unchecked and
// relies on a collider's wrapper deriving from the managed Collider.
NuvraEngine::Collider* WrapperOf(Collider* collider)
{
    return static_cast<NuvraEngine::Collider*>(GetOrCreateScriptingWrapper(collider));
}

// For scene queries, where the collider is known only from the hit. The raycast on a single
// collider skips this step and passes its own receiver.
void WriteHit(const RaycastHit& native, ManagedHit& hit)
{
    WriteScriptRaycastHit(native, WrapperOf(native.m_Collider), hit);
}

// Turns a hit list into a managed array in the same order. A null list and an empty one both give
// an array of length 0, so scripts can loop over the result without a null test.
System::ArrayOf<ManagedHit>* NewHitArray(const dynamic_array<RaycastHit>* hits)
{
    const int32_t count = hits != nullptr ? static_cast<int32_t>(hits->size()) : 0;
    System::ArrayOf<ManagedHit>* array = Vorpex::NewArray<ManagedHit>(count);
    // Each element is filled in place. WriteHit may create a wrapper while the source list is
    // still being read, so that creation must not alter the list.
    for (int32_t i = 0; i < count; ++i)
        WriteHit((*hits)[i], (*array)[i]);
    return array;
}

bool Physics_INTERNAL_CALL_Internal_Raycast(Vector3& origin, Vector3& direction, ManagedHit& hit, float maxDistance,
                                            int32_t layerMask, QueryTriggerInteraction mode)
{
    // Done before any test, so a refused direction, an absent manager and a plain miss all leave
    // the record without a collider. Its other fields are left as they were.
    hit.m_Collider = nullptr;
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // The direction is normalised first and the manager is checked before it is used. The maximum
    // distance is then measured along a unit vector, so the length of the script's direction
    // doesn't stretch the ray.
    if (!UnitDirection(direction, unit) || manager == nullptr)
        return false;
    RaycastHit native;
    if (!manager->Raycast(AsEngine(origin), unit, maxDistance, Mask(layerMask), Mode(mode), native))
        return false;
    WriteHit(native, hit);
    return true;
}

// The yes-or-no form: no hit record is filled and no wrapper is created, which makes it the
// lighter call when a script needs no details.
bool Physics_INTERNAL_CALL_Internal_RaycastTest(Vector3& origin, Vector3& direction, float maxDistance,
                                                int32_t layerMask, QueryTriggerInteraction mode)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!UnitDirection(direction, unit) || manager == nullptr)
        return false;
    return manager->RaycastTest(AsEngine(origin), unit, maxDistance, Mask(layerMask), Mode(mode));
}

System::ArrayOf<ManagedHit>* Physics_INTERNAL_CALL_RaycastAll(Vector3& origin, Vector3& direction, float maxDistance,
                                                              int32_t layerMask, QueryTriggerInteraction mode)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!UnitDirection(direction, unit) || manager == nullptr)
        return NewHitArray(nullptr);
    // The manager returns a reference to its list, and the conversion finishes before this
    // function returns, so the script's array keeps no link to it.
    return NewHitArray(&manager->RaycastAll(AsEngine(origin), unit, maxDistance, Mask(layerMask), Mode(mode)));
}

// Same sequence as the single raycast. The two end points and the radius are passed as given; only
// the direction is normalised.
bool Physics_INTERNAL_CALL_Internal_CapsuleCast(Vector3& point1, Vector3& point2, float radius, Vector3& direction,
                                                ManagedHit& hit, float maxDistance, int32_t layerMask,
                                                QueryTriggerInteraction mode)
{
    hit.m_Collider = nullptr;
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!UnitDirection(direction, unit) || manager == nullptr)
        return false;
    RaycastHit native;
    if (!manager->CapsuleCast(AsEngine(point1), AsEngine(point2), radius, unit, maxDistance, Mask(layerMask),
                              Mode(mode), native))
        return false;
    WriteHit(native, hit);
    return true;
}

System::ArrayOf<ManagedHit>* Physics_INTERNAL_CALL_CapsuleCastAll(Vector3& point1, Vector3& point2, float radius,
                                                                  Vector3& direction, float maxDistance,
                                                                  int32_t layerMask, QueryTriggerInteraction mode)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (!UnitDirection(direction, unit) || manager == nullptr)
        return NewHitArray(nullptr);
    // Takes the manager's list by address, as RaycastAll does, and copies it into the managed
    // array at once.
    return NewHitArray(&manager->CapsuleCastAll(AsEngine(point1), AsEngine(point2), radius, unit, maxDistance,
                                                Mask(layerMask), Mode(mode)));
}

// Has no direction, so the manager is the sole precondition. The result holds collider objects
// rather than hit records.
System::ArrayOf<NuvraEngine::Collider*>* Physics_INTERNAL_CALL_OverlapSphere(Vector3& position, float radius,
                                                                            int32_t layerMask,
                                                                            QueryTriggerInteraction mode)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr)
        return Vorpex::NewArray<NuvraEngine::Collider*>(0);
    // The manager's list is scratch that a wrapper's creation does not touch.
    const dynamic_array<Collider*>& colliders =
        manager->OverlapSphere(AsEngine(position), radius, Mask(layerMask), Mode(mode));
    const int32_t count = static_cast<int32_t>(colliders.size());
    System::ArrayOf<NuvraEngine::Collider*>* array = Vorpex::NewArray<NuvraEngine::Collider*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*array)[i] = WrapperOf(colliders[i]);
    return array;
}

// The null test must come first: the short circuit keeps the call from being made without a
// manager, and the answer is then false.
bool Physics_INTERNAL_CALL_CheckSphere(Vector3& position, float radius, int32_t layerMask, QueryTriggerInteraction mode)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr && manager->CheckSphere(AsEngine(position), radius, Mask(layerMask), Mode(mode));
}

bool Physics_INTERNAL_CALL_CheckCapsule(Vector3& start, Vector3& end, float radius, int32_t layerMask,
                                        QueryTriggerInteraction mode)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr &&
           manager->CheckCapsule(AsEngine(start), AsEngine(end), radius, Mask(layerMask), Mode(mode));
}

// Without a manager the request is dropped silently and not kept for later. The layer numbers are
// passed on without a range check.
void Physics_IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->IgnoreLayerCollision(layer1, layer2, ignore);
}
} // namespace

// Shared with the component bindings, hence its place outside the unnamed namespace. The collider
// is a separate argument because the native record holds only the engine pointer. All six managed
// fields are written, so nothing from an earlier hit survives.
void WriteScriptRaycastHit(const RaycastHit& native, NuvraEngine::Collider* collider, NuvraEngine::RaycastHit& hit)
{
    hit.m_Point = Vector3(native.m_Point.x, native.m_Point.y, native.m_Point.z);
    hit.m_Normal = Vector3(native.m_Normal.x, native.m_Normal.y, native.m_Normal.z);
    hit.m_FaceIndex = native.m_FaceID;
    hit.m_Distance = native.m_Distance;
    hit.m_UV = NuvraEngine::Vector2(native.m_UV.x, native.m_UV.y);
    hit.m_Collider = collider;
}

// The texts must name the managed methods exactly, and each must sit beside its own body; the
// raycast variants are easy to confuse because their names differ only at the end.
void RegisterPhysicsQueryBindings()
{
    RegisterInternalCall("NuvraEngine.Physics::INTERNAL_CALL_RaycastAll", &Physics_INTERNAL_CALL_RaycastAll);
    RegisterInternalCall("NuvraEngine.Physics::INTERNAL_CALL_OverlapSphere", &Physics_INTERNAL_CALL_OverlapSphere);
    RegisterInternalCall("NuvraEngine.Physics::INTERNAL_CALL_CapsuleCastAll", &Physics_INTERNAL_CALL_CapsuleCastAll);
    RegisterInternalCall("NuvraEngine.Physics::INTERNAL_CALL_CheckSphere", &Physics_INTERNAL_CALL_CheckSphere);
    RegisterInternalCall("NuvraEngine.Physics::INTERNAL_CALL_CheckCapsule", &Physics_INTERNAL_CALL_CheckCapsule);
    RegisterInternalCall("NuvraEngine.Physics::IgnoreLayerCollision", &Physics_IgnoreLayerCollision);
    RegisterInternalCall("NuvraEngine.Physics::INTERNAL_CALL_Internal_Raycast", &Physics_INTERNAL_CALL_Internal_Raycast);
    RegisterInternalCall("NuvraEngine.Physics::INTERNAL_CALL_Internal_CapsuleCast",
                         &Physics_INTERNAL_CALL_Internal_CapsuleCast);
    RegisterInternalCall("NuvraEngine.Physics::INTERNAL_CALL_Internal_RaycastTest",
                         &Physics_INTERNAL_CALL_Internal_RaycastTest);
}
} // namespace Nuvra
