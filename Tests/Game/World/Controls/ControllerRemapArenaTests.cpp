// The controller remapping panel of the game's own prefab over a scripted
// pad: a listening row that times out, a press that takes another action's
// element (the two swap and the other row flashes for three seconds), a
// second click that cancels, clicks on other rows ignored, Back refused
// while an action is unbound, and a pad pulled out while a row listens.
// Rendered on Mesa: the panel with the flashing row, then the HUD in a
// running room with the gamepad hint under three stacked screen-log lines,
// each frame compared with its kept PNG.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/InputController.h"
#include "Game/Run/Room.h"
#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Hud/HudPromptSet.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Controls/ControllerRemapPanel.h"
#include "Kits/Joyline/JoylineDeviceSource.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitMaps.h"
#include "Kits/Joyline/KitPlayer.h"
#include "Kits/Kite/Controls/KiteToggle.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "Tests/Support/PngFileReading.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using Nuvra::Vorpex::NewString;

// Puts the remapping panel through clicks, presses and waits counted in frames, and records the
// state of its rows, maps and modal stack at each stage. OpenScreen builds the common starting
// state and fills the pad statics that Press uses, so each body calls it first. The bodies drive
// the panel and trace; the tests compare the trace after the run. A trace line starts with the
// number of frames stepped so far, so changing a StepFrames count shifts the numbers expected
// after it.
constexpr int32_t kDash = 5;
constexpr int32_t kDetails = 19;
// The scripted pad's template buttons: 5 the right shoulder, 9 X.
constexpr int32_t kButtonX = 9;

class ControllerRemapArenaTest : public GameContentArenaTest<ControllerRemapArenaTest>
{
public:
    static constexpr const char* kBundleName = "controller-remap";
};

class ControllerRemapRender : public GameContentArenaTest<ControllerRemapRender>
{
public:
    static constexpr const char* kBundleName = "controller-remap-render";
};

// The pointers OpenScreen looked up. RendersTheFlashingRow destroys the panel's object halfway and
// from then on uses ui alone.
struct Screen
{
    UiManager* ui = nullptr;
    ControllerRemapPanel* panel = nullptr;
    ControllerBindingRow* dash = nullptr;
    ControllerBindingRow* details = nullptr;
};

// Set by OpenScreen and used by Press; the pad's id stays the same until Rebinds disconnects it.
Nuvra::Joyline::ScriptedDeviceSource* s_Pads = nullptr;
uint64_t s_Pad = 0;

std::string Shown(ControllerBindingRow* row)
{
    return Utf8(row->elementLabel->get_text());
}

bool Flashing(ControllerBindingRow* row)
{
    return row->feedback->get_gameObject()->get_activeSelf();
}

// True unless some map of player 0 is disabled. A null or empty list also gives true, so "maps on
// 1" does not by itself show that a map exists.
bool MapsEnabled()
{
    System::ArrayOf<Joyline::ControllerMap*>* maps = Joyline::JoylineKit::GetPlayer(0)->get_maps()->get_maps();
    for (int32_t i = 0; maps != nullptr && i < maps->GetLength(); ++i)
        if (!(*maps)[i]->get_enabled())
            return false;
    return true;
}

// The modal count stands for the stack that listening takes away: 1 while "Modal Below" is on it,
// 0 while a row listens.
void TraceRows(const char* what, const Screen& screen)
{
    Trace("%s: dash '%s' listening %d, details '%s' flashing %d, maps on %d, modals %d", what,
          Shown(screen.dash).c_str(), screen.dash->get_Listening() ? 1 : 0, Shown(screen.details).c_str(),
          Flashing(screen.details) ? 1 : 0, MapsEnabled() ? 1 : 0, screen.ui->modalStack->GetCount());
}

Screen OpenScreen(GameArena& arena)
{
    // Starts without stored maps, so a "ControllerMapCount" key found later was written during
    // this run.
    NuvraEngine::PlayerPrefs::DeleteAll();
    s_Pads = StartGameKitWithScriptedPads();
    s_Pad = s_Pads->Connect("Pad", 6, 10);
    arena.StepFrames(1);
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    // The main scene's own UI manager opens the panel.
    Screen screen;
    screen.ui = UiManager::get_Instance();
    arena.Expect(screen.ui != nullptr, "the scene's UI manager");
    Kite::ToolkitPanel* made = screen.ui->CreatePanel(NewString(ControllerRemapPanel::kPanelName));
    arena.Expect(made != nullptr, "the controller remapping prefab loads");
    // A modal panel under the screen: listening takes the stack away and
    // must give it back.
    screen.ui->PushModal(GameObject::New(NewString("Modal Below")));
    // With the frame stepped after connecting the pad, this makes three, which is why the first
    // trace of Rebinds reads "3 open".
    arena.StepFrames(2);
    screen.panel = made->get_gameObject()->GetComponent<ControllerRemapPanel>();
    screen.dash = screen.panel->FindRowForAction(kDash);
    screen.details = screen.panel->FindRowForAction(kDetails);
    arena.Expect(screen.dash != nullptr && screen.details != nullptr, "the dash and details rows");
    return screen;
}

// Holds the button for three frames. The release gets no frame of its own here; it falls into the
// caller's next StepFrames.
void Press(GameArena& arena, int32_t button)
{
    s_Pads->SetButton(s_Pad, button, true);
    arena.StepFrames(3);
    s_Pads->SetButton(s_Pad, button, false);
}

void Rebinds(GameArena& arena)
{
    Screen screen = OpenScreen(arena);
    TraceRows("open", screen);

    // The row does not listen within OnClick's own frame count alone: the trace is taken one frame
    // later, at 4, when the maps are off and the modal stack is empty.
    screen.dash->OnClick();
    arena.StepFrames(1);
    TraceRows("listening", screen);
    // The dash row is still listening, so this click must not start a second listener.
    screen.details->OnClick();
    arena.StepFrames(1);
    Trace("a click on another row while one listens: details listening %d", screen.details->get_Listening() ? 1 : 0);
    // 300 frames are the five seconds of the time-out, at 60 frames a second. The row then shows
    // its old binding again, and the maps and the modal come back.
    arena.StepFrames(300);
    TraceRows("after five seconds", screen);

    screen.dash->OnClick();
    arena.StepFrames(2);
    Press(arena, kButtonX);
    // Frame 310 falls between the press and its result: the details row already flashes, but dash
    // still listens and the maps are still off. The swapped labels show only after the three
    // frames that follow.
    TraceRows("pressed X", screen);
    arena.StepFrames(3);
    TraceRows("after the transition wait", screen);
    Trace("saved %d", NuvraEngine::PlayerPrefs::HasKey(NewString("ControllerMapCount")) ? 1 : 0);
    // The flash lasts 180 frames and starts during the press, between frames 307 and 310. Frame
    // 483 is therefore still inside it and frame 493 past it; a start at 308, for example, ends at
    // 488.
    arena.StepFrames(170);
    Trace("flash at 2.9 s %d", Flashing(screen.details) ? 1 : 0);
    arena.StepFrames(10);
    Trace("flash at 3.1 s %d", Flashing(screen.details) ? 1 : 0);

    // The second click on the same row ends the listening without a new binding, so the labels
    // stay as the swap left them.
    screen.dash->OnClick();
    arena.StepFrames(1);
    screen.dash->OnClick();
    arena.StepFrames(1);
    TraceRows("clicked twice", screen);

    // The pad pulled out while a row listens: everything listening took
    // comes back and the row shows its binding.
    screen.dash->OnClick();
    arena.StepFrames(1);
    s_Pads->Disconnect(s_Pad);
    arena.StepFrames(2);
    TraceRows("pad pulled out", screen);

    // No pad, so every action is unbound: Back keeps the screen.
    arena.StepFrames(10);
    screen.panel->Back();
    arena.StepFrames(2);
    // The object test comes first, so that a destroyed panel gives 0 instead of being asked for
    // its game object.
    Trace("back while unbound: unbound %d, panel kept %d", screen.panel->get_AnyActionUnbound() ? 1 : 0,
          NuvraEngine::Object::op_Implicit(screen.panel) && screen.panel->get_gameObject()->get_activeInHierarchy() ? 1 : 0);
}
// Gives false both for a disabled binding and for an action without one, so a 0 in the trace does
// not tell the two apart.
bool Enabled(const char* actionName)
{
    Joyline::ActionElementMap* binding =
        Joyline::JoylineKit::GetPlayer(0)->get_maps()->GetFirstElementMapWithAction(2, 0, NewString(actionName), false);
    return binding != nullptr && binding->get_enabled();
}

// Switches the aim group off, swaps dash and details, then resets, so that one reset has both a
// disabled group and a moved binding to undo.
void GroupAndReset(GameArena& arena)
{
    Screen screen = OpenScreen(arena);
    ControllerBindingGroupToggle* group = screen.panel->groupToggles->GetCount() > 0 ? (*screen.panel->groupToggles)[0] : nullptr;
    arena.Expect(group != nullptr, "the aim group toggle");
    group->toggle->set_value(false);
    arena.StepFrames(1);
    // Dash is traced as the control: it lies outside the group and must stay enabled. The saved
    // key shows that the toggle alone stores the maps, before any rebinding.
    Trace("group off: aim %d, aim x %d, aim y %d, dash %d, saved %d", Enabled("Aim") ? 1 : 0,
          Enabled("AimHorizontal") ? 1 : 0, Enabled("AimVertical") ? 1 : 0, Enabled("Dash") ? 1 : 0,
          NuvraEngine::PlayerPrefs::HasKey(NewString("ControllerMapCount")) ? 1 : 0);

    screen.dash->OnClick();
    arena.StepFrames(2);
    Press(arena, kButtonX);
    arena.StepFrames(3);
    screen.panel->ResetBindings(true);
    arena.StepFrames(1);
    TraceRows("reset", screen);
    Trace("after reset: aim %d", Enabled("Aim") ? 1 : 0);
}
} // namespace

// The details row still flashes in the reset line: the swap happened only a few frames before
// frame 13, well inside the three seconds, and the reset does not cut the flash short.
TEST_F(ControllerRemapArenaTest, TheGroupToggleSwitchesItsThreeBindingsAndAResetBringsTheFirstMapsBack)
{
    const ArenaRun run = Run(&GroupAndReset);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "4 group off: aim 0, aim x 0, aim y 0, dash 1, saved 1",
        "13 reset: dash 'rightShoulder' listening 0, details 'buttonX' flashing 1, maps on 1, modals 1",
        "13 after reset: aim 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Covers the ways out of listening in one run: time-out, press, second click and lost pad. After
// each of them the trace must read listening 0, maps on 1 and modals 1.
TEST_F(ControllerRemapArenaTest, APressSwapsWithTheOtherActionAndEveryWayOutGivesTheInputBack)
{
    const ArenaRun run = Run(&Rebinds);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 open: dash 'rightShoulder' listening 0, details 'buttonX' flashing 0, maps on 1, modals 1",
        "4 listening: dash 'Press a button' listening 1, details 'buttonX' flashing 0, maps on 0, modals 0",
        "5 a click on another row while one listens: details listening 0",
        "305 after five seconds: dash 'rightShoulder' listening 0, details 'buttonX' flashing 0, maps on 1, modals 1",
        "310 pressed X: dash 'Press a button' listening 1, details 'buttonX' flashing 1, maps on 0, modals 0",
        "313 after the transition wait: dash 'buttonX' listening 0, details 'rightShoulder' flashing 1, maps on 1, modals 1",
        "313 saved 1",
        "483 flash at 2.9 s 1",
        "493 flash at 3.1 s 0",
        "495 clicked twice: dash 'buttonX' listening 0, details 'rightShoulder' flashing 0, maps on 1, modals 1",
        "498 pad pulled out: dash 'Unbound' listening 0, details 'Unbound' flashing 0, maps on 1, modals 1",
        "510 back while unbound: unbound 1, panel kept 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The lost pad must also be reported in the log; any line containing the text will do,
    // wherever it stands.
    bool logged = false;
    for (const std::string& line : run.m_Log)
        logged = logged || line.find("the joystick went away while listening") != std::string::npos;
    EXPECT_TRUE(logged) << ::testing::PrintToString(run.m_Log);
}

namespace
{
// File paths for the two captures. The test sets them before it starts the run, because the body
// reads them when it captures.
std::string s_FlashFrame;
std::string s_HudFrame;

void RendersTheFlashingRow(GameArena& arena)
{
    Screen screen = OpenScreen(arena);
    screen.dash->OnClick();
    arena.StepFrames(2);
    Press(arena, kButtonX);
    // Thirty frames are enough for the swap to finish, which takes about three, and far fewer than
    // the 180 of the flash, so the capture shows the new labels and the flashing row together.
    arena.StepFrames(30);
    arena.Expect(Flashing(screen.details) && Shown(screen.dash) == "buttonX", "the swap flashes the details row");
    arena.CaptureFrame(s_FlashFrame);
    TraceRows("captured", screen);

    // Back in a running room with the pad still in hand: the HUD's gamepad
    // hint, and three lines of the screen log stacked above one another.
    NuvraEngine::Object::Destroy(screen.panel->get_gameObject());
    Room* room = GameObject::New(NewString("Room"))->AddComponent<Room>();
    room->set_SequenceActive(true);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    arena.Expect(registry != nullptr, "the main scene's registry");
    // Leaving early skips the "hud" line, so the test's check for two trace lines fails as well.
    if (registry == nullptr)
        return;
    registry->set_CurrentRoom(room);
    Kite::ToolkitPanel* hud = screen.ui->GetOrCreatePanel(NewString("Hud"));
    screen.ui->ShowPanel(NewString("Hud"));
    HudPanel* hudPanel = hud != nullptr ? hud->get_gameObject()->GetComponentInChildren<HudPanel>(true) : nullptr;
    HudPromptSet* hints = hudPanel != nullptr ? hudPanel->promptSet : nullptr;
    arena.Expect(hints != nullptr, "the HUD's prompt set");
    ScreenLogList* log = ScreenLogList::get_Instance();
    arena.Expect(log != nullptr, "the main scene's screen log");
    if (hints == nullptr || log == nullptr)
        return;
    // A press in play: the pad is the device in use.
    Press(arena, kButtonX);
    // One frame passes after each entry, so the three lines enter the log one after another and
    // not all in the same frame.
    for (const char* line : {"Dash rebound", "Details rebound", "Maps saved"})
    {
        log->AddEntry(NewString(line));
        arena.StepFrames(1);
    }
    arena.StepFrames(10);
    arena.CaptureFrame(s_HudFrame);
    const auto shown = [](NuvraEngine::Behaviour* hint) { return hint->get_gameObject()->get_activeSelf() ? 1 : 0; };
    Trace("hud: gamepad hint %d, touch hints %d %d, log lines %d", shown(hints->promptBehaviourC),
          shown(hints->promptBehaviourA), shown(hints->promptBehaviourB), log->entries->GetCount());
}

// The share of pixels whose largest channel difference is over 24.
double DifferingShare(const Nuvra::Testing::DecodedPNG& a, const Nuvra::Testing::DecodedPNG& b)
{
    // Both images are read with the width and height of a, so the caller must have checked that
    // the sizes match.
    size_t differing = 0;
    for (int32_t y = 0; y < a.m_Height; ++y)
        for (int32_t x = 0; x < a.m_Width; ++x)
        {
            int largest = 0;
            // Only the first three channels count, and the largest difference decides. (200, 10,
            // 10) against (170, 10, 12) gives 30 and counts as one differing pixel; a difference
            // of exactly 24 does not.
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c])));
            differing += largest > 24;
        }
    return static_cast<double>(differing) / (static_cast<double>(a.m_Width) * a.m_Height);
}
} // namespace

TEST_F(ControllerRemapRender, TheFlashingRowAndThenTheGamepadHintUnderThreeLogLinesAreRendered)
{
    s_FlashFrame = (std::filesystem::current_path() / "ControllerRemapFlash.png").string();
    s_HudFrame = (std::filesystem::current_path() / "ControllerRemapHud.png").string();
    // Frames left by an earlier run are removed, so a capture that fails makes the decoding below
    // fail instead of comparing an old picture.
    std::filesystem::remove(s_FlashFrame);
    std::filesystem::remove(s_HudFrame);
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &RendersTheFlashingRow, 480, 270);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    // Matches only the middle of the line, leaving the frame number, the map state and the modal
    // count open.
    EXPECT_NE(run.m_Trace[0].find("dash 'buttonX' listening 0, details 'rightShoulder' flashing 1"), std::string::npos)
        << run.m_Trace[0];
    // Cuts the frame number off at the first space. Without a space, find gives npos, npos + 1
    // wraps to 0 and the whole line is compared.
    EXPECT_EQ(run.m_Trace[1].substr(run.m_Trace[1].find(' ') + 1),
              "hud: gamepad hint 1, touch hints 0 0, log lines 3")
        << ::testing::PrintToString(run.m_Log);
    // Each frame beside the test output against its kept copy (rewritten
    // with NUVRA_UPDATE_GOLDEN set); Mesa's rasterisation may move an edge
    // by a pixel between versions.
    for (const std::string& frame : {s_FlashFrame, s_HudFrame})
    {
        const std::string golden = std::string(NUVRA_GAME_TEST_SOURCE) + "/World/Controls/" +
                                   std::filesystem::path(frame).filename().string();
        // The copy is made before the decoding, so a run with the variable set compares each frame
        // with itself and passes.
        if (std::getenv("NUVRA_UPDATE_GOLDEN") != nullptr)
            std::filesystem::copy_file(frame, golden, std::filesystem::copy_options::overwrite_existing);
        Nuvra::Testing::DecodedPNG taken, kept;
        ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(frame, taken)) << frame;
        ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(golden, kept)) << golden;
        ASSERT_EQ(taken.m_Width, kept.m_Width);
        ASSERT_EQ(taken.m_Height, kept.m_Height);
        // At 480 by 270 there are 129600 pixels, so fewer than 1296 of them may differ.
        EXPECT_LT(DifferingShare(taken, kept), 0.01) << frame << " differs from " << golden;
    }
}
} // namespace Game::Testing
