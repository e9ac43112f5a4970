// The render worker's pacing against the client and the dynamic geometry
// buffer the client ships through the stream.

#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDynamicVBO.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Runtime/GfxDevice/Threaded/ThreadedSetup.h"

#include <gtest/gtest.h>

#include <array>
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
    // No worker reads this client's stream, so the test can act as the reader itself. The bytes in
    // the 64 KiB ring are the ones these calls wrote, in call order, and stay there until the
    // reader below takes them.
    GfxDeviceClient client(true, kGfxCreateThreaded | kGfxCreateClientOnly, 1 << 16);
    client.SetDetachedState();
    ThreadedStreamBuffer& stream = client.GetCommandStream();
    // An EndFrame without a BeginFrame must not reach the worker even as an empty command, so the
    // raw write position is compared, not the commands read.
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
        // The header carries what the client knew when it wrote the present. Nothing has consumed
        // the first one when the second is written, so the flags read 1 and then 0.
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
        // The wait comes before the count is raised, so m_Presents counts presents that got
        // through the gate, not presents that arrived at it.
        if (m_GatePresents)
            m_Gate.WaitForSignal();
        m_Presents.fetch_add(1);
        RecordingGfxDevice::PresentFrame();
    }
    void DisableScissor() override
    {
        // The exchange makes this gate work once: the first scissor command clears the flag and
        // waits, later ones pass straight through. A flag that stayed set would need a signal for
        // every queued command.
        if (m_GateScissor.exchange(false))
            m_Gate.WaitForSignal();
        RecordingGfxDevice::DisableScissor();
    }
    // Opens the gate after a delay, noting that it did.
    std::thread OpenLater(std::chrono::milliseconds delay)
    {
        // The caller must join the returned thread while the device still exists, because the
        // lambda uses this device, and destroying a joinable std::thread ends the process.
        return std::thread(
            [this, delay]
            {
                std::this_thread::sleep_for(delay);
                // The flag is stored before the signal so that whoever runs on because the gate
                // opened finds it true. In the other order BeginFrame could return before the
                // store and the test would fail at random.
                m_Opened.store(true);
                m_Gate.Signal();
            });
    }
    // A plain bool, unlike its neighbours: the test writes it before the ThreadedSetup is built
    // and again after a Flush, not while presents are queued.
    bool m_GatePresents = false;
    std::atomic<bool> m_GateScissor{false};
    std::atomic<bool> m_Opened{false};
    std::atomic<int> m_Presents{0};
    Semaphore m_Gate;
};

TEST(ThreadedClientPacing, BeginFrameWaitsOnceForTheFirstOfTwoPendingPresents)
{
    GatedDevice* device = NUVRA_NEW(GatedDevice, kMemGfxDevice)();
    // Set before the setup exists, so the very first present the worker plays is already held.
    device->m_GatePresents = true;
    ThreadedSetup setup(true, GfxDeviceClient::kMainRingSize, device);
    setup.m_Client.BeginFrame();
    setup.m_Client.EndFrame();
    setup.m_Client.PresentFrame();
    setup.m_Client.PresentFrame();
    // The opener gives one signal for two queued presents. BeginFrame therefore has to return
    // after the first; if it waited for both it would hang, since the second signal is given
    // further down, after it returns.
    std::thread opener = device->OpenLater(std::chrono::milliseconds(100));
    setup.m_Client.BeginFrame();
    // The present the worker was held at has run before BeginFrame returned.
    EXPECT_TRUE(device->m_Opened.load());
    // The count rises behind the gate, so a value of 1 shows that the first present has passed
    // while the second still waits for its signal.
    EXPECT_GE(device->m_Presents.load(), 1);
    opener.join();
    // Releases the second present. Without this signal the worker would stay held and the Flush
    // below could not finish.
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

// Reads the steady clock despite its name, as seconds in a double. A change of the system time
// during the test can't move it, and the test times its own wait with the same clock.
double WallClock()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TEST(ThreadedClientPacing, TheFrameTimeLeavesOutTheWaitForRingSpace)
{
    // The clock is set for the whole process, not for one device, so the test has to put nullptr
    // back at its end or later tests would go on using this one.
    GfxDeviceStats::SetClock(&WallClock);
    GatedDevice* device = NUVRA_NEW(GatedDevice, kMemGfxDevice)();
    {
        // The ring is small on purpose: at 4 bytes a command, 40000 calls make 160000 bytes
        // against 65536, so the client must run out of space while the worker is held. The inner
        // block also ends the setup before the clock is put back.
        ThreadedSetup setup(true, 1 << 16, device);
        setup.m_Client.BeginFrameStats();
        // Armed right before the loop so that the first DisableScissor of the loop is the command
        // that holds the worker.
        device->m_GateScissor.store(true);
        const auto start = std::chrono::steady_clock::now();
        std::thread opener = device->OpenLater(std::chrono::milliseconds(300));
        // The worker is held at the first command; the rest fill the ring
        // and this thread waits for space until the gate opens.
        for (int i = 0; i < 40000; ++i)
            setup.m_Client.DisableScissor();
        // Taken before EndFrameStats and the join, so it covers the loop alone. The opener sleeps
        // 300 ms, which puts this value near 0.3.
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        setup.m_Client.EndFrameStats();
        opener.join();
        setup.Flush();
        // The three limits work together: the loop really stalled (0.25 or more), the stream
        // booked the stall as writer sleep (over 0.2), and the frame time stays under 0.15. Had
        // the stall been counted as frame time, that would be around 0.3 and fail.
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
        // Filling with zeros means vertex bytes that never arrive show up as zeros in the
        // comparison. The stride is widened first so the product is not computed in 32 bits. A new
        // chunk may reallocate, which ends the memory of the handle before it.
        m_Vertices.assign(size_t{stride} * vertexCount, 0);
        m_Indices.assign(indexCount, 0);
        handle.m_VertexMemory = m_Vertices.data();
        // A chunk without indices gets a null index pointer, not the address of an empty vector.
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
        // A null range pointer is logged as "whole" and any other as "ranges", so the log tells a
        // draw without ranges from one with an empty array, which the count alone could not.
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
    // Goes through GetDynamicVBO and not m_Buffer, which is null until CreateDynamicVBO has run.
    // The cast holds because CreateDynamicVBO above makes this very type.
    CapturingDynamicVBO& Buffer() { return static_cast<CapturingDynamicVBO&>(GetDynamicVBO()); }
    CapturingDynamicVBO* m_Buffer = nullptr;
};

// Bytes that differ from block to block. i * 13 alone repeats every 256 bytes, so the term i >> 9
// adds one per 512 bytes: byte 0 is 0, byte 4096 is 8 and byte 8192 is 16. Pieces of 4096 bytes
// that were swapped or sent twice would then not compare equal.
std::vector<uint8_t> Pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + (i >> 9));
    return bytes;
}

// The parameter goes to ThreadedSetup as its first argument, so the same expectations must hold
// with a render thread and without one.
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
        // m_MaxIndices is what GetChunk reserves; the other two are what the release says was
        // filled. In {6, 4, 0} six indices are reserved and none used, which is empty although
        // there are four vertices. A chunk that reserved no indices is not empty for lacking them.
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
        // The draw still comes with the handle of the dropped chunk. It has to be dropped as well,
        // or the real buffer would be asked to draw a chunk it never received.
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
    // The size is the stride times the vertex count, 20 * 500 = 10000 bytes, so the pattern fills
    // the chunk to its last byte.
    const std::vector<uint8_t> vertices = Pattern(10000);
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(vbo.GetChunk(20, 500, 3, kPrimitiveTriangles, handle));
    std::memcpy(handle.m_VertexMemory, vertices.data(), vertices.size());
    const uint16_t indices[3] = {7, 8, 9};
    std::memcpy(handle.m_IndexMemory, indices, sizeof(indices));
    vbo.ReleaseChunk(handle, 500, 3);
    // The staging is freed at the release; the worker has its own copy.
    EXPECT_EQ(vbo.GetVertexStagingCapacity(), 0u);
    // One release may be followed by several draws with the same handle. A null range pointer has
    // to arrive as null with a count of 0, which the log shows as "whole 0".
    vbo.DrawChunk(handle, nullptr, 5, nullptr, 0);
    const DynamicVBODraw ranges[2] = {{20, 0, 3, 0, 3}, {20, 60, 3, 0, 0}};
    vbo.DrawChunk(handle, nullptr, 5, ranges, 2);
    setup.Flush();
    // GetChunk on the client writes no command. The real buffer sees its GetChunk when the release
    // is replayed, from the stride, counts and mode in the release record, which is why the two
    // stand next to each other here.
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
    // 40 * 250 gives 10000 bytes of vertices, and no indices are reserved, so the vertex bytes are
    // the one payload behind the release record.
    ASSERT_TRUE(vbo.GetChunk(40, 250, 0, kPrimitiveLines, handle));
    std::memcpy(handle.m_VertexMemory, vertices.data(), vertices.size());
    vbo.ReleaseChunk(handle, 250, 0);
    vbo.DrawChunk(handle, nullptr, 3, nullptr, 0);

    ThreadedStreamBuffer& stream = client.GetCommandStream();
    GfxCommandReader reader(stream);
    // The release is the first command in the stream, which also shows that GetChunk wrote
    // nothing.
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
        // The pieces must be read with the sizes they were written in: 4096 + 4096 + 1808 = 10000.
        // All three are multiples of 4, so the marker follows the bytes without padding.
        const void* bytes = stream.GetReadDataPointer(piece, 4);
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::memcmp(bytes, vertices.data() + offset, piece), 0);
        // The marker has to be consumed too, or the next piece, or the draw command after the last
        // one, would be read 4 bytes early.
        EXPECT_EQ(stream.ReadValueType<uint32_t>(), ThreadedStreamBuffer::kStreamingChunkMarker);
        offset += piece;
    }
    EXPECT_EQ(reader.ReadCommand(), kGfxCmd_DynamicVBOChunkDraw);
    const auto draw = reader.ReadAligned<GfxDynamicVBODrawRecord>();
    EXPECT_EQ(draw.m_Channels[0], 3u);
    // With a count of 0 no range data follows the record, so a reader must not try to fetch any.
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
    // The handle points right into the real buffer's memory. The caller writes its vertices there
    // and no copy is needed at the release.
    EXPECT_EQ(handle.m_VertexMemory, real->Buffer().m_Vertices.data());
    vbo.ReleaseChunk(handle, 3, 0);
    vbo.DrawChunk(handle, nullptr, 2, nullptr, 0);
    const std::vector<std::string> expected = {"GetChunk 8 3 0 0", "ReleaseChunk 3 0", "DrawChunk 2 whole 0"};
    EXPECT_EQ(real->Buffer().m_Calls, expected);
    EXPECT_EQ(vbo.GetVertexStagingCapacity(), 0u);
    EXPECT_EQ(vbo.GetIndexStagingCapacity(), 0u);
    // The position is still 0, so none of the three calls left a command behind for a later
    // replay.
    EXPECT_EQ(client.GetCommandStream().GetWriterPosition(), 0u);
}
// --- Display lists ---------------------------------------------------------------------

std::vector<std::string> CallsStartingWith(const RecordingGfxDevice& device, const std::string& prefix)
{
    // Calling rfind with position 0 tests for a prefix without searching the rest of the line. The
    // matches keep the order in which the device recorded them.
    std::vector<std::string> found;
    for (const std::string& line : device.GetRecordedCalls())
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

// Records one Clear whose colour and depth are patch places: the colour by
// the sheet's name, the depth from the x of built-in vector 3.
ThreadedDisplayList* RecordPatchedClear(GfxDeviceClient& client, int32_t colorName)
{
    EXPECT_TRUE(client.BeginRecording());
    // Taken before the Clear is written, as the patch offsets count from the start of that
    // command. Id and flags take 8 bytes, so the colour lies at 8 to 23 and the depth at 24.
    const uint64_t at = client.GetDisplayListPosition();
    client.Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 0), 0.0f, 0);
    // Clear's id, flags, colour (16 bytes), depth.
    ShaderPatchRecords& patches = client.GetDisplayListPatches();
    patches.m_Vectors.push_back(ShaderPatchRecord{-1, colorName, at + 8, 0, 0});
    // The tag marks the name as an index into the built-in vectors and not a sheet property. As a
    // float patch it takes the x component alone.
    patches.m_Floats.push_back(
        ShaderPatchRecord{-1, static_cast<int32_t>(kShaderPropertyVectorTag | 3u), at + 24, 0, 0});
    ThreadedDisplayList* list = nullptr;
    EXPECT_TRUE(client.EndRecording(&list, nullptr));
    return list;
}

class ThreadedDisplayLists : public ::testing::TestWithParam<bool>
{
};

TEST_P(ThreadedDisplayLists, OneListCalledWithTwoSheetsDrawsWithEachSheetsValues)
{
    ThreadedSetup setup(GetParam());
    GfxDeviceClient& client = setup.m_Client;
    const int32_t tint = GetShaderPropertyId("_DisplayListTint");
    // Only x may reach the depth. The nines would show in the recorded Clear if another component
    // were taken.
    client.GetBuiltinParamValues().m_Vectors[3] = Vector4f(0.5f, 9.0f, 9.0f, 9.0f);
    ThreadedDisplayList* list = RecordPatchedClear(client, tint);
    ASSERT_NE(list, nullptr);
    ShaderPropertySheet red(kMemTempAlloc);
    red.SetVector(tint, Vector4f(1, 0, 0, 1), 0);
    ShaderPropertySheet blue(kMemTempAlloc);
    blue.SetVector(tint, Vector4f(0, 0, 1, 1), 0);
    list->Call(&red);
    list->Call(&blue);
    setup.Flush();
    // Three Clears for two calls, because EndRecording plays the list once itself. It was given no
    // sheet, so the colour is all zeros there; the depth is 0.5 in all three because it comes from
    // the built-in values.
    const std::vector<std::string> expected = {"Clear 1 0 0 0 0 0.5 0", "Clear 1 1 0 0 1 0.5 0",
                                               "Clear 1 0 0 1 1 0.5 0"};
    EXPECT_EQ(CallsStartingWith(*setup.m_Real, "Clear"), expected);
    list->Release(kMemGfxDevice);
}

TEST_P(ThreadedDisplayLists, AListCallingAListPlaysTheInnerOneWholeAndReturnsToTheMainStream)
{
    ThreadedSetup setup(GetParam());
    GfxDeviceClient& client = setup.m_Client;
    // The number goes in as the last argument of Clear and comes out at the end of the recorded
    // line, so the log reads as the order of playback.
    const auto mark = [&client](int32_t n) { client.Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 0), 0.0f, n); };
    ASSERT_TRUE(client.BeginRecording());
    mark(2);
    ThreadedDisplayList* inner = nullptr;
    ASSERT_TRUE(client.EndRecording(&inner, nullptr));
    ASSERT_TRUE(client.BeginRecording());
    mark(1);
    inner->Call(nullptr);
    mark(3);
    ThreadedDisplayList* outer = nullptr;
    ASSERT_TRUE(client.EndRecording(&outer, nullptr));
    // A list that calls no other counts as 1, and a caller is one deeper than the list it calls.
    EXPECT_EQ(outer->m_Nesting, 2);
    const std::vector<uint8_t> bytes(inner->m_Commands.begin(), inner->m_Commands.end());
    outer->Call(nullptr);
    mark(4);
    setup.Flush();
    std::vector<std::string> expected;
    // Ending the inner recording plays 2, ending the outer one plays 1, 2, 3, the explicit call
    // plays 1, 2, 3 again, and the last mark is 4. A worker that failed to return from the inner
    // list would lose a 3 or the 4.
    for (int n : {2, 1, 2, 3, 1, 2, 3, 4})
        expected.push_back("Clear 1 0 0 0 0 0 " + std::to_string(n));
    EXPECT_EQ(CallsStartingWith(*setup.m_Real, "Clear"), expected);
    EXPECT_EQ(client.GetWorker()->GetDisplayListDepth(), 0);
    EXPECT_TRUE(client.GetWorker()->IsReadingMainStream());
    // A list without patches is never rewritten; its creator and the list
    // that calls it hold it.
    EXPECT_EQ(std::vector<uint8_t>(inner->m_Commands.begin(), inner->m_Commands.end()), bytes);
    EXPECT_EQ(inner->GetRefCount(), 2);
    EXPECT_EQ(outer->GetRefCount(), 1);
    inner->Release(kMemGfxDevice);
    outer->Release(kMemGfxDevice);
}

TEST_P(ThreadedDisplayLists, ARecordingThatUploadedATextureRunsOnceAndYieldsNoList)
{
    ThreadedSetup setup(GetParam());
    ASSERT_TRUE(setup.m_Client.BeginRecording());
    const uint8_t pixels[16] = {};
    setup.m_Client.UploadTexture2D(7, kTexDim2D, pixels, sizeof(pixels), 2, 2, 4, 1, 3, 0);
    // Starts as a pointer that is not null, so the null found below must have been written by
    // EndRecording.
    ThreadedDisplayList* list = reinterpret_cast<ThreadedDisplayList*>(uintptr_t{1});
    EXPECT_FALSE(setup.m_Client.EndRecording(&list, nullptr));
    EXPECT_EQ(list, nullptr);
    setup.Flush();
    EXPECT_EQ(CallsStartingWith(*setup.m_Real, "UploadTexture2D").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutThread, ThreadedDisplayLists, ::testing::Bool());

// Drops every reference a list holds (its count read once: the last drop
// frees it).
void ReleaseEveryReference(ThreadedDisplayList* list)
{
    for (int32_t count = list->GetRefCount(); count > 0; --count)
        list->Release(kMemGfxDevice);
}

TEST(ThreadedDisplayListStream, AListWithoutPatchesIsCalledWithItsIdAndPointerOnly)
{
    GfxDeviceClient client(true, kGfxCreateThreaded | kGfxCreateClientOnly, 1 << 16);
    client.SetDetachedState();
    ASSERT_TRUE(client.BeginRecording());
    client.DisableScissor();
    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client.EndRecording(&list, nullptr));
    // Submitted before the position is read, here and after the call, so the difference below is
    // the size of that one call and nothing left over from the recording.
    client.GetCommandWriter().Submit();
    ThreadedStreamBuffer& stream = client.GetCommandStream();
    const auto afterFirstCall = stream.GetWriterPosition();
    list->Call(nullptr);
    client.GetCommandWriter().Submit();
    // The id, padding to 8 and the pointer.
    EXPECT_EQ(stream.GetWriterPosition() - afterFirstCall, 16u);
    GfxCommandReader reader(stream);
    for (int call = 0; call < 2; ++call)
    {
        EXPECT_EQ(reader.ReadCommand(), kGfxCmd_CallDisplayList);
        EXPECT_EQ(reader.ReadAligned<const void*>(), list);
    }
    // Each queued call holds a reference a worker would drop.
    EXPECT_EQ(list->GetRefCount(), 3);
    // No worker reads the detached stream: the test drops them itself.
    ReleaseEveryReference(list);
}

TEST(ThreadedDisplayListStream, ASecondRecordingAndACallNestedTooDeepAreRefused)
{
    GfxDeviceClient client(true, kGfxCreateThreaded | kGfxCreateClientOnly, 1 << 20);
    client.SetDetachedState();
    ConsoleCapture console;
    ASSERT_TRUE(client.BeginRecording());
    // The refusal leaves the open recording alone: the EndRecording that follows still succeeds
    // and fills chain[0].
    EXPECT_FALSE(client.BeginRecording());
    ThreadedDisplayList* chain[kMaxDisplayListNesting] = {};
    ASSERT_TRUE(client.EndRecording(&chain[0], nullptr));
    // Builds the deepest chain allowed. Each list calls the one before it, so chain[level] nests
    // level + 1 deep and the last one reaches kMaxDisplayListNesting exactly.
    for (int level = 1; level < kMaxDisplayListNesting; ++level)
    {
        ASSERT_TRUE(client.BeginRecording());
        chain[level - 1]->Call(nullptr);
        ASSERT_TRUE(client.EndRecording(&chain[level], nullptr));
        EXPECT_EQ(chain[level]->m_Nesting, level + 1);
    }
    ASSERT_TRUE(client.BeginRecording());
    const size_t before = client.GetDisplayListPosition();
    chain[kMaxDisplayListNesting - 1]->Call(nullptr);
    // A refused call must write nothing into the list being recorded. The nesting of 1 checked
    // below shows that it isn't counted either.
    EXPECT_EQ(client.GetDisplayListPosition(), before);
    ThreadedDisplayList* deeper = nullptr;
    ASSERT_TRUE(client.EndRecording(&deeper, nullptr));
    EXPECT_EQ(deeper->m_Nesting, 1);
    const std::vector<std::string> expected = {"GfxDevice: BeginRecording while a display list is being recorded",
                                               "GfxDevice: display lists nest deeper than the render side can play"};
    std::vector<std::string> errors;
    // The capture may hold lines from elsewhere, so only the device's own messages are compared.
    // Their number and order must match.
    for (const std::string& line : console.Lines())
        if (line.rfind("GfxDevice:", 0) == 0)
            errors.push_back(line);
    EXPECT_EQ(errors, expected);
    // The detached stream is never read, so the test drops the queued calls'
    // references itself, outermost list first: freeing a list drops its
    // own reference to the one it called.
    ReleaseEveryReference(deeper);
    for (int level = kMaxDisplayListNesting - 1; level >= 0; --level)
        ReleaseEveryReference(chain[level]);
}

TEST(ThreadedDisplayListValues, BuiltinsSheetsAndMissingValuesGiveTheirValues)
{
    GfxDeviceClient client(true, kGfxCreateThreaded | kGfxCreateClientOnly, 1 << 16);
    ThreadedDisplayList* list = NUVRA_NEW(ThreadedDisplayList, kMemGfxDevice)(client);
    BuiltinShaderParamValues builtins;
    builtins.Reset();
    builtins.m_Vectors[5] = Vector4f(0.25f, 7.0f, 7.0f, 7.0f);
    const int32_t present = GetShaderPropertyId("_DisplayListPresent");
    const int32_t missing = GetShaderPropertyId("_DisplayListMissing");
    ShaderPropertySheet sheet(kMemTempAlloc);
    sheet.SetVector(present, Vector4f(1, 2, 3, 4), 0);
    ShaderPatchRecords& patches = list->m_Patches;
    patches.m_Floats.push_back({-1, static_cast<int32_t>(kShaderPropertyVectorTag | 5u), 0, 0, 0});
    patches.m_Vectors.push_back({-1, present, 0, 0, 0});
    patches.m_Vectors.push_back({-1, missing, 0, 0, 0});
    patches.m_Matrices.push_back({-1, missing, 0, 0, 0});
    patches.m_Textures.push_back({-1, missing, 0, 4, 5});
    // The values lie packed by kind: the float at 0, the two vectors at 4 and 20, the matrix at 36
    // and the texture at 100, which makes 112 bytes.
    ASSERT_EQ(list->GetPatchValueSize(), 4u + 16 + 16 + 64 + 12);
    // Filled with 0xAB so that the zeros expected for absent values must have been written and
    // can't be left over from the allocation.
    std::vector<uint8_t> values(list->GetPatchValueSize(), 0xAB);
    list->GatherPatchValues(&sheet, builtins, values.data());
    float x = 0;
    std::memcpy(&x, values.data(), 4);
    EXPECT_EQ(x, 0.25f);
    float vectors[8];
    std::memcpy(vectors, values.data() + 4, sizeof(vectors));
    EXPECT_EQ(std::vector<float>(vectors, vectors + 8), (std::vector<float>{1, 2, 3, 4, 0, 0, 0, 0}));
    Matrix4x4f matrix;
    std::memcpy(static_cast<void*>(&matrix), values.data() + 36, 64);
    Matrix4x4f identity;
    // A matrix found in neither place becomes the identity, unlike vectors and textures, which
    // become zeros.
    identity.SetIdentity();
    EXPECT_EQ(std::memcmp(&matrix, &identity, 64), 0);
    EXPECT_EQ(std::vector<uint8_t>(values.begin() + 100, values.end()), std::vector<uint8_t>(12, 0));
    list->Release(kMemGfxDevice);
}
// The parameter writer's records for the values a recording sent: the
// global value is found again in each call's sheet.
TEST(ThreadedDisplayListStream, TheParameterWritersPatchesPointAtTheRecordedValuesAndEachCallSendsItsSheets)
{
    GfxDeviceClient client(true, kGfxCreateThreaded | kGfxCreateClientOnly, 1 << 16);
    client.SetDetachedState();
    const int32_t tint = GetShaderPropertyId("_DisplayListWriterTint");
    GpuProgramParameters parameters;
    parameters.AddValueParam("_DisplayListWriterTint", 0, kShaderParamFloat, 4, -1, nullptr);
    parameters.MakeReady();
    ShaderPropertySheet red(kMemTempAlloc);
    red.SetVector(tint, Vector4f(1, 0, 0, 1), 0);
    std::vector<uint8_t> packed;
    parameters.PrepareValues(nullptr, &red, packed, 0, nullptr, nullptr);

    // The stream is not played here, so the program pointer is carried along and never used as a
    // program. The remaining stages are null.
    GpuProgram* programs[kShaderStageCount] = {reinterpret_cast<GpuProgram*>(uintptr_t{0x40})};
    const GpuProgramParameters* stageParameters[kShaderStageCount] = {&parameters};
    const uint8_t* buffers[kShaderStageCount] = {packed.data()};
    ASSERT_TRUE(client.BeginRecording());
    EXPECT_EQ(GetClientRecordingDisplayList(), &client);
    client.SetShadersMainThread(programs, stageParameters, buffers);
    // Has to follow SetShadersMainThread, since the patch must point at the place where that call
    // put the values in the recording.
    client.AddDisplayListPatches(stageParameters, nullptr, &red);
    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client.EndRecording(&list, &red));
    EXPECT_EQ(GetClientRecordingDisplayList(), nullptr);
    ASSERT_EQ(list->m_Patches.m_Vectors.size(), 1u);
    const uint64_t at = list->m_Patches.m_Vectors[0].m_Offset;
    // Checks that the 16 bytes lie inside the recording before they are compared.
    ASSERT_LE(at + 16, list->m_Commands.size());
    const float redValue[4] = {1, 0, 0, 1};
    EXPECT_EQ(std::memcmp(list->m_Commands.data() + at, redValue, 16), 0);

    ShaderPropertySheet blue(kMemTempAlloc);
    blue.SetVector(tint, Vector4f(0, 0, 1, 1), 0);
    list->Call(&blue);
    client.GetCommandWriter().Submit();
    GfxCommandReader reader(client.GetCommandStream());
    std::vector<std::vector<float>> sent;
    for (int call = 0; call < 2; ++call)
    {
        EXPECT_EQ(reader.ReadCommand(), kGfxCmd_CallDisplayList);
        EXPECT_EQ(reader.ReadAligned<const void*>(), list);
        // The list has one vector patch, so 16 bytes of values follow the pointer. They are
        // gathered anew per call: EndRecording sent those of red, the explicit call those of blue.
        const auto value = reader.ReadValue<std::array<float, 4>>();
        sent.emplace_back(value.begin(), value.end());
    }
    EXPECT_EQ(sent, (std::vector<std::vector<float>>{{1, 0, 0, 1}, {0, 0, 1, 1}}));
    ReleaseEveryReference(list);
}
// --- Replay checks ---------------------------------------------------------------------

class TargetKeepingDevice final : public RecordingGfxDevice
{
public:
    void SetRenderTargets(const RenderTargetSetup& setup) override
    {
        m_Color = setup.m_Color[0];
        m_Depth = setup.m_Depth;
        RecordingGfxDevice::SetRenderTargets(setup);
    }
    RenderSurfaceHandle m_Color = nullptr;
    RenderSurfaceHandle m_Depth = nullptr;
};

TEST(GfxDeviceWorkerReplay, TargetsWithoutColourOrDepthAreTheRealBackBuffer)
{
    TargetKeepingDevice* device = NUVRA_NEW(TargetKeepingDevice, kMemGfxDevice)();
    // Declared before the setup, so they are destroyed after it and the device's back buffer
    // pointers stay valid while the worker runs.
    RenderSurfaceBase color{};
    color.m_Width = 64;
    color.m_Height = 32;
    RenderSurfaceBase depth = color;
    device->SetBackBufferSurfaces(&color, &depth);
    ThreadedSetup setup(true, GfxDeviceClient::kMainRingSize, device);
    GfxCommandWriter& writer = setup.m_Client.GetCommandWriter();
    // Written straight to the command stream, so the null surfaces reach the worker as they are
    // and the replay has to put the back buffer in their place.
    writer.WriteCommand(kGfxCmd_SetRenderTargets);
    writer.WriteAligned(RenderTargetSetup{});
    setup.Flush();
    // Checked first because the comparison below would also hold if both sides were null.
    EXPECT_NE(device->m_Color, nullptr);
    EXPECT_EQ(device->m_Color, device->GetBackBufferColorSurface());
    EXPECT_EQ(device->m_Depth, device->GetBackBufferDepthSurface());
}

class PixelKeepingDevice final : public RecordingGfxDevice
{
public:
    void UploadTexture2D(TextureID, TextureDimension, const uint8_t* data, size_t size, int32_t, int32_t, int32_t,
                         int32_t, uint32_t, int32_t) override
    {
        // Copies the bytes instead of keeping the pointer, so the comparison after the Flush
        // doesn't depend on how long the replay's memory lives.
        m_Uploads.emplace_back(data, data + size);
    }
    std::vector<std::vector<uint8_t>> m_Uploads;
};

// Half the ring travels whole in the ring; one byte more goes in pieces.
// Either way the bytes arrive as they were.
TEST(GfxDeviceWorkerReplay, APayloadOfHalfTheRingTravelsWholeAndOneByteMoreIsStreamed)
{
    constexpr int kRing = 65536;
    PixelKeepingDevice* device = NUVRA_NEW(PixelKeepingDevice, kMemGfxDevice)();
    ThreadedSetup setup(true, kRing, device);
    GfxCommandWriter& writer = setup.m_Client.GetCommandWriter();
    // The limit includes its end: 32768 bytes still go whole and 32769 are streamed.
    EXPECT_FALSE(writer.WouldStream(kRing / 2));
    EXPECT_TRUE(writer.WouldStream(kRing / 2 + 1));
    std::vector<std::vector<uint8_t>> sent;
    for (size_t size : {size_t{kRing / 2}, size_t{kRing / 2 + 1}})
    {
        sent.push_back(Pattern(size));
        // Width and height stay the same for both sizes, as the recording device takes the length
        // from size alone.
        setup.m_Client.UploadTexture2D(3, kTexDim2D, sent.back().data(), size, 64, 64, 4, 1, 3, 0);
    }
    setup.Flush();
    EXPECT_EQ(device->m_Uploads, sent);
}
} // namespace
} // namespace Nuvra
