// The mesh's cache of its kit collision meshes.

#include "Runtime/Meshes/MeshCollisionData.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
// The base class cooks nothing and returns null, so with this as the slot's fallback the calls
// through s_Cooking need no null check.
MeshCollisionCooking s_NoCooking;
constinit ServiceSlot<MeshCollisionCooking> s_Cooking(s_NoCooking);
} // namespace

MeshCollisionCooking* SetMeshCollisionCooking(MeshCollisionCooking* cooking) { return s_Cooking.Install(cooking); }

// The members have no initial values, so this must run before anything else; Release would
// otherwise act on stray pointers. It releases nothing itself.
void MeshCollisionData::Init()
{
    m_Reserved[0] = nullptr;
    m_Reserved[1] = nullptr;
    m_ConvexMesh = nullptr;
    m_TriangleMesh = nullptr;
    m_Stale = 0;
}

// Clearing the pointers makes a second call harmless and lets a later Get cook again.
void MeshCollisionData::Release()
{
    if (m_TriangleMesh != nullptr)
        s_Cooking.Get().ReleaseTriangleMesh(m_TriangleMesh);
    m_TriangleMesh = nullptr;
    if (m_ConvexMesh != nullptr)
        s_Cooking.Get().ReleaseConvexMesh(m_ConvexMesh);
    m_ConvexMesh = nullptr;
}

// Cached meshes stay in place and are still handed out; only the mark changes.
void MeshCollisionData::MarkStale()
{
    if (m_ConvexMesh != nullptr || m_TriangleMesh != nullptr)
        m_Stale = 1;
}

// A failed cook leaves null in the cache, so the next call tries again.
PhysicsKit::TriangleMesh* MeshCollisionData::GetTriangleMesh(Mesh& mesh)
{
    if (m_TriangleMesh == nullptr)
        m_TriangleMesh = static_cast<PhysicsKit::TriangleMesh*>(s_Cooking.Get().CookMesh(mesh, false));
    return m_TriangleMesh;
}

PhysicsKit::ConvexMesh* MeshCollisionData::GetConvexMesh(Mesh& mesh)
{
    if (m_ConvexMesh == nullptr)
        m_ConvexMesh = static_cast<PhysicsKit::ConvexMesh*>(s_Cooking.Get().CookMesh(mesh, true));
    return m_ConvexMesh;
}

// The new mesh is made before the old one goes. If the bytes yield null, the cache ends up empty
// and GetConvexMesh cooks on demand.
void MeshCollisionData::SetBakedConvexMesh(const void* bytes, uint32_t size)
{
    void* made = s_Cooking.Get().CreateMeshFromBakedData(true, bytes, size);
    if (m_ConvexMesh != nullptr)
        s_Cooking.Get().ReleaseConvexMesh(m_ConvexMesh);
    m_ConvexMesh = static_cast<PhysicsKit::ConvexMesh*>(made);
}

void MeshCollisionData::SetBakedTriangleMesh(const void* bytes, uint32_t size)
{
    void* made = s_Cooking.Get().CreateMeshFromBakedData(false, bytes, size);
    if (m_TriangleMesh != nullptr)
        s_Cooking.Get().ReleaseTriangleMesh(m_TriangleMesh);
    m_TriangleMesh = static_cast<PhysicsKit::TriangleMesh*>(made);
}

// The flags combine: 6 asks for both kinds.
void MeshCollisionData::Prepare(Mesh& mesh, int32_t usageFlags)
{
    if ((usageFlags & kPrepareTriangles) != 0)
        GetTriangleMesh(mesh);
    if ((usageFlags & kPrepareConvex) != 0)
        GetConvexMesh(mesh);
}
} // namespace Nuvra
