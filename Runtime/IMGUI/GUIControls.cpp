/*
 * Handles one event for a label, button or toggle. Button and toggle share one handler: a press
 * claims the shared hot control, the matching release gives it up, and a release inside the
 * rectangle, or Space on the focused control, counts as a click. Repaint draws through the
 * GUIDrawing slot.
 */
#include "Runtime/IMGUI/GUIControls.h"

#include "Runtime/IMGUI/GUINeighbours.h"
#include "Runtime/IMGUI/GUIState.h"

namespace Nuvra
{
namespace
{
// A press, release and Space on a control with the given ID: true when it
// was clicked. Repaint draws it with on.
bool HandlePressable(GUIState& state, const Rectf& rect, int32_t controlID, bool on, ScriptingObjectPtr content,
                     const GUIStyle& style)
{
    InputEvent& event = *state.m_Event;
    GUISharedState& shared = state.GetShared();
    switch (state.GetTypeForControl(event, controlID))
    {
    case kGUIEventMouseDown:
        if (rect.Contains(event.m_MousePosition))
        {
            shared.m_HotControl = controlID;
            state.UseEvent();
        }
        break;
    case kGUIEventMouseUp:
        // The control that took the press also takes its release, wherever the mouse is by then.
        // The hot control is cleared before the position test, so a release outside cancels the
        // click without leaving the control hot.
        if (shared.m_HotControl == controlID)
        {
            shared.m_HotControl = 0;
            state.UseEvent();
            if (rect.Contains(event.m_MousePosition))
            {
                state.m_Changed = 1;
                return true;
            }
        }
        break;
    case kGUIEventMouseDrag:
        if (shared.m_HotControl == controlID)
            state.UseEvent();
        break;
    case kGUIEventKeyDown:
        if (event.m_Character == kCharacterSpace && state.m_KeyboardControl == controlID)
        {
            state.UseEvent();
            state.m_Changed = 1;
            return true;
        }
        break;
    case kGUIEventRepaint:
        GetGUIDrawing().DrawStyleForControl(state, style, rect, content, controlID, on);
        break;
    default:
        break;
    }
    return false;
}
} // namespace

void DoLabel(GUIState& state, const Rectf& rect, ScriptingObjectPtr content, const GUIStyle& style)
{
    if (state.m_Event->GetType() == kGUIEventRepaint)
        GetGUIDrawing().DrawStyle(state, style, rect, content, false, false, false, false);
}

bool DoButton(GUIState& state, const Rectf& rect, ScriptingObjectPtr content, const GUIStyle& style)
{
    const int32_t controlID = state.GetControlID(kButtonHint, kFocusPassive, &rect);
    return HandlePressable(state, rect, controlID, false, content, style);
}

bool DoToggle(GUIState& state, const Rectf& rect, int32_t controlID, bool value, ScriptingObjectPtr content,
              const GUIStyle& style)
{
    // The value belongs to the caller: a click on true returns false, and an event that is no
    // click returns value unchanged.
    return HandlePressable(state, rect, controlID, value, content, style) ? !value : value;
}
} // namespace Nuvra
