#include "Runtime/Animation/Motivo/Human/FastTrigonometry.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace Nuvra::Motivo
{
namespace
{
constexpr uint32_t kSignBit = 0x80000000u;
constexpr uint32_t kTwoTo23Bits = 0x4B000000u;

// The integer nearest y: adding and subtracting 2^23 with y's sign leaves
// no fraction bits, so the hardware's rounding does the work.
float NearestInteger(float y)
{
    const float magic = std::bit_cast<float>(kTwoTo23Bits | (std::bit_cast<uint32_t>(y) & kSignBit));
    const float shifted = y + magic;
    return shifted - magic;
}

// A quarter-turn polynomial: sin(2 pi u) for |u| <= 0.25.
float TurnPolynomial(float u)
{
    const float u2 = u * u;
    return u * (6.2831855f - 41.283184f * u2 + 76.03546f * (u2 * u2));
}

float QuarterOffset(float y)
{
    return 0.25f - std::fabs(y - NearestInteger(y));
}
} // namespace

SinCos FastSinCos(float radians)
{
    const float turns = radians * 0.15915494f;
    return SinCos{TurnPolynomial(QuarterOffset(turns - 0.25f)), TurnPolynomial(QuarterOffset(turns))};
}

float FastAtan2(float a, float b)
{
    const float absA = std::fabs(a);
    const float absB = std::fabs(b);
    const float larger = std::fmax(std::fmax(absA, absB), 1.1754944e-38f);
    const float t = std::fmin(absA, absB) / larger;
    float r = t * (0.97056276f - 0.18951416f * (t * t));
    if (absA > absB)
        r = 1.5707964f - r;
    if (b < 0.0f)
        r = 3.1415927f - r;
    return std::copysign(r, a);
}

float FastAsin(float s)
{
    const float u = std::fmin(std::fabs(s), 1.0f);
    const float rest = 1.0f - u;
    const float root = rest > 0.0f ? std::sqrt(rest) : 0.0f;
    const float r = (0.202755f * u - 1.57046f - 0.0472596f * (u * u)) * root + 1.57046f;
    return std::copysign(r, s);
}
} // namespace Nuvra::Motivo
