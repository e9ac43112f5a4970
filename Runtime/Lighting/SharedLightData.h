#pragma once
// SharedLightData: everything the renderer, the shadow code and the active
// light lists read of one light. The owning Light holds one reference and
// writes only through copy-on-write (Light::UnshareLightData), so a
// render-side holder that took its own reference keeps seeing the values it
// took, however the light is edited afterwards.
//
//   SharedLightData* data = NUVRA_NEW(SharedLightData, kMemVertexData)();  // count 1
//   data->ResetToDefaultValues();
//   data->ClampAndValidate();
//   data->UpdateDerivedValues();
//   data->AddRef();                       // a culling pass holds it (main thread)
//   data->Release(kMemVertexData);        // from any thread
//
// Main thread only, apart from Release.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/Lighting/LightTypes.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
class Texture;
class Transform;

// The per-vertex lighting record of a light.
struct VertexLightParams
{
    Vector4f m_Position{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4f m_SpotDirection{0.0f, 0.0f, 1.0f, 1.0f};
    Vector4f m_Color{0.0f, 0.0f, 0.0f, 1.0f};
    float m_Range = 0.0f;
    float m_QuadAtten = 0.0f;
    float m_SpotAngle = 0.0f;
    int32_t m_Type = kLightDirectional;
};

// The flare asset reference; there is no flare class in this engine yet, so
// it is kept as an instance ID stored under the flare's reference type.
struct FlareReference
{
    int32_t m_InstanceID = 0;
    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
};

class CommandBufferEventLists;

class SharedLightData : public ThreadSharedObject
{
public:
    SharedLightData();
    // A private copy of every field, count 1 (copy-on-write).
    SharedLightData* Clone() const;

    void ResetToDefaultValues();
    // Clamps every field to its valid range and drops a cookie that does
    // not fit the light type; a value that is not a number counts as the
    // low end of its range.
    void ClampAndValidate();
    // Matrices from the transform's world position and rotation only.
    void UpdateFromTransform(const Transform& transform);
    // Cookie flag, linear colour, spot terms and the vertex-light record.
    void UpdateDerivedValues();
    void ComputeVertexLightParams(VertexLightParams& out) const;

    // Made on first use; callers unshare the record first.
    CommandBufferEventLists& GetCommandBufferLists();
    // Runs the buffers attached at a light event; nothing without lists.
    void ExecuteCommandBuffers(int32_t event) const;

    Vector3f GetWorldPosition() const { return m_LocalToWorld.GetPosition(); }
    Vector3f GetForward() const { return m_LocalToWorld.GetAxisZ(); }

    int32_t m_OwnerInstanceID = 0;
    ColorRGBA m_Color;
    uint32_t m_CullingMask = ~0u;
    int32_t m_Type = kLightPoint;
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    float m_CotanHalfSpotAngle = 3.7320508f;
    float m_InvCosHalfSpotAngle = 1.0352762f;
    int32_t m_RenderMode = kLightRenderAuto;
    int32_t m_Lightmapping = kLightmappingRealtime;
    uint8_t m_HasCookie = 0;
    uint8_t m_DrawHalo = 0;
    uint8_t m_ActuallyLightmapped = 0;
    FlareReference m_Flare;
    PPtr<Texture> m_Cookie;
    ShadowSettings m_Shadows;
    VertexLightParams m_VertexLight;
    float m_FinalColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    Matrix4x4f m_LocalToWorld;
    Matrix4x4f m_WorldToLocal;
    // The light's command-buffer lists (kLightEventCount of them), null
    // while nothing was attached; a clone holds copies of every buffer.
    CommandBufferEventLists* m_CommandBuffers = nullptr;

protected:
    ~SharedLightData() override;
};

// The shadow-map resolution index of the light: its own, or the quality
// level's when it asks for that (-1).
int32_t EffectiveShadowResolution(const SharedLightData& data);
} // namespace Nuvra
