// The present step takes a pending screenshot from the surface the engine
// rendered into, after the multisample resolve and before the blit to the
// screen: the quadrant pattern comes out the right way up, at the rendering
// size, whatever the surface's multisampling and off-screen target.

#include "Runtime/Player/Screenshot/ScreenshotCapture.h"
#include "Runtime/Player/ScreenManagerIPhone.h"
#include "Tests/Classes/GLES/DisplaySurfaceFixture.h"
#include "Tests/Support/PngFileReading.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace Nuvra::Testing
{
namespace
{
class PresentScreenshotRender : public DisplaySurfaceRender
{
protected:
    void SetUp() override
    {
        DisplaySurfaceRender::SetUp();
        m_SavedScreen = GetMobileScreenState();
    }
    void TearDown() override
    {
        WaitForScreenshotWriter();
        GetMobileScreenState() = m_SavedScreen;
        DisplaySurfaceRender::TearDown();
    }
    MobileScreenState m_SavedScreen;
};

TEST_F(PresentScreenshotRender, ThePatternIsCapturedUprightFromEverySurfaceKind)
{
    struct Case
    {
        const char* m_Name;
        RenderingSurfaceParams m_Params;
    };
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("nuvra-present-shot-" + std::to_string(getpid()) + ".png"))
                                 .string();
    for (const Case& c : {
             Case{"screen", {0, 64, 32, 0, 0, 0}},
             Case{"multisampled screen", {4, -1, -1, 0, 0, 0}},
             Case{"off-screen target", {0, 32, 16, 0, 0, 0}},
             Case{"multisampled target", {4, 32, 16, 0, 0, 0}},
         })
    {
        Rebuild(64, 32, c.m_Params);
        const int32_t width = static_cast<int32_t>(MainSurface().targetWidth);
        const int32_t height = static_cast<int32_t>(MainSurface().targetHeight);
        GetMobileScreenState().m_Width = width;
        GetMobileScreenState().m_Height = height;
        std::filesystem::remove(path);

        // Not taken from a surface that does not allow it.
        MainSurface().allowScreenshot = 0;
        RequestScreenshot(path.c_str(), 1);
        RenderPatternFrame();
        EXPECT_TRUE(IsScreenshotPending()) << c.m_Name;

        MainSurface().allowScreenshot = 1;
        RenderPatternFrame();
        EXPECT_FALSE(IsScreenshotPending()) << c.m_Name;
        WaitForScreenshotWriter();

        DecodedPNG png;
        ASSERT_TRUE(DecodePNGFile(path, png)) << c.m_Name;
        ASSERT_EQ(png.m_Width, width) << c.m_Name;
        ASSERT_EQ(png.m_Height, height) << c.m_Name;
        for (const auto& [x, y] : {std::pair{width / 4, height / 4}, std::pair{3 * width / 4, height / 4},
                                   std::pair{width / 4, 3 * height / 4}, std::pair{3 * width / 4, 3 * height / 4}})
        {
            const uint8_t* p = png.At(x, y);
            const RGBA8 want = PatternColor(x, y, width, height);
            EXPECT_TRUE(std::abs(p[0] - want.r) <= 2 && std::abs(p[1] - want.g) <= 2 && std::abs(p[2] - want.b) <= 2)
                << c.m_Name << " at " << x << "," << y << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
        }
        // The screen still shows the frame: the capture left the present as it was.
        const uint8_t* shown = &m_Sink.m_Pixels[(static_cast<size_t>(m_Sink.m_Height / 4) * m_Sink.m_Width +
                                                 m_Sink.m_Width / 4) * 4];
        EXPECT_EQ(shown[0], 255) << c.m_Name;
        EXPECT_EQ(shown[1], 0) << c.m_Name;
    }
    std::filesystem::remove(path);
}
} // namespace
} // namespace Nuvra::Testing
