// Command buffers on Mesa's software rasteriser: the render demo's buffers
// on the first-frame scene's camera draw a cube after the opaque objects and
// copy the screen through a temporary back inverted before the image
// effects; the frame is checked against the frame without them and left as
// a PNG beside the test output. A points draw from the sample's material
// takes its arguments from a compute buffer.

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tools/RenderDemo/DemoCommandBuffers.h"
#include "Tools/RenderDemo/FirstFrameScene.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Nuvra
{
namespace CommandBufferGLESTestsLocal
{
// Renders real frames through an OpenGL ES device and checks single pixels of the back buffer. The
// fixture brings up the device, the texture pool and the demo scene for each test and API
// parameter; Render draws a frame and reads it back, and Project turns a world point into the
// pixel that Pixel then looks up. One test compares frames with and without the demo buffers, the
// other executes a hand-built buffer directly, without a camera. Whatever holds device resources
// has to go before the device does, which sets the order of TearDown.
constexpr int32_t kSize = 64;

class CommandBufferRender : public testing::TestWithParam<int32_t>
{
protected:
    // The context already exists as a member; the device is made on it, and the pool and scene
    // come after the device. A failed ASSERT here skips the test body, while TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(GetParam());
        ASSERT_NE(m_Device->Get(), nullptr);
        PrepareRenderDemoClasses();
        CreateTemporaryRenderTexturePool();
        std::string error;
        ASSERT_TRUE(m_Scene.Build(NUVRA_CONTENT_SHADERS_DIR, error)) << error;
    }
    // Buffers and scene go first, then the blit material and the pooled textures, then the pool
    // itself. The device is last because the others were made while it was current.
    void TearDown() override
    {
        m_Buffers.Destroy();
        m_Scene.Destroy();
        ReleaseBlitCopyMaterial();
        TrimTemporaryRenderTextures(-1);
        DestroyTemporaryRenderTexturePool();
        m_Device.reset();
    }

    std::vector<uint8_t> Render()
    {
        GetCameraRenderManager().RenderDisplayCameras(0);
        return m_Context.ReadBackBuffer();
    }
    static RGBA8 Pixel(const std::vector<uint8_t>& pixels, int32_t x, int32_t y)
    {
        // Rows follow each other without padding at four bytes a pixel: x 1, y 2 starts at byte (2
        // * 64 + 1) * 4 = 516. Both coordinates must lie in 0 to 63 for the index to stay inside
        // the frame.
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
        return RGBA8{p[0], p[1], p[2], p[3]};
    }
    // Alpha is set to 255 rather than inverted; Near does not compare it.
    static RGBA8 Inverted(RGBA8 c) { return RGBA8{uint8_t(255 - c.r), uint8_t(255 - c.g), uint8_t(255 - c.b), 255}; }
    static testing::AssertionResult Near(RGBA8 got, RGBA8 want)
    {
        // The bytes are promoted to int before subtracting, so a difference may be negative and
        // abs works on it. Against a wanted 255, 252 still passes and 251 fails.
        if (std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 && std::abs(got.b - want.b) <= 3)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                           << " want " << int(want.r) << "," << int(want.g) << "," << int(want.b);
    }
    // The cast drops the fraction, so a screen x of 31.9 names pixel 31. The result is used as it
    // is for Pixel's x and y.
    void Project(const Vector3f& point, int32_t& x, int32_t& y) const
    {
        Vector3f screen;
        EXPECT_TRUE(m_Scene.GetCamera().WorldToScreenPoint(point, screen));
        x = static_cast<int32_t>(screen.x);
        y = static_cast<int32_t>(screen.y);
    }

    // Declared before m_Device and so destroyed after it.
    GLESRenderContext m_Context{kSize, kSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    FirstFrameScene m_Scene;
    DemoCommandBuffers m_Buffers;
    // Held for the fixture's whole life. Inverted works on stored bytes, which matches an
    // inversion in the shader only while no linear conversion comes between them.
    ScopedColorSpace m_Gamma{kGammaColorSpace};
};

TEST_P(CommandBufferRender, BuffersDrawAfterOpaqueAndInvertTheScreenThroughATemporary)
{
    // The reference frame has to be taken before Build attaches the buffers to the camera.
    const std::vector<uint8_t> plain = Render();
    int32_t tintX = 0, tintY = 0, cubeX = 0, cubeY = 0;
    // Both points are moved half a unit along z from a cube's centre, to aim at a face rather than
    // the middle; the second also moves 0.3 in x.
    Project(DemoCommandBuffers::kTintPosition - Vector3f(0.0f, 0.0f, 0.5f), tintX, tintY);
    Project(m_Scene.GetCubePosition() + Vector3f(-0.3f, 0.0f, -0.5f), cubeX, cubeY);
    // Without buffers the tinted cube's place shows the clear colour.
    const RGBA8 clear{FirstFrameScene::kClearColour.r, FirstFrameScene::kClearColour.g,
                      FirstFrameScene::kClearColour.b, 255};
    // If something else already covered this place, finding the tint there later would prove
    // nothing, so the test stops here.
    ASSERT_TRUE(Near(Pixel(plain, tintX, tintY), clear));

    std::string error;
    ASSERT_TRUE(m_Buffers.Build(m_Scene, error)) << error;
    const std::vector<uint8_t> frame = Render();
    EXPECT_TRUE(WriteRenderPNG(frame, kSize, kSize));
    const RGBA8 tint{DemoCommandBuffers::kTintColour.r, DemoCommandBuffers::kTintColour.g,
                     DemoCommandBuffers::kTintColour.b, 255};
    // The cube is drawn before the inversion, so the screen holds 255 minus its tint. The next
    // check shows that the copy carries the scene too: a plain channel of 200 must come back as
    // 55, give or take 3. The last one takes a corner that holds only background.
    EXPECT_TRUE(Near(Pixel(frame, tintX, tintY), Inverted(tint))) << tintX << "," << tintY;
    EXPECT_TRUE(Near(Pixel(frame, cubeX, cubeY), Inverted(Pixel(plain, cubeX, cubeY)))) << cubeX << "," << cubeY;
    EXPECT_TRUE(Near(Pixel(frame, kSize - 1, 0), Inverted(clear)));
    // The buffer's temporary went back to the pool within the frame.
    EXPECT_TRUE(GetTemporaryRenderTexturePool()->m_HandedOut.empty());

    // Taken off again, the next frame is the plain one.
    m_Buffers.Destroy();
    EXPECT_TRUE(Near(Pixel(Render(), tintX, tintY), clear));
}


// A DrawProceduralIndirect record on the sample's points material: from
// OpenGL ES 3.1 the positions and the draw's arguments come from compute
// buffers and the draw counts once; under OpenGL ES 2.0 the record's draw is
// refused with its error, puts nothing on screen and counts nothing.
TEST_P(CommandBufferRender, AnIndirectDrawRecordTakesItsArgumentsFromAComputeBuffer)
{
    ShaderPacker::PackedShader packed;
    std::string error;
    ASSERT_TRUE(ShaderPacker::PackShaderFile(NUVRA_SAMPLE_SHADERS_DIR, "Procedural-Points.shader", packed, error))
        << error;
    Shader* shader = static_cast<Shader*>(ProduceObject(ClassIDs::Shader, 0, kMemBaseObject, kCreateObjectDefault));
    shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(), packed.m_DecompressedSize);
    shader->SetScriptText(packed.m_Text.c_str());
    Material* material = Material::CreateFromShader(shader, 0);
    material->SetColor(GetShaderPropertyId("_Color"), ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f));

    GfxDevice& device = GetGfxDevice();
    const bool compute = GetGraphicsCaps().hasComputeShaders;
    // The capability picks the branch everywhere below. Checked against the parameter, it cannot
    // let a device without compute pass at API 3 by taking the refusal path.
    EXPECT_EQ(compute, GetParam() == 3);
    ComputeBufferID positions = 0, arguments = 0;
    if (compute)
    {
        positions = device.AllocComputeBufferId();
        arguments = device.AllocComputeBufferId();
        // Two elements of 16 bytes hold the 8 floats below, one four-component position each; four
        // elements of 4 bytes hold the arguments.
        device.CreateComputeBuffer(positions, 2, 16, 0);
        device.CreateComputeBuffer(arguments, 4, 4, 0);
        const float points[8] = {-0.5f, -0.5f, 0.0f, 1.0f, 0.5f, 0.5f, 0.0f, 1.0f};
        // Two vertices, one instance, first vertex 0 and a reserved zero, as OpenGL ES lays out an
        // indirect array draw. The vertex count matches the two positions.
        const uint32_t draw[4] = {2, 1, 0, 0};
        device.SetComputeBufferData(positions, points, sizeof(points));
        device.SetComputeBufferData(arguments, draw, sizeof(draw));
        material->SetBuffer(GetShaderPropertyId("_Points"), positions);
    }
    RenderingCommandBuffer* buffer = NUVRA_NEW(RenderingCommandBuffer, kMemNewDelete)("points");
    Matrix4x4f world;
    world.SetIdentity();
    // The record names the material by instance ID, so the material has to live until Execute.
    // Without compute, argument buffer 1 is an ID this test never allocated.
    RenderingCommandBufferBuilder(*buffer).DrawProceduralIndirect(
        world, material->GetInstanceID(), 0, kPrimitivePoints, compute ? arguments : 1, 0, nullptr);

    device.Clear(kGfxClearAll, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    // Read after the clear and before Execute, so that the difference below belongs to the record
    // alone.
    const int32_t before = device.GetFrameStats().GetDrawCounters().m_DrawCalls;
    LogCapture log;
    RenderingCommandBuffer::Execute(*buffer, GlobalShaderState::Get());
    const std::vector<uint8_t> frame = m_Context.ReadBackBuffer();
    const RGBA8 green{0, 255, 0, 255}, black{0, 0, 0, 255};
    // Clip -0.5 and 0.5 on 64 pixels: centres 16 and 48.
    EXPECT_TRUE(Near(Pixel(frame, 16, 16), compute ? green : black));
    EXPECT_TRUE(Near(Pixel(frame, 48, 48), compute ? green : black));
    // The two points lie on one diagonal. A frame mirrored in one axis would light this pixel, and
    // a draw that filled the screen would light the centre.
    EXPECT_TRUE(Near(Pixel(frame, 16, 48), black));
    EXPECT_TRUE(Near(Pixel(frame, 32, 32), black));
    EXPECT_EQ(device.GetFrameStats().GetDrawCounters().m_DrawCalls, before + (compute ? 1 : 0));
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        messages.push_back(entry.m_Message);
    EXPECT_EQ(messages, compute ? std::vector<std::string>{}
                                : std::vector<std::string>{"Can't do indirect Graphics.DrawProcedural"});

    // The material goes before the shader it was created from, and the compute buffers go after
    // the material that had one set.
    buffer->Release(kMemNewDelete);
    DestroySingleObject(material);
    DestroySingleObject(shader);
    if (compute)
    {
        device.DestroyComputeBuffer(positions);
        device.DestroyComputeBuffer(arguments);
    }
}

// The tests see 2 or 3 from GetParam, while their names carry the number LevelForAPI gives for it.
INSTANTIATE_TEST_SUITE_P(Levels, CommandBufferRender, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int32_t>& info)
                         { return "Level" + std::to_string(LevelForAPI(info.param)); });
} // namespace CommandBufferGLESTestsLocal
} // namespace Nuvra
