// The player program end to end: the shell over the real engine, headless,
// from the sample Data folder the build writes beside it, rendering through
// Mesa (so these run in the default preset only).

#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"
#include "Tests/Support/PngFileReading.h"

#include "Kits/Video/Clip/ClipPatterns.h"
#include "Runtime/Core/Utilities/Crc32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
struct RunResult
{
    std::vector<std::string> m_Lines;
    int m_ExitCode = -1;
};

// No display: the player runs headless unless a test names SDL's dummy
// video driver in its prefix. Unset only when set, so runs side by side
// (once this has run before them) leave the environment as it is.
void UnsetDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (std::getenv(name) != nullptr)
            unsetenv(name);
}

// Standard output is a pipe, as under scripts/run piped to a reader.
RunResult RunPlayer(const std::string& arguments, const std::string& prefix = "")
{
    RunResult result;
    UnsetDisplay();
    // Each run on an application folder of its own, unless the prefix names
    // one: what a run leaves there (the procedural materials' cache, the
    // preferences) must not change the next run, nor land in the user's library.
    char folder[] = "/tmp/nuvra-player-root-XXXXXX";
    const bool ownRoot = mkdtemp(folder) != nullptr;
    const std::string root = ownRoot ? std::string("NUVRA_APPLICATION_ROOT='") + folder + "' " : std::string();
    // The program by its full path: a run may start in a folder of its own.
    const std::string program = std::filesystem::absolute(NUVRA_PLAYER_PROGRAM).string();
    const std::string command = root + prefix + "'" + program + "' " + arguments + " 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr)
    {
        std::error_code ignored;
        if (ownRoot)
            std::filesystem::remove_all(folder, ignored);
        return result;
    }
    std::string line;
    for (int character = std::fgetc(output); character != EOF; character = std::fgetc(output))
    {
        if (character == '\n')
        {
            result.m_Lines.push_back(line);
            line.clear();
        }
        else
        {
            line += static_cast<char>(character);
        }
    }
    if (!line.empty())
        result.m_Lines.push_back(line);
    const int status = pclose(output);
    result.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (ownRoot)
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    return result;
}

// The position of the first line at or after `from` that starts with the text; -1 when none.
int Find(const std::vector<std::string>& lines, const std::string& start, int from = 0)
{
    for (int index = from; index < static_cast<int>(lines.size()); ++index)
    {
        if (lines[index].rfind(start, 0) == 0)
            return index;
    }
    return -1;
}

class PlayerProgramRender : public ::testing::Test
{
};

TEST_F(PlayerProgramRender, RunsHeadlessThroughTheLifeCycleAndExitsZero)
{
    const RunResult run = RunPlayer("");
    ASSERT_EQ(run.m_ExitCode, 0);
    ASSERT_FALSE(run.m_Lines.empty());
    EXPECT_EQ(run.m_Lines[0], "Running headless (no display)");
    const int registered = Find(run.m_Lines, "-> registered script modules 0x");
    const int launched = Find(run.m_Lines, "-> applicationDidFinishLaunching()");
    const int active = Find(run.m_Lines, "-> applicationDidBecomeActive()");
    const int engine = Find(run.m_Lines, "Initialize engine version: ");
    const int terminated = Find(run.m_Lines, "-> applicationWillTerminate()");
    EXPECT_GE(registered, 0);
    EXPECT_GT(launched, registered);
    EXPECT_GT(active, launched);
    EXPECT_GT(engine, active);
    EXPECT_GT(terminated, engine);
    EXPECT_EQ(run.m_Lines[engine], "Initialize engine version: 5.6.7f1");
    // The script's graphics calls: the built-in clear shader found through
    // the shader name map, a temporary render texture drawn into and read back.
    EXPECT_GT(Find(run.m_Lines, "Graphics: Shader.Find found Hidden/InternalClear; temporary render texture created, "
                                "read back 64x32"),
              engine);
    // A script's texture filled pixel by pixel reads back as written.
    EXPECT_GT(Find(run.m_Lines, "Graphics: 2x2 texture reads back (1,0,0,1) (0,1,0,1) (0,0,1,1) (1,1,1,1)"), engine);
    // The menu's GUI pass edits a text through the editor's key bindings and
    // the system copy buffer.
    EXPECT_GT(Find(run.m_Lines, "Menu text editor copied 'menu' and pasted it: 'Nuvra menu menu'"), engine);
    // The menu's GUI window is drawn by the window manager with its button.
    EXPECT_GT(Find(run.m_Lines, "Menu window 1 drew its 'Start' button at frame 1"), engine);
    // The scene's render settings reach scripts, and a script's fog colour
    // reaches them back.
    const int fog = Find(run.m_Lines, "RenderSettings at start: fog mode 1 density 0.020 from 8.0 to 40.0 colour "
                                      "(0.45, 0.50, 0.60)");
    EXPECT_GT(fog, engine);
    EXPECT_GT(Find(run.m_Lines, "RenderSettings tinted by script: fog mode 1 density 0.020 from 8.0 to 40.0 colour "
                                "(0.60, 0.30, 0.20)", fog),
              fog);

    // The sample's script logs every 30th of the 300 frames; game time
    // follows the virtual clock, one second per 30 frames, the transform
    // turns by the document's 45 degrees a second and the half-second
    // coroutine steps along.
    int previous = engine;
    double previousTime = 0.0;
    double previousAngle = 0.0;
    int previousSteps = -1;
    for (int frame = 30; frame <= 300; frame += 30)
    {
        const std::string start = "Spinner frame " + std::to_string(frame) + " time ";
        const int line = Find(run.m_Lines, start, previous);
        ASSERT_GT(line, previous) << start;
        double time = 0.0;
        double angle = 0.0;
        int steps = 0;
        ASSERT_EQ(std::sscanf(run.m_Lines[line].c_str() + start.size(), "%lf angle %lf steps %d", &time, &angle, &steps),
                  3)
            << run.m_Lines[line];
        if (frame > 30)
        {
            EXPECT_NEAR(time - previousTime, 1.0, 1e-3) << run.m_Lines[line];
            EXPECT_NEAR(std::fmod(angle - previousAngle + 360.0, 360.0), 45.0, 0.05) << run.m_Lines[line];
        }
        previousAngle = angle;
        EXPECT_GT(steps, previousSteps) << run.m_Lines[line];
        previous = line;
        previousTime = time;
        previousSteps = steps;
    }
    EXPECT_EQ(Find(run.m_Lines, "Spinner frame 330 "), -1);
    EXPECT_GT(terminated, previous);
}

// The spinner's child plays its looping clip through the legacy Animation
// component: after each logged frame's animation its height is the clip's
// value at the game time (up by 0.5 a second for one second, then down).
TEST_F(PlayerProgramRender, TheSampleAnimatesTheSpinnersChildFromItsClip)
{
    const RunResult run = RunPlayer("-frames 120");
    ASSERT_EQ(run.m_ExitCode, 0);
    int previous = 0;
    for (int frame = 30; frame <= 120; frame += 30)
    {
        const std::string start = "Animated child at frame " + std::to_string(frame) + " time ";
        const int line = Find(run.m_Lines, start, previous);
        ASSERT_GT(line, previous) << start;
        double time = 0.0;
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        ASSERT_EQ(std::sscanf(run.m_Lines[line].c_str() + start.size(), "%lf: (%lf, %lf, %lf)", &time, &x, &y, &z), 4)
            << run.m_Lines[line];
        const double phase = std::fmod(time, 2.0);
        const double expected = phase <= 1.0 ? 1.0 + 0.5 * phase : 1.5 - 0.5 * (phase - 1.0);
        EXPECT_NEAR(y, expected, 2e-3) << run.m_Lines[line];
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(z, 0.0);
        // The same script then reads the component's one state through the
        // managed Animation: the clip's state at the same time.
        const std::string state = "Animation state Bob at frame " + std::to_string(frame) + ": time ";
        const int stateLine = Find(run.m_Lines, state, line);
        ASSERT_GT(stateLine, line) << state;
        double stateTime = 0.0;
        double length = 0.0;
        ASSERT_EQ(std::sscanf(run.m_Lines[stateLine].c_str() + state.size(), "%lf of %lf", &stateTime, &length), 2)
            << run.m_Lines[stateLine];
        EXPECT_NEAR(stateTime, time, 1e-3) << run.m_Lines[stateLine];
        EXPECT_EQ(length, 2.0);
        EXPECT_NE(run.m_Lines[stateLine].find(", speed 1.00, playing yes"), std::string::npos) << run.m_Lines[stateLine];
        previous = stateLine;
    }
}

// The sample's animated character plays its controller document: idle
// until its script sets "Run" at frame 30, the run state's turn once the
// transition has ended, the attack the trigger fires at frame 75 with its
// clip's event once, and back to idle after the attack's exit time. The
// logged hashes are the states' names hashed as scripts hash them.
TEST_F(PlayerProgramRender, TheSamplesAnimatorSwitchesStatesOnItsParameters)
{
    const RunResult run = RunPlayer("-frames 120");
    ASSERT_EQ(run.m_ExitCode, 0);
    const auto changedAt = [&](const char* state, int from) {
        const std::string start = std::string("Animator state ") + state + " at frame ";
        const int line = Find(run.m_Lines, start, from);
        int frame = -1;
        if (line >= 0)
            std::sscanf(run.m_Lines[line].c_str() + start.size(), "%d", &frame);
        return std::pair{line, frame};
    };
    const auto [idleLine, idleFrame] = changedAt("Idle", 0);
    const auto [runLine, runFrame] = changedAt("Run", idleLine);
    const auto [attackLine, attackFrame] = changedAt("Attack", runLine);
    const auto [backLine, backFrame] = changedAt("Idle", attackLine);
    ASSERT_GE(idleLine, 0);
    ASSERT_GT(runLine, idleLine);
    ASSERT_GT(attackLine, runLine);
    ASSERT_GT(backLine, attackLine);
    EXPECT_EQ(idleFrame, 1);
    // A transition of a quarter of idle's one second: the state changes
    // when it ends, 7 or 8 frames after the bool.
    EXPECT_GE(runFrame, 37);
    EXPECT_LE(runFrame, 39);
    EXPECT_GE(attackFrame, 77);
    EXPECT_LE(attackFrame, 79);
    // The attack's half second, left at 0.9 of it.
    EXPECT_GE(backFrame, attackFrame + 10);
    EXPECT_LE(backFrame, attackFrame + 16);
    EXPECT_EQ(changedAt("Run", backLine).first, -1);

    const int hit = Find(run.m_Lines, "Animator event OnAttackHit 'lunge' at frame ", attackLine - 1);
    ASSERT_GT(hit, 0);
    EXPECT_LT(hit, backLine);
    EXPECT_EQ(Find(run.m_Lines, "Animator event OnAttackHit", hit + 1), -1) << "the event fires once";

    const struct
    {
        int m_Frame;
        const char* m_State;
        double m_Turn;
    } poses[] = {{30, "Idle", 0.0}, {60, "Run", 45.0}, {90, "Idle", 0.0}, {120, "Idle", 0.0}};
    const auto hash = [](const char* name) { return static_cast<int>(Crc32(name, std::strlen(name))); };
    for (const auto& pose : poses)
    {
        const std::string start = "Animator frame " + std::to_string(pose.m_Frame) + " state ";
        const int line = Find(run.m_Lines, start);
        ASSERT_GE(line, 0) << start;
        int state = 0;
        double root[3] = {};
        double body[3] = {};
        double turn = 0.0;
        ASSERT_EQ(std::sscanf(run.m_Lines[line].c_str() + start.size(),
                              "%d root (%lf, %lf, %lf) body (%lf, %lf, %lf) turn %lf", &state, &root[0], &root[1],
                              &root[2], &body[0], &body[1], &body[2], &turn),
                  8)
            << run.m_Lines[line];
        EXPECT_EQ(state, hash(pose.m_State)) << run.m_Lines[line];
        // The body moves under the root, which stays where the scene put it.
        EXPECT_DOUBLE_EQ(root[0], 1.6);
        EXPECT_DOUBLE_EQ(root[1], 2.2);
        EXPECT_NEAR(body[1], 0.5, 0.02) << run.m_Lines[line];
        // The run turns a quarter every two thirds of a second: half a
        // quarter by frame 60, some 29 frames after the run began.
        EXPECT_NEAR(turn, pose.m_Turn, 1.0) << run.m_Lines[line];
    }
}

TEST_F(PlayerProgramRender, SameReplayGivesTheSameOutput)
{
    const std::string replay = std::filesystem::temp_directory_path() / ("nuvra-replay-" + std::to_string(getpid()));
    {
        std::ofstream file(replay);
        file << "{\"frame\": 10, \"event\": \"focusLost\"}\n"
                "{\"frame\": 12, \"event\": \"background\"}\n"
                "{\"frame\": 8, \"event\": \"foreground\"}\n"
                "{\"frame\": 20, \"event\": \"focusGained\"}\n"
                "{\"frame\": 25, \"event\": \"memoryWarning\"}\n";
    }
    // The two runs play side by side, each on an application folder of its own.
    UnsetDisplay();
    RunResult second;
    std::thread other([&] { second = RunPlayer("-frames 40 -replay '" + replay + "'"); });
    RunResult first = RunPlayer("-frames 40 -replay '" + replay + "'");
    other.join();
    std::filesystem::remove(replay);
    ASSERT_EQ(first.m_ExitCode, 0);
    ASSERT_EQ(second.m_ExitCode, 0);
    // The module-registration line carries a load address; the rest is identical.
    std::vector<std::string> generated[2];
    for (int at = 0; at < 2; ++at)
    {
        RunResult* run = at == 0 ? &first : &second;
        const int registered = Find(run->m_Lines, "-> registered script modules ");
        ASSERT_GE(registered, 0);
        run->m_Lines.erase(run->m_Lines.begin() + registered);
        // So do the GI worker threads' lines: each names its thread.
        std::erase_if(run->m_Lines, [](const std::string& line) { return line.rfind("  Thread -> id: ", 0) == 0; });
        // The procedural materials generate on a worker thread and their
        // totals are logged on the frame that generation settles, which
        // depends on how fast the worker ran: the entry (message, blank,
        // source line, blank) must be the same, its place among the lines
        // may not.
        const int totals = Find(run->m_Lines, "Procedural materials: ");
        ASSERT_GE(totals, 0);
        const int end = std::min(totals + 4, static_cast<int>(run->m_Lines.size()));
        generated[at].assign(run->m_Lines.begin() + totals, run->m_Lines.begin() + end);
        run->m_Lines.erase(run->m_Lines.begin() + totals, run->m_Lines.begin() + end);
    }
    EXPECT_EQ(generated[0], generated[1]);
    EXPECT_EQ(generated[0].size(), 4u);
    EXPECT_EQ(first.m_Lines, second.m_Lines);

    const std::vector<std::string>& lines = first.m_Lines;
    const int bad = Find(lines, "Replay file ");
    ASSERT_GE(bad, 0) << "the backwards frame is reported";
    EXPECT_NE(lines[bad].find(", line 3: frame 8 comes before frame 12; skipped"), std::string::npos) << lines[bad];
    const int resigned = Find(lines, "-> applicationWillResignActive()");
    const int background = Find(lines, "-> applicationDidEnterBackground()", resigned);
    const int active = Find(lines, "-> applicationDidBecomeActive()", background);
    const int warning = Find(lines, "WARNING -> applicationDidReceiveMemoryWarning()", active);
    const int terminated = Find(lines, "-> applicationWillTerminate()", warning);
    EXPECT_GE(resigned, 0);
    EXPECT_GT(background, resigned);
    EXPECT_GT(active, background);
    EXPECT_GT(warning, active);
    EXPECT_GT(terminated, warning);
    EXPECT_EQ(Find(lines, "-> applicationWillEnterForeground()"), -1) << "the skipped line leaves no event";
}

TEST_F(PlayerProgramRender, InputEventsRunThroughTheEngine)
{
    const std::string replay = std::filesystem::temp_directory_path() / ("nuvra-replay-input-" + std::to_string(getpid()));
    {
        std::ofstream file(replay);
        file << "{\"frame\": 3, \"event\": \"touch\", \"id\": 1, \"phase\": \"began\", \"x\": 10, \"y\": 20}\n"
                "{\"frame\": 4, \"event\": \"touch\", \"id\": 1, \"phase\": \"moved\", \"x\": 40, \"y\": 20}\n"
                "{\"frame\": 6, \"event\": \"touch\", \"id\": 1, \"phase\": \"ended\", \"x\": 40, \"y\": 20}\n"
                "{\"frame\": 6, \"event\": \"accelerometer\", \"x\": 0.1, \"y\": -0.9, \"z\": 0.2}\n"
                "{\"frame\": 7, \"event\": \"controllerConnect\", \"vendor\": \"Acme\"}\n"
                "{\"frame\": 7, \"event\": \"controllerElement\", \"controller\": 0, \"element\": \"buttonA\", \"value\": 1}\n"
                "{\"frame\": 8, \"event\": \"controllerPause\", \"controller\": 0}\n"
                "{\"frame\": 9, \"event\": \"keyboardText\", \"text\": \"no keyboard is open\"}\n"
                "{\"frame\": 9, \"event\": \"keyboardDone\"}\n";
    }
    const RunResult run = RunPlayer("-frames 20 -replay '" + replay + "'");
    std::filesystem::remove(replay);
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_EQ(Find(run.m_Lines, "Replay file "), -1);
    EXPECT_EQ(Find(run.m_Lines, "Stale touch detected!"), -1);
    EXPECT_GE(Find(run.m_Lines, "-> applicationWillTerminate()"), 0);
}

TEST_F(PlayerProgramRender, TheSampleReplayReversesTheSpinnerAtEachTouchAndTheSpaceKey)
{
    const RunResult run = RunPlayer("-frames 200 -replay '" + std::string(NUVRA_SAMPLE_REPLAY) + "'");
    ASSERT_EQ(run.m_ExitCode, 0);
    EXPECT_EQ(Find(run.m_Lines, "Replay file "), -1) << "the sample's replay file has a refused line";
    // Two touches begin, two reversals; the moves and ends reverse nothing.
    const int first = Find(run.m_Lines, "Spinner reversed by touch at frame ");
    ASSERT_GE(first, 0);
    EXPECT_NE(run.m_Lines[first].find(": -45.0 degrees a second"), std::string::npos) << run.m_Lines[first];
    const int second = Find(run.m_Lines, "Spinner reversed by touch at frame ", first + 1);
    ASSERT_GT(second, first);
    EXPECT_NE(run.m_Lines[second].find(": 45.0 degrees a second"), std::string::npos) << run.m_Lines[second];
    // The space key going down reverses it as a touch does; its release does not.
    const int key = Find(run.m_Lines, "Spinner reversed by key at frame ", second + 1);
    ASSERT_GT(key, second);
    EXPECT_NE(run.m_Lines[key].find(": -45.0 degrees a second"), std::string::npos) << run.m_Lines[key];
    EXPECT_EQ(Find(run.m_Lines, "Spinner reversed ", key + 1), -1);
    // The first touch taps the menu window's button, the second misses it.
    const int clicked = Find(run.m_Lines, "Menu window 1 button 'Start' clicked at frame ");
    EXPECT_GT(clicked, first);
    EXPECT_EQ(Find(run.m_Lines, "Menu window 1 button 'Start' clicked at frame ", clicked + 1), -1);

    // Between the touches the transform turns the other way: 45 degrees
    // back between the logs of frames 90 and 120.
    double angles[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        const std::string start = "Spinner frame " + std::to_string(90 + 30 * i) + " time ";
        const int line = Find(run.m_Lines, start);
        ASSERT_GT(line, first) << start;
        double time = 0.0;
        ASSERT_EQ(std::sscanf(run.m_Lines[line].c_str() + start.size(), "%lf angle %lf", &time, &angles[i]), 2);
    }
    EXPECT_NEAR(std::fmod(angles[0] - angles[1] + 360.0, 360.0), 45.0, 0.05);
}

TEST_F(PlayerProgramRender, TheSampleReplaysControllerReversesTheSpinnerThroughTheInputKit)
{
    // The replay connects a pad at frame 200 and presses its A button at
    // 230: the scene's input kit binds that button to "Reverse".
    const RunResult run = RunPlayer("-frames 260 -replay '" + std::string(NUVRA_SAMPLE_REPLAY) + "'");
    ASSERT_EQ(run.m_ExitCode, 0);
    EXPECT_EQ(Find(run.m_Lines, "Input kit"), -1) << "the kit started on its data without a complaint";
    const int key = Find(run.m_Lines, "Spinner reversed by key at frame ");
    ASSERT_GE(key, 0);
    const int pad = Find(run.m_Lines, "Spinner reversed by controller at frame ", key + 1);
    ASSERT_GT(pad, key);
    EXPECT_NE(run.m_Lines[pad].find(": 45.0 degrees a second"), std::string::npos) << run.m_Lines[pad];
    EXPECT_EQ(Find(run.m_Lines, "Spinner reversed ", pad + 1), -1) << "the button's release reverses nothing";
    // The pad's arrival shows what a remapping screen finds for it.
    const int remap = Find(run.m_Lines, "Remapping services: Sample Pad (type ");
    ASSERT_GT(remap, key);
    ASSERT_LT(remap, pad);
    EXPECT_NE(run.m_Lines[remap].find("binds Reverse to buttonA; moving it to buttonB conflicts with 0 binding(s)"),
              std::string::npos)
        << run.m_Lines[remap];
}

TEST_F(PlayerProgramRender, TerminateEventEndsTheRunEarly)
{
    const std::string replay = std::filesystem::temp_directory_path() / ("nuvra-replay-end-" + std::to_string(getpid()));
    {
        std::ofstream file(replay);
        file << "{\"frame\": 5, \"event\": \"terminate\"}\nnot json\n";
    }
    const RunResult run = RunPlayer("-frames 100000 -replay '" + replay + "'");
    std::filesystem::remove(replay);
    EXPECT_EQ(run.m_ExitCode, 0);
    const int terminated = Find(run.m_Lines, "-> applicationWillTerminate()");
    ASSERT_GE(terminated, 0);
    EXPECT_EQ(terminated, static_cast<int>(run.m_Lines.size()) - 1);
    EXPECT_GE(Find(run.m_Lines, "Replay file "), 0);
}
} // namespace
// A frame of the sample as the camera shows it: its six-sided sky at the
// corners (the zenith's blue above, the pale band over the horizon below,
// as the sky textures give them), and the yellow title drawn
// in the built-in default font centred 3.5 units up at the camera's depth
// of 10 (about 290 pixels above the middle, about 200 pixels wide) and
// nowhere else. Sizes are those of the 750 x 1334 headless screen; a
// window's frame of the same screen at another scale scales them.
void ExpectSampleFrame(const std::filesystem::path& path)
{
    // The sky does not depend on the frame's scale: the corners look the same way.
    const uint8_t skyAbove[3] = {123, 155, 204};
    const uint8_t skyBelow[3] = {193, 201, 214};
    DecodedPNG png;
    ASSERT_TRUE(DecodePNGFile(path.string(), png)) << path;
    ASSERT_GT(png.m_Width, 0);
    // A window fitted to its display rounds each side on its own, so the
    // height may be a pixel off the width's scale.
    const double scale = png.m_Width / 750.0;
    ASSERT_NEAR(png.m_Height, 1334 * scale, 1.0) << path;
    const int32_t right = png.m_Width - 1;
    const int32_t top = png.m_Height - 1;
    for (const auto& corner : {std::pair{0, 0}, std::pair{right, top}, std::pair{0, top}, std::pair{right, 0}})
    {
        const uint8_t* pixel = png.At(corner.first, corner.second);
        const uint8_t* sky = corner.second == top ? skyAbove : skyBelow;
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(pixel[channel], sky[channel], 6) << path << " corner " << corner.first << ","
                                                        << corner.second;
    }
    // Rows count from the bottom.
    int titlePixels = 0;
    int elsewhere = 0;
    for (int32_t y = 0; y < png.m_Height; ++y)
        for (int32_t x = 0; x < png.m_Width; ++x)
        {
            const uint8_t* pixel = png.At(x, y);
            // Green at 180 and above: the orange sparks blended over the pale
            // sky stay below it, the yellow title over anything does not.
            if (pixel[0] < 180 || pixel[1] < 180 || pixel[2] > 140)
                continue;
            // The menu window (220, 400, 220 x 120 pixels from the top left,
            // at any scale) has its own light caption over its dark frame.
            const bool inMenuWindow = x >= 220 && x <= 440 && y >= png.m_Height - 520 && y <= png.m_Height - 400;
            if (inMenuWindow)
                continue;
            const bool inTitle = x > 250 * scale && x < 500 * scale && y > 900 * scale && y < 1000 * scale;
            ++(inTitle ? titlePixels : elsewhere);
        }
    EXPECT_GT(titlePixels, 500 * scale * scale) << path;
    EXPECT_EQ(elsewhere, 0) << path;
}

// The rate and length in frames of a WAV file with the plain 44-byte header
// (the sample's sound and the player's WAV sink both have it).
struct WavShape
{
    uint32_t m_Rate = 0;
    uint32_t m_Frames = 0;
};
WavShape ReadWavShape(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    uint8_t header[44] = {};
    file.read(reinterpret_cast<char*>(header), sizeof(header));
    const auto at32 = [&header](int offset)
    { return uint32_t(header[offset]) | uint32_t(header[offset + 1]) << 8 | uint32_t(header[offset + 2]) << 16 | uint32_t(header[offset + 3]) << 24; };
    const uint32_t blockAlign = header[32] | header[33] << 8;
    return WavShape{at32(24), blockAlign != 0 ? at32(40) / blockAlign : 0};
}

// Rendering: OpenGL ES through EGL, frames written where the command line
// says, a second screen by replay, and the end of start-up without EGL.
class PlayerRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = std::filesystem::temp_directory_path() / ("nuvra-frames-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }
    // Runs the player with the folder as its current folder.
    RunResult RunIn(const std::string& prefix, const std::string& arguments)
    {
        return RunPlayer(arguments, "cd '" + m_Folder.string() + "' && " + prefix);
    }
    std::filesystem::path m_Folder;
};

TEST_F(PlayerRender, WritesTheNamedFramesAsPNGIntoTheOutFolder)
{
    const std::filesystem::path replay = m_Folder / "screens.replay";
    std::ofstream(replay) << "{\"frame\": 10, \"event\": \"screenConnect\"}\n"
                             "{\"frame\": 20, \"event\": \"pngFrame\"}\n"
                             "{\"frame\": 25, \"event\": \"screenDisconnect\"}\n";
    const std::filesystem::path out = m_Folder / "shots";
    const RunResult run =
        RunIn("", "-frames 64 -pngframes 30,60,64 -out '" + out.string() + "' -replay '" + replay.string() + "'");
    ASSERT_EQ(run.m_ExitCode, 0);
    // Frame 64 of a 64-frame run never comes: said, not silently dropped.
    EXPECT_GE(Find(run.m_Lines, "-pngframes asks for frame 64, but the run has 64 frames (0 to 63): it is not written"),
              0);
    EXPECT_FALSE(std::filesystem::exists(out / "frame_64.png"));
    EXPECT_GE(Find(run.m_Lines, "OPENGL LOG: Creating OpenGL ES 3"), 0);
    EXPECT_EQ(Find(run.m_Lines, "OpenGLES error"), -1);
    EXPECT_EQ(Find(run.m_Lines, "Replay file "), -1) << "a replay line was refused";
    // The sample asks for no VR: the null device is made silently.
    EXPECT_EQ(Find(run.m_Lines, "[VRDevice]"), -1);
    EXPECT_EQ(Find(run.m_Lines, "Failed to capture screen shot"), -1);
    EXPECT_EQ(Find(run.m_Lines, "Failed to store screen shot"), -1);
    for (const char* name : {"frame_20.png", "frame_30.png", "frame_60.png"})
    {
        const std::filesystem::path png = out / name;
        ASSERT_TRUE(std::filesystem::exists(png)) << name;
        // The PNG signature, then the header with the main screen's pixel size.
        std::ifstream in(png, std::ios::binary);
        unsigned char header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof(header));
        EXPECT_EQ(header[1], 'P');
        EXPECT_EQ((header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19]), 750) << name;
        EXPECT_EQ((header[20] << 24 | header[21] << 16 | header[22] << 8 | header[23]), 1334) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(out / "frame_40.png"));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "frame_30.png")) << "nothing lands in the current folder";
}

// "-renderingpath 3" renders the sample's lit frame through the deferred
// loop: the run says what went through the G-buffer, and away from edges
// (a pixel unlike its neighbours in the forward frame) the frame matches
// the forward one within 12 of 255 per channel on all but 1% of pixels.
TEST_F(PlayerRender, TheSampleRendersDeferredLikeForwardThroughTheGBuffer)
{
    // The two runs play side by side, each on an application folder of its own.
    UnsetDisplay();
    RunResult forward;
    std::thread other([&] { forward = RunIn("", "-frames 61 -pngframes 60 -out forward"); });
    const RunResult deferred = RunIn("", "-frames 61 -pngframes 60 -out deferred -renderingpath 3 -strict");
    other.join();
    ASSERT_EQ(forward.m_ExitCode, 0);
    EXPECT_EQ(Find(forward.m_Lines, "Deferred shading: "), -1);
    ASSERT_EQ(deferred.m_ExitCode, 0);
    const int said = Find(deferred.m_Lines, "Deferred shading: ");
    ASSERT_GE(said, 0);
    EXPECT_EQ(deferred.m_Lines[said].find("Deferred shading: 0 objects"), std::string::npos) << deferred.m_Lines[said];

    DecodedPNG a, b;
    ASSERT_TRUE(DecodePNGFile((m_Folder / "forward" / "frame_60.png").string(), a));
    ASSERT_TRUE(DecodePNGFile((m_Folder / "deferred" / "frame_60.png").string(), b));
    ASSERT_EQ(a.m_Width, b.m_Width);
    ASSERT_EQ(a.m_Height, b.m_Height);
    int compared = 0, apart = 0;
    for (int32_t y = 2; y < a.m_Height - 2; ++y)
        for (int32_t x = 2; x < a.m_Width - 2; ++x)
        {
            bool edge = false;
            for (int dy = -2; dy <= 2 && !edge; dy += 2)
                for (int dx = -2; dx <= 2 && !edge; dx += 2)
                    for (int c = 0; c < 3; ++c)
                        edge |= std::abs(a.At(x + dx, y + dy)[c] - a.At(x, y)[c]) > 24;
            if (edge)
                continue;
            ++compared;
            for (int c = 0; c < 3; ++c)
                if (std::abs(a.At(x, y)[c] - b.At(x, y)[c]) > 12)
                {
                    ++apart;
                    break;
                }
        }
    EXPECT_GT(compared, a.m_Width * a.m_Height / 2);
    EXPECT_LT(apart, compared / 100) << apart << " of " << compared << " pixels differ";
}

TEST_F(PlayerRender, WithoutAnOutFolderFramesGoBesideTheProgramNotIntoTheCurrentFolder)
{
    const std::filesystem::path beside =
        std::filesystem::path(NUVRA_PLAYER_PROGRAM).parent_path() / "frames" / "frame_7.png";
    std::filesystem::remove(beside);
    const RunResult run = RunIn("", "-frames 8 -pngframes 7");
    ASSERT_EQ(run.m_ExitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(beside));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "frame_7.png"));
    std::filesystem::remove(beside);
}

// The sample scene as a person sees it: the camera's sky, the title
// drawn in the built-in default font where the camera puts it, and both
// bodies landing on their boxes.
TEST_F(PlayerRender, TheSampleDrawsItsSkyAndTitleAndBothBodiesLandAndItsChimePlays)
{
    const RunResult run = RunIn("", "-frames 120 -pngframes 60,119 -out . -audiowav chime.wav");
    ASSERT_EQ(run.m_ExitCode, 0);
    for (const char* landing : {"OnCollisionEnter: Falling Box touched Ground at frame ",
                                "OnCollisionEnter2D: Falling Box 2D touched Ground 2D at frame "})
    {
        const int line = Find(run.m_Lines, landing);
        ASSERT_GE(line, 0) << landing;
        EXPECT_EQ(Find(run.m_Lines, landing, line + 1), -1) << "only the first contact is logged";
        const int frame = std::atoi(run.m_Lines[line].c_str() + std::strlen(landing));
        EXPECT_GT(frame, 1) << run.m_Lines[line];
        EXPECT_LT(frame, 60) << run.m_Lines[line];
    }

    for (const char* name : {"frame_60.png", "frame_119.png"})
        ExpectSampleFrame(m_Folder / name);

    // The falling box's source plays the sample's chime once, on start: one
    // burst of sound from the run's first moments, as long as the clip at
    // the mixer's rate, and silence after it. The mix covers the run's
    // virtual time (120 frames at 30 a second).
    const WavShape clip = ReadWavShape(std::filesystem::path(NUVRA_SAMPLE_CONTENT) / "Sounds" / "Chime.wav");
    const WavShape mixed = ReadWavShape(m_Folder / "chime.wav");
    ASSERT_GT(clip.m_Rate, 0u);
    ASSERT_GT(mixed.m_Rate, 0u);
    EXPECT_NEAR(mixed.m_Frames, 4.0 * mixed.m_Rate, 0.05 * mixed.m_Rate);
    const AudioKit::Test::MixedAudio audio = AudioKit::Test::ReadWavFloat((m_Folder / "chime.wav").string());
    size_t first = audio.Frames();
    size_t last = 0;
    for (size_t frame = 0; frame < audio.Frames(); ++frame)
        for (int channel = 0; channel < audio.m_Channels; ++channel)
            if (audio.At(frame, channel) != 0.0f)
            {
                first = std::min(first, frame);
                last = frame;
            }
    ASSERT_LT(first, audio.Frames()) << "the mix is silent";
    EXPECT_LT(first, mixed.m_Rate / 10) << "the chime starts with the scene";
    const double expected = static_cast<double>(clip.m_Frames) * mixed.m_Rate / clip.m_Rate;
    EXPECT_NEAR(static_cast<double>(last - first + 1), expected, 0.02 * expected);
}

// The first frame of content: the spinner's cube is the built-in cube mesh,
// textured from the sample's PNG through a material on the built-in unlit
// texture shader, all written by the data writer, and tinted by the script
// through Material.SetColor. The texture's tinted colours appear where the
// camera sees the cube and nowhere else; untinted white would mean the
// script's colour never reached the draw.
TEST_F(PlayerRender, TheVideoSwitchPlaysTheClipOverThePausedSampleAndTheSampleGoesOnAfter)
{
    const RunResult run = RunIn("", "-video Raw/Cutscenes/intro.nvclip -frames 90 -pngframes 10,30,89 -out .");
    ASSERT_EQ(run.m_ExitCode, 0);
    const int paused = Find(run.m_Lines, "Full-screen video: engine paused");
    ASSERT_GE(paused, 0);
    EXPECT_GT(Find(run.m_Lines, "Full-screen video: engine resumed", paused), paused);
    // The 160 x 90 clip fitted to the 750 x 1334 screen: 422 rows in the
    // middle, black above and below; its counter band shows the clip's frame.
    const int32_t top = 457, bottom = 877;
    int32_t counters[2] = {-1, -1};
    for (int index = 0; index < 2; ++index)
    {
        DecodedPNG png;
        const std::string name = index == 0 ? "frame_10.png" : "frame_30.png";
        ASSERT_TRUE(DecodePNGFile((m_Folder / name).string(), png)) << name;
        ASSERT_EQ(png.m_Width, 750);
        EXPECT_EQ(png.At(375, 100)[0] + png.At(375, 100)[1] + png.At(375, 100)[2], 0) << name;
        // The decoded rows run bottom-up: the picture is read top-down.
        std::vector<uint8_t> picture;
        for (int32_t row = top; row < bottom; ++row)
            picture.insert(picture.end(), png.At(0, png.m_Height - 1 - row), png.At(0, png.m_Height - row));
        counters[index] = Video::ReadTestPatternCounter(picture.data(), 750, bottom - top);
    }
    EXPECT_GE(counters[0], 0);
    EXPECT_GT(counters[1], counters[0]);
    EXPECT_LT(counters[1], 30);
    // After the clip the sample's sky is drawn there again.
    DecodedPNG after;
    ASSERT_TRUE(DecodePNGFile((m_Folder / "frame_89.png").string(), after));
    EXPECT_GT(after.At(375, 100)[0] + after.At(375, 100)[1] + after.At(375, 100)[2], 0);
}

TEST_F(PlayerRender, TheSampleDrawsItsTexturedCubeFromDataTintedByItsScript)
{
    const RunResult run = RunIn("", "-frames 31 -pngframes 30 -out .");
    ASSERT_EQ(run.m_ExitCode, 0);
    EXPECT_GE(Find(run.m_Lines, "Spinner tinted its crate (0.75, 1, 0.8, 1)"), 0);
    // The main camera (tagged) at (0, 1, -10) sees the spinner at (0, 0.5, -2).
    EXPECT_GE(Find(run.m_Lines, "Spinner on screen at (375.0, 594.8) depth 8.00"), 0);
    EXPECT_EQ(Find(run.m_Lines, "The resource "), -1) << "a built-in resource failed to load";
    DecodedPNG png;
    ASSERT_TRUE(DecodePNGFile((m_Folder / "frame_30.png").string(), png));
    const double scale = png.m_Width / 750.0;
    // The texture's light squares (235, 235, 235) and red ones (190, 30, 30)
    // times the tint (0.75, 1, 0.8).
    const struct
    {
        const char* m_Name;
        int m_Colour[3];
        int m_Inside = 0;
        int m_Outside = 0;
    } expected[] = {{"tinted light squares", {176, 235, 188}}, {"tinted red squares", {142, 30, 24}}};
    auto counts = std::to_array(expected);
    int untintedWhite = 0;
    for (int32_t y = 0; y < png.m_Height; ++y)
        for (int32_t x = 0; x < png.m_Width; ++x)
        {
            const uint8_t* pixel = png.At(x, y);
            // Rows count from the bottom; the cube stands below the middle.
            const bool inCube = x > 220 * scale && x < 530 * scale && y > 450 * scale && y < 750 * scale;
            for (auto& colour : counts)
                if (std::abs(pixel[0] - colour.m_Colour[0]) <= 10 && std::abs(pixel[1] - colour.m_Colour[1]) <= 10 &&
                    std::abs(pixel[2] - colour.m_Colour[2]) <= 10)
                    ++(inCube ? colour.m_Inside : colour.m_Outside);
            if (pixel[0] > 225 && pixel[1] > 225 && pixel[2] > 225)
                ++untintedWhite;
        }
    for (const auto& colour : counts)
    {
        EXPECT_GT(colour.m_Inside, 2000 * scale * scale) << colour.m_Name;
        EXPECT_EQ(colour.m_Outside, 0) << colour.m_Name;
    }
    EXPECT_EQ(untintedWhite, 0);
}

// The spinner's quad is built by its script at run time, handed to a new
// object's mesh filter and drawn with the renderer's own instance of the
// crate material, tinted (1, 0.55, 0.2) without touching the cube's: the
// texture's colours times that tint appear left of the cube and nowhere else.
TEST_F(PlayerRender, TheSampleDrawsTheQuadItsScriptBuildsWithItsOwnTintedMaterial)
{
    const RunResult run = RunIn("", "-frames 31 -pngframes 30 -out .");
    ASSERT_EQ(run.m_ExitCode, 0);
    EXPECT_GE(Find(run.m_Lines, "Spinner built a runtime quad: 4 vertices, 2 triangles, drawn with 'Crate (Instance)' "
                                "tinted (1, 0.55, 0.2, 1)"),
              0);
    DecodedPNG png;
    ASSERT_TRUE(DecodePNGFile((m_Folder / "frame_30.png").string(), png));
    const double scale = png.m_Width / 750.0;
    const struct
    {
        const char* m_Name;
        int m_Colour[3];
        int m_Inside = 0;
        int m_Outside = 0;
    } expected[] = {{"quad light squares", {235, 129, 47}}, {"quad red squares", {190, 16, 6}}};
    auto counts = std::to_array(expected);
    for (int32_t y = 0; y < png.m_Height; ++y)
        for (int32_t x = 0; x < png.m_Width; ++x)
        {
            const uint8_t* pixel = png.At(x, y);
            // Rows count from the bottom; the quad stands left of the cube.
            const bool inQuad = x > 20 * scale && x < 210 * scale && y > 490 * scale && y < 700 * scale;
            for (auto& colour : counts)
                if (std::abs(pixel[0] - colour.m_Colour[0]) <= 10 && std::abs(pixel[1] - colour.m_Colour[1]) <= 10 &&
                    std::abs(pixel[2] - colour.m_Colour[2]) <= 10)
                    ++(inQuad ? colour.m_Inside : colour.m_Outside);
        }
    for (const auto& colour : counts)
    {
        EXPECT_GT(colour.m_Inside, 2000 * scale * scale) << colour.m_Name;
        EXPECT_EQ(colour.m_Outside, 0) << colour.m_Name;
    }
}

// The sample's sound test keys in its replay: "." starts the game's event
// "event:/Music/Theme" (a looping tone from the sample's bank description)
// and "," stops it with its quarter-second fade. The WAV sink holds the
// tone from the start frame on and silence once the fade has ended.
TEST_F(PlayerRender, TheSampleSoundKeysPlayAndStopAGameEventIntoTheWavSink)
{
    const RunResult run =
        RunIn("", "-frames 300 -replay '" + std::filesystem::absolute(NUVRA_SAMPLE_REPLAY).string() +
                      "' -audiowav events.wav");
    ASSERT_EQ(run.m_ExitCode, 0);
    EXPECT_EQ(Find(run.m_Lines, "[EventAudio]"), -1) << "every call of the sample succeeded";
    const char* started = "Event sound event:/Music/Theme started at frame ";
    const char* stopped = "Event sound event:/Music/Theme stopped at frame ";
    const int startLine = Find(run.m_Lines, started);
    const int stopLine = Find(run.m_Lines, stopped);
    ASSERT_GE(startLine, 0);
    ASSERT_GT(stopLine, startLine);
    const int startFrame = std::atoi(run.m_Lines[startLine].c_str() + std::strlen(started));
    const int stopFrame = std::atoi(run.m_Lines[stopLine].c_str() + std::strlen(stopped));
    ASSERT_GT(stopFrame, startFrame + 10);

    // The run's virtual time is 30 frames a second.
    const AudioKit::Test::MixedAudio audio = AudioKit::Test::ReadWavFloat((m_Folder / "events.wav").string());
    const WavShape mixed = ReadWavShape(m_Folder / "events.wav");
    ASSERT_GT(mixed.m_Rate, 0u);
    auto peak = [&](double fromSeconds, double toSeconds) {
        float loudest = 0.0f;
        const size_t end = std::min(audio.Frames(), static_cast<size_t>(toSeconds * mixed.m_Rate));
        for (size_t frame = static_cast<size_t>(fromSeconds * mixed.m_Rate); frame < end; ++frame)
            for (int channel = 0; channel < audio.m_Channels; ++channel)
                loudest = std::max(loudest, std::fabs(audio.At(frame, channel)));
        return loudest;
    };
    // Before the key only the chimes of the replay's touches sound (at a
    // tenth of the theme's level); the theme's tone at 0.3 comes with it.
    EXPECT_LT(peak(0.0, (startFrame - 10) / 30.0), 0.1f);
    EXPECT_NEAR(peak((startFrame + 2) / 30.0, (stopFrame - 1) / 30.0), 0.3f, 0.02f) << "the theme plays";
    EXPECT_EQ(peak(stopFrame / 30.0 + 0.3, 300 / 30.0), 0.0f) << "silent once the fade has ended";
}

TEST_F(PlayerRender, StartUpEndsWithoutEGLAndGLES2IsOurOption)
{
    // No EGL vendor: neither OpenGL ES 3 nor 2 can be had.
    const RunResult none = RunIn("__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json ", "-frames 5");
    EXPECT_EQ(none.m_ExitCode, 1);
    EXPECT_GE(Find(none.m_Lines, "   gfx device intialization failed"), 0);
    EXPECT_EQ(Find(none.m_Lines, "Initialize engine version"), -1);

    const RunResult gles2 = RunIn("", "-frames 5 -gles2");
    EXPECT_EQ(gles2.m_ExitCode, 0);
    EXPECT_GE(Find(gles2.m_Lines, "OPENGL LOG: Creating OpenGL ES 2.0 graphics device"), 0);
    // Every GL call of the surfaces is checked: the device's object labels
    // (the extension's form under OpenGL ES 2) leave no error behind.
    EXPECT_EQ(Find(gles2.m_Lines, "OpenGLES error"), -1);
}

TEST_F(PlayerRender, WithADisplayThePlayerRunsInAWindowAndRendersIntoIt)
{
    // SDL's dummy video driver stands for a display; time is real, so the
    // run is short. The window's frames also reach the PNG writer.
    const RunResult run = RunIn("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ", "-frames 40 -pngframes 35 -out .");
    ASSERT_EQ(run.m_ExitCode, 0);
    ASSERT_FALSE(run.m_Lines.empty());
    EXPECT_EQ(run.m_Lines[0], "Running in a window (SDL video driver dummy)");
    const int engine = Find(run.m_Lines, "Initialize engine version: ");
    EXPECT_GE(engine, 0);
    EXPECT_GT(Find(run.m_Lines, "Spinner frame 30 ", engine), engine) << "the sample's script ran in the window";
    EXPECT_EQ(Find(run.m_Lines, "OpenGLES error"), -1);
    EXPECT_EQ(run.m_Lines.back(), "-> applicationWillTerminate()");
    ExpectSampleFrame(m_Folder / "frame_35.png");

    // "-headless" keeps it headless with a display at hand.
    const RunResult headless = RunIn("SDL_VIDEODRIVER=dummy ", "-headless -frames 3");
    EXPECT_EQ(headless.m_ExitCode, 0);
    ASSERT_FALSE(headless.m_Lines.empty());
    EXPECT_EQ(headless.m_Lines[0], "Running headless (no display)");
}

// A -frames value that is not a whole number in range (or none) stops the
// start with an error naming the value, rather than a silent default run or
// one without end.
// -gfxclient puts an unthreaded device client in front of the OpenGL ES
// device: every call passes through it, so the frames are the same bytes.
TEST_F(PlayerRender, ThroughTheDeviceClientTheFramesAreByteIdentical)
{
    const auto readAll = [](const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The four runs (plain, through the client, and the render worker's two
    // below) write folders of their own: they play side by side, on the four
    // slots ctest gives this test (Tests/Classes/CMakeLists.txt).
    const std::pair<const char*, const char*> ways[] = {
        {"direct", ""}, {"client", " -gfxclient"}, {"worker", " -gfxthreaded -gfxnothread"}, {"workerthread", " -gfxthreaded"}};
    std::array<RunResult, std::size(ways)> runs;
    UnsetDisplay();
    std::vector<std::thread> players;
    for (size_t way = 0; way < std::size(ways); ++way)
        players.emplace_back([&, way] {
            runs[way] = RunIn("", std::string("-frames 120 -pngframes 60,119 -out ") + ways[way].first + ways[way].second);
        });
    for (std::thread& player : players)
        player.join();
    const RunResult& direct = runs[0];
    const RunResult& client = runs[1];
    ASSERT_EQ(direct.m_ExitCode, 0);
    ASSERT_EQ(client.m_ExitCode, 0);
    EXPECT_EQ(Find(direct.m_Lines, "GfxDevice: creating device client"), -1);
    EXPECT_GE(Find(client.m_Lines, "GfxDevice: creating device client; threaded=0"), 0);
    for (const char* name : {"frame_60.png", "frame_119.png"})
    {
        const std::string expected = readAll(m_Folder / "direct" / name);
        ASSERT_GT(expected.size(), 1000u) << name;
        EXPECT_TRUE(readAll(m_Folder / "client" / name) == expected) << name;
    }

    // The whole run replayed by the render worker, on its own thread and
    // without one: start-up, loading, the loop and shutdown all go through
    // the command stream, and the read-back of each frame is a waiting
    // command sent before that frame's present.
    for (size_t way = 2; way < std::size(ways); ++way)
    {
        const char* folder = ways[way].first;
        const RunResult& worker = runs[way];
        ASSERT_EQ(worker.m_ExitCode, 0) << folder;
        EXPECT_GE(Find(worker.m_Lines, "GfxDevice: creating device client; threaded=1"), 0) << folder;
        for (const char* name : {"frame_60.png", "frame_119.png"})
            EXPECT_TRUE(readAll(m_Folder / folder / name) == readAll(m_Folder / "direct" / name)) << folder << name;
    }
}

TEST(PlayerProgramSwitches, AFramesValueThatIsNotAWholeNumberInRangeIsAnError)
{
    const std::pair<const char*, const char*> cases[] = {
        {"-frames -5", "not \"-5\""},
        {"-frames abc", "not \"abc\""},
        {"-frames 99999999999999999999", "not \"99999999999999999999\""},
        {"-frames 100000001", "not \"100000001\""},
        {"-frames", "none is given"},
    };
    for (const auto& [arguments, reason] : cases)
    {
        const RunResult run = RunPlayer(std::string(arguments) + " 2>&1");
        EXPECT_EQ(run.m_ExitCode, 2) << arguments;
        bool named = false;
        for (const std::string& line : run.m_Lines)
            named = named || (line.find("-frames wants a whole number of frames from 0 to 100000000") !=
                                  std::string::npos &&
                              line.find(reason) != std::string::npos);
        EXPECT_TRUE(named) << arguments << ": " << ::testing::PrintToString(run.m_Lines);
    }
}

// The marble cube's material generates at load through the installed
// procedural kit and caches its outputs: the first run generates them,
// a second run over the same library reads them and draws the same cube.
TEST_F(PlayerRender, TheSamplesMarbleCubeIsGeneratedOnceAndThenReadFromTheCache)
{
    const std::string root = (m_Folder / "root").string();
    std::filesystem::create_directories(root);
    const std::string prefix = "NUVRA_APPLICATION_ROOT='" + root + "' ";
    struct Run
    {
        RunResult m_Result;
        DecodedPNG m_Frame;
    } runs[2];
    for (int i = 0; i < 2; ++i)
    {
        const std::string out = "run" + std::to_string(i);
        std::filesystem::create_directories(m_Folder / out);
        // The frame looked at is the run's last: generation has settled and
        // its totals are logged by then, as the frame shows the generated cube.
        runs[i].m_Result = RunIn(prefix, "-frames 61 -pngframes 60 -out " + out);
        ASSERT_EQ(runs[i].m_Result.m_ExitCode, 0);
        ASSERT_TRUE(DecodePNGFile((m_Folder / out / "frame_60.png").string(), runs[i].m_Frame));
    }
    EXPECT_GE(Find(runs[0].m_Result.m_Lines,
                   "Procedural materials: 1 generation passes computed, 0 outputs read from the cache"),
              0)
        << ::testing::PrintToString(runs[0].m_Result.m_Lines);
    EXPECT_GE(Find(runs[1].m_Result.m_Lines,
                   "Procedural materials: 0 generation passes computed, 2 outputs read from the cache"),
              0)
        << ::testing::PrintToString(runs[1].m_Result.m_Lines);

    // The cube stands lower left; rows count from the bottom. Its faces show
    // the description's base colour (235, 230, 219) and veins towards
    // (64, 69, 84), never the blue 1x1 placeholder.
    const DecodedPNG& png = runs[0].m_Frame;
    const double scale = png.m_Width / 750.0;
    int base = 0, vein = 0, blue = 0, differing = 0;
    for (int32_t y = int32_t(200 * scale); y < int32_t(400 * scale); ++y)
        for (int32_t x = int32_t(20 * scale); x < int32_t(260 * scale); ++x)
        {
            const uint8_t* pixel = png.At(x, y);
            if (std::abs(pixel[0] - 235) <= 12 && std::abs(pixel[1] - 230) <= 12 && std::abs(pixel[2] - 219) <= 12)
                ++base;
            if (pixel[0] < 110 && pixel[1] < 110 && pixel[2] < 125 && pixel[2] >= pixel[0])
                ++vein;
            if (pixel[0] < 40 && pixel[1] < 40 && pixel[2] > 200)
                ++blue;
            if (std::memcmp(pixel, runs[1].m_Frame.At(x, y), 3) != 0)
                ++differing;
        }
    EXPECT_GT(base, 8000 * scale * scale);
    EXPECT_GT(vein, 300 * scale * scale);
    EXPECT_EQ(blue, 0);
    EXPECT_EQ(differing, 0) << "the cached images draw the same cube";
}

// The sample's indirect draw: a ring of points whose positions and draw
// arguments live in two compute buffers, drawn magenta above the title by
// Graphics.DrawProceduralIndirect after the camera has rendered. Under
// OpenGL ES 2.0 the draw is refused once, with its error, and the frame
// holds no point.
TEST_F(PlayerRender, TheSampleDrawsARingOfPointsFromComputeBuffersIndirectly)
{
    // The ring as the scene gives it: 24 points of radius 0.18 in clip
    // space around (0, 0.66), 6 pixels wide.
    constexpr int kPoints = 24;
    constexpr double kRadius = 0.18, kCentreY = 0.66;
    const auto magenta = [](const uint8_t* pixel) { return pixel[0] > 200 && pixel[1] < 60 && pixel[2] > 200; };
    const auto countMagenta = [&](const DecodedPNG& png, int& inRing, int& outside)
    {
        inRing = outside = 0;
        for (int32_t y = 0; y < png.m_Height; ++y)
            for (int32_t x = 0; x < png.m_Width; ++x)
            {
                if (!magenta(png.At(x, y)))
                    continue;
                const double cx = (x + 0.5) / png.m_Width * 2.0 - 1.0;
                const double cy = (y + 0.5) / png.m_Height * 2.0 - 1.0;
                const bool near = std::abs(cx) < kRadius + 0.03 && std::abs(cy - kCentreY) < kRadius + 0.03;
                ++(near ? inRing : outside);
            }
    };

    // The OpenGL ES 3 and 2 runs play side by side, each on an application
    // folder of its own.
    std::filesystem::create_directories(m_Folder / "es3");
    std::filesystem::create_directories(m_Folder / "es2");
    UnsetDisplay();
    RunResult gles2;
    std::thread other([&] { gles2 = RunIn("", "-frames 61 -pngframes 60 -out es2 -gles2"); });
    const RunResult run = RunIn("", "-frames 61 -pngframes 60 -out es3");
    other.join();
    ASSERT_EQ(run.m_ExitCode, 0);
    EXPECT_GE(Find(run.m_Lines, "IndirectDrawDemo: a ring of 24 points from a compute buffer (compute supported)"), 0);
    EXPECT_EQ(Find(run.m_Lines, "Can't do indirect Graphics.DrawProcedural"), -1);
    EXPECT_EQ(Find(run.m_Lines, "Graphics.DrawProceduralIndirect: "), -1);
    EXPECT_EQ(Find(run.m_Lines, "OpenGLES error"), -1);
    DecodedPNG png;
    ASSERT_TRUE(DecodePNGFile((m_Folder / "es3" / "frame_60.png").string(), png));
    for (int i = 0; i < kPoints; ++i)
    {
        // Each point covers the pixels around its centre.
        const double angle = 2.0 * 3.14159265358979323846 * i / kPoints;
        const int32_t x = static_cast<int32_t>((kRadius * std::cos(angle) + 1.0) * 0.5 * png.m_Width);
        const int32_t y = static_cast<int32_t>((kCentreY + kRadius * std::sin(angle) + 1.0) * 0.5 * png.m_Height);
        int covered = 0;
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                covered += magenta(png.At(x + dx, y + dy)) ? 1 : 0;
        EXPECT_EQ(covered, 9) << "point " << i << " at " << x << "," << y;
    }
    int inRing = 0, outside = 0;
    countMagenta(png, inRing, outside);
    EXPECT_GE(inRing, kPoints * 25);
    EXPECT_LE(inRing, kPoints * 49);
    EXPECT_EQ(outside, 0);

    ASSERT_EQ(gles2.m_ExitCode, 0);
    EXPECT_GE(Find(gles2.m_Lines, "OPENGL LOG: Creating OpenGL ES 2.0 graphics device"), 0);
    EXPECT_GE(Find(gles2.m_Lines, "IndirectDrawDemo: a ring of 24 points from a compute buffer (compute not supported)"),
              0);
    const int refused = Find(gles2.m_Lines, "Can't do indirect Graphics.DrawProcedural");
    EXPECT_GE(refused, 0);
    EXPECT_EQ(Find(gles2.m_Lines, "Can't do indirect Graphics.DrawProcedural", refused + 1), -1) << "logged once";
    EXPECT_EQ(Find(gles2.m_Lines, "OpenGLES error"), -1);
    ASSERT_TRUE(DecodePNGFile((m_Folder / "es2" / "frame_60.png").string(), png));
    countMagenta(png, inRing, outside);
    EXPECT_EQ(inRing + outside, 0);
}
} // namespace Nuvra::Testing
