// The input manager: the key table, axis evaluation over a manual clock,
// the default axes and their stored form, and the per-frame key, mouse and
// joystick state.

#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Objects/SerializationTestSupport.h"
#include "Tests/Runtime/Player/GuidedReadSupport.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// The two lookups are checked against each other. An unknown name gives code 0 and a code without
// a name gives an empty string, so neither direction reports an error, and callers have to treat
// those two answers as "no key".
TEST(KeyNames, NamesAndCodes)
{
    struct Case
    {
        const char* m_Name;
        int32_t m_Code;
    };
    // Single characters use their character code ("a" is 97), but only where the table has such a
    // key: "%" would be 37 and gives 0. Joystick buttons lie in blocks of 20: the block for any
    // joystick ends at 349, joystick 1 starts at 350, and joystick 11 button 19 is 350 + 10 * 20 +
    // 19 = 569, the last code.
    const Case cases[] = {
        {"A", 0}, // upper-case names do not exist
        {"", 0},
        {"%", 0},
        {"joystick 11 button 19", 569},
        {"joystick 1 button 0", 350},
        {"joystick button 19", 349},
        {"mouse 0", 323},
        {"a", 97},
        {"!", 33},
        {"@", 64},
        {"\\", 92},
        {"world 95", 255},
        {"[9]", 265},
        {"f15", 296},
        {"undo", 322},
        {"left ctrl", 306},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyNameToCode(c.m_Name), c.m_Code) << '"' << c.m_Name << '"';

    // 570 and -1 lie just outside the table. 65 and 37 lie inside it but have no name, which
    // matches "A" and "%" giving 0 above.
    EXPECT_STREQ(KeyCodeToName(570), "");
    EXPECT_STREQ(KeyCodeToName(-1), "");
    EXPECT_STREQ(KeyCodeToName(65), "");
    EXPECT_STREQ(KeyCodeToName(37), "");
    EXPECT_STREQ(KeyCodeToName(330), "joystick button 0");

    // Every named code comes back from its name: no two codes share a name.
    int named = 0;
    for (int32_t code = 0; code < 570; ++code)
    {
        const char* name = KeyCodeToName(code);
        // Gaps in the table are skipped, since an empty name looks up as 0 and could not lead back
        // to its code.
        if (*name == '\0')
            continue;
        // The round trip alone would not notice a name that vanished, because the loop skips
        // unnamed codes. The total, 478, catches that. Its 240 joystick buttons are 12 blocks of
        // 20, codes 330 to 569.
        ++named;
        EXPECT_EQ(KeyNameToCode(name), code) << name;
    }
    // 8 single keys, 31 characters, 6 brackets, 26 letters, 96 world keys,
    // 17 keypad keys, 9 cursor keys, 15 function keys, 23 modifiers and
    // system keys, 7 mouse buttons, 240 joystick buttons.
    EXPECT_EQ(named, 8 + 31 + 6 + 26 + 96 + 17 + 9 + 15 + 23 + 7 + 240);
}

// A manager in the table and a time manager over a manual clock, with a
// frame as the player loop runs it.
class InputManagerTest : public ::testing::Test
{
protected:
    // At this length an axis with a rate of 3 per second moves 3 / 60 = 0.05 a frame, the step
    // behind the expected values in the key axis scenarios.
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // The manual clock is installed before the time manager is made and reset, so its time starts
    // from m_Clock. The input manager gets no reset here: tests that read default axes by index
    // rely on MakeManager having filled them in.
    InputManagerTest()
    {
        m_PreviousClock = SetPlayerClock(&m_Clock);
        m_Time = MakeManager<TimeManager>();
        m_Time->ResetToDefaults();
        m_Time->ResetTime(true);
        // Nothing else in the fixture connects the time manager to the input manager, and
        // ProcessInput takes no frame length, so both must be in the table before the first Frame.
        SetManagerInTable(kTimeManagerIndex, m_Time);
        m_Input = MakeManager<InputManager>();
        SetManagerInTable(kInputManagerIndex, m_Input);
        // Past the nominal first frames: every frame from here lasts 1/60 s.
        for (int i = 0; i < 3; ++i)
            Frame();
    }
    // The previous clock must be put back before this body ends: m_Clock is a member and dies
    // right after it, and the global clock pointer would otherwise still point at it. The managers
    // go first, while the manual clock is still installed.
    ~InputManagerTest() override
    {
        DestroySingleObject(m_Input);
        DestroySingleObject(m_Time);
        SetPlayerClock(m_PreviousClock);
    }

    // The order matters. The clock moves before the time manager reads it, the axes are evaluated
    // with the new frame length, and only then are key edges and mouse movement cleared. After
    // Frame returns, axis values can still be read but edges are gone, so tests of edges or mouse
    // movement look before the reset or call ProcessInput alone.
    void Frame()
    {
        m_Clock.Advance(kFrameSeconds);
        m_Time->Update();
        m_Input->ProcessInput();
        m_Input->ResetInputAfterFrame();
    }

    // Replaces the axes with one key axis named "Test" (right/left keys).
    InputAxis& UseKeyAxis(bool snap)
    {
        InputAxis axis("Test");
        axis.m_PositiveButton = kRight;
        axis.m_NegativeButton = kLeft;
        // Sensitivity and gravity are equal, so rising and falling both take 0.05 a frame, and a
        // change of direction without snap takes 0.1 while the value still has the old sign.
        axis.m_Sensitivity = 3.0f;
        axis.m_Gravity = 3.0f;
        axis.m_Snap = snap;
        // Clearing the list leaves "Test" as the only candidate for a lookup by name and starts
        // every scenario with a new axis at 0. The reference returned below points into this list
        // and holds only until the list changes.
        m_Input->GetAxes().clear();
        m_Input->GetAxes().push_back(axis);
        return m_Input->GetAxes()[0];
    }

    const int32_t kRight = KeyNameToCode("right");
    const int32_t kLeft = KeyNameToCode("left");
    ManualPlayerClock m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
    TimeManager* m_Time = nullptr;
    InputManager* m_Input = nullptr;
};

TEST_F(InputManagerTest, KeyAxisScenarios)
{
    // Every expected value below assumes frames of 1/60 s, so a different length stops the test
    // here rather than failing each step.
    ASSERT_FLOAT_EQ(m_Time->GetDeltaTime(), 1.0f / 60.0f);
    enum Keys
    {
        kNone,
        kPositive,
        kNegative,
        kBoth
    };
    // The keys are set once, before the step's first frame, and held for m_Frames frames. Value
    // and raw value are checked only after the last of them.
    struct Step
    {
        int m_Frames;
        Keys m_Keys;
        float m_Value; // after the step's last frame
        float m_Raw;
    };
    struct Scenario
    {
        const char* m_Name;
        bool m_Snap;
        std::vector<Step> m_Steps;
    };
    // In the first scenario 1 + 9 + 10 frames of 0.05 reach 1, where the value stays, and 20
    // frames without a key bring it back to exactly 0 without passing it. With snap, the frame
    // that reverses direction only jumps from -0.4 to 0, and the next one rises to 0.05. Without
    // snap, the reversal goes from 0.5 to 0.4 (0.05 + 0.05) and, once at 0, continues by 0.05.
    // Both keys give raw 0 like no key, yet the value holds at 0.2 instead of falling.
    const Scenario scenarios[] = {
        {"rises 0.05 a frame to 1 and falls back",
         false,
         {{1, kPositive, 0.05f, 1}, {9, kPositive, 0.5f, 1}, {10, kPositive, 1.0f, 1}, {5, kPositive, 1.0f, 1},
          {1, kNone, 0.95f, 0}, {18, kNone, 0.05f, 0}, {1, kNone, 0.0f, 0}, {3, kNone, 0.0f, 0}}},
        {"snap jumps to 0 then rises",
         true,
         {{8, kNegative, -0.4f, -1}, {1, kPositive, 0.0f, 1}, {1, kPositive, 0.05f, 1}}},
        {"negative key from 0.5 falls by sensitivity plus gravity, then by sensitivity",
         false,
         {{10, kPositive, 0.5f, 1}, {1, kNegative, 0.4f, -1}, {3, kNegative, 0.1f, -1}, {1, kNegative, 0.0f, -1},
          {1, kNegative, -0.05f, -1}, {1, kNegative, -0.1f, -1}}},
        {"both keys hold the value",
         false,
         {{4, kPositive, 0.2f, 1}, {5, kBoth, 0.2f, 0}}},
    };
    for (const Scenario& scenario : scenarios)
    {
        SCOPED_TRACE(scenario.m_Name);
        UseKeyAxis(scenario.m_Snap);
        int step = 0;
        for (const Step& s : scenario.m_Steps)
        {
            // Both keys are written in every step, so a key that the step does not name is
            // released even if the step before held it.
            m_Input->SetKeyState(kRight, s.m_Keys == kPositive || s.m_Keys == kBoth);
            m_Input->SetKeyState(kLeft, s.m_Keys == kNegative || s.m_Keys == kBoth);
            for (int frame = 0; frame < s.m_Frames; ++frame)
                Frame();
            // The value is a sum of many rounded 0.05 steps and needs a tolerance. The raw value
            // is -1, 0 or 1 and is compared exactly.
            EXPECT_NEAR(m_Input->GetAxis("Test"), s.m_Value, 1e-5f) << "step " << step;
            EXPECT_EQ(m_Input->GetAxisRaw("Test"), s.m_Raw) << "step " << step;
            ++step;
        }
        // The last step may leave keys down, as "both keys" does, and they would otherwise act on
        // the next scenario.
        m_Input->ResetInput();
    }
}

TEST_F(InputManagerTest, DefaultJoystickAndMouseAxes)
{
    // The axes are read directly because "Horizontal" and "Vertical" also exist as keyboard axes,
    // and a lookup by name would choose between them. 9 and 10 are positions in the default list,
    // and the references stay valid because this test does not change that list.
    InputAxis& horizontal = m_Input->GetAxes()[9];
    InputAxis& vertical = m_Input->GetAxes()[10];
    ASSERT_EQ(horizontal.m_Type, InputAxis::kJoystickAxis);
    struct Case
    {
        float m_Raw;
        float m_Value;
    };
    // Inside the dead zone of 0.19 the answer is 0. Beyond it the rest is stretched to the full
    // range: (0.595 - 0.19) / (1 - 0.19) = 0.405 / 0.81 = 0.5. Input past the range is held at -1
    // or 1. The value and the raw value agree, since a stick is not smoothed over time.
    const Case cases[] = {{0.1f, 0.0f}, {-0.18f, 0.0f}, {0.595f, 0.5f}, {-0.595f, -0.5f}, {-1.2f, -1.0f}, {3.0f, 1.0f}};
    for (const Case& c : cases)
    {
        // Joystick 2 reports; row 0 combines it before the axes run.
        m_Input->SetJoystickAxisValue(2, 0, c.m_Raw);
        Frame();
        EXPECT_FLOAT_EQ(horizontal.GetValue(), c.m_Value) << c.m_Raw;
        EXPECT_FLOAT_EQ(horizontal.GetValueRaw(), c.m_Value) << c.m_Raw;
    }

    // A stick pushed up arrives negated in axis 1: "Vertical" inverts it.
    m_Input->SetJoystickAxisValue(1, 1, -0.595f);
    Frame();
    EXPECT_FLOAT_EQ(vertical.GetValue(), 0.5f);
    m_Input->SetJoystickAxisValue(1, 1, 0.0f);
    Frame();
    EXPECT_EQ(vertical.GetValue(), 0.0f);

    m_Input->SetJoystickAxisValue(2, 0, 0.0f);
    // Movement times sensitivity gives the value at once, 10 * 0.1 = 1, with no frame length
    // involved.
    m_Input->SetMouseDelta({10.0f, 0.0f, 0.0f, 0.0f});
    m_Input->ProcessInput();
    EXPECT_EQ(m_Input->GetAxis("Mouse X"), 1.0f);
    EXPECT_EQ(m_Input->GetAxisRaw("Mouse X"), 1.0f);
    EXPECT_EQ(m_Input->GetAxis("Mouse Y"), 0.0f);
    // The reset clears the movement, so the next evaluation gives 0 straight away. A mouse axis
    // does not fall back gradually as a key axis does.
    m_Input->ResetInputAfterFrame();
    m_Input->ProcessInput();
    EXPECT_EQ(m_Input->GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputManagerTest, AxisByNameAnswersTheLargestMagnitudeFirstOnTies)
{
    // Mouse axes suit this test because their value is simply movement times sensitivity after one
    // ProcessInput, so each magnitude can be chosen directly.
    auto mouseAxis = [](const char* name, float sensitivity) {
        InputAxis axis(name);
        axis.m_Type = InputAxis::kMouseMovement;
        axis.m_Sensitivity = sensitivity;
        return axis;
    };
    m_Input->GetAxes().clear();
    m_Input->GetAxes().push_back(mouseAxis("Horizontal", 1.0f));
    m_Input->GetAxes().push_back(mouseAxis("Horizontal", -1.0f)); // same magnitude, later
    m_Input->GetAxes().push_back(mouseAxis("Other", -5.0f));
    m_Input->SetMouseDelta({2.0f, 0.0f, 0.0f, 0.0f});
    m_Input->ProcessInput();
    // The two "Horizontal" axes give 2 and -2. Their magnitudes are equal, so the earlier one
    // answers. The -10 of "Other" has no influence, as only axes with the requested name compete.
    EXPECT_EQ(m_Input->GetAxis("Horizontal"), 2.0f);
    EXPECT_EQ(m_Input->GetAxis("Other"), -10.0f);
    EXPECT_EQ(m_Input->GetAxis("horizontal"), 0.0f); // names are case-sensitive
    EXPECT_EQ(m_Input->GetAxis("Missing"), 0.0f);
    EXPECT_EQ(m_Input->GetAxis(nullptr), 0.0f);
    EXPECT_EQ(m_Input->GetAxisRaw(nullptr), 0.0f);
    EXPECT_FALSE(m_Input->GetButton(nullptr));

    // No end-of-frame reset ran, so the movement is still 2 and the new axis gives -3. Its larger
    // magnitude wins although it stands last, and the sign is kept.
    m_Input->GetAxes().push_back(mouseAxis("Horizontal", -1.5f));
    m_Input->ProcessInput();
    EXPECT_EQ(m_Input->GetAxis("Horizontal"), -3.0f);
}

TEST_F(InputManagerTest, ButtonsByName)
{
    // Buttons answer from the key state itself: no ProcessInput runs in this test, and each change
    // shows in the next call. Several axes may share a name, and one pressed key among them is
    // enough.
    EXPECT_FALSE(m_Input->GetButton("Fire1"));
    // "Fire1" of the keyboard takes mouse 0 as its alternative key.
    m_Input->SetKeyState(KeyNameToCode("mouse 0"), true);
    EXPECT_TRUE(m_Input->GetButton("Fire1"));
    EXPECT_FALSE(m_Input->GetButton("Fire2"));
    m_Input->SetKeyState(KeyNameToCode("mouse 0"), false);
    // Released before the frame ended: still pressed in this frame.
    EXPECT_TRUE(m_Input->GetButton("Fire1"));
    m_Input->ResetInputAfterFrame();
    EXPECT_FALSE(m_Input->GetButton("Fire1"));
    // One key can serve several names: joystick button 1 is the main key of the second "Fire2" and
    // the alternative key of "Cancel".
    m_Input->SetKeyState(KeyNameToCode("joystick button 1"), true);
    EXPECT_TRUE(m_Input->GetButton("Cancel"));
    EXPECT_TRUE(m_Input->GetButton("Fire2"));
    EXPECT_FALSE(m_Input->GetButton("Nothing"));
}

TEST_F(InputManagerTest, KeyEdgesLastOneFrame)
{
    // Mouse buttons are ordinary keys in the table, so mouse button index 1 and the key "mouse 1"
    // must report the same state.
    const int32_t key = KeyNameToCode("mouse 1");
    // Down and up before one frame: down, up and held in that frame.
    m_Input->SetKeyState(key, true);
    m_Input->SetKeyState(key, false);
    // A press shorter than a frame still reads as held until the frame ends; otherwise code that
    // polls once a frame would miss it.
    EXPECT_TRUE(m_Input->GetKey(key));
    EXPECT_TRUE(m_Input->GetKeyDown(key));
    EXPECT_TRUE(m_Input->GetKeyUp(key));
    EXPECT_TRUE(m_Input->GetMouseButton(1));
    Frame();
    EXPECT_FALSE(m_Input->GetKey(key));
    EXPECT_FALSE(m_Input->GetKeyDown(key));
    EXPECT_FALSE(m_Input->GetKeyUp(key));

    // Two downs make one edge; held stays until released.
    m_Input->SetKeyState(key, true);
    Frame();
    // The key is still held from the frame before, so a repeated down changes nothing and sets no
    // new edge.
    m_Input->SetKeyState(key, true);
    EXPECT_FALSE(m_Input->GetKeyDown(key));
    EXPECT_TRUE(m_Input->GetKey(key));
    // Releasing a key that is not held gives no up edge.
    m_Input->SetKeyState(key + 1, false);
    EXPECT_FALSE(m_Input->GetKeyUp(key + 1));
}

// Guards codes from replayed input or controller names: outside 0..569 a
// key is ignored and never reads as pressed.
TEST_F(InputManagerTest, KeyCodesOutsideTheTableAreIgnored)
{
    // 570 is one past the last key. 575 and 576 lie on either side of a multiple of 32, where a
    // table rounded up to whole 32-bit words would end, and -32 is a full word below zero. A bound
    // that is only roughly right would let some of these through.
    for (const int32_t code : {570, 575, 576, 100000, -1, -32})
    {
        m_Input->SetKeyState(code, true);
        EXPECT_FALSE(m_Input->GetKey(code)) << code;
        EXPECT_FALSE(m_Input->GetKeyDown(code)) << code;
        m_Input->SetKeyState(code, false);
        EXPECT_FALSE(m_Input->GetKeyUp(code)) << code;
    }
    // Nothing leaked into real keys either.
    for (int32_t code = 0; code < 570; ++code)
    {
        // Up edges are checked as well as held keys, because the loop above sent releases as well
        // as presses for the bad codes.
        ASSERT_FALSE(m_Input->GetKey(code) || m_Input->GetKeyUp(code)) << code;
    }
    // The last valid code must still work, which shows that the bound is not one too low.
    m_Input->SetKeyState(569, true);
    EXPECT_TRUE(m_Input->GetKeyDown(569));
}

// Row 0 is derived: ProcessInput rebuilds it from the joystick rows, taking for each axis the
// value of largest magnitude. The valid range is joysticks 0 to 11 and axes 0 to 27. Reads outside
// it give 0 and writes outside it are dropped.
TEST_F(InputManagerTest, JoystickRowZeroCombinesAndTheTableIsBounded)
{
    struct Case
    {
        float m_First;
        float m_Second;
        float m_Combined;
    };
    // -0.7 beats 0.4 by magnitude. At equal magnitude the lower joystick number wins, whatever the
    // sign. The last case also puts joysticks 1 and 2 back to 0, which the full scan at the end
    // needs.
    const Case cases[] = {{0.4f, -0.7f, -0.7f}, {0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}, {0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        m_Input->SetJoystickAxisValue(1, 0, c.m_First);
        m_Input->SetJoystickAxisValue(2, 0, c.m_Second);
        m_Input->ProcessInput();
        EXPECT_EQ(m_Input->GetJoystickAxisValue(0, 0), c.m_Combined) << c.m_First << " " << c.m_Second;
    }
    // A stale combined value does not survive a rebuild.
    m_Input->SetJoystickAxisValue(0, 5, 0.9f);
    // This is the last valid row and column. It must be stored and must reach row 0 like any other
    // axis.
    m_Input->SetJoystickAxisValue(11, 27, -0.25f);
    m_Input->ProcessInput();
    EXPECT_EQ(m_Input->GetJoystickAxisValue(0, 5), 0.0f);
    EXPECT_EQ(m_Input->GetJoystickAxisValue(0, 27), -0.25f);

    EXPECT_EQ(m_Input->GetJoystickAxisValue(12, 0), 0.0f);
    EXPECT_EQ(m_Input->GetJoystickAxisValue(1, 28), 0.0f);
    EXPECT_EQ(m_Input->GetJoystickAxisValue(-1, 0), 0.0f);
    // With 28 axes to a row, axis 28 of joystick 1 would be axis 0 of joystick 2 in a flat table.
    // That is why the scan below looks at every entry and not only at the neighbours of the bad
    // indices.
    for (const auto& [joystick, axis] : std::vector<std::pair<int32_t, int32_t>>{{-1, 0}, {12, 0}, {0, -1}, {1, 28}})
        m_Input->SetJoystickAxisValue(joystick, axis, 1.0f);
    for (int32_t joystick = 0; joystick < 12; ++joystick)
        for (int32_t axis = 0; axis < 28; ++axis)
        {
            // Only the -0.25 written to the last entry, and its combined copy in row 0, may differ
            // from 0.
            const bool written = axis == 27 && (joystick == 11 || joystick == 0);
            ASSERT_EQ(m_Input->GetJoystickAxisValue(joystick, axis), written ? -0.25f : 0.0f) << joystick << " " << axis;
        }
}

TEST_F(InputManagerTest, ResetsKeepTheMousePosition)
{
    m_Input->SetMousePosition(100.0f, 50.0f);
    m_Input->SetMouseDelta({1.0f, 2.0f, 3.0f, 4.0f});
    m_Input->SetKeyState(323, true);
    m_Input->SetJoystickAxisValue(3, 2, 0.5f);
    // The end-of-frame reset drops what belongs to one frame, the mouse movement and the key
    // edges. Held keys, stick values and the mouse position carry on, since a device reports them
    // only when they change.
    m_Input->ResetInputAfterFrame();
    EXPECT_EQ(m_Input->GetMousePosition(), (std::array<float, 2>{100.0f, 50.0f}));
    EXPECT_EQ(m_Input->GetMouseDelta(), (std::array<float, 4>{}));
    EXPECT_TRUE(m_Input->GetKey(323));
    EXPECT_FALSE(m_Input->GetKeyDown(323));
    EXPECT_EQ(m_Input->GetJoystickAxisValue(3, 2), 0.5f);

    // A value to clear: hold "right" for the keyboard "Horizontal".
    m_Input->SetKeyState(KeyNameToCode("right"), true);
    Frame();
    ASSERT_GT(m_Input->GetAxis("Horizontal"), 0.0f);
    m_Input->SetMouseDelta({1.0f, 2.0f, 3.0f, 4.0f});
    // The full reset also releases keys and clears stick and axis values. Only the mouse position
    // is kept.
    m_Input->ResetInput();
    EXPECT_EQ(m_Input->GetMousePosition(), (std::array<float, 2>{100.0f, 50.0f}));
    EXPECT_EQ(m_Input->GetMouseDelta(), (std::array<float, 4>{}));
    EXPECT_FALSE(m_Input->GetKey(323));
    EXPECT_EQ(m_Input->GetJoystickAxisValue(3, 2), 0.0f);
    EXPECT_EQ(m_Input->GetAxis("Horizontal"), 0.0f);
    // Raw values stay until the next evaluation.
    EXPECT_EQ(m_Input->GetAxisRaw("Horizontal"), 1.0f);
}

TEST_F(InputManagerTest, DefaultAxesAfterReset)
{
    // The list is emptied and a composition string set first, so the reset has to rebuild the one
    // and clear the other to pass.
    m_Input->GetAxes().clear();
    m_Input->SetCompositionString("ka");
    m_Input->ResetToDefaults();
    EXPECT_TRUE(m_Input->GetCompositionString().empty());

    // name, type, positive, negative, alt positive, alt negative, gravity, dead, sensitivity, snap, invert, axis
    struct Row
    {
        const char* m_Name;
        int32_t m_Type;
        // The order is positive, negative, alternative positive, alternative negative. An empty
        // string means no key, code 0, which has an empty name.
        const char* m_Keys[4];
        float m_Gravity, m_Dead, m_Sensitivity;
        bool m_Snap, m_Invert;
        int32_t m_Axis;
    };
    // The order is part of what is checked. Names repeat on purpose, with keyboard rows first and
    // joystick rows later, and another test reads rows 9 and 10 by index.
    const Row rows[] = {
        {"Horizontal", 0, {"right", "left", "d", "a"}, 3, 0.001f, 3, true, false, 0},
        {"Vertical", 0, {"up", "down", "w", "s"}, 3, 0.001f, 3, true, false, 0},
        {"Fire1", 0, {"left ctrl", "", "mouse 0", ""}, 1000, 0.001f, 1000, false, false, 0},
        {"Fire2", 0, {"left alt", "", "mouse 1", ""}, 1000, 0.001f, 1000, false, false, 0},
        {"Fire3", 0, {"left shift", "", "mouse 2", ""}, 1000, 0.001f, 1000, false, false, 0},
        {"Jump", 0, {"space", "", "", ""}, 1000, 0.001f, 1000, false, false, 0},
        {"Mouse X", 1, {"", "", "", ""}, 0, 0, 0.1f, false, false, 0},
        {"Mouse Y", 1, {"", "", "", ""}, 0, 0, 0.1f, false, false, 1},
        {"Mouse ScrollWheel", 1, {"", "", "", ""}, 0, 0, 0.1f, false, false, 2},
        {"Horizontal", 2, {"", "", "", ""}, 0, 0.19f, 1, false, false, 0},
        {"Vertical", 2, {"", "", "", ""}, 0, 0.19f, 1, false, true, 1},
        {"Fire1", 0, {"joystick button 0", "", "", ""}, 1000, 0.001f, 1000, false, false, 0},
        {"Fire2", 0, {"joystick button 1", "", "", ""}, 1000, 0.001f, 1000, false, false, 0},
        {"Fire3", 0, {"joystick button 2", "", "", ""}, 1000, 0.001f, 1000, false, false, 0},
        {"Jump", 0, {"joystick button 3", "", "", ""}, 1000, 0.001f, 1000, false, false, 0},
        {"Submit", 0, {"return", "", "joystick button 0", ""}, 1000, 0.001f, 1000, false, false, 0},
        {"Submit", 0, {"enter", "", "space", ""}, 1000, 0.001f, 1000, false, false, 0},
        {"Cancel", 0, {"escape", "", "joystick button 1", ""}, 1000, 0.001f, 1000, false, false, 0},
    };
    // A wrong count must stop the test, because the loop indexes the axis list with the row
    // number.
    ASSERT_EQ(m_Input->GetAxes().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const Row& row = rows[i];
        const InputAxis& axis = m_Input->GetAxes()[i];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(axis.GetName(), row.m_Name);
        EXPECT_TRUE(axis.m_DescriptiveName.empty() && axis.m_DescriptiveNegativeName.empty());
        EXPECT_EQ(axis.m_Type, row.m_Type);
        EXPECT_STREQ(KeyCodeToName(axis.m_PositiveButton), row.m_Keys[0]);
        EXPECT_STREQ(KeyCodeToName(axis.m_NegativeButton), row.m_Keys[1]);
        EXPECT_STREQ(KeyCodeToName(axis.m_AltPositiveButton), row.m_Keys[2]);
        EXPECT_STREQ(KeyCodeToName(axis.m_AltNegativeButton), row.m_Keys[3]);
        EXPECT_EQ(axis.m_Gravity, row.m_Gravity);
        EXPECT_EQ(axis.m_Dead, row.m_Dead);
        EXPECT_EQ(axis.m_Sensitivity, row.m_Sensitivity);
        EXPECT_EQ(axis.m_Snap, row.m_Snap);
        EXPECT_EQ(axis.m_Invert, row.m_Invert);
        EXPECT_EQ(axis.m_Axis, row.m_Axis);
        EXPECT_EQ(axis.m_JoyNum, 0);
    }
}

TEST(InputAxisStoredForm, GoldenBytesWithButtonNames)
{
    InputAxis axis("Fire1");
    axis.m_PositiveButton = KeyNameToCode("left ctrl");
    axis.m_AltPositiveButton = KeyNameToCode("mouse 0");
    axis.m_Gravity = 1000.0f;
    axis.m_Dead = 0.001f;
    axis.m_Sensitivity = 1000.0f;
    // Invert is set while snap is not, and type, axis and joystick number get the different values
    // 0, 2 and 3, so two swapped fields would show in the bytes.
    axis.m_Invert = true;
    axis.m_Type = 0;
    axis.m_Axis = 2;
    axis.m_JoyNum = 3;
    const std::vector<uint8_t> bytes = WriteFieldsToBytes(axis, kTransferNoFlags);
    // Buttons are stored as key names, not codes. A string is a 4-byte little-endian length, its
    // characters and zeros up to a multiple of 4: "left ctrl" takes 4 + 9 + 3 bytes and an unset
    // button just a length of 0. The two flags share one padded group of 4. Each negative button
    // comes before its positive one.
    const std::vector<uint8_t> golden = {
        5, 0, 0, 0, 'F', 'i', 'r', 'e', '1', 0, 0, 0,                    // m_Name
        0, 0, 0, 0,                                                      // descriptiveName
        0, 0, 0, 0,                                                      // descriptiveNegativeName
        0, 0, 0, 0,                                                      // negativeButton
        9, 0, 0, 0, 'l', 'e', 'f', 't', ' ', 'c', 't', 'r', 'l', 0, 0, 0, // positiveButton
        0, 0, 0, 0,                                                      // altNegativeButton
        7, 0, 0, 0, 'm', 'o', 'u', 's', 'e', ' ', '0', 0,                // altPositiveButton
        0x00, 0x00, 0x7A, 0x44,                                          // gravity 1000
        0x6F, 0x12, 0x83, 0x3A,                                          // dead 0.001
        0x00, 0x00, 0x7A, 0x44,                                          // sensitivity 1000
        0, 1, 0, 0,                                                      // snap, invert, padding
        0, 0, 0, 0,                                                      // type
        2, 0, 0, 0,                                                      // axis
        3, 0, 0, 0,                                                      // joyNum
    };
    EXPECT_EQ(bytes, golden);

    // Read back: names become codes again, and the hash follows the name.
    InputAxis back;
    ReadFieldsFromBytes(back, bytes, kTransferNoFlags);
    EXPECT_EQ(back.GetName(), "Fire1");
    // The hash is not among the bytes, so reading has to work it out again from the name. A stale
    // hash would belong to the new axis's own name.
    EXPECT_EQ(back.GetNameHash(), axis.GetNameHash());
    EXPECT_EQ(back.m_PositiveButton, 306);
    EXPECT_EQ(back.m_AltPositiveButton, 323);
    EXPECT_EQ(back.m_NegativeButton, 0);
    EXPECT_TRUE(back.m_Invert);
    EXPECT_EQ(back.m_JoyNum, 3);

    // The tree: version 3, meta flag 0x800 on the buttons, sensitivity and type.
    const TypeTree tree = GenerateTree(axis, "InputAxis");
    EXPECT_EQ(tree.Root().GetNode().m_Version, 3);
    std::map<std::string, uint32_t> flags;
    // Only bit 0x800 is kept, so other flags do not matter here. The map sorts by name and says
    // nothing of field order, which the golden bytes already fix.
    for (TypeTreeIterator node = tree.Root().FirstChild(); node; node = node.NextSibling())
        flags[node.GetFieldName()] = node.GetNode().m_MetaFlags & 0x800;
    const std::map<std::string, uint32_t> expected = {
        {"m_Name", 0},          {"descriptiveName", 0},     {"descriptiveNegativeName", 0}, {"negativeButton", 0x800},
        {"positiveButton", 0x800}, {"altNegativeButton", 0x800}, {"altPositiveButton", 0x800}, {"gravity", 0},
        {"dead", 0},            {"sensitivity", 0x800},     {"snap", 0},                    {"invert", 0},
        {"type", 0x800},        {"axis", 0},                {"joyNum", 0},
    };
    EXPECT_EQ(flags, expected);
}

// An axis of an older file: a name and one button, nothing else.
struct StoredAxis
{
    static constexpr const char* kTypeName = "InputAxis";
    EngineString m_Name;
    EngineString positiveButton;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(positiveButton, "positiveButton");
    }
};

// The stored manager of a given version with one axis.
struct StoredInputManager
{
    static constexpr const char* kTypeName = "InputManager";
    int m_Version = 1;
    dynamic_array<StoredAxis> m_Axes{kMemDefault};

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The version goes into the stored tree, where the reader finds it and decides whether the
        // file is an old one.
        transfer.SetVersion(m_Version);
        transfer.Transfer(m_Axes, "m_Axes");
    }
};

TEST(InputManagerStoredForm, OldManagersGetTheSubmitAndCancelAxes)
{
    for (const int version : {1, 2})
    {
        StoredInputManager older;
        older.m_Version = version;
        older.m_Axes.push_back(StoredAxis{"Shoot", "x"});
        const StoredData stored = StoreWithTree(older, "InputManager");

        InputManager* manager = MakeManager<InputManager>();
        // The read first fills in the 18 default axes, and the stored list then has to replace
        // them. "Shoot" is thus read into a place where a default axis stood.
        EXPECT_TRUE(ReadManagerGuided(*manager, stored.m_Tree, stored.m_Bytes));

        SCOPED_TRACE(version);
        std::vector<std::string> names;
        for (const InputAxis& read : manager->GetAxes())
            names.push_back(read.GetName().c_str());
        // Version 1 gets two "Submit" axes and one "Cancel" added after the stored ones. Version 2
        // must not, or a project that had removed them would get them back with each load.
        if (version == 1)
            EXPECT_EQ(names, (std::vector<std::string>{"Shoot", "Submit", "Submit", "Cancel"}));
        else
            EXPECT_EQ(names, (std::vector<std::string>{"Shoot"}));
        const InputAxis& shoot = manager->GetAxes()[0];
        EXPECT_EQ(shoot.m_PositiveButton, KeyNameToCode("x"));
        EXPECT_EQ(shoot.GetNameHash(), InputAxis("Shoot").GetNameHash());
        // What the file does not hold is a new axis's, not the default
        // "Horizontal" row's that stood in the same place.
        EXPECT_EQ(shoot.m_NegativeButton, 0);
        // The default "Horizontal" has sensitivity 3, gravity 3 and snap on, so a value left over
        // from it would show in these three checks.
        EXPECT_EQ(shoot.m_Sensitivity, 0.1f);
        EXPECT_EQ(shoot.m_Gravity, 0.0f);
        EXPECT_FALSE(shoot.m_Snap);
        if (version == 1)
        {
            EXPECT_STREQ(KeyCodeToName(manager->GetAxes()[3].m_AltPositiveButton), "joystick button 1");
        }
        DestroySingleObject(manager);
    }
}

// Stored data from outside: cut short or with a wild axis count, the read
// stops with the error flag and the manager still answers.
TEST(InputManagerStoredForm, DamagedDataIsRefusedWithoutHarm)
{
    StoredInputManager stored;
    stored.m_Version = 2;
    stored.m_Axes.push_back(StoredAxis{"Shoot", "x"});
    stored.m_Axes.push_back(StoredAxis{"Jump", "space"});
    const StoredData good = StoreWithTree(stored, "InputManager");

    dynamic_array<uint8_t> truncated(kMemSerialization);
    // Half of the bytes still begin with a count of two axes, but the data ends before the second
    // is complete.
    truncated.assign(good.m_Bytes.begin(), good.m_Bytes.begin() + good.m_Bytes.size() / 2);
    dynamic_array<uint8_t> wildCount(kMemSerialization);
    wildCount.assign(good.m_Bytes.begin(), good.m_Bytes.end());
    // The axis count is the first thing stored. This value is positive even as a signed number, so
    // a check for negative counts alone would not stop it.
    const uint32_t count = 0x7FFFFFF0u;
    std::memcpy(wildCount.data(), &count, sizeof(count));

    for (const dynamic_array<uint8_t>* bytes : {&truncated, &wildCount})
    {
        InputManager* manager = MakeManager<InputManager>();
        EXPECT_FALSE(ReadManagerGuided(*manager, good.m_Tree, *bytes));
        // The count in the data must not set the size of the list. The limit leaves room for the
        // 18 default axes or a few that were read.
        EXPECT_LT(manager->GetAxes().size(), 100u);
        manager->SetKeyState(KeyNameToCode("space"), true);
        // The results are not compared, since a failed read promises no particular axes. The calls
        // only have to return. The frame length is passed in because this manager is used without
        // a time manager.
        manager->UpdateAxes(1.0f / 60.0f);
        manager->GetAxis("Jump");
        manager->GetButton("Shoot");
        DestroySingleObject(manager);
    }
}

TEST(InputManagerStoredForm, ManagerTree)
{
    InputManager* manager = MakeManager<InputManager>();
    TypeTree tree;
    BuildObjectTypeTree(*manager, tree, kTransferNoFlags);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 2);
    TypeTreeIterator axes = tree.Root().FirstChild();
    // m_Axes need not be the first field of the tree, so it is looked up by name. If it is absent
    // the walk ends on an empty iterator, which the assertion catches.
    while (axes && std::string(axes.GetFieldName()) != "m_Axes")
        axes = axes.NextSibling();
    ASSERT_TRUE(axes);
    EXPECT_EQ(axes.GetNode().m_MetaFlags & 0x800, 0x800u);
    DestroySingleObject(manager);
}
} // namespace
} // namespace Nuvra::Testing
