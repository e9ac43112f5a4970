#include "Runtime/Physics/RaycastHit.h"

#include "Platform/PhysicsKit/KitMeshes.h"
#include "Runtime/Physics/PhysicsConversions.h"

namespace Nuvra
{
void FillRaycastHit(const PhysicsKit::LocationHit& hit, RaycastHit& out)
{
    out.m_Collider = hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr;
    out.m_Point = FromKit(hit.position);
    out.m_Normal = FromKit(hit.normal);
    out.m_Distance = hit.distance;
    // The kit reorders a mesh's triangles; scripts count them in the order
    // the mesh lists them, which the cooked remap table gives back.
    out.m_FaceID = -1;
    PhysicsKit::TriangleMeshGeometry triangles;
    if (hit.shape != nullptr && hit.shape->getTriangleMeshGeometry(triangles) &&
        hit.faceIndex < triangles.triangleMesh->getNbTriangles())
        out.m_FaceID = static_cast<int32_t>(triangles.triangleMesh->getTrianglesRemap()[hit.faceIndex]);
}

void FillRaycastHitWithUV(const PhysicsKit::RaycastHit& hit, RaycastHit& out)
{
    FillRaycastHit(hit, out);
    out.m_UV = Vector2f(hit.u, hit.v);
}
} // namespace Nuvra
