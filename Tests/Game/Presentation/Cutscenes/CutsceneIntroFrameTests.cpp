// The intro as the player sees and hears it at a launch: the first scene is
// the intro, its loader has the standalone director play cut-scene 0 on
// llvmpipe and then loads the title scene, and the frames
// with the cover opaque, half faded, the clip's frame counter and black
// again are written beside the test output, with the mix through the WAV
// sink. The director touches none of the game's managers on the way.

#include "Tests/Game/Presentation/Cutscenes/CutsceneArena.h"
#include "Tests/Support/PngFileReading.h"
#include "Tests/Support/WavLoudness.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Presentation/Cutscenes/CutsceneVideoPlayer.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Panels/Results/IntroLoader.h"
#include "Kits/Video/Clip/ClipPatterns.h"
#include "Kits/Video/VideoPlayer.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Obj.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

class CutsceneIntroFrameTest : public CutsceneArenaTest<CutsceneIntroFrameTest>
{
public:
    static constexpr const char* kBundleName = "cutscene-intro";
};

// The game's managers as the director would reach them: any call is a trace.
class RecordingUi final : public UiServices
{
public:
    void HideHud(bool) override { Trace("ui: hide hud"); }
    void ShowDrawer(bool) override { Trace("ui: show drawer"); }
    void HideDrawer(bool) override { Trace("ui: hide drawer"); }
    bool IsDrawerClosed() override
    {
        Trace("ui: drawer asked");
        return true;
    }
};
RecordingUi s_Ui;

class RecordingAnalytics final : public AnalyticsServices
{
public:
    void ReportFunnelFlag(bool) override { Trace("analytics: funnel flag"); }
};
RecordingAnalytics s_Analytics;

std::string s_Frames;

std::string ActiveSceneName()
{
    return Nuvra::Vorpex::StringToUtf8(NuvraEngine::SceneManagement::SceneManager::GetActiveScene().get_name())
        .c_str();
}

void IntroScenario(GameArena& arena)
{
    UiServices* ui = SetUiServices(&s_Ui);
    AnalyticsServices* analytics = SetAnalyticsServices(&s_Analytics);
    Trace("launch on scene %s", ActiveSceneName().c_str());
    arena.StepFrames(1);
    CutsceneDirector* director = CutsceneDirector::get_Instance();
    arena.Expect(Obj<CutsceneDirector>(director) && director->standaloneMode, "the intro scene's director is live");
    if (!Obj<CutsceneDirector>(director))
        return;
    bool clipStarted = false, halfTaken = false, clipTaken = false, blackTaken = false, wasClear = false;
    int64_t startFrame = -1;
    for (int step = 0; step < 240 && Obj<CutsceneDirector>(director) && !blackTaken; ++step)
    {
        const float alpha = director->GetCoverAlpha();
        Video::VideoPlayer* plugin = director->videoPlayer->player;
        const bool playing = plugin != nullptr && plugin->get_IsPlaying();
        if (playing && !clipStarted)
        {
            clipStarted = true;
            startFrame = arena.GetFrame();
            Trace("clip starts, cover %.3f", static_cast<double>(alpha));
        }
        wasClear = wasClear || alpha == 0.0f;
        std::string capture;
        if (step == 0)
            capture = "IntroCover.png";
        else if (clipStarted && !halfTaken && alpha <= 0.55f)
            capture = "IntroHalf.png", halfTaken = true;
        else if (wasClear && !clipTaken && arena.GetFrame() - startFrame >= 60)
            capture = "IntroClip.png", clipTaken = true;
        else if (wasClear && alpha == 1.0f)
            capture = "IntroBlack.png", blackTaken = true;
        if (capture.empty())
        {
            arena.StepFrames(1);
            continue;
        }
        arena.CaptureFrame(s_Frames + "/" + capture);
        Trace("%s cover %.3f clip frame %lld", capture.c_str(), static_cast<double>(director->GetCoverAlpha()),
              static_cast<long long>(arena.GetFrame() - startFrame));
    }
    // The intro loader removes the director and loads the title scene.
    for (int step = 0; step < 30 && ActiveSceneName() != IntroLoader::kTitleSceneName; ++step)
        arena.StepFrames(1);
    Trace("then scene %s, director gone %d", ActiveSceneName().c_str(), !Obj<CutsceneDirector>(director));
    SetUiServices(ui);
    SetAnalyticsServices(analytics);
}

double MeanBrightness(const Nuvra::Testing::DecodedPNG& png)
{
    double sum = 0.0;
    for (int32_t y = 0; y < png.m_Height; ++y)
        for (int32_t x = 0; x < png.m_Width; ++x)
            sum += (png.At(x, y)[0] + png.At(x, y)[1] + png.At(x, y)[2]) / 3.0;
    return sum / (static_cast<double>(png.m_Width) * png.m_Height);
}

TEST_F(CutsceneIntroFrameTest, TheIntroCoversFadesShowsItsCountingClipWithItsToneAndGoesBlackAgain)
{
    s_Frames = NUVRA_GAME_TEST_ROOT;
    const std::string wav = s_Frames + "/IntroCutscene.wav";
    std::remove(wav.c_str());
    GameArena::SetAudioWav(wav);
    GameArena::SetStartFromLaunch(true);
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &IntroScenario, 320, 180);
    GameArena::SetStartFromLaunch(false);
    GameArena::SetAudioWav("");
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
    for (const std::string& line : run.m_Trace)
        EXPECT_EQ(line.find(": "), std::string::npos) << "the standalone director reached a manager: " << line;
    ASSERT_EQ(run.m_Trace.size(), 7u) << ::testing::PrintToString(run.m_Trace);
    // A launch's frames are the same on any machine: the clip's load ends
    // at the first update after it on the stepped clock, so the cut-scene
    // starts at frame 1, closes at 106 and the title scene is in at 111.
    std::vector<long long> frames;
    for (const std::string& line : run.m_Trace)
        frames.push_back(std::atoll(line.c_str()));
    EXPECT_EQ(frames, (std::vector<long long>{0, 1, 2, 22, 62, 106, 111})) << ::testing::PrintToString(run.m_Trace);
    // "<frame> clip starts, cover 0.999": clip and sound start in the frame
    // the cover takes its first step to clear (2 per second: 1 - (2/60)^2).
    long long startFrame = 0;
    ASSERT_EQ(std::sscanf(run.m_Trace[1].c_str(), "%lld clip starts", &startFrame), 1) << run.m_Trace[1];
    EXPECT_NE(run.m_Trace[1].find("cover 0.999"), std::string::npos) << run.m_Trace[1];
    EXPECT_EQ(run.m_Trace[0], "0 launch on scene Intro");
    EXPECT_NE(run.m_Trace[6].find("then scene Main, director gone 1"), std::string::npos) << run.m_Trace[6];

    struct Frame
    {
        const char* m_File;
        double m_Least, m_Most;
    };
    // The clip's picture is mostly bright bars; the cover is black.
    for (const Frame& frame : {Frame{"IntroCover.png", 0.0, 2.0}, Frame{"IntroHalf.png", 20.0, 90.0},
                               Frame{"IntroClip.png", 90.0, 255.0}, Frame{"IntroBlack.png", 0.0, 2.0}})
    {
        Nuvra::Testing::DecodedPNG png;
        ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(s_Frames + "/" + frame.m_File, png)) << frame.m_File;
        const double mean = MeanBrightness(png);
        EXPECT_GE(mean, frame.m_Least) << frame.m_File;
        EXPECT_LE(mean, frame.m_Most) << frame.m_File;
    }
    // The counter band of the clear frame: 30 clip frames a second against
    // 60 game frames, so half the game frames since the clip started.
    long long clipFrame = 0;
    ASSERT_EQ(std::sscanf(run.m_Trace[4].c_str(), "%*s IntroClip.png cover %*s clip frame %lld", &clipFrame), 1)
        << run.m_Trace[4];
    Nuvra::Testing::DecodedPNG clip;
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(s_Frames + "/IntroClip.png", clip));
    // The decoder hands the rows bottom-up; the counter is read top-down.
    std::vector<uint8_t> topDown;
    for (int32_t y = clip.m_Height - 1; y >= 0; --y)
        topDown.insert(topDown.end(), clip.At(0, y), clip.At(0, y) + static_cast<size_t>(clip.m_Width) * 4);
    const int32_t counter = Nuvra::Video::ReadTestPatternCounter(topDown.data(), clip.m_Width, clip.m_Height);
    EXPECT_NEAR(counter, clipFrame / 2, 1) << "the clip's own frame counter";

    // The intro's tone sounds from the clip's first frames (a launch has
    // nothing before them) and through the clip, with no audio manager in
    // the intro scene.
    const double start = static_cast<double>(startFrame) / 60.0;
    EXPECT_GT(Loudness(wav, start + 0.02, start + 0.12).m_Peak, 0.1f) << "the intro's tone as the clip starts";
    EXPECT_GT(Loudness(wav, start + 0.8, start + 1.2).m_Peak, 0.1f) << "the intro's tone through the clip";
}
} // namespace
} // namespace Game::Testing
