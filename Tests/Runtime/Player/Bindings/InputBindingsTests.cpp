// Input from scripts: key and mouse-button edges through the managed API,
// the argument errors, touches from the platform's snapshot (bounds, the
// record copied whole, a platform that cannot supply it), axes and the
// pass-through state.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Platform/Accelerometer.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "ScriptingAPI/Platform/Input.h"
#include "Tests/Runtime/Platform/InputTestSupport.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Nuvra::PlayerBindingTests
{
namespace
{
using NuvraEngine::Input;
using NuvraEngine::KeyCode;
using ScriptingTests::CatchManaged;

// The integer form of KeyCode::Space; the first test sets this code and reads it back through both
// forms.
constexpr int32_t kSpace = 32;

class InputBindings : public Testing::InputWorldTest
{
protected:
    // Groups the three answers in the order held, down, up, so one comparison checks them together
    // and an unexpected edge can't go unnoticed.
    struct KeyState
    {
        bool m_Held, m_Down, m_Up;
        friend bool operator==(const KeyState&, const KeyState&) = default;
    };
    // Reading does not use up an edge: the tests query the same key several times within a frame
    // and expect the same answer until EndFrame.
    static KeyState Key(int32_t code)
    {
        return {Input::GetKeyInt(code), Input::GetKeyDownInt(code), Input::GetKeyUpInt(code)};
    }
    static KeyState MouseButton(int32_t button)
    {
        return {Input::GetMouseButton(button), Input::GetMouseButtonDown(button), Input::GetMouseButtonUp(button)};
    }

    // Describes a finger at rest, with the previous position equal to the current one. The tap
    // count of 2 is a distinctive value that the touch test looks for after the copy.
    PlatformTouch Finger(uint64_t identity, int32_t phase, float x, float y)
    {
        PlatformTouch touch;
        touch.m_Identity = identity;
        touch.m_View = &m_Root;
        touch.m_Phase = phase;
        touch.m_X = touch.m_PreviousX = x;
        touch.m_Y = touch.m_PreviousY = y;
        touch.m_Timestamp = 1.0;
        touch.m_TapCount = 2;
        return touch;
    }
};

TEST_F(InputBindings, AKeyReadsDownThenHeldThenUpAcrossFrames)
{
    // The frame it goes down: held and down.
    m_Input->SetKeyState(kSpace, true);
    EXPECT_EQ(Key(kSpace), (KeyState{true, true, false}));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // Ending the frame drops the down edge but keeps the held state, so {true, true, false}
    // becomes {true, false, false}.
    EndFrame();
    // Later frames: only held.
    EXPECT_EQ(Key(kSpace), (KeyState{true, false, false}));
    EndFrame();
    EXPECT_EQ(Key(kSpace), (KeyState{true, false, false}));
    // The frame it goes up: only up.
    m_Input->SetKeyState(kSpace, false);
    EXPECT_EQ(Key(kSpace), (KeyState{false, false, true}));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EndFrame();
    EXPECT_EQ(Key(kSpace), (KeyState{false, false, false}));

    // Pressed and released within one frame: still read as held that frame.
    m_Input->SetKeyState(kSpace, true);
    // The release must not erase the press made in the same frame. All three answers are true
    // until EndFrame, so a script polling once per frame still notices a short tap.
    m_Input->SetKeyState(kSpace, false);
    EXPECT_EQ(Key(kSpace), (KeyState{true, true, true}));
    EndFrame();
    EXPECT_EQ(Key(kSpace), (KeyState{false, false, false}));
}

TEST_F(InputBindings, MouseButtonsAreTheirKeyCodes)
{
    // The two ends of the accepted range; the argument test below shows that -1 and 7 are refused.
    for (int32_t button : {0, 6})
    {
        // Button n is stored as key kFirstMouseButtonKey + n, so setting the key has to show
        // through the mouse-button calls as well.
        const int32_t code = kFirstMouseButtonKey + button;
        m_Input->SetKeyState(code, true);
        // Comparing the two paths alone would pass if both were wrong in the same way, so the next
        // check fixes the expected values.
        EXPECT_EQ(MouseButton(button), Key(code)) << button;
        EXPECT_EQ(MouseButton(button), (KeyState{true, true, false})) << button;
        EndFrame();
        EXPECT_EQ(MouseButton(button), Key(code)) << button;
        m_Input->SetKeyState(code, false);
        EXPECT_EQ(MouseButton(button), (KeyState{false, false, true})) << button;
        EXPECT_EQ(MouseButton(button), Key(code)) << button;
        EndFrame();
    }
    EXPECT_FALSE(Input::GetKey(KeyCode::Mouse1));
}

TEST_F(InputBindings, BadKeyCodesAndButtonsRaiseAndKeyZeroIsFalse)
{
    using Query = std::function<bool(int32_t)>;
    // One row is one call: the query, its argument and the error text it should raise.
    struct Case
    {
        const char* m_Name;
        Query m_Query;
        int32_t m_Argument;
        const char* m_Message; // null: answers false without raising
    };
    const char* kKeyError = "Invalid KeyCode enum.";
    const char* kButtonError = "Invalid mouse button index.";
    // The rows sit on the edges of the ranges. Key 569 is the last one accepted and 570 the first
    // refused; for buttons, 7 and -1 lie just outside. INT32_MIN covers the far negative end.
    const Case cases[] = {
        {"GetKeyInt", &Input::GetKeyInt, 0, nullptr},
        {"GetKeyDownInt", &Input::GetKeyDownInt, 0, nullptr},
        {"GetKeyUpInt", &Input::GetKeyUpInt, 0, nullptr},
        {"GetKeyInt", &Input::GetKeyInt, 569, nullptr},
        {"GetKeyInt", &Input::GetKeyInt, 570, kKeyError},
        {"GetKeyInt", &Input::GetKeyInt, -1, kKeyError},
        {"GetKeyDownInt", &Input::GetKeyDownInt, 570, kKeyError},
        {"GetKeyUpInt", &Input::GetKeyUpInt, INT32_MIN, kKeyError},
        {"GetMouseButton", &Input::GetMouseButton, 7, kButtonError},
        {"GetMouseButton", &Input::GetMouseButton, -1, kButtonError},
        {"GetMouseButtonDown", &Input::GetMouseButtonDown, 7, kButtonError},
        {"GetMouseButtonUp", &Input::GetMouseButtonUp, -1, kButtonError},
    };
    // Even a held key 0 (the input manager ignores it) reads false.
    m_Input->SetKeyState(0, true);
    for (const Case& c : cases)
    {
        // Starts as true so that a false result must come from the query itself. A call that
        // raised would leave it true.
        bool answer = true;
        const auto raised = CatchManaged([&] { answer = c.m_Query(c.m_Argument); });
        if (c.m_Message == nullptr)
        {
            EXPECT_FALSE(raised.m_WasRaised) << c.m_Name << "(" << c.m_Argument << ")";
            EXPECT_FALSE(answer) << c.m_Name << "(" << c.m_Argument << ")";
            // Rows without a message end here, because the checks below need an exception and a
            // text to compare.
            continue;
        }
        EXPECT_EQ(raised.m_ClassName, "ArgumentException") << c.m_Name << "(" << c.m_Argument << ")";
        EXPECT_EQ(raised.m_Message, c.m_Message) << c.m_Name << "(" << c.m_Argument << ")";
    }
}

TEST_F(InputBindings, TouchesComeWholeFromTheSnapshotWithinItsBounds)
{
    // No touch: an empty array, and index 0 is out of bounds.
    System::ArrayOf<NuvraEngine::Touch>* none = Input::get_touches();
    // Scripts may loop over the result without a null check, so having no touches must still give
    // an array, of length 0.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetLength(), 0);
    for (int32_t index : {0, -1})
    {
        const auto raised = CatchManaged([&] { Input::GetTouch(index); });
        EXPECT_EQ(raised.m_ClassName, "ArgumentException") << index;
        EXPECT_EQ(raised.m_Message, "Index out of bounds.") << index;
    }

    const PlatformTouch first = Finger(11, kTouchBegan, 10.0f, 20.0f);
    const PlatformTouch second = Finger(12, kTouchBegan, 300.0f, 470.0f);
    const PlatformTouch both[] = {first, second};
    // Both fingers begin before the single publish, so one snapshot holds two touches.
    EngineTouchesBegan(both, both);
    PublishTouches();
    ASSERT_EQ(Input::get_touchCount(), 2);
    for (int32_t index = 0; index < 2; ++index)
    {
        Touch expected;
        // The native record is the reference. The assertion stops the test if it can't be read,
        // since comparing against an unfilled record would prove nothing.
        ASSERT_TRUE(GetTouchRecord(index, expected));
        const NuvraEngine::Touch touch = Input::GetTouch(index);
        // Comparing bytes also covers fields that no getter below reads. It relies on the script's
        // Touch and the native Touch sharing one layout over sizeof(expected).
        EXPECT_EQ(std::memcmp(&touch, &expected, sizeof(expected)), 0) << index;
        EXPECT_EQ(touch.get_fingerId(), expected.m_FingerId);
        EXPECT_EQ(touch.get_phase(), NuvraEngine::TouchPhase::Began);
        EXPECT_EQ(touch.get_tapCount(), 2);
    }
    // Root-view points from the top left; script pixels from the bottom left.
    EXPECT_EQ(Input::GetTouch(0).get_position().x, 20.0f);
    // The first finger is at (10, 20) in points. At two pixels per point that is (20, 40) from the
    // top, and on a screen 960 pixels high the flipped y is 960 - 40 = 920.
    EXPECT_EQ(Input::GetTouch(0).get_position().y, 960.0f - 40.0f);
    System::ArrayOf<NuvraEngine::Touch>* touches = Input::get_touches();
    ASSERT_EQ(touches->GetLength(), 2);
    // The array and the indexed call must list the touches in the same order.
    EXPECT_EQ((*touches)[1].get_fingerId(), Input::GetTouch(1).get_fingerId());

    // With two touches the valid indices are 0 and 1, so 2 is the first one past the end.
    const auto pastTheEnd = CatchManaged([] { Input::GetTouch(2); });
    EXPECT_EQ(pastTheEnd.m_Message, "Index out of bounds.");

    // A platform that cannot supply a record it counted.
    const TouchRecordReader previous = SetTouchRecordReader([](int32_t, Touch&) { return false; });
    // The count is still 2, so index 0 passes the bounds check and the failure comes from the
    // replaced reader. That is why the error differs from the one for a bad index.
    const auto missing = CatchManaged([] { Input::GetTouch(0); });
    // The reader is shared beyond this test, so it goes back before the results are checked.
    // CatchManaged holds the exception, which means this line is reached even though GetTouch
    // raised.
    SetTouchRecordReader(previous);
    EXPECT_EQ(missing.m_ClassName, "NuvraException");
    EXPECT_EQ(missing.m_Message, "Internal error.");
}

TEST_F(InputBindings, AxesAndButtonsByName)
{
    // An unknown name is not an error: axes read 0 and buttons false. A null name gets the same
    // answer for GetAxis.
    EXPECT_EQ(Input::GetAxis(S("No Such Axis")), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw(S("No Such Axis")), 0.0f);
    EXPECT_FALSE(Input::GetButton(S("No Such Axis")));
    EXPECT_EQ(Input::GetAxis(nullptr), 0.0f);

    m_Input->SetKeyState(static_cast<int32_t>(KeyCode::LeftArrow), true);
    // The smoothed axis moves on with this update. After one step of 0.1 the raw value is already
    // -1, while the smoothed one lies strictly between -1 and 0.
    m_Input->UpdateAxes(0.1f);
    EXPECT_EQ(Input::GetAxisRaw(S("Horizontal")), -1.0f);
    EXPECT_LT(Input::GetAxis(S("Horizontal")), 0.0f);
    EXPECT_GT(Input::GetAxis(S("Horizontal")), -1.0f); // smoothed

    EXPECT_FALSE(Input::GetButton(S("Fire1")));
    // No UpdateAxes follows, so the button must answer from the key state at once and not wait for
    // the axis update.
    m_Input->SetKeyState(kFirstMouseButtonKey, true);
    EXPECT_TRUE(Input::GetButton(S("Fire1")));
}

TEST_F(InputBindings, PointerTextAccelerationAndSwitchesPassThrough)
{
    m_Input->SetMousePosition(12.5f, 80.0f);
    const NuvraEngine::Vector3 mouse = Input::get_mousePosition();
    EXPECT_EQ(mouse.x, 12.5f);
    EXPECT_EQ(mouse.y, 80.0f);
    // The pointer has two coordinates; the third component of the script's vector is filled with
    // 0.
    EXPECT_EQ(mouse.z, 0.0f);

    EngineSetAcceleration(0.25f, -0.5f, 1.0f, 2.0);
    const NuvraEngine::Vector3 acceleration = Input::get_acceleration();
    EXPECT_EQ(acceleration.x, 0.25f);
    EXPECT_EQ(acceleration.y, -0.5f);
    EXPECT_EQ(acceleration.z, 1.0f);
    // The acceleration is set through free functions and not through the fixture's input manager,
    // so it is cleared here to keep it from later tests.
    ClearAcceleration();

    EXPECT_EQ(Utf8(Input::get_inputString()), "");
    // Text outside ASCII, three UTF-8 bytes per character, shows that the conversion to a script
    // string and back loses nothing.
    m_Input->SetCompositionString("かな");
    EXPECT_EQ(Utf8(Input::get_compositionString()), "かな");
    Input::set_compositionCursorPos(NuvraEngine::Vector2(3.0f, 4.0f));
    EXPECT_EQ(m_Input->GetCompositionCursorPosition()[0], 3.0f);
    EXPECT_EQ(m_Input->GetCompositionCursorPosition()[1], 4.0f);
    Input::set_imeCompositionMode(NuvraEngine::IMECompositionMode::On);
    EXPECT_EQ(m_Input->GetIMECompositionMode(), 1);

    // Both values are tried, so a getter with a fixed answer would fail in one of the two rounds.
    for (const bool value : {false, true})
    {
        Input::set_simulateMouseWithTouches(value);
        EXPECT_EQ(Input::get_simulateMouseWithTouches(), value);
        Input::set_multiTouchEnabled(value);
        EXPECT_EQ(Input::get_multiTouchEnabled(), value);
        // The switch has to reach the root view as well; a getter that merely returned a stored
        // flag would not show that.
        EXPECT_EQ(m_Root.m_MultipleTouchEnabled, value);
        // Set on the view and not through Input, because touch support is something scripts can
        // only read here.
        m_Root.m_TouchScreen = value;
        EXPECT_EQ(Input::get_touchSupported(), value);
    }

    System::ArrayOf<System::String*>* joysticks = Input::GetJoystickNames();
    ASSERT_NE(joysticks, nullptr);
    EXPECT_EQ(joysticks->GetLength(), 0);
}

// A plain TEST without the fixture, so no input manager is created for it.
TEST(InputBindingsWithoutManager, ArgumentsAreStillCheckedAndNothingIsPressed)
{
    // The rest means something only without a manager. If one were still present, the false and
    // zero answers below could simply be its idle state.
    ASSERT_EQ(GetInputManagerPtr(), nullptr);
    EXPECT_FALSE(Input::GetKeyInt(kSpace));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // "Horizontal" is an axis that the fixture's manager knows, so the 0 here comes from the
    // missing manager and not from an unknown name.
    EXPECT_EQ(Input::GetAxis(S("Horizontal")), 0.0f);
    EXPECT_EQ(Utf8(Input::get_compositionString()), "");
    // The range check does not depend on the manager: a bad code raises the same error as before,
    // while a valid one quietly reads false.
    EXPECT_EQ(CatchManaged([] { Input::GetKeyInt(570); }).m_Message, "Invalid KeyCode enum.");
    EXPECT_EQ(CatchManaged([] { Input::GetMouseButton(7); }).m_Message, "Invalid mouse button index.");
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
