#pragma once
// InputEvent: one input event for the immediate-mode GUI, and the native
// side of every scripting Event object. The input layer fills records on the
// stack and queues copies; the record owns its command name, so a copy never
// shares text with its source.
//
//   InputEvent event(displayIndex);                 // type 11 until filled in
//   event.SetType(InputEvent::kTypeMouseDown);
//   event.m_MousePosition = Vector2f(x, screenHeight - y);
//   GetGUIEventManager()->QueueEvent(event);        // the queue keeps its own copy

#include "Runtime/Core/Math/Vector2.h"

#include <cstdint>

namespace Nuvra
{
struct InputEvent
{
    // Type numbers the queue and its direct users give a meaning; the GUI's
    // own passes and key events bring more.
    enum Type : int32_t
    {
        kTypeMouseDown = 0,
        kTypeMouseUp = 1,
        kTypeMouseMove = 2, // no button held; the GUI's per-frame pass skips these
        kTypeMouseDrag = 3,
        kTypeNotFilledIn = 11, // a fresh record nobody filled in; never queued
        kTypeUsed = 12,        // the GUI consumed the event
        kTypeNeverQueued = 16, // dropped by the queue
    };

    // type 11, every number 0, no command name.
    explicit InputEvent(int32_t displayIndex);
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // Writers store 32-bit types sign-extended; readers use the low 32 bits.
    void SetType(int32_t type) { m_Type = type; }
    int32_t GetType() const { return static_cast<int32_t>(m_Type); }

    // The empty text when the record has no command name.
    const char* GetCommandName() const { return m_CommandName != nullptr ? m_CommandName : ""; }
    bool HasCommandName() const { return m_CommandName != nullptr; }
    // Keeps a copy of the text; null removes the name.
    void SetCommandName(const char* name);

    int64_t m_Type;
    Vector2f m_MousePosition; // pixels; the input layer stores y from the bottom
    Vector2f m_MouseDelta;
    int32_t m_Button; // 0 primary, 1 secondary
    uint32_t m_Modifiers;
    float m_Pressure; // pointer events carry 1.0; the engine never reads it
    int32_t m_ClickCount;
    uint16_t m_Character; // one UTF-16 code unit
    uint16_t m_KeyCode;
    int32_t m_DisplayIndex;

private:
    // Zero-terminated, owned (global operator new[]); null means none.
    char* m_CommandName;
};
} // namespace Nuvra
