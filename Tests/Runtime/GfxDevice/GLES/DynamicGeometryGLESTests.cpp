// Geometry made every frame on the OpenGL ES device under Mesa: the chunked
// dynamic vertex buffer, immediate mode and dynamic batching, checked
// through the device's statistics and the pixels read back.

#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr RGBA8 kBlack{0, 0, 0, 255};
constexpr RGBA8 kWhite{255, 255, 255, 255};
// Bits 0 and 2, matching the indices in m_Channels that the layouts below fill in.
constexpr uint32_t kPositionColor = 0x5; // position and colour channels

// 16 bytes with the colour at offset 12. The layouts in these tests repeat these numbers by hand,
// so a change here must be made there too.
struct PositionColorVertex
{
    float x, y, z;
    uint8_t r, g, b, a;
};
} // namespace

// The suite draws through Mesa, so its name ends in "Render": the sanitizer
// runs take its cases without the leak check Mesa's driver cannot pass.
class DynamicGeometryRender : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        // API code 3 gives an ES 3 device, which is level 2; the program below is made for that
        // level.
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        // Get() is null if start-up made a device client; the tests need the OpenGL ES device
        // itself for its statistics and its dynamic buffer.
        ASSERT_NE(m_Device->Get(), nullptr);
        GfxDeviceGLES& device = Device();
        // With all three matrices at identity, vertex positions are clip coordinates, and a shape
        // from -1 to 1 covers the whole back buffer.
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetProjectionMatrix(identity);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
        device.SetRasterState(device.CreateRasterState(GfxRasterState{0, 0, 0.0f}));
        m_Sheet = std::make_unique<ShaderPropertySheet>(kMemShader);
        m_Program = CreateTestProgram(device, ProgramTypeForLevel(2), VertexColorProgramText(2));
        ASSERT_NE(m_Program->program, nullptr);
        ApplyProgram(device, *m_Program, *m_Sheet);
        // Anything the test does not draw stays black. The statistics are reset after the clear,
        // so each test counts from zero.
        device.Clear(kGfxClearAll, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        device.ResetFrameStats();
    }
    void TearDown() override
    {
        // The program goes before the device that owns its GL objects, and the device before the
        // context, which is a member and outlives TearDown.
        m_Program.reset();
        m_Device.reset();
    }

    GfxDeviceGLES& Device() { return *m_Device->Get(); }
    // Returns a reference to the device's own counters, so each call shows the state after the
    // latest draw.
    const GfxDeviceStats::DrawCounters& Draws() { return Device().GetFrameStats().GetDrawCounters(); }

    // Reads the back buffer and compares it with the colour expected at each pixel; share is the
    // fraction of pixels that may differ, none by default. The image is written out before the
    // comparison, so there is also one to look at when the test fails.
    testing::AssertionResult Shows(const std::function<RGBA8(int32_t, int32_t)>& expected, double share = 0.0)
    {
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        EXPECT_TRUE(WriteRenderPNG(pixels, kDeviceTestSize, kDeviceTestSize));
        return ComparePixels(pixels, kDeviceTestSize, kDeviceTestSize, expected, 2, share);
    }

    GLESRenderContext m_Context{kDeviceTestSize, kDeviceTestSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    std::unique_ptr<ShaderPropertySheet> m_Sheet;
    std::unique_ptr<TestProgram> m_Program;
};

// --- The dynamic vertex buffer ------------------------------------------------

TEST(GenericDynamicVBOSizes, NewBufferSizeByMode)
{
    struct Case
    {
        int32_t mode;
        uint32_t current, needed, expected;
    };
    // Mode 1 returns the request itself, even when the current buffer is larger. Mode 2 keeps a
    // buffer that is large enough and otherwise rounds the request up to a power of two: 5000
    // stays in 8192, while 130 does not fit in 100 and becomes 256.
    const Case cases[] = {
        {2, 0, 0x400000, 0x400000}, // 70,000 bytes under a 4 MiB minimum
        {1, 0, 70000, 70000},       // exactly the request
        {1, 90000, 70000, 70000},   // shrinks too: the size must match
        {2, 8192, 5000, 8192},      // large enough stays
        {2, 100, 130, 256},         // grows to a power of two
    };
    for (const Case& c : cases)
        EXPECT_EQ(GenericDynamicVBO::ComputeNewBufferSize(c.mode, c.current, c.needed), c.expected)
            << "mode " << c.mode << " from " << c.current << " for " << c.needed;
}

TEST_F(DynamicGeometryRender, ChunkIDsHoldForOneFrame)
{
    DynamicVBO& vbo = Device().GetDynamicVBO();
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(vbo.GetChunk(16, 4, 0, kPrimitiveTriangles, handle));
    vbo.ReleaseChunk(handle, 4, 0);
    const int32_t first = handle.m_ChunkID;
    // Asking again with a handle that is still valid in this frame keeps its ID instead of using
    // up a new one.
    ASSERT_TRUE(vbo.GetChunk(16, 4, 0, kPrimitiveTriangles, handle));
    vbo.ReleaseChunk(handle, 4, 0);
    EXPECT_EQ(handle.m_ChunkID, first);

    // Starts a new frame, which ends the validity of every handle from the old one.
    DynamicVBOFrameTick();
    Device().BeginDynamicVBOFrame(1);
    DynamicVBOChunkHandle other;
    // Another handle goes first so that the new frame's first ID is taken when the old handle is
    // tested. If validity rested on the ID alone, the old handle could pass for this chunk.
    ASSERT_TRUE(vbo.GetChunk(16, 4, 0, kPrimitiveTriangles, other)); // takes ID 0 of the new frame
    vbo.ReleaseChunk(other, 4, 0);
    EXPECT_FALSE(vbo.IsHandleValid(handle));
    ASSERT_TRUE(vbo.GetChunk(16, 4, 0, kPrimitiveTriangles, handle));
    vbo.ReleaseChunk(handle, 4, 0);
    // The outdated handle was given a new ID, not its old number, which could have belonged to the
    // other chunk.
    EXPECT_NE(handle.m_ChunkID, other.m_ChunkID);
    EXPECT_TRUE(vbo.IsHandleValid(handle));
}

TEST_F(DynamicGeometryRender, SubAllocationAlignsChunksToTheirStrideAndMovesOnWhenFull)
{
    // A buffer object of the test's own with 256 bytes for vertices, small enough to fill by hand.
    // The device's own dynamic buffer is not touched.
    GenericDynamicVBO vbo(Device(), kDynamicVBOModeSubAllocate, 256, 0);
    DynamicVBOChunkHandle a, b, c;
    ASSERT_TRUE(vbo.GetChunk(10, 9, 0, kPrimitiveTriangles, a)); // bytes 0..90
    vbo.ReleaseChunk(a, 9, 0);
    // The first free byte is 90, and the next multiple of the stride 24 is 96. Starting there
    // makes the offset a whole number of vertices, 96 / 24 = 4. The chunk ends at 96 + 4 * 24 =
    // 192.
    ASSERT_TRUE(vbo.GetChunk(24, 4, 0, kPrimitiveTriangles, b));
    vbo.ReleaseChunk(b, 4, 0);
    EXPECT_EQ(vbo.GetChunkInfo(b, false)->m_VertexByteOffset, 96u);
    EXPECT_EQ(vbo.GetCurrentVertexBufferIndex(), 0);

    // 192 + 64 fills the 256 bytes exactly: the chunk goes to a new buffer.
    ASSERT_TRUE(vbo.GetChunk(16, 4, 0, kPrimitiveTriangles, c));
    vbo.ReleaseChunk(c, 4, 0);
    // 192 is already a multiple of 16, so alignment adds nothing; a chunk has to end before the
    // buffer does, and reaching its last byte counts as full.
    EXPECT_EQ(vbo.GetCurrentVertexBufferIndex(), 1);
    EXPECT_EQ(vbo.GetChunkInfo(c, false)->m_VertexByteOffset, 0u);
    EXPECT_NE(vbo.GetChunkInfo(c, false)->m_VertexBuffer, vbo.GetChunkInfo(b, false)->m_VertexBuffer);
}

TEST_F(DynamicGeometryRender, EmulatedQuadsDrawAsTwoTrianglesEach)
{
    DynamicVBO& vbo = Device().GetDynamicVBO();
    DynamicVBOChunkHandle handle;
    // The caller asks for 8 vertices and no indices. The buffer supplies the indices for quads
    // itself, six for every four vertices.
    ASSERT_TRUE(vbo.GetChunk(sizeof(PositionColorVertex), 8, 0, kPrimitiveQuads, handle));
    // Two quads side by side, corners in order around each.
    const PositionColorVertex vertices[8] = {
        {-1, -1, 0, 255, 255, 255, 255}, {0, -1, 0, 255, 255, 255, 255}, {0, 1, 0, 255, 255, 255, 255},
        {-1, 1, 0, 255, 255, 255, 255},  {0, -1, 0, 255, 255, 255, 255}, {1, -1, 0, 255, 255, 255, 255},
        {1, 1, 0, 255, 255, 255, 255},   {0, 1, 0, 255, 255, 255, 255}};
    // The vertex memory is open for writing between GetChunk and ReleaseChunk, so it has to be
    // filled before the release.
    std::memcpy(handle.m_VertexMemory, vertices, sizeof(vertices));
    vbo.ReleaseChunk(handle, 8, 0);
    const DynamicVBOChunk* chunk = vbo.GetChunkInfo(handle, false);
    ASSERT_NE(chunk, nullptr);
    // Two quads give 2 * 6 = 12 indices. The chunk's mode is now triangles, since OpenGL ES has no
    // quad primitive.
    EXPECT_EQ(chunk->m_IndexCount, 12u);
    EXPECT_EQ(chunk->m_RenderMode, kPrimitiveTriangles);
    EXPECT_TRUE(chunk->m_HasIndices);

    VertexChannelsLayout layout{};
    layout.m_Channels[0] = ChannelInfo{0, 0, 0, 3};
    layout.m_Channels[2] = ChannelInfo{0, 12, 2, 4};
    vbo.DrawChunk(handle, Device().GetVertexDeclaration(layout), kPositionColor, nullptr, 0);
    EXPECT_EQ(Draws().m_DrawCalls, 1);
    EXPECT_EQ(Draws().m_Triangles, 4);
    // Indices 0,1,2,0,2,3 and 4,5,6,4,6,7 cover both quads without a gap.
    EXPECT_TRUE(Shows([](int32_t, int32_t) { return kWhite; }));
}

TEST_F(DynamicGeometryRender, ChunkReleasedWithoutItsIndicesDrawsNothing)
{
    DynamicVBO& vbo = Device().GetDynamicVBO();
    DynamicVBOChunkHandle handle;
    // Reserves six indices, but the release below reports none written. DrawChunk then has to
    // leave the chunk out rather than draw with whatever the index memory holds.
    ASSERT_TRUE(vbo.GetChunk(sizeof(PositionColorVertex), 4, 6, kPrimitiveTriangles, handle));
    std::memset(handle.m_VertexMemory, 0, 4 * sizeof(PositionColorVertex));
    vbo.ReleaseChunk(handle, 4, 0);
    VertexChannelsLayout layout{};
    layout.m_Channels[0] = ChannelInfo{0, 0, 0, 3};
    vbo.DrawChunk(handle, Device().GetVertexDeclaration(layout), 1, nullptr, 0);
    EXPECT_EQ(Draws().m_DrawCalls, 0);
}

TEST_F(DynamicGeometryRender, ReleaseNeverCountsMoreThanWasReserved)
{
    DynamicVBO& vbo = Device().GetDynamicVBO();
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(vbo.GetChunk(16, 4, 6, kPrimitiveTriangles, handle));
    // The counts given at release are limited to those reserved, 400 to 4 and 600 to 6, so that a
    // later draw cannot read beyond the chunk.
    vbo.ReleaseChunk(handle, 400, 600);
    EXPECT_EQ(vbo.GetChunkInfo(handle, false)->m_VertexCount, 4u);
    EXPECT_EQ(vbo.GetChunkInfo(handle, false)->m_IndexCount, 6u);
}

// --- Geometry jobs --------------------------------------------------------------

namespace
{
// Writes a triangle covering the left or right half: job data 0 or 1.
void HalfScreenJob(const GeometryJobOutput& output, void* jobData)
{
    const bool right = *static_cast<const int*>(jobData) != 0;
    const float x0 = right ? 0.0f : -1.0f;
    const float x1 = right ? 1.0f : 0.0f;
    // The job fills its own block only: four corners of a quad and two triangles. m_VertexMemory
    // already points at the start of this job's vertices.
    auto* vertices = static_cast<PositionColorVertex*>(output.m_VertexMemory);
    vertices[0] = {x0, -1, 0, 255, 255, 255, 255};
    vertices[1] = {x1, -1, 0, 255, 255, 255, 255};
    vertices[2] = {x1, 1, 0, 255, 255, 255, 255};
    vertices[3] = {x0, 1, 0, 255, 255, 255, 255};
    auto* indices = static_cast<uint16_t*>(output.m_IndexMemory);
    // Indices count from the start of the shared chunk, not from the job's own block. The left job
    // has vertices 0 to 3, so the right one starts at 4 and writes 4, 5, 6, 4, 6, 7.
    const uint16_t base = right ? 4 : 0;
    const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                              base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
    std::memcpy(indices, quad, sizeof(quad));
}

void NoteNullOutput(const GeometryJobOutput& output, void* jobData)
{
    *static_cast<bool*>(jobData) = output.m_VertexMemory == nullptr && output.m_IndexMemory == nullptr;
}
} // namespace

TEST_F(DynamicGeometryRender, DynamicBufferJobsShareOneChunkAtTheirStrides)
{
    // Strides 12 and 16: a chunk of stride 48, the second block at 48.
    GeometryJobOutput outputs[2];
    GeometryJobData jobs[2];
    // The chunk's stride is the least common multiple of 12 and 16, so an offset that is a
    // multiple of 48 is a whole number of vertices for both. The first block needs 3 * 12 = 36
    // bytes and is rounded up to 48; the second adds 2 * 16 = 32, for 80 in all.
    const uint32_t strides[2] = {12, 16};
    const uint32_t counts[2] = {3, 2};
    bool ran[2] = {false, false};
    for (int i = 0; i < 2; ++i)
    {
        // Each job gets a fence of its own before scheduling; the same fence is later used to end
        // it.
        jobs[i].m_Fence = Device().AllocateGeometryJobFence();
        jobs[i].m_Output = &outputs[i];
        jobs[i].m_JobData = &ran[i];
        jobs[i].m_VertexStride = strides[i];
        jobs[i].m_VertexCount = counts[i];
    }
    DynamicVBOChunkHandle chunk;
    Device().ScheduleDynamicVBOGeometryJob([](const GeometryJobOutput&, void* data) { *static_cast<bool*>(data) = true; },
                                           jobs, 2, kPrimitiveTriangles, chunk);
    DynamicVBO& vbo = Device().GetDynamicVBO();
    const DynamicVBOChunk* record = vbo.GetChunkInfo(chunk, false);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_Stride, 48u);
    // 80 / 48 is rounded up, so the last, partly filled vertex is counted.
    EXPECT_EQ(record->m_VertexCount, 2u); // 80 bytes in 48-byte vertices
    // The output pointers are set by the scheduling call itself, which is why they can be checked
    // before either job has been ended.
    EXPECT_EQ(static_cast<uint8_t*>(outputs[0].m_VertexMemory), static_cast<uint8_t*>(chunk.m_VertexMemory));
    EXPECT_EQ(static_cast<uint8_t*>(outputs[1].m_VertexMemory), static_cast<uint8_t*>(chunk.m_VertexMemory) + 48);
    EXPECT_EQ(outputs[1].m_VertexSize, 32u);
    // The fences are ended in the opposite order to show that the order does not matter. The flags
    // are read only after both have ended.
    Device().EndGeometryJob(jobs[1].m_Fence);
    Device().EndGeometryJob(jobs[0].m_Fence);
    EXPECT_TRUE(ran[0] && ran[1]);
    EXPECT_FALSE(Device().IsGeometryJobPending(jobs[0].m_Fence));
}

TEST_F(DynamicGeometryRender, JobsFillTheChunkThatIsDrawnAfterTheirEnd)
{
    // Outputs, job records and job data are passed by pointer, so they must live until the jobs
    // have been ended. The third of each is for the job without buffers.
    GeometryJobOutput outputs[3];
    GeometryJobData jobs[3];
    int sides[2] = {0, 1};
    for (int i = 0; i < 2; ++i)
    {
        jobs[i].m_Fence = Device().AllocateGeometryJobFence();
        jobs[i].m_Output = &outputs[i];
        jobs[i].m_JobData = &sides[i];
        jobs[i].m_VertexStride = sizeof(PositionColorVertex);
        jobs[i].m_VertexCount = 4;
        jobs[i].m_IndexCount = 6;
    }
    DynamicVBOChunkHandle chunk;
    Device().ScheduleDynamicVBOGeometryJob(&HalfScreenJob, jobs, 2, kPrimitiveTriangles, chunk);
    Device().EndGeometryJob(jobs[0].m_Fence); // releases the chunk once
    Device().EndGeometryJob(jobs[0].m_Fence); // not pending any more: ignored
    Device().EndGeometryJob(jobs[1].m_Fence);
    VertexChannelsLayout layout{};
    layout.m_Channels[0] = ChannelInfo{0, 0, 0, 3};
    layout.m_Channels[2] = ChannelInfo{0, 12, 2, 4};
    // Drawn only after both fences have ended: by then both halves are written and the chunk has
    // been released.
    Device().GetDynamicVBO().DrawChunk(chunk, Device().GetVertexDeclaration(layout), kPositionColor, nullptr, 0);
    EXPECT_EQ(Draws().m_Triangles, 4);
    EXPECT_TRUE(Shows([](int32_t, int32_t) { return kWhite; }));

    // A job without buffers gets null pointers and still runs.
    bool nullOutput = false;
    jobs[2].m_Fence = Device().AllocateGeometryJobFence();
    jobs[2].m_Output = &outputs[2];
    jobs[2].m_JobData = &nullOutput;
    // Takes the path without a dynamic chunk. Stride and counts are left unset, so there is
    // nothing to map.
    Device().ScheduleGeometryJobs(&NoteNullOutput, &jobs[2], 1);
    Device().EndGeometryJob(jobs[2].m_Fence);
    EXPECT_TRUE(nullOutput);
}

// --- Immediate mode -------------------------------------------------------------

TEST_F(DynamicGeometryRender, LongPrimitivesDrawInBatchesOf768)
{
    struct Case
    {
        int32_t mode;
        int32_t vertices;
        int32_t draws;
        int32_t triangles;
    };
    // 768 is divisible by 3 and by 4, so a full batch does not split a triangle or a quad. 999
    // vertices make 768 / 3 = 256 triangles and 231 / 3 = 77. The strip's first batch gives 768 -
    // 2 = 766; the second has the remaining 232 vertices plus 2 repeated ones, which gives 232
    // more, and the sum is 998 as for an unbroken strip.
    const Case cases[] = {
        {kPrimitiveTriangles, 999, 2, 256 + 77},
        // The second batch starts with the first one's last two vertices.
        {kPrimitiveTriangleStrip, 1000, 2, 766 + 232},
        {kPrimitiveQuads, 8, 1, 4},
    };
    for (const Case& c : cases)
    {
        // The counters add up over a frame, so each case clears them first.
        Device().ResetFrameStats();
        Device().ImmediateBegin(c.mode, &kPositionColor);
        // Only the number of vertices matters here; the positions just go around the corners of a
        // unit square.
        for (int32_t i = 0; i < c.vertices; ++i)
            Device().ImmediateVertex(static_cast<float>(i % 2), static_cast<float>((i / 2) % 2), 0);
        Device().ImmediateEnd();
        EXPECT_EQ(Draws().m_DrawCalls, c.draws) << "mode " << c.mode;
        EXPECT_EQ(Draws().m_Triangles, c.triangles) << "mode " << c.mode;
    }
}

TEST_F(DynamicGeometryRender, StripAcrossBatchesLeavesNoGap)
{
    // A strip of 1,000 vertices that only has area around the batch joint
    // (vertices 760 to 769, columns 0.5 wide): the rest of it lies flat
    // on the left and right edges. A lost joint leaves the right quarter
    // dark.
    Device().ImmediateBegin(kPrimitiveTriangleStrip, &kPositionColor);
    for (int32_t i = 0; i < 1000; ++i)
    {
        // Integer division puts two vertices, one below and one above, in each column. Vertex 760
        // gives x = -1, 764 gives 0, 766 gives 0.5 and 768 gives 1. The column from 0.5 to 1
        // therefore needs vertices 766 and 767 of the first batch together with 768 and 769 of the
        // second.
        const float x = std::clamp(-1.0f + 0.5f * static_cast<float>(i / 2 - 380), -1.0f, 1.0f);
        Device().ImmediateVertex(x, i % 2 == 0 ? -1.0f : 1.0f, 0);
    }
    Device().ImmediateEnd();
    EXPECT_TRUE(Shows([](int32_t, int32_t) { return kWhite; }));
}

TEST_F(DynamicGeometryRender, IgnoredImmediateCalls)
{
    ImmediateMode& immediate = Device().GetImmediateMode();
    // A copy, not a reference, so that the comparison below can detect a change in the current
    // vertex.
    const ImmediateVertexData before = immediate.GetCurrentVertex();
    // Texture units 5 and -1 are out of range. The call must drop them, as writing by index would
    // land outside the texture coordinates.
    Device().ImmediateTexCoord(5, 7, 8, 9);
    Device().ImmediateTexCoord(-1, 7, 8, 9);
    EXPECT_EQ(std::memcmp(&before, &immediate.GetCurrentVertex(), sizeof(before)), 0);

    Device().ImmediateVertex(0, 0, 0); // no primitive is open
    Device().ImmediateEnd();
    EXPECT_EQ(Draws().m_DrawCalls, 0);
    EXPECT_FALSE(immediate.IsOpen());

    Device().ImmediateTexCoord(3, 7, 8, 9);
    // The first argument is the unit and the other three are its coordinates, so 9 is the third
    // component of unit 3.
    EXPECT_EQ(immediate.GetCurrentVertex().m_TexCoords[3][2], 9.0f);
}

TEST_F(DynamicGeometryRender, TrianglesWithColours)
{
    Device().ImmediateBegin(kPrimitiveTriangles, &kPositionColor);
    // The colour is part of the current vertex state and applies to every vertex that follows
    // until it is changed, here to three vertices at a time.
    Device().ImmediateColor(1, 0, 0, 1);
    Device().ImmediateVertex(-1, -1, 0);
    Device().ImmediateVertex(1, -1, 0);
    Device().ImmediateVertex(1, 1, 0);
    Device().ImmediateColor(0, 0, 1, 1);
    Device().ImmediateVertex(-1, -1, 0);
    Device().ImmediateVertex(1, 1, 0);
    Device().ImmediateVertex(-1, 1, 0);
    Device().ImmediateEnd();
    // The two triangles meet on the diagonal, where a pixel may take either colour. That is 32 of
    // 1024 pixels, about 3 percent, which the allowance of 7 percent covers.
    EXPECT_TRUE(Shows(
        [](int32_t x, int32_t y) { return x > y ? RGBA8{255, 0, 0, 255} : RGBA8{0, 0, 255, 255}; }, 0.07));
}

TEST_F(DynamicGeometryRender, CubeAndSphereShapes)
{
    // The last argument is half the cube's edge: centred at x = -0.5 it covers -0.75 to -0.25. Six
    // faces make 12 triangles.
    Device().ImmediateShape(kImmediateShapeCube, -0.5f, 0, 0, 0.25f);
    EXPECT_EQ(Draws().m_Triangles, 12);
    Device().ImmediateShape(kImmediateShapeSphere, 0.5f, 0, 0, 0.25f);
    EXPECT_EQ(Draws().m_Triangles, 12 + 36);
    EXPECT_TRUE(Shows(
        [](int32_t x, int32_t y) {
            // Converts a pixel's centre to clip space; pixel 0 gives 0.5 / 32 * 2 - 1, about
            // -0.97.
            const float u = (x + 0.5f) / kDeviceTestSize * 2.0f - 1.0f;
            const float v = (y + 0.5f) / kDeviceTestSize * 2.0f - 1.0f;
            if (u > -0.75f && u < -0.25f && v > -0.25f && v < 0.25f)
                return kWhite;
            // Inside the sphere's inner radius (its faces lie between the
            // inner and the vertex radius, about 0.315 here).
            const float du = u - 0.5f;
            if (du * du + v * v < 0.2f * 0.2f)
                return kWhite;
            // Black is expected only where both shapes are clearly out of reach, beyond the
            // sphere's vertices and away from the cube with a small margin.
            if (du * du + v * v > 0.33f * 0.33f && (u > -0.1f || u < -0.8f || v > 0.3f || v < -0.3f))
                return kBlack;
            // Grey matches neither white nor black, so all these undecided pixels count as
            // different, and the allowance of 12 percent has to take them in.
            return RGBA8{128, 128, 128, 255}; // edges: either
        },
        0.12));

    LogCapture log;
    Device().ImmediateShape(7, 0, 0, 0, 1);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Unknown ImmediateShape");
}

// --- Dynamic batching -----------------------------------------------------------

TEST(DynamicBatchIndices, StripsAreJoinedAndRebased)
{
    uint16_t out[16] = {};
    const uint16_t first[4] = {0, 1, 2, 3};
    const uint16_t second[4] = {10, 11, 12, 13}; // vertices 10.. of their mesh
    // Each index has its mesh's first vertex subtracted and its place in the batch added, so the
    // second strip's 10 becomes 10 - 10 + 4 = 4. The return value is the number of indices
    // written, which tells where to append next.
    uint32_t n = AppendRebasedIndices(out, first, 4, 0, 0, true);
    n += AppendRebasedIndices(out + n, second, 4, 10, 4, true);
    ASSERT_EQ(n, 10u);
    // The strips are joined by repeating the last index of one and the first of the next, 3 and 4.
    // The triangles around the joint then have two equal corners and draw nothing.
    const uint16_t expected[10] = {0, 1, 2, 3, 3, 4, 4, 5, 6, 7};
    EXPECT_EQ(std::memcmp(out, expected, sizeof(expected)), 0);

    // An odd strip repeats its last index; a delta that wraps below zero
    // stays within each index.
    const uint16_t odd[3] = {300, 301, 302};
    // The 9 stands for the last index of an earlier strip; the function reads it from just before
    // the output position to make the joint.
    uint16_t tail[8] = {9};
    // Three indices become six: 9 and 5 for the joint, then 5, 6, 7, and 7 once more. The extra
    // index keeps the count even, so the next strip starts on an even position and keeps its
    // winding.
    EXPECT_EQ(AppendRebasedIndices(tail + 1, odd, 3, 300, 5, true), 6u);
    const uint16_t expectedTail[7] = {9, 9, 5, 5, 6, 7, 7};
    EXPECT_EQ(std::memcmp(tail, expectedTail, sizeof(expectedTail)), 0);
}

TEST_F(DynamicGeometryRender, QuadMeshesBatchIntoOneDrawUnderIdentity)
{
    ChannelInfo channels[kShaderChannelCount] = {};
    channels[0] = ChannelInfo{0, 0, 0, 3};
    channels[2] = ChannelInfo{0, 12, 2, 4};
    VertexChannelsLayout layout;
    // Packs the requested channels into one stream and returns its stride: 12 bytes of position
    // and 4 of colour, the same as PositionColorVertex.
    const uint32_t stride = BuildDynamicBatchLayout(channels, kPositionColor, layout);
    ASSERT_EQ(stride, 16u);
    // One unit quad, placed by each mesh's world matrix on the two halves.
    const PositionColorVertex quad[4] = {{0, 0, 0, 255, 255, 255, 255},
                                         {1, 0, 0, 255, 255, 255, 255},
                                         {1, 1, 0, 255, 255, 255, 255},
                                         {0, 1, 0, 255, 255, 255, 255}};
    const uint16_t indices[8] = {0, 1, 2, 3, 0, 1, 2, 3};
    DynamicBatchVertexSource source{reinterpret_cast<const uint8_t*>(quad), stride, channels};

    GfxDeviceGLES& device = Device();
    // Reserves room for 8 vertices and 16 indices. The index limit is in quad indices: the two
    // meshes bring 8 + 4 = 12, which fits, though they become 18 triangle indices.
    ASSERT_TRUE(device.BeginDynamicBatching(layout, kPositionColor, stride, device.GetVertexDeclaration(layout), 8,
                                            16, kPrimitiveQuads));
    // The matrix maps the unit quad by x - 1 and 2y - 1 to the left half of the screen. The meshes
    // differ only in such a matrix, so it has to be applied to the vertices as they are copied; a
    // single draw has just one world matrix.
    Matrix4x4f left;
    left.SetIdentity();
    left.Get(0, 0) = 1.0f; // x: [-1, 0]
    left.Get(1, 1) = 2.0f; // y: [-1, 1]
    left.Get(0, 3) = -1.0f;
    left.Get(1, 3) = -1.0f;
    Matrix4x4f right = left;
    right.Get(0, 3) = 0.0f;
    // The quad mesh has 8 indices (the same quad twice): 12 triangle indices.
    EXPECT_TRUE(device.DynamicBatchMesh(left, source, 0, 4, indices, 8, 0));
    EXPECT_TRUE(device.DynamicBatchMesh(right, source, 0, 4, indices, 4, 0));
    // The chunk holds 8 vertices: a third mesh does not fit and is refused.
    EXPECT_FALSE(device.DynamicBatchMesh(right, source, 0, 4, indices, 4, 0));
    // The whole batch is drawn here, in one call for both meshes.
    device.EndDynamicBatching(0);

    EXPECT_EQ(Draws().m_DrawCalls, 1);
    const GfxDeviceStats::BatchCounters& batch = device.GetFrameStats().GetDynamicBatching();
    EXPECT_EQ(batch.m_Batches, 1);
    // The refused mesh appears in none of the counters: two meshes, 8 vertices and 18 / 3 = 6
    // triangles.
    EXPECT_EQ(batch.m_BatchedDrawCalls, 2);
    EXPECT_EQ(batch.m_Primitives, 6); // 12 + 6 indices
    EXPECT_EQ(batch.m_Vertices, 8);
    EXPECT_TRUE(Shows([](int32_t, int32_t) { return kWhite; }));

    // Without a begin nothing changes, statistics included.
    const GfxDeviceStats::BatchCounters saved = batch;
    device.EndDynamicBatching(0);
    EXPECT_FALSE(device.DynamicBatchMesh(left, source, 0, 4, indices, 4, 0));
    EXPECT_EQ(device.GetFrameStats().GetDynamicBatching(), saved);
    EXPECT_EQ(Draws().m_DrawCalls, 1);
}
} // namespace Nuvra
