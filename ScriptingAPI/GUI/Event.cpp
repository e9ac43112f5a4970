/*
 * Gives scripts an input event whose data sits in a native record: accessors pass the object to a
 * named internal call, and the managed side keeps the record's handle and two static pointers. The
 * engine makes the shared master event current, and GUI code then reads it through get_current.
 * KeyboardEvent goes the other way, turning a text descriptor into a new key-down record through
 * the same setters. Equality, hash and text are worked out here from the type, the modifiers and
 * then the key or mouse position, so descriptor-built events can be matched against live ones.
 */
#include "ScriptingAPI/GUI/Event.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/Debug.h"

#include <cstdio>
#include <cwctype>
#include <string>

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

// These repeat the EventModifiers bits as plain integers, so they can be combined without casts; a
// change to the enum has to be made here too.
constexpr int32_t kModifierShift = 1;
constexpr int32_t kModifierControl = 2;
constexpr int32_t kModifierAlt = 4;
constexpr int32_t kModifierCommand = 8;
constexpr int32_t kModifierLockState = 0x20;
constexpr int32_t kModifierFunctionKey = 0x40;
// The character stored for both "[enter]" and "return"; their key codes, 271 and 13, tell them
// apart.
constexpr char16_t kLineFeed = 10;

// The key names a descriptor may end in, lowercase, by entry number; the
// entries' effects are in ApplyKeyNameEntry.
constexpr const char* kKeyNames[] = {
    "[0]",    "[1]",    "[2]",       "[3]",       "[4]",     "[5]",       "[6]",      "[7]",  "[8]",   "[9]",
    "[.]",    "[/]",    "[-]",       "[+]",       "=",       "[=]",       "[enter]",  "up",   "down",  "left",
    "right",  "insert", "home",      "end",       "pgdown",  "page up",   "pgup",     "page down",
    "backspace", "delete", "tab",    "f1",        "f2",      "f3",        "f4",       "f5",   "f6",    "f7",
    "f8",     "f9",     "f10",       "f11",       "f12",     "f13",       "f14",      "f15",  "[esc]", "return",
    "space",
};
constexpr int kKeyNameCount = sizeof(kKeyNames) / sizeof(kKeyNames[0]);
// ApplyKeyNameEntry works by position in the table. The assertion catches an added or removed name
// but not a reordering, which would silently give names the effects of their neighbours.
static_assert(kKeyNameCount == 49, "entries 0 to 48");

// The named KeyCode values, for descriptors that spell a key by its name.
struct KeyCodeName
{
    const char* m_Name;
    // A key code in kKeyCodeNames, but a modifier bit in the table inside ModifiersText, which
    // borrows this type.
    int32_t m_Code;
};
// Read in both directions: KeyboardEvent looks up a code by name, and KeyCodeText a name by code.
// Names such as Tab or A are caught by earlier steps of KeyboardEvent and so serve the text
// direction alone, while "Escape" is found here because kKeyNames spells it "[esc]".
constexpr KeyCodeName kKeyCodeNames[] = {
    {"None", 0},          {"Backspace", 8},        {"Tab", 9},           {"Return", 13},       {"Escape", 27},
    {"Space", 32},        {"Alpha0", 48},          {"Alpha1", 49},       {"A", 97},            {"D", 100},
    {"S", 115},           {"W", 119},              {"UpArrow", 273},     {"DownArrow", 274},   {"RightArrow", 275},
    {"LeftArrow", 276},   {"RightShift", 303},     {"LeftShift", 304},   {"Mouse0", 323},      {"Mouse1", 324},
    {"Mouse2", 325},      {"JoystickButton0", 330},
};

// Converts one UTF-16 unit at a time, so the length stays the same; the mapping follows the
// current C locale.
std::u16string ToLower(const std::u16string& text)
{
    std::u16string lowered = text;
    for (char16_t& c : lowered)
        c = static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
    return lowered;
}

// Matches whole strings, not prefixes: "f1" against "f12" fails inside the loop when the text runs
// out, and "f12" against "f1" fails at the final length test.
bool EqualsAscii(const std::u16string& text, const char* ascii, bool ignoreCase)
{
    size_t i = 0;
    for (; ascii[i] != '\0'; ++i)
    {
        if (i >= text.size())
            return false;
        char16_t a = text[i];
        // Going through unsigned char keeps a byte above 127 from being sign-extended into a
        // different 16-bit value.
        char16_t b = static_cast<char16_t>(static_cast<unsigned char>(ascii[i]));
        if (ignoreCase)
        {
            a = static_cast<char16_t>(std::towlower(a));
            b = static_cast<char16_t>(std::towlower(b));
        }
        if (a != b)
            return false;
    }
    return i == text.size();
}

// The result is built from a C string, so it is an independent copy made before the temporary
// conversion buffer goes away, and it would end at an embedded zero character.
std::string ToUtf8(const std::u16string& text)
{
    System::String* managed = Nuvra::Vorpex::NewStringFromUtf16(text.data(), text.size());
    return Nuvra::Vorpex::StringToUtf8(managed).c_str();
}

// The entry is an index into kKeyNames. Modifier changes read the record and write it back, so
// bits set earlier from descriptor marks survive: "^f5" arrives with control (2), matches entry
// 35, gets key code 282 + 4 = 286 and ends with modifiers 0x42.
void ApplyKeyNameEntry(Event& event, int entry)
{
    auto setKey = [&](int32_t code) { event.set_keyCode(static_cast<KeyCode>(code)); };
    auto orModifiers = [&](int32_t bits) {
        event.set_modifiers(static_cast<EventModifiers>(static_cast<int32_t>(event.get_modifiers()) | bits));
    };
    auto clearModifiers = [&](int32_t bits) {
        event.set_modifiers(static_cast<EventModifiers>(static_cast<int32_t>(event.get_modifiers()) & ~bits));
    };
    if (entry <= 9)
    {
        // Entry 7, "[7]", gives the character '7' and key code 263. A bare "7" is not in the table
        // and takes the one-character path of KeyboardEvent, which gives key code 55.
        event.set_character(static_cast<char16_t>(u'0' + entry));
        setKey(256 + entry);
        return;
    }
    switch (entry)
    {
    case 10: event.set_character(u'.'); setKey(266); return;
    case 11: event.set_character(u'/'); setKey(267); return;
    case 12: event.set_character(u'-'); setKey(269); return;
    case 13: event.set_character(u'+'); setKey(270); return;
    // Plain "=" is listed beside "[=]", so it gets key code 272 here and does not reach the
    // one-character path.
    case 14:
    case 15: event.set_character(u'='); setKey(272); return;
    case 16: event.set_character(kLineFeed); setKey(271); return;
    case 17: setKey(273); orModifiers(kModifierFunctionKey); return;
    case 18: setKey(274); orModifiers(kModifierFunctionKey); return;
    case 19: setKey(276); orModifiers(kModifierFunctionKey); return;
    case 20: setKey(275); orModifiers(kModifierFunctionKey); return;
    case 21: setKey(277); orModifiers(kModifierFunctionKey); return;
    case 22: setKey(278); orModifiers(kModifierFunctionKey); return;
    case 23: setKey(279); orModifiers(kModifierFunctionKey); return;
    // The two spellings of page down are not neighbours in the table: both spellings of page up
    // sit between them at 25 and 26.
    case 24:
    case 27: setKey(281); orModifiers(kModifierFunctionKey); return;
    case 25:
    case 26: setKey(280); orModifiers(kModifierFunctionKey); return;
    case 28: setKey(8); orModifiers(kModifierFunctionKey); return;
    case 29: setKey(127); orModifiers(kModifierFunctionKey); return;
    case 30: setKey(9); return;
    case 46: setKey(27); return;
    // Clears the function-key bit alone, so control or shift marks written before the name are
    // kept.
    case 47: event.set_character(kLineFeed); setKey(13); clearModifiers(kModifierFunctionKey); return;
    case 48: setKey(32); event.set_character(u' '); clearModifiers(kModifierFunctionKey); return;
    default: break;
    }
    // Entries 31 to 45 are f1 to f15 and map to the consecutive codes 282 to 296.
    if (entry >= 31 && entry <= 45)
    {
        setKey(282 + (entry - 31));
        orModifiers(kModifierFunctionKey);
    }
}

// Returns null for a value without a name, such as 9 or 13, which TypeText relies on to fall back
// to the number. The names have to follow the EventType enum.
const char* EventTypeName(int32_t type)
{
    switch (type)
    {
    case 0: return "MouseDown";
    case 1: return "MouseUp";
    case 2: return "MouseMove";
    case 3: return "MouseDrag";
    case 4: return "KeyDown";
    case 5: return "KeyUp";
    case 6: return "ScrollWheel";
    case 7: return "Repaint";
    case 8: return "Layout";
    case 11: return "Ignore";
    case 12: return "Used";
    default: return nullptr;
    }
}

System::String* TypeText(int32_t type)
{
    if (const char* name = EventTypeName(type))
        return Nuvra::Vorpex::NewString(name);
    return Nuvra::Vorpex::NewString(std::to_string(type).c_str());
}

// Writes the set bits as a list, or the whole value as a number if one bit has no name: 0x42 gives
// "Control, FunctionKey", but 0x12 gives "18" because 0x10 is left over. Zero gives "None".
System::String* ModifiersText(int32_t modifiers)
{
    static constexpr KeyCodeName kNames[] = {{"Shift", kModifierShift},       {"Control", kModifierControl},
                                             {"Alt", kModifierAlt},           {"Command", kModifierCommand},
                                             {"CapsLock", kModifierLockState}, {"FunctionKey", kModifierFunctionKey}};
    std::string text;
    int32_t rest = modifiers;
    for (const KeyCodeName& name : kNames)
        if ((modifiers & name.m_Code) != 0)
        {
            text += text.empty() ? "" : ", ";
            text += name.m_Name;
            rest &= ~name.m_Code;
        }
    if (rest != 0 || text.empty())
        text = modifiers == 0 ? "None" : std::to_string(modifiers);
    return Nuvra::Vorpex::NewString(text.c_str());
}

// Falls back to the number for codes outside the short table: 97 gives "A", 98 gives "98".
System::String* KeyCodeText(int32_t code)
{
    for (const KeyCodeName& name : kKeyCodeNames)
        if (name.m_Code == code)
            return Nuvra::Vorpex::NewString(name.m_Name);
    return Nuvra::Vorpex::NewString(std::to_string(code).c_str());
}

bool IsKeyType(int32_t type) { return type == 4 || type == 5; }
// The unsigned cast turns a negative type into a large number, so one comparison rejects both
// ends. ScrollWheel (6) does not count as a mouse type here.
bool IsMouseType(int32_t type) { return static_cast<uint32_t>(type) <= 3u; }
} // namespace

// Both pointers are null until Internal_MakeMasterEventCurrent first runs, and get_current returns
// that null unchecked.
Event* Event::s_CurrentEvent = nullptr;
Event* Event::s_MasterEvent = nullptr;

Event* Event::New(int32_t displayIndex)
{
    // Allocation gives just the managed object; Init must follow before an accessor is used,
    // because they all work on the native record.
    Event* event = static_cast<Event*>(Nuvra::Vorpex::AllocateObjectOrRaise(VorpexClass()));
    event->Init(displayIndex);
    return event;
}

void Event::Finalize()
{
    // The root finaliser does nothing, so it "runs" whatever Cleanup raised.
    Cleanup();
}

void Event::Internal_MakeMasterEventCurrent(int32_t displayIndex)
{
    // The master event is created on the first call and reused afterwards. A script that keeps the
    // pointer from get_current therefore holds this shared object, not a snapshot of one event.
    if (s_MasterEvent == nullptr)
        s_MasterEvent = New(displayIndex);
    // Set on reuse as well, since the display may differ from the one the master event was created
    // with.
    s_MasterEvent->set_displayIndex(displayIndex);
    s_CurrentEvent = s_MasterEvent;
    Internal_SetNativeEvent(s_MasterEvent->m_NativeEvent);
}

// Parses in stages: leading marks, the kKeyNames table, a single character, then the KeyCode
// names; the first match wins. The result is not null even when parsing fails. "^c" gives
// modifiers 2, key code 99 and no character.
Event* Event::KeyboardEvent(System::String* key)
{
    Event* event = New(0);
    event->set_type(EventType::KeyDown);
    // A null or empty descriptor is not an error: the caller gets a key-down event with no key
    // set, and nothing is logged.
    if (key == nullptr || key->GetLength() == 0)
        return event;

    const std::u16string descriptor(key->GetChars(), static_cast<size_t>(key->GetLength()));
    size_t index = 0;
    int32_t modifiers = static_cast<int32_t>(event->get_modifiers());
    // Marks may come in any order and repeat without effect, since they are or-ed in; the first
    // other character ends them. A mark cannot name a key itself: "%" alone leaves an empty
    // remainder, which ends in the logged error.
    for (; index < descriptor.size(); ++index)
    {
        const char16_t mark = descriptor[index];
        if (mark == u'&')
            modifiers |= kModifierAlt;
        else if (mark == u'^')
            modifiers |= kModifierControl;
        else if (mark == u'%')
            modifiers |= kModifierCommand;
        else if (mark == u'#')
            modifiers |= kModifierShift;
        else
            break;
        event->set_modifiers(static_cast<EventModifiers>(modifiers));
    }
    // Lowercasing makes "A" and "a" the same key; shift has to be asked for with '#'.
    const std::u16string remainder = ToLower(descriptor.substr(index));

    for (int entry = 0; entry < kKeyNameCount; ++entry)
        if (EqualsAscii(remainder, kKeyNames[entry], false))
        {
            ApplyKeyNameEntry(*event, entry);
            return event;
        }

    // This comes after the table, so "=" is already gone, and before the KeyCode names, so "a"
    // takes its character value, 97, as key code.
    if (remainder.size() == 1)
    {
        event->set_character(remainder[0]);
        event->set_keyCode(static_cast<KeyCode>(remainder[0]));
        // With a modifier held the key code alone identifies the key: "a" carries character 97,
        // while "#a" carries character 0 and the same key code.
        if (event->get_modifiers() != EventModifiers::None)
            event->set_character(0);
        return event;
    }

    // Case is ignored because the remainder is lowercase and these names are not. Just the key
    // code is set: "UpArrow" gives 273 without the function-key bit that "up" adds, so Equals
    // tells the two apart.
    for (const KeyCodeName& name : kKeyCodeNames)
        if (EqualsAscii(remainder, name.m_Name, true))
        {
            event->set_keyCode(static_cast<KeyCode>(name.m_Code));
            return event;
        }
    // The message quotes the remainder, lowercased and without its marks. The event is still
    // returned, with its modifiers but no key.
    const std::string message = "Unable to find key name that matches '" + ToUtf8(remainder) + "'";
    Debug::LogError(Nuvra::Vorpex::NewString(message.c_str()));
    return event;
}

EventType Event::get_rawType()
{
    // The string, not the C++ method name, selects the native function, so string and signature
    // must stay in step with the engine.
    return InstanceInternalCall<"NuvraEngine.Event::get_rawType", EventType(Event*)>::Invoke(this);
}

EventType Event::get_type()
{
    return InstanceInternalCall<"NuvraEngine.Event::get_type", EventType(Event*)>::Invoke(this);
}

void Event::set_type(EventType value)
{
    InstanceInternalCall<"NuvraEngine.Event::set_type", void(Event*, EventType)>::Invoke(this, value);
}

EventType Event::GetTypeForControl(int32_t controlID)
{
    return InstanceInternalCall<"NuvraEngine.Event::GetTypeForControl", EventType(Event*, int32_t)>::Invoke(this,
                                                                                                       controlID);
}

Vector2 Event::get_mousePosition()
{
    // The native side fills this local through a reference; the struct is not returned by the call
    // itself.
    Vector2 value;
    Internal_GetMousePosition(value);
    return value;
}

Vector2 Event::get_mouseDelta()
{
    Vector2 value;
    Internal_GetMouseDelta(value);
    return value;
}

void Event::Internal_GetMousePosition(Vector2& value)
{
    InstanceInternalCall<"NuvraEngine.Event::Internal_GetMousePosition", void(Event*, Vector2&)>::Invoke(this, value);
}

void Event::Internal_GetMouseDelta(Vector2& value)
{
    InstanceInternalCall<"NuvraEngine.Event::Internal_GetMouseDelta", void(Event*, Vector2&)>::Invoke(this, value);
}

EventModifiers Event::get_modifiers()
{
    return InstanceInternalCall<"NuvraEngine.Event::get_modifiers", EventModifiers(Event*)>::Invoke(this);
}

void Event::set_modifiers(EventModifiers value)
{
    InstanceInternalCall<"NuvraEngine.Event::set_modifiers", void(Event*, EventModifiers)>::Invoke(this, value);
}

bool Event::get_isKey()
{
    // Tests the type the record reports now, so an event whose type reads Used (12) is neither key
    // nor mouse.
    return IsKeyType(static_cast<int32_t>(get_type()));
}

bool Event::get_isMouse()
{
    return IsMouseType(static_cast<int32_t>(get_type()));
}

int32_t Event::get_clickCount()
{
    return InstanceInternalCall<"NuvraEngine.Event::get_clickCount", int32_t(Event*)>::Invoke(this);
}

char16_t Event::get_character()
{
    return InstanceInternalCall<"NuvraEngine.Event::get_character", char16_t(Event*)>::Invoke(this);
}

void Event::set_character(char16_t value)
{
    InstanceInternalCall<"NuvraEngine.Event::set_character", void(Event*, char16_t)>::Invoke(this, value);
}

System::String* Event::get_commandName()
{
    return InstanceInternalCall<"NuvraEngine.Event::get_commandName", System::String*(Event*)>::Invoke(this);
}

KeyCode Event::get_keyCode()
{
    return InstanceInternalCall<"NuvraEngine.Event::get_keyCode", KeyCode(Event*)>::Invoke(this);
}

void Event::set_keyCode(KeyCode value)
{
    InstanceInternalCall<"NuvraEngine.Event::set_keyCode", void(Event*, KeyCode)>::Invoke(this, value);
}

void Event::set_displayIndex(int32_t value)
{
    InstanceInternalCall<"NuvraEngine.Event::set_displayIndex", void(Event*, int32_t)>::Invoke(this, value);
}

void Event::Use()
{
    InstanceInternalCall<"NuvraEngine.Event::Use", void(Event*)>::Invoke(this);
}

void Event::Init(int32_t displayIndex)
{
    InstanceInternalCall<"NuvraEngine.Event::Init", void(Event*, int32_t)>::Invoke(this, displayIndex);
}

void Event::Cleanup()
{
    InstanceInternalCall<"NuvraEngine.Event::Cleanup", void(Event*)>::Invoke(this);
}

void Event::Internal_SetNativeEvent(void* nativeEvent)
{
    // Takes a bare handle and no Event, hence the static call form without an object.
    InternalCall<"NuvraEngine.Event::Internal_SetNativeEvent", void(void*)>::Invoke(nativeEvent);
}

// Types other than key and mouse share the base value 1. For "c" the result is 99 * 37 = 3663, and
// "^c" gives the same, because bit 2 is already set in 3663; Equals separates them. The hash is
// read from the live record, so an event must not be changed while it serves as a table key.
int32_t Event::GetHashCode()
{
    int32_t hash = 1;
    const int32_t type = static_cast<int32_t>(get_type());
    if (IsKeyType(type))
        hash = static_cast<int32_t>(static_cast<uint16_t>(get_keyCode()));
    else if (IsMouseType(type))
        hash = get_mousePosition().GetHashCode();
    // The lock-state bit stays in: equal events may hash differently.
    return static_cast<int32_t>(static_cast<uint32_t>(hash) * 37u) | static_cast<int32_t>(get_modifiers());
}

bool Event::Equals(System::Object* other)
{
    if (other == nullptr)
        return false;
    // Needed beyond speed: two separate Layout events compare unequal further down, but an event
    // must equal itself.
    if (other == this)
        return true;
    // The exact class match is what makes the cast below valid.
    if (other->GetScriptingClass() != GetScriptingClass())
        return false;
    Event* event = static_cast<Event*>(other);
    const int32_t type = static_cast<int32_t>(get_type());
    if (type != static_cast<int32_t>(event->get_type()))
        return false;
    const int32_t modifiers = static_cast<int32_t>(get_modifiers());
    const int32_t otherModifiers = static_cast<int32_t>(event->get_modifiers());
    // The exclusive-or leaves the bits that differ, and the mask then drops caps lock: 0x02
    // against 0x22 leaves 0x20, which masks to 0 and counts as equal.
    if (((modifiers ^ otherModifiers) & ~kModifierLockState) != 0)
        return false;
    // The character is left out of the comparison, so key events match on key code and modifiers.
    if (IsKeyType(type))
        return get_keyCode() == event->get_keyCode();
    if (!IsMouseType(type))
        return false;
    return get_mousePosition() == event->get_mousePosition();
}

System::String* Event::ToString()
{
    const int32_t type = static_cast<int32_t>(get_type());
    const int32_t modifiers = static_cast<int32_t>(get_modifiers());
    if (IsKeyType(type))
    {
        // Held as an integer so that it prints as a number: an unmodified "c" reads "Character:99
        // Modifiers:None   KeyCode:99".
        const int32_t character = get_character();
        const int32_t keyCode = static_cast<int32_t>(get_keyCode());
        if (character != 0)
            return FormatBoxed("Event:{0}   Character:{1}   Modifiers:{2}   KeyCode:{3}",
                               {TypeText(type), Nuvra::Vorpex::NewString(std::to_string(character).c_str()),
                                ModifiersText(modifiers), KeyCodeText(keyCode)});
        return FormatBoxed("Event:{0}   Modifiers:{1}   KeyCode:{2}",
                           {TypeText(type), ModifiersText(modifiers), KeyCodeText(keyCode)});
    }
    if (IsMouseType(type))
        return FormatBoxed("Event: {0}   Position: {1} Modifiers: {2}",
                           {TypeText(type), get_mousePosition().ToString(), ModifiersText(modifiers)});
    // These two types carry a command name but have no name in EventType, so the text starts with
    // the number, as in "Event: 13".
    if (type == 13 || type == 14)
        return FormatBoxed("Event: {0}  \"{1}\"", {TypeText(type), get_commandName()});
    return TypeText(type);
}

// This table is what the managed runtime sees of the class. Internal_MakeMasterEventCurrent is
// bound under an explicit string because the engine looks it up by that name.
VORPEX_BEGIN_CLASS(Event, "NuvraEngine", "Event", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_NativeEvent, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_current)
    VORPEX_METHOD_EX("Internal_MakeMasterEventCurrent", &Self::Internal_MakeMasterEventCurrent,
                     kMethodPrivate | kMethodStatic)
    VORPEX_METHOD(KeyboardEvent)
    VORPEX_METHOD(get_type)
    VORPEX_METHOD(set_type)
    VORPEX_METHOD(get_rawType)
    VORPEX_METHOD(GetTypeForControl)
    VORPEX_METHOD(get_mousePosition)
    VORPEX_METHOD(get_mouseDelta)
    VORPEX_METHOD(get_modifiers)
    VORPEX_METHOD(set_modifiers)
    VORPEX_METHOD(get_shift)
    VORPEX_METHOD(get_alt)
    VORPEX_METHOD(get_isKey)
    VORPEX_METHOD(get_isMouse)
    VORPEX_METHOD(get_clickCount)
    VORPEX_METHOD(get_character)
    VORPEX_METHOD(set_character)
    VORPEX_METHOD(get_commandName)
    VORPEX_METHOD(get_keyCode)
    VORPEX_METHOD(set_keyCode)
    VORPEX_METHOD(set_displayIndex)
    VORPEX_METHOD(Use)
    VORPEX_METHOD(GetHashCode)
    VORPEX_METHOD(Equals)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

void RegisterEventApiClasses()
{
    // The results are dropped; the calls are made for their effect, with the two enums that
    // Event's method signatures use ahead of Event.
    Nuvra::Vorpex::ClassOf<EventType>();
    Nuvra::Vorpex::ClassOf<EventModifiers>();
    Event::VorpexClass();
}
} // namespace NuvraEngine
