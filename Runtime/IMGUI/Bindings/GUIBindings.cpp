// Native bodies of NuvraEngine.GUI's state calls that the sliders and
// scrollbars use: the changed flag of the current GUI state, the paging
// switch and the repaint request of an editing host (which the player has
// not got).

#include "Runtime/IMGUI/Bindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindings.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

namespace Nuvra
{
namespace
{
void GUI_set_changed(bool value)
{
    if (GUIState* state = FindCurrentGUIState())
        state->m_Changed = value ? 1 : 0;
}

bool GUI_get_usePageScrollbars() { return true; }

void GUI_InternalRepaintEditorWindow() {}
} // namespace

void RegisterGUIBindings()
{
    RegisterInternalCall("NuvraEngine.GUI::set_changed", &GUI_set_changed);
    RegisterInternalCall("NuvraEngine.GUI::get_usePageScrollbars", &GUI_get_usePageScrollbars);
    RegisterInternalCall("NuvraEngine.GUI::InternalRepaintEditorWindow", &GUI_InternalRepaintEditorWindow);
}
} // namespace Nuvra
