/*
 * Overlap tests for boxes and spheres, plane hits for rays and segments, and a triangle area. The
 * sphere tests compare squared distances where they can, to spare a square root. The transformed
 * box has two routes: without non-uniform scale the sphere moves into the box's space and reuses
 * the plain box test, otherwise the box is treated as three slabs in world space.
 */
#include "Runtime/Core/Math/Intersection.h"

#include "Runtime/Core/Math/Matrix4x4.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// Compared with the dot product of the plane normal and an unnormalised direction, so a very short
// direction or segment also counts as parallel.
constexpr float kParallelEpsilon = 1e-6f;
// Above this largest |aᵢ·aⱼ| the box's axes count as skewed.
constexpr float kSkewEpsilon = 0.0001f;
// Slab normals shorter than this are degenerate and left at zero.
constexpr float kMinSlabNormalLength = 1e-5f;
} // namespace

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    const Vector3f d = a.m_Center - b.m_Center;
    const Vector3f e = a.m_Extent + b.m_Extent;
    // Strict, so touching is no overlap: extents of 1 with centres 2 apart on x fail 2 < 2, but
    // pass the inclusive test below.
    return std::fabs(d.x) < e.x && std::fabs(d.y) < e.y && std::fabs(d.z) < e.z;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    const Vector3f d = a.m_Center - b.m_Center;
    const Vector3f e = a.m_Extent + b.m_Extent;
    return std::fabs(d.x) <= e.x && std::fabs(d.y) <= e.y && std::fabs(d.z) <= e.z;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    // Strict as well: a sphere of radius 0 never hits, even inside the box.
    return CalculateSqrDistance(sphere.m_Center, box) < sphere.m_Radius * sphere.m_Radius;
}

bool IntersectTransformedAABBSphere(const AABB& box, const Matrix4x4f& m, int transformType,
                                    const Sphere& sphere)
{
    const Vector3f axes[3] = {m.GetAxisX(), m.GetAxisY(), m.GetAxisZ()};
    const Vector3f translation = m.GetPosition();
    const float r = sphere.m_Radius;

    if ((transformType & kTransformNonUniformScale) == 0)
    {
        // Rotation with at most uniform scale: take the sphere into the box's space.
        const float f = transformType != 0 ? 1.0f / Magnitude(axes[0]) : 1.0f;
        const Vector3f d = sphere.m_Center - translation;
        // The axes carry the scale s, so a dot product is s² too large for box space; the radius
        // needs only one factor. With s = 2, an offset of 6 along x gives 12 / 4 = 3, and radius 1
        // becomes 0.5.
        const float f2 = f * f;
        const Sphere local(Vector3f(f2 * Dot(d, axes[0]), f2 * Dot(d, axes[1]), f2 * Dot(d, axes[2])), r * f);
        return IntersectAABBSphere(box, local);
    }

    const Vector3f worldCenter =
        translation + axes[0] * box.m_Center.x + axes[1] * box.m_Center.y + axes[2] * box.m_Center.z;
    const Vector3f d = sphere.m_Center - worldCenter;
    if (SqrMagnitude(d) < r * r)
        return true;

    Vector3f unitAxes[3];
    for (int i = 0; i < 3; ++i)
    {
        const float length = Magnitude(axes[i]);
        // A zero-length axis stays zero instead of dividing by 0; its slab then excludes nothing.
        unitAxes[i] = length != 0.0f ? axes[i] / length : axes[i];
    }
    const float skew =
        std::max({std::fabs(Dot(unitAxes[0], unitAxes[1])), std::fabs(Dot(unitAxes[1], unitAxes[2])),
                  std::fabs(Dot(unitAxes[2], unitAxes[0]))});
    const float extents[3] = {box.m_Extent.x, box.m_Extent.y, box.m_Extent.z};

    Vector3f normals[3];
    float halfThickness[3];
    const bool skewed = skew > kSkewEpsilon;
    if (skewed)
    {
        // The slab normals of a skewed box are the rows of the inverse basis
        // (the columns of its inverse transpose).
        Matrix4x4f basis;
        basis.SetBasis(unitAxes[0], unitAxes[1], unitAxes[2]);
        Matrix4x4f inverse;
        InvertMatrix4x4General3D(basis, inverse);
        for (int i = 0; i < 3; ++i)
        {
            const Vector3f n(inverse.Get(i, 0), inverse.Get(i, 1), inverse.Get(i, 2));
            const float length = Magnitude(n);
            normals[i] = length < kMinSlabNormalLength ? Vector3f() : n / length;
            // The scaled axis projected on the slab normal: leaning axes bring the faces closer
            // together than the axis length suggests.
            halfThickness[i] = extents[i] * Dot(axes[i], normals[i]);
        }
    }
    else
    {
        for (int i = 0; i < 3; ++i)
        {
            normals[i] = unitAxes[i];
            halfThickness[i] = extents[i] * Magnitude(axes[i]);
        }
    }

    float u[3];
    for (int i = 0; i < 3; ++i)
        u[i] = std::max(std::fabs(Dot(d, normals[i])) - std::fabs(halfThickness[i]), 0.0f);
    // Skewed normals are not perpendicular, so their distances cannot be summed as squares. The
    // largest is a lower bound on the true distance: an overlapping sphere passes, and one near an
    // edge may pass without touching.
    if (skewed)
        return std::max({u[0], u[1], u[2]}) < r;
    return u[0] * u[0] + u[1] * u[1] + u[2] * u[2] < r * r;
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT)
{
    const float denominator = Dot(plane.m_Normal, ray.m_Direction);
    if (std::fabs(denominator) <= kParallelEpsilon)
        return false;
    outT = (-Dot(plane.m_Normal, ray.m_Origin) - plane.m_Distance) / denominator;
    // A plane behind the origin, or one the origin lies on, gives false with outT already written;
    // a parallel ray leaves outT alone.
    return outT > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& out)
{
    const Vector3f ab = b - a;
    const float denominator = Dot(plane.m_Normal, ab);
    if (std::fabs(denominator) <= kParallelEpsilon)
        return false;
    const float t = (-Dot(plane.m_Normal, a) - plane.m_Distance) / denominator;
    // Both end points count as hits, and out is written only on a hit.
    if (t < 0.0f || t > 1.0f)
        return false;
    out = a + ab * t;
    return true;
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    // Half the parallelogram's area, whatever the winding; collinear points give 0.
    return 0.5f * Magnitude(Cross(b - a, c - a));
}
} // namespace Nuvra
