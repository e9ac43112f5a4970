// Native bodies of NuvraEngine.GUIStyleState: a state record of its own
// (made by Init, freed by Cleanup) or one inside a style's record. A null
// receiver or record raises NullReferenceException "GetRef"; Cleanup accepts
// both.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindingSupport.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindings.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace Nuvra
{
namespace
{
using ManagedState = NuvraEngine::GUIStyleState;
using ManagedTexture2D = NuvraEngine::Texture2D;

GUIStyleState& State(ManagedState* self)
{
    return GUIRecordOrRaise<GUIStyleState>(self);
}

ManagedTexture2D* TextureWrapper(Object* object)
{
    Texture2D* texture = dynamic_pptr_cast<Texture2D>(object);
    return texture != nullptr ? static_cast<ManagedTexture2D*>(GetOrCreateScriptingWrapper(texture)) : nullptr;
}

void GUIStyleState_Init(ManagedState* self)
{
    if (self == nullptr)
        RaiseGUIGetRef();
    self->m_NativeHandle = NUVRA_NEW(GUIStyleState, kMemEditorGui)();
}

void GUIStyleState_Cleanup(ManagedState* self)
{
    // A state inside a style's record is the style's to free.
    if (self == nullptr || self->m_NativeHandle == nullptr || self->m_SourceStyle != nullptr)
        return;
    NUVRA_DELETE(static_cast<GUIStyleState*>(self->m_NativeHandle), kMemEditorGui);
    self->m_NativeHandle = nullptr;
}

void GUIStyleState_SetBackgroundInternal(ManagedState* self, ManagedTexture2D* value)
{
    State(self).m_Background = value != nullptr ? GetManagedInstanceID(value) : 0;
}

ManagedTexture2D* GUIStyleState_GetBackgroundInternal(ManagedState* self)
{
    const int32_t id = State(self).m_Background;
    return id != 0 ? TextureWrapper(ResolveInstanceId(id)) : nullptr;
}

ManagedTexture2D* GUIStyleState_GetBackgroundInternalFromDeserialization(ManagedState* self)
{
    const int32_t id = State(self).m_Background;
    return id != 0 ? TextureWrapper(DereferenceFromLoadingThread(id, kDereferenceFromLoadingThread)) : nullptr;
}

void GUIStyleState_INTERNAL_set_textColor(ManagedState* self, NuvraEngine::Color& value)
{
    State(self).m_TextColor = ColorRGBA(value.r, value.g, value.b, value.a);
}
} // namespace

void RegisterGUIStyleStateBindings()
{
    RegisterInternalCall("NuvraEngine.GUIStyleState::Init", &GUIStyleState_Init);
    RegisterInternalCall("NuvraEngine.GUIStyleState::Cleanup", &GUIStyleState_Cleanup);
    RegisterInternalCall("NuvraEngine.GUIStyleState::SetBackgroundInternal", &GUIStyleState_SetBackgroundInternal);
    RegisterInternalCall("NuvraEngine.GUIStyleState::GetBackgroundInternal", &GUIStyleState_GetBackgroundInternal);
    RegisterInternalCall("NuvraEngine.GUIStyleState::GetBackgroundInternalFromDeserialization",
                         &GUIStyleState_GetBackgroundInternalFromDeserialization);
    RegisterInternalCall("NuvraEngine.GUIStyleState::INTERNAL_set_textColor", &GUIStyleState_INTERNAL_set_textColor);
}
} // namespace Nuvra
