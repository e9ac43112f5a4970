/*
 * Turns a run of trail positions into a camera-facing ribbon of vertex pairs. BuildTrailRibbon
 * moves a position into camera space, offsets it to both sides at unchanged depth and takes the
 * two results back to world space. The colour comes from SampleTrailColorKeys in integer
 * arithmetic or from MixColors in floats, as the job's gradient switch says.
 */
#include "Runtime/Meshes/TrailRibbon.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
uint32_t MixColors(uint32_t start, uint32_t end, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float a = static_cast<float>((start >> shift) & 0xFFu) / 255.0f;
        const float b = static_cast<float>((end >> shift) & 0xFFu) / 255.0f;
        const float mixed = std::min(std::max((1.0f - t) * a + t * b, 0.0f), 1.0f);
        // Adding 0.5 makes the cast round to nearest: 0 and 255 at t = 0.5 give 127.5 + 0.5 = 128.
        out |= static_cast<uint32_t>(mixed * 255.0f + 0.5f) << shift;
    }
    return out;
}

Vector3f Subtract(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z);
}
} // namespace

uint32_t SampleTrailColorKeys(const uint32_t* keys, uint32_t position)
{
    // The cap at 3 keeps k + 1 inside the five keys. Position 0x18000 gives k = 1 and f = 128,
    // halfway between keys 1 and 2.
    const uint32_t k = std::min<uint32_t>(position >> 16, kTrailColorKeyCount - 2);
    const uint32_t f = (position >> 8) & 0xFFu;
    const uint32_t c0 = keys[k];
    const uint32_t c1 = keys[k + 1];
    constexpr uint32_t m = 0x00FF00FFu;
    // Two channels at a time: each moves f/256 of the way, the wrapped
    // subtraction cancelling in the final mask.
    const uint32_t rb = ((c0 & m) + ((((c1 & m) - (c0 & m)) * f) >> 8)) & m;
    // Here the differences sit in the low lanes, so multiplying by f lifts them into the green and
    // alpha bytes without a shift.
    const uint32_t ga = ((c0 & 0xFF00FF00u) + (((c1 >> 8) & m) - ((c0 & 0xFF00FF00u) >> 8)) * f) & 0xFF00FF00u;
    return rb | ga;
}

void BuildTrailRibbon(const TrailRibbonJob& job, const Vector3f* positions, uint32_t count)
{
    if (count < 1 || job.m_Output == nullptr)
        return;
    TrailVertex* out = job.m_Output;
    // A single position divides by 1 instead of 0, which gives t = 0.
    const float last = count > 1 ? static_cast<float>(count - 1) : 1.0f;
    Vector3f direction(0.0f, 0.0f, 0.0f);
    for (uint32_t i = 0; i < count; ++i)
    {
        const float t = static_cast<float>(i) / last;
        const float half = ((1.0f - t) * job.m_StartWidth + t * job.m_EndWidth) * 0.5f;
        const Vector3f p = job.m_View.MultiplyPoint3(positions[i]);
        // The last position keeps the direction of the one before it.
        if (i + 1 < count)
            direction = Subtract(p, job.m_View.MultiplyPoint3(positions[i + 1]));
        // The x and y of p cross direction: the camera is the origin here, so p is also the line
        // of sight. With p = (0, 0, -10) and direction (1, 0, 0) the side is (0, -10), normalised
        // to (0, -1).
        float sideX = p.y * direction.z - p.z * direction.y;
        float sideY = p.z * direction.x - p.x * direction.z;
        const float length = std::sqrt(sideX * sideX + sideY * sideY);
        // A segment pointing straight at the camera, two equal positions or a lone position give a
        // zero side. Skipping the division avoids NaN, and both vertices then land on p.
        if (length != 0.0f)
        {
            sideX /= length;
            sideY /= length;
        }
        sideX *= half;
        sideY *= half;
        // 262143 is 0x3FFFF, so t = 1 stays in the last segment, between keys 3 and 4.
        const uint32_t color = job.m_UseGradient
                                   ? SampleTrailColorKeys(job.m_ColorKeys, static_cast<uint32_t>(t * 262143.0f))
                                   : MixColors(job.m_StartColor, job.m_EndColor, t);
        out[2 * i] = TrailVertex{job.m_InverseView.MultiplyPoint3(Vector3f(p.x - sideX, p.y - sideY, p.z)), color,
                                 t, 1.0f};
        out[2 * i + 1] = TrailVertex{job.m_InverseView.MultiplyPoint3(Vector3f(p.x + sideX, p.y + sideY, p.z)),
                                     color, t, 0.0f};
    }
}
} // namespace Nuvra
