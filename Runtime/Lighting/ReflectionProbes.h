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

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Utilities/Hash128.h"

#include <cstdint>
#include <vector>

namespace Nuvra
{
class BaseRenderer;
class Camera;
class RenderTexture;
class ShaderPropertySheet;
class Transform;
struct ReflectionProbeRenderRecord;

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
    // How far beyond its box the probe fades out where probes blend into
    // each other (the deferred reflections pass); 0 ends the box hard.
    float m_BlendDistance = 0.0f;
    int32_t m_ArrayIndex = -1;

    // How realtime probes render (ReflectionProbeUpdates.cpp).
    // 1: rendered every frame; other values wait for a request.
    int32_t m_RefreshMode = 0;
    // 0: all faces at once, 1: one face per frame, 2: no time slicing.
    int32_t m_TimeSlicing = 0;
    int32_t m_Resolution = 128;
    float m_NearClip = 0.3f;
    float m_FarClip = 1000.0f;
    float m_ShadowDistance = 100.0f;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    int32_t m_ClearFlags = 1;
    ColorRGBA m_BackgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    bool m_HDR = true;
    bool m_OcclusionCulling = true;
    // The render texture made for m_RealtimeTexture (owned by the manager
    // while the probe is registered).
    RenderTexture* m_RealtimeRenderTexture = nullptr;
    ReflectionProbeRenderRecord* m_RenderRecord = nullptr;
    bool m_Scheduled = false;
    bool m_Pending = false;
    int32_t m_FrameScheduled = -1;
    int32_t m_FrameRendered = -1;

    Vector3f GetPosition() const;
    // The cubemap by mode (the black cube for a missing one; 0 and an
    // error for an unknown mode).
    TextureID GetTexture() const;
    Vector4f GetHDRDecode() const;
    AABB GetBounds() const;
};

// Pooled targets a realtime probe renders into: the cube (or card) target
// and a second texture the mip convolution works through.
struct ReflectionProbeRenderRecord
{
    Hash128 m_Key;
    bool m_Free = true;
    RenderTexture* m_Target = nullptr;
    RenderTexture* m_Work = nullptr;
    bool m_OwnsTextures = true;
};

// One queued piece of a realtime probe's update.
struct ReflectionProbeUpdateStep
{
    enum Kind : int32_t
    {
        kRenderFaces = 0,
        kConvolveFirst = 1,
        kConvolveRestAndFinish = 2,
        kCompleteUpdate = 3,
    };
    ReflectionProbe* m_Probe = nullptr;
    int32_t m_FaceMask = 0x3F;
    int32_t m_Kind = kRenderFaces;
};

class ReflectionProbeManager final : public DefaultReflectionTarget
{
public:
    ReflectionProbeManager() = default;
    ~ReflectionProbeManager() override;
    ReflectionProbeManager(const ReflectionProbeManager&) = delete;
    ReflectionProbeManager& operator=(const ReflectionProbeManager&) = delete;
    // Takes other's state; what this manager held goes with other.
    ReflectionProbeManager& operator=(ReflectionProbeManager&& other) noexcept;

    void SetDefaultReflection(int32_t cubemapInstanceID, float intensity) override;
    void AddProbe(ReflectionProbe& probe);
    // Also drops the probe's queued steps and returns its render record.
    void RemoveProbe(ReflectionProbe& probe);
    // Once per frame, after the off-screen cameras: every-frame realtime
    // probes are scheduled, the arrays follow the probes, the queue runs.
    void Update();
    void RebuildArrays();

    // ---- realtime updates (ReflectionProbeUpdates.cpp) ----
    // Queues the probe's update; answers the frame it was scheduled in.
    int32_t ScheduleProbe(ReflectionProbe& probe, int32_t timeSlicing);
    // The immediate requests, then the oldest sliced step; nothing while
    // the quality level turns realtime probes off.
    void ProcessQueue();
    // The hidden camera probes render with, made on first call.
    Camera* GetProbeCamera();
    // Forgets every pooled record not in use; with the flag, destroys the
    // textures of those that own them.
    void ReleaseFreeRenderRecords(bool destroyTextures);
    size_t GetRenderRecordCount() const { return m_RenderRecords.size(); }
    const std::vector<ReflectionProbeUpdateStep>& GetImmediateRequests() const { return m_Immediate; }
    const std::vector<ReflectionProbeUpdateStep>& GetSlicedQueue() const { return m_Sliced; }
    bool GetRealtimeProbesEnabled() const { return m_RealtimeEnabled; }

    // The registered probes, in registration order.
    const std::vector<ReflectionProbe*>& GetProbes() const { return m_Probes; }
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

    bool IsRegistered(const ReflectionProbe& probe) const;
    void RunStep(const ReflectionProbeUpdateStep& step);
    void RenderFaces(ReflectionProbe& probe, int32_t faceMask);
    void Convolve(ReflectionProbe& probe, bool rest);
    void FinishProbe(ReflectionProbe& probe);
    ReflectionProbeRenderRecord& AcquireRenderRecord(ReflectionProbe& probe);
    void ReturnRenderRecord(ReflectionProbe& probe);
    void RefreshProbeEntry(const ReflectionProbe& probe);
    void ReleaseRealtimeTexture(ReflectionProbe& probe);
    void DestroyProbeCamera();

    int32_t m_DefaultReflection = 0;
    float m_DefaultIntensity = 1.0f;
    std::vector<ReflectionProbe*> m_Probes;
    dynamic_array<AABB> m_Bounds{kMemRenderer};
    dynamic_array<Shading> m_Shading{kMemRenderer};
    ReflectionProbeBlendData m_DefaultBlend;
    std::vector<ReflectionProbeUpdateStep> m_Immediate;
    std::vector<ReflectionProbeUpdateStep> m_Sliced;
    std::vector<ReflectionProbeRenderRecord*> m_RenderRecords;
    // Instance IDs of the probes' realtime cubes this manager made.
    std::vector<int32_t> m_RealtimeTextures;
    int32_t m_ProbeCamera = 0;
    bool m_RealtimeEnabled = false;
};

// Above 0 while a box probe renders its faces: the sky draws no sun colour.
int32_t GetReflectionProbeRenderingCount();

// The manager's frame work, called by the player loop after the off-screen
// cameras (a no-op before render settings made the manager).
void UpdateReflectionProbeManager();

// Null before render settings started or after they cleaned up.
ReflectionProbeManager* GetReflectionProbeManager();
// Makes the manager the default-reflection target of render settings.
void InstallReflectionProbeManager();

// The blend record as the shaders read it: "nuvra_SpecCube0" and 1 with
// their decode values, boxes and probe positions.
void BindReflectionProbeBlendData(const ReflectionProbeBlendData& data, ShaderPropertySheet& sheet);
} // namespace Nuvra
