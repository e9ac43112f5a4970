#pragma once
// Box and sphere tests against sets of planes, as culling runs them per
// renderer and per light each frame. A shape is culled when it lies wholly
// outside (behind) any one plane.
//
// The grouped form keeps four planes per PlaneGroup with their x normals, y
// normals, z normals and distances side by side, so one vector step tests a
// box against four planes. Prepare the groups once per plane set:
//
//   Plane frustum[6];                      // facing inwards
//   PlaneGroup groups[GetPlaneGroupCount(6)];
//   const int paddedCount = PrepareOptimizedPlanes(frustum, 6, groups);
//   for (const AABB& bounds : renderers)
//       visible = IntersectAABBPlaneBoundsOptimized(bounds, groups, paddedCount);

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Sphere.h"

#include <cstdint>

namespace Nuvra
{
// Four planes in structure-of-arrays form.
struct alignas(16) PlaneGroup
{
    float m_NormalX[4];
    float m_NormalY[4];
    float m_NormalZ[4];
    float m_Distance[4];
};

constexpr int kPlanesPerGroup = 4;
constexpr int kFrustumPlaneCount = 6;

// The number of groups PrepareOptimizedPlanes fills for count planes.
constexpr int GetPlaneGroupCount(int count)
{
    return count <= 0 ? 0 : (count + kPlanesPerGroup - 1) / kPlanesPerGroup;
}

// True when the box is outside the plane: n·c + d + |n.x|·e.x + |n.y|·e.y + |n.z|·e.z < 0.
bool IsAABBOutsidePlane(const AABB& box, const Plane& plane);

// The box is outside none of the planes (true for count <= 0).
bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count);
// The same with the six planes of a frustum.
bool IntersectAABBFrustumFull(const AABB& box, const Plane* planes);
// The box is outside none of the planes i whose bit i is set in mask;
// a mask of 0 gives true.
bool IntersectAABBPlaneBoundsMasked(const AABB& box, const Plane* planes, uint32_t mask);

// Fills GetPlaneGroupCount(count) groups and returns the padded plane count
// (count rounded up to a multiple of 4; 0 for count <= 0). Slots past the
// last plane repeat it, which changes no answer.
int PrepareOptimizedPlanes(const Plane* planes, int count, PlaneGroup* out);
// IntersectAABBPlaneBounds four planes at a time; stops at the first group
// with a plane the box is outside. Gives the same answer as the scalar test.
bool IntersectAABBPlaneBoundsOptimized(const AABB& box, const PlaneGroup* groups, int paddedCount);
// No plane with n·centre + d < −radius.
bool IntersectSpherePlaneBoundsOptimized(const Sphere& sphere, const PlaneGroup* groups, int paddedCount);

// How far p is outside the planes: among the planes p is behind, the
// distance of the one nearest to it (a positive number); 0 when p is behind
// none of them or count <= 0.
float DistanceOutsidePlanes(const Vector3f& p, const Plane* planes, int count);
} // namespace Nuvra
