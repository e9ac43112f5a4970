/*
 * Implements the parts of the scripting API's vectors that are not inline, and registers the three
 * types with the scripting runtime. Nearly all the arithmetic is done here on copies passed by
 * value; only the spherical interpolation goes to the engine, through a companion that takes its
 * operands by reference. Angles are built from normalised copies and a shared clamped arc cosine.
 * Two notions of equality live side by side: the operators compare squared distance with a
 * threshold, while Equals unboxes its argument and compares component by component.
 */
#include "ScriptingAPI/Math/Vectors.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Core/Math/Vector3.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

namespace NuvraEngine
{
// These asserts guard the memory sharing with the engine: a field added or reordered in Vector3
// stops the build instead of handing native code misplaced components.
static_assert(std::is_standard_layout_v<Vector3> && sizeof(Vector3) == sizeof(Nuvra::Vector3f));
static_assert(offsetof(Vector3, x) == offsetof(Nuvra::Vector3f, x) && offsetof(Vector3, y) == offsetof(Nuvra::Vector3f, y) &&
              offsetof(Vector3, z) == offsetof(Nuvra::Vector3f, z));
static_assert(std::is_standard_layout_v<Vector2> && sizeof(Vector2) == 8);
static_assert(std::is_standard_layout_v<Vector4> && sizeof(Vector4) == 16 && offsetof(Vector4, w) == 12);

namespace
{
// Being noreturn lets get_Item end its default case without returning a value.
[[noreturn]] void RaiseBadIndex(const char* message)
{
    Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(), message);
}

// The angle of two directions in degrees, from their normalised dot product.
float AngleFromDot(float dot)
{
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp turns that into 0 degrees. A vector too short to normalise becomes zero, so its
    // dot product is 0 and the angle comes out as 90.
    return std::acos(Mathf::Clamp(dot, -1.0f, 1.0f)) * kRad2Deg;
}
} // namespace

// Vector2

float Vector2::get_Item(int32_t index) const
{
    switch (index)
    {
    case 0:
        return x;
    case 1:
        return y;
    default:
        RaiseBadIndex("Vector2 has no component of that index.");
    }
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t)
{
    // With a.x = 2 and b.x = 6, t = 0.25 gives 3, and t = 1.5 is cut to 1 and gives 6.
    t = Mathf::Clamp01(t);
    return Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

float Vector2::get_magnitude() const { return std::sqrt(x * x + y * y); }

void Vector2::Normalize()
{
    const float magnitude = get_magnitude();
    // A NaN magnitude fails this comparison too, so such a vector becomes zero. (3, 4) has
    // magnitude 5 and becomes (0.6, 0.8).
    if (magnitude > kNormalizeThreshold)
        *this = *this / magnitude;
    else
        *this = get_zero();
}

Vector2 Vector2::get_normalized() const
{
    Vector2 copy = *this;
    copy.Normalize();
    return copy;
}

float Vector2::Angle(Vector2 from, Vector2 to)
{
    return AngleFromDot(Dot(from.get_normalized(), to.get_normalized()));
}

// The shift makes the order of the components count: (1, 2) hashes to 0x3F800000 and (2, 1) to
// 0xBE000000, where a plain xor would give both the same value.
int32_t Vector2::GetHashCode() const { return FloatHash(x) ^ (FloatHash(y) << 2); }

bool Vector2::Equals(System::Object* other) const
{
    const Vector2* v = UnboxedAs<Vector2>(other);
    return v != nullptr && FloatEquals(x, v->x) && FloatEquals(y, v->y);
}

System::String* Vector2::ToString() const { return FormatBoxed("({0:F1}, {1:F1})", {BoxFloat(x), BoxFloat(y)}); }

// An x difference of 0.000005 squares to 2.5e-11 and counts as equal; 0.00002 squares to 4e-10 and
// does not. Closeness does not chain: a == b and b == c can hold while a == c fails.
bool operator==(Vector2 lhs, Vector2 rhs) { return Vector2::SqrMagnitude(lhs - rhs) < kEqualityThreshold; }
bool operator!=(Vector2 lhs, Vector2 rhs) { return Vector2::SqrMagnitude(lhs - rhs) >= kEqualityThreshold; }

// Vector3

void Vector3::set_Item(int32_t index, float value)
{
    switch (index)
    {
    case 0:
        x = value;
        break;
    case 1:
        y = value;
        break;
    case 2:
        z = value;
        break;
    default:
        RaiseBadIndex("Vector3 has no component of that index.");
    }
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t)
{
    t = Mathf::Clamp01(t);
    return Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t)
{
    // a and b are already this function's own copies, so passing them on by reference leaves the
    // caller's vectors alone.
    Vector3 value;
    INTERNAL_CALL_Slerp(a, b, t, value);
    return value;
}

void Vector3::INTERNAL_CALL_Slerp(Vector3& a, Vector3& b, float t, Vector3& value)
{
    Nuvra::Vorpex::InternalCall<"NuvraEngine.Vector3::INTERNAL_CALL_Slerp",
                                void(Vector3&, Vector3&, float, Vector3&)>::Invoke(a, b, t, value);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta)
{
    const Vector3 d = target - current;
    const float m = d.get_magnitude();
    // Returning target itself makes the arrival exact, without rounding or overshoot. The zero
    // test matters when maxDistanceDelta is negative: the first test then fails for coincident
    // points, and the division below would be 0 / 0.
    if (m <= maxDistanceDelta || m == 0.0f)
        return target;
    // From the origin towards (3, 4, 0) with a step of 2, m is 5 and the result is (1.2, 1.6, 0).
    // A negative step moves away from target.
    return Vector3(current.x + (d.x / m) * maxDistanceDelta, current.y + (d.y / m) * maxDistanceDelta,
                   current.z + (d.z / m) * maxDistanceDelta);
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal)
{
    const float s = Dot(onNormal, onNormal);
    // s is the squared length of onNormal and the divisor below, so a near-zero normal gives the
    // zero vector.
    if (s < Mathf::Epsilon)
        return get_zero();
    const float dot = Dot(vector, onNormal);
    // Dividing by s means onNormal need not be unit length: (2, 3, 0) onto (0, 2, 0) has s = 4 and
    // dot = 6, giving (0, 3, 0).
    return Vector3((onNormal.x * dot) / s, (onNormal.y * dot) / s, (onNormal.z * dot) / s);
}

float Vector3::Angle(Vector3 from, Vector3 to) { return AngleFromDot(Dot(from.get_normalized(), to.get_normalized())); }

float Vector3::Distance(Vector3 a, Vector3 b)
{
    const Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

Vector3 Vector3::Min(Vector3 a, Vector3 b)
{
    return Vector3(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z));
}

Vector3 Vector3::Max(Vector3 a, Vector3 b)
{
    return Vector3(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z));
}

int32_t Vector3::GetHashCode() const { return FloatHash(x) ^ (FloatHash(y) << 2) ^ (FloatHash(z) >> 2); }

bool Vector3::Equals(System::Object* other) const
{
    const Vector3* v = UnboxedAs<Vector3>(other);
    // A null or a box of another type unboxes to null and compares unequal. There is no tolerance
    // here, so vectors that == accepts can still differ.
    return v != nullptr && FloatEquals(x, v->x) && FloatEquals(y, v->y) && FloatEquals(z, v->z);
}

System::String* Vector3::ToString() const
{
    return FormatBoxed("({0:F1}, {1:F1}, {2:F1})", {BoxFloat(x), BoxFloat(y), BoxFloat(z)});
}

bool operator==(Vector3 lhs, Vector3 rhs) { return Vector3::SqrMagnitude(lhs - rhs) < kEqualityThreshold; }
bool operator!=(Vector3 lhs, Vector3 rhs) { return Vector3::SqrMagnitude(lhs - rhs) >= kEqualityThreshold; }

// Vector4

int32_t Vector4::GetHashCode() const
{
    // Each component gets its own shift, so swapping two of them generally changes the hash.
    return FloatHash(x) ^ (FloatHash(y) << 2) ^ (FloatHash(z) >> 2) ^ (FloatHash(w) >> 1);
}

bool Vector4::Equals(System::Object* other) const
{
    const Vector4* v = UnboxedAs<Vector4>(other);
    return v != nullptr && FloatEquals(x, v->x) && FloatEquals(y, v->y) && FloatEquals(z, v->z) &&
           FloatEquals(w, v->w);
}

System::String* Vector4::ToString() const
{
    return FormatBoxed("({0:F1}, {1:F1}, {2:F1}, {3:F1})", {BoxFloat(x), BoxFloat(y), BoxFloat(z), BoxFloat(w)});
}

bool operator==(Vector4 lhs, Vector4 rhs) { return Vector4::SqrMagnitude(lhs - rhs) < kEqualityThreshold; }
bool operator!=(Vector4 lhs, Vector4 rhs) { return Vector4::SqrMagnitude(lhs - rhs) >= kEqualityThreshold; }

// The fields are listed in the order the structs declare them. Vector3 also registers its Slerp
// companion, as a private method.
VORPEX_BEGIN_VALUE_TYPE(Vector2, "NuvraEngine", "Vector2", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(x, kFieldPublic)
    VORPEX_FIELD(y, kFieldPublic)
    VORPEX_METHOD(GetHashCode)
    VORPEX_METHOD(Equals)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Vector3, "NuvraEngine", "Vector3", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(x, kFieldPublic)
    VORPEX_FIELD(y, kFieldPublic)
    VORPEX_FIELD(z, kFieldPublic)
    VORPEX_METHOD_EX("INTERNAL_CALL_Slerp", &Self::INTERNAL_CALL_Slerp, kMethodPrivate)
    VORPEX_METHOD(GetHashCode)
    VORPEX_METHOD(Equals)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Vector4, "NuvraEngine", "Vector4", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(x, kFieldPublic)
    VORPEX_FIELD(y, kFieldPublic)
    VORPEX_FIELD(z, kFieldPublic)
    VORPEX_FIELD(w, kFieldPublic)
    VORPEX_METHOD(GetHashCode)
    VORPEX_METHOD(Equals)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()
} // namespace NuvraEngine
