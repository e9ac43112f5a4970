#pragma once
// Three-component float vector: positions, directions, scales, Euler angles.
// Plain value type; the free functions below are the operations the engine
// uses on it.
//
//   Vector3f up(0.0f, 1.0f, 0.0f);
//   Vector3f side = Normalize(Cross(up, forward));
//   float invLength;
//   Vector3f n = NormalizeRobust(hugeOrTinyVector, invLength);

#include <cmath>

namespace Nuvra
{
struct Vector3f
{
    static constexpr const char* kTypeName = "Vector3f";

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3f() = default;
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }

    constexpr Vector3f& operator+=(const Vector3f& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    constexpr Vector3f& operator-=(const Vector3f& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    constexpr Vector3f& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3f& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    constexpr bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
};

constexpr Vector3f operator+(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z);
}
constexpr Vector3f operator-(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z);
}
constexpr Vector3f operator-(const Vector3f& v)
{
    return Vector3f(-v.x, -v.y, -v.z);
}
constexpr Vector3f operator*(const Vector3f& v, float s)
{
    return Vector3f(v.x * s, v.y * s, v.z * s);
}
constexpr Vector3f operator*(float s, const Vector3f& v)
{
    return Vector3f(v.x * s, v.y * s, v.z * s);
}
constexpr Vector3f operator/(const Vector3f& v, float s)
{
    return Vector3f(v.x / s, v.y / s, v.z / s);
}

constexpr float Dot(const Vector3f& a, const Vector3f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// Component-wise product.
constexpr Vector3f Scale(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}
constexpr float SqrMagnitude(const Vector3f& v)
{
    return Dot(v, v);
}
inline float Magnitude(const Vector3f& v)
{
    return std::sqrt(SqrMagnitude(v));
}
// Plain normalisation: the caller guarantees a length well away from 0 and
// from overflow. Use NormalizeRobust otherwise.
inline Vector3f Normalize(const Vector3f& v)
{
    return v / Magnitude(v);
}
constexpr Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t)
{
    return a * (1.0f - t) + b * t;
}
inline bool CompareApproximately(const Vector3f& a, const Vector3f& b, float eps)
{
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

// A unit vector orthogonal to n (n need not be unit length, but not zero).
Vector3f OrthoNormalVector(const Vector3f& n);
// Makes a unit length and b a unit vector orthogonal to it (Gram-Schmidt),
// falling back to fixed axes when either is degenerate.
void OrthoNormalize(Vector3f& a, Vector3f& b);
// Spherical interpolation of direction and linear interpolation of length.
Vector3f SlerpVector3(const Vector3f& a, const Vector3f& b, float t);
// Normalises without overflow or underflow whatever the magnitude: the
// largest component is divided out first. A vector whose components are all
// within 1e-5 of 0 gives (0, 1, 0) and an inverse length of 0.
Vector3f NormalizeRobust(const Vector3f& v, float& outInvLength);
} // namespace Nuvra
