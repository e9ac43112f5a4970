#pragma once
// The scripting API's small geometry value types: Bounds (an axis-aligned
// box as centre and half size, the memory of the engine's AABB), Rect (a
// 2-D rectangle; left and top edges inside, right and bottom outside),
// Plane (unit normal and distance: Dot(normal, p) + distance = 0), Ray
// (origin and unit direction) and LayerMask (a bit per object layer).
//
//   Plane ground(Vector3::get_up(), Vector3::get_zero());
//   float enter;
//   if (ground.Raycast(Ray(eye, direction), enter)) Place(ray.GetPoint(enter));

#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
struct Bounds
{
    VORPEX_VALUE_TYPE(Bounds)

    Vector3 m_Center;
    Vector3 m_Extent;

    constexpr Bounds() = default;
    Bounds(Vector3 center, Vector3 size) : m_Center(center), m_Extent(size * 0.5f) {}

    Vector3 get_center() const { return m_Center; }
    void set_center(Vector3 value) { m_Center = value; }
    Vector3 get_extents() const { return m_Extent; }
    void set_extents(Vector3 value) { m_Extent = value; }
    Vector3 get_size() const { return m_Extent * 2.0f; }
    void set_size(Vector3 value) { m_Extent = value * 0.5f; }
    Vector3 get_min() const { return m_Center - m_Extent; }
    Vector3 get_max() const { return m_Center + m_Extent; }
    void set_min(Vector3 value) { SetMinMax(value, get_max()); }
    void set_max(Vector3 value) { SetMinMax(get_min(), value); }
    void SetMinMax(Vector3 min, Vector3 max);
    void Encapsulate(Vector3 point);
    void Encapsulate(Bounds bounds);
    // Both ends inclusive, through the engine.
    bool Contains(Vector3 point) const;

    int32_t GetHashCode() const;
    bool Equals(System::Object* other) const;
    System::String* ToString() const;

    static bool INTERNAL_CALL_Internal_Contains(Bounds& bounds, Vector3& point);

private:
    static bool Internal_Contains(Bounds bounds, Vector3 point);
};
VORPEX_MANAGED_NAME(Bounds, "NuvraEngine.Bounds")

struct Rect
{
    VORPEX_VALUE_TYPE(Rect)

    float m_XMin;
    float m_YMin;
    float m_Width;
    float m_Height;

    constexpr Rect() : m_XMin(0.0f), m_YMin(0.0f), m_Width(0.0f), m_Height(0.0f) {}
    constexpr Rect(float x, float y, float width, float height) : m_XMin(x), m_YMin(y), m_Width(width), m_Height(height) {}

    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return Rect(xmin, ymin, xmax - xmin, ymax - ymin); }
    void Set(float x, float y, float width, float height) { *this = Rect(x, y, width, height); }
    float get_x() const { return m_XMin; }
    // Moves the rectangle: the width stays.
    void set_x(float value) { m_XMin = value; }
    float get_y() const { return m_YMin; }
    void set_y(float value) { m_YMin = value; }
    float get_width() const { return m_Width; }
    void set_width(float value) { m_Width = value; }
    float get_height() const { return m_Height; }
    void set_height(float value) { m_Height = value; }
    Vector2 get_center() const { return Vector2(m_XMin + m_Width * 0.5f, m_YMin + m_Height * 0.5f); }
    void set_center(Vector2 c)
    {
        m_XMin = c.x - m_Width * 0.5f;
        m_YMin = c.y - m_Height * 0.5f;
    }
    float get_xMin() const { return m_XMin; }
    float get_yMin() const { return m_YMin; }
    // Keeps the right edge.
    void set_xMin(float value)
    {
        m_Width = (m_Width + m_XMin) - value;
        m_XMin = value;
    }
    // Keeps the bottom edge.
    void set_yMin(float value)
    {
        m_Height = (m_Height + m_YMin) - value;
        m_YMin = value;
    }
    float get_xMax() const { return m_Width + m_XMin; }
    float get_yMax() const { return m_Height + m_YMin; }
    void set_xMax(float value) { m_Width = value - m_XMin; }
    void set_yMax(float value) { m_Height = value - m_YMin; }
    bool Contains(Vector2 point) const
    {
        return point.x >= m_XMin && point.x < m_XMin + m_Width && point.y >= m_YMin && point.y < m_YMin + m_Height;
    }
    bool Contains(Vector3 point) const { return Contains(Vector2(point.x, point.y)); }

    int32_t GetHashCode() const;
    bool Equals(System::Object* other) const;
    System::String* ToString() const;
};
VORPEX_MANAGED_NAME(Rect, "NuvraEngine.Rect")

// Exact field comparison (NaN unequal to itself).
bool operator==(const Rect& lhs, const Rect& rhs);
bool operator!=(const Rect& lhs, const Rect& rhs);

struct Ray
{
    VORPEX_VALUE_TYPE(Ray)

    Vector3 m_Origin;
    Vector3 m_Direction;

    constexpr Ray() = default;
    // A direction not longer than 1e-5 stays (0, 0, 0).
    Ray(Vector3 origin, Vector3 direction) : m_Origin(origin), m_Direction(direction.get_normalized()) {}

    Vector3 get_origin() const { return m_Origin; }
    Vector3 get_direction() const { return m_Direction; }
    Vector3 GetPoint(float distance) const { return m_Origin + m_Direction * distance; }
    System::String* ToString() const;
};
VORPEX_MANAGED_NAME(Ray, "NuvraEngine.Ray")

struct Plane
{
    VORPEX_VALUE_TYPE(Plane)

    Vector3 m_Normal;
    float m_Distance;

    constexpr Plane() : m_Distance(0.0f) {}
    Plane(Vector3 inNormal, Vector3 inPoint);
    Plane(Vector3 inNormal, float d);
    Plane(Vector3 a, Vector3 b, Vector3 c);

    Vector3 get_normal() const { return m_Normal; }
    float get_distance() const { return m_Distance; }
    void set_distance(float value) { m_Distance = value; }
    // enter is written in every case: 0 for a parallel ray, negative for a
    // plane behind the ray (both answer false).
    bool Raycast(Ray ray, float& enter) const;
};
VORPEX_MANAGED_NAME(Plane, "NuvraEngine.Plane")

struct LayerMask
{
    VORPEX_VALUE_TYPE(LayerMask)

    int32_t m_Mask;

    constexpr LayerMask() : m_Mask(0) {}
    constexpr LayerMask(int32_t mask) : m_Mask(mask) {}
    constexpr operator int32_t() const { return m_Mask; }
    int32_t get_value() const { return m_Mask; }
    // -1 when no layer has the name.
    static int32_t NameToLayer(System::String* layerName);
};
VORPEX_MANAGED_NAME(LayerMask, "NuvraEngine.LayerMask")
} // namespace NuvraEngine
