#pragma once
// What the GUI pass tests stand on: the managed GUI's stand-ins for the
// classes other work brings (SendMouseEvents, GUI's window call), layout
// hooks that record what the managed GUI asks of automatic layout,
// fakes of the window and drawing neighbours that record what they are
// asked, a script with an OnGUI whose action each test sets, and a fixture
// with the GUI module started over the script-frame fixture.

#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUINeighbours.h"
#include "Runtime/IMGUI/GUIState.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/GUI/GUILayoutHooks.h"
#include "Tests/Runtime/Scripting/ScriptFrameFixture.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Nuvra::IMGUITests
{
using Calls = std::vector<std::string>;

// What the managed GUI's stand-ins and the layout hooks received, in order
// ("select", "begin", "layout", "SetMouseMoved", "window 2 100x100", ...).
Calls& ManagedCalls();

// Layout hooks that record their calls into ManagedCalls().
class RecordingLayoutHooks final : public NuvraEngine::GUILayoutHooks
{
public:
    void SelectIDList(int32_t instanceID, bool isWindow) override;
    void Begin(int32_t instanceID) override;
    // Records "window <id> <width>x<height>[ forced]".
    void BeginWindow(int32_t windowID, NuvraEngine::GUIStyle* style, bool forceRect, float width,
                     float height) override;
    void Layout() override;
    void LayoutFromEditorWindow() override;
};

// A script with OnGUI; each instance is told apart by its tag, and runs the
// action registered for its tag (after recording "<tag>:<event type>").
class GUIProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GUIProbe, NuvraEngine::ScriptBehaviour)
    void OnGUI();

    int32_t m_Tag;
};
using ProbeAction = std::function<void(GUIState& state, GUIProbe& probe)>;
void SetProbeAction(int32_t tag, ProbeAction action);

// Window functions for the engine's windows: managed callbacks that record
// "w<id>:<event type>" and then run the action registered for the window's
// ID, called through a stand-in of the managed GUI's window call (which
// records "window <id> <width>x<height>[ forced]" into ManagedCalls()).
using WindowAction = std::function<void(GUIState& state, int32_t id)>;
std::map<int32_t, WindowAction>& WindowActions();
void RegisterWindowClasses();
ScriptingObjectPtr NewWindowFunction();

// Windows that record their calls as "<what> <event type>" into the same
// list as the probes (Events() of the script-frame fixture); the window
// uses mouse-down events when told to.
class RecordingWindows final : public GUIWindows
{
public:
    void BeginWindows(GUIState& state) override;
    void EndWindows(GUIState& state) override;
    ControlIDList* GetFocusedWindowControlIDList(GUIState&) override { return m_FocusedList; }

    bool m_UseMouseDown = false;
    ControlIDList* m_FocusedList = nullptr; // the focused window's controls
};

class RecordingDrawing final : public GUIDrawing
{
public:
    Vector2f GetRenderTargetSize() override { return m_TargetSize; }
    void SetRenderState(const Rectf& viewport, const Matrix4x4f& projection) override
    {
        m_Viewport = viewport;
        m_Projection = projection;
        ++m_RenderStateCount;
    }
    void SetGUIClipRect(const Rectf& visible) override { m_ClipRect = visible; }
    void DrawStyle(GUIState&, const GUIStyle&, const Rectf&, ScriptingObjectPtr, bool hover, bool active, bool on,
                   bool keyboardFocus) override;
    void DrawStyleForControl(GUIState&, const GUIStyle&, const Rectf&, ScriptingObjectPtr, int32_t controlID,
                             bool on) override;

    Vector2f m_TargetSize{200.0f, 100.0f};
    Rectf m_Viewport;
    Matrix4x4f m_Projection;
    Rectf m_ClipRect;
    int m_RenderStateCount = 0;
    Calls m_Draws;
};

// The GUI module started, the windows fake installed, and scripts added
// with tags; events are queued on the real input queue.
class GUIPassTest : public ScriptingTests::ScriptFrameTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A GUIProbe with the tag, on its own game object, with or without automatic layout.
    ScriptBehaviour* AddProbe(int32_t tag, bool useLayout = true);
    // The recorded OnGUI calls and window calls since the last Take().
    Calls Take();
    static void Queue(int32_t type, int32_t display = 0, Vector2f mouse = Vector2f(), uint16_t character = 0,
                      uint32_t modifiers = 0);

    RecordingWindows m_Windows;
    GUIWindows* m_PreviousWindows = nullptr;
    RecordingLayoutHooks m_LayoutHooks;
    NuvraEngine::GUILayoutHooks* m_PreviousLayoutHooks = nullptr;
    std::vector<int32_t> m_ProbeObjectIDs;
};
} // namespace Nuvra::IMGUITests
