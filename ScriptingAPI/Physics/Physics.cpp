/*
 * Routes physics queries and the members of rigidbodies, colliders and character controllers to
 * the engine. The query overloads differ mainly in what they leave out: they fill in the distance,
 * layers or trigger mode, split a Ray into origin and direction, and pass through a few shared
 * helpers to the INTERNAL_CALL_ methods that cross over. Overlap and check queries go there
 * directly. Structs arrive by value and cross by reference to those copies, and struct results
 * come back through a reference to a local. Hit and collision records then find the body or
 * transform behind a contact, and treat a destroyed object as absent.
 */
#include "ScriptingAPI/Physics/Physics.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ObjectAllocation.h"

#include <limits>

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

// Distance for the overload that takes none: every finite distance is smaller, so the ray has no
// end.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Trigger mode of every overload without a mode parameter. They all read this one constant, so
// their default cannot drift apart.
constexpr QueryTriggerInteraction kGlobal = QueryTriggerInteraction::UseGlobalSetting;

// The shared shapes every overload ends in: a ray test, a ray with a hit
// record, a sweep with a hit record and the two all-hit forms.
bool RayTest(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask, QueryTriggerInteraction mode)
{
    // The internal call takes Vector3&, which cannot bind to a temporary such as ray.get_origin().
    // Taking the vectors by value gives them names here, and keeps the caller's own vectors out of
    // the engine's reach.
    return Physics::INTERNAL_CALL_Internal_RaycastTest(origin, direction, maxDistance, layerMask, mode);
}
// Unlike the vectors, hit is the caller's own record and is passed straight on for the engine to
// fill. It is not cleared here, so read it only after a true answer.
bool RayHit(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int32_t layerMask,
            QueryTriggerInteraction mode)
{
    return Physics::INTERNAL_CALL_Internal_Raycast(origin, direction, hit, maxDistance, layerMask, mode);
}
// point1 and point2 are the two ends of the capsule. They may coincide, which is how the
// SphereCast overloads use this helper.
bool SweepHit(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
              int32_t layerMask, QueryTriggerInteraction mode)
{
    return Physics::INTERNAL_CALL_Internal_CapsuleCast(point1, point2, radius, direction, hit, maxDistance, layerMask,
                                                       mode);
}
// Has no hit parameter: the hits come back in a managed array, which is handed up as received.
// Like other managed references, it must not be kept in standard containers or heap memory.
System::ArrayOf<RaycastHit>* RayAll(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                                    QueryTriggerInteraction mode)
{
    return Physics::INTERNAL_CALL_RaycastAll(origin, direction, maxDistance, layerMask, mode);
}
// The SweepHit arguments without the hit record; SphereCastAll passes its origin as both points.
System::ArrayOf<RaycastHit>* SweepAll(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                      float maxDistance, int32_t layerMask, QueryTriggerInteraction mode)
{
    return Physics::INTERNAL_CALL_CapsuleCastAll(point1, point2, radius, direction, maxDistance, layerMask, mode);
}
} // namespace

// --- RaycastHit ---------------------------------------------------------------

Rigidbody* RaycastHit::get_rigidbody() const
{
    // Comparing through op_Inequality treats a destroyed collider like a null one, so the engine
    // is asked only about a live collider. A plain pointer test would let the wrapper of a
    // destroyed collider through.
    return NuvraEngine::Object::op_Inequality(m_Collider, nullptr) ? m_Collider->get_attachedRigidbody() : nullptr;
}

// The body wins over the collider: for a collider on a child object attached to a body on the
// parent, this is the parent's transform. The collider's own transform is used only when there is
// no live body.
Transform* RaycastHit::get_transform() const
{
    Rigidbody* body = get_rigidbody();
    // Covers both a collider without a body and a body that has been destroyed since the hit was
    // recorded.
    if (NuvraEngine::Object::op_Inequality(body, nullptr))
        return body->get_transform();
    if (NuvraEngine::Object::op_Inequality(m_Collider, nullptr))
        return m_Collider->get_transform();
    // Reached for a record that holds no live collider, such as a zero-initialised one, so callers
    // have to expect null.
    return nullptr;
}

// --- Physics overloads ----------------------------------------------------------

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask)
{
    // Without a hit parameter the question is only whether something was struck, so this takes the
    // test call, which fills no record.
    return RayTest(origin, direction, maxDistance, layerMask, kGlobal);
}
bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction mode)
{
    return RayTest(origin, direction, maxDistance, layerMask, mode);
}
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int32_t layerMask)
{
    // The hit parameter alone moves the call from RayTest to RayHit; distance and layers pass
    // unchanged.
    return RayHit(origin, direction, hit, maxDistance, layerMask, kGlobal);
}
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int32_t layerMask,
                      QueryTriggerInteraction mode)
{
    return RayHit(origin, direction, hit, maxDistance, layerMask, mode);
}
bool Physics::Raycast(Ray ray, RaycastHit& hit, float maxDistance, int32_t layerMask)
{
    // A Ray is only a way of passing two vectors: it is split here and follows the same path as
    // the origin and direction form.
    return RayHit(ray.get_origin(), ray.get_direction(), hit, maxDistance, layerMask, kGlobal);
}
bool Physics::Raycast(Ray ray, RaycastHit& hit)
{
    // The shortest form fills in all three defaults: infinite distance, kDefaultRaycastLayers and
    // the global trigger mode.
    return RayHit(ray.get_origin(), ray.get_direction(), hit, kInfinity, kDefaultRaycastLayers, kGlobal);
}
bool Physics::Raycast(Ray ray, RaycastHit& hit, float maxDistance, int32_t layerMask, QueryTriggerInteraction mode)
{
    return RayHit(ray.get_origin(), ray.get_direction(), hit, maxDistance, layerMask, mode);
}

System::ArrayOf<RaycastHit>* Physics::RaycastAll(Ray ray, float maxDistance, int32_t layerMask)
{
    // The Ray is split as in the single-hit forms, but all hits are asked for instead of one.
    return RayAll(ray.get_origin(), ray.get_direction(), maxDistance, layerMask, kGlobal);
}
System::ArrayOf<RaycastHit>* Physics::RaycastAll(Ray ray, float maxDistance)
{
    // Only the layers fall back to a default; this form still needs a distance, since no all-hit
    // overload here supplies kInfinity.
    return RayAll(ray.get_origin(), ray.get_direction(), maxDistance, kDefaultRaycastLayers, kGlobal);
}
System::ArrayOf<RaycastHit>* Physics::RaycastAll(Ray ray, float maxDistance, int32_t layerMask,
                                                 QueryTriggerInteraction mode)
{
    return RayAll(ray.get_origin(), ray.get_direction(), maxDistance, layerMask, mode);
}
System::ArrayOf<RaycastHit>* Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 int32_t layerMask, QueryTriggerInteraction mode)
{
    return RayAll(origin, direction, maxDistance, layerMask, mode);
}

// A segment is a ray along end - start, as long as the segment; the native
// normalises the direction.
bool Physics::Linecast(Vector3 start, Vector3 end, int32_t layerMask)
{
    // The short Linecast forms lead to the ones that take a mode, so the segment arithmetic is not
    // repeated for each default.
    return Linecast(start, end, layerMask, kGlobal);
}
bool Physics::Linecast(Vector3 start, Vector3 end)
{
    return Linecast(start, end, kDefaultRaycastLayers, kGlobal);
}
bool Physics::Linecast(Vector3 start, Vector3 end, int32_t layerMask, QueryTriggerInteraction mode)
{
    // From (1, 0, 0) to (4, 4, 0) the direction is (3, 4, 0) and its magnitude 5, so the ray stops
    // exactly at end. The direction is not scaled to length 1 here. Equal points give a zero
    // direction and distance 0, which cross unchanged.
    const Vector3 direction = end - start;
    return RayTest(start, direction, direction.get_magnitude(), layerMask, mode);
}
bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int32_t layerMask)
{
    return Linecast(start, end, hit, layerMask, kGlobal);
}
bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int32_t layerMask, QueryTriggerInteraction mode)
{
    // Same arithmetic as the form without a record, with the order kept: end - start points away
    // from start. Swapping the operands would keep the length but send the ray the opposite way.
    const Vector3 direction = end - start;
    return RayHit(start, direction, hit, direction.get_magnitude(), layerMask, mode);
}

System::ArrayOf<Collider*>* Physics::OverlapSphere(Vector3 position, float radius, int32_t layerMask)
{
    // Overlap queries have no direction or distance, so none of the shared helpers fits and the
    // internal call is made directly. position is a parameter copy, which lets it bind to
    // Vector3&.
    return INTERNAL_CALL_OverlapSphere(position, radius, layerMask, kGlobal);
}
System::ArrayOf<Collider*>* Physics::OverlapSphere(Vector3 position, float radius)
{
    // The default here is kAllLayers, not the kDefaultRaycastLayers of the ray, line and sphere
    // sweep overloads. Leaving out the mask can therefore select different layers in an overlap
    // than in a cast.
    return INTERNAL_CALL_OverlapSphere(position, radius, kAllLayers, kGlobal);
}

bool Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                          float maxDistance, int32_t layerMask)
{
    // Distance and layers are always given for a capsule sweep; only the trigger mode has a
    // default.
    return SweepHit(point1, point2, radius, direction, hit, maxDistance, layerMask, kGlobal);
}
bool Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                          float maxDistance, int32_t layerMask, QueryTriggerInteraction mode)
{
    return SweepHit(point1, point2, radius, direction, hit, maxDistance, layerMask, mode);
}

// A sphere sweep is a capsule sweep of zero length.
bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int32_t layerMask)
{
    // origin goes in as both end points, so the capsule has no length and what moves is a sphere
    // of the given radius.
    return SweepHit(origin, origin, radius, direction, hit, maxDistance, layerMask, kGlobal);
}
bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int32_t layerMask, QueryTriggerInteraction mode)
{
    return SweepHit(origin, origin, radius, direction, hit, maxDistance, layerMask, mode);
}
bool Physics::SphereCast(Ray ray, float radius, float maxDistance, int32_t layerMask)
{
    // With a float in third place this picks the Ray overload without a hit record, the one
    // defined next.
    return SphereCast(ray, radius, maxDistance, layerMask, kGlobal);
}
bool Physics::SphereCast(Ray ray, float radius, float maxDistance, int32_t layerMask, QueryTriggerInteraction mode)
{
    // The sweep call always wants a record to fill and there is no sweep counterpart to RayTest,
    // so a local one is passed and dropped. Only the yes or no answer reaches the caller.
    RaycastHit hit{};
    return SweepHit(ray.get_origin(), ray.get_origin(), radius, ray.get_direction(), hit, maxDistance, layerMask, mode);
}
bool Physics::SphereCast(Ray ray, float radius, RaycastHit& hit, float maxDistance, int32_t layerMask)
{
    // Same sweep as the form without a record, except that the caller's hit is filled.
    return SweepHit(ray.get_origin(), ray.get_origin(), radius, ray.get_direction(), hit, maxDistance, layerMask,
                    kGlobal);
}
bool Physics::SphereCast(Ray ray, float radius, RaycastHit& hit, float maxDistance, int32_t layerMask,
                         QueryTriggerInteraction mode)
{
    return SweepHit(ray.get_origin(), ray.get_origin(), radius, ray.get_direction(), hit, maxDistance, layerMask, mode);
}

System::ArrayOf<RaycastHit>* Physics::CapsuleCastAll(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                                     float maxDistance, int32_t layerMask,
                                                     QueryTriggerInteraction mode)
{
    // The end points, radius and direction keep the order of CapsuleCast; only the hit record is
    // gone, since the hits are the return value.
    return SweepAll(point1, point2, radius, direction, maxDistance, layerMask, mode);
}
System::ArrayOf<RaycastHit>* Physics::CapsuleCastAll(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                                     float maxDistance, int32_t layerMask)
{
    return SweepAll(point1, point2, radius, direction, maxDistance, layerMask, kGlobal);
}
System::ArrayOf<RaycastHit>* Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                    int32_t layerMask)
{
    // The zero-length capsule again, this time collecting all hits.
    return SweepAll(origin, origin, radius, direction, maxDistance, layerMask, kGlobal);
}
System::ArrayOf<RaycastHit>* Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance)
{
    // Leaves out the layers only; the distance still comes from the caller.
    return SweepAll(origin, origin, radius, direction, maxDistance, kDefaultRaycastLayers, kGlobal);
}
System::ArrayOf<RaycastHit>* Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                                    int32_t layerMask, QueryTriggerInteraction mode)
{
    return SweepAll(origin, origin, radius, direction, maxDistance, layerMask, mode);
}

bool Physics::CheckSphere(Vector3 position, float radius, int32_t layerMask)
{
    // Answers yes or no where OverlapSphere lists the colliders, so no array comes back. There is
    // no overload with a mode, so the trigger mode is always kGlobal.
    return INTERNAL_CALL_CheckSphere(position, radius, layerMask, kGlobal);
}
bool Physics::CheckCapsule(Vector3 start, Vector3 end, float radius, int32_t layerMask)
{
    // start and end are points of the capsule being tested, not a path: nothing moves, hence no
    // direction and no distance.
    return INTERNAL_CALL_CheckCapsule(start, end, radius, layerMask, kGlobal);
}

// The three Internal_ methods take the same by-value arguments as the public overloads and join
// them at the same helpers, so a change to a helper reaches both.
bool Physics::Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int32_t layermask,
                               QueryTriggerInteraction mode)
{
    return RayHit(origin, direction, hit, maxDistance, layermask, mode);
}
bool Physics::Internal_CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                                   float maxDistance, int32_t layermask, QueryTriggerInteraction mode)
{
    return SweepHit(point1, point2, radius, direction, hit, maxDistance, layermask, mode);
}
bool Physics::Internal_RaycastTest(Vector3 origin, Vector3 direction, float maxDistance, int32_t layermask,
                                   QueryTriggerInteraction mode)
{
    // Pairs with the Raycast forms that have no hit parameter.
    return RayTest(origin, direction, maxDistance, layermask, mode);
}

// --- Physics internal calls -----------------------------------------------------

void Physics::IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore)
{
    // The one Physics call here without a result. It takes two single layer arguments where the
    // queries take a layerMask.
    InternalCall<"NuvraEngine.Physics::IgnoreLayerCollision", void(int32_t, int32_t, bool)>::Invoke(layer1, layer2,
                                                                                                     ignore);
}
// The signature in the template argument repeats the parameter list, references included. The two
// have to change together, because the Vector3& entries say that addresses cross and not values.
bool Physics::INTERNAL_CALL_Internal_RaycastTest(Vector3& origin, Vector3& direction, float maxDistance,
                                                 int32_t layerMask, QueryTriggerInteraction mode)
{
    return InternalCall<"NuvraEngine.Physics::INTERNAL_CALL_Internal_RaycastTest",
                        bool(Vector3&, Vector3&, float, int32_t, QueryTriggerInteraction)>::Invoke(origin, direction,
                                                                                                   maxDistance,
                                                                                                   layerMask, mode);
}
bool Physics::INTERNAL_CALL_Internal_Raycast(Vector3& origin, Vector3& direction, RaycastHit& hit, float maxDistance,
                                             int32_t layerMask, QueryTriggerInteraction mode)
{
    // hit sits between the direction and the distance. The order is part of the call, so it must
    // match in the signature and in Invoke.
    return InternalCall<"NuvraEngine.Physics::INTERNAL_CALL_Internal_Raycast",
                        bool(Vector3&, Vector3&, RaycastHit&, float, int32_t, QueryTriggerInteraction)>::
        Invoke(origin, direction, hit, maxDistance, layerMask, mode);
}
System::ArrayOf<RaycastHit>* Physics::INTERNAL_CALL_RaycastAll(Vector3& origin, Vector3& direction, float maxDistance,
                                                               int32_t layerMask, QueryTriggerInteraction mode)
{
    // The return type is part of the signature too: here a managed array of RaycastHit structs,
    // with a bool in the single-hit call.
    return InternalCall<"NuvraEngine.Physics::INTERNAL_CALL_RaycastAll",
                        System::ArrayOf<RaycastHit>*(Vector3&, Vector3&, float, int32_t, QueryTriggerInteraction)>::
        Invoke(origin, direction, maxDistance, layerMask, mode);
}
bool Physics::INTERNAL_CALL_Internal_CapsuleCast(Vector3& point1, Vector3& point2, float radius, Vector3& direction,
                                                 RaycastHit& hit, float maxDistance, int32_t layerMask,
                                                 QueryTriggerInteraction mode)
{
    // The radius stands between the points and the direction, and the distance follows the hit
    // record. Both are floats, so exchanging them would still compile.
    return InternalCall<"NuvraEngine.Physics::INTERNAL_CALL_Internal_CapsuleCast",
                        bool(Vector3&, Vector3&, float, Vector3&, RaycastHit&, float, int32_t,
                             QueryTriggerInteraction)>::Invoke(point1, point2, radius, direction, hit, maxDistance,
                                                               layerMask, mode);
}
System::ArrayOf<RaycastHit>* Physics::INTERNAL_CALL_CapsuleCastAll(Vector3& point1, Vector3& point2, float radius,
                                                                   Vector3& direction, float maxDistance,
                                                                   int32_t layerMask, QueryTriggerInteraction mode)
{
    // Without the hit record the distance directly follows the direction; otherwise the order is
    // that of the single-hit sweep.
    return InternalCall<"NuvraEngine.Physics::INTERNAL_CALL_CapsuleCastAll",
                        System::ArrayOf<RaycastHit>*(Vector3&, Vector3&, float, Vector3&, float, int32_t,
                                                     QueryTriggerInteraction)>::Invoke(point1, point2, radius,
                                                                                       direction, maxDistance,
                                                                                       layerMask, mode);
}
System::ArrayOf<Collider*>* Physics::INTERNAL_CALL_OverlapSphere(Vector3& position, float radius, int32_t layerMask,
                                                                 QueryTriggerInteraction mode)
{
    // The elements are collider references, not hit records: an overlap has no point, normal or
    // distance to report.
    return InternalCall<"NuvraEngine.Physics::INTERNAL_CALL_OverlapSphere",
                        System::ArrayOf<Collider*>*(Vector3&, float, int32_t, QueryTriggerInteraction)>::
        Invoke(position, radius, layerMask, mode);
}
bool Physics::INTERNAL_CALL_CheckSphere(Vector3& position, float radius, int32_t layerMask,
                                        QueryTriggerInteraction mode)
{
    // Same arguments as the overlap call, with a bool in place of the array.
    return InternalCall<"NuvraEngine.Physics::INTERNAL_CALL_CheckSphere",
                        bool(Vector3&, float, int32_t, QueryTriggerInteraction)>::Invoke(position, radius, layerMask,
                                                                                         mode);
}
bool Physics::INTERNAL_CALL_CheckCapsule(Vector3& start, Vector3& end, float radius, int32_t layerMask,
                                         QueryTriggerInteraction mode)
{
    return InternalCall<"NuvraEngine.Physics::INTERNAL_CALL_CheckCapsule",
                        bool(Vector3&, Vector3&, float, int32_t, QueryTriggerInteraction)>::Invoke(start, end, radius,
                                                                                                   layerMask, mode);
}

// --- Rigidbody --------------------------------------------------------------------

#define NUVRA_INSTANCE_CALL(Class, Name, Signature, ...)                                                        \
    InstanceInternalCall<"NuvraEngine." #Class "::" #Name, Signature>::Invoke(this __VA_OPT__(, ) __VA_ARGS__)
// The counterpart without this: the static INTERNAL_CALL_ methods name their receiver self and
// pass it as the first argument. Class and Name are both turned into text, so Collider and
// INTERNAL_CALL_Internal_Raycast select "NuvraEngine.Collider::INTERNAL_CALL_Internal_Raycast".
#define NUVRA_STATIC_CALL(Class, Name, Signature, ...)                                                          \
    InternalCall<"NuvraEngine." #Class "::" #Name, Signature>::Invoke(__VA_ARGS__)

// Struct results are not returned by the internal call. A local is passed by reference, the engine
// writes into it, and the filled copy is returned; the other struct getters below work the same
// way.
Vector3 Rigidbody::get_velocity()
{
    Vector3 value;
    INTERNAL_get_velocity(value);
    return value;
}
// value is already a copy, so its address can be handed on without exposing the caller's vector.
void Rigidbody::set_velocity(Vector3 value) { INTERNAL_set_velocity(value); }
void Rigidbody::set_angularVelocity(Vector3 value) { INTERNAL_set_angularVelocity(value); }
// A float crosses by value, so scalar members need no INTERNAL_ step and make the call themselves.
void Rigidbody::set_drag(float value) { NUVRA_INSTANCE_CALL(Rigidbody, set_drag, void(Rigidbody*, float), value); }
void Rigidbody::set_angularDrag(float value)
{
    NUVRA_INSTANCE_CALL(Rigidbody, set_angularDrag, void(Rigidbody*, float), value);
}
float Rigidbody::get_mass() { return NUVRA_INSTANCE_CALL(Rigidbody, get_mass, float(Rigidbody*)); }
void Rigidbody::set_useGravity(bool value)
{
    NUVRA_INSTANCE_CALL(Rigidbody, set_useGravity, void(Rigidbody*, bool), value);
}
bool Rigidbody::get_isKinematic() { return NUVRA_INSTANCE_CALL(Rigidbody, get_isKinematic, bool(Rigidbody*)); }
void Rigidbody::set_isKinematic(bool value)
{
    NUVRA_INSTANCE_CALL(Rigidbody, set_isKinematic, void(Rigidbody*, bool), value);
}
void Rigidbody::set_constraints(RigidbodyConstraints value)
{
    // The enum type itself appears in the signature, so a plain integer cannot be passed by
    // mistake.
    NUVRA_INSTANCE_CALL(Rigidbody, set_constraints, void(Rigidbody*, RigidbodyConstraints), value);
}
void Rigidbody::set_collisionDetectionMode(CollisionDetectionMode value)
{
    NUVRA_INSTANCE_CALL(Rigidbody, set_collisionDetectionMode, void(Rigidbody*, CollisionDetectionMode), value);
}
Quaternion Rigidbody::get_rotation()
{
    // Four zeros are not a valid rotation; they are only a starting value for the engine to
    // overwrite through the reference.
    Quaternion value(0.0f, 0.0f, 0.0f, 0.0f);
    INTERNAL_get_rotation(value);
    return value;
}
// Methods taking a struct argument pass this on explicitly, because the INTERNAL_CALL_ methods are
// static. The parameter copy serves as the Vector3& they ask for.
void Rigidbody::MovePosition(Vector3 position) { INTERNAL_CALL_MovePosition(this, position); }
void Rigidbody::MoveRotation(Quaternion rotation) { INTERNAL_CALL_MoveRotation(this, rotation); }
bool Rigidbody::IsSleeping() { return INTERNAL_CALL_IsSleeping(this); }
// The force crosses by reference and the mode by value; neither is scaled or checked on the way.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) { INTERNAL_CALL_AddForce(this, force, mode); }
void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode)
{
    // Radius and upwards modifier are neighbouring floats, so swapping them would go unnoticed by
    // the compiler. The order is the same at all three levels down to the engine.
    INTERNAL_CALL_AddExplosionForce(this, explosionForce, explosionPosition, explosionRadius, upwardsModifier, mode);
}

// The lower half of get_velocity: it runs on the receiver through the instance macro, so this is
// not repeated in the argument list.
void Rigidbody::INTERNAL_get_velocity(Vector3& value)
{
    NUVRA_INSTANCE_CALL(Rigidbody, INTERNAL_get_velocity, void(Rigidbody*, Vector3&), value);
}
void Rigidbody::INTERNAL_set_velocity(Vector3& value)
{
    NUVRA_INSTANCE_CALL(Rigidbody, INTERNAL_set_velocity, void(Rigidbody*, Vector3&), value);
}
void Rigidbody::INTERNAL_set_angularVelocity(Vector3& value)
{
    NUVRA_INSTANCE_CALL(Rigidbody, INTERNAL_set_angularVelocity, void(Rigidbody*, Vector3&), value);
}
void Rigidbody::INTERNAL_get_rotation(Quaternion& value)
{
    NUVRA_INSTANCE_CALL(Rigidbody, INTERNAL_get_rotation, void(Rigidbody*, Quaternion&), value);
}
void Rigidbody::INTERNAL_CALL_AddForce(Rigidbody* self, Vector3& force, ForceMode mode)
{
    // self has to be listed both in the signature and among the arguments; the static macro adds
    // no receiver.
    NUVRA_STATIC_CALL(Rigidbody, INTERNAL_CALL_AddForce, void(Rigidbody*, Vector3&, ForceMode), self, force, mode);
}
void Rigidbody::INTERNAL_CALL_AddExplosionForce(Rigidbody* self, float explosionForce, Vector3& explosionPosition,
                                                float explosionRadius, float upwardsModifier, ForceMode mode)
{
    // The vector is the only argument here that crosses by reference; the floats and the mode are
    // passed by value.
    NUVRA_STATIC_CALL(Rigidbody, INTERNAL_CALL_AddExplosionForce,
                      void(Rigidbody*, float, Vector3&, float, float, ForceMode), self, explosionForce,
                      explosionPosition, explosionRadius, upwardsModifier, mode);
}
void Rigidbody::INTERNAL_CALL_MovePosition(Rigidbody* self, Vector3& position)
{
    NUVRA_STATIC_CALL(Rigidbody, INTERNAL_CALL_MovePosition, void(Rigidbody*, Vector3&), self, position);
}
void Rigidbody::INTERNAL_CALL_MoveRotation(Rigidbody* self, Quaternion& rotation)
{
    NUVRA_STATIC_CALL(Rigidbody, INTERNAL_CALL_MoveRotation, void(Rigidbody*, Quaternion&), self, rotation);
}
bool Rigidbody::INTERNAL_CALL_IsSleeping(Rigidbody* self)
{
    // Follows the static pattern although no struct is involved, so the receiver is given as self
    // here too.
    return NUVRA_STATIC_CALL(Rigidbody, INTERNAL_CALL_IsSleeping, bool(Rigidbody*), self);
}

// --- Colliders --------------------------------------------------------------------

bool Collider::get_enabled() { return NUVRA_INSTANCE_CALL(Collider, get_enabled, bool(Collider*)); }
void Collider::set_enabled(bool value) { NUVRA_INSTANCE_CALL(Collider, set_enabled, void(Collider*, bool), value); }
// RaycastHit::get_rigidbody relies on this for the body behind a hit, and
// RaycastHit::get_transform falls back to the collider when the result is null or destroyed.
Rigidbody* Collider::get_attachedRigidbody()
{
    return NUVRA_INSTANCE_CALL(Collider, get_attachedRigidbody, Rigidbody*(Collider*));
}
bool Collider::get_isTrigger() { return NUVRA_INSTANCE_CALL(Collider, get_isTrigger, bool(Collider*)); }
void Collider::set_isTrigger(bool value)
{
    NUVRA_INSTANCE_CALL(Collider, set_isTrigger, void(Collider*, bool), value);
}
Bounds Collider::get_bounds()
{
    // Filled by reference like the vector getters. The caller gets a snapshot, so changing the
    // returned Bounds does not change the collider.
    Bounds value;
    INTERNAL_get_bounds(value);
    return value;
}
// Asks about this one collider, so there is no layer mask and no trigger mode. The Ray crosses
// whole, where the Physics queries split it into origin and direction.
bool Collider::Raycast(Ray ray, RaycastHit& hit, float maxDistance)
{
    return INTERNAL_CALL_Internal_Raycast(this, ray, hit, maxDistance);
}
// The static twin of Raycast, with the collider as an argument; both end in the same internal
// call.
bool Collider::Internal_Raycast(Collider* collider, Ray ray, RaycastHit& hit, float maxDistance)
{
    return INTERNAL_CALL_Internal_Raycast(collider, ray, hit, maxDistance);
}
void Collider::INTERNAL_get_bounds(Bounds& value)
{
    NUVRA_INSTANCE_CALL(Collider, INTERNAL_get_bounds, void(Collider*, Bounds&), value);
}
bool Collider::INTERNAL_CALL_Internal_Raycast(Collider* self, Ray& ray, RaycastHit& hit, float maxDistance)
{
    // The parameter copy of the ray is passed by reference, while hit is still the caller's
    // record, handed down through every level.
    return NUVRA_STATIC_CALL(Collider, INTERNAL_CALL_Internal_Raycast, bool(Collider*, Ray&, RaycastHit&, float), self,
                             ray, hit, maxDistance);
}

// Center and size are separate pairs of calls, so setting one crosses to the engine without
// touching the other.
Vector3 BoxCollider::get_center()
{
    Vector3 value;
    INTERNAL_get_center(value);
    return value;
}
void BoxCollider::set_center(Vector3 value) { INTERNAL_set_center(value); }
// Returns a copy: changing a component of the result has no effect until the vector goes back
// through set_size.
Vector3 BoxCollider::get_size()
{
    Vector3 value;
    INTERNAL_get_size(value);
    return value;
}
void BoxCollider::set_size(Vector3 value) { INTERNAL_set_size(value); }
void BoxCollider::INTERNAL_get_center(Vector3& value)
{
    NUVRA_INSTANCE_CALL(BoxCollider, INTERNAL_get_center, void(BoxCollider*, Vector3&), value);
}
void BoxCollider::INTERNAL_set_center(Vector3& value)
{
    // The signature names BoxCollider as the receiver type, not the Collider base, in line with
    // the class in the entry's name.
    NUVRA_INSTANCE_CALL(BoxCollider, INTERNAL_set_center, void(BoxCollider*, Vector3&), value);
}
void BoxCollider::INTERNAL_get_size(Vector3& value)
{
    NUVRA_INSTANCE_CALL(BoxCollider, INTERNAL_get_size, void(BoxCollider*, Vector3&), value);
}
void BoxCollider::INTERNAL_set_size(Vector3& value)
{
    NUVRA_INSTANCE_CALL(BoxCollider, INTERNAL_set_size, void(BoxCollider*, Vector3&), value);
}

Vector3 SphereCollider::get_center()
{
    // Same pattern as the box center, but under its own entry name: the sphere does not share the
    // box's call.
    Vector3 value;
    INTERNAL_get_center(value);
    return value;
}
float SphereCollider::get_radius() { return NUVRA_INSTANCE_CALL(SphereCollider, get_radius, float(SphereCollider*)); }
void SphereCollider::set_radius(float value)
{
    // The radius is passed on unchecked; zero or negative values are not caught on this side.
    NUVRA_INSTANCE_CALL(SphereCollider, set_radius, void(SphereCollider*, float), value);
}
void SphereCollider::INTERNAL_get_center(Vector3& value)
{
    NUVRA_INSTANCE_CALL(SphereCollider, INTERNAL_get_center, void(SphereCollider*, Vector3&), value);
}

float CapsuleCollider::get_radius() { return NUVRA_INSTANCE_CALL(CapsuleCollider, get_radius, float(CapsuleCollider*)); }
void CapsuleCollider::set_radius(float value)
{
    // Capsule radius and height are set by independent calls, and neither is adjusted here to suit
    // the other.
    NUVRA_INSTANCE_CALL(CapsuleCollider, set_radius, void(CapsuleCollider*, float), value);
}
void CapsuleCollider::set_height(float value)
{
    NUVRA_INSTANCE_CALL(CapsuleCollider, set_height, void(CapsuleCollider*, float), value);
}

// SimpleMove and Move are two separate engine entries, neither built on the other. The first
// answers with a bool, the second with ControllerCollisionFlags.
bool CharacterController::SimpleMove(Vector3 speed) { return INTERNAL_CALL_SimpleMove(this, speed); }
ControllerCollisionFlags CharacterController::Move(Vector3 motion) { return INTERNAL_CALL_Move(this, motion); }
// The controller has a velocity entry of its own and does not go through Rigidbody::get_velocity.
Vector3 CharacterController::get_velocity()
{
    Vector3 value;
    INTERNAL_get_velocity(value);
    return value;
}
float CharacterController::get_radius()
{
    return NUVRA_INSTANCE_CALL(CharacterController, get_radius, float(CharacterController*));
}
float CharacterController::get_height()
{
    return NUVRA_INSTANCE_CALL(CharacterController, get_height, float(CharacterController*));
}
bool CharacterController::INTERNAL_CALL_SimpleMove(CharacterController* self, Vector3& speed)
{
    // speed refers to the copy made by SimpleMove, so the engine's access ends with that call.
    return NUVRA_STATIC_CALL(CharacterController, INTERNAL_CALL_SimpleMove, bool(CharacterController*, Vector3&), self,
                             speed);
}
ControllerCollisionFlags CharacterController::INTERNAL_CALL_Move(CharacterController* self, Vector3& motion)
{
    // The flags come back by value as the enum type and are returned without being interpreted.
    return NUVRA_STATIC_CALL(CharacterController, INTERNAL_CALL_Move,
                             ControllerCollisionFlags(CharacterController*, Vector3&), self, motion);
}
void CharacterController::INTERNAL_get_velocity(Vector3& value)
{
    NUVRA_INSTANCE_CALL(CharacterController, INTERNAL_get_velocity, void(CharacterController*, Vector3&), value);
}
#undef NUVRA_INSTANCE_CALL
#undef NUVRA_STATIC_CALL

// --- Collision records -------------------------------------------------------------

Component* Collision::get_bodyOrCollider() const
{
    // A null or destroyed body falls through to the collider, which is returned without a check
    // and so may be null or destroyed itself.
    if (NuvraEngine::Object::op_Inequality(m_Rigidbody, nullptr))
        return m_Rigidbody;
    return m_Collider;
}
// The record must still hold a live body or a collider, because the result is used at once. The
// transform is the body's when there is one, as in RaycastHit::get_transform.
Transform* Collision::get_transform() const { return get_bodyOrCollider()->get_transform(); }
GameObject* Collision::get_gameObject() const { return get_bodyOrCollider()->get_gameObject(); }

// Each call makes a new managed enumerator, so two loops over the same collision keep separate
// positions.
Collision::Enumerator* Collision::GetEnumerator()
{
    Enumerator* enumerator = Nuvra::Vorpex::New<Enumerator>();
    // The array is shared, not copied; the enumerator reads the same contacts as the collision.
    enumerator->contacts = m_Contacts;
    // One before the first contact, because MoveNext steps forward before the first read.
    enumerator->currentIndex = -1;
    return enumerator;
}
System::Object* Collision::Enumerator::get_Current()
{
    // Valid only after MoveNext has returned true; before that the index is -1. The contact is a
    // struct, so each read boxes it into a managed object that holds a copy.
    return Nuvra::Vorpex::BoxValue(ContactPoint::VorpexClass(), &(*contacts)[currentIndex]);
}
bool Collision::Enumerator::MoveNext()
{
    // A collision without a contact array counts as empty, so the first MoveNext returns false
    // instead of reading through null.
    const int32_t count = contacts != nullptr ? contacts->GetLength() : 0;
    // The step comes before the test. With two contacts the index goes from -1 to 0 and 1, both
    // true, then to 2, which is false and ends the loop.
    return ++currentIndex < count;
}

// --- Descriptions ------------------------------------------------------------------

VORPEX_BEGIN_VALUE_TYPE(RaycastHit, "NuvraEngine", "RaycastHit", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Point, kFieldPrivate)
    VORPEX_FIELD(m_Normal, kFieldPrivate)
    VORPEX_FIELD(m_FaceIndex, kFieldPrivate)
    VORPEX_FIELD(m_Distance, kFieldPrivate)
    VORPEX_FIELD(m_UV, kFieldPrivate)
    VORPEX_FIELD(m_Collider, kFieldPrivate)
    VORPEX_METHOD(get_point)
    VORPEX_METHOD(get_collider)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(ContactPoint, "NuvraEngine", "ContactPoint", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Point, kFieldPrivate)
    VORPEX_FIELD(m_Normal, kFieldPrivate)
    VORPEX_FIELD(m_ThisColliderInstanceId, kFieldPrivate)
    VORPEX_FIELD(m_OtherColliderInstanceId, kFieldPrivate)
    VORPEX_METHOD(get_point)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Physics, "NuvraEngine", "Physics", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(IgnoreLayerCollision)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Rigidbody, "NuvraEngine", "Rigidbody", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(get_velocity)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Collider, "NuvraEngine", "Collider", kEngineImageName, kTypeAttributePublic)
    VORPEX_METHOD(get_enabled)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(BoxCollider, "NuvraEngine", "BoxCollider", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(SphereCollider, "NuvraEngine", "SphereCollider", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(CapsuleCollider, "NuvraEngine", "CapsuleCollider", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(CharacterController, "NuvraEngine", "CharacterController", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Collision, "NuvraEngine", "Collision", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_Impulse, kFieldPrivate)
    VORPEX_FIELD(m_RelativeVelocity, kFieldPrivate)
    VORPEX_FIELD(m_Rigidbody, kFieldPrivate)
    VORPEX_FIELD(m_Collider, kFieldPrivate)
    VORPEX_FIELD(m_Contacts, kFieldPrivate)
    VORPEX_METHOD(GetEnumerator)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Collision::Enumerator, "NuvraEngine", "Enumerator", kEngineImageName, 0)
    VORPEX_FIELD(contacts, kFieldPrivate)
    VORPEX_FIELD(currentIndex, kFieldPrivate)
    VORPEX_IMPLEMENTS(System::Collections::IEnumerator)
    VORPEX_DECLARED_IN(Collision)
    VORPEX_METHOD(Reset)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ControllerColliderHit, "NuvraEngine", "ControllerColliderHit", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_Controller, kFieldPrivate)
    VORPEX_FIELD(m_Collider, kFieldPrivate)
    VORPEX_FIELD(m_Point, kFieldPrivate)
    VORPEX_FIELD(m_Normal, kFieldPrivate)
    VORPEX_FIELD(m_MoveDirection, kFieldPrivate)
    VORPEX_FIELD(m_MoveLength, kFieldPrivate)
    VORPEX_FIELD(m_Push, kFieldPrivate)
    VORPEX_METHOD(get_push)
    VORPEX_METHOD(set_push)
VORPEX_END_CLASS()

void RegisterPhysicsApiClasses()
{
    // Each call names a class for its effect and drops the result. Classes come first, then the
    // arrays built on them, then the enums.
    Physics::VorpexClass();
    RaycastHit::VorpexClass();
    ContactPoint::VorpexClass();
    Rigidbody::VorpexClass();
    Collider::VorpexClass();
    BoxCollider::VorpexClass();
    SphereCollider::VorpexClass();
    CapsuleCollider::VorpexClass();
    CharacterController::VorpexClass();
    Collision::VorpexClass();
    // The enumerator is described as declared in Collision, which is named just before it.
    Collision::Enumerator::VorpexClass();
    ControllerColliderHit::VorpexClass();
    // Array classes are separate from their element classes. These three cover the arrays used
    // here: hits from the all-hit queries, contacts of a collision and colliders from
    // OverlapSphere.
    System::ArrayOf<RaycastHit>::VorpexClass();
    System::ArrayOf<ContactPoint>::VorpexClass();
    System::ArrayOf<Collider*>::VorpexClass();
    // Enums have no VorpexClass member of their own, so their classes are reached through ClassOf.
    Nuvra::Vorpex::ClassOf<QueryTriggerInteraction>();
    Nuvra::Vorpex::ClassOf<ForceMode>();
    Nuvra::Vorpex::ClassOf<RigidbodyConstraints>();
    Nuvra::Vorpex::ClassOf<CollisionDetectionMode>();
    Nuvra::Vorpex::ClassOf<ControllerCollisionFlags>();
}
} // namespace NuvraEngine
