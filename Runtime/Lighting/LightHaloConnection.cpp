/*
 * Passes the halo calls of lights to the camera's halo manager through one static adapter, which
 * replaces the current halo entries on install and hands the slot back on removal.
 */
#include "Runtime/Lighting/LightHaloConnection.h"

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
        const RenderSettings* settings = GetRenderSettings();
        return settings != nullptr ? settings->GetHaloStrength() : 0.0f;
    }
};

HaloManagerEntries s_Entries;
LightHaloEntries* s_Previous = nullptr;
bool s_Installed = false;
} // namespace

void InstallLightHaloConnection()
{
    // A repeated install would save s_Entries as its own predecessor, and removal would then leave
    // it in the slot.
    if (s_Installed)
        return;
    s_Previous = SetLightHaloEntries(&s_Entries);
    s_Installed = true;
}

void RemoveLightHaloConnection()
{
    if (!s_Installed)
        return;
    SetLightHaloEntries(s_Previous);
    s_Previous = nullptr;
    s_Installed = false;
}
} // namespace Nuvra
