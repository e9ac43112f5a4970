#pragma once
// Reflection probes: boxes in the scene carrying a cubemap, and the
// process-wide manager that hands every renderer the two best probes around
// it with a blend factor (or the scene's default reflection twice). The
// manager keeps the probes' boxes and shading values in flat arrays,
// rebuilt once per frame, so choosing for a renderer touches no probe.
//
//   ReflectionProbeManager& probes = *GetReflectionProbeManager();
//   probes.AddProbe(probe);                 // the manager indexes it at the next rebuild
//   probes.Update();                        // once per frame
//   ReflectionProbeBlendData blend;
//   probes.ComputeRendererBlendData(renderer, worldBounds, probes.GetDefaultBlendData(), blend);
//   BindReflectionProbeBlendData(blend, sheet);
//
// Render settings make the manager when their class starts and destroy it
// when it cleans up. Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Lighting/DefaultReflectionTarget.h"

#include <cstdint>
#include <vector>

namespace Nuvra
{
class BaseRenderer;
class ShaderPropertySheet;
class Transform;

enum ReflectionProbeUsage : int32_t
{
    kReflectionProbesOff = 0,
    kReflectionProbesBlend = 1,
    kReflectionProbesBlendWithSkybox = 2,
    kReflectionProbesSimple = 3,
};

enum ReflectionProbeMode : int32_t
{
    kReflectionProbeBaked = 0,
    kReflectionProbeRealtime = 1,
    kReflectionProbeCustom = 2,
};

enum ReflectionProbeType : int32_t
{
    kReflectionProbeCube = 0,
    kReflectionProbeCard = 1,
};

struct ReflectionProbeBlendSlot
{
    Vector3f m_Center;
    Vector3f m_Extents;
    TextureID m_Texture = 0;
    Vector4f m_HDR{1.0f, 0.01f, 0.0f, 0.0f};
    Vector3f m_Position;
    float m_BoxProjection = 0.0f;
};

struct ReflectionProbeBlendData
{
    ReflectionProbeBlendSlot m_Probes[2];
    float m_Blend = 0.0f;
};

// A probe as the selection reads it. Nothing in the engine makes probes
// from content yet; code registers them directly.
struct ReflectionProbe
{
    // The game object whose transform places the probe (instance ID).
    int32_t m_GameObject = 0;
    int32_t m_Type = kReflectionProbeCube;
    int32_t m_Mode = kReflectionProbeBaked;
    int32_t m_Importance = 1;
    Vector3f m_BoxSize{10.0f, 10.0f, 10.0f};
    Vector3f m_BoxOffset;
    int32_t m_BakedTexture = 0;
    int32_t m_CustomTexture = 0;
    int32_t m_RealtimeTexture = 0;
    bool m_Rendered = false;
    float m_Intensity = 1.0f;
    bool m_BoxProjection = false;
    int32_t m_ArrayIndex = -1;

    Vector3f GetPosition() const;
    // The cubemap by mode (the black cube for a missing one; 0 and an
    // error for an unknown mode).
    TextureID GetTexture() const;
    Vector4f GetHDRDecode() const;
    AABB GetBounds() const;
};

class ReflectionProbeManager final : public DefaultReflectionTarget
{
public:
    void SetDefaultReflection(int32_t cubemapInstanceID, float intensity) override;
    void AddProbe(ReflectionProbe& probe);
    void RemoveProbe(ReflectionProbe& probe);
    // Once per frame: the arrays follow the probes.
    void Update() { RebuildArrays(); }
    void RebuildArrays();

    const ReflectionProbeBlendData& GetDefaultBlendData() const { return m_DefaultBlend; }
    void ComputeRendererBlendData(const BaseRenderer& renderer, const AABB& worldBounds,
                                  const ReflectionProbeBlendData& defaults, ReflectionProbeBlendData& out) const;
    // The registered box probe on the anchor's game object; else null, with
    // the anchor's world position written.
    const ReflectionProbe* FindAnchorProbe(const Transform& anchor, Vector3f& position) const;
    TextureID GetDefaultReflectionTexture() const;
    Vector4f GetDefaultReflectionHDRDecode() const;

private:
    struct Shading
    {
        TextureID m_Texture = 0;
        Vector4f m_HDR;
        Vector3f m_Position;
        float m_BoxProjection = 0.0f;
        int32_t m_Importance = 0;
    };

    int32_t m_DefaultReflection = 0;
    float m_DefaultIntensity = 1.0f;
    std::vector<ReflectionProbe*> m_Probes;
    dynamic_array<AABB> m_Bounds{kMemRenderer};
    dynamic_array<Shading> m_Shading{kMemRenderer};
    ReflectionProbeBlendData m_DefaultBlend;
};

// Null before render settings started or after they cleaned up.
ReflectionProbeManager* GetReflectionProbeManager();
// Makes the manager the default-reflection target of render settings.
void InstallReflectionProbeManager();

// The blend record as the shaders read it: "nuvra_SpecCube0" and 1 with
// their decode values, boxes and probe positions.
void BindReflectionProbeBlendData(const ReflectionProbeBlendData& data, ShaderPropertySheet& sheet);
} // namespace Nuvra
