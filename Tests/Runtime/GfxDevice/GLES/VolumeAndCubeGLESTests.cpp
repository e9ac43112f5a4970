// A cube map drawn on a sphere of normals and a volume texture sampled at
// three depths, both made by their texture classes and uploaded by the
// OpenGL ES device, read back and written as PNGs.

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture3D.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace Nuvra
{
namespace
{
// A full-screen quad whose fragment shader body is given; vs_TEXCOORD0 runs
// 0..1 across the target.
std::string QuadProgram(const char* samplerType, const char* body)
{
    // Both stages live in one string, parted by the VERTEX and FRAGMENT macros. GLSL ES wants
    // #version ahead of everything but comments and blanks, so it stays first. The sampler type
    // lands after "uniform lowp" and the body inside main, where it has to write SV_Target0.
    return std::string("#version 300 es\n"
                       "#ifdef VERTEX\n"
                       "in highp vec4 in_POSITION0;\n"
                       "in highp vec4 in_TEXCOORD0;\n"
                       "uniform highp mat4 glstate_matrix_mvp;\n"
                       "out highp vec2 vs_TEXCOORD0;\n"
                       "void main() { vs_TEXCOORD0 = in_TEXCOORD0.xy; gl_Position = glstate_matrix_mvp * "
                       "in_POSITION0; }\n"
                       "#endif\n"
                       "#ifdef FRAGMENT\n"
                       "uniform lowp ") +
           samplerType +
           " _MainTex;\n"
           "in highp vec2 vs_TEXCOORD0;\n"
           "layout(location = 0) out mediump vec4 SV_Target0;\n"
           "void main() {\n" +
           body +
           "}\n"
           "#endif\n";
}

// The index is the face number. The upload loop and the expected-colour function both read this
// table, so its order has to match the cube's face order; six different colours make a swapped
// face show.
const RGBA8 kFaceColors[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                              {255, 255, 0, 255}, {255, 0, 255, 255}, {0, 255, 255, 255}};

class VolumeAndCubeGLESRender : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once and gtest skips the test body but still runs
        // TearDown, which therefore has to cope with pointers that were not yet filled.
        ASSERT_TRUE(m_Context.IsValid());
        RegisterGraphicsTestClassesOnce();
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        Matrix4x4f identity;
        identity.SetIdentity();
        // With projection and view both identity, the quad's corners at -1 and 1 are already the
        // corners of clip space, so it covers the whole target.
        Device().SetProjectionMatrix(identity);
        Device().SetViewMatrix(identity);
        Device().SetRasterState(Device().CreateRasterState(GfxRasterState{0, 0, 0.0f}));
        m_Sheet = std::make_unique<ShaderPropertySheet>(kMemShader);
    }
    void TearDown() override
    {
        // The textures go first, while the device that holds their GPU side still exists, then the
        // program, then the device. The GL context outlives them all because it is destroyed with
        // the fixture.
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        m_Program.reset();
        m_Device.reset();
    }

    GfxDeviceGLES& Device() { return *m_Device->Get(); }

    // Creates, registers and resets an object of a runtime class, in that order, before a test
    // fills it in. The fixture keeps the pointer and destroys it in TearDown, so a test must not
    // delete what it gets.
    template <class T> T* Make()
    {
        T* texture = static_cast<T*>(T::Produce(kMemBaseObject, kCreateObjectDefault));
        RegisterRuntimeObject(texture);
        texture->ResetToDefaults();
        m_Objects.push_back(texture);
        return texture;
    }

    // Compiles the program, binds the texture, draws one quad and returns the pixels. The checks
    // here are EXPECT because gtest's ASSERT macros can only be used in functions returning void.
    std::vector<uint8_t> Draw(const std::string& program, const Texture& texture)
    {
        m_Program = CreateTestProgram(Device(), ProgramTypeForLevel(2), program);
        EXPECT_TRUE(m_Program->program != nullptr && m_Program->program->IsSupported());
        // The name has to match the uniform declared in QuadProgram. Id and dimension both come
        // from the texture, which lets cube and volume share this path.
        m_Sheet->SetTextureIdAndDimension(GetShaderPropertyId("_MainTex"), texture.GetTextureID(),
                                          texture.GetDimension());
        Device().Clear(kGfxClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        ApplyProgram(Device(), *m_Program, *m_Sheet);
        TestMesh mesh(Device(), Quad(-1, -1, 1, 1, 0, RGBA8{255, 255, 255, 255}), QuadIndices());
        mesh.Draw();
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        EXPECT_TRUE(WriteRenderPNG(pixels, kDeviceTestSize, kDeviceTestSize));
        return pixels;
    }

    // Declared first so that it is destroyed last: members go in reverse order, and the others may
    // still need a live context.
    GLESRenderContext m_Context{kDeviceTestSize, kDeviceTestSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    std::unique_ptr<ShaderPropertySheet> m_Sheet;
    std::unique_ptr<TestProgram> m_Program;
    std::vector<Object*> m_Objects;
};

TEST_F(VolumeAndCubeGLESRender, ACubeMapOnASphereOfNormals)
{
    // Faces +X, -X, +Y, -Y, +Z, -Z in six colours, point sampled.
    Cubemap* cube = Make<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(8, 8, kTexFormatRGBA32, 0, 6, -1, nullptr));
    for (int32_t face = 0; face < 6; ++face)
    {
        ImageRef image;
        // The reference gives access to one face's memory. Rows are reached through GetRowPtr, so
        // the loop does not depend on how far apart they lie; within a row a texel takes 4 bytes.
        ASSERT_TRUE(cube->GetImageReference(image, face, 0));
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                std::memcpy(image.GetRowPtr(y) + x * 4, &kFaceColors[face], 4);
    }
    // Filtering could blend two faces near an edge and give a colour that is not in the table.
    cube->GetSettingsForWrite().m_FilterMode = 0;
    cube->Apply(false, false);
    // The shader maps the target to -1..1, paints black outside the unit circle and looks up (p,
    // sqrt(1 - r2)) inside it. That z is never negative, so the -Z face does not appear in the
    // picture.
    const std::vector<uint8_t> pixels =
        Draw(QuadProgram("samplerCube", "highp vec2 p = vs_TEXCOORD0 * 2.0 - 1.0; highp float r2 = dot(p, p);\n"
                                        "if (r2 > 1.0) { SV_Target0 = vec4(0.0, 0.0, 0.0, 1.0); return; }\n"
                                        "SV_Target0 = texture(_MainTex, vec3(p, sqrt(1.0 - r2)));\n"),
             *cube);
    // The face a normal looks at is the axis of its largest component.
    EXPECT_TRUE(ComparePixels(
        pixels, kDeviceTestSize, kDeviceTestSize,
        [](int32_t x, int32_t y) {
            // Half a pixel is added because the interpolated coordinate is taken at pixel centres:
            // the first pixel of a row gives 1/size - 1, not -1.
            const float px = (x + 0.5f) / kDeviceTestSize * 2.0f - 1.0f;
            const float py = (y + 0.5f) / kDeviceTestSize * 2.0f - 1.0f;
            const float r2 = px * px + py * py;
            if (r2 > 1.0f)
                return RGBA8{0, 0, 0, 255};
            // For p = (0.8, 0.1), r2 is 0.65 and pz about 0.59, so x is largest and positive and
            // the pixel is red, face 0.
            const float pz = std::sqrt(1.0f - r2);
            if (pz >= std::fabs(px) && pz >= std::fabs(py))
                return kFaceColors[4];
            if (std::fabs(px) >= std::fabs(py))
                return kFaceColors[px > 0 ? 0 : 1];
            return kFaceColors[py > 0 ? 2 : 3];
        },
        0, 0.06));
}

TEST_F(VolumeAndCubeGLESRender, AVolumeSampledAtThreeDepths)
{
    // Stops the test before any volume is made when the device reports no support.
    ASSERT_TRUE(GetGraphicsCaps().has3DTextures);
    // 16 x 16 x 16 texels of (16x, 16y, 16z).
    Texture3D* volume = Make<Texture3D>();
    ASSERT_TRUE(volume->Init(16, 16, 16, kTexFormatRGBA32, false));
    // Colours are pushed with x running fastest, then y, then z. Texel (1, 2, 3) is therefore
    // entry 3 * 256 + 2 * 16 + 1 = 801 and holds the bytes 16, 32, 48.
    std::vector<ColorRGBA> colors;
    for (int32_t z = 0; z < 16; ++z)
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                colors.push_back(ColorRGBA(x * 16 / 255.0f, y * 16 / 255.0f, z * 16 / 255.0f, 1.0f));
    ASSERT_TRUE(volume->SetPixels(static_cast<int32_t>(colors.size()), colors.data(), 0));
    // Point sampling returns one texel unmixed, so each channel read back is a multiple of 16 that
    // names the texel.
    volume->GetSettingsForWrite().m_FilterMode = 0;
    volume->Apply(false);
    // Three columns, each a slice: depths 1/6, 1/2 and 5/6 (slices 2, 8, 13).
    const std::vector<uint8_t> pixels = Draw(
        QuadProgram("sampler3D", "highp float column = floor(vs_TEXCOORD0.x * 3.0);\n"
                                 "highp vec3 at = vec3(fract(vs_TEXCOORD0.x * 3.0), vs_TEXCOORD0.y, "
                                 "(column + 0.5) / 3.0);\n"
                                 "SV_Target0 = texture(_MainTex, at);\n"),
        *volume);
    EXPECT_TRUE(ComparePixels(
        pixels, kDeviceTestSize, kDeviceTestSize,
        [](int32_t x, int32_t y) {
            // The whole part of u is the column and its fraction runs across the slice. At u =
            // 1.25 the column is 1, tx is 4 and red is 64; tz is 1.5 / 3 * 16 = 8 and blue is 128.
            const float u = (x + 0.5f) / kDeviceTestSize * 3.0f;
            const int32_t column = static_cast<int32_t>(u);
            const int32_t tx = static_cast<int32_t>((u - column) * 16.0f);
            const int32_t ty = static_cast<int32_t>((y + 0.5f) / kDeviceTestSize * 16.0f);
            const int32_t tz = static_cast<int32_t>((column + 0.5f) / 3.0f * 16.0f);
            return RGBA8{uint8_t(tx * 16), uint8_t(ty * 16), uint8_t(tz * 16), 255};
        },
        1, 0.1));
}
} // namespace
} // namespace Nuvra
