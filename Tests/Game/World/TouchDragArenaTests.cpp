// The game's own main scene driven by its scripted touch-drag file on the
// arena's 2732 x 1536-unit screen: the movement stick appears under the
// finger, trails it and walks the player; the aiming stick turns the aim;
// both come home after their delay. A layout saved afterwards comes back
// in the next run of the application, sticks at the saved height, and the
// player program renders them there (the frame stays beside the test
// output). The rendering goes through Mesa.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Support/Game/GoldenList.h"
#include "Tests/Support/PngFileReading.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Game/World/TouchControls/TouchControlsConfig.h"
#include "Game/World/TouchControls/TouchLayout.h"

#include "Classes/Headless/ReplayFile.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Vector3;

constexpr const char* kDragFile = NUVRA_GAME_CONTENT "/Replays/TouchDrag.replay";
constexpr const char* kGoldenPath = NUVRA_GAME_TEST_SOURCE "/World/TouchDragArenaGolden.txt";
constexpr int kFrames = 130;

class TouchDragContentTest : public GameContentArenaTest<TouchDragContentTest>
{
public:
    static constexpr const char* kBundleName = "touch-drag-main";
};

// Renders through Mesa: the suite's name marks it for the render runs.
class TouchDragRender : public GameContentArenaTest<TouchDragRender>
{
public:
    static constexpr const char* kBundleName = "touch-drag-render";
};

std::string Stick(const char* name, OnScreenControl* stick)
{
    const Vector3 at = stick->get_transform()->get_localPosition();
    char text[96];
    std::snprintf(text, sizeof(text), "%s %d (%.0f, %.0f) %s", name, stick->get_State(), at.x, at.y,
                  stick->visual->get_activeSelf() ? "shown" : "hidden");
    return text;
}

std::string Sticks(InputController* input)
{
    return Stick("move", input->get_PrimaryTouchControls()) + ", " +
           Stick("aim", input->get_SecondaryTouchControls());
}

void DragAndSave(GameArena& arena)
{
    arena.StepFrames(1);
    InputController* input = InputController::get_Instance();
    TouchControlsConfig* config = TouchControlsConfig::get_Instance();
    // Whatever an earlier run left: the input layer's own layout.
    config->ResetLayout(false);
    Nuvra::ReplayFile drag;
    arena.Expect(Nuvra::LoadReplayFile(kDragFile, drag) && drag.m_Problems.empty(),
                 "the drag file reads cleanly");
    Trace("screen %.0f x %.0f units; %s", ScreenTimeUtil::get_ReferenceResolution().x,
          ScreenTimeUtil::get_ReferenceResolution().y, Sticks(input).c_str());
    size_t next = 0;
    const Vector3 start = EntityRegistry::get_Instance()->GetPlayer()->get_BodyTransform()->get_position();
    while (arena.GetFrame() < kFrames)
    {
        for (; next < drag.m_Events.size() && drag.m_Events[next].m_Frame <= arena.GetFrame(); ++next)
            if (drag.m_Events[next].m_Kind == Nuvra::ReplayEventKind::kTouch)
                arena.Feed(drag.m_Events[next]);
        arena.StepFrames(1);
        const Vector3 move = input->get_MoveDirection();
        const Vector3 aim = input->get_AimDirection();
        const Vector3 body = EntityRegistry::get_Instance()->GetPlayer()->get_BodyTransform()->get_position();
        Trace("%s; move (%.2f, %.2f) aim (%.2f, %.2f) player (%.2f, %.2f)", Sticks(input).c_str(), move.x,
              move.z, aim.x, aim.z, body.x - start.x, body.z - start.z);
    }
    // The options screen lowers both sticks and saves.
    TouchLayout* layout = config->get_CurrentLayout();
    layout->homeHeight = -200.0f;
    config->SaveLayout(layout);
    SaveStore::Save();
    Trace("saved height -200; %s", Sticks(input).c_str());
}

void Restart(GameArena& arena)
{
    arena.StepFrames(2);
    InputController* input = InputController::get_Instance();
    Trace("restarted: height %.0f; %s", TouchControlsConfig::get_Instance()->get_CurrentLayout()->homeHeight,
          Sticks(input).c_str());
}

TEST_F(TouchDragContentTest, TheScriptedDragWalksAndAimsThePlayerAndTheSavedHeightComesBackAfterARestart)
{
    const ArenaRun run = Run(&DragAndSave);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const ArenaRun restarted = Run(&Restart);
    ASSERT_EQ(restarted.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(restarted));
    std::vector<std::string> trace = run.m_Trace;
    trace.insert(trace.end(), restarted.m_Trace.begin(), restarted.m_Trace.end());
    ExpectGoldenList(
        kGoldenPath,
        "# The touch-drag arena's golden trace (\"<frame> <line>\"): per frame both sticks' state\n"
        "# (0 held, 1 released, 3 home), place and visibility, the input layer's movement and aim\n"
        "# and the player's way from its start; then the saved layout and the restarted run.\n"
        "# Written by NUVRA_UPDATE_GOLDEN=1; see TouchDragArenaTests.cpp.\n",
        trace);
}
// The square of one colour in a frame: its pixel count and centre, y up.
struct Square
{
    int m_Pixels = 0;
    double m_X = 0.0;
    double m_Y = 0.0;
};

Square FindSquare(const Nuvra::Testing::DecodedPNG& png, const int (&colour)[3])
{
    Square square;
    for (int y = 0; y < png.m_Height; ++y)
        for (int x = 0; x < png.m_Width; ++x)
        {
            const uint8_t* pixel = png.At(x, y);
            if (std::abs(pixel[0] - colour[0]) > 3 || std::abs(pixel[1] - colour[1]) > 3 ||
                std::abs(pixel[2] - colour[2]) > 3)
                continue;
            ++square.m_Pixels;
            square.m_X += x;
            square.m_Y += y;
        }
    if (square.m_Pixels > 0)
    {
        square.m_X /= square.m_Pixels;
        square.m_Y /= square.m_Pixels;
    }
    return square;
}

// A reference point's pixel on the 1334 x 750 frame, y up.
double PixelX(double x)
{
    return (x / (1334.0 * 1536.0 / 750.0) + 0.5) * 1334.0;
}
double PixelY(double y)
{
    return (y / 1536.0 + 0.5) * 750.0;
}

TEST_F(TouchDragRender, ThePlayerProgramDrawsBothSticksWhereTheDragAndTheSavedLayoutPutThem)
{
    namespace fs = std::filesystem;
    const std::string bundle = s_Bundle->GetPath();
    const std::string root = bundle + "/application";
    const std::string frames = std::string(NUVRA_GAME_TEST_ROOT) + "/touch-drag-frames";
    fs::remove_all(root);
    fs::remove_all(frames);
    std::error_code code;
    const fs::path program = NUVRA_GAME_PROGRAM;
    fs::remove(fs::path(bundle) / "nuvra-game", code);
    fs::create_hard_link(program, fs::path(bundle) / "nuvra-game", code);
    if (code)
        fs::copy_file(program, fs::path(bundle) / "nuvra-game", code);
    ASSERT_FALSE(code) << code.message();
    fs::copy_file(program.parent_path() / "startup-class-gaps.txt",
                  fs::path(bundle) / "startup-class-gaps.txt", fs::copy_options::overwrite_existing, code);
    ASSERT_FALSE(code) << code.message();

    // The arena saves its layout into the application folder the program
    // then starts from.
    const char* previousRoot = std::getenv("NUVRA_APPLICATION_ROOT");
    const std::string savedRoot = previousRoot != nullptr ? previousRoot : "";
    setenv("NUVRA_APPLICATION_ROOT", root.c_str(), 1);
    const ArenaRun saved = Run(&DragAndSave);
    ASSERT_EQ(saved.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(saved));
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    const std::string command = "'" + bundle + "/nuvra-game' -strict -frames 140 -pngframes 30 -out '" +
                                frames + "' -replay '" + kDragFile + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    // The process's own private root comes back, so later tests in this
    // process never write into the user's folder.
    if (previousRoot != nullptr)
        setenv("NUVRA_APPLICATION_ROOT", savedRoot.c_str(), 1);
    else
        unsetenv("NUVRA_APPLICATION_ROOT");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    const int movement[3] = {242, 217, 51};
    const int aiming[3] = {230, 77, 230};
    // Frame 30: the movement stick trails the finger where the arena's trace
    // has it after 31 steps (the program names a frame before its step);
    // the aiming stick rests at home, at the saved height.
    // The drag file's own frame 130: both at home at the saved height.
    struct Expected
    {
        const char* m_File;
        double m_MoveX, m_MoveY, m_AimX, m_AimY;
    };
    for (const Expected& expected : {Expected{"frame_30.png", -628, -396, 1142, -200},
                                     Expected{"frame_130.png", -1142, -200, 1142, -200}})
    {
        Nuvra::Testing::DecodedPNG png;
        ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frames + "/" + expected.m_File, png)) << expected.m_File;
        ASSERT_EQ(png.m_Width, 1334);
        ASSERT_EQ(png.m_Height, 750);
        const Square move = FindSquare(png, movement);
        const Square aim = FindSquare(png, aiming);
        // 180 units are 88 pixels a side.
        EXPECT_GT(move.m_Pixels, 7000) << expected.m_File;
        EXPECT_GT(aim.m_Pixels, 7000) << expected.m_File;
        EXPECT_NEAR(move.m_X, PixelX(expected.m_MoveX), 3.0) << expected.m_File;
        EXPECT_NEAR(move.m_Y, PixelY(expected.m_MoveY), 3.0) << expected.m_File;
        EXPECT_NEAR(aim.m_X, PixelX(expected.m_AimX), 3.0) << expected.m_File;
        EXPECT_NEAR(aim.m_Y, PixelY(expected.m_AimY), 3.0) << expected.m_File;
    }
}
} // namespace
} // namespace Game::Testing
