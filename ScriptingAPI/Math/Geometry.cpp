/*
 * Implements the box, rectangle, ray, plane and layer-mask types that scripts use as plain values.
 * Most of the arithmetic is done here on the fields, while Bounds::Contains and
 * LayerMask::NameToLayer ask the engine through internal calls. Changes to a box's corners funnel
 * into SetMinMax, which turns them back into centre and half size. Hashing, equality and text
 * build on the shared boxing and float helpers.
 */
#include "ScriptingAPI/Math/Geometry.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Runtime/Core/Math/AABB.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstddef>
#include <type_traits>

namespace NuvraEngine
{
// Two vectors of 12 bytes, centre first, matching the engine's box in size.
static_assert(std::is_standard_layout_v<Bounds> && sizeof(Bounds) == sizeof(Nuvra::AABB) && sizeof(Bounds) == 24);
static_assert(offsetof(Bounds, m_Extent) == 12);
static_assert(std::is_standard_layout_v<Rect> && sizeof(Rect) == 16);
// The distance directly follows the 12-byte normal, with no padding between them.
static_assert(std::is_standard_layout_v<Plane> && sizeof(Plane) == 16 && offsetof(Plane, m_Distance) == 12);
static_assert(std::is_standard_layout_v<Ray> && sizeof(Ray) == 24);
static_assert(sizeof(LayerMask) == 4);

// Bounds

void Bounds::SetMinMax(Vector3 min, Vector3 max)
{
    // The extent comes first because the centre is computed from it: corners (0, 0, 0) and (4, 2,
    // 2) give extent (2, 1, 1), then centre (2, 1, 1). The corners are not sorted, so a min above
    // max yields a negative extent.
    m_Extent = (max - min) * 0.5f;
    m_Center = min + m_Extent;
}

// Both old corners are read into arguments before SetMinMax overwrites the fields. A point already
// inside leaves the corners where they were.
void Bounds::Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(get_min(), point), Vector3::Max(get_max(), point)); }

// Two opposite corners are enough, since minimum and maximum are taken per axis. The by-value
// parameter keeps the second corner unchanged even when a box encapsulates itself.
void Bounds::Encapsulate(Bounds bounds)
{
    Encapsulate(bounds.m_Center - bounds.m_Extent);
    Encapsulate(bounds.m_Center + bounds.m_Extent);
}

bool Bounds::Contains(Vector3 point) const { return Internal_Contains(*this, point); }

// Its by-value parameters are the copies that the reference-taking call binds to; Contains is
// const and could not lend *this directly.
bool Bounds::Internal_Contains(Bounds bounds, Vector3 point) { return INTERNAL_CALL_Internal_Contains(bounds, point); }

bool Bounds::INTERNAL_CALL_Internal_Contains(Bounds& bounds, Vector3& point)
{
    return Nuvra::Vorpex::InternalCall<"NuvraEngine.Bounds::INTERNAL_CALL_Internal_Contains",
                                       bool(Bounds&, Vector3&)>::Invoke(bounds, point);
}

// The shift keeps a box whose centre and extents are equal from cancelling to 0 under the
// exclusive or.
int32_t Bounds::GetHashCode() const { return m_Center.GetHashCode() ^ (m_Extent.GetHashCode() << 2); }

bool Bounds::Equals(System::Object* other) const
{
    const Bounds* b = UnboxedAs<Bounds>(other);
    // Vector3::Equals takes an object, so the other box's vectors are boxed for the comparison.
    return b != nullptr && m_Center.Equals(Box(b->m_Center)) && m_Extent.Equals(Box(b->m_Extent));
}

System::String* Bounds::ToString() const
{
    return FormatBoxed("Centre {0}, extents {1}", {Box(m_Center), Box(m_Extent)});
}

// Rect

int32_t Rect::GetHashCode() const
{
    // The fields are mixed as x, width, y, height, not in declaration order; changing the order or
    // the shifts changes the hash codes.
    return FloatHash(m_XMin) ^ (FloatHash(m_Width) << 2) ^ (FloatHash(m_YMin) >> 2) ^ (FloatHash(m_Height) >> 1);
}

bool Rect::Equals(System::Object* other) const
{
    const Rect* r = UnboxedAs<Rect>(other);
    return r != nullptr && FloatEquals(m_XMin, r->m_XMin) && FloatEquals(m_YMin, r->m_YMin) &&
           FloatEquals(m_Width, r->m_Width) && FloatEquals(m_Height, r->m_Height);
}

System::String* Rect::ToString() const
{
    return FormatBoxed("(x {0:F2}, y {1:F2}, w {2:F2}, h {3:F2})",
                       {BoxFloat(m_XMin), BoxFloat(m_YMin), BoxFloat(m_Width), BoxFloat(m_Height)});
}

bool operator==(const Rect& lhs, const Rect& rhs)
{
    return lhs.m_XMin == rhs.m_XMin && lhs.m_YMin == rhs.m_YMin && lhs.m_Width == rhs.m_Width &&
           lhs.m_Height == rhs.m_Height;
}

bool operator!=(const Rect& lhs, const Rect& rhs)
{
    // Written out as the exact opposite of ==: a NaN field makes this true and == false.
    return lhs.m_XMin != rhs.m_XMin || lhs.m_YMin != rhs.m_YMin || lhs.m_Width != rhs.m_Width ||
           lhs.m_Height != rhs.m_Height;
}

// Ray

System::String* Ray::ToString() const
{
    return FormatBoxed("Origin {0}, direction {1}", {Box(m_Origin), Box(m_Direction)});
}

// Plane

Plane::Plane(Vector3 inNormal, Vector3 inPoint) : m_Normal(Vector3::Normalize(inNormal))
{
    // Uses the normalised normal, not the argument: normal (0, 2, 0) through point (0, 3, 0) gives
    // (0, 1, 0) and distance -3.
    m_Distance = -Vector3::Dot(m_Normal, inPoint);
}

// d is stored as given and is not rescaled with the normal, so it must already be measured along
// the unit normal.
Plane::Plane(Vector3 inNormal, float d) : m_Normal(Vector3::Normalize(inNormal)), m_Distance(d) {}

// The order of the points picks the side: (0, 0, 0), (0, 0, 1), (1, 0, 0) gives an upward normal
// (0, 1, 0), and swapping the last two flips it. Points on one line have a zero cross product and
// define no plane.
Plane::Plane(Vector3 a, Vector3 b, Vector3 c) : m_Normal(Vector3::Normalize(Vector3::Cross(b - a, c - a)))
{
    m_Distance = -Vector3::Dot(m_Normal, a);
}

bool Plane::Raycast(Ray ray, float& enter) const
{
    // Solves Dot(origin + t * direction, normal) + distance = 0 for t, as n / a. From (0, 5, 0)
    // straight down onto the plane y = 0, a is -1 and n is -5, so enter is 5.
    const float a = Vector3::Dot(ray.get_direction(), m_Normal);
    const float n = -Vector3::Dot(ray.get_origin(), m_Normal) - m_Distance;
    // A ray along the plane has a near 0, and is answered before the division.
    if (Mathf::Approximately(a, 0.0f))
    {
        enter = 0.0f;
        return false;
    }
    enter = n / a;
    // Strictly greater, so a ray that starts on the plane reports false with enter at 0.
    return enter > 0.0f;
}

// LayerMask

int32_t LayerMask::NameToLayer(System::String* layerName)
{
    // The result is a layer number, not a mask: layer 8 corresponds to the mask 1 << 8 = 256.
    return Nuvra::Vorpex::InternalCall<"NuvraEngine.LayerMask::NameToLayer", int32_t(System::String*)>::Invoke(
        layerName);
}

// These tables list fields plus a few methods; Contains, Raycast and the comparison operators are
// not among them.
VORPEX_BEGIN_VALUE_TYPE(Bounds, "NuvraEngine", "Bounds", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Center, kFieldPrivate)
    VORPEX_FIELD(m_Extent, kFieldPrivate)
    VORPEX_METHOD(GetHashCode)
    VORPEX_METHOD(Equals)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Rect, "NuvraEngine", "Rect", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_XMin, kFieldPrivate)
    VORPEX_FIELD(m_YMin, kFieldPrivate)
    VORPEX_FIELD(m_Width, kFieldPrivate)
    VORPEX_FIELD(m_Height, kFieldPrivate)
    VORPEX_METHOD(GetHashCode)
    VORPEX_METHOD(Equals)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Ray, "NuvraEngine", "Ray", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Origin, kFieldPrivate)
    VORPEX_FIELD(m_Direction, kFieldPrivate)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Plane, "NuvraEngine", "Plane", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Normal, kFieldPrivate)
    VORPEX_FIELD(m_Distance, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(LayerMask, "NuvraEngine", "LayerMask", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Mask, kFieldPrivate)
    VORPEX_METHOD_EX("NameToLayer", &Self::NameToLayer, kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine
