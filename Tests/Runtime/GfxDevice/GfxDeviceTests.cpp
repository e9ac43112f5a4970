/*
 * Runs the shared device code on a recording device, which logs calls as text and keeps buffer
 * contents in memory where a test can read them. Tests that count calls turn recording on after
 * their set-up, so that only the calls of interest are in the log. Surfaces, buffers and programs
 * made by a test are released by it through the device. The last tests cover work done on several
 * threads: geometry jobs ended by fence and texture ids handed out to concurrent callers.
 */
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Support/GraphicsFakes.h"

#include "Runtime/GfxDevice/GeometryJobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
// Counts log entries equal to the whole text, so a call logged with its arguments has to be given
// with them.
size_t CountCalls(const RecordingGfxDevice& device, const std::string& call)
{
    const std::vector<std::string>& calls = device.GetRecordedCalls();
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

Matrix4x4f Sequence()
{
    Matrix4x4f m;
    // Sixteen different values make a moved, swapped or skipped element visible; element i holds i
    // + 1.
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = static_cast<float>(i + 1);
    return m;
}

TEST(GfxDevice, ConstructionSetsTheBuiltinBlock)
{
    ScopedRecordingDevice device;
    const BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    for (int light = 0; light < 8; ++light)
    {
        EXPECT_EQ(values.m_Vectors[kShaderVecLightPosition0 + light], Vector4f(1.0f, 0.0f, 0.0f, 0.0f)) << light;
    }
    // Spot checks at the first slot, slot 16 and the last one: vectors without a default of their
    // own start at zero.
    EXPECT_EQ(values.m_Vectors[0], Vector4f());
    EXPECT_EQ(values.m_Vectors[16], Vector4f());
    EXPECT_EQ(values.m_Vectors[kBuiltinVectorCount - 1], Vector4f());
    for (const BuiltinTextureRecord& texture : values.m_Textures)
    {
        EXPECT_EQ(texture.m_TextureID, 0u);
        EXPECT_EQ(texture.m_Reserved, 0u);
        EXPECT_EQ(texture.m_Dimension, 5);
        EXPECT_EQ(texture.m_Unused, -1);
    }
    // -1 stands for no forced cull mode.
    EXPECT_EQ(device->GetForceCullMode(), -1);
    EXPECT_FALSE(device->GetInvertProjection());
}

TEST(GfxDevice, LODFadeQuantisesToSixteenthsBelowOne)
{
    struct Case
    {
        float m_Fade;
        float m_Quantised;
    };
    // The quantised value is the fade times 16, rounded down, held to at most 15 and divided by
    // 16. 0.07 gives 1.12, so 1 / 16 = 0.0625; 1.0 gives 16, which is held to 15 / 16 = 0.9375.
    const Case cases[] = {{0.99f, 0.9375f}, {0.5f, 0.5f}, {1.0f, 0.9375f}, {0.0f, 0.0f}, {0.07f, 0.0625f}};
    ScopedRecordingDevice device;
    for (const Case& c : cases)
    {
        device->SetLODFade(c.m_Fade);
        EXPECT_EQ(device->GetBuiltinParamValues().m_Vectors[kShaderVecLODFade], Vector4f(c.m_Fade, c.m_Quantised, 0, 0))
            << c.m_Fade;
    }
}

TEST(GfxDevice, InvertProjectionFlipsTheStoredProjectionOnlyOnChange)
{
    ScopedRecordingDevice device;
    device->SetProjectionMatrix(Sequence());
    // A copy, because the reference taken further down shows the live matrix after it has been
    // flipped.
    const Matrix4x4f before = device->GetDeviceProjectionMatrix();

    device->SetInvertProjection(true);
    // The repeated call must do nothing; a second flip would undo the first.
    device->SetInvertProjection(true);
    const Matrix4x4f& inverted = device->GetDeviceProjectionMatrix();
    for (int i = 0; i < 16; ++i)
    {
        // In column-major order 5 and 13 are row 1 of columns 1 and 3. Elements 1 and 9 of that
        // row keep their sign here, whereas CalculateDeviceProjectionMatrix negates the whole row.
        const float expected = (i == 5 || i == 13) ? -before.m_Data[i] : before.m_Data[i];
        EXPECT_EQ(inverted.m_Data[i], expected) << i;
    }
    EXPECT_EQ(device->GetBuiltinParamValues().m_Vectors[kShaderVecProjectionParams].x, -1.0f);

    device->SetInvertProjection(false);
    // Negating twice restores the exact bits, so comparing bytes is enough.
    EXPECT_EQ(std::memcmp(device->GetDeviceProjectionMatrix().m_Data, before.m_Data, sizeof(before.m_Data)), 0);
    EXPECT_EQ(device->GetBuiltinParamValues().m_Vectors[kShaderVecProjectionParams].x, 1.0f);
}

TEST(GfxDevice, DeviceProjectionForBothDepthConventions)
{
    ScopedRecordingDevice device;
    Matrix4x4f kept = Sequence();
    // With the first flag true the matrix is left as it is, even though the second asks for a
    // flip.
    device->CalculateDeviceProjectionMatrix(kept, true, true);
    EXPECT_EQ(std::memcmp(kept.m_Data, Sequence().m_Data, sizeof(kept.m_Data)), 0);

    // Column-major 1..16: row 1 is (2, 6, 10, 14), rows 2 and 3 average.
    Matrix4x4f converted = Sequence();
    device->CalculateDeviceProjectionMatrix(converted, false, true);
    // Row 1 is negated, and row 2 becomes the mean of rows 2 and 3, which takes clip depth from
    // -w..w to 0..w. Column 0 goes from (1, 2, 3, 4) to (1, -2, 3.5, 4).
    const float expected[16] = {1, -2, 3.5f, 4, 5, -6, 7.5f, 8, 9, -10, 11.5f, 12, 13, -14, 15.5f, 16};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(converted.m_Data[i], expected[i]) << i;

    Matrix4x4f upright = Sequence();
    // Without the flip row 1 keeps its sign, but depth is still converted: (15 + 16) / 2 = 15.5.
    device->CalculateDeviceProjectionMatrix(upright, false, false);
    EXPECT_EQ(upright.m_Data[1], 2.0f);
    EXPECT_EQ(upright.m_Data[14], 15.5f);
}

// Counts its own destruction in the caller's variable, which is held by reference and so has to
// outlive the program.
struct CountedProgram : GpuProgram
{
    explicit CountedProgram(int& destroyed) : m_Destroyed(destroyed) {}
    ~CountedProgram() override { ++m_Destroyed; }
    int& m_Destroyed;
};

TEST(GfxDevice, DestroyGpuProgramDeletesAndIgnoresNull)
{
    ScopedRecordingDevice device;
    device->DestroyGpuProgram(nullptr);
    int destroyed = 0;
    device->DestroyGpuProgram(new CountedProgram(destroyed));
    EXPECT_EQ(destroyed, 1);
}

TEST(GfxDevice, SurfacesKeepTheirRecordWhenPlatformCreationFails)
{
    ScopedRecordingDevice device;
    device->SetSurfaceCreationSucceeds(false);
    RenderSurfaceHandle failed = device->CreateRenderColorSurface(7, 64, 32, 1, 1, kTexDim2D, 0, 0x2);
    ASSERT_NE(failed, nullptr);
    // The 0x2 passed in comes back with 0x40 added. The record itself is still returned with its
    // sizes, so the caller has something to release.
    EXPECT_EQ(failed->m_CreateFlags, 0x42u);
    EXPECT_EQ(failed->m_Width, 64);
    EXPECT_EQ(failed->m_ColorSurface, 1);

    device->SetSurfaceCreationSucceeds(true);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(7, 64, 32, 4, kTexDim2D, 1, 0);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->m_CreateFlags, 0u);
    EXPECT_EQ(depth->m_VolumeDepth, 1);
    EXPECT_EQ(depth->m_Samples, 4);
    EXPECT_EQ(depth->m_ColorSurface, 0);

    device->SetRecording(true);
    device->DestroyRenderSurface(failed);
    device->DestroyRenderSurface(depth);
    // Destroying takes the handle by reference and nulls it. The surface whose creation failed
    // goes through the platform destroy as well, hence two calls.
    EXPECT_EQ(failed, nullptr);
    EXPECT_EQ(depth, nullptr);
    EXPECT_EQ(CountCalls(*device, "DestroySurfacePlatform"), 2u);
}

TEST(GfxDevice, BackBufferSurfacesAreNeverDestroyed)
{
    ScopedRecordingDevice device;
    RenderSurfaceHandle color = device->CreateRenderColorSurface(0, 640, 480, 1, 1, kTexDim2D, 0, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 640, 480, 1, kTexDim2D, 1, 0);
    device->SetBackBufferSurfaces(color, depth);
    RenderSurfaceHandle backBuffer = device->GetBackBufferColorSurface();
    ASSERT_NE(backBuffer, nullptr);
    EXPECT_EQ(backBuffer->m_Width, 640);
    EXPECT_EQ(backBuffer->m_BackBuffer, 1);

    device->SetRecording(true);
    // A second handle, since destroying may null the one it is given; comparing the two afterwards
    // shows that the back buffer's handle was left alone.
    RenderSurfaceHandle kept = backBuffer;
    device->DestroyRenderSurface(kept);
    EXPECT_EQ(kept, backBuffer);
    EXPECT_EQ(CountCalls(*device, "DestroySurfacePlatform"), 0u);
    RenderSurfaceHandle none = nullptr;
    device->DestroyRenderSurface(none);
    EXPECT_EQ(CountCalls(*device, "DestroySurfacePlatform"), 0u);

    // The surfaces passed in as the source of the back buffer are still released by the test.
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

TEST(GfxDevice, SparseTexturesAnswerOneTexelTiles)
{
    ScopedRecordingDevice device;
    // Start at 0 so that a 1 proves the call wrote them.
    int32_t tileWidth = 0, tileHeight = 0;
    device->CreateSparseTexture(3, 1024, 1024, 4, 11, 0, tileWidth, tileHeight);
    EXPECT_EQ(tileWidth, 1);
    EXPECT_EQ(tileHeight, 1);
}

TEST(GfxDevice, DefaultVertexBuffersHoldTheirPatternAndGrowByPowersOfTwo)
{
    ScopedRecordingDevice device;
    device->SetRecording(true);
    uint32_t stride = 0;
    // Three vertices are rounded up to four, at 8 bytes each.
    auto* zeros = static_cast<RecordingVertexBuffer*>(device->GetDefaultVertexBuffer(0, 3, stride));
    ASSERT_NE(zeros, nullptr);
    EXPECT_EQ(stride, 8u);
    ASSERT_EQ(zeros->m_Bytes.size(), 4u * 8u);
    uint32_t words[8];
    std::memcpy(words, zeros->m_Bytes.data(), sizeof(words));
    for (int vertex = 0; vertex < 4; ++vertex)
    {
        EXPECT_EQ(words[vertex * 2], 0xFFFFFFFFu);
        EXPECT_EQ(words[vertex * 2 + 1], 0u);
    }

    // Enough room already: no refill. One more vertex than held: the next power of two.
    EXPECT_EQ(device->GetDefaultVertexBuffer(0, 4, stride), zeros);
    // The log holds a single fill of 4 * 8 = 32 bytes, so the request for four vertices wrote
    // nothing new.
    EXPECT_EQ(CountCalls(*device, "UpdateBuffer 0 0 32"), 1u);
    device->GetDefaultVertexBuffer(0, 5, stride);
    // Five vertices round up to eight, and the buffer the test already holds is the one that grew.
    EXPECT_EQ(zeros->m_Bytes.size(), 8u * 8u);

    // A request for no vertices still yields room for one. Each pattern has a buffer of its own.
    auto* normals = static_cast<RecordingVertexBuffer*>(device->GetDefaultVertexBuffer(1, 0, stride));
    ASSERT_NE(normals, nullptr);
    EXPECT_NE(normals, zeros);
    ASSERT_EQ(normals->m_Bytes.size(), 8u);
    std::memcpy(words, normals->m_Bytes.data(), 8);
    EXPECT_EQ(words[0], 0x00FF0000u);
    EXPECT_EQ(words[1], 0x000000FFu);
}

TEST(GfxDevice, BuffersMoveBetweenRegisteredListsByKind)
{
    ScopedRecordingDevice device;
    IndexBuffer* indices = device->CreateIndexBuffer();
    VertexBuffer* vertices = device->CreateVertexBuffer();
    // Creating a buffer already puts it in the list of its kind; the test has not registered
    // anything yet.
    EXPECT_EQ(device->GetRegisteredBufferCount(GfxBuffer::kIndexBuffer), 1u);
    EXPECT_EQ(device->GetRegisteredBufferCount(GfxBuffer::kVertexBuffer), 1u);
    device->RegisterBuffer(vertices); // already in its list: left alone
    EXPECT_EQ(device->GetRegisteredBufferCount(GfxBuffer::kVertexBuffer), 1u);
    device->DeleteBuffer(indices);
    EXPECT_EQ(device->GetRegisteredBufferCount(GfxBuffer::kIndexBuffer), 0u);
    // Unregistering only takes the buffer off its list. It still exists and has to be deleted
    // afterwards.
    device->UnregisterBuffer(vertices);
    EXPECT_EQ(device->GetRegisteredBufferCount(GfxBuffer::kVertexBuffer), 0u);
    device->DeleteBuffer(vertices);
}

TEST(GfxDevice, FlipRectVerticallyMeasuresFromTheBottom)
{
    // The new top is 100 - 10 - 20 = 70. In the second case 100 - 90 - 20 = -10, so 10 rows are
    // cut off, leaving y 0 and height 10.
    EXPECT_EQ(FlipRectVertically(RectInt{5, 10, 100, 20}, 100), (RectInt{5, 70, 100, 20}));
    // Reaching past the target: only the part inside is kept.
    EXPECT_EQ(FlipRectVertically(RectInt{0, 90, 10, 20}, 100), (RectInt{0, 0, 10, 10}));
}

// Atomic because jobs may run on several threads at once.
std::atomic<int> s_GeometryJobsRun{0};
void CountGeometryJob(const GeometryJobOutput& output, void*)
{
    // Jobs without buffers are handed null pointers.
    if (output.m_VertexMemory == nullptr && output.m_IndexMemory == nullptr)
        s_GeometryJobsRun.fetch_add(1);
}

TEST(GfxDevice, GeometryJobsAreWaitedForByFence)
{
    ScopedRecordingDevice device;
    s_GeometryJobsRun = 0;
    // The jobs point into these arrays, so they have to stay alive until every job has been ended.
    GeometryJobOutput outputs[3];
    GeometryJobData jobs[3];
    for (int i = 0; i < 3; ++i)
    {
        jobs[i].m_Fence = device->AllocateGeometryJobFence();
        jobs[i].m_Output = &outputs[i];
    }
    EXPECT_NE(jobs[0].m_Fence, jobs[1].m_Fence);
    // Zero is not handed out as a fence.
    EXPECT_NE(jobs[0].m_Fence, 0u);
    device->ScheduleGeometryJobs(&CountGeometryJob, jobs, 3);
    // Pending means not yet ended, not still running: a job whose function has already returned
    // counts until EndGeometryJob, so this check does not depend on timing.
    EXPECT_TRUE(device->IsGeometryJobPending(jobs[1].m_Fence));
    device->EndGeometryJob(jobs[1].m_Fence);
    EXPECT_FALSE(device->IsGeometryJobPending(jobs[1].m_Fence));
    // The fence is free again: a new job may take it, and a second end of
    // the old one must not finish the new one.
    GeometryJobData next;
    next.m_Fence = device->AllocateGeometryJobFence();
    EXPECT_EQ(next.m_Fence, jobs[1].m_Fence);
    device->EndGeometryJob(jobs[1].m_Fence); // no longer pending: returns at once
    device->EndAllGeometryJobs();
    // Read after all jobs were ended, when none can still be adding to the count. The fence in
    // next was never given a job and adds nothing.
    EXPECT_EQ(s_GeometryJobsRun.load(), 3);
    EXPECT_FALSE(device->IsGeometryJobPending(jobs[0].m_Fence));
}

TEST(GfxDevice, DeviceAnswersWithoutTheirBackendAreNeutral)
{
    ScopedRecordingDevice device;
    EXPECT_EQ(device->GetDefaultRenderTextureFormat(), 0);
    EXPECT_EQ(device->GetDefaultHDRRenderTextureFormat(), 2);
    EXPECT_EQ(device->InsertCPUFence(), 0u);
    EXPECT_TRUE(device->HandleInvalidState());
    EXPECT_FALSE(device->SetDisplayTarget(1));
    EXPECT_EQ(device->CreateGpuProgram(5, nullptr, 0, nullptr), nullptr);
    // The limit is inclusive: the maximum itself is accepted and one more is refused.
    EXPECT_TRUE(device->IsRenderTextureSizeSupported(GetGraphicsCaps().maxRenderTextureSize, 1));
    EXPECT_FALSE(device->IsRenderTextureSizeSupported(GetGraphicsCaps().maxRenderTextureSize + 1, 1));
}

TEST(GfxDeviceThreaded, TextureIdsAreUniqueUnderConcurrentCallers)
{
    ScopedRecordingDevice device;
    constexpr int kThreads = 8;
    constexpr int kIdsPerThread = 2000;
    // Sized before the threads start, so the outer vector never moves; each thread appends only to
    // its own inner vector and needs no lock.
    std::vector<std::vector<TextureID>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // t is captured by value because the loop changes it while the thread runs.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kIdsPerThread; ++i)
                ids[t].push_back(device->AllocTextureId());
        });
    }
    // All threads have to finish before their lists are read.
    for (std::thread& thread : threads)
        thread.join();
    std::set<TextureID> unique;
    for (const std::vector<TextureID>& perThread : ids)
        unique.insert(perThread.begin(), perThread.end());
    // A set drops repeats, so an id given out twice would leave fewer than 8 * 2000 = 16000
    // entries.
    EXPECT_EQ(unique.size(), static_cast<size_t>(kThreads * kIdsPerThread));
    EXPECT_EQ(unique.count(0), 0u);
}
} // namespace
} // namespace Nuvra
