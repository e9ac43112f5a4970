// The 3D physics module's managed classes and the records it hands to
// scripts with the collision and controller messages.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/Bindings/PhysicsBindings.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsStep.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Scripting/ScriptComponentModules.h"
#include "Runtime/Scripting/ScriptingClassLookup.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Physics/Physics.h"

namespace Nuvra
{
namespace
{
constexpr const char* kApiImage = "NuvraEngine.dll";
constexpr const char* kApiNamespace = "NuvraEngine";

// Shared by every caller of GetPhysicsScriptingClasses, and meaningful only while s_Built is true.
PhysicsScriptingClasses s_Classes;
// A separate flag, because a null class doesn't show whether the lookup has run: a class absent
// from the image stays null after a build and would otherwise be looked up on every call.
bool s_Built = false;
bool s_CallbacksRegistered = false;
// Records are made for scripts only once the bindings are installed.
bool s_Installed = false;

// The two required classes are those whose records can't be created without them. The others are
// looked up quietly; without ContactPoint, for instance, a collision is still delivered, only with
// no contacts filled in.
void BuildPhysicsScriptingClasses()
{
    s_Classes.m_ClothSphereColliderPair = FindScriptingClass(kApiImage, kApiNamespace, "ClothSphereColliderPair");
    s_Classes.m_Collision = RequireScriptingClass(kApiImage, kApiNamespace, "Collision");
    s_Classes.m_ContactPoint = FindScriptingClass(kApiImage, kApiNamespace, "ContactPoint");
    s_Classes.m_ControllerColliderHit = RequireScriptingClass(kApiImage, kApiNamespace, "ControllerColliderHit");
    s_Classes.m_RaycastHit = FindScriptingClass(kApiImage, kApiNamespace, "RaycastHit");
    s_Built = true;
}

// Drops the class pointers together with the flag, so none is used after the script classes are
// cleared and the next request builds afresh.
void ReleasePhysicsScriptingClasses()
{
    s_Classes = PhysicsScriptingClasses();
    s_Built = false;
}

// An id of 0 stands for no collider.
int32_t InstanceIDOf(const Collider* collider)
{
    return collider != nullptr ? collider->GetInstanceID() : 0;
}

template <class T>
T* WrapperOf(Object* object)
{
    return static_cast<T*>(GetOrCreateScriptingWrapper(object));
}

// Adapts a collision message to the record's factory; a message without a record gives a null
// object.
ScriptingObjectPtr ConvertCollisionMessage(const MessageData& data)
{
    const auto* record = data.GetPointer<const CollisionRecord>();
    return record != nullptr ? CreateCollisionScriptObject(*record) : nullptr;
}

// Reached from both the installation and the first class request, whichever comes first. The flag
// survives a release of the cache, so the callbacks are registered a single time.
void RegisterCacheCallbacksOnce()
{
    if (s_CallbacksRegistered)
        return;
    RegisterScriptingClassCacheCallbacks(&BuildPhysicsScriptingClasses, &ReleasePhysicsScriptingClasses);
    s_CallbacksRegistered = true;
}
} // namespace

// The returned reference stays valid, but the pointers in it change when the classes are released
// or rebuilt, so fetch them again instead of storing them.
const PhysicsScriptingClasses& GetPhysicsScriptingClasses()
{
    RegisterCacheCallbacksOnce();
    if (!s_Built)
        BuildPhysicsScriptingClasses();
    return s_Classes;
}

ScriptingObjectPtr CreateCollisionScriptObject(const CollisionRecord& record)
{
    const PhysicsScriptingClasses& classes = GetPhysicsScriptingClasses();
    if (classes.m_Collision == nullptr)
        return nullptr;
    // The receiver is this side; the record names the other one.
    const bool first = record.m_ReceiverSide == 0;
    // Side 0 gets the second object with the velocity negated and the normals kept; side 1 gets
    // the first object with the velocity kept and the normals negated. A recorded velocity of (0,
    // -5, 0) and normal of (0, 1, 0) reach side 0 as (0, 5, 0) and (0, 1, 0), and side 1 as (0,
    // -5, 0) and (0, -1, 0).
    const int other = first ? 1 : 0;
    const float velocitySign = first ? -1.0f : 1.0f;
    const float normalSign = first ? 1.0f : -1.0f;

    auto* collision = static_cast<NuvraEngine::Collision*>(Vorpex::AllocateObject(classes.m_Collision));
    if (collision == nullptr)
        return nullptr;
    // The impulse gets no sign change, so both receivers read the same vector.
    collision->m_Impulse = NuvraEngine::Vector3(record.m_TotalImpulse.x, record.m_TotalImpulse.y, record.m_TotalImpulse.z);
    const Vector3f velocity = record.m_RelativeVelocity * velocitySign;
    collision->m_RelativeVelocity = NuvraEngine::Vector3(velocity.x, velocity.y, velocity.z);
    collision->m_Rigidbody = WrapperOf<NuvraEngine::Rigidbody>(record.m_Rigidbody[other]);
    collision->m_Collider = WrapperOf<NuvraEngine::Collider>(record.m_Collider[other]);
    if (classes.m_ContactPoint != nullptr)
    {
        const int32_t count = static_cast<int32_t>(record.m_Contacts.size());
        auto* contacts = static_cast<System::ArrayOf<NuvraEngine::ContactPoint>*>(
            Vorpex::NewArray(classes.m_ContactPoint, count));
        for (int32_t i = 0; i < count; ++i)
        {
            const ContactNode& node = record.m_Contacts[i];
            NuvraEngine::ContactPoint& contact = (*contacts)[i];
            const Vector3f normal = node.m_Normal * normalSign;
            contact.m_Point = NuvraEngine::Vector3(node.m_Point.x, node.m_Point.y, node.m_Point.z);
            contact.m_Normal = NuvraEngine::Vector3(normal.x, normal.y, normal.z);
            // The ids swap with the side as well, so "this" is always the receiver's own collider.
            contact.m_ThisColliderInstanceId = InstanceIDOf(first ? node.m_Collider0 : node.m_Collider1);
            contact.m_OtherColliderInstanceId = InstanceIDOf(first ? node.m_Collider1 : node.m_Collider0);
        }
        collision->m_Contacts = contacts;
    }
    return collision;
}

// Does nothing until InstallPhysicsBindings has run, so controller moves made without scripting
// create no managed objects and trigger no class lookup.
ScriptingObjectPtr CreateControllerColliderHitScriptObject(const ControllerColliderHit& hit)
{
    if (!s_Installed)
        return nullptr;
    const PhysicsScriptingClasses& classes = GetPhysicsScriptingClasses();
    if (classes.m_ControllerColliderHit == nullptr)
        return nullptr;
    auto* record =
        static_cast<NuvraEngine::ControllerColliderHit*>(Vorpex::AllocateObject(classes.m_ControllerColliderHit));
    if (record == nullptr)
        return nullptr;
    record->m_Controller = WrapperOf<NuvraEngine::CharacterController>(hit.m_Controller);
    record->m_Collider = WrapperOf<NuvraEngine::Collider>(hit.m_Collider);
    record->m_Point = NuvraEngine::Vector3(hit.m_Point.x, hit.m_Point.y, hit.m_Point.z);
    record->m_Normal = NuvraEngine::Vector3(hit.m_Normal.x, hit.m_Normal.y, hit.m_Normal.z);
    record->m_MoveDirection = NuvraEngine::Vector3(hit.m_MoveDirection.x, hit.m_MoveDirection.y, hit.m_MoveDirection.z);
    record->m_MoveLength = hit.m_MoveLength;
    record->m_Push = 0;
    return record;
}

void InstallPhysicsBindings()
{
    AddInternalCallRegistrar(&RegisterPhysicsBindings);
    SetCollisionScriptConverter(&ConvertCollisionMessage);
    // Other modules reach the same records through the physics module.
    SetCollisionScriptObjectConversion([](const void* collision) -> void* {
        // The pointer arrives untyped and the cast can't be checked, so callers must pass a
        // CollisionRecord. A null one gives null.
        return collision != nullptr ? CreateCollisionScriptObject(*static_cast<const CollisionRecord*>(collision))
                                    : nullptr;
    });
    RegisterCacheCallbacksOnce();
    // Set last, once the converters and cache callbacks are in place; from here on controller hits
    // produce records.
    s_Installed = true;
}

void RegisterPhysicsBindings()
{
    RegisterBoxColliderBindings();
    RegisterCapsuleColliderBindings();
    RegisterCharacterControllerBindings();
    RegisterColliderBindings();
    RegisterPhysicsQueryBindings();
    RegisterRigidbodyBindings();
    RegisterSphereColliderBindings();
}
} // namespace Nuvra
