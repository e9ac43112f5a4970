#pragma once
// MeshCollider: a collider shaped by a mesh, as its convex hull or as its
// triangles. The shape uses the mesh's own cached kit mesh with the world
// scale as the mesh scale when that can express the transform, or a copy
// cooked with the scale baked in, which the collider then owns. Concave
// colliders are never triggers and never sit on a body the solver moves:
// such a configuration gets no shape and an error reported at the next
// physics step.
//
//   MeshCollider* collider = ...;
//   collider->SetSharedMesh(mesh);   // cooked and attached when active
//   collider->SetConvex(true);       // now the hull
//
// The collider is one of the mesh's users: a mesh edit marks it dirty (the
// next SetSharedMesh or re-creation rebuilds), deleting the mesh releases
// the shape. Main thread only.

#include "Runtime/Objects/UserList.h"
#include "Runtime/Physics/Collider.h"

namespace Nuvra
{
class Mesh;

class MeshCollider : public Collider
{
    NUVRA_DECLARE_OBJECT_CLASS(MeshCollider, Collider)
public:
    MeshCollider(MemLabel label, ObjectCreationMode mode);

    // Registers the mesh messages.
    static void InitializeClass();

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void ResetToDefaults() override;
    // Takes the mesh filter's mesh when none is set.
    void ResetWithCallbacks() override;
    void SetIsTrigger(bool trigger) override;
    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(uint32_t mask) override;

    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    Mesh* GetSharedMesh() const;
    int32_t GetSharedMeshID() const { return m_Mesh.GetInstanceID(); }
    void SetSharedMesh(int32_t meshInstanceID);
    void SetSharedMesh(Mesh* mesh);

    // The mesh changed since the shape was made.
    bool IsMeshDirty() const { return m_MeshDirty; }
    // The shape uses the mesh's cached kit mesh (not a baked copy).
    bool UsesSharedKitMesh() const { return m_UsesSharedKitMesh; }
    // The message of a pending deferred error, or null.
    const char* GetDeferredError() const { return m_DeferredError; }

    // The mesh's messages.
    void MeshModified() { m_MeshDirty = true; }
    void MeshDeleted() { Cleanup(); }

protected:
    ~MeshCollider() override;

private:
    struct KitMeshChoice
    {
        void* mesh = nullptr; // PhysicsKit::ConvexMesh* or PhysicsKit::TriangleMesh*
        Vector3f scale{1.0f, 1.0f, 1.0f};
        bool shared = true;
    };
    bool ChooseKitMesh(KitMeshChoice& choice) const;
    PhysicsKit::GeometryHolder Geometry(const KitMeshChoice& choice) const;
    void ReleaseKitMesh(void* mesh, bool convex) const;
    void Defer(const char* message);
    void ClearDeferredError();

    PPtr<Mesh> m_Mesh;
    bool m_Convex = false;
    // The mesh the current shape was made from.
    int32_t m_CookedMeshID = 0;
    UserListNode m_MeshUser{this};
    const char* m_DeferredError = nullptr;
    bool m_UsesSharedKitMesh = true;
    bool m_MeshDirty = true;
    // The baked copy this collider owns, of the shape's kind; null when shared.
    void* m_OwnKitMesh = nullptr;
    bool m_OwnKitMeshConvex = false;
};
} // namespace Nuvra
