#pragma once
// Float colour (r, g, b, a), normally in [0, 1] but not clamped: lighting
// values may exceed 1.
//
//   ColorRGBA tint(1.0f, 0.5f, 0.25f, 1.0f);
//   ColorRGBA dimmed = tint * 0.5f;

namespace Nuvra
{
struct ColorRGBA
{
    static constexpr const char* kTypeName = "ColorRGBA";

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr ColorRGBA() = default;
    constexpr ColorRGBA(float inR, float inG, float inB, float inA) : r(inR), g(inG), b(inB), a(inA) {}

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }

    constexpr bool operator==(const ColorRGBA& c) const
    {
        return r == c.r && g == c.g && b == c.b && a == c.a;
    }
};

constexpr ColorRGBA operator+(const ColorRGBA& x, const ColorRGBA& y)
{
    return ColorRGBA(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
}
constexpr ColorRGBA operator*(const ColorRGBA& c, float s)
{
    return ColorRGBA(c.r * s, c.g * s, c.b * s, c.a * s);
}
} // namespace Nuvra
