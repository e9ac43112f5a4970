#pragma once
// NuvraEngine.Quaternion: the scripting API's rotation, (x, y, z, w), the
// same memory as the engine's Quaternionf. Products, the vector rotation,
// Dot, Angle and RotateTowards are computed here; the constructions, the
// interpolations, the inverse and the Euler conversions are internal calls
// into the engine's math (each through its INTERNAL_CALL_ companion, with
// the operands copied into locals and passed by reference).
//
//   Quaternion facing = Quaternion::LookRotation(target - position);
//   rotation = Quaternion::RotateTowards(rotation, facing, turnSpeed * deltaTime);

#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
struct Quaternion
{
    VORPEX_VALUE_TYPE(Quaternion)

    float x;
    float y;
    float z;
    float w;

    constexpr Quaternion() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr Quaternion(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    static Quaternion get_identity() { return Quaternion(0.0f, 0.0f, 0.0f, 1.0f); }
    static float Dot(Quaternion a, Quaternion b) { return ((a.x * b.x + a.y * b.y) + a.z * b.z) + a.w * b.w; }
    // Degrees; a zero (or NaN-long) axis gives the identity.
    static Quaternion AngleAxis(float angle, Vector3 axis);
    static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards);
    // With the up hint (0, 1, 0).
    static Quaternion LookRotation(Vector3 forward);
    // The interpolations take their operands by reference and copy them into
    // the locals the internal call reads: copied whole, so the native side's
    // 16-byte loads are served straight from those stores.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    // The conjugate: right only for unit rotations.
    static Quaternion Inverse(Quaternion rotation);
    // Degrees; q and -q are at angle 0.
    static float Angle(Quaternion a, Quaternion b);
    // Degrees, each in about [0, 360).
    Vector3 get_eulerAngles() const;
    void set_eulerAngles(Vector3 value);
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler);

    int32_t GetHashCode() const;
    bool Equals(System::Object* other) const;
    System::String* ToString() const;

    // The internal-call companions: operands and result by reference.
    static void INTERNAL_CALL_AngleAxis(float angle, Vector3& axis, Quaternion& value);
    static void INTERNAL_CALL_FromToRotation(Vector3& fromDirection, Vector3& toDirection, Quaternion& value);
    static void INTERNAL_CALL_LookRotation(Vector3& forward, Vector3& upwards, Quaternion& value);
    static void INTERNAL_CALL_Slerp(Quaternion& a, Quaternion& b, float t, Quaternion& value);
    static void INTERNAL_CALL_SlerpUnclamped(Quaternion& a, Quaternion& b, float t, Quaternion& value);
    static void INTERNAL_CALL_Lerp(Quaternion& a, Quaternion& b, float t, Quaternion& value);
    static void INTERNAL_CALL_Inverse(Quaternion& rotation, Quaternion& value);
    static void INTERNAL_CALL_Internal_ToEulerRad(Quaternion& rotation, Vector3& value);
    static void INTERNAL_CALL_Internal_FromEulerRad(Vector3& euler, Quaternion& value);

private:
    static Vector3 Internal_ToEulerRad(Quaternion rotation);
    static Quaternion Internal_FromEulerRad(Vector3 euler);
};
VORPEX_MANAGED_NAME(Quaternion, "NuvraEngine.Quaternion")

// The Hamilton product: lhs applied after rhs.
Quaternion operator*(Quaternion lhs, Quaternion rhs);
// The point rotated (a non-unit quaternion also scales and shears it).
inline Vector3 operator*(Quaternion q, Vector3 p)
{
    const float x2 = q.x + q.x;
    const float y2 = q.y + q.y;
    const float z2 = q.z + q.z;
    const float xx = q.x * x2;
    const float yy = q.y * y2;
    const float zz = q.z * z2;
    const float xy = q.x * y2;
    const float xz = q.x * z2;
    const float yz = q.y * z2;
    const float wx = q.w * x2;
    const float wy = q.w * y2;
    const float wz = q.w * z2;
    return Vector3(((1.0f - (yy + zz)) * p.x + (xy - wz) * p.y) + (xz + wy) * p.z,
                   ((xy + wz) * p.x + (1.0f - (xx + zz)) * p.y) + (yz - wx) * p.z,
                   ((xz - wy) * p.x + (yz + wx) * p.y) + (1.0f - (xx + yy)) * p.z);
}
} // namespace NuvraEngine
