// The OpenGL ES device behind an unthreaded device client, made by graphics
// start-up with "-gfxclient": the same calls read back the same pixels as
// when they go to the device directly.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
// The back buffer's pixels. Behind a render worker the worker owns the
// context: this thread takes it for the read and hands it back after.
std::vector<uint8_t> ReadBack(GfxDevice& device, GLESRenderContext& context)
{
    // The device itself would let go of the context at the release.
    GfxDeviceClient* client = dynamic_cast<GfxDeviceClient*>(&device);
    if (client != nullptr)
        client->AcquireThreadOwnership();
    std::vector<uint8_t> pixels = context.ReadBackBuffer();
    if (client != nullptr)
        client->ReleaseThreadOwnership();
    return pixels;
}

// State objects, matrices, viewport and scissor, buffers and draws.
std::vector<uint8_t> DrawScene(GfxDevice& device, GLESRenderContext& context)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    device.SetRasterState(device.CreateRasterState(GfxRasterState{0, 0, 0.0f}));
    device.SetDepthState(device.CreateDepthState(GfxDepthState{false, 8}));
    device.Clear(kGfxClearAll, ColorRGBA(0.1f, 0.2f, 0.3f, 1.0f), 1.0f, 0);
    ShaderPropertySheet sheet(kMemShader);
    auto program = CreateTestProgram(device, ProgramTypeForLevel(2), VertexColorProgramText(2));
    EXPECT_NE(program->program, nullptr);
    ApplyProgram(device, *program, sheet);
    {
        TestMesh mesh(device, Quad(-1.0f, -1.0f, 0.5f, 0.5f, 0.0f, RGBA8{255, 0, 0, 255}), QuadIndices());
        mesh.Draw();
    }
    GfxBlendState blend;
    blend.m_SourceBlend = 5;      // source alpha
    blend.m_DestinationBlend = 6; // one minus source alpha
    device.SetBlendState(device.CreateBlendState(blend));
    device.SetViewport(RectInt{8, 8, 24, 24});
    device.SetScissorRect(RectInt{8, 8, 16, 16});
    {
        TestMesh mesh(device, Quad(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f, RGBA8{0, 255, 0, 128}), QuadIndices());
        mesh.Draw();
    }
    device.DisableScissor();
    device.FinishRendering();
    std::vector<uint8_t> pixels = ReadBack(device, context);
    program.reset();
    return pixels;
}

// The scene on the device directly, on a context of its own: a device
// leaves state in the context it ran on.
std::vector<uint8_t> DirectScene()
{
    GLESRenderContext context{kDeviceTestSize, kDeviceTestSize, 3};
    EXPECT_TRUE(context.IsValid());
    ScopedDeviceGLES device(3);
    EXPECT_NE(device.Get(), nullptr);
    return device.Get() != nullptr && context.IsValid() ? DrawScene(*device.Get(), context) : std::vector<uint8_t>();
}

// Each run on a context of its own.
TEST(GfxDeviceClientRender, ThroughAnUnthreadedClientTheSameCallsReadBackTheSamePixels)
{
    const std::vector<uint8_t> direct = DirectScene();

    const char* arguments[] = {"test", "-gfxclient"};
    SetupCommandLine(2, arguments);
    std::vector<uint8_t> throughClient;
    {
        GLESRenderContext context{kDeviceTestSize, kDeviceTestSize, 3};
        ASSERT_TRUE(context.IsValid());
        ConsoleCapture console;
        ScopedDeviceGLES device(3);
        SetupCommandLine(0, nullptr);
        GfxDevice* current = HasGfxDevice() ? &GetGfxDevice() : nullptr;
        ASSERT_NE(current, nullptr);
        ASSERT_NE(dynamic_cast<GfxDeviceClient*>(current), nullptr);
        EXPECT_NE(dynamic_cast<GfxDeviceGLES*>(GetRealGfxDevicePointer()), nullptr);
        EXPECT_NE(console.Text().find("GfxDevice: creating device client; threaded=0\n"), std::string::npos);
        throughClient = DrawScene(*current, context);
    }
    ASSERT_EQ(direct.size(), static_cast<size_t>(kDeviceTestSize * kDeviceTestSize * 4));
    size_t firstDifference = direct.size();
    for (size_t i = 0; i < direct.size() && i < throughClient.size(); ++i)
    {
        if (direct[i] != throughClient[i])
        {
            firstDifference = i;
            break;
        }
    }
    EXPECT_EQ(firstDifference, direct.size()) << "pixel " << firstDifference / 4 << ": direct "
                                              << int(direct[firstDifference / 4 * 4]) << ","
                                              << int(direct[firstDifference / 4 * 4 + 1]) << " client "
                                              << int(throughClient[firstDifference / 4 * 4]) << ","
                                              << int(throughClient[firstDifference / 4 * 4 + 1]);
    // The scene is not one colour: both quads and the blend show.
    EXPECT_NE(std::memcmp(&direct[0], &direct[(kDeviceTestSize * 20 + 20) * 4], 4), 0);
    EXPECT_NE(std::memcmp(&direct[(kDeviceTestSize * 31 + 31) * 4], &direct[(kDeviceTestSize * 20 + 20) * 4], 4), 0);
}
// The same scene through a threaded client: the context moves to the
// worker's thread at start-up, comes to this thread for each read-back and
// goes back to the worker, which then draws the scene again.
TEST(GfxDeviceClientRender, ThroughTheRenderWorkerTheSameCallsReadBackTheSamePixelsAndTheContextGoesBothWays)
{
    const std::vector<uint8_t> direct = DirectScene();
    const char* arguments[] = {"test", "-gfxthreaded"};
    SetupCommandLine(2, arguments);
    {
        GLESRenderContext context{kDeviceTestSize, kDeviceTestSize, 3};
        ASSERT_TRUE(context.IsValid());
        ConsoleCapture console;
        ScopedDeviceGLES device(3);
        SetupCommandLine(0, nullptr);
        auto* client = HasGfxDevice() ? dynamic_cast<GfxDeviceClient*>(&GetGfxDevice()) : nullptr;
        ASSERT_NE(client, nullptr);
        ASSERT_NE(client->GetWorker(), nullptr);
        EXPECT_TRUE(client->GetWorker()->HasThread());
        EXPECT_NE(console.Text().find("GfxDevice: creating device client; threaded=1\n"), std::string::npos);
        EXPECT_TRUE(DrawScene(*client, context) == direct);
        // Back on the worker, which draws the whole scene again (from the
        // viewport and blend the first pass started with).
        client->SetViewport(RectInt{0, 0, kDeviceTestSize, kDeviceTestSize});
        client->SetBlendState(client->CreateBlendState(GfxBlendState()));
        EXPECT_TRUE(DrawScene(*client, context) == direct);
    }
    ASSERT_EQ(direct.size(), static_cast<size_t>(kDeviceTestSize * kDeviceTestSize * 4));
}
} // namespace
} // namespace Nuvra
