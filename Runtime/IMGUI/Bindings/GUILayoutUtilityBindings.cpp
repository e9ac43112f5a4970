// Native bodies of NuvraEngine.GUILayoutUtility: a window's rectangle read
// and set by the layout pass of layouted windows. Neither ever raises: no
// GUI state or no window with the ID reads zeros and moves nothing.

#include "Runtime/IMGUI/Bindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindings.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Math/Geometry.h"

namespace Nuvra
{
namespace
{
void GUILayoutUtility_INTERNAL_CALL_Internal_GetWindowRect(int32_t windowID, NuvraEngine::Rect& rect)
{
    GUIState* state = FindCurrentGUIState();
    rect = ToManaged(state != nullptr ? GetWindowRect(*state, windowID) : Rectf());
}

void GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow(int32_t windowID, NuvraEngine::Rect& rect)
{
    if (GUIState* state = FindCurrentGUIState())
        MoveWindow(*state, windowID, ToNative(rect));
}
} // namespace

void RegisterGUILayoutUtilityBindings()
{
    RegisterInternalCall("NuvraEngine.GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect",
                         &GUILayoutUtility_INTERNAL_CALL_Internal_GetWindowRect);
    RegisterInternalCall("NuvraEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow",
                         &GUILayoutUtility_INTERNAL_CALL_Internal_MoveWindow);
}
} // namespace Nuvra
