/*
 * Computes a particle colour from fixed colours or gradients in integer arithmetic. Float time
 * becomes a 16-bit position, a search finds the key segment and a weight of 0 to 256, and
 * LerpPacked blends the packed colours. Colour keys and alpha keys have their own times and
 * counts, so they are searched separately and joined at the end. BakeGradients instead prepares
 * lookup tables for callers that read many colours.
 */
#include "Runtime/Particles/MinMaxGradient.h"

#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>

namespace Nuvra
{
void MinMaxGradient::BakeGradients(OptimizedGradient tables[2]) const
{
    Gradient::InitializeOptimized(maxGradient, tables[0]);
    // In the other modes tables[1] keeps whatever the caller had in it.
    if (minMaxState == kMinMaxGradientTwoGradients)
        Gradient::InitializeOptimized(minGradient, tables[1]);
}

template <class TransferFunction> void MinMaxGradient::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(maxGradient, "maxGradient");
    transfer.Transfer(minGradient, "minGradient");
    transfer.Transfer(minColor, "minColor");
    transfer.Transfer(maxColor, "maxColor");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}

NUVRA_INSTANTIATE_STRUCT_TRANSFER(MinMaxGradient)
namespace
{
// Red goes in the lowest byte and alpha in the highest, the order the masks in LerpPacked count
// on: (255, 0, 0, 255) becomes 0xFF0000FF.
uint32_t PackColor(const ColorRGBA32& c)
{
    return static_cast<uint32_t>(c.r) | (static_cast<uint32_t>(c.g) << 8) | (static_cast<uint32_t>(c.b) << 16) |
           (static_cast<uint32_t>(c.a) << 24);
}

} // namespace

// P towards Q by f/256, two channels per multiply.
uint32_t LerpPacked(uint32_t p32, uint32_t q32, uint32_t f)
{
    constexpr uint32_t kMask = 0x00FF00FFu;
    const uint32_t p = kMask & p32;
    // A falling channel makes the difference wrap around, and the final mask removes the excess.
    // Red 200 towards 100 with f at 128 gives 150.
    const uint32_t redBlue = kMask & (p + ((((kMask & q32) - p) * f) >> 8));
    const uint32_t h = p32 & 0xFF00FF00u;
    // The difference is taken one byte lower, so multiplying by f puts the result back in place
    // without a shift. At f = 256 this yields q exactly.
    const uint32_t greenAlpha = 0xFF00FF00u & (h + f * (((q32 >> 8) & kMask) - (h >> 8)));
    return redBlue | greenAlpha;
}

namespace
{

uint32_t GradientTime(float t)
{
    if (t < 0.0f)
        return 0;
    if (t > 1.0f)
        return 65535;
    // Rounds to the nearest step: 0.5 becomes 32768.
    return static_cast<uint32_t>(t * 65535.0f + 0.5f);
}

// The segment of q among the first `count` times (q already clamped) and
// its weight 0..256.
void FindSegment(const uint16_t* times, int count, uint32_t q, int& segment, uint32_t& weight)
{
    segment = 0;
    // Stopping at count - 2 keeps segment + 1 a valid key, which needs at least two keys; both
    // callers check that. A time equal to an inner key stays in the segment before it, with weight
    // 256.
    while (segment < count - 2 && times[segment + 1] < q)
        ++segment;
    const uint32_t t0 = times[segment];
    const uint32_t t1 = times[segment + 1];
    // Two keys at the same time would otherwise divide by zero.
    const uint32_t span = t1 != t0 ? t1 - t0 : 1u;
    // The largest product, 65535 * 65536, still fits 32 unsigned bits. For keys at 0 and 65535, q
    // = 32768 gives weight 128.
    weight = ((q - t0) * 65536u / span) / 256u;
}

uint32_t EvaluateGradient32(const Gradient& gradient, float t)
{
    const uint32_t q = GradientTime(t);
    const int colorKeys = gradient.m_NumColorKeys < Gradient::kMaxKeys ? gradient.m_NumColorKeys : Gradient::kMaxKeys;
    const int alphaKeys = gradient.m_NumAlphaKeys < Gradient::kMaxKeys ? gradient.m_NumAlphaKeys : Gradient::kMaxKeys;
    // Remains opaque white when neither kind has two keys.
    uint32_t result = 0xFFFFFFFFu;
    if (colorKeys >= 2)
    {
        // Times outside the keys take the nearest end colour, and q - t0 cannot drop below zero in
        // FindSegment.
        const uint32_t qc = std::clamp<uint32_t>(q, gradient.m_ColorTimes[0], gradient.m_ColorTimes[colorKeys - 1]);
        int i = 0;
        uint32_t f = 0;
        FindSegment(gradient.m_ColorTimes, colorKeys, qc, i, f);
        // The alpha stored with these keys is blended along and stands unless there are two or
        // more alpha keys.
        result = LerpPacked(PackColor(gradient.m_Keys[i]), PackColor(gradient.m_Keys[i + 1]), f);
    }
    if (alphaKeys >= 2)
    {
        const uint32_t qa = std::clamp<uint32_t>(q, gradient.m_AlphaTimes[0], gradient.m_AlphaTimes[alphaKeys - 1]);
        int i = 0;
        uint32_t f = 0;
        FindSegment(gradient.m_AlphaTimes, alphaKeys, qa, i, f);
        const int a0 = gradient.m_Keys[i].a;
        const int a1 = gradient.m_Keys[i + 1].a;
        // Rounded down, also for a falling alpha.
        const int delta = (a1 - a0) * static_cast<int>(f);
        // From 10 to 5 with f at 128, delta is -640 and the step is -3, giving 7. Plain integer
        // division would cut towards zero and give 8.
        const int a = a0 + (delta >= 0 ? delta / 256 : -((-delta + 255) / 256));
        result = (result & 0x00FFFFFFu) | (static_cast<uint32_t>(a) << 24);
    }
    return result;
}
} // namespace

ColorRGBA32 MinMaxGradient::EvaluateColor32(float t, uint32_t w) const
{
    switch (minMaxState)
    {
    case kMinMaxGradientGradient:
        return ColorRGBA32::FromUInt32(EvaluateGradient32(maxGradient, t));
    case kMinMaxGradientTwoColors:
        // An 8-bit weight stops at 255/256, so a channel blended from 0 to 255 reaches 254 at
        // most.
        return ColorRGBA32::FromUInt32(LerpPacked(PackColor(minColor), PackColor(maxColor), w));
    case kMinMaxGradientTwoGradients:
        return ColorRGBA32::FromUInt32(
            LerpPacked(EvaluateGradient32(minGradient, t), EvaluateGradient32(maxGradient, t), w));
    default:
        // Serves mode 0 and stored modes without a case of their own.
        return maxColor;
    }
}
} // namespace Nuvra
