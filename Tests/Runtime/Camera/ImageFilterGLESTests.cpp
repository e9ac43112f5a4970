// Image filters on Mesa's software rasteriser: the render demo's scene
// through a chain of three final filters (invert, grey scale, a two-pass
// blur), each step's expected pixels computed from the unfiltered frame,
// with the filtered frame left as a PNG beside the test output.

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tools/RenderDemo/DemoImageFilters.h"
#include "Tools/RenderDemo/FirstFrameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int32_t kSize = 64;

using Frame = std::vector<uint8_t>;

// The filters' arithmetic on a whole frame, in 8 bits per step as the
// render targets keep it.
Frame Apply(const Frame& frame, void (*pixel)(uint8_t[3]))
{
    Frame out = frame;
    for (size_t at = 0; at < out.size(); at += 4)
        pixel(&out[at]);
    return out;
}

// A three-texel box across (dx 1) or down (dy 1), clamped at the edges.
Frame Box(const Frame& frame, int32_t dx, int32_t dy)
{
    Frame out = frame;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            for (int c = 0; c < 3; ++c)
            {
                int sum = 0;
                for (int32_t step = -1; step <= 1; ++step)
                {
                    const int32_t sx = std::clamp(x + step * dx, 0, kSize - 1);
                    const int32_t sy = std::clamp(y + step * dy, 0, kSize - 1);
                    sum += frame[(static_cast<size_t>(sy) * kSize + sx) * 4 + c];
                }
                out[(static_cast<size_t>(y) * kSize + x) * 4 + c] = static_cast<uint8_t>((sum + 1) / 3);
            }
    return out;
}

// Every pixel within 3 per channel, but for a few on the scene's edges.
testing::AssertionResult Matches(const Frame& got, const Frame& want)
{
    int32_t off = 0;
    std::string first;
    for (size_t at = 0; at < got.size(); at += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(got[at + c] - want[at + c]) > 3)
            {
                if (off++ == 0)
                    first = "pixel " + std::to_string(at / 4 % kSize) + "," + std::to_string(at / 4 / kSize) +
                            " channel " + std::to_string(c) + ": got " + std::to_string(got[at + c]) + " want " +
                            std::to_string(want[at + c]);
                break;
            }
    if (off <= kSize * kSize / 100)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << off << " pixels differ; first " << first;
}

class ImageFilterRender : public testing::TestWithParam<int32_t>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(GetParam());
        ASSERT_NE(m_Device->Get(), nullptr);
        PrepareRenderDemoClasses();
        CreateTemporaryRenderTexturePool();
        std::string error;
        ASSERT_TRUE(m_Scene.Build(NUVRA_CONTENT_SHADERS_DIR, error)) << error;
        ASSERT_TRUE(m_Filters.Build(error)) << error;
    }
    void TearDown() override
    {
        m_Filters.Destroy();
        m_Scene.Destroy();
        ReleaseBlitCopyMaterial();
        TrimTemporaryRenderTextures(-1);
        DestroyTemporaryRenderTexturePool();
        m_Device.reset();
    }

    Frame Render()
    {
        GetCameraRenderManager().RenderDisplayCameras(0);
        return m_Context.ReadBackBuffer();
    }

    GLESRenderContext m_Context{kSize, kSize, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    FirstFrameScene m_Scene;
    DemoImageFilters m_Filters;
    ScopedColorSpace m_Gamma{kGammaColorSpace};
};

TEST_P(ImageFilterRender, EachFilterOfAChainWorksOnWhatTheOneBeforeLeft)
{
    const Frame plain = Render();
    const Frame inverted = Apply(plain, &InvertPixel);
    const Frame grey = Apply(inverted, &GreyPixel);
    const Frame blurred = Box(Box(grey, 1, 0), 0, 1);
    // The scene is not flat: the blur has edges to soften.
    ASSERT_FALSE(Matches(blurred, grey));

    Camera& camera = m_Scene.GetCamera();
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

INSTANTIATE_TEST_SUITE_P(Levels, ImageFilterRender, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int32_t>& info)
                         { return "Level" + std::to_string(LevelForAPI(info.param)); });
} // namespace
} // namespace Nuvra
