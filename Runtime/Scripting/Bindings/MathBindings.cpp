// Native bodies of the math value types' internal calls: Vector3, Quaternion,
// Matrix4x4, Bounds and Mathf. Each reads its managed operands as the engine
// type with the same memory and runs the engine routine, so the operation
// order (and every bit of the result) is the engine's.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/RotationConversions.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Matrix4x4.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Nuvra
{
namespace
{
using NuvraEngine::Bounds;
using NuvraEngine::Matrix4x4;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

// The managed value types are the engine types' memory (static_asserts
// beside each type); these read and write them as such.
[[maybe_unused]] const Vector3f& AsEngine(const Vector3& v) { return reinterpret_cast<const Vector3f&>(v); }
// The returned reference aliases the caller's storage, so an assignment such as AsEngine(value) =
// result fills the managed out parameter directly, with no field-by-field conversion.
Vector3f& AsEngine(Vector3& v) { return reinterpret_cast<Vector3f&>(v); }
[[maybe_unused]] const Quaternionf& AsEngine(const Quaternion& q) { return reinterpret_cast<const Quaternionf&>(q); }
Quaternionf& AsEngine(Quaternion& q) { return reinterpret_cast<Quaternionf&>(q); }
[[maybe_unused]] const Matrix4x4f& AsEngine(const Matrix4x4& m) { return reinterpret_cast<const Matrix4x4f&>(m); }
Matrix4x4f& AsEngine(Matrix4x4& m) { return reinterpret_cast<Matrix4x4f&>(m); }
// Bounds has just this const view, since the one body that uses it reads the box and never writes
// it.
const AABB& AsEngine(const Bounds& b) { return reinterpret_cast<const AABB&>(b); }

// Guards the division by the axis length in AngleAxis; an axis of exactly this length still counts
// as too short, because the comparison is strict.
constexpr float kAngleAxisMinLength = 1e-6f;
constexpr float kLookRotationMinLength = 1e-5f;
// Rotations shorter than this convert to Euler angles as the identity.
constexpr float kEulerMinLength = 1e-5f;
constexpr float kPi = 3.1415927f;

// Keeps an interpolation weight within its end points: 1.5 becomes 1 and -0.2 becomes 0.
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Vector3

void Vector3_INTERNAL_CALL_Slerp(Vector3& a, Vector3& b, float t, Vector3& value)
{
    AsEngine(value) = SlerpVector3(AsEngine(a), AsEngine(b), Clamp01(t));
}

// Quaternion

void Quaternion_INTERNAL_CALL_AngleAxis(float angle, Vector3& axis, Quaternion& value)
{
    // The axis need not be normalized: its length is measured here and divided out with the sine
    // below.
    const float length = Magnitude(AsEngine(axis));
    if (length > kAngleAxisMinLength)
    {
        // Degrees to half the angle in radians: 90 gives 0.25 * 2 * pi * 0.5, about 0.785.
        // Regrouping the factors could change the last bits of the float result.
        const float halfAngle = ((angle / 360.0f) * 2.0f) * kPi * 0.5f;
        // Dividing by the length here normalizes the axis in the same step. For axis (0, 2, 0) and
        // 180 degrees s is about 0.5, so y becomes about 1 and w about 0.
        const float s = std::sin(halfAngle) / length;
        value = Quaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(halfAngle));
        return;
    }
    // Also for a NaN length: the comparison above is false.
    value = Quaternion(0.0f, 0.0f, 0.0f, 1.0f);
}

void Quaternion_INTERNAL_CALL_FromToRotation(Vector3& fromDirection, Vector3& toDirection, Quaternion& value)
{
    AsEngine(value) = FromToQuaternion(AsEngine(fromDirection), AsEngine(toDirection));
}

void Quaternion_INTERNAL_CALL_LookRotation(Vector3& forward, Vector3& upwards, Quaternion& value)
{
    // Up to three attempts: a rotation honouring both vectors, then one that merely turns +Z onto
    // forward and ignores upwards, then the identity. The last branch sets the identity again
    // because the failed call was handed result to write into.
    Quaternionf result = Quaternionf::Identity();
    if (!LookRotationToQuaternion(AsEngine(forward), AsEngine(upwards), result))
    {
        const float length = Magnitude(AsEngine(forward));
        // The length is tested before it divides forward. A NaN length fails the comparison too
        // and ends in the identity branch.
        if (length > kLookRotationMinLength)
            result = FromToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), AsEngine(forward) / length);
        else
        {
            // A zero direction is reported as a plain log entry; the caller still receives a
            // usable rotation.
            NUVRA_LOG_AT("Look rotation viewing vector is zero", kLogModeLog, 0);
            result = Quaternionf::Identity();
        }
    }
    AsEngine(value) = result;
}

void Quaternion_INTERNAL_CALL_Slerp(Quaternion& a, Quaternion& b, float t, Quaternion& value)
{
    // The weight is clamped first, so t = 1.5 gives the same rotation as t = 1. SlerpUnclamped
    // differs in just this point.
    AsEngine(value) = Slerp(AsEngine(a), AsEngine(b), Clamp01(t));
}

void Quaternion_INTERNAL_CALL_SlerpUnclamped(Quaternion& a, Quaternion& b, float t, Quaternion& value)
{
    AsEngine(value) = Slerp(AsEngine(a), AsEngine(b), t);
}

void Quaternion_INTERNAL_CALL_Lerp(Quaternion& a, Quaternion& b, float t, Quaternion& value)
{
    // A copy, because b refers to the caller's quaternion and the sign change below must not reach
    // it.
    Quaternionf target = AsEngine(b);
    // q and -q are the same rotation, and a negative dot product means the blend would go the long
    // way round. With a = (0, 0, 0, 1) and b = (0, 0, 0, -1) the dot is -1, so b is negated and
    // the blend stays at a; unflipped, t = 0.5 would give length 0 and a division by it.
    if (Dot(AsEngine(a), target) < 0.0f)
        target = -target;
    t = Clamp01(t);
    const Quaternionf& from = AsEngine(a);
    const Quaternionf r(from.x + (target.x - from.x) * t, from.y + (target.y - from.y) * t,
                        from.z + (target.z - from.z) * t, from.w + (target.w - from.w) * t);
    // A componentwise blend of unit quaternions is usually shorter than 1 and is scaled back.
    // Halfway from (0, 0, 0, 1) to (0, 0, 1, 0) is (0, 0, 0.5, 0.5), length about 0.707, which
    // becomes (0, 0, 0.707, 0.707). Since value is written last, it may be the same object as a or
    // b.
    const float length = std::sqrt(((r.x * r.x + r.y * r.y) + r.z * r.z) + r.w * r.w);
    value = Quaternion(r.x / length, r.y / length, r.z / length, r.w / length);
}

// Negates the vector part and keeps w, which equals the inverse for a unit quaternion; the length
// is not divided out.
void Quaternion_INTERNAL_CALL_Inverse(Quaternion& rotation, Quaternion& value)
{
    // Sign bits flipped: NaN and zero components keep their payload.
    constexpr uint32_t kSignBit = 0x80000000u;
    auto flip = [](float f) { return std::bit_cast<float>(std::bit_cast<uint32_t>(f) ^ kSignBit); };
    value = Quaternion(flip(rotation.x), flip(rotation.y), flip(rotation.z), rotation.w);
}

void Quaternion_INTERNAL_CALL_Internal_ToEulerRad(Quaternion& rotation, Vector3& value)
{
    const Quaternionf& q = AsEngine(rotation);
    const float length = Magnitude(q);
    // Normalized before the conversion; an all-zero quaternion would otherwise divide by zero. A
    // NaN length fails this comparison, so NaN carries on into the result, unlike in AngleAxis.
    const Quaternionf unit = length < kEulerMinLength
                                 ? Quaternionf::Identity()
                                 : Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
    AsEngine(value) = QuaternionToEuler(unit, kRotationOrderZXY);
}

void Quaternion_INTERNAL_CALL_Internal_FromEulerRad(Vector3& euler, Quaternion& value)
{
    // The rotation order must stay the one Internal_ToEulerRad uses, or angles would not survive a
    // round trip through the two calls.
    AsEngine(value) = EulerToQuaternion(AsEngine(euler), kRotationOrderZXY);
}

// Matrix4x4

void Matrix4x4_INTERNAL_CALL_Inverse(Matrix4x4& m, Matrix4x4& value)
{
    // A singular matrix leaves all zeros; the managed side is not told.
    Matrix4x4f result;
    // The inverse is built in a local and copied out afterwards, so m and value may be the same
    // matrix.
    InvertMatrix4x4Full(AsEngine(m), result);
    AsEngine(value) = result;
}

void Matrix4x4_INTERNAL_CALL_Transpose(Matrix4x4& m, Matrix4x4& value)
{
    Matrix4x4f result = AsEngine(m);
    // Transpose works in place, hence the copy above, which leaves the caller's m unchanged.
    result.Transpose();
    AsEngine(value) = result;
}

void Matrix4x4_INTERNAL_CALL_TRS(Vector3& pos, Quaternion& q, Vector3& s, Matrix4x4& value)
{
    Matrix4x4f result;
    result.SetTRS(AsEngine(pos), AsEngine(q), AsEngine(s));
    AsEngine(value) = result;
}

// Bounds

bool Bounds_INTERNAL_CALL_Internal_Contains(Bounds& bounds, Vector3& point)
{
    const AABB& box = AsEngine(bounds);
    const Vector3f& p = AsEngine(point);
    // The box is stored as centre and half size, so its corners are derived on each call.
    const Vector3f min = box.m_Center - box.m_Extent;
    const Vector3f max = box.m_Center + box.m_Extent;
    // Both ends are inclusive: with centre 0 and extent 1, a point at x = 1 is inside. A negative
    // extent puts min above max and contains nothing, and a NaN coordinate answers false.
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y && min.z <= p.z && p.z <= max.z;
}

// Mathf

bool Mathf_IsPowerOfTwo(int32_t value)
{
    // Unsigned, so that v - 1 is defined for 0 and for the smallest int, both of which answer
    // true. 8 & 7 is 0, a power of two; 6 & 5 is 4, not one.
    const uint32_t v = static_cast<uint32_t>(value);
    return (v & (v - 1u)) == 0u;
}

int32_t Mathf_NextPowerOfTwo(int32_t value)
{
    // Subtracting 1 first lets an exact power map to itself: 8 becomes 7, stays 7 and returns 8.
    // For 5, 4 is filled to 7 and gives 8. An input of 0 wraps to all ones and comes back as 0.
    uint32_t v = static_cast<uint32_t>(value) - 1u;
    // The shifts copy the highest set bit into each lower position, so adding 1 carries to the
    // next power of two.
    v |= v >> 16;
    v |= v >> 8;
    v |= v >> 4;
    v |= v >> 2;
    v |= v >> 1;
    return static_cast<int32_t>(v + 1u);
}
} // namespace

void RegisterBoundsBindings()
{
    RegisterInternalCall("NuvraEngine.Bounds::INTERNAL_CALL_Internal_Contains", &Bounds_INTERNAL_CALL_Internal_Contains);
}

void RegisterMathfBindings()
{
    RegisterInternalCall("NuvraEngine.Mathf::IsPowerOfTwo", &Mathf_IsPowerOfTwo);
    RegisterInternalCall("NuvraEngine.Mathf::NextPowerOfTwo", &Mathf_NextPowerOfTwo);
}

void RegisterMatrix4x4Bindings()
{
    RegisterInternalCall("NuvraEngine.Matrix4x4::INTERNAL_CALL_Inverse", &Matrix4x4_INTERNAL_CALL_Inverse);
    RegisterInternalCall("NuvraEngine.Matrix4x4::INTERNAL_CALL_Transpose", &Matrix4x4_INTERNAL_CALL_Transpose);
    RegisterInternalCall("NuvraEngine.Matrix4x4::INTERNAL_CALL_TRS", &Matrix4x4_INTERNAL_CALL_TRS);
}

void RegisterQuaternionBindings()
{
    RegisterInternalCall("NuvraEngine.Quaternion::INTERNAL_CALL_AngleAxis", &Quaternion_INTERNAL_CALL_AngleAxis);
    RegisterInternalCall("NuvraEngine.Quaternion::INTERNAL_CALL_FromToRotation",
                         &Quaternion_INTERNAL_CALL_FromToRotation);
    RegisterInternalCall("NuvraEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad",
                         &Quaternion_INTERNAL_CALL_Internal_FromEulerRad);
    RegisterInternalCall("NuvraEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad",
                         &Quaternion_INTERNAL_CALL_Internal_ToEulerRad);
    RegisterInternalCall("NuvraEngine.Quaternion::INTERNAL_CALL_Inverse", &Quaternion_INTERNAL_CALL_Inverse);
    RegisterInternalCall("NuvraEngine.Quaternion::INTERNAL_CALL_Lerp", &Quaternion_INTERNAL_CALL_Lerp);
    RegisterInternalCall("NuvraEngine.Quaternion::INTERNAL_CALL_LookRotation", &Quaternion_INTERNAL_CALL_LookRotation);
    RegisterInternalCall("NuvraEngine.Quaternion::INTERNAL_CALL_Slerp", &Quaternion_INTERNAL_CALL_Slerp);
    RegisterInternalCall("NuvraEngine.Quaternion::INTERNAL_CALL_SlerpUnclamped",
                         &Quaternion_INTERNAL_CALL_SlerpUnclamped);
}

void RegisterVector3Bindings()
{
    RegisterInternalCall("NuvraEngine.Vector3::INTERNAL_CALL_Slerp", &Vector3_INTERNAL_CALL_Slerp);
}
} // namespace Nuvra
