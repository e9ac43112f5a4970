// The options panel in the game's main scene: the fresh-install levels it
// loads without writing, the music slider's mute at zero, the mute button
// at zero, a step past the top that is still kept; its frame is left as a
// PNG beside the test output.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Settings/OptionsPanel.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::PlayerPrefs;

// Drives the options panel's music controls by direct calls and reads each result twice, from the
// panel and from the stored preferences. DriveOptions clears the preferences, opens the panel,
// waits for its loading to end, captures a frame and then works the slider, step and mute calls in
// one sequence, each starting from the level the last one left. The test passes the image path
// through s_FramePath, which has to be set before the run starts.
class OptionsPanelTest : public GameContentArenaTest<OptionsPanelTest>
{
public:
    static constexpr const char* kBundleName = "options-panel-main";
};

std::string s_FramePath;

// Tests that the key exists, whatever its value, so a default written back during loading would be
// noticed too.
bool Stored(const char* key)
{
    return PlayerPrefs::HasKey(NewString(key));
}

void TraceState(const char* step, OptionsPanel* options)
{
    // The -1 defaults lie outside the slider's levels and the mute flag's 0 and 1, so they mark a
    // key that was not stored.
    Trace("%s: music %.2f effects %.2f brightness %.2f, music muted %d icon %d, stored music %.2f muted %d",
          step, options->musicSlider->get_Value(), options->sfxSlider->get_Value(),
          options->brightnessSlider->get_Value(), options->get_MusicMuted(),
          options->musicMuteIcon->get_gameObject()->get_activeSelf(),
          PlayerPrefs::GetFloat(NewString("musicVolume"), -1.0f),
          PlayerPrefs::GetInt(NewString("musicMuted"), -1));
}

void DriveOptions(GameArena& arena)
{
    // Must come before the panel is created, or levels left by an earlier run would be loaded in
    // place of the fresh ones.
    PlayerPrefs::DeleteAll();
    arena.StepFrames(30);
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->GetOrCreatePanel(NewString("Options"));
    // Leaves the trace empty, so the comparison in the test fails when there is no panel.
    if (!NuvraEngine::Object::op_Implicit(panel))
        return;
    auto* options = panel->get_gameObject()->GetComponent<OptionsPanel>();
    arena.StepFrames(1);
    Trace("loading %d", options->get_Loading());
    arena.StepFrames(2);
    // Loading the stored levels writes none of them back.
    Trace("after loading: loading %d, any key stored %d", options->get_Loading(),
          Stored("musicVolume") || Stored("effectsVolume") || Stored("brightness") || Stored("musicMuted") ||
              Stored("effectsMuted"));
    TraceState("fresh", options);
    arena.CaptureFrame(s_FramePath);

    options->musicSlider->set_Value(0.0f);
    TraceState("slider at 0", options);
    // At level 0 the button can't unmute: the flag stays 1 until the slider is raised.
    options->ToggleMusicMute();
    TraceState("mute button at 0", options);
    options->musicSlider->set_Value(0.3f);
    TraceState("slider raised", options);
    // Three steps take 0.3 down to 0, which mutes just as moving the slider there does.
    options->MusicDown();
    options->MusicDown();
    options->MusicDown();
    TraceState("three steps down", options);
    options->musicSlider->set_Value(1.0f);
    // The slider has just stored 1.00. With the key deleted, the 1.00 in the next trace can come
    // only from MusicUp, which shows that a step without a change of level still saves.
    PlayerPrefs::DeleteKey(NewString("musicVolume"));
    options->MusicUp();
    TraceState("step up at 1", options);
    options->ToggleMusicMute();
    TraceState("mute button at 1", options);
    options->ToggleMusicMute();
    TraceState("unmute at 1", options);
}

TEST_F(OptionsPanelTest, LoadsFreshLevelsWithoutSavingMutesAtZeroAndKeepsAStepAtTheTop)
{
    const std::string png = std::string(NUVRA_GAME_TEST_ROOT) + "/OptionsPanelFrame.png";
    // Removes an image from an earlier run, so that finding the file afterwards proves this run
    // wrote it.
    std::remove(png.c_str());
    s_FramePath = png;
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &DriveOptions, 960, 540);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Adjacent literals join into one entry, so the commas alone separate the lines. The steps
    // from the slider at 0 onwards share frame 34 because nothing steps a frame between them.
    const std::vector<std::string> expected = {
        "31 loading 1",
        "33 after loading: loading 0, any key stored 0",
        "33 fresh: music 1.00 effects 0.75 brightness 0.50, music muted 0 icon 0, stored music -1.00 muted "
        "-1",
        "34 slider at 0: music 0.00 effects 0.75 brightness 0.50, music muted 1 icon 1, stored music 0.00 "
        "muted 1",
        "34 mute button at 0: music 0.00 effects 0.75 brightness 0.50, music muted 1 icon 1, stored music "
        "0.00 muted 1",
        "34 slider raised: music 0.30 effects 0.75 brightness 0.50, music muted 0 icon 0, stored music 0.30 "
        "muted 0",
        "34 three steps down: music 0.00 effects 0.75 brightness 0.50, music muted 1 icon 1, stored music "
        "0.00 muted 1",
        "34 step up at 1: music 1.00 effects 0.75 brightness 0.50, music muted 0 icon 0, stored music 1.00 "
        "muted 0",
        "34 mute button at 1: music 1.00 effects 0.75 brightness 0.50, music muted 1 icon 1, stored music "
        "1.00 muted 1",
        "34 unmute at 1: music 1.00 effects 0.75 brightness 0.50, music muted 0 icon 0, stored music 1.00 "
        "muted 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    FILE* written = std::fopen(png.c_str(), "rb");
    EXPECT_NE(written, nullptr) << png;
    if (written != nullptr)
        std::fclose(written);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}
} // namespace
} // namespace Game::Testing
