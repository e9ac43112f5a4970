#include "Runtime/Physics/RaycastHit.h"

#include "Platform/PhysicsKit/KitPhysics.h"
#include "Runtime/Physics/PhysicsConversions.h"

namespace Nuvra
{
void FillRaycastHit(const PhysicsKit::LocationHit& hit, RaycastHit& out)
{
    out.m_Collider = hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr;
    out.m_Point = FromKit(hit.position);
    out.m_Normal = FromKit(hit.normal);
    out.m_Distance = hit.distance;
    // The kit's geometries here are primitives; triangle meshes, whose face
    // IDs map back through the cooked remap table, come with mesh colliders.
    out.m_FaceID = -1;
}

void FillRaycastHitWithUV(const PhysicsKit::RaycastHit& hit, RaycastHit& out)
{
    FillRaycastHit(hit, out);
    out.m_UV = Vector2f(hit.u, hit.v);
}
} // namespace Nuvra
