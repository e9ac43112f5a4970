#pragma once
// The raycast service: how modules outside physics (camera mouse events,
// flare occlusion, particle collisions) cast rays into the 3D scene. It
// exists while the physics kit runs; every caller tests the accessor for
// null.
//
//   if (PhysicsRaycast* raycast = GetPhysicsRaycast())
//       if (raycast->Raycast(origin, direction, mask, 0, hit, 100.0f))
//           GameObject* target = raycast->GetHitGameObject(hit);
//
// Main thread only.

#include "Platform/PhysicsKit/KitPhysics.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Physics/RaycastHit.h"

namespace Nuvra
{
class GameObject;

struct RaycastCandidate
{
    PhysicsKit::RigidActor* m_Actor = nullptr;
    PhysicsKit::Shape* m_Shape = nullptr;
    int32_t m_Reserved = -1;
};

// Appends the height-field candidates downwards from the last kept slot,
// so that when there are more candidates than maximum the height fields
// survive and the tail of the others is overwritten. candidates holds
// otherCount entries and has room for maximum. Returns the count kept.
size_t MergeRaycastCandidates(RaycastCandidate* candidates, size_t otherCount, const RaycastCandidate* heightFields,
                              size_t heightFieldCount, size_t maximum);

class PhysicsRaycast : public IRaycast
{
public:
    size_t IntersectSegmentBatch(const dynamic_array<RaycastSegment>& segments, SegmentHit* hits, size_t capacity,
                                 uint32_t layerMask, bool includeDynamic, int32_t maximumCandidates,
                                 int32_t triggerInteraction, bool acceptStartingInside) const override;
    bool Raycast(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask, int32_t triggerInteraction,
                 RaycastHit& hit, float maxDistance) const override;
    void RaycastAll(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask, int32_t triggerInteraction,
                    dynamic_array<RaycastHit>& hits, float maxDistance) const override;
    GameObject* GetHitGameObject(const RaycastHit& hit) const override;
};

// Null while the physics kit is not running. Creating and destroying it
// also publishes it in the module-interface registry (GetPhysXRaycast).
PhysicsRaycast* GetPhysicsRaycast();
void CreatePhysicsRaycast();
void DestroyPhysicsRaycast();
} // namespace Nuvra
