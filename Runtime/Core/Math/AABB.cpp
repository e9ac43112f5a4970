/*
 * Carries centre-and-half-size boxes through matrices and rotations, and measures points and boxes
 * against them. The fast transforms send the centre through the full transform and the half-sizes
 * through absolute matrix values, while the slow ones push eight corners into a min-max box.
 * Distance queries clamp the point to the box axis by axis, and CalculateSqrDistance simply reuses
 * the closest-point query. The transforms write their output only after the box has been read, so
 * a box may be transformed in place.
 */
#include "Runtime/Core/Math/AABB.h"

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/Core/Math/RotationConversions.h"

#include <cmath>

namespace Nuvra
{
// Needs max at or above min on each axis, or the extent turns negative. Min (0, 0, 0) and max (2,
// 4, 6) give centre and extent (1, 2, 3).
AABB::AABB(const MinMaxAABB& box)
    : m_Center((box.m_Max + box.m_Min) * 0.5f), m_Extent((box.m_Max - box.m_Min) * 0.5f)
{
}

void AABB::GetVertices(Vector3f out[8]) const
{
    for (int i = 0; i < 8; ++i)
    {
        out[i] = Vector3f(m_Center.x + ((i & 1) ? m_Extent.x : -m_Extent.x),
                          m_Center.y + ((i & 2) ? m_Extent.y : -m_Extent.y),
                          m_Center.z + ((i & 4) ? m_Extent.z : -m_Extent.z));
    }
}

bool AABB::IsInside(const Vector3f& p) const
{
    return std::fabs(p.x - m_Center.x) <= m_Extent.x && std::fabs(p.y - m_Center.y) <= m_Extent.y &&
           std::fabs(p.z - m_Center.z) <= m_Extent.z;
}

namespace
{
// One axis of the point-to-box distance: clamps v (the point relative to
// the centre) into [−e, e] and adds the squared overshoot.
inline float ClampAxis(float v, float e, float& sqrDistance)
{
    if (v < -e)
    {
        // The sign of the overshoot vanishes in the square: v = -3 with e = 2 gives delta -1, adds
        // 1 and returns -2.
        const float delta = v + e;
        sqrDistance += delta * delta;
        return -e;
    }
    if (v > e)
    {
        const float delta = v - e;
        sqrDistance += delta * delta;
        return e;
    }
    return v;
}

// |M|·e for the 3x3 block given by get(row, column).
template <class Getter> inline Vector3f AbsoluteTransformExtent(Getter get, const Vector3f& e)
{
    Vector3f out;
    float* rows[3] = {&out.x, &out.y, &out.z};
    for (int row = 0; row < 3; ++row)
    {
        *rows[row] =
            std::fabs(get(row, 0) * e.x) + std::fabs(get(row, 1) * e.y) + std::fabs(get(row, 2) * e.z);
    }
    return out;
}

// A template because both box forms offer GetVertices. Init must precede the loop, since
// Encapsulate only grows what out already holds.
template <class Box> inline void CornersThrough(const Box& box, const Matrix4x4f& m, MinMaxAABB& out)
{
    Vector3f corners[8];
    box.GetVertices(corners);
    out.Init();
    for (const Vector3f& corner : corners)
        out.Encapsulate(m.MultiplyPoint3(corner));
}
} // namespace

float CalculateSqrDistance(const Vector3f& p, const AABB& box)
{
    Vector3f closest;
    float sqrDistance;
    CalculateClosestPoint(p, box, closest, sqrDistance);
    return sqrDistance;
}

void CalculateClosestPoint(const Vector3f& p, const AABB& box, Vector3f& outPoint, float& outSqrDistance)
{
    const Vector3f v = p - box.m_Center;
    float sqrDistance = 0.0f;
    const Vector3f clamped(ClampAxis(v.x, box.m_Extent.x, sqrDistance),
                           ClampAxis(v.y, box.m_Extent.y, sqrDistance),
                           ClampAxis(v.z, box.m_Extent.z, sqrDistance));
    // With no overshoot p itself is returned, sparing it the rounding of subtracting and re-adding
    // the centre. For a unit-extent box at the origin, p = (3, 0, 0) gives (1, 0, 0) and 4.
    outPoint = sqrDistance != 0.0f ? box.m_Center + clamped : p;
    outSqrDistance = sqrDistance;
}

void TransformAABB(const AABB& box, const Matrix4x4f& m, AABB& out)
{
    const Vector3f extent =
        AbsoluteTransformExtent([&](int row, int column) { return m.Get(row, column); }, box.m_Extent);
    // Only the centre takes the translation; a half-size has no position.
    out.m_Center = m.MultiplyPoint3(box.m_Center);
    out.m_Extent = extent;
}

void TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation,
                                     AABB& out)
{
    Matrix3x3f r;
    QuaternionToMatrix3x3(rotation, r);
    const Vector3f extent =
        AbsoluteTransformExtent([&](int row, int column) { return r.Get(row, column); }, box.m_Extent);
    out.m_Center = r.MultiplyVector3(box.m_Center) + position;
    out.m_Extent = extent;
}

void InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position,
                                            const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f r;
    // The conjugate equals the inverse only for a unit quaternion.
    QuaternionToMatrix3x3(Conjugate(rotation), r);
    const Vector3f extent =
        AbsoluteTransformExtent([&](int row, int column) { return r.Get(row, column); }, box.m_Extent);
    // Undoes the forward steps in reverse order, position first. Extents need not come back: (1,
    // 1, 1) turned 45 degrees about z becomes about (1.41, 1.41, 1), and turning it back gives (2,
    // 2, 1).
    out.m_Center = r.MultiplyVector3(box.m_Center - position);
    out.m_Extent = extent;
}

void TransformAABBSlow(const AABB& box, const Matrix4x4f& m, AABB& out)
{
    MinMaxAABB bounds;
    CornersThrough(box, m, bounds);
    out = AABB(bounds);
}

void TransformMinMaxAABBSlow(const MinMaxAABB& box, const Matrix4x4f& m, MinMaxAABB& out)
{
    MinMaxAABB bounds;
    CornersThrough(box, m, bounds);
    out = bounds;
}

bool IsAABBInsideAABB(const AABB& inner, const AABB& outer)
{
    const Vector3f innerMin = inner.GetMin(), innerMax = inner.GetMax();
    const Vector3f outerMin = outer.GetMin(), outerMax = outer.GetMax();
    return innerMin.x >= outerMin.x && innerMin.y >= outerMin.y && innerMin.z >= outerMin.z &&
           innerMax.x <= outerMax.x && innerMax.y <= outerMax.y && innerMax.z <= outerMax.z;
}
} // namespace Nuvra
