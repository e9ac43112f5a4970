/*
 * Keeps the list of registered reflection probes and works out which two a renderer reflects and
 * in what proportion. RebuildArrays flattens the cube probes into two parallel arrays, bounds and
 * shading, and also prepares the default blend. ComputeRendererBlendData ranks the entries of
 * those arrays against a renderer's bounds and fills two slots, which BindReflectionProbeBlendData
 * hands to the shaders. AddProbe does not rebuild the arrays, so a new probe can be chosen only
 * after the next rebuild, for example the one in the manager's Update. The single current manager
 * lives in s_Manager.
 */
#include "Runtime/Lighting/ReflectionProbes.h"

#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderTargetClear.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
// Serves as the floor for overlap weights and volumes, and as the limit on a squared weight
// difference in the sort, where it means about 0.0032 in weight.
constexpr float kMinWeight = 0.00001f;

// Set by CreateManager and null outside a manager's lifetime, so users have to check it.
ReflectionProbeManager* s_Manager = nullptr;

const Texture* ResolveTexture(int32_t instanceID)
{
    return instanceID != 0 ? static_cast<const Texture*>(PPtr<Texture>::FromInstanceID(instanceID)) : nullptr;
}

// An ID of 0 and an ID that no longer finds a texture both end in the black cube, so a sampler has
// something bound.
TextureID TextureOrBlackCube(int32_t instanceID)
{
    if (const Texture* texture = ResolveTexture(instanceID))
        return texture->GetTextureID();
    return GetBlackCubeTextureID();
}

Vector4f DecodeOf(const Texture* texture, float intensity)
{
    if (texture == nullptr)
        return DecodeHDRIntensity(0, false, intensity);
    // The colour space stored with the texture matters only when the project renders in linear
    // space.
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    return DecodeHDRIntensity(texture->GetUsageMode(), linear && texture->GetStoredColorSpace() != 0, intensity);
}

// Both an unknown mode and a known mode without a texture return 0; the known flag tells them
// apart. A realtime probe returns 0 until FinishProbe has marked it rendered.
int32_t TextureInstanceOfMode(const ReflectionProbe& probe, bool& known)
{
    known = true;
    switch (probe.m_Mode)
    {
    case kReflectionProbeBaked:
        return probe.m_BakedTexture;
    case kReflectionProbeCustom:
        return probe.m_CustomTexture;
    case kReflectionProbeRealtime:
        return probe.m_Rendered ? probe.m_RealtimeTexture : 0;
    default:
        known = false;
        return 0;
    }
}

float Axis(const Vector3f& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

float Volume(const AABB& box)
{
    // Extents are half sizes, so the factor is 2 * 2 * 2: extents of 1, 2 and 3 give 48, the same
    // as 2 * 4 * 6.
    return 8.0f * box.m_Extent.x * box.m_Extent.y * box.m_Extent.z;
}

// The overlap's volume; negative when the boxes do not meet.
float OverlapVolume(const AABB& a, const AABB& b)
{
    float volume = 1.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float low = std::max(Axis(a.GetMin(), axis), Axis(b.GetMin(), axis));
        const float high = std::min(Axis(a.GetMax(), axis), Axis(b.GetMax(), axis));
        // Boxes that merely touch have high equal to low and give 0, not a negative value, so they
        // still count as meeting. On one axis, 0 to 4 against 3 to 6 contributes 1.
        if (high < low)
            return -1.0f;
        volume *= high - low;
    }
    return volume;
}

// Shared faces count as inside, so two identical boxes are inside each other.
bool Inside(const AABB& inner, const AABB& outer)
{
    for (int axis = 0; axis < 3; ++axis)
        if (Axis(inner.GetMin(), axis) < Axis(outer.GetMin(), axis) || Axis(inner.GetMax(), axis) > Axis(outer.GetMax(), axis))
            return false;
    return true;
}

// Goes through the corners, since centres and extents cannot be merged directly: -1 to 1 and 0 to
// 5 on an axis give low -1 and high 5, so centre 2 and extent 3.
AABB Union(const AABB& a, const AABB& b)
{
    const Vector3f amin = a.GetMin(), bmin = b.GetMin(), amax = a.GetMax(), bmax = b.GetMax();
    const Vector3f low(std::min(amin.x, bmin.x), std::min(amin.y, bmin.y), std::min(amin.z, bmin.z));
    const Vector3f high(std::max(amax.x, bmax.x), std::max(amax.y, bmax.y), std::max(amax.z, bmax.z));
    return AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

float SquaredDistance(const Vector3f& a, const Vector3f& b)
{
    const Vector3f d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// One probe in the running for a renderer. The index refers to m_Bounds and m_Shading, not to
// m_Probes, and the weight is an overlap volume, so it can exceed 1.
struct Candidate
{
    int32_t m_Index;
    float m_Weight;
    int32_t m_Importance;
};

// A new active scene keeps none of the old one's idle probe targets.
void ReleaseProbeTargetsOnSceneChange(RuntimeScene*, RuntimeScene*)
{
    // Records held by a probe in the middle of an update are not free and survive the change.
    if (s_Manager != nullptr)
        s_Manager->ReleaseFreeRenderRecords(true);
}

DefaultReflectionTarget* CreateManager()
{
    s_Manager = new ReflectionProbeManager();
    // Fills the default blend even though no probe is registered yet.
    s_Manager->RebuildArrays();
    GetGlobalCallbacks().m_ActiveSceneChanged.Register(&ReleaseProbeTargetsOnSceneChange);
    return s_Manager;
}

void DestroyManager(DefaultReflectionTarget* target)
{
    // Global state is undone only for the current manager, so deleting another one leaves it in
    // place. The callback goes before the delete because it reaches the manager through s_Manager.
    if (target == s_Manager)
    {
        GetGlobalCallbacks().m_ActiveSceneChanged.Unregister(&ReleaseProbeTargetsOnSceneChange);
        s_Manager = nullptr;
    }
    delete target;
}
} // namespace

// Falls back to the origin when the game object or its transform cannot be found.
Vector3f ReflectionProbe::GetPosition() const
{
    const GameObject* object = PPtr<GameObject>::FromInstanceID(m_GameObject);
    return object != nullptr && object->QueryTransform() != nullptr ? object->GetTransform().GetPosition()
                                                                     : Vector3f();
}

TextureID ReflectionProbe::GetTexture() const
{
    bool known = false;
    const int32_t instance = TextureInstanceOfMode(*this, known);
    // A mode outside the three known ones is reported and gives texture 0, whereas a known mode
    // without a texture gives the black cube.
    if (!known)
    {
        ErrorString(FormatString("Unknown probe mode: %d", m_Mode).c_str());
        return 0;
    }
    return TextureOrBlackCube(instance);
}

Vector4f ReflectionProbe::GetHDRDecode() const
{
    bool known = false;
    const int32_t instance = TextureInstanceOfMode(*this, known);
    // An unknown mode is treated as having no texture, and no error is raised here.
    return DecodeOf(known ? ResolveTexture(instance) : nullptr, m_Intensity);
}

AABB ReflectionProbe::GetBounds() const
{
    // A negative size would put the box's minimum above its maximum and break the overlap tests. A
    // size of -4, 2, 6 gives extents 2, 1, 3. The offset is added in world axes, without the
    // object's rotation or scale.
    const Vector3f size(std::fabs(m_BoxSize.x), std::fabs(m_BoxSize.y), std::fabs(m_BoxSize.z));
    return AABB(GetPosition() + m_BoxOffset, size * 0.5f);
}

void ReflectionProbeManager::SetDefaultReflection(int32_t cubemapInstanceID, float intensity)
{
    m_DefaultReflection = cubemapInstanceID;
    m_DefaultIntensity = intensity;
    // The default texture and decode are cached in m_DefaultBlend, so the change takes effect
    // through a rebuild.
    RebuildArrays();
}

// Stores the address without taking ownership, so the probe must stay alive and in place until
// RemoveProbe. Adding it twice has no effect.
void ReflectionProbeManager::AddProbe(ReflectionProbe& probe)
{
    if (std::find(m_Probes.begin(), m_Probes.end(), &probe) != m_Probes.end())
        return;
    // What a probe brings from another manager is not this one's: its record
    // and queued state start empty, and a realtime texture is kept only while
    // it still exists.
    probe.m_RenderRecord = nullptr;
    probe.m_Scheduled = false;
    probe.m_Pending = false;
    // The pointer is compared with what its ID resolves to now and is dropped on a mismatch, so a
    // texture that has been destroyed is not used again.
    if (probe.m_RealtimeRenderTexture != nullptr &&
        ResolveInstanceId(probe.m_RealtimeTexture) != static_cast<Object*>(probe.m_RealtimeRenderTexture))
        probe.m_RealtimeRenderTexture = nullptr;
    m_Probes.push_back(&probe);
}

void ReflectionProbeManager::RemoveProbe(ReflectionProbe& probe)
{
    m_Probes.erase(std::remove(m_Probes.begin(), m_Probes.end(), &probe), m_Probes.end());
    probe.m_ArrayIndex = -1;
    // Steps still queued for it would render through a dangling probe.
    auto ofProbe = [&](const ReflectionProbeUpdateStep& step) { return step.m_Probe == &probe; };
    m_Immediate.erase(std::remove_if(m_Immediate.begin(), m_Immediate.end(), ofProbe), m_Immediate.end());
    m_Sliced.erase(std::remove_if(m_Sliced.begin(), m_Sliced.end(), ofProbe), m_Sliced.end());
    probe.m_Scheduled = false;
    probe.m_Pending = false;
    // The record goes back to the pool for reuse, while the probe's own texture is destroyed.
    ReturnRenderRecord(probe);
    ReleaseRealtimeTexture(probe);
    // Later entries move down by one, so stored indices would be off without a rebuild, and the
    // shading entry would still name the destroyed texture.
    RebuildArrays();
}

TextureID ReflectionProbeManager::GetDefaultReflectionTexture() const
{
    return TextureOrBlackCube(m_DefaultReflection);
}

Vector4f ReflectionProbeManager::GetDefaultReflectionHDRDecode() const
{
    return DecodeOf(ResolveTexture(m_DefaultReflection), m_DefaultIntensity);
}

// Entry n of m_Bounds and entry n of m_Shading describe the same probe, and its m_ArrayIndex is n.
// Indices taken before a rebuild must not be used after it.
void ReflectionProbeManager::RebuildArrays()
{
    m_Bounds.clear();
    m_Shading.clear();
    m_Bounds.reserve(m_Probes.size());
    m_Shading.reserve(m_Probes.size());

    ReflectionProbeBlendSlot slot;
    const float infinity = std::numeric_limits<float>::infinity();
    // The default reflection has no limits, so its box is infinite on all axes.
    slot.m_Extents = Vector3f(infinity, infinity, infinity);
    slot.m_Texture = GetDefaultReflectionTexture();
    slot.m_HDR = GetDefaultReflectionHDRDecode();
    m_DefaultBlend.m_Probes[0] = slot;
    // Both slots hold the default, so whichever slot no probe fills still has a usable reflection.
    m_DefaultBlend.m_Probes[1] = slot;
    m_DefaultBlend.m_Blend = 0.0f;

    for (ReflectionProbe* probe : m_Probes)
    {
        if (probe->m_Type != kReflectionProbeCube)
        {
            // Card probes take no part in choosing reflections.
            probe->m_ArrayIndex = -1;
            continue;
        }
        // Counts cube probes only: for a cube, a card and a cube the indices are 0, -1 and 1.
        probe->m_ArrayIndex = static_cast<int32_t>(m_Bounds.size());
        m_Bounds.push_back(probe->GetBounds());
        Shading shading;
        shading.m_Texture = probe->GetTexture();
        shading.m_HDR = probe->GetHDRDecode();
        shading.m_Position = probe->GetPosition();
        shading.m_BoxProjection = probe->m_BoxProjection ? 1.0f : 0.0f;
        shading.m_Importance = probe->m_Importance;
        m_Shading.push_back(shading);
    }
}

// Looks for a cube probe on the anchor's own game object and takes the first match. The position
// is written only when there is none, so callers may use it just in that case.
const ReflectionProbe* ReflectionProbeManager::FindAnchorProbe(const Transform& anchor, Vector3f& position) const
{
    const int32_t object = anchor.GetGameObject().GetInstanceID();
    for (const ReflectionProbe* probe : m_Probes)
        if (probe->m_GameObject == object && probe->m_Type == kReflectionProbeCube && probe->m_ArrayIndex >= 0)
            return probe;
    position = anchor.GetPosition();
    return nullptr;
}

void ReflectionProbeManager::ComputeRendererBlendData(const BaseRenderer& renderer, const AABB& worldBounds,
                                                      const ReflectionProbeBlendData& defaults,
                                                      ReflectionProbeBlendData& out) const
{
    // Starting from the defaults means that the early returns, and a slot without a probe, leave
    // valid data.
    out = defaults;
    int32_t usage = renderer.GetReflectionProbeUsage();
    if (usage == kReflectionProbesOff)
        return;
    AABB bounds = worldBounds;
    const ReflectionProbe* forced = nullptr;
    if (const Transform* anchor = renderer.GetProbeAnchor())
    {
        Vector3f position;
        forced = FindAnchorProbe(*anchor, position);
        // An anchor without a probe moves the renderer's box to the anchor but keeps its size, so
        // overlap is measured there.
        if (forced == nullptr)
            bounds.m_Center = position;
    }
    if (m_Bounds.empty())
        return;

    dynamic_array<Candidate> candidates(kMemTempAlloc);
    if (forced != nullptr)
    {
        // An anchored probe wins without an overlap test. Switching to simple usage gives it the
        // full blend further down.
        candidates.push_back(Candidate{forced->m_ArrayIndex, 1.0f, m_Shading[forced->m_ArrayIndex].m_Importance});
        usage = kReflectionProbesSimple;
    }
    else
    {
        candidates.reserve(m_Bounds.size());
        for (size_t i = 0; i < m_Bounds.size(); ++i)
        {
            const float overlap = OverlapVolume(m_Bounds[i], bounds);
            // The floor gives a flat renderer, whose overlap volume is 0, a small positive weight,
            // so it can still choose a probe and the divisions below stay defined.
            if (overlap >= 0.0f)
                candidates.push_back(
                    Candidate{static_cast<int32_t>(i), std::max(overlap, kMinWeight), m_Shading[i].m_Importance});
        }
    }
    if (candidates.empty())
        return;

    const Vector3f centre = bounds.m_Center;
    // Importance decides first, then overlap, then the nearer centre. Weights of 2.0 and 2.1
    // differ by 0.01 when squared, so the larger wins; 2.000 and 2.002 give 0.000004, below the
    // limit, so distance decides. Full ties keep registration order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](const Candidate& a, const Candidate& b)
                     {
                         if (a.m_Importance != b.m_Importance)
                             return a.m_Importance > b.m_Importance;
                         const float d = a.m_Weight - b.m_Weight;
                         if (d * d > kMinWeight)
                             return a.m_Weight > b.m_Weight;
                         return SquaredDistance(m_Bounds[a.m_Index].m_Center, centre) <
                                SquaredDistance(m_Bounds[b.m_Index].m_Center, centre);
                     });

    // Two slots exist, so candidates past the second are dropped, though both slots are filled
    // even for simple usage.
    const size_t filled = std::min<size_t>(candidates.size(), 2);
    for (size_t s = 0; s < filled; ++s)
    {
        const AABB& box = m_Bounds[candidates[s].m_Index];
        const Shading& shading = m_Shading[candidates[s].m_Index];
        ReflectionProbeBlendSlot& slot = out.m_Probes[s];
        slot.m_Center = box.m_Center;
        slot.m_Extents = box.m_Extent;
        slot.m_Texture = shading.m_Texture;
        slot.m_HDR = shading.m_HDR;
        slot.m_Position = shading.m_Position;
        slot.m_BoxProjection = shading.m_BoxProjection;
    }

    // The same floor as for the weights: a flat renderer touching one box gets 0.00001 / 0.00001 =
    // 1 instead of a division by zero.
    const float volume = std::max(Volume(bounds), kMinWeight);
    const float w0 = candidates[0].m_Weight;
    // The blend is the share of slot 0, with the rest going to slot 1. Simple usage gives the
    // first probe everything. A lone candidate does the same, unless usage blends with the skybox:
    // then it gets its covered share and the default in slot 1 takes the remainder.
    if (usage == kReflectionProbesSimple)
        out.m_Blend = 1.0f;
    else if (candidates.size() > 1)
    {
        const float w1 = candidates[1].m_Weight;
        const AABB& first = m_Bounds[candidates[0].m_Index];
        const AABB& second = m_Bounds[candidates[1].m_Index];
        // A more important first probe, or one nested in the second, counts by the part of the
        // renderer it covers: 2 of a volume of 8 gives 0.25. Boxes that merely cross are split by
        // weight, so 3 and 1 give 0.75. If the second is nested in the first, it takes its covered
        // share and the first keeps the rest: 1 - 2 / 8 = 0.75.
        if (candidates[1].m_Importance < candidates[0].m_Importance)
            out.m_Blend = w0 / volume;
        else if (Inside(first, second))
            out.m_Blend = w0 / volume;
        else if (!Inside(second, first))
            out.m_Blend = w0 / (w0 + w1);
        else
            out.m_Blend = 1.0f - w1 / volume;
    }
    else if (usage == kReflectionProbesBlendWithSkybox)
        out.m_Blend = std::clamp(w0 / volume, 0.0f, 1.0f);
    else
        out.m_Blend = 1.0f;

    // Box-projected lookups need the renderer inside the box they project on.
    for (size_t s = 0; s < filled; ++s)
    {
        ReflectionProbeBlendSlot& slot = out.m_Probes[s];
        if (slot.m_BoxProjection == 1.0f)
        {
            // Only the slot's copy grows; m_Bounds keeps the probe's real box for other renderers.
            // A box from 0 to 4 and a renderer from 3 to 6 on an axis give 0 to 6.
            const AABB grown = Union(AABB(slot.m_Center, slot.m_Extents), bounds);
            slot.m_Center = grown.m_Center;
            slot.m_Extents = grown.m_Extent;
        }
    }
}

ReflectionProbeManager* GetReflectionProbeManager()
{
    return s_Manager;
}

void InstallReflectionProbeManager()
{
    SetDefaultReflectionTargetFactory(&CreateManager, &DestroyManager);
    // The hook may run before a manager exists or after it is gone, since
    // UpdateReflectionProbeManager checks for null.
    SetAfterOffscreenCamerasHook(&UpdateReflectionProbeManager);
}

// Writes the same values to the property sheet and, when there is a device, to its built-in
// parameters. A change to the layout of one has to be made in the other too.
void BindReflectionProbeBlendData(const ReflectionProbeBlendData& data, ShaderPropertySheet& sheet)
{
    // The column order is fixed: the texture comes first, then four vectors in the order of the
    // vectors array below, which is matched by v + 1.
    static const char* const kNames[2][5] = {
        {"nuvra_SpecCube0", "nuvra_SpecCube0_HDR", "nuvra_SpecCube0_BoxMin", "nuvra_SpecCube0_BoxMax",
         "nuvra_SpecCube0_ProbePosition"},
        {"nuvra_SpecCube1", "nuvra_SpecCube1_HDR", "nuvra_SpecCube1_BoxMin", "nuvra_SpecCube1_BoxMax",
         "nuvra_SpecCube1_ProbePosition"}};
    for (int s = 0; s < 2; ++s)
    {
        const ReflectionProbeBlendSlot& slot = data.m_Probes[s];
        const Vector3f low = slot.m_Center - slot.m_Extents;
        const Vector3f high = slot.m_Center + slot.m_Extents;
        sheet.SetTextureIdAndDimension(GetShaderPropertyId(kNames[s][0]), slot.m_Texture, kTexDimCube);
        sheet.SetVector(GetShaderPropertyId(kNames[s][1]), slot.m_HDR, 0);
        // The blend factor travels in the w of slot 0's box minimum; slot 1 carries 1 there.
        sheet.SetVector(GetShaderPropertyId(kNames[s][2]), Vector4f(low.x, low.y, low.z, s == 0 ? data.m_Blend : 1.0f),
                        0);
        sheet.SetVector(GetShaderPropertyId(kNames[s][3]), Vector4f(high.x, high.y, high.z, 1.0f), 0);
        // The w of the position holds the box projection switch, 1 for on and 0 for off.
        sheet.SetVector(GetShaderPropertyId(kNames[s][4]),
                        Vector4f(slot.m_Position.x, slot.m_Position.y, slot.m_Position.z, slot.m_BoxProjection), 0);
    }
    // The names are built-in shader values, which shaders read before any
    // sheet: the device's copies carry the same values.
    if (!HasGfxDevice())
        return;
    BuiltinShaderParamValues& builtins = GetGfxDevice().GetBuiltinParamValues();
    for (int s = 0; s < 2; ++s)
    {
        const ReflectionProbeBlendSlot& slot = data.m_Probes[s];
        const Vector3f low = slot.m_Center - slot.m_Extents;
        const Vector3f high = slot.m_Center + slot.m_Extents;
        // A negative index means the name is not a built-in value, and the entry is skipped.
        if (const int index = FindBuiltinTexture(kNames[s][0]); index >= 0)
        {
            builtins.m_Textures[index].m_TextureID = slot.m_Texture;
            builtins.m_Textures[index].m_Dimension = kTexDimCube;
        }
        const Vector4f vectors[4] = {slot.m_HDR, Vector4f(low.x, low.y, low.z, s == 0 ? data.m_Blend : 1.0f),
                                     Vector4f(high.x, high.y, high.z, 1.0f),
                                     Vector4f(slot.m_Position.x, slot.m_Position.y, slot.m_Position.z,
                                              slot.m_BoxProjection)};
        for (int v = 0; v < 4; ++v)
            if (const int index = FindBuiltinVector(kNames[s][v + 1]); index >= 0)
                builtins.m_Vectors[index] = vectors[v];
    }
}
} // namespace Nuvra
