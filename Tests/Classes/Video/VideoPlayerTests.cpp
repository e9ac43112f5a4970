// The shell's video player on clips the clip writer makes, with its
// frame-to-texture path on Mesa: readiness, frame queries, seeking, web
// URLs, failures, the audio route and the texture's parameters.

#include "Classes/GLES/VideoTextureCache.h"
#include "Classes/NotificationCenter.h"
#include "Classes/Video/VideoPlayer.h"
#include "Kits/Video/Clip/ClipPatterns.h"
#include "Kits/Video/Media/MediaAsset.h"
#include "Kits/Video/Media/MediaMainQueue.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Tests/Classes/Video/VideoTestClips.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "Tests/Support/RenderFixtureGLES.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace Nuvra::Testing
{
namespace
{
using namespace Media;

constexpr uint32_t kWidth = 32, kHeight = 18, kRate = 10, kFrames = 10;
// Less than a frame: the first step of the clock after playback starts.
constexpr double kFirstStep = 0.01;

struct RecordingDelegate final : VideoPlayerDelegate
{
    void onPlayerReady() override { ++m_Ready; }
    void onPlayerDidFinishPlayingVideo() override { ++m_Finished; }
    void onPlayerError(const MediaError* error) override { m_Errors.push_back(error != nullptr); }
    int m_Ready = 0;
    int m_Finished = 0;
    std::vector<bool> m_Errors; // whether each error came with an error object
};

bool HasLine(const ConsoleCapture& console, const std::string& line)
{
    const std::vector<std::string> lines = console.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class VideoPlayerRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.IsValid());
        m_PreviousClock = SetPlayerClock(&m_Clock);
        m_Delegate = std::make_shared<RecordingDelegate>();
        m_Player.setDelegate(m_Delegate);
        m_ClipURL = MediaFileURL(WritePatternClip("player.nvclip", kWidth, kHeight, kRate, kFrames));
    }
    void TearDown() override
    {
        m_Player.unloadPlayer();
        RunMediaMainQueue();
        SetPlayerClock(m_PreviousClock);
    }

    // The asset comes in on the first turn, the item's status on the second.
    void LoadAndSettle(const std::string& url)
    {
        ASSERT_TRUE(m_Player.loadVideo(url));
        RunMediaMainQueue();
        RunMediaMainQueue();
    }

    // The counter of the picture a texture holds (-1: not a pattern frame).
    int32_t CounterOf(intptr_t texture)
    {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, static_cast<GLuint>(texture), 0);
        std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        // Row 0 of the texture is the picture's top row, as uploaded.
        return Video::ReadTestPatternCounter(pixels.data(), kWidth, kHeight);
    }

    void AdvanceFrames(int frames) { m_Clock.Advance(double(frames) / kRate); }

    GLESRenderContext m_Context{16, 16};
    ManualPlayerClock m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
    std::shared_ptr<RecordingDelegate> m_Delegate;
    VideoPlayer m_Player;
    std::string m_ClipURL;
};

TEST_F(VideoPlayerRender, ReadyIsSentOnceAfterBothTheItemAndTheCurrentItemAreIn)
{
    // Either half may come first; the other makes the player ready.
    for (bool statusFirst : {true, false})
    {
        VideoPlayer player;
        auto delegate = std::make_shared<RecordingDelegate>();
        player.setDelegate(delegate);
        if (statusFirst)
            player.observeItemStatus(kMediaItemStatusReadyToPlay);
        else
            player.observeCurrentItem(reinterpret_cast<const MediaPlayerItem*>(&player));
        EXPECT_EQ(delegate->m_Ready, 0) << statusFirst;
        EXPECT_FALSE(player.readyToPlay());
        if (statusFirst)
            player.observeCurrentItem(reinterpret_cast<const MediaPlayerItem*>(&player));
        else
            player.observeItemStatus(kMediaItemStatusReadyToPlay);
        EXPECT_EQ(delegate->m_Ready, 1) << statusFirst;
        // Either half again (a second load) sends nothing more.
        player.observeItemStatus(kMediaItemStatusReadyToPlay);
        EXPECT_EQ(delegate->m_Ready, 1) << statusFirst;
    }
    // A null current item is not one.
    VideoPlayer player;
    player.observeItemStatus(kMediaItemStatusReadyToPlay);
    player.observeCurrentItem(nullptr);
    EXPECT_FALSE(player.readyToPlay());
}

TEST_F(VideoPlayerRender, LoadingReportsReadinessTheSizeAndTheDurationOnceKnown)
{
    ASSERT_TRUE(m_Player.loadVideo(m_ClipURL));
    EXPECT_EQ(m_Player.durationSeconds(), 0.0f);
    RunMediaMainQueue();
    EXPECT_EQ(m_Delegate->m_Ready, 0);
    EXPECT_EQ(m_Player.durationSeconds(), 0.0f); // the item's status is not in yet
    RunMediaMainQueue();
    EXPECT_EQ(m_Delegate->m_Ready, 1);
    EXPECT_FLOAT_EQ(m_Player.durationSeconds(), 1.0f);
    EXPECT_EQ(m_Player.videoSize().width, float(kWidth));
    EXPECT_EQ(m_Player.videoSize().height, float(kHeight));
    EXPECT_FALSE(m_Player.isPlaying());
    ASSERT_NE(m_Player.player(), nullptr);
    EXPECT_FALSE(m_Player.player()->GetAllowsExternalPlayback());
}

TEST_F(VideoPlayerRender, FramesComeInOrderAndAnUnchangedTimeDecodesNothing)
{
    for (bool bgra : {true, false})
    {
        SetVideoTextureCacheBGRAForTests(bgra);
        VideoPlayer player;
        ASSERT_TRUE(player.loadVideo(m_ClipURL));
        RunMediaMainQueue();
        RunMediaMainQueue();
        ASSERT_TRUE(player.playToTexture()) << bgra;
        // At the time playback started nothing has moved: no frame yet.
        EXPECT_EQ(player.curFrameTexture(), 0);
        // The reader reads up to the first sample later than the player's
        // time and shows that one.
        m_Clock.Advance(kFirstStep);
        const intptr_t first = player.curFrameTexture();
        ASSERT_NE(first, 0);
        EXPECT_EQ(CounterOf(first), 1) << bgra;
        // The same player time: the last texture, and no sample is taken
        // (the next frame is the next counter, none skipped).
        EXPECT_EQ(player.curFrameTexture(), first);
        for (int32_t frame = 2; frame < 5; ++frame)
        {
            AdvanceFrames(1);
            const intptr_t texture = player.curFrameTexture();
            ASSERT_NE(texture, 0);
            EXPECT_EQ(CounterOf(texture), frame) << "bgra " << bgra;
        }
        // Late by three frames: it catches up to the frame due.
        AdvanceFrames(3);
        EXPECT_EQ(CounterOf(player.curFrameTexture()), 7) << bgra;
        player.unloadPlayer();
    }
    SetVideoTextureCacheBGRAForTests(true);
}

TEST_F(VideoPlayerRender, AReaderThatRunsDryAnswersZeroAndDropsTheTexture)
{
    LoadAndSettle(m_ClipURL);
    ASSERT_TRUE(m_Player.playToTexture());
    m_Clock.Advance(kFirstStep);
    ASSERT_NE(m_Player.curFrameTexture(), 0);
    // At the end the player holds the clip's duration, past the last
    // sample's time: the reader is asked for one more and has none.
    AdvanceFrames(int(kFrames) + 2);
    EXPECT_EQ(m_Player.curFrameTexture(), 0);
    EXPECT_EQ(m_Player.curFrameTexture(), 0); // the texture state went with it
}

TEST_F(VideoPlayerRender, SeekingBySecondsLandsOnAWholeSecond)
{
    LoadAndSettle(MediaFileURL(WritePatternClip("long.nvclip", kWidth, kHeight, kRate, 40)));
    m_Player.seekTo(1.7f);
    const MediaTime now = m_Player.player()->GetCurrentTime();
    EXPECT_EQ(MediaTimeGetSeconds(now), 2.0);
    m_Player.seekTo(1.2f);
    EXPECT_EQ(MediaTimeGetSeconds(m_Player.player()->GetCurrentTime()), 1.0);
}

TEST_F(VideoPlayerRender, AWebClipPlaysToAViewButNotToTextures)
{
    LoopbackHttpServer server;
    const std::vector<uint8_t> bytes = MakePatternClipBytes(kWidth, kHeight, kRate, kFrames);
    HttpResponse response;
    response.body = std::string(bytes.begin(), bytes.end());
    server.SetResponse("/clip.nvclip", response);
    ASSERT_FALSE(VideoPlayer::CanPlayToTexture(server.Url("/clip.nvclip")));
    LoadAndSettle(server.Url("/clip.nvclip"));
    ASSERT_EQ(m_Delegate->m_Ready, 1);

    ConsoleCapture console;
    EXPECT_FALSE(m_Player.playToTexture());
    EXPECT_TRUE(HasLine(console, "[prepareReader]Error: non-file url. no video to texture."));
    ASSERT_EQ(m_Delegate->m_Errors.size(), 1u);
    EXPECT_FALSE(m_Delegate->m_Errors[0]);

    VideoPlayerView view;
    ASSERT_TRUE(m_Player.playToView(&view));
    EXPECT_EQ(view.player(), m_Player.player());
    AdvanceFrames(2);
    uint32_t width = 0, height = 0;
    const uint8_t* picture = view.CurrentPicture(width, height);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Video::ReadTestPatternCounter(picture, width, height), 2);
}

TEST_F(VideoPlayerRender, FailedLoadsAreReportedWithTheirCategory)
{
    struct Case
    {
        const char* name;
        std::string url;
        const char* line;
        bool withError;
    };
    const Case cases[] = {
        {"truncated", MediaFileURL(WritePatternClip("cut.nvclip", kWidth, kHeight, kRate, kFrames, 60)),
         "[prepareAsset]Error: Item cannot be played", false},
        {"missing", MediaFileURL(::testing::TempDir() + "/absent.nvclip"), nullptr, true},
    };
    for (const Case& each : cases)
    {
        VideoPlayer player;
        auto delegate = std::make_shared<RecordingDelegate>();
        player.setDelegate(delegate);
        ConsoleCapture console;
        ASSERT_TRUE(player.loadVideo(each.url)) << each.name;
        RunMediaMainQueue();
        RunMediaMainQueue();
        EXPECT_FALSE(player.readyToPlay()) << each.name;
        EXPECT_EQ(delegate->m_Ready, 0) << each.name;
        ASSERT_EQ(delegate->m_Errors.size(), 1u) << each.name;
        EXPECT_EQ(delegate->m_Errors[0], each.withError) << each.name;
        if (each.line != nullptr)
            EXPECT_TRUE(HasLine(console, each.line)) << console.Text();
        else
            EXPECT_EQ(console.Lines().at(0).rfind("[prepareAsset]Error: ", 0), 0u) << console.Text();
        EXPECT_FALSE(player.playToTexture());
    }
    // No asset at all for a URL of no known scheme.
    EXPECT_FALSE(m_Player.loadVideo("ftp://host/clip.nvclip"));
}

TEST_F(VideoPlayerRender, ARouteChangeRestartsAStoppedPlayerOnceAtTheNextFrameQuery)
{
    LoadAndSettle(m_ClipURL);
    ASSERT_TRUE(m_Player.playToTexture());
    m_Player.curFrameTexture();
    m_Player.pause();
    ASSERT_FALSE(m_Player.isPlaying());
    GetNotificationCenter().Post(kMediaAudioRouteChanged, nullptr);
    m_Player.curFrameTexture();
    EXPECT_TRUE(m_Player.isPlaying());
    // A pause given after that restart is kept: one change, one restart.
    m_Player.pause();
    AdvanceFrames(1);
    m_Player.curFrameTexture();
    EXPECT_FALSE(m_Player.isPlaying());
}

TEST_F(VideoPlayerRender, VolumeNeedsAReadyPlayerAndUnloadingEmptiesIt)
{
    EXPECT_FALSE(m_Player.setAudioVolume(0.5f));
    LoadAndSettle(m_ClipURL);
    EXPECT_TRUE(m_Player.setAudioVolume(0.5f));
    // Clips carry no sound: the mix has no input.
    EXPECT_TRUE(m_Player.player()->GetCurrentItem()->GetAudioMix().m_InputParameters.empty());
    ASSERT_TRUE(m_Player.playToTexture());
    m_Clock.Advance(kFirstStep);
    ASSERT_NE(m_Player.curFrameTexture(), 0);

    m_Player.unloadPlayer();
    EXPECT_FALSE(m_Player.readyToPlay());
    EXPECT_EQ(m_Player.player(), nullptr);
    EXPECT_EQ(m_Player.videoSize().width, 0.0f);
    EXPECT_EQ(m_Player.durationSeconds(), 0.0f);
    EXPECT_EQ(m_Player.curFrameTexture(), 0);
    EXPECT_FALSE(m_Player.setAudioVolume(0.5f));
    // Empty again: a new load makes it ready again.
    LoadAndSettle(m_ClipURL);
    EXPECT_EQ(m_Delegate->m_Ready, 2);
}

TEST_F(VideoPlayerRender, ANewFrameTextureFiltersLinearlyClampsAndLeavesTheBindingAlone)
{
    LoadAndSettle(m_ClipURL);
    ASSERT_TRUE(m_Player.playToTexture());
    GLuint bound = 0;
    glGenTextures(1, &bound);
    glBindTexture(GL_TEXTURE_2D, bound);
    m_Clock.Advance(kFirstStep);
    const GLuint texture = static_cast<GLuint>(m_Player.curFrameTexture());
    ASSERT_NE(texture, 0u);
    GLint binding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    EXPECT_EQ(static_cast<GLuint>(binding), bound);
    glBindTexture(GL_TEXTURE_2D, texture);
    const std::pair<GLenum, GLint> expected[] = {{GL_TEXTURE_MIN_FILTER, GL_LINEAR},
                                                 {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                                                 {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},
                                                 {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE}};
    for (const auto& [name, value] : expected)
    {
        GLint actual = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &actual);
        EXPECT_EQ(actual, value) << std::hex << name;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &bound);
}

TEST(VideoPlayerScaling, AspectFillHoldsExactlyWhenTheAspectsMatch)
{
    struct Case
    {
        VideoSize video;
        VideoSize screen;
        bool fill;
    };
    const Case cases[] = {
        {{1280, 720}, {1334, 750}, true},  // 16:9 on a 16:9-ish screen rounds up to itself
        {{1280, 720}, {1920, 1080}, true}, // the same aspect
        {{640, 480}, {1920, 1080}, false}, // 4:3 on 16:9
        {{720, 1280}, {1080, 1920}, true}, // portrait both
        {{1280, 720}, {750, 1334}, false}, // landscape video, portrait screen
    };
    for (const Case& each : cases)
        EXPECT_EQ(VideoPlayer::CheckScalingModeAspectFill(each.video, each.screen), each.fill)
            << each.video.width << "x" << each.video.height << " on " << each.screen.width << "x" << each.screen.height;
}
} // namespace
} // namespace Nuvra::Testing
