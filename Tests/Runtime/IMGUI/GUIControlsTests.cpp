// The managed GUI's controls, scroll areas and window calls driven through
// real queued events and repaints of the OnGUI pass: buttons and their
// presses outside, keyboard clicks, repeat and scrollbar step buttons on the
// engine's clock, descending scrollbars, text-field keys and length limits,
// groups, the scroll area's bars, clamps, wheel and offsets, and what
// raises or logs outside a pass or a window.

#include "Platform/Vorpex/CustomAttributes.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "ScriptingAPI/Core/ObjectStack.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/TextEditState.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Nuvra::IMGUITests
{
namespace
{
using NuvraEngine::FocusType;
using NuvraEngine::GUI;
using NuvraEngine::GUIUtility;
using NuvraEngine::Rect;
using NuvraEngine::ScrollViewData;
using NuvraEngine::Vector2;
using ManagedContent = NuvraEngine::GUIContent;
using ManagedSkin = NuvraEngine::GUISkin;
using ManagedStyle = NuvraEngine::GUIStyle;
using ScriptingTests::CatchManaged;

System::String* Text(const char* text) { return Vorpex::NewString(text); }
// The returned std::string holds its own copy, so it stays valid after the converted temporary is
// gone.
std::string Utf8(System::String* text) { return Vorpex::StringToUtf8(text).c_str(); }

// A dimension given as 0 is still assigned. The scrollbar test passes 15 and 0, which leaves its
// step buttons 15 points wide and sets no height.
ManagedStyle* SizedStyle(float fixedWidth, float fixedHeight)
{
    ManagedStyle* style = Vorpex::New<ManagedStyle>();
    style->set_fixedWidth(fixedWidth);
    style->set_fixedHeight(fixedHeight);
    return style;
}

// One probe with id 1 stands for the script. A test installs a body with OnGUI, drives it with
// Send or Repaint, and then reads the locals the body wrote. Those locals are captured by
// reference, so a pass may run the body only while the test function is still active.
class GUIControlTest : public GUIPassTest
{
protected:
    void SetUp() override
    {
        GUIPassTest::SetUp();
        // Text fields ask the player which platform runs them.
        static const bool s_PlatformBound = (RegisterApplicationBindings(), true);
        (void)s_PlatformBound;
        // Time moves only when a test advances m_Clock. The player is handed the address of a
        // member here, so the earlier clock has to be kept and put back before the fixture is
        // destroyed.
        m_PreviousClock = SetPlayerClock(&m_Clock);
        // These are statics and outlive a test. The step-button test below ends with a button
        // still pressed, so without the reset a later test could start with that control held or a
        // step time from another clock.
        GUI::s_ScrollControlId = 0;
        GUI::s_TroughSide = 0;
        GUI::s_NextScrollStepTime = 0.0;
        AddProbe(1, false);
    }
    void TearDown() override
    {
        // The clock goes back first, so the base fixture is torn down with the player's own clock
        // in place.
        SetPlayerClock(m_PreviousClock);
        GUIPassTest::TearDown();
    }

    // The body runs in every OnGUI call of the probe.
    void OnGUI(std::function<void(GUIState&)> body)
    {
        // The lambda keeps a copy of body, so callers may pass a temporary. What body itself
        // captured by reference is not copied.
        SetProbeAction(1, [body](GUIState& state, GUIProbe&) { body(state); });
    }

    // Queues one event and handles it before returning, so a check right after the call sees what
    // the body answered for that event. For a wheel event the movement travels in delta, not in
    // mouse.
    static void Send(int32_t type, Vector2f mouse, uint16_t character = 0, uint32_t modifiers = 0,
                     Vector2f delta = Vector2f())
    {
        InputEvent event(0);
        event.SetType(type);
        event.m_MousePosition = mouse;
        event.m_MouseDelta = delta;
        event.m_Character = character;
        event.m_Modifiers = modifiers;
        GetGUIEventManager()->QueueEvent(event);
        // One frame's events: what the GUI left unused leaves the queue with the frame.
        GUIManager::ProcessInputEvents();
        GetGUIEventManager()->Clear();
    }
    // Asks for a repaint directly instead of queueing an event, so a test decides exactly when one
    // happens and what the clock reads at that moment.
    static void Repaint() { GUIManager::RepaintDisplay(0); }

    ManualPlayerClock m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
};

TEST_F(GUIControlTest, AButtonClicksOnlyWhenPressedAndReleasedInsideOrOnSpaceWithFocus)
{
    // The button covers x from 10 up to 90 and y from 10 up to 30, without the far edges. (89, 29)
    // is therefore the last whole point inside, while x = 90 already misses.
    const Rect button(10.0f, 10.0f, 80.0f, 20.0f);
    bool clicked = false;
    int32_t changed = 0;
    OnGUI([&](GUIState& state) {
        GUI::SetNextControlName(Text("ok"));
        clicked = GUI::Button(button, Text("OK"));
        // Read straight after the button in the same pass, so a 1 reports the click just answered.
        changed = state.m_Changed;
    });
    const struct
    {
        Vector2f m_Press;
        Vector2f m_Release;
        bool m_Clicked;
    } cases[] = {
        {Vector2f(20.0f, 15.0f), Vector2f(200.0f, 15.0f), false}, // released outside
        {Vector2f(200.0f, 15.0f), Vector2f(20.0f, 15.0f), false}, // pressed outside: never hot
        {Vector2f(20.0f, 15.0f), Vector2f(20.0f, 15.0f), true},
        {Vector2f(20.0f, 15.0f), Vector2f(89.0f, 29.0f), true},
        {Vector2f(20.0f, 15.0f), Vector2f(90.0f, 15.0f), false},  // the right edge is outside
    };
    for (const auto& c : cases)
    {
        // A press never answers true, even inside the button; the click belongs to the release.
        Send(kGUIEventMouseDown, c.m_Press);
        EXPECT_FALSE(clicked);
        Send(kGUIEventMouseUp, c.m_Release);
        EXPECT_EQ(clicked, c.m_Clicked) << c.m_Press.x << " -> " << c.m_Release.x;
        EXPECT_EQ(changed, c.m_Clicked ? 1 : 0);
        // The release must give up the hot control even when it lands outside. A control left hot
        // would carry over into the next case, which starts from none.
        EXPECT_EQ(GUIUtility::get_hotControl(), 0);
    }

    // With keyboard focus a space clicks it, other keys do not.
    OnGUI([&](GUIState& state) {
        GUI::SetNextControlName(Text("ok"));
        clicked = GUI::Button(button, Text("OK"));
        changed = state.m_Changed;
        // Focus is requested by the name that SetNextControlName gave to the button, so both
        // strings have to match.
        GUI::FocusControl(Text("ok"));
    });
    // The body asks for focus after the button has run, so one pass has to finish before a key
    // event can meet a button that already holds the focus.
    Repaint();
    // The pointer is far outside the button, so a click can come only from the key.
    Send(kGUIEventKeyDown, Vector2f(300.0f, 300.0f), 'a');
    EXPECT_FALSE(clicked);
    Send(kGUIEventKeyDown, Vector2f(300.0f, 300.0f), ' ');
    EXPECT_TRUE(clicked);
    EXPECT_EQ(changed, 1);
}

TEST_F(GUIControlTest, ARepeatButtonIsTrueInEveryRepaintWhileHeldAndOnceOnRelease)
{
    const Rect area(0.0f, 0.0f, 50.0f, 20.0f);
    ManagedStyle* style = Vorpex::New<ManagedStyle>();
    bool result = false;
    // Each pass overwrites result, so a check sees the answer to the latest event and not a sum
    // over several.
    OnGUI([&](GUIState&) { result = GUI::DoRepeatButton(area, ManagedContent::get_none(), style, FocusType::Passive); });
    Send(kGUIEventMouseDown, Vector2f(10.0f, 10.0f));
    // The press itself answers false. The first true comes with the next repaint, so a caller
    // acting on true does not act twice for one press.
    EXPECT_FALSE(result);
    for (int i = 0; i < 3; ++i)
    {
        Repaint();
        EXPECT_TRUE(result) << i;
    }
    Send(kGUIEventMouseUp, Vector2f(10.0f, 10.0f));
    EXPECT_TRUE(result);
    Repaint();
    EXPECT_FALSE(result);
}

TEST_F(GUIControlTest, AScrollbarStepButtonStepsAtThePressThenAfterTheDelayEveryInterval)
{
    ManagedStyle* trough = Vorpex::New<ManagedStyle>();
    ManagedStyle* thumb = Vorpex::New<ManagedStyle>();
    ManagedStyle* left = SizedStyle(15.0f, 0.0f);
    ManagedStyle* right = SizedStyle(15.0f, 0.0f);
    float value = 50.0f;
    float leftValue = 0.0f;
    float rightValue = 100.0f;
    // The body reads leftValue and rightValue by reference, so the test can turn the bar round
    // later without installing a new body. The value answered by one pass is the input of the
    // next.
    OnGUI([&](GUIState&) {
        value = GUI::DoScroller(Rect(0.0f, 0.0f, 130.0f, 15.0f), value, 10.0f, leftValue, rightValue, trough, thumb,
                                left, right, true);
    });
    // Held on the right button: a step with the first repaint, then only
    // once 250 ms have passed, then every 30 ms.
    Send(kGUIEventMouseDown, Vector2f(125.0f, 5.0f));
    EXPECT_FLOAT_EQ(value, 50.0f);
    const struct
    {
        // Advances add up: the repaints run at 0, 0.1, 0.2499, 0.25, 0.279 and 0.28 seconds after
        // the press. The value stays at 60 through 0.2499, steps to 70 at 0.25, and steps to 80 at
        // 0.28, one interval later.
        double m_Advance;
        float m_Expected;
    } steps[] = {{0.0, 60.0f}, {0.1, 60.0f}, {0.1499, 60.0f}, {0.0001, 70.0f}, {0.029, 70.0f}, {0.001, 80.0f}};
    for (const auto& step : steps)
    {
        m_Clock.Advance(step.m_Advance);
        Repaint();
        EXPECT_FLOAT_EQ(value, step.m_Expected) << GetTimeSinceStartup();
    }
    Send(kGUIEventMouseUp, Vector2f(125.0f, 5.0f));
    EXPECT_EQ(GUI::s_ScrollControlId, 0);

    // Descending (100 to 0): the right button moves toward 0, the value
    // stays within [rightValue, leftValue - size].
    leftValue = 100.0f;
    rightValue = 0.0f;
    // Set after the release, because the body writes value in every pass and the release's own
    // answer would overwrite it.
    value = 5.0f;
    Send(kGUIEventMouseDown, Vector2f(125.0f, 5.0f));
    // The clock has not moved since the last step, yet this press steps at once: a new press does
    // not wait for the interval of the previous hold. 5 - 10 = -5 is clamped to 0.
    Repaint();
    EXPECT_FLOAT_EQ(value, 0.0f);
    Send(kGUIEventMouseUp, Vector2f(300.0f, 5.0f));
    value = 85.0f;
    Send(kGUIEventMouseDown, Vector2f(5.0f, 5.0f));
    // 85 + 10 = 95 passes the upper limit of 100 - 10 = 90, so the value stops there.
    Repaint();
    EXPECT_FLOAT_EQ(value, 90.0f);
    Send(kGUIEventMouseUp, Vector2f(300.0f, 5.0f));
    value = 40.0f;
    Send(kGUIEventMouseDown, Vector2f(5.0f, 5.0f));
    // 40 + 10 = 50 lies inside the limits, which shows the plain step in the left direction
    // without a clamp.
    Repaint();
    EXPECT_FLOAT_EQ(value, 50.0f);
}

TEST_F(GUIControlTest, ASingleLineFieldCutsToItsLengthAndTakesNoTabAndNoLineFeedWithoutAlt)
{
    // Cut to maxLength with no key at all.
    System::String* cut = nullptr;
    OnGUI([&](GUIState&) { cut = GUI::TextField(Rect(0.0f, 40.0f, 100.0f, 20.0f), Text("abcdef"), 3); });
    Repaint();
    EXPECT_EQ(Utf8(cut), "abc");

    // The desktop keys (this player answers as a touch platform, whose
    // fields take their text from the on-screen keyboard).
    std::string text = "ab";
    OnGUI([&](GUIState&) {
        const Rect area(0.0f, 0.0f, 100.0f, 20.0f);
        // The content is rebuilt from text in every pass and copied back at the end, so an edit
        // survives to the next key only through text.
        ManagedContent* content = ManagedContent::Temporary(Text(text.c_str()));
        const int32_t id = GUIUtility::GetControlID(FocusType::Keyboard, area);
        // The editor is looked up by type and control id, so the cursor it keeps carries over
        // between events as long as the control gets the same id in each pass.
        auto* editor = static_cast<NuvraEngine::TextEditState*>(
            GUIUtility::GetStateObject(Vorpex::TypeOf<NuvraEngine::TextEditState>(), id));
        editor->set_text(content->get_text());
        editor->set_area(area);
        editor->m_Style = GUI::get_skin()->get_textField();
        editor->m_ControlId = id;
        editor->SyncFocus();
        // false makes it a single-line field, and -1 sets no length limit, so the line feed can
        // take the text from two characters to three.
        GUI::HandleDesktopTextField(area, id, content, false, -1, editor->m_Style, editor);
        text = Utf8(content->get_text());
    });
    Send(kGUIEventMouseDown, Vector2f(50.0f, 10.0f)); // takes the keyboard
    Send(kGUIEventMouseUp, Vector2f(50.0f, 10.0f));
    constexpr uint32_t kAlt = 4;
    Send(kGUIEventKeyDown, Vector2f(50.0f, 10.0f), '\t');
    Send(kGUIEventKeyDown, Vector2f(50.0f, 10.0f), '\n');
    EXPECT_EQ(text, "ab");
    Send(kGUIEventKeyDown, Vector2f(50.0f, 10.0f), '\n', kAlt);
    // Where the line feed lands depends on where the click put the cursor, so the test checks the
    // new length and the presence of the character, not its position.
    EXPECT_EQ(text.size(), 3u);
    EXPECT_NE(text.find('\n'), std::string::npos);
}

TEST_F(GUIControlTest, APlainGroupDrawsNothingAndLeavesThePointerUnusedAStyledOneDoesBoth)
{
    ManagedStyle* styled = Vorpex::New<ManagedStyle>();
    bool plain = true;
    // Starts at -1, which neither outcome produces, so a body that never ran cannot pass for an
    // unused pointer.
    int32_t mouseUsed = -1;
    OnGUI([&](GUIState& state) {
        // Cleared just before the group and read just after it opens, so the value reflects
        // BeginGroup alone.
        state.m_MouseUsed = 0;
        if (plain)
            GUI::BeginGroup(Rect(0.0f, 0.0f, 100.0f, 100.0f));
        else
            GUI::BeginGroup(Rect(0.0f, 0.0f, 100.0f, 100.0f), ManagedContent::get_none(), styled);
        mouseUsed = state.m_MouseUsed;
        GUI::EndGroup();
    });
    // A style drawn under the pointer marks it used, so the repaint shows
    // whether anything was drawn.
    Send(kGUIEventMouseDown, Vector2f(10.0f, 10.0f));
    EXPECT_EQ(mouseUsed, 0);
    // A repaint carries no position here, but the pointer is still at (10, 10) from the press,
    // inside the group.
    Repaint();
    EXPECT_EQ(mouseUsed, 0);

    plain = false;
    Send(kGUIEventMouseDown, Vector2f(10.0f, 10.0f));
    EXPECT_EQ(mouseUsed, 1);
    Repaint();
    EXPECT_EQ(mouseUsed, 1);
}

TEST_F(GUIControlTest, EveryControlRaisesOutsideAPass)
{
    ManagedStyle* style = Vorpex::New<ManagedStyle>();
    const Rect r(0.0f, 0.0f, 10.0f, 10.0f);
    // These run from the test function with no OnGUI active. The null texture and the null window
    // function do not change the outcome: the expected error is the one about the missing pass.
    const std::function<void()> calls[] = {
        [&] { GUI::Label(r, Text("a")); },
        [&] { GUI::Box(r, Text("a")); },
        [&] { GUI::Button(r, Text("a")); },
        [&] { GUI::DoRepeatButton(r, ManagedContent::get_none(), style, FocusType::Passive); },
        [&] { GUI::Toggle(r, false, ManagedContent::get_none(), style); },
        [&] { GUI::TextField(r, Text("a"), -1); },
        [&] { GUI::TextArea(r, Text("a")); },
        [&] { GUI::Slider(r, 0.0f, 0.0f, 0.0f, 1.0f, style, style, true, 1); },
        [&] { GUI::DoScroller(r, 0.0f, 0.0f, 0.0f, 1.0f, style, style, style, style, true); },
        [&] { GUI::DrawTexture(r, nullptr); },
        [&] { GUI::BeginGroup(r); },
        [&] { GUI::EndGroup(); },
        [&] { GUI::BeginScrollArea(r, Vector2(), r, false, false, style, style, style); },
        [&] { GUI::EndScrollArea(true); },
        [&] { GUI::Window(1, r, nullptr, Text("w")); },
        [&] { GUI::get_skin(); },
    };
    int index = 0;
    for (const auto& call : calls)
    {
        // The class name is compared exactly, so a derived exception such as ArgumentNullException
        // would fail.
        const ScriptingTests::RaisedException raised = CatchManaged(call);
        EXPECT_EQ(raised.m_ClassName, "ArgumentException") << index;
        ++index;
    }
}

// Regression: the skin-reading controls dereferenced a missing skin; like
// any member access on null in a script, they raise the null-reference error.
TEST_F(GUIControlTest, ControlsReadingAMissingSkinRaiseTheNullReferenceError)
{
    const Rect r(0.0f, 0.0f, 10.0f, 10.0f);
    // The cast on the null texture selects the texture overload of Button, since a bare nullptr
    // does not say which one is meant.
    const std::function<void()> calls[] = {
        [&] { GUI::Button(r, Text("a")); },
        [&] { GUI::Button(r, static_cast<NuvraEngine::Texture*>(nullptr)); },
        [&] { GUI::TextField(r, Text("a"), -1); },
        [&] { GUI::TextArea(r, Text("a")); },
        [&] { GUI::Window(1, r, nullptr, Text("w")); },
        [&] { GUI::Label(r, Text("a")); },
    };
    std::vector<std::string> raised;
    OnGUI([&](GUIState&) {
        // CatchManaged takes each exception, so the loop reaches the line that puts the skin back
        // and the rest of the pass runs with a skin again.
        ManagedSkin* skin = GUI::s_Skin;
        GUI::s_Skin = nullptr;
        for (const auto& call : calls)
            raised.push_back(CatchManaged(call).m_ClassName);
        GUI::s_Skin = skin;
    });
    Repaint();
    // Also proves that the body ran exactly once: no run would leave the list empty and a second
    // would double it, and the index loop below would then prove little.
    ASSERT_EQ(raised.size(), std::size(calls));
    for (size_t index = 0; index < raised.size(); ++index)
        EXPECT_EQ(raised[index], "NullReferenceException") << index;
}

// Adds a 200 x 200 scroll area to the probe fixture. Area installs the body and a start offset but
// runs nothing; the following Repaint or Send fills m_Scroll, m_State and m_Clip for the checks.
class GUIScrollAreaTest : public GUIControlTest
{
protected:
    void SetUp() override
    {
        GUIControlTest::SetUp();
        m_Skin = NuvraEngine::ScriptableObject::CreateInstance<ManagedSkin>();
        // The skin's own styles are edited in place. Both bars end up 15 thick with a margin of 1
        // towards the content, the numbers behind the sizes expected below.
        ManagedStyle* horizontal = m_Skin->get_horizontalScrollbar();
        horizontal->set_fixedHeight(15.0f);
        horizontal->get_margin()->set_top(1);
        ManagedStyle* vertical = m_Skin->get_verticalScrollbar();
        vertical->set_fixedWidth(15.0f);
        vertical->get_margin()->set_left(1);
    }

    // One area in every pass, fed back what it answered as a script does;
    // its state and its clip entry.
    void Area(Rect content, Vector2 scroll, bool noneStyles = false, bool wheel = false)
    {
        m_Scroll = scroll;
        // The parameters are captured by value because the body runs after Area has returned; the
        // results go to members through this.
        OnGUI([this, content, noneStyles, wheel](GUIState& state) {
            GUI::set_skin(m_Skin);
            ManagedStyle* none = ManagedStyle::get_none();
            ManagedStyle* h = noneStyles ? none : m_Skin->get_horizontalScrollbar();
            ManagedStyle* v = noneStyles ? none : m_Skin->get_verticalScrollbar();
            m_Scroll = GUI::BeginScrollArea(Rect(0.0f, 0.0f, 200.0f, 200.0f), m_Scroll,
                                            content, false, false, h, v, none);
            // Both have to be read between the begin and the end of the area, while its state and
            // its clip entry are on top of their stacks. The clip entry is copied; the state is
            // kept as a pointer and read after the pass.
            m_State = static_cast<ScrollViewData*>(GUI::s_ScrollViewStates->Peek());
            m_Clip = state.m_ClipState.m_Stack.back();
            GUI::EndScrollArea(wheel);
        });
    }

    ManagedSkin* m_Skin = nullptr;
    Vector2 m_Scroll;
    ScrollViewData* m_State = nullptr;
    GUIClipEntry m_Clip;
};

TEST_F(GUIScrollAreaTest, AWideContentShowsTheHorizontalBarAndShrinksClipAndVisibleArea)
{
    // 300 is wider than the 200 available, so the horizontal bar appears. The height of 100 still
    // fits in what the bar leaves, so no vertical bar follows and the width stays 200.
    Area(Rect(0.0f, 0.0f, 300.0f, 100.0f), Vector2(0.0f, 0.0f));
    Repaint();
    // The bar takes 15 plus its top margin 1 off the clip; the visible area
    // adds the margin back instead.
    EXPECT_FLOAT_EQ(m_Clip.m_Pushed.height, 184.0f);
    // 200 - 15 + 1 = 186, against 200 - 15 - 1 = 184 for the clip.
    EXPECT_FLOAT_EQ(m_State->visibleArea.get_height(), 186.0f);
    EXPECT_FLOAT_EQ(m_Clip.m_Pushed.width, 200.0f);
}

TEST_F(GUIScrollAreaTest, FittingContentZeroesTheScrollWithBarStylesAndClampsItWithNone)
{
    // The content is smaller than the area in both directions, so any offset is dropped rather
    // than clamped to a range.
    Area(Rect(0.0f, 0.0f, 100.0f, 100.0f), Vector2(30.0f, 40.0f));
    Repaint();
    EXPECT_FLOAT_EQ(m_Scroll.x, 0.0f);
    EXPECT_FLOAT_EQ(m_Scroll.y, 0.0f);

    // With content 300 wide in a 200-wide area the offset may run from 0 to 100: 150 comes back as
    // 100, -5 as 0, and 60 unchanged.
    const struct
    {
        float m_Given;
        float m_Expected;
    } cases[] = {{150.0f, 100.0f}, {-5.0f, 0.0f}, {60.0f, 60.0f}};
    for (const auto& c : cases)
    {
        Area(Rect(0.0f, 0.0f, 300.0f, 100.0f), Vector2(c.m_Given, 0.0f), true);
        Repaint();
        EXPECT_FLOAT_EQ(m_Scroll.x, c.m_Expected) << c.m_Given;
    }
}

TEST_F(GUIScrollAreaTest, TheWheelMovesTwentyUnitsAnsweredByTheNextPass)
{
    Area(Rect(0.0f, 0.0f, 100.0f, 400.0f), Vector2(0.0f, 10.0f), false, true);
    Repaint();
    ASSERT_FLOAT_EQ(m_Scroll.y, 10.0f);
    // The pointer must be inside the area for the wheel to count. EndScrollArea handles the wheel,
    // after BeginScrollArea has already answered this pass, so the new offset has to wait in the
    // state.
    Send(kGUIEventScrollWheel, Vector2f(50.0f, 50.0f), 0, 0, Vector2f(0.0f, 1.0f));
    // The wheel's event answered the old value; the state holds the new one.
    EXPECT_FLOAT_EQ(m_Scroll.y, 10.0f);
    // The flag tells the next BeginScrollArea to answer the stored offset, 10 + 1 * 20 = 30, in
    // place of the one the script passes in.
    EXPECT_TRUE(m_State->applyScroll);
    Repaint();
    EXPECT_FLOAT_EQ(m_Scroll.y, 30.0f);
    EXPECT_FALSE(m_State->applyScroll);

    // Far past the overflow: clamped to content minus the visible height.
    Send(kGUIEventScrollWheel, Vector2f(50.0f, 50.0f), 0, 0, Vector2f(0.0f, 50.0f));
    // 50 * 20 = 1000 units on top of 30 is far beyond the end of the content.
    Repaint();
    EXPECT_FLOAT_EQ(m_Scroll.y, 400.0f - m_State->visibleArea.get_height());
}

TEST_F(GUIScrollAreaTest, HalfOffsetsArePushedRoundedToEven)
{
    // The pushed offset is the negated scroll rounded to a whole number. 2.5 goes to 2 and 3.5 to
    // 4, so neither always rounding halves up nor always down would satisfy both rows.
    const struct
    {
        float m_Scroll;
        float m_Pushed;
    } cases[] = {{2.5f, -2.0f}, {3.5f, -4.0f}, {2.4f, -2.0f}};
    for (const auto& c : cases)
    {
        Area(Rect(0.0f, 0.0f, 300.0f, 100.0f), Vector2(c.m_Scroll, 0.0f), true);
        Repaint();
        EXPECT_FLOAT_EQ(m_Clip.m_Scroll.x, c.m_Pushed) << c.m_Scroll;
    }
}

TEST_F(GUIControlTest, AnUnbalancedEndRaisesTheStackErrorAndADragOutsideAWindowLogs)
{
    std::string raisedClass;
    OnGUI([&](GUIState& state) {
        if (state.m_Event->GetType() != kGUIEventRepaint)
            return;
        // No area is open, so the stack of scroll states is empty. Catching the exception here
        // lets the body go on to the drag below.
        raisedClass = CatchManaged([] { GUI::EndScrollArea(true); }).m_ClassName;
        GUI::DragWindow(Rect(0.0f, 0.0f, 10.0f, 10.0f));
    });
    LogCapture log;
    Repaint();
    EXPECT_EQ(raisedClass, "InvalidOperationException");
    bool logged = false;
    // Other messages may be captured during the repaint, so the whole log is searched for an exact
    // match.
    for (const LogCapture::Entry& entry : log.Entries())
        logged = logged || entry.m_Message == "Dragwindow can only be called within a window callback";
    EXPECT_TRUE(logged);
}
TEST_F(GUIControlTest, AWindowDelegateRunsWithTheWindowsSkinAndLaysOutOnlyInLayout)
{
    RegisterWindowClasses();
    ManagedSkin* windowSkin = NuvraEngine::ScriptableObject::CreateInstance<ManagedSkin>();
    ManagedSkin* inside = nullptr;
    ManagedSkin* before = nullptr;
    ManagedSkin* after = nullptr;
    // Keyed by the window id 3 that CallWindowDelegate passes below. The action holds references
    // to locals of this test, so it is removed at the end.
    WindowActions()[3] = [&](GUIState&, int32_t) { inside = GUI::get_skin(); };
    auto* function = static_cast<GUI::WindowFunction*>(NewWindowFunction());
    OnGUI([&](GUIState& state) {
        if (state.m_Event->GetType() != kGUIEventLayout && state.m_Event->GetType() != kGUIEventRepaint)
            return;
        // Taken on both sides of the call, so a window skin left selected after the delegate
        // returns would show up as a difference.
        before = GUI::get_skin();
        GUI::CallWindowDelegate(function, 3, windowSkin, 0, 50.0f, 60.0f, ManagedStyle::get_none());
        after = GUI::get_skin();
    });
    // Drops what the setup recorded, so the exact list below covers one event.
    ManagedCalls().clear();
    Send(kGUIEventLayout, Vector2f());
    EXPECT_EQ(inside, windowSkin);
    EXPECT_EQ(after, before);
    // Unforced: the layout begins without the window's size; the pass's
    // end selects the script's own list again.
    EXPECT_EQ(ManagedCalls(), (Calls{"select window", "window 3 50x60", "layout", "select"}));
    ManagedCalls().clear();
    Repaint();
    // The size and layout entries are gone in a repaint, while selecting the window and returning
    // to the script's list still happen.
    EXPECT_EQ(ManagedCalls(), (Calls{"select window", "select"}));
    WindowActions().clear();
}
} // namespace
} // namespace Nuvra::IMGUITests
