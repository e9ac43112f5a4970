// The render worker's pacing against the client and the dynamic geometry
// buffer the client ships through the stream.

#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDynamicVBO.h"
#include "Tests/Runtime/GfxDevice/Threaded/ThreadedSetup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
// --- Pacing --------------------------------------------------------------------------

TEST(ThreadedClientPacing, EndFrameWithoutBeginWritesNothingAndASecondPresentSaysOneIsPending)
{
    GfxDeviceClient client(true, kGfxCreateThreaded | kGfxCreateClientOnly, 1 << 16);
    client.SetDetachedState();
    ThreadedStreamBuffer& stream = client.GetCommandStream();
    const auto before = stream.GetWriterPosition();
    client.EndFrame();
    EXPECT_EQ(stream.GetWriterPosition(), before);

    client.BeginFrame();
    client.EndFrame();
    client.PresentFrame();
    client.PresentFrame();
    GfxCommandReader reader(stream);
    EXPECT_EQ(reader.ReadCommand(), kGfxCmd_BeginFrame);
    EXPECT_EQ(reader.ReadCommand(), kGfxCmd_EndFrame);
    std::vector<int> noneWasPending;
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(reader.ReadCommand(), kGfxCmd_PresentToDisplay);
        noneWasPending.push_back(reader.ReadValue<GfxPresentHeader>().m_NoneWasPending);
    }
    EXPECT_EQ(noneWasPending, (std::vector<int>{1, 0}));
}

// A real device whose present (or scissor switch) waits until the test
// opens the gate, on the worker's thread.
class GatedDevice final : public RecordingGfxDevice
{
public:
    void PresentFrame() override
    {
        if (m_GatePresents)
            m_Gate.WaitForSignal();
        m_Presents.fetch_add(1);
        RecordingGfxDevice::PresentFrame();
    }
    void DisableScissor() override
    {
        if (m_GateScissor.exchange(false))
            m_Gate.WaitForSignal();
        RecordingGfxDevice::DisableScissor();
    }
    // Opens the gate after a delay, noting that it did.
    std::thread OpenLater(std::chrono::milliseconds delay)
    {
        return std::thread(
            [this, delay]
            {
                std::this_thread::sleep_for(delay);
                m_Opened.store(true);
                m_Gate.Signal();
            });
    }
    bool m_GatePresents = false;
    std::atomic<bool> m_GateScissor{false};
    std::atomic<bool> m_Opened{false};
    std::atomic<int> m_Presents{0};
    Semaphore m_Gate;
};

TEST(ThreadedClientPacing, BeginFrameWaitsOnceForTheFirstOfTwoPendingPresents)
{
    GatedDevice* device = NUVRA_NEW(GatedDevice, kMemGfxDevice)();
    device->m_GatePresents = true;
    ThreadedSetup setup(true, GfxDeviceClient::kMainRingSize, device);
    setup.m_Client.BeginFrame();
    setup.m_Client.EndFrame();
    setup.m_Client.PresentFrame();
    setup.m_Client.PresentFrame();
    std::thread opener = device->OpenLater(std::chrono::milliseconds(100));
    setup.m_Client.BeginFrame();
    // The present the worker was held at has run before BeginFrame returned.
    EXPECT_TRUE(device->m_Opened.load());
    EXPECT_GE(device->m_Presents.load(), 1);
    opener.join();
    device->m_Gate.Signal();
    setup.m_Client.EndFrame();
    setup.Flush();
    EXPECT_EQ(device->m_Presents.load(), 2);
    // No present is pending now: the next frame begins without a wait.
    device->m_GatePresents = false;
    setup.m_Client.BeginFrame();
    setup.m_Client.EndFrame();
    setup.Flush();
}

double WallClock()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TEST(ThreadedClientPacing, TheFrameTimeLeavesOutTheWaitForRingSpace)
{
    GfxDeviceStats::SetClock(&WallClock);
    GatedDevice* device = NUVRA_NEW(GatedDevice, kMemGfxDevice)();
    {
        ThreadedSetup setup(true, 1 << 16, device);
        setup.m_Client.BeginFrameStats();
        device->m_GateScissor.store(true);
        const auto start = std::chrono::steady_clock::now();
        std::thread opener = device->OpenLater(std::chrono::milliseconds(300));
        // The worker is held at the first command; the rest fill the ring
        // and this thread waits for space until the gate opens.
        for (int i = 0; i < 40000; ++i)
            setup.m_Client.DisableScissor();
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        setup.m_Client.EndFrameStats();
        opener.join();
        setup.Flush();
        EXPECT_GE(waited, 0.25);
        EXPECT_GT(setup.m_Client.GetCommandStream().GetWriterSleepSeconds(), 0.2);
        EXPECT_LT(setup.m_Client.GetFrameStats().GetRenderTime(), 0.15);
    }
    GfxDeviceStats::SetClock(nullptr);
}

// --- The threaded dynamic geometry buffer ---------------------------------------------

// The real buffer: chunks in plain memory, every call written down.
class CapturingDynamicVBO final : public DynamicVBO
{
public:
    bool GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int32_t renderMode,
                  DynamicVBOChunkHandle& handle) override
    {
        m_Calls.push_back("GetChunk " + std::to_string(stride) + " " + std::to_string(vertexCount) + " " +
                          std::to_string(indexCount) + " " + std::to_string(renderMode));
        m_Vertices.assign(size_t{stride} * vertexCount, 0);
        m_Indices.assign(indexCount, 0);
        handle.m_VertexMemory = m_Vertices.data();
        handle.m_IndexMemory = indexCount != 0 ? m_Indices.data() : nullptr;
        return true;
    }
    void ReleaseChunk(DynamicVBOChunkHandle&, uint32_t vertexCount, uint32_t indexCount) override
    {
        m_Calls.push_back("ReleaseChunk " + std::to_string(vertexCount) + " " + std::to_string(indexCount));
    }
    void DrawChunk(const DynamicVBOChunkHandle&, VertexDeclaration*, uint32_t channels, const DynamicVBODraw* draws,
                   uint32_t drawCount) override
    {
        m_Calls.push_back("DrawChunk " + std::to_string(channels) + " " + (draws == nullptr ? "whole" : "ranges") +
                          " " + std::to_string(drawCount));
    }
    std::vector<std::string> m_Calls;
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
};

class ChunkDevice final : public RecordingGfxDevice
{
public:
    DynamicVBO* CreateDynamicVBO() override { return m_Buffer = new CapturingDynamicVBO(); }
    CapturingDynamicVBO& Buffer() { return static_cast<CapturingDynamicVBO&>(GetDynamicVBO()); }
    CapturingDynamicVBO* m_Buffer = nullptr;
};

std::vector<uint8_t> Pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + (i >> 9));
    return bytes;
}

class ThreadedDynamicGeometry : public ::testing::TestWithParam<bool>
{
};

TEST_P(ThreadedDynamicGeometry, EmptyReleasesSendNothingAndTheirCoveringDrawsNothingEither)
{
    ChunkDevice* device = NUVRA_NEW(ChunkDevice, kMemGfxDevice)();
    ThreadedSetup setup(GetParam(), GfxDeviceClient::kMainRingSize, device);
    DynamicVBO& vbo = setup.m_Client.GetDynamicVBO();
    struct Case
    {
        uint32_t m_MaxIndices;
        uint32_t m_Vertices;
        uint32_t m_Indices;
    };
    // No vertices; an indexed chunk without indices.
    for (const Case& row : {Case{0, 0, 0}, Case{6, 4, 0}})
    {
        DynamicVBOChunkHandle handle;
        ASSERT_TRUE(vbo.GetChunk(16, 4, row.m_MaxIndices, kPrimitiveTriangles, handle));
        vbo.ReleaseChunk(handle, row.m_Vertices, row.m_Indices);
        vbo.DrawChunk(handle, nullptr, 1, nullptr, 0);
    }
    setup.Flush();
    EXPECT_TRUE(device->Buffer().m_Calls.empty());
}

TEST_P(ThreadedDynamicGeometry, AChunkLargerThanOnePieceLandsWholeAndDrawsWholeWithoutRanges)
{
    ChunkDevice* device = NUVRA_NEW(ChunkDevice, kMemGfxDevice)();
    ThreadedSetup setup(GetParam(), 1 << 16, device);
    auto& vbo = static_cast<ThreadedDynamicVBO&>(setup.m_Client.GetDynamicVBO());
    const std::vector<uint8_t> vertices = Pattern(10000);
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(vbo.GetChunk(20, 500, 3, kPrimitiveTriangles, handle));
    std::memcpy(handle.m_VertexMemory, vertices.data(), vertices.size());
    const uint16_t indices[3] = {7, 8, 9};
    std::memcpy(handle.m_IndexMemory, indices, sizeof(indices));
    vbo.ReleaseChunk(handle, 500, 3);
    // The staging is freed at the release; the worker has its own copy.
    EXPECT_EQ(vbo.GetVertexStagingCapacity(), 0u);
    vbo.DrawChunk(handle, nullptr, 5, nullptr, 0);
    const DynamicVBODraw ranges[2] = {{20, 0, 3, 0, 3}, {20, 60, 3, 0, 0}};
    vbo.DrawChunk(handle, nullptr, 5, ranges, 2);
    setup.Flush();
    const std::vector<std::string> expected = {"GetChunk 20 500 3 0", "ReleaseChunk 500 3", "DrawChunk 5 whole 0",
                                               "DrawChunk 5 ranges 2"};
    EXPECT_EQ(device->Buffer().m_Calls, expected);
    EXPECT_EQ(device->Buffer().m_Vertices, vertices);
    EXPECT_EQ(device->Buffer().m_Indices, (std::vector<uint16_t>{7, 8, 9}));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutThread, ThreadedDynamicGeometry, ::testing::Bool());

TEST(ThreadedDynamicGeometryStream, TenThousandBytesTravelInPiecesOf4096And1808AndADrawWithoutRangesSendsNone)
{
    GfxDeviceClient client(true, kGfxCreateThreaded | kGfxCreateClientOnly, 1 << 16);
    client.SetDetachedState();
    DynamicVBO& vbo = client.GetDynamicVBO();
    const std::vector<uint8_t> vertices = Pattern(10000);
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(vbo.GetChunk(40, 250, 0, kPrimitiveLines, handle));
    std::memcpy(handle.m_VertexMemory, vertices.data(), vertices.size());
    vbo.ReleaseChunk(handle, 250, 0);
    vbo.DrawChunk(handle, nullptr, 3, nullptr, 0);

    ThreadedStreamBuffer& stream = client.GetCommandStream();
    GfxCommandReader reader(stream);
    EXPECT_EQ(reader.ReadCommand(), kGfxCmd_DynamicVBOChunkRelease);
    const auto release = reader.ReadAligned<GfxDynamicVBOReleaseRecord>();
    EXPECT_EQ(release.m_Stride, 40);
    EXPECT_EQ(release.m_VertexCount, 250);
    EXPECT_EQ(release.m_IndexCount, 0);
    EXPECT_EQ(release.m_RenderMode, kPrimitiveLines);
    EXPECT_EQ(release.m_Handle.m_ChunkID, handle.m_ChunkID);
    // The streamed form: the size, then each piece followed by its marker.
    EXPECT_EQ(stream.ReadValueType<uint32_t>(), 10000u);
    size_t offset = 0;
    for (size_t piece : {4096u, 4096u, 1808u})
    {
        SCOPED_TRACE(offset);
        const void* bytes = stream.GetReadDataPointer(piece, 4);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::memcmp(bytes, vertices.data() + offset, piece), 0);
        EXPECT_EQ(stream.ReadValueType<uint32_t>(), ThreadedStreamBuffer::kStreamingChunkMarker);
        offset += piece;
    }
    EXPECT_EQ(reader.ReadCommand(), kGfxCmd_DynamicVBOChunkDraw);
    const auto draw = reader.ReadAligned<GfxDynamicVBODrawRecord>();
    EXPECT_EQ(draw.m_Channels[0], 3u);
    EXPECT_EQ(draw.m_RangeCount, 0);
}

TEST(ThreadedDynamicGeometryStream, NotRecordingEveryOperationReachesTheRealBufferAndNothingIsStaged)
{
    GfxDeviceClient client(false, 0);
    ChunkDevice* real = NUVRA_NEW(ChunkDevice, kMemGfxDevice)();
    client.AttachRealDevice(real);
    auto& vbo = static_cast<ThreadedDynamicVBO&>(client.GetDynamicVBO());
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(vbo.GetChunk(8, 3, 0, kPrimitiveTriangles, handle));
    EXPECT_EQ(handle.m_VertexMemory, real->Buffer().m_Vertices.data());
    vbo.ReleaseChunk(handle, 3, 0);
    vbo.DrawChunk(handle, nullptr, 2, nullptr, 0);
    const std::vector<std::string> expected = {"GetChunk 8 3 0 0", "ReleaseChunk 3 0", "DrawChunk 2 whole 0"};
    EXPECT_EQ(real->Buffer().m_Calls, expected);
    EXPECT_EQ(vbo.GetVertexStagingCapacity(), 0u);
    EXPECT_EQ(vbo.GetIndexStagingCapacity(), 0u);
    EXPECT_EQ(client.GetCommandStream().GetWriterPosition(), 0u);
}
} // namespace
} // namespace Nuvra
