#include "Runtime/Core/Math/Gradient.h"

#include <algorithm>
#include <utility>

namespace Nuvra
{
namespace
{
constexpr uint32_t kRedBlueMask = 0x00FF00FFu;
constexpr uint32_t kGreenAlphaMask = 0xFF00FF00u;
constexpr uint32_t kReciprocalScale = 1u << 24;

// Blend factor 0..256 of u between key times t0 and t1 (t0 <= u <= t1).
inline uint32_t BlendFactor(uint32_t u, uint32_t t0, uint32_t t1)
{
    const uint32_t span = t1 != t0 ? t1 - t0 : 1u;
    return (((u - t0) << 16) / span) >> 8;
}

// The segment k of the key times with u <= times[k + 1]; u is clamped into
// the keys' range first. count >= 2.
inline int FindSegment(const uint16_t* times, int count, uint32_t& u)
{
    u = std::min(std::max(u, uint32_t(times[0])), uint32_t(times[count - 1]));
    for (int k = 0; k < count - 2; ++k)
    {
        if (u <= times[k + 1])
            return k;
    }
    return count - 2;
}

// Two channels at once (in bytes 0 and 2 of the words) moved f/256 of the
// way from a to b, in 32-bit wrap-around arithmetic.
inline uint32_t BlendPair(uint32_t a, uint32_t b, uint32_t f)
{
    return (a + (((b - a) * f) >> 8)) & kRedBlueMask;
}

inline int ClampKeyCount(uint8_t count)
{
    return std::min<int>(count, Gradient::kMaxKeys);
}
} // namespace

Gradient::Gradient() : m_NumColorKeys(kMinKeys), m_NumAlphaKeys(kMinKeys)
{
    const ColorRGBA32 white(255, 255, 255, 255);
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = i < kMinKeys ? white : ColorRGBA32();
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_ColorTimes[1] = kEndTime;
    m_AlphaTimes[1] = kEndTime;
}

void Gradient::FixupAfterRead()
{
    // Eight slots hold the keys; a larger count from a file would read past them.
    m_NumColorKeys = static_cast<uint8_t>(ClampKeyCount(m_NumColorKeys));
    m_NumAlphaKeys = static_cast<uint8_t>(ClampKeyCount(m_NumAlphaKeys));
    if (m_NumColorKeys < kMinKeys)
    {
        m_NumColorKeys = kMinKeys;
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = kEndTime;
    }
    if (m_NumAlphaKeys < kMinKeys)
    {
        m_NumAlphaKeys = kMinKeys;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = kEndTime;
    }
}

void Gradient::InitializeOptimized(const Gradient& gradient, OptimizedGradient& optimized)
{
    const int colorCount = ClampKeyCount(gradient.m_NumColorKeys);
    const int alphaCount = ClampKeyCount(gradient.m_NumAlphaKeys);

    uint32_t* times = optimized.m_Times;
    int n = 0;
    for (int i = 0; i < colorCount; ++i)
        times[n++] = gradient.m_ColorTimes[i];
    for (int i = 0; i < alphaCount; ++i)
        times[n++] = gradient.m_AlphaTimes[i];

    // Drop repeated times: each is replaced by the last entry, which is then
    // compared in its place.
    for (int i = 0; i < n; ++i)
    {
        for (int j = i + 1; j < n;)
        {
            if (times[j] == times[i])
                times[j] = times[--n];
            else
                ++j;
        }
    }
    // Gnome sort: at most 16 entries.
    for (int i = 1; i < n;)
    {
        if (times[i - 1] <= times[i])
            ++i;
        else
        {
            std::swap(times[i - 1], times[i]);
            if (i > 1)
                --i;
        }
    }

    for (int i = 0; i < n; ++i)
    {
        // Re-quantised through the float form of the time, as the float
        // evaluation sees it.
        const float fraction = std::max(static_cast<float>(times[i]) / 65535.0f, 0.0f);
        const uint32_t u = fraction > 1.0f ? 65535u : static_cast<uint32_t>(fraction * 65535.0f + 0.5f);

        uint32_t color = 0xFFFFFFFFu;
        if (colorCount >= kMinKeys)
        {
            uint32_t cu = u;
            const int k = FindSegment(gradient.m_ColorTimes, colorCount, cu);
            const uint32_t f = BlendFactor(cu, gradient.m_ColorTimes[k], gradient.m_ColorTimes[k + 1]);
            const uint32_t a = gradient.m_Keys[k].GetUInt32();
            const uint32_t b = gradient.m_Keys[k + 1].GetUInt32();
            const uint32_t redBlue = BlendPair(a & kRedBlueMask, b & kRedBlueMask, f);
            const uint32_t greenAlpha = BlendPair((a & kGreenAlphaMask) >> 8, (b & kGreenAlphaMask) >> 8, f)
                                        << 8;
            color = redBlue | greenAlpha;
        }
        if (alphaCount >= kMinKeys)
        {
            uint32_t au = u;
            const int k = FindSegment(gradient.m_AlphaTimes, alphaCount, au);
            const uint32_t f = BlendFactor(au, gradient.m_AlphaTimes[k], gradient.m_AlphaTimes[k + 1]);
            const int32_t a0 = gradient.m_Keys[k].a;
            const int32_t a1 = gradient.m_Keys[k + 1].a;
            const uint32_t alpha =
                static_cast<uint32_t>(a0 + (((a1 - a0) * static_cast<int32_t>(f)) >> 8)) & 0xFFu;
            color = (color & 0x00FFFFFFu) | alpha << 24;
        }
        optimized.m_Colors[i] = color;
    }

    optimized.m_Count = static_cast<uint32_t>(n);
    for (int k = 1; k < n; ++k)
    {
        const uint32_t span = times[k] != times[k - 1] ? times[k] - times[k - 1] : 1u;
        optimized.m_Reciprocals[k] = kReciprocalScale / span + 1u;
    }
}
} // namespace Nuvra
