// Screenshot capture on Mesa's software rasteriser: the render demo's scene
// captured at twice the screen size through the cameras' shifted tiles
// against the same scene rendered at twice the size, and the textures' mip
// bias lowered during the tiles and put back. Both pictures are left beside
// the test output.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/Screenshot/ScreenshotCapture.h"
#include "Runtime/Player/ScreenManagerIPhone.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/GraphicsFakes.h"
#include "Tests/Support/PngFileReading.h"
#include "Tools/RenderDemo/FirstFrameScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int32_t kScreen = 48;

// The display size the cameras see: the screen, or twice it for the reference.
class SizedDisplay final : public CameraDisplaySource
{
public:
    bool GetDisplaySize(int32_t display, int32_t& width, int32_t& height) override
    {
        width = height = m_Size;
        return display == 0;
    }
    bool IsDisplayActive(int32_t display) override { return display == 0; }
    int32_t m_Size = kScreen;
};

// Reads the mip biases while the cameras render.
class BiasProbe final : public Renderable
{
public:
    void RenderRenderable(const CullResults&) override
    {
        m_Seen.push_back(m_WithMips->GetSettings().m_MipBias);
        m_SeenWithout.push_back(m_WithoutMips->GetSettings().m_MipBias);
    }
    Texture2D* m_WithMips = nullptr;
    Texture2D* m_WithoutMips = nullptr;
    std::vector<float> m_Seen, m_SeenWithout;
};

class ScreenshotCaptureRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        PrepareRenderDemoClasses();
        std::string error;
        ASSERT_TRUE(m_Scene.Build(NUVRA_CONTENT_SHADERS_DIR, error)) << error;
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        m_SavedScreen = GetMobileScreenState();
        GetMobileScreenState().m_Width = kScreen;
        GetMobileScreenState().m_Height = kScreen;
        m_PreviousDisplays = SetCameraDisplaySource(&m_Display);
        m_Scene.GetCamera().ResetAspect();
    }
    void TearDown() override
    {
        WaitForScreenshotWriter();
        SetCameraDisplaySource(m_PreviousDisplays);
        GetMobileScreenState() = m_SavedScreen;
        m_Scene.Destroy();
        m_Device.reset();
    }
    std::string OutputPath(const char* suffix) const
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        return GetRenderOutputFolder() + "/" + test->test_suite_name() + "." + test->name() + suffix;
    }

    GLESRenderContext m_Context{kScreen * 2, kScreen * 2, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    FirstFrameScene m_Scene;
    ScopedColorSpace m_Gamma{kGammaColorSpace};
    MobileScreenState m_SavedScreen;
    SizedDisplay m_Display;
    CameraDisplaySource* m_PreviousDisplays = nullptr;
};

TEST_F(ScreenshotCaptureRender, TwiceTheSizeMatchesTheSceneRenderedAtTwiceTheSize)
{
    // The reference: the cameras see a display twice the screen's size.
    m_Display.m_Size = kScreen * 2;
    m_Scene.GetCamera().ResetAspect();
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::vector<uint8_t> reference = m_Context.ReadBackBuffer();
    ASSERT_TRUE(WriteRenderPNG(reference, kScreen * 2, kScreen * 2));

    // The capture: the screen's size, in four shifted tiles.
    m_Display.m_Size = kScreen;
    m_Scene.GetCamera().ResetAspect();
    GetCameraRenderManager().RenderDisplayCameras(0);
    const std::string path = OutputPath(".supersize.png");
    RequestScreenshot(path.c_str(), 2);
    CaptureScreenshot();
    WaitForScreenshotWriter();
    Testing::DecodedPNG png;
    ASSERT_TRUE(Testing::DecodePNGFile(path, png));
    ASSERT_EQ(png.m_Width, kScreen * 2);
    ASSERT_EQ(png.m_Height, kScreen * 2);
    const std::vector<uint8_t>& captured = png.m_Pixels;

    // Away from the shapes' edges (any colour change in the reference within
    // two pixels) the two pictures agree.
    const int32_t size = kScreen * 2;
    auto at = [&](const std::vector<uint8_t>& pixels, int32_t x, int32_t y) {
        return &pixels[(static_cast<size_t>(y) * size + x) * 4];
    };
    auto differs = [](const uint8_t* a, const uint8_t* b, int tolerance) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(a[c] - b[c]) > tolerance)
                return true;
        return false;
    };
    int32_t compared = 0, mismatched = 0, cubePixels = 0;
    for (int32_t y = 2; y < size - 2; ++y)
        for (int32_t x = 2; x < size - 2; ++x)
        {
            bool edge = false;
            for (int32_t dy = -2; dy <= 2 && !edge; ++dy)
                for (int32_t dx = -2; dx <= 2 && !edge; ++dx)
                    edge = differs(at(reference, x, y), at(reference, x + dx, y + dy), 3);
            if (edge)
                continue;
            ++compared;
            const uint8_t* r = at(reference, x, y);
            if (differs(r, at(captured, x, y), 3))
                ++mismatched;
            const RGBA8Colour cube = FirstFrameScene::kCubeColour;
            cubePixels += std::abs(r[0] - cube.r) <= 3 && std::abs(r[1] - cube.g) <= 3 && std::abs(r[2] - cube.b) <= 3;
        }
    // The scene is more than its clear colour, and most of it is flat.
    EXPECT_GT(cubePixels, 50);
    EXPECT_GT(compared, size * size / 2);
    EXPECT_EQ(mismatched, 0) << "of " << compared;
}

TEST_F(ScreenshotCaptureRender, MipBiasIsLoweredForTheTilesAndPutBack)
{
    Texture2D* withMips = static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject,
                                                                kCreateObjectDefault));
    withMips->InitTexture(16, 16, kTexFormatRGBA32, Texture2D::kMipMaps, 1, -1, nullptr);
    withMips->Apply(true, false);
    withMips->GetSettingsForWrite().m_MipBias = 0.25f;
    Texture2D* withoutMips = static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject,
                                                                   kCreateObjectDefault));
    withoutMips->InitTexture(16, 16, kTexFormatRGBA32, 0, 1, -1, nullptr);
    withoutMips->Apply(false, false);
    withoutMips->GetSettingsForWrite().m_MipBias = 0.5f;
    ASSERT_GT(withMips->GetMipmapCount(), 1);
    int32_t savedMin = 0, savedMax = 0, anisoMin = 0, anisoMax = 0;
    GetGlobalAnisoLimits(savedMin, savedMax);
    SetGlobalAnisoLimits(1, 9);

    BiasProbe probe;
    probe.m_WithMips = withMips;
    probe.m_WithoutMips = withoutMips;
    GetCameraRenderManager().AddRenderable(probe, 2000);
    RequestScreenshot(OutputPath(".bias.png").c_str(), 4);
    CaptureScreenshot();
    WaitForScreenshotWriter();
    GetCameraRenderManager().RemoveRenderable(probe);

    // Sixteen tiles, each seeing the bias lowered by 1 + log2(4) on the texture with mips only.
    ASSERT_EQ(probe.m_Seen.size(), 16u);
    for (size_t k = 0; k < probe.m_Seen.size(); ++k)
    {
        EXPECT_FLOAT_EQ(probe.m_Seen[k], 0.25f - 3.0f) << k;
        EXPECT_FLOAT_EQ(probe.m_SeenWithout[k], 0.5f) << k;
    }
    EXPECT_FLOAT_EQ(withMips->GetSettings().m_MipBias, 0.25f);
    EXPECT_FLOAT_EQ(withoutMips->GetSettings().m_MipBias, 0.5f);
    GetGlobalAnisoLimits(anisoMin, anisoMax);
    EXPECT_EQ(anisoMin, 1);
    EXPECT_EQ(anisoMax, 9);
    SetGlobalAnisoLimits(savedMin, savedMax);
    DestroySingleObject(withMips);
    DestroySingleObject(withoutMips);
}
} // namespace
} // namespace Nuvra
