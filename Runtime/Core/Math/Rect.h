#pragma once
// Axis-aligned float rectangle (x, y, width, height), y growing downwards as
// screen and GUI coordinates do.
//
//   Rectf button(10.0f, 20.0f, 100.0f, 30.0f);
//   if (button.Contains(mouse)) ...    // half-open: the right and bottom edges are outside

#include "Runtime/Core/Math/Vector2.h"

namespace Nuvra
{
struct Rectf
{
    static constexpr const char* kTypeName = "Rectf";
    static constexpr int kTransferVersion = 2;

    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rectf() = default;
    constexpr Rectf(float inX, float inY, float inWidth, float inHeight)
        : x(inX), y(inY), width(inWidth), height(inHeight)
    {
    }

    constexpr float GetXMax() const { return x + width; }
    constexpr float GetYMax() const { return y + height; }
    constexpr Vector2f GetPosition() const { return Vector2f(x, y); }
    // x <= px < x + width and y <= py < y + height.
    constexpr bool Contains(const Vector2f& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kTransferVersion);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
    }

    constexpr bool operator==(const Rectf& r) const
    {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
};
} // namespace Nuvra
