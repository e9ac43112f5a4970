/*
 * Accumulates per-frame rendering counters, times rendering and derives the screen buffers' size
 * in bytes. Draw, batch and upload calls add to running totals until Reset zeroes them, while
 * timing adds the clock time between BeginTiming and EndTiming. The clock is one file-wide pointer
 * shared by all statistics objects; the counters belong to each object.
 */
#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
GfxStatsClock s_Clock = nullptr;
} // namespace

double GfxDeviceStats::Now()
{
    return s_Clock != nullptr ? s_Clock() : 0.0;
}

int32_t GetPrimitiveCount(int32_t count, int32_t topology, bool dynamicBatching)
{
    switch (topology)
    {
    case 0: return count / 3;
    case 1: return count - 2;
    // Dividing before doubling drops an incomplete quad: 10 vertices give 2 quads and so 4
    // triangles, where count / 2 would give 5.
    case 2: return dynamicBatching ? count / 4 * 2 : count / 4;
    case 3: return count / 2;
    case 4: return count - 1;
    case 5: return count;
    default: return 0;
    }
}

void GfxDeviceStats::SetClock(GfxStatsClock clock)
{
    s_Clock = clock;
}

void GfxDeviceStats::SetScreenParams(int32_t width, int32_t height, int32_t colorBytesPerSample,
                                     int32_t singleSampleBytes, int32_t depthBytesPerSample, int32_t samples)
{
    m_Screen.m_Width = width;
    m_Screen.m_Height = height;
    // A negative value keeps what is stored.
    if (colorBytesPerSample >= 0)
        m_Screen.m_ColorBytesPerSample = colorBytesPerSample;
    if (singleSampleBytes >= 0)
        m_Screen.m_SingleSampleBytesPerPixel = singleSampleBytes;
    if (depthBytesPerSample >= 0)
        m_Screen.m_DepthBytesPerSample = depthBytesPerSample;
    if (samples >= 0)
        m_Screen.m_Samples = samples;
    // Zero samples count as one. The defaults give 4 + 1 * (4 + 4) = 12 bytes per pixel, and 64 *
    // 64 * 12 = 49152; four samples would give 36 per pixel. The 64-bit operands keep the products
    // from overflowing int32_t.
    const int64_t perPixel = m_Screen.m_SingleSampleBytesPerPixel +
                             int64_t{std::max(m_Screen.m_Samples, 1)} *
                                 (m_Screen.m_ColorBytesPerSample + m_Screen.m_DepthBytesPerSample);
    m_Screen.m_ScreenBytes = int64_t{width} * height * perPixel;
}

void GfxDeviceStats::Reset()
{
    // The start time and the in-frame flag stay, so an interval already running still ends
    // correctly after a reset.
    m_Draw = DrawCounters();
    m_DynamicBatching = BatchCounters();
    m_StaticBatching = BatchCounters();
    m_RenderTime = 0.0f;
    m_BatchingTime = 0.0f;
}

void GfxDeviceStats::BeginTiming()
{
    m_InFrame = 1;
    m_FrameStartTime = Now();
}

void GfxDeviceStats::EndTiming()
{
    m_InFrame = 0;
    // Adds rather than assigns, so several intervals in one frame sum up. Subtracting as double
    // first keeps short intervals precise when the clock value is large.
    m_RenderTime += static_cast<float>(Now() - m_FrameStartTime);
}

void GfxDeviceStats::CopyCountersFrom(const GfxDeviceStats& other)
{
    // The target's own start time and in-frame flag are left alone, so restoring counters doesn't
    // disturb its running interval.
    m_Draw = other.m_Draw;
    m_RenderTime = other.m_RenderTime;
    m_BatchingTime = other.m_BatchingTime;
}

void GfxDeviceStats::CopyBatchCountersFrom(const GfxDeviceStats& other)
{
    m_DynamicBatching = other.m_DynamicBatching;
    m_StaticBatching = other.m_StaticBatching;
    m_Screen = other.m_Screen;
}

void GfxDeviceStats::AddDynamicBatch(int32_t primitives, int32_t vertices, int32_t draws)
{
    m_DynamicBatching.m_Batches += 1;
    // One batch that merged 5 draws adds 1 to the batches and 5 here.
    m_DynamicBatching.m_BatchedDrawCalls += draws;
    m_DynamicBatching.m_Primitives += primitives;
    m_DynamicBatching.m_Vertices += vertices;
}

void GfxDeviceStats::AddStaticBatch(int32_t primitives, int32_t vertices, int32_t draws)
{
    m_StaticBatching.m_Batches += 1;
    m_StaticBatching.m_BatchedDrawCalls += draws;
    m_StaticBatching.m_Primitives += primitives;
    m_StaticBatching.m_Vertices += vertices;
}

void GfxDeviceStats::AddDrawCall(int32_t primitives, int32_t vertices)
{
    m_Draw.m_DrawCalls += 1;
    m_Draw.m_Triangles += primitives;
    m_Draw.m_Vertices += vertices;
}

void GfxDeviceStats::AddBufferUpload(bool indexBuffer, int64_t bytes)
{
    if (indexBuffer)
    {
        m_Draw.m_IndexBufferUploads += 1;
        m_Draw.m_IndexBufferUploadBytes += bytes;
    }
    else
    {
        m_Draw.m_VertexBufferUploads += 1;
        m_Draw.m_VertexBufferUploadBytes += bytes;
    }
}
} // namespace Nuvra
