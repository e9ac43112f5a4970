#pragma once
// The questions asked of the 2D world: line casts, circle casts, point and
// circle overlaps. All share one filter (triggers, layer mask, depth range
// on the colliders' z) and answer nearest first, or in depth order for the
// overlaps. The contact filter that decides which fixture pairs may touch
// lives here too.
//
//   RaycastHit2D hits[4];
//   int n = Linecast(Vector2f(0, 0), Vector2f(10, 0), kAllLayers2D, false, -inf, inf, hits, 4);
//   Collider2D* top = OverlapPoint(Vector2f(1, 1), kAllLayers2D, -inf, inf);   // lowest z first
//
// Queries never fail: bad input finds nothing. Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <box2d/b2_world_callbacks.h>

#include <cstdint>

namespace Nuvra
{
class Collider2D;

constexpr uint32_t kAllLayers2D = 0xFFFFFFFFu;

struct RaycastHit2D
{
    Vector2f m_Centroid;
    Vector2f m_Point;
    Vector2f m_Normal;
    float m_Distance = 0.0f;
    float m_Fraction = 0.0f;
    Collider2D* m_Collider = nullptr;
};

// Records written to results (at most capacity), nearest first.
int Linecast(const Vector2f& start, const Vector2f& end, uint32_t layerMask, bool forceStartInColliders,
             float minDepth, float maxDepth, RaycastHit2D* results, int capacity);
int CircleCast(const Vector2f& origin, const Vector2f& direction, uint32_t layerMask, RaycastHit2D* results,
               int capacity, float radius, float distance, float minDepth, float maxDepth);
Collider2D* OverlapPoint(const Vector2f& point, uint32_t layerMask, float minDepth, float maxDepth);
// Colliders appended to the list, lowest z first; returns how many.
int OverlapPointAll(const Vector2f& point, uint32_t layerMask, dynamic_array<Collider2D*>& colliders, float minDepth,
                    float maxDepth);
Collider2D* OverlapCircle(const Vector2f& centre, float radius, uint32_t layerMask, float minDepth, float maxDepth);

// A 3D ray against the 2D colliders, each at its transform's z: records
// written (start-in-colliders forced), in the order the ray meets the planes.
int GetRayIntersection(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask, RaycastHit2D* results,
                       int capacity, float distance);

// The particle system's 2D collision test: one circle cast per request
// (CircleCastRequest2D and CircleCastResult2D live with the module
// interface, which the particle system reaches without linking this).
// Results are written one per hit, in request order; writing the result of
// index limit ends the batch. Returns the number written.
int CircleCastBatch(const dynamic_array<CircleCastRequest2D>& requests, dynamic_array<CircleCastResult2D>& results,
                    uint32_t layerMask, int limit);

// Decides which fixture pairs of the world may form contacts.
class ContactFilter2D : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};
} // namespace Nuvra
