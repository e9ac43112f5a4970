// The game's player program end to end, headless and strict, on a bundle
// folder of the test's own (the program, the start-up gap list and a Data
// folder written from the game's content): a clean run exits 0 and shows the
// game's clear colour; the walk replay moves the selected capsule around
// its square; a content error, or a start-up gap the list does not name,
// fails the run with exit code 3; a listed gap that no longer occurs
// is printed without failing it. It renders through Mesa.

#include "Game/Progression/Save/SaveFileCodec.h"
#include "Tests/Support/Game/GameArena.h"
#include "Tests/Support/Game/GoldenList.h"
#include "Tests/Support/PngFileReading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <iterator>
#include <optional>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Game::Testing
{
namespace
{
namespace fs = std::filesystem;

struct ProgramRun
{
    int m_ExitCode = -1;
    std::vector<std::string> m_Lines;
    bool Printed(const std::string& line) const
    {
        for (const std::string& printed : m_Lines)
            if (printed == line)
                return true;
        return false;
    }
};

// A shell command's output lines and exit code.
ProgramRun RunCommand(const std::string& command)
{
    ProgramRun result;
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr)
        return result;
    std::string line;
    for (int character = std::fgetc(output); character != EOF; character = std::fgetc(output))
    {
        if (character != '\n')
        {
            line += static_cast<char>(character);
            continue;
        }
        result.m_Lines.push_back(line);
        line.clear();
    }
    const int status = pclose(output);
    result.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

ProgramRun RunGame(const std::string& bundle, const std::string& arguments)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    return RunCommand("'" + bundle + "/nuvra-game' " + arguments + " 2>/dev/null");
}

// The strict run's own lines (its tallies and what it listed), for a
// failure's message.
std::string StrictLines(const ProgramRun& run)
{
    std::string lines;
    for (const std::string& line : run.m_Lines)
        if (line.rfind("Strict run: ", 0) == 0 && line.find("gap no longer logged") == std::string::npos)
            lines += line + "\n";
    return lines;
}

// RunGame with the program's application folder (preferences, documents,
// caches) at `root`. The folder and the display variables go on the command
// line, not into this process's environment, so runs can start side by side.
ProgramRun RunGameOnRoot(const std::string& bundle, const std::string& root, const std::string& arguments)
{
    return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER NUVRA_APPLICATION_ROOT='" + root + "' '" +
                      bundle + "/nuvra-game' " + arguments + " 2>/dev/null");
}

// How many game runs a test starts at once: as many as its PROCESSORS in
// Tests/Game/CMakeLists.txt.
constexpr int kSideBySideRuns = 4;

// Runs the jobs a few at a time, each on a thread of its own; a job's checks
// are EXPECTs, which GoogleTest takes from any thread.
void SideBySide(const std::vector<std::function<void()>>& jobs)
{
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t index = next++; index < jobs.size(); index = next++)
            jobs[index]();
    };
    std::vector<std::thread> workers;
    for (int worker = 0; worker < kSideBySideRuns; ++worker)
        workers.emplace_back(work);
    for (std::thread& worker : workers)
        worker.join();
}

// A bundle folder: the program (its own folder is the bundle), the gap list
// and a Data folder written from `content`.
bool MakeBundle(const std::string& bundle, const std::string& content)
{
    std::error_code code;
    fs::remove_all(bundle, code);
    fs::create_directories(bundle);
    const fs::path program = NUVRA_GAME_PROGRAM;
    fs::create_hard_link(program, fs::path(bundle) / "nuvra-game", code);
    if (code)
        fs::copy_file(program, fs::path(bundle) / "nuvra-game", code);
    if (code)
        return false;
    fs::copy_file(program.parent_path() / "startup-class-gaps.txt", fs::path(bundle) / "startup-class-gaps.txt", code);
    return !code && WriteArenaBundle(content, bundle);
}

std::string TestFolder(const char* name)
{
    return std::string(NUVRA_GAME_TEST_ROOT) + "/" + name + "-" + std::to_string(getpid());
}

class GameSmokeRender : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (const std::string& folder : m_Folders)
            fs::remove_all(folder);
    }
    std::string Folder(const char* name)
    {
        m_Folders.push_back(TestFolder(name));
        return m_Folders.back();
    }
    std::vector<std::string> m_Folders;
};

TEST_F(GameSmokeRender, StrictRunExitsZeroAndAFrameShowsTheGamesClearColour)
{
    const std::string bundle = Folder("game-smoke");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const std::string frames = bundle + "/frames";
    // With the game's replay of a focus loss and return, on a persistent
    // folder of its own: a first start, whatever other runs left behind.
    const ProgramRun run =
        RunGameOnRoot(bundle, Folder("game-smoke-root"),
                      "-strict -frames 300 -pngframes 1 -out '" + frames + "' -replay '" + NUVRA_GAME_CONTENT +
                          "/Replays/FocusChange.replay'");
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_TRUE(run.Printed("Running headless (no display)"));
    EXPECT_TRUE(run.Printed("Initialize engine version: 5.6.7f1"));
    EXPECT_TRUE(run.Printed("-> applicationWillResignActive()"));
    EXPECT_TRUE(run.Printed("-> applicationWillTerminate()"));
    EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted"));
    // A clean start warns of nothing either (the game's own content once
    // asked a child object to outlive the scene).
    EXPECT_TRUE(run.Printed("Strict run: 0 other warning entries")) << StrictLines(run);
    // The start-up went through the boot state to the title.
    EXPECT_TRUE(run.Printed("Flow state: Menu (kind 4)"));
    EXPECT_TRUE(run.Printed("Flow state: Title (kind 4)"));

    // The main scene's camera clears to the game's own colour around the
    // arena, corner to corner.
    Nuvra::Testing::DecodedPNG png;
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_1.png", png));
    // Landscape, as the player settings ask.
    EXPECT_GT(png.m_Width, png.m_Height);
    const uint8_t colour[3] = {92, 28, 46};
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{png.m_Width - 1, png.m_Height - 1},
                               std::pair{png.m_Width - 1, 0}})
    {
        const uint8_t* pixel = png.At(x, y);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(pixel[channel], colour[channel], 2) << x << "," << y << " channel " << channel;
    }
}

// Where the selected character's capsule is in a frame: the centre of its
// unlit colour's pixels (y counted from the bottom row up), and how many
// there are.
struct CapsuleSpot
{
    int m_Pixels = 0;
    double m_X = 0.0;
    double m_Y = 0.0;
};

CapsuleSpot FindColour(const Nuvra::Testing::DecodedPNG& png, const int (&colour)[3])
{
    CapsuleSpot spot;
    for (int y = 0; y < png.m_Height; ++y)
    {
        for (int x = 0; x < png.m_Width; ++x)
        {
            const uint8_t* pixel = png.At(x, y);
            bool match = true;
            for (int channel = 0; channel < 3; ++channel)
                match = match && std::abs(pixel[channel] - colour[channel]) <= 12;
            if (!match)
                continue;
            ++spot.m_Pixels;
            spot.m_X += x;
            spot.m_Y += y;
        }
    }
    if (spot.m_Pixels > 0)
    {
        spot.m_X /= spot.m_Pixels;
        spot.m_Y /= spot.m_Pixels;
    }
    return spot;
}

CapsuleSpot FindCapsule(const Nuvra::Testing::DecodedPNG& png)
{
    // Character 0's colour (0.2, 0.8, 0.7); the floor, walls and clear
    // colour are all far from it in green.
    return FindColour(png, {51, 204, 178});
}

// The arena floor's unlit colour (0.3, 0.36, 0.42).
CapsuleSpot FindFloor(const Nuvra::Testing::DecodedPNG& png)
{
    return FindColour(png, {77, 92, 107});
}

TEST_F(GameSmokeRender, TheWalkReplayWalksTheSelectedCapsuleAroundItsSquare)
{
    const std::string bundle = Folder("game-walk");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const std::string frames = bundle + "/frames";
    const ProgramRun run = RunGame(bundle, "-strict -frames 240 -pngframes 20,60,100,180 -out '" + frames +
                                               "' -replay '" + NUVRA_GAME_CONTENT + "/Replays/Walk.replay'");
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted"));

    std::vector<CapsuleSpot> spots;
    std::vector<CapsuleSpot> floors;
    for (const char* frame : {"20", "60", "100", "180"})
    {
        Nuvra::Testing::DecodedPNG png;
        ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_" + frame + ".png", png)) << frame;
        spots.push_back(FindCapsule(png));
        floors.push_back(FindFloor(png));
        // One capsule in view: the other three characters stay inactive.
        EXPECT_GT(spots.back().m_Pixels, 200) << frame;
        EXPECT_LT(spots.back().m_Pixels, 6000) << frame;
        // The camera rig follows it: it stays near the middle of the view,
        // off it only by the lean toward the pointer.
        EXPECT_NEAR(spots.back().m_X, png.m_Width / 2.0, 120.0) << frame;
        EXPECT_NEAR(spots.back().m_Y, png.m_Height / 2.0, 120.0) << frame;
    }
    // So the arena moves the other way: the floor goes down the screen while
    // it walks to the first corner, then the other way across to the
    // second, and after the way down and back it is where it started.
    EXPECT_LT(floors[1].m_Y, floors[0].m_Y - 40.0);
    EXPECT_NEAR(floors[1].m_X, floors[0].m_X, 40.0);
    EXPECT_LT(floors[2].m_X, floors[1].m_X - 60.0);
    EXPECT_NEAR(floors[2].m_Y, floors[1].m_Y, 40.0);
    EXPECT_NEAR(floors[3].m_X, floors[0].m_X, 40.0);
    EXPECT_NEAR(floors[3].m_Y, floors[0].m_Y, 40.0);
}

// The dash replay walks the capsule off the start with the left stick and
// presses the dash button: the character dashes to the aim cursor, which a
// pad keeps in the middle of the screen, so to the ground the game camera
// shows there, a little ahead of the capsule.
TEST_F(GameSmokeRender, TheDashReplayDashesTheCapsuleBackToTheCursor)
{
    const std::string bundle = Folder("game-dash");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const ProgramRun run =
        RunGame(bundle, "-strict -frames 120 -replay '" + std::string(NUVRA_GAME_CONTENT) + "/Replays/Dash.replay'");
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted"));
    EXPECT_TRUE(run.Printed("Player dash from (4.2, -4.2) to (4.6, -3.6)"));
}

// The fire-and-dash replay walks off the start, dashes to the cursor,
// then holds the aim button with the right stick pushed: each character
// chosen on the command line dashes and fires in the strict run. The aim
// stick once asked for a button name no kit action had, so no character
// ever fired under a pad.
struct CharacterRun
{
    int m_Index;
    const char* m_Name;
};

TEST_F(GameSmokeRender, EachCharacterChosenOnTheCommandLineDashesAndFiresWithoutErrorEntries)
{
    const std::string bundle = Folder("game-characters");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const CharacterRun characters[] = {
        {0, "volley"},
        {1, "overcharge"},
        {2, "companion"},
        {3, "leveling"},
    };
    // The four runs play side by side, each on an application folder of its own.
    std::vector<std::function<void()>> jobs;
    for (const CharacterRun& character : characters)
        jobs.push_back(
            [&bundle, character]
            {
                const std::string frames = bundle + "/frames-" + std::to_string(character.m_Index);
                const ProgramRun run =
                    RunGameOnRoot(bundle, bundle + "/root-" + std::to_string(character.m_Index),
                                  "-strict -frames 240 -character " + std::to_string(character.m_Index) +
                                      " -pngframes 150 -out '" + frames + "' -replay '" + NUVRA_GAME_CONTENT +
                                      "/Replays/FireDash.replay'");
                EXPECT_EQ(run.m_ExitCode, 0) << character.m_Name;
                EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted"))
                    << character.m_Name;
                EXPECT_TRUE(run.Printed("Start character: " + std::to_string(character.m_Index)))
                    << character.m_Name;
                EXPECT_TRUE(run.Printed("Player dash from (4.2, -4.2) to (4.6, -3.6)")) << character.m_Name;
                EXPECT_TRUE(run.Printed("Player character " + std::to_string(character.m_Index) + " fires"))
                    << character.m_Name;
                // Only the chosen character's body is in play: the first one's
                // colour shows only when it is the one chosen.
                Nuvra::Testing::DecodedPNG png;
                ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_150.png", png))
                    << character.m_Name;
                if (character.m_Index == 0)
                    EXPECT_GT(FindCapsule(png).m_Pixels, 200);
                else
                    EXPECT_EQ(FindCapsule(png).m_Pixels, 0) << character.m_Name;
            });
    SideBySide(jobs);
}

// The new-run replay presses Return on the title: the title's start button
// gives the volley character its loadout and starts a run, the loading
// state loads the run scene and the arrival puts the player on the arrival
// marker, so the camera, which follows the player, shows the floor shifted.
TEST_F(GameSmokeRender, TheNewRunReplayStartsARunFromTheTitleAndArrivesOnTheMarker)
{
    const std::string bundle = Folder("game-new-run");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const std::string frames = bundle + "/frames";
    const ProgramRun run = RunGame(bundle, "-strict -frames 220 -pngframes 10,200 -out '" + frames + "' -replay '" +
                                               NUVRA_GAME_CONTENT + "/Replays/NewRun.replay'");
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted"));
    // The flow's switches in the order they happened.
    std::vector<std::string> states;
    for (const std::string& line : run.m_Lines)
        if (line.rfind("Flow state: ", 0) == 0)
            states.push_back(line);
    const std::vector<std::string> expected = {"Flow state: Menu (kind 4)", "Flow state: Title (kind 4)",
                                               "Flow state: Character Screen (kind 4)", "Flow state: Loading (kind 3)",
                                               "Flow state: Floor (kind 1)"};
    EXPECT_EQ(states, expected);

    Nuvra::Testing::DecodedPNG title;
    Nuvra::Testing::DecodedPNG arrived;
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_10.png", title));
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_200.png", arrived));
    // The capsule stays in view, and the floor moved right: the player was put
    // on the marker without walking there.
    EXPECT_GT(FindCapsule(arrived).m_Pixels, 200);
    EXPECT_GT(FindFloor(arrived).m_X, FindFloor(title).m_X + 60.0);
}

// The tutorial replay starts from the title in game mode 1: the loading
// state brings the tutorial level, its start panel is confirmed, and the
// walk north crosses the step trigger of the portal the level holds closed,
// then the portal: one walk-out, after the first step opened, and the
// portal stays used while the player stands on it. The walk-out leads out
// of the level into the run's first floor, where the guided start runs.
TEST_F(GameSmokeRender, TheTutorialReplayWalksFromTheTitleIntoTheTutorialLevelAndOutThroughItsPortalIntoTheGuidedFloor)
{
    const std::string bundle = Folder("game-tutorial");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const ProgramRun run = RunGame(bundle, "-strict -gamemode 1 -frames 1200 -replay '" + std::string(NUVRA_GAME_CONTENT) +
                                               "/Replays/Tutorial.replay'");
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted"));
    std::vector<std::string> flow;
    for (const std::string& line : run.m_Lines)
        for (const char* prefix : {"Flow state: ", "Tutorial: start panel", "Tutorial: step opened", "Portal: ", "Guided: "})
            if (line.rfind(prefix, 0) == 0)
                flow.push_back(line);
    const std::vector<std::string> expected = {
        "Flow state: Menu (kind 4)",   "Flow state: Title (kind 4)", "Flow state: Character Screen (kind 4)",
        "Flow state: Loading (kind 3)", "Tutorial: start panel",     "Tutorial: start panel confirmed, game mode 1",
        "Tutorial: step opened 1",     "Portal: walk-out",           "Portal: walked out",
        // Out of the tutorial level into the guided first floor.
        "Flow state: Loading (kind 3)", "Flow state: Floor (kind 1)", "Guided: first floor",
        "Guided: start, game mode 1"};
    EXPECT_EQ(flow, expected);
}

// The character-select replay: Return on the title opens the main menu over
// the four cards, two Rights and Return open character 2's screen, Tab turns
// to its Character page, and Return on Start runs character 2.
TEST_F(GameSmokeRender, TheCharacterSelectReplayRunsTheChosenCharacterThroughTheMenus)
{
    const std::string bundle = Folder("game-character-select");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const std::string frames = bundle + "/frames";
    const ProgramRun run = RunGame(bundle, "-strict -frames 420 -pngframes 60,200,400 -out '" + frames + "' -replay '" +
                                               NUVRA_GAME_CONTENT + "/Replays/CharacterSelect.replay'");
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted"));
    std::vector<std::string> states;
    for (const std::string& line : run.m_Lines)
        if (line.rfind("Flow state: ", 0) == 0)
            states.push_back(line);
    const std::vector<std::string> expected = {"Flow state: Menu (kind 4)", "Flow state: Title (kind 4)",
                                               "Flow state: Character Screen (kind 4)", "Flow state: Loading (kind 3)",
                                               "Flow state: Floor (kind 1)"};
    EXPECT_EQ(states, expected);

    Nuvra::Testing::DecodedPNG menu;
    Nuvra::Testing::DecodedPNG screen;
    Nuvra::Testing::DecodedPNG arrived;
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_60.png", menu));
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_200.png", screen));
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_400.png", arrived));
    auto near = [](const uint8_t* pixel, int r, int g, int b) {
        return std::abs(pixel[0] - r) <= 6 && std::abs(pixel[1] - g) <= 6 && std::abs(pixel[2] - b) <= 6;
    };
    // The decoded rows run bottom first: probes are given from the top.
    auto at = [](const Nuvra::Testing::DecodedPNG& png, int x, int yFromTop) {
        return png.At(x, png.m_Height - 1 - yFromTop);
    };
    // The four cards in their characters' colours, left to right.
    EXPECT_TRUE(near(at(menu, 328, 380), 51, 204, 178));
    EXPECT_TRUE(near(at(menu, 554, 380), 242, 140, 38));
    EXPECT_TRUE(near(at(menu, 779, 380), 153, 102, 229));
    EXPECT_TRUE(near(at(menu, 1005, 380), 191, 229, 51));
    // The character screen: the stage focused on card 2 (its purple left of
    // the page), the Character tab's button disabled (grey), the Upgrades
    // tab's enabled (probed below their labels' glyphs).
    EXPECT_TRUE(near(at(screen, 406, 400), 153, 102, 229));
    EXPECT_TRUE(near(at(screen, 492, 236), 127, 127, 127));
    EXPECT_TRUE(near(at(screen, 300, 236), 56, 76, 114));
    // The run: the capsule in character 2's purple.
    int purple = 0;
    for (int y = 0; y < arrived.m_Height; ++y)
        for (int x = 0; x < arrived.m_Width; ++x)
        {
            const uint8_t* pixel = arrived.At(x, y);
            purple += pixel[2] > 170 && pixel[0] > 110 && pixel[1] < 140 && pixel[2] > pixel[0] ? 1 : 0;
        }
    EXPECT_GT(purple, 400);
    const fs::path output = fs::current_path() / "RenderOutput";
    fs::create_directories(output);
    std::error_code code;
    fs::copy_file(frames + "/frame_200.png",
                  output / "GameSmokeRender.TheCharacterSelectReplayRunsTheChosenCharacterThroughTheMenus.png",
                  fs::copy_options::overwrite_existing, code);
    EXPECT_FALSE(code) << code.message();
}

// A run quit mid-floor is offered again at the next start on the same
// folder: the snapshot once carried no player health, so the start took
// every suspended run for a dead one and deleted it before the title.
TEST_F(GameSmokeRender, ARunQuitMidFloorIsKeptAndOfferedAtTheNextStart)
{
    const std::string bundle = Folder("game-suspend");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const std::string root = Folder("game-suspend-root");
    const ProgramRun first = RunGameOnRoot(bundle, root, "-strict -seed 1234 -frames 700 -replay '" +
                                                             std::string(NUVRA_GAME_CONTENT) +
                                                             "/Replays/FloorMap.replay'");
    EXPECT_EQ(first.m_ExitCode, 0);
    EXPECT_TRUE(first.Printed("Flow state: Floor (kind 1)"));
    ASSERT_TRUE(fs::exists(root + "/Documents/run.snapshot"));

    // The second start offers the run in the continue-run dialog, and the
    // replay's Return on its Continue button goes on with it: the run's
    // scene and floor come back, and the tap past the loading screen deals
    // the suspended floor's cards again.
    const ProgramRun second = RunGameOnRoot(bundle, root, "-strict -frames 700 -replay '" +
                                                              std::string(NUVRA_GAME_CONTENT) + "/Replays/Resume.replay'");
    EXPECT_EQ(second.m_ExitCode, 0);
    EXPECT_TRUE(second.Printed("Strict run: 0 error or exception entries counted"));
    EXPECT_FALSE(second.Printed("Run snapshot deleted."));
    EXPECT_TRUE(second.Printed("Flow state: Menu (kind 4)"));
    EXPECT_TRUE(second.Printed("Resume offer: character 0, floor 1"));
    EXPECT_TRUE(second.Printed("Resume offer: the run goes on"));
    EXPECT_FALSE(second.Printed("Flow state: Title (kind 4)"));
    EXPECT_TRUE(second.Printed("Flow state: Floor (kind 1)"));
    EXPECT_TRUE(second.Printed("Room-card map: 10 cards dealt, 3 in the extra row"));
}

// A run of another character than the first, quit in the middle of the
// floor with its start room cleared, goes on at the next start: the
// snapshot's character was once left inactive, without a body, so the
// cursor and the arrival raised on it every frame of the continued run.
TEST_F(GameSmokeRender, AContinuedRunOfTheLevelingCharacterGoesOnFromItsMap)
{
    const std::string bundle = Folder("game-continue");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const std::string root = Folder("game-continue-root");
    const std::string replays = std::string(NUVRA_GAME_CONTENT) + "/Replays/";
    const ProgramRun first =
        RunGameOnRoot(bundle, root, "-strict -seed 1234 -character 3 -frames 1950 -replay '" + replays + "FullRun.replay'");
    EXPECT_EQ(first.m_ExitCode, 0);
    EXPECT_TRUE(first.Printed("Floor: back on the map from room 0, cleared 1"));
    ASSERT_TRUE(fs::exists(root + "/Documents/run.snapshot"));

    const ProgramRun second =
        RunGameOnRoot(bundle, root, "-strict -frames 900 -replay '" + replays + "ContinueRun.replay'");
    EXPECT_EQ(second.m_ExitCode, 0);
    EXPECT_TRUE(second.Printed("Strict run: 0 error or exception entries counted"));
    EXPECT_TRUE(second.Printed("Resume offer: character 3, floor 1"));
    EXPECT_TRUE(second.Printed("Flow state: Floor (kind 1)"));
    EXPECT_TRUE(second.Printed("Floor: entered room 1 (category 0, 1HallA), rooms visited 1"));
}

// The game-over replay: the second character's run ends on the first
// floor, the run's end opens the results, whose continue goes back to the
// title; frame 500 shows the results panel with its reward track of 13
// slots (none lit on a fresh profile) above Continue and Quit.
TEST_F(GameSmokeRender, TheGameOverReplayEndsOnTheResultsAndTheirTrackThenTheTitle)
{
    const std::string bundle = Folder("game-over");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const std::string frames = bundle + "/frames";
    const ProgramRun run = RunGame(bundle, "-strict -frames 600 -pngframes 500 -out '" + frames + "' -replay '" +
                                               NUVRA_GAME_CONTENT + "/Replays/GameOver.replay'");
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted"));
    std::vector<std::string> ending;
    for (const std::string& line : run.m_Lines)
        if (line.rfind("Run end: results", 0) == 0 || line.rfind("Run results: ", 0) == 0 ||
            (!ending.empty() && line.rfind("Flow state: ", 0) == 0))
            ending.push_back(line);
    const std::vector<std::string> expected = {"Run end: results panel opened", "Run results: 0 points, 0 rewards",
                                               "Run results: continue shown", "Run results: back to the menu",
                                               "Flow state: Title (kind 4)"};
    EXPECT_EQ(ending, expected);

    Nuvra::Testing::DecodedPNG results;
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_500.png", results));
    // The decoded rows run bottom up; these read from the top, in the
    // frame's 1334 by 750 layout.
    auto near = [&](int32_t x, int32_t y, int r, int g, int b) {
        const uint8_t* pixel =
            results.At(results.m_Width * x / 1334, results.m_Height - 1 - results.m_Height * y / 750);
        return std::abs(pixel[0] - r) <= 12 && std::abs(pixel[1] - g) <= 12 && std::abs(pixel[2] - b) <= 12;
    };
    // The track's row: the unlit slots' grey in runs on the panel's dark.
    int32_t slots = 0;
    bool inSlot = false;
    for (int32_t x = 0; x < 1334; ++x)
    {
        const bool slot = near(x, 404, 61, 66, 78);
        slots += slot && !inSlot ? 1 : 0;
        inSlot = slot;
    }
    EXPECT_EQ(slots, 13);
    // Continue's light face and Quit's red beside it.
    EXPECT_TRUE(near(460, 470, 212, 241, 241));
    EXPECT_TRUE(near(700, 470, 109, 50, 50));
}

// The options replay opens the options panel from the main menu's sound
// entry and steps the music down to 0 and back up a step; a second start
// on the same folder shows the step it kept.
TEST_F(GameSmokeRender, TheOptionsReplayKeepsTheMusicLevelForTheNextStart)
{
    const std::string bundle = Folder("game-options");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const std::string root = Folder("game-options-root");
    const std::string replay = "-strict -seed 1234 -frames 300 -replay '" + std::string(NUVRA_GAME_CONTENT) +
                               "/Replays/Options.replay'";
    const ProgramRun first = RunGameOnRoot(bundle, root, replay);
    EXPECT_EQ(first.m_ExitCode, 0);
    EXPECT_TRUE(first.Printed("Options loaded: music 1.00, effects 0.75, brightness 0.50, music muted 0"));
    const ProgramRun second = RunGameOnRoot(bundle, root, replay);
    EXPECT_EQ(second.m_ExitCode, 0);
    EXPECT_TRUE(second.Printed("Strict run: 0 error or exception entries counted"));
    EXPECT_TRUE(second.Printed("Options loaded: music 0.10, effects 0.75, brightness 0.50, music muted 0"));
}

// Escape in a run pauses it and opens the pause panel, Escape again resumes.
TEST_F(GameSmokeRender, EscapeInARunPausesAndResumes)
{
    const std::string bundle = Folder("game-pause");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const ProgramRun run = RunGame(bundle, "-strict -frames 300 -replay '" + std::string(NUVRA_GAME_CONTENT) +
                                               "/Replays/Pause.replay'");
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted"));
    std::vector<std::string> pauses;
    for (const std::string& line : run.m_Lines)
        if (line == "Game paused" || line == "Game resumed")
            pauses.push_back(line);
    EXPECT_EQ(pauses, (std::vector<std::string>{"Game paused", "Game resumed"}));
}

// A start character the game does not have is an error entry, and the
// first character plays on.
TEST_F(GameSmokeRender, AStartCharacterThatIsNoPlayableIndexIsAnErrorAndTheFirstPlays)
{
    const std::string bundle = Folder("game-bad-character");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    for (const char* text : {"7", "-1", "two", "1x"})
    {
        // A launch plays the intro first; the main scene starts at frame 57.
        const ProgramRun run = RunGame(bundle, std::string("-strict -frames 90 -character '") + text + "'");
        EXPECT_EQ(run.m_ExitCode, 3) << text;
        EXPECT_TRUE(run.Printed(std::string("Strict run: counted entry: Start character '") + text +
                                "' is no playable character index; character 0 plays"))
            << text;
    }
}

// The UI camera sits under the toolkit root, which scales itself to 1/768:
// clip planes in world units at an offset in the root's units left the title
// panel in front of the near plane, so its glyphs never showed.
TEST_F(GameSmokeRender, TheTitleLabelsGlyphsShowWhereTheRootPlacesThem)
{
    const std::string bundle = Folder("game-title");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const std::string frames = bundle + "/frames";
    // After the intro a launch plays first: the title is in from frame 57.
    const ProgramRun run = RunGame(bundle, "-strict -frames 60 -pngframes 59 -out '" + frames + "'");
    EXPECT_EQ(run.m_ExitCode, 0);

    Nuvra::Testing::DecodedPNG png;
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_59.png", png));
    // White glyphs, the only white in the frame, centred 300 of the root's
    // 768 half-height units above the middle.
    const CapsuleSpot glyphs = FindColour(png, {255, 255, 255});
    EXPECT_GT(glyphs.m_Pixels, 150);
    EXPECT_LT(glyphs.m_Pixels, 2000);
    EXPECT_NEAR(glyphs.m_X, png.m_Width / 2.0, 20.0);
    EXPECT_NEAR(glyphs.m_Y, png.m_Height / 2.0 * (1.0 + 300.0 / 768.0), 12.0);
}

TEST_F(GameSmokeRender, TheSecondRunOnOnePersistentFolderReadsTheSaveTheFirstWroteAtQuit)
{
    const std::string bundle = Folder("game-save");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const std::string root = Folder("game-save-root");
    // Each a launch: the intro, then the main scene from frame 57.
    const ProgramRun first = RunGameOnRoot(bundle, root, "-strict -frames 90");
    const bool written = fs::exists(root + "/Documents/progress.sav");
    const ProgramRun second = RunGameOnRoot(bundle, root, "-strict -frames 90");

    EXPECT_EQ(first.m_ExitCode, 0);
    EXPECT_TRUE(first.Printed("Save store: first start, data version 9"));
    EXPECT_TRUE(written);
    // Version 9 from the file: no migration, and strict counted no error.
    // Twelve entries: the version, the language, the progress tracker's
    // first-launch flag and date, the three leveled-upgrade counts the
    // start-up's reload of the statistics writes, and the five objective-
    // points statistics (one per character and the total) the achievement
    // manager's load sets.
    EXPECT_EQ(second.m_ExitCode, 0);
    EXPECT_TRUE(second.Printed("Save store: data version 9 read, 12 entries"));
    EXPECT_TRUE(second.Printed("Strict run: 0 error or exception entries counted")) << StrictLines(second);
}

// The built level with one script name changed after the data writer's own
// check: the program meets a script class it lacks.
void MisspellScript(const std::string& bundle)
{
    const std::string level = bundle + "/Data/level0";
    std::ifstream in(level, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const size_t at = bytes.find("ContentProbe");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 12, "ContentProbf");
    std::ofstream(level, std::ios::binary | std::ios::trunc) << bytes;
}

void AppendToGapList(const std::string& bundle, const std::string& line)
{
    std::ofstream(bundle + "/startup-class-gaps.txt", std::ios::app) << line << "\n";
}

// Drops the first listed gap line from the bundle's list; answers it.
std::string DropFirstGap(const std::string& bundle)
{
    std::ifstream in(bundle + "/startup-class-gaps.txt");
    std::vector<std::string> lines;
    std::string dropped;
    for (std::string line; std::getline(in, line);)
    {
        if (dropped.empty() && !line.empty() && line[0] != '#')
            dropped = line;
        else
            lines.push_back(line);
    }
    in.close();
    std::ofstream out(bundle + "/startup-class-gaps.txt", std::ios::trunc);
    for (const std::string& line : lines)
        out << line << "\n";
    return dropped;
}

TEST_F(GameSmokeRender, StrictRunCountsContentErrorsAndUnlistedGapsAndNamesGapsThatAreGone)
{
    // Content with a script component: the test content's arena holds the
    // game's first class.
    const std::string bundle = Folder("game-strict");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_TEST_CONTENT));
    const std::string pristine = Folder("game-strict-pristine");
    fs::copy(bundle, pristine, fs::copy_options::recursive);
    const auto reset = [&] {
        fs::remove_all(bundle);
        fs::copy(pristine, bundle, fs::copy_options::recursive);
    };

    const ProgramRun clean = RunGame(bundle, "-strict -frames 30");
    EXPECT_EQ(clean.m_ExitCode, 0);
    EXPECT_TRUE(clean.Printed("Strict run: 0 error or exception entries counted"));

    MisspellScript(bundle);
    const ProgramRun misspelt = RunGame(bundle, "-strict -frames 30");
    EXPECT_EQ(misspelt.m_ExitCode, 3);
    EXPECT_TRUE(misspelt.Printed("Strict run: counted entry: The referenced script on this Behaviour (Game Object "
                                 "'Probe') is missing!"));
    // Without -strict the engine runs on past the missing script.
    EXPECT_EQ(RunGame(bundle, "-frames 30").m_ExitCode, 0);

    reset();
    const std::string gone = "Unable to find type [NuvraEngine.dll]NuvraEngine.LongBuilt";
    AppendToGapList(bundle, gone);
    const ProgramRun listedGone = RunGame(bundle, "-strict -frames 30");
    EXPECT_EQ(listedGone.m_ExitCode, 0);
    EXPECT_TRUE(listedGone.Printed("Strict run: listed start-up gap no longer logged: " + gone));

    reset();
    const std::string unlisted = DropFirstGap(bundle);
    // Once every listed gap is built there is no real gap left to unlist.
    if (unlisted.empty())
        GTEST_SKIP() << "the start-up gap list is empty: an unlisted gap cannot be made from it";
    const ProgramRun unlistedRun = RunGame(bundle, "-strict -frames 30");
    EXPECT_EQ(unlistedRun.m_ExitCode, 3);
    EXPECT_TRUE(unlistedRun.Printed("Strict run: counted entry: " + unlisted));
}

// A prefab below a Resources folder reached only through a scene field (the
// arena's effect spawner names the pool cube), carrying a script component
// whose class no scene object uses: its script is stored with the prefab
// and must come along when the field's reference loads the prefab.
TEST_F(GameSmokeRender, APrefabReachedThroughASceneFieldKeepsItsScriptComponent)
{
    const std::string content = Folder("game-prefab-script-content");
    fs::copy(NUVRA_GAME_TEST_CONTENT, content, fs::copy_options::recursive);
    const std::string cubePath = content + "/Resources/Pool/Cube.json";
    std::ifstream in(cubePath);
    std::string cube((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string anchor = R"("id": "cubeTransform",)";
    const size_t at = cube.find(anchor);
    ASSERT_NE(at, std::string::npos);
    const size_t open = cube.rfind('{', at);
    cube.insert(open, R"({"id": "cubeMarker", "class": "ScriptBehaviour", "script": "Game.Collectible",
                          "fields": {"IsPooled": 1, "PoolIndex": 5}},
        )");
    std::ofstream(cubePath, std::ios::trunc) << cube;

    const std::string bundle = Folder("game-prefab-script");
    ASSERT_TRUE(MakeBundle(bundle, content));
    const ProgramRun run = RunGame(bundle, "-strict -frames 30");
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted"));
    for (const std::string& line : run.m_Lines)
        EXPECT_EQ(line.find("is missing!"), std::string::npos) << line;
}

// The control-remapping window over the running game: closed, its prompt
// sits in the screen's centre; F1 opens it, and its sections are drawn at
// the top left of the screen's inner nine tenths. Counted as dark text
// pixels in two boxes of the frames, within a tolerance; the open frame is
// left beside the test output.
int DarkPixels(const Nuvra::Testing::DecodedPNG& png, int left, int top, int right, int bottom)
{
    int dark = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            // The decoded rows run from the bottom up; the boxes are in
            // screen points from the top.
            const uint8_t* pixel = png.At(x, png.m_Height - 1 - y);
            dark += pixel[0] < 60 && pixel[1] < 60 && pixel[2] < 60;
        }
    return dark;
}

TEST_F(GameSmokeRender, TheRemappingWindowOpensOnF1OverTheGame)
{
    const std::string bundle = Folder("game-remap-window");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const std::string frames = bundle + "/frames";
    // The game's replay presses F1 at frame 20.
    const ProgramRun run = RunGame(bundle, "-strict -frames 40 -pngframes 10,30 -out '" + frames + "' -replay '" +
                                               NUVRA_GAME_CONTENT + "/Replays/Remap.replay'");
    ASSERT_EQ(run.m_ExitCode, 0);
    Nuvra::Testing::DecodedPNG closed;
    Nuvra::Testing::DecodedPNG open;
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_10.png", closed));
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_30.png", open));
    ASSERT_EQ(open.m_Width, 1334);
    ASSERT_EQ(open.m_Height, 750);
    // The prompt's box: 300 by 50 points in the centre. The players
    // section's title and toggle below the window's top left corner.
    const int promptClosed = DarkPixels(closed, 517, 350, 817, 400);
    const int playersClosed = DarkPixels(closed, 66, 50, 200, 92);
    const int playersOpen = DarkPixels(open, 66, 50, 200, 92);
    EXPECT_GT(promptClosed, 100);
    EXPECT_EQ(playersClosed, 0);
    EXPECT_GT(playersOpen, 100);
    // The clear colour stays where the window draws nothing.
    const uint8_t* corner = open.At(open.m_Width - 1, 0);
    EXPECT_NEAR(corner[0], 92, 2);
    EXPECT_NEAR(corner[1], 28, 2);
    EXPECT_NEAR(corner[2], 46, 2);
    const fs::path output = fs::current_path() / "RenderOutput";
    fs::create_directories(output);
    std::error_code code;
    fs::copy_file(frames + "/frame_30.png", output / "GameSmokeRender.TheRemappingWindowOpensOnF1OverTheGame.png",
                  fs::copy_options::overwrite_existing, code);
    EXPECT_FALSE(code) << code.message();
}

// The console replay: Left Shift + c turns the cheats on in the game's
// debug-build data, key 3 and I act, and F9 opens the resource panel, whose
// texts stand in the left part of the 1024 x 768 canvas.
TEST_F(GameSmokeRender, TheConsoleReplayUnlocksTheKeysAndOpensTheResourcePanel)
{
    const std::string bundle = Folder("game-console");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const std::string frames = bundle + "/frames";
    const ProgramRun run = RunGame(bundle, "-strict -frames 90 -pngframes 50,80 -out '" + frames + "' -replay '" +
                                               NUVRA_GAME_CONTENT + "/Replays/Console.replay'");
    ASSERT_EQ(run.m_ExitCode, 0);
    EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted"));
    EXPECT_TRUE(run.Printed("Debug time scale changed"));
    EXPECT_TRUE(run.Printed("Invulnerability changed"));
    Nuvra::Testing::DecodedPNG closed;
    Nuvra::Testing::DecodedPNG open;
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_50.png", closed));
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_80.png", open));
    ASSERT_EQ(open.m_Width, 1334);
    ASSERT_EQ(open.m_Height, 750);
    // The panel's hints and buttons: canvas (25, 380) to (300, 505) on a
    // 1334 x 750 screen.
    EXPECT_EQ(DarkPixels(closed, 32, 371, 391, 493), 0);
    EXPECT_GT(DarkPixels(open, 32, 371, 391, 493), 200);
}

// A seeded run: after the scene load the run enters its first floor, which
// logs its map one row to a line. One seed gives one map from the same
// saved progress (each run starts on a fresh application folder of its
// own, not the test process's, which earlier runs and arena tests write:
// what a finished run saved, the floors it completed, rightly shapes the
// next run's floors); another seed another.
std::vector<std::string> FloorMapOfSeededRun(const std::string& bundle, const std::string& root, const char* seed)
{
    const ProgramRun run = RunGameOnRoot(bundle, root,
                                         std::string("-strict -frames 220 -seed ") + seed + " -replay '" +
                                             NUVRA_GAME_CONTENT + "/Replays/NewRun.replay'");
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted"));
    EXPECT_TRUE(run.Printed("Flow state: Floor (kind 1)"));
    std::vector<std::string> map;
    for (const std::string& line : run.m_Lines)
        if (line.rfind("Floor map level 1 ", 0) == 0)
            map.push_back(line);
    return map;
}

TEST_F(GameSmokeRender, ASeededRunEntersItsFirstFloorAndLogsTheSameMapForTheSameSeed)
{
    std::vector<std::string> bundles;
    std::vector<std::string> roots;
    for (const char* name : {"game-seeded-floor-a", "game-seeded-floor-b", "game-seeded-floor-c"})
    {
        bundles.push_back(Folder(name));
        roots.push_back(Folder((std::string(name) + "-root").c_str()));
        ASSERT_TRUE(MakeBundle(bundles.back(), NUVRA_GAME_CONTENT));
    }
    const std::vector<std::string> first = FloorMapOfSeededRun(bundles[0], roots[0], "1234");
    const std::vector<std::string> second = FloorMapOfSeededRun(bundles[1], roots[1], "1234");
    const std::vector<std::string> other = FloorMapOfSeededRun(bundles[2], roots[2], "99");
    // The rows from the top: row 1 is the start room alone, at position 0.
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0].rfind("Floor map level 1 row 1: 0 C", 0), 0u) << first[0];
    EXPECT_EQ(first[1].rfind("Floor map level 1 row 2: 1 ", 0), 0u) << first[1];
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

// A tap past the floor's loading screen: the map panel's card map deals the
// floor, and the tap's shot after the floor's unused-asset collection
// clones the muzzle flash a script holds (that clone once crashed: the
// collection had unloaded the held prefab's components).
TEST_F(GameSmokeRender, ATapPastTheFloorsLoadingDealsItsCardsAndTheShotAfterTheUnloadFires)
{
    const std::string bundle = Folder("game-floor-map");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const ProgramRun run = RunGame(bundle, std::string("-strict -frames 700 -seed 1234 -replay '") +
                                               NUVRA_GAME_CONTENT + "/Replays/FloorMap.replay'");
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted"));
    EXPECT_TRUE(run.Printed("Player character 0 fires"));
    bool dealt = false;
    for (const std::string& line : run.m_Lines)
        dealt = dealt || (line.rfind("Room-card map: ", 0) == 0 && line.find(" cards dealt, 3 in the extra row") !=
                                                                      std::string::npos);
    EXPECT_TRUE(dealt);
}
// The showcase switches in the game's own frames: the walk's frame 60
// without effects, with the bloom and with the fog. The bloom only adds
// light (the clear colour around the arena stays, nothing gets darker, the
// bright walls and rail glow); the fog leaves the clear colour (it is the
// scene's fog colour) and darkens the walls towards it.
TEST_F(GameSmokeRender, TheShowcaseSwitchesShowTheBloomAndTheFogOnlyWhereTheyAct)
{
    const std::string bundle = Folder("game-effects");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    // The three runs play side by side, each on an application folder of its own.
    const std::array<const char*, 3> effects = {"-noeffects", "-effect BloomEffect",
                                                "-effect GlobalFogEffect"};
    std::vector<Nuvra::Testing::DecodedPNG> shots(effects.size());
    std::vector<std::function<void()>> jobs;
    for (size_t index = 0; index < effects.size(); ++index)
    {
        const std::string frames = bundle + "/frames-" + std::to_string(index);
        const std::string root = bundle + "/root-" + std::to_string(index);
        jobs.push_back(
            [&, index, frames, root]
            {
                const char* effect = effects[index];
                const ProgramRun run =
                    RunGameOnRoot(bundle, root,
                                  std::string("-strict -frames 62 -pngframes 60 ") + effect + " -out '" +
                                      frames + "' -replay '" + NUVRA_GAME_CONTENT + "/Replays/Walk.replay'");
                EXPECT_EQ(run.m_ExitCode, 0) << effect;
                EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted")) << effect;
                EXPECT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_60.png", shots[index])) << effect;
            });
    }
    SideBySide(jobs);
    const Nuvra::Testing::DecodedPNG& plain = shots[0];
    ASSERT_GT(plain.m_Width, 0);
    for (const Nuvra::Testing::DecodedPNG& shot : shots)
        ASSERT_TRUE(shot.m_Width == plain.m_Width && shot.m_Height == plain.m_Height);
    const auto brightness = [](const uint8_t* pixel) { return pixel[0] + pixel[1] + pixel[2]; };
    // The arena's walls in the plain frame, (0.62, 0.58, 0.5).
    const int wall[3] = {158, 148, 128};
    int glowing = 0, darkened = 0, walls = 0;
    long wallPlain = 0, wallFogged = 0;
    for (int y = 0; y < plain.m_Height; ++y)
    {
        for (int x = 0; x < plain.m_Width; ++x)
        {
            const int before = brightness(plain.At(x, y));
            const int bloomed = brightness(shots[1].At(x, y));
            glowing += bloomed > before + 24 ? 1 : 0;
            darkened += bloomed + 6 < before ? 1 : 0;
            bool isWall = true;
            for (int channel = 0; channel < 3; ++channel)
                isWall = isWall && std::abs(plain.At(x, y)[channel] - wall[channel]) <= 6;
            if (!isWall)
                continue;
            ++walls;
            wallPlain += before;
            wallFogged += brightness(shots[2].At(x, y));
        }
    }
    EXPECT_GT(glowing, 1000);
    EXPECT_EQ(darkened, 0);
    for (const Nuvra::Testing::DecodedPNG* shot : {&shots[1], &shots[2]})
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(shot->At(0, 0)[channel], plain.At(0, 0)[channel], 2);
    ASSERT_GT(walls, 1000);
    EXPECT_LT(wallFogged, wallPlain * 9 / 10);
}

// --- Lasting data under faults, black box -----------------------------------------------
// A folder made by a real run (the floor map: a save, a run snapshot, the
// preferences, the analytics files) with a marker entry of progress added
// to its save; then one fault each, two starts of the game, and the marker
// read back from the save's entries (or, where the save itself was the
// fault, from a copy kept beside it).

constexpr const char* kMarkerKey = "blackBoxProgress";
constexpr int32_t kMarkerValue = 4321;

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool ReadSave(const std::string& path, std::vector<SaveFileEntry>& entries)
{
    std::error_code code;
    if (!fs::is_regular_file(path, code))
        return false;
    const std::string bytes = ReadBytes(path);
    std::string error;
    return DecodeSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), entries, error);
}

void WriteSave(const std::string& path, const std::vector<SaveFileEntry>& entries)
{
    const std::vector<uint8_t> bytes = EncodeSaveFile(entries);
    WriteBytes(path, std::string(bytes.begin(), bytes.end()));
}

SaveFileEntry* FindEntry(std::vector<SaveFileEntry>& entries, const char* key)
{
    const std::u16string wanted(key, key + std::strlen(key));
    for (SaveFileEntry& entry : entries)
        if (entry.m_Key == wanted)
            return &entry;
    return nullptr;
}

bool HoldsMarker(const std::string& path)
{
    std::vector<SaveFileEntry> entries;
    const SaveFileEntry* marker = ReadSave(path, entries) ? FindEntry(entries, kMarkerKey) : nullptr;
    return marker != nullptr && marker->m_Kind == SaveValueKind::Int && marker->m_Int == kMarkerValue;
}

// Where the progress is after the starts: "save", "copy" (a kept copy of
// the save holds it), "damaged file kept" (a kept copy holds the damaged
// file's bytes unchanged, for a recovery by hand) or "lost".
std::string WhereIsTheMarker(const std::string& documents, const std::string& damaged = "")
{
    if (HoldsMarker(documents + "/progress.sav"))
        return "save";
    std::error_code code;
    bool damagedKept = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(documents, code))
    {
        if (entry.path().filename().string().rfind("progress-backup", 0) != 0)
            continue;
        if (HoldsMarker(entry.path().string()))
            return "copy";
        damagedKept = damagedKept || (!damaged.empty() && ReadBytes(entry.path().string()) == damaged);
    }
    return damagedKept ? "damaged file kept" : "lost";
}

// The save with its version entry changed (absent: removed) and, when a
// key is given, that text entry set.
void RewriteSave(const std::string& path, std::optional<int32_t> version, const char* key = nullptr,
                 const char* text = nullptr)
{
    std::vector<SaveFileEntry> entries;
    ASSERT_TRUE(ReadSave(path, entries));
    std::vector<SaveFileEntry> kept;
    for (SaveFileEntry& entry : entries)
    {
        if (entry.m_Key == u"dataVersion")
        {
            if (!version)
                continue;
            entry.m_Int = *version;
        }
        kept.push_back(entry);
    }
    if (key != nullptr)
    {
        SaveFileEntry entry;
        entry.m_Key.assign(key, key + std::strlen(key));
        entry.m_Kind = SaveValueKind::Text;
        entry.m_Text.assign(text, text + std::strlen(text));
        kept.push_back(entry);
    }
    WriteSave(path, kept);
}

void FlipByte(const std::string& path)
{
    std::string bytes = ReadBytes(path);
    ASSERT_FALSE(bytes.empty());
    bytes[bytes.size() / 2] ^= 0x20;
    WriteBytes(path, bytes);
}

struct FaultCase
{
    const char* m_Name;
    void (*m_Apply)(const std::string& root);
    // Where the marker must be after the two starts.
    const char* m_Progress;
    // A line one of the starts must print (null: none asked for).
    const char* m_Reported = nullptr;
};

std::string Documents(const std::string& root)
{
    return root + "/Documents";
}

// The bundle, and a real run's folder with the marker entry added to its
// save; false when the run left no save and no snapshot.
bool MakeFaultsFolders(const std::string& bundle, const std::string& valid)
{
    if (!MakeBundle(bundle, NUVRA_GAME_CONTENT))
        return false;
    fs::remove_all(valid);
    const ProgramRun made = RunGameOnRoot(bundle, valid, "-seed 1234 -frames 700 -replay '" +
                                                             std::string(NUVRA_GAME_CONTENT) + "/Replays/FloorMap.replay'");
    const std::string save = Documents(valid) + "/progress.sav";
    std::vector<SaveFileEntry> entries;
    if (made.m_ExitCode != 0 || !ReadSave(save, entries) || !fs::exists(Documents(valid) + "/run.snapshot"))
        return false;
    SaveFileEntry marker;
    marker.m_Key.assign(kMarkerKey, kMarkerKey + std::strlen(kMarkerKey));
    marker.m_Int = kMarkerValue;
    entries.push_back(marker);
    WriteSave(save, entries);
    return true;
}

// Under ctest the fault cases share one bundle and one real run's folder:
// a set-up entry makes them in this folder (named in the environment), the
// cases copy from it and a clean-up entry removes it. Unset, as in a run of
// the program by hand, each suite makes its own.
const char* SharedFaultsFolder()
{
    const char* folder = std::getenv("NUVRA_LASTING_DATA_FOLDER");
    return folder != nullptr && *folder != '\0' ? folder : nullptr;
}
constexpr const char* kSharedFaultsMade = "/made";

// The shared folder's set-up entry: the real run must leave a save and a
// snapshot for the faults to damage.
TEST(LastingDataFolderRender, ARealRunLeavesASaveAndASnapshotToDamage)
{
    const char* shared = SharedFaultsFolder();
    const std::string folder = shared != nullptr ? std::string(shared) : TestFolder("faults-folder");
    fs::remove_all(folder);
    ASSERT_TRUE(MakeFaultsFolders(folder + "/bundle", folder + "/valid"))
        << "the real run did not leave a save and a snapshot";
    if (shared != nullptr)
        std::ofstream(folder + kSharedFaultsMade) << "made\n";
    else
        fs::remove_all(folder);
}

class LastingDataFaultsRender : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (const char* shared = SharedFaultsFolder())
        {
            s_Owned = false;
            s_Bundle = std::string(shared) + "/bundle";
            s_Valid = std::string(shared) + "/valid";
            s_Made = fs::exists(std::string(shared) + kSharedFaultsMade);
            return;
        }
        s_Owned = true;
        s_Bundle = TestFolder("faults-bundle");
        s_Valid = TestFolder("faults-valid");
        s_Made = MakeFaultsFolders(s_Bundle, s_Valid);
    }
    static void TearDownTestSuite()
    {
        if (!s_Owned)
            return;
        fs::remove_all(s_Bundle);
        fs::remove_all(s_Valid);
    }
    void SetUp() override { ASSERT_TRUE(s_Made) << "the real run did not leave a save and a snapshot"; }

    // A fresh copy of the valid folder.
    static std::string CopyOfValid(const std::string& name)
    {
        const std::string root = TestFolder(name.c_str());
        fs::remove_all(root);
        fs::copy(s_Valid, root, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        return root;
    }

    // Two starts, a handful of frames each; the lines of both.
    static std::vector<std::string> TwoStarts(const std::string& root)
    {
        std::vector<std::string> lines;
        for (int start = 0; start < 2; ++start)
        {
            // A launch plays the intro first: the main scene reads and
            // writes the save from frame 57.
            const ProgramRun run = RunGameOnRoot(s_Bundle, root, "-frames 80");
            EXPECT_EQ(run.m_ExitCode, 0) << "start " << start;
            lines.insert(lines.end(), run.m_Lines.begin(), run.m_Lines.end());
        }
        return lines;
    }

    inline static std::string s_Bundle;
    inline static std::string s_Valid;
    inline static bool s_Made = false;
    inline static bool s_Owned = true;
};

bool PrintedPart(const std::vector<std::string>& lines, const char* part)
{
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

const FaultCase kFaultCases[] = {
    {"save cut short", [](const std::string& root) { fs::resize_file(Documents(root) + "/progress.sav", 40); },
     "damaged file kept", "The save file could not be read"},
    {"save byte flipped", [](const std::string& root) { FlipByte(Documents(root) + "/progress.sav"); },
     "damaged file kept", "Nothing is lost: a copy is kept as "},
    {"save empty", [](const std::string& root) { WriteBytes(Documents(root) + "/progress.sav", ""); }, "lost",
     "The save file could not be read"},
    {"save is a folder",
     [](const std::string& root) {
         fs::remove(Documents(root) + "/progress.sav");
         fs::create_directory(Documents(root) + "/progress.sav");
     },
     "lost", "Not a readable file"},
    {"save is a fifo",
     [](const std::string& root) {
         fs::remove(Documents(root) + "/progress.sav");
         ::mkfifo((Documents(root) + "/progress.sav").c_str(), 0600);
     },
     "lost", "Not a readable file"},
    {"older version 8", [](const std::string& root) { RewriteSave(Documents(root) + "/progress.sav", 8); }, "save",
     "Save store: migrating data version 8 to 9. Nothing is lost: a copy is kept as "},
    {"older version 5", [](const std::string& root) { RewriteSave(Documents(root) + "/progress.sav", 5); }, "copy",
     "Save store: migrating data version 5 to 9. Nothing is lost: a copy is kept as "},
    {"newer version", [](const std::string& root) { RewriteSave(Documents(root) + "/progress.sav", 12); }, "copy",
     "The saved data was written by a newer version of the game."},
    {"no version entry", [](const std::string& root) { RewriteSave(Documents(root) + "/progress.sav", std::nullopt); },
     "copy", "The save file holds no data version"},
    {"touch layout cut short",
     [](const std::string& root) { RewriteSave(Documents(root) + "/progress.sav", 9, "touchLayout", "{\"a\":"); },
     "save", "The saved document \"touchLayout\" could not be read; it is read as absent."},
    {"touch layout past a double",
     [](const std::string& root) {
         RewriteSave(Documents(root) + "/progress.sav", 9, "touchLayout", "{\"scale\":1e400}");
     },
     "save", "The saved document \"touchLayout\" could not be read; it is read as absent."},
    {"snapshot byte flipped", [](const std::string& root) { FlipByte(Documents(root) + "/run.snapshot"); }, "save",
     "The run snapshot could not be read"},
    {"snapshot is a folder",
     [](const std::string& root) {
         fs::remove(Documents(root) + "/run.snapshot");
         fs::create_directory(Documents(root) + "/run.snapshot");
     },
     "save", "The run snapshot could not be read"},
    {"preferences empty", [](const std::string& root) { WriteBytes(root + "/Preferences/UserDefaults", ""); }, "save",
     "is empty; nothing stored is read"},
    {"preferences oversized",
     [](const std::string& root) {
         WriteBytes(root + "/Preferences/UserDefaults", "string\tbig\t" + std::string(2 * 1024 * 1024, 'x'));
     },
     "save", "more than the 1048576 accepted"},
    {"vendor id oversized",
     [](const std::string& root) { WriteBytes(Documents(root) + "/analytics-vendor-id", std::string(4096, 'v')); },
     "save"},
    {"persistent folder is a plain file",
     [](const std::string& root) {
         fs::rename(Documents(root), root + "/Documents.kept");
         WriteBytes(Documents(root), "plain");
     },
     "lost", "cannot be made; nothing is saved or read this session"},
};

// One case of the fault table each: the fault made on a copy of the valid
// folder, two starts, and where the progress is then.
class LastingDataFaultRender : public LastingDataFaultsRender, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(LastingDataFaultRender, LosesNoProgressOverTwoStarts)
{
    const FaultCase& test = kFaultCases[GetParam()];
    std::string name = std::string("fault-") + test.m_Name;
    std::replace(name.begin(), name.end(), ' ', '-');
    const std::string root = CopyOfValid(name);
    test.m_Apply(root);
    std::error_code code;
    const std::string damaged =
        fs::is_regular_file(Documents(root) + "/progress.sav", code) ? ReadBytes(Documents(root) + "/progress.sav") : "";
    const std::vector<std::string> lines = TwoStarts(root);
    EXPECT_EQ(WhereIsTheMarker(Documents(root), damaged), test.m_Progress);
    if (test.m_Reported != nullptr)
    {
        EXPECT_TRUE(PrintedPart(lines, test.m_Reported)) << ::testing::PrintToString(lines);
    }
    // Nothing lasting lands at the file system's root.
    EXPECT_FALSE(fs::exists("/progress.sav"));
    EXPECT_FALSE(fs::exists("/run.snapshot"));
    EXPECT_FALSE(fs::exists("/analytics-archive.txt"));
    if (std::string(test.m_Name) == "persistent folder is a plain file")
    {
        EXPECT_TRUE(HoldsMarker(root + "/Documents.kept/progress.sav"));
    }
    if (std::string(test.m_Name) == "vendor id oversized")
    {
        EXPECT_EQ(fs::file_size(Documents(root) + "/analytics-vendor-id"), 36u);
    }
    fs::remove_all(root);
}

// "save cut short" is named SaveCutShort.
std::string FaultCaseName(const ::testing::TestParamInfo<size_t>& info)
{
    std::string name;
    bool upper = true;
    for (const char* at = kFaultCases[info.param].m_Name; *at != '\0'; ++at)
    {
        if (*at == ' ')
        {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*at))) : *at;
        upper = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Faults, LastingDataFaultRender, ::testing::Range<size_t>(0, std::size(kFaultCases)),
                         FaultCaseName);

// A full disk: the save cannot be replaced, and the one there stays whole.
// On a small file system of the test's own where mounting works here, else
// under a file-size limit that refuses the same writes.
TEST_F(LastingDataFaultsRender, AFullDiskKeepsThePreviousSaveWhole)
{
    const std::string root = CopyOfValid("fault-full-disk");
    const std::string documents = root + "/Documents";
    const std::string kept = root + "/Documents.files";
    fs::rename(documents, kept);
    fs::create_directory(documents);
    std::string prefix;
    const bool mounted = ::mount("none", documents.c_str(), "tmpfs", 0, "size=256k") == 0;
    if (mounted)
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(kept))
            fs::copy(entry.path(), documents / entry.path().filename(), fs::copy_options::recursive);
        // Fill what is left.
        std::ofstream filler(documents + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size()))
            ;
    }
    else
    {
        fs::remove(documents);
        fs::rename(kept, documents);
        // Writes past 1 KiB fail (EFBIG) as on a full disk, and do not kill.
        prefix = "trap '' XFSZ; ulimit -f 2; ";
    }
    std::printf("full disk: %s\n", mounted ? "a 256 KiB tmpfs the test mounted over the documents folder"
                                          : "simulated by a file-size limit (RLIMIT_FSIZE), mounting failed here");
    std::vector<std::string> lines;
    if (!prefix.empty())
    {
        const std::string command = prefix + "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER NUVRA_APPLICATION_ROOT='" +
                                    root + "' '" + s_Bundle + "/nuvra-game' -frames 80 >/dev/null 2>&1";
        for (int start = 0; start < 2; ++start)
            EXPECT_EQ(std::system(command.c_str()), 0);
    }
    else
    {
        lines = TwoStarts(root);
    }
    EXPECT_TRUE(HoldsMarker(documents + "/progress.sav")) << (mounted ? "on a full tmpfs" : "under a size limit");
    if (mounted)
    {
        EXPECT_TRUE(PrintedPart(lines, "The save file could not be written")) << ::testing::PrintToString(lines);
        ::umount(documents.c_str());
    }
    fs::remove_all(root);
}

// Two processes on one application root at once: each write is whole, so
// the save left behind reads and holds the progress.
TEST_F(LastingDataFaultsRender, TwoProcessesOnOneRootLeaveAWholeSave)
{
    const std::string root = CopyOfValid("fault-two-processes");
    const std::string game = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER NUVRA_APPLICATION_ROOT='" + root +
                             "' '" + s_Bundle + "/nuvra-game' -frames 40 >/dev/null 2>&1";
    EXPECT_EQ(std::system(("(" + game + ") & (" + game + "); wait").c_str()), 0);
    EXPECT_EQ(WhereIsTheMarker(root + "/Documents"), "save");
    for (const fs::directory_entry& entry : fs::directory_iterator(root + "/Documents"))
        EXPECT_EQ(entry.path().filename().string().find("progress.sav."), std::string::npos) << entry.path();
    fs::remove_all(root);
}
// The new-run replay on the game's content: the shipped settings point at a
// closed loopback port, so the client archives; the archive holds the
// reporter's design events of the start-up goals, the run start and the
// first floor, in order (the client's own timing events left out).
TEST_F(GameSmokeRender, TheNewRunReplayArchivesTheReportersDesignEventsInOrder)
{
    const std::string bundle = Folder("game-new-run-analytics");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const std::string root = bundle + "/root";
    fs::create_directories(root);
    const ProgramRun run = RunGameOnRoot(bundle, root, "-strict -seed 1234 -frames 1800 -replay '" + std::string(NUVRA_GAME_CONTENT) +
                                                           "/Replays/NewRun.replay'");
    EXPECT_EQ(run.m_ExitCode, 0) << StrictLines(run);
    std::ifstream archive(root + "/Documents/analytics-archive.txt");
    ASSERT_TRUE(archive.good());
    std::vector<std::string> ids;
    const std::string key = "\"event_id\":\"";
    for (std::string line; std::getline(archive, line);)
    {
        if (line.rfind("Design ", 0) != 0)
            continue;
        for (size_t at = line.find(key); at != std::string::npos; at = line.find(key, at + 1))
        {
            const size_t start = at + key.size();
            const std::string id = line.substr(start, line.find('"', start) - start);
            if (id.rfind("client:", 0) != 0)
                ids.push_back(id);
        }
    }
    ExpectGoldenList(NUVRA_GAME_TEST_SOURCE "/Smoke/NewRunAnalyticsGolden.txt",
                     "# The reporter's design-event ids of the new-run replay, as the archive holds them.\n", ids);
}

// --- The camera's effects in the walk's frames ---------------------------------

// The tonemapping's shoulder, as the shader computes it at exposure 1.
float Shoulder(float x)
{
    const float A = 0.15f, B = 0.5f, C = 0.1f, D = 0.2f, E = 0.02f, F = 0.3f;
    return ((x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F)) - E / F;
}

bool Same(const uint8_t* pixel, const uint8_t (&colour)[3])
{
    return pixel[0] == colour[0] && pixel[1] == colour[1] && pixel[2] == colour[2];
}

TEST_F(GameSmokeRender, WalkFramesThroughTonemappingGrainAndOcclusionDifferFromThePlainFrameAsTheirArithmeticSays)
{
    const std::string bundle = Folder("effect-walk");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const auto frame = [&](const char* name, const std::string& root, const std::string& switches)
    {
        const std::string frames = bundle + "/" + name;
        const ProgramRun run = RunGameOnRoot(bundle, root,
                                             "-strict -seed 1234 -frames 62 -pngframes 60 -out '" + frames +
                                                 "' -replay '" + NUVRA_GAME_CONTENT + "/Replays/Walk.replay' " +
                                                 switches);
        EXPECT_EQ(run.m_ExitCode, 0) << name;
        EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted")) << name << StrictLines(run);
        Nuvra::Testing::DecodedPNG png;
        EXPECT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_60.png", png)) << name;
        return png;
    };
    Nuvra::Testing::DecodedPNG plain, toned, grained, occluded;
    const std::string plainRoot = Folder("plain"), tonedRoot = Folder("tonemapping"), grainRoot = Folder("grain"),
                      occludedRoot = Folder("occlusion");
    SideBySide({[&] { plain = frame("plain", plainRoot, "-noeffects"); },
                [&] { toned = frame("tonemapping", tonedRoot, "-effect TonemappingEffect"); },
                [&] { grained = frame("grain", grainRoot, "-effect FilmGrainEffect"); },
                [&] { occluded = frame("occlusion", occludedRoot, "-effect AmbientOcclusionEffect"); }});
    ASSERT_GT(plain.m_Width, 0);
    for (const Nuvra::Testing::DecodedPNG* png : {&toned, &grained, &occluded})
        ASSERT_TRUE(png->m_Width == plain.m_Width && png->m_Height == plain.m_Height);

    // The orange rail is the frame's brightest colour: the shoulder pulls its
    // red down the way the CPU curve says, to within 2/255.
    const uint8_t rail[3] = {242, 140, 26};
    const uint8_t floor[3] = {76, 92, 107};
    int railPixels = 0, railOff = 0;
    int floorPixels = 0, floorGrained = 0;
    long long floorSum = 0, grainedSum = 0;
    int edgeFloor = 0, edgeDarkened = 0, openFloor = 0, openDarkened = 0;
    for (int y = 8; y < plain.m_Height - 8; y += 2)
        for (int x = 8; x < plain.m_Width - 8; x += 2)
        {
            const uint8_t* pixel = plain.At(x, y);
            if (Same(pixel, rail))
            {
                ++railPixels;
                for (int channel = 0; channel < 3; ++channel)
                {
                    const int expected = static_cast<int>(
                        std::lround(Shoulder(2.0f * pixel[channel] / 255.0f) / Shoulder(3.0f) * 255.0f));
                    railOff += std::abs(toned.At(x, y)[channel] - expected) > 2 ? 1 : 0;
                }
            }
            if (!Same(pixel, floor))
                continue;
            // The grain keeps the floor's mean and changes most of its pixels.
            ++floorPixels;
            const uint8_t* grain = grained.At(x, y);
            floorGrained += !Same(grain, floor) ? 1 : 0;
            floorSum += pixel[0] + pixel[1] + pixel[2];
            grainedSum += grain[0] + grain[1] + grain[2];
            // The occlusion darkens floor beside the walls and props, not
            // the open floor.
            bool edge = false;
            for (int dy = -6; dy <= 6; dy += 6)
                for (int dx = -6; dx <= 6; dx += 6)
                    edge = edge || !Same(plain.At(x + dx, y + dy), floor);
            const uint8_t* shaded = occluded.At(x, y);
            const bool darker = (pixel[0] + pixel[1] + pixel[2]) - (shaded[0] + shaded[1] + shaded[2]) > 24;
            (edge ? edgeFloor : openFloor) += 1;
            (edge ? edgeDarkened : openDarkened) += darker ? 1 : 0;
        }
    ASSERT_GT(railPixels, 100);
    EXPECT_EQ(railOff, 0) << "of " << railPixels << " rail pixels";
    ASSERT_GT(floorPixels, 1000);
    EXPECT_GT(floorGrained * 2, floorPixels) << floorGrained << " of " << floorPixels;
    EXPECT_NEAR(static_cast<double>(grainedSum) / floorPixels, static_cast<double>(floorSum) / floorPixels, 3.0);
    ASSERT_GT(edgeFloor, 100);
    EXPECT_GT(edgeDarkened * 5, edgeFloor) << edgeDarkened << " of " << edgeFloor << " floor pixels by an edge";
    EXPECT_LT(openDarkened * 50, openFloor) << openDarkened << " of " << openFloor << " open floor pixels";
}

// The walk's frame 60 with the showcase switches given, on a root of its
// own, copied beside the test binary as "ImageEffectWalk<name>.png".
Nuvra::Testing::DecodedPNG WalkEffectFrame(const std::string& bundle, const std::string& root, const std::string& name,
                                           const std::string& switches)
{
    const std::string frames = bundle + "/" + name;
    const ProgramRun run = RunGameOnRoot(bundle, root,
                                         "-strict -seed 1234 -frames 62 -pngframes 60 -out '" + frames +
                                             "' -replay '" + NUVRA_GAME_CONTENT + "/Replays/Walk.replay' " + switches);
    EXPECT_EQ(run.m_ExitCode, 0) << name;
    EXPECT_TRUE(run.Printed("Strict run: 0 error or exception entries counted")) << name << StrictLines(run);
    std::error_code ignored;
    std::filesystem::copy_file(frames + "/frame_60.png",
                               std::string(NUVRA_GAME_TEST_ROOT) + "/ImageEffectWalk" + name + ".png",
                               std::filesystem::copy_options::overwrite_existing, ignored);
    Nuvra::Testing::DecodedPNG png;
    EXPECT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/frame_60.png", png)) << name;
    return png;
}

// WalkEffectFrame for "Plain" (no effects) and each named effect alone,
// side by side; `folder` makes each run's root.
std::map<std::string, Nuvra::Testing::DecodedPNG> WalkEffectFrames(
    const std::string& bundle, const std::function<std::string(const char*)>& folder,
    const std::vector<const char*>& effects)
{
    std::vector<std::pair<std::string, std::string>> runs{{"Plain", "-noeffects"}};
    for (const char* effect : effects)
        runs.emplace_back(effect, std::string("-effect ") + effect);
    std::map<std::string, Nuvra::Testing::DecodedPNG> shown;
    std::vector<std::function<void()>> jobs;
    for (const auto& [name, switches] : runs)
    {
        // The roots and the map's entries are made here, before the threads.
        jobs.push_back([&bundle, root = folder(name.c_str()), &png = shown[name], &name = name, &switches = switches] {
            png = WalkEffectFrame(bundle, root, name, switches);
        });
    }
    SideBySide(jobs);
    return shown;
}

// Each of the camera's smaller effects alone on the walk's frame 60, kept
// beside the test binary as a contact sheet ("ImageEffectWalk<Class>.png"),
// with the probes the arithmetic gives: grey frames, a turned centre, dark
// corners.
TEST_F(GameSmokeRender, WalkFramesThroughEachSmallerEffectDifferFromThePlainFrameAndTheProbesFollowTheArithmetic)
{
    const std::string bundle = Folder("small-effect-walk");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    const std::vector<const char*> effects{"GrayscaleEffect",       "SepiaToneEffect",   "TwirlEffect",
                                           "VortexEffect",          "ColorAccumulationBlurEffect",
                                           "FourTapBlurEffect",     "FastBlurEffect",    "FastBloomEffect",
                                           "FisheyeEffect",         "SunShaftsEffect",   "ScreenOverlayEffect",
                                           "TiltShiftEffect",       "VignetteEffect"};
    std::map<std::string, Nuvra::Testing::DecodedPNG> shown =
        WalkEffectFrames(bundle, [&](const char* name) { return Folder(name); }, effects);
    const Nuvra::Testing::DecodedPNG& plain = shown["Plain"];
    ASSERT_GT(plain.m_Width, 0);
    const int width = plain.m_Width, height = plain.m_Height;
    const auto differing = [&](const Nuvra::Testing::DecodedPNG& png)
    {
        int count = 0;
        for (int y = 0; y < height; y += 5)
            for (int x = 0; x < width; x += 5)
                count += std::memcmp(plain.At(x, y), png.At(x, y), 3) != 0 ? 1 : 0;
        return count;
    };
    for (const char* name : effects)
    {
        const Nuvra::Testing::DecodedPNG& png = shown[name];
        ASSERT_TRUE(png.m_Width == width && png.m_Height == height) << name;
        // Every effect changes the frame somewhere (one sampled pixel in 25).
        EXPECT_GT(differing(png), 500) << name;
    }
    const Nuvra::Testing::DecodedPNG& grey = shown["GrayscaleEffect"];
    const Nuvra::Testing::DecodedPNG& sepia = shown["SepiaToneEffect"];
    const Nuvra::Testing::DecodedPNG& twirled = shown["TwirlEffect"];
    const Nuvra::Testing::DecodedPNG& vignetted = shown["VignetteEffect"];

    // The interface is drawn after the effects (the title, its card row, the
    // red and blue markers, the text): a pixel both colour effects leave as
    // the plain frame has it is the interface's, and no effect's probe
    // counts it, nor a moved pixel whose source lies under it (the effect
    // moved the scene, which the plain frame covers there).
    const auto interface = [&](int x, int y)
    {
        return std::memcmp(grey.At(x, y), plain.At(x, y), 3) == 0 &&
               std::memcmp(sepia.At(x, y), plain.At(x, y), 3) == 0;
    };

    // Grey: equal channels everywhere but the interface.
    int sampled = 0, equal = 0;
    for (int y = 0; y < height; y += 5)
        for (int x = 0; x < width; x += 5)
        {
            if (interface(x, y))
                continue;
            const uint8_t* pixel = grey.At(x, y);
            ++sampled;
            equal += pixel[0] == pixel[1] && pixel[1] == pixel[2] ? 1 : 0;
        }
    ASSERT_GT(sampled, 30000);
    EXPECT_GT(equal * 100, sampled * 99) << equal << " of " << sampled;

    // The twirl: inside its radius 0.3 a pixel shows the plain frame where
    // the rotation by up to 50 degrees about the centre takes it; outside it
    // the frame is untouched.
    const float angle = 50.0f * 0.017453292f;
    const float cosine = std::cos(angle), sine = std::sin(angle);
    int inside = 0, insideMatched = 0, outside = 0, outsideMatched = 0;
    for (int y = 10; y < height - 10; y += 7)
        for (int x = 10; x < width - 10; x += 7)
        {
            const float u = (x + 0.5f) / width - 0.5f;
            // The decoded rows run bottom up, as the frame's v does.
            const float v = (y + 0.5f) / height - 0.5f;
            const float reach = std::min(1.0f, std::hypot(u / 0.3f, v / 0.3f));
            const uint8_t* got = twirled.At(x, y);
            if (reach >= 1.0f)
            {
                ++outside;
                outsideMatched += std::memcmp(got, plain.At(x, y), 3) == 0 ? 1 : 0;
                continue;
            }
            const float turnedU = u * cosine - v * sine, turnedV = u * sine + v * cosine;
            const float sourceU = u * reach + turnedU * (1.0f - reach) + 0.5f;
            const float sourceV = v * reach + turnedV * (1.0f - reach) + 0.5f;
            const int sx = std::clamp(static_cast<int>(sourceU * width), 0, width - 1);
            const int sy = std::clamp(static_cast<int>(sourceV * height), 0, height - 1);
            if (interface(x, y) || interface(sx, sy))
                continue;
            const uint8_t* expected = plain.At(sx, sy);
            bool close = true;
            for (int channel = 0; channel < 3; ++channel)
                close = close && std::abs(got[channel] - expected[channel]) <= 8;
            ++inside;
            insideMatched += close ? 1 : 0;
        }
    ASSERT_GT(inside, 1000);
    EXPECT_GT(insideMatched * 100, inside * 95) << insideMatched << " of " << inside;
    EXPECT_GT(outsideMatched * 100, outside * 99) << outsideMatched << " of " << outside;

    // The vignette: the corners lose most of their light (1 - 2 x 0.375 at
    // the very corner), the middle keeps it.
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{width - 5, 4}, std::pair{4, height - 5},
                               std::pair{width - 5, height - 5}})
    {
        const uint8_t* before = plain.At(x, y);
        const uint8_t* after = vignetted.At(x, y);
        EXPECT_LT(after[0] + after[1] + after[2], (before[0] + before[1] + before[2]) / 2) << x << "," << y;
    }
    const uint8_t* middle = vignetted.At(width / 2, height / 2 - 100);
    const uint8_t* plainMiddle = plain.At(width / 2, height / 2 - 100);
    EXPECT_NEAR(middle[0] + middle[1] + middle[2], plainMiddle[0] + plainMiddle[1] + plainMiddle[2], 12);
}
// The colour corrections, the crease and edge effects, the antialiasing and
// the older bloom alone on the walk's frame 60, beside the test binary as
// "ImageEffectWalk<Class>.png": the sepia ramp maps every channel as its
// texels say, the identity lookup keeps the frame, the edges outline the
// boxes in black, the antialiasing blends the capsule's silhouette.
TEST_F(GameSmokeRender, WalkFramesThroughTheColourEdgeAndSmoothingEffectsFollowTheirArithmetic)
{
    const std::string bundle = Folder("colour-edge-walk");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    std::map<std::string, Nuvra::Testing::DecodedPNG> shown =
        WalkEffectFrames(bundle, [&](const char* name) { return Folder(name); },
                         {"CurvesColorCorrection", "LookupColorCorrection", "RampColorCorrection",
                          "CreaseShadingEffect", "EdgeDetectEffect", "AntialiasingEffect", "BloomAndFlaresEffect"});
    const Nuvra::Testing::DecodedPNG& plain = shown["Plain"];
    ASSERT_GT(plain.m_Width, 0);
    const int width = plain.m_Width, height = plain.m_Height;
    const auto differing = [&](const Nuvra::Testing::DecodedPNG& png, int tolerance)
    {
        int count = 0;
        for (int y = 0; y < height; y += 2)
            for (int x = 0; x < width; x += 2)
                for (int channel = 0; channel < 3; ++channel)
                    if (std::abs(plain.At(x, y)[channel] - png.At(x, y)[channel]) > tolerance)
                    {
                        ++count;
                        break;
                    }
        return count;
    };
    for (const char* name : {"CurvesColorCorrection", "LookupColorCorrection", "RampColorCorrection",
                             "CreaseShadingEffect", "EdgeDetectEffect", "AntialiasingEffect", "BloomAndFlaresEffect"})
        ASSERT_TRUE(shown[name].m_Width == width && shown[name].m_Height == height) << name;
    // Every effect but the identity lookup changes the frame somewhere.
    for (const char* name : {"CurvesColorCorrection", "RampColorCorrection", "CreaseShadingEffect",
                             "EdgeDetectEffect", "AntialiasingEffect", "BloomAndFlaresEffect"})
        EXPECT_GT(differing(shown[name], 2), 100) << name;
    EXPECT_EQ(differing(shown["LookupColorCorrection"], 2), 0);

    // The ramp: each channel as the sepia ramp's texel of its byte (red
    // lifted to 0.1 + 0.9 x, green 0.04 + 0.8 x, blue 0.55 x); the interface
    // drawn after the effects keeps its colours.
    const auto ramp = [](int value, int channel)
    {
        const float x = value / 255.0f;
        const float mapped = channel == 0 ? 0.1f + 0.9f * x : channel == 1 ? 0.04f + 0.8f * x : 0.55f * x;
        return static_cast<int>(std::lround(mapped * 255.0f));
    };
    int sampled = 0, ramped = 0;
    for (int y = 0; y < height; y += 3)
        for (int x = 0; x < width; x += 3)
        {
            bool close = true;
            for (int channel = 0; channel < 3; ++channel)
                close = close && std::abs(shown["RampColorCorrection"].At(x, y)[channel] -
                                          ramp(plain.At(x, y)[channel], channel)) <= 2;
            ++sampled;
            ramped += close ? 1 : 0;
        }
    EXPECT_GT(ramped * 100, sampled * 98) << ramped << " of " << sampled;

    // The edges: black outlines where the plain frame is not dark, and the
    // rest of the frame as it was.
    int outlined = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* edge = shown["EdgeDetectEffect"].At(x, y);
            const uint8_t* before = plain.At(x, y);
            outlined += edge[0] + edge[1] + edge[2] < 30 && before[0] + before[1] + before[2] > 120 ? 1 : 0;
        }
    EXPECT_GT(outlined, 2000);
    EXPECT_LT(differing(shown["EdgeDetectEffect"], 2), width * height / 4 / 10);

    // The antialiasing: around the capsule more pixels lie between its
    // colour and the floor's, and nothing changes far from any edge.
    const CapsuleSpot capsule = FindCapsule(plain);
    ASSERT_GT(capsule.m_Pixels, 100);
    const auto blended = [&](const Nuvra::Testing::DecodedPNG& png)
    {
        int count = 0;
        for (int y = static_cast<int>(capsule.m_Y) - 40; y < static_cast<int>(capsule.m_Y) + 40; ++y)
            for (int x = static_cast<int>(capsule.m_X) - 40; x < static_cast<int>(capsule.m_X) + 40; ++x)
            {
                const uint8_t* pixel = png.At(x, y);
                // Between the floor (77, 92, 107) and the capsule (51, 204, 178) in green.
                count += pixel[1] > 100 && pixel[1] < 196 && pixel[2] > 110 && pixel[2] < 172 ? 1 : 0;
            }
        return count;
    };
    EXPECT_GT(blended(shown["AntialiasingEffect"]), blended(plain) + 20)
        << blended(shown["AntialiasingEffect"]) << " against " << blended(plain);
    EXPECT_LT(differing(shown["AntialiasingEffect"], 2), width * height / 4 / 20);
}

// The two depths of field on the walk, focused at the camera's distance to
// the player: the capsule and the floor around it keep their pixels, the far
// walls' edges against the background blur.
TEST_F(GameSmokeRender, WalkFramesThroughTheDepthsOfFieldKeepThePlayerSharpAndBlurTheFarEdges)
{
    const std::string bundle = Folder("depth-of-field-walk");
    ASSERT_TRUE(MakeBundle(bundle, NUVRA_GAME_CONTENT));
    std::map<std::string, Nuvra::Testing::DecodedPNG> shown = WalkEffectFrames(
        bundle, [&](const char* name) { return Folder(name); }, {"LensDepthOfField", "LegacyDepthOfField"});
    const Nuvra::Testing::DecodedPNG& plain = shown["Plain"];
    ASSERT_GT(plain.m_Width, 0);
    const int width = plain.m_Width, height = plain.m_Height;
    // Pixels beyond 8/255 in a box given in shares of the frame (y from the bottom).
    const auto changed = [&](const Nuvra::Testing::DecodedPNG& png, float x0, float y0, float x1, float y1)
    {
        int count = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x)
                for (int channel = 0; channel < 3; ++channel)
                    if (std::abs(plain.At(x, y)[channel] - png.At(x, y)[channel]) > 8)
                    {
                        ++count;
                        break;
                    }
        return count;
    };
    for (const char* name : {"LensDepthOfField", "LegacyDepthOfField"})
    {
        const Nuvra::Testing::DecodedPNG& blurred = shown[name];
        ASSERT_TRUE(blurred.m_Width == width && blurred.m_Height == height) << name;
        EXPECT_EQ(changed(blurred, 0.44f, 0.37f, 0.48f, 0.47f), 0) << name << ": the player";
        EXPECT_EQ(changed(blurred, 0.52f, 0.13f, 0.67f, 0.33f), 0) << name << ": the floor beside the player";
        EXPECT_GT(changed(blurred, 0.0f, 0.0f, 1.0f, 1.0f), 1000) << name << ": the far edges";
    }
}
} // namespace
} // namespace Game::Testing
