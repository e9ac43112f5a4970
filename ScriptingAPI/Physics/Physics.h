/*
 * Declares the scripting view of a physics engine: static queries, thin wrappers around native
 * components, and plain records that bring results back. A query passes its origin, direction,
 * range, layer mask and trigger mode down to an internal call, and answers with a bool, a filled
 * record or an array. Component members that carry a vector, quaternion, ray or bounds by value
 * are paired with an INTERNAL_ twin that takes it by reference; plain scalars, enums and pointers
 * mostly need no twin. Hit and message records lead back to components through stored pointers, so
 * a component can die before the record that names it.
 */
#pragma once
// The 3D physics world as scripts see it: the scene queries of Physics with
// their defaults, the hit record RaycastHit that the engine writes in place,
// the collider, rigid-body and character-controller components, and the
// records the collision and controller messages carry.
//
//   RaycastHit hit;
//   if (Physics::Raycast(Ray(eye, forward), hit))        // any distance, every layer but 2
//       Rigidbody* body = hit.get_rigidbody();
//   body->AddExplosionForce(500.0f, blast, 4.0f);          // upwards 0, ForceMode 0
//
// Every component member is an internal call on the native component; a
// destroyed receiver raises NullReferenceException with an empty message.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
// RaycastHit stores a Collider pointer and returns a Rigidbody pointer before either class is
// defined, so these names have to be declared first. For the same reason its get_rigidbody and
// get_transform are only declared in the struct: an inline body there could not call into an
// incomplete class.
class Collider;
class Rigidbody;
class CharacterController;

// Whether trigger colliders take part in a query: 0 follows the physics
// settings, 1 never, 2 always.
enum class QueryTriggerInteraction : int32_t
{
    UseGlobalSetting = 0,
    IgnoreTriggers = 1,
    HitTriggers = 2,
};
VORPEX_ENUM(QueryTriggerInteraction, "NuvraEngine", "QueryTriggerInteraction", kEngineImageName)
VORPEX_MANAGED_NAME(QueryTriggerInteraction, "NuvraEngine.QueryTriggerInteraction")

// The native side decides which values exist; the managed side passes them through.
enum class ForceMode : int32_t
{
    // The numbers do not follow the order of the names: Acceleration is 5 while VelocityChange is
    // 2, and 3 and 4 are unused. Keep each value explicit, because dropping one would let the
    // compiler number it from the line before.
    Force = 0,
    Acceleration = 5,
    Impulse = 1,
    VelocityChange = 2,
};
VORPEX_ENUM(ForceMode, "NuvraEngine", "ForceMode", kEngineImageName)
VORPEX_MANAGED_NAME(ForceMode, "NuvraEngine.ForceMode")

enum class RigidbodyConstraints : int32_t
{
    // One bit per axis, starting at 2; bit 0 is not used. A scoped enum has no built-in |
    // operator, so a mixed set is built on int32_t and cast back: freezing rotation about X and Z
    // but not Y is 16 | 64 = 80.
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    // The three position bits together: 2 | 4 | 8 = 14. A change to one of those bits must be
    // carried into this value and into FreezeAll by hand.
    FreezePosition = 14,
    // The three rotation bits together: 16 | 32 | 64 = 112.
    FreezeRotation = 112,
    // Both groups together: 14 | 112 = 126.
    FreezeAll = 126,
};
VORPEX_ENUM(RigidbodyConstraints, "NuvraEngine", "RigidbodyConstraints", kEngineImageName)
VORPEX_MANAGED_NAME(RigidbodyConstraints, "NuvraEngine.RigidbodyConstraints")

enum class CollisionDetectionMode : int32_t
{
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
};
VORPEX_ENUM(CollisionDetectionMode, "NuvraEngine", "CollisionDetectionMode", kEngineImageName)
VORPEX_MANAGED_NAME(CollisionDetectionMode, "NuvraEngine.CollisionDetectionMode")

// The result of a controller move; the bits combine.
enum class ControllerCollisionFlags : int32_t
{
    // Test single bits instead of comparing for equality. A move that touches a wall and the floor
    // gives Sides | Below = 5, which is not equal to Below, while 5 & 4 is non-zero. The scoped
    // enum needs a cast to int32_t before the built-in & applies.
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};
VORPEX_ENUM(ControllerCollisionFlags, "NuvraEngine", "ControllerCollisionFlags", kEngineImageName)
VORPEX_MANAGED_NAME(ControllerCollisionFlags, "NuvraEngine.ControllerCollisionFlags")

// One hit of a ray or a sweep: 48 bytes, the native record's layout, written
// in place by the queries.
struct RaycastHit
{
    VORPEX_VALUE_TYPE(RaycastHit)

    Vector3 m_Point;
    Vector3 m_Normal;
    // m_FaceIndex and m_Distance are both four bytes wide, so swapping them would leave the size
    // at 48. The offset checks in the assertion below are what catches such a change.
    int32_t m_FaceIndex;
    float m_Distance;
    Vector2 m_UV;
    // The fields before it take 12 + 12 + 4 + 4 + 8 = 40 bytes, so an eight-byte pointer lands
    // aligned with no padding and ends the record at 48. With four-byte pointers the size would be
    // 44 and the assertion would stop the build.
    Collider* m_Collider;

    Vector3 get_point() const { return m_Point; }
    // Changes this record alone. The struct is a value, so copies taken earlier keep their old
    // point, and nothing is sent to the engine.
    void set_point(Vector3 value) { m_Point = value; }
    Vector3 get_normal() const { return m_Normal; }
    float get_distance() const { return m_Distance; }
    void set_distance(float value) { m_Distance = value; }
    // Returns the stored pointer without asking whether the collider is still alive, unlike
    // get_rigidbody, which does check. Take care with a hit that is kept after the query.
    Collider* get_collider() const { return m_Collider; }
    // Null when the collider is null or destroyed.
    Rigidbody* get_rigidbody() const;
    // The body's transform, else the collider's, else null.
    Transform* get_transform() const;
};
VORPEX_MANAGED_NAME(RaycastHit, "NuvraEngine.RaycastHit")
static_assert(sizeof(RaycastHit) == 48 && offsetof(RaycastHit, m_Normal) == 12 && offsetof(RaycastHit, m_FaceIndex) == 24 &&
                  offsetof(RaycastHit, m_Distance) == 28 && offsetof(RaycastHit, m_UV) == 32 &&
                  offsetof(RaycastHit, m_Collider) == 40,
              "RaycastHit is written in place by the engine");

// One contact of a collision: 32 bytes, no references.
struct ContactPoint
{
    VORPEX_VALUE_TYPE(ContactPoint)

    Vector3 m_Point;
    Vector3 m_Normal;
    // The colliders are named by instance id, not by pointer, which is what keeps the record free
    // of references. The two ids fill the last eight bytes: 12 + 12 + 4 + 4 = 32.
    int32_t m_ThisColliderInstanceId;
    int32_t m_OtherColliderInstanceId;

    Vector3 get_point() const { return m_Point; }
};
VORPEX_MANAGED_NAME(ContactPoint, "NuvraEngine.ContactPoint")
static_assert(sizeof(ContactPoint) == 32, "a contact is 32 bytes");

// Has static members only, so there is no instance state to set up before a query. The overloads
// differ in how the ray is given, in whether a hit record is filled, and in whether the trigger
// mode is spelled out. The mode is a scoped enum, so a bare integer in its place does not compile.
class Physics : public System::Object
{
    VORPEX_CLASS(Physics, System::Object)

    // Every layer but 2, and every layer.
    static constexpr int32_t kDefaultRaycastLayers = -5;
    // In two's complement -1 has all 32 bits set, and -5 is the same pattern without the value 4,
    // which is 1 << 2. A mask is made of such bits, not of layer numbers: to test layer 8 alone
    // pass 1 << 8 = 256, since passing 8 would select layer 3.
    static constexpr int32_t kAllLayers = -1;

    // Gives only the yes or no answer. Use an overload with a RaycastHit when the point, normal or
    // collider is needed.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int32_t layerMask,
                        QueryTriggerInteraction mode);
    // The hit comes back through the reference and the bool tells whether there was one. Nothing
    // in this declaration promises what hit holds after false, so test the result before reading
    // the record.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int32_t layerMask);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int32_t layerMask,
                        QueryTriggerInteraction mode);
    static bool Raycast(Ray ray, RaycastHit& hit, float maxDistance, int32_t layerMask);
    static bool Raycast(Ray ray, RaycastHit& hit);
    static bool Raycast(Ray ray, RaycastHit& hit, float maxDistance, int32_t layerMask, QueryTriggerInteraction mode);
    static System::ArrayOf<RaycastHit>* RaycastAll(Ray ray, float maxDistance, int32_t layerMask);
    // The second argument is a distance, not a mask. An integer converts silently to float, so
    // RaycastAll(ray, 256) means a range of 256 on the default layers, not a search of layer 8;
    // give both arguments to choose layers.
    static System::ArrayOf<RaycastHit>* RaycastAll(Ray ray, float maxDistance);
    static System::ArrayOf<RaycastHit>* RaycastAll(Ray ray, float maxDistance, int32_t layerMask,
                                                   QueryTriggerInteraction mode);
    static System::ArrayOf<RaycastHit>* RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                   int32_t layerMask, QueryTriggerInteraction mode);
    // The two end points fix both the direction and the length, so there is no maxDistance. The
    // integer after them is the layer mask, and a distance passed there by habit would be
    // converted and read as layer bits.
    static bool Linecast(Vector3 start, Vector3 end, int32_t layerMask);
    static bool Linecast(Vector3 start, Vector3 end);
    static bool Linecast(Vector3 start, Vector3 end, int32_t layerMask, QueryTriggerInteraction mode);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int32_t layerMask);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int32_t layerMask, QueryTriggerInteraction mode);
    // Yields the colliders themselves, not hit records, so there is no point, normal or distance
    // to read. These overloads offer no trigger mode, although the internal call below requires
    // one; the caller cannot choose it here.
    static System::ArrayOf<Collider*>* OverlapSphere(Vector3 position, float radius, int32_t layerMask);
    static System::ArrayOf<Collider*>* OverlapSphere(Vector3 position, float radius);
    static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                            float maxDistance, int32_t layerMask);
    static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                            float maxDistance, int32_t layerMask, QueryTriggerInteraction mode);
    // No internal call of its own is declared for a sphere sweep. A capsule whose two points
    // coincide is a sphere, so the capsule entry covers this shape.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int32_t layerMask);
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int32_t layerMask, QueryTriggerInteraction mode);
    // Radius comes before distance, and both are floats, so swapping them compiles without a
    // warning and sweeps a different volume.
    static bool SphereCast(Ray ray, float radius, float maxDistance, int32_t layerMask);
    static bool SphereCast(Ray ray, float radius, float maxDistance, int32_t layerMask, QueryTriggerInteraction mode);
    static bool SphereCast(Ray ray, float radius, RaycastHit& hit, float maxDistance, int32_t layerMask);
    static bool SphereCast(Ray ray, float radius, RaycastHit& hit, float maxDistance, int32_t layerMask,
                           QueryTriggerInteraction mode);
    static System::ArrayOf<RaycastHit>* CapsuleCastAll(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                                       float maxDistance, int32_t layerMask,
                                                       QueryTriggerInteraction mode);
    static System::ArrayOf<RaycastHit>* CapsuleCastAll(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                                       float maxDistance, int32_t layerMask);
    static System::ArrayOf<RaycastHit>* SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                      float maxDistance, int32_t layerMask);
    static System::ArrayOf<RaycastHit>* SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                      float maxDistance);
    static System::ArrayOf<RaycastHit>* SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                      float maxDistance, int32_t layerMask,
                                                      QueryTriggerInteraction mode);
    // Like OverlapSphere, takes no trigger mode while its internal call needs one. It reports only
    // that something is there, without an array to walk.
    static bool CheckSphere(Vector3 position, float radius, int32_t layerMask);
    static bool CheckCapsule(Vector3 start, Vector3 end, float radius, int32_t layerMask);
    static void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore);

    // Internal calls.
    static bool INTERNAL_CALL_Internal_RaycastTest(Vector3& origin, Vector3& direction, float maxDistance,
                                                   int32_t layerMask, QueryTriggerInteraction mode);
    // The vectors are non-const references, so a temporary such as the result of a getter cannot
    // be passed directly. The caller needs a named variable that stays alive for the call.
    static bool INTERNAL_CALL_Internal_Raycast(Vector3& origin, Vector3& direction, RaycastHit& hit,
                                               float maxDistance, int32_t layerMask, QueryTriggerInteraction mode);
    static System::ArrayOf<RaycastHit>* INTERNAL_CALL_RaycastAll(Vector3& origin, Vector3& direction,
                                                                 float maxDistance, int32_t layerMask,
                                                                 QueryTriggerInteraction mode);
    static bool INTERNAL_CALL_Internal_CapsuleCast(Vector3& point1, Vector3& point2, float radius, Vector3& direction,
                                                   RaycastHit& hit, float maxDistance, int32_t layerMask,
                                                   QueryTriggerInteraction mode);
    static System::ArrayOf<RaycastHit>* INTERNAL_CALL_CapsuleCastAll(Vector3& point1, Vector3& point2, float radius,
                                                                     Vector3& direction, float maxDistance,
                                                                     int32_t layerMask, QueryTriggerInteraction mode);
    static System::ArrayOf<Collider*>* INTERNAL_CALL_OverlapSphere(Vector3& position, float radius, int32_t layerMask,
                                                                   QueryTriggerInteraction mode);
    static bool INTERNAL_CALL_CheckSphere(Vector3& position, float radius, int32_t layerMask,
                                          QueryTriggerInteraction mode);
    static bool INTERNAL_CALL_CheckCapsule(Vector3& start, Vector3& end, float radius, int32_t layerMask,
                                           QueryTriggerInteraction mode);

private:
    // Takes the vectors by value, which gives it named copies that can bind to the reference
    // parameters of the INTERNAL_CALL_ form. The caller's own vectors are therefore out of reach
    // of the native side, while hit stays a reference so that the result gets back.
    static bool Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                                 int32_t layermask, QueryTriggerInteraction mode);
    static bool Internal_CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit& hit,
                                     float maxDistance, int32_t layermask, QueryTriggerInteraction mode);
    static bool Internal_RaycastTest(Vector3 origin, Vector3 direction, float maxDistance, int32_t layermask,
                                     QueryTriggerInteraction mode);
};
VORPEX_MANAGED_NAME(Physics, "NuvraEngine.Physics")

class Rigidbody : public Component
{
    VORPEX_CLASS(Rigidbody, Component)

    Vector3 get_velocity();
    // The velocity is replaced as a whole. To change one axis, read the vector with get_velocity,
    // edit the copy and write it back here; editing the returned copy alone leaves the body as it
    // was.
    void set_velocity(Vector3 value);
    void set_angularVelocity(Vector3 value);
    void set_drag(float value);
    void set_angularDrag(float value);
    float get_mass();
    void set_useGravity(bool value);
    bool get_isKinematic();
    void set_isKinematic(bool value);
    void set_constraints(RigidbodyConstraints value);
    void set_collisionDetectionMode(CollisionDetectionMode value);
    Quaternion get_rotation();
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    bool IsSleeping();
    void AddForce(Vector3 force, ForceMode mode);
    // Forwards to the two-argument form, so a change to how a force is applied belongs there and
    // reaches both.
    void AddForce(Vector3 force) { AddForce(force, ForceMode::Force); }
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier, ForceMode mode);
    // The mode can be left out only from the end. To pass a mode, upwardsModifier must be given
    // too, since a ForceMode does not convert to the float in fourth place.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier)
    {
        AddExplosionForce(explosionForce, explosionPosition, explosionRadius, upwardsModifier, ForceMode::Force);
    }
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius)
    {
        AddExplosionForce(explosionForce, explosionPosition, explosionRadius, 0.0f, ForceMode::Force);
    }

    // Internal calls.
    void INTERNAL_get_velocity(Vector3& value);
    void INTERNAL_set_velocity(Vector3& value);
    void INTERNAL_set_angularVelocity(Vector3& value);
    void INTERNAL_get_rotation(Quaternion& value);
    // The body is an explicit argument of a static function, not an implicit this, so the receiver
    // is passed like the other arguments and the signature has to keep it first.
    static void INTERNAL_CALL_AddForce(Rigidbody* self, Vector3& force, ForceMode mode);
    static void INTERNAL_CALL_AddExplosionForce(Rigidbody* self, float explosionForce, Vector3& explosionPosition,
                                                float explosionRadius, float upwardsModifier, ForceMode mode);
    static void INTERNAL_CALL_MovePosition(Rigidbody* self, Vector3& position);
    static void INTERNAL_CALL_MoveRotation(Rigidbody* self, Quaternion& rotation);
    static bool INTERNAL_CALL_IsSleeping(Rigidbody* self);
};
VORPEX_MANAGED_NAME(Rigidbody, "NuvraEngine.Rigidbody")

class Collider : public Component
{
    VORPEX_CLASS(Collider, Component)

    bool get_enabled();
    void set_enabled(bool value);
    Rigidbody* get_attachedRigidbody();
    bool get_isTrigger();
    void set_isTrigger(bool value);
    // Returned by value, so a stored result is a snapshot and does not follow the collider when it
    // moves or is resized.
    Bounds get_bounds();
    // On a hit the record's collider is this collider.
    bool Raycast(Ray ray, RaycastHit& hit, float maxDistance);

    // Internal calls.
    void INTERNAL_get_bounds(Bounds& value);
    // Takes no layer mask and no trigger mode, unlike the queries of Physics, because self is the
    // one collider tested.
    static bool INTERNAL_CALL_Internal_Raycast(Collider* self, Ray& ray, RaycastHit& hit, float maxDistance);

private:
    static bool Internal_Raycast(Collider* collider, Ray ray, RaycastHit& hit, float maxDistance);
};
VORPEX_MANAGED_NAME(Collider, "NuvraEngine.Collider")

class BoxCollider : public Collider
{
    VORPEX_CLASS(BoxCollider, Collider)

    Vector3 get_center();
    // get_center and get_size return copies, so a change to a result takes effect only once it is
    // written back through the matching setter.
    void set_center(Vector3 value);
    Vector3 get_size();
    void set_size(Vector3 value);

    void INTERNAL_get_center(Vector3& value);
    void INTERNAL_set_center(Vector3& value);
    void INTERNAL_get_size(Vector3& value);
    void INTERNAL_set_size(Vector3& value);
};
VORPEX_MANAGED_NAME(BoxCollider, "NuvraEngine.BoxCollider")

class SphereCollider : public Collider
{
    VORPEX_CLASS(SphereCollider, Collider)

    Vector3 get_center();
    float get_radius();
    void set_radius(float value);

    // The centre has a getter but no setter in this class, so it can be read but not moved from
    // here. The radius is a plain float and needs no such reference form.
    void INTERNAL_get_center(Vector3& value);
};
VORPEX_MANAGED_NAME(SphereCollider, "NuvraEngine.SphereCollider")

class CapsuleCollider : public Collider
{
    VORPEX_CLASS(CapsuleCollider, Collider)

    float get_radius();
    void set_radius(float value);
    void set_height(float value);
};
VORPEX_MANAGED_NAME(CapsuleCollider, "NuvraEngine.CapsuleCollider")

class CharacterController : public Collider
{
    // Being a Collider, a controller can itself be what RaycastHit or Collision points to in
    // m_Collider, and it inherits the enabled, trigger and bounds members.
    VORPEX_CLASS(CharacterController, Collider)

    // Moves at speed under gravity; whether it ends on ground.
    bool SimpleMove(Vector3 speed);
    // Reports the contact as bits, where SimpleMove gives a single bool. Check for ground with the
    // Below bit, since other bits may be set in the same result.
    ControllerCollisionFlags Move(Vector3 motion);
    Vector3 get_velocity();
    float get_radius();
    float get_height();

    static bool INTERNAL_CALL_SimpleMove(CharacterController* self, Vector3& speed);
    static ControllerCollisionFlags INTERNAL_CALL_Move(CharacterController* self, Vector3& motion);
    void INTERNAL_get_velocity(Vector3& value);
};
VORPEX_MANAGED_NAME(CharacterController, "NuvraEngine.CharacterController")

// What "OnCollisionEnter", "OnCollisionStay" and "OnCollisionExit" carry,
// seen from the receiver: the other object's body and collider.
class Collision : public System::Object
{
    VORPEX_CLASS(Collision, System::Object)

    Vector3 get_relativeVelocity() const { return m_RelativeVelocity; }
    // Reads the same field as get_relativeVelocity; the two can never differ.
    Vector3 get_relativeVelocityAlias() const { return m_RelativeVelocity; }
    Vector3 get_impulse() const { return m_Impulse; }
    // Static and independent of the collision: it returns the zero vector whatever the record
    // holds.
    static Vector3 get_zeroVector() { return Vector3::get_zero(); }
    // Hands back the stored pointer with no check that the body is alive. get_bodyOrCollider is
    // the member that makes that check, and its return type is Component because that is the base
    // the two classes share.
    Rigidbody* get_rigidbody() const { return m_Rigidbody; }
    Collider* get_collider() const { return m_Collider; }
    // The body when it is alive, else the collider.
    Component* get_bodyOrCollider() const;
    Transform* get_transform() const;
    GameObject* get_gameObject() const;
    // Returns the stored array, not a copy, so a script that writes to an element changes the
    // contacts for everyone else who holds this record.
    System::ArrayOf<ContactPoint>* get_contacts() const { return m_Contacts; }
    // The contacts one by one, each boxed.
    class Enumerator : public System::Object, public System::Collections::IEnumerator
    {
        VORPEX_CLASS(Enumerator, System::Object)
        System::Object* get_Current() override;
        bool MoveNext() override;
        // Puts the index before the first contact, not on it. Under the IEnumerator protocol
        // MoveNext comes before get_Current: with two contacts the index goes from -1 to 0 to 1,
        // and the next MoveNext ends the walk.
        void Reset() { currentIndex = -1; }

        System::ArrayOf<ContactPoint>* contacts;
        int32_t currentIndex;
    };
    Enumerator* GetEnumerator();

    Vector3 m_Impulse;
    Vector3 m_RelativeVelocity;
    Rigidbody* m_Rigidbody;
    Collider* m_Collider;
    System::ArrayOf<ContactPoint>* m_Contacts;
};
VORPEX_MANAGED_NAME(Collision, "NuvraEngine.Collision")

// What "OnControllerColliderHit" carries; m_Push is 0 as the engine makes it.
class ControllerColliderHit : public System::Object
{
    VORPEX_CLASS(ControllerColliderHit, System::Object)

    CharacterController* get_controller() const { return m_Controller; }
    Collider* get_collider() const { return m_Collider; }
    // This getter and the two after it go straight through m_Collider without a null test, so they
    // need a record whose collider is set. RaycastHit::get_rigidbody, by contrast, accepts a null
    // collider.
    Rigidbody* get_rigidbody() const { return m_Collider->get_attachedRigidbody(); }
    GameObject* get_gameObject() const { return m_Collider->get_gameObject(); }
    Transform* get_transform() const { return m_Collider->get_transform(); }
    Vector3 get_point() const { return m_Point; }
    Vector3 get_normal() const { return m_Normal; }
    Vector3 get_moveDirection() const { return m_MoveDirection; }
    float get_moveLength() const { return m_MoveLength; }
    // Any non-zero value counts as true, so a stored 2 reads as true as well; set_push itself
    // stores only 1 or 0.
    bool get_push() const { return m_Push != 0; }
    void set_push(bool value) { m_Push = value ? 1 : 0; }

    CharacterController* m_Controller;
    Collider* m_Collider;
    Vector3 m_Point;
    Vector3 m_Normal;
    Vector3 m_MoveDirection;
    float m_MoveLength;
    // A flag kept as a 32-bit integer instead of a bool. Go through get_push and set_push, because
    // comparing the raw field with 1 would miss other non-zero values.
    int32_t m_Push;
};
VORPEX_MANAGED_NAME(ControllerColliderHit, "NuvraEngine.ControllerColliderHit")

void RegisterPhysicsApiClasses();
} // namespace NuvraEngine
