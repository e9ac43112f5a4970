// Screenshot capture over a device whose read-back paints each tile with
// its own colour: the files' sizes and pixel order (written by the writer
// thread and decoded again), the cameras' sub-pixel shifts per tile and
// their restore, the errors (failed read-back, a factor too large, a folder
// that does not exist) and two captures in a row.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Player/Screenshot/ScreenshotCapture.h"
#include "Runtime/Player/ScreenManagerIPhone.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/TextureSettings.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/PngFileReading.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Tile k of a capture: red 40 * (k + 1), green 10 * x, blue 10 * y, alpha 7
// (dropped by the writer). Records the first camera's projection shift.
class TileDevice final : public RecordingGfxDevice
{
public:
    // Ignores the requested rectangle, so the pattern restarts at 0 in each tile, and tells tiles
    // apart only by how many reads came before. A refused read returns before the counter moves,
    // so m_Reads counts completed read-backs.
    bool ReadbackImage(ImageRef& image, int32_t left, int32_t bottom, int32_t width, int32_t height, int32_t,
                       int32_t) override
    {
        if (m_Fail)
            return false;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                uint8_t* p = image.GetRowPtr(y) + x * 4;
                // The first four tiles give 40, 80, 120 and 160. From the seventh on the cast
                // wraps (280 becomes 24), so a test that checks red should stay at six tiles or
                // fewer.
                p[0] = static_cast<uint8_t>(40 * (m_Reads + 1));
                p[1] = static_cast<uint8_t>(10 * x);
                p[2] = static_cast<uint8_t>(10 * y);
                p[3] = 7;
            }
        if (m_Camera != nullptr)
        {
            // Sampled during the read-back, while the tile's shift is still on the camera; after
            // the capture the projection is back to normal and there would be nothing to see.
            m_Shifts.emplace_back(m_Camera->GetProjectionMatrix().Get(0, 2), m_Camera->GetProjectionMatrix().Get(1, 2));
        }
        ++m_Reads;
        return true;
    }
    bool m_Fail = false;
    int32_t m_Reads = 0;
    // Not owned. Null means no shifts are recorded; a test that sets it clears it before
    // destroying the camera.
    Camera* m_Camera = nullptr;
    std::vector<std::pair<float, float>> m_Shifts;
};

class FixedDisplay final : public CameraDisplaySource
{
public:
    // The same 4 by 3 that the fixture gives the mobile screen state, so the cameras' aspect and
    // the captured size agree.
    bool GetDisplaySize(int32_t display, int32_t& width, int32_t& height) override
    {
        width = 4;
        height = 3;
        return display == 0;
    }
    bool IsDisplayActive(int32_t display) override { return display == 0; }
};

using Testing::DecodedPNG;
using Testing::DecodePNGFile;

class ScreenshotCaptureTest : public ::testing::Test
{
protected:
    ScreenshotCaptureTest()
    {
        // The process ID keeps test processes that run side by side out of each other's folders.
        // Removing the folder first drops files left by an earlier run that had the same ID.
        m_Folder = std::filesystem::temp_directory_path() / ("nuvra-shots-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        m_SavedScreen = GetMobileScreenState();
        GetMobileScreenState().m_Width = 4;
        GetMobileScreenState().m_Height = 3;
        m_PreviousDisplays = SetCameraDisplaySource(&m_Display);
        m_Device = new TileDevice();
        // Has to be read before SetGfxDevice replaces it. It stays null when no device was
        // installed, and the destructor then installs null again.
        m_PreviousDevice = HasGfxDevice() ? &GetGfxDevice() : nullptr;
        SetGfxDevice(m_Device);
    }
    ~ScreenshotCaptureTest() override
    {
        // Comes first because a test that stops at a failed assertion can leave the writer thread
        // busy, and the folder it writes to is removed below.
        WaitForScreenshotWriter();
        // The global device is switched back before the delete, so it never points at a destroyed
        // TileDevice.
        SetGfxDevice(m_PreviousDevice);
        delete m_Device;
        SetCameraDisplaySource(m_PreviousDisplays);
        GetMobileScreenState() = m_SavedScreen;
        std::filesystem::remove_all(m_Folder);
    }
    std::string PathOf(const char* name) const { return (m_Folder / name).string(); }
    // Captures and waits for the file.
    void Capture(const std::string& path, int32_t factor)
    {
        RequestScreenshot(path.c_str(), factor);
        ASSERT_TRUE(IsScreenshotPending());
        CaptureScreenshot();
        // Checked before the wait: the request is cleared by CaptureScreenshot itself, not by the
        // writer thread finishing the file.
        EXPECT_FALSE(IsScreenshotPending());
        WaitForScreenshotWriter();
    }

    std::filesystem::path m_Folder;
    MobileScreenState m_SavedScreen;
    FixedDisplay m_Display;
    CameraDisplaySource* m_PreviousDisplays = nullptr;
    TileDevice* m_Device = nullptr;
    GfxDevice* m_PreviousDevice = nullptr;
};

TEST_F(ScreenshotCaptureTest, FactorsBelowTwoGiveTheScreenSizeInPixelOrder)
{
    for (const int32_t factor : {1, 0, -5})
    {
        // Adding 10 gives the names plain11, plain10 and plain5, one file per factor and no minus
        // sign in the name.
        const std::string path = PathOf(("plain" + std::to_string(factor + 10) + ".png").c_str());
        // The device lives through all three factors, so the count restarts here for the check of
        // one read per capture.
        m_Device->m_Reads = 0;
        Capture(path, factor);
        EXPECT_EQ(m_Device->m_Reads, 1);
        DecodedPNG png;
        ASSERT_TRUE(DecodePNGFile(path, png)) << factor;
        EXPECT_EQ(png.m_Width, 4);
        EXPECT_EQ(png.m_Height, 3);
        // The writer drops alpha: every pixel reads back opaque.
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 4; ++x)
            {
                const uint8_t* p = png.At(x, y);
                EXPECT_EQ(p[1], 10 * x);
                EXPECT_EQ(p[2], 10 * y); // the bottom row stays at the bottom of the picture
                EXPECT_EQ(p[3], 255);
            }
    }
}

TEST_F(ScreenshotCaptureTest, SuperSizeInterleavesShiftedTilesAndRestoresTheCameras)
{
    GameObject* cameraObject = CreateGameObject("Shot", "Transform", "Camera", nullptr);
    Camera& camera = *cameraObject->QueryComponent<Camera>();
    const Rectf rect(0.0f, 0.0f, 1.0f, 1.0f);
    // Taken before the capture as the unshifted reference for both the tile offsets and the
    // restore check.
    const Matrix4x4f base = camera.GetProjectionMatrix();
    // The projection must start out implicit, or finding it implicit again after the capture would
    // prove nothing.
    ASSERT_TRUE(camera.IsImplicitProjection());
    m_Device->m_Camera = &camera;
    int32_t anisoMin = 0, anisoMax = 0;
    GetGlobalAnisoLimits(anisoMin, anisoMax);

    const std::string path = PathOf("super.png");
    Capture(path, 2);
    ASSERT_EQ(m_Device->m_Reads, 4);
    DecodedPNG png;
    ASSERT_TRUE(DecodePNGFile(path, png));
    ASSERT_EQ(png.m_Width, 8);
    ASSERT_EQ(png.m_Height, 6);
    // Result pixel (x*2 + j, y*2 + i) is tile (i, j)'s pixel (x, y); tiles go row by row.
    for (int32_t i = 0; i < 2; ++i)
        for (int32_t j = 0; j < 2; ++j)
            for (int32_t y = 0; y < 3; ++y)
                for (int32_t x = 0; x < 4; ++x)
                {
                    // For example tile (1, 0) is the third one read, so its pixel (3, 2) lands at
                    // (6, 5) with red 120, green 30 and blue 20.
                    const uint8_t* p = png.At(x * 2 + j, y * 2 + i);
                    ASSERT_EQ(p[0], 40 * (i * 2 + j + 1)) << i << j << x << y;
                    ASSERT_EQ(p[1], 10 * x);
                    ASSERT_EQ(p[2], 10 * y);
                }
    // Each tile shifts the perspective projection's third column by a
    // fraction of a pixel: (j/2 - 0.5) / (0.5 * 4) across, (i/2 - 0.5) / (0.5 * 3) up.
    ASSERT_EQ(m_Device->m_Shifts.size(), 4u);
    for (int32_t k = 0; k < 4; ++k)
    {
        // The column changes fastest. Tile 0 expects (-0.25, -0.333), tile 1 (0, -0.333), tile 2
        // (-0.25, 0) and tile 3 no shift. Clip space is 2 units wide over 4 pixels, so -0.25 is
        // half a screen pixel.
        const int32_t i = k / 2, j = k % 2;
        EXPECT_NEAR(m_Device->m_Shifts[k].first - base.Get(0, 2), (j / 2.0f - 0.5f) / 2.0f, 1e-6f) << k;
        EXPECT_NEAR(m_Device->m_Shifts[k].second - base.Get(1, 2), (i / 2.0f - 0.5f) / 1.5f, 1e-6f) << k;
    }
    // Everything is put back.
    EXPECT_TRUE(camera.IsImplicitProjection());
    // Compared exactly, unlike the shifts: a projection restored by subtracting the offset again
    // could differ in its last bits.
    EXPECT_EQ(camera.GetProjectionMatrix().Get(0, 2), base.Get(0, 2));
    EXPECT_EQ(camera.GetNormalizedViewportRect().width, rect.width);
    EXPECT_FLOAT_EQ(camera.GetAspect(), 4.0f / 3.0f);
    int32_t afterMin = 0, afterMax = 0;
    // The anisotropy limits are global rather than per camera, so a change left behind would reach
    // every later render.
    GetGlobalAnisoLimits(afterMin, afterMax);
    EXPECT_EQ(afterMin, anisoMin);
    EXPECT_EQ(afterMax, anisoMax);
    m_Device->m_Camera = nullptr;
    DestroyGameObjectHierarchy(*cameraObject);
}

// Each case must log exactly one error, leave no file and clear the request, which Capture checks.
TEST_F(ScreenshotCaptureTest, ImagesThatCannotBeMadeAreReportedAndClearTheRequest)
{
    struct Case
    {
        const char* m_Name;
        int32_t m_Width;
        int32_t m_Height;
        int32_t m_Factor;
        bool m_ReadbackFails;
        int32_t m_Reads; // read-backs tried
    };
    // The first two cases fail in the device, the others because of the requested size. In the
    // overflow case each side becomes 131072, which makes 2^34 pixels; a 32-bit product would wrap
    // to 0 and look small, so the size has to be worked out in a wider type.
    for (const Case& c : {
             Case{"failed read-back", 4, 3, 1, true, 0},
             Case{"failed tile read-back", 4, 3, 3, true, 0},
             Case{"factor above the bound", 4, 3, kMaxScreenshotSuperSize + 1, false, 0},
             Case{"the largest factor of a screen too large for it", 8192, 8192, kMaxScreenshotSuperSize, false, 0},
             Case{"a factor that would overflow 32 bits", 65536, 65536, 2, false, 0},
             Case{"no screen", 0, 0, 1, false, 0},
         })
    {
        GetMobileScreenState().m_Width = c.m_Width;
        GetMobileScreenState().m_Height = c.m_Height;
        m_Device->m_Fail = c.m_ReadbackFails;
        m_Device->m_Reads = 0;
        const std::string path = PathOf("never.png");
        // Created anew for each case, so the single entry expected below belongs to this case
        // alone.
        LogCapture log;
        Capture(path, c.m_Factor);
        ASSERT_EQ(log.Entries().size(), 1u) << c.m_Name;
        EXPECT_EQ(log.Entries()[0].m_Message, "Failed to capture screen shot") << c.m_Name;
        EXPECT_NE(log.Entries()[0].m_Mode & kLogModeError, 0u);
        // A refused read-back is not counted by the device, which is why the failing read-back
        // cases expect 0 as well.
        EXPECT_EQ(m_Device->m_Reads, c.m_Reads) << c.m_Name;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.m_Name;
    }
}

// The writer thread's cases, also run under the thread sanitizer.
using ScreenshotWriterThreaded = ScreenshotCaptureTest;

// The alias gives these cases a suite name of their own, which a test filter can select, while
// they keep the same fixture.
TEST_F(ScreenshotWriterThreaded, AFileThatCannotBeWrittenIsReportedAndTheNextCaptureWorks)
{
    LogCapture log;
    Capture(PathOf("no-such-folder/shot.png"), 1);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Failed to store screen shot");
    // The entry comes from the writer thread, so it can be relied on here only because Capture has
    // waited for that thread.
    EXPECT_FALSE(log.Entries()[0].m_IsMainThread);

    Capture(PathOf("after.png"), 1);
    // The same log covers both captures: a count still at 1 means the second added no error.
    EXPECT_EQ(log.Entries().size(), 1u);
    DecodedPNG png;
    EXPECT_TRUE(DecodePNGFile(PathOf("after.png"), png));
}

TEST_F(ScreenshotWriterThreaded, TwoCapturesInARowGiveTwoFilesTheSecondAfterTheFirst)
{
    RequestScreenshot(PathOf("first.png").c_str(), 2);
    CaptureScreenshot();
    RequestScreenshot(PathOf("second.png").c_str(), 1);
    CaptureScreenshot();
    // The second capture started its writer only once the first had ended.
    DecodedPNG first;
    // Decoded without waiting on purpose. The file can be complete here only if the second
    // CaptureScreenshot waited for the first writer; a wait added above would hide a broken order.
    ASSERT_TRUE(DecodePNGFile(PathOf("first.png"), first));
    EXPECT_EQ(first.m_Width, 8);
    // Only the second file can still be in progress at this point.
    WaitForScreenshotWriter();
    DecodedPNG second;
    ASSERT_TRUE(DecodePNGFile(PathOf("second.png"), second));
    EXPECT_EQ(second.m_Width, 4);
}

TEST_F(ScreenshotCaptureTest, AnEmptyPathIsNoRequest)
{
    RequestScreenshot(nullptr, 1);
    EXPECT_FALSE(IsScreenshotPending());
    RequestScreenshot("", 1);
    EXPECT_FALSE(IsScreenshotPending());
    CaptureScreenshot(); // nothing pending: nothing read
    // The fixture and its device are new for each test, so 0 means that no read-back completed in
    // this one.
    EXPECT_EQ(m_Device->m_Reads, 0);
}
} // namespace
} // namespace Nuvra
