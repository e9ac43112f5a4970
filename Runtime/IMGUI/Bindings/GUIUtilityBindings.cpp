// Native bodies of NuvraEngine.GUIUtility over the GUI state of the display
// on top of the display stack. Without the GUI module's states the getters
// answer 0 and the setters do nothing.

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Utilities/SystemCopyBuffer.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindings.h"
#include "Runtime/IMGUI/GUIRenderResources.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIUtility.h"

namespace Nuvra
{
namespace
{
using NuvraEngine::FocusType;

float GUIUtility_Internal_GetPixelsPerPoint()
{
    const GUIState* state = FindCurrentGUIState();
    return state != nullptr ? state->m_PixelsPerPoint : 1.0f;
}

int32_t GUIUtility_GetControlID(int32_t hint, FocusType focus)
{
    GUIState* state = FindCurrentGUIState();
    return state != nullptr ? state->GetControlID(hint, static_cast<int32_t>(focus)) : 0;
}

int32_t GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2(int32_t hint, FocusType focus, NuvraEngine::Rect& rect)
{
    GUIState* state = FindCurrentGUIState();
    if (state == nullptr)
        return 0;
    const Rectf native = ToNative(rect);
    return state->GetControlID(hint, static_cast<int32_t>(focus), &native);
}

int32_t GUIUtility_Internal_GetHotControl()
{
    const GUIState* state = FindCurrentGUIState();
    return state != nullptr ? state->GetShared().m_HotControl : 0;
}

void GUIUtility_Internal_SetHotControl(int32_t value)
{
    if (GUIState* state = FindCurrentGUIState())
        state->GetShared().m_HotControl = value;
}

int32_t GUIUtility_get_keyboardControl()
{
    const GUIState* state = FindCurrentGUIState();
    return state != nullptr ? state->m_KeyboardControl : 0;
}

void GUIUtility_set_keyboardControl(int32_t value)
{
    if (GUIState* state = FindCurrentGUIState())
        state->m_KeyboardControl = value;
}

System::String* GUIUtility_get_systemCopyBuffer()
{
    return Vorpex::NewString(GetSystemCopyBuffer().c_str());
}

void GUIUtility_set_systemCopyBuffer(System::String* value)
{
    SetSystemCopyBuffer(value != nullptr ? Vorpex::StringToUtf8(value).c_str() : nullptr);
}

NuvraEngine::GUISkin* GUIUtility_Internal_GetDefaultSkin(int32_t)
{
    Object* skin = GetGUIDefaultSkin();
    ScriptingObjectPtr wrapper = skin != nullptr ? GetOrCreateScriptingWrapper(skin) : nullptr;
    // Only a skin answers as one: the built-in entry could hold another script.
    if (wrapper == nullptr || !wrapper->GetScriptingClass()->DerivesFrom(NuvraEngine::GUISkin::VorpexClass()))
        return nullptr;
    return static_cast<NuvraEngine::GUISkin*>(wrapper);
}

// The managed side leaves a GUI pass by raising; nothing to undo here.
void GUIUtility_Internal_ExitGUI() {}

int32_t GUIUtility_Internal_GetGUIDepth()
{
    const GUIState* state = FindCurrentGUIState();
    return state != nullptr ? state->m_OnGUIDepth : 0;
}

void GUIUtility_set_mouseUsed(bool value)
{
    if (GUIState* state = FindCurrentGUIState())
        state->m_MouseUsed = value ? 1 : 0;
}

void GUIUtility_set_textFieldInput(bool value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetTextFieldInput(value);
}
} // namespace

void RegisterGUIUtilityBindings()
{
    RegisterInternalCall("NuvraEngine.GUIUtility::Internal_GetPixelsPerPoint", &GUIUtility_Internal_GetPixelsPerPoint);
    RegisterInternalCall("NuvraEngine.GUIUtility::GetControlID", &GUIUtility_GetControlID);
    RegisterInternalCall("NuvraEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2",
                         &GUIUtility_INTERNAL_CALL_Internal_GetNextControlID2);
    RegisterInternalCall("NuvraEngine.GUIUtility::Internal_GetHotControl", &GUIUtility_Internal_GetHotControl);
    RegisterInternalCall("NuvraEngine.GUIUtility::Internal_SetHotControl", &GUIUtility_Internal_SetHotControl);
    RegisterInternalCall("NuvraEngine.GUIUtility::get_keyboardControl", &GUIUtility_get_keyboardControl);
    RegisterInternalCall("NuvraEngine.GUIUtility::set_keyboardControl", &GUIUtility_set_keyboardControl);
    RegisterInternalCall("NuvraEngine.GUIUtility::get_systemCopyBuffer", &GUIUtility_get_systemCopyBuffer);
    RegisterInternalCall("NuvraEngine.GUIUtility::set_systemCopyBuffer", &GUIUtility_set_systemCopyBuffer);
    RegisterInternalCall("NuvraEngine.GUIUtility::Internal_GetDefaultSkin", &GUIUtility_Internal_GetDefaultSkin);
    RegisterInternalCall("NuvraEngine.GUIUtility::Internal_ExitGUI", &GUIUtility_Internal_ExitGUI);
    RegisterInternalCall("NuvraEngine.GUIUtility::Internal_GetGUIDepth", &GUIUtility_Internal_GetGUIDepth);
    RegisterInternalCall("NuvraEngine.GUIUtility::set_mouseUsed", &GUIUtility_set_mouseUsed);
    RegisterInternalCall("NuvraEngine.GUIUtility::set_textFieldInput", &GUIUtility_set_textFieldInput);
}
} // namespace Nuvra
