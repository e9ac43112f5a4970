#pragma once
// Axis-aligned box as its two extreme corners, the form to grow point by
// point. A new box is empty (minimum +infinity, maximum −infinity), so the
// first Encapsulate makes it the point itself.
//
//   MinMaxAABB bounds;
//   for (const Vector3f& p : points)
//       bounds.Encapsulate(p);
//   AABB box(bounds);

#include "Runtime/Core/Math/Vector3.h"

#include <algorithm>
#include <limits>

namespace Nuvra
{
struct AABB;

struct MinMaxAABB
{
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    Vector3f m_Min{kInfinity, kInfinity, kInfinity};
    Vector3f m_Max{-kInfinity, -kInfinity, -kInfinity};

    constexpr MinMaxAABB() = default;
    constexpr MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& box);

    // Back to the empty box.
    void Init() { *this = MinMaxAABB(); }
    void Encapsulate(const Vector3f& p)
    {
        m_Min = Vector3f(std::min(m_Min.x, p.x), std::min(m_Min.y, p.y), std::min(m_Min.z, p.z));
        m_Max = Vector3f(std::max(m_Max.x, p.x), std::max(m_Max.y, p.y), std::max(m_Max.z, p.z));
    }

    // (min.x, min.y, min.z), (max.x, min.y, min.z), (max.x, max.y, min.z),
    // (min.x, max.y, min.z), then the same four at max.z. Not the corner
    // order of AABB::GetVertices.
    void GetVertices(Vector3f out[8]) const;

    constexpr bool operator==(const MinMaxAABB& b) const { return m_Min == b.m_Min && m_Max == b.m_Max; }
};

// No axis on which the boxes are apart (touching faces overlap).
bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b);
// The overlap of a and b; false (out untouched) when they do not overlap.
bool IntersectionMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out);
} // namespace Nuvra
