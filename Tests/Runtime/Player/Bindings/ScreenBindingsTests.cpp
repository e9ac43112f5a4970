// Screen and Cursor from scripts: the screen manager's answers through the
// managed API, requests reaching it, the idle timer, and what scripts read
// before the manager exists.

#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/ScreenManagerIPhone.h"
#include "Runtime/Player/ScreenSeams.h"
#include "ScriptingAPI/Platform/Cursor.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"

#include <gtest/gtest.h>

namespace Nuvra::PlayerBindingTests
{
namespace
{
using NuvraEngine::Screen;
using NuvraEngine::ScreenOrientation;

// Stands in for the shell through both service interfaces. It remembers the idle timer switch, so
// a test can see what a script's request led to, and answers a fixed density.
class RecordingScreenShell final : public ScreenShellServices, public ScreenDensityServices
{
public:
    bool IsIdleTimerEnabled() override { return m_IdleTimerEnabled; }
    void SetIdleTimerEnabled(bool enabled) override { m_IdleTimerEnabled = enabled; }
    void ReevaluateDeviceOrientation() override {}
    float GetDeviceDPI() override { return 264.0f; }

    bool m_IdleTimerEnabled = true;
};

// Runs each test with its own screen manager and the recording shell installed, on a landscape
// view of 1136 x 640.
class ScreenBindings : public ::testing::Test
{
protected:
    ScreenBindings()
    {
        // Clears the mobile screen state before the manager is created, so orientation requests of
        // an earlier test do not carry over.
        ResetMobileScreenState();
        CreateScreenManager();
        // The setter returns the services installed before, which the destructor puts back.
        m_PreviousShell = SetScreenShellServices(&m_Shell);
        m_PreviousDensity = SetScreenDensityServices(&m_Shell);
        // The shell reports a landscape view.
        EngineReportViewResize(1136, 640, 3);
    }
    ~ScreenBindings() override
    {
        // The manager goes first, while the recording shell is still installed. The previous
        // services are restored before m_Shell, a member, is destroyed, so no pointer to it stays
        // behind.
        ReleaseScreenManager();
        ResetMobileScreenState();
        SetScreenShellServices(m_PreviousShell);
        SetScreenDensityServices(m_PreviousDensity);
    }

    RecordingScreenShell m_Shell;
    ScreenShellServices* m_PreviousShell = nullptr;
    ScreenDensityServices* m_PreviousDensity = nullptr;
};

TEST_F(ScreenBindings, ScriptsReadTheReportedScreen)
{
    EXPECT_EQ(Screen::get_width(), 1136);
    EXPECT_EQ(Screen::get_height(), 640);
    EXPECT_EQ(Screen::get_dpi(), 264.0f);
    // The fixture's resize report passed 3 as the orientation, which scripts read as
    // LandscapeLeft.
    EXPECT_EQ(Screen::get_orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_FALSE(Screen::get_fullScreen());

    const NuvraEngine::Resolution current = Screen::get_currentResolution();
    EXPECT_EQ(current.width, 1136);
    EXPECT_EQ(current.height, 640);
    EXPECT_EQ(current.refreshRate, 60);
    // The text is built from the three fields checked above.
    EXPECT_EQ(Utf8(current.ToString()), "1136 x 640 @ 60Hz");

    // This platform offers no list of modes: an empty array, never null.
    System::ArrayOf<NuvraEngine::Resolution>* modes = Screen::get_resolutions();
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->GetLength(), 0);
}

TEST_F(ScreenBindings, RequestsReachTheScreenManager)
{
    Screen::SetResolution(1280, 720, true, 30);
    const ScreenManager& screen = GetScreenManager();
    EXPECT_EQ(screen.GetRequestedWidth(), 1280);
    EXPECT_EQ(screen.GetRequestedHeight(), 720);
    // The requested mode is kept as a number: true arrives as 1, and the second request below
    // turns it into 0.
    EXPECT_EQ(screen.GetRequestedFullScreen(), 1);
    EXPECT_EQ(screen.GetRequestedRefreshRate(), 30);
    Screen::SetResolution(800, 600, false, 60);
    EXPECT_EQ(screen.GetRequestedFullScreen(), 0);

    // A fixed orientation is a request: the current one stays until the
    // shell reports the rotation.
    Screen::set_orientation(ScreenOrientation::Portrait);
    // Portrait is 1 in the engine's numbering, while the orientation scripts read still follows
    // the last report.
    EXPECT_EQ(EngineGetTargetOrientation(), 1);
    EXPECT_EQ(Screen::get_orientation(), ScreenOrientation::LandscapeLeft);
    // Automatic rotation keeps the current orientation as the effective one.
    Screen::set_orientation(ScreenOrientation::AutoRotation);
    EXPECT_TRUE(EngineIsAutorotating());
    // The target returns from the requested 1 to the reported 3.
    EXPECT_EQ(EngineGetTargetOrientation(), 3);
    EXPECT_EQ(Screen::get_orientation(), ScreenOrientation::LandscapeLeft);
}

TEST_F(ScreenBindings, OnlyMinusOneDisablesTheIdleTimer)
{
    struct Case
    {
        int32_t m_Timeout;
        bool m_TimerEnabled;
    };
    // The timer starts enabled. The repeated -1 shows that it can be switched off again after 0
    // has enabled it, and -2 shows that other negative values do not count as "never sleep".
    for (const Case& c : {Case{-1, false}, Case{0, true}, Case{-1, false}, Case{-2, true}, Case{30, true}})
    {
        Screen::set_sleepTimeout(c.m_Timeout);
        EXPECT_EQ(m_Shell.m_IdleTimerEnabled, c.m_TimerEnabled) << c.m_Timeout;
    }
}

TEST_F(ScreenBindings, TheCursorRequestsChangeNothingOnATouchScreen)
{
    NuvraEngine::Cursor::set_visible(false);
    NuvraEngine::Cursor::set_lockState(NuvraEngine::CursorLockMode::Locked);
    // The manager keeps its cursor shown and its lock mode at 0, although scripts asked for the
    // opposite of both.
    EXPECT_TRUE(GetScreenManager().GetCursorShown());
    EXPECT_EQ(GetScreenManager().GetCursorLockMode(), 0);
}

// Uses no fixture, so no manager is created for it.
TEST(ScreenBindingsWithoutManager, ScriptsReadZerosAndAnEmptyListAndRequestsAreDropped)
{
    // A precondition: tests that create a screen manager have to release it, as the fixture above
    // does, or this one stops here.
    ASSERT_EQ(GetScreenManagerPtr(), nullptr);
    EXPECT_EQ(Screen::get_width(), 0);
    EXPECT_EQ(Screen::get_currentResolution().refreshRate, 0);
    ASSERT_NE(Screen::get_resolutions(), nullptr);
    // Even without a manager the list is an array of length 0, so scripts can loop over it without
    // a null check.
    EXPECT_EQ(Screen::get_resolutions()->GetLength(), 0);
    Screen::SetResolution(640, 480, true, 60);
    Screen::set_orientation(ScreenOrientation::Portrait);
    Screen::set_sleepTimeout(-1);
    NuvraEngine::Cursor::set_visible(false);
    // None of the requests above creates a manager on demand.
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
