#pragma once
// The neighbours of the GUI state and pass that live elsewhere: drawing
// (styles, the render state of the GUI shaders), GUI windows and the
// user-authorization dialog. Each sits
// behind a service slot whose fallback does nothing, so the pass runs the
// same with or without them:
//
//   GUIDrawing& drawing = GetGUIDrawing();
//   drawing.SetGUIClipRect(visible);           // no effect until drawing is installed
//   GetGUIWindows().BeginWindows(state);        // no windows until they are installed
//
// Main thread only; installed at module start-up or in a test's set-up.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Objects/ObjectScriptingBridge.h"

#include <cstdint>

namespace Nuvra
{
class GUIState;
class GUIStyle;
class ScriptBehaviour;
class GUIWindowList;
struct ControlIDList;

class GUIDrawing
{
public:
    // Pixel size of what the GUI draws into: the active render texture, or
    // the screen when drawing to the back buffer. The fallback answers the
    // screen's size (zero without a screen).
    virtual Vector2f GetRenderTargetSize();
    // The repaint's render state: the device viewport, the projection (the
    // device adds its own pixel-centre convention) and an identity view.
    virtual void SetRenderState(const Rectf& viewport, const Matrix4x4f& projection) {}
    // The rectangle the GUI shaders clip against, in local coordinates.
    virtual void SetGUIClipRect(const Rectf& visible) {}
    // Draws a style with explicit hover, active, on and keyboard-focus states.
    virtual void DrawStyle(GUIState& state, const GUIStyle& style, const Rectf& rect, ScriptingObjectPtr content,
                           bool hover, bool active, bool on, bool keyboardFocus)
    {
    }
    // Draws a style in the states its control ID gives it.
    virtual void DrawStyleForControl(GUIState& state, const GUIStyle& style, const Rectf& rect,
                                     ScriptingObjectPtr content, int32_t controlID, bool on)
    {
    }

protected:
    ~GUIDrawing() = default;
};

class GUIWindows
{
public:
    // Before the participants of a layout pass, before the participant whose
    // turn the windows take in an input delivery, and before a repaint.
    virtual void BeginWindows(GUIState& state) {}
    // After the layout pass, after that participant, and where the repaint
    // draws the windows.
    virtual void EndWindows(GUIState& state) {}
    // Lets go of the managed window functions, skins and styles held for the event.
    virtual void ReleaseScriptHandles(GUIState& state) {}
    // The control-ID list of the display's focused window; null when none.
    virtual ControlIDList* GetFocusedWindowControlIDList(GUIState& state) { return nullptr; }
    // The ID of the window whose function is running; -1 outside window functions.
    virtual int32_t GetCurrentWindowID(const GUIState& state) { return -1; }
    // Focuses a window of the display's list (-1: none).
    virtual void SetFocusedWindow(GUIState& state, int32_t windowID) {}
    // Frees a display's window list.
    virtual void DestroyWindowList(GUIWindowList* list) {}

protected:
    ~GUIWindows() = default;
};

// While a user-authorization request is pending, its dialog's script
// component has the GUI to itself.
class GUIAuthorizationDialog
{
public:
    // The dialog's script component; null when no request is pending.
    virtual ScriptBehaviour* GetDialogBehaviour() { return nullptr; }

protected:
    ~GUIAuthorizationDialog() = default;
};

GUIDrawing& GetGUIDrawing();
// Installs drawing (null: the fallback); answers the one it replaces.
GUIDrawing* SetGUIDrawing(GUIDrawing* drawing);
GUIWindows& GetGUIWindows();
GUIWindows* SetGUIWindows(GUIWindows* windows);
GUIAuthorizationDialog& GetGUIAuthorizationDialog();
GUIAuthorizationDialog* SetGUIAuthorizationDialog(GUIAuthorizationDialog* dialog);
} // namespace Nuvra
