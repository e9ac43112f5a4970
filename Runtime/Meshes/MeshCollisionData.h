#pragma once
// MeshCollisionData: the physics kit's collision meshes made from one mesh,
// a convex hull and a triangle mesh, each cooked on first demand and kept
// until the mesh goes. The physics module does the cooking and owns the kit
// objects; meshes live below physics, so they reach it through a service
// slot the physics module fills when it starts (empty: nothing is cooked).
//
//   PhysicsKit::TriangleMesh* triangles = mesh.GetCollisionData().GetTriangleMesh(mesh);
//   if (mesh.GetCollisionData().IsStale()) ...   // edited since it was cooked

#include <cstdint>

namespace Nuvra
{
class Mesh;
namespace PhysicsKit
{
class ConvexMesh;
class TriangleMesh;
} // namespace PhysicsKit

// The physics module's cooking as the cache needs it.
class MeshCollisionCooking
{
public:
    virtual ~MeshCollisionCooking() = default;
    // A PhysicsKit::ConvexMesh* (convex) or PhysicsKit::TriangleMesh*, or null.
    virtual void* CookMesh(Mesh& mesh, bool convex) { return nullptr; }
    virtual void ReleaseTriangleMesh(PhysicsKit::TriangleMesh* mesh) {}
    virtual void ReleaseConvexMesh(PhysicsKit::ConvexMesh* mesh) {}
    // A kit mesh from collision bytes cooked earlier and stored with the
    // mesh; null for bytes that are not this module's.
    virtual void* CreateMeshFromBakedData(bool convex, const void* bytes, uint32_t size) { return nullptr; }
};
// Installs the physics module's cooking (null: none); answers the previous one.
MeshCollisionCooking* SetMeshCollisionCooking(MeshCollisionCooking* cooking);

class MeshCollisionData
{
public:
    // Mesh usage flags that ask for the kit meshes up front.
    enum : int32_t
    {
        kPrepareConvex = 1 << 1,
        kPrepareTriangles = 1 << 2,
    };

    void Init();
    // Releases the triangle mesh, then the convex mesh.
    void Release();
    // The mesh changed: stale when a kit mesh exists.
    void MarkStale();
    bool IsStale() const { return m_Stale != 0; }
    // The cached kit mesh, cooked and cached on first demand; null when cooking fails.
    PhysicsKit::TriangleMesh* GetTriangleMesh(Mesh& mesh);
    PhysicsKit::ConvexMesh* GetConvexMesh(Mesh& mesh);
    // Cooks what the usage flags ask for and is not present yet.
    void Prepare(Mesh& mesh, int32_t usageFlags);
    // Handles made from baked bytes while loading are already in place.
    void AwakeAfterLoad() {}
    // Puts a handle read from baked bytes in place (loading).
    void SetBakedConvexMesh(PhysicsKit::ConvexMesh* mesh) { m_ConvexMesh = mesh; }
    void SetBakedTriangleMesh(PhysicsKit::TriangleMesh* mesh) { m_TriangleMesh = mesh; }
    // Hands stored baked bytes to the physics module (none installed: the
    // bytes are dropped) and keeps the kit mesh it makes, replacing any
    // earlier one.
    void SetBakedConvexMesh(const void* bytes, uint32_t size);
    void SetBakedTriangleMesh(const void* bytes, uint32_t size);
    bool HasConvexMesh() const { return m_ConvexMesh != nullptr; }
    bool HasTriangleMesh() const { return m_TriangleMesh != nullptr; }

private:
    void* m_Reserved[2];
    PhysicsKit::ConvexMesh* m_ConvexMesh;
    PhysicsKit::TriangleMesh* m_TriangleMesh;
    uint8_t m_Stale;
};
} // namespace Nuvra
