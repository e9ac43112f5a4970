#pragma once
// GfxDeviceStats: what a device drew in the current frame, how long its
// rendering took and how big the screen buffers are. A device keeps the
// current record and a saved copy, so a caller can render something without
// it counting (save, render, restore).
//
// Timing reads the clock function handed to the statistics (seconds); the
// player hands in its clock, tests a manual one. Without one the time reads 0.

#include <cstdint>

namespace Nuvra
{
using GfxStatsClock = double (*)();

// Primitive count for an index or vertex count by topology; quads count two
// triangles each for dynamic batching and one otherwise.
int32_t GetPrimitiveCount(int32_t count, int32_t topology, bool dynamicBatching);

class GfxDeviceStats
{
public:
    struct BatchCounters
    {
        int32_t m_Batches = 0;
        int32_t m_BatchedDrawCalls = 0;
        int32_t m_Primitives = 0;
        int32_t m_Vertices = 0;
        bool operator==(const BatchCounters&) const = default;
    };
    struct DrawCounters
    {
        int32_t m_SetPassCalls = 0;
        int32_t m_DrawCalls = 0;
        int32_t m_Triangles = 0;
        int32_t m_Vertices = 0;
        int32_t m_RenderTargetChanges = 0;
        int32_t m_UsedTextureCount = 0;
        int64_t m_UsedTextureBytes = 0;
        // Draws that began a run of ranges (a device counts the first range
        // of each DrawBuffers), and buffer data handed to the GPU by kind.
        int32_t m_Batches = 0;
        int32_t m_VertexBufferUploads = 0;
        int64_t m_VertexBufferUploadBytes = 0;
        int32_t m_IndexBufferUploads = 0;
        int64_t m_IndexBufferUploadBytes = 0;
        bool operator==(const DrawCounters&) const = default;
    };
    struct ScreenParams
    {
        int32_t m_Width = 64;
        int32_t m_Height = 64;
        int32_t m_SingleSampleBytesPerPixel = 4;
        int32_t m_ColorBytesPerSample = 4;
        int32_t m_DepthBytesPerSample = 4;
        int32_t m_Samples = 0;
        int64_t m_ScreenBytes = 49152;
    };

    GfxDeviceStats() = default;
    virtual void SetScreenParams(int32_t width, int32_t height, int32_t colorBytesPerSample,
                                 int32_t singleSampleBytes, int32_t depthBytesPerSample, int32_t samples);
    virtual ~GfxDeviceStats() = default;

    // Zeroes every per-frame counter and the render time; the screen
    // parameters stay.
    void Reset();
    void BeginTiming();
    // Adds the time since the stored start (0 until a BeginTiming).
    void EndTiming();
    // Seconds of the running frame that are not its own (a wait on another
    // thread): the next EndTiming leaves them out.
    void LeaveOutOfTiming(double seconds) { m_FrameStartTime += seconds; }
    // The per-frame counters, and the batching and screen words: the two
    // halves of a save or a restore.
    void CopyCountersFrom(const GfxDeviceStats& other);
    void CopyBatchCountersFrom(const GfxDeviceStats& other);

    void AddSetPassCall() { ++m_Draw.m_SetPassCalls; }
    void AddDynamicBatch(int32_t primitives, int32_t vertices, int32_t draws);
    void AddStaticBatch(int32_t primitives, int32_t vertices, int32_t draws);
    void AddDrawCall(int32_t primitives, int32_t vertices);
    void AddBatch() { ++m_Draw.m_Batches; }
    void AddRenderTargetChange() { ++m_Draw.m_RenderTargetChanges; }
    void AddBufferUpload(bool indexBuffer, int64_t bytes);
    // Time spent transforming and drawing dynamic batches (seconds).
    void AddBatchingTime(double seconds) { m_BatchingTime += static_cast<float>(seconds); }

    const DrawCounters& GetDrawCounters() const { return m_Draw; }
    const BatchCounters& GetDynamicBatching() const { return m_DynamicBatching; }
    const BatchCounters& GetStaticBatching() const { return m_StaticBatching; }
    const ScreenParams& GetScreenParams() const { return m_Screen; }
    float GetRenderTime() const { return m_RenderTime; }
    float GetBatchingTime() const { return m_BatchingTime; }
    bool IsTiming() const { return m_InFrame != 0; }

    static void SetClock(GfxStatsClock clock);
    // The statistics clock's time (0 without a clock).
    static double Now();

private:
    DrawCounters m_Draw;
    BatchCounters m_DynamicBatching;
    BatchCounters m_StaticBatching;
    float m_RenderTime = 0.0f;
    float m_BatchingTime = 0.0f;
    double m_FrameStartTime = 0.0;
    uint8_t m_InFrame = 0;
    ScreenParams m_Screen;
};
} // namespace Nuvra
