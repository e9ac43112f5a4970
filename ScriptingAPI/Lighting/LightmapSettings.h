#pragma once
// NuvraEngine.LightmapSettings and LightmapData: the active scene's
// lightmaps as scripts read and replace them. Reading makes new records
// every time; a replacement with a null element is refused as a whole.
//
//   System::ArrayOf<LightmapData*>* maps = LightmapSettings::get_lightmaps();
//   (*maps)[0]->lightmapFar = bakedTexture;
//   LightmapSettings::set_lightmaps(maps);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedTypeName.h"

namespace NuvraEngine
{
class Texture2D;

class LightmapData : public System::Object
{
    VORPEX_CLASS(LightmapData, System::Object)

    static LightmapData* New();

    // The colour lightmap and the indirect one, in the engine's order.
    Texture2D* m_Light;
    Texture2D* m_Dir;
};
VORPEX_MANAGED_NAME(LightmapData, "NuvraEngine.LightmapData")

class LightmapSettings : public System::Object
{
    VORPEX_CLASS(LightmapSettings, System::Object)

    // Internal calls.
    static System::ArrayOf<LightmapData*>* get_lightmaps();
    // A null array clears the list; a null element raises
    // NullReferenceException and keeps the list as it was.
    static void set_lightmaps(System::ArrayOf<LightmapData*>* value);
};
VORPEX_MANAGED_NAME(LightmapSettings, "NuvraEngine.LightmapSettings")

void RegisterLightmapApiClasses();
} // namespace NuvraEngine
