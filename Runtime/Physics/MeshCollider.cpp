/*
 * Gives a game object a collision shape built from a mesh. ChooseKitMesh picks either the mesh's
 * cached kit mesh or a freshly cooked copy, and both Create and ScaleChanged build the shape's
 * geometry from that choice. Whoever receives a cooked copy must store it in m_OwnKitMesh or
 * release it, while a cached one belongs to the mesh. Setters that change the mesh or its kind go
 * through ForceRecreate, and configurations that are refused at creation leave a deferred error
 * with the physics manager.
 */
#include "Runtime/Physics/MeshCollider.h"

#include "Platform/PhysicsKit/KitMeshes.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformScaleBits.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cmath>

namespace Nuvra
{
namespace
{
constexpr int kMeshColliderVersion = 2;
// The largest off-diagonal term of the scale matrix a mesh scale still
// stands for: a slightly sheared hierarchy need not cost a baked copy.
constexpr float kShearTolerance = 0.01f;

const char* const kConcaveTrigger = "Triggers on concave MeshColliders are not supported";
const char* const kNotReadable =
    "This MeshCollider requires the mesh to be marked as readable in order to be usable with the given transform.";
const char* const kConcaveOnDynamicBody =
    "Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Nuvra 5.\nIf you want to use a "
    "non-convex mesh either make the Rigidbody kinematic or remove the Rigidbody component.";
const char* const kConcaveTriggerAtCreation =
    "Non-convex MeshCollider cannot be used as a trigger in Nuvra 5.\nIf you want to use this mesh as a trigger you "
    "have to make the MeshCollider convex.";
const char* const kRescaleFailed =
    "Setting scale failed, ignoring request. Please check all scaling axes are non-zero.";

void HandleMeshModified(Object& receiver, int32_t, const MessageData&)
{
    // The handlers are registered for the MeshCollider class, which makes the cast valid.
    static_cast<MeshCollider&>(receiver).MeshModified();
}
void HandleMeshDeleted(Object& receiver, int32_t, const MessageData&)
{
    static_cast<MeshCollider&>(receiver).MeshDeleted();
}
} // namespace

MeshCollider::MeshCollider(MemLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

MeshCollider::~MeshCollider() = default;

void MeshCollider::InitializeClass()
{
    RegisterMessageHandler(ClassIDs::MeshCollider, kOnDidModifyMesh, &HandleMeshModified, kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::MeshCollider, kOnDidModifyMeshDelete, &HandleMeshDeleted, ClassIDs::Mesh);
}

Mesh* MeshCollider::GetSharedMesh() const
{
    return m_Mesh.Dereference();
}

// ---------------------------------------------------------------------------
// Choosing the kit mesh

bool MeshCollider::ChooseKitMesh(KitMeshChoice& choice) const
{
    Mesh* mesh = m_Mesh.Dereference();
    GameObject* gameObject = GetGameObjectPtr();
    IPhysics* physics = GetPhysicsModule();
    // A missing or empty mesh is no error; there is simply nothing to collide with.
    if (mesh == nullptr || gameObject == nullptr || mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return false;
    Matrix4x4f scale;
    const TransformScaleBits bits = gameObject->GetTransform().GetWorldScaleMatrix(scale);
    bool bake = false;
    // Without the non-uniform bit the matrix isn't examined, and its diagonal alone serves as the
    // scale.
    if ((bits & kTransformScaleNonUniform) != 0)
    {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
            {
                const float value = scale.Get(row, column);
                // A mirrored axis or a noticeable shear can't be passed on as a plain mesh scale.
                // A diagonal of (2, 1, 1) with off-diagonal terms of 0.005 keeps the cached mesh;
                // a term of 0.02 or a diagonal entry of -1 leads to a cooked copy.
                if (row == column ? value < 0.0f : std::fabs(value) > kShearTolerance)
                    bake = true;
            }
    }
    // A stale cache no longer matches the mesh, so a copy is cooked even for a simple scale.
    if (mesh->GetCollisionData().IsStale())
        bake = true;
    if (bake)
    {
        // Cooking needs the vertex data, which an unreadable mesh doesn't offer. The cached path
        // below does without this check.
        if (!mesh->IsReadable())
        {
            ErrorStringObject(kNotReadable, GetInstanceID());
            return false;
        }
        choice.mesh = physics != nullptr ? physics->CookMesh(*mesh, m_Convex, scale, bits) : nullptr;
        // The scale is already in the cooked vertices; passing it again would apply it twice.
        choice.scale = Vector3f(1.0f, 1.0f, 1.0f);
        choice.shared = false;
        return choice.mesh != nullptr;
    }
    choice.scale = Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
    choice.shared = true;
    MeshCollisionData& cache = mesh->GetCollisionData();
    choice.mesh = m_Convex ? static_cast<void*>(cache.GetConvexMesh(*mesh)) : static_cast<void*>(cache.GetTriangleMesh(*mesh));
    return choice.mesh != nullptr;
}

PhysicsKit::GeometryHolder MeshCollider::Geometry(const KitMeshChoice& choice) const
{
    // The untyped pointer is cast by m_Convex, so the choice must have been made under the same
    // setting.
    const PhysicsKit::MeshScale meshScale(ToKit(choice.scale));
    if (m_Convex)
        return PhysicsKit::ConvexMeshGeometry(static_cast<PhysicsKit::ConvexMesh*>(choice.mesh), meshScale);
    return PhysicsKit::TriangleMeshGeometry(static_cast<PhysicsKit::TriangleMesh*>(choice.mesh), meshScale);
}

void MeshCollider::ReleaseKitMesh(void* mesh, bool convex) const
{
    // Without the kit its meshes went with it.
    if (mesh == nullptr || GetPhysicsKit() == nullptr)
        return;
    // The kind is passed in because m_Convex may have changed since the mesh was cooked, and a
    // wrong cast would release it as the other type.
    if (convex)
        static_cast<PhysicsKit::ConvexMesh*>(mesh)->release();
    else
        static_cast<PhysicsKit::TriangleMesh*>(mesh)->release();
}

// ---------------------------------------------------------------------------
// The shape

void MeshCollider::Create(const Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    if (GetGameObjectPtr() == nullptr)
        return;
    // Recorded before the mesh is chosen, so the ID is remembered even when no shape comes of it.
    m_CookedMeshID = m_Mesh.GetInstanceID();
    KitMeshChoice choice;
    if (!ChooseKitMesh(choice))
        return;
    Mesh* mesh = m_Mesh.Dereference();
    // Joining the mesh's user list is what brings its modified and deleted messages here. A node
    // already in the right list is left alone.
    if (m_MeshUser.GetTarget() != &mesh->m_Users)
        m_MeshUser.SetTarget(mesh->m_Users);
    // An error from an earlier attempt is withdrawn before this one can post its own.
    ClearDeferredError();

    const char* refusal = nullptr;
    // Loaded fields don't pass through the setters, so the limits on concave meshes are checked
    // here again. The body test comes first: a concave trigger on a non-kinematic body reports the
    // body.
    if (!m_Convex)
    {
        const Rigidbody* body = FindAttachedRigidbody(ignoreRigidbody);
        if (body != nullptr && !body->GetIsKinematic())
            refusal = kConcaveOnDynamicBody;
        else if (GetIsTrigger())
            refusal = kConcaveTriggerAtCreation;
    }
    if (refusal != nullptr)
        Defer(refusal);
    else
        CreateShape(Geometry(choice), ignoreRigidbody);

    if (!choice.shared)
    {
        // The cooked copy is kept only when a shape uses it. After a refusal or a failed creation
        // it is released at once, or it would leak.
        if (m_Shape != nullptr)
        {
            m_OwnKitMesh = choice.mesh;
            m_OwnKitMeshConvex = m_Convex;
        }
        else
            ReleaseKitMesh(choice.mesh, m_Convex);
    }
    m_UsesSharedKitMesh = choice.shared;
    m_MeshDirty = false;
}

void MeshCollider::Cleanup()
{
    // Leaving the user list first means that later edits or the deletion of the mesh no longer
    // reach this collider.
    m_MeshUser.Clear();
    ClearDeferredError();
    Collider::Cleanup();
    // The shape is gone, so nothing uses the baked copy any more.
    ReleaseKitMesh(m_OwnKitMesh, m_OwnKitMeshConvex);
    // Cleanup can run more than once, and clearing the pointer keeps the copy from being released
    // twice.
    m_OwnKitMesh = nullptr;
    m_MeshDirty = false;
}

void MeshCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    KitMeshChoice choice;
    // On failure the shape keeps its former geometry and scale.
    if (!ChooseKitMesh(choice))
    {
        NUVRA_LOG_AT(kRescaleFailed, kLogModeWarning, GetInstanceID());
        return;
    }
    // m_Convex can differ from the shape's kind after loading. The geometry can't be exchanged
    // across kinds, so the shape is made anew instead.
    const bool shapeConvex = m_Shape->getGeometryType() == PhysicsKit::GeometryType::ConvexMesh;
    if (shapeConvex != m_Convex)
    {
        // The cache answered for the switch's kind; the shape keeps its own.
        if (!choice.shared)
            ReleaseKitMesh(choice.mesh, m_Convex);
        ForceRecreate();
        return;
    }
    // The shape moves to the new geometry before the old copy is released below, so it doesn't
    // lose a mesh it is still using.
    m_Shape->setGeometry(Geometry(choice));
    // A baked copy the shape no longer uses is released; the new one, if
    // baked, is this collider's from now on.
    void* previous = m_OwnKitMesh;
    m_OwnKitMesh = choice.shared ? nullptr : choice.mesh;
    m_OwnKitMeshConvex = m_Convex;
    if (previous != nullptr && previous != m_OwnKitMesh)
        ReleaseKitMesh(previous, shapeConvex);
    m_UsesSharedKitMesh = choice.shared;
}

void MeshCollider::TransformChanged(uint32_t mask)
{
    // The new transform may allow a shape where an earlier attempt failed, for instance because an
    // unreadable mesh needed a cooked copy, so creation is tried again.
    if (m_Shape == nullptr)
    {
        Collider::TransformChanged(mask);
        CreateIfNeeded();
        return;
    }
    ApplyPrimitiveTransformChange(mask);
}

// ---------------------------------------------------------------------------
// Settings

void MeshCollider::SetConvex(bool convex)
{
    // To make a trigger concave, the trigger setting has to be cleared first; SetIsTrigger refuses
    // the opposite order.
    if (!convex && GetIsTrigger())
    {
        ErrorStringObject(kConcaveTrigger, GetInstanceID());
        return;
    }
    m_Convex = convex;
    ForceRecreate();
}

void MeshCollider::SetIsTrigger(bool trigger)
{
    if (trigger && !m_Convex)
    {
        ErrorStringObject(kConcaveTrigger, GetInstanceID());
        return;
    }
    Collider::SetIsTrigger(trigger);
}

void MeshCollider::SetSharedMesh(int32_t meshInstanceID)
{
    // The comparison is with the ID Create last recorded, not with m_Mesh, so an ID that loading
    // has already put into m_Mesh still gets through. An edited mesh is dirty and is rebuilt under
    // the same ID.
    if (meshInstanceID == m_CookedMeshID && !m_MeshDirty)
        return;
    m_Mesh.SetInstanceID(meshInstanceID);
    ForceRecreate();
}

void MeshCollider::SetSharedMesh(Mesh* mesh)
{
    SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
}

void MeshCollider::Defer(const char* message)
{
    // Only the pointer is kept, so the message must outlive the collider, as the constants above
    // do.
    m_DeferredError = message;
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->AddDeferredColliderError(message, *this);
}

void MeshCollider::ClearDeferredError()
{
    // The manager is asked to remove an entry only when one was posted.
    if (m_DeferredError == nullptr)
        return;
    m_DeferredError = nullptr;
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->RemoveDeferredColliderError(*this);
}

// ---------------------------------------------------------------------------
// Life cycle

void MeshCollider::CleanupBeforeDestroy()
{
    // From here on no mesh message may arrive and no pending error may name this collider.
    m_MeshUser.Clear();
    ClearDeferredError();
    Super::CleanupBeforeDestroy();
}

void MeshCollider::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // Loading writes m_Convex directly. Passing the value it already holds looks idle, but it
    // takes the setter's path to ForceRecreate.
    if (m_Shape != nullptr && (m_Shape->getGeometryType() == PhysicsKit::GeometryType::ConvexMesh) != m_Convex)
        SetConvex(m_Convex);
    if (m_Shape != nullptr)
        SetSharedMesh(m_Mesh.GetInstanceID());
    Super::AwakeAfterLoad(mode);
}

void MeshCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Convex = false;
    // Makes the next SetSharedMesh go through even when it names the mesh used before.
    m_MeshDirty = true;
}

void MeshCollider::ResetWithCallbacks()
{
    Super::ResetWithCallbacks();
    GameObject* gameObject = GetGameObjectPtr();
    // A mesh that is already set wins over the mesh filter's.
    if (m_Mesh.GetInstanceID() != 0 || gameObject == nullptr)
        return;
    // The mesh filter row may hold another class where the rendering
    // module is not linked.
    if (auto* filter = dynamic_cast<MeshFilter*>(gameObject->QueryComponentExactClass(ClassIDs::MeshFilter)))
    {
        m_Mesh.SetInstanceID(filter->GetSharedMeshID());
        if (m_Mesh.GetInstanceID() != 0)
            ForceRecreate();
    }
}

template <class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kMeshColliderVersion);
    // The fields are stored in the order of these calls, so moving one changes the data layout.
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(MeshCollider)
} // namespace Nuvra
