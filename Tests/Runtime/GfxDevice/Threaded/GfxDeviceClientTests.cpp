/*
 * Checks a graphics device client from three sides. A detached client records its calls into a
 * ring that the test reads back itself, so arguments and padding can be compared field by field. A
 * client without threading hands its calls to a recording device, whose list must match that of
 * the same scripted frame run directly. The worker tests replay the stream, with or without a
 * thread of its own, and cover unknown ids, quitting, refused sizes, fences and ownership. What
 * was recorded has to be submitted, flushed or published by the command itself before its effect
 * can be examined.
 */
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/ComputeBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/Image.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tests/Runtime/GfxDevice/Threaded/ThreadedSetup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Sixteen consecutive values from `first`, so no two elements are equal and a transposed or
// shifted matrix shows up. Different starting values tell the matrices of one test apart.
Matrix4x4f Numbered(float first)
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = first + static_cast<float>(i);
    return m;
}

// Compares bits, without a tolerance. That suits these tests: a matrix is either copied through
// the stream or computed by the same multiplication on both sides.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.m_Data, b.m_Data, sizeof(a.m_Data)) == 0;
}

// A detached client that records everything into a ring of 1 MiB which the
// test reads back on its own thread.
class DetachedClient : public ::testing::Test
{
protected:
    // The ring of 1 MiB is far larger than what the tests of this fixture write, so they need not
    // think about the end of the ring. In the detached state a call that would need an answer
    // returns at once with a preset result, which lets one thread play both sides.
    DetachedClient() : m_Client(true, kGfxCreateThreaded | kGfxCreateClientOnly, 1 << 20)
    {
        m_Client.SetDetachedState();
    }
    // Bytes published so far.
    uint32_t Published() { return m_Client.GetCommandStream().GetWriterPosition(); }
    GfxDeviceClient m_Client;
};

// One row per command the client writes: the call, then what the stream
// must hold after the id. The reader must end exactly where the writer
// ended, so any size or padding that differs between the two shows.
struct RoundTrip
{
    // The test reads and compares this id itself, before m_Check is called.
    GfxCommand m_ID;
    std::function<void(GfxDeviceClient&)> m_Call;
    // Starts at the first field after the id and has to consume the rest of what m_Call wrote:
    // unchecked fields, padding, and further commands where the call records more than one.
    // Whatever it leaves over makes the comparison of reader and writer position fail.
    std::function<void(GfxCommandReader&)> m_Check;
};

// Compares the bytes of the value, so T needs no equality operator. Padding inside T would be
// compared too, which makes this fit for types made of plain fields without gaps, such as the four
// floats of a colour.
template <class T> void ExpectValue(GfxCommandReader& reader, const T& expected)
{
    const T value = reader.ReadValue<T>();
    EXPECT_EQ(std::memcmp(&value, &expected, sizeof(T)), 0);
}

// The address counts as well as the content: some rows expect this very pointer in the stream. The
// array therefore has to outlive the call that passes it, which an array at namespace scope does.
const uint8_t kBytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The rows depend on their order. One row creates a blend state, a buffer or a surface, later rows
// use it, and for the buffer and the surface a further row gives it back. A new row that needs
// such an object belongs between those two. Building the table calls nothing; the functions run
// only when a test invokes m_Call and m_Check.
std::vector<RoundTrip> RoundTrips()
{
    // Handles passed from one row to the next, and from m_Call to its m_Check. Being static, they
    // can be used by the lambdas without a capture, and they are read when a row runs, not when
    // the table is built, at which time they may still be null.
    static GfxBuffer* s_Buffer = nullptr;
    static DeviceBlendState* s_Blend = nullptr;
    static RenderSurfaceHandle s_Surface = nullptr;
    using R = GfxCommandReader;
    return {
        {kGfxCmd_InvalidateState, [](GfxDeviceClient& c) { c.InvalidateState(); }, [](R&) {}},
        {kGfxCmd_SetIntSetting, [](GfxDeviceClient& c) { c.SetIntSetting(7); },
         [](R& r) { EXPECT_EQ(r.ReadValue<int32_t>(), 7); }},
        {kGfxCmd_Clear, [](GfxDeviceClient& c) { c.Clear(3, ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f), 0.5f, 9); },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<uint32_t>(), 3u);
             ExpectValue(r, ColorRGBA(0.25f, 0.5f, 0.75f, 1.0f));
             EXPECT_EQ(r.ReadValue<float>(), 0.5f);
             EXPECT_EQ(r.ReadValue<int32_t>(), 9);
         }},
        {kGfxCmd_SetInvertCulling, [](GfxDeviceClient& c) { c.SetInvertCulling(true); },
         [](R& r) { EXPECT_EQ(r.ReadValue<int32_t>(), 1); }},
        {kGfxCmd_SetForceCullMode, [](GfxDeviceClient& c) { c.SetForceCullMode(2); },
         [](R& r) { EXPECT_EQ(r.ReadValue<int32_t>(), 2); }},
        {kGfxCmd_SetInvertProjection, [](GfxDeviceClient& c) { c.SetInvertProjection(true); },
         [](R& r) { EXPECT_EQ(r.ReadValue<int32_t>(), 1); }},
        {kGfxCmd_BlendBarrier, [](GfxDeviceClient& c) { c.BlendBarrier(); }, [](R&) {}},
        {kGfxCmd_CreateBlendState,
         [](GfxDeviceClient& c) {
             // A changed operation keeps this state from matching a precreated record. A state
             // that does match is answered without a command, and the row would then find no id to
             // read.
             GfxBlendState state;
             state.m_BlendOperation = 3;
             s_Blend = c.CreateBlendState(state);
         },
         [](R& r) { EXPECT_EQ(r.ReadAligned<const void*>(), s_Blend); }},
        {kGfxCmd_CreateDepthState, [](GfxDeviceClient& c) { c.CreateDepthState(GfxDepthState{true, 12}); },
         [](R& r) { EXPECT_NE(r.ReadAligned<const void*>(), nullptr); }},
        {kGfxCmd_CreateStencilState, [](GfxDeviceClient& c) { c.CreateStencilState(GfxStencilState{}); },
         [](R& r) { EXPECT_NE(r.ReadAligned<const void*>(), nullptr); }},
        {kGfxCmd_CreateRasterState, [](GfxDeviceClient& c) { c.CreateRasterState(GfxRasterState{1, 2, 0.0f}); },
         [](R& r) { EXPECT_NE(r.ReadAligned<const void*>(), nullptr); }},
        {kGfxCmd_SetBlendState, [](GfxDeviceClient& c) { c.SetBlendState(s_Blend); },
         [](R& r) { EXPECT_EQ(r.ReadAligned<const void*>(), s_Blend); }},
        {kGfxCmd_SetDepthState, [](GfxDeviceClient& c) { c.SetDepthState(c.GetPrecreatedDepthState(3)); },
         [](R& r) { EXPECT_NE(r.ReadAligned<const void*>(), nullptr); }},
        {kGfxCmd_SetStencilState, [](GfxDeviceClient& c) { c.SetStencilState(nullptr, 5); },
         [](R& r) {
             // A null state travels as a null pointer in the same 8-byte field, so the layout does
             // not depend on whether a state was given. The second argument follows directly.
             EXPECT_EQ(r.ReadAligned<const void*>(), nullptr);
             EXPECT_EQ(r.ReadValue<int32_t>(), 5);
         }},
        {kGfxCmd_SetRasterState, [](GfxDeviceClient& c) { c.SetRasterState(c.GetPrecreatedRasterState(1)); },
         [](R& r) { EXPECT_NE(r.ReadAligned<const void*>(), nullptr); }},
        {kGfxCmd_SetSRGBWrite, [](GfxDeviceClient& c) { c.SetSRGBWrite(true); },
         [](R& r) { EXPECT_EQ(r.ReadValue<int32_t>(), 1); }},
        {kGfxCmd_SetWorldMatrix, [](GfxDeviceClient& c) { c.SetWorldMatrix(Numbered(3.0f)); },
         [](R& r) { EXPECT_TRUE(SameMatrix(r.ReadValue<Matrix4x4f>(), Numbered(3.0f))); }},
        {kGfxCmd_SetViewMatrix, [](GfxDeviceClient& c) { c.SetViewMatrix(Numbered(4.0f)); },
         [](R& r) { EXPECT_TRUE(SameMatrix(r.ReadValue<Matrix4x4f>(), Numbered(4.0f))); }},
        {kGfxCmd_SetProjectionMatrix, [](GfxDeviceClient& c) { c.SetProjectionMatrix(Numbered(5.0f)); },
         [](R& r) { EXPECT_TRUE(SameMatrix(r.ReadValue<Matrix4x4f>(), Numbered(5.0f))); }},
        {kGfxCmd_SetLODFade, [](GfxDeviceClient& c) { c.SetLODFade(0.5f); },
         [](R& r) { EXPECT_EQ(r.ReadValue<float>(), 0.5f); }},
        {kGfxCmd_SetInvertedWinding, [](GfxDeviceClient& c) { c.SetInvertedWinding(true); },
         [](R& r) { EXPECT_TRUE(r.ReadValue<bool>()); }},
        {kGfxCmd_SetViewport, [](GfxDeviceClient& c) { c.SetViewport(RectInt{1, 2, 3, 4}); },
         [](R& r) { EXPECT_EQ(r.ReadValue<RectInt>(), (RectInt{1, 2, 3, 4})); }},
        {kGfxCmd_SetScissorRect, [](GfxDeviceClient& c) { c.SetScissorRect(RectInt{5, 6, 7, 8}); },
         [](R& r) { EXPECT_EQ(r.ReadValue<RectInt>(), (RectInt{5, 6, 7, 8})); }},
        {kGfxCmd_DisableScissor, [](GfxDeviceClient& c) { c.DisableScissor(); }, [](R&) {}},
        {kGfxCmd_SetTextures,
         [](GfxDeviceClient& c) {
             const GfxTextureBinding bindings[2] = {{0, 1, 11}, {1, 2, 12}};
             c.SetTextures(kShaderFragment, 2, bindings);
         },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<int32_t>(), kShaderFragment);
             EXPECT_EQ(r.ReadValue<int32_t>(), 2);
             // A braced list is evaluated from left to right, so element 0 is the binding written
             // first. Two reads match the count checked above; one too few or too many would leave
             // the reader out of step with the writer.
             const GfxTextureBinding second[2] = {r.ReadValue<GfxTextureBinding>(), r.ReadValue<GfxTextureBinding>()};
             EXPECT_EQ(second[0].m_TextureID, 11u);
             EXPECT_EQ(second[1].m_SamplerIndex, 2);
         }},
        {kGfxCmd_SetTextureParams,
         [](GfxDeviceClient& c) { c.SetTextureParams(4, kTexDim2D, 1, 2, 3, 0.25f, true, 6); },
         [](R& r) {
             const int32_t words[5] = {4, kTexDim2D, 1, 2, 3};
             for (int32_t word : words)
                 EXPECT_EQ(r.ReadValue<int32_t>(), word);
             EXPECT_EQ(r.ReadValue<float>(), 0.25f);
             // The bool is widened to a 32-bit word here, unlike the commands whose flag is read
             // as a bool.
             EXPECT_EQ(r.ReadValue<int32_t>(), 1);
             EXPECT_EQ(r.ReadValue<uint32_t>(), 6u);
             // A closing zero that matches none of the arguments given. It is part of the record
             // and has to be read for both positions to meet.
             EXPECT_EQ(r.ReadValue<uint32_t>(), 0u);
         }},
        {kGfxCmd_DestroySubProgram,
         [](GfxDeviceClient& c) { c.DestroySubProgram(reinterpret_cast<Vornish::SubProgram*>(0x1230)); },
         [](R& r) { EXPECT_EQ(r.ReadAligned<uint64_t>(), 0x1230u); }},
        {kGfxCmd_RegisterConstantBuffer, [](GfxDeviceClient& c) { c.RegisterConstantBuffer(17, 64); },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<int32_t>(), 17);
             EXPECT_EQ(r.ReadValue<int32_t>(), 64);
         }},
        {kGfxCmd_CreateVertexBuffer, [](GfxDeviceClient& c) { s_Buffer = c.CreateVertexBuffer(); },
         [](R& r) { EXPECT_EQ(r.ReadAligned<const void*>(), s_Buffer); }},
        {kGfxCmd_UpdateBuffer, [](GfxDeviceClient& c) { c.UpdateBuffer(s_Buffer, 2, 1, 12, kBytes, 1); },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<const void*>(), s_Buffer);
             EXPECT_EQ(r.ReadValue<int32_t>(), 2);
             EXPECT_EQ(r.ReadValue<int32_t>(), 1);
             // The size was passed as a plain 12 and travels as 64 bits. The pointer and the two
             // ints before it take 16 bytes, so it already lies on a multiple of 8 and needs no
             // aligned read. The same holds in other rows: once the start of a record is aligned,
             // its fields are read one after another.
             EXPECT_EQ(r.ReadValue<uint64_t>(), 12u);
             EXPECT_EQ(r.ReadValue<uint32_t>(), 1u);
             EXPECT_TRUE(r.ReadValue<bool>());
             std::vector<uint8_t> scratch;
             // Flag bit 0: the caller's own pointer travels.
             EXPECT_EQ(r.ReadBufferData(12, true, false, scratch), kBytes);
         }},
        {kGfxCmd_EndBufferWrite,
         [](GfxDeviceClient& c) {
             // Beginning a write records no command; it only hands out memory on the calling side.
             // The id expected first is therefore that of the end call. The offset 4 given here is
             // kept until then and travels together with the size 8 given at the end.
             uint8_t* staging = static_cast<uint8_t*>(c.BeginBufferWrite(s_Buffer, 4, 8));
             std::memcpy(staging, kBytes, 8);
             c.EndBufferWrite(s_Buffer, 8);
         },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<const void*>(), s_Buffer);
             EXPECT_EQ(r.ReadValue<uint64_t>(), 4u);
             EXPECT_EQ(r.ReadValue<uint64_t>(), 8u);
             std::vector<uint8_t> scratch;
             const void* data = r.ReadBufferData(8, false, false, scratch);
             ASSERT_NE(data, nullptr);
             EXPECT_EQ(std::memcmp(data, kBytes, 8), 0);
         }},
        {kGfxCmd_DrawBuffers,
         [](GfxDeviceClient& c) {
             const VertexStreamSource streams[1] = {{s_Buffer, 24}};
             DrawBuffersRange range;
             range.m_IndexCount = 36;
             c.DrawBuffers(nullptr, streams, 1, &range, 1, nullptr, 0x15);
         },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<const void*>(), nullptr);
             EXPECT_EQ(r.ReadValue<int32_t>(), 1);
             EXPECT_EQ(r.ReadValue<int32_t>(), 1);
             EXPECT_EQ(r.ReadValue<const void*>(), nullptr);
             EXPECT_EQ(r.ReadValue<uint32_t>(), 0x15u);
             // The fields above take 8 + 4 + 4 + 8 + 4 = 28 bytes. These nine words are the other
             // 36 of a 64-byte header and are skipped unchecked, so that the stream record comes
             // next and the range after it.
             for (int i = 0; i < 9; ++i)
                 r.ReadValue<uint32_t>();
             const VertexStreamSource stream = r.ReadAligned<VertexStreamSource>();
             EXPECT_EQ(stream.m_Buffer, s_Buffer);
             EXPECT_EQ(stream.m_Stride, 24u);
             EXPECT_EQ(r.ReadValue<DrawBuffersRange>().m_IndexCount, 36u);
         }},
        {kGfxCmd_DeleteBuffer,
         [](GfxDeviceClient& c) {
             // The last row that uses s_Buffer. Its check compares the address only and does not
             // look into the buffer.
             c.DeleteBuffer(s_Buffer);
         },
         [](R& r) { EXPECT_EQ(r.ReadAligned<const void*>(), s_Buffer); }},
        {kGfxCmd_AllocRenderSurface, [](GfxDeviceClient& c) { s_Surface = c.AllocRenderSurface(true); },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<const void*>(), s_Surface);
             EXPECT_TRUE(r.ReadValue<bool>());
         }},
        {kGfxCmd_CreateColorSurfacePlatform, [](GfxDeviceClient& c) { c.CreateColorSurfacePlatform(s_Surface, 4); },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<const void*>(), s_Surface);
             EXPECT_EQ(r.ReadValue<int32_t>(), 4);
         }},
        {kGfxCmd_SetRenderSurfaceParams, [](GfxDeviceClient& c) { c.SetRenderSurfaceParams(s_Surface, 1, 2); },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<const void*>(), s_Surface);
             EXPECT_EQ(r.ReadValue<int32_t>(), 1);
             EXPECT_EQ(r.ReadValue<int32_t>(), 2);
         }},
        {kGfxCmd_SetRenderTargets,
         [](GfxDeviceClient& c) {
             RenderTargetSetup setup;
             // The whole setup travels as one aligned record, surface pointers included. The
             // surface must therefore exist when this row runs, which is why the row stands
             // between the allocating and the freeing one.
             setup.m_Color[0] = s_Surface;
             setup.m_ColorCount = 1;
             setup.m_MipLevel = 2;
             c.SetRenderTargets(setup);
         },
         [](R& r) {
             const RenderTargetSetup setup = r.ReadAligned<RenderTargetSetup>();
             EXPECT_EQ(setup.m_Color[0], s_Surface);
             EXPECT_EQ(setup.m_MipLevel, 2);
         }},
        {kGfxCmd_DiscardContents, [](GfxDeviceClient& c) { c.DiscardContents(s_Surface); },
         [](R& r) { EXPECT_EQ(r.ReadAligned<const void*>(), s_Surface); }},
        {kGfxCmd_SetRenderSurfaceName, [](GfxDeviceClient& c) { c.SetRenderSurfaceName(s_Surface, "Shadow"); },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<const void*>(), s_Surface);
             EXPECT_STREQ(r.ReadString(), "Shadow");
         }},
        {kGfxCmd_DestroySurfacePlatform, [](GfxDeviceClient& c) { c.DestroySurfacePlatform(s_Surface); },
         [](R& r) { EXPECT_EQ(r.ReadAligned<const void*>(), s_Surface); }},
        {kGfxCmd_FreeRenderSurface, [](GfxDeviceClient& c) { c.FreeRenderSurface(s_Surface); },
         [](R& r) { EXPECT_EQ(r.ReadAligned<const void*>(), s_Surface); }},
        {kGfxCmd_UploadTexture2D,
         [](GfxDeviceClient& c) { c.UploadTexture2D(9, kTexDim2D, kBytes, 12, 2, 2, 5, 1, 0, 1); },
         [](R& r) {
             // Nine words repeat the arguments without the data pointer, with the size 12 in third
             // place, and a tenth word of 0 closes the header. The pixel bytes follow it in the
             // ring, so the check compares content and not the address.
             const uint32_t words[10] = {9, kTexDim2D, 12, 2, 2, 5, 1, 0, 1, 0};
             for (uint32_t word : words)
                 EXPECT_EQ(r.ReadValue<uint32_t>(), word);
             std::vector<uint8_t> scratch;
             const void* data = r.ReadBufferData(12, false, false, scratch);
             ASSERT_NE(data, nullptr);
             EXPECT_EQ(std::memcmp(data, kBytes, 12), 0);
         }},
        {kGfxCmd_UploadTextureCube,
         [](GfxDeviceClient& c) { c.UploadTextureCube(9, kBytes, 12, 2, 1, 5, 1, 1, 0); },
         [](R& r) {
             const uint32_t words[8] = {9, 12, 2, 1, 5, 1, 1, 0};
             for (uint32_t word : words)
                 EXPECT_EQ(r.ReadValue<uint32_t>(), word);
             std::vector<uint8_t> scratch;
             // This call passes flags with bit 0 set. As with UpdateBuffer above, the ring then
             // holds the caller's address instead of the 12 bytes, and the read has to give back
             // kBytes itself.
             EXPECT_EQ(r.ReadBufferData(12, true, false, scratch), kBytes);
         }},
        {kGfxCmd_DeleteTexture, [](GfxDeviceClient& c) { c.DeleteTexture(9); },
         [](R& r) { EXPECT_EQ(r.ReadValue<int32_t>(), 9); }},
        {kGfxCmd_SetTextureName, [](GfxDeviceClient& c) { c.SetTextureName(9, ""); },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<int32_t>(), 9);
             EXPECT_STREQ(r.ReadString(), "");
         }},
        {kGfxCmd_BeginFrame, [](GfxDeviceClient& c) { c.BeginFrame(); }, [](R&) {}},
        {kGfxCmd_EndFrame, [](GfxDeviceClient& c) { c.EndFrame(); }, [](R&) {}},
        {kGfxCmd_PresentToDisplay,
         [](GfxDeviceClient& c) {
             // The region exists only during this call, while the check runs afterwards. The
             // values found there must come from a copy in the stream.
             const RectInt region{1, 2, 3, 4};
             c.PresentToDisplay(&region);
         },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<uint8_t>(), 1u); // no present was pending
             // The 8-byte header was read as its first byte's slot; the
             // rest of it follows.
             EXPECT_EQ(r.ReadValue<int32_t>(), 0); // the present counter
             EXPECT_EQ(r.ReadValue<RectInt>(), (RectInt{1, 2, 3, 4}));
             // Twenty more bytes of the record, read without a check only to reach its end.
             for (int i = 0; i < 5; ++i)
                 r.ReadValue<uint32_t>();
         }},
        {kGfxCmd_FinishRendering, [](GfxDeviceClient& c) { c.FinishRendering(); }, [](R&) {}},
        {kGfxCmd_ImmediateBegin, [](GfxDeviceClient& c) { c.ImmediateBegin(4, nullptr); },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<int32_t>(), 4);
             // The null second argument shows up as 0 and nothing follows it. If a matrix were
             // sent regardless, the reader would stop short of the writer's position.
             EXPECT_EQ(r.ReadValue<int32_t>(), 0);
         }},
        {kGfxCmd_ImmediateTexCoord, [](GfxDeviceClient& c) { c.ImmediateTexCoord(2, 1.0f, 2.0f, 3.0f); },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<int32_t>(), 2);
             EXPECT_EQ(r.ReadValue<float>(), 1.0f);
             EXPECT_EQ(r.ReadValue<float>(), 2.0f);
             EXPECT_EQ(r.ReadValue<float>(), 3.0f);
         }},
        {kGfxCmd_ImmediateVertex, [](GfxDeviceClient& c) { c.ImmediateVertex(1.0f, 2.0f, 3.0f); },
         [](R& r) {
             for (float value : {1.0f, 2.0f, 3.0f})
                 EXPECT_EQ(r.ReadValue<float>(), value);
         }},
        {kGfxCmd_ImmediateEnd, [](GfxDeviceClient& c) { c.ImmediateEnd(); }, [](R&) {}},
        {kGfxCmd_CaptureScreenshot,
         [](GfxDeviceClient& c) {
             uint8_t pixels[4] = {};
             // Nothing answers a detached client: the call returns at once.
             EXPECT_FALSE(c.CaptureScreenshot(1, 2, 3, 4, pixels));
         },
         [](R& r) {
             // A record aligned to 8 as a whole.
             EXPECT_EQ(r.ReadAligned<int32_t>(), 1);
             for (int32_t word : {2, 3, 4})
                 EXPECT_EQ(r.ReadValue<int32_t>(), word);
             // The pixel array belonged to a call that has already returned. The two addresses are
             // only compared with null and must not be followed.
             EXPECT_NE(r.ReadValue<uint64_t>(), 0u);
             EXPECT_NE(r.ReadValue<const void*>(), nullptr);
         }},
        {kGfxCmd_SetActiveContext, [](GfxDeviceClient& c) { c.SetActiveContext(reinterpret_cast<void*>(0x40)); },
         [](R& r) { EXPECT_EQ(r.ReadAligned<uint64_t>(), 0x40u); }},
        {kGfxCmd_BeginFrameStats, [](GfxDeviceClient& c) { c.BeginFrameStats(); }, [](R&) {}},
        {kGfxCmd_EndFrameStats, [](GfxDeviceClient& c) { c.EndFrameStats(); }, [](R&) {}},
        {kGfxCmd_SetGlobalDepthBias, [](GfxDeviceClient& c) { c.SetGlobalDepthBias(1.0f, 2.0f); },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<float>(), 1.0f);
             EXPECT_EQ(r.ReadValue<float>(), 2.0f);
         }},
        {kGfxCmd_SetWireframe, [](GfxDeviceClient& c) { c.SetWireframe(true); },
         [](R& r) { EXPECT_EQ(r.ReadValue<int32_t>(), 1); }},
        {kGfxCmd_CreateGPUSkinPoseBuffer, [](GfxDeviceClient& c) { c.DeleteGPUSkinPoseBuffer(c.CreateGPUSkinPoseBuffer()); },
         [](R& r) {
             // The call creates and deletes in one go, so two commands lie in the stream. The test
             // has read only the first id; the second has to be read here, and both must name the
             // same object.
             const void* pose = r.ReadAligned<const void*>();
             EXPECT_EQ(r.ReadCommand(), kGfxCmd_DeleteGPUSkinPoseBuffer);
             EXPECT_EQ(r.ReadAligned<const void*>(), pose);
         }},
        {kGfxCmd_SetComputeBufferData, [](GfxDeviceClient& c) { c.SetComputeBufferData(3, kBytes, 12); },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<int32_t>(), 3);
             EXPECT_EQ(r.ReadAligned<uint64_t>(), 12u);
             uint8_t out[12] = {};
             // Twelve bytes are far below half of this ring, yet they arrive as a streamed block
             // with its own size word and chunk marker. ReadBufferData would look for inline data
             // here and lose its place.
             EXPECT_TRUE(r.ReadStreamingData(out, 12));
             EXPECT_EQ(std::memcmp(out, kBytes, 12), 0);
         }},
        {kGfxCmd_CreateComputeBuffer, [](GfxDeviceClient& c) { c.CreateComputeBuffer(3, 10, 16, 2); },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<int32_t>(), 3);
             EXPECT_EQ(r.ReadAligned<uint64_t>(), 10u);
             EXPECT_EQ(r.ReadAligned<uint64_t>(), 16u);
             EXPECT_EQ(r.ReadValue<uint32_t>(), 2u);
         }},
        {kGfxCmd_CreateComputeProgram,
         [](GfxDeviceClient& c) {
             void* program = c.CreateComputeProgram(kBytes, 12);
             c.DestroyComputeProgram(program);
             // The destroy call clears the caller's variable. The check can therefore not compare
             // with it and instead compares the pointers carried by the two commands with each
             // other.
             EXPECT_EQ(program, nullptr);
         },
         [](R& r) {
             const void* cell = r.ReadAligned<const void*>();
             EXPECT_EQ(r.ReadAligned<uint64_t>(), 12u);
             uint8_t out[12] = {};
             EXPECT_TRUE(r.ReadStreamingData(out, 12));
             EXPECT_EQ(std::memcmp(out, kBytes, 12), 0);
             EXPECT_EQ(r.ReadCommand(), kGfxCmd_DestroyComputeProgram);
             EXPECT_EQ(r.ReadAligned<const void*>(), cell);
         }},
        {kGfxCmd_DestroyComputeBuffer, [](GfxDeviceClient& c) { c.DestroyComputeBuffer(3); },
         [](R& r) { EXPECT_EQ(r.ReadValue<int32_t>(), 3); }},
        {kGfxCmd_DrawNullGeometry, [](GfxDeviceClient& c) { c.DrawNullGeometry(kPrimitiveLines, 6, 2); },
         [](R& r) {
             for (int32_t word : {static_cast<int32_t>(kPrimitiveLines), 6, 2})
                 EXPECT_EQ(r.ReadValue<int32_t>(), word);
         }},
        {kGfxCmd_ForwardToVRDeviceSecond, [](GfxDeviceClient& c) { c.ForwardToVRDeviceSecond(8); },
         [](R& r) { EXPECT_EQ(r.ReadValue<int32_t>(), 8); }},
        {kGfxCmd_SetDisplayTarget, [](GfxDeviceClient& c) { c.SetDisplayTarget(1); },
         [](R& r) { EXPECT_EQ(r.ReadValue<int32_t>(), 1); }},
        {kGfxCmd_ProcessAsyncUploads, [](GfxDeviceClient& c) { c.ProcessAsyncUploads(2, 4); },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<int32_t>(), 2);
             EXPECT_EQ(r.ReadValue<int32_t>(), 4);
         }},
        {kGfxCmd_WaitForAsyncUpload, [](GfxDeviceClient& c) { EXPECT_TRUE(c.WaitForAsyncUpload(5, 6, 7)); },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<int32_t>(), 5);
             EXPECT_EQ(r.ReadAligned<uint64_t>(), 6u);
             EXPECT_EQ(r.ReadValue<uint64_t>(), 0u);
             EXPECT_EQ(r.ReadValue<int32_t>(), 7);
         }},
        {kGfxCmd_CreateComputeConstantBuffers,
         [](GfxDeviceClient& c) {
             const uint32_t sizes[1] = {16};
             // Starts out null, is filled by the create call and is set back to null by the
             // destroy call, as the last expectation shows. In between, the update call uses the
             // entry to find its buffer.
             void* cells[1] = {};
             c.CreateComputeConstantBuffers(1, sizes, cells);
             const uint32_t offsets[1] = {4};
             c.UpdateComputeConstantBuffers(1, cells, 3, 12, kBytes, offsets);
             c.DestroyComputeConstantBuffers(1, cells);
             EXPECT_EQ(cells[0], nullptr);
         },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<int32_t>(), 1);
             const void* cell = r.ReadAligned<const void*>();
             EXPECT_EQ(r.ReadCommand(), kGfxCmd_UpdateComputeConstantBuffers);
             EXPECT_EQ(r.ReadValue<int32_t>(), 1);
             EXPECT_EQ(r.ReadValue<uint32_t>(), 3u);
             EXPECT_EQ(r.ReadAligned<const void*>(), cell);
             EXPECT_EQ(r.ReadValue<uint32_t>(), 4u);
             // 16 is the size given at creation. The update call does not pass it again, so it has
             // to come from what the client kept for this buffer. The 4 before it is the offset
             // from the call.
             EXPECT_EQ(r.ReadValue<uint32_t>(), 16u);
             EXPECT_EQ(r.ReadValue<uint32_t>(), 0u);
             EXPECT_EQ(r.ReadAligned<uint64_t>(), 12u);
             uint8_t out[12] = {};
             EXPECT_TRUE(r.ReadStreamingData(out, 12));
             EXPECT_EQ(std::memcmp(out, kBytes, 12), 0);
             EXPECT_EQ(r.ReadCommand(), kGfxCmd_DestroyComputeConstantBuffers);
             EXPECT_EQ(r.ReadValue<int32_t>(), 1);
             EXPECT_EQ(r.ReadAligned<const void*>(), cell);
         }},
        {kGfxCmd_SetShadersMainThread,
         [](GfxDeviceClient& c) {
             // Empty arrays for the stages: the command still carries its full set of pointers,
             // all null, and no stage counts as active afterwards.
             GpuProgram* programs[kShaderStageCount] = {};
             const GpuProgramParameters* parameters[kShaderStageCount] = {};
             const uint8_t* buffers[kShaderStageCount] = {};
             c.SetShadersMainThread(programs, parameters, buffers);
             EXPECT_FALSE(c.IsShaderActive(kShaderVertex));
         },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<const void*>(), nullptr);
             // Twelve pointers in all, 96 bytes. Only the first needs the aligned read, because
             // the others follow it on multiples of 8.
             for (int i = 1; i < 12; ++i)
                 EXPECT_EQ(r.ReadValue<const void*>(), nullptr);
         }},
        {kGfxCmd_CreateGpuProgram,
         [](GfxDeviceClient& c) { EXPECT_EQ(c.CreateGpuProgram(4, kBytes, 12, reinterpret_cast<void*>(0x80)), nullptr); },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<int32_t>(), 4);
             // Padding: the first number takes 4 bytes and the pointer after it must lie at offset
             // 8. The same happens behind the length at offset 16, so the 64-bit value comes at
             // 24, the result slot at 32, and the record is 40 bytes long.
             r.ReadValue<int32_t>();
             EXPECT_EQ(r.ReadValue<const void*>(), kBytes);
             EXPECT_EQ(r.ReadValue<int32_t>(), 12);
             r.ReadValue<int32_t>();
             EXPECT_EQ(r.ReadValue<uint64_t>(), 0x80u);
             EXPECT_NE(r.ReadValue<const void*>(), nullptr); // the result slot
         }},
        {kGfxCmd_EndAllGeometryJobs, [](GfxDeviceClient& c) { c.EndAllGeometryJobs(); }, [](R&) {}},
        {kGfxCmd_AddBatchStats, [](GfxDeviceClient& c) { c.AddBatchStats(1, 2, 3); },
         [](R& r) {
             for (int32_t word : {1, 2, 3})
                 EXPECT_EQ(r.ReadValue<int32_t>(), word);
         }},
        {kGfxCmd_AddDrawCallStats, [](GfxDeviceClient& c) { c.AddDrawCallStats(4, 5, 6); },
         [](R& r) {
             for (int32_t word : {4, 5, 6})
                 EXPECT_EQ(r.ReadValue<int32_t>(), word);
         }},
        {kGfxCmd_CountSetPassCall, [](GfxDeviceClient& c) { c.CountSetPassCall(); }, [](R&) {}},
        {kGfxCmd_ReleaseSharedMeshData, [](GfxDeviceClient& c) { c.ReleaseSharedMeshData(nullptr); },
         [](R& r) { EXPECT_EQ(r.ReadAligned<uint64_t>(), 0u); }},
        {kGfxCmd_ReleaseSharedTextureData, [](GfxDeviceClient& c) { c.ReleaseSharedTextureData(nullptr); },
         [](R& r) { EXPECT_EQ(r.ReadAligned<uint64_t>(), 0u); }},
        {kGfxCmd_ReleaseSharedRenderData, [](GfxDeviceClient& c) { c.ReleaseSharedRenderData(nullptr); },
         [](R& r) { EXPECT_EQ(r.ReadAligned<uint64_t>(), 0u); }},
        {kGfxCmd_UploadTextureSubData2D,
         [](GfxDeviceClient& c) { c.UploadTextureSubData2D(9, kBytes, 12, 0, 1, 1, 2, 2, 5, 0); },
         [](R& r) {
             for (int32_t word : {9, 12, 0, 1, 1, 2, 2, 5, 0})
                 EXPECT_EQ(r.ReadValue<int32_t>(), word);
             std::vector<uint8_t> scratch;
             const void* data = r.ReadBufferData(12, false, false, scratch);
             ASSERT_NE(data, nullptr);
             EXPECT_EQ(std::memcmp(data, kBytes, 12), 0);
         }},
        {kGfxCmd_UploadTexture3D, [](GfxDeviceClient& c) { c.UploadTexture3D(9, kBytes, 12, 1, 1, 3, 5, 1, 0); },
         [](R& r) {
             for (uint32_t word : {9u, 12u, 1u, 1u, 3u, 5u, 1u, 0u})
                 EXPECT_EQ(r.ReadValue<uint32_t>(), word);
             std::vector<uint8_t> scratch;
             EXPECT_NE(r.ReadBufferData(12, false, false, scratch), nullptr);
         }},
        {kGfxCmd_CreateSparseTexture,
         [](GfxDeviceClient& c) {
             int32_t tileWidth = 0;
             int32_t tileHeight = 0;
             // Both variables start at 0 and are expected to be 1 afterwards, so the call must
             // have set them itself even though no worker ever answers.
             c.CreateSparseTexture(9, 256, 256, 5, 1, 0, tileWidth, tileHeight);
             // Nothing answers a detached client: the preset tile size.
             EXPECT_EQ(tileWidth, 1);
             EXPECT_EQ(tileHeight, 1);
         },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<int32_t>(), 9);
             for (int32_t word : {256, 256, 5, 1, 0})
                 EXPECT_EQ(r.ReadValue<int32_t>(), word);
             // Six ints before it make 24 bytes, so the pointer follows without padding.
             EXPECT_NE(r.ReadValue<const void*>(), nullptr);
         }},
        {kGfxCmd_UploadSparseTextureTile,
         [](GfxDeviceClient& c) { c.UploadSparseTextureTile(9, 1, 2, 0, nullptr, 0, 64); },
         [](R& r) {
             // The data is null and its size, the fifth word, is 0. Nothing follows the six words,
             // so there is no payload to read.
             for (int32_t word : {9, 1, 2, 0, 0, 64})
                 EXPECT_EQ(r.ReadValue<int32_t>(), word);
         }},
        {kGfxCmd_ImmediateNormal, [](GfxDeviceClient& c) { c.ImmediateNormal(0.0f, 1.0f, 0.0f); },
         [](R& r) {
             for (float value : {0.0f, 1.0f, 0.0f})
                 EXPECT_EQ(r.ReadValue<float>(), value);
         }},
        {kGfxCmd_ImmediateColor, [](GfxDeviceClient& c) { c.ImmediateColor(0.1f, 0.2f, 0.3f, 0.4f); },
         [](R& r) {
             for (float value : {0.1f, 0.2f, 0.3f, 0.4f})
                 EXPECT_EQ(r.ReadValue<float>(), value);
         }},
        {kGfxCmd_ImmediateTexCoordAll, [](GfxDeviceClient& c) { c.ImmediateTexCoordAll(0.5f, 0.25f, 0.0f); },
         [](R& r) {
             for (float value : {0.5f, 0.25f, 0.0f})
                 EXPECT_EQ(r.ReadValue<float>(), value);
         }},
        {kGfxCmd_ResetFrameStats, [](GfxDeviceClient& c) { c.ResetFrameStats(); }, [](R&) {}},
        {kGfxCmd_SaveFrameStats, [](GfxDeviceClient& c) { c.SaveFrameStats(); }, [](R&) {}},
        {kGfxCmd_RestoreFrameStats, [](GfxDeviceClient& c) { c.RestoreFrameStats(); }, [](R&) {}},
        {kGfxCmd_RunPluginRenderCallbacks, [](GfxDeviceClient& c) { c.RunPluginRenderCallbacks(12); },
         [](R& r) { EXPECT_EQ(r.ReadValue<int32_t>(), 12); }},
        {kGfxCmd_InvokePluginEvent,
         [](GfxDeviceClient& c) { c.InvokePluginEvent(reinterpret_cast<PluginEventCallback>(0x90), 13); },
         [](R& r) {
             // A made-up address such as 0x90 will do, because this test only decodes the commands
             // and never performs them. Rows of this kind must not be replayed by a worker.
             EXPECT_EQ(r.ReadAligned<uint64_t>(), 0x90u);
             EXPECT_EQ(r.ReadValue<int32_t>(), 13);
         }},
        {kGfxCmd_CopyComputeBufferCount, [](GfxDeviceClient& c) { c.CopyComputeBufferCount(1, 2, 3); },
         [](R& r) {
             for (uint32_t word : {1u, 2u, 3u})
                 EXPECT_EQ(r.ReadValue<uint32_t>(), word);
         }},
        {kGfxCmd_SetRandomWriteTargetTexture, [](GfxDeviceClient& c) { c.SetRandomWriteTargetTexture(1, 9); },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<int32_t>(), 1);
             EXPECT_EQ(r.ReadValue<int32_t>(), 9);
         }},
        {kGfxCmd_SetRandomWriteTargetBuffer, [](GfxDeviceClient& c) { c.SetRandomWriteTargetBuffer(2, 3); },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<int32_t>(), 2);
             EXPECT_EQ(r.ReadValue<int32_t>(), 3);
         }},
        {kGfxCmd_ClearRandomWriteTargets, [](GfxDeviceClient& c) { c.ClearRandomWriteTargets(); }, [](R&) {}},
        {kGfxCmd_DrawNullGeometryIndirect,
         [](GfxDeviceClient& c) { c.DrawNullGeometryIndirect(kPrimitiveTriangles, 4, 16); },
         [](R& r) {
             for (uint32_t word : {0u, 4u, 16u})
                 EXPECT_EQ(r.ReadValue<uint32_t>(), word);
         }},
        {kGfxCmd_SetStereoTarget, [](GfxDeviceClient& c) { c.SetStereoTarget(1); },
         [](R& r) { EXPECT_EQ(r.ReadValue<int32_t>(), 1); }},
        {kGfxCmd_ForwardToVRDeviceFirst, [](GfxDeviceClient& c) { c.ForwardToVRDeviceFirst(5); },
         [](R& r) { EXPECT_EQ(r.ReadValue<int32_t>(), 5); }},
        {kGfxCmd_ForwardToVRDeviceThird, [](GfxDeviceClient& c) { c.ForwardToVRDeviceThird(6); },
         [](R& r) { EXPECT_EQ(r.ReadValue<int32_t>(), 6); }},
        {kGfxCmd_SetGpuProgramName,
         [](GfxDeviceClient& c) { c.SetGpuProgramName(reinterpret_cast<GpuProgram*>(0xA0), "Lit"); },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<uint64_t>(), 0xA0u);
             EXPECT_STREQ(r.ReadString(), "Lit");
         }},
        {kGfxCmd_SetShaderPropertiesCopied,
         [](GfxDeviceClient& c) {
             ShaderPropertySheet sheet(kMemShader);
             c.SetShaderPropertiesCopied(sheet);
         },
         [](R& r) {
             // The sheet used in the call is gone by now. A second empty sheet is flattened
             // instead, and the bytes in the stream must equal its flat form, size included. This
             // works only while both sheets are left equally empty.
             ShaderPropertySheet sheet(kMemShader);
             const uint64_t size = r.ReadAligned<uint64_t>();
             EXPECT_EQ(size, sheet.GetFlatSize());
             std::vector<uint8_t> flat(size);
             sheet.WriteFlat(flat.data());
             const void* written = r.ReadRecord(size, 4);
             ASSERT_NE(written, nullptr);
             EXPECT_EQ(std::memcmp(written, flat.data(), size), 0);
         }},
        {kGfxCmd_SetShaderPropertiesShared,
         [](GfxDeviceClient& c) {
             // Here only an address is recorded, not the flat bytes of the row before. The sheet
             // is local to the call, so the check compares the address with null and does not look
             // behind it.
             ShaderPropertySheet sheet(kMemShader);
             c.SetShaderPropertiesShared(sheet);
             c.SubmitCommands();
         },
         [](R& r) { EXPECT_NE(r.ReadAligned<const void*>(), nullptr); }},
        {kGfxCmd_CreateIndexBuffer, [](GfxDeviceClient& c) { c.DeleteBuffer(c.CreateIndexBuffer()); },
         [](R& r) {
             const void* buffer = r.ReadAligned<const void*>();
             EXPECT_EQ(r.ReadCommand(), kGfxCmd_DeleteBuffer);
             EXPECT_EQ(r.ReadAligned<const void*>(), buffer);
         }},
        {kGfxCmd_CreateGPUSkinPoseBuffer,
         [](GfxDeviceClient& c) {
             void* pose = c.CreateGPUSkinPoseBuffer();
             Matrix4x4f bones[2] = {Numbered(1.0f), Numbered(2.0f)};
             c.UpdateSkinPoseBuffer(pose, bones, 2);
             VertexStreamSource source{nullptr, 40};
             EXPECT_TRUE(c.SkinOnGPU(source, nullptr, pose, nullptr, 12, 4, 3, true));
             c.DeleteGPUSkinPoseBuffer(pose);
         },
         [](R& r) {
             const void* pose = r.ReadAligned<const void*>();
             EXPECT_EQ(r.ReadCommand(), kGfxCmd_UpdateSkinPoseBuffer);
             EXPECT_EQ(r.ReadAligned<const void*>(), pose);
             EXPECT_EQ(r.ReadValue<int32_t>(), 2);
             std::vector<uint8_t> scratch;
             // Two matrices of 16 floats are 2 x 64 = 128 bytes. The count of 2 was read just
             // before, but the byte size is not in the stream and has to be worked out from it.
             const void* bones = r.ReadBufferData(128, false, false, scratch);
             ASSERT_NE(bones, nullptr);
             // The second matrix is compared, not the first: its start at byte 64 is right only if
             // the matrices lie next to each other without a gap.
             EXPECT_TRUE(SameMatrix(static_cast<const Matrix4x4f*>(bones)[1], Numbered(2.0f)));
             EXPECT_EQ(r.ReadCommand(), kGfxCmd_SkinOnGPU);
             const VertexStreamSource source = r.ReadAligned<VertexStreamSource>();
             EXPECT_EQ(source.m_Stride, 40u);
             EXPECT_EQ(r.ReadValue<const void*>(), nullptr); // destination
             EXPECT_EQ(r.ReadValue<const void*>(), pose);
             EXPECT_EQ(r.ReadValue<const void*>(), nullptr); // bone weights
             for (int32_t word : {12, 4, 3})
                 EXPECT_EQ(r.ReadValue<int32_t>(), word);
             EXPECT_EQ(r.ReadValue<uint8_t>(), 1u);
             EXPECT_EQ(r.ReadCommand(), kGfxCmd_DeleteGPUSkinPoseBuffer);
             EXPECT_EQ(r.ReadAligned<const void*>(), pose);
         }},
        {kGfxCmd_CreateDepthSurfacePlatform, [](GfxDeviceClient& c) { EXPECT_TRUE(c.CreateDepthSurfacePlatform(nullptr, 3)); },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<const void*>(), nullptr);
             EXPECT_EQ(r.ReadValue<int32_t>(), 3);
         }},
        {kGfxCmd_ResolveColorSurface,
         [](GfxDeviceClient& c) { c.ResolveColorSurface(c.GetBackBufferColorSurface(), nullptr); },
         [](R& r) {
             EXPECT_NE(r.ReadAligned<const void*>(), nullptr);
             EXPECT_EQ(r.ReadAligned<const void*>(), nullptr);
         }},
        {kGfxCmd_ResolveDepthIntoTexture,
         [](GfxDeviceClient& c) { c.ResolveDepthIntoTexture(nullptr, c.GetBackBufferDepthSurface()); },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<const void*>(), nullptr);
             EXPECT_NE(r.ReadAligned<const void*>(), nullptr);
         }},
        {kGfxCmd_CopyRenderSurfaceDesc,
         [](GfxDeviceClient& c) { c.CopyRenderSurfaceDesc(c.GetBackBufferDepthSurface(), c.GetBackBufferColorSurface()); },
         [](R& r) {
             const void* destination = r.ReadAligned<const void*>();
             // Only the order-independent part is checked: two surfaces were passed and two
             // different addresses must arrive.
             EXPECT_NE(r.ReadAligned<const void*>(), destination);
         }},
        {kGfxCmd_GrabIntoRenderTexture, [](GfxDeviceClient& c) { c.GrabIntoRenderTexture(nullptr, nullptr, 1, 2, 3, 4); },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<const void*>(), nullptr);
             EXPECT_EQ(r.ReadValue<const void*>(), nullptr);
             for (int32_t word : {1, 2, 3, 4})
                 EXPECT_EQ(r.ReadValue<int32_t>(), word);
         }},
        {kGfxCmd_SetBackBufferSurfaces, [](GfxDeviceClient& c) { c.SetBackBufferSurfaces(nullptr, nullptr); },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<const void*>(), nullptr);
             EXPECT_EQ(r.ReadAligned<const void*>(), nullptr);
         }},
        {kGfxCmd_RegisterNativeTexture,
         [](GfxDeviceClient& c) {
             c.RegisterNativeTexture(7, reinterpret_cast<void*>(0x70));
             c.UnregisterNativeTexture(7);
         },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<int32_t>(), 7);
             r.ReadValue<int32_t>();
             EXPECT_EQ(r.ReadValue<uint64_t>(), 0x70u);
             // The call gave only the id and the native pointer. The 2D dimension and the zero
             // after it stand for the arguments it left out.
             EXPECT_EQ(r.ReadValue<int32_t>(), kTexDim2D);
             EXPECT_EQ(r.ReadValue<uint8_t>(), 0u);
             EXPECT_EQ(r.ReadCommand(), kGfxCmd_UnregisterNativeTexture);
             EXPECT_EQ(r.ReadValue<int32_t>(), 7);
         }},
        {kGfxCmd_ReadbackImage,
         [](GfxDeviceClient& c) {
             ImageRef image;
             EXPECT_FALSE(c.ReadbackImage(image, 1, 2, 3, 4, 5, 6));
         },
         [](R& r) {
             EXPECT_NE(r.ReadAligned<uint64_t>(), 0u);
             for (int32_t word : {1, 2, 3, 4, 5, 6})
                 EXPECT_EQ(r.ReadValue<int32_t>(), word);
             EXPECT_NE(r.ReadValue<const void*>(), nullptr);
         }},
        {kGfxCmd_GetComputeBufferData,
         [](GfxDeviceClient& c) {
             uint8_t out[12] = {};
             c.GetComputeBufferData(3, out, 12);
         },
         [](R& r) {
             EXPECT_EQ(r.ReadValue<int32_t>(), 3);
             EXPECT_EQ(r.ReadAligned<uint64_t>(), 12u);
             EXPECT_NE(r.ReadAligned<uint64_t>(), 0u);
         }},
        {kGfxCmd_ResolveComputeProgramResources,
         [](GfxDeviceClient& c) {
             // None of these addresses is an object, and the three calls may only record them.
             // Null is allowed for the third and fourth argument and arrives as 0.
             void* program = reinterpret_cast<void*>(0x50);
             c.ResolveComputeProgramResources(program, reinterpret_cast<void*>(0x51), nullptr, nullptr, 1);
             c.DispatchComputeProgram(program, 1, 2, 3);
             c.ReleaseComputeProgramResources(program);
         },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<const void*>(), reinterpret_cast<void*>(0x50));
             EXPECT_EQ(r.ReadValue<uint64_t>(), 0x51u);
             EXPECT_EQ(r.ReadValue<uint64_t>(), 0u);
             EXPECT_EQ(r.ReadValue<uint64_t>(), 0u);
             // One byte of value, but reading it moves the reader on by a slot of 4. The fields
             // come to 8 + 3 x 8 + 4 = 36 bytes, and the word below takes the last 4 of the 40.
             EXPECT_EQ(r.ReadValue<uint8_t>(), 1u);
             r.ReadValue<uint32_t>(); // the rest of the 40-byte record
             EXPECT_EQ(r.ReadCommand(), kGfxCmd_DispatchComputeProgram);
             EXPECT_EQ(r.ReadAligned<const void*>(), reinterpret_cast<void*>(0x50));
             for (uint32_t word : {1u, 2u, 3u})
                 EXPECT_EQ(r.ReadValue<uint32_t>(), word);
             EXPECT_EQ(r.ReadCommand(), kGfxCmd_ReleaseComputeProgramResources);
             EXPECT_EQ(r.ReadAligned<const void*>(), reinterpret_cast<void*>(0x50));
         }},
        {kGfxCmd_SetBufferName, [](GfxDeviceClient& c) { c.SetBufferName(nullptr, "Mesh"); },
         [](R& r) {
             EXPECT_EQ(r.ReadAligned<const void*>(), nullptr);
             EXPECT_STREQ(r.ReadString(), "Mesh");
         }},
        {kGfxCmd_InsertCPUFence, [](GfxDeviceClient& c) { EXPECT_EQ(c.InsertCPUFence(), 1u); }, [](R&) {}},
    };
}

// Commands of the table without a row here: the threaded client's geometry
// jobs and batching are not written by it; quit, synchronising statistics,
// the ownership hand-overs, display-list calls and the threaded dynamic
// buffer's release and draw are checked against a worker (the worker tests).
const GfxCommand kNotWrittenHere[] = {
    kGfxCmd_ScheduleGeometryJobs, kGfxCmd_ScheduleDynamicVBOGeometryJob, kGfxCmd_BeginDynamicBatching,
    kGfxCmd_DynamicBatchMesh,     kGfxCmd_EndDynamicBatching,            kGfxCmd_SynchronizeStats,
    kGfxCmd_Quit,                 kGfxCmd_DynamicVBOChunkRelease,        kGfxCmd_DynamicVBOChunkDraw,
    kGfxCmd_CallDisplayList,      kGfxCmd_EndOfDisplayList,              kGfxCmd_AcquireThreadOwnership,
    kGfxCmd_ReleaseThreadOwnership, kGfxCmd_UpdateComputeResources,
};

TEST(GfxCommandCoverage, EveryCommandTheClientWritesHasARoundTripRow)
{
    // Collects the ids that have a row, those written inside another row and those listed as not
    // written here. What the command table holds beyond that ends up in `missing`, so a command
    // added to the table without a row fails this test under its own name.
    std::set<uint32_t> covered;
    // Only the ids are used. No row is run, so the handles shared by the rows stay untouched.
    for (const RoundTrip& trip : RoundTrips())
        covered.insert(trip.m_ID);
    // Written inside another row (created and released together).
    for (GfxCommand id : {kGfxCmd_DeleteGPUSkinPoseBuffer, kGfxCmd_DestroyComputeProgram,
                          kGfxCmd_UpdateComputeConstantBuffers, kGfxCmd_DestroyComputeConstantBuffers,
                          kGfxCmd_UpdateSkinPoseBuffer, kGfxCmd_SkinOnGPU, kGfxCmd_UnregisterNativeTexture,
                          kGfxCmd_DispatchComputeProgram, kGfxCmd_ReleaseComputeProgramResources})
        covered.insert(id);
    for (GfxCommand id : kNotWrittenHere)
        covered.insert(id);
    int count = 0;
    const GfxCommandInfo* table = GetGfxCommandTable(count);
    std::vector<std::string> missing;
    for (int i = 0; i < count; ++i)
    {
        if (covered.count(table[i].m_ID) == 0)
            missing.push_back(table[i].m_Name);
    }
    // Written by the client without a row here: GetVertexDeclaration has its
    // own test; EndGeometryJob needs a pending job, BeginDynamicVBOFrame first makes
    // the dynamic buffer's own buffers, DestroyGpuProgram is recorded only
    // off the render thread.
    const std::set<std::string> elsewhere = {"GetVertexDeclaration", "EndGeometryJob",
                                             "BeginDynamicVBOFrame", "DestroyGpuProgram"};
    // Checked in one direction: a missing command must be listed in `elsewhere`, while a listed
    // name that has gained a row does not fail.
    for (const std::string& name : missing)
        EXPECT_EQ(elsewhere.count(name), 1u) << name << " has no row";
}

TEST_F(DetachedClient, EveryCommandDecodesWithTheArgumentsGivenAndPublishesAsTheTableSays)
{
    // One reader follows the whole sequence of rows. Its position carries over from row to row, so
    // a layout error would spoil everything after it; that is why the checks on positions are
    // ASSERTs, which end the test at the first row that goes wrong.
    GfxCommandReader reader(m_Client.GetCommandStream());
    for (const RoundTrip& trip : RoundTrips())
    {
        SCOPED_TRACE(GetGfxCommandInfo(trip.m_ID)->m_Name);
        const uint32_t before = Published();
        trip.m_Call(m_Client);
        // A command that the table marks as publishing must have moved the writer position on its
        // own, before the submit below. For the others nothing is claimed at this point.
        if (IsPublishingGfxCommand(trip.m_ID))
        {
            EXPECT_GT(Published(), before);
        }
        // Publishes what the call has only recorded so far. Without it, a command that does not
        // publish itself would not be visible to the reader, and there is no second thread that
        // could still deliver it.
        m_Client.SubmitCommands();
        ASSERT_GT(Published(), before);
        // Has to be read before m_Check runs, which expects to stand on the first field.
        EXPECT_EQ(reader.ReadCommand(), trip.m_ID);
        trip.m_Check(reader);
        reader.Release();
        // The reader ends where the writer ended.
        ASSERT_EQ(m_Client.GetCommandStream().GetReaderPosition(), Published());
    }
}

TEST_F(DetachedClient, CreationThroughTheFactoryLogsAndADetachedClientHasKindZero)
{
    ConsoleCapture console;
    GfxDevice* device = CreateGfxDeviceWithFlags(kGfxRendererOpenGLES3x, kGfxCreateClientOnly | kGfxCreateThreaded);
    ASSERT_NE(device, nullptr);
    // Compares the whole captured text, so one further line printed during creation would fail it
    // as well.
    EXPECT_EQ(console.Text(), "GfxDevice: creating device client; threaded=1\n");
    EXPECT_EQ(static_cast<int32_t>(device->GetRenderer()), 0);
    EXPECT_EQ(device->GetIntSetting(), 1);
    EXPECT_EQ(device->GetDeviceFrameWord(), 0);
    // The client-only flag means that no real device stands behind the client, and so the kind is
    // 0 too.
    EXPECT_EQ(GetRealGfxDevicePointer(), nullptr);
    NUVRA_DELETE(device, kMemGfxDevice);
}

TEST_F(DetachedClient, StateObjectsComeFromThePrecreatedRecordsOrOnceFromTheMaps)
{
    GfxBlendState additive;
    // This destination blend makes the state differ from the precreated ones in more than its
    // write mask, so it takes the way through the map and costs one command.
    additive.m_DestinationBlend = 1;
    const uint32_t start = Published();
    DeviceBlendState* first = m_Client.CreateBlendState(additive);
    const uint32_t afterFirst = Published();
    DeviceBlendState* second = m_Client.CreateBlendState(additive);
    EXPECT_EQ(first, second);
    EXPECT_GT(afterFirst, start);         // the creation published its command
    EXPECT_EQ(Published(), afterFirst);   // the second wrote none
    // Made only now, after both creations, and it finds a single command. The record carries the
    // same pointer that the caller received, so later commands can refer to the state by that
    // address.
    GfxCommandReader reader(m_Client.GetCommandStream());
    EXPECT_EQ(reader.ReadCommand(), kGfxCmd_CreateBlendState);
    EXPECT_EQ(reader.ReadAligned<const void*>(), first);
    reader.Release();

    // Only the write mask differs from the common pattern: no command.
    GfxBlendState masked;
    // The write mask is the number of the record: mask 6 must give record 6.
    masked.m_RenderTargetWriteMask = 6;
    EXPECT_EQ(m_Client.CreateBlendState(masked), m_Client.GetPrecreatedBlendState(6));
    GfxDepthState depth;
    depth.m_DepthWrite = true;
    // Depth write together with function 8 is answered by record 17, again without a command.
    depth.m_DepthFunction = 8;
    EXPECT_EQ(m_Client.CreateDepthState(depth), m_Client.GetPrecreatedDepthState(17));
    GfxRasterState plain{0, 0, 0.0f};
    EXPECT_EQ(m_Client.CreateRasterState(plain), m_Client.GetPrecreatedRasterState(0));
    EXPECT_EQ(Published(), afterFirst);

    // A depth bias (the descriptor's last bytes) goes through the map, even
    // for cull mode 0.
    GfxRasterState biased{0, 0, 1.5f};
    DeviceRasterState* raster = m_Client.CreateRasterState(biased);
    EXPECT_NE(raster, m_Client.GetPrecreatedRasterState(0));
    // The object keeps the descriptor it was made from, bias included.
    EXPECT_EQ(raster->m_SourceState, biased);
    // The next command in the stream is already the raster state's. The masked blend state, the
    // depth state and the plain raster state in between have therefore recorded nothing, not even
    // something unsubmitted.
    EXPECT_EQ(reader.ReadCommand(), kGfxCmd_CreateRasterState);
    EXPECT_EQ(reader.ReadAligned<const void*>(), raster);
}

TEST_F(DetachedClient, MatricesAreKeptOnTheCallingSide)
{
    m_Client.SetWorldMatrix(Numbered(1.0f));
    // Setting the view matrix puts the world matrix back to identity, so the world matrix set just
    // before is lost and world-view equals the view alone. Code that needs both has to set the
    // view first.
    m_Client.SetViewMatrix(Numbered(20.0f));
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_TRUE(SameMatrix(m_Client.GetWorldMatrix(), identity));
    EXPECT_TRUE(SameMatrix(m_Client.GetWorldViewMatrix(), Numbered(20.0f)));
    m_Client.SetWorldMatrix(Numbered(2.0f));
    Matrix4x4f expected;
    // View times world, computed by a call to the same kind of multiplication, so that an exact
    // comparison of the bits is possible.
    MultiplyMatrices4x4(Numbered(20.0f), Numbered(2.0f), expected);
    const Matrix4x4f& worldView = m_Client.GetWorldViewMatrix();
    EXPECT_TRUE(SameMatrix(worldView, expected));
    // Without a change the kept product is answered as it is.
    const_cast<Matrix4x4f&>(worldView).m_Data[0] = 99.0f;
    EXPECT_EQ(m_Client.GetWorldViewMatrix().m_Data[0], 99.0f);
    // The same values as before, yet setting them has to make the kept product out of date. The 99
    // must be gone afterwards.
    m_Client.SetWorldMatrix(Numbered(2.0f));
    EXPECT_TRUE(SameMatrix(m_Client.GetWorldViewMatrix(), expected));
}

TEST_F(DetachedClient, RenderTargetsAreCheckedKeptAndAnsweredOnTheCallingSide)
{
    // Before the first SetRenderTargets there is no target to ask, and the size is answered as 0.
    EXPECT_EQ(m_Client.GetCurrentTargetWidth(), 0);
    EXPECT_EQ(m_Client.GetCurrentTargetHeight(), 0);
    RenderSurfaceHandle color = m_Client.CreateRenderColorSurface(1, 512, 512, 1, 1, kTexDim2D, 0, 0);
    // Half as high as the colour surface, on purpose, to bring up the message about differing
    // dimensions.
    RenderSurfaceHandle depth = m_Client.CreateRenderDepthSurface(2, 512, 256, 1, kTexDim2D, 0, 0);
    RenderTargetSetup setup;
    setup.m_Color[0] = color;
    setup.m_Depth = depth;
    setup.m_ColorCount = 1;
    {
        LogCapture log;
        m_Client.SetRenderTargets(setup);
        const std::vector<LogCapture::Entry> entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u);
        // The mismatch is reported once but does not stop the call. The expectations below find
        // both surfaces active all the same.
        EXPECT_EQ(entries[0].m_Message, "Dimensions of color surface does not match dimensions of depth surface");
    }
    EXPECT_EQ(m_Client.GetActiveRenderColorSurface(0), color);
    EXPECT_EQ(m_Client.GetActiveRenderDepthSurface(), depth);
    EXPECT_EQ(m_Client.GetCurrentTargetWidth(), 512);
    // 512 is the height of the colour surface; the depth surface has 256. With a mismatch the
    // colour surface decides.
    EXPECT_EQ(m_Client.GetCurrentTargetHeight(), 512);
    {
        LogCapture log;
        // The depth surface of 512 x 256 stays in the setup, and no message is expected: with the
        // back buffer as colour target the dimensions are not reported as differing.
        setup.m_Color[0] = m_Client.GetBackBufferColorSurface();
        m_Client.SetRenderTargets(setup);
        EXPECT_TRUE(log.Entries().empty());
    }
    // Discarding no surface writes nothing.
    m_Client.SubmitCommands();
    // Taken after a submit, so that the target changes recorded above cannot be mistaken for
    // something DiscardContents wrote.
    const uint32_t submitted = Published();
    m_Client.DiscardContents(nullptr);
    m_Client.SubmitCommands();
    EXPECT_EQ(Published(), submitted);
    m_Client.DestroyRenderSurface(color);
    m_Client.DestroyRenderSurface(depth);
}

TEST_F(DetachedClient, BufferWritesStageTheirBytesAndAnEmptyEndWritesNothing)
{
    VertexBuffer* buffer = m_Client.CreateVertexBuffer();
    std::vector<uint8_t> bytes(256, 3);
    m_Client.UpdateBuffer(buffer, 1, 0, 256, bytes.data(), 0);
    // The size is known at once on the calling side, although no worker has carried out the
    // update.
    EXPECT_EQ(buffer->GetSize(), 256u);
    // What the client hands out as a vertex buffer is its own proxy. The way there leads through
    // the common base GfxBuffer, and the dynamic_cast gives null if the object is of another type.
    ThreadedBuffer* proxy = dynamic_cast<ThreadedBuffer*>(static_cast<GfxBuffer*>(buffer));
    ASSERT_NE(proxy, nullptr);
    // A size of 0 asks for the whole buffer, here 256 bytes, as the staging size below shows.
    void* staging = m_Client.BeginBufferWrite(buffer, 0, 0);
    ASSERT_NE(staging, nullptr);
    EXPECT_EQ(proxy->m_StagingSize, 256u);
    m_Client.SubmitCommands();
    const uint32_t before = Published();
    // Ending with 0 bytes gives the write up. The staging memory is let go and the size reset, but
    // no command is recorded, since there is nothing to copy.
    m_Client.EndBufferWrite(buffer, 0);
    m_Client.SubmitCommands();
    EXPECT_EQ(Published(), before);
    EXPECT_EQ(proxy->m_StagingData, nullptr);
    EXPECT_EQ(proxy->m_StagingSize, 0u);
    m_Client.DeleteBuffer(buffer);
}

TEST_F(DetachedClient, ADeclarationIsMadeOncePerLayout)
{
    // Zeroed as a whole, so that the two lookups use equal layouts and the byte comparison at the
    // end has defined values for the channels not set here.
    VertexChannelsLayout layout{};
    layout.m_Channels[0].m_Dimension = 3;
    VertexDeclaration* first = m_Client.GetVertexDeclaration(layout);
    const uint32_t afterFirst = Published();
    // The second request with an equal layout must be answered with the same object and without
    // another command.
    EXPECT_EQ(m_Client.GetVertexDeclaration(layout), first);
    EXPECT_EQ(Published(), afterFirst);
    GfxCommandReader reader(m_Client.GetCommandStream());
    EXPECT_EQ(reader.ReadCommand(), kGfxCmd_GetVertexDeclaration);
    EXPECT_EQ(reader.ReadAligned<const void*>(), first);
    const VertexChannelsLayout read = reader.ReadValue<VertexChannelsLayout>();
    EXPECT_EQ(std::memcmp(&read, &layout, sizeof(layout)), 0);
    reader.Release();
    EXPECT_EQ(m_Client.GetCommandStream().GetReaderPosition(), afterFirst); // that was the only command
}
} // namespace
} // namespace Nuvra

namespace Nuvra
{
namespace
{
// Pointers differ between two devices; the order in which they first
// appear does not.
std::vector<std::string> WithNumberedPointers(const std::vector<std::string>& lines)
{
    // Shared by all the lines of one list: a pointer gets the next free number where it first
    // appears and keeps it from then on. Lines with 0x10, 0x20 and 0x10 become #0, #1 and #0,
    // whatever the addresses were, so two lists agree if they use their objects in the same
    // pattern.
    std::map<std::string, int> numbers;
    std::vector<std::string> result;
    const std::string nil = "(nil)";
    for (const std::string& line : lines)
    {
        std::string out;
        size_t at = 0;
        while (at < line.size())
        {
            // A pointer: "0x" and one or more lowercase hex digits, or "(nil)".
            size_t length = 0;
            if (line.compare(at, nil.size(), nil) == 0)
                length = nil.size();
            else if (line.compare(at, 2, "0x") == 0)
            {
                // Stops at an uppercase letter or at the first character that is not a hex digit.
                // A bare "0x" leaves a length of 0 and is copied as ordinary text.
                size_t end = at + 2;
                while (end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end])) &&
                       !std::isupper(static_cast<unsigned char>(line[end])))
                    ++end;
                length = end > at + 2 ? end - at : 0;
            }
            if (length == 0)
            {
                out += line[at++];
                continue;
            }
            // The size is taken before the insertion, so the first pointer gets 0. For a pointer
            // already known, emplace changes nothing and returns the existing entry with its old
            // number. "(nil)" is numbered like an address.
            auto inserted = numbers.emplace(line.substr(at, length), static_cast<int>(numbers.size()));
            out += "#" + std::to_string(inserted.first->second);
            at += length;
        }
        result.push_back(out);
    }
    return result;
}

// State objects, matrices, targets, buffers, a texture upload and draws.
void ScriptedFrame(GfxDevice& device)
{
    // The script uses fixed values and only the interface shared by both devices. The handles it
    // gets back go into later calls, which is how a client that confuses its objects would show in
    // the numbered pointers. Anything added here must give the same calls on each run.
    device.BeginFrame();
    GfxBlendState blend;
    blend.m_DestinationBlend = 1;
    device.SetBlendState(device.CreateBlendState(blend));
    device.SetDepthState(device.CreateDepthState(GfxDepthState{false, 4}));
    device.SetRasterState(device.CreateRasterState(GfxRasterState{1, 0, 0.0f}));
    // With a depth bias, the client has to take this one through its map of raster states.
    device.SetRasterState(device.CreateRasterState(GfxRasterState{2, 1, 0.5f}));
    GfxStencilState stencil;
    stencil.m_StencilEnable = true;
    device.SetStencilState(device.CreateStencilState(stencil), 3);
    device.SetViewMatrix(Numbered(1.0f));
    device.SetProjectionMatrix(Numbered(2.0f));
    // Comes after the view matrix, because setting the view resets the world matrix.
    device.SetWorldMatrix(Numbered(3.0f));
    device.SetViewport(RectInt{0, 0, 64, 32});
    device.SetScissorRect(RectInt{1, 1, 8, 8});
    RenderSurfaceHandle color = device.CreateRenderColorSurface(5, 64, 32, 1, 1, kTexDim2D, 2, 0);
    RenderSurfaceHandle depth = device.CreateRenderDepthSurface(6, 64, 32, 1, kTexDim2D, 1, 0);
    RenderTargetSetup setup;
    setup.m_Color[0] = color;
    setup.m_Depth = depth;
    setup.m_ColorCount = 1;
    device.SetRenderTargets(setup);
    device.Clear(kGfxClearAll, ColorRGBA(0.1f, 0.2f, 0.3f, 1.0f), 1.0f, 0);
    // Two by two pixels of 4 bytes each: red, green, blue and white.
    const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    device.UploadTexture2D(9, kTexDim2D, pixels, sizeof(pixels), 2, 2, 4, 1, 0, 0);
    const GfxTextureBinding binding{0, 0, 9};
    device.SetTextures(kShaderFragment, 1, &binding);
    VertexBuffer* vertices = device.CreateVertexBuffer();
    const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    device.UpdateBuffer(vertices, 0, 0, sizeof(corners), corners, 0);
    // The stride of 12 is one corner of three floats, so the 36 bytes hold the 3 vertices of the
    // range.
    const VertexStreamSource stream{vertices, 12};
    DrawBuffersRange range;
    range.m_VertexCount = 3;
    VertexChannelsLayout layout{};
    layout.m_Channels[0].m_Dimension = 3;
    device.DrawBuffers(nullptr, &stream, 1, &range, 1, device.GetVertexDeclaration(layout), 1);
    device.SetWorldMatrix(Numbered(4.0f));
    // The second draw asks for the declaration of the same layout again and differs only in the
    // world matrix. The client answers from the objects it already has.
    device.DrawBuffers(nullptr, &stream, 1, &range, 1, device.GetVertexDeclaration(layout), 1);
    device.DiscardContents(color);
    // Buffer and surfaces are given back only after the draws that use them, in the order in which
    // a replay has to see it.
    device.DeleteBuffer(vertices);
    device.DestroyRenderSurface(color);
    device.DestroyRenderSurface(depth);
    device.DisableScissor();
    device.EndFrame();
    device.PresentFrame();
}

TEST(UnthreadedClient, PassesEveryCallOfAFrameToTheRealDeviceAsDirectCallsWould)
{
    // The yardstick: the script runs on a recording device with no client in between.
    RecordingGfxDevice direct;
    direct.SetRecording(true);
    ScriptedFrame(direct);

    GfxDeviceClient client(false, 0);
    RecordingGfxDevice* real = CreateRecordingGfxDevice();
    client.AttachRealDevice(real);
    // Switched on only after attaching, so that calls made while the client takes the device over
    // do not get into the list.
    real->SetRecording(true);
    ScriptedFrame(client);

    EXPECT_FALSE(client.IsRecordingCommands());
    // The stream stays empty: without threading the calls do not go through it at all.
    EXPECT_EQ(client.GetCommandStream().GetWriterPosition(), 0u);
    EXPECT_EQ(WithNumberedPointers(real->GetRecordedCalls()), WithNumberedPointers(direct.GetRecordedCalls()));
    // Two empty lists would be equal too. This makes sure that the script really recorded
    // something.
    EXPECT_GT(direct.GetRecordedCalls().size(), 20u);
    EXPECT_EQ(client.GetRenderer(), real->GetRenderer());
}

// A real device that cannot make buffers, declarations or pose buffers, and
// tells what the client handed it.
class RefusingDevice final : public RecordingGfxDevice
{
public:
    VertexBuffer* CreateVertexBuffer() override { return nullptr; }
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                     const DrawBuffersRange*, int32_t, VertexDeclaration* declaration, uint32_t) override
    {
        m_DrawnIndex = indexBuffer;
        // With no streams there is no first element to read, and the marker value 1 is kept
        // instead of null.
        m_DrawnStream = streamCount > 0 ? streams[0].m_Buffer : reinterpret_cast<GfxBuffer*>(1);
        m_DrawnDeclaration = declaration;
        ++m_Draws;
    }
    void UpdateBuffer(GfxBuffer* buffer, int32_t, int32_t, uint32_t, const void*, uint32_t) override
    {
        m_Updated = buffer;
        ++m_Updates;
    }
    // Counts only and passes nothing on, so the tests can tell a delete that was forwarded from
    // one that ended at the proxy.
    void DeleteBuffer(GfxBuffer*) override { ++m_Deletes; }
    void DeleteGPUSkinPoseBuffer(void*) override { ++m_PoseDeletes; }
    void SetBlendState(const DeviceBlendState* state) override { m_Blend = state; }
    ComputeBufferID AllocComputeBufferId() override { return 77; }

    // Starts at 1 rather than null, here and in the fields below that do the same. The test
    // expects null to arrive, and with null as the starting value a call that never came would
    // look like success.
    GfxBuffer* m_DrawnIndex = reinterpret_cast<GfxBuffer*>(1);
    GfxBuffer* m_DrawnStream = reinterpret_cast<GfxBuffer*>(1);
    VertexDeclaration* m_DrawnDeclaration = reinterpret_cast<VertexDeclaration*>(1);
    GfxBuffer* m_Updated = reinterpret_cast<GfxBuffer*>(1);
    const DeviceBlendState* m_Blend = nullptr;
    int m_Draws = 0;
    int m_Updates = 0;
    int m_Deletes = 0;
    int m_PoseDeletes = 0;
};

TEST(UnthreadedClient, AProxyWhoseRealObjectIsMissingHandsNullOn)
{
    GfxDeviceClient client(false, 0);
    RefusingDevice* real = NUVRA_NEW(RefusingDevice, kMemGfxDevice)();
    client.AttachRealDevice(real);
    // The real device answers null, but the caller still gets a proxy. From here on the client
    // must replace it with null whenever it passes the buffer on, and never hand out the proxy's
    // own address.
    VertexBuffer* vertices = client.CreateVertexBuffer();
    ASSERT_NE(vertices, nullptr);
    // Three letters and the terminating zero make the 4 bytes.
    client.UpdateBuffer(vertices, 0, 0, 4, "abc", 0);
    EXPECT_EQ(real->m_Updated, nullptr);
    const VertexStreamSource stream{vertices, 12};
    DrawBuffersRange range;
    VertexChannelsLayout layout{};
    client.DrawBuffers(nullptr, &stream, 1, &range, 1, client.GetVertexDeclaration(layout), 1);
    // The draw is forwarded although its buffer and declaration do not exist; it is not dropped on
    // the way.
    EXPECT_EQ(real->m_Draws, 1);
    EXPECT_EQ(real->m_DrawnIndex, nullptr);
    EXPECT_EQ(real->m_DrawnStream, nullptr);
    EXPECT_EQ(real->m_DrawnDeclaration, nullptr);
    client.DeleteBuffer(vertices);
    EXPECT_EQ(real->m_Deletes, 0); // nothing real to delete

    // A pose buffer over a device without GPU skinning: only the proxy goes.
    void* pose = client.CreateGPUSkinPoseBuffer();
    ASSERT_NE(pose, nullptr);
    Matrix4x4f bone;
    bone.SetIdentity();
    client.UpdateSkinPoseBuffer(pose, &bone, 1);
    // The bone count is kept in the proxy, so it is right even with nothing real behind it.
    EXPECT_EQ(static_cast<ThreadedGPUSkinPoseBuffer*>(pose)->GetBoneCount(), 1);
    client.DeleteGPUSkinPoseBuffer(pose);
    EXPECT_EQ(real->m_PoseDeletes, 0);

    void* program = nullptr;
    client.DestroyComputeProgram(program);
    EXPECT_EQ(program, nullptr);
    client.SetBlendState(nullptr);
    EXPECT_EQ(real->m_Blend, nullptr);
}

// Remembers the device made last. The factory is registered as a plain function pointer and has no
// other way to tell the test which object it made.
RefusingDevice* s_MadeDevice = nullptr;
GfxDevice* MakeRefusingDevice(GfxDeviceRenderer)
{
    s_MadeDevice = NUVRA_NEW(RefusingDevice, kMemGfxDevice)();
    return s_MadeDevice;
}

TEST(UnthreadedClient, TheFactoryPutsTheClientInFrontOfTheRealDeviceOfTheKind)
{
    ASSERT_TRUE(RegisterRealGfxDeviceFactory(kGfxRendererMetal, &MakeRefusingDevice));
    ConsoleCapture console;
    // Flags of 0 ask for a client without threading, hence the 0 in the message below.
    GfxDevice* device = CreateGfxDeviceWithFlags(kGfxRendererMetal, 0);
    // Taken out again right after its one use and before the ASSERT, which may leave the test.
    // Later tests then do not find this factory for the kind.
    RegisterRealGfxDeviceFactory(kGfxRendererMetal, nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(console.Text(), "GfxDevice: creating device client; threaded=0\n");
    EXPECT_EQ(GetRealGfxDevicePointer(), s_MadeDevice);
    EXPECT_EQ(&GetRealGfxDevice(), s_MadeDevice);
    EXPECT_EQ(device->GetRenderer(), s_MadeDevice->GetRenderer());

    // A compute buffer made while the client is current takes its id from
    // the real device.
    SetGfxDevice(device);
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool hadCompute = caps.hasComputeShaders;
    // The capability belongs to the whole process, so its old value is saved before and put back
    // afterwards.
    caps.hasComputeShaders = true;
    {
        // The inner block ends the buffer's life while the client is still the current device and
        // before the capability is restored.
        ComputeBuffer buffer(4, 16, 0);
        EXPECT_EQ(buffer.GetBufferID(), 77u);
    }
    caps.hasComputeShaders = hadCompute;
    // The client stops being the current device before it is deleted, so the global pointer does
    // not outlive the object.
    SetGfxDevice(nullptr);
    NUVRA_DELETE(device, kMemGfxDevice);
    EXPECT_EQ(GetRealGfxDevicePointer(), nullptr);
}

TEST(UnthreadedClient, AKindWithoutAFactoryMakesNoClient)
{
    // Registering null takes away a factory that may have been left for this kind, so the outcome
    // does not depend on which tests ran before.
    RegisterRealGfxDeviceFactory(kGfxRendererOpenGLCore, nullptr);
    LogCapture log;
    ConsoleCapture console;
    EXPECT_EQ(CreateGfxDeviceWithFlags(kGfxRendererOpenGLCore, 0), nullptr);
    EXPECT_FALSE(HasGfxDevice());
    EXPECT_EQ(GetRealGfxDevicePointer(), nullptr);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    // One message that names the kind by its number. The failure also leaves neither a current
    // device nor a real one behind.
    EXPECT_EQ(entries[0].m_Message, "GfxDevice: could not create the real device of kind 17 for the client");
}

TEST(DetachedClientLimits, CallsThatCouldNeverFitTheRingAreRefusedAndWriteNothing)
{
    GfxDeviceClient client(true, kGfxCreateThreaded | kGfxCreateClientOnly, 256);
    client.SetDetachedState();
    // Even at only 4 bytes each, 64 bindings would fill the 256 bytes and leave no room for the
    // id. The name of 300 letters and the 40 streams, each with a pointer and a stride, are larger
    // than the ring as well.
    std::vector<GfxTextureBinding> bindings(64, GfxTextureBinding{0, 0, 1});
    const std::string name(300, 'n');
    LogCapture log;
    client.SetTextures(kShaderVertex, 64, bindings.data());
    // A negative count is turned down in the same way and accounts for the second of the four
    // messages.
    client.SetTextures(kShaderVertex, -1, bindings.data());
    client.SetTextureName(1, name.c_str());
    std::vector<VertexStreamSource> streams(40);
    DrawBuffersRange range;
    client.DrawBuffers(nullptr, streams.data(), 40, &range, 1, nullptr, 0);
    client.SubmitCommands();
    // Not even an id may have been written. An id without its arguments would make the reader take
    // the next command's bytes for them.
    EXPECT_EQ(client.GetCommandStream().GetWriterPosition(), 0u);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_NE(entries[0].m_Message.find("SetTextures"), std::string::npos);
    EXPECT_NE(entries[2].m_Message.find("SetTextureName"), std::string::npos);
    EXPECT_NE(entries[3].m_Message.find("DrawBuffers"), std::string::npos);

    // What does fit still goes in, in step with the reader.
    client.SetTextures(kShaderVertex, 0, nullptr);
    client.SubmitCommands();
    EXPECT_EQ(client.GetCommandStream().GetWriterPosition(), 12u); // id, stage, count
    GfxCommandReader reader(client.GetCommandStream());
    EXPECT_EQ(reader.ReadCommand(), kGfxCmd_SetTextures);
    EXPECT_EQ(reader.ReadValue<int32_t>(), kShaderVertex);
    EXPECT_EQ(reader.ReadValue<int32_t>(), 0);
}
} // namespace
} // namespace Nuvra

namespace Nuvra
{
namespace
{
// A recording device that also keeps the bytes of its last texture upload.
class UploadKeepingDevice final : public RecordingGfxDevice
{
public:
    // Copies the bytes while the call is running, because the pointer need not be valid
    // afterwards, and then lets the base class record the call as usual.
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, size_t size,
                         int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                         int32_t colorSpace) override
    {
        m_Uploaded.assign(data, data + size);
        RecordingGfxDevice::UploadTexture2D(texture, dimension, data, size, width, height, format, mipCount,
                                            uploadFlags, colorSpace);
    }
    std::vector<uint8_t> m_Uploaded;
};

class ThreadedClient : public ::testing::TestWithParam<bool>
{
};

TEST_P(ThreadedClient, AFrameReplayedByTheWorkerMakesTheSameCallsAsTheDirectDevice)
{
    RecordingGfxDevice direct;
    direct.SetRecording(true);
    ScriptedFrame(direct);
    // The flush further down ends with a FinishRendering on the real device. The direct run needs
    // the same call for the lists to have equal length.
    direct.FinishRendering();

    ThreadedSetup setup(GetParam());
    EXPECT_TRUE(setup.m_Client.IsRecordingCommands());
    ScriptedFrame(setup.m_Client);
    // Has to come before the recorded calls are read: with a thread, the worker may still be
    // adding to the list until then.
    setup.Flush();

    EXPECT_EQ(WithNumberedPointers(setup.m_Real->GetRecordedCalls()), WithNumberedPointers(direct.GetRecordedCalls()));
    EXPECT_GT(direct.GetRecordedCalls().size(), 20u);
    EXPECT_EQ(setup.m_Client.GetWorker()->HasThread(), GetParam());
}

TEST_P(ThreadedClient, ATextureLargerThanHalfTheRingIsStreamedAndArrivesIntact)
{
    constexpr int kRing = 65536;
    UploadKeepingDevice* device = NUVRA_NEW(UploadKeepingDevice, kMemGfxDevice)();
    ThreadedSetup setup(GetParam(), kRing, device);
    // 32768 + 4096 + 13 = 36877 bytes: more than half of the ring, and in chunks of 4096 nine full
    // ones and a last one of 13. So both the full chunks and the padded rest are covered.
    std::vector<uint8_t> pixels(kRing / 2 + 4096 + 13);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    // Only the client whose worker has a thread streams this size. Without the thread the same
    // payload is expected to go inline.
    EXPECT_EQ(setup.m_Client.GetCommandWriter().WouldStream(pixels.size()), GetParam());
    // Flag bit 0 is what ordinary uploads pass; the caller's buffer is gone
    // right after the call.
    std::vector<uint8_t> copy = pixels;
    setup.m_Client.UploadTexture2D(3, kTexDim2D, copy.data(), copy.size(), 64, 64, 4, 1, 3, 0);
    // Wiping the source right after the call shows that its bytes were copied. If only the pointer
    // had travelled, the device could find zeros.
    std::fill(copy.begin(), copy.end(), 0);
    setup.Flush();
    EXPECT_EQ(device->m_Uploaded, pixels);
}

// Bool() supplies false and true, so the tests above run once without a worker thread and once
// with one.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutThread, ThreadedClient, ::testing::Bool());

TEST(GfxDeviceWorker, AnUnhandledIdIsLoggedWithThePreviousOneAndTheNextCommandStillRuns)
{
    ThreadedSetup setup(false);
    ConsoleCapture console;
    setup.m_Client.SetIntSetting(4);
    // 10002 is one of the reserved ids without a table entry. It is written without arguments, so
    // the next command starts right behind it and the worker can go on from there.
    setup.m_Client.GetCommandWriter().WriteCommand(static_cast<GfxCommand>(10002));
    setup.m_Client.Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    setup.Flush();
    ASSERT_FALSE(console.Lines().empty());
    // The id in brackets belongs to the SetIntSetting call recorded just before. It helps to find
    // the command whose size was read wrongly when a stray id turns up.
    EXPECT_EQ(console.Lines().at(0), "Gfx command not handled: 10002 (Last command: 10003)");
    // rfind with position 0 only tests the beginning of the line, so the arguments after the name
    // do not matter. The Clear below is looked for in the same way.
    EXPECT_EQ(setup.m_Real->GetRecordedCalls().back().rfind("FinishRendering", 0), 0u);
    bool cleared = false;
    for (const std::string& line : setup.m_Real->GetRecordedCalls())
        cleared = cleared || line.rfind("Clear", 0) == 0;
    EXPECT_TRUE(cleared);
}

TEST(GfxDeviceWorker, CommandsAfterQuitAreNeverPerformed)
{
    RecordingGfxDevice* real = CreateRecordingGfxDevice();
    ThreadedStreamBuffer stream;
    // Writer and worker share this thread, so nobody would make room while the writer waits. The
    // growable stream is used here with a size of 0 and takes what is written.
    stream.Create(ThreadedStreamBuffer::kModeGrowable, 0);
    GfxCommandWriter writer;
    writer.SetStream(&stream);
    GfxDeviceWorker worker(stream, false);
    ASSERT_TRUE(worker.StartupWithDevice(real));
    // Recording starts after the start-up, whose own calls would otherwise fill the list that has
    // to be empty below.
    real->SetRecording(true);
    writer.WriteCommand(kGfxCmd_Quit);
    writer.WriteCommand(kGfxCmd_DisableScissor);
    // One submit for both commands: DisableScissor is already published when the worker meets the
    // quit, and it must be left alone even so.
    writer.Submit();
    worker.RunPublishedCommands();
    EXPECT_TRUE(worker.HasQuit());
    EXPECT_TRUE(real->GetRecordedCalls().empty());
    worker.Shutdown(true);
    EXPECT_EQ(GetRealGfxDevicePointer(), nullptr);
}

TEST(GfxDeviceWorker, ABufferWriteIsCheckedAgainstTheBufferSize)
{
    ThreadedSetup setup(false);
    VertexBuffer* buffer = setup.m_Client.CreateVertexBuffer();
    const uint8_t bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    setup.m_Client.UpdateBuffer(buffer, 0, 0, sizeof(bytes), bytes, 0);
    // Lets the worker carry out the update first, because the 16 bytes set there are the size the
    // rows below are measured against.
    setup.Flush();
    struct Case
    {
        uint64_t m_Offset;
        uint64_t m_Size;
        bool m_Refused;
    };
    // 16 + 0 ends exactly at the end of the 16 bytes and passes, as does 0 + 16. 1 + 16 is 17 and
    // is refused, although offset and size would each be allowed alone.
    for (const Case& row : {Case{16, 0, false}, Case{1, 16, true}, Case{0, 16, false}})
    {
        SCOPED_TRACE(row.m_Offset);
        ConsoleCapture console;
        GfxCommandWriter& writer = setup.m_Client.GetCommandWriter();
        // Written by hand in the layout that EndBufferWrite uses: buffer pointer, offset and size,
        // 24 bytes in one aligned record, followed by the data. The pointer is converted to
        // GfxBuffer first, since a void pointer keeps no type to convert from later.
        struct
        {
            const void* m_Buffer;
            uint64_t m_Offset;
            uint64_t m_Size;
        } record = {static_cast<GfxBuffer*>(buffer), row.m_Offset, row.m_Size};
        writer.WriteCommand(kGfxCmd_EndBufferWrite);
        writer.WriteAligned(record);
        // The payload is there in the refused row too. The worker has to take it out of the stream
        // all the same, or the commands after it would be read from the wrong place.
        writer.WriteBufferData(bytes, row.m_Size, false);
        setup.Flush();
        const bool refused = !console.Lines().empty() && console.Lines().at(0) == "Illegal offset/size in BeginBufferWrite()";
        EXPECT_EQ(refused, row.m_Refused);
    }
    setup.m_Client.DeleteBuffer(buffer);
}

TEST(GfxDeviceWorker, AThreadedFactoryWithoutADeviceOfTheKindMakesNoClient)
{
    RegisterRealGfxDeviceFactory(kGfxRendererOpenGLCore, nullptr);
    ConsoleCapture console;
    EXPECT_EQ(CreateGfxDeviceWithFlags(kGfxRendererOpenGLCore, kGfxCreateThreaded), nullptr);
    EXPECT_EQ(GetRealGfxDevicePointer(), nullptr);
    ThreadedStreamBuffer stream;
    stream.Create(ThreadedStreamBuffer::kModeGrowable, 0);
    GfxDeviceWorker worker(stream, true);
    // The kind still has no factory, so even a worker asked to use a thread reports null from its
    // start. It has not quit either, because it never ran.
    EXPECT_EQ(worker.Startup(kGfxRendererOpenGLCore), nullptr);
    EXPECT_FALSE(worker.HasQuit());
}
} // namespace
} // namespace Nuvra

namespace Nuvra
{
namespace
{
// Sizes in the stream are trusted only up to what the writer can stream:
// a larger one must not become an allocation.
TEST(GfxDeviceWorker, AStreamedSizeLargerThanTheWriterCanProduceIsRefusedNotAllocated)
{
    ThreadedSetup setup(false);
    ConsoleCapture console;
    GfxCommandWriter& writer = setup.m_Client.GetCommandWriter();
    writer.WriteCommand(kGfxCmd_SetComputeBufferData);
    writer.WriteValue<int32_t>(5);
    // 2 to the power of 40 is the 1099511627776 of the message. Only the size is written, with no
    // payload behind it, so refusing must not consume anything further.
    writer.WriteAligned<uint64_t>(uint64_t{1} << 40);
    // Stands directly behind the refused size and must still be carried out, which shows that the
    // worker kept its place in the stream.
    setup.m_Client.DisableScissor();
    setup.Flush();
    ASSERT_FALSE(console.Lines().empty());
    EXPECT_EQ(console.Lines().at(0), "GfxDeviceWorker: refused a payload of 1099511627776 bytes");
    const std::vector<std::string>& calls = setup.m_Real->GetRecordedCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DisableScissor"), calls.end());
}
} // namespace
} // namespace Nuvra

namespace Nuvra
{
namespace
{
TEST(ThreadedClientFences, AFenceNotInsertedYetIsRefusedAndAnInsertedOneIsWaitedFor)
{
    ThreadedSetup setup(true);
    ConsoleCapture console;
    // The next fence number has not been inserted, so no command in the stream would ever reach it
    // and a wait would not end. The call reports this and returns.
    setup.m_Client.WaitOnCPUFence(setup.m_Client.GetNextCPUFence());
    ASSERT_FALSE(console.Lines().empty());
    EXPECT_EQ(console.Lines().at(0), "CPU fence is invalid or very old!");

    for (int i = 0; i < 3; ++i)
    {
        const uint32_t fence = setup.m_Client.InsertCPUFence();
        setup.m_Client.WaitOnCPUFence(fence);
        // Greater or equal, because the count only has to have reached the fence by the time the
        // wait returns. The number comes from the worker, so this also shows that the wait did not
        // return early.
        EXPECT_GE(setup.m_Client.GetWorker()->GetExecutedFenceCount(), fence);
    }
    // A fence already passed returns at once.
    setup.m_Client.WaitOnCPUFence(1);
}

// Counts the hand-overs the real device sees, on whichever thread.
class OwnershipCountingDevice final : public RecordingGfxDevice
{
public:
    void AcquireThreadOwnership() override { m_Acquires.fetch_add(1); }
    void ReleaseThreadOwnership() override { m_Releases.fetch_add(1); }
    // Atomic, because the worker thread and the test's thread both make these calls.
    std::atomic<int> m_Acquires{0};
    std::atomic<int> m_Releases{0};
};

TEST(ThreadedClientOwnership, NestedAcquiresHandTheDeviceOverOnceEachWay)
{
    OwnershipCountingDevice* device = NUVRA_NEW(OwnershipCountingDevice, kMemGfxDevice)();
    ThreadedSetup setup(true, GfxDeviceClient::kMainRingSize, device);
    // Makes sure the worker has finished starting before the counters are read.
    setup.Flush();
    // Start-up: the creating thread let go, the worker took the device.
    EXPECT_EQ(device->m_Releases.load(), 1);
    EXPECT_EQ(device->m_Acquires.load(), 1);

    setup.m_Client.AcquireThreadOwnership();
    setup.m_Client.AcquireThreadOwnership();
    // The worker let go, then this thread took it; the inner call sent nothing.
    EXPECT_EQ(device->m_Releases.load(), 2);
    EXPECT_EQ(device->m_Acquires.load(), 2);
    setup.m_Client.ReleaseThreadOwnership();
    // The inner release only undoes the inner acquire. The device stays with this thread and the
    // counter does not move.
    EXPECT_EQ(device->m_Releases.load(), 2);
    setup.m_Client.ReleaseThreadOwnership();
    // This thread let go and the worker took the device back. Both counts are read without a
    // flush, so the outer release must not return before the worker has done its part.
    EXPECT_EQ(device->m_Releases.load(), 3);
    EXPECT_EQ(device->m_Acquires.load(), 3);
    // One release too many changes nothing.
    setup.m_Client.ReleaseThreadOwnership();
    // Flushes before the last look, so that a hand-over recorded by mistake would have been
    // carried out and counted.
    setup.Flush();
    EXPECT_EQ(device->m_Releases.load(), 3);
}
} // namespace
} // namespace Nuvra
