// Native bodies of NuvraEngine.Physics2D, Collider2D and BoxCollider2D, and
// the managed record of a 2D collision. Queries never raise: no hit is 0,
// null or an empty array. The setters raise NullReferenceException with an
// empty message on a destroyed collider and change nothing.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics2D/Bindings/Physics2DBindings.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptComponentModules.h"
#include "Runtime/Scripting/ScriptingClassLookup.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Physics/Physics2D.h"

namespace Nuvra
{
namespace
{
using NuvraEngine::Vector2;
using ManagedCollider2D = NuvraEngine::Collider2D;
using ManagedHit2D = NuvraEngine::RaycastHit2D;

// Only the sizes are compared, so a field added to one record has to be added to the other at the
// same place.
static_assert(sizeof(ManagedHit2D) == sizeof(RaycastHit2D), "the managed hit is the native record's memory");

Physics2DClassCache s_Cache;
// Kept apart from the cached pointers: a class that is not found stays null, and without this flag
// each call of the getter would search for it again.
bool s_Built = false;
bool s_CallbacksRegistered = false;

void BuildPhysics2DClassCache()
{
    // Only this class is indispensable to a collision record. The two fetched with
    // FindScriptingClass may stay null; without ContactPoint2D the collision is still made, just
    // without its contacts.
    s_Cache.m_Collision2D = RequireScriptingClass("NuvraEngine.dll", "NuvraEngine", "Collision2D");
    s_Cache.m_ContactPoint2D = FindScriptingClass("NuvraEngine.dll", "NuvraEngine", "ContactPoint2D");
    s_Cache.m_RaycastHit2D = FindScriptingClass("NuvraEngine.dll", "NuvraEngine", "RaycastHit2D");
    s_Built = true;
}

// Clears the pointers and the flag together, so that no pointer to a cleared class is handed out
// and the next GetPhysics2DClassCache builds the cache anew.
void ReleasePhysics2DClassCache()
{
    s_Cache = Physics2DClassCache();
    s_Built = false;
}

// Reached from both InstallPhysics2DBindings and GetPhysics2DClassCache; the flag keeps the pair
// of callbacks from being registered a second time.
void RegisterCacheCallbacksOnce()
{
    if (s_CallbacksRegistered)
        return;
    RegisterScriptingClassCacheCallbacks(&BuildPhysics2DClassCache, &ReleasePhysics2DClassCache);
    s_CallbacksRegistered = true;
}

Vector2f AsEngine(const Vector2& v) { return Vector2f(v.x, v.y); }
Vector2 AsManaged(const Vector2f& v) { return Vector2(v.x, v.y); }

ManagedCollider2D* WrapperOf(Collider2D* collider)
{
    return static_cast<ManagedCollider2D*>(GetOrCreateScriptingWrapper(collider));
}

// The first record of a cast, its collider as the managed wrapper.
int32_t WriteHit(int32_t count, const RaycastHit2D& native, ManagedHit2D& hit)
{
    // On a miss the hit keeps whatever the caller passed in, so the returned count decides whether
    // its fields mean anything.
    if (count <= 0)
        return 0;
    hit.m_Centroid = AsManaged(native.m_Centroid);
    hit.m_Point = AsManaged(native.m_Point);
    hit.m_Normal = AsManaged(native.m_Normal);
    hit.m_Distance = native.m_Distance;
    hit.m_Fraction = native.m_Fraction;
    // The native record holds a Collider2D pointer where the managed one needs the wrapper, which
    // is why the fields are copied one by one and not as a block of memory.
    hit.m_Collider = WrapperOf(native.m_Collider);
    return 1;
}

int32_t Physics2D_INTERNAL_CALL_Internal_Linecast(Vector2& start, Vector2& end, int32_t layerMask, float minDepth,
                                                  float maxDepth, ManagedHit2D& hit)
{
    RaycastHit2D native;
    // There is room for one record only. The cast keeps the bits of the mask: -1 from managed code
    // becomes 0xFFFFFFFF, which has all 32 layer bits set.
    const int count = Linecast(AsEngine(start), AsEngine(end), static_cast<uint32_t>(layerMask), false, minDepth,
                               maxDepth, &native, 1);
    return WriteHit(count, native, hit);
}

int32_t Physics2D_INTERNAL_CALL_Internal_CircleCast(Vector2& origin, float radius, Vector2& direction, float distance,
                                                    int32_t layerMask, float minDepth, float maxDepth,
                                                    ManagedHit2D& hit)
{
    RaycastHit2D native;
    // The engine's CircleCast takes radius and distance after the result buffer, unlike the
    // managed signature. Both are floats, so swapping them would still compile.
    const int count = CircleCast(AsEngine(origin), AsEngine(direction), static_cast<uint32_t>(layerMask), &native, 1,
                                 radius, distance, minDepth, maxDepth);
    return WriteHit(count, native, hit);
}

ManagedCollider2D* Physics2D_INTERNAL_CALL_OverlapPoint(Vector2& point, int32_t layerMask, float minDepth,
                                                        float maxDepth)
{
    return WrapperOf(OverlapPoint(AsEngine(point), static_cast<uint32_t>(layerMask), minDepth, maxDepth));
}

System::ArrayOf<ManagedCollider2D*>* Physics2D_INTERNAL_CALL_OverlapPointAll(Vector2& point, int32_t layerMask,
                                                                           float minDepth, float maxDepth)
{
    // The matches go into a temporary native list first, because the managed array needs its
    // length at creation. A count of 0 still gives an array, of length 0.
    dynamic_array<Collider2D*> colliders(kMemTempAlloc);
    const int count = OverlapPointAll(AsEngine(point), static_cast<uint32_t>(layerMask), colliders, minDepth, maxDepth);
    System::ArrayOf<ManagedCollider2D*>* array = Vorpex::NewArray<ManagedCollider2D*>(count);
    for (int i = 0; i < count; ++i)
        (*array)[i] = WrapperOf(colliders[i]);
    return array;
}

ManagedCollider2D* Physics2D_INTERNAL_CALL_OverlapCircle(Vector2& point, float radius, int32_t layerMask,
                                                         float minDepth, float maxDepth)
{
    return WrapperOf(OverlapCircle(AsEngine(point), radius, static_cast<uint32_t>(layerMask), minDepth, maxDepth));
}

void Collider2D_set_isTrigger(ManagedCollider2D* self, bool value) { NativeReceiver<Collider2D>(self).SetIsTrigger(value); }
void Collider2D_INTERNAL_set_offset(ManagedCollider2D* self, Vector2& value)
{
    NativeReceiver<Collider2D>(self).SetOffset(AsEngine(value));
}
void BoxCollider2D_INTERNAL_set_size(NuvraEngine::BoxCollider2D* self, Vector2& value)
{
    // SetSize raises each side to at least kMinSize, so a size of (0, 2) is stored as (0.0001, 2).
    NativeReceiver<BoxCollider2D>(self).SetSize(AsEngine(value));
}

// Lets a native contact message reach script code: the message carries a pointer to the contact
// record, and a null pointer gives a null argument instead of a collision object.
ScriptingObjectPtr ConvertCollision2DMessage(const MessageData& data)
{
    const auto* record = data.GetPointer<const ContactRecord2D>();
    return record != nullptr ? CreateCollision2DScriptObject(*record) : nullptr;
}
} // namespace

const Physics2DClassCache& GetPhysics2DClassCache()
{
    // Registered before the first build, so that a cache built here on demand is also released
    // when the script classes are cleared.
    RegisterCacheCallbacksOnce();
    if (!s_Built)
        BuildPhysics2DClassCache();
    return s_Cache;
}

// Builds the collision from the receiver's side. With m_Flip set, the receiver is A: body and
// collider come from B, and velocity and normal change sign, so a stored velocity of (3, 0) is
// reported as (-3, 0). Without it, the receiver is B and the stored signs are kept.
ScriptingObjectPtr CreateCollision2DScriptObject(const ContactRecord2D& record)
{
    const Physics2DClassCache& cache = GetPhysics2DClassCache();
    if (cache.m_Collision2D == nullptr)
        return nullptr;
    // Flip is set while A's receivers are served: they see B.
    const bool flip = record.m_Flip;
    auto* collision = static_cast<NuvraEngine::Collision2D*>(Vorpex::AllocateObject(cache.m_Collision2D));
    if (collision == nullptr)
        return nullptr;
    collision->m_Rigidbody = static_cast<NuvraEngine::Rigidbody2D*>(
        GetOrCreateScriptingWrapper(flip ? record.m_RigidbodyB : record.m_RigidbodyA));
    ManagedCollider2D* other = WrapperOf(flip ? record.m_ColliderB : record.m_ColliderA);
    collision->m_Collider = other;
    collision->m_RelativeVelocity = AsManaged(flip ? -record.m_RelativeVelocity : record.m_RelativeVelocity);
    collision->m_Enabled = record.m_Enabled;
    // Contacts are optional: when the class is missing, m_Contacts keeps the value it had after
    // allocation and the rest of the record is still valid.
    if (cache.m_ContactPoint2D != nullptr)
    {
        // The opposite choice to the one made for the other collider above; the two conditions
        // have to stay mirrored, or a contact would name the same collider twice.
        ManagedCollider2D* receiver = WrapperOf(flip ? record.m_ColliderA : record.m_ColliderB);
        const int32_t count = record.m_PointCount;
        auto* contacts = static_cast<System::ArrayOf<NuvraEngine::ContactPoint2D>*>(
            Vorpex::NewArray(cache.m_ContactPoint2D, count));
        // The record has one normal for all its points, so it is turned once here and then written
        // to each contact.
        const Vector2f normal = flip ? -record.m_Normal : record.m_Normal;
        for (int32_t i = 0; i < count; ++i)
        {
            NuvraEngine::ContactPoint2D& contact = (*contacts)[i];
            contact.m_Point = AsManaged(record.m_Points[i]);
            contact.m_Normal = AsManaged(normal);
            contact.m_Collider = other;
            contact.m_OtherCollider = receiver;
        }
        collision->m_Contacts = contacts;
    }
    return collision;
}

void InstallPhysics2DBindings()
{
    // The registrar is handed over as a function, not called here, so the internal calls are
    // registered when the scripting side runs its registrars.
    AddInternalCallRegistrar(&RegisterPhysics2DBindings);
    SetCollision2DScriptConverter(&ConvertCollision2DMessage);
    RegisterCacheCallbacksOnce();
}

void RegisterPhysics2DBindings()
{
    // Each string pairs a managed class and method name with its native body, so a rename or a
    // changed parameter list on one side has to be made on the other too.
    RegisterInternalCall("NuvraEngine.Physics2D::INTERNAL_CALL_Internal_Linecast",
                         &Physics2D_INTERNAL_CALL_Internal_Linecast);
    RegisterInternalCall("NuvraEngine.Physics2D::INTERNAL_CALL_Internal_CircleCast",
                         &Physics2D_INTERNAL_CALL_Internal_CircleCast);
    RegisterInternalCall("NuvraEngine.Physics2D::INTERNAL_CALL_OverlapPoint", &Physics2D_INTERNAL_CALL_OverlapPoint);
    RegisterInternalCall("NuvraEngine.Physics2D::INTERNAL_CALL_OverlapPointAll",
                         &Physics2D_INTERNAL_CALL_OverlapPointAll);
    RegisterInternalCall("NuvraEngine.Physics2D::INTERNAL_CALL_OverlapCircle", &Physics2D_INTERNAL_CALL_OverlapCircle);
    RegisterInternalCall("NuvraEngine.Collider2D::set_isTrigger", &Collider2D_set_isTrigger);
    RegisterInternalCall("NuvraEngine.Collider2D::INTERNAL_set_offset", &Collider2D_INTERNAL_set_offset);
    RegisterInternalCall("NuvraEngine.BoxCollider2D::INTERNAL_set_size", &BoxCollider2D_INTERNAL_set_size);
}
} // namespace Nuvra
