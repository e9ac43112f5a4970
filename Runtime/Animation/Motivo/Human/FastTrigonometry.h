#pragma once
// The polynomial sine, cosine, arctangent and arcsine of the humanoid
// kernels. They run for every human bone of every humanoid each frame, so
// they stay branch-light and call no library function; their constants are
// fixed so that every machine turns the same muscles into the same bones.
//
//   SinCos sc = FastSinCos(0.5f);               // sc.m_Sin, sc.m_Cos
//   float angle = FastAtan2(y, x);              // the angle of the point (x, y)
//
// Accuracy: sine and cosine within 4e-4 of the library functions, the
// arctangent within 6e-3 radians, the arcsine within 1.2e-3 radians.

#include <bit>
#include <cmath>
#include <cstdint>

namespace Nuvra::Motivo
{
struct SinCos
{
    float m_Sin;
    float m_Cos;
};

// FastSinCos(radians); FastAtan2(a, b): the angle of the point (b, a) in
// -pi .. pi, 0 for the origin; FastAsin(s) for s in -1 .. 1, beyond that the
// answer of the nearer end. Inline: the muscle conversions call them for
// every axis of every bone.

namespace FastTrigonometryDetail
{
constexpr uint32_t kSignBit = 0x80000000u;
constexpr uint32_t kTwoTo23Bits = 0x4B000000u;

// The integer nearest y: adding and subtracting 2^23 with y's sign leaves
// no fraction bits, so the hardware's rounding does the work.
inline float NearestInteger(float y)
{
    const float magic = std::bit_cast<float>(kTwoTo23Bits | (std::bit_cast<uint32_t>(y) & kSignBit));
    const float shifted = y + magic;
    return shifted - magic;
}

// A quarter-turn polynomial: sin(2 pi u) for |u| <= 0.25.
inline float TurnPolynomial(float u)
{
    const float u2 = u * u;
    return u * (6.2831855f - 41.283184f * u2 + 76.03546f * (u2 * u2));
}

inline float QuarterOffset(float y)
{
    return 0.25f - std::fabs(y - NearestInteger(y));
}
} // namespace FastTrigonometryDetail

inline SinCos FastSinCos(float radians)
{
    using namespace FastTrigonometryDetail;
    const float turns = radians * 0.15915494f;
    return SinCos{TurnPolynomial(QuarterOffset(turns - 0.25f)), TurnPolynomial(QuarterOffset(turns))};
}

inline float FastAtan2(float a, float b)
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

inline float FastAsin(float s)
{
    const float u = std::fmin(std::fabs(s), 1.0f);
    const float rest = 1.0f - u;
    const float root = rest > 0.0f ? std::sqrt(rest) : 0.0f;
    const float r = (0.202755f * u - 1.57046f - 0.0472596f * (u * u)) * root + 1.57046f;
    return std::copysign(r, s);
}
} // namespace Nuvra::Motivo
