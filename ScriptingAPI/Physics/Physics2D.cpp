/*
 * Forwards 2D physics queries and collider setters to engine functions bound by name through
 * InternalCall and InstanceInternalCall. A cast passes from the short overload, which adds an
 * unlimited depth range, to the full one, which owns the hit record, and then through two thin
 * layers to the engine; overlap queries skip the middle layer. Collision2D picks between body and
 * collider on the C++ side, without an internal call of its own. The tables at the end describe
 * the types to Vorpex, and RegisterPhysics2DApiClasses goes through them.
 */
#include "ScriptingAPI/Physics/Physics2D.h"

#include "Platform/Vorpex/InternalCallSlot.h"

#include <limits>

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

// Used as the pair -kInfinity, kInfinity, a depth range that no finite depth falls outside, so
// queries without depth arguments filter by layer only.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
} // namespace

// Uses Object's inequality instead of a bare pointer test because the pointer to a destroyed
// collider can still be non-null. A miss leaves m_Collider null, so it gives false by the same
// path.
bool RaycastHit2D::op_Implicit(RaycastHit2D hit) { return NuvraEngine::Object::op_Inequality(hit.m_Collider, nullptr); }

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int32_t layerMask)
{
    // Linecast(a, b, mask) becomes Linecast(a, b, mask, -inf, +inf); the five-argument overload
    // does the work.
    return Linecast(start, end, layerMask, -kInfinity, kInfinity);
}
RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int32_t layerMask, float minDepth, float maxDepth)
{
    // The braces zero the record, and a miss depends on that: the engine then writes nothing and
    // its count is dropped on the way back, so a null m_Collider is the caller's only sign of a
    // miss.
    RaycastHit2D hit{};
    Internal_Linecast(start, end, layerMask, minDepth, maxDepth, hit);
    return hit;
}
RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int32_t layerMask)
{
    return CircleCast(origin, radius, direction, distance, layerMask, -kInfinity, kInfinity);
}
RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int32_t layerMask,
                                   float minDepth, float maxDepth)
{
    // Zeroed for the same reason as in Linecast: without the braces a miss would return
    // indeterminate fields, and op_Implicit would test a garbage pointer.
    RaycastHit2D hit{};
    Internal_CircleCast(origin, radius, direction, distance, layerMask, minDepth, maxDepth, hit);
    return hit;
}
Collider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask)
{
    // The by-value parameter is a named object, so it can bind to the Vector2& the internal call
    // takes; a temporary could not.
    return INTERNAL_CALL_OverlapPoint(point, layerMask, -kInfinity, kInfinity);
}
System::ArrayOf<Collider2D*>* Physics2D::OverlapPointAll(Vector2 point, int32_t layerMask)
{
    return INTERNAL_CALL_OverlapPointAll(point, layerMask, -kInfinity, kInfinity);
}
Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int32_t layerMask)
{
    return INTERNAL_CALL_OverlapCircle(point, radius, layerMask, -kInfinity, kInfinity);
}
// Start and end are copies, so the engine gets references into this frame and cannot alter the
// caller's vectors. Only hit refers to the caller's storage.
void Physics2D::Internal_Linecast(Vector2 start, Vector2 end, int32_t layerMask, float minDepth, float maxDepth,
                                  RaycastHit2D& hit)
{
    INTERNAL_CALL_Internal_Linecast(start, end, layerMask, minDepth, maxDepth, hit);
}
void Physics2D::Internal_CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int32_t layerMask,
                                    float minDepth, float maxDepth, RaycastHit2D& hit)
{
    INTERNAL_CALL_Internal_CircleCast(origin, radius, direction, distance, layerMask, minDepth, maxDepth, hit);
}

// The signature in the template repeats the parameter list in order, with references kept as
// references, so hit is filled in place. Change the two together.
int32_t Physics2D::INTERNAL_CALL_Internal_Linecast(Vector2& start, Vector2& end, int32_t layerMask, float minDepth,
                                                   float maxDepth, RaycastHit2D& hit)
{
    return InternalCall<"NuvraEngine.Physics2D::INTERNAL_CALL_Internal_Linecast",
                        int32_t(Vector2&, Vector2&, int32_t, float, float, RaycastHit2D&)>::Invoke(start, end,
                                                                                                   layerMask, minDepth,
                                                                                                   maxDepth, hit);
}
// Radius, distance and both depths are all floats, so swapping two of them in Invoke would still
// compile and only show up as wrong hits.
int32_t Physics2D::INTERNAL_CALL_Internal_CircleCast(Vector2& origin, float radius, Vector2& direction, float distance,
                                                     int32_t layerMask, float minDepth, float maxDepth,
                                                     RaycastHit2D& hit)
{
    return InternalCall<"NuvraEngine.Physics2D::INTERNAL_CALL_Internal_CircleCast",
                        int32_t(Vector2&, float, Vector2&, float, int32_t, float, float, RaycastHit2D&)>::
        Invoke(origin, radius, direction, distance, layerMask, minDepth, maxDepth, hit);
}
Collider2D* Physics2D::INTERNAL_CALL_OverlapPoint(Vector2& point, int32_t layerMask, float minDepth, float maxDepth)
{
    return InternalCall<"NuvraEngine.Physics2D::INTERNAL_CALL_OverlapPoint",
                        Collider2D*(Vector2&, int32_t, float, float)>::Invoke(point, layerMask, minDepth, maxDepth);
}
System::ArrayOf<Collider2D*>* Physics2D::INTERNAL_CALL_OverlapPointAll(Vector2& point, int32_t layerMask,
                                                                      float minDepth, float maxDepth)
{
    return InternalCall<"NuvraEngine.Physics2D::INTERNAL_CALL_OverlapPointAll",
                        System::ArrayOf<Collider2D*>*(Vector2&, int32_t, float, float)>::Invoke(point, layerMask,
                                                                                                minDepth, maxDepth);
}
Collider2D* Physics2D::INTERNAL_CALL_OverlapCircle(Vector2& point, float radius, int32_t layerMask, float minDepth,
                                                   float maxDepth)
{
    return InternalCall<"NuvraEngine.Physics2D::INTERNAL_CALL_OverlapCircle",
                        Collider2D*(Vector2&, float, int32_t, float, float)>::Invoke(point, radius, layerMask, minDepth,
                                                                                     maxDepth);
}

void Collider2D::set_isTrigger(bool value)
{
    InstanceInternalCall<"NuvraEngine.Collider2D::set_isTrigger", void(Collider2D*, bool)>::Invoke(this, value);
}
// Takes a reference because the engine entry does; set_offset passes its own by-value parameter,
// which lives just for the duration of the call.
void Collider2D::INTERNAL_set_offset(Vector2& value)
{
    InstanceInternalCall<"NuvraEngine.Collider2D::INTERNAL_set_offset", void(Collider2D*, Vector2&)>::Invoke(this,
                                                                                                            value);
}
// The receiver type in the signature is BoxCollider2D, not the base class, matching the class
// named in the string.
void BoxCollider2D::INTERNAL_set_size(Vector2& value)
{
    InstanceInternalCall<"NuvraEngine.BoxCollider2D::INTERNAL_set_size", void(BoxCollider2D*, Vector2&)>::Invoke(
        this, value);
}

Transform* Collision2D::get_transform() const
{
    // A null body and a destroyed one both fail this test, so either leads to the collider. The
    // fallback reads through m_Collider, so a record without a live body needs one.
    if (NuvraEngine::Object::op_Inequality(m_Rigidbody, nullptr))
        return m_Rigidbody->get_transform();
    return m_Collider->get_transform();
}
// Makes the same choice as get_transform, so both answer for the same object; keep the two
// conditions alike.
GameObject* Collision2D::get_gameObject() const
{
    if (NuvraEngine::Object::op_Inequality(m_Rigidbody, nullptr))
        return m_Rigidbody->get_gameObject();
    return m_Collider->get_gameObject();
}

// Fields are listed in declaration order. With 8-byte vectors and pointers the offsets are 0, 8,
// 16, 24, 28 and 32, which gives the 40 bytes asserted in the header. They are registered as
// private although the C++ members are public.
VORPEX_BEGIN_VALUE_TYPE(RaycastHit2D, "NuvraEngine", "RaycastHit2D", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Centroid, kFieldPrivate)
    VORPEX_FIELD(m_Point, kFieldPrivate)
    VORPEX_FIELD(m_Normal, kFieldPrivate)
    VORPEX_FIELD(m_Distance, kFieldPrivate)
    VORPEX_FIELD(m_Fraction, kFieldPrivate)
    VORPEX_FIELD(m_Collider, kFieldPrivate)
    VORPEX_METHOD(get_collider)
    VORPEX_METHOD(op_Implicit)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(ContactPoint2D, "NuvraEngine", "ContactPoint2D", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Point, kFieldPrivate)
    VORPEX_FIELD(m_Normal, kFieldPrivate)
    VORPEX_FIELD(m_Collider, kFieldPrivate)
    VORPEX_FIELD(m_OtherCollider, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Physics2D, "NuvraEngine", "Physics2D", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Collider2D, "NuvraEngine", "Collider2D", kEngineImageName, kTypeAttributePublic)
    VORPEX_METHOD(set_isTrigger)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(BoxCollider2D, "NuvraEngine", "BoxCollider2D", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Rigidbody2D, "NuvraEngine", "Rigidbody2D", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Collision2D, "NuvraEngine", "Collision2D", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_Rigidbody, kFieldPrivate)
    VORPEX_FIELD(m_Collider, kFieldPrivate)
    VORPEX_FIELD(m_Contacts, kFieldPrivate)
    VORPEX_FIELD(m_RelativeVelocity, kFieldPrivate)
    VORPEX_FIELD(m_Enabled, kFieldPrivate)
VORPEX_END_CLASS()

void RegisterPhysics2DApiClasses()
{
    // The results are discarded; the calls are made for their effect. A new type with a table
    // above needs its own line here.
    Physics2D::VorpexClass();
    RaycastHit2D::VorpexClass();
    ContactPoint2D::VorpexClass();
    Collider2D::VorpexClass();
    BoxCollider2D::VorpexClass();
    Rigidbody2D::VorpexClass();
    Collision2D::VorpexClass();
    // Array types are classes of their own: this one is what OverlapPointAll returns, and the next
    // is the type of Collision2D's m_Contacts. Both follow their element classes.
    System::ArrayOf<Collider2D*>::VorpexClass();
    System::ArrayOf<ContactPoint2D>::VorpexClass();
}
} // namespace NuvraEngine
