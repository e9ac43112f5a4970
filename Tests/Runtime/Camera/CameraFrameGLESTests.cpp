// The first camera frame on Mesa's software rasteriser, at both API levels:
// the render demo's scene culled, sorted and drawn by the camera render
// manager, checked pixel by pixel with a tolerance and left as a PNG beside
// the test output.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Objects/GIModuleInterface.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPacker.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tools/RenderDemo/FirstFrameScene.h"
#include "Tools/RenderDemo/WindScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int32_t kSize = 96;

RGBA8 Blend(RGBA8Colour source, RGBA8Colour destination)
{
    const float a = source.a / 255.0f;
    auto mix = [&](uint8_t s, uint8_t d) { return static_cast<uint8_t>(s * a + d * (1.0f - a) + 0.5f); };
    return RGBA8{mix(source.r, destination.r), mix(source.g, destination.g), mix(source.b, destination.b), 255};
}

RGBA8 Opaque(RGBA8Colour c)
{
    return RGBA8{c.r, c.g, c.b, 255};
}

class CameraFrameRender : public testing::TestWithParam<int32_t>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(GetParam());
        ASSERT_NE(m_Device->Get(), nullptr);
        PrepareRenderDemoClasses();
        std::string error;
        ASSERT_TRUE(m_Scene.Build(NUVRA_CONTENT_SHADERS_DIR, error)) << error;
    }
    void TearDown() override
    {
        m_Scene.Destroy();
        EXPECT_EQ(GetCameraRenderManager().GetCameraCount(), 0u);
        m_Device.reset();
    }

    // Where a world point lands on the target, in whole pixels (bottom row first).
    void Project(const Camera& camera, const Vector3f& point, int32_t& x, int32_t& y) const
    {
        Vector3f screen;
        EXPECT_TRUE(camera.WorldToScreenPoint(point, screen));
        x = static_cast<int32_t>(screen.x);
        y = static_cast<int32_t>(screen.y);
    }

    RGBA8 Pixel(const std::vector<uint8_t>& pixels, int32_t x, int32_t y) const
    {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
        return RGBA8{p[0], p[1], p[2], p[3]};
    }

    static testing::AssertionResult Near(RGBA8 got, RGBA8 want)
    {
        if (std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 && std::abs(got.b - want.b) <= 3)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                           << " want " << int(want.r) << "," << int(want.g) << "," << int(want.b);
    }

    // The render-to-texture view drawn and checked; the PNG is the screen.
    void RenderToTexture(int32_t samples)
    {
        constexpr int32_t kSide = 128;
        RenderTexture* target = m_Scene.AddRenderToTextureView(kSide, samples);
        ASSERT_TRUE(target->IsCreated());
        // Without multisampled renderbuffers (OpenGL ES 2) the texture is single-sampled.
        const bool multisampled = samples > 1 && GetGraphicsCaps().hasMultisampleRenderbuffers;
        EXPECT_EQ(target->GetResolveSurface() != nullptr, multisampled);
        EXPECT_EQ(target->GetColorSurface()->m_Samples, multisampled ? samples : 1);
        const Camera& camera = m_Scene.GetCamera();
        EXPECT_EQ(camera.GetPixelRect().width, float(kSide));

        GetCameraRenderManager().RenderOffscreenCameras();
        GetCameraRenderManager().RenderDisplayCameras(0);
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        EXPECT_TRUE(WriteRenderPNG(pixels, kSize, kSize));

        // Where the bare cube lands on the texture, and that texel on the screen.
        int32_t tx = 0, ty = 0;
        Project(camera, m_Scene.GetCubePosition() + Vector3f(-0.3f, 0.0f, -0.5f), tx, ty);
        const Camera& screen = *m_Scene.GetScreenCamera();
        const auto onScreen = [&](float u, float v, int32_t& x, int32_t& y) {
            const Vector3f point = m_Scene.GetScreenCameraPosition() +
                                   Vector3f(-0.6f + 1.2f * u, -0.6f + 1.2f * v, FirstFrameScene::kScreenDistance);
            Project(screen, point, x, y);
        };
        int32_t x = 0, y = 0;
        onScreen((tx + 0.5f) / kSide, (ty + 0.5f) / kSide, x, y);
        EXPECT_TRUE(Near(Pixel(pixels, x, y), Opaque(FirstFrameScene::kCubeColour))) << x << "," << y;
        // The texture's corner holds the main camera's clear colour; outside
        // the quad the screen camera's own.
        onScreen(0.05f, 0.05f, x, y);
        EXPECT_TRUE(Near(Pixel(pixels, x, y), Opaque(FirstFrameScene::kClearColour))) << x << "," << y;
        EXPECT_TRUE(Near(Pixel(pixels, 0, 0), Opaque(FirstFrameScene::kSecondClearColour)));

        // ReadPixels of the texture: the cube and the clear colour where the
        // main camera drew them.
        Texture2D* copy =
            static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_TRUE(copy->InitTexture(kSide, kSide, kTexFormatARGB32, 0, 1, -1, nullptr));
        ASSERT_TRUE(RenderTexture::SetActive(target));
        copy->ReadPixels(0, 0, 0, kSide, kSide, 0, 0, false, false);
        RenderTexture::SetActive(nullptr);
        ColorRGBA32 texel;
        ASSERT_TRUE(copy->GetPixels32(tx, ty, 1, 1, 0, &texel, 0));
        EXPECT_TRUE(Near(RGBA8{texel.r, texel.g, texel.b, texel.a}, Opaque(FirstFrameScene::kCubeColour)));
        ASSERT_TRUE(copy->GetPixels32(2, 2, 1, 1, 0, &texel, 0));
        EXPECT_TRUE(Near(RGBA8{texel.r, texel.g, texel.b, texel.a}, Opaque(FirstFrameScene::kClearColour)));
        DestroySingleObject(copy);
    }

    GLESRenderContext m_Context{kSize, kSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    FirstFrameScene m_Scene;
    ScopedColorSpace m_Gamma{kGammaColorSpace};
};

TEST_P(CameraFrameRender, TheFirstFrameShowsTheCubeThroughTheBlendedQuad)
{
    GfxDevice& device = *m_Device->Get();
    device.GetFrameStats().Reset();
    GetCameraRenderManager().RenderDisplayCameras(0);
    // The cube behind the camera and the one on the hidden layer cost no draw.
    EXPECT_EQ(device.GetFrameStats().GetDrawCounters().m_DrawCalls, 2);

    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kSize, kSize));
    const Camera& camera = m_Scene.GetCamera();
    int32_t x = 0, y = 0;
    // The cube's left half is bare; its right half lies under the quad.
    Project(camera, m_Scene.GetCubePosition() + Vector3f(-0.3f, 0.0f, -0.5f), x, y);
    EXPECT_TRUE(Near(Pixel(pixels, x, y), Opaque(FirstFrameScene::kCubeColour))) << x << "," << y;
    Project(camera, m_Scene.GetCubePosition() + Vector3f(0.3f, 0.0f, -0.5f), x, y);
    EXPECT_TRUE(Near(Pixel(pixels, x, y), Blend(FirstFrameScene::kQuadColour, FirstFrameScene::kCubeColour)))
        << x << "," << y;
    // The quad's right edge over the clear colour.
    Project(camera, m_Scene.GetQuadPosition() + Vector3f(0.5f, 0.4f, 0.0f), x, y);
    EXPECT_TRUE(Near(Pixel(pixels, x, y), Blend(FirstFrameScene::kQuadColour, FirstFrameScene::kClearColour)))
        << x << "," << y;
    // Where the hidden cube would be, and the corners: the clear colour.
    Project(camera, Vector3f(-1.2f, 0.8f, 3.5f), x, y);
    EXPECT_TRUE(Near(Pixel(pixels, x, y), Opaque(FirstFrameScene::kClearColour))) << x << "," << y;
    EXPECT_TRUE(Near(Pixel(pixels, 0, 0), Opaque(FirstFrameScene::kClearColour)));
    EXPECT_TRUE(Near(Pixel(pixels, kSize - 1, kSize - 1), Opaque(FirstFrameScene::kClearColour)));
}

// The wind scene's quads sway by the wind's vectors: the top of the last quad
// leans away along the wind as the first oscillator's phase turns (its
// neighbour leans the same way, so nothing takes its place), its base stays.
TEST_P(CameraFrameRender, WindQuadsSwayByTheWindVectors)
{
    WindScene wind;
    std::string error;
    ASSERT_TRUE(wind.Build(NUVRA_CONTENT_SHADERS_DIR, error)) << error;
    Camera& camera = m_Scene.GetCamera();
    camera.GetGameObject().GetTransform().SetPosition(WindScene::kCameraPosition);
    // The last quad; offset = 0.5 x height above the base x sin(phase).
    const float lastX = WindScene::kRowPosition.x + 0.5f * (WindScene::kQuadCount - 1) * WindScene::kQuadSpacing;
    int32_t baseX, baseY, topX, topY;
    Project(camera, Vector3f(lastX, -0.5f, 0.0f), baseX, baseY);
    Project(camera, Vector3f(lastX, 0.55f, 0.0f), topX, topY);
    const RGBA8 green{51, 204, 77, 255};
    const RGBA8 clear = Opaque(FirstFrameScene::kClearColour);
    struct Step
    {
        double time;
        RGBA8 top;
    };
    // Phase 2t: at t = 0 the quad stands straight; at t = 0.75 (phase 1.5)
    // its top has moved 0.6 along +x, past its half-width of 0.2.
    const Step steps[] = {{0.0, green}, {0.75, clear}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.time);
        wind.Advance(step.time);
        EXPECT_FLOAT_EQ(wind.GetWind().m_Outputs[kWindGlobal].x, static_cast<float>(2.0 * step.time));
        GetCameraRenderManager().RenderDisplayCameras(0);
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        EXPECT_TRUE(Near(Pixel(pixels, baseX, baseY), green)) << "the base stays";
        EXPECT_TRUE(Near(Pixel(pixels, topX, topY), step.top)) << "the top leans with the phase";
        if (step.time > 0.0)
        {
            EXPECT_TRUE(WriteRenderPNG(pixels, kSize, kSize));
        }
    }
    wind.Destroy();
}

TEST_P(CameraFrameRender, ALevelOfDetailGroupShowsTheLevelOfTheCamerasDistance)
{
    // The manager answers again only when the clock moved past a millisecond.
    ManualPlayerClock clock;
    clock.SetSeconds(1.0);
    PlayerClock* previousClock = SetPlayerClock(&clock);
    m_Scene.AddLODGroup();
    struct Step
    {
        float distance;
        int32_t draws;
        RGBA8 centre;
    };
    const Step steps[] = {
        {4.0f, 1, Opaque(FirstFrameScene::kLODLevelColours[0])},
        {10.0f, 1, Opaque(FirstFrameScene::kLODLevelColours[1])},
        {20.0f, 1, Opaque(FirstFrameScene::kLODLevelColours[2])},
        {45.0f, 0, Opaque(FirstFrameScene::kClearColour)},
        {4.0f, 1, Opaque(FirstFrameScene::kLODLevelColours[0])},
    };
    GfxDevice& device = *m_Device->Get();
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.distance);
        clock.Advance(0.1);
        m_Scene.GetCamera().GetGameObject().GetTransform().SetPosition(FirstFrameScene::kLODGroupPosition -
                                                                       Vector3f(0.0f, 0.0f, step.distance));
        device.GetFrameStats().Reset();
        GetCameraRenderManager().RenderDisplayCameras(0);
        EXPECT_EQ(device.GetFrameStats().GetDrawCounters().m_DrawCalls, step.draws);
        const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
        EXPECT_TRUE(Near(Pixel(pixels, kSize / 2, kSize / 2), step.centre));
        if (step.distance == 10.0f)
        {
            EXPECT_TRUE(WriteRenderPNG(pixels, kSize, kSize));
        }
    }
    SetPlayerClock(previousClock);
}

TEST_P(CameraFrameRender, TwoCamerasCompositeInDepthOrder)
{
    Camera& second = m_Scene.AddSecondCamera();
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kSize, kSize));

    // The second camera cleared depth only: no red anywhere; below its
    // quarter the first camera's clear colour stays.
    const RGBA8 red = Opaque(FirstFrameScene::kSecondClearColour);
    for (int32_t py = 0; py < kSize; py += 7)
        for (int32_t px = 0; px < kSize; px += 7)
            ASSERT_FALSE(Near(Pixel(pixels, px, py), red)) << px << "," << py;
    EXPECT_TRUE(Near(Pixel(pixels, kSize - 1, 0), Opaque(FirstFrameScene::kClearColour)));

    // Seen from closer, the cube lands in the second camera's quarter where
    // the first camera left the clear colour: drawn after it, over it.
    int32_t x = 0, y = 0;
    Project(second, m_Scene.GetCubePosition() + Vector3f(-0.3f, 0.0f, -0.5f), x, y);
    EXPECT_GE(x, kSize / 2);
    EXPECT_GE(y, kSize / 2);
    EXPECT_TRUE(Near(Pixel(pixels, x, y), Opaque(FirstFrameScene::kCubeColour))) << x << "," << y;
    // Outside the quarter, the first camera's picture is untouched.
    Project(m_Scene.GetCamera(), m_Scene.GetCubePosition() + Vector3f(-0.3f, 0.0f, -0.5f), x, y);
    ASSERT_LT(x, kSize / 2);
    EXPECT_TRUE(Near(Pixel(pixels, x, y), Opaque(FirstFrameScene::kCubeColour))) << x << "," << y;
}

// The batch renderer keeps one material's cubes in one batch: the pass is
// applied once per queue, the five small cubes are merged into one dynamic
// batch, and each cube still draws at its own place.
TEST_P(CameraFrameRender, CubesOfOneMaterialShareOnePassAndDrawWhereTheyStand)
{
    const std::vector<MeshRenderer*> grid = m_Scene.AddCubeGrid(4);
    GfxDevice& device = *m_Device->Get();
    device.GetFrameStats().Reset();
    GetCameraRenderManager().RenderDisplayCameras(0);
    const GfxDeviceStats::DrawCounters& counters = device.GetFrameStats().GetDrawCounters();
    // The five cubes as one batched draw, and the quad.
    EXPECT_EQ(counters.m_DrawCalls, 2);
    EXPECT_EQ(device.GetFrameStats().GetDynamicBatching().m_BatchedDrawCalls, 5);
    // The cubes' material once, the quad's once.
    EXPECT_EQ(counters.m_SetPassCalls, 2);

    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(pixels, kSize, kSize));
    const Camera& camera = m_Scene.GetCamera();
    int checked = 0;
    for (MeshRenderer* renderer : grid)
    {
        const Vector3f position = renderer->GetWorldMatrix().GetPosition();
        // Those on the left lie clear of the near cube and the quad.
        if (position.x >= 0.0f)
            continue;
        int32_t x = 0, y = 0;
        Project(camera, position + Vector3f(0.0f, 0.0f, -0.5f), x, y);
        EXPECT_TRUE(Near(Pixel(pixels, x, y), Opaque(FirstFrameScene::kCubeColour))) << x << "," << y;
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

// Custom renderables run as the loops pass their queue: after the opaque
// cube (2000) and before the quad (3000), or after the quad; one removed
// from the manager does not run.
TEST_P(CameraFrameRender, RenderablesRunBetweenTheQueuesAroundTheirs)
{
    struct Probe final : Renderable
    {
        GfxDevice* m_Device = nullptr;
        std::vector<int32_t> m_DrawsSeen;
        void RenderRenderable(const CullResults&) override
        {
            m_DrawsSeen.push_back(m_Device->GetFrameStats().GetDrawCounters().m_DrawCalls);
        }
    };
    GfxDevice& device = *m_Device->Get();
    Probe beforeQuad, afterQuad, removed;
    for (Probe* probe : {&beforeQuad, &afterQuad, &removed})
        probe->m_Device = &device;
    CameraRenderManager& manager = GetCameraRenderManager();
    manager.AddRenderable(beforeQuad, 2450);
    manager.AddRenderable(afterQuad, 3500);
    manager.AddRenderable(removed, 1000);
    manager.AddRenderable(removed, 4000);
    manager.RemoveRenderable(removed);

    device.GetFrameStats().Reset();
    manager.RenderDisplayCameras(0);
    manager.RemoveRenderable(beforeQuad);
    manager.RemoveRenderable(afterQuad);
    EXPECT_EQ(beforeQuad.m_DrawsSeen, std::vector<int32_t>{1});
    EXPECT_EQ(afterQuad.m_DrawsSeen, std::vector<int32_t>{2});
    EXPECT_TRUE(removed.m_DrawsSeen.empty());
    EXPECT_TRUE(manager.GetRenderables().empty());
}

// The clear-once flag clears the whole target before the next display
// render only: outside a camera that clears nothing over half the screen,
// the first frame is cleared to transparent black, the second is not.
TEST_P(CameraFrameRender, ClearOnceClearsTheWholeTargetOnceBeforeTheCameras)
{
    Camera& camera = m_Scene.GetCamera();
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    camera.SetClearFlags(kCameraClearNothing);
    GfxDevice& device = *m_Device->Get();
    auto fillRed = [&] {
        device.SetViewport(RectInt{0, 0, kSize, kSize});
        device.Clear(kGfxClearAll, ColorRGBA(1.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    };
    const RGBA8 red{255, 0, 0, 255};

    fillRed();
    CameraRenderManager& manager = GetCameraRenderManager();
    manager.SetClearOnce(true);
    manager.RenderDisplayCameras(0);
    EXPECT_FALSE(manager.GetClearOnce());
    std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(Near(Pixel(pixels, kSize - 1, kSize / 2), RGBA8{0, 0, 0, 0}));
    EXPECT_EQ(Pixel(pixels, kSize - 1, kSize / 2).a, 0);

    fillRed();
    manager.RenderDisplayCameras(0);
    pixels = m_Context.ReadBackBuffer();
    EXPECT_TRUE(Near(Pixel(pixels, kSize - 1, kSize / 2), red));
    // Cleared by nobody, the camera's half keeps the red around the cube.
    EXPECT_TRUE(Near(Pixel(pixels, 0, 0), red));
}

// A device begins its first frame with the back buffer it was made with as target.
TEST(FirstFrameRender, AClearInTheFirstFrameReachesTheBackBuffer)
{
    GLESRenderContext context{16, 16, 3};
    ASSERT_TRUE(context.IsValid());
    ScopedDeviceGLES device(3);
    ASSERT_NE(device.Get(), nullptr);
    device->BeginFrame();
    device->SetViewport(RectInt{0, 0, 16, 16});
    device->Clear(kGfxClearAll, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
    const std::vector<uint8_t> pixels = context.ReadBackBuffer();
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    EXPECT_EQ(pixels[3], 255);
    device->EndFrame();
}

// The cube drawn by the main camera into a render texture, then shown on a
// quad by the screen camera; with 4 samples the texture is resolved first.
// The texture read back through ReadPixels holds what the screen shows.
TEST_P(CameraFrameRender, ACameraRendersIntoATextureThatAQuadShows)
{
    RenderToTexture(1);
}

TEST_P(CameraFrameRender, AMultisampledTextureIsResolvedBeforeTheQuadShowsIt)
{
    RenderToTexture(4);
}


// A transparent shader whose grab pass copies what the camera drew so far
// and whose pass shows that copy shifted a quarter of the screen to the right.
constexpr const char* kDistortShader = R"(Shader "Test/Grab Distort" {
SubShader {
  Tags { "Queue"="Transparent" }
  GrabPass { }
  Pass {
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Distort.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Distort.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Distort.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Distort.gles3.glsl) }
    }
  }
}
})";
constexpr const char* kDistortGLES = R"(#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec4 xlv_SCREEN;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _GrabTexture;
varying highp vec4 xlv_SCREEN;
void main()
{
    highp vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
    gl_FragColor = texture2D(_GrabTexture, uv - vec2(0.25, 0.0));
}
#endif
)";
constexpr const char* kDistortGLES3 = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec4 vs_SCREEN;
void main()
{
    gl_Position = glstate_matrix_mvp * in_POSITION0;
    vs_SCREEN = gl_Position;
}
#endif
#ifdef FRAGMENT
uniform lowp sampler2D _GrabTexture;
in highp vec4 vs_SCREEN;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    highp vec2 uv = vs_SCREEN.xy / vs_SCREEN.w * 0.5 + 0.5;
    out_Color = texture(_GrabTexture, uv - vec2(0.25, 0.0));
}
#endif
)";

// Inside the quad the screen shows what was drawn before it, a quarter of
// the screen further left: the frame without the quad, shifted.
TEST_P(CameraFrameRender, AGrabPassDistortsWhatWasDrawnBeforeIt)
{
    // Grabs borrow their textures from the pool, as in the player.
    CreateTemporaryRenderTexturePool();
    MeshRenderer& quad = m_Scene.GetQuadRenderer();
    quad.SetEnabled(false);
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> before = m_Context.ReadBackBuffer();

    ShaderPacker::PackedShader packed;
    std::string error;
    ASSERT_TRUE(ShaderPacker::PackShader(
        kDistortShader, {{"Distort.gles.glsl", kDistortGLES}, {"Distort.gles3.glsl", kDistortGLES3}}, packed, error))
        << error;
    Shader* shader = static_cast<Shader*>(ProduceObject(ClassIDs::Shader, 0, kMemBaseObject, kCreateObjectDefault));
    shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(), packed.m_DecompressedSize);
    ASSERT_TRUE(shader->SetScriptText(packed.m_Text.c_str()));
    Material* material = Material::CreateFromShader(shader, 0);
    quad.SetMaterialAt(material->GetInstanceID(), 0);
    quad.SetEnabled(true);
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> after = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(after, kSize, kSize));

    // The quad's pixels, two in from its edges.
    const Camera& camera = m_Scene.GetCamera();
    int32_t left = 0, bottom = 0, right = 0, top = 0;
    Project(camera, m_Scene.GetQuadPosition() + Vector3f(-0.6f, -0.6f, 0.0f), left, bottom);
    Project(camera, m_Scene.GetQuadPosition() + Vector3f(0.6f, 0.6f, 0.0f), right, top);
    constexpr int32_t kShift = kSize / 4;
    int32_t checked = 0, shifted = 0, changed = 0;
    for (int32_t y = bottom + 2; y <= top - 2; ++y)
    {
        for (int32_t x = std::max(left + 2, kShift); x <= std::min(right - 2, kSize - 1); ++x)
        {
            shifted += Near(Pixel(after, x, y), Pixel(before, x - kShift, y));
            changed += !Near(Pixel(after, x, y), Pixel(before, x, y));
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(shifted, checked);
    // The cube came into the quad from the left, where only the clear colour was.
    EXPECT_GT(changed, 20);
    // Outside the quad the frame is as before.
    EXPECT_TRUE(Near(Pixel(after, 1, 1), Pixel(before, 1, 1)));

    quad.SetEnabled(false);
    DestroySingleObject(material);
    DestroySingleObject(shader);
    TrimTemporaryRenderTextures(-1);
    DestroyTemporaryRenderTexturePool();
}


// The GI texture preview is drawn after a camera rendered, only when that
// render or the camera itself asks for it.
class RecordingGIPreview final : public IGIRuntimeHooks
{
public:
    bool UpdateEmissiveColor(int32_t, const ColorRGBA&) override { return false; }
    void DrawGIPreview() override
    {
        const Camera* current = GetCameraRenderManager().GetCurrentCamera();
        m_Cameras.push_back(current != nullptr ? current->GetInstanceID() : 0);
        m_WhileRendering.push_back(current != nullptr && current->IsCurrentlyRendering());
    }
    std::vector<int32_t> m_Cameras;
    std::vector<bool> m_WhileRendering;
};

TEST_P(CameraFrameRender, TheGIPreviewIsDrawnAfterACameraRenderedWithThePreviewEnabled)
{
    RecordingGIPreview preview;
    SetGIRuntimeHooks(&preview);
    struct Uninstall
    {
        ~Uninstall() { SetGIRuntimeHooks(nullptr); }
    } uninstall;
    Camera& camera = m_Scene.GetCamera();

    GetCameraRenderManager().RenderDisplayCameras(0);
    EXPECT_TRUE(preview.m_Cameras.empty());

    camera.SetDrawGIPreview(true);
    GetCameraRenderManager().RenderDisplayCameras(0);
    ASSERT_EQ(preview.m_Cameras.size(), 1u);
    EXPECT_EQ(preview.m_Cameras[0], camera.GetInstanceID());
    EXPECT_TRUE(preview.m_WhileRendering[0]); // still into the camera's own target
    camera.SetDrawGIPreview(false);

    // One render asked for it by its flag; the camera's next render does not draw it.
    camera.StandaloneRender(kRenderFlagDrawGIPreview, nullptr, "");
    camera.StandaloneRender(0, nullptr, "");
    ASSERT_EQ(preview.m_Cameras.size(), 2u);
    EXPECT_EQ(preview.m_Cameras[1], camera.GetInstanceID());

    // Without a GI runtime a camera asking for the preview renders as before.
    SetGIRuntimeHooks(nullptr);
    camera.SetDrawGIPreview(true);
    GetCameraRenderManager().RenderDisplayCameras(0);
    EXPECT_EQ(preview.m_Cameras.size(), 2u);
    camera.SetDrawGIPreview(false);
}

INSTANTIATE_TEST_SUITE_P(Levels, CameraFrameRender, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int32_t>& info)
                         { return "Level" + std::to_string(LevelForAPI(info.param)); });
} // namespace
} // namespace Nuvra
