// The screen managers: the base's request and cursor algorithms, the
// start-up orientation, and the mobile variant over the shared screen state
// with the shell's engine entries.

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/ScreenManagerIPhone.h"
#include "Runtime/Player/ScreenSeams.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// The base class is abstract: a fixed 800 x 600 screen that records what
// the algorithms call, with a lock mode the test chooses.
class RecordingScreen final : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 800; }
    int32_t GetHeight() const override { return 600; }
    // The false returned here does not reach the caller of ApplyStoredResolution, which the tests
    // expect to return true whenever a request was pending.
    bool SetResolutionNow(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate) override
    {
        m_Applied.push_back({width, height, fullScreen ? 1 : 0, refreshRate});
        return false;
    }
    void SetCursorVisible(bool visible) override { m_Visible.push_back(visible); }
    int32_t GetCursorLockMode() const override { return m_LockMode; }
    // The mode is simply stored, so a test can read back what the base class sets.
    void SetCursorLockMode(int32_t mode) override { m_LockMode = mode; }

    std::vector<std::vector<int32_t>> m_Applied;
    std::vector<bool> m_Visible;
    int32_t m_LockMode = 0;
};

// Gathers a pending request for one comparison, in the order width, height, full screen, refresh
// rate. A -1 marks a part that was not requested.
std::vector<int32_t> Requested(const ScreenManager& screen)
{
    return {screen.GetRequestedWidth(), screen.GetRequestedHeight(), screen.GetRequestedFullScreen(),
            screen.GetRequestedRefreshRate()};
}

TEST(ScreenManagerBase, ApplyStoredResolutionFillsWhatWasNotRequested)
{
    RecordingScreen screen;
    EXPECT_FALSE(screen.ApplyStoredResolution());
    EXPECT_TRUE(screen.m_Applied.empty());

    // Only the refresh rate is asked for. The other three parts are filled from the screen as it
    // is: 800, 600 and windowed.
    screen.StoreResolution(-1, -1, -1, 30);
    EXPECT_TRUE(screen.ApplyStoredResolution());
    ASSERT_EQ(screen.m_Applied.size(), 1u);
    EXPECT_EQ(screen.m_Applied[0], (std::vector<int32_t>{800, 600, 0, 30}));
    // Applying clears every part back to -1, which is why the second call right after it finds
    // nothing to do.
    EXPECT_EQ(Requested(screen), (std::vector<int32_t>{-1, -1, -1, -1}));
    EXPECT_FALSE(screen.ApplyStoredResolution());

    // Full screen only: 1 means full screen, the refresh rate of the
    // current resolution (0 in the base) fills in.
    screen.StoreResolution(-1, 480, 1, -1);
    EXPECT_TRUE(screen.ApplyStoredResolution());
    // The requested height of 480 is kept while the width is filled with 800; one given dimension
    // does not pull the other along.
    EXPECT_EQ(screen.m_Applied.back(), (std::vector<int32_t>{800, 480, 1, 0}));
}

TEST(ScreenManagerBase, ReapplyWithNothingPendingStoresTheCurrentValues)
{
    RecordingScreen screen;
    screen.ReapplyResolution();
    // The values are stored as a request and are no longer -1, so the next ApplyStoredResolution
    // has something to apply even though the size has not changed.
    EXPECT_EQ(Requested(screen), (std::vector<int32_t>{800, 600, 0, 0}));
    // A pending request is kept and completed.
    screen.StoreResolution(1024, -1, -1, 75);
    screen.ReapplyResolution();
    EXPECT_EQ(Requested(screen), (std::vector<int32_t>{1024, 600, 0, 75}));
}

TEST(ScreenManagerBase, CursorVisibilityFollowsTheLockMode)
{
    RecordingScreen screen;
    screen.m_LockMode = 1;
    screen.SetCursorInsideScreen(true);
    EXPECT_TRUE(screen.IsCursorInsideScreen());
    screen.m_LockMode = 2;
    screen.SetCursorInsideScreen(false);
    EXPECT_FALSE(screen.IsCursorInsideScreen());
    // Mode 1 hid the cursor and mode 2 showed it, one call for each SetCursorInsideScreen.
    EXPECT_EQ(screen.m_Visible, (std::vector<bool>{false, true}));

    screen.m_LockMode = 1;
    // Allowing the lock leaves the mode alone. Withdrawing the permission also releases a lock
    // that is in force, so mode 1 becomes 0.
    SetCursorLockAllowed(screen, true);
    EXPECT_EQ(screen.m_LockMode, 1);
    SetCursorLockAllowed(screen, false);
    EXPECT_EQ(screen.m_LockMode, 0);
    EXPECT_FALSE(screen.IsCursorLockAllowed());
}

TEST(ScreenManagerBase, BaseAnswers)
{
    RecordingScreen screen;
    EXPECT_TRUE(screen.GetResolutions().empty());
    EXPECT_EQ(screen.GetCurrentResolution().m_Width, 800);
    EXPECT_EQ(screen.QueryResolution().m_Height, 600);
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    EXPECT_EQ(screen.GetScreenOrientation(), 1);
    screen.SetScreenOrientation(3);
    // The base class simply stores the orientation. The mobile variant refuses the same call, as a
    // later test shows.
    EXPECT_EQ(screen.GetScreenOrientation(), 3);
    EXPECT_FALSE(screen.IsFullScreen());
    EXPECT_FALSE(screen.IsStereoscopic());
    EXPECT_EQ(screen.GetDPI(), 0.0f);
}

// Records what the screen asks of the shell, the device and the cameras.
class RecordingShell final : public ScreenShellServices,
                             public ScreenDeviceServices,
                             public ScreenCameraServices,
                             public ScreenDensityServices
{
public:
    bool IsIdleTimerEnabled() override { return m_IdleTimerEnabled; }
    void SetIdleTimerEnabled(bool enabled) override { m_IdleTimerEnabled = enabled; }
    void ReevaluateDeviceOrientation() override { ++m_Reevaluations; }
    void AdoptBackBuffer(RenderSurfaceHandle color, RenderSurfaceHandle depth) override
    {
        // The widths of both surfaces are recorded, so the text shows that colour and depth each
        // arrived.
        m_Calls.push_back("adopt " + std::to_string(color->m_Width) + " " + std::to_string(depth->m_Width));
    }
    void SetActiveRenderTarget(RenderSurfaceHandle color, RenderSurfaceHandle) override
    {
        m_Calls.push_back("target " + std::to_string(color->m_Height));
    }
    void ResetOnScreenCameraAspects() override
    {
        // The width is read from the screen manager at the moment of the call. The text therefore
        // proves whether the new size was already in place when the cameras were told.
        m_Calls.push_back("cameras " + std::to_string(GetScreenManager().GetWidth()));
    }
    float GetDeviceDPI() override { return 326.0f; }

    bool m_IdleTimerEnabled = true;
    int m_Reevaluations = 0;
    // One object serves all four interfaces, so the calls to device and cameras land in a single
    // list and their order can be checked.
    std::vector<std::string> m_Calls;
};

class MobileScreenTest : public ::testing::Test
{
protected:
    // The shared screen state outlives a single manager, so it is reset before a new one is
    // created. The recorders are installed last, and creation itself is not recorded.
    MobileScreenTest()
    {
        ResetMobileScreenState();
        CreateScreenManager();
        m_PreviousShell = SetScreenShellServices(&m_Shell);
        m_PreviousDevice = SetScreenDeviceServices(&m_Shell);
        m_PreviousCameras = SetScreenCameraServices(&m_Shell);
        m_PreviousDensity = SetScreenDensityServices(&m_Shell);
    }
    // The manager is released while m_Shell is still installed and alive. The previous services
    // must be back before the member is destroyed.
    ~MobileScreenTest() override
    {
        ReleaseScreenManager();
        ResetMobileScreenState();
        SetScreenShellServices(m_PreviousShell);
        SetScreenDeviceServices(m_PreviousDevice);
        SetScreenCameraServices(m_PreviousCameras);
        SetScreenDensityServices(m_PreviousDensity);
    }

    ScreenManager& Screen() { return GetScreenManager(); }

    RecordingShell m_Shell;
    ScreenShellServices* m_PreviousShell = nullptr;
    ScreenDeviceServices* m_PreviousDevice = nullptr;
    ScreenCameraServices* m_PreviousCameras = nullptr;
    ScreenDensityServices* m_PreviousDensity = nullptr;
};

TEST_F(MobileScreenTest, ViewReportsCorrectTheOrientationAgainstTheShape)
{
    struct Case
    {
        int32_t m_Width, m_Height, m_Content;
        int32_t m_Orientation;
    };
    // An orientation that does not fit the shape of the view is replaced: on a wide view 1 becomes
    // 3 and 2 becomes 4, on a tall view 4 becomes 1 and 3 becomes 2. This is not a plain swap, as
    // 1 leads to 3 but 3 leads to 2. A fitting orientation stays, and a square view accepts any
    // reported one, here 2.
    const Case cases[] = {
        {1136, 640, 1, 3}, {1136, 640, 2, 4}, {640, 1136, 4, 1}, {640, 1136, 3, 2},
        {640, 1136, 1, 1}, {1136, 640, 3, 3}, {640, 640, 2, 2},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(EngineReportViewResize(c.m_Width, c.m_Height, c.m_Content), c.m_Orientation)
            << c.m_Width << "x" << c.m_Height << " " << c.m_Content;
        EXPECT_EQ(Screen().GetScreenOrientation(), c.m_Orientation);
        EXPECT_EQ(EngineGetTargetOrientation(), c.m_Orientation);
        EXPECT_EQ(Screen().GetWidth(), c.m_Width);
        EXPECT_EQ(Screen().GetHeight(), c.m_Height);
    }

    // Orientation 0: only the system size is recorded.
    EngineReportViewResize(1136, 640, 1);
    EXPECT_EQ(EngineReportViewResize(320, 480, 0), 0);
    const MobileScreenState& state = GetMobileScreenState();
    EXPECT_EQ(state.m_SystemWidth, 320);
    EXPECT_EQ(state.m_SystemHeight, 480);
    // The screen keeps the 1136 x 640 of the report before.
    EXPECT_EQ(Screen().GetWidth(), 1136);
    EXPECT_EQ(Screen().GetHeight(), 640);
    // The earlier report gave orientation 1 for a wide view, so the request was corrected to 3,
    // and the report of 0 leaves it there.
    EXPECT_EQ(state.m_RequestedOrientation, 3);
}

TEST_F(MobileScreenTest, ResolutionRequestsFitTheTargetOrientation)
{
    EngineReportViewResize(640, 1136, 1);
    // What a script's SetResolution does: store, fitted to portrait.
    Screen().StoreResolution(1280, 720, 1, 60);
    int32_t width = 0, height = 0;
    EngineGetRenderingResolution(width, height);
    // The request of 1280 x 720 is wide and the target orientation is portrait, so the two sides
    // are swapped.
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 1280);
    // The next frame consumes the request without changing anything.
    EXPECT_TRUE(Screen().ApplyStoredResolution());
    // The request changes the rendering size only. The screen's own size stays at 640 until the
    // shell reports a view again, and the full screen part has no effect.
    EXPECT_EQ(Screen().GetWidth(), 640);
    EXPECT_FALSE(Screen().IsFullScreen());
    EXPECT_EQ(Screen().GetCurrentResolution().m_RefreshRate, 60);

    // Turning to landscape refits the pending rendering size.
    EngineReportViewResize(1136, 640, 3);
    EngineGetRenderingResolution(width, height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    // The report was for 1136 x 640, yet the screen takes the requested rendering size, not the
    // size of the view.
    EXPECT_EQ(Screen().GetWidth(), 1280);

    // A width of 0 is not refitted; the rendering width falls back.
    Screen().StoreResolution(0, 900, -1, -1);
    EXPECT_EQ(GetMobileScreenState().m_RequestedWidth, 0);
    EXPECT_EQ(GetMobileScreenState().m_RequestedHeight, 900);
    EngineGetRenderingResolution(width, height);
    // The fallback is the width the screen has now, 1280, while the requested height of 900 is
    // used as given.
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 900);
}

TEST_F(MobileScreenTest, OrientationRequestsAndAutorotation)
{
    EngineReportViewResize(1136, 640, 3);
    Screen().StoreResolution(1280, 720, -1, -1);
    Screen().RequestOrientation(1);
    EXPECT_EQ(EngineGetTargetOrientation(), 1);
    EXPECT_FALSE(EngineIsAutorotating());
    // The pending size is refitted as soon as the orientation is requested: 1280 x 720 becomes 720
    // wide for portrait.
    EXPECT_EQ(GetMobileScreenState().m_RequestedWidth, 720);
    // The current orientation stays until the shell reports the rotation.
    EXPECT_EQ(Screen().GetScreenOrientation(), 3);

    Screen().RequestOrientation(5);
    EXPECT_TRUE(EngineIsAutorotating());
    // Orientation 5 is no direction of its own. The target falls back to the current orientation,
    // 3, and the pending size is turned to landscape again.
    EXPECT_EQ(EngineGetTargetOrientation(), 3);
    EXPECT_EQ(GetMobileScreenState().m_RequestedWidth, 1280);
    // While auto-rotating a report keeps the request at 5.
    EngineReportViewResize(640, 1136, 1);
    EXPECT_TRUE(EngineIsAutorotating());
    // While auto-rotating, the target follows what the shell reports.
    EXPECT_EQ(EngineGetTargetOrientation(), 1);
}

TEST_F(MobileScreenTest, StartupOrientationFromThePlayerSettings)
{
    struct Case
    {
        int32_t m_Default;
        int32_t m_Requested;
    };
    // The landscape names cross: 2 requests 4 and 3 requests 3.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}};
    for (const Case& c : cases)
    {
        ApplyDefaultOrientation(Screen(), c.m_Default);
        EXPECT_EQ(Screen().GetRequestedOrientation(), c.m_Requested) << c.m_Default;
        // The manager and the shared state both hold the request and must agree.
        EXPECT_EQ(GetMobileScreenState().m_RequestedOrientation, c.m_Requested) << c.m_Default;
    }
    // A stored default outside 0 to 4 falls back to auto-rotation.
    ApplyDefaultOrientation(Screen(), 9);
    EXPECT_EQ(Screen().GetRequestedOrientation(), 5);

    PlayerSettings* settings = MakeManager<PlayerSettings>();
    settings->allowedAutorotateToPortrait = true;
    settings->allowedAutorotateToPortraitUpsideDown = false;
    settings->allowedAutorotateToLandscapeRight = true;
    settings->allowedAutorotateToLandscapeLeft = false;
    // All four bits are set first, so the test also sees orientations being cleared. This call
    // asks the shell as well, which is why the counter is reset after it.
    Screen().SetAllowedOrientation(0xF, true);
    m_Shell.m_Reevaluations = 0;
    ApplyPlayerOrientationSettings(Screen(), *settings);
    DestroySingleObject(settings);
    // Orientation n has the bit 1 << (n - 1), so portrait (1) is 1 and the right landscape (4) is
    // 8.
    EXPECT_EQ(Screen().GetAllowedOrientations(), 1u | 8u);
    // The shell is asked on every change, also when the set stays the same.
    EXPECT_EQ(m_Shell.m_Reevaluations, 4);
    EXPECT_TRUE(EngineIsOrientationAllowed(1));
    EXPECT_FALSE(EngineIsOrientationAllowed(2));
    EXPECT_FALSE(EngineIsOrientationAllowed(3));
    EXPECT_TRUE(EngineIsOrientationAllowed(4));
    // Only 1 to 4 have a bit. For 0 or -3 the shift by n - 1 would be negative, which is undefined
    // in C++, so these values must be turned away first.
    EXPECT_FALSE(EngineIsOrientationAllowed(0));
    EXPECT_FALSE(EngineIsOrientationAllowed(-3));
}

TEST_F(MobileScreenTest, SleepTimeoutDrivesTheIdleTimer)
{
    Screen().SetSleepTimeout(-1);
    EXPECT_FALSE(m_Shell.m_IdleTimerEnabled);
    EXPECT_EQ(Screen().GetSleepTimeout(), -1);
    Screen().SetSleepTimeout(-2);
    EXPECT_TRUE(m_Shell.m_IdleTimerEnabled);
    // The -2 is not kept: once the idle timer is on, the timeout reads back as 15.
    EXPECT_EQ(Screen().GetSleepTimeout(), 15);
    // Turning the timer off again first makes sure that the 15 below is the effect of setting 0
    // and not left over from before.
    Screen().SetSleepTimeout(-1);
    Screen().SetSleepTimeout(0);
    EXPECT_EQ(Screen().GetSleepTimeout(), 15);
}

// Kept outside the fixture because the print handler is a plain function and gets no pointer to a
// test object.
std::string s_Printed;
int CapturePrint(int, const char* format, va_list arguments)
{
    char text[256];
    // vsnprintf cuts longer text to the buffer and still terminates it, so at most 255 characters
    // of one message are captured.
    std::vsnprintf(text, sizeof(text), format, arguments);
    s_Printed += text;
    return 0;
}

TEST_F(MobileScreenTest, SetScreenOrientationOnlyComplains)
{
    EngineReportViewResize(1136, 640, 3);
    s_Printed.clear();
    const ConsolePrintHandler previous = GetConsolePrintHandler();
    SetConsolePrintHandler(&CapturePrint);
    Screen().SetScreenOrientation(1);
    // The handler is put back before the checks, so later console output no longer goes to
    // CapturePrint.
    SetConsolePrintHandler(previous);
    EXPECT_EQ(s_Printed, "DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
    EXPECT_EQ(Screen().GetScreenOrientation(), 3);
    EXPECT_EQ(EngineGetTargetOrientation(), 3);
}

TEST_F(MobileScreenTest, MobileAnswers)
{
    EngineReportViewResize(750, 1334, 1);
    EXPECT_TRUE(Screen().GetResolutions().empty());
    const Resolution current = Screen().GetCurrentResolution();
    EXPECT_EQ((std::vector<int32_t>{current.m_Width, current.m_Height, current.m_RefreshRate}),
              (std::vector<int32_t>{750, 1334, 60}));
    EXPECT_EQ(Screen().GetDPI(), 326.0f);
    // A quality change asks for the current size again.
    Screen().ReapplyResolution();
    // Here the refresh rate is filled with 60, where the base class fills in 0.
    EXPECT_EQ(Requested(Screen()), (std::vector<int32_t>{750, 1334, 0, 60}));
}

// Without a rendering surface nothing else tells the cameras: their
// aspect stayed at the size the screen had when they were loaded.
TEST_F(MobileScreenTest, AViewResizeThatChangesTheScreenSizeResetsTheCamerasAspects)
{
    EngineReportViewResize(640, 1136, 1);
    EngineReportViewResize(640, 1136, 1);
    EngineReportViewResize(1136, 640, 3);
    // Three reports lead to two calls. The second repeats the size of the first, so the cameras
    // are left alone.
    EXPECT_EQ(m_Shell.m_Calls, (std::vector<std::string>{"cameras 640", "cameras 1136"}));
}

TEST_F(MobileScreenTest, RecreatedSurfaceSetsTheScreenSize)
{
    EngineReportViewResize(640, 1136, 1);
    // The report above has already told the cameras; clearing leaves only the calls of the
    // recreated surface.
    m_Shell.m_Calls.clear();
    RenderSurfaceBase color{};
    color.m_Width = 320;
    color.m_Height = 568;
    RenderSurfaceBase depth{};
    // The width is the only part of the depth surface that the recorder reads. The screen's size
    // has to come from the colour surface.
    depth.m_Width = 320;
    EngineSurfaceRecreated(&color, &depth);
    EXPECT_EQ(Screen().GetWidth(), 320);
    EXPECT_EQ(Screen().GetHeight(), 568);
    // Adopted first, cameras see the new size, then the target is set.
    EXPECT_EQ(m_Shell.m_Calls, (std::vector<std::string>{"adopt 320 320", "cameras 320", "target 568"}));
}

TEST(ScreenManagerLifetime, CreateAndRelease)
{
    ReleaseScreenManager(); // nothing to release
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
    // The shell's entry has to answer even when no manager exists, and the answer is then that
    // nothing is allowed.
    EXPECT_FALSE(EngineIsOrientationAllowed(1));
    CreateScreenManager();
    ScreenManager* first = GetScreenManagerPtr();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<ScreenManagerIPhone*>(first), nullptr);
    CreateScreenManager();
    // A second create keeps the existing manager, so pointers already taken stay valid. One
    // release is enough afterwards, because creations are not counted.
    EXPECT_EQ(GetScreenManagerPtr(), first);
    ReleaseScreenManager();
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
}
} // namespace
} // namespace Nuvra::Testing
