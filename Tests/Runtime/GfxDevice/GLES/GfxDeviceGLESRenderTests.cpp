// The first pixels through the OpenGL ES device, at level 1 (GLSL ES 1.00
// programs) and level 2 ("#version 300 es" programs): each case draws
// through the device, reads the back buffer, compares it with pixels
// computed here and writes it as a PNG.

#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nuvra
{
namespace
{
// The colours double as texture data: tests pass the address of the first r member with a byte
// count, so RGBA8 has to stay four packed bytes in the order r, g, b, a.
constexpr RGBA8 kRed{255, 0, 0, 255};
constexpr RGBA8 kGreen{0, 255, 0, 255};
constexpr RGBA8 kBlue{0, 0, 255, 255};
constexpr RGBA8 kWhite{255, 255, 255, 255};
// These four values go to SetTextureParams as plain integers, and the expected-pixel code branches
// on the same constants, so the request and the prediction cannot drift apart.
constexpr int32_t kFilterPoint = 0;
constexpr int32_t kFilterBilinear = 1;
constexpr int32_t kWrapRepeat = 0;
constexpr int32_t kWrapClamp = 1;

// Clamps before scaling, because casting a number outside 0 to 255 would not give a usable byte.
// Rounds to nearest: 0.25 gives 63.75 and so 64, where truncation would give 63.
uint8_t ToByte(float value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
} // namespace

// The parameter is the OpenGL ES major version asked for, 2 or 3, not the program level; SetUp
// derives the level from it. A case sets values in m_Sheet, compiles with Program, draws with
// DrawQuad and ends in Shows, which reads the back buffer. The context is already current by then,
// as it is built with the fixture.
class GfxDeviceGLESRender : public testing::TestWithParam<int32_t>
{
protected:
    // A failed ASSERT here makes gtest skip the test body but still run TearDown, which therefore
    // has to cope with a null m_Device and an empty program list.
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(GetParam());
        ASSERT_NE(m_Device->Get(), nullptr);
        // Has to be known before the first Program call, which picks the program type from it; the
        // cases use it to choose the matching shader text.
        m_Level = LevelForAPI(GetParam());
        GfxDeviceGLES& device = Device();
        Matrix4x4f identity;
        identity.SetIdentity();
        // With identity projection and view, vertex positions are clip coordinates: a quad from -1
        // to 1 covers the whole target, and x = 0 falls on its middle column.
        device.SetProjectionMatrix(identity);
        device.SetViewMatrix(identity);
        device.SetRasterState(device.CreateRasterState(GfxRasterState{0, 0, 0.0f}));
        m_Sheet = std::make_unique<ShaderPropertySheet>(kMemShader);
    }
    void TearDown() override
    {
        // Programs go before the device that made them. The context outlives both because it is a
        // member and ends with the fixture.
        m_Programs.clear();
        m_Device.reset();
    }

    // Dereferences without a check: valid once SetUp has passed its assertions, and not between a
    // reset of m_Device and its replacement.
    GfxDeviceGLES& Device() { return *m_Device->Get(); }

    // Compiles the text for the current level and keeps the result until TearDown. The vector
    // holds pointers, so a returned reference survives later calls that make the vector grow.
    // Failures are recorded with EXPECT because ASSERT cannot be used in a function that returns a
    // value; the test then carries on.
    TestProgram& Program(const std::string& text)
    {
        m_Programs.push_back(CreateTestProgram(Device(), ProgramTypeForLevel(m_Level), text));
        TestProgram& program = *m_Programs.back();
        EXPECT_NE(program.program, nullptr);
        // Tests the pointer first, so a program that was not created is reported as a failure
        // rather than dereferenced.
        EXPECT_TRUE(program.program != nullptr && program.program->IsSupported());
        return program;
    }

    // Sheet values must be set before this call, since the program is applied with the sheet's
    // contents as they are now. The vertices have to be four corners in the order QuadIndices
    // refers to, as Quad returns them.
    void DrawQuad(TestProgram& program, const std::vector<TestVertex>& vertices)
    {
        ApplyProgram(Device(), program, *m_Sheet);
        TestMesh mesh(Device(), vertices, QuadIndices());
        mesh.Draw();
    }

    // Compares the back buffer with a function of the pixel position, where y = 0 is the bottom
    // row. The tolerance is per channel in byte steps; share is the part of the pixels that may
    // miss it, none by default.
    testing::AssertionResult Shows(const std::function<RGBA8(int32_t, int32_t)>& expected, int32_t tolerance,
                                   double share = 0.0)
    {
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        // Written before the comparison, so a picture exists for a failing case too.
        EXPECT_TRUE(WriteRenderPNG(pixels, kDeviceTestSize, kDeviceTestSize));
        return ComparePixels(pixels, kDeviceTestSize, kDeviceTestSize, expected, tolerance, share);
    }

    // Declared first so that it is built before the other members and destroyed after them: GL
    // objects need a context to be deleted in. GetParam can be used here because gtest sets the
    // parameter before it constructs the fixture.
    GLESRenderContext m_Context{kDeviceTestSize, kDeviceTestSize, GetParam()};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    std::unique_ptr<ShaderPropertySheet> m_Sheet;
    std::vector<std::unique_ptr<TestProgram>> m_Programs;
    int32_t m_Level = 2;
};

TEST_P(GfxDeviceGLESRender, ClearFillsTheTarget)
{
    Device().Clear(kGfxClearAll, ColorRGBA(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);
    // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153; the tolerance of 1 leaves room for the
    // driver's rounding.
    EXPECT_TRUE(Shows([](int32_t, int32_t) { return RGBA8{51, 102, 153, 255}; }, 1));
}

TEST_P(GfxDeviceGLESRender, TriangleInterpolatesVertexColours)
{
    Device().Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    TestProgram& program = Program(VertexColorProgramText(m_Level));
    ApplyProgram(Device(), program, *m_Sheet);
    // A right triangle over the lower left half of the target, with one pure colour per corner, so
    // a pixel's channels are directly its three weights.
    const std::vector<TestVertex> vertices = {
        {-1, -1, 0, 255, 0, 0, 255, 0, 0}, {1, -1, 0, 0, 255, 0, 255, 0, 0}, {-1, 1, 0, 0, 0, 255, 255, 0, 0}};
    TestMesh mesh(Device(), vertices, {0, 1, 2});
    mesh.Draw();
    // Barycentric weights of the pixel centre: red at (-1,-1), green along
    // x, blue along y; the diagonal's pixels may go either way.
    EXPECT_TRUE(Shows(
        [](int32_t x, int32_t y) {
            // The half moves to the pixel centre, where GL evaluates colours. With a 32 pixel
            // target, x = 0 and y = 0 give u = v = 0.015625, so red is 0.96875, or 247.
            const float u = (x + 0.5f) / kDeviceTestSize;
            const float v = (y + 0.5f) / kDeviceTestSize;
            // Pixels with x + y = 31 have u + v of exactly 1 and lie on the slanted edge. They are
            // expected in colour, but the rasterizer may drop them: 32 of 1024 pixels, about 3
            // percent, which the share of 0.05 covers.
            if (u + v > 1.0f)
                return RGBA8{0, 0, 0, 255};
            return RGBA8{ToByte(1.0f - u - v), ToByte(u), ToByte(v), 255};
        },
        3, 0.05));
}

// One row of the sampling table. uvScale stretches the texture coordinates: at 2 the image is laid
// twice along both axes, which makes the repeat wrap visible inside the picture and not just at
// its border.
struct SamplingCase
{
    const char* name;
    int32_t filter;
    int32_t wrap;
    float uvScale;
};

TEST_P(GfxDeviceGLESRender, TexturedQuadSamplesByFilterAndWrap)
{
    // A 2 x 2 texture, bottom row first.
    const RGBA8 texels[4] = {kRed, kGreen, kBlue, kWhite};
    const SamplingCase cases[] = {
        {"nearest, clamp", kFilterPoint, kWrapClamp, 1.0f},
        {"bilinear, repeat", kFilterBilinear, kWrapRepeat, 2.0f},
        {"bilinear, clamp", kFilterBilinear, kWrapClamp, 1.0f},
    };
    TestProgram& program = Program(TexturedProgramText(m_Level));
    for (const SamplingCase& sampling : cases)
    {
        SCOPED_TRACE(sampling.name);
        // A new texture per row, so no filter or wrap setting carries over from the row before.
        const TextureID texture = Device().AllocTextureId();
        Device().UploadTexture2D(texture, kTexDim2D, &texels[0].r, sizeof(texels), 2, 2, kTexFormatRGBA32, 1, 0, 0);
        Device().SetTextureParams(texture, kTexDim2D, sampling.filter, sampling.wrap, 1, 0.0f, false, 0);
        m_Sheet->SetTextureIdAndDimension(GetShaderPropertyId("_MainTex"), texture, kTexDim2D);
        DrawQuad(program, Quad(-1, -1, 1, 1, 0, kWhite, sampling.uvScale));

        // Predicts the wrap for texel indices outside 0 and 1. Repeat needs the added 2 because %
        // keeps the sign in C++: index -1 gives -1, then 1, the texel at the opposite side. Clamp
        // turns -1 into 0 and 2 into 1.
        auto fetch = [&](int32_t i, int32_t j) {
            if (sampling.wrap == kWrapRepeat)
                return texels[((j % 2 + 2) % 2) * 2 + ((i % 2 + 2) % 2)];
            return texels[std::clamp(j, 0, 1) * 2 + std::clamp(i, 0, 1)];
        };
        EXPECT_TRUE(Shows(
            [&](int32_t x, int32_t y) {
                // Position in texels: the coordinate from 0 to uvScale times the texture's width
                // of 2. The quad covers the target, so the pixel centre maps straight to it.
                const float s = (x + 0.5f) / kDeviceTestSize * sampling.uvScale * 2.0f;
                const float t = (y + 0.5f) / kDeviceTestSize * sampling.uvScale * 2.0f;
                if (sampling.filter == kFilterPoint)
                    return fetch(static_cast<int32_t>(s), static_cast<int32_t>(t));
                // Texel centres lie at half positions, so bilinear weights are measured from
                // there. At x = 0 with scale 1, s is 0.03125 and fs is -0.46875: i becomes -1 and
                // a 0.53125. Floor is needed, as a cast would round that towards 0.
                const float fs = s - 0.5f, ft = t - 0.5f;
                const int32_t i = static_cast<int32_t>(std::floor(fs)), j = static_cast<int32_t>(std::floor(ft));
                const float a = fs - i, b = ft - j;
                // Weighs the four neighbours by their distance; the weights add up to 1, so the
                // sum stays within 0 to 255 and is divided down to the range ToByte takes.
                auto mix = [&](auto channel) {
                    return ToByte(((1 - a) * (1 - b) * channel(fetch(i, j)) + a * (1 - b) * channel(fetch(i + 1, j)) +
                                   (1 - a) * b * channel(fetch(i, j + 1)) + a * b * channel(fetch(i + 1, j + 1))) /
                                  255.0f);
                };
                return RGBA8{mix([](RGBA8 c) { return float(c.r); }), mix([](RGBA8 c) { return float(c.g); }),
                             mix([](RGBA8 c) { return float(c.b); }), 255};
            },
            3));
        Device().DeleteTexture(texture);
    }
}

// The number of texels also decides the mip count: four make a single 2 x 2 level, five add a 1 x
// 1 level.
struct UniformImageCase
{
    const char* name;
    std::vector<RGBA8> texels; // 2 x 2 level 0, then 1 x 1 level 1 when mipped
    bool samplingFirst;        // the sampling asked for before the upload
    bool oneTexelChanged;      // a sub-upload turns texel (0, 0) red afterwards
    bool readsPoint;
};

TEST_P(GfxDeviceGLESRender, AUniformImageIsSampledPointFilteredUntilItsTexelsDiffer)
{
    // Bilinear asked for in every row: a uniform image reads the same through
    // a point filter, so the device takes the cheaper one; any image whose
    // texels differ (in any level, or after a partial update) keeps bilinear.
    const UniformImageCase cases[] = {
        {"uniform, sampling after the upload", {kWhite, kWhite, kWhite, kWhite}, false, false, true},
        {"uniform, sampling before the upload", {kWhite, kWhite, kWhite, kWhite}, true, false, true},
        {"uniform with a uniform mip", {kBlue, kBlue, kBlue, kBlue, kBlue}, false, false, true},
        {"four colours", {kRed, kGreen, kBlue, kWhite}, false, false, false},
        {"uniform level 0, another colour in its mip", {kWhite, kWhite, kWhite, kWhite, kRed}, false, false, false},
        {"uniform, then one texel changed", {kWhite, kWhite, kWhite, kWhite}, false, true, false},
    };
    // Entry points taken from the context rather than the device, so these calls bypass the state
    // the device tracks. The casts borrow the signatures from the GL header.
    auto bindTexture = reinterpret_cast<decltype(&::glBindTexture)>(m_Context.Glue().GetProcAddressGLES("glBindTexture"));
    auto getInteger = reinterpret_cast<decltype(&::glGetIntegerv)>(m_Context.Glue().GetProcAddressGLES("glGetIntegerv"));
    auto getParameter =
        reinterpret_cast<decltype(&::glGetTexParameteriv)>(m_Context.Glue().GetProcAddressGLES("glGetTexParameteriv"));
    for (const UniformImageCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        const TextureID texture = Device().AllocTextureId();
        const int32_t mips = row.texels.size() > 4 ? 2 : 1;
        // The request comes before there are any texels to judge, so the choice of filter has to
        // be made again when the upload arrives.
        if (row.samplingFirst)
            Device().SetTextureParams(texture, kTexDim2D, kFilterBilinear, kWrapClamp, 1, 0.0f, false, 0);
        Device().UploadTexture2D(texture, kTexDim2D, &row.texels[0].r, row.texels.size() * 4, 2, 2, kTexFormatRGBA32,
                                 mips, 0, 0);
        if (!row.samplingFirst)
            Device().SetTextureParams(texture, kTexDim2D, kFilterBilinear, kWrapClamp, 1, 0.0f, false, 0);
        // Four bytes for the one texel at (0, 0). No sampling call follows, so the update itself
        // has to bring the bilinear filter back.
        if (row.oneTexelChanged)
            Device().UploadTextureSubData2D(texture, &kRed.r, 4, 0, 0, 0, 1, 1, kTexFormatRGBA32, 0);
        // Read behind the device's back, then put its binding back.
        GLint previous = 0, magnify = 0;
        getInteger(GL_TEXTURE_BINDING_2D, &previous);
        // The query, this bind and the restoring bind act on whichever texture unit is active, so
        // that unit ends up as the device left it.
        bindTexture(GL_TEXTURE_2D, Device().FindTextureRecord(texture)->name);
        getParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magnify);
        bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        // The magnification filter has just two possible values, with or without mips, so one
        // comparison serves all rows; the minification filter would differ for a mipped image.
        EXPECT_EQ(magnify, row.readsPoint ? GL_NEAREST : GL_LINEAR);
        Device().DeleteTexture(texture);
    }
}

TEST_P(GfxDeviceGLESRender, MipLevelIsChosenByDrawnSize)
{
    // 64 x 64 with one colour per level: drawn at 32 x 32 the GPU reads level
    // 1, at 16 x 16 level 2.
    const RGBA8 levelColors[7] = {kRed, kGreen, kBlue, kWhite, kRed, kGreen, kBlue};
    std::vector<RGBA8> data;
    // Levels are packed one after another, largest first: 4096 + 1024 + 256 + 64 + 16 + 4 + 1 =
    // 5461 texels, or 21844 bytes.
    for (int32_t level = 0, size = 64; level < 7; ++level, size /= 2)
        data.insert(data.end(), static_cast<size_t>(size) * size, levelColors[level]);
    const TextureID texture = Device().AllocTextureId();
    Device().UploadTexture2D(texture, kTexDim2D, &data[0].r, data.size() * 4, 64, 64, kTexFormatRGBA32, 7, 0, 0);
    Device().SetTextureParams(texture, kTexDim2D, kFilterPoint, kWrapClamp, 1, 0.0f, false, 0);
    m_Sheet->SetTextureIdAndDimension(GetShaderPropertyId("_MainTex"), texture, kTexDim2D);
    TestProgram& program = Program(TexturedProgramText(m_Level));
    DrawQuad(program, Quad(-1, -1, 1, 1, 0, kWhite));
    // The same quad squeezed into 16 pixels: 64 texels over 16 pixels is 4 per pixel, and log2 of
    // 4 is level 2, blue. The first draw had 2 per pixel, level 1, green. Tolerance 0 holds since
    // point filtering mixes no levels.
    Device().SetViewport(RectInt{0, 0, 16, 16});
    DrawQuad(program, Quad(-1, -1, 1, 1, 0, kWhite));
    EXPECT_TRUE(Shows([](int32_t x, int32_t y) { return x < 16 && y < 16 ? kBlue : kGreen; }, 0));
}

TEST_P(GfxDeviceGLESRender, DepthTestKeepsTheNearerQuad)
{
    Device().Clear(kGfxClearColor | kGfxClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    constexpr int8_t kLess = 2;
    // Depth writes are on, so the first quad leaves its depth behind for the second to be tested
    // against.
    Device().SetDepthState(Device().CreateDepthState(GfxDepthState{true, kLess}));
    TestProgram& program = Program(VertexColorProgramText(m_Level));
    // The nearer green quad first over the right three quarters, then the
    // farther red one over the left three quarters.
    DrawQuad(program, Quad(-0.5f, -1, 1, 1, -0.5f, kGreen));
    // Drawn last, so without the depth test red would win the overlap in columns 8 to 23. Green's
    // left edge at -0.5 is column 8 of 32; left of it red meets just the cleared depth of 1.
    DrawQuad(program, Quad(-1, -1, 0.5f, 1, 0.5f, kRed));
    EXPECT_TRUE(Shows([](int32_t x, int32_t) { return x < 8 ? kRed : kGreen; }, 0));
}

TEST_P(GfxDeviceGLESRender, BlendsSourceAlphaOverTheTarget)
{
    Device().Clear(kGfxClearColor, ColorRGBA(0, 0, 1, 1), 1.0f, 0);
    GfxBlendState blend;
    // The alpha factors are set along with the colour factors, so alpha is blended as well: 0.0625
    // + 0.75 = 0.8125, or 207, although the target started opaque.
    blend.m_SourceBlend = blend.m_SourceBlendAlpha = 5;           // source alpha
    blend.m_DestinationBlend = blend.m_DestinationBlendAlpha = 10; // one minus source alpha
    Device().SetBlendState(Device().CreateBlendState(blend));
    m_Sheet->SetVector(GetShaderPropertyId("_Color"), Vector4f(1.0f, 0.0f, 0.0f, 0.25f), 0);
    DrawQuad(Program(ColorUniformProgramText(m_Level)), Quad(-1, -1, 1, 1, 0, kWhite));
    // colour: 0.25 red + 0.75 blue; alpha: 0.25 * 0.25 + 0.75 * 1.
    EXPECT_TRUE(Shows([](int32_t, int32_t) { return RGBA8{64, 0, 191, 207}; }, 2));
}

TEST_P(GfxDeviceGLESRender, ScissorRectangleLimitsTheDraw)
{
    // Cleared before the scissor is set, because a GL clear is itself limited by the scissor
    // rectangle.
    Device().Clear(kGfxClearColor, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
    // The rectangle is x, y, width, height: it ends before column 4 + 12 = 16 and row 8 + 16 = 24.
    Device().SetScissorRect(RectInt{4, 8, 12, 16});
    EXPECT_TRUE(Device().IsScissorEnabled());
    m_Sheet->SetVector(GetShaderPropertyId("_Color"), Vector4f(0.0f, 1.0f, 0.0f, 1.0f), 0);
    DrawQuad(Program(ColorUniformProgramText(m_Level)), Quad(-1, -1, 1, 1, 0, kWhite));
    Device().DisableScissor();
    EXPECT_FALSE(Device().IsScissorEnabled());
    EXPECT_TRUE(Shows([](int32_t x, int32_t y) { return x >= 4 && x < 16 && y >= 8 && y < 24 ? kGreen : kRed; }, 0));
}

TEST_P(GfxDeviceGLESRender, RenderedSurfaceIsSampledAfterwards)
{
    // Cleared green as a render target, then drawn into the back buffer.
    RenderSurfaceHandle surface =
        Device().CreateRenderColorSurface(Device().AllocTextureId(), 16, 16, 1, 1, kTexDim2D, 0, 0);
    ASSERT_NE(surface, nullptr);
    // A handle alone does not prove success: a surface can exist and carry the failure flag.
    ASSERT_EQ(surface->m_CreateFlags & kSurfaceCreateFailed, 0u);
    RenderTargetSetup target;
    target.m_Color[0] = surface;
    target.m_ColorCount = 1;
    Device().SetRenderTargets(target);
    EXPECT_EQ(Device().GetActiveRenderColorSurface(0), surface);
    Device().Clear(kGfxClearColor, ColorRGBA(0, 1, 0, 1), 1.0f, 0);
    RenderTargetSetup backBuffer;
    backBuffer.m_Color[0] = Device().GetBackBufferColorSurface();
    backBuffer.m_Depth = Device().GetBackBufferDepthSurface();
    backBuffer.m_ColorCount = 1;
    // The surface has to stop being the target before it is sampled; reading a texture that is
    // being rendered to is undefined in GL.
    Device().SetRenderTargets(backBuffer);
    // Black, so that green in the back buffer can come from nowhere but the sampled surface.
    Device().Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    m_Sheet->SetTextureIdAndDimension(GetShaderPropertyId("_MainTex"), surface->m_TextureID, kTexDim2D);
    DrawQuad(Program(TexturedProgramText(m_Level)), Quad(-1, -1, 1, 1, 0, kWhite));
    EXPECT_TRUE(Shows([](int32_t, int32_t) { return kGreen; }, 1));
    Device().DestroyRenderSurface(surface);
}

TEST_P(GfxDeviceGLESRender, StartUpPrintsTheDeviceAndPassesTheRequirements)
{
    // A second device in the same process: the first one's GL objects are gone.
    const TextureID texture = Device().AllocTextureId();
    const uint8_t texel[4] = {1, 2, 3, 4};
    Device().UploadTexture2D(texture, kTexDim2D, texel, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0);
    // Copied out now, because the record belongs to the device that is about to go. The texture
    // was uploaded first since glIsTexture is true just for names that have been bound.
    const uint32_t name = Device().FindTextureRecord(texture)->name;
    auto isTexture = reinterpret_cast<decltype(&::glIsTexture)>(m_Context.Glue().GetProcAddressGLES("glIsTexture"));
    ASSERT_TRUE(isTexture(name));
    // Ends the device while the context stays, so the name can still be asked for afterwards. No
    // program has been created in this test, so none outlives its device.
    m_Device.reset();
    EXPECT_FALSE(isTexture(name));

    struct EventRecorder final : GfxDeviceEventSink
    {
        void OnGfxDeviceEvent(int32_t deviceType, int32_t event) override { events.emplace_back(deviceType, event); }
        std::vector<std::pair<int32_t, int32_t>> events;
    } recorder;
    // Installed after the first device has ended, so the recorder sees the second start-up alone.
    GfxDeviceEventSink* previousSink = SetGfxDeviceEventSink(&recorder);
    ConsoleCapture console;
    m_Device = std::make_unique<ScopedDeviceGLES>(GetParam());
    // Put back before the assertion below, which would leave the function early with the sink
    // still pointing at a local object.
    SetGfxDeviceEventSink(previousSink);
    ASSERT_NE(m_Device->Get(), nullptr);
    const int32_t kind = GetParam() == 2 ? kGfxRendererOpenGLES20 : kGfxRendererOpenGLES3x;
    EXPECT_EQ(recorder.events, (std::vector<std::pair<int32_t, int32_t>>{{kind, kGfxDeviceEventInitialized}}));
    const GraphicsCaps& caps = GetGraphicsCaps();
    const std::string expected = FormatString("OPENGL LOG: Creating OpenGL ES %d.%d graphics device\n",
                                              caps.glMajorVersion, caps.glMinorVersion)
                                     .c_str();
    EXPECT_NE(console.Text().find(expected), std::string::npos) << console.Text();
    EXPECT_EQ(CheckGPURequirements(caps), "");
    EXPECT_EQ(Device().GetRenderer(), kind);
    // An OpenGL ES 3 context of 3.1 or later (Mesa's is 3.2) runs at level 3.
    const bool es31 = caps.glMajorVersion * 10 + caps.glMinorVersion >= 31;
    // The parameter is looked at first: a request for 2 expects level 1 whatever version the
    // context reports. For 3, version 3.0 gives 30 and level 2, while 3.2 gives 32 and level 3.
    EXPECT_EQ(caps.apiLevel, GetParam() == 2 ? 1 : (es31 ? 3 : 2));

    // SetUp's matrices and raster state went to the first device and are not set again here; a
    // clear needs none of them.
    Device().Clear(kGfxClearColor, ColorRGBA(0, 1, 0, 1), 1.0f, 0);
    EXPECT_TRUE(Shows([](int32_t, int32_t) { return kGreen; }, 0));
}

// Runs the cases once per version. The suffix becomes part of the test name, so it has to be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Levels, GfxDeviceGLESRender, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return info.param == 2 ? std::string("ES2") : std::string("ES3");
                         });
} // namespace Nuvra
