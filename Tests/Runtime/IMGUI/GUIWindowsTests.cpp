// GUI windows in the OnGUI pass: a probe declares the windows in its OnGUI,
// and window functions are managed callbacks run through the managed GUI's
// window call, which begins each window's layout with its size. Covered:
// ordering and focus by presses, windows dropped when not declared,
// dragging, keys, the colours inside window functions, refused calls,
// throwing window functions and windows closed while the window pass runs.

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/GCHandle.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <map>

namespace Nuvra::IMGUITests
{
namespace
{
std::string Number(float value) { return std::to_string(static_cast<int>(value)); }

} // namespace

namespace
{
constexpr int32_t kDeclarer = 1; // the probe that declares the windows

class GUIWindowsTest : public GUIPassTest
{
protected:
    struct Declaration
    {
        int32_t m_ID;
        Rectf m_Rect;
    };

    void SetUp() override
    {
        GUIPassTest::SetUp();
        WindowActions().clear();
        RegisterWindowClasses();
        // The engine's own windows in place of the pass tests' recorder.
        SetGUIWindows(&GetGUIWindowManager());
        AddProbe(kDeclarer);
        SetProbeAction(kDeclarer, [this](GUIState& state, GUIProbe&) { DeclareAll(state); });
    }

    void TearDown() override
    {
        GUIPassTest::TearDown();
        WindowActions().clear();
    }

    void DeclareAll(GUIState& state)
    {
        if (m_BeforeDeclaring)
            m_BeforeDeclaring(state);
        for (const Declaration& declared : m_Declared)
        {
            const Rectf shown = Declare(state, declared.m_ID, declared.m_Rect);
            if (m_RecordRects)
                ScriptingTests::Record("rect" + std::to_string(declared.m_ID) + " " + Number(shown.x) + "," +
                                       Number(shown.y));
        }
    }

    Rectf Declare(GUIState& state, int32_t id, const Rectf& rect)
    {
        ScriptingObjectPtr function = NewWindowFunction();
        GUIContent title;
        title.m_Text = UTF16String("Window");
        // No style: these windows draw no background (the render test draws them).
        return DoWindow(state, id, rect, function, title, nullptr, nullptr, nullptr, true);
    }

    // The recorded calls of the last event's delivery or repaint: from the
    // first call of that type on.
    static Calls From(const Calls& calls, const std::string& first)
    {
        const auto it = std::find(calls.begin(), calls.end(), first);
        return Calls(it, calls.end());
    }

    // The calls without those of layout passes (type 8).
    static Calls WithoutLayout(const Calls& calls)
    {
        Calls kept;
        for (const std::string& call : calls)
        {
            if (call.size() < 2 || call.compare(call.size() - 2, 2, ":8") != 0)
                kept.push_back(call);
        }
        return kept;
    }

    // One frame's events: what the GUI left unused leaves the queue with the frame.
    static void Process()
    {
        GUIManager::ProcessInputEvents();
        GetGUIEventManager()->Clear();
    }

    static void Press(Vector2f mouse)
    {
        Queue(kGUIEventMouseDown, 0, mouse);
        Process();
    }

    std::vector<Declaration> m_Declared;
    std::function<void(GUIState&)> m_BeforeDeclaring;
    bool m_RecordRects = false;
};

// Windows 1 and 2 overlap in (60..110, 60..110); (150, 150) is inside 2 only.
const Rectf kWindow1(10.0f, 10.0f, 100.0f, 100.0f);
const Rectf kWindow2(60.0f, 60.0f, 100.0f, 100.0f);

TEST_F(GUIWindowsTest, APressBringsItsWindowToTheFrontAndFocusesItAndAPressOutsideClearsTheFocus)
{
    m_Declared = {{1, kWindow1}, {2, kWindow2}};
    // On repaint the probe reports the focused window and whether the
    // behaviours may show hover; the windows report whether they may.
    m_BeforeDeclaring = [](GUIState& state) {
        if (state.m_Event->GetType() == kGUIEventRepaint && state.m_WindowList != nullptr)
            ScriptingTests::Record("focused " + std::to_string(state.m_WindowList->m_FocusedWindow) + " hover " +
                                   std::to_string(state.GetShared().m_HoverAllowed));
    };
    for (int32_t id : {1, 2})
    {
        WindowActions()[id] = [](GUIState& state, int32_t) {
            if (state.m_Event->GetType() == kGUIEventRepaint)
                ScriptingTests::Record("hover " + std::to_string(state.GetShared().m_HoverAllowed));
        };
    }
    GUIManager::RepaintDisplay(0);
    // Declared 1 then 2: 1 is in front, so 2 is drawn first; layout runs them front to back.
    EXPECT_EQ(Take(), (Calls{"1:8", "w1:8", "w2:8", "1:7", "focused -1 hover 1", "w2:7", "hover 0", "w1:7",
                             "hover 0"}));

    Press(Vector2f(150.0f, 150.0f));
    EXPECT_EQ(WithoutLayout(Take()), (Calls{"w2:0", "1:0"})); // the windows' turn comes before the probe at depth 1
    GUIManager::RepaintDisplay(0);
    // Now 1 is drawn first and 2, under the mouse, last and alone with hover.
    EXPECT_EQ(WithoutLayout(Take()), (Calls{"1:7", "focused 2 hover 0", "w1:7", "hover 0", "w2:7", "hover 1"}));

    // In the overlap the front window (now 2) takes the press.
    Press(Vector2f(80.0f, 80.0f));
    EXPECT_EQ(WithoutLayout(Take()), (Calls{"w2:0", "1:0"}));

    Press(Vector2f(300.0f, 300.0f));
    EXPECT_EQ(WithoutLayout(Take()), (Calls{"1:0"}));
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(WithoutLayout(Take()), (Calls{"1:7", "focused -1 hover 1", "w1:7", "hover 0", "w2:7", "hover 0"}));
    // The window functions got their sizes and the force flag through the managed GUI.
    EXPECT_NE(std::find(ManagedCalls().begin(), ManagedCalls().end(), "window 2 100x100 forced"),
              ManagedCalls().end());
}

TEST_F(GUIWindowsTest, AWindowNotDeclaredInTheNextLayoutPassIsGone)
{
    m_Declared = {{1, kWindow1}, {2, kWindow2}};
    Press(Vector2f(150.0f, 150.0f)); // 2 focused
    Take();

    m_Declared = {{1, kWindow1}};
    std::vector<Rectf> answers;
    SetProbeAction(2, [&answers](GUIState& state, GUIProbe&) {
        if (state.m_Event->GetType() != kGUIEventRepaint)
            return;
        answers.push_back(GetWindowRect(state, 1));
        answers.push_back(GetWindowRect(state, 2));
        answers.push_back(state.m_WindowList != nullptr ? Rectf(state.m_WindowList->m_FocusedWindow, 0, 0, 0)
                                                        : Rectf(99, 0, 0, 0));
    });
    AddProbe(2);
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(From(Take(), "1:8"), (Calls{"1:8", "2:8", "w1:8", "2:7", "1:7", "w1:7"}));
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], kWindow1);
    EXPECT_EQ(answers[1], Rectf()); // window 2 no longer answers
    EXPECT_EQ(answers[2].x, -1.0f); // and the focus it had went with it
}

TEST_F(GUIWindowsTest, ADragMovesTheWindowAndTheNextDeclarationKeepsItOnce)
{
    m_Declared = {{1, Rectf(10.0f, 10.0f, 100.0f, 50.0f)}};
    WindowActions()[1] = [](GUIState& state, int32_t) { DragWindow(state, Rectf(0.0f, 0.0f, 100.0f, 20.0f)); };
    m_RecordRects = true;
    Press(Vector2f(20.0f, 15.0f)); // in the title bar: the drag starts and the press is used
    EXPECT_EQ(Take(), (Calls{"1:8", "rect1 10,10", "w1:8", "w1:0", "1:12", "rect1 10,10"}));

    Queue(kGUIEventMouseDrag, 0, Vector2f(50.0f, 40.0f));
    Process();
    // The declaration right after the drag shows the dragged place...
    EXPECT_EQ(From(Take(), "w1:3"), (Calls{"w1:3", "1:12", "rect1 40,35"}));
    Queue(kGUIEventMouseUp, 0, Vector2f(50.0f, 40.0f));
    Process();
    // ...and the one after that the declared place again.
    EXPECT_EQ(Take(), (Calls{"1:8", "rect1 10,10", "w1:8", "w1:1", "1:12", "rect1 10,10"}));
    EXPECT_EQ(GetCurrentGUIState().GetShared().m_HotControl, 0);

    // A press below the title bar is the window's but starts no drag.
    Press(Vector2f(20.0f, 40.0f));
    EXPECT_EQ(From(Take(), "w1:0"), (Calls{"w1:0", "1:0", "rect1 10,10"}));
}

TEST_F(GUIWindowsTest, DragWindowWithAMatrixMovesInWindowSpace)
{
    // The GUI is scaled by 2: the window at (10, 10) sits at (20, 20) on screen.
    m_BeforeDeclaring = [](GUIState& state) {
        Matrix4x4f scale;
        scale.SetIdentity();
        scale.Get(0, 0) = scale.Get(1, 1) = 2.0f;
        GUIClip::SetMatrix(state, scale);
    };
    m_Declared = {{1, Rectf(10.0f, 10.0f, 100.0f, 50.0f)}};
    WindowActions()[1] = [](GUIState& state, int32_t) { DragWindow(state, Rectf(0.0f, 0.0f, 100.0f, 20.0f)); };
    m_RecordRects = true;
    Press(Vector2f(15.0f, 15.0f)); // left of the scaled window: nothing
    EXPECT_EQ(From(Take(), "1:0"), (Calls{"1:0", "rect1 10,10"}));
    Press(Vector2f(30.0f, 30.0f));
    Queue(kGUIEventMouseDrag, 0, Vector2f(70.0f, 50.0f)); // 40, 20 on screen: 20, 10 in the window's space
    Process();
    EXPECT_EQ(From(Take(), "w1:3"), (Calls{"w1:3", "1:12", "rect1 30,20"}));
}

TEST_F(GUIWindowsTest, MovingAndFocusingFromScriptsAndUnknownIDs)
{
    m_Declared = {{1, kWindow1}, {2, kWindow2}};
    m_RecordRects = true;
    const Rectf moved(200.0f, 20.0f, 100.0f, 100.0f);
    std::function<void(GUIState&)> afterDeclaring;
    SetProbeAction(2, [&afterDeclaring](GUIState& state, GUIProbe&) {
        if (state.m_Event->GetType() == kGUIEventLayout && afterDeclaring)
            afterDeclaring(state);
    });
    AddProbe(2);
    afterDeclaring = [moved](GUIState& state) {
        MoveWindow(state, 1, moved);
        MoveWindow(state, 2, kWindow2); // unchanged: not a move
        MoveWindow(state, 7, moved);    // no such window: nothing
        FocusWindow(state, 2);
    };
    Queue(kGUIEventKeyDown, 0, Vector2f(), 'k');
    Process();
    afterDeclaring = nullptr;
    // The focus set by the script takes the keys of the same event.
    EXPECT_EQ(From(Take(), "w2:4"), (Calls{"w2:4", "1:4", "rect1 200,20", "rect2 60,60", "2:4"}));
    GUIManager::RepaintDisplay(0);
    // Kept once after the move, then the declared rectangle again.
    const Calls calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "rect1 10,10"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "rect1 200,20"), 0);

    Rectf unknown(1.0f, 1.0f, 1.0f, 1.0f);
    SetProbeAction(2, [&unknown](GUIState& state, GUIProbe&) { unknown = GetWindowRect(state, 7); });
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(unknown, Rectf());
}

TEST_F(GUIWindowsTest, TheWindowsLetGoOfTheirScriptObjectsAtTheEndOfEveryEvent)
{
    m_Declared = {{1, kWindow1}, {2, kWindow2}};
    // A behaviour without layout uses the press before delivery begins, so
    // the windows never take their turn in this event.
    SetProbeAction(2, [](GUIState& state, GUIProbe&) {
        if (state.m_Event->GetType() == kGUIEventMouseDown)
            state.UseEvent();
    });
    AddProbe(2, false);
    const int handlesBefore = Vorpex::GCHandleCount(); // the scripts' own held
    Press(Vector2f(20.0f, 20.0f));
    EXPECT_EQ(WithoutLayout(Take()), (Calls{"2:0"}));
    EXPECT_EQ(Vorpex::GCHandleCount(), handlesBefore);
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(Vorpex::GCHandleCount(), handlesBefore);
}

TEST_F(GUIWindowsTest, KeysGoToTheFocusedWindowOnly)
{
    m_Declared = {{1, kWindow1}, {2, kWindow2}};
    Queue(kGUIEventKeyDown, 0, Vector2f(150.0f, 150.0f), 'a');
    Process();
    EXPECT_EQ(WithoutLayout(Take()), (Calls{"1:4"})); // no focused window: no window gets it

    Press(Vector2f(20.0f, 20.0f)); // focuses 1
    Take();
    Queue(kGUIEventKeyDown, 0, Vector2f(150.0f, 150.0f), 'a'); // the mouse over 2 does not matter
    Queue(kGUIEventKeyUp, 0, Vector2f(150.0f, 150.0f), 'a');
    Process();
    const Calls calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "w1:4"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "w1:5"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "w2:4") + std::count(calls.begin(), calls.end(), "w2:5"), 0);

    // Tab moves keyboard control within the focused window's controls.
    std::vector<int32_t> ids;
    WindowActions()[1] = [&ids](GUIState& state, int32_t) {
        ids.push_back(state.GetControlID(7, kFocusKeyboard));
        ids.push_back(state.GetControlID(7, kFocusKeyboard));
    };
    SetProbeAction(2, [](GUIState& state, GUIProbe&) { state.GetControlID(7, kFocusKeyboard); });
    AddProbe(2);
    Queue(kGUIEventKeyDown, 0, Vector2f(), kCharacterTab);
    Process();
    Queue(kGUIEventKeyDown, 0, Vector2f(), kCharacterTab);
    Process();
    ASSERT_GE(ids.size(), 2u);
    int32_t keyboardControl = -1;
    SetProbeAction(2, [&keyboardControl](GUIState& state, GUIProbe&) { keyboardControl = state.m_KeyboardControl; });
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(keyboardControl, ids[1]); // first Tab: the window's first control, second Tab: its second
}

TEST_F(GUIWindowsTest, TheWindowFunctionRunsWithWhiteColoursAndEnabledWhileTheBackgroundKeepsTheDeclaredOnes)
{
    m_BeforeDeclaring = [](GUIState& state) {
        state.m_Color = ColorRGBA(0.5f, 0.0f, 0.0f, 1.0f);
        state.m_Enabled = 0;
    };
    m_Declared = {{1, kWindow1}};
    std::vector<std::string> seen;
    WindowActions()[1] = [&seen](GUIState& state, int32_t) {
        seen.push_back(Number(state.m_Color.r * 100.0f) + " " + std::to_string(state.m_Enabled) + " depth " +
                       std::to_string(state.m_Depth));
    };
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(WithoutLayout(Take()), (Calls{"1:7", "w1:7"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"100 1 depth 1", "100 1 depth 1"})); // layout, then repaint
}

TEST_F(GUIWindowsTest, WindowsRefuseDeclarationsInsideWindowFunctionsAndDragsOutsideThem)
{
    m_Declared = {{1, kWindow1}};
    Rectf inner(1.0f, 1.0f, 1.0f, 1.0f);
    WindowActions()[1] = [this, &inner](GUIState& state, int32_t) { inner = Declare(state, 9, kWindow2); };
    SetProbeAction(2, [](GUIState& state, GUIProbe&) { DragWindow(state, Rectf(0.0f, 0.0f, 10.0f, 10.0f)); });
    AddProbe(2);
    LogCapture log;
    GUIManager::RepaintDisplay(0);
    std::vector<std::string> messages;
    for (const LogCapture::Entry& entry : log.Entries())
        messages.push_back(entry.m_Message);
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in "
                        "a OnGUI code path."),
              messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Dragwindow can only be called within a window callback"),
              messages.end());
    EXPECT_EQ(inner, Rectf());
    // The refused window was never made.
    SetProbeAction(2, [&inner](GUIState& state, GUIProbe&) { inner = GetWindowRect(state, 9); });
    inner = Rectf(1.0f, 1.0f, 1.0f, 1.0f);
    WindowActions().clear();
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(inner, Rectf());
}

TEST_F(GUIWindowsTest, AThrowingWindowFunctionIsLoggedAndTheWindowPassGoesOn)
{
    m_Declared = {{1, kWindow1}, {2, kWindow2}};
    WindowActions()[2] = [](GUIState& state, int32_t) {
        GUIClip::Push(state, Rectf(0.0f, 0.0f, 5.0f, 5.0f), Vector2f(), Vector2f(), false);
        if (state.m_Event->GetType() == kGUIEventRepaint)
            Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), "window broke");
        GUIClip::Pop(state);
    };
    // Where window 1's content lands: its own rectangle, whatever 2 left pushed.
    WindowActions()[1] = [](GUIState& state, int32_t) {
        const Vector2f origin = GUIClip::Unclip(state, Vector2f());
        ScriptingTests::Record("origin " + Number(origin.x) + "," + Number(origin.y));
    };
    {
        LogCapture log;
        GUIManager::RepaintDisplay(0);
        // 2 is drawn first and throws; 1 is still drawn after it.
        EXPECT_EQ(WithoutLayout(Take()),
                  (Calls{"origin 10,10", "1:7", "w2:7", "w1:7", "origin 10,10"}));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].m_LogType, kLogTypeException);
        EXPECT_NE(log.Entries()[0].m_Message.find("window broke"), std::string::npos);
    }
    // Taken by the managed GUI as its own way out: nothing is logged.
    WindowActions()[2] = [](GUIState& state, int32_t) {
        if (state.m_Event->GetType() == kGUIEventRepaint)
            Vorpex::RaiseException(NuvraEngine::GUIAbortException::VorpexClass(), "leaving");
    };
    LogCapture log;
    GUIManager::RepaintDisplay(0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(GUIWindowsTest, AWindowFunctionThatClosesWindowsDuringTheWindowPassEndsCleanly)
{
    // Window 2 (drawn first) runs a layout pass of the windows from inside
    // its function; nothing declared them there, so both windows close:
    // 1 before its turn, 2 while its own function still runs.
    m_Declared = {{1, kWindow1}, {2, kWindow2}};
    bool closeNow = false;
    int32_t controlAfterClosing = 0;
    WindowActions()[2] = [&](GUIState& state, int32_t) {
        if (!closeNow || state.m_Event->GetType() != kGUIEventRepaint)
            return;
        closeNow = false;
        InputEvent& event = *state.m_Event;
        event.SetType(kGUIEventLayout);
        GetGUIWindowManager().BeginWindows(state);
        GetGUIWindowManager().EndWindows(state);
        event.SetType(kGUIEventRepaint);
        // The closed window's controls are still there for the rest of its function.
        controlAfterClosing = state.GetControlID(5, kFocusKeyboard);
        DragWindow(state, Rectf(0.0f, 0.0f, 10.0f, 10.0f));
    };
    GUIManager::RepaintDisplay(0);
    Take();
    closeNow = true;
    {
        LogCapture log;
        GUIManager::RepaintDisplay(0);
        EXPECT_TRUE(log.Entries().empty());
    }
    // Window 1 closed before its turn: it is not run.
    EXPECT_EQ(WithoutLayout(Take()), (Calls{"1:7", "w2:7"}));
    EXPECT_GT(controlAfterClosing, 0);

    // The next event finds neither window until the probe declares them again.
    std::vector<Rectf> before;
    m_BeforeDeclaring = [&before](GUIState& state) {
        before.push_back(GetWindowRect(state, 1));
        before.push_back(GetWindowRect(state, 2));
    };
    GUIManager::RepaintDisplay(0);
    EXPECT_EQ(WithoutLayout(Take()), (Calls{"1:7", "w2:7", "w1:7"}));
    ASSERT_GE(before.size(), 2u);
    EXPECT_EQ(before[0], Rectf());
    EXPECT_EQ(before[1], Rectf());
}
} // namespace
} // namespace Nuvra::IMGUITests
