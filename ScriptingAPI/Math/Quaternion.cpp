/*
 * Provides the rotation type: construction, interpolation, Euler conversion, composition and
 * comparison. Most constructions and interpolations follow one path, in which a public method
 * copies its arguments or takes them by value, passes them by reference to an INTERNAL_CALL_
 * wrapper, and returns the value filled in there. Angle, the product and the comparison are
 * computed here. The public Euler methods use degrees and the Internal_ ones radians, with the
 * conversion made at that boundary.
 */
#include "ScriptingAPI/Math/Quaternion.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

namespace NuvraEngine
{
static_assert(std::is_standard_layout_v<Quaternion> && sizeof(Quaternion) == sizeof(Nuvra::Quaternionf));
// With the sizes equal, checking the first and last components guards against a native layout that
// puts w first.
static_assert(offsetof(Quaternion, x) == offsetof(Nuvra::Quaternionf, x) &&
              offsetof(Quaternion, w) == offsetof(Nuvra::Quaternionf, w));

using Nuvra::Vorpex::InternalCall;

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis)
{
    Quaternion value;
    INTERNAL_CALL_AngleAxis(angle, axis, value);
    return value;
}

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection)
{
    Quaternion value;
    INTERNAL_CALL_FromToRotation(fromDirection, toDirection, value);
    return value;
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards)
{
    Quaternion value;
    INTERNAL_CALL_LookRotation(forward, upwards, value);
    return value;
}

Quaternion Quaternion::LookRotation(Vector3 forward) { return LookRotation(forward, Vector3::get_up()); }

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    // a and b are const, but the internal call takes non-const references, so it works on copies
    // and the caller's quaternions stay untouched.
    Quaternion from = a;
    Quaternion to = b;
    Quaternion value;
    INTERNAL_CALL_Slerp(from, to, t, value);
    return value;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t)
{
    Quaternion from = a;
    Quaternion to = b;
    Quaternion value;
    INTERNAL_CALL_SlerpUnclamped(from, to, t, value);
    return value;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t)
{
    Quaternion from = a;
    Quaternion to = b;
    Quaternion value;
    INTERNAL_CALL_Lerp(from, to, t, value);
    return value;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta)
{
    const float angle = Angle(from, to);
    // Returning early avoids dividing by a zero angle in the next step.
    if (angle == 0.0f)
        return to;
    // The share of the whole turn to make: 90 degrees apart with a limit of 30 gives t = 1/3. The
    // cap at 1 stops it overshooting, while a negative limit passes through as a negative t.
    const float t = Mathf::Min(1.0f, maxDegreesDelta / angle);
    return SlerpUnclamped(from, to, t);
}

Quaternion Quaternion::Inverse(Quaternion rotation)
{
    Quaternion value;
    INTERNAL_CALL_Inverse(rotation, value);
    return value;
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    const float d = Dot(a, b);
    // q and -q are the same rotation, so the sign of the dot product is dropped. Rounding can lift
    // it just above 1, where acos would give NaN, hence the cap.
    const float r = std::acos(Mathf::Min(std::fabs(d), 1.0f));
    // acos gives half the rotation angle: a dot of 0.7071 is 0.7854 rad, doubled to 1.5708, which
    // is 90 degrees. The result runs from 0 to 180.
    return (r + r) * kRad2Deg;
}

Vector3 Quaternion::get_eulerAngles() const { return Internal_ToEulerRad(*this) * kRad2Deg; }

// Euler angles are not unique, so reading them back may give a different triple for the same
// rotation.
void Quaternion::set_eulerAngles(Vector3 value) { *this = Internal_FromEulerRad(value * kDeg2Rad); }

Quaternion Quaternion::Euler(float x, float y, float z) { return Internal_FromEulerRad(Vector3(x, y, z) * kDeg2Rad); }

Quaternion Quaternion::Euler(Vector3 euler) { return Internal_FromEulerRad(euler * kDeg2Rad); }

Vector3 Quaternion::Internal_ToEulerRad(Quaternion rotation)
{
    Vector3 value;
    INTERNAL_CALL_Internal_ToEulerRad(rotation, value);
    return value;
}

Quaternion Quaternion::Internal_FromEulerRad(Vector3 euler)
{
    Quaternion value;
    INTERNAL_CALL_Internal_FromEulerRad(euler, value);
    return value;
}

void Quaternion::INTERNAL_CALL_AngleAxis(float angle, Vector3& axis, Quaternion& value)
{
    // The internal call returns void and delivers its result through the last reference, as the
    // other wrappers below do.
    InternalCall<"NuvraEngine.Quaternion::INTERNAL_CALL_AngleAxis", void(float, Vector3&, Quaternion&)>::Invoke(
        angle, axis, value);
}

void Quaternion::INTERNAL_CALL_FromToRotation(Vector3& fromDirection, Vector3& toDirection, Quaternion& value)
{
    InternalCall<"NuvraEngine.Quaternion::INTERNAL_CALL_FromToRotation", void(Vector3&, Vector3&, Quaternion&)>::Invoke(
        fromDirection, toDirection, value);
}

void Quaternion::INTERNAL_CALL_LookRotation(Vector3& forward, Vector3& upwards, Quaternion& value)
{
    InternalCall<"NuvraEngine.Quaternion::INTERNAL_CALL_LookRotation", void(Vector3&, Vector3&, Quaternion&)>::Invoke(
        forward, upwards, value);
}

void Quaternion::INTERNAL_CALL_Slerp(Quaternion& a, Quaternion& b, float t, Quaternion& value)
{
    InternalCall<"NuvraEngine.Quaternion::INTERNAL_CALL_Slerp",
                 void(Quaternion&, Quaternion&, float, Quaternion&)>::Invoke(a, b, t, value);
}

void Quaternion::INTERNAL_CALL_SlerpUnclamped(Quaternion& a, Quaternion& b, float t, Quaternion& value)
{
    InternalCall<"NuvraEngine.Quaternion::INTERNAL_CALL_SlerpUnclamped",
                 void(Quaternion&, Quaternion&, float, Quaternion&)>::Invoke(a, b, t, value);
}

void Quaternion::INTERNAL_CALL_Lerp(Quaternion& a, Quaternion& b, float t, Quaternion& value)
{
    InternalCall<"NuvraEngine.Quaternion::INTERNAL_CALL_Lerp",
                 void(Quaternion&, Quaternion&, float, Quaternion&)>::Invoke(a, b, t, value);
}

void Quaternion::INTERNAL_CALL_Inverse(Quaternion& rotation, Quaternion& value)
{
    InternalCall<"NuvraEngine.Quaternion::INTERNAL_CALL_Inverse", void(Quaternion&, Quaternion&)>::Invoke(rotation,
                                                                                                         value);
}

void Quaternion::INTERNAL_CALL_Internal_ToEulerRad(Quaternion& rotation, Vector3& value)
{
    InternalCall<"NuvraEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad", void(Quaternion&, Vector3&)>::Invoke(
        rotation, value);
}

void Quaternion::INTERNAL_CALL_Internal_FromEulerRad(Vector3& euler, Quaternion& value)
{
    InternalCall<"NuvraEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad", void(Vector3&, Quaternion&)>::Invoke(
        euler, value);
}

int32_t Quaternion::GetHashCode() const
{
    // The shifts keep equal components from cancelling: without them x = y and z = w would XOR to
    // 0.
    return FloatHash(x) ^ (FloatHash(y) << 2) ^ (FloatHash(z) >> 2) ^ (FloatHash(w) >> 1);
}

bool Quaternion::Equals(System::Object* other) const
{
    const Quaternion* q = UnboxedAs<Quaternion>(other);
    // The null test comes first so a failed unboxing is not dereferenced. q and -q compare as
    // different although they rotate alike.
    return q != nullptr && FloatEquals(x, q->x) && FloatEquals(y, q->y) && FloatEquals(z, q->z) &&
           FloatEquals(w, q->w);
}

System::String* Quaternion::ToString() const
{
    return FormatBoxed("({0:F1}, {1:F1}, {2:F1}, {3:F1})", {BoxFloat(x), BoxFloat(y), BoxFloat(z), BoxFloat(w)});
}

Quaternion operator*(Quaternion lhs, Quaternion rhs)
{
    // Hamilton product: applied to a vector, rhs turns first and lhs second, so order matters. Two
    // quarter turns about z (z = w = 0.7071) give z = 0.5 + 0.5 = 1 and w = 0.5 - 0.5 = 0, a half
    // turn.
    return Quaternion(((lhs.w * rhs.x + lhs.x * rhs.w) + lhs.y * rhs.z) - lhs.z * rhs.y,
                      ((lhs.w * rhs.y + lhs.y * rhs.w) + lhs.z * rhs.x) - lhs.x * rhs.z,
                      ((lhs.w * rhs.z + lhs.z * rhs.w) + lhs.x * rhs.y) - lhs.y * rhs.x,
                      ((lhs.w * rhs.w - lhs.x * rhs.x) - lhs.y * rhs.y) - lhs.z * rhs.z);
}

VORPEX_BEGIN_VALUE_TYPE(Quaternion, "NuvraEngine", "Quaternion", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(x, kFieldPublic)
    VORPEX_FIELD(y, kFieldPublic)
    VORPEX_FIELD(z, kFieldPublic)
    VORPEX_FIELD(w, kFieldPublic)
    VORPEX_METHOD(GetHashCode)
    VORPEX_METHOD(Equals)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()
} // namespace NuvraEngine
