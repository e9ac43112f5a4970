#pragma once
// NuvraEngine.Event: the input event of the immediate-mode GUI as scripts see
// it. The data lives in a native input-event record the object owns through
// m_NativeEvent; every accessor is an internal call on it (a null handle
// raises NullReferenceException "GetRef"). The engine fills one master event
// per GUI pass and makes it current; KeyboardEvent builds key-down events
// from a short descriptor, for shortcut tables keyed by Event.
//
//   Event* e = Event::get_current();
//   if (e->get_type() == EventType::MouseDown) ...
//   Event* copy = Event::KeyboardEvent(NewString("^c"));   // control + c
//
// Main thread only.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
// The values are the native GUI module's; 9, 10, 13 to 16 have no name here.
enum class EventType : int32_t
{
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    Ignore = 11,
    Used = 12,
};
VORPEX_ENUM(EventType, "NuvraEngine", "EventType", kEngineImageName)
VORPEX_MANAGED_NAME(EventType, "NuvraEngine.EventType")

enum class EventModifiers : int32_t
{
    None = 0,
    Shift = 1,
    Control = 2,
    Alt = 4,
    Command = 8,
    CapsLock = 0x20, // a lock state: ignored when two events are compared
    FunctionKey = 0x40,
};
VORPEX_ENUM(EventModifiers, "NuvraEngine", "EventModifiers", kEngineImageName)
VORPEX_MANAGED_NAME(EventModifiers, "NuvraEngine.EventModifiers")

class Event : public System::Object
{
    VORPEX_CLASS(Event, System::Object)

    // Event(int displayIndex): a fresh native record (type Ignore).
    static Event* New(int32_t displayIndex);
    void Finalize();

    static Event* get_current() { return s_CurrentEvent; }
    // Called by the engine by name before it hands an input event to GUI
    // code: the one master event, re-targeted to the display, becomes current
    // and its record the display's event.
    static void Internal_MakeMasterEventCurrent(int32_t displayIndex);
    // A key-down event from "[modifier marks]key": '&' alt, '^' control,
    // '%' command, '#' shift; key names, single characters or KeyCode names.
    static Event* KeyboardEvent(System::String* key);

    EventType get_type();
    void set_type(EventType value);
    EventType get_rawType();
    EventType GetTypeForControl(int32_t controlID);
    Vector2 get_mousePosition();
    Vector2 get_mouseDelta();
    EventModifiers get_modifiers();
    void set_modifiers(EventModifiers value);
    bool get_shift() { return (static_cast<int32_t>(get_modifiers()) & 1) != 0; }
    bool get_alt() { return (static_cast<int32_t>(get_modifiers()) & 4) != 0; }
    bool get_isKey();
    bool get_isMouse();
    int32_t get_clickCount();
    char16_t get_character();
    void set_character(char16_t value);
    System::String* get_commandName();
    KeyCode get_keyCode();
    void set_keyCode(KeyCode value);
    void set_displayIndex(int32_t value);
    void Use();

    int32_t GetHashCode();
    bool Equals(System::Object* other);
    System::String* ToString();

    // --- Internal calls -----------------------------------------------------
    void Init(int32_t displayIndex);
    void Cleanup();
    void Internal_GetMousePosition(Vector2& value);
    void Internal_GetMouseDelta(Vector2& value);
    static void Internal_SetNativeEvent(void* nativeEvent);

    void* m_NativeEvent;

    static Event* s_CurrentEvent;
    static Event* s_MasterEvent;
};
VORPEX_MANAGED_NAME(Event, "NuvraEngine.Event")

void RegisterEventApiClasses();
} // namespace NuvraEngine
