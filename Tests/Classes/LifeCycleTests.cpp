// The application controller's life cycle and frame driver: which engine
// entries each callback calls, in which order, and when frames run.

#include "Tests/Classes/ShellTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <algorithm>

namespace Nuvra::Testing
{
namespace
{
using Calls = std::vector<std::string>;

// Entries are compared by content and as a whole, so a call recorded with arguments must be named
// with them: "SetFocus(true)" is counted, "SetFocus" alone is not.
int CountOf(const Calls& calls, const char* name)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

// True only when one entry has exactly this text and is an assertion; the same words logged as
// another type do not count.
bool Logged(const LogCapture& log, const char* text)
{
    const auto entries = log.Entries();
    return std::any_of(entries.begin(), entries.end(), [text](const LogCapture::Entry& entry) {
        return entry.m_Message == text && entry.m_LogType == kLogTypeAssert;
    });
}

class LifeCycle : public ShellTest
{
};

TEST_F(LifeCycle, LaunchStartsTheEngineOnceFromTheRunLoopAfterTheFirstActivation)
{
    MakeController();
    testing::internal::CaptureStdout();
    m_Controller->applicationDidFinishLaunching();
    m_Controller->applicationDidBecomeActive();
    // Both activations come before the run loop runs, so a start queued by each of them would show
    // as two InitApplicationGraphics entries below.
    m_Controller->applicationDidBecomeActive();
    // Nothing started inside the callbacks: the start waits for the run loop.
    EXPECT_EQ(CountOf(m_Engine.Take(), "InitApplicationGraphics"), 0);
    m_Platform->GetRunLoop().RunPending();
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(printed, "-> applicationDidFinishLaunching()\n-> applicationDidBecomeActive()\n"
                       "-> applicationDidBecomeActive()\n");
    // Take also empties the record, so each expectation in these tests covers only the calls made
    // since the previous Take.
    const Calls calls = m_Engine.Take();
    EXPECT_EQ(CountOf(calls, "InitApplicationGraphics"), 1);
    // Graphics, the first scene, the first frame, focus.
    const Calls expected{"InitApplicationGraphics", "LoadApplication", "UpdateInputs", "PlayerLoop",
                         "UpdateInputs", "PlayerLoop", "SetFocus(true)"};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(engineReady);
    ASSERT_NE(m_Platform->GetDisplayLink(), nullptr);
    // The interval counts sixtieths of a second: 2 means 60 / 2 = 30 frames a second.
    EXPECT_EQ(m_Platform->GetDisplayLink()->GetFrameInterval(), 2);
}

TEST_F(LifeCycle, ResignWhileRunningRendersOneMoreFrameThenPausesUntilActiveAgain)
{
    Launch();
    m_Controller->applicationWillResignActive();
    // Focus goes first; the extra frame carries the pause message to scripts.
    EXPECT_EQ(m_Engine.Take(),
              (Calls{"SetFocus(false)", "WillResignActive", "UpdateInputs", "PlayerLoop", "SetPause(true)"}));
    EXPECT_TRUE(appInactive);

    Tick(3);
    EXPECT_TRUE(m_Engine.Take().empty()) << "no frame runs while inactive and paused";

    m_Controller->applicationDidBecomeActive();
    // Coming back mirrors the resign: the pause is lifted before focus returns. No frame runs
    // inside the callback; the next tick brings it.
    EXPECT_EQ(m_Engine.Take(), (Calls{"DidBecomeActive", "SetPause(false)", "SetFocus(true)"}));
    Tick();
    EXPECT_EQ(m_Engine.Take(), (Calls{"UpdateInputs", "PlayerLoop"}));
}

TEST_F(LifeCycle, ResignWhileAlreadyPausedNeitherPausesNorResumes)
{
    Launch();
    m_Controller->setPaused(true); // a video or an ad paused the player
    // Drops what setPaused itself recorded, so that the next list shows the resign alone.
    m_Engine.Take();
    m_Controller->applicationWillResignActive();
    EXPECT_EQ(m_Engine.Take(), (Calls{"SetFocus(false)"}));
    m_Controller->applicationDidBecomeActive();
    // Activation must not lift a pause that the resign did not set, or the game would run on
    // underneath the video or ad.
    EXPECT_EQ(m_Engine.Take(), (Calls{"SetFocus(true)"}));
    EXPECT_TRUE(m_Engine.m_Paused);
}

TEST_F(LifeCycle, BackgroundBehaviourTwoOnlySendsFocusAndTheInactiveLinkRendersNothing)
{
    Launch();
    m_Engine.m_BackgroundBehavior = 2;
    m_Controller->applicationWillResignActive();
    EXPECT_EQ(m_Engine.Take(), (Calls{"SetFocus(false)"}));
    // Read after the resign, so the four ticks counted are all inactive ones. No SetPause was sent
    // in this mode, so it is not a player pause that holds the frames back.
    const int64_t ticks = m_Platform->GetDisplayLink()->GetTickCount();
    Tick(4);
    EXPECT_EQ(m_Platform->GetDisplayLink()->GetTickCount(), ticks + 4) << "the link keeps ticking";
    EXPECT_TRUE(m_Engine.Take().empty()) << "but nothing is rendered";
}

TEST_F(LifeCycle, APausedPlayerRunsNoFrameWhileActive)
{
    Launch();
    m_Controller->setPaused(true);
    m_Engine.Take();
    Tick(3);
    // m_Frames is a running total that Take does not reset, so the two start-up frames are still
    // in it.
    EXPECT_EQ(m_Engine.m_Frames, 2) << "only the two frames of the engine start";
}

TEST_F(LifeCycle, SecondStartIsRefusedWithItsAssertion)
{
    Launch();
    LogCapture log;
    m_Controller->startNuvra();
    EXPECT_TRUE(Logged(log, "[NuvraAppController startNuvra:] called after Nuvra has been initialized"));
    EXPECT_EQ(CountOf(m_Engine.Take(), "InitApplicationGraphics"), 0);
}

TEST_F(LifeCycle, TerminateCleansTheEngineUp)
{
    Launch();
    testing::internal::CaptureStdout();
    m_Controller->applicationDidEnterBackground();
    m_Controller->applicationWillEnterForeground();
    m_Controller->applicationDidReceiveMemoryWarning();
    m_Controller->applicationWillTerminate();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "-> applicationDidEnterBackground()\n-> applicationWillEnterForeground()\n"
              "WARNING -> applicationDidReceiveMemoryWarning()\n-> applicationWillTerminate()\n");
    // The exact list also shows that the background, foreground and memory warning callbacks reach
    // no recorded engine entry.
    EXPECT_EQ(m_Engine.Take(), (Calls{"Cleanup"}));
}

class FrameDriver : public ShellTest
{
};

TEST_F(FrameDriver, FrameRateGivesTheDisplayLinkInterval)
{
    Launch();
    // The interval is 60 divided by the rate, in whole steps and at least 1: 20 gives 3, 45 gives
    // 1.33 and so 1, 200 gives 0.3 and is raised to 1. Zero and negative rates give 1 as well.
    const struct
    {
        float m_FramesPerSecond;
        int32_t m_Interval;
    } cases[] = {{0.0f, 1}, {-5.0f, 1}, {45.0f, 1}, {20.0f, 3}, {30.0f, 2}, {60.0f, 1}, {200.0f, 1}};
    for (const auto& test : cases)
    {
        m_Controller->callbackFramerateChange(test.m_FramesPerSecond);
        EXPECT_EQ(m_Platform->GetDisplayLink()->GetFrameInterval(), test.m_Interval) << test.m_FramesPerSecond;
    }
}

TEST_F(FrameDriver, RunLoopIsPumpedOnlyAtIntervalOneBeforeTenOnSeveralProcessors)
{
    // Each refused row fails one condition only: the first the version, the last the processor
    // count. "10.0" also sorts before "9.3" as text, so comparing versions as strings would fail
    // here.
    const struct
    {
        const char* m_Version;
        int32_t m_Processors;
        bool m_Pumped;
    } cases[] = {{"10.0", 2, false}, {"9.3", 2, true}, {"9.3", 1, false}};
    for (const auto& test : cases)
    {
        SetSystemVersionFlags(test.m_Version);
        HeadlessConfig config;
        config.m_ProcessorCount = test.m_Processors;
        Launch(config);
        // A launch leaves the interval at 2, where the loop is not pumped; 60 frames a second
        // brings it to 1.
        m_Controller->callbackFramerateChange(60.0f);
        Tick(3);
        EXPECT_EQ(pumpRunLoop, test.m_Pumped) << test.m_Version << " " << test.m_Processors;
        EXPECT_EQ(m_Platform->GetRunLoopPumpCount() > 0, test.m_Pumped) << test.m_Version << " " << test.m_Processors;
        // The next case launches again in the same test, so it must not inherit this one's flags.
        ResetShellFlags();
    }
}

TEST_F(FrameDriver, EachTickMovesTheVirtualClockByTheIntervalOverSixty)
{
    Launch();
    const double start = m_Clock.GetSeconds();
    Tick(30);
    // At the launch interval of 2, 30 ticks move the clock by 30 * 2 / 60 = 1 second.
    EXPECT_DOUBLE_EQ(m_Clock.GetSeconds() - start, 1.0);
    // Two frames from the engine start and one for each of the 30 ticks.
    EXPECT_EQ(m_Engine.m_Frames, 32);
}

TEST_F(FrameDriver, RenderingAPIAssertionsAndTheHeadlessChoice)
{
    MakeController();
    {
        LogCapture log;
        EXPECT_EQ(m_Controller->renderingAPI(), 0);
        EXPECT_TRUE(Logged(log, "[NuvraAppController renderingAPI] called before [NuvraAppController selectRenderingApi]"));
    }
    // Set before the launch callback, because the selection happens inside it, without waiting for
    // the run loop.
    m_Engine.m_BuildAPIs = {4, 3, 2};
    testing::internal::CaptureStdout();
    m_Controller->applicationDidFinishLaunching();
    testing::internal::GetCapturedStdout();
    // No context can be made headless: nothing is selected and the engine is told so.
    EXPECT_EQ(NuvraSelectedRenderingAPI(), 0);
    EXPECT_EQ(CountOf(m_Engine.Take(), "SetRenderingAPI(0)"), 1);
    LogCapture log;
    // The first selection ended with 0, yet it counts as made: a second call is refused before it
    // asks the engine again.
    m_Controller->selectRenderingAPI();
    EXPECT_TRUE(Logged(log, "[NuvraAppController selectRenderingApi] called twice"));
    EXPECT_EQ(CountOf(m_Engine.Take(), "SelectRenderingAPI"), 0);
}
} // namespace
} // namespace Nuvra::Testing
