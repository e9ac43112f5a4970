#pragma once
// Bounding sphere: centre and radius.
//
//   Sphere bounds(Vector3f(0, 0, 0), 2.0f);

#include "Runtime/Core/Math/Vector3.h"

namespace Nuvra
{
struct Sphere
{
    Vector3f m_Center;
    float m_Radius = 0.0f;

    constexpr Sphere() = default;
    constexpr Sphere(const Vector3f& center, float radius) : m_Center(center), m_Radius(radius) {}
};
} // namespace Nuvra
