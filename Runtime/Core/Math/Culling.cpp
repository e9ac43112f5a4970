/*
 * Tests boxes and spheres against sets of planes whose normals point inward, and rejects a volume
 * only when it lies wholly behind a single plane. The answer is therefore conservative: a volume
 * near a corner can be outside the whole set and still pass. Planes are tested one by one, or
 * first packed into groups by PrepareOptimizedPlanes, whose returned count the grouped tests need.
 */
#include "Runtime/Core/Math/Culling.h"

#include "Runtime/Core/Math/Float4.h"

#include <cmath>
#include <xmmintrin.h>

namespace Nuvra
{
// The absolute normal times the extents is the box's reach towards the plane's front, so the sum
// is the distance of its foremost corner. With normal (1, 0, 0), plane distance 0, centre x −3 and
// extent x 2 it is −1: outside. Extent 3 gives 0, and a touching box is kept.
bool IsAABBOutsidePlane(const AABB& box, const Plane& plane)
{
    const Vector3f& n = plane.m_Normal;
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    // The same operation order as the grouped test, so both round alike.
    const float distance = n.x * c.x + n.y * c.y + n.z * c.z + plane.m_Distance + std::fabs(n.x) * e.x +
                           std::fabs(n.y) * e.y + std::fabs(n.z) * e.z;
    return distance < 0.0f;
}

bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (IsAABBOutsidePlane(box, planes[i]))
            return false;
    }
    return true;
}

bool IntersectAABBFrustumFull(const AABB& box, const Plane* planes)
{
    return IntersectAABBPlaneBounds(box, planes, kFrustumPlaneCount);
}

// Mask 5 tests planes 0 and 2 and stops at i = 3, since 8 > 5. Mask 0 reads no plane and accepts
// the box.
bool IntersectAABBPlaneBoundsMasked(const AABB& box, const Plane* planes, uint32_t mask)
{
    // Plane i exists only while its bit is within the mask, so the walk ends
    // at the highest set bit.
    for (int i = 0; i < 32 && (uint32_t(1) << i) <= mask; ++i)
    {
        if ((mask & (uint32_t(1) << i)) != 0 && IsAABBOutsidePlane(box, planes[i]))
            return false;
    }
    return true;
}

int PrepareOptimizedPlanes(const Plane* planes, int count, PlaneGroup* out)
{
    if (count <= 0)
        return 0;
    const int paddedCount = GetPlaneGroupCount(count) * kPlanesPerGroup;
    for (int slot = 0; slot < paddedCount; ++slot)
    {
        // Spare lanes repeat the last plane, which cannot change a result; out needs room for the
        // rounded-up group count.
        const Plane& plane = planes[slot < count ? slot : count - 1];
        PlaneGroup& group = out[slot / kPlanesPerGroup];
        const int lane = slot % kPlanesPerGroup;
        group.m_NormalX[lane] = plane.m_Normal.x;
        group.m_NormalY[lane] = plane.m_Normal.y;
        group.m_NormalZ[lane] = plane.m_Normal.z;
        group.m_Distance[lane] = plane.m_Distance;
    }
    return paddedCount;
}

namespace
{
using MathSimd::Float4;

// True when a < b in any lane.
inline bool AnyLess(Float4 a, Float4 b)
{
    // A true comparison sets all bits of its lane, and movemask gathers the lanes' top bits.
    return _mm_movemask_ps(reinterpret_cast<__m128>(a < b)) != 0;
}
} // namespace

bool IntersectAABBPlaneBoundsOptimized(const AABB& box, const PlaneGroup* groups, int paddedCount)
{
    using namespace MathSimd;
    const Float4 cx = Splat(box.m_Center.x), cy = Splat(box.m_Center.y), cz = Splat(box.m_Center.z);
    const Float4 ex = Splat(box.m_Extent.x), ey = Splat(box.m_Extent.y), ez = Splat(box.m_Extent.z);
    for (int g = 0; g < paddedCount / kPlanesPerGroup; ++g)
    {
        const Float4 nx = Load4(groups[g].m_NormalX);
        const Float4 ny = Load4(groups[g].m_NormalY);
        const Float4 nz = Load4(groups[g].m_NormalZ);
        const Float4 d = Load4(groups[g].m_Distance);
        const Float4 distance = nx * cx + ny * cy + nz * cz + d + Abs(nx) * ex + Abs(ny) * ey + Abs(nz) * ez;
        if (AnyLess(distance, Splat(0.0f)))
            return false;
    }
    return true;
}

bool IntersectSpherePlaneBoundsOptimized(const Sphere& sphere, const PlaneGroup* groups, int paddedCount)
{
    using namespace MathSimd;
    const Float4 cx = Splat(sphere.m_Center.x), cy = Splat(sphere.m_Center.y), cz = Splat(sphere.m_Center.z);
    const Float4 r = Splat(sphere.m_Radius);
    for (int g = 0; g < paddedCount / kPlanesPerGroup; ++g)
    {
        const Float4 distance = Load4(groups[g].m_NormalX) * cx + Load4(groups[g].m_NormalY) * cy +
                                Load4(groups[g].m_NormalZ) * cz + Load4(groups[g].m_Distance);
        // The radius is compared with the distance directly, so normals must have unit length.
        if (AnyLess(distance, -r))
            return false;
    }
    return true;
}

float DistanceOutsidePlanes(const Vector3f& p, const Plane* planes, int count)
{
    bool outside = false;
    float nearest = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const float distance = planes[i].GetDistanceToPoint(p);
        // Keeps the negative distance closest to zero: −3, −1 and 2 give 1.
        if (distance < 0.0f && (!outside || distance > nearest))
        {
            nearest = distance;
            outside = true;
        }
    }
    return outside ? -nearest : 0.0f;
}
} // namespace Nuvra
