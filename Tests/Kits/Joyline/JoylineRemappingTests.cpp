// The input kit's remapping services as a remapping screen uses them:
// polling for the element pressed, assignments and the conflict checker,
// joystick calibration and identification, input behaviours, and the save
// records and texts a game stores.

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitAssignments.h"
#include "Kits/Joyline/KitCalibration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Tests/Kits/Joyline/JoylineTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <string>
#include <vector>

namespace Nuvra::JoylineTests
{
namespace
{
using ::Joyline::ActionElementMap;
using ::Joyline::CalibrationAxis;
using ::Joyline::ConflictCheck;
using ::Joyline::ConflictChecker;
using ::Joyline::ControllerMap;
using ::Joyline::ElementAssignment;
using ::Joyline::JoylineKit;
using ::Joyline::JoystickController;
using ::Joyline::KeyboardPoll;
using ::Joyline::PollingInfo;

// Action ids as kTestKitData gives them. The maps and assignments take ids, while the player's
// queries take names.
constexpr int32_t kMoveHorizontal = 0;
constexpr int32_t kFire = 1;
constexpr int32_t kDash = 2;

double s_Clock = 0.0;
double ManualClock()
{
    return s_Clock;
}

// Hyphenated 8-4-4-4-12 lower-case hexadecimal text.
bool IsGuidText(const std::string& text)
{
    // 32 digits and 4 hyphens. With the length settled, the hyphens belong at 8, 13, 18 and 23,
    // and one elsewhere fails as a wrong digit; so do upper-case letters.
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// An entry counts once if it has any bit of the mode, so one capture can be asked for errors and
// for warnings separately.
size_t Count(const LogCapture& log, uint32_t mode)
{
    size_t found = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        found += (entry.m_Mode & mode) != 0;
    return found;
}

// Starts its tests with the kit running, one pad connected and the clock at 10. The clock source
// goes in before StartKit so that the kit does not mix times from two clocks.
class JoylineRemapTest : public JoylineTest
{
protected:
    void SetUp() override
    {
        JoylineTest::SetUp();
        s_Clock = 10.0;
        Joyline::SetClockSource(&ManualClock);
        StartKit(kTestKitData);
        m_PadId = ConnectPad(m_Pad);
    }
    void TearDown() override
    {
        Joyline::SetClockSource(nullptr);
        JoylineTest::TearDown();
    }

    // Player 0's map of the pad in the user-assignable category.
    ControllerMap* PadMap() { return Player0()->get_maps()->GetMap(2, m_PadId, 0, 0); }
    JoystickController* Pad() { return JoylineKit::get_controllers()->GetJoystick(m_PadId); }
    static int32_t ElementMapIdOf(ControllerMap* map, int32_t actionId)
    {
        // Finds the first binding of the action and misses further ones. The -1 for an action
        // without a binding is also the id that means "create" in an ElementAssignment, so passing
        // it on unchecked adds a binding instead of replacing one.
        ActionElementMap* binding = map->GetFirstElementMapWithAction(actionId);
        return binding != nullptr ? binding->get_id() : -1;
    }
    // The check a screen builds for binding a pad element to an action in the map.
    ConflictCheck* PadCheck(ControllerMap* map, int32_t elementType, int32_t element, int32_t axisRange,
                            int32_t actionId, int32_t pole, int32_t elementMapId = -1)
    {
        // The fixed arguments say player 0, controller type 2 and, as a pad element has neither,
        // no key code and no modifier flags. An elementMapId of -1 checks a new binding; an
        // existing id leaves that binding out of the comparison, since it is about to be replaced.
        return ConflictCheck::Make(0, 2, m_PadId, map->get_id(), elementType, element, axisRange, 0, 0, actionId, pole,
                                   false, elementMapId);
    }

    uint64_t m_Pad = 0;
    int32_t m_PadId = -1;
};

using JoylineRemapPolling = JoylineRemapTest;

TEST_F(JoylineRemapPolling, ANothingThenAButtonThenAnAxisPastTheThresholdFromItsZero)
{
    // Polls anew at each call. The test has no NextFrame at all, so a poll sees the device as it
    // is at that moment and not the frame's evaluation.
    const auto poll = [&] { return Player0()->PollControllerForFirstElementDown(2, m_PadId); };
    EXPECT_FALSE(poll()->get_success());

    m_Source.SetButton(m_Pad, kButtonA, true);
    PollingInfo* button = poll();
    ASSERT_TRUE(button->get_success());
    // Element type 1 is a button and 0 an axis. The pole is 0 here and 1 for an axis pushed to its
    // negative side.
    EXPECT_EQ(button->get_elementType(), 1);
    EXPECT_EQ(button->get_elementIdentifierId(), kButtonA);
    EXPECT_EQ(Utf8(button->get_elementIdentifierName()), "buttonA");
    EXPECT_EQ(button->get_axisPole(), 0);
    // Only the controller's owner polls it.
    EXPECT_FALSE(JoylineKit::GetPlayer(1)->PollControllerForFirstElementDown(2, m_PadId)->get_success());
    m_Source.SetButton(m_Pad, kButtonA, false);

    // The threshold of 0.7 is on the magnitude: -0.65 falls short and -0.75 passes, with the side
    // given as the pole.
    m_Source.SetAxis(m_Pad, kLeftStickX, -0.65f);
    EXPECT_FALSE(poll()->get_success()) << "below 0.7";
    m_Source.SetAxis(m_Pad, kLeftStickX, -0.75f);
    PollingInfo* axis = poll();
    ASSERT_TRUE(axis->get_success());
    EXPECT_EQ(axis->get_elementType(), 0);
    EXPECT_EQ(axis->get_elementIdentifierId(), kLeftStickX);
    EXPECT_EQ(axis->get_axisPole(), 1);

    // A stick resting off centre is measured from its calibrated zero.
    m_Source.SetAxis(m_Pad, kLeftStickX, 0.0f);
    Pad()->get_calibrationMap()->GetAxis(kRightStickX)->set_zero(0.3f);
    // From a zero of 0.3, a reading of 0.9 is a push of only 0.6 and falls short, while -0.45 is a
    // push of 0.75 and passes. Measured from 0, both answers would be the other way round.
    m_Source.SetAxis(m_Pad, kRightStickX, 0.9f);
    EXPECT_FALSE(poll()->get_success());
    m_Source.SetAxis(m_Pad, kRightStickX, -0.45f);
    axis = poll();
    ASSERT_TRUE(axis->get_success());
    EXPECT_EQ(axis->get_elementIdentifierId(), kRightStickX);
    EXPECT_EQ(axis->get_axisPole(), 1);
}

TEST_F(JoylineRemapPolling, TheKeyboardPollListsKeysInCodeOrderWithModifierFlagsAndHeldTime)
{
    const int32_t leftShift = KeyNameToCode("left shift");
    m_Input->SetKeyState(leftShift, true);
    NextFrame();
    JoylineKit::EnsureEvaluated(); // sees it go down at 10.0
    // Press times are taken when a frame is evaluated. The evaluation at 10.0 has to come before
    // this step, or the key would first be seen at 11.2 and its held time would be 0 instead of
    // 1.2.
    s_Clock = 11.2;
    NextFrame();
    System::ArrayOf<PollingInfo*>* keys = KeyboardPoll::PollForAllKeys();
    ASSERT_EQ(keys->GetLength(), 1);
    PollingInfo* shift = (*keys)[0];
    EXPECT_TRUE(shift->get_success());
    EXPECT_EQ(shift->get_keyCode(), leftShift);
    EXPECT_TRUE(KeyboardPoll::IsModifierKey(leftShift));
    EXPECT_EQ(KeyboardPoll::GetModifierKeyFlag(leftShift), 1);
    EXPECT_NEAR(KeyboardPoll::GetKeyTimePressed(leftShift), 1.2f, 1e-5f);
    EXPECT_GT(KeyboardPoll::GetKeyTimePressed(leftShift), 1.0f) << "held long enough to bind on its own";
    EXPECT_EQ(Utf8(KeyboardPoll::GetModifierKeyName(1)), "Shift");

    // Right ctrl goes down before a, yet a is listed first: the order is that of the key codes,
    // not of the presses.
    m_Input->SetKeyState(KeyNameToCode("right ctrl"), true);
    m_Input->SetKeyState(KeyNameToCode("a"), true);
    NextFrame();
    keys = KeyboardPoll::PollForAllKeys();
    ASSERT_EQ(keys->GetLength(), 3);
    EXPECT_EQ((*keys)[0]->get_keyCode(), KeyNameToCode("a"));
    EXPECT_EQ((*keys)[1]->get_keyCode(), KeyNameToCode("left shift"));
    EXPECT_EQ((*keys)[2]->get_keyCode(), KeyNameToCode("right ctrl"));
    EXPECT_FALSE(KeyboardPoll::IsModifierKey(KeyNameToCode("a")));
    EXPECT_FALSE(KeyboardPoll::IsModifierKey(KeyNameToCode("alt gr")));
    EXPECT_EQ(KeyboardPoll::GetKeyTimePressed(KeyNameToCode("a")), 0.0f) << "went down at 11.2, now";
    EXPECT_EQ(Utf8(KeyboardPoll::GetModifierFlagsText(1 | 2)), "Shift + Control");

    m_Input->SetKeyState(leftShift, false);
    NextFrame();
    EXPECT_EQ(KeyboardPoll::GetKeyTimePressed(leftShift), 0.0f);
}

TEST_F(JoylineRemapPolling, AKeyBoundWithModifiersReadsOnlyWhileTheyAreHeldAndKeepsThemInItsText)
{
    ControllerMap* keyboard = Player0()->get_maps()->GetMap(0, 0, 1, 0);
    ASSERT_NE(keyboard, nullptr);
    const int32_t a = KeyNameToCode("a");
    // Key a for Dash with modifier flag 2, Control. For a keyboard the key code stands both as the
    // element and as the key, and the final -1 asks for a new binding.
    const int32_t id = keyboard->ReplaceOrCreateElementMap(ElementAssignment::Make(0, 1, a, 0, a, 2, kDash, 0, false, -1));
    ASSERT_GE(id, 0);

    // The key stays down from here on, so the change from false to true comes from Control alone.
    m_Input->SetKeyState(a, true);
    NextFrame();
    EXPECT_FALSE(Player0()->GetButton(Name("Dash"))) << "Control is not held";
    m_Input->SetKeyState(KeyNameToCode("left ctrl"), true);
    NextFrame();
    EXPECT_TRUE(Player0()->GetButton(Name("Dash")));

    const std::string text = Utf8(keyboard->ToText());
    // The text reads action 2, element type 1, key 97, and the modifier flags stand as an eighth
    // number after the usual seven. That extra number is what the pad's map below is refused for.
    EXPECT_NE(text.find("bind 2 1 97 0 0 0 1 2\n"), std::string::npos) << text;
    ::Joyline::PlayerMaps* maps = Player0()->get_maps();
    ASSERT_TRUE(maps->LoadMap(0, 0, Name(text.c_str())));
    System::ArrayOf<ControllerMap*>* all = maps->get_maps();
    EXPECT_EQ(Utf8((*all)[all->GetLength() - 1]->ToText()), text);
    // Flags belong to keyboard bindings only.
    LogCapture log;
    EXPECT_FALSE(maps->LoadMap(2, m_PadId, Name("map 2 0 0\nbind 1 1 8 0 0 0 1 2\n")));
    EXPECT_EQ(Count(log, kLogModeError), 1u);
}

using JoylineRemapConflicts = JoylineRemapTest;

TEST_F(JoylineRemapConflicts, SameElementOnAnotherActionConflictsOppositeHalvesAndFixedTargetsDoNot)
{
    ControllerMap* map = PadMap();
    // MoveHorizontal reads only the stick's positive half.
    ASSERT_GE(map->ReplaceOrCreateElementMap(ElementAssignment::Make(2, 0, kLeftStickX, 1, 0, 0, kMoveHorizontal, 0,
                                                                     false, ElementMapIdOf(map, kMoveHorizontal))),
              0);
    // A fixed-category joystick map: its bindings are protected.
    ASSERT_TRUE(Player0()->get_maps()->LoadMap(2, m_PadId, Name("map 2 1 0\nbind 2 1 5 0 0 0 1\n")));
    ControllerMap* fixed = Player0()->get_maps()->GetMap(2, m_PadId, 1, 0);
    ASSERT_NE(fixed, nullptr);

    struct Case
    {
        const char* m_What;
        ControllerMap* m_Map;
        // m_ReplacedAction names the action whose first binding the new one replaces, with -1 for
        // none. Element map ids are given out by the kit at run time, so the loop looks the id up.
        int32_t m_ElementType, m_Element, m_AxisRange, m_Action, m_Pole, m_ReplacedAction;
        int32_t m_Conflicts;
        bool m_UserAssignable;
    };
    // A conflict needs the same element, an overlapping range, and another action or pole.
    // MoveHorizontal holds the stick's range 1: range 2 does not touch it and gives 0, while range
    // 0 covers both halves and gives 1. Into the fixed map, nothing is reported even for Fire's
    // own button. m_UserAssignable is compared where a conflict is found, so in the other rows its
    // value has no effect.
    const Case cases[] = {
        {"Fire's button for Dash", map, 1, kButtonA, 1, kDash, 0, -1, 1, true},
        {"Fire's button again for Fire, replacing itself", map, 1, kButtonA, 1, kFire, 0, kFire, 0, true},
        {"the same element on the same action and pole elsewhere", map, 1, kButtonA, 1, kFire, 0, -1, 0, true},
        {"Fire's button for Fire's other pole", map, 1, kButtonA, 1, kFire, 1, -1, 1, true},
        {"the stick's negative half for MoveHorizontal's negative pole", map, 0, kLeftStickX, 2, kMoveHorizontal, 1,
         -1, 0, true},
        {"the stick's whole axis for Dash", map, 0, kLeftStickX, 0, kDash, 0, -1, 1, true},
        {"the stick's positive half for Dash", map, 0, kLeftStickX, 1, kDash, 0, -1, 1, true},
        {"a free button", map, 1, 2, 1, kDash, 0, -1, 0, true},
        {"a fixed binding's button for Fire", map, 1, 5, 1, kFire, 0, -1, 1, false},
        {"Fire's button into the fixed map", fixed, 1, kButtonA, 1, kDash, 0, -1, 0, true},
    };
    for (const Case& c : cases)
    {
        const int32_t replaced = c.m_ReplacedAction >= 0 ? ElementMapIdOf(c.m_Map, c.m_ReplacedAction) : -1;
        ConflictCheck* check = PadCheck(c.m_Map, c.m_ElementType, c.m_Element, c.m_AxisRange, c.m_Action, c.m_Pole, replaced);
        System::ArrayOf<::Joyline::ConflictInfo*>* conflicts = ConflictChecker::ElementAssignmentConflicts(check);
        ASSERT_EQ(conflicts->GetLength(), c.m_Conflicts) << c.m_What;
        EXPECT_EQ(ConflictChecker::DoesElementAssignmentConflict(check), c.m_Conflicts > 0) << c.m_What;
        if (c.m_Conflicts > 0)
        {
            EXPECT_EQ((*conflicts)[0]->get_isUserAssignable(), c.m_UserAssignable) << c.m_What;
        }
    }
    // A disabled map is not compared.
    map->set_enabled(false);
    EXPECT_FALSE(ConflictChecker::DoesElementAssignmentConflict(PadCheck(map, 1, kButtonA, 1, kDash, 0)));
}

TEST_F(JoylineRemapConflicts, RemovingConflictsLeavesTheNewBindingAloneAndProtectedOnesStay)
{
    ControllerMap* map = PadMap();
    // Puts Fire on button 8, which is A, in the fixed category too, so the check meets one binding
    // that may be removed and one that may not.
    ASSERT_TRUE(Player0()->get_maps()->LoadMap(2, m_PadId, Name("map 2 1 0\nbind 1 1 8 0 0 0 1\n")));
    // Dash already has a binding, and its id makes the assignment a move to A instead of a second
    // binding.
    const int32_t dashId = ElementMapIdOf(map, kDash);
    ConflictCheck* check = PadCheck(map, 1, kButtonA, 1, kDash, 0, dashId);
    ASSERT_EQ(ConflictChecker::ElementAssignmentConflicts(check)->GetLength(), 2) << "Fire here and in the fixed map";

    // Returns how many bindings went: 1 of the 2, since the fixed map keeps its own. The
    // assignment after it reuses Dash's id.
    EXPECT_EQ(ConflictChecker::RemoveElementAssignmentConflicts(check), 1);
    ASSERT_EQ(map->ReplaceOrCreateElementMap(check->assignment), dashId);
    int32_t onButtonA = 0;
    System::ArrayOf<ActionElementMap*>* bindings = map->get_elementMaps();
    // Compares the type along with the id, because an axis and a button can have the same number.
    for (int32_t i = 0; i < bindings->GetLength(); ++i)
        if ((*bindings)[i]->get_elementType() == 1 && (*bindings)[i]->get_elementIdentifierId() == kButtonA)
        {
            ++onButtonA;
            EXPECT_EQ((*bindings)[i]->get_actionId(), kDash);
        }
    EXPECT_EQ(onButtonA, 1);
    EXPECT_EQ(map->GetFirstElementMapWithAction(kFire), nullptr);
    // What is left is the protected binding in the fixed map.
    System::ArrayOf<::Joyline::ConflictInfo*>* left = ConflictChecker::ElementAssignmentConflicts(check);
    ASSERT_EQ(left->GetLength(), 1);
    EXPECT_FALSE((*left)[0]->get_isUserAssignable());
}

using JoylineRemapAssignment = JoylineRemapTest;

TEST_F(JoylineRemapAssignment, IdMinusOneCreatesAnExistingIdReplacesAndFaultyAssignmentsChangeNothing)
{
    ControllerMap* map = PadMap();
    const int32_t before = map->get_elementMapCount();
    const int32_t created = map->ReplaceOrCreateElementMap(ElementAssignment::Make(2, 1, 3, 1, 0, 0, kDash, 0, false, -1));
    ASSERT_GE(created, 0);
    EXPECT_EQ(map->get_elementMapCount(), before + 1);
    EXPECT_NE(created, ElementMapIdOf(map, kDash)) << "a second binding of Dash";
    // A binding made switched off (a screen's toggle) stays off; a split
    // axis reads as one.
    ElementAssignment* off = ElementAssignment::Make(2, 0, kRightStickY, 2, 0, 0, kMoveHorizontal, 1, false, -1);
    // Without this the binding would be live: the right stick's negative half at -1 would drive
    // MoveHorizontal, and the 0 read below shows that it does not.
    off->enabled = false;
    const int32_t offId = map->ReplaceOrCreateElementMap(off);
    ASSERT_GE(offId, 0);
    ActionElementMap* offBinding = ActionElementMap::Make(0, map->get_id(), offId);
    EXPECT_FALSE(offBinding->get_enabled());
    // The axis type is 2 for half an axis, 1 for a whole one and 0 for a button, as the next
    // checks show.
    EXPECT_EQ(offBinding->get_axisType(), 2);
    EXPECT_EQ(offBinding->get_axisContribution(), 1);
    EXPECT_EQ(map->GetFirstElementMapWithAction(kMoveHorizontal)->get_axisType(), 1);
    EXPECT_EQ(map->GetFirstElementMapWithAction(kFire)->get_axisType(), 0);
    m_Source.SetAxis(m_Pad, kRightStickY, -1.0f);
    NextFrame();
    EXPECT_EQ(Player0()->GetAxis(Name("MoveHorizontal")), 0.0f);
    ASSERT_TRUE(map->DeleteElementMap(offId));

    const int32_t fireId = ElementMapIdOf(map, kFire);
    // An existing id changes the binding in place: the same id comes back, the count stays, and
    // the button and invert flag are the new ones.
    EXPECT_EQ(map->ReplaceOrCreateElementMap(ElementAssignment::Make(2, 1, 4, 1, 0, 0, kFire, 0, true, fireId)), fireId);
    EXPECT_EQ(map->get_elementMapCount(), before + 1);
    ActionElementMap* fire = map->GetFirstElementMapWithAction(kFire);
    EXPECT_EQ(fire->get_elementIdentifierId(), 4);
    EXPECT_TRUE(fire->get_invert());

    // Comparing the text after the faulty assignments also catches a binding that was altered
    // without changing the count.
    const std::string text = Utf8(map->ToText());
    // One broken rule per row. An id such as 99999, neither -1 nor known, is refused and not taken
    // as a request to create.
    ElementAssignment* faulty[] = {
        ElementAssignment::Make(2, 1, 4, 1, 0, 0, kFire, 0, false, 99999), // no such element map
        ElementAssignment::Make(2, 1, 128, 1, 0, 0, kFire, 0, false, -1),  // past the buttons
        ElementAssignment::Make(2, 0, -1, 0, 0, 0, kFire, 0, false, -1),   // negative axis
        ElementAssignment::Make(2, 1, 4, 1, 0, 0, 42, 0, false, -1),       // no such action
        ElementAssignment::Make(2, 0, 1, 3, 0, 0, kFire, 0, false, -1),    // axis range
        ElementAssignment::Make(2, 1, 4, 1, 0, 2, kFire, 0, false, -1),    // modifiers on a pad
        ElementAssignment::Make(0, 1, 32, 1, 32, 0, kFire, 0, false, -1),  // a keyboard element
    };
    for (ElementAssignment* assignment : faulty)
    {
        LogCapture log;
        EXPECT_EQ(map->ReplaceOrCreateElementMap(assignment), -1);
        EXPECT_EQ(Count(log, kLogModeError), 1u);
    }
    EXPECT_EQ(Utf8(map->ToText()), text);

    // An id is good for one deletion. Afterwards the count is back at the start, since the
    // replacement of Fire's binding added none.
    EXPECT_TRUE(map->DeleteElementMap(created));
    EXPECT_FALSE(map->DeleteElementMap(created));
    EXPECT_EQ(map->get_elementMapCount(), before);
}

TEST_F(JoylineRemapAssignment, SwappingTwoActionsElementsLeavesBothBound)
{
    // Fire is on A, Dash on B; B is pressed while listening for Fire.
    ControllerMap* map = PadMap();
    m_Source.SetButton(m_Pad, kButtonB, true);
    PollingInfo* polled = Player0()->PollControllerForFirstElementDown(2, m_PadId);
    ASSERT_TRUE(polled->get_success());
    m_Source.SetButton(m_Pad, kButtonB, false);
    ActionElementMap* oldFire = map->GetFirstElementMapWithAction(kFire);
    const int32_t fireId = oldFire->get_id();
    const int32_t oldElement = oldFire->get_elementIdentifierId();

    ConflictCheck* check = PadCheck(map, polled->get_elementType(), polled->get_elementIdentifierId(), 1, kFire,
                                    oldFire->get_axisContribution(), fireId);
    System::ArrayOf<::Joyline::ConflictInfo*>* conflicts = ConflictChecker::ElementAssignmentConflicts(check);
    // Dash on B is the one conflict; Fire's own binding is left out by its id.
    ASSERT_EQ(conflicts->GetLength(), 1);
    for (int32_t i = 0; i < conflicts->GetLength(); ++i)
    {
        ActionElementMap* other = (*conflicts)[i]->get_elementMap();
        // Moves Dash to A under its own id instead of removing it, which is what keeps both
        // actions bound. Fire then takes B, also under its old id, so the map gains no binding.
        ASSERT_GE(map->ReplaceOrCreateElementMap(ElementAssignment::Make(2, 1, oldElement, 1, 0, 0, other->get_actionId(),
                                                                         other->get_axisContribution(), false,
                                                                         other->get_id())),
                  0);
    }
    ASSERT_EQ(map->ReplaceOrCreateElementMap(check->assignment), fireId);

    m_Source.SetButton(m_Pad, kButtonB, true);
    NextFrame();
    EXPECT_TRUE(Player0()->GetButton(Name("Fire")));
    EXPECT_FALSE(Player0()->GetButton(Name("Dash")));
    m_Source.SetButton(m_Pad, kButtonB, false);
    m_Source.SetButton(m_Pad, kButtonA, true);
    NextFrame();
    EXPECT_TRUE(Player0()->GetButton(Name("Dash")));
    EXPECT_FALSE(Player0()->GetButton(Name("Fire")));
}

using JoylineRemapCalibration = JoylineRemapTest;

TEST_F(JoylineRemapCalibration, ZeroDeadZoneAndInvertShapeTheValueActionsRead)
{
    CalibrationAxis* axis = Pad()->get_calibrationMap()->GetAxis(Pad()->GetCalibrationIndex(kLeftStickX));
    ASSERT_NE(axis, nullptr);
    axis->set_zero(0.1f);
    axis->set_deadZone(0.2f);
    axis->set_invert(true);
    // Each side of the zero spans to its limit: 0.9 above, 1.1 below; the
    // dead zone's edge then reads 0 and the limit 1, and the sign flips.
    const struct
    {
        float m_Raw;
        // 0.55 is 0.45 above the zero, half of the 0.9 on that side. The dead zone applies to that
        // 0.5: (0.5 - 0.2) / (1 - 0.2) = 0.375, and invert makes it -0.375. Below the zero, -0.45
        // is 0.55 of 1.1 away, again one half, and comes out as +0.375. A raw 0.2 is only 0.11 of
        // its side and stays inside the dead zone.
        float m_Calibrated;
    } cases[] = {
        {0.1f, 0.0f}, {0.2f, 0.0f}, {0.55f, -0.375f}, {1.0f, -1.0f}, {-0.45f, 0.375f}, {-1.0f, 1.0f}, {-0.1f, 0.0f},
    };
    for (const auto& c : cases)
    {
        m_Source.SetAxis(m_Pad, kLeftStickX, c.m_Raw);
        NextFrame();
        // The raw value stays free of calibration, while the action below reads the calibrated
        // one.
        EXPECT_FLOAT_EQ(Pad()->GetAxisRaw(kLeftStickX), c.m_Raw);
        EXPECT_NEAR(Pad()->GetAxisCalibrated(kLeftStickX), c.m_Calibrated, 1e-6f) << c.m_Raw;
        EXPECT_NEAR(Player0()->GetAxis(Name("MoveHorizontal")), c.m_Calibrated, 1e-6f) << c.m_Raw;
    }

    // Recording starts from minimum = maximum = 0: no span yet, and still a number.
    axis->set_min(0.0f);
    axis->set_max(0.0f);
    // Minimum, maximum and zero are now equal, so dividing by the span would be dividing by 0. A
    // reading past the limit counts as full travel, 1, and invert is still on, which gives -1.
    axis->set_zero(0.0f);
    m_Source.SetAxis(m_Pad, kLeftStickX, 0.5f);
    EXPECT_EQ(Pad()->GetAxisCalibrated(kLeftStickX), -1.0f);

    axis->Reset();
    EXPECT_TRUE(axis->get_enabled());
    EXPECT_EQ(axis->get_zero(), 0.0f);
    EXPECT_EQ(axis->get_deadZone(), 0.0f);
    EXPECT_EQ(axis->get_min(), -1.0f);
    EXPECT_EQ(axis->get_max(), 1.0f);
    EXPECT_FALSE(axis->get_invert());
    // No NextFrame has come since 0.5 was set: calibrated reads are live, and with the defaults
    // they pass the raw value through unchanged.
    EXPECT_EQ(Pad()->GetAxisCalibrated(kLeftStickX), 0.5f);
    // Set from a stick resting left of centre, the dead zone is its magnitude.
    axis->set_deadZone(-0.3f);
    EXPECT_FLOAT_EQ(axis->get_deadZone(), 0.3f);
}

TEST_F(JoylineRemapCalibration, TextsRoundTripAndFaultyAxesKeepTheirCalibration)
{
    ::Joyline::CalibrationMap* calibration = Pad()->get_calibrationMap();
    CalibrationAxis* stick = calibration->GetAxis(kLeftStickX);
    // Zero, dead zone, limits and invert all get values that Reset does not give, so one of them
    // lost in the text would show after the import.
    stick->set_zero(0.1f);
    stick->set_deadZone(0.15f);
    stick->set_min(-0.8f);
    stick->set_max(0.9f);
    stick->set_invert(true);
    stick->set_sensitivity(2.0f);
    calibration->GetAxis(kRightStickY)->set_enabled(false);
    ::Joyline::CalibrationSaveRecord* saved = Pad()->GetCalibrationSaveRecord();
    const std::string text = Utf8(saved->get_text());
    EXPECT_EQ(Utf8(saved->get_hardwareTypeGuid()), Utf8(Pad()->get_hardwareTypeGuid()));
    EXPECT_EQ(Utf8(saved->get_hardwareIdentifierText()), "Pad");

    // Puts all axes back to the defaults, so what matches afterwards was brought by the text.
    for (int32_t i = 0; i < calibration->get_axisCount(); ++i)
        calibration->GetAxis(i)->Reset();
    ASSERT_TRUE(Pad()->ImportCalibrationText(saved->get_text()));
    EXPECT_EQ(Utf8(calibration->ToText()), text);
    // The pointer taken before the import still shows the new values: the axes are filled in place
    // and not replaced.
    EXPECT_FLOAT_EQ(stick->get_zero(), 0.1f);
    EXPECT_FLOAT_EQ(stick->get_sensitivity(), 2.0f);
    EXPECT_FALSE(calibration->GetAxis(kRightStickY)->get_enabled());

    // Values from a preferences file: a faulty axis keeps what it had (a
    // warning), a text that does not read changes nothing (an error).
    struct Case
    {
        const char* m_Text;
        bool m_Read;
        size_t m_Warnings;
    };
    // An axis line holds index, enabled flag, dead zone, zero, minimum, maximum, invert flag and
    // sensitivity. Numbers that read but break a rule cost that axis its line and a warning, and
    // the import still returns true. A number that does not read, such as nan or 1e40, a flag of 2
    // or a short line refuses the whole text with one error.
    const Case cases[] = {
        {"calibration 6\naxis 0 1 0 0 0.5 0.5 0 1\n", true, 1},  // minimum not below maximum
        {"calibration 6\naxis 0 1 0 0 0.6 -0.6 0 1\n", true, 1}, // minimum above maximum
        {"calibration 6\naxis 0 1 1.5 0 -1 1 0 1\n", true, 1},   // dead zone past 1
        {"calibration 6\naxis 0 1 -0.1 0 -1 1 0 1\n", true, 1},  // negative dead zone
        {"calibration 6\naxis 0 1 0 0 -1 1 0 0\n", true, 1},     // no sensitivity
        {"calibration 6\naxis 9 1 0 0 -1 1 0 1\n", true, 1},     // no such axis
        {"calibration 6\naxis 0 1 nan 0 -1 1 0 1\n", false, 0},
        {"calibration 6\naxis 0 1 0 0 -1 1e40 0 1\n", false, 0},
        {"calibration 6\naxis 0 2 0 0 -1 1 0 1\n", false, 0},
        {"calibration 6\naxis 0 1 0 0 -1 1 0\n", false, 0},
        {"axis 0 1 0 0 -1 1 0 1\n", false, 0},
        {"\n", false, 0},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(Pad()->ImportCalibrationText(Name(c.m_Text)), c.m_Read) << c.m_Text;
        EXPECT_EQ(Count(log, kLogModeWarning), c.m_Warnings) << c.m_Text;
        EXPECT_EQ(Count(log, kLogModeError), c.m_Read ? 0u : 1u) << c.m_Text;
        EXPECT_EQ(Utf8(calibration->ToText()), text) << c.m_Text;
    }
    // A preference never stored reads as the empty text: quietly nothing.
    LogCapture quiet;
    EXPECT_FALSE(Pad()->ImportCalibrationText(Name("")));
    EXPECT_TRUE(quiet.Entries().empty());
    // A good axis beside a faulty one still comes in.
    ASSERT_TRUE(Pad()->ImportCalibrationText(Name("calibration 6\naxis 0 1 0 0 1 -1 0 1\naxis 1 1 0.25 0 -1 1 0 1\n")));
    // Axis 0 comes with minimum 1 above maximum -1 and keeps its -0.8, while axis 1 takes the
    // 0.25.
    EXPECT_FLOAT_EQ(calibration->GetAxis(1)->get_deadZone(), 0.25f);
    EXPECT_FLOAT_EQ(stick->get_min(), -0.8f);
}

TEST_F(JoylineRemapCalibration, LookAlikePadsNeedIdentificationUntilEachIsPressedPastTheThreshold)
{
    EXPECT_FALSE(JoylineKit::get_identificationNeeded()) << "one pad";
    uint64_t second = 0;
    // This pad gets the same default name as the first, which makes the two look alike. The third
    // has its own name and is not waited for: the need ends below although it has not been
    // pressed.
    const int32_t secondId = ConnectPad(second);
    uint64_t other = 0;
    ConnectPad(other, "Other pad");
    EXPECT_TRUE(JoylineKit::get_identificationNeeded());

    EXPECT_FALSE(JoylineKit::IdentifyJoystickFromPress(m_PadId, 0.8f, false)) << "at rest";
    // The threshold given is 0.8 on the magnitude, so -0.75 is too little and -0.85 enough.
    m_Source.SetAxis(m_Pad, kRightStickY, -0.75f);
    EXPECT_FALSE(JoylineKit::IdentifyJoystickFromPress(m_PadId, 0.8f, false));
    m_Source.SetAxis(m_Pad, kRightStickY, -0.85f);
    EXPECT_TRUE(JoylineKit::IdentifyJoystickFromPress(m_PadId, 0.8f, false));
    EXPECT_TRUE(Pad()->get_isIdentified());
    EXPECT_TRUE(JoylineKit::get_identificationNeeded()) << "the second is not yet";

    m_Source.SetButton(second, kButtonB, true);
    EXPECT_TRUE(JoylineKit::IdentifyJoystickFromPress(secondId, 0.8f, false));
    EXPECT_FALSE(JoylineKit::get_identificationNeeded());
    EXPECT_FALSE(JoylineKit::IdentifyJoystickFromPress(12345, 0.8f, false));
}

using JoylineRemapBehaviors = JoylineRemapTest;

TEST_F(JoylineRemapBehaviors, SensitivityShapesAxesAndTextsRoundTripWithFaultyValuesKept)
{
    System::ArrayOf<::Joyline::InputBehavior*>* behaviors = JoylineKit::GetInputBehaviors(0);
    ASSERT_EQ(behaviors->GetLength(), 1);
    ::Joyline::InputBehavior* behavior = (*behaviors)[0];
    // The sensitivity multiplies the stick: 0.8 times 0.5 gives the 0.4 below.
    behavior->set_joystickSensitivity(0.5f);
    m_Source.SetAxis(m_Pad, kLeftStickX, 0.8f);
    NextFrame();
    EXPECT_FLOAT_EQ(Player0()->GetAxis(Name("MoveHorizontal")), 0.4f);

    behavior->set_mouseXSensitivity(2.5f);
    behavior->set_joystickDeadZone(0.05f);
    const std::string text = Utf8(behavior->ToText());
    behavior->set_mouseXSensitivity(1.0f);
    behavior->set_joystickSensitivity(1.0f);
    ASSERT_TRUE(behavior->ImportText(Name(text.c_str())));
    EXPECT_EQ(Utf8(behavior->ToText()), text);

    LogCapture log;
    // Judged line by line once the header names this behaviour: a sensitivity of 0 and a dead zone
    // of 2 are each left out with a warning, the 3 is taken, and the result is true.
    EXPECT_TRUE(behavior->ImportText(Name("behaviour 0 Default\nmouseXSensitivity 0\njoystickDeadZone 2\n"
                                          "joystickSensitivity 3\n")));
    EXPECT_EQ(Count(log, kLogModeWarning), 2u);
    EXPECT_FLOAT_EQ(behavior->get_mouseXSensitivity(), 2.5f);
    EXPECT_FLOAT_EQ(behavior->get_joystickDeadZone(), 0.05f);
    EXPECT_FLOAT_EQ(behavior->get_joystickSensitivity(), 3.0f);
    const std::string kept = Utf8(behavior->ToText());
    // These are refused whole: a header for another behaviour, no header, and a value that is no
    // number. Each costs one error and changes nothing.
    for (const char* faulty : {"behaviour 7 Other\n", "mouseXSensitivity 2\n", "behaviour 0 Default\nmouseXSensitivity x\n"})
    {
        LogCapture errors;
        EXPECT_FALSE(behavior->ImportText(Name(faulty))) << faulty;
        EXPECT_EQ(Count(errors, kLogModeError), 1u) << faulty;
        EXPECT_EQ(Utf8(behavior->ToText()), kept) << faulty;
    }
}

using JoylineRemapSaveRecords = JoylineRemapTest;

TEST_F(JoylineRemapSaveRecords, AJoystickRecordCarriesItsTypeIdentifierAndTheTextsRestoreTheSameMaps)
{
    ::Joyline::PlayerMaps* maps = Player0()->get_maps();
    // A changed binding, so the restored map is not just the defaults.
    ControllerMap* pad = PadMap();
    ASSERT_GE(pad->ReplaceOrCreateElementMap(ElementAssignment::Make(2, 1, 2, 1, 0, 0, kDash, 0, true, -1)), 0);

    ::Joyline::PlayerSaveData* saved = Player0()->GetSaveData(true);
    ASSERT_EQ(saved->get_mapSaveRecordCount(), 1) << "the keyboard's map is in a fixed category";
    EXPECT_EQ(saved->get_behaviorCount(), 1);
    ::Joyline::ControllerMapSaveRecord* record = saved->GetMapSaveRecord(0);
    EXPECT_TRUE(record->get_isJoystickRecord());
    EXPECT_EQ(Utf8(record->get_controllerTypeName()), "joystick");
    EXPECT_EQ(Utf8(record->get_hardwareIdentifierText()), "Pad");
    const std::string guid = Utf8(record->get_joystickHardwareTypeGuid());
    EXPECT_TRUE(IsGuidText(guid)) << guid;
    EXPECT_EQ(guid, Utf8(Pad()->get_hardwareTypeGuid()));
    EXPECT_EQ(maps->GetJoystickMapSaveRecords(m_PadId, true)->GetLength(), 1);
    // With false the fixed categories come in too, and the keyboard's map is then the first
    // record.
    EXPECT_EQ(Utf8(Player0()->GetSaveData(false)->GetMapSaveRecord(0)->get_hardwareIdentifierText()), "Keyboard");

    std::vector<std::string> texts;
    // The texts are copied out before ClearMaps removes the maps they come from.
    for (int32_t i = 0; i < saved->get_mapSaveRecordCount(); ++i)
        texts.push_back(Utf8(saved->GetMapSaveRecord(i)->get_map()->ToText()));
    const std::string keyboard = Utf8(maps->GetMap(0, 0, 1, 0)->ToText());
    maps->ClearMaps(2, 1);
    EXPECT_FALSE(maps->HasMapInCategory(2, 0));

    auto* managed = Vorpex::NewArray<System::String*>(static_cast<int32_t>(texts.size()) + 1);
    for (size_t i = 0; i < texts.size(); ++i)
        (*managed)[static_cast<int32_t>(i)] = Name(texts[i].c_str());
    (*managed)[static_cast<int32_t>(texts.size())] = Name(""); // a key never stored
    // Returns the number of maps added, 1 from an array of 2; the entry with no map in it is
    // passed over and does not fail the call.
    EXPECT_EQ(maps->AddMapsFromTexts(2, m_PadId, managed), 1);
    ASSERT_TRUE(maps->HasMapInCategory(2, 0));
    EXPECT_EQ(Utf8(maps->GetFirstMapInCategory(2, m_PadId, 0)->ToText()), texts[0]);
    EXPECT_EQ(Utf8(maps->GetMap(0, 0, 1, 0)->ToText()), keyboard) << "a fixed map is never cleared";
}

TEST_F(JoylineRemapSaveRecords, CategoriesLayoutsAndActionsAreListedAsTheDataGivesThem)
{
    System::ArrayOf<::Joyline::MapCategory*>* categories = JoylineKit::GetMapCategories();
    ASSERT_EQ(categories->GetLength(), 2);
    EXPECT_TRUE((*categories)[0]->get_userAssignable());
    EXPECT_EQ(Utf8((*categories)[1]->get_name()), "Fixed");
    EXPECT_FALSE((*categories)[1]->get_userAssignable());
    // An unknown category or controller type gives a null pointer, whereas an unknown category
    // name gives -1, since 0 is a valid id.
    EXPECT_EQ(JoylineKit::GetMapCategory(7), nullptr);
    ASSERT_EQ(JoylineKit::GetMapLayouts(2)->GetLength(), 1);
    EXPECT_EQ(JoylineKit::GetMapLayouts(5), nullptr);
    const int32_t category = JoylineKit::GetActionCategoryId(Name("Default"));
    ASSERT_EQ(category, 0);
    System::ArrayOf<::Joyline::KitAction*>* actions = JoylineKit::GetActionsInCategory(category);
    ASSERT_EQ(actions->GetLength(), 4);
    EXPECT_EQ(Utf8((*actions)[1]->get_name()), "Fire");
    EXPECT_EQ(JoylineKit::GetActionCategoryId(Name("Nothing")), -1);
    // A map by category and layout names.
    EXPECT_EQ(Player0()->get_maps()->GetMap(2, m_PadId, Name("Default"), Name("Default"))->get_id(), PadMap()->get_id());
}
} // namespace
} // namespace Nuvra::JoylineTests
