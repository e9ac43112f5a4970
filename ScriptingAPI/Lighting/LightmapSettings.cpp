/*
 * Script reads and writes of the lightmap list pass straight to the engine under their full
 * managed names, with no check or copy made on this side. LightmapData::New supplies a blank
 * record for a caller to fill in, and RegisterLightmapApiClasses touches the class object of both
 * types.
 */
#include "ScriptingAPI/Lighting/LightmapSettings.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InternalCall;

LightmapData* LightmapData::New()
{
    // Both textures are cleared explicitly after allocation, so a new record refers to no texture
    // until its caller assigns one.
    LightmapData* data = Nuvra::Vorpex::New<LightmapData>();
    data->m_Light = nullptr;
    data->m_Dir = nullptr;
    return data;
}

System::ArrayOf<LightmapData*>* LightmapSettings::get_lightmaps()
{
    return InternalCall<"NuvraEngine.LightmapSettings::get_lightmaps", System::ArrayOf<LightmapData*>*()>::Invoke();
}

void LightmapSettings::set_lightmaps(System::ArrayOf<LightmapData*>* value)
{
    InternalCall<"NuvraEngine.LightmapSettings::set_lightmaps", void(System::ArrayOf<LightmapData*>*)>::Invoke(value);
}

VORPEX_BEGIN_CLASS(LightmapData, "NuvraEngine", "LightmapData", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_Light, kFieldPrivate)
    VORPEX_FIELD(m_Dir, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(LightmapSettings, "NuvraEngine", "LightmapSettings", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

void RegisterLightmapApiClasses()
{
    // Called for its effect; the class object it returns is not needed here.
    LightmapData::VorpexClass();
    LightmapSettings::VorpexClass();
}
} // namespace NuvraEngine
