/*
 * Holds four floats and treats them alike: the operators give w no special role, so any
 * homogeneous meaning is left to the caller.
 */
#pragma once
// Four-component float vector: homogeneous points, tangents with their sign,
// packed shader parameters.
//
//   Vector4f clip(p.x, p.y, p.z, 1.0f);

namespace Nuvra
{
struct Vector4f
{
    static constexpr const char* kTypeName = "Vector4f";

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // Every component starts at 0, w included, so a homogeneous point needs its w = 1 set
    // explicitly.
    constexpr Vector4f() = default;
    constexpr Vector4f(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }

    constexpr bool operator==(const Vector4f& v) const
    {
        return x == v.x && y == v.y && z == v.z && w == v.w;
    }
};

constexpr Vector4f operator+(const Vector4f& a, const Vector4f& b)
{
    return Vector4f(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
constexpr Vector4f operator-(const Vector4f& a, const Vector4f& b)
{
    return Vector4f(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
// w is scaled too: (1, 2, 3, 1) * 2 gives (2, 4, 6, 2).
constexpr Vector4f operator*(const Vector4f& v, float s)
{
    return Vector4f(v.x * s, v.y * s, v.z * s, v.w * s);
}
// Includes the w product, so (0, 0, 0, 1) dotted with itself gives 1.
constexpr float Dot(const Vector4f& a, const Vector4f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
} // namespace Nuvra
