#pragma once
// GUI windows: movable panels a script declares in its OnGUI and whose
// function the engine runs itself, when an event concerns the window (a
// press inside it, keys while it has focus) and, during repaint, to draw it.
// One record per window and display remembers what the declaration set
// (rectangle, colours, matrix, enabled). Windows are kept front to back;
// a press inside one brings it to the front and focuses it; DragWindow in
// the window function moves it. A window not declared in an event's layout
// pass is gone afterwards.
//
//   Rectf shown = DoWindow(state, 1, rect, function, title, style, nativeStyle, skin, true);   // in OnGUI
//   DragWindow(state, Rectf(0, 0, 10000, 20));                                                 // in its function
//
// The OnGUI pass drives the rest through the GUIWindows neighbour (the
// window manager below, installed at module start-up).
//
// Window functions run scripts, and a script may end a window's life (its
// record goes when a layout pass finds it undeclared): records are looked up
// by ID after every call into scripts, never held across one.
//
// Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUINeighbours.h"
#include "Runtime/IMGUI/GUIState.h"

#include <cstdint>

namespace Nuvra
{
class GUIStyle;

struct GUIWindow
{
    int32_t m_ID = 0;
    ControlIDList m_ControlIDs;
    Rectf m_Rect;
    // -1 for a new window and one just pressed; sorting renumbers 0, 1, 2 ...
    int32_t m_Order = -1;
    GUIContent m_Title; // owned copies of the declared title
    bool m_Used = false;      // declared since the last layout event
    bool m_Moved = false;     // dragged or moved: the next declaration keeps the rectangle
    bool m_ForceRect = false; // passed on to the window function
    // Strong GC handles held from the declaration to the end of its event; 0: none.
    uint32_t m_Function = 0;
    uint32_t m_Skin = 0;
    uint32_t m_Style = 0;
    // The managed style's record: alive while m_Style holds the style.
    const GUIStyle* m_NativeStyle = nullptr;
    ColorRGBA m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBA m_BackgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBA m_ContentColor{1.0f, 1.0f, 1.0f, 1.0f};
    Matrix4x4f m_Matrix;
    int32_t m_Enabled = 1;
};

// The windows of one display, owned by its GUI state while an event runs
// and by the GUI manager in between.
class GUIWindowList
{
public:
    GUIWindowList() = default;
    ~GUIWindowList();
    GUIWindowList(const GUIWindowList&) = delete;
    GUIWindowList& operator=(const GUIWindowList&) = delete;

    // Null when no window has the ID.
    GUIWindow* Find(int32_t id);
    // Index 0 is the frontmost.
    size_t GetCount() const { return m_Windows.size(); }
    GUIWindow& GetWindow(size_t index) { return *m_Windows[index]; }

    // By order, then renumbered 0, 1, 2 ...; equal orders keep their places.
    void Sort();
    GUIWindow& Add(int32_t id);
    // Takes the window out; one whose function is running is kept alive
    // until no window function runs any more.
    void Remove(int32_t id);
    // Frees the windows removed while a function ran.
    void FreeClosed();

    dynamic_array<GUIWindow*> m_Windows{kMemEditorGui};
    int32_t m_FocusedWindow = -1;
    bool m_Changed = false; // set on every add or remove, never cleared
    int32_t m_CurrentWindow = -1; // the window whose function runs; -1: none
    int32_t m_RunningFunctions = 0;
    dynamic_array<GUIWindow*> m_Closed{kMemEditorGui}; // removed while running
};

// The engine's windows, as the OnGUI pass reaches them.
class GUIWindowManager final : public GUIWindows
{
public:
    void BeginWindows(GUIState& state) override;
    void EndWindows(GUIState& state) override;
    void ReleaseScriptHandles(GUIState& state) override;
    ControlIDList* GetFocusedWindowControlIDList(GUIState& state) override;
    int32_t GetCurrentWindowID(const GUIState& state) override;
    void SetFocusedWindow(GUIState& state, int32_t windowID) override;
    void DestroyWindowList(GUIWindowList* list) override;
};
GUIWindowManager& GetGUIWindowManager();

// Declares (or re-declares) a window for the state's display; its rectangle:
// the declared one, or the dragged one once after a drag. Refused with an
// error (zero rectangle) inside a window function. style and nativeStyle
// name the same style (both null: no background).
Rectf DoWindow(GUIState& state, int32_t id, const Rectf& clientRect, ScriptingObjectPtr function,
               const GUIContent& title, ScriptingObjectPtr style, const GUIStyle* nativeStyle,
               ScriptingObjectPtr skin, bool forceRect);
// Inside a window function: a press in dragRect (window coordinates) starts
// moving the window with the mouse.
void DragWindow(GUIState& state, const Rectf& dragRect);
void FocusWindow(GUIState& state, int32_t id);
// Zeros when no window has the ID.
Rectf GetWindowRect(GUIState& state, int32_t id);
void MoveWindow(GUIState& state, int32_t id, const Rectf& rect);
} // namespace Nuvra
