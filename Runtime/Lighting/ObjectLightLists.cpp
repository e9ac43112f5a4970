/*
 * Builds sorted lists of the active lights that reach each visible node. ScheduleObjectLightLists
 * fills one shared ListJobs block and splits the nodes into ranges; ListJob collects the pairs of
 * one range, with offsets counted from that range's own array. CombineJob then joins the arrays,
 * makes the offsets global and frees the block. BuildNodeLightList runs the same selection for a
 * single node without jobs. Both ways depend on the section order of the active lights, because
 * position in the list decides which overlap test a light gets.
 */
#include "Runtime/Lighting/ObjectLightLists.h"

#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Core/Jobs/BlockRange.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Math/Culling.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/VornishShader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace Nuvra
{
namespace
{
// The bake type of a baked-only light in the active-light records.
constexpr int32_t kActiveLightBaked = 2;
constexpr float kSmallestRange = 1e-8f;
// Lightmap indices from here on mean "no lightmap".
constexpr uint16_t kNoLightmapFirst = 0xFFFE;
constexpr int kPairsPerLightJob = 500;
constexpr int kReservedPairsPerNode = 5;

// bounds holds a centre in its first three floats and half extents in the last three. Boxes that
// only touch do not overlap: on one axis, centres 0 and 3 with extents 1 and 2 give 3 >= 3, which
// separates them.
bool AABBOverlapStrict(const AABB& a, const float bounds[6])
{
    const float centre[3] = {a.m_Center.x, a.m_Center.y, a.m_Center.z};
    const float extent[3] = {a.m_Extent.x, a.m_Extent.y, a.m_Extent.z};
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(centre[axis] - bounds[axis]) >= extent[axis] + bounds[3 + axis])
            return false;
    return true;
}

// The spot's clip matrix without the node's transform. It depends only on
// the light, so the list jobs make it once per light instead of once per
// light and node; the node's matrix is multiplied on last, as before.
Matrix4x4f SpotLightClip(const ActiveLight& light)
{
    const SharedLightData& data = GetActiveLightData(light);
    const float range = std::max(data.m_Range, kSmallestRange);
    Matrix4x4f projection;
    // The near plane scales with the range but stays at 0.0001 or more: a range of 10 or less gets
    // 0.0001, a range of 100 gets 0.001.
    projection.SetPerspective(data.m_SpotAngle, 1.0f, std::max(range * 0.00001f, 0.0001f), range);
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    return projection * flip * data.m_WorldToLocal;
}

// lightClip: the light's SpotLightClip, or null to make it here.
bool SpotTouchesNode(const ActiveLight& light, const Matrix4x4f* lightClip, const VisibleNode& node)
{
    if (!AABBOverlapStrict(node.m_WorldAABB, light.bounds))
        return false;
    // With the node's matrix multiplied in, the planes come out in the node's local space, so they
    // must be tested against the local box and not the world box.
    const Matrix4x4f clip = (lightClip != nullptr ? *lightClip : SpotLightClip(light)) * node.m_WorldMatrix;
    Plane planes[6];
    ExtractFrustumPlanes(clip, planes);
    return IntersectAABBPlaneBounds(node.m_LocalAABB, planes, 6);
}

// The world box rejects first. The second test places the local box by the node's matrix, which
// turns down a sphere that reaches only an empty corner of a rotated node's world box.
bool PointTouchesNode(const ActiveLight& light, const VisibleNode& node)
{
    const Sphere sphere(Vector3f(light.positionRange[0], light.positionRange[1], light.positionRange[2]),
                        light.positionRange[3]);
    return IntersectAABBSphere(node.m_WorldAABB, sphere) &&
           IntersectTransformedAABBSphere(node.m_LocalAABB, node.m_WorldMatrix, node.m_TransformType, sphere);
}

// State shared by the jobs of one schedule call. Job j reads m_Ranges[j] and fills m_JobPairs[j];
// m_Results and m_Out are borrowed, while the block itself belongs to CombineJob once scheduled.
struct ListJobs
{
    CullResults* m_Results = nullptr;
    PerObjectLightLists* m_Out = nullptr;
    int32_t m_RenderPath = 1;
    bool m_SceneHasProbes = false;
    BlockRange m_Ranges[kMaxBlockRangeJobCount];
    int m_JobCount = 0;
    dynamic_array<LightIndexImportance> m_JobPairs[kMaxBlockRangeJobCount];
    // Per active light: its SpotLightClip where it sits in a spot section.
    dynamic_array<Matrix4x4f> m_SpotClips{kMemCulling};
};

bool BuildNodeLightListWith(const VisibleNode& node, const ActiveLights& lights, int32_t renderPath,
                            bool sceneHasProbes, const Matrix4x4f* spotClips,
                            dynamic_array<LightIndexImportance>& pairs);

void ListJob(void* userData, unsigned job)
{
    ListJobs& jobs = *static_cast<ListJobs*>(userData);
    const BlockRange& range = jobs.m_Ranges[job];
    // The jobs' arrays sit side by side, several to a cache line: filled in
    // place, every append would pull the line away from the neighbouring
    // jobs' workers. The job fills its own copy and hands it back once.
    dynamic_array<LightIndexImportance> pairs = std::move(jobs.m_JobPairs[job]);
    pairs.reserve(size_t(range.m_RangeSize) * kReservedPairsPerNode);
    for (int i = range.m_StartIndex; i < range.m_StartIndex + range.m_RangeSize; ++i)
    {
        VisibleNode& node = jobs.m_Results->m_VisibleNodes[i];
        // Taken before the node appends anything. A node that adds no pairs, skipped ones
        // included, ends up with the same offset as its successor, which reads as an empty list.
        jobs.m_Out->m_Offsets[i] = static_cast<int32_t>(pairs.size());
        if (!NodeNeedsForwardLights(node, jobs.m_RenderPath))
        {
            node.m_LitByOffscreenLight = false;
            continue;
        }
        node.m_LitByOffscreenLight = BuildNodeLightListWith(node, jobs.m_Results->m_ActiveLights, jobs.m_RenderPath,
                                                            jobs.m_SceneHasProbes, jobs.m_SpotClips.data(), pairs);
    }
    jobs.m_JobPairs[job] = std::move(pairs);
}

// The list's sections are directional, on-screen spot, on-screen point,
// off-screen spot, off-screen point. The counts come from culling; each spot
// section is clamped to the list, so a count beyond it prepares nothing past
// its end.
void PrepareSpotClips(const ActiveLights& lights, dynamic_array<Matrix4x4f>& clips)
{
    const size_t count = lights.lights.size();
    // Entries outside the two spot sections stay uninitialised; only the spot tests read this
    // array, so nothing looks at them.
    clips.resize_uninitialized(count);
    const size_t onScreen = size_t(std::max(lights.directionalCount, 0));
    // With 1 directional light, 3 on-screen spots, 4 on-screen points and 2 off-screen spots, the
    // spot sections start at 1 and 8, so entries 1 to 3 and 8 to 9 are filled.
    const size_t offScreen = onScreen + size_t(std::max(lights.spotOnScreenCount, 0)) +
                             size_t(std::max(lights.pointOnScreenCount, 0));
    const std::pair<size_t, int32_t> sections[2] = {{onScreen, lights.spotOnScreenCount},
                                                     {offScreen, lights.spotOffScreenCount}};
    for (const auto& [first, spots] : sections)
        for (size_t i = first; i < std::min(count, first + size_t(std::max(spots, 0))); ++i)
            clips[i] = SpotLightClip(lights.lights[i]);
}

void CombineJob(void* userData)
{
    std::unique_ptr<ListJobs> jobs(static_cast<ListJobs*>(userData));
    PerObjectLightLists& out = *jobs->m_Out;
    size_t total = 0;
    for (int j = 0; j < jobs->m_JobCount; ++j)
        total += jobs->m_JobPairs[j].size();
    out.m_Pairs.clear();
    out.m_Pairs.reserve(total);
    for (int j = 0; j < jobs->m_JobCount; ++j)
    {
        const BlockRange& range = jobs->m_Ranges[j];
        // Must be read before this job's pairs are appended: if job 0 left 7 pairs, job 1's
        // offsets 0, 2 and 5 become 7, 9 and 12.
        const int32_t base = static_cast<int32_t>(out.m_Pairs.size());
        for (int i = range.m_StartIndex; i < range.m_StartIndex + range.m_RangeSize; ++i)
            out.m_Offsets[i] += base;
        for (const LightIndexImportance& pair : jobs->m_JobPairs[j])
            out.m_Pairs.push_back(pair);
    }
    // Closes the last node's list, whose end is read from the entry after its own.
    out.m_Offsets[out.m_Offsets.size() - 1] = static_cast<int32_t>(total);
}
} // namespace

float LightRenderModeBias(int32_t renderMode)
{
    switch (renderMode)
    {
    case 1:
        return 1000.0f;
    case 2:
        return -1000.0f;
    default:
        return 0.0f;
    }
}

// At the edge of the range the result is 1 / 26, about 0.038, and at half the range 1 / 7.25,
// about 0.138. Unlike LightAttenuationCurve it has no cutoff at the range.
float LightImportanceAttenuation(float squaredDistance, float range)
{
    const float r = std::max(range, kSmallestRange);
    return 1.0f / (25.0f / (r * r) * squaredDistance + 1.0f);
}

// Follows the same falloff up to x = 0.64, which is 80% of the range, then fades it linearly to 0
// at x = 1. For x = 0.82 the plain value 1 / 21.5 is halved to about 0.023.
float LightAttenuationCurve(float x)
{
    const float a = 1.0f / (25.0f * x + 1.0f);
    if (x < 0.64f)
        return a;
    if (x > 1.0f)
        return 0.0f;
    return a * (1.0f - (x - 0.64f) / 0.36f);
}

float LightImportance(const ActiveLight& light, const Vector3f& centre)
{
    float importance = light.importance;
    if (light.lightType == kLightDirectional)
    {
        // A directional light has no distance term; with shadows it counts sixteen times as much,
        // and without light data it is treated as unshadowed.
        if (light.lightData != nullptr && GetActiveLightData(light).m_Shadows.m_Type != kShadowsNone)
            importance *= 16.0f;
    }
    else
    {
        const Vector3f position(light.positionRange[0], light.positionRange[1], light.positionRange[2]);
        importance *= LightImportanceAttenuation(SqrMagnitude(position - centre), light.positionRange[3]);
    }
    // Added after the attenuation, so distance does not weaken it: a mode 1 light attenuated to
    // 0.01 scores 1000.01 and sorts ahead of a mode 0 light at 8.
    return importance + LightRenderModeBias(light.renderMode);
}

// In the deferred paths the first slot that qualifies decides for the whole node, and a node
// without any materials answers false.
bool NodeNeedsForwardLights(const VisibleNode& node, int32_t renderPath)
{
    if (renderPath < 2)
        return true;
    const BaseRenderer& renderer = *node.m_Renderer;
    for (int32_t slot = 0; slot < renderer.GetMaterialCount(); ++slot)
    {
        Material* material = renderer.GetMaterial(slot);
        if (material == nullptr)
            material = Material::GetDefaultMaterial();
        if (material == nullptr)
            continue;
        if (material->GetActualRenderQueue() > 2500)
            return true;
        Shader* shader = material->GetShader();
        const Vornish::ParsedShader* parsed = shader != nullptr ? shader->GetParsedShader() : nullptr;
        // Path 2 looks up group 3, higher paths group 4; a negative entry means the shader has no
        // subshader for that group.
        const int group = renderPath == 2 ? 3 : 4;
        if (parsed == nullptr || parsed->m_GroupSubShader[group] < 0)
            return true;
    }
    return false;
}

bool BuildNodeLightList(const VisibleNode& node, const ActiveLights& lights, int32_t renderPath,
                        bool sceneHasProbes, dynamic_array<LightIndexImportance>& pairs)
{
    return BuildNodeLightListWith(node, lights, renderPath, sceneHasProbes, nullptr, pairs);
}

namespace
{
bool BuildNodeLightListWith(const VisibleNode& node, const ActiveLights& lights, int32_t renderPath,
                            bool sceneHasProbes, const Matrix4x4f* spotClips,
                            dynamic_array<LightIndexImportance>& pairs)
{
    const BaseRenderer& renderer = *node.m_Renderer;
    const uint32_t layerBit = 1u << (renderer.GetLayer() & 31);
    const bool lightmapped = renderer.GetLightmapIndex() < kNoLightmapFirst;
    const bool probeLit = renderPath != 0 && renderer.GetLightProbeUsage() != 0 && sceneHasProbes &&
                          renderer.GetLightmapIndex() >= kNoLightmapFirst &&
                          renderer.GetRealtimeLightmapIndex() >= kNoLightmapFirst;
    // Such nodes skip baked-only lights, whose contribution the lightmap or the probes already
    // carry.
    const bool restricted = lightmapped || probeLit;
    const Vector3f centre = node.m_WorldAABB.m_Center;
    // pairs may already hold the entries of other nodes; the sort below starts here to leave them
    // in place.
    const size_t first = pairs.size();
    auto eligible = [&](const ActiveLight& light) {
        return (!restricted || light.bakeType != kActiveLightBaked) && (layerBit & light.cullingMask) != 0;
    };
    auto add = [&](uint32_t index) { pairs.push_back({index, LightImportance(lights.lights[index], centre)}); };

    // Runs on through the sections without a reset and moves past rejected lights too, so it stays
    // the position in the active-light list. The section counts must not add up to more than that
    // list holds.
    uint32_t index = 0;
    auto section = [&](int32_t count, bool spot) {
        for (int32_t k = 0; k < count; ++k, ++index)
        {
            const ActiveLight& light = lights.lights[index];
            if (!eligible(light))
                continue;
            if (spot ? SpotTouchesNode(light, spotClips != nullptr ? &spotClips[index] : nullptr, node)
                     : PointTouchesNode(light, node))
                add(index);
        }
    };
    for (int32_t k = 0; k < lights.directionalCount; ++k, ++index)
        if (eligible(lights.lights[index]))
            add(index);
    section(lights.spotOnScreenCount, true);
    section(lights.pointOnScreenCount, false);
    const size_t onScreenEnd = pairs.size();
    section(lights.spotOffScreenCount, true);
    section(lights.pointOffScreenCount, false);
    // Equal importances may come out in either order, as std::sort is not stable. The return value
    // below compares only sizes, so sorting does not affect it.
    std::sort(pairs.begin() + first, pairs.end(),
              [](const LightIndexImportance& a, const LightIndexImportance& b) {
                  return a.m_Importance > b.m_Importance;
              });
    return pairs.size() > onScreenEnd;
}
} // namespace

// The jobs keep pointers to results and out, so both must stay alive and in place until the fence
// completes.
JobFence ScheduleObjectLightLists(CullResults& results, int32_t renderPath, PerObjectLightLists& out)
{
    JobFence fence;
    const int32_t n = static_cast<int32_t>(results.m_VisibleNodes.size());
    const int32_t lightCount = static_cast<int32_t>(results.m_ActiveLights.lights.size());
    out.m_Pairs.clear();
    out.m_Offsets.clear();
    out.m_Offsets.resize(size_t(n) + 1);
    if (n == 0 || lightCount == 0)
        return fence;

    auto jobs = std::make_unique<ListJobs>();
    jobs->m_Results = &results;
    jobs->m_Out = &out;
    jobs->m_RenderPath = renderPath;
    const LightmapSettings* settings = GetLightmapSettings();
    jobs->m_SceneHasProbes = settings != nullptr && settings->HasLightProbePositions();
    // Made on the calling thread before a job starts; the list jobs then share it read-only.
    PrepareSpotClips(results.m_ActiveLights, jobs->m_SpotClips);
    const int64_t pairsTotal = int64_t(lightCount) * n;
    // Rounds up to chunks of 500 light and node pairs. 1000 nodes with 20 lights give 20000 pairs,
    // 40 chunks and 25 nodes per job. With 3 nodes and 2000 lights, 12 chunks would leave 0 nodes
    // per job, so the floor of 1 applies.
    const int64_t chunks = (pairsTotal + kPairsPerLightJob - 1) / kPairsPerLightJob;
    const int perJob = chunks == 0 ? 1 : std::max<int>(1, static_cast<int>(n / chunks));
    jobs->m_JobCount = ConfigureBlockRangesWithMinIndices(jobs->m_Ranges, n, perJob);
    ListJobs* raw = jobs.release();
    JobFence bodies;
    ScheduleJobForEach(bodies, ListJob, raw, static_cast<unsigned>(raw->m_JobCount), nullptr);
    // Depending on bodies keeps the combine job from reading or freeing arrays that list jobs are
    // still filling.
    ScheduleJob(fence, CombineJob, raw, bodies);
    return fence;
}
} // namespace Nuvra
