// Native bodies of NuvraEngine.Event over the input-event record the managed
// event owns (m_NativeEvent). Every body but Init and Cleanup raises
// NullReferenceException "GetRef" for a null receiver or record.

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindings.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/GUI/Event.h"

namespace Nuvra
{
namespace
{
using ManagedEvent = NuvraEngine::Event;
using NuvraEngine::EventModifiers;
using NuvraEngine::EventType;
using NuvraEngine::KeyCode;

// Resolves the managed event to its record for the accessors below. The reference points into the
// record itself, so an assignment through it changes the event directly. The dereference depends
// on RaiseGUIGetRef not returning.
InputEvent& Record(ManagedEvent* self)
{
    if (self == nullptr || self->m_NativeEvent == nullptr)
        RaiseGUIGetRef();
    return *static_cast<InputEvent*>(self->m_NativeEvent);
}

// Pairs with Cleanup: the record is allocated under kMemEditorGui and has to be deleted under the
// same label. The display index goes to the record's constructor, and get_type later uses
// m_DisplayIndex to find the GUI state that filters the event.
void Event_Init(ManagedEvent* self, int32_t displayIndex)
{
    if (self == nullptr)
        RaiseGUIGetRef();
    self->m_NativeEvent = NUVRA_NEW(InputEvent, kMemEditorGui)(displayIndex);
}

// Frees the record in two steps: GUI states that point at it get a replacement, then it is
// deleted. A null receiver or an event without a record is accepted quietly, so a second call does
// nothing.
void Event_Cleanup(ManagedEvent* self)
{
    if (self == nullptr || self->m_NativeEvent == nullptr)
        return;
    InputEvent* record = static_cast<InputEvent*>(self->m_NativeEvent);
    // A display still pointing at this record forgets it first.
    for (int32_t display = 0; display < kGUIDisplayCount; ++display)
        if (GUIState* state = GetGUIState(display); state != nullptr && state->m_Event == record)
        {
            // The state gets a fresh record instead of null, so its m_Event stays usable. If
            // displays 0 and 2 both point at the dying record, two separate replacements are made,
            // one built for 0 and one for 2.
            state->m_Event = NUVRA_NEW(InputEvent, kMemEditorGui)(display);
            // No managed event is given the replacement's pointer here, so the state is marked as
            // its owner.
            state->m_OwnsEvent = true;
        }
    NUVRA_DELETE(record, kMemEditorGui);
    // With the pointer cleared, later accessors raise through Record instead of reading freed
    // memory.
    self->m_NativeEvent = nullptr;
}

// Reads the type straight from the record, without the display's filter, so it can differ from
// get_type for the same event.
EventType Event_get_rawType(ManagedEvent* self) { return static_cast<EventType>(Record(self).GetType()); }

// The filter belongs to the display named by the record, which need not be the current GUI state.
// An index without a state falls back to the unfiltered type.
EventType Event_get_type(ManagedEvent* self)
{
    const InputEvent& event = Record(self);
    const GUIState* state = GetGUIState(event.m_DisplayIndex);
    return static_cast<EventType>(state != nullptr ? state->GetFilteredType(event) : event.GetType());
}

// Writes the record's own type; a later get_type still passes it through the display's filter.
void Event_set_type(ManagedEvent* self, EventType value) { Record(self).SetType(static_cast<int32_t>(value)); }

// Same lookup and fallback as get_type, but the state also weighs the control ID, so two controls
// may see different types for one event.
EventType Event_GetTypeForControl(ManagedEvent* self, int32_t controlID)
{
    const InputEvent& event = Record(self);
    const GUIState* state = GetGUIState(event.m_DisplayIndex);
    return static_cast<EventType>(state != nullptr ? state->GetTypeForControl(event, controlID) : event.GetType());
}

void Event_Internal_GetMousePosition(ManagedEvent* self, NuvraEngine::Vector2& value)
{
    // Record runs before the assignment, so when it raises the caller's vector is left untouched.
    value = ToManaged(Record(self).m_MousePosition);
}

void Event_Internal_GetMouseDelta(ManagedEvent* self, NuvraEngine::Vector2& value)
{
    value = ToManaged(Record(self).m_MouseDelta);
}

EventModifiers Event_get_modifiers(ManagedEvent* self) { return static_cast<EventModifiers>(Record(self).m_Modifiers); }
void Event_set_modifiers(ManagedEvent* self, EventModifiers value)
{
    Record(self).m_Modifiers = static_cast<uint32_t>(value);
}
int32_t Event_get_clickCount(ManagedEvent* self) { return Record(self).m_ClickCount; }
// The cast keeps 16 bits: a stored value of 0x1F600 would be returned as 0xF600.
char16_t Event_get_character(ManagedEvent* self) { return static_cast<char16_t>(Record(self).m_Character); }
void Event_set_character(ManagedEvent* self, char16_t value) { Record(self).m_Character = value; }

System::String* Event_get_commandName(ManagedEvent* self)
{
    // A new managed string is requested on each read, so callers should not rely on getting the
    // same object twice.
    return Vorpex::NewString(Record(self).GetCommandName());
}

KeyCode Event_get_keyCode(ManagedEvent* self) { return static_cast<KeyCode>(Record(self).m_KeyCode); }

void Event_set_keyCode(ManagedEvent* self, KeyCode value)
{
    // The record keeps 16 bits: a larger code keeps its low 16 bits.
    Record(self).m_KeyCode = static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xffffu);
}

// Takes the record pointer itself, not a managed event, and offers it to the state of the display
// named in the record. If that display has no state, the call has no effect.
void Event_Internal_SetNativeEvent(void* nativeEvent)
{
    if (nativeEvent == nullptr)
        RaiseGUIGetRef();
    InputEvent& event = *static_cast<InputEvent*>(nativeEvent);
    // The comparison is by address: handing over the record already in place skips SetEvent, while
    // a different record with equal contents still goes through it.
    if (GUIState* state = GetGUIState(event.m_DisplayIndex))
        if (state->m_Event != &event)
            state->SetEvent(event);
}

// Changes which display's state filters the event from now on, but moves no state's m_Event
// pointer. That is why Cleanup searches the displays instead of trusting this index.
void Event_set_displayIndex(ManagedEvent* self, int32_t value) { Record(self).m_DisplayIndex = value; }
// Replaces the type in the record rather than setting a separate flag, so code that reads the
// event afterwards meets the used type.
void Event_Use(ManagedEvent* self) { Record(self).SetType(kGUIEventUsed); }
} // namespace

// Ties the bodies to managed methods by their "Namespace.Class::Method" text. A renamed managed
// method needs the same change here, and the C++ signature has to keep matching the managed
// declaration.
void RegisterEventBindings()
{
    RegisterInternalCall("NuvraEngine.Event::Init", &Event_Init);
    RegisterInternalCall("NuvraEngine.Event::Cleanup", &Event_Cleanup);
    RegisterInternalCall("NuvraEngine.Event::get_rawType", &Event_get_rawType);
    RegisterInternalCall("NuvraEngine.Event::get_type", &Event_get_type);
    RegisterInternalCall("NuvraEngine.Event::set_type", &Event_set_type);
    RegisterInternalCall("NuvraEngine.Event::GetTypeForControl", &Event_GetTypeForControl);
    RegisterInternalCall("NuvraEngine.Event::Internal_GetMousePosition", &Event_Internal_GetMousePosition);
    RegisterInternalCall("NuvraEngine.Event::Internal_GetMouseDelta", &Event_Internal_GetMouseDelta);
    RegisterInternalCall("NuvraEngine.Event::get_modifiers", &Event_get_modifiers);
    RegisterInternalCall("NuvraEngine.Event::set_modifiers", &Event_set_modifiers);
    RegisterInternalCall("NuvraEngine.Event::get_clickCount", &Event_get_clickCount);
    RegisterInternalCall("NuvraEngine.Event::get_character", &Event_get_character);
    RegisterInternalCall("NuvraEngine.Event::set_character", &Event_set_character);
    RegisterInternalCall("NuvraEngine.Event::get_commandName", &Event_get_commandName);
    RegisterInternalCall("NuvraEngine.Event::get_keyCode", &Event_get_keyCode);
    RegisterInternalCall("NuvraEngine.Event::set_keyCode", &Event_set_keyCode);
    RegisterInternalCall("NuvraEngine.Event::Internal_SetNativeEvent", &Event_Internal_SetNativeEvent);
    RegisterInternalCall("NuvraEngine.Event::set_displayIndex", &Event_set_displayIndex);
    RegisterInternalCall("NuvraEngine.Event::Use", &Event_Use);
}
} // namespace Nuvra
