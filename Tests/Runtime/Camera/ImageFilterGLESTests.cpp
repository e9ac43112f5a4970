// Image filters on Mesa's software rasteriser: the render demo's scene
// through a chain of three final filters (invert, grey scale, a two-pass
// blur), each step's expected pixels computed from the unfiltered frame,
// and the camera's depth texture drawn as grey; the PNGs are left beside
// the test output.

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tools/RenderDemo/DemoImageFilters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPacker.h"
#include "Tools/RenderDemo/FirstFrameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Side of the square back buffer in pixels. A frame is then 64 * 64 * 4 = 16384 bytes, row after
// row, four bytes to a pixel.
constexpr int32_t kSize = 64;

using Frame = std::vector<uint8_t>;

// The filters' arithmetic on a whole frame, in 8 bits per step as the
// render targets keep it.
Frame Apply(const Frame& frame, void (*pixel)(uint8_t[3]))
{
    // Starts as a copy because the function is handed three channels of each pixel; the fourth
    // byte passes through unchanged.
    Frame out = frame;
    for (size_t at = 0; at < out.size(); at += 4)
        pixel(&out[at]);
    return out;
}

// A three-texel box across (dx 1) or down (dy 1), clamped at the edges.
Frame Box(const Frame& frame, int32_t dx, int32_t dy)
{
    // Sums are read from the input and written to this copy. Working in place would feed texels
    // that are already blurred into their neighbours.
    Frame out = frame;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            for (int c = 0; c < 3; ++c)
            {
                int sum = 0;
                for (int32_t step = -1; step <= 1; ++step)
                {
                    // An edge texel stands in for its missing neighbour: at x 0 with dx 1, the
                    // columns read are 0, 0 and 1.
                    const int32_t sx = std::clamp(x + step * dx, 0, kSize - 1);
                    const int32_t sy = std::clamp(y + step * dy, 0, kSize - 1);
                    sum += frame[(static_cast<size_t>(sy) * kSize + sx) * 4 + c];
                }
                // Adding 1 before dividing by 3 rounds to the nearest value: a sum of 4 gives 1
                // and a sum of 5 gives 2.
                out[(static_cast<size_t>(y) * kSize + x) * 4 + c] = static_cast<uint8_t>((sum + 1) / 3);
            }
    return out;
}

// Every pixel within 3 per channel, but for a few on the scene's edges.
testing::AssertionResult Matches(const Frame& got, const Frame& want)
{
    // Counts pixels, not channels. Both frames must have the same size, since the loop runs over
    // the first and indexes the second alike.
    int32_t off = 0;
    std::string first;
    for (size_t at = 0; at < got.size(); at += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(got[at + c] - want[at + c]) > 3)
            {
                // Keeps the first mismatch for the message, as a place to start looking; later
                // ones are only counted.
                if (off++ == 0)
                    first = "pixel " + std::to_string(at / 4 % kSize) + "," + std::to_string(at / 4 / kSize) +
                            " channel " + std::to_string(c) + ": got " + std::to_string(got[at + c]) + " want " +
                            std::to_string(want[at + c]);
                // Leaves the channel loop, so a pixel that is wrong in all three channels still
                // counts once.
                break;
            }
    // Integer division: 4096 / 100 allows 40 pixels to be off.
    if (off <= kSize * kSize / 100)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << off << " pixels differ; first " << first;
}

// Runs each test once per API parameter, on a real GLES device with the demo scene and its filters
// built afresh.
class ImageFilterRender : public testing::TestWithParam<int32_t>
{
protected:
    void SetUp() override
    {
        // The context has to be valid before a device is created on it. A fatal failure in SetUp
        // skips the test body, though TearDown still runs.
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(GetParam());
        ASSERT_NE(m_Device->Get(), nullptr);
        PrepareRenderDemoClasses();
        // The filter chain draws its temporaries from this pool, so it exists before anything
        // renders.
        CreateTemporaryRenderTexturePool();
        std::string error;
        ASSERT_TRUE(m_Scene.Build(NUVRA_CONTENT_SHADERS_DIR, error)) << error;
        ASSERT_TRUE(m_Filters.Build(error)) << error;
    }
    void TearDown() override
    {
        // Tears down in the reverse of the build: whatever holds GPU resources goes first, then
        // the pool, and the device last, because releasing those resources needs it.
        m_Filters.Destroy();
        m_Scene.Destroy();
        ReleaseBlitCopyMaterial();
        TrimTemporaryRenderTextures(-1);
        DestroyTemporaryRenderTexturePool();
        m_Device.reset();
    }

    // Draws the cameras of display 0 and returns the resulting pixels. Each call renders again, so
    // changes to the camera's filters or depth mode show in the next frame.
    Frame Render()
    {
        GetCameraRenderManager().RenderDisplayCameras(0);
        return m_Context.ReadBackBuffer();
    }

    // Declared before the device so that it is created earlier and destroyed later; GL calls need
    // a context for as long as the device lives.
    GLESRenderContext m_Context{kSize, kSize, 3};
    // Held by pointer because it is made in SetUp and must go in TearDown, ahead of the other
    // members' destructors.
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    FirstFrameScene m_Scene;
    DemoImageFilters m_Filters;
    // In gamma space the stored bytes are the values the filters work on, so Apply and Box can
    // predict them directly. Linear space would add conversions that their integer arithmetic does
    // not model.
    ScopedColorSpace m_Gamma{kGammaColorSpace};
};

TEST_P(ImageFilterRender, EachFilterOfAChainWorksOnWhatTheOneBeforeLeft)
{
    // Has to be taken before the first AddTo: all the later expectations are derived from this
    // unfiltered frame.
    const Frame plain = Render();
    const Frame inverted = Apply(plain, &InvertPixel);
    const Frame grey = Apply(inverted, &GreyPixel);
    // Across first and then down, with rounding to 8 bits after each pass, as the two-pass filter
    // stores its intermediate result.
    const Frame blurred = Box(Box(grey, 1, 0), 0, 1);
    // The scene is not flat: the blur has edges to soften.
    ASSERT_FALSE(Matches(blurred, grey));

    Camera& camera = m_Scene.GetCamera();
    // The filters add up on the camera: after the second call invert and grey both run, and after
    // the third all three do, each in the order it was added.
    m_Filters.AddTo(camera, {DemoImageFilters::kInvert});
    EXPECT_TRUE(Matches(Render(), inverted));
    m_Filters.AddTo(camera, {DemoImageFilters::kGrey});
    EXPECT_TRUE(Matches(Render(), grey));
    m_Filters.AddTo(camera, {DemoImageFilters::kBlur});
    const Frame filtered = Render();
    EXPECT_TRUE(WriteRenderPNG(filtered, kSize, kSize));
    EXPECT_TRUE(Matches(filtered, blurred));
    // Every temporary of the chain is back in the pool.
    EXPECT_TRUE(GetTemporaryRenderTexturePool()->m_HandedOut.empty());
}

// A cube whose shader has a caster pass, so the depth pass draws it.
const char* const kCasterShader = R"(Shader "Test/Caster" { SubShader {
 Pass { Program "vp" { SubProgram "gles " { $PROGRAM(gles, c.gles.glsl) } SubProgram "gles3 " { $PROGRAM(gles3, c.gles3.glsl) } }
        Program "fp" { SubProgram "gles " { $PROGRAM(gles, c.gles.glsl) } SubProgram "gles3 " { $PROGRAM(gles3, c.gles3.glsl) } } }
 Pass { Tags { "LightMode"="ShadowCaster" }
        Program "vp" { SubProgram "gles " { $PROGRAM(gles, c.gles.glsl) } SubProgram "gles3 " { $PROGRAM(gles3, c.gles3.glsl) } }
        Program "fp" { SubProgram "gles " { $PROGRAM(gles, c.gles.glsl) } SubProgram "gles3 " { $PROGRAM(gles3, c.gles3.glsl) } } }
} Fallback Off })";
// One source serves both stages: it is compiled once with VERTEX defined and once with FRAGMENT.
// The colour is a constant, because the test looks at the depth alone.
const char* const kCasterGLES = R"(#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0); }
#endif
)";
// GLSL ES wants the version directive on the very first line, so the raw string opens directly
// with it; a line break before it would stop the shader compiling.
const char* const kCasterGLES3 = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }
#endif
#ifdef FRAGMENT
layout(location = 0) out mediump vec4 out_Color;
void main() { out_Color = vec4(1.0); }
#endif
)";
// The camera's depth texture as grey: linear depth over the far plane.
const char* const kDepthGreyShader = R"(Shader "Test/DepthGrey" { SubShader { Pass { ZTest Always Cull Off ZWrite Off
 Program "vp" { SubProgram "gles " { $PROGRAM(gles, g.gles.glsl) } SubProgram "gles3 " { $PROGRAM(gles3, g.gles3.glsl) } }
 Program "fp" { SubProgram "gles " { $PROGRAM(gles, g.gles.glsl) } SubProgram "gles3 " { $PROGRAM(gles3, g.gles3.glsl) } } } }
 Fallback Off })";
// Depth in the buffer is not linear in distance, so the fragment stage inverts it: g = 1 / (x * d
// + y). A cleared depth of d = 1 comes out white when x + y is 1. The arithmetic is in highp since
// small errors in d grow large near the far plane.
const char* const kDepthGreyGLES = R"(#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 uv;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
varying highp vec2 uv;
void main()
{
    highp float d = texture2D(_CameraDepthTexture, uv).r;
    highp float g = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    gl_FragColor = vec4(g, g, g, 1.0);
}
#endif
)";
// The same formula in GLES 3 syntax. The two versions must change together, as the test expects
// the same grey values at both levels.
const char* const kDepthGreyGLES3 = R"(#version 300 es
#ifdef VERTEX
in highp vec4 in_POSITION0;
in highp vec4 in_TEXCOORD0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 uv;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; uv = in_TEXCOORD0.xy; }
#endif
#ifdef FRAGMENT
uniform highp sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
in highp vec2 uv;
layout(location = 0) out mediump vec4 out_Color;
void main()
{
    highp float d = texture(_CameraDepthTexture, uv).r;
    highp float g = 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y);
    out_Color = vec4(g, g, g, 1.0);
}
#endif
)";

// The name ties the sources to the shader text: "c" yields the keys c.gles.glsl and c.gles3.glsl,
// which the $PROGRAM entries in kCasterShader refer to. The caller destroys the returned shader.
Shader* PackTestShader(const char* text, const char* name, const char* gles, const char* gles3)
{
    std::map<std::string, std::string> sources{{std::string(name) + ".gles.glsl", gles},
                                               {std::string(name) + ".gles3.glsl", gles3}};
    ShaderPacker::PackedShader packed;
    std::string error;
    EXPECT_TRUE(ShaderPacker::PackShader(text, sources, packed, error)) << error;
    Shader* shader = static_cast<Shader*>(Shader::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(shader);
    // Blob and text come from the same packing run and belong together; a blob from another run
    // would not match the programs the text names.
    shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(),
                              packed.m_DecompressedSize);
    shader->SetScriptText(packed.m_Text.c_str());
    return shader;
}

TEST_P(ImageFilterRender, TheCameraDepthTextureDrawsAsGreyOnAQuad)
{
    // The test samples a depth texture directly, so without that capability there is nothing to
    // measure and it is skipped, not failed.
    if (!GetGraphicsCaps().hasDepthTextures)
        GTEST_SKIP() << "no depth textures on this device";
    Shader* caster = PackTestShader(kCasterShader, "c", kCasterGLES, kCasterGLES3);
    Shader* grey = PackTestShader(kDepthGreyShader, "g", kDepthGreyGLES, kDepthGreyGLES3);
    Material* casterMaterial = Material::CreateFromShader(caster, 0);
    Material* greyMaterial = Material::CreateFromShader(grey, 0);
    // One cube with a caster pass, nearer than the scene's own, on the lower left.
    MeshRenderer* cube = m_Scene.AddCubeGrid(1)[0];
    // The renderer takes its material by instance ID, so the material has to stay alive for as
    // long as the cube is drawn.
    cube->SetMaterialAt(casterMaterial->GetInstanceID(), 0);
    // The check below uses z as the distance from the camera, which holds for a camera at z 0
    // looking along +z. Moving the cube or camera changes the expected grey.
    const Vector3f position(-1.5f, -1.0f, 4.0f);
    cube->GetGameObject().GetTransform().SetPosition(position);
    Camera& camera = m_Scene.GetCamera();
    camera.SetDepthTextureMode(1);
    // Called for its side effect of filling the camera's depth texture; the returned frame is
    // dropped.
    Render();
    // The depth texture drawn over the back buffer, linear depth as grey.
    Blit(nullptr, nullptr, greyMaterial, 0, true, -1, Vector2f(1, 1), Vector2f(0, 0));
    // Read only after the blit, which has replaced the scene's colours in the back buffer with
    // grey.
    const Frame frame = m_Context.ReadBackBuffer();
    EXPECT_TRUE(WriteRenderPNG(frame, kSize, kSize));

    Vector3f screen;
    ASSERT_TRUE(camera.WorldToScreenPoint(position, screen));
    // Returns the red byte, enough because the shader writes the same value to all three. Screen y
    // indexes the frame's rows directly, without a flip.
    const auto at = [&](int32_t x, int32_t y) { return frame[(static_cast<size_t>(y) * kSize + x) * 4]; };
    // The cube's front face lies half a unit before its centre.
    const float expected = 255.0f * (position.z - 0.5f) / camera.GetFar();
    // The front face is 4 - 0.5 = 3.5 units away, so a far plane of 10, for example, would give
    // 255 * 0.35 = 89.25. The tolerance of 3 absorbs 8-bit rounding and depth precision.
    EXPECT_NEAR(at(static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y)), expected, 3.0f);
    // Where nothing casts, the depth is the far plane: white.
    EXPECT_GE(at(kSize - 2, kSize - 2), 252);
    // The materials go before the shaders they were created from. The cube belongs to the scene
    // and goes with it in TearDown.
    DestroySingleObject(casterMaterial);
    DestroySingleObject(greyMaterial);
    DestroySingleObject(caster);
    DestroySingleObject(grey);
}

// The suffix becomes part of the test's name, so it has to differ between parameters and contain
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, ImageFilterRender, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int32_t>& info)
                         { return "Level" + std::to_string(LevelForAPI(info.param)); });
} // namespace
} // namespace Nuvra
