#pragma once
// Rotation quaternion (x, y, z, w) with w the scalar part; the identity is
// (0, 0, 0, 1). Products are Hamilton products: in a * b, b is applied first.
//
//   Quaternionf yaw = EulerToQuaternion(Vector3f(0, angle, 0), kRotationOrderZXY);
//   Quaternionf blended = Slerp(from, to, 0.25f);
//   Vector3f euler = QuaternionToEuler(rotation, kRotationOrderZXY); // each angle in [0, 2π)

#include "Runtime/Core/Math/Vector3.h"

#include <cmath>

namespace Nuvra
{
struct Quaternionf
{
    static constexpr const char* kTypeName = "Quaternionf";

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternionf() = default;
    constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    static constexpr Quaternionf Identity() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }

    constexpr bool operator==(const Quaternionf& q) const
    {
        return x == q.x && y == q.y && z == q.z && w == q.w;
    }
};

// Order in which EulerToQuaternion applies the three axis rotations; the name
// lists the axes first applied first. The scripting API's Euler angles use
// kRotationOrderZXY.
enum RotationOrder
{
    kRotationOrderXYZ = 0,
    kRotationOrderXZY = 1,
    kRotationOrderYZX = 2,
    kRotationOrderYXZ = 3,
    kRotationOrderZXY = 4,
    kRotationOrderZYX = 5,
    kRotationOrderCount = 6,
};

constexpr Quaternionf operator+(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
constexpr Quaternionf operator-(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
constexpr Quaternionf operator-(const Quaternionf& q)
{
    return Quaternionf(-q.x, -q.y, -q.z, -q.w);
}
constexpr Quaternionf operator*(const Quaternionf& q, float s)
{
    return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s);
}

// Hamilton product: the rotation b followed by a.
constexpr Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, //
                       a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z, //
                       a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, //
                       a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

constexpr float Dot(const Quaternionf& a, const Quaternionf& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
constexpr Quaternionf Conjugate(const Quaternionf& q)
{
    return Quaternionf(-q.x, -q.y, -q.z, q.w);
}
inline float Magnitude(const Quaternionf& q)
{
    return std::sqrt(Dot(q, q));
}
inline Quaternionf Normalize(const Quaternionf& q)
{
    return q * (1.0f / Magnitude(q));
}

// out = a * b * c.
constexpr void QuaternionMultiply3(const Quaternionf& a, const Quaternionf& b, const Quaternionf& c,
                                   Quaternionf& out)
{
    out = (a * b) * c;
}

// Rotates v by the unit quaternion q.
constexpr Vector3f RotateVectorByQuaternion(const Quaternionf& q, const Vector3f& v)
{
    const Quaternionf r = q * Quaternionf(v.x, v.y, v.z, 0.0f) * Conjugate(q);
    return Vector3f(r.x, r.y, r.z);
}

// Spherical interpolation along the shorter arc; t is not clamped, so values
// outside [0, 1] extrapolate. Nearly parallel inputs blend linearly and
// renormalise, where the sine ratio loses its precision.
inline Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    constexpr float kLinearBlendAbove = 0.95f;
    float d = Dot(a, b);
    Quaternionf target = b;
    if (d < 0.0f)
    {
        target = -b;
        d = -d;
    }
    if (d < kLinearBlendAbove)
    {
        const float angle = std::acos(d);
        const float invSin = 1.0f / std::sin(angle);
        return (a * std::sin((1.0f - t) * angle) + target * std::sin(t * angle)) * invSin;
    }
    return Normalize(a + (target - a) * t);
}

// Rotation about X by e.x, Y by e.y and Z by e.z (radians), combined in the
// given order. An order outside the enumeration logs an error and gives the
// identity.
Quaternionf EulerToQuaternion(const Vector3f& euler, RotationOrder order);
// The inverse of EulerToQuaternion for a unit quaternion: each angle is
// wrapped into [0, 2π) (angles just below 0, within 1e-4, are left as they
// are). At gimbal lock one angle is 0 and its turn is carried by another.
Vector3f QuaternionToEuler(const Quaternionf& q, RotationOrder order);
} // namespace Nuvra
