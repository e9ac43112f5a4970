#pragma once
// GUIState: everything an OnGUI call reads and changes besides its own
// variables, one record per display (eight), plus the record all displays
// share: the current event, colours and enabled flag, GUI depth, keyboard
// focus and named controls, the clip stack and the control-ID list of the
// behaviour whose OnGUI runs.
//
// Control IDs are handed out per behaviour from a ControlIDList so that the
// same sequence of requests yields the same IDs in the layout, event and
// repaint passes of a frame, and in later frames:
//
//   GUIState& state = GetCurrentGUIState();
//   state.BeginOnGUI(list);                          // rewinds the list
//   int32_t id = state.GetControlID(kButtonHint, kFocusPassive, &rect);
//   switch (state.GetTypeForControl(*state.m_Event, id)) { ... }
//   state.EndOnGUI();
//
// Main thread only, no locks: the player loop, every OnGUI and every
// internal call of the GUI run there.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/InputEvent.h"

#include <cstdint>
#include <map>

namespace Nuvra
{
class GUIWindowList;

// The event types the GUI gives a meaning to, beyond the input queue's own.
enum GUIEventType : int32_t
{
    kGUIEventMouseDown = 0,
    kGUIEventMouseUp = 1,
    kGUIEventMouseMove = 2,
    kGUIEventMouseDrag = 3,
    kGUIEventKeyDown = 4,
    kGUIEventKeyUp = 5,
    kGUIEventScrollWheel = 6,
    kGUIEventRepaint = 7,
    kGUIEventLayout = 8,
    kGUIEventDragUpdated = 9,
    kGUIEventDragPerform = 10,
    kGUIEventIgnore = 11,
    kGUIEventUsed = 12,
    kGUIEventDragExited = 15,
    kGUIEventContextClick = 16,
};

constexpr int32_t kGUIDisplayCount = 8;
constexpr uint32_t kEventModifierShift = 1u << 0;
constexpr uint16_t kCharacterTab = 9;
constexpr uint16_t kCharacterBackTab = 25; // end of medium: what some keyboards send for Shift+Tab
constexpr uint16_t kCharacterSpace = 32;

struct GUISharedState
{
    int32_t m_NextControlID = 1; // only grows: IDs are never reused
    int32_t m_HotControl = 0;    // owns the mouse between press and release; 0 = none
    int32_t m_HoverAllowed = 1;
};

struct ControlIDEntry
{
    int32_t m_Hint;
    int32_t m_ControlID;
    uint8_t m_Focusable;
    Rectf m_Rect{-1.0f, -1.0f, -1.0f, -1.0f};
};

// Where keyboard (Tab) navigation stands while one event walks the controls.
enum ControlIDNavigation : int32_t
{
    kNavigationBeforeFocused = 1,
    kNavigationAfterFocused = 2,
    kNavigationDone = 3,
};

// The controls of one behaviour (or window), matched by hint in request order.
struct ControlIDList
{
    // Back to the start of an OnGUI: nothing seen yet, cursor at the front.
    void Rewind();

    int32_t m_Navigation = kNavigationBeforeFocused;
    int32_t m_First = -1;    // first keyboard-focusable control of this event
    int32_t m_Last = -1;     // last keyboard-focusable control
    int32_t m_Previous = -1; // last focusable control before the focused one
    int32_t m_Next = -1;     // first focusable control after it
    int32_t m_HasKeyboardControl = 0;
    dynamic_array<ControlIDEntry> m_Entries{kMemEditorGui};
    size_t m_Cursor = 0; // the entry after the last one matched in this OnGUI
};

// Focus types: 0 and 2 are never keyboard-focusable; 2 also never takes a control name.
enum GUIFocusType : int32_t
{
    kFocusPassive = 0,
    kFocusKeyboard = 1,
    kFocusNative = 2,
};

struct GUINamedControl
{
    int32_t m_ControlID;
    int32_t m_WindowID;
};
using GUINamedControlMap =
    std::map<EngineString, GUINamedControl, std::less<>,
             STLAllocator<std::pair<const EngineString, GUINamedControl>, kMemEditorGui>>;

class GUIState
{
public:
    GUIState(int32_t displayIndex, GUISharedState& shared);
    ~GUIState();
    GUIState(const GUIState&) = delete;
    GUIState& operator=(const GUIState&) = delete;

    // --- OnGUI ----------------------------------------------------------
    // Makes list current, resets colours, enabled, changed and depth, rewinds list.
    void BeginOnGUI(ControlIDList& list);
    void EndOnGUI();

    // Points the state at an event record made elsewhere (not owned).
    void SetEvent(InputEvent& event);
    // Copies into the state's event.
    void CopyEvent(const InputEvent& event) { *m_Event = event; }
    bool IsEventUsed() const { return m_Event->GetType() == kGUIEventUsed; }
    void UseEvent() { m_Event->SetType(kGUIEventUsed); }

    // --- Control IDs -------------------------------------------------------
    int32_t GetControlID(int32_t hint, int32_t focusType, const Rectf* rect = nullptr);
    // The type a control sees of the event: 11 (ignore) when it is not meant for it.
    int32_t GetTypeForControl(const InputEvent& event, int32_t controlID) const;
    // The type scripts read from the current event.
    int32_t GetFilteredType(const InputEvent& event) const;

    // --- Keyboard focus ------------------------------------------------------
    void SetNextControlName(const char* name);
    void FocusControl(const char* name);
    // Moves keyboard control to the next (forward) or previous focusable
    // control across the lists; 0 when there is none.
    void MoveKeyboardControl(ControlIDList* const* lists, size_t count, bool forward);

    GUISharedState& GetShared() const { return *m_Shared; }

    int32_t m_KeyboardControl = 0;
    GUINamedControlMap m_NamedControls;
    GUIWindowList* m_WindowList = nullptr; // owned while the state holds the display's keyboard state
    ColorRGBA m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBA m_BackgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBA m_ContentColor{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_Enabled = 1;
    int32_t m_Changed = 0;
    int32_t m_Depth = 0;
    int32_t m_ShowKeyboardFocus = 1;
    EngineString m_NextControlName;
    bool m_HasNextControlName = false;
    ControlIDList* m_CurrentControlIDList = nullptr;
    GUIClipState m_ClipState;
    int32_t m_MouseUsed = 0;
    InputEvent* m_Event;
    bool m_OwnsEvent = true;
    int32_t m_DisplayIndex;
    int32_t m_OnGUIDepth = 0;
    float m_PixelsPerPoint = 1.0f;

private:
    // The list's entry for the hint (appended when none is left), with the
    // keyboard bookkeeping and the rectangle; its control ID.
    int32_t MatchControlID(ControlIDList& list, int32_t hint, int32_t focusType, const Rectf* rect);
    void RecordKeyboardNavigation(ControlIDList& list, int32_t controlID);

    GUISharedState* m_Shared;
};

// The states of the eight displays: made and destroyed by the GUI manager;
// null outside that span.
GUIState* GetGUIState(int32_t displayIndex);
void SetGUIStates(GUIState* const* states); // kGUIDisplayCount entries, or null

// The display stack: the display of the event being processed is on top.
void PushGUIDisplay(int32_t displayIndex);
void PopGUIDisplay();
// Every control asks for the current state, so it is kept ready: the display
// stack and SetGUIStates refresh it whenever they change.
namespace GUIStateDetail
{
extern GUIState* g_TopGUIState;
}
// The state of the display on top, or of display 0 when the stack is empty.
inline GUIState& GetCurrentGUIState() { return *GUIStateDetail::g_TopGUIState; }
// The same, or null while the GUI manager has no states (the eight are set
// together, so display 0 stands for all).
inline GUIState* FindTopGUIState() { return GUIStateDetail::g_TopGUIState; }
} // namespace Nuvra
