// The per-display GUI state: control IDs, event filtering per control, the
// native button and toggle, keyboard (Tab) navigation and named controls.

#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"

#include <gtest/gtest.h>

namespace Nuvra::IMGUITests
{
namespace
{
// Runs a GUIState through simulated OnGUI passes and checks what its controls answer. BeginOnGUI
// closes a pass that is still open, gives the event a new type and mouse position and then binds a
// control ID list, so the control calls after it act on that event. The ID counter and the hot
// control live in the shared state, the keyboard control in the GUIState. Lists outlast a pass,
// which is how a later pass finds the IDs an earlier one recorded.
constexpr int32_t kHintA = 17;
// Hints need only differ from one another. Controls with the same hint are told apart by their
// order in the list.
constexpr int32_t kHintB = 23;

class GUIStateTest : public ::testing::Test
{
protected:
    // The previous drawing is kept because the hook is global and m_Drawing dies with the fixture.
    void SetUp() override { m_PreviousDrawing = SetGUIDrawing(&m_Drawing); }
    void TearDown() override
    {
        // A test may finish inside an open pass. Ending it here makes the state drop its pointer
        // to the control ID list while that list still exists.
        if (m_State.m_OnGUIDepth > 0)
            m_State.EndOnGUI();
        SetGUIDrawing(m_PreviousDrawing);
    }

    // One OnGUI of list for an event of the type with the mouse at a point.
    void BeginOnGUI(int32_t type, Vector2f mouse = Vector2f(), ControlIDList* list = nullptr)
    {
        // Lets a test chain passes without closing them; otherwise m_OnGUIDepth would climb with
        // each call.
        if (m_State.m_OnGUIDepth > 0)
            m_State.EndOnGUI();
        // The same event object serves every pass, so setting the type also replaces a "used" type
        // left by the previous one. Other fields, such as m_Character, keep their values.
        m_State.m_Event->SetType(type);
        m_State.m_Event->m_MousePosition = mouse;
        GUIClip::Begin(m_State);
        m_State.BeginOnGUI(list != nullptr ? *list : m_List);
    }

    RecordingDrawing m_Drawing;
    GUIDrawing* m_PreviousDrawing = nullptr;
    // Must stay above m_State, which is constructed from it: members are initialised in
    // declaration order.
    GUISharedState m_Shared;
    GUIState m_State{0, m_Shared};
    ControlIDList m_List;
    GUIStyle m_Style;
};

// With no pass open there is no list to match against, so even a repeated hint takes the next
// number. Counting starts at 1.
TEST_F(GUIStateTest, ControlIDsOutsideOnGUICountFromTheSharedCounter)
{
    EXPECT_EQ(m_State.GetControlID(kHintA, kFocusPassive), 1);
    EXPECT_EQ(m_State.GetControlID(kHintA, kFocusPassive), 2);
    EXPECT_EQ(m_State.GetControlID(kHintB, kFocusKeyboard), 3);
}

// The layout pass hands out 1, 2 and 3 for A, B, A. In the repaint pass the first A matches entry
// 0, and the second searches on from there, skips B and matches entry 2, so it gets 3 again.
TEST_F(GUIStateTest, TheSameHintsGetTheSameIDsInLaterPasses)
{
    BeginOnGUI(kGUIEventLayout);
    const int32_t a1 = m_State.GetControlID(kHintA, kFocusPassive);
    const int32_t b = m_State.GetControlID(kHintB, kFocusPassive);
    const int32_t a2 = m_State.GetControlID(kHintA, kFocusPassive);
    EXPECT_NE(a1, b);
    EXPECT_NE(a1, a2);
    EXPECT_NE(b, a2);

    // The next pass leaves B out: the second A matches past it.
    BeginOnGUI(kGUIEventRepaint);
    EXPECT_EQ(m_State.GetControlID(kHintA, kFocusPassive), a1);
    EXPECT_EQ(m_State.GetControlID(kHintA, kFocusPassive), a2);
    // A new hint is appended with a new ID.
    const int32_t c = m_State.GetControlID(kHintB + 1, kFocusPassive);
    EXPECT_EQ(c, a2 + 1);
    // The skipped B entry is not removed: three old entries plus the new one make four, and the
    // new ID is 4.
    EXPECT_EQ(m_List.m_Entries.size(), 4u);
}

TEST_F(GUIStateTest, AUsedEventAnswersMinusOneAndRecordsNothing)
{
    BeginOnGUI(kGUIEventUsed);
    EXPECT_EQ(m_State.GetControlID(kHintA, kFocusKeyboard), -1);
    EXPECT_EQ(m_State.GetControlID(kHintB, kFocusPassive), -1);
    EXPECT_TRUE(m_List.m_Entries.empty());
    // The counter has not moved either, so a pass over a used event cannot shift IDs handed out
    // later.
    EXPECT_EQ(m_Shared.m_NextControlID, 1);
}

TEST_F(GUIStateTest, RectanglesAreKeptForFocusableControlsOutsideLayout)
{
    const Rectf rect(1.0f, 2.0f, 3.0f, 4.0f);
    BeginOnGUI(kGUIEventLayout);
    m_State.GetControlID(kHintA, kFocusKeyboard, &rect);
    m_State.GetControlID(kHintB, kFocusPassive, &rect);
    // All fields at -1 mean that no rectangle was stored. A layout pass stores none, even for a
    // keyboard control.
    EXPECT_EQ(m_List.m_Entries[0].m_Rect, Rectf(-1.0f, -1.0f, -1.0f, -1.0f));
    BeginOnGUI(kGUIEventRepaint);
    m_State.GetControlID(kHintA, kFocusKeyboard, &rect);
    m_State.GetControlID(kHintB, kFocusPassive, &rect);
    EXPECT_EQ(m_List.m_Entries[0].m_Rect, rect);
    EXPECT_EQ(m_List.m_Entries[1].m_Rect, Rectf(-1.0f, -1.0f, -1.0f, -1.0f)); // passive: never focusable
}

// Calls GetTypeForControl directly, with no pass open. Each row sets every input the filter is
// tested on, so rows do not depend on their order.
TEST_F(GUIStateTest, TypeForControlFiltersByHotControlEnabledAndClip)
{
    struct Case
    {
        const char* m_Name;
        int32_t m_Type;
        int32_t m_Hot; // 0: none; else 1 = this control, 2 = another
        bool m_Enabled;
        bool m_MouseInside;
        bool m_KeyboardControl;
        int32_t m_Expected;
    };
    // Layout and repaint get through even when disabled or while another control is hot. A mouse
    // down needs the mouse inside the clip, but a mouse up reaches the hot control from anywhere.
    // A key down outside the clip still reaches the control with keyboard focus, even if another
    // control is hot.
    const Case cases[] = {
        {"disabled mouse down", kGUIEventMouseDown, 0, false, true, false, kGUIEventIgnore},
        {"disabled repaint", kGUIEventRepaint, 0, false, true, false, kGUIEventRepaint},
        {"disabled layout", kGUIEventLayout, 0, false, true, false, kGUIEventLayout},
        {"disabled key down", kGUIEventKeyDown, 0, false, true, true, kGUIEventIgnore},
        {"disabled, other control hot", kGUIEventMouseDown, 2, false, true, false, kGUIEventIgnore},
        {"disabled hot repaint", kGUIEventRepaint, 1, false, true, false, kGUIEventRepaint},
        {"mouse down outside clip", kGUIEventMouseDown, 0, true, false, false, kGUIEventIgnore},
        {"context click outside clip", kGUIEventContextClick, 0, true, false, false, kGUIEventIgnore},
        {"drag outside clip, none hot", kGUIEventMouseDrag, 0, true, false, false, kGUIEventMouseDrag},
        {"mouse up outside clip, this hot", kGUIEventMouseUp, 1, true, false, false, kGUIEventMouseUp},
        {"mouse up outside clip, other hot", kGUIEventMouseUp, 2, true, false, false, kGUIEventIgnore},
        {"key down outside clip, keyboard control", kGUIEventKeyDown, 2, true, false, true, kGUIEventKeyDown},
        {"key down outside clip, other hot", kGUIEventKeyDown, 2, true, false, false, kGUIEventIgnore},
        {"repaint, other hot", kGUIEventRepaint, 2, true, false, false, kGUIEventRepaint},
    };
    const int32_t control = 40;
    const int32_t other = 41;
    for (const Case& c : cases)
    {
        InputEvent event(0);
        event.SetType(c.m_Type);
        // Turns the row's code into an ID: 0 stays "none", 1 becomes 40 and 2 becomes 41.
        m_Shared.m_HotControl = c.m_Hot == 0 ? 0 : (c.m_Hot == 1 ? control : other);
        m_State.m_Enabled = c.m_Enabled ? 1 : 0;
        m_State.m_ClipState.m_MouseInside = c.m_MouseInside ? 1 : 0;
        m_State.m_KeyboardControl = c.m_KeyboardControl ? control : 0;
        EXPECT_EQ(m_State.GetTypeForControl(event, control), c.m_Expected) << c.m_Name;
    }
}

// The press makes the button hot and uses the event, and the release inside fires it. The button
// remembers nothing itself: the hot control in the shared state links the passes.
TEST_F(GUIStateTest, AButtonClickPressesOnDownAndFiresOnUpInside)
{
    const Rectf rect(10.0f, 10.0f, 50.0f, 20.0f);
    BeginOnGUI(kGUIEventMouseDown, Vector2f(10.0f, 10.0f)); // the top-left corner is inside
    EXPECT_FALSE(DoButton(m_State, rect, nullptr, m_Style));
    // DoButton returns only whether it fired, so the ID is read from the entry its request added
    // to the list.
    const int32_t id = m_List.m_Entries[0].m_ControlID;
    EXPECT_EQ(m_Shared.m_HotControl, id);
    EXPECT_TRUE(m_State.IsEventUsed());

    // x = 200 is far past the right edge at 60, yet a hot button still uses the drag and stays
    // hot.
    BeginOnGUI(kGUIEventMouseDrag, Vector2f(200.0f, 10.0f));
    EXPECT_FALSE(DoButton(m_State, rect, nullptr, m_Style));
    EXPECT_TRUE(m_State.IsEventUsed());

    // The rectangle covers 10 to 60 across and 10 to 30 down, so (59, 29) is the last whole point
    // inside.
    BeginOnGUI(kGUIEventMouseUp, Vector2f(59.0f, 29.0f));
    EXPECT_TRUE(DoButton(m_State, rect, nullptr, m_Style));
    EXPECT_EQ(m_Shared.m_HotControl, 0);
    EXPECT_EQ(m_State.m_Changed, 1);

    BeginOnGUI(kGUIEventRepaint);
    EXPECT_FALSE(DoButton(m_State, rect, nullptr, m_Style));
    // One record after four passes shows that the three mouse passes drew nothing.
    EXPECT_EQ(m_Drawing.m_Draws, (Calls{"control " + std::to_string(id)}));
}

TEST_F(GUIStateTest, AHotButtonReleasedOutsideLetsGoWithoutFiring)
{
    const Rectf rect(10.0f, 10.0f, 50.0f, 20.0f);
    BeginOnGUI(kGUIEventMouseDown, Vector2f(20.0f, 20.0f));
    DoButton(m_State, rect, nullptr, m_Style);
    // Stops the test if the press did not take, since the release below tests nothing without a
    // hot button.
    ASSERT_NE(m_Shared.m_HotControl, 0);

    // x + width is outside: the hit test is half-open.
    BeginOnGUI(kGUIEventMouseUp, Vector2f(60.0f, 20.0f));
    EXPECT_FALSE(DoButton(m_State, rect, nullptr, m_Style));
    EXPECT_EQ(m_Shared.m_HotControl, 0);
    // The release belongs to the hot button and is used up even though nothing fires.
    EXPECT_TRUE(m_State.IsEventUsed());
    EXPECT_EQ(m_State.m_Changed, 0);
}

TEST_F(GUIStateTest, SpaceFiresOnlyTheButtonWithKeyboardControl)
{
    const Rectf rect(0.0f, 0.0f, 10.0f, 10.0f);
    // This pass serves to give the button an ID that can receive keyboard control later.
    BeginOnGUI(kGUIEventLayout);
    DoButton(m_State, rect, nullptr, m_Style);
    const int32_t id = m_List.m_Entries[0].m_ControlID;

    BeginOnGUI(kGUIEventKeyDown);
    m_State.m_Event->m_Character = kCharacterSpace;
    EXPECT_FALSE(DoButton(m_State, rect, nullptr, m_Style));
    EXPECT_FALSE(m_State.IsEventUsed());

    m_State.m_KeyboardControl = id;
    // The space character is still set from the pass before, and m_KeyboardControl also survives
    // the start of a pass.
    BeginOnGUI(kGUIEventKeyDown);
    EXPECT_TRUE(DoButton(m_State, rect, nullptr, m_Style));
    EXPECT_TRUE(m_State.IsEventUsed());
}

// The toggle keeps no value: it returns the one passed in, or its opposite on the release that
// completes a click. The caller has to store the answer.
TEST_F(GUIStateTest, AToggleFlipsItsValueOnAClickAndDrawsItsValue)
{
    const Rectf rect(0.0f, 0.0f, 10.0f, 10.0f);
    const int32_t id = 77;
    BeginOnGUI(kGUIEventMouseDown, Vector2f(5.0f, 5.0f));
    EXPECT_TRUE(DoToggle(m_State, rect, id, true, nullptr, m_Style));
    BeginOnGUI(kGUIEventMouseUp, Vector2f(5.0f, 5.0f));
    EXPECT_FALSE(DoToggle(m_State, rect, id, true, nullptr, m_Style));
    EXPECT_EQ(m_State.m_Changed, 1);

    BeginOnGUI(kGUIEventRepaint);
    EXPECT_TRUE(DoToggle(m_State, rect, id, true, nullptr, m_Style));
    DoLabel(m_State, rect, nullptr, m_Style);
    BeginOnGUI(kGUIEventMouseDown, Vector2f(5.0f, 5.0f));
    DoLabel(m_State, rect, nullptr, m_Style); // only repaint draws
    // The toggle and the first label account for both records; the label in the mouse-down pass
    // adds none.
    EXPECT_EQ(m_Drawing.m_Draws, (Calls{"control 77 on", "style"}));
}

// Three lists of keyboard-focusable controls, as a key-down pass sees them.
class GUITabNavigationTest : public GUIStateTest
{
protected:
    // Runs a key-down pass over each list, requesting the given number of
    // focusable controls (and one passive control in between).
    void RunKeyDownPass(std::initializer_list<int> counts)
    {
        size_t index = 0;
        for (int count : counts)
        {
            // Takes one list per count, so at most three counts fit m_Lists.
            BeginOnGUI(kGUIEventKeyDown, Vector2f(), &m_Lists[index++]);
            for (int i = 0; i < count; ++i)
            {
                m_State.GetControlID(kHintA, kFocusKeyboard);
                m_State.GetControlID(kHintB, kFocusPassive);
            }
        }
        // Closes the last list's pass, so that Move runs outside OnGUI.
        m_State.EndOnGUI();
    }
    void Move(size_t count, bool forward)
    {
        // count may be less than three; Move(1, true) navigates the first list alone.
        ControlIDList* lists[] = {&m_Lists[0], &m_Lists[1], &m_Lists[2]};
        m_State.MoveKeyboardControl(lists, count, forward);
    }
    // The focusable control at a position of a list.
    int32_t Focusable(size_t list, size_t position) const
    {
        // Focusable and passive controls alternate, so the focusable ones sit at even entries:
        // position 2 is entry 4.
        return m_Lists[list].m_Entries[position * 2].m_ControlID;
    }

    ControlIDList m_Lists[3];
};

TEST_F(GUITabNavigationTest, ForwardFromTheLastControlOfTheOnlyListWrapsToItsFirst)
{
    // The first pass creates the IDs so that Focusable can name one. The second runs with the
    // focus already set and finds the same IDs through the same hints.
    RunKeyDownPass({3});
    m_State.m_KeyboardControl = Focusable(0, 2);
    RunKeyDownPass({3});
    Move(1, true);
    EXPECT_EQ(m_State.m_KeyboardControl, Focusable(0, 0));
}

TEST_F(GUITabNavigationTest, NavigationCrossesListsBothWays)
{
    // The first list gets IDs 1 to 4 and the last 5 to 8, so the focusable controls are 1, 3, 5
    // and 7.
    RunKeyDownPass({2, 0, 2});
    // Nothing focused: forward takes the first list's first, backward the last list's last.
    Move(3, true);
    EXPECT_EQ(m_State.m_KeyboardControl, Focusable(0, 0));
    m_State.m_KeyboardControl = 0;
    RunKeyDownPass({2, 0, 2});
    Move(3, false);
    EXPECT_EQ(m_State.m_KeyboardControl, Focusable(2, 1));

    // From the last of the first list forward, the empty list is skipped.
    m_State.m_KeyboardControl = Focusable(0, 1);
    RunKeyDownPass({2, 0, 2});
    Move(3, true);
    EXPECT_EQ(m_State.m_KeyboardControl, Focusable(2, 0));
    // And back again.
    RunKeyDownPass({2, 0, 2});
    Move(3, false);
    EXPECT_EQ(m_State.m_KeyboardControl, Focusable(0, 1));
    // Backward from the first of the first list wraps to the last list's last.
    m_State.m_KeyboardControl = Focusable(0, 0);
    RunKeyDownPass({2, 0, 2});
    Move(3, false);
    EXPECT_EQ(m_State.m_KeyboardControl, Focusable(2, 1));
}

TEST_F(GUITabNavigationTest, WithNoFocusableControlKeyboardControlIsCleared)
{
    // No list holds 12, so the move has to clear the stale ID in either direction.
    m_State.m_KeyboardControl = 12;
    RunKeyDownPass({0, 0});
    Move(2, true);
    EXPECT_EQ(m_State.m_KeyboardControl, 0);
    m_State.m_KeyboardControl = 12;
    Move(2, false);
    EXPECT_EQ(m_State.m_KeyboardControl, 0);
}

TEST_F(GUIStateTest, NamedControlsTakeFocusByName)
{
    BeginOnGUI(kGUIEventLayout);
    m_State.SetNextControlName("first");
    const int32_t first = m_State.GetControlID(kHintA, kFocusKeyboard);
    m_State.SetNextControlName("ignored"); // focus type 2 takes no name, and leaves it pending
    m_State.GetControlID(kHintB, kFocusNative);
    // The pending name passes over the native control and lands here, so "ignored" focuses this
    // one.
    const int32_t second = m_State.GetControlID(kHintB, kFocusKeyboard);

    m_State.FocusControl("first");
    EXPECT_EQ(m_State.m_KeyboardControl, first);
    m_State.FocusControl("ignored");
    EXPECT_EQ(m_State.m_KeyboardControl, second);

    // A name registered again for the same control replaces its old name.
    BeginOnGUI(kGUIEventRepaint);
    m_State.SetNextControlName("renamed");
    // The same hint matches the first entry again, so the new name goes to the ID that was called
    // "first".
    m_State.GetControlID(kHintA, kFocusKeyboard);
    m_State.FocusControl("first");
    EXPECT_EQ(m_State.m_KeyboardControl, 0);
    m_State.FocusControl("renamed");
    EXPECT_EQ(m_State.m_KeyboardControl, first);

    // Focusing an unknown name clears keyboard control instead of leaving it where it was.
    m_State.FocusControl("never registered");
    EXPECT_EQ(m_State.m_KeyboardControl, 0);
}

TEST_F(GUIStateTest, BeginOnGUIResetsWhatEachOnGUIStartsWith)
{
    // Values unlike the defaults, so that a field the pass fails to reset shows up.
    m_State.m_Enabled = 0;
    m_State.m_Changed = 1;
    m_State.m_Depth = 9;
    m_State.m_Color = ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
    BeginOnGUI(kGUIEventRepaint);
    EXPECT_EQ(m_State.m_Enabled, 1);
    EXPECT_EQ(m_State.m_Changed, 0);
    EXPECT_EQ(m_State.m_Depth, 1);
    EXPECT_EQ(m_State.m_Color, ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(m_State.m_OnGUIDepth, 1);
    m_State.SetNextControlName("pending");
    m_State.EndOnGUI();
    // A name no control took is dropped with the pass and cannot attach to a control of the next
    // one.
    EXPECT_FALSE(m_State.m_HasNextControlName);
    EXPECT_EQ(m_State.m_CurrentControlIDList, nullptr);
    EXPECT_EQ(m_State.m_OnGUIDepth, 0);
}
} // namespace
} // namespace Nuvra::IMGUITests
