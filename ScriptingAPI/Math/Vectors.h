#pragma once
// NuvraEngine.Vector2, Vector3 and Vector4: the scripting API's float
// vectors. Plain value types with the managed field order; a Vector3 is the
// same memory as the engine's Vector3f, and crosses into native code as it
// is. Arithmetic is single precision, one operation at a time in the
// written order. `==` is approximate (squared distance below
// kEqualityThreshold); Equals is exact (NaN equals NaN).
//
//   Vector3 step = Vector3::MoveTowards(position, target, speed * deltaTime);
//   if (step == target) Arrive();

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <cmath>
#include <cstdint>

namespace NuvraEngine
{
// The squared distance below which two vectors compare equal: 1e-5 squared
// in single precision (not the float nearest 1e-10).
inline constexpr float kEqualityThreshold = 9.99999944e-11f;
// Vectors not longer than this normalise to zero.
inline constexpr float kNormalizeThreshold = 1e-5f;
// Radians to degrees and back, as single-precision constants.
inline constexpr float kRad2Deg = 57.29578f;
inline constexpr float kDeg2Rad = 0.017453292f;

struct Vector3;

struct Vector2
{
    VORPEX_VALUE_TYPE(Vector2)

    float x;
    float y;

    constexpr Vector2() : x(0.0f), y(0.0f) {}
    constexpr Vector2(float inX, float inY) : x(inX), y(inY) {}
    // (v.x, v.y): z is dropped.
    Vector2(const Vector3& v);
    operator Vector3() const;

    // Index 0 or 1; any other raises IndexOutOfRangeException.
    float get_Item(int32_t index) const;
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector2 Scale(Vector2 a, Vector2 b) { return Vector2(a.x * b.x, a.y * b.y); }
    void Scale(Vector2 scale)
    {
        x *= scale.x;
        y *= scale.y;
    }
    void Normalize();
    Vector2 get_normalized() const;
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    float get_magnitude() const;
    float get_sqrMagnitude() const { return x * x + y * y; }
    static float SqrMagnitude(Vector2 a) { return a.x * a.x + a.y * a.y; }
    static float Angle(Vector2 from, Vector2 to);
    static Vector2 get_zero() { return Vector2(0.0f, 0.0f); }
    static Vector2 get_one() { return Vector2(1.0f, 1.0f); }
    static Vector2 get_up() { return Vector2(0.0f, 1.0f); }

    int32_t GetHashCode() const;
    bool Equals(System::Object* other) const;
    System::String* ToString() const;
};
VORPEX_MANAGED_NAME(Vector2, "NuvraEngine.Vector2")

inline Vector2 operator+(Vector2 a, Vector2 b) { return Vector2(a.x + b.x, a.y + b.y); }
inline Vector2 operator-(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y); }
inline Vector2 operator-(Vector2 a) { return Vector2(-a.x, -a.y); }
inline Vector2 operator*(Vector2 a, float d) { return Vector2(a.x * d, a.y * d); }
inline Vector2 operator*(float d, Vector2 a) { return Vector2(a.x * d, a.y * d); }
inline Vector2 operator/(Vector2 a, float d) { return Vector2(a.x / d, a.y / d); }
// Approximate: both false when the squared distance is NaN.
bool operator==(Vector2 lhs, Vector2 rhs);
bool operator!=(Vector2 lhs, Vector2 rhs);

struct Vector3
{
    VORPEX_VALUE_TYPE(Vector3)

    float x;
    float y;
    float z;

    constexpr Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vector3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    constexpr Vector3(float inX, float inY) : x(inX), y(inY), z(0.0f) {}

    // Index 0, 1 or 2; any other raises IndexOutOfRangeException and changes nothing.
    void set_Item(int32_t index, float value);
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    // Through the engine (internal call): t clamped to [0, 1].
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    static void INTERNAL_CALL_Slerp(Vector3& a, Vector3& b, float t, Vector3& value);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    static Vector3 Scale(Vector3 a, Vector3 b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }
    void Scale(Vector3 scale)
    {
        x *= scale.x;
        y *= scale.y;
        z *= scale.z;
    }
    static Vector3 Cross(Vector3 lhs, Vector3 rhs)
    {
        return Vector3(lhs.y * rhs.z - lhs.z * rhs.y, lhs.z * rhs.x - lhs.x * rhs.z, lhs.x * rhs.y - lhs.y * rhs.x);
    }
    static Vector3 Normalize(Vector3 value)
    {
        const float m = Magnitude(value);
        if (!(m > kNormalizeThreshold))
            return Vector3(0.0f, 0.0f, 0.0f);
        // The three divisions in one vector instruction: each lane is the
        // same correctly rounded quotient as value.c / m.
        typedef float Lanes __attribute__((vector_size(16)));
        const Lanes q = Lanes{value.x, value.y, value.z, 1.0f} / Lanes{m, m, m, m};
        return Vector3(q[0], q[1], q[2]);
    }
    void Normalize() { *this = Normalize(*this); }
    Vector3 get_normalized() const { return Normalize(*this); }
    static float Dot(Vector3 a, Vector3 b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }
    static Vector3 Project(Vector3 vector, Vector3 onNormal);
    static float Angle(Vector3 from, Vector3 to);
    static float Distance(Vector3 a, Vector3 b);
    static float Magnitude(Vector3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
    float get_magnitude() const { return Magnitude(*this); }
    static float SqrMagnitude(Vector3 a) { return a.x * a.x + a.y * a.y + a.z * a.z; }
    float get_sqrMagnitude() const { return x * x + y * y + z * z; }
    static Vector3 Min(Vector3 a, Vector3 b);
    static Vector3 Max(Vector3 a, Vector3 b);
    static Vector3 get_zero() { return Vector3(0.0f, 0.0f, 0.0f); }
    static Vector3 get_one() { return Vector3(1.0f, 1.0f, 1.0f); }
    static Vector3 get_forward() { return Vector3(0.0f, 0.0f, 1.0f); }
    static Vector3 get_back() { return Vector3(0.0f, 0.0f, -1.0f); }
    static Vector3 get_up() { return Vector3(0.0f, 1.0f, 0.0f); }
    static Vector3 get_down() { return Vector3(0.0f, -1.0f, 0.0f); }
    static Vector3 get_left() { return Vector3(-1.0f, 0.0f, 0.0f); }
    static Vector3 get_right() { return Vector3(1.0f, 0.0f, 0.0f); }

    int32_t GetHashCode() const;
    bool Equals(System::Object* other) const;
    System::String* ToString() const;
};
VORPEX_MANAGED_NAME(Vector3, "NuvraEngine.Vector3")

inline Vector3 operator+(Vector3 a, Vector3 b) { return Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3 operator-(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3 operator-(Vector3 a) { return Vector3(-a.x, -a.y, -a.z); }
inline Vector3 operator*(Vector3 a, float d) { return Vector3(a.x * d, a.y * d, a.z * d); }
inline Vector3 operator*(float d, Vector3 a) { return Vector3(a.x * d, a.y * d, a.z * d); }
inline Vector3 operator/(Vector3 a, float d) { return Vector3(a.x / d, a.y / d, a.z / d); }
bool operator==(Vector3 lhs, Vector3 rhs);
bool operator!=(Vector3 lhs, Vector3 rhs);

inline Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
inline Vector2::operator Vector3() const { return Vector3(x, y, 0.0f); }

struct Vector4
{
    VORPEX_VALUE_TYPE(Vector4)

    float x;
    float y;
    float z;
    float w;

    constexpr Vector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr Vector4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}
    // (x, y, z): w is dropped.
    operator Vector3() const { return Vector3(x, y, z); }

    static float Dot(Vector4 a, Vector4 b) { return ((a.x * b.x + a.y * b.y) + a.z * b.z) + a.w * b.w; }
    static float SqrMagnitude(Vector4 a) { return Dot(a, a); }
    static Vector4 get_zero() { return Vector4(0.0f, 0.0f, 0.0f, 0.0f); }
    static Vector4 get_one() { return Vector4(1.0f, 1.0f, 1.0f, 1.0f); }

    int32_t GetHashCode() const;
    bool Equals(System::Object* other) const;
    System::String* ToString() const;
};
VORPEX_MANAGED_NAME(Vector4, "NuvraEngine.Vector4")

inline Vector4 operator-(Vector4 a, Vector4 b) { return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline Vector4 operator*(Vector4 a, float d) { return Vector4(a.x * d, a.y * d, a.z * d, a.w * d); }
inline Vector4 operator*(float d, Vector4 a) { return Vector4(a.x * d, a.y * d, a.z * d, a.w * d); }
bool operator==(Vector4 lhs, Vector4 rhs);
bool operator!=(Vector4 lhs, Vector4 rhs);
} // namespace NuvraEngine
