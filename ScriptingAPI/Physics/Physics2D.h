#pragma once
// The 2D physics world as scripts see it: the queries of Physics2D, the hit
// record RaycastHit2D, the 2D collider components and the record the 2D
// collision messages carry.
//
//   RaycastHit2D hit = Physics2D::Linecast(from, to, mask);
//   if (RaycastHit2D::op_Implicit(hit)) ...               // false for a miss or a destroyed collider
//   System::ArrayOf<Collider2D*>* under = Physics2D::OverlapPointAll(cursor, mask);   // never null

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class Collider2D;
class Rigidbody2D;

// One hit of a 2D cast: 40 bytes, written in place by the natives.
struct RaycastHit2D
{
    VORPEX_VALUE_TYPE(RaycastHit2D)

    Vector2 m_Centroid;
    Vector2 m_Point;
    Vector2 m_Normal;
    float m_Distance;
    float m_Fraction;
    Collider2D* m_Collider;

    Collider2D* get_collider() const { return m_Collider; }
    // Whether the hit names a collider that still exists.
    static bool op_Implicit(RaycastHit2D hit);
};
VORPEX_MANAGED_NAME(RaycastHit2D, "NuvraEngine.RaycastHit2D")
static_assert(sizeof(RaycastHit2D) == 40, "RaycastHit2D is written in place by the engine");

// One contact of a 2D collision: 32 bytes.
struct ContactPoint2D
{
    VORPEX_VALUE_TYPE(ContactPoint2D)

    Vector2 m_Point;
    Vector2 m_Normal;
    Collider2D* m_Collider;
    Collider2D* m_OtherCollider;
};
VORPEX_MANAGED_NAME(ContactPoint2D, "NuvraEngine.ContactPoint2D")
static_assert(sizeof(ContactPoint2D) == 32, "a 2D contact is 32 bytes");

class Physics2D : public System::Object
{
    VORPEX_CLASS(Physics2D, System::Object)

    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int32_t layerMask);
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int32_t layerMask, float minDepth, float maxDepth);
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int32_t layerMask);
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int32_t layerMask,
                                   float minDepth, float maxDepth);
    static Collider2D* OverlapPoint(Vector2 point, int32_t layerMask);
    static System::ArrayOf<Collider2D*>* OverlapPointAll(Vector2 point, int32_t layerMask);
    static Collider2D* OverlapCircle(Vector2 point, float radius, int32_t layerMask);

    // Internal calls: the casts answer how many records they wrote (0 or 1).
    static int32_t INTERNAL_CALL_Internal_Linecast(Vector2& start, Vector2& end, int32_t layerMask, float minDepth,
                                                   float maxDepth, RaycastHit2D& hit);
    static int32_t INTERNAL_CALL_Internal_CircleCast(Vector2& origin, float radius, Vector2& direction, float distance,
                                                     int32_t layerMask, float minDepth, float maxDepth,
                                                     RaycastHit2D& hit);
    static Collider2D* INTERNAL_CALL_OverlapPoint(Vector2& point, int32_t layerMask, float minDepth, float maxDepth);
    static System::ArrayOf<Collider2D*>* INTERNAL_CALL_OverlapPointAll(Vector2& point, int32_t layerMask,
                                                                      float minDepth, float maxDepth);
    static Collider2D* INTERNAL_CALL_OverlapCircle(Vector2& point, float radius, int32_t layerMask, float minDepth,
                                                   float maxDepth);

private:
    static void Internal_Linecast(Vector2 start, Vector2 end, int32_t layerMask, float minDepth, float maxDepth,
                                  RaycastHit2D& hit);
    static void Internal_CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int32_t layerMask,
                                    float minDepth, float maxDepth, RaycastHit2D& hit);
};
VORPEX_MANAGED_NAME(Physics2D, "NuvraEngine.Physics2D")

class Collider2D : public Behaviour
{
    VORPEX_CLASS(Collider2D, Behaviour)

    void set_isTrigger(bool value);
    void set_offset(Vector2 value) { INTERNAL_set_offset(value); }
    void INTERNAL_set_offset(Vector2& value);
};
VORPEX_MANAGED_NAME(Collider2D, "NuvraEngine.Collider2D")

class BoxCollider2D : public Collider2D
{
    VORPEX_CLASS(BoxCollider2D, Collider2D)

    void set_size(Vector2 value) { INTERNAL_set_size(value); }
    void INTERNAL_set_size(Vector2& value);
};
VORPEX_MANAGED_NAME(BoxCollider2D, "NuvraEngine.BoxCollider2D")

// The 2D body component; scripts meet it in collision records.
class Rigidbody2D : public Component
{
    VORPEX_CLASS(Rigidbody2D, Component)
};
VORPEX_MANAGED_NAME(Rigidbody2D, "NuvraEngine.Rigidbody2D")

// What "OnCollisionEnter2D", "OnCollisionStay2D" and "OnCollisionExit2D"
// carry, seen from the receiver.
class Collision2D : public System::Object
{
    VORPEX_CLASS(Collision2D, System::Object)

    bool get_enabled() const { return m_Enabled; }
    Rigidbody2D* get_rigidbody() const { return m_Rigidbody; }
    Collider2D* get_collider() const { return m_Collider; }
    System::ArrayOf<ContactPoint2D>* get_contacts() const { return m_Contacts; }
    Vector2 get_relativeVelocity() const { return m_RelativeVelocity; }
    // The body's when it is alive, else the collider's.
    Transform* get_transform() const;
    GameObject* get_gameObject() const;

    Rigidbody2D* m_Rigidbody;
    Collider2D* m_Collider;
    System::ArrayOf<ContactPoint2D>* m_Contacts;
    Vector2 m_RelativeVelocity;
    bool m_Enabled;
};
VORPEX_MANAGED_NAME(Collision2D, "NuvraEngine.Collision2D")

void RegisterPhysics2DApiClasses();
} // namespace NuvraEngine
