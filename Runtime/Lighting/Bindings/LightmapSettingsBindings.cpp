// Native bodies of NuvraEngine.LightmapSettings over the active scene's
// lightmap settings. Reading wraps every stored pair in a new LightmapData
// (null for a texture that is not loaded); writing converts the whole array
// first, so a null element leaves the stored list as it was. Without a
// loaded scene reading answers an empty array and writing does nothing.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Lighting/Bindings/LightingBindings.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Lighting/LightmapSettings.h"

namespace Nuvra
{
namespace
{
using ManagedLightmapData = NuvraEngine::LightmapData;

NuvraEngine::Texture2D* WrapperOfTexture(Texture2D* texture)
{
    return texture != nullptr ? static_cast<NuvraEngine::Texture2D*>(GetOrCreateScriptingWrapper(texture)) : nullptr;
}

PPtr<Texture2D> TextureOf(NuvraEngine::Texture2D* wrapper)
{
    return PPtr<Texture2D>(dynamic_cast<Texture2D*>(NativeOrNull(wrapper)));
}

System::ArrayOf<ManagedLightmapData*>* LightmapSettings_get_lightmaps()
{
    const LightmapSettings* settings = GetLightmapSettings();
    const int32_t count = settings != nullptr ? static_cast<int32_t>(settings->GetLightmaps().size()) : 0;
    System::ArrayOf<ManagedLightmapData*>* out = Vorpex::NewArray<ManagedLightmapData*>(count);
    for (int32_t i = 0; i < count; ++i)
    {
        const LightmapData& pair = settings->GetLightmaps()[static_cast<size_t>(i)];
        ManagedLightmapData* data = ManagedLightmapData::New();
        (*out)[i] = data;
        data->m_Light = WrapperOfTexture(pair.m_Lightmap.Dereference());
        data->m_Dir = WrapperOfTexture(pair.m_IndirectLightmap.Dereference());
    }
    return out;
}

void LightmapSettings_set_lightmaps(System::ArrayOf<ManagedLightmapData*>* value)
{
    dynamic_array<LightmapData> lightmaps;
    const int32_t count = value != nullptr ? value->GetLength() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const ManagedLightmapData* data = (*value)[i];
        if (data == nullptr)
        {
            lightmaps.clear();
            RaiseNullReferenceException("Element %d is null", i);
        }
        LightmapData pair;
        pair.m_Lightmap = TextureOf(data->m_Light);
        pair.m_IndirectLightmap = TextureOf(data->m_Dir);
        lightmaps.push_back(pair);
    }
    if (LightmapSettings* settings = GetLightmapSettings())
        settings->SetLightmaps(lightmaps);
}
} // namespace

void RegisterLightmapSettingsBindings()
{
    RegisterInternalCall("NuvraEngine.LightmapSettings::get_lightmaps", &LightmapSettings_get_lightmaps);
    RegisterInternalCall("NuvraEngine.LightmapSettings::set_lightmaps", &LightmapSettings_set_lightmaps);
}
} // namespace Nuvra
