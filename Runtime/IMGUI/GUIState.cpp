/*
 * Keeps the per-display state of the immediate-mode GUI: which control a call refers to, which one
 * has the keyboard and how an event looks to each. BeginOnGUI binds and rewinds a control list,
 * GetControlID walks it in call order, and EndOnGUI lets it go. On a key-down the same walk
 * records the neighbours of the focused control, which MoveKeyboardControl reads afterwards. A
 * table of states and a stack of display indices decide which state is current, and each change to
 * either refreshes the cached top pointer.
 */
#include "Runtime/IMGUI/GUIState.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/IMGUI/GUINeighbours.h"

namespace Nuvra
{
GUIState* GUIStateDetail::g_TopGUIState = nullptr;

namespace
{
constexpr int32_t kDisplayStackSize = 128;

GUIState* s_States[kGUIDisplayCount] = {};
int32_t s_DisplayStack[kDisplayStackSize];
// Index of the top slot; -1 when empty. Pushes past the last slot are
// counted but not stored, so pops stay balanced.
int32_t s_DisplayStackTop = -1;

// A display index outside the eight leaves no current state, so the
// bindings answer neutral values instead of reading past the table.
void RefreshTopState()
{
    // Past 128 nested pushes the last stored slot stays current: with the top at 129, slot 127 is
    // read. An empty stack stands for display 0.
    const int32_t top = s_DisplayStackTop < kDisplayStackSize ? s_DisplayStackTop : kDisplayStackSize - 1;
    const int32_t display = top >= 0 ? s_DisplayStack[top] : 0;
    GUIStateDetail::g_TopGUIState =
        s_States[0] != nullptr && display >= 0 && display < kGUIDisplayCount ? s_States[display] : nullptr;
}

bool IsMouseEventType(int32_t type)
{
    // The range test holds only while the mouse constants are numbered with no other type between
    // them. The same goes for the key range below, which takes in the scroll wheel.
    return type >= kGUIEventMouseDown && type <= kGUIEventMouseDrag;
}
bool IsKeyEventType(int32_t type)
{
    return type >= kGUIEventKeyDown && type <= kGUIEventScrollWheel;
}
// Pointer events that are ignored outside the clip while no control is hot.
bool IsPointerEventOutsideClipIgnored(int32_t type)
{
    return type == kGUIEventMouseDown || type == kGUIEventMouseUp || type == kGUIEventDragUpdated ||
           type == kGUIEventDragPerform || type == kGUIEventContextClick;
}
} // namespace

void ControlIDList::Rewind()
{
    m_Navigation = kNavigationBeforeFocused;
    m_First = m_Last = m_Previous = m_Next = -1;
    m_HasKeyboardControl = 0;
    m_Cursor = 0;
}

GUIState::GUIState(int32_t displayIndex, GUISharedState& shared)
    : m_Event(NUVRA_NEW(InputEvent, kMemEditorGui)(displayIndex)), m_DisplayIndex(displayIndex), m_Shared(&shared)
{
}

GUIState::~GUIState()
{
    if (m_OwnsEvent)
        NUVRA_DELETE(m_Event, kMemEditorGui);
    if (m_WindowList != nullptr)
        GetGUIWindows().DestroyWindowList(m_WindowList);
}

void GUIState::BeginOnGUI(ControlIDList& list)
{
    m_CurrentControlIDList = &list;
    m_Color = m_BackgroundColor = m_ContentColor = ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    m_Enabled = 1;
    m_Changed = 0;
    m_Depth = 1;
    list.Rewind();
    ++m_OnGUIDepth;
}

void GUIState::EndOnGUI()
{
    // A name that no control took must not reach the first control of the next participant.
    m_NextControlName.clear();
    m_HasNextControlName = false;
    m_CurrentControlIDList = nullptr;
    --m_OnGUIDepth;
}

void GUIState::SetEvent(InputEvent& event)
{
    if (m_OwnsEvent)
        NUVRA_DELETE(m_Event, kMemEditorGui);
    // The caller keeps ownership, so the event has to stay alive for as long as this state uses
    // it.
    m_Event = &event;
    m_OwnsEvent = false;
}

// Sorts the focusable controls around the focused one as they are declared. With controls 5, 6, 7
// and 6 focused, m_First and m_Previous become 5, and m_Next and m_Last become 7. With none of
// them focused m_Previous ends on 7, but m_HasKeyboardControl stays 0 and MoveKeyboardControl does
// not read it.
void GUIState::RecordKeyboardNavigation(ControlIDList& list, int32_t controlID)
{
    if (list.m_Navigation == kNavigationBeforeFocused)
    {
        if (list.m_First == -1)
            list.m_First = controlID;
        if (controlID == m_KeyboardControl)
        {
            list.m_Navigation = kNavigationAfterFocused;
            list.m_HasKeyboardControl = 1;
        }
        else
            list.m_Previous = controlID;
    }
    else if (list.m_Navigation == kNavigationAfterFocused)
    {
        list.m_Next = controlID;
        list.m_Navigation = kNavigationDone;
    }
    list.m_Last = controlID;
}

int32_t GUIState::GetControlID(int32_t hint, int32_t focusType, const Rectf* rect)
{
    ControlIDList* list = m_CurrentControlIDList;
    // Without a bound list there is nothing to match against, so each call takes a new number.
    if (list == nullptr)
        return m_Shared->m_NextControlID++;
    const int32_t controlID = m_Event->GetType() == kGUIEventUsed ? -1 : MatchControlID(*list, hint, focusType, rect);

    if (focusType != kFocusNative && m_HasNextControlName)
    {
        // A control has one name at a time, so an older name for this ID goes before the new one
        // is stored. The break is required because erase invalidates the iterator.
        for (auto it = m_NamedControls.begin(); it != m_NamedControls.end(); ++it)
        {
            if (it->second.m_ControlID == controlID)
            {
                m_NamedControls.erase(it);
                break;
            }
        }
        m_NamedControls[m_NextControlName] = GUINamedControl{controlID, GetGUIWindows().GetCurrentWindowID(*this)};
        m_NextControlName.clear();
        m_HasNextControlName = false;
    }
    return controlID;
}

// Searches forward from the last match, so controls keep their IDs while the calls come in the
// same order. With hints 10, 20, 30 holding IDs 1, 2, 3, asking for 10 and then 30 gives 1 and 3
// and passes over 20. Asking for 20 now finds nothing and appends a new entry with a new ID.
int32_t GUIState::MatchControlID(ControlIDList& list, int32_t hint, int32_t focusType, const Rectf* rect)
{
    const bool focusable = (focusType & 1) != 0 || focusType > kFocusNative;
    ControlIDEntry* entry = nullptr;
    for (size_t i = list.m_Cursor; i < list.m_Entries.size(); ++i)
    {
        if (list.m_Entries[i].m_Hint == hint)
        {
            entry = &list.m_Entries[i];
            list.m_Cursor = i + 1;
            break;
        }
    }
    if (entry == nullptr)
    {
        list.m_Entries.push_back(ControlIDEntry{hint, m_Shared->m_NextControlID++, static_cast<uint8_t>(focusable)});
        entry = &list.m_Entries.back();
        list.m_Cursor = list.m_Entries.size();
    }
    const int32_t type = m_Event->GetType();
    if (type == kGUIEventKeyDown && m_Enabled == 1 && focusable)
        RecordKeyboardNavigation(list, entry->m_ControlID);
    if (rect != nullptr && type != kGUIEventLayout && focusable)
        entry->m_Rect = *rect;
    return entry->m_ControlID;
}

int32_t GUIState::GetFilteredType(const InputEvent& event) const
{
    const int32_t type = event.GetType();
    if (m_Enabled != 0)
    {
        if (m_ClipState.m_MouseInside == 0 && IsPointerEventOutsideClipIgnored(type))
            return kGUIEventIgnore;
        return type;
    }
    // Disabled controls still take part in layout and painting; only input is hidden from them.
    if (type == kGUIEventRepaint || type == kGUIEventLayout || type == kGUIEventUsed)
        return type;
    return kGUIEventIgnore;
}

// While a control is hot and the GUI is enabled, it gets mouse events wherever the pointer is, and
// other controls get them only with the pointer inside the clip. Key events also reach the control
// with keyboard focus from outside the clip. Types in neither range come through unchanged.
int32_t GUIState::GetTypeForControl(const InputEvent& event, int32_t controlID) const
{
    const int32_t hot = m_Shared->m_HotControl;
    if (hot == 0)
        return GetFilteredType(event);
    const int32_t type = event.GetType();
    const bool inside = m_ClipState.m_MouseInside != 0;
    if (IsMouseEventType(type))
        return m_Enabled != 0 && (inside || controlID == hot) ? type : kGUIEventIgnore;
    if (IsKeyEventType(type))
        return m_Enabled != 0 && (inside || controlID == hot || controlID == m_KeyboardControl) ? type
                                                                                                : kGUIEventIgnore;
    return type;
}

void GUIState::SetNextControlName(const char* name)
{
    m_NextControlName = name != nullptr ? name : "";
    m_HasNextControlName = true;
}

void GUIState::FocusControl(const char* name)
{
    const auto it = m_NamedControls.find(std::string_view(name != nullptr ? name : ""));
    // An unknown name takes the focus away: the keyboard control becomes 0 and the window -1.
    const bool found = it != m_NamedControls.end();
    m_KeyboardControl = found ? it->second.m_ControlID : 0;
    if (m_WindowList != nullptr)
        GetGUIWindows().SetFocusedWindow(*this, found ? it->second.m_WindowID : -1);
}

// Reads what the key-down walk left in the lists, so it has to run after that walk and before
// BeginOnGUI rewinds them.
void GUIState::MoveKeyboardControl(ControlIDList* const* lists, size_t count, bool forward)
{
    if (count == 0)
    {
        m_KeyboardControl = 0;
        return;
    }
    size_t focused = count; // count: no list has keyboard control
    for (size_t i = 0; i < count; ++i)
    {
        if (lists[i]->m_HasKeyboardControl != 0)
        {
            focused = i;
            break;
        }
    }

    int32_t result = 0;
    if (forward)
    {
        if (focused < count && lists[focused]->m_Next != -1)
            result = lists[focused]->m_Next;
        else
        {
            // From the list after the focused one (or the first), wrapping
            // round; a walk back to its start finds nothing.
            const size_t start = focused < count ? (focused + 1) % count : 0;
            // With three lists and the second focused, start is 2 and the order is 2, 0, 1, so the
            // focused list comes last and can wrap to its own first control.
            for (size_t step = 0; step < count; ++step)
            {
                const ControlIDList& list = *lists[(start + step) % count];
                if (list.m_First != -1)
                {
                    result = list.m_First;
                    break;
                }
            }
        }
    }
    else
    {
        if (focused < count && lists[focused]->m_Previous != -1)
            result = lists[focused]->m_Previous;
        else
        {
            // From the list before the focused one down to the focused one
            // itself, wrapping from the first to the last; from the last down
            // to the first when no list is focused.
            const size_t start = focused < count ? (focused + count - 1) % count : count - 1;
            // In the same case start is (1 + 3 - 1) % 3 = 0 and the order is 0, 2, 1. Adding count
            // before subtracting keeps the unsigned index from wrapping below zero.
            for (size_t step = 0; step < count; ++step)
            {
                const ControlIDList& list = *lists[(start + count - step) % count];
                if (list.m_Last != -1)
                {
                    result = list.m_Last;
                    break;
                }
            }
        }
    }
    m_KeyboardControl = result;
}

GUIState* GetGUIState(int32_t displayIndex)
{
    if (displayIndex < 0 || displayIndex >= kGUIDisplayCount)
        return nullptr;
    return s_States[displayIndex];
}

// A non-null argument must point to kGUIDisplayCount entries, which may themselves be null; the
// table stores the pointers and never deletes the states. The display stack is emptied too, so no
// earlier push affects the new table.
void SetGUIStates(GUIState* const* states)
{
    for (int32_t i = 0; i < kGUIDisplayCount; ++i)
        s_States[i] = states != nullptr ? states[i] : nullptr;
    s_DisplayStackTop = -1;
    RefreshTopState();
}

void PushGUIDisplay(int32_t displayIndex)
{
    ++s_DisplayStackTop;
    // The 129th nested push logs the error and deeper ones stay silent, but each still raises the
    // count that PopGUIDisplay lowers.
    if (s_DisplayStackTop < kDisplayStackSize)
        s_DisplayStack[s_DisplayStackTop] = displayIndex;
    else if (s_DisplayStackTop == kDisplayStackSize)
        ErrorString("GUI display stack overflow: events nested too deeply");
    RefreshTopState();
}

void PopGUIDisplay()
{
    if (s_DisplayStackTop >= 0)
        --s_DisplayStackTop;
    RefreshTopState();
}
} // namespace Nuvra
