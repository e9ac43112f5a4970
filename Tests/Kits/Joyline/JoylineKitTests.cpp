// The input kit through the objects the game holds: readiness, actions read
// from a scripted joystick, the keyboard and a custom controller, controller
// ownership, map texts, hot-plug events and device bounds.

#include "Kits/Joyline/JoylineManager.h"
#include "Kits/Joyline/KitState.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Tests/Kits/Joyline/JoylineTestFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <string>

namespace Nuvra::JoylineTests
{
namespace
{
using ::Joyline::ControllerStatusHandler;
using ::Joyline::InputSourceUpdateHandler;
using ::Joyline::JoylineKit;
using ::Joyline::KitPlayer;
using ::JoylineTests::KitHooks;

// Counts entries rather than bits: the comparison adds 0 or 1, so an entry whose mode has several
// error bits still counts once.
size_t ErrorCount(const LogCapture& log)
{
    size_t errors = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        errors += (entry.m_Mode & kLogModeError) != 0;
    return errors;
}

using JoylineReadiness = JoylineTest;

TEST_F(JoylineReadiness, EveryQueryAnswersNotReadyBeforeAwakeAndAfterTheManagerGoes)
{
    // Before: the game's null paths (no manager, no player) are what it sees.
    EXPECT_FALSE(JoylineKit::get_isReady());
    EXPECT_EQ(JoylineKit::get_controllers(), nullptr);
    EXPECT_EQ(JoylineKit::GetPlayer(0), nullptr);
    EXPECT_EQ(JoylineKit::get_systemPlayer(), nullptr);
    EXPECT_EQ(JoylineKit::GetAction(Name("Fire")), nullptr);

    StartKit(kTestKitData);
    KitPlayer* player = Player0();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(JoylineKit::get_playerCount(), 2);
    EXPECT_EQ(Utf8(JoylineKit::GetPlayer(1)->get_name()), "Second");
    EXPECT_TRUE(JoylineKit::get_systemPlayer()->get_isSystem());
    EXPECT_TRUE(player->get_controllers()->get_hasKeyboard());
    EXPECT_TRUE(player->get_controllers()->get_hasMouse());
    ::Joyline::KitAction* fire = JoylineKit::GetAction(Name("Fire"));
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->get_id(), 1);
    EXPECT_EQ(fire->get_type(), 1);

    // A held player of a kit that stopped reads neutral instead of stale.
    NextFrame();
    // The key goes down before the frame's first query, because that query evaluates the kit and
    // later ones in the frame repeat its answer.
    m_Input->SetKeyState(KeyNameToCode("space"), true);
    EXPECT_TRUE(player->GetButton(Name("Fire")));
    // Takes the manager down at once, within the frame in which Fire was just read as held, so the
    // neutral answers below have to come without a change of frame.
    NuvraEngine::Object::DestroyImmediate(::Joyline::JoylineManager::running->get_gameObject());
    EXPECT_FALSE(JoylineKit::get_isReady());
    EXPECT_EQ(JoylineKit::GetPlayer(0), nullptr);
    EXPECT_FALSE(player->GetButton(Name("Fire")));
    EXPECT_EQ(player->get_maps()->get_mapCount(), 0);
}

TEST_F(JoylineReadiness, FaultyKitDataIsRefusedWholeAndTheKitStartsWithoutActions)
{
    LogCapture log;
    StartKit("actionCategory 0 Default\naction 0 axis 0 Move\naction 1 button 7 Fire\n");
    EXPECT_EQ(ErrorCount(log), 1u);
    EXPECT_NE(log.Entries().at(0).m_Message.find("line 3"), std::string::npos) << log.Entries().at(0).m_Message;
    EXPECT_EQ(JoylineKit::GetAction(Name("Move")), nullptr) << "nothing of the faulty text stays";
    EXPECT_FALSE(Player0()->GetButton(Name("Fire")));
}

using JoylineActions = JoylineTest;

// Plays one row per frame: down, down, up, up. Pressed shows in row 0, held in rows 0 and 1,
// released in row 2, and the last row is all rest.
TEST_F(JoylineActions, AButtonIsPressedInItsFrameOnlyHeldWhileDownAndReleasedInTheFrameItGoesUp)
{
    StartKit(kTestKitData);
    uint64_t pad = 0;
    ConnectPad(pad);
    struct Step
    {
        bool m_Down;                   // the A button during the frame
        // Active follows the changes, not the held state: it is true in rows 0 and 2, where the
        // button goes down or up, and false in row 1 while it is merely held.
        bool m_Pressed, m_Held, m_Released, m_Active;
    };
    const Step kSteps[] = {
        {true, true, true, false, true},
        {true, false, true, false, false},
        {false, false, false, true, true},
        {false, false, false, false, false},
    };
    for (size_t frame = 0; frame < std::size(kSteps); ++frame)
    {
        const Step& step = kSteps[frame];
        NextFrame();
        // Set after NextFrame and before the first query, which is what reads the device for the
        // frame. A state set later would be missed until the next frame.
        m_Source.SetButton(pad, kButtonA, step.m_Down);
        // Asked twice: one evaluation per frame, whoever asks first.
        for (int ask = 0; ask < 2; ++ask)
        {
            EXPECT_EQ(Player0()->GetButtonDown(Name("Fire")), step.m_Pressed) << "frame " << frame;
            EXPECT_EQ(Player0()->GetButton(Name("Fire")), step.m_Held) << "frame " << frame;
            EXPECT_EQ(Player0()->GetButtonUp(Name("Fire")), step.m_Released) << "frame " << frame;
            EXPECT_EQ(Player0()->IsActiveThisFrame(), step.m_Active) << "frame " << frame;
        }
    }
    // An action name the data lacks reads neutral.
    EXPECT_FALSE(Player0()->GetButton(Name("NoSuchAction")));
}

TEST_F(JoylineActions, AxisRangePoleInvertAndDeadZoneShapeTheValue)
{
    StartKit(kTestKitData);
    uint64_t pad = 0;
    // Two handles for one pad: ConnectPad fills in the source's, which sets buttons and axes, and
    // returns the kit's joystick id, which finds maps and controllers. They are not
    // interchangeable.
    const int32_t id = ConnectPad(pad);
    struct Case
    {
        // Goes into the middle of the bind line, after action 3 (Aim), element type 0 (axis) and
        // element 2 (the right stick's X).
        const char* m_Binding; // range pole invert
        float m_Stick;
        float m_Expected;
    };
    // Range 0 reads the whole axis, 1 its positive half and 2 its negative half; a half gives its
    // distance from rest. Pole 1 and invert each turn the sign. So "2 1 0" at -0.6 goes to 0.6 by
    // the half and to -0.6 by the pole, and "2 1 1" turns it back to 0.6. At +0.6 range 2 has
    // nothing to read and gives 0.
    const Case kCases[] = {
        {"0 0 0", -0.6f, -0.6f}, {"0 1 0", -0.6f, 0.6f},  {"0 0 1", -0.6f, 0.6f},  {"1 0 0", -0.6f, 0.0f},
        {"1 0 0", 0.6f, 0.6f},   {"2 0 0", -0.6f, 0.6f},  {"2 1 0", -0.6f, -0.6f}, {"2 1 1", -0.6f, 0.6f},
        {"2 1 1", 0.6f, 0.0f},   {"0 0 0", 0.05f, 0.0f}, // inside the dead zone
    };
    for (const Case& c : kCases)
    {
        // Empties the pad's maps so that the row's own binding alone drives Aim; one left from
        // before could win as the stronger.
        Player0()->get_maps()->ClearMaps(2, 0);
        const std::string text = std::string("map 2 0 0\nbind 3 0 2 ") + c.m_Binding + " 1\n";
        ASSERT_TRUE(Player0()->get_maps()->LoadMap(2, id, Name(text.c_str())));
        m_Source.SetAxis(pad, kRightStickX, c.m_Stick);
        NextFrame();
        EXPECT_FLOAT_EQ(Player0()->GetAxis(Name("Aim")), c.m_Expected) << c.m_Binding << " at " << c.m_Stick;
    }
}

TEST_F(JoylineActions, TheStrongerOfTwoElementsWinsAndADisabledMapGivesNothing)
{
    StartKit(kTestKitData);
    uint64_t pad = 0;
    const int32_t id = ConnectPad(pad);
    m_Source.SetAxis(pad, kRightStickX, 0.3f);
    m_Source.SetAxis(pad, kRightStickY, -0.7f);
    NextFrame();
    // The larger magnitude wins and keeps its sign: 0.3 against -0.7 gives -0.7, not the sum of
    // -0.4. With X at 0.9 the choice turns over.
    EXPECT_FLOAT_EQ(Player0()->GetAxis(Name("Aim")), -0.7f);
    m_Source.SetAxis(pad, kRightStickX, 0.9f);
    NextFrame();
    EXPECT_FLOAT_EQ(Player0()->GetAxis(Name("Aim")), 0.9f);

    ::Joyline::ControllerMap* map = Player0()->get_maps()->GetMap(2, id, 0, 0);
    ASSERT_NE(map, nullptr);
    // The stick stays at 0.9 throughout, so the 0 comes from the map being off, and the 0.9 after
    // SetAllMapsEnabled shows that its bindings were kept.
    map->set_enabled(false);
    NextFrame();
    EXPECT_EQ(Player0()->GetAxis(Name("Aim")), 0.0f);
    Player0()->get_maps()->SetAllMapsEnabled(true);
    NextFrame();
    EXPECT_FLOAT_EQ(Player0()->GetAxis(Name("Aim")), 0.9f);
}

TEST_F(JoylineActions, KeyboardKeysDriveTheirActionsThroughTheEngineInput)
{
    StartKit(kTestKitData);
    m_Input->SetKeyState(KeyNameToCode("space"), true);
    m_Input->SetKeyState(KeyNameToCode("left"), true);
    EXPECT_TRUE(Player0()->GetButtonDown(Name("Fire")));
    EXPECT_EQ(Player0()->GetAxis(Name("MoveHorizontal")), -1.0f);
    // Controller type 0 is the keyboard; the joysticks in these tests are type 2.
    EXPECT_EQ(JoylineKit::get_controllers()->get_lastActiveController()->get_type(), 0);
    NextFrame();
    m_Input->SetKeyState(KeyNameToCode("space"), false);
    EXPECT_TRUE(Player0()->GetButtonUp(Name("Fire")));
}

using JoylineAssignment = JoylineTest;

TEST_F(JoylineAssignment, AddingAJoystickTakesItFromTheOtherPlayerAndTheLastUsedPadIsTheActiveOne)
{
    StartKit(kTestKitData);
    uint64_t first = 0, second = 0;
    const int32_t firstId = ConnectPad(first, "First");
    const int32_t secondId = ConnectPad(second, "Second");
    KitPlayer* other = JoylineKit::GetPlayer(1);
    // Each new pad goes to the first player without one.
    EXPECT_TRUE(Player0()->get_controllers()->ContainsController(2, firstId));
    EXPECT_TRUE(other->get_controllers()->ContainsController(2, secondId));

    ::Joyline::ControllerManager* controllers = JoylineKit::get_controllers();
    Player0()->get_controllers()->RemoveControllersOfType(2);
    EXPECT_FALSE(controllers->IsJoystickAssigned(firstId));
    // Called with true, adding takes the joystick from its old owner. The count of 1 shows that
    // the first pad, freed just before, did not come back with it.
    ASSERT_TRUE(Player0()->get_controllers()->AddController(controllers->GetJoystick(secondId), true));
    EXPECT_FALSE(other->get_controllers()->ContainsController(2, secondId));
    EXPECT_TRUE(controllers->IsJoystickAssigned(secondId));
    EXPECT_EQ(Player0()->get_controllers()->get_joystickCount(), 1);
    EXPECT_FALSE(Player0()->get_controllers()->AddController(2, 999, true)) << "an unknown joystick";

    EXPECT_EQ(controllers->get_lastActiveJoystick(), nullptr);
    m_Source.SetButton(second, kButtonB, true);
    NextFrame();
    EXPECT_EQ(controllers->get_lastActiveJoystick()->get_id(), secondId);
    // B on the second pad is still down here. What makes a pad the active one is a change, so the
    // moved stick on the first takes over from a button that is merely held.
    m_Source.SetAxis(first, kLeftStickX, 0.8f);
    NextFrame();
    EXPECT_EQ(controllers->get_lastActiveJoystick()->get_id(), firstId);
    // Holding still is not use: the active pad stays.
    NextFrame();
    EXPECT_EQ(controllers->get_lastActiveJoystick()->get_id(), firstId);
}

using JoylineMapText = JoylineTest;

TEST_F(JoylineMapText, SavedTextsLoadBackToTheSameBindings)
{
    StartKit(kTestKitData);
    uint64_t pad = 0;
    const int32_t id = ConnectPad(pad);
    ::Joyline::PlayerMaps* maps = Player0()->get_maps();
    ::Joyline::PlayerSaveData* saved = maps->GetSaveData(1);
    ASSERT_EQ(saved->get_mapCount(), 1) << "one map in a user-assignable category: the pad's";
    // Copied out as plain text before the maps are cleared, to be both the input for LoadMap and
    // the expected result of saving again.
    const std::string text = Utf8(saved->GetMap(0)->ToText());

    maps->ClearMaps(2, 1);
    EXPECT_EQ(maps->GetSaveData(1)->get_mapCount(), 0);
    // A stays down until the end of the test. Fire reading false here shows that the map is really
    // gone, so the true after LoadMap comes from the text.
    m_Source.SetButton(pad, kButtonA, true);
    NextFrame();
    EXPECT_FALSE(Player0()->GetButton(Name("Fire")));

    ASSERT_TRUE(maps->LoadMap(2, id, Name(text.c_str())));
    NextFrame();
    EXPECT_TRUE(Player0()->GetButton(Name("Fire")));
    EXPECT_EQ(Utf8(maps->GetSaveData(1)->GetMap(0)->ToText()), text);

    // The first binding: the keyboard's map comes first; disabled, the pad's.
    ::Joyline::ActionElementMap* binding = maps->GetFirstElementMapWithAction(Name("Fire"), true);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(Utf8(binding->get_elementIdentifierName()), "space");
    EXPECT_EQ(binding->get_keyCode(), KeyNameToCode("space"));
    // The true passed to the search skips disabled maps. With the keyboard's map in category 1
    // off, the next binding of Fire is the pad's.
    maps->GetMap(0, 0, 1, 0)->set_enabled(false);
    binding = maps->GetFirstElementMapWithAction(Name("Fire"), true);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(Utf8(binding->get_elementIdentifierName()), "buttonA");
    EXPECT_EQ(binding->get_elementIdentifierId(), kButtonA);
    EXPECT_EQ(binding->get_controllerMap()->get_controllerId(), id);
    EXPECT_EQ(maps->GetFirstElementMapWithAction(Name("NoSuchAction"), false), nullptr);
}

TEST_F(JoylineMapText, AFaultyTextLoadsNothingAndLogsOneError)
{
    StartKit(kTestKitData);
    uint64_t pad = 0;
    const int32_t id = ConnectPad(pad);
    std::string tooMany = "map 2 0 0\n";
    for (int i = 0; i < 513; ++i)
        tooMany += "bind 1 1 8 0 0 0 1\n";
    // A text is taken whole or not at all. In the row with action 42 the good line before it must
    // not stay either, which the map count below would show.
    const std::string kTexts[] = {
        "",
        "bind 1 1 8 0 0 0 1\n",                             // no header
        "map 7 0 0\n",                                      // unknown controller type
        "map 0 0 0\nbind 1 1 32 0 0 0 1\n",                 // a keyboard map for a joystick
        "map 2 9 0\n",                                      // unknown category
        "map 2 0 4\n",                                      // unknown layout
        "map 2 0 0\nbind 1 1 8 0 0 0 1\nbind 42 1 8 0 0 0 1\n", // unknown action after a good line
        "map 2 0 0\nbind 1 1 128 0 0 0 1\n",                // button past the limit
        "map 2 0 0\nbind 1 0 -1 0 0 0 1\n",                 // negative axis
        "map 2 0 0\nbind 1 1 8 3 0 0 1\n",                  // axis range
        "map 2 0 0\nbind 1 1 8 0 0 2 1\n",                  // invert flag
        "map 2 0 0\nbind 1 1 8x 0 0 0 1\n",                 // not a number
        "map 2 0 0\nbind 1 1 8 0 0 0\n",                    // a field short
        "map 2 0 0\nbind 1 1 99999999999 0 0 0 1\n",        // beyond int
        tooMany,
        std::string(70000, ' '),
    };
    // Taken once, before the first row, so a map that slipped in would fail its own row and the
    // ones after it.
    const int32_t before = Player0()->get_maps()->get_mapCount();
    for (const std::string& text : kTexts)
    {
        LogCapture log;
        EXPECT_FALSE(Player0()->get_maps()->LoadMap(2, id, Name(text.c_str()))) << text.substr(0, 60);
        EXPECT_EQ(ErrorCount(log), 1u) << text.substr(0, 60);
        EXPECT_EQ(Player0()->get_maps()->get_mapCount(), before) << text.substr(0, 60);
    }
}

using JoylineHotPlug = JoylineTest;

TEST_F(JoylineHotPlug, ConnectedAboutToDisconnectAndDisconnectedComeOnceInOrderTheFrameAfter)
{
    StartKit(kTestKitData);
    // The three handlers write to the same list, KitHooks::s_Heard, so one comparison checks both
    // the order of the events and that none came twice.
    JoylineKit::add_ControllerConnected(
        static_cast<ControllerStatusHandler*>(Hook(ControllerStatusHandler::VorpexClass(), "OnConnected", 1)));
    JoylineKit::add_ControllerPreDisconnect(
        static_cast<ControllerStatusHandler*>(Hook(ControllerStatusHandler::VorpexClass(), "OnPreDisconnect", 1)));
    JoylineKit::add_ControllerDisconnected(
        static_cast<ControllerStatusHandler*>(Hook(ControllerStatusHandler::VorpexClass(), "OnDisconnected", 1)));
    NextFrame();
    // This query also evaluates the frame, with no pad there yet. The pad connected next is
    // therefore too late for it.
    EXPECT_EQ(JoylineKit::get_controllers()->get_joystickCount(), 0);

    // Reported after this frame's evaluation: seen in the next frame.
    const uint64_t pad = m_Source.Connect("Pad", 6, 10);
    EXPECT_EQ(JoylineKit::get_controllers()->get_joystickCount(), 0);
    EXPECT_TRUE(KitHooks::s_Heard.empty());
    NextFrame();
    ASSERT_NE(JoylineKit::get_controllers()->GetJoystickAt(0), nullptr);
    const int32_t id = JoylineKit::get_controllers()->GetJoystickAt(0)->get_id();
    // Pulled after this frame's evaluation, so the query below must not report it. The first query
    // after the next NextFrame brings both disconnect events, and the second query in that frame
    // must not repeat them.
    m_Source.Disconnect(pad);
    Player0()->GetButton(Name("Fire"));
    NextFrame();
    Player0()->GetButton(Name("Fire"));
    Player0()->GetAxis(Name("Aim"));
    NextFrame();
    const std::string suffix = " 2 " + std::to_string(id);
    const std::vector<std::string> expected = {"connected" + suffix, "about to disconnect" + suffix,
                                               "disconnected" + suffix};
    EXPECT_EQ(KitHooks::s_Heard, expected);
    EXPECT_EQ(JoylineKit::get_controllers()->get_joystickCount(), 0);

    // Ids are never given twice in a run.
    m_Source.Connect("Pad", 6, 10);
    NextFrame();
    // The new pad has the same name and counts as the old one and still gets a higher id, so an id
    // that a game kept does not come to mean another pad.
    EXPECT_GT(JoylineKit::get_controllers()->GetJoystickAt(0)->get_id(), id);
}

TEST_F(JoylineHotPlug, AHandlerThatRaisesIsLoggedAndTheFramesInputStaysWhole)
{
    StartKit(kTestKitData);
    JoylineKit::add_ControllerConnected(
        static_cast<ControllerStatusHandler*>(Hook(ControllerStatusHandler::VorpexClass(), "Fail", 1)));
    const uint64_t pad = m_Source.Connect("Pad", 6, 10);
    // The button is down before the kit has seen the pad, so the evaluation that raises the event
    // also has to read a press from it.
    m_Source.SetButton(pad, kButtonA, true);
    LogCapture log;
    NextFrame();
    EXPECT_TRUE(Player0()->GetButtonDown(Name("Fire"))) << "the pad that came with the event is read";
    // Counts all entries, not just errors: the capture starts after the kit is set up, so the
    // handler's exception is all it may hold.
    ASSERT_EQ(log.Entries().size(), 1u) << "the exception, logged once";
    EXPECT_NE(log.Entries().at(0).m_Message.find("InvalidOperationException: a faulty handler"), std::string::npos)
        << log.Entries().at(0).m_Message;
}

TEST_F(JoylineHotPlug, AJoystickRemovedMidFrameReadsNeutral)
{
    StartKit(kTestKitData);
    uint64_t pad = 0;
    const int32_t id = ConnectPad(pad);
    m_Source.SetButton(pad, kButtonA, true);
    m_Source.SetAxis(pad, kLeftStickX, 0.9f);
    NextFrame();
    ::Joyline::KitController* joystick = JoylineKit::get_controllers()->GetJoystick(id);
    EXPECT_TRUE(joystick->GetButton(kButtonA));
    // No NextFrame follows at first: the joystick object's own reads must go to rest at once,
    // unlike the action values, which are evaluated once per frame. The object stays usable after
    // the pad has gone.
    m_Source.Disconnect(pad);
    EXPECT_FALSE(joystick->GetButton(kButtonA));
    EXPECT_EQ(joystick->GetAxis(kLeftStickX), 0.0f);
    NextFrame();
    EXPECT_FALSE(joystick->get_isConnected());
    EXPECT_FALSE(Player0()->GetButton(Name("Fire")));
    EXPECT_EQ(Player0()->GetAxis(Name("MoveHorizontal")), 0.0f);
}

using JoylineDevices = JoylineTest;

TEST_F(JoylineDevices, NamesAreBoundedValidTextAndElementsPastTheCountsReadRest)
{
    struct NameCase
    {
        std::string m_Device;
        std::string m_Shown;
    };
    // The limit is 127 bytes. In the fifth row 126 letters and a two-byte character make 128, and
    // a cut at 127 would keep half of that character, so it goes entirely and 126 bytes are left.
    // Bytes that are not valid text, and the zero byte, each turn into a question mark.
    const NameCase kNames[] = {
        {"Pad", "Pad"},
        {"", "Joystick"},
        {std::string(300, 'x'), std::string(127, 'x')},
        {"\xff\xfe" "AB", "??AB"},
        {std::string(126, 'a') + "\xc3\xa9", std::string(126, 'a')}, // no half character at the cut
        {std::string("A\0B", 3), "A?B"},
    };
    for (const NameCase& c : kNames)
        EXPECT_EQ(Joyline::BoundedDeviceName(c.m_Device), c.m_Shown);
    EXPECT_EQ(Joyline::HardwareIdentifier("extended", "Acme"), Joyline::HardwareIdentifier("extended", "Acme"));
    EXPECT_NE(Joyline::HardwareIdentifier("extended", "Acme"), Joyline::HardwareIdentifier("basic", "Acme"));

    StartKit(kTestKitData);
    // A pad with one axis and two buttons under the template map: the map's
    // buttonA (8) and right stick (2, 3) lie past what it reports.
    const uint64_t small = m_Source.Connect(std::string(200, 'p'), 1, 2);
    NextFrame();
    ::Joyline::JoystickController* joystick = JoylineKit::get_controllers()->GetJoystickAt(0);
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(Utf8(joystick->get_name()).size(), 127u);
    EXPECT_EQ(joystick->get_hardwareIdentifier()->GetLength(), 16);
    m_Source.SetAxis(small, 0, 1.0f);
    m_Source.SetButton(small, 1, true);
    NextFrame();
    EXPECT_FALSE(Player0()->GetButton(Name("Fire")));
    EXPECT_EQ(Player0()->GetAxis(Name("Aim")), 0.0f);
    // The one axis the pad does have still works through the same map, so it is just the bindings
    // past its counts that are at rest.
    EXPECT_EQ(Player0()->GetAxis(Name("MoveHorizontal")), 1.0f);
    EXPECT_FALSE(joystick->GetButton(kButtonA));
    EXPECT_EQ(joystick->GetAxis(5), 0.0f);
    EXPECT_EQ(joystick->GetAxis(-1), 0.0f);
}

using JoylineCustomControllers = JoylineTest;

TEST_F(JoylineCustomControllers, ValuesSetInTheUpdateEventOrReadByCallbacksCountInTheSameFrame)
{
    StartKit(kTestKitData);
    ::Joyline::CustomController* touch = Player0()->get_controllers()->GetCustomControllerByTag(Name("Touch"));
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->get_axisCount(), 2);
    EXPECT_EQ(touch->get_buttonCount(), 4);

    auto* feed = static_cast<InputSourceUpdateHandler*>(Hook(InputSourceUpdateHandler::VorpexClass(), "FeedTouch", 0));
    JoylineKit::add_InputSourceUpdate(feed);
    // The handler runs inside the evaluation, ahead of the bindings: axis 1 at 0.6 becomes
    // MoveHorizontal and button 3 becomes Dash in the same frame. Were it run after them, both
    // would lag a frame behind.
    KitHooks::s_Axes = {0.0f, 0.6f};
    KitHooks::s_Buttons = {false, false, false, true};
    NextFrame();
    EXPECT_FLOAT_EQ(Player0()->GetAxis(Name("MoveHorizontal")), 0.6f);
    EXPECT_TRUE(Player0()->GetButtonDown(Name("Dash")));
    // Beyond its two axes and four buttons a custom controller reads rest
    // and takes nothing.
    EXPECT_EQ(touch->GetAxis(2), 0.0f);
    EXPECT_FALSE(touch->GetButton(4));
    EXPECT_FALSE(touch->SetAxisValue(2, 1.0f));
    EXPECT_FALSE(touch->SetButtonValue(-1, true));

    // With the handler still in place it would feed the same -0.4, and the test could not tell
    // whether the callback was asked.
    JoylineKit::remove_InputSourceUpdate(feed);
    touch->SetAxisUpdateCallback(static_cast<::Joyline::AxisValueCallback*>(
        Hook(::Joyline::AxisValueCallback::VorpexClass(), "AxisAt", 1)));
    KitHooks::s_Axes = {0.0f, -0.4f};
    NextFrame();
    EXPECT_FLOAT_EQ(Player0()->GetAxis(Name("MoveHorizontal")), -0.4f);
}
} // namespace
} // namespace Nuvra::JoylineTests
