#pragma once
// A plane as unit normal and distance: the signed distance of p is
// n·p + d, and p is inside (in front) when that is ≥ 0. Culling keeps the
// planes of a frustum facing inwards.
//
//   Plane ground(Vector3f(0, 1, 0), 0.0f);
//   bool above = ground.GetDistanceToPoint(p) >= 0.0f;

#include "Runtime/Core/Math/Vector3.h"

namespace Nuvra
{
struct Plane
{
    Vector3f m_Normal;
    float m_Distance = 0.0f;

    constexpr Plane() = default;
    constexpr Plane(const Vector3f& normal, float distance) : m_Normal(normal), m_Distance(distance) {}
    constexpr Plane(float a, float b, float c, float d) : m_Normal(a, b, c), m_Distance(d) {}

    constexpr float GetDistanceToPoint(const Vector3f& p) const { return Dot(m_Normal, p) + m_Distance; }

    constexpr bool operator==(const Plane& p) const
    {
        return m_Normal == p.m_Normal && m_Distance == p.m_Distance;
    }
};
} // namespace Nuvra
