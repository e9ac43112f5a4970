// The OpenGL ES device's compute side on Mesa's OpenGL ES 3.1: storage
// buffers written by a dispatch and read back, append counters, compute
// uniforms, random-write slots, and draws whose arguments and positions
// live in compute buffers.

#include "Runtime/GfxDevice/ComputeBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Shaders/GpuProgramTypes.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Reduces the log to its texts in order, so a test can compare the whole list at once; an
// unexpected extra message then fails just like a missing one.
std::vector<std::string> Messages(const LogCapture& log)
{
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        messages.push_back(entry.m_Message);
    return messages;
}

// Each of 64 invocations writes (index + _Offset.x + _Offset.w) into
// slot index and counts itself on the counter at binding 0.
constexpr const char* kFillProgram = R"(#version 310 es
layout(local_size_x = 64) in;
layout(std430, binding = 0) buffer Output { float values[]; };
layout(binding = 0, offset = 0) uniform atomic_uint counter;
uniform vec4 _Offset;
void main()
{
    uint i = gl_GlobalInvocationID.x;
    values[i] = float(i) + _Offset.x + _Offset.w;
    atomicCounterIncrement(counter);
}
)";

// Points at the positions of a storage buffer; the vertex is gl_VertexID.
constexpr const char* kPointsProgram = R"(#version 310 es
#ifdef VERTEX
layout(std430, binding = 0) readonly buffer _Points { vec4 points[]; };
void main() { gl_Position = points[gl_VertexID]; gl_PointSize = 4.0; }
#endif
#ifdef FRAGMENT
layout(location = 0) out mediump vec4 o;
void main() { o = vec4(0.0, 1.0, 0.0, 1.0); }
#endif
)";
} // namespace

// Owns what a test creates, so a test that stops at a failed assertion still releases it. The
// device needs the context, so the context is declared first and, as a member, destroyed last.
class ComputeGLESRender : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
    }
    // The framework calls this even when SetUp failed. The lists are then empty, so Device() is
    // never reached without a device. Programs and buffers go first because destroying them needs
    // the device that the last line releases.
    void TearDown() override
    {
        // An entry can be null, because Compute stores whatever the device returned, including the
        // result of a failed build.
        for (void*& program : m_Compute)
            Device().DestroyComputeProgram(program);
        m_Programs.clear();
        for (ComputeBufferID id : m_Buffers)
            Device().DestroyComputeBuffer(id);
        m_Device.reset();
    }

    // Dereferences without a check; valid between the assertions in SetUp and the reset in
    // TearDown.
    GfxDeviceGLES& Device() { return *m_Device->Get(); }

    // Takes an id, creates the storage under it and records it for TearDown. The size in bytes is
    // count times stride, which is the number the error messages below report.
    ComputeBufferID Buffer(size_t count, size_t stride, uint32_t flags = 0)
    {
        const ComputeBufferID id = Device().AllocComputeBufferId();
        Device().CreateComputeBuffer(id, count, stride, flags);
        m_Buffers.push_back(id);
        return id;
    }
    // Returns null when the program does not build, so callers check the result. The text is
    // passed with its length, without the terminating zero.
    void* Compute(const std::string& text)
    {
        m_Compute.push_back(
            Device().CreateComputeProgram(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        return m_Compute.back();
    }

    GLESRenderContext m_Context{kDeviceTestSize, kDeviceTestSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    std::vector<ComputeBufferID> m_Buffers;
    std::vector<void*> m_Compute;
    std::vector<std::unique_ptr<TestProgram>> m_Programs;
};

// States what the rest of the suite relies on: without compute shaders and indirect draws at this
// level, the later tests would fail for reasons unrelated to what they check.
TEST_F(ComputeGLESRender, TheContextsOpenGLES31GivesComputeAtLevelThree)
{
    EXPECT_EQ(Device().GetAPILevel(), 3);
    EXPECT_TRUE(GetGraphicsCaps().hasComputeShaders);
    EXPECT_TRUE(GetGraphicsCaps().hasDrawIndirect);
    EXPECT_EQ(CheckGPURequirements(GetGraphicsCaps(), kGfxRendererOpenGLES3x), "");
}

TEST_F(ComputeGLESRender, DispatchWritesAStorageBufferAndCountsOnItsCounter)
{
    void* program = Compute(kFillProgram);
    ASSERT_NE(program, nullptr);
    // 64 floats match the shader's local size, so a single group fills the buffer exactly. The
    // append flag gives the buffer the counter that the shader increments and
    // CopyComputeBufferCount reads.
    const ComputeBufferID output = Buffer(64, 4, kComputeBufferAppend);
    const ComputeBufferID counts = Buffer(4, 4);

    // A float4 given 20 bytes: a warning, and the first four floats are set.
    GpuProgramParameters::ValueParameter offset{};
    // Describes the uniform by hand: one array element of 1 x 4 floats, so four floats are
    // expected. The location has to come from the linked program.
    offset.m_NameID = GetShaderPropertyId("_Offset");
    offset.m_Index = GLES_CALL(Device().GetApi(), glGetUniformLocation)(
        static_cast<ComputeProgramGLES*>(program)->program, "_Offset");
    offset.m_ArraySize = 1;
    offset.m_Type = kShaderParamFloat;
    offset.m_RowCount = 1;
    offset.m_ColCount = 4;
    // The shader adds x and w, so 100 + 0.5 shows that both the first and the last component
    // arrive. 9999 is the fifth float, which must be dropped.
    const float five[5] = {100.0f, 0.0f, 0.0f, 0.5f, 9999.0f};
    LogCapture log;
    Device().SetComputeUniform(program, &offset, five, sizeof(five));
    EXPECT_EQ(Messages(log), std::vector<std::string>{"ComputeShader: Trying to set uniform with 5 elements whereas "
                                                      "only 4 were expected. The excess data is being discarded."});
    // Too little data sets nothing (the 100.5 above stays).
    log.Clear();
    // 8 bytes are two floats, fewer than the four expected, so the call is refused as a whole
    // rather than setting x and y.
    Device().SetComputeUniform(program, &offset, five, 8);
    EXPECT_EQ(Messages(log), std::vector<std::string>{"ComputeShader: Trying to set uniform with 2 elements whereas "
                                                      "4 were expected. Could not set uniform."});

    // The fourth value asks for the counter to be reset. It is true here and false for the second
    // dispatch, which is why the count reaches 64 first and 128 later.
    const ComputeBufferBinding binding{output, 0, 0, true, true};
    Device().UpdateComputeResources(0, nullptr, 0, nullptr, 1, &binding);
    Device().DispatchComputeProgram(program, 1, 1, 1);

    std::array<float, 64> values{};
    Device().GetComputeBufferData(output, values.data(), sizeof(values));
    // Slot 0 should hold 100.5 and slot 63 should hold 163.5. The assertion stops at the first
    // wrong slot instead of printing up to 64 failures.
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_FLOAT_EQ(values[i], static_cast<float>(i) + 100.5f) << i;

    // The counter goes into the plain buffer at byte 8; the rest stays 0.
    Device().CopyComputeBufferCount(output, counts, 8);
    std::array<uint32_t, 4> copied{};
    Device().GetComputeBufferData(counts, copied.data(), sizeof(copied));
    EXPECT_EQ(copied, (std::array<uint32_t, 4>{0, 0, 64, 0}));

    // A second dispatch without a reset adds to the counter.
    const ComputeBufferBinding again{output, 0, 0, false, true};
    Device().UpdateComputeResources(0, nullptr, 0, nullptr, 1, &again);
    Device().DispatchComputeProgram(program, 1, 1, 1);
    // Written at byte 0 this time, so the 64 from the first copy is still at index 2 and the new
    // total of 64 + 64 appears at index 0.
    Device().CopyComputeBufferCount(output, counts, 0);
    Device().GetComputeBufferData(counts, copied.data(), sizeof(copied));
    EXPECT_EQ(copied, (std::array<uint32_t, 4>{128, 0, 64, 0}));
}

// Requests that do not fit are refused whole, never shortened, and each leaves one message. The
// comparisons of memory and buffer contents show that nothing was written on the way.
TEST_F(ComputeGLESRender, ReadsAndCountCopiesOutsideABufferLogAndTouchNothing)
{
    const ComputeBufferID plain = Buffer(4, 4);
    const ComputeBufferID append = Buffer(4, 4, kComputeBufferAppend);
    const uint32_t data[4] = {1, 2, 3, 4};
    Device().SetComputeBufferData(plain, data, sizeof(data));

    LogCapture log;
    std::array<uint32_t, 8> into{};
    // The 7s mark untouched memory: neither zeros nor any of the buffer's values except by a real
    // read.
    into.fill(7);
    Device().GetComputeBufferData(plain, into.data(), sizeof(into)); // 32 bytes from 16
    Device().GetComputeBufferData(999, into.data(), 4);              // no such buffer
    EXPECT_EQ(into, (std::array<uint32_t, 8>{7, 7, 7, 7, 7, 7, 7, 7}));
    // A counter takes four bytes, so 12 is the last offset that fits into 16 bytes.
    Device().CopyComputeBufferCount(append, plain, 16); // one past the end
    Device().CopyComputeBufferCount(plain, append, 0);  // the source has no counter
    EXPECT_EQ(Messages(log), (std::vector<std::string>{
                                 "ComputeBuffer.GetData: 32 bytes asked from a buffer of 16",
                                 "ComputeBuffer.GetData: buffer 999 has no storage",
                                 "ComputeBuffer.CopyCount: offset 16 is outside the destination's 16 bytes",
                                 "ComputeBuffer.CopyCount: a buffer has no storage or no counter",
                             }));
    // A read of exactly the buffer's size works and returns the original data, so the refused copy
    // did not alter the buffer. The upper four elements keep their 7s because just 16 bytes were
    // asked for.
    Device().GetComputeBufferData(plain, into.data(), 16);
    EXPECT_EQ(into, (std::array<uint32_t, 8>{1, 2, 3, 4, 7, 7, 7, 7}));
}

// The two failures are told apart by the log: the link failure leaves the one expected message,
// the compile failure adds none to it. The last program adds the group size to the second one's
// text and builds, so that missing line is what caused the failure.
TEST_F(ComputeGLESRender, ComputeProgramsThatDoNotBuildAreNull)
{
    LogCapture log;
    // Does not compile: the check prints the text; nothing is made.
    EXPECT_EQ(Compute("#version 310 es\nlayout(local_size_x = 1) in;\nvoid main() { undefined(); }\n"), nullptr);
    // Compiles, but a compute program without a group size does not link.
    EXPECT_EQ(Compute("#version 310 es\nvoid main() {}\n"), nullptr);
    EXPECT_EQ(Messages(log), std::vector<std::string>{"ERROR: Unable to link compute shader!"});
    EXPECT_NE(Compute("#version 310 es\nlayout(local_size_x = 1) in;\nvoid main() {}\n"), nullptr);
}

// Checks the bookkeeping of the slots alone. The texture ids 77 and 78 are plain numbers with no
// texture behind them, which works because nothing is drawn or dispatched here.
TEST_F(ComputeGLESRender, RandomWriteSlotsHoldAnImageOrABuffer)
{
    const ComputeBufferID buffer = Buffer(4, 4);
    EXPECT_FALSE(Device().HasRandomWriteTargets());
    Device().SetRandomWriteTargetTexture(1, 77);
    LogCapture log;
    // Valid indices run from 0 to 7, so 8 and -1 are the nearest ones outside. The loop below
    // confirms that 78 did not land in another slot.
    Device().SetRandomWriteTargetTexture(8, 78);
    Device().SetRandomWriteTargetBuffer(-1, buffer);
    EXPECT_EQ(Messages(log), (std::vector<std::string>{"Random write target index out of bounds",
                                                       "Random write target index out of bounds"}));
    EXPECT_EQ(Device().GetRandomWriteTexture(1), 77u);
    for (int32_t i : {0, 2, 3, 4, 5, 6, 7})
        EXPECT_EQ(Device().GetRandomWriteTexture(i), 0u) << i;

    // A buffer at the same index takes the slot from the image.
    Device().SetRandomWriteTargetBuffer(1, buffer);
    EXPECT_EQ(Device().GetRandomWriteTexture(1), 0u);
    EXPECT_EQ(Device().GetRandomWriteBuffer(1), buffer);
    EXPECT_TRUE(Device().HasRandomWriteTargets());
    Device().ClearRandomWriteTargets();
    EXPECT_FALSE(Device().HasRandomWriteTargets());
    // An empty slot reads as 0, for buffers as for textures.
    EXPECT_EQ(Device().GetRandomWriteBuffer(1), 0u);
}

TEST_F(ComputeGLESRender, IndirectDrawTakesArgumentsAndPositionsFromComputeBuffers)
{
    // Gives the pixels a known colour with no green in it, so the green test below can only be met
    // by the points.
    Device().Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    m_Programs.push_back(CreateTestProgram(Device(), kGpuProgramGLES31, kPointsProgram));
    ASSERT_NE(m_Programs.back()->program, nullptr);
    // Two positions of 16 bytes each, matching the shader's vec4 array.
    const ComputeBufferID positions = Buffer(2, 16);
    const float points[8] = {-0.5f, -0.5f, 0.0f, 1.0f, 0.5f, 0.5f, 0.0f, 1.0f};
    Device().SetComputeBufferData(positions, points, sizeof(points));
    const ComputeBufferID arguments = Buffer(4, 4);
    // The GL layout for an indirect array draw: 2 vertices, 1 instance, first vertex 0 and a last
    // word that must be 0.
    const uint32_t draw[4] = {2, 1, 0, 0};
    Device().SetComputeBufferData(arguments, draw, sizeof(draw));
    ShaderPropertySheet sheet(kMemShader);
    // The buffer is bound by property name, which has to match the block name _Points in the
    // shader.
    sheet.SetBuffer(GetShaderPropertyId("_Points"), positions);
    ApplyProgram(Device(), *m_Programs.back(), sheet);

    // Remembers the current count so the checks measure the difference this draw makes and not an
    // absolute number.
    const int32_t before = Device().GetFrameStats().GetDrawCounters().m_DrawCalls;
    DrawProceduralIndirect(kPrimitivePoints, arguments, 0);
    EXPECT_EQ(Device().GetFrameStats().GetDrawCounters().m_DrawCalls, before + 1);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    // Four bytes per pixel with green second: on a 32-pixel row, (8, 8) reads byte (8 * 32 + 8) *
    // 4 + 1 = 1057.
    const auto green = [&](int32_t x, int32_t y) {
        return pixels[static_cast<size_t>((y * kDeviceTestSize + x) * 4 + 1)] == 255;
    };
    // Clip -0.5 and 0.5 on 32 pixels: centres 8 and 24.
    EXPECT_TRUE(green(8, 8));
    EXPECT_TRUE(green(24, 24));
    EXPECT_FALSE(green(16, 16));
    // The points lie on one diagonal, so an image flipped vertically would light (8, 24) and fail
    // here.
    EXPECT_FALSE(green(8, 24));

    // Arguments that cannot be read draw nothing and count nothing.
    const ComputeBufferID tooSmall = Buffer(2, 4);
    LogCapture log;
    DrawProceduralIndirect(kPrimitivePoints, tooSmall, 0);
    DrawProceduralIndirect(kPrimitivePoints, arguments, 4);
    DrawProceduralIndirect(kPrimitivePoints, 12345, 0);
    EXPECT_EQ(Messages(log),
              (std::vector<std::string>{
                  "Graphics.DrawProceduralIndirect: arguments at offset 0 do not fit in the buffer's 8 bytes",
                  "Graphics.DrawProceduralIndirect: arguments at offset 4 do not fit in the buffer's 16 bytes",
                  "Graphics.DrawProceduralIndirect: the argument buffer has no storage",
              }));
    EXPECT_EQ(Device().GetFrameStats().GetDrawCounters().m_DrawCalls, before + 1);
}
} // namespace Nuvra
