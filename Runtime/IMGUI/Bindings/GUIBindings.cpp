// Native bodies of NuvraEngine.GUI: the colour, enabled, changed and depth
// values of the current GUI state, the label, button and toggle controls,
// control names and focus, the texture materials, and the windows. The
// paging switch is always on and the repaint request of an editing host
// (which the player has not got) does nothing. Without the GUI module's
// states the getters answer neutral values and the controls do nothing.

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindings.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIRenderResources.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace Nuvra
{
namespace
{
using ManagedContent = NuvraEngine::GUIContent;
using ManagedStyle = NuvraEngine::GUIStyle;

// The drawing calls run this before they look for the GUI state, so a null style raises even when
// there is no state to draw in.
const GUIStyle& StyleAt(void* record)
{
    if (record == nullptr)
        RaiseGUIGetRef();
    return *static_cast<const GUIStyle*>(record);
}

void GUI_INTERNAL_get_color(NuvraEngine::Color& value)
{
    GUIState* state = FindCurrentGUIState();
    // Opaque white is the neutral tint: multiplying by 1 in each channel changes nothing.
    value = state != nullptr ? ToManaged(state->m_Color) : NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

// Without a state the colour is dropped, not remembered, so a following get still answers white.
void GUI_INTERNAL_set_color(NuvraEngine::Color& value)
{
    if (GUIState* state = FindCurrentGUIState())
        state->m_Color = ToNative(value);
}

// Writes its own field, leaving m_Color as it was; the two tints are set independently.
void GUI_INTERNAL_set_contentColor(NuvraEngine::Color& value)
{
    if (GUIState* state = FindCurrentGUIState())
        state->m_ContentColor = ToNative(value);
}

// The flag is kept as a number and normalised to 1 or 0 here.
void GUI_set_changed(bool value)
{
    if (GUIState* state = FindCurrentGUIState())
        state->m_Changed = value ? 1 : 0;
}

// Without a state the answer is true, so script code that saves and restores the flag sees an
// ordinary enabled GUI. With a state, a value other than 0 counts as enabled.
bool GUI_get_enabled()
{
    GUIState* state = FindCurrentGUIState();
    return state == nullptr || state->m_Enabled != 0;
}

void GUI_set_enabled(bool value)
{
    if (GUIState* state = FindCurrentGUIState())
        state->m_Enabled = value ? 1 : 0;
}

// The depth is stored as given, negative values included, with no range check at this level.
void GUI_set_depth(int32_t value)
{
    if (GUIState* state = FindCurrentGUIState())
        state->m_Depth = value;
}

// The content stays a managed object on its way to DoLabel, unlike the window title below, which
// is converted first.
void GUI_INTERNAL_CALL_DoLabel(NuvraEngine::Rect& position, ManagedContent* content, void* style)
{
    const GUIStyle& native = StyleAt(style);
    if (GUIState* state = FindCurrentGUIState())
        DoLabel(*state, ToNative(position), content, native);
}

bool GUI_INTERNAL_CALL_DoButton(NuvraEngine::Rect& position, ManagedContent* content, void* style)
{
    const GUIStyle& native = StyleAt(style);
    GUIState* state = FindCurrentGUIState();
    // The && stops before DoButton when there is no state, so a missing state reads as "not
    // pressed".
    return state != nullptr && DoButton(*state, ToNative(position), content, native);
}

bool GUI_INTERNAL_CALL_DoToggle(NuvraEngine::Rect& position, int32_t id, bool value, ManagedContent* content,
                                void* style)
{
    const GUIStyle& native = StyleAt(style);
    GUIState* state = FindCurrentGUIState();
    // Without a state the caller's own value comes back. Scripts usually write the result over
    // their variable, so answering false here would switch a true setting off.
    return state != nullptr ? DoToggle(*state, ToNative(position), id, value, content, native) : value;
}

// Turns a native material into the object scripts see. A material that is not available becomes a
// null reference rather than a wrapper around nothing.
NuvraEngine::Material* MaterialWrapper(Material* material)
{
    return material != nullptr ? static_cast<NuvraEngine::Material*>(GetOrCreateScriptingWrapper(material)) : nullptr;
}

// This and the blit getter below need no GUI state; both read shared GUI materials.
NuvraEngine::Material* GUI_get_blendMaterial() { return MaterialWrapper(GetGUIClipMaterial()); }
NuvraEngine::Material* GUI_get_blitMaterial() { return MaterialWrapper(GetGUIBlitMaterial()); }

bool GUI_get_usePageScrollbars() { return true; }

void GUI_InternalRepaintEditorWindow() {}

// A null name is passed on as the empty string. The converted text is a temporary that lives until
// the end of the full expression, so the pointer is valid during the call and not after it.
void GUI_SetNextControlName(System::String* name)
{
    if (GUIState* state = FindCurrentGUIState())
        state->SetNextControlName(name != nullptr ? Vorpex::StringToUtf8(name).c_str() : "");
}

// Follows the same null and lifetime rules as SetNextControlName; focusing a null name is the same
// request as focusing the empty one.
void GUI_FocusControl(System::String* name)
{
    if (GUIState* state = FindCurrentGUIState())
        state->FocusControl(name != nullptr ? Vorpex::StringToUtf8(name).c_str() : "");
}

// Converts the title and style, runs the window, and returns its rectangle through the last
// parameter. The delegate and the skin are passed on as managed objects without a null check here.
void GUI_INTERNAL_CALL_DoWindow(int32_t id, NuvraEngine::Rect& clientRect, NuvraEngine::GUI::WindowFunction* function,
                                ManagedContent* title, ManagedStyle* style, NuvraEngine::GUISkin* skin,
                                bool forceRectOnLayout, NuvraEngine::Rect& result)
{
    GUIState* state = FindCurrentGUIState();
    if (state == nullptr)
    {
        // The rectangle is echoed back so that a script storing the result keeps its window where
        // it was, instead of collapsing it to zeros.
        result = clientRect;
        return;
    }
    GUIContent nativeTitle;
    GUIContentFromManaged(title, nativeTitle);
    // A style may be missing in two ways: the managed object is null, or it exists but its record
    // is gone. Both give a null record here and neither raises, unlike the label, button and
    // toggle calls.
    const GUIStyle* nativeStyle = style != nullptr ? static_cast<const GUIStyle*>(style->m_NativeHandle) : nullptr;
    // The managed style and its record travel as a pair. If the record is null, the managed
    // pointer is nulled too, so DoWindow never receives a managed style without the record behind
    // it.
    result = ToManaged(DoWindow(*state, id, ToNative(clientRect), function, nativeTitle,
                                nativeStyle != nullptr ? style : nullptr, nativeStyle, skin, forceRectOnLayout));
}

// The rectangle is converted and handed to the window code along with the current state; nothing
// is reported back to the script.
void GUI_INTERNAL_CALL_DragWindow(NuvraEngine::Rect& position)
{
    if (GUIState* state = FindCurrentGUIState())
        DragWindow(*state, ToNative(position));
}

// An unknown ID is not checked at this level; it goes to FocusWindow as given.
void GUI_FocusWindow(int32_t id)
{
    if (GUIState* state = FindCurrentGUIState())
        FocusWindow(*state, id);
}
} // namespace

// The strings are the link to the managed side. The INTERNAL_ and INTERNAL_CALL_ prefixes are part
// of the names and cannot be dropped on one side alone.
void RegisterGUIBindings()
{
    RegisterInternalCall("NuvraEngine.GUI::INTERNAL_get_color", &GUI_INTERNAL_get_color);
    RegisterInternalCall("NuvraEngine.GUI::INTERNAL_set_color", &GUI_INTERNAL_set_color);
    RegisterInternalCall("NuvraEngine.GUI::INTERNAL_set_contentColor", &GUI_INTERNAL_set_contentColor);
    RegisterInternalCall("NuvraEngine.GUI::set_changed", &GUI_set_changed);
    RegisterInternalCall("NuvraEngine.GUI::get_enabled", &GUI_get_enabled);
    RegisterInternalCall("NuvraEngine.GUI::set_enabled", &GUI_set_enabled);
    RegisterInternalCall("NuvraEngine.GUI::set_depth", &GUI_set_depth);
    RegisterInternalCall("NuvraEngine.GUI::INTERNAL_CALL_DoLabel", &GUI_INTERNAL_CALL_DoLabel);
    RegisterInternalCall("NuvraEngine.GUI::get_blendMaterial", &GUI_get_blendMaterial);
    RegisterInternalCall("NuvraEngine.GUI::get_blitMaterial", &GUI_get_blitMaterial);
    RegisterInternalCall("NuvraEngine.GUI::INTERNAL_CALL_DoButton", &GUI_INTERNAL_CALL_DoButton);
    RegisterInternalCall("NuvraEngine.GUI::SetNextControlName", &GUI_SetNextControlName);
    RegisterInternalCall("NuvraEngine.GUI::FocusControl", &GUI_FocusControl);
    RegisterInternalCall("NuvraEngine.GUI::INTERNAL_CALL_DoToggle", &GUI_INTERNAL_CALL_DoToggle);
    RegisterInternalCall("NuvraEngine.GUI::get_usePageScrollbars", &GUI_get_usePageScrollbars);
    RegisterInternalCall("NuvraEngine.GUI::InternalRepaintEditorWindow", &GUI_InternalRepaintEditorWindow);
    RegisterInternalCall("NuvraEngine.GUI::INTERNAL_CALL_DoWindow", &GUI_INTERNAL_CALL_DoWindow);
    RegisterInternalCall("NuvraEngine.GUI::INTERNAL_CALL_DragWindow", &GUI_INTERNAL_CALL_DragWindow);
    RegisterInternalCall("NuvraEngine.GUI::FocusWindow", &GUI_FocusWindow);
}
} // namespace Nuvra
