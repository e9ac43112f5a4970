// The desktop backend's window on SDL's dummy video driver: its events
// drive the same life-cycle calls as replayed ones, a resize reaches the
// root view and the screen manager, an orientation request turns the
// window, closing it terminates, the idle timer is the screen saver, and
// the system copy buffer is the desktop's clipboard while the window is open.

#include "Classes/Desktop/DesktopPlatform.h"
#include "Classes/NuvraAppController.h"
#include "Classes/ShellFlags.h"
#include "Runtime/Core/Utilities/SystemCopyBuffer.h"
#include "Tests/Classes/RecordingShellEngine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
class DesktopWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    DesktopWindowTest() { ResetShellFlags(); }
    ~DesktopWindowTest() override { ResetShellFlags(); }

    DesktopPlatform& Open(const DesktopConfig& config = Config())
    {
        m_Platform = std::make_unique<DesktopPlatform>(config, m_Clock);
        m_Controller = std::make_unique<NuvraAppController>(m_Engine, *m_Platform, "/bundle");
        m_Platform->SetController(m_Controller.get());
        return *m_Platform;
    }

    static DesktopConfig Config()
    {
        DesktopConfig config;
        config.m_Rendering = false;
        return config;
    }

    void Launch()
    {
        m_Controller->applicationDidFinishLaunching();
        m_Controller->applicationDidBecomeActive();
        m_Platform->GetRunLoop().RunPending();
    }

    void Frame()
    {
        m_Platform->ProcessEvents();
        m_Platform->GetRunLoop().RunPending();
        m_Clock.Advance(1.0 / 30.0);
        if (m_Platform->GetDisplayLink()->Poll())
            m_Platform->FollowRootView();
        m_Platform->GetRunLoop().RunPending();
    }

    std::pair<int, int> WindowSize() const
    {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(m_Platform->GetWindow(), &width, &height);
        return {width, height};
    }

    void PushWindowEvent(uint8_t kind)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = SDL_GetWindowID(m_Platform->GetWindow());
        SDL_PushEvent(&event);
    }

    ManualPlayerClock m_Clock;
    RecordingShellEngine m_Engine;
    std::unique_ptr<DesktopPlatform> m_Platform;
    std::unique_ptr<NuvraAppController> m_Controller;
};
} // namespace

TEST_F(DesktopWindowTest, TheWindowHasTheRootViewsSizeInPointsTurnedForLandscape)
{
    DesktopConfig config = Config();
    config.m_Screen = ShellScreen{320.0f, 480.0f, 1.0f};
    config.m_Landscape = true;
    DesktopPlatform& platform = Open(config);
    ASSERT_TRUE(platform.IsOpen());
    EXPECT_EQ(WindowSize(), std::make_pair(480, 320));
    EXPECT_FLOAT_EQ(platform.GetMainScreen().m_Width, 480.0f);
    EXPECT_FLOAT_EQ(platform.GetMainScreen().m_Scale, 1.0f) << "the dummy driver has no high density";
}

// The window once opened at the portrait phone's size in points, half the
// pixels of the frames a headless run renders: a small window, and the
// game's layouts, made for the reference size, overflowed it.
TEST_F(DesktopWindowTest, TheDefaultWindowHasTheReferenceSizeFittedToTheDisplay)
{
    struct Case
    {
        int m_DisplayWidth;
        int m_DisplayHeight;
        float m_Width;
        float m_Height;
    };
    // The reference size is 750 x 1334; it may be turned later, so it must
    // fit either way round.
    const Case cases[] = {
        {1920, 1080, 750.0f, 1334.0f}, // fits landscape: kept
        {1334, 750, 750.0f, 1334.0f},  // exactly
        {1024, 768, 576.0f, 1024.0f},  // the long side limits
        {1600, 600, 600.0f, 1067.0f},  // the short side limits
        {0, 0, 750.0f, 1334.0f},       // unknown display: kept
    };
    const ShellScreen reference = DesktopConfig{}.m_Screen;
    for (const Case& display : cases)
    {
        const ShellScreen fitted = FitScreenToDisplay(reference, display.m_DisplayWidth, display.m_DisplayHeight);
        EXPECT_FLOAT_EQ(fitted.m_Width, display.m_Width) << display.m_DisplayWidth << "x" << display.m_DisplayHeight;
        EXPECT_FLOAT_EQ(fitted.m_Height, display.m_Height) << display.m_DisplayWidth << "x" << display.m_DisplayHeight;
    }

    // The dummy driver's display is 1024 x 768: the default landscape
    // window is as large as fits it.
    DesktopConfig config = Config();
    config.m_Landscape = true;
    DesktopPlatform& platform = Open(config);
    ASSERT_TRUE(platform.IsOpen());
    EXPECT_EQ(WindowSize(), std::make_pair(1024, 576));
    EXPECT_FLOAT_EQ(platform.GetMainScreen().m_Width, 1024.0f);
}

TEST_F(DesktopWindowTest, FocusAndMinimiseEventsGiveTheSameCallsAsTheReplayedOnes)
{
    Open();
    Launch();
    Frame();
    m_Engine.Take();
    ::testing::internal::CaptureStdout();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    m_Platform->ProcessEvents();
    const std::string windowLines = ::testing::internal::GetCapturedStdout();
    const std::vector<std::string> windowCalls = m_Engine.Take();

    // The same four callbacks as a replay's focusLost, background,
    // foreground and focusGained lines call, on a second launched controller.
    m_Controller.reset();
    m_Platform.reset();
    ResetShellFlags();
    Open();
    Launch();
    Frame();
    m_Engine.Take();
    ::testing::internal::CaptureStdout();
    m_Controller->applicationWillResignActive();
    m_Controller->applicationDidEnterBackground();
    m_Controller->applicationWillEnterForeground();
    m_Controller->applicationDidBecomeActive();
    const std::string replayLines = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(windowCalls, m_Engine.Take());
    EXPECT_EQ(windowLines, replayLines);
    EXPECT_NE(windowLines.find("-> applicationWillResignActive()"), std::string::npos);
    EXPECT_NE(windowLines.find("-> applicationWillEnterForeground()"), std::string::npos);
}

TEST_F(DesktopWindowTest, AResizeReachesTheRootViewAndTheScreenManagerOnce)
{
    DesktopPlatform& platform = Open();
    Launch();
    Frame();
    const int32_t reports = m_Engine.m_ResizeReports;
    SDL_SetWindowSize(platform.GetWindow(), 500, 400);
    Frame();
    EXPECT_FLOAT_EQ(m_Controller->nuvraView()->GetBoundsWidth(), 500.0f);
    EXPECT_FLOAT_EQ(m_Controller->nuvraView()->GetBoundsHeight(), 400.0f);
    EXPECT_EQ(m_Engine.m_ReportedWidth, 500);
    EXPECT_EQ(m_Engine.m_ReportedHeight, 400);
    EXPECT_GT(m_Engine.m_ResizeReports, reports);
    EXPECT_FLOAT_EQ(platform.GetMainScreen().m_Width, 500.0f);

    // The same size again is no change.
    const int32_t after = m_Engine.m_ResizeReports;
    SDL_SetWindowSize(platform.GetWindow(), 500, 400);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    m_Platform->ProcessEvents();
    EXPECT_EQ(m_Engine.m_ResizeReports, after);
}

TEST_F(DesktopWindowTest, AnOrientationRequestToLandscapeTurnsTheWindow)
{
    DesktopPlatform& platform = Open();
    Launch();
    Frame();
    m_Engine.m_TargetOrientation = kOrientationLandscapeLeft;
    Frame();
    Frame();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(platform.GetWindow(), &width, &height);
    // The default window: the reference size fitted to the dummy display.
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 576);
    EXPECT_FLOAT_EQ(m_Controller->nuvraView()->GetBoundsWidth(), 1024.0f);
    m_Engine.m_TargetOrientation = kOrientationPortrait;
    Frame();
    Frame();
    SDL_GetWindowSize(platform.GetWindow(), &width, &height);
    EXPECT_EQ(width, 576);
    EXPECT_EQ(height, 1024);
}

TEST_F(DesktopWindowTest, ClosingTheWindowTerminatesOnce)
{
    Open();
    Launch();
    Frame();
    m_Engine.Take();
    ::testing::internal::CaptureStdout();
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(m_Platform->ProcessEvents());
    const std::string lines = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(lines, "-> applicationWillTerminate()\n");
    const std::vector<std::string> calls = m_Engine.Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Cleanup"), 1);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(DesktopWindowTest, TheIdleTimerIsTheScreenSaverSwitch)
{
    DesktopPlatform& platform = Open();
    ScreenShellServices& services = GetScreenShellServices();
    EXPECT_EQ(&services, static_cast<ScreenShellServices*>(&platform));
    services.SetIdleTimerEnabled(false);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    EXPECT_FALSE(services.IsIdleTimerEnabled());
    services.SetIdleTimerEnabled(true);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(DesktopWindowTest, TheSystemCopyBufferIsTheClipboardWhileTheWindowIsOpen)
{
    SetSystemCopyBuffer("engine's own");
    Open();
    SetSystemCopyBuffer("copied in a text field");
    char* clipboard = SDL_GetClipboardText();
    EXPECT_STREQ(clipboard, "copied in a text field");
    SDL_free(clipboard);
    SDL_SetClipboardText("copied elsewhere");
    EXPECT_EQ(GetSystemCopyBuffer(), "copied elsewhere");

    // Closed, the engine's own text answers again.
    m_Controller.reset();
    m_Platform.reset();
    EXPECT_EQ(GetSystemCopyBuffer(), "engine's own");
}

TEST_F(DesktopWindowTest, TheDisplayLinkPacesFramesByTheClock)
{
    ManualPlayerClock clock;
    int ticks = 0;
    RealTimeDisplayLink link(clock, [&] { ++ticks; });
    link.SetFrameInterval(2);
    EXPECT_TRUE(link.Poll());
    EXPECT_FALSE(link.Poll()) << "not again before 1/30 s";
    clock.Advance(1.0 / 60.0);
    EXPECT_FALSE(link.Poll());
    EXPECT_NEAR(link.SecondsUntilDue(), 1.0 / 60.0, 1e-9);
    clock.Advance(1.0 / 60.0);
    EXPECT_TRUE(link.Poll());
    // A long stall gives one frame, not a burst.
    clock.Advance(1.0);
    EXPECT_TRUE(link.Poll());
    EXPECT_FALSE(link.Poll());
    link.SetPaused(true);
    clock.Advance(1.0);
    EXPECT_FALSE(link.Poll());
    EXPECT_EQ(ticks, 3);
}
} // namespace Nuvra::Testing
