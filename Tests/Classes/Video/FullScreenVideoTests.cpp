// Full-screen video in both forms over the controller on the headless
// backend, drawn through Mesa: the pause around it, the start on the next
// run-loop turn, the drawing over the background colour, the switch to
// filling a screen of the movie's aspect, cancel-on-touch, the Done key,
// movies that cannot be opened and the tear-down run more than once.

#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/NuvraAppController.h"
#include "Classes/ShellFlags.h"
#include "Classes/UI/NuvraViewControllerBase.h"
#include "Classes/Video/FullScreenVideo.h"
#include "Classes/Video/ShellViews.h"
#include "Kits/Video/Clip/ClipPatterns.h"
#include "Kits/Video/Media/MediaAsset.h"
#include "Kits/Video/Media/MediaMainQueue.h"
#include "Runtime/Platform/TouchTracking.h"
#include "Tests/Classes/GLES/DeviceShellEngine.h"
#include "Tests/Classes/GLES/DisplaySurfaceFixture.h"
#include "Tests/Classes/Video/VideoTestClips.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Nuvra::Testing
{
namespace
{
using namespace Media;

// A one-second clip of 16:9; the screen is portrait unless a test turns it.
constexpr uint32_t kClipWidth = 32, kClipHeight = 18, kClipRate = 10, kClipFrames = 10;
constexpr float kPortraitWidth = 90.0f, kPortraitHeight = 160.0f;
const MediaColor kRed{1.0f, 0.0f, 0.0f, 1.0f};
// The key code replays give Escape.
constexpr int64_t kEscapeKey = 27;

// Whether the layer offers the player view controller kind: with it the
// start request makes the player-view-controller form, else the movie-player form.
class FullScreenVideoRender : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        PrepareShellRenderTest();
        ResetShellFlags();
        SetSystemVersionFlags(kDefaultSystemVersion);
        SetMediaHasPlayerViewController(GetParam());
        AVKitVideoPlayback::ResetClassForTests();
        m_PreviousClock = SetPlayerClock(&m_Clock);
        HeadlessConfig config;
        config.m_Rendering = true;
        config.m_Screen = ShellScreen{kPortraitWidth, kPortraitHeight, 1.0f};
        m_Platform = std::make_unique<HeadlessPlatform>(config, m_Clock);
        m_Controller = std::make_unique<NuvraAppController>(m_Engine, *m_Platform, "/bundle");
        m_Controller->applicationDidFinishLaunching();
        m_Controller->applicationDidBecomeActive();
        m_Platform->GetRunLoop().RunPending();
        ASSERT_NE(m_Platform->GetGlue(), nullptr);
        m_Platform->GetGlue()->SetFrameSink(&m_Sink);
        InitInputState();
        m_ClipURL = MediaFileURL(WritePatternClip("fullscreen.nvclip", kClipWidth, kClipHeight, kClipRate, kClipFrames));
    }
    void TearDown() override
    {
        if (m_Platform->GetGlue() != nullptr)
            m_Platform->GetGlue()->SetFrameSink(nullptr);
        m_Controller->applicationWillTerminate();
        m_Controller.reset();
        m_Platform.reset();
        RunMediaMainQueue();
        ShutdownInputState();
        SetPlayerClock(m_PreviousClock);
        SetMediaHasPlayerViewController(true);
        AVKitVideoPlayback::ResetClassForTests();
        ResetShellFlags();
    }

    void Tick(int ticks = 1)
    {
        for (int each = 0; each < ticks; ++each)
        {
            m_Platform->GetDisplayLink()->Tick();
            m_Platform->GetRunLoop().RunPending();
        }
    }
    // Ticks until the movie is shown (at most a second).
    bool TickUntilShown()
    {
        for (int each = 0; each < 30 && !MovieShown(); ++each)
            Tick();
        return MovieShown();
    }
    bool MovieShown() const
    {
        if (GetParam())
            return GetTopMostPresentedController() != nullptr;
        return !GetRootSubviews().empty();
    }
    bool CurrentIsOfTheForm() const
    {
        return GetParam() ? GetCurrentAVKitVideoPlayback() != nullptr && GetCurrentMPVideoPlayback() == nullptr
                          : GetCurrentMPVideoPlayback() != nullptr && GetCurrentAVKitVideoPlayback() == nullptr;
    }
    void Start(const std::string& url, int32_t controls, int32_t scaling, bool cancelOnTouch)
    {
        ASSERT_TRUE(StartFullScreenVideo(url, kRed, controls, scaling, cancelOnTouch));
    }
    void Touch(int32_t phase)
    {
        ReplayEvent event;
        event.m_Kind = ReplayEventKind::kTouch;
        event.m_Input.m_Index = 1;
        event.m_Input.m_Phase = phase;
        event.m_Input.m_X = 40.0;
        event.m_Input.m_Y = 20.0;
        m_Platform->GetInput().Dispatch(event);
    }
    void Key(int64_t code, bool down)
    {
        ReplayEvent event;
        event.m_Kind = ReplayEventKind::kKey;
        event.m_Input.m_Index = code;
        event.m_Input.m_Wired = down;
        m_Platform->GetInput().Dispatch(event);
    }
    void ExpectEndedAndResumed()
    {
        EXPECT_FALSE(IsFullScreenVideoPlaying());
        EXPECT_EQ(GetCurrentMPVideoPlayback(), nullptr);
        EXPECT_EQ(GetCurrentAVKitVideoPlayback(), nullptr);
        EXPECT_FALSE(HasShellViews());
        EXPECT_EQ(GetTopMostPresentedController(), nullptr);
        EXPECT_FALSE(m_Engine.m_Paused);
        EXPECT_EQ(m_Engine.m_PauseCalls, (std::vector<bool>{true, false}));
    }
    RGBA8 PixelFromTop(int32_t x, int32_t yFromTop) const
    {
        const size_t at = (size_t(m_Sink.m_Height - 1 - yFromTop) * m_Sink.m_Width + x) * 4;
        return RGBA8{m_Sink.m_Pixels[at], m_Sink.m_Pixels[at + 1], m_Sink.m_Pixels[at + 2], m_Sink.m_Pixels[at + 3]};
    }
    // The counter of the picture drawn in rows [top, bottom) of the last
    // presented frame, read top-down.
    int32_t CounterOnScreen(int32_t top, int32_t bottom) const
    {
        const uint32_t width = static_cast<uint32_t>(m_Sink.m_Width);
        const uint32_t height = static_cast<uint32_t>(bottom - top);
        std::vector<uint8_t> picture(size_t(width) * height * 4);
        for (uint32_t row = 0; row < height; ++row)
            for (uint32_t x = 0; x < width; ++x)
            {
                const RGBA8 pixel = PixelFromTop(static_cast<int32_t>(x), top + static_cast<int32_t>(row));
                uint8_t* to = &picture[(size_t(row) * width + x) * 4];
                to[0] = pixel.r, to[1] = pixel.g, to[2] = pixel.b, to[3] = pixel.a;
            }
        return Video::ReadTestPatternCounter(picture.data(), width, height);
    }
    const char* FormName() const { return GetParam() ? "viewcontroller" : "movieplayer"; }

    ManualPlayerClock m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
    DeviceShellEngine m_Engine;
    std::unique_ptr<HeadlessPlatform> m_Platform;
    std::unique_ptr<NuvraAppController> m_Controller;
    KeepLastFrameSink m_Sink;
    std::string m_ClipURL;
};

TEST_P(FullScreenVideoRender, PausesAtOnceStartsAfterTheCallerReturnsDrawsOverItsColourAndResumesAtTheEnd)
{
    EXPECT_EQ(AVKitVideoPlayback::IsSupported(), GetParam());
    Start(m_ClipURL, kMovieControlStyleNone, kMovieScalingModeAspectFit, false);
    // Paused by the request; nothing shown until the run loop turns.
    EXPECT_TRUE(m_Engine.m_Paused);
    EXPECT_EQ(m_Engine.m_PauseCalls, std::vector<bool>{true});
    EXPECT_TRUE(CurrentIsOfTheForm());
    EXPECT_FALSE(HasShellViews());
    ASSERT_TRUE(TickUntilShown());
    if (GetParam())
    {
        // The presented movie turns as the game's root controller does.
        ASSERT_NE(m_Controller->rootViewController(), nullptr);
        EXPECT_EQ(GetCurrentAVKitVideoPlayback()->videoViewController()->supportedInterfaceOrientations(),
                  m_Controller->rootViewController()->supportedInterfaceOrientations());
    }

    // The engine renders nothing while the movie's views draw and present.
    const int32_t engineFrames = m_Engine.m_Frames;
    const int32_t presented = m_Sink.m_Frames;
    Tick(3);
    EXPECT_EQ(m_Engine.m_Frames, engineFrames);
    EXPECT_EQ(m_Sink.m_Frames, presented + 3);
    ASSERT_EQ(m_Sink.m_Width, static_cast<int32_t>(kPortraitWidth));
    ASSERT_EQ(m_Sink.m_Height, static_cast<int32_t>(kPortraitHeight));
    // Fitted into the portrait screen: the 90 x 50.625 picture sits in the
    // middle, the red background above and below it.
    const float pictureHeight = kPortraitWidth * kClipHeight / kClipWidth;
    const int32_t top = static_cast<int32_t>(std::ceil((kPortraitHeight - pictureHeight) / 2.0f));
    const int32_t bottom = static_cast<int32_t>((kPortraitHeight + pictureHeight) / 2.0f);
    for (int32_t y : {0, top - 2, bottom + 1, static_cast<int32_t>(kPortraitHeight) - 1})
    {
        const RGBA8 pixel = PixelFromTop(45, y);
        EXPECT_TRUE(pixel.r == 255 && pixel.g == 0 && pixel.b == 0) << "row " << y;
    }
    EXPECT_TRUE(WriteRenderPNG(m_Sink.m_Pixels, m_Sink.m_Width, m_Sink.m_Height, FormName()));
    const int32_t early = CounterOnScreen(top, bottom);
    EXPECT_GE(early, 0);
    Tick(6);
    const int32_t later = CounterOnScreen(top, bottom);
    EXPECT_GT(later, early);
    EXPECT_LT(later, static_cast<int32_t>(kClipFrames));

    // Past the clip's second it ends: views gone, engine running again.
    Tick(40);
    ExpectEndedAndResumed();
    EXPECT_GT(m_Engine.m_Frames, engineFrames);
}

TEST_P(FullScreenVideoRender, AMovieOfTheScreensAspectFillsItOthersKeepFitting)
{
    struct Case
    {
        float width, height;
        bool filled;
    };
    for (const Case& each : {Case{160.0f, 90.0f, true}, Case{kPortraitWidth, kPortraitHeight, false}})
    {
        m_Controller->nuvraView()->SetBoundsSize(each.width, each.height);
        m_Controller->nuvraView()->layoutSubviews();
        Start(m_ClipURL, kMovieControlStyleNone, kMovieScalingModeAspectFit, false);
        ASSERT_TRUE(TickUntilShown());
        Tick(2);
        if (GetParam())
        {
            ASSERT_NE(GetCurrentAVKitVideoPlayback(), nullptr);
            EXPECT_EQ(GetCurrentAVKitVideoPlayback()->videoGravity(),
                      each.filled ? kVideoGravityResizeAspectFill : kVideoGravityResizeAspect)
                << each.width;
        }
        else
        {
            ASSERT_NE(GetCurrentMPVideoPlayback(), nullptr);
            EXPECT_EQ(GetCurrentMPVideoPlayback()->scalingMode(),
                      each.filled ? kMovieScalingModeAspectFill : kMovieScalingModeAspectFit)
                << each.width;
        }
        Tick(40);
        EXPECT_FALSE(IsFullScreenVideoPlaying());
    }
}

TEST_P(FullScreenVideoRender, WithCancelOnTouchTheFirstEndedTouchEndsItAndTheGameSeesNoTouch)
{
    Start(m_ClipURL, kMovieControlStyleNone, kMovieScalingModeAspectFit, true);
    ASSERT_TRUE(TickUntilShown());
    Touch(kTouchBegan);
    Touch(kTouchMoved);
    PublishTouches();
    EXPECT_EQ(GetTouchCount(), 0);
    EXPECT_TRUE(IsFullScreenVideoPlaying());
    // A new layout of the root view gives the cancel view and what it holds the new bounds.
    m_Controller->nuvraView()->SetBoundsSize(160.0f, 90.0f);
    m_Controller->nuvraView()->layoutSubviews();
    CancelOnTouchView* cancel = GetParam() ? GetCurrentAVKitVideoPlayback()->cancelOnTouchView()
                                           : GetCurrentMPVideoPlayback()->cancelOnTouchView();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->m_Width, 160.0f);
    EXPECT_EQ(cancel->m_Height, 90.0f);
    for (const ShellView* each : cancel->GetSubviews())
        EXPECT_TRUE(each->m_Width == 160.0f && each->m_Height == 90.0f);
    Touch(kTouchEnded);
    PublishTouches();
    EXPECT_EQ(GetTouchCount(), 0);
    ExpectEndedAndResumed();
    // With the movie gone the game has its touches again.
    Touch(kTouchBegan);
    PublishTouches();
    EXPECT_EQ(GetTouchCount(), 1);
    Touch(kTouchEnded);
}

TEST_P(FullScreenVideoRender, EscapeActsAsTheDoneButtonOnlyWhileControlsAreShown)
{
    // Without controls the key is the game's and the movie plays on.
    Start(m_ClipURL, kMovieControlStyleNone, kMovieScalingModeAspectFit, false);
    ASSERT_TRUE(TickUntilShown());
    EXPECT_FALSE(PressFullScreenVideoDone());
    Tick(40);
    EXPECT_FALSE(IsFullScreenVideoPlaying());
    m_Engine.m_PauseCalls.clear();

    Start(m_ClipURL, kMovieControlStyleFullscreen, kMovieScalingModeAspectFit, false);
    ASSERT_TRUE(TickUntilShown());
    Key(kEscapeKey, true);
    Tick();
    ExpectEndedAndResumed();
}

TEST_P(FullScreenVideoRender, AMovieThatCannotBeOpenedEndsWithAnErrorAndTheGameRuns)
{
    const std::string truncated =
        MediaFileURL(WritePatternClip("fullscreen-cut.nvclip", kClipWidth, kClipHeight, kClipRate, kClipFrames, 40));
    for (const std::string& url : {MediaFileURL(::testing::TempDir() + "/absent.nvclip"), truncated,
                                   std::string("gopher://127.0.0.1/clip.nvclip")})
    {
        m_Engine.m_PauseCalls.clear();
        ConsoleCapture console;
        Start(url, kMovieControlStyleNone, kMovieScalingModeAspectFit, false);
        Tick(5);
        ExpectEndedAndResumed();
        EXPECT_FALSE(console.Lines().empty()) << url;
    }
}

TEST_P(FullScreenVideoRender, FinishingTwiceOrByReleaseLeavesALaterPauseAlone)
{
    Start(m_ClipURL, kMovieControlStyleNone, kMovieScalingModeAspectFit, true);
    ASSERT_TRUE(TickUntilShown());
    // The current playback holds the only reference: finishing it through
    // that reference must not free it under its own finish.
    if (GetParam())
        GetCurrentAVKitVideoPlayback()->finish();
    else
        GetCurrentMPVideoPlayback()->finish();
    ExpectEndedAndResumed();

    // A playback held elsewhere: finished, then paused by someone else,
    // then finished and released again.
    std::shared_ptr<void> held;
    std::function<void()> finish;
    if (GetParam())
    {
        auto playback = AVKitVideoPlayback::initAndPlay(m_ClipURL, kRed, false, kVideoGravityResizeAspect, false);
        finish = [raw = playback.get()] { raw->finish(); };
        held = playback;
    }
    else
    {
        auto playback = MPVideoPlayback::initAndPlay(m_ClipURL, kRed, kMovieControlStyleNone,
                                                     kMovieScalingModeAspectFit, false);
        finish = [raw = playback.get()] { raw->finish(); };
        held = playback;
    }
    Tick(3);
    finish();
    EXPECT_FALSE(m_Engine.m_Paused);
    EXPECT_FALSE(HasShellViews());
    m_Engine.SetPause(true);
    finish();
    held.reset();
    Tick(3);
    EXPECT_TRUE(m_Engine.m_Paused);
    EXPECT_EQ(m_Engine.m_PauseCalls, (std::vector<bool>{true, false, true, false, true}));
    m_Engine.SetPause(false);
}

INSTANTIATE_TEST_SUITE_P(BothForms, FullScreenVideoRender, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("PlayerViewController") : std::string("MoviePlayer");
                         });
} // namespace
} // namespace Nuvra::Testing
