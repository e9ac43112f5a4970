#pragma once
// A half-line from an origin along a direction (not necessarily unit
// length: parameters along it are in units of the direction).
//
//   Ray ray(camera, forward);
//   float t;
//   if (IntersectRayPlane(ray, ground, t)) hit = ray.GetPoint(t);

#include "Runtime/Core/Math/Vector3.h"

namespace Nuvra
{
struct Ray
{
    Vector3f m_Origin;
    Vector3f m_Direction;

    constexpr Ray() = default;
    constexpr Ray(const Vector3f& origin, const Vector3f& direction)
        : m_Origin(origin), m_Direction(direction)
    {
    }

    constexpr Vector3f GetPoint(float t) const { return m_Origin + m_Direction * t; }
};
} // namespace Nuvra
