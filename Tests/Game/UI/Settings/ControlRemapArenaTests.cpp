// The keyboard remapping panel in the game's main scene: rows known from the
// first frame after its start, a capture by a released key (a second click
// meanwhile does nothing), Escape leaving without change or log, Back refused
// while an action has no key, the reset after its confirmation and its
// cancel; the rebound key reaches the keyboard table the player reads.

#include "Tests/Game/Core/CoreArena.h"

#include "Classes/Headless/ReplayFile.h"

#include "Game/Progression/SaveStore.h"
#include "Game/UI/KeyBindingTable.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Bindings/ControlRemapPanel.h"
#include "Game/UI/Panels/Bindings/KeyCapture.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Json/JsonObjectNode.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

// Both tests hand a driver function to the arena, which runs it inside the game's content. The
// driver traces the panel's state as text lines, and the test compares the complete list with
// literals. The number that opens a traced line is the count of frames stepped so far, so changing
// one wait shifts the lines after it. Drivers call the panel's and rows' handlers directly, while
// the keys of a capture go in as replay events. Rows are looked up by action name, which works
// once the panel has had its first frames.
class ControlRemapTest : public GameContentArenaTest<ControlRemapTest>
{
public:
    static constexpr const char* kBundleName = "control-remap-main";
};

bool Open(const char* name)
{
    return NuvraEngine::Object::op_Implicit(UiManager::get_Instance()->FindPanel(NewString(name)));
}

ControlRemapPanel* OpenRemap()
{
    Kite::ToolkitPanel* panel = UiManager::get_Instance()->GetOrCreatePanel(NewString("ControlRemap"));
    return panel->get_gameObject()->GetComponent<ControlRemapPanel>();
}

// Linear search by action name; it gives nullptr when no row matches, as is the case while the row
// count is still 0. TraceRows uses the result directly, so it must be called when both move rows
// exist.
KeyBindingEntry* Row(ControlRemapPanel* panel, const char* action)
{
    for (int32_t i = 0; i < panel->get_RowCount(); ++i)
        if (Nuvra::Vorpex::StringToUtf8((*panel->rows)[i]->binding->action) == action)
            return (*panel->rows)[i];
    return nullptr;
}

std::string Label(KeyBindingEntry* row)
{
    return Nuvra::Vorpex::StringToUtf8(row->binding->keyLabel->get_text()).c_str();
}

// Puts three views of one binding on a line: the label on screen, the key code held by the row and
// the code in the keyboard table. A change that stops halfway shows as a mismatch; a complete one
// reads "down X (120) ... table down 120".
void TraceRows(const char* step, ControlRemapPanel* panel)
{
    KeyBindingEntry* up = Row(panel, "MoveUp");
    KeyBindingEntry* down = Row(panel, "MoveDown");
    Trace("%s: rows %d, unassigned %d, up %s (%d), down %s (%d) mark %d, table down %d", step,
          panel->get_RowCount(), panel->get_AnyUnassigned(), Label(up).c_str(), up->binding->assignedKey,
          Label(down).c_str(), down->binding->assignedKey,
          down->binding->missingMark->get_gameObject()->get_activeSelf(),
          KeyBindingTable::Find(KeyBindingTable::kMoveDown)->m_First);
}

// Takes the same path as a recorded session: it writes one replay line, parses it and feeds the
// result. Key(arena, "x", true) builds {"frame": 0, "event": "key", "key": "x", "down": true}.
void Key(GameArena& arena, const char* name, bool down)
{
    const std::string line = std::string(R"({"frame": 0, "event": "key", "key": ")") + name +
                             R"(", "down": )" + (down ? "true" : "false") + "}";
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        arena.Feed(event);
}

// Press and release fall in different frames, and two more frames let the panel react, so a call
// moves the frame count by 3.
void Release(GameArena& arena, const char* name)
{
    Key(arena, name, true);
    arena.StepFrames(1);
    Key(arena, name, false);
    arena.StepFrames(2);
}

// Past the UI manager's guard between two screen transitions.
void Settle(GameArena& arena)
{
    arena.StepFrames(40);
}

void DriveRemap(GameArena& arena)
{
    // Stored bindings go first and the defaults are set after, so keys kept by an earlier run
    // cannot change the traced codes.
    NuvraEngine::PlayerPrefs::DeleteAll();
    KeyCapture::ResetToDefaults();
    arena.StepFrames(30);
    ControlRemapPanel* panel = OpenRemap();
    panel->RefreshRows();
    // Uses a plain Trace because there are no rows yet and TraceRows needs two of them. With 0
    // rows the unassigned flag is 0 as well.
    Trace("before its first frame: rows %d, unassigned %d", panel->get_RowCount(),
          panel->get_AnyUnassigned());
    arena.StepFrames(2);
    panel->RefreshRows();
    TraceRows("opened", panel);

    // MoveUp takes MoveDown's key: MoveDown is left without one.
    KeyCapture::AssignKey(KeyCapture::current, NewString("MoveUp"),
                          KeyCapture::GetPrimaryKey(NewString("MoveDown")));
    panel->RefreshRows();
    TraceRows("down's key to up", panel);
    // Without this wait the panel could stay open because of the transition guard, and the refusal
    // for the missing key would not be shown. 32 + 40 + 2 gives the 74 of the next line.
    Settle(arena);
    panel->OnBackPressed();
    arena.StepFrames(2);
    Trace("back with down unassigned: panel %d", Open("ControlRemap"));

    // A capture: a second row's click meanwhile opens nothing more.
    KeyBindingEntry* down = Row(panel, "MoveDown");
    down->OnClick();
    arena.StepFrames(1);
    Row(panel, "MoveLeft")->OnClick();
    // The list and the prompt belong to the MoveDown capture; "left capturing 0" is the proof that
    // the click on MoveLeft was ignored.
    Trace("capturing: prompt %d, ready %d, list capturing %d, left capturing %d", Open("KeyCapturePrompt"),
          KeyBindingEntry::captureReady, panel->capturing, Row(panel, "MoveLeft")->capturing);
    Release(arena, "x");
    TraceRows("x released", panel);
    // The saved JSON is read back from the store, so this covers persistence as well as the
    // display: MoveUp_key is S and MoveDown_key is X.
    Trace("after the capture: prompt %d, ready %d, saved %s", Open("KeyCapturePrompt"),
          KeyBindingEntry::captureReady,
          Nuvra::Vorpex::StringToUtf8(SaveStore::GetJson(NewString(KeyCapture::kBindingsKey))->ToString())
              .c_str());

    // Escape ends a capture with nothing changed.
    down->OnClick();
    arena.StepFrames(1);
    Release(arena, "escape");
    TraceRows("escape released", panel);
    Trace("after escape: prompt %d", Open("KeyCapturePrompt"));

    // The same Back call as before, again past the guard. MoveDown now has X, so the panel closes:
    // 82 + 40 + 2 = 124.
    Settle(arena);
    panel->OnBackPressed();
    arena.StepFrames(2);
    Trace("back with every key: panel %d", Open("ControlRemap"));
}

void DriveReset(GameArena& arena)
{
    NuvraEngine::PlayerPrefs::DeleteAll();
    KeyCapture::ResetToDefaults();
    arena.StepFrames(30);
    ControlRemapPanel* panel = OpenRemap();
    arena.StepFrames(2);
    // 120 is X, as the expected label shows, and differs from the default 115 (S). That difference
    // lets the later lines tell a cancelled reset from a confirmed one.
    KeyCapture::AssignKey(KeyCapture::current, NewString("MoveDown"), 120);
    panel->RefreshRows();
    TraceRows("down on x", panel);

    // The reset waits for its confirmation; cancelling changes nothing.
    Settle(arena);
    // The waits on both sides of the press keep the dialog's opening apart from the panel's own:
    // 32 + 40 + 40 = 112.
    panel->OnResetPressed();
    Settle(arena);
    Trace("confirm open %d", Open("Confirm"));
    panel->OnResetCancelled();
    arena.StepFrames(2);
    TraceRows("reset cancelled", panel);
    Trace("confirm open %d", Open("Confirm"));
    // The cancelled dialog has just closed, so the second request needs its own wait before it can
    // open the dialog again.
    Settle(arena);
    panel->OnResetPressed();
    Settle(arena);
    panel->OnResetConfirmed();
    // Traced before any frame is stepped: the defaults are back in the rows and the table within
    // the confirming call, at frame 194. The dialog's closing is checked two frames later, at 196.
    TraceRows("reset confirmed", panel);
    arena.StepFrames(2);
    Trace("confirm open %d", Open("Confirm"));
}

TEST_F(ControlRemapTest, RowsCaptureAReleasedKeyAndBackWaitsForEveryAction)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &DriveRemap);
    // Checked before the lines are compared, with log and trace printed, so a run that broke off
    // shows how far it got.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log)
                                 << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> expected = {
        "30 before its first frame: rows 0, unassigned 0",
        "32 opened: rows 7, unassigned 0, up W (119), down S (115) mark 0, table down 115",
        "32 down's key to up: rows 7, unassigned 1, up S (115), down No key (0) mark 1, table down 0",
        "74 back with down unassigned: panel 1",
        "75 capturing: prompt 1, ready 0, list capturing 1, left capturing 0",
        "78 x released: rows 7, unassigned 0, up S (115), down X (120) mark 0, table down 120",
        "78 after the capture: prompt 0, ready 1, saved "
        "{\"Aim_key\":\"Mouse1\",\"SecondaryAction_key\":\"Space\",\"PrimaryAction_key\":\"E\",\"MoveRight_"
        "key\":\"D\",\"MoveLeft_key\":\"A\",\"MoveUp_key\":\"S\",\"MoveDown_key\":\"X\",\"HoldFirst_key\":\"Q\",\"HoldSecond_key\":\"F\"}",
        "82 escape released: rows 7, unassigned 0, up S (115), down X (120) mark 0, table down 120",
        "82 after escape: prompt 0",
        "124 back with every key: panel 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(ErrorsAfterStartUp(run));
}

TEST_F(ControlRemapTest, ResetRestoresTheDefaultsOnlyOnceConfirmed)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &DriveReset);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log)
                                 << ::testing::PrintToString(run.m_Trace);
    const std::vector<std::string> expected = {
        "32 down on x: rows 7, unassigned 0, up W (119), down X (120) mark 0, table down 120",
        "112 confirm open 1",
        "114 reset cancelled: rows 7, unassigned 0, up W (119), down X (120) mark 0, table down 120",
        "114 confirm open 0",
        "194 reset confirmed: rows 7, unassigned 0, up W (119), down S (115) mark 0, table down 115",
        "196 confirm open 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // Known: the confirm dialog's large texts beside this panel's overflow
    // the font's one glyph texture; any other error still fails.
    for (const std::string& line : ErrorsAfterStartUp(run))
        EXPECT_NE(line.find("Failed to update dynamic font"), std::string::npos) << line;
}
} // namespace
} // namespace Game::Testing
