#pragma once
// Light: puts a directional, spot, point or area light into the scene. The
// component is thin: what the renderer, the culling and the shadow code
// read lives in its SharedLightData, which render-side holders may keep a
// reference on while the light goes on being edited; every edit makes the
// record private to the light first (UnshareLightData).
//
//   Light& light = *static_cast<Light*>(gameObject.QueryComponentExactClass(Light::kClassID));
//   light.SetType(kLightSpot);
//   light.SetIntensity(2.0f);                  // clamped to 0..8, derived values refreshed
//   const SharedLightData& data = light.GetLightData();
//
// While enabled and active the light is listed in the LightManager and
// holds its halo and flare entries. Main thread only.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Lighting/LightManager.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Objects/Behaviour.h"

#include <cstdint>

namespace Nuvra
{
class Light : public Behaviour
{
    NUVRA_DECLARE_OBJECT_CLASS(Light, Behaviour)
public:
    static constexpr int kClassVersion = 6;

    Light(MemLabel label, ObjectCreationMode mode);

    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void CleanupBeforeDestroy() override;

    // Copy-on-write: afterwards the light holds the only reference.
    void UnshareLightData();
    // Copy-on-write, derived values, halo and flare.
    void RefreshDerivedData();
    // The transform moved: matrices and derived values follow.
    void TransformChanged();

    void SetType(int32_t type);
    void SetColor(const ColorRGBA& color);
    void SetIntensity(float intensity);
    void SetShadows(int32_t type);
    void SetShadowStrength(float strength);
    void SetShadowBias(float bias);
    void SetShadowNormalBias(float bias);
    void SetRange(float range);
    void SetSpotAngle(float angle);
    void SetCookieSize(float size);
    void SetRenderMode(int32_t mode);
    void SetDrawHalo(bool draw);
    // The layers the light lights and whose renderers cast its shadows.
    void SetCullingMask(uint32_t mask);

    void UpdateHalo();
    void UpdateFlare();

    const SharedLightData& GetLightData() const { return *m_LightData; }
    // The record itself, for render-side holders that take a reference.
    SharedLightData* GetSharedLightDataPtr() const { return m_LightData; }
    // The light's command-buffer lists, on a record private to this light.
    CommandBufferEventLists& GetCommandBufferLists();
    // Every buffer of every light event loses the light's reference.
    void RemoveAllCommandBuffers();
    // Writable fields, for set-up code that calls UnshareLightData first.
    SharedLightData& GetWritableLightData()
    {
        UnshareLightData();
        return *m_LightData;
    }

    int32_t GetType() const { return m_LightData->m_Type; }
    const ColorRGBA& GetColor() const { return m_LightData->m_Color; }
    float GetIntensity() const { return m_LightData->m_Intensity; }
    float GetRange() const { return m_LightData->m_Range; }
    float GetSpotAngle() const { return m_LightData->m_SpotAngle; }
    float GetCookieSize() const { return m_LightData->m_CookieSize; }
    int32_t GetShadows() const { return m_LightData->m_Shadows.m_Type; }
    int32_t GetRenderMode() const { return m_LightData->m_RenderMode; }
    uint32_t GetCullingMask() const { return m_LightData->m_CullingMask; }
    float GetBounceIntensity() const { return m_BounceIntensity; }
    void SetBounceIntensity(float intensity) { m_BounceIntensity = intensity; }
    int32_t GetHaloHandle() const { return m_HaloHandle; }
    int32_t GetFlareHandle() const { return m_FlareHandle; }

    LightListNode& GetListNode() { return m_ListNode; }
    const LightListNode& GetListNode() const { return m_ListNode; }

protected:
    ~Light() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    LightListNode m_ListNode;
    SharedLightData* m_LightData = nullptr;
    float m_BounceIntensity = 1.0f;
    int32_t m_HaloHandle = 0;
    int32_t m_FlareHandle = -1;
};
} // namespace Nuvra
