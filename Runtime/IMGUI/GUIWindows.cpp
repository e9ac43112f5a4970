#include "Runtime/IMGUI/GUIWindows.h"

#include "Platform/Vorpex/GCHandle.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIScriptingClasses.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// DragWindow's control: no hint of its own, never keyboard-focusable.
constexpr int32_t kDragWindowHint = 0;

GUIWindowManager s_Manager;

// One drag at a time, whichever display it is on.
Vector2f s_DragOffset;
Vector2f s_DragSize;

// What running windows changes in the state and the windows' callers get back.
struct StateSnapshot
{
    explicit StateSnapshot(GUIState& state)
        : m_Matrix(GUIClip::GetMatrix(state)), m_Color(state.m_Color), m_ContentColor(state.m_ContentColor),
          m_BackgroundColor(state.m_BackgroundColor), m_Enabled(state.m_Enabled)
    {
    }
    void Restore(GUIState& state) const
    {
        GUIClip::SetMatrix(state, m_Matrix);
        state.m_Color = m_Color;
        state.m_ContentColor = m_ContentColor;
        state.m_BackgroundColor = m_BackgroundColor;
        state.m_Enabled = m_Enabled;
    }

    Matrix4x4f m_Matrix;
    ColorRGBA m_Color;
    ColorRGBA m_ContentColor;
    ColorRGBA m_BackgroundColor;
    int32_t m_Enabled;
};

uint32_t HoldObject(ScriptingObjectPtr object)
{
    return object != nullptr ? Vorpex::GCHandleNew(object, Vorpex::GCHandleKind::kStrong) : 0;
}

void ReleaseHandles(GUIWindow& window)
{
    Vorpex::GCHandleFree(window.m_Function);
    Vorpex::GCHandleFree(window.m_Skin);
    Vorpex::GCHandleFree(window.m_Style);
    window.m_Function = window.m_Skin = window.m_Style = 0;
    window.m_NativeStyle = nullptr;
}

void DestroyWindow(GUIWindow* window)
{
    ReleaseHandles(*window);
    NUVRA_DELETE(window, kMemEditorGui);
}

// The frontmost window whose rectangle holds the mouse, each window tested
// in its own GUI matrix; null when none does.
GUIWindow* FindWindowUnderMouse(GUIState& state, GUIWindowList& list)
{
    const Vector2f mouse = state.m_ClipState.m_AbsoluteMousePosition;
    for (GUIWindow* window : list.m_Windows)
    {
        Matrix4x4f inverse;
        if (!InvertMatrix4x4Full(window->m_Matrix, inverse))
            continue;
        if (window->m_Rect.Contains(GUIClip::TransformPoint(inverse, mouse)))
            return window;
    }
    return nullptr;
}

// The window's background and title, in the colours of its declaration.
void DrawWindowBackground(GUIState& state, const GUIWindow& window, bool hover, bool on)
{
    window.m_NativeStyle->Draw(state, window.m_Rect, window.m_Title, hover, false, on, false);
}

// The IDs of the windows, front to back: the walks over the windows call
// scripts, which may take windows away or reorder them.
dynamic_array<int32_t> WindowIDs(const GUIWindowList& list)
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    ids.reserve(list.m_Windows.size());
    for (const GUIWindow* window : list.m_Windows)
        ids.push_back(window->m_ID);
    return ids;
}

// Runs the window's function for the state's current event: with white
// colours and enabled GUI inside, inside a clip of the window's rectangle,
// with the window's own control IDs. Nothing for a window gone or not
// declared during this event.
void RunWindow(GUIState& state, int32_t id)
{
    GUIWindowList* list = state.m_WindowList;
    GUIWindow* window = list != nullptr ? list->Find(id) : nullptr;
    if (window == nullptr || window->m_Function == 0)
        return;

    // Only the window's own background shows the declared colours.
    state.m_Color = window->m_Color;
    state.m_BackgroundColor = window->m_BackgroundColor;
    state.m_ContentColor = window->m_ContentColor;
    state.m_Enabled = window->m_Enabled;
    GUIClip::SetMatrix(state, window->m_Matrix);
    const int32_t outerWindow = list->m_CurrentWindow;
    list->m_CurrentWindow = id;
    ++list->m_RunningFunctions;

    const InputEvent& event = *state.m_Event;
    const bool repaint = event.GetType() == kGUIEventRepaint;
    const bool mouseInside = window->m_Rect.Contains(event.m_MousePosition);
    const bool focused = list->m_FocusedWindow == id;
    if (repaint && mouseInside)
        state.m_MouseUsed = 1;
    const int32_t showKeyboardFocus = state.m_ShowKeyboardFocus;
    if (!focused)
        state.m_ShowKeyboardFocus = 0;
    if (repaint && window->m_NativeStyle != nullptr)
        DrawWindowBackground(state, *window, mouseInside, focused);

    const size_t clipDepth = state.m_ClipState.m_Stack.size();
    GUIClip::Push(state, window->m_Rect, Vector2f(), Vector2f(), false);
    ControlIDList* outerList = state.m_CurrentControlIDList;
    state.BeginOnGUI(window->m_ControlIDs);
    state.m_ShowKeyboardFocus = focused ? 1 : 0;

    ScriptingInvocation call(GetGUIScriptingClasses().m_CallWindowDelegate);
    if (call.HasMethod())
    {
        call.m_Arguments.AddObject(Vorpex::GCHandleTarget(window->m_Function));
        call.m_Arguments.AddInt(id);
        call.m_Arguments.AddObject(Vorpex::GCHandleTarget(window->m_Skin));
        call.m_Arguments.AddInt(window->m_ForceRect ? 1 : 0);
        call.m_Arguments.AddFloat(window->m_Rect.width);
        call.m_Arguments.AddFloat(window->m_Rect.height);
        call.m_Arguments.AddObject(Vorpex::GCHandleTarget(window->m_Style));
        // The managed GUI may take the exception as its own way out.
        call.m_LogException = false;
        window = nullptr; // the script may end the window's life
        ScriptingObjectPtr exception = nullptr;
        call.Invoke(exception);
        if (exception != nullptr)
        {
            if (!InvokeEndGUIFromException(exception))
                LogManagedException(exception, 0, "");
            // Clips the function pushed before it threw would cut the windows drawn after it.
            while (state.m_ClipState.m_Stack.size() > clipDepth + 1)
                GUIClip::Pop(state);
        }
    }

    state.EndOnGUI();
    state.m_CurrentControlIDList = outerList;
    GUIClip::Pop(state);
    if (GUIWindowList* after = state.m_WindowList)
    {
        after->m_CurrentWindow = outerWindow;
        if (--after->m_RunningFunctions == 0)
            after->FreeClosed();
    }
    state.m_ShowKeyboardFocus = showKeyboardFocus;
}

void RunWindows(GUIState& state, const dynamic_array<int32_t>& ids)
{
    for (int32_t id : ids)
        RunWindow(state, id);
}
} // namespace

GUIWindowList::~GUIWindowList()
{
    for (GUIWindow* window : m_Windows)
        DestroyWindow(window);
    FreeClosed();
}

GUIWindow* GUIWindowList::Find(int32_t id)
{
    for (GUIWindow* window : m_Windows)
    {
        if (window->m_ID == id)
            return window;
    }
    return nullptr;
}

void GUIWindowList::Sort()
{
    std::stable_sort(m_Windows.begin(), m_Windows.end(),
                     [](const GUIWindow* a, const GUIWindow* b) { return a->m_Order < b->m_Order; });
    for (size_t i = 0; i < m_Windows.size(); ++i)
        m_Windows[i]->m_Order = static_cast<int32_t>(i);
}

GUIWindow& GUIWindowList::Add(int32_t id)
{
    GUIWindow* window = NUVRA_NEW(GUIWindow, kMemEditorGui)();
    window->m_ID = id;
    m_Windows.push_back(window);
    m_Changed = true;
    return *window;
}

void GUIWindowList::Remove(int32_t id)
{
    for (size_t i = 0; i < m_Windows.size(); ++i)
    {
        GUIWindow* window = m_Windows[i];
        if (window->m_ID != id)
            continue;
        for (size_t j = i + 1; j < m_Windows.size(); ++j)
            m_Windows[j - 1] = m_Windows[j];
        m_Windows.pop_back();
        m_Changed = true;
        // A running function still reads the window's control IDs through the state.
        if (m_RunningFunctions > 0)
        {
            ReleaseHandles(*window);
            m_Closed.push_back(window);
        }
        else
            DestroyWindow(window);
        return;
    }
}

void GUIWindowList::FreeClosed()
{
    for (GUIWindow* window : m_Closed)
        DestroyWindow(window);
    m_Closed.clear();
}

void GUIWindowManager::BeginWindows(GUIState& state)
{
    GUIWindowList* list = state.m_WindowList;
    if (list == nullptr)
        return;
    const int32_t type = state.m_Event->GetType();
    // The pass opens a clip stack itself for layout and repaint; input
    // events reach the windows between two behaviours' OnGUI, with none.
    const bool withClip = type != kGUIEventLayout && type != kGUIEventRepaint;
    const StateSnapshot snapshot(state);
    if (withClip)
        GUIClip::Begin(state);
    if (list->m_Changed)
        list->Sort();

    switch (type)
    {
    case kGUIEventMouseDown:
        list->m_FocusedWindow = -1;
        if (GUIWindow* pressed = FindWindowUnderMouse(state, *list))
        {
            const int32_t id = pressed->m_ID;
            pressed->m_Order = -1;
            list->m_FocusedWindow = id;
            list->Sort();
            RunWindow(state, id);
        }
        break;
    case kGUIEventMouseUp:
    case kGUIEventMouseMove:
    case kGUIEventMouseDrag:
    {
        // A control held by the mouse lives in the focused window.
        GUIWindow* window = state.GetShared().m_HotControl != 0 ? list->Find(list->m_FocusedWindow)
                                                                 : FindWindowUnderMouse(state, *list);
        if (window != nullptr)
            RunWindow(state, window->m_ID);
        break;
    }
    case kGUIEventScrollWheel:
    case kGUIEventDragUpdated:
    case kGUIEventDragPerform:
    case kGUIEventDragExited:
        if (GUIWindow* window = FindWindowUnderMouse(state, *list))
            RunWindow(state, window->m_ID);
        break;
    case kGUIEventRepaint:
        // The behaviours beneath a window show no hover.
        state.GetShared().m_HoverAllowed = FindWindowUnderMouse(state, *list) == nullptr ? 1 : 0;
        break;
    case kGUIEventLayout:
        for (GUIWindow* window : list->m_Windows)
            window->m_Used = false;
        break;
    default:
        // Keys and everything else go to the focused window only.
        if (list->Find(list->m_FocusedWindow) != nullptr)
            RunWindow(state, list->m_FocusedWindow);
        break;
    }

    snapshot.Restore(state);
    if (withClip)
        GUIClip::End(state);
}

void GUIWindowManager::EndWindows(GUIState& state)
{
    GUIWindowList* list = state.m_WindowList;
    if (list == nullptr)
        return;
    const int32_t type = state.m_Event->GetType();
    const StateSnapshot snapshot(state);
    if (type == kGUIEventRepaint)
    {
        const GUIWindow* underMouse = FindWindowUnderMouse(state, *list);
        const bool anyUnderMouse = underMouse != nullptr;
        const int32_t underMouseID = anyUnderMouse ? underMouse->m_ID : 0;
        dynamic_array<int32_t> ids = WindowIDs(*list);
        GUISharedState& shared = state.GetShared();
        // Back to front: the frontmost is drawn last.
        for (size_t i = ids.size(); i-- > 0;)
        {
            shared.m_HoverAllowed = anyUnderMouse && ids[i] == underMouseID ? 1 : 0;
            RunWindow(state, ids[i]);
        }
        shared.m_HoverAllowed = 1;
    }
    else if (type == kGUIEventLayout)
    {
        for (size_t i = list->m_Windows.size(); i-- > 0;)
        {
            if (!list->m_Windows[i]->m_Used)
                list->Remove(list->m_Windows[i]->m_ID);
        }
        if (list->Find(list->m_FocusedWindow) == nullptr)
            list->m_FocusedWindow = -1;
        list->Sort();
        RunWindows(state, WindowIDs(*list));
    }
    snapshot.Restore(state);
    if (type != kGUIEventLayout)
        ReleaseScriptHandles(state);
}

void GUIWindowManager::ReleaseScriptHandles(GUIState& state)
{
    GUIWindowList* list = state.m_WindowList;
    if (list == nullptr)
        return;
    for (GUIWindow* window : list->m_Windows)
        ReleaseHandles(*window);
}

ControlIDList* GUIWindowManager::GetFocusedWindowControlIDList(GUIState& state)
{
    GUIWindowList* list = state.m_WindowList;
    GUIWindow* window = list != nullptr ? list->Find(list->m_FocusedWindow) : nullptr;
    return window != nullptr ? &window->m_ControlIDs : nullptr;
}

int32_t GUIWindowManager::GetCurrentWindowID(const GUIState& state)
{
    const GUIWindowList* list = state.m_WindowList;
    return list != nullptr && list->m_RunningFunctions > 0 ? list->m_CurrentWindow : -1;
}

void GUIWindowManager::SetFocusedWindow(GUIState& state, int32_t windowID) { FocusWindow(state, windowID); }

void GUIWindowManager::DestroyWindowList(GUIWindowList* list) { NUVRA_DELETE(list, kMemEditorGui); }

GUIWindowManager& GetGUIWindowManager() { return s_Manager; }

Rectf DoWindow(GUIState& state, int32_t id, const Rectf& clientRect, ScriptingObjectPtr function,
               const GUIContent& title, ScriptingObjectPtr style, const GUIStyle* nativeStyle,
               ScriptingObjectPtr skin, bool forceRect)
{
    if (state.m_WindowList == nullptr)
        state.m_WindowList = NUVRA_NEW(GUIWindowList, kMemEditorGui)();
    GUIWindowList& list = *state.m_WindowList;
    if (list.m_RunningFunctions > 0)
    {
        ErrorString("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in a "
                    "OnGUI code path.");
        return Rectf();
    }
    GUIWindow* window = list.Find(id);
    if (window == nullptr)
        window = &list.Add(id);
    if (window->m_Moved)
        window->m_Moved = false;
    else
        window->m_Rect = clientRect;
    window->m_Title = title;
    ReleaseHandles(*window);
    window->m_Style = HoldObject(style);
    window->m_Function = HoldObject(function);
    window->m_Skin = HoldObject(skin);
    window->m_NativeStyle = nativeStyle;
    window->m_Used = true;
    window->m_Enabled = state.m_Enabled;
    window->m_Color = state.m_Color;
    window->m_BackgroundColor = state.m_BackgroundColor;
    window->m_ContentColor = state.m_ContentColor;
    window->m_Matrix = GUIClip::GetMatrix(state);
    window->m_ForceRect = forceRect;
    return window->m_Rect;
}

void DragWindow(GUIState& state, const Rectf& dragRect)
{
    GUIWindowList* list = state.m_WindowList;
    if (list == nullptr || list->m_RunningFunctions == 0)
    {
        ErrorString("Dragwindow can only be called within a window callback");
        return;
    }
    GUIWindow* window = list->Find(list->m_CurrentWindow);
    if (window == nullptr)
        return; // closed by its own function: nothing left to move
    const int32_t id = state.GetControlID(kDragWindowHint, kFocusNative);
    GUISharedState& shared = state.GetShared();
    const InputEvent& event = *state.m_Event;
    const Vector2f mouse = state.m_ClipState.m_AbsoluteMousePosition;
    switch (state.GetTypeForControl(event, id))
    {
    case kGUIEventMouseDown:
        if (dragRect.Contains(event.m_MousePosition))
        {
            shared.m_HotControl = id;
            state.UseEvent();
            const Vector3f origin = window->m_Matrix.MultiplyPoint3(Vector3f(window->m_Rect.x, window->m_Rect.y, 0.0f));
            s_DragOffset = mouse - Vector2f(origin.x, origin.y);
            s_DragSize = Vector2f(window->m_Rect.width, window->m_Rect.height);
        }
        break;
    case kGUIEventMouseDrag:
        if (shared.m_HotControl == id)
        {
            Matrix4x4f inverse;
            InvertMatrix4x4Full(window->m_Matrix, inverse);
            const Vector2f target = mouse - s_DragOffset;
            const Vector3f position = inverse.MultiplyPoint3(Vector3f(target.x, target.y, 0.0f));
            window->m_Rect = Rectf(position.x, position.y, s_DragSize.x, s_DragSize.y);
            window->m_Moved = true;
            state.UseEvent();
        }
        break;
    case kGUIEventMouseUp:
        if (shared.m_HotControl == id)
        {
            shared.m_HotControl = 0;
            state.UseEvent();
        }
        break;
    default:
        break;
    }
}

void FocusWindow(GUIState& state, int32_t id)
{
    if (state.m_WindowList != nullptr)
        state.m_WindowList->m_FocusedWindow = id;
}

Rectf GetWindowRect(GUIState& state, int32_t id)
{
    GUIWindow* window = state.m_WindowList != nullptr ? state.m_WindowList->Find(id) : nullptr;
    return window != nullptr ? window->m_Rect : Rectf();
}

void MoveWindow(GUIState& state, int32_t id, const Rectf& rect)
{
    GUIWindow* window = state.m_WindowList != nullptr ? state.m_WindowList->Find(id) : nullptr;
    if (window == nullptr)
        return;
    const Rectf& old = window->m_Rect;
    if (old.x != rect.x || old.y != rect.y || old.width != rect.width || old.height != rect.height)
    {
        window->m_Rect = rect;
        window->m_Moved = true;
    }
}
} // namespace Nuvra
