// The blit program on a real context: its texts, a copy of an uploaded
// texture into the back buffer, a sub-rectangle copy and the sRGB copy.

#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Textures/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/GLES/RenderHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace Nuvra
{
namespace
{
// The recording device keeps the state slots; the viewport and the cull
// mode also reach GL here, as the OpenGL ES device's would.
class ViewportDevice final : public RecordingGfxDevice
{
public:
    // Keeps a reference, so the interface has to outlive the device; the fixture declares m_Api
    // first for that reason.
    explicit ViewportDevice(GLInterfaceGLES& api) : m_Api(api) {}
    // The base class records the rectangle that GetViewport later returns, and the GL call makes
    // it effective. Without the first the restore check has nothing to read; without the second
    // the draws would ignore the rectangle.
    void SetViewport(const RectInt& rect) override
    {
        RecordingGfxDevice::SetViewport(rect);
        GLES_CALL(m_Api, glViewport)(rect.x, rect.y, rect.width, rect.height);
    }
    // Reads the cull mode through the pointer, so a null state is not allowed here.
    void SetRasterState(const DeviceRasterState* state) override
    {
        RecordingGfxDevice::SetRasterState(state);
        m_Api.SetCullMode(state->m_SourceState.m_CullMode);
    }

private:
    GLInterfaceGLES& m_Api;
};

constexpr TextureID kBlitTextureID = 4711;

// Red grows with x, green with y and blue falls with x, so a flipped or swapped copy shows up. The
// largest values still fit a byte: texel (3, 3) is 220, 240, 140. The alpha of 0x40 makes it
// visible whether a copy keeps alpha or writes 1.
RGBA8 Texel4x4(int32_t x, int32_t y)
{
    return {static_cast<uint8_t>(40 + x * 60), static_cast<uint8_t>(30 + y * 70),
            static_cast<uint8_t>(200 - x * 20), 0x40};
}
} // namespace

// Level 1 has an empty version line, so its text starts with the line break. In the fragment text
// the second argument chooses between alpha 1 (0) and the texture's alpha (1), and the third
// converts the colour but not the alpha.
TEST(BlitProgramGLES, TextsStartWithTheLevelsVersionLine)
{
    EXPECT_EQ(GetBlitVertexTextGLES(1).rfind("\n#define ATTRIBUTE_IN attribute\n", 0), 0u);
    EXPECT_EQ(GetBlitVertexTextGLES(2).rfind("#version 300 es\n#define ATTRIBUTE_IN in\n", 0), 0u);
    EXPECT_EQ(GetBlitVertexTextGLES(13).rfind("#version 150\n", 0), 0u);
    EXPECT_NE(GetBlitFragmentTextGLES(2, 0, false).find("FRAG_COLOR = vec4(c.rgb, 1.0);"), std::string::npos);
    EXPECT_NE(GetBlitFragmentTextGLES(2, 1, false).find("FRAG_COLOR = c;"), std::string::npos);
    EXPECT_NE(GetBlitFragmentTextGLES(2, 1, true).find("FRAG_COLOR = vec4(LinearToSRGB(c.rgb), c.a);"),
              std::string::npos);
}

// Members are destroyed in reverse order, so the context, declared first, goes last. TearDown
// releases the GL objects before that, while the context still exists.
class BlitProgramGLESRender : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        InitAndReset(m_Api, 2);
        NativeTextureMap::Create();
    }
    void TearDown() override
    {
        // One test makes no texture, so this call and DeleteTexture have to accept an ID that was
        // not registered and a texture name of 0.
        NativeTextureMap::Unregister(kBlitTextureID);
        m_Blit.Release(m_Api);
        m_Api.DeleteTexture(m_Texture);
    }
    // An RGBA32 texture with point sampling, registered under kBlitTextureID.
    void MakeTexture(int32_t width, int32_t height, const std::vector<uint8_t>& texels)
    {
        // The same row goes to creation and upload, so the storage and the texel data agree on the
        // format.
        const int32_t row = m_Api.Translation().GetTextureFormatRow(kTexFormatRGBA32, false);
        m_Texture = m_Api.CreateTexture(kTexDim2D, row, 1, width, height, 1);
        m_Api.UploadTextureImage(m_Texture, kTexDim2D, -1, row, 0, width, height, 1,
                                 static_cast<int32_t>(texels.size()), texels.data());
        // The map holds native pointers, so the 32-bit GL name is widened to pointer size before
        // the cast.
        NativeTextureMap::Register(kBlitTextureID,
                                   reinterpret_cast<void*>(static_cast<uintptr_t>(m_Texture)));
    }
    void Make4x4Texture()
    {
        std::vector<uint8_t> texels;
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
            {
                const RGBA8 texel = Texel4x4(x, y);
                texels.insert(texels.end(), {texel.r, texel.g, texel.b, texel.a});
            }
        MakeTexture(4, 4, texels);
    }
    void ClearTo(float red)
    {
        GLES_CALL(m_Api, glClearColor)(red, 0.0f, 0.0f, 1.0f);
        GLES_CALL(m_Api, glClear)(GL_COLOR_BUFFER_BIT);
    }

    GLESRenderContext m_Context{kRenderTestSize, kRenderTestSize};
    GLInterfaceGLES m_Api;
    ViewportDevice m_Device{m_Api};
    DeviceStateGLES m_State;
    BlitProgramGLES m_Blit;
    uint32_t m_Texture = 0;
};

// With 8 target pixels per texel, pixel (17, 9) shows texel (2, 1): 160, 100, 160 and alpha 255.
TEST_F(BlitProgramGLESRender, CopiesATextureOverTheTargetWithAlphaOne)
{
    Make4x4Texture();
    ASSERT_TRUE(m_Blit.Build(m_Api, m_Device, 0, false));
    const uint32_t program = m_Blit.GetProgram();
    // Asks for other settings on purpose. The call succeeds but changes nothing, so the copy below
    // still writes alpha 1 as the first Build chose.
    EXPECT_TRUE(m_Blit.Build(m_Api, m_Device, 1, true));
    EXPECT_EQ(m_Blit.GetProgram(), program) << "a second Build keeps the first program";

    // A colour that differs from the texels makes any pixel the copy misses stand out.
    ClearTo(1.0f);
    m_Blit.DrawFull(m_Api, m_Device, m_State, kBlitTextureID);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kRenderTestSize, kRenderTestSize));
    EXPECT_TRUE(ComparePixels(
        pixels, kRenderTestSize, kRenderTestSize,
        [](int32_t x, int32_t y)
        {
            RGBA8 texel = Texel4x4(x / 8, y / 8);
            texel.a = 255;
            return texel;
        },
        1, 0.0));
}

// The destination covers pixels 8 to 23 on both axes, 4 pixels per texel: pixel (13, 22) shows
// texel (1, 3), which is 100, 240, 180. Alpha stays 0x40 there because the program keeps it, while
// the border keeps the clear colour.
TEST_F(BlitProgramGLESRender, DrawRectOfTheWholeTextureFillsTheDestinationAndRestoresTheViewport)
{
    Make4x4Texture();
    ASSERT_TRUE(m_Blit.Build(m_Api, m_Device, 1, false));
    const RectInt full{0, 0, kRenderTestSize, kRenderTestSize};
    // Set through the device, so that it knows a viewport to go back to after DrawRect has used
    // its own.
    m_Device.SetViewport(full);
    ClearTo(0.0f);
    m_Blit.DrawRect(m_Api, m_Device, m_State, 4, 4, kBlitTextureID, RectInt{0, 0, 4, 4},
                    RectInt{8, 8, 16, 16});
    EXPECT_EQ(m_Device.GetViewport(), full);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kRenderTestSize, kRenderTestSize));
    EXPECT_TRUE(ComparePixels(
        pixels, kRenderTestSize, kRenderTestSize,
        [](int32_t x, int32_t y)
        {
            if (x < 8 || y < 8 || x >= 24 || y >= 24)
                return RGBA8{0, 0, 0, 255};
            return Texel4x4((x - 8) / 4, (y - 8) / 4);
        },
        1, 0.0));
}

TEST_F(BlitProgramGLESRender, TheSRGBCopyOfAGreyRampFollowsLinearToSRGB)
{
    std::vector<uint8_t> texels;
    for (int32_t x = 0; x < kRenderTestSize; ++x)
    {
        const auto grey = static_cast<uint8_t>(x * 255 / (kRenderTestSize - 1));
        texels.insert(texels.end(), {grey, grey, grey, 255});
    }
    // One texel per target column and a height of 1, so each column shows a single grey over its
    // full height.
    MakeTexture(kRenderTestSize, 1, texels);
    ASSERT_TRUE(m_Blit.Build(m_Api, m_Device, 0, true));
    m_Blit.DrawFull(m_Api, m_Device, m_State, kBlitTextureID);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kRenderTestSize, kRenderTestSize));
    EXPECT_TRUE(ComparePixels(
        pixels, kRenderTestSize, kRenderTestSize,
        [](int32_t x, int32_t)
        {
            // The integer division comes first, as in the upload, so the expected value starts
            // from the stored byte and not from the exact ramp.
            const double c = (x * 255 / (kRenderTestSize - 1)) / 255.0;
            // Small values take the linear part and the rest the power curve. At the bright end c
            // is 1 and s is 1.055 - 0.055 = 1, so white stays 255.
            const double s = c < 0.00313 ? c * 12.92 : std::pow(c, 0.41666) * 1.055 - 0.055;
            const auto value = static_cast<uint8_t>(std::lround(std::clamp(s, 0.0, 1.0) * 255.0));
            return RGBA8{value, value, value, 255};
        },
        2, 0.0));
}

// ID 999 is not registered in this test. The draw has to give up before binding or drawing and
// leave one log entry. Capture and counting start after Build, so both results belong to DrawFull
// alone.
TEST_F(BlitProgramGLESRender, ATextureWithoutAGLTextureDrawsNothing)
{
    ASSERT_TRUE(m_Blit.Build(m_Api, m_Device, 1, false));
    LogCapture log;
    CountingEntryTable counting(m_Api);
    m_Blit.DrawFull(m_Api, m_Device, m_State, 999);
    EXPECT_EQ(counting.Count("glDrawElements"), 0);
    EXPECT_EQ(counting.Count("glBindTexture"), 0);
    EXPECT_EQ(log.Entries().size(), 1u);
}
} // namespace Nuvra
