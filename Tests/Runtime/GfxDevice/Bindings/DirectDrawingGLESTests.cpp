// Scripts' immediate-mode drawing on the OpenGL ES device over Mesa's
// software rasteriser: GL calls through the managed API, the scripting
// runtime running with the graphics bindings installed. Each frame is read
// back and written as a PNG into the render output folder.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Scripting/RegisterScriptingClasses.h"
#include "Runtime/Shaders/Bindings/SetPassRecord.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/RenderFixtureGLES.h"
#include "Tests/Support/ScriptingTestRuntime.h"

#include <gtest/gtest.h>

#include <memory>

namespace Nuvra
{
namespace
{
using NuvraEngine::GL;

class ScriptedDrawingEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterEngineClasses();
        RegisterScriptingClasses();
        RegisterGraphicsClasses();
        RegisterPlayerClasses();
        Testing::FinishTestClassRegistration();
        NuvraEngine::RegisterScriptingApiClasses();
        InstallGraphicsBindings();
        Testing::StartTestScriptingRuntime({NuvraEngine::kEngineImageName});
    }
    void TearDown() override { Testing::StopTestScriptingRuntime(); }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new ScriptedDrawingEnvironment);

class ScriptedDrawingRender : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        GfxDeviceGLES& device = *m_Device->Get();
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
        ClearSetPassRecord();
    }
    void TearDown() override
    {
        m_Program.reset();
        m_Device.reset();
    }

    GLESRenderContext m_Context{kDeviceTestSize, kDeviceTestSize};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    std::unique_ptr<ShaderPropertySheet> m_Sheet;
    std::unique_ptr<TestProgram> m_Program;
};

// A red strip over the left half of the unit square, drawn with the
// orthographic projection between a push and a pop: the pixels show the
// strip, and the pop gives the device back its identity matrices.
TEST_F(ScriptedDrawingRender, AStripBetweenPushedMatricesCoversTheLeftHalf)
{
    GfxDeviceGLES& device = *m_Device->Get();
    GL::Clear(true, true, NuvraEngine::Color(0, 0, 0, 1));
    GL::PushMatrix();
    GL::LoadOrtho();
    GL::Begin(GL::TRIANGLE_STRIP);
    GL::Color(NuvraEngine::Color(1, 0, 0, 1));
    GL::Vertex3(0.0f, 0.0f, 0.0f);
    GL::Vertex3(0.5f, 0.0f, 0.0f);
    GL::Vertex3(0.0f, 1.0f, 0.0f);
    GL::Vertex3(0.5f, 1.0f, 0.0f);
    GL::End();
    GL::PopMatrix();

    Matrix4x4f identity;
    identity.SetIdentity();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(device.GetProjectionMatrix().m_Data[i], identity.m_Data[i]) << i;

    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kDeviceTestSize, kDeviceTestSize));
    EXPECT_TRUE(ComparePixels(
        pixels, kDeviceTestSize, kDeviceTestSize,
        [](int32_t x, int32_t) { return x < kDeviceTestSize / 2 ? RGBA8{255, 0, 0, 255} : RGBA8{0, 0, 0, 255}; }, 2,
        0.0));
}

// Triangles and quads over the whole target: two triangles fill it, one
// quad fills it, and a clear without colour leaves the last frame's pixels.
TEST_F(ScriptedDrawingRender, TrianglesAndQuadsFillTheTargetAndAClearWithoutColourKeepsIt)
{
    struct Case
    {
        int32_t m_Mode;
        std::vector<float> m_Corners; // x, y pairs in the unit square
        RGBA8 m_Color;
    };
    const Case cases[] = {
        {GL::TRIANGLES, {0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1}, RGBA8{0, 255, 0, 255}},
        {GL::QUADS, {0, 0, 1, 0, 1, 1, 0, 1}, RGBA8{0, 0, 255, 255}},
    };
    for (const Case& c : cases)
    {
        GL::Clear(true, true, NuvraEngine::Color(0, 0, 0, 1));
        GL::PushMatrix();
        GL::LoadOrtho();
        GL::Begin(c.m_Mode);
        GL::Color(NuvraEngine::Color(c.m_Color.r / 255.0f, c.m_Color.g / 255.0f, c.m_Color.b / 255.0f, 1));
        for (size_t i = 0; i + 1 < c.m_Corners.size(); i += 2)
            GL::Vertex3(c.m_Corners[i], c.m_Corners[i + 1], 0.0f);
        GL::End();
        GL::PopMatrix();
        GL::Clear(true, false, NuvraEngine::Color(1, 1, 1, 1));
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        EXPECT_TRUE(ComparePixels(
            pixels, kDeviceTestSize, kDeviceTestSize, [&](int32_t, int32_t) { return c.m_Color; }, 2, 0.0))
            << c.m_Mode;
    }
}
} // namespace
} // namespace Nuvra
