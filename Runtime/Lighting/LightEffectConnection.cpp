/*
 * Routes the halo and flare calls of lights to the camera's halo and flare managers. Installing
 * puts three static adapters into the halo, flare and fog slots and keeps what each slot held
 * before; removal puts those back. The adapters hold no state: each call fetches the manager or
 * the render settings anew, so a change of settings shows at the next call.
 */
#include "Runtime/Lighting/LightEffectConnection.h"

#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Lighting/LightEffectEntries.h"
#include "Runtime/Lighting/RenderSettings.h"

namespace Nuvra
{
namespace
{
class HaloManagerEntries final : public LightHaloEntries
{
public:
    int32_t AddHalo() override { return GetHaloManager().AddHalo(); }
    void UpdateHalo(int32_t id, const Vector3f& position, ColorRGBA32 color, uint32_t layerMask, float size) override
    {
        GetHaloManager().UpdateHalo(id, position, color, layerMask, size);
    }
    void DeleteHalo(int32_t id) override { GetHaloManager().DeleteHalo(id); }
    float GetHaloStrength() const override
    {
        // Render settings can be absent; a strength of 0 is then answered instead of reading
        // through null.
        const RenderSettings* settings = GetRenderSettings();
        return settings != nullptr ? settings->GetHaloStrength() : 0.0f;
    }
};

class FlareManagerEntries final : public LightFlareEntries
{
public:
    int32_t AddFlare() override { return GetFlareManager().AddFlare(); }
    void UpdateFlare(int32_t handle, int32_t flareInstanceID, const Vector3f& position, bool directional,
                     const ColorRGBA& color, uint32_t layerMask, uint32_t ignoreMask, float brightness,
                     float fadeSpeed) override
    {
        GetFlareManager().UpdateFlare(handle, flareInstanceID, position, directional, color, layerMask, ignoreMask,
                                      brightness, fadeSpeed);
    }
    void DeleteFlare(int32_t handle) override { GetFlareManager().DeleteFlare(handle); }
    float GetFlareStrength() const override
    {
        const RenderSettings* settings = GetRenderSettings();
        return settings != nullptr ? settings->GetFlareStrength() : 0.0f;
    }
    float GetFlareFadeSpeed() const override
    {
        const RenderSettings* settings = GetRenderSettings();
        return settings != nullptr ? settings->GetFlareFadeSpeed() : 0.0f;
    }
};

// Flares that use fog fade with the scene's fog at their depth.
class RenderSettingsFlareFog final : public FlareFogSource
{
public:
    // Asked with a depth in view space; answers 0 when there are no render settings.
    float GetFogAmount(float viewDepth) override
    {
        const RenderSettings* settings = GetRenderSettings();
        return settings != nullptr ? settings->GetFogDensityFactor(viewDepth) : 0.0f;
    }
};

HaloManagerEntries s_Entries;
RenderSettingsFlareFog s_FlareFog;
FlareFogSource* s_PreviousFog = nullptr;
FlareManagerEntries s_FlareEntries;
// What the slots held before installation, meaningful only while s_Installed is true.
LightHaloEntries* s_Previous = nullptr;
LightFlareEntries* s_PreviousFlares = nullptr;
bool s_Installed = false;
} // namespace

void InstallLightEffectConnection()
{
    // Installing twice would save this file's own adapters as the previous ones, and removal would
    // then put them back instead of the real predecessors.
    if (s_Installed)
        return;
    s_Previous = SetLightHaloEntries(&s_Entries);
    s_PreviousFlares = SetLightFlareEntries(&s_FlareEntries);
    s_PreviousFog = SetFlareFogSource(&s_FlareFog);
    s_Installed = true;
}

void RemoveLightEffectConnection()
{
    // Without an earlier install the saved pointers are null, and restoring them would overwrite
    // whatever the slots hold now.
    if (!s_Installed)
        return;
    SetLightHaloEntries(s_Previous);
    SetLightFlareEntries(s_PreviousFlares);
    SetFlareFogSource(s_PreviousFog);
    s_PreviousFog = nullptr;
    s_Previous = nullptr;
    s_PreviousFlares = nullptr;
    s_Installed = false;
}
} // namespace Nuvra
