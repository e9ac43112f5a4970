/*
 * Holds two floats and the arithmetic on them, constexpr apart from Transfer, so vectors can be
 * combined at compile time. The compound operators change the vector in place and return it, while
 * the free operators leave their operands alone and return a new one.
 */
#pragma once
// Two-component float vector: texture coordinates, screen positions, anchors.
//
//   Vector2f uv(0.5f, 1.0f);
//   Vector2f scaled = uv * 2.0f;

namespace Nuvra
{
struct Vector2f
{
    static constexpr const char* kTypeName = "Vector2f";

    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2f() = default;
    constexpr Vector2f(float inX, float inY) : x(inX), y(inY) {}

    // The transfer object decides what happens to each field; it receives them in this order under
    // these names.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }

    constexpr Vector2f& operator+=(const Vector2f& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    constexpr Vector2f& operator-=(const Vector2f& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    constexpr Vector2f& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact per component: +0 equals -0, and a NaN makes the vector unequal even to itself.
    constexpr bool operator==(const Vector2f& v) const { return x == v.x && y == v.y; }
};

constexpr Vector2f operator+(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x + b.x, a.y + b.y);
}
constexpr Vector2f operator-(const Vector2f& a, const Vector2f& b)
{
    return Vector2f(a.x - b.x, a.y - b.y);
}
constexpr Vector2f operator-(const Vector2f& v)
{
    return Vector2f(-v.x, -v.y);
}
constexpr Vector2f operator*(const Vector2f& v, float s)
{
    return Vector2f(v.x * s, v.y * s);
}
constexpr Vector2f operator*(float s, const Vector2f& v)
{
    return Vector2f(v.x * s, v.y * s);
}
constexpr float Dot(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.x + a.y * b.y;
}
} // namespace Nuvra
