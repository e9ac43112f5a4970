// The managed Event over its native record: synthetic key events, equality
// and hashing, the "GetRef" error of a record-less event, the key code's
// 16-bit field, and the type filter as GUI code reads it.

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "ScriptingAPI/GUI/Event.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace Nuvra::IMGUITests
{
namespace
{
using NuvraEngine::Event;
using NuvraEngine::EventModifiers;
using NuvraEngine::EventType;
using NuvraEngine::KeyCode;
using ScriptingTests::CatchManaged;

using ManagedEventTest = ScriptingTests::ScriptFrameTest;

// Drives the managed Event through its accessors and reads or writes the native record behind it
// where a check needs the raw fields. Most tests make their own events, either blank or from a key
// descriptor, and compare code, character, modifiers, equality and hash. The last one needs a
// running GUI pass instead, because get_type answers according to the pass's enabled flag and clip
// rectangle; a probe changes that state in the middle of a repaint and puts it back. The helper
// here casts the stored pointer without a check, so it must not be used on an event after Cleanup.
InputEvent& Native(Event* event)
{
    return *static_cast<InputEvent*>(event->m_NativeEvent);
}

// The marks '#', '^', '&' and '%' at the front add the modifier bits 1, 2, 4 and 8; what follows
// is a single character, a key name or a name in brackets. So "%#[enter]" gives 8 + 1 = 9 with
// code 271. Arrow and function keys add 0x40 by themselves, which makes "#f15" 0x41. A null or
// empty descriptor returns a blank key event without an error, while an unknown name logs one and
// leaves the code 0.
TEST_F(ManagedEventTest, KeyboardEventReadsModifierMarksKeyNamesAndSingleCharacters)
{
    struct Case
    {
        const char* m_Descriptor; // null: a null string
        int32_t m_KeyCode;
        char16_t m_Character;
        int32_t m_Modifiers;
        size_t m_Errors;
    };
    const Case cases[] = {
        {nullptr, 0, 0, 0, 0},
        {"", 0, 0, 0, 0},
        {"#", 0, 0, 1, 1},          // nothing left to parse: an error, code 0
        {"^x", 120, 0, 2, 0},       // a modifier clears the character
        {"x", 120, u'x', 0, 0},
        {"A", 97, u'a', 0, 0},      // lowercased first
        {"&$", 36, 0, 4, 0},        // '$' is no mark: the one-character remainder
        {"%#[enter]", 271, 10, 9, 0},
        {"up", 273, 0, 0x40, 0},
        {"#f15", 296, 0, 0x41, 0},
        {"space", 32, u' ', 0, 0},
        {"escape", 27, 0, 0, 0},    // by the key code's name
        {"[esc]", 27, 0, 0, 0},
        {"nosuchkey", 0, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case, so the count of logged errors starts from zero.
        LogCapture log;
        Event* event =
            Event::KeyboardEvent(c.m_Descriptor != nullptr ? Vorpex::NewString(c.m_Descriptor) : nullptr);
        const std::string label = c.m_Descriptor != nullptr ? c.m_Descriptor : "(null)";
        // The raw type is read because get_type filters its answer by the state of the GUI, which
        // is not what this table is about.
        EXPECT_EQ(event->get_rawType(), EventType::KeyDown) << label;
        EXPECT_EQ(static_cast<int32_t>(event->get_keyCode()), c.m_KeyCode) << label;
        EXPECT_EQ(event->get_character(), c.m_Character) << label;
        EXPECT_EQ(static_cast<int32_t>(event->get_modifiers()), c.m_Modifiers) << label;
        EXPECT_EQ(log.Entries().size(), c.m_Errors) << label;
    }
}

TEST_F(ManagedEventTest, EqualityIgnoresTheLockBitWhileTheHashKeepsItAndRepaintsMatchOnlyThemselves)
{
    Event* plain = Event::New(0);
    Event* locked = Event::New(0);
    for (Event* event : {plain, locked})
    {
        event->set_type(EventType::MouseDown);
        // The position is written straight into the record, so that both events agree in it before
        // the modifiers are set apart.
        Native(event).m_MousePosition = Vector2f(4.0f, 5.0f);
    }
    // Equality masks out bit 0x20, but the hash is taken over the modifiers as they are. Two
    // events can therefore be equal and still hash differently.
    locked->set_modifiers(static_cast<EventModifiers>(0x20));
    EXPECT_TRUE(plain->Equals(locked));
    EXPECT_NE(plain->GetHashCode(), locked->GetHashCode());
    // Another position, or another modifier, tells them apart.
    Native(locked).m_MousePosition = Vector2f(4.0f, 6.0f);
    EXPECT_FALSE(plain->Equals(locked));

    Event* first = Event::New(0);
    Event* second = Event::New(0);
    first->set_type(EventType::Repaint);
    second->set_type(EventType::Repaint);
    // The two repaints are alike in content. For this type only the same object counts as equal,
    // and a null argument gives false instead of raising.
    EXPECT_FALSE(first->Equals(second));
    EXPECT_TRUE(first->Equals(first));
    EXPECT_FALSE(first->Equals(nullptr));

    // Key events compare by key code; the table keys shortcuts that way.
    EXPECT_TRUE(Event::KeyboardEvent(Vorpex::NewString("^c"))->Equals(Event::KeyboardEvent(Vorpex::NewString("^C"))));
    // The modifier is part of the comparison: the same key code without the control mark is
    // another shortcut.
    EXPECT_FALSE(Event::KeyboardEvent(Vorpex::NewString("^c"))->Equals(Event::KeyboardEvent(Vorpex::NewString("c"))));
}

TEST_F(ManagedEventTest, AnEventWithoutItsRecordRaisesGetRefOnEveryAccessor)
{
    Event* event = Event::New(0);
    event->Cleanup();
    // Cleanup has to clear the pointer as well as free the record. The accessors below detect a
    // missing record by that null.
    ASSERT_EQ(event->m_NativeEvent, nullptr);
    const std::function<void()> accessors[] = {
        [&] { event->get_rawType(); },
        [&] { event->get_type(); },
        [&] { event->set_type(EventType::Used); },
        [&] { event->GetTypeForControl(1); },
        [&] { event->get_mousePosition(); },
        [&] { event->get_mouseDelta(); },
        [&] { event->get_modifiers(); },
        [&] { event->set_modifiers(EventModifiers::Shift); },
        [&] { event->get_clickCount(); },
        [&] { event->get_character(); },
        [&] { event->set_character(u'a'); },
        [&] { event->get_commandName(); },
        [&] { event->get_keyCode(); },
        [&] { event->set_keyCode(KeyCode::A); },
        [&] { event->set_displayIndex(1); },
        [&] { event->Use(); },
    };
    for (size_t i = 0; i < std::size(accessors); ++i)
    {
        // Setters and Use are in the list as well as getters, so a write is refused in the same
        // way as a read. The index in the message tells which accessor failed.
        const ScriptingTests::RaisedException raised = CatchManaged(accessors[i]);
        EXPECT_EQ(raised.m_ClassName, "NullReferenceException") << i;
        EXPECT_EQ(raised.m_Message, "GetRef") << i;
    }
    // A second cleanup frees nothing.
    event->Cleanup();
}

TEST_F(ManagedEventTest, KeyCodesBeyondSixteenBitsKeepTheirLowBits)
{
    // Regression: the record's 16-bit key code must never be written past.
    Event* event = Event::New(0);
    event->set_keyCode(static_cast<KeyCode>(0x10061));
    // 0x10061 has a bit above the sixteenth; cutting it off leaves 0x61. The display index is
    // checked because a 32-bit write into a 16-bit field would spill over into the bytes behind
    // it.
    EXPECT_EQ(static_cast<int32_t>(event->get_keyCode()), 0x61);
    EXPECT_EQ(Native(event).m_DisplayIndex, 0);
}

// A fixture of its own, since the probes, the input queue and the repaint come from GUIPassTest
// and not from the frame fixture used above.
class ManagedEventPassTest : public GUIPassTest
{
};

// The record's real type is set to 0 to 16 in turn and read back through the managed event; 11 is
// what a filtered type reads as. With the GUI disabled only 7, 8 and 12 come through. With the
// pointer outside the clip rectangle 0, 1, 9, 10 and 16 are filtered, and the rest keep their
// value.
TEST_F(ManagedEventPassTest, TheTypeFilterFollowsTheEnabledFlagAndTheTopClipRectangle)
{
    AddProbe(1, false);
    std::vector<int32_t> disabled;
    std::vector<int32_t> outside;
    SetProbeAction(1, [&](GUIState& state, GUIProbe&) {
        if (state.m_Event->GetType() != kGUIEventRepaint)
            return;
        Event* current = Event::get_current();
        ASSERT_NE(current, nullptr);
        // The loops overwrite the type of the event being dispatched, so it is kept and restored.
        // The same goes for the enabled flag and the pushed rectangle: the rest of the pass must
        // find them as they were.
        const int32_t original = state.m_Event->GetType();
        state.m_Enabled = 0;
        for (int32_t type = 0; type <= 16; ++type)
        {
            state.m_Event->SetType(type);
            disabled.push_back(static_cast<int32_t>(current->get_type()));
        }
        state.m_Enabled = 1;
        // The pointer at (50, 50) lies outside a pushed 10 x 10 rectangle.
        GUIClip::Push(state, Rectf(0.0f, 0.0f, 10.0f, 10.0f), Vector2f(), Vector2f(), false);
        for (int32_t type = 0; type <= 16; ++type)
        {
            state.m_Event->SetType(type);
            outside.push_back(static_cast<int32_t>(current->get_type()));
        }
        GUIClip::Pop(state);
        state.m_Event->SetType(original);
    });
    // The move puts the pointer at (50, 50) before the repaint reads it.
    Queue(kGUIEventMouseMove, 0, Vector2f(50.0f, 50.0f));
    GUIManager::ProcessInputEvents();
    GUIManager::RepaintDisplay(0);
    // The lengths count too. With 17 entries in each list, the probe must have seen exactly one
    // repaint.
    EXPECT_EQ(disabled, (std::vector<int32_t>{11, 11, 11, 11, 11, 11, 11, 7, 8, 11, 11, 11, 12, 11, 11, 11, 11}));
    EXPECT_EQ(outside, (std::vector<int32_t>{11, 11, 2, 3, 4, 5, 6, 7, 8, 11, 11, 11, 12, 13, 14, 15, 11}));
}
} // namespace
} // namespace Nuvra::IMGUITests
