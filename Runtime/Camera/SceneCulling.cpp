#include "Runtime/Camera/SceneCulling.h"

#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/MessageIdentifiers.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
LightCuller s_NoLightCuller;
constinit ServiceSlot<LightCuller> s_LightCuller(s_NoLightCuller);

// One list's cull: chunk c tests nodes [c * chunkSize, ...) and writes its
// survivors at the start of its own range of m_Indices; the combine step
// then moves the chunks together in chunk order.
struct ListCullJob
{
    const SceneCullingParameters* m_Params = nullptr;
    const RendererCullList* m_List = nullptr;
    dynamic_array<int32_t>* m_Indices = nullptr;
    int32_t m_ChunkSize = 0;
    int32_t m_ChunkCount = 0;
    int32_t m_ChunkVisible[kMaxChunksPerList] = {};
};

void CullListChunk(void* userData, unsigned chunk)
{
    ListCullJob& job = *static_cast<ListCullJob*>(userData);
    const int32_t first = static_cast<int32_t>(chunk) * job.m_ChunkSize;
    const int32_t end = std::min(first + job.m_ChunkSize, job.m_List->m_Count);
    IndexList list{job.m_Indices->data() + first, 0};
    FilterSceneNodes(*job.m_Params, job.m_List->m_Nodes, first, end, list);
    CullNodesAgainstPlanes(*job.m_Params, job.m_List->m_Bounds, list);
    CullNodesByLayerDistance(*job.m_Params, job.m_List->m_Nodes, job.m_List->m_Bounds, list);
    job.m_ChunkVisible[chunk] = list.m_Count;
}

void CombineListChunks(void* userData)
{
    ListCullJob& job = *static_cast<ListCullJob*>(userData);
    int32_t* indices = job.m_Indices->data();
    int32_t total = 0;
    for (int32_t chunk = 0; chunk < job.m_ChunkCount; ++chunk)
    {
        const int32_t* from = indices + chunk * job.m_ChunkSize;
        std::copy(from, from + job.m_ChunkVisible[chunk], indices + total);
        total += job.m_ChunkVisible[chunk];
    }
    job.m_Indices->resize_uninitialized(static_cast<size_t>(total));
}

bool IsBoxOutsidePlane(const AABB& box, const Vector3f& normal, float distance)
{
    return IsAABBOutsidePlane(box, Plane(normal, distance));
}
} // namespace

LightCuller& GetLightCuller()
{
    return s_LightCuller.Get();
}

LightCuller* SetLightCuller(LightCuller* culler)
{
    return s_LightCuller.Install(culler);
}

void SetCullingPlanesFromMatrix(SceneCullingParameters& params, const Matrix4x4f& worldToClip)
{
    ExtractFrustumPlanes(worldToClip, params.m_CullingPlanes);
    params.m_CullingPlaneCount = kFrustumPlaneCount;
    PackCullingPlanes(params);
}

void PackCullingPlanes(SceneCullingParameters& params)
{
    const int count = std::clamp(params.m_CullingPlaneCount, 0, kMaxCullingPlanes);
    params.m_PackedPlaneCount = PrepareOptimizedPlanes(params.m_CullingPlanes, count, params.m_PackedPlanes);
}

void SetLayerCullDistances(SceneCullingParameters& params, const float distances[kCullingLayerCount],
                           LayerCullMode mode, float farClip)
{
    params.m_LayerCullMode = mode;
    const float farTerm = params.m_CullingPlanes[5].m_Distance;
    for (int layer = 0; layer < kCullingLayerCount; ++layer)
    {
        if (mode == kLayerCullPlanar)
        {
            const float distance = distances[layer] == 0.0f ? farClip : distances[layer];
            params.m_LayerCullDistances[layer] = farTerm - farClip + distance;
        }
        else
        {
            params.m_LayerCullDistances[layer] = distances[layer];
        }
    }
}

void SetRendererSceneList(SceneCullingParameters& params, const RendererScene& scene)
{
    params.m_Lists[kCullSceneRenderers] = {scene.GetBounds(), scene.GetNodes(),
                                           static_cast<int32_t>(scene.GetNodeCount())};
}

bool PassesCullingFilter(const SceneNode& node, const SceneCullingParameters& params)
{
    // Level-of-detail groups are not built yet: every mask is 0 and passes.
    return ((1u << (node.m_Layer & 31u)) & params.m_CullingMask) != 0 && node.m_Renderer != nullptr &&
           !node.m_PendingRemoval;
}

bool PassesLayerCullDistance(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& params)
{
    const float distance = params.m_LayerCullDistances[node.m_Layer & 31u];
    if (params.m_LayerCullMode == kLayerCullSpherical)
    {
        if (distance == 0.0f)
            return true;
        const Vector3f d = bounds.m_Center - params.m_Position;
        return d.x * d.x + d.y * d.y + d.z * d.z <= distance * distance;
    }
    if (params.m_LayerCullMode == kLayerCullPlanar)
        return !IsBoxOutsidePlane(bounds, params.m_CullingPlanes[5].m_Normal, distance);
    return true;
}

void FilterSceneNodes(const SceneCullingParameters& params, const SceneNode* nodes, int32_t first, int32_t end,
                      IndexList& out)
{
    int32_t count = 0;
    for (int32_t i = first; i < end; ++i)
        if (PassesCullingFilter(nodes[i], params))
            out.m_Indices[count++] = i;
    out.m_Count = count;
}

void CullNodesAgainstPlanes(const SceneCullingParameters& params, const AABB* bounds, IndexList& list)
{
    int32_t count = 0;
    for (int32_t i = 0; i < list.m_Count; ++i)
    {
        const int32_t index = list.m_Indices[i];
        if (IntersectAABBPlaneBoundsOptimized(bounds[index], params.m_PackedPlanes, params.m_PackedPlaneCount))
            list.m_Indices[count++] = index;
    }
    list.m_Count = count;
}

void CullNodesByLayerDistance(const SceneCullingParameters& params, const SceneNode* nodes, const AABB* bounds,
                              IndexList& list)
{
    int32_t count = 0;
    for (int32_t i = 0; i < list.m_Count; ++i)
    {
        const int32_t index = list.m_Indices[i];
        if (PassesLayerCullDistance(nodes[index], bounds[index], params))
            list.m_Indices[count++] = index;
    }
    list.m_Count = count;
}

int32_t CalculateCullChunkCount(int32_t count, int32_t chunkSize, int32_t workerCount)
{
    if (count <= 0)
        return 0;
    if (workerCount <= 0)
        return 1;
    const int32_t wanted = (count + chunkSize - 1) / chunkSize;
    return std::max(1, std::min({wanted, 2 * workerCount + 2, kMaxChunksPerList}));
}

int32_t CullRendererLists(const SceneCullingParameters& params, dynamic_array<int32_t> visible[kCullListCount])
{
    const int32_t workers = GetJobQueueThreadCount();
    int32_t scheduled = 0;
    // One group of chunk jobs per non-empty list, all lists in parallel.
    ListCullJob jobs[kCullListCount];
    JobFence fences[kCullListCount];
    for (int slot = 0; slot < kCullListCount; ++slot)
    {
        const RendererCullList& list = params.m_Lists[slot];
        dynamic_array<int32_t>& indices = visible[slot];
        indices.clear();
        if (list.m_Count <= 0)
            continue;
        ListCullJob& job = jobs[slot];
        job.m_Params = &params;
        job.m_List = &list;
        job.m_Indices = &indices;
        job.m_ChunkCount = CalculateCullChunkCount(list.m_Count, kCullChunkSize, workers);
        job.m_ChunkSize = (list.m_Count + job.m_ChunkCount - 1) / job.m_ChunkCount;
        indices.resize_uninitialized(static_cast<size_t>(list.m_Count));
        scheduled += job.m_ChunkCount;
        ScheduleJobForEach(fences[slot], &CullListChunk, &job, static_cast<unsigned>(job.m_ChunkCount),
                           &CombineListChunks);
    }
    for (JobFence& fence : fences)
        WaitForJobFence(fence);
    return scheduled;
}

void CullScene(const SceneCullingParameters& params, CullResults& results)
{
    results.m_Parameters = params;
    results.m_Culled = false;
    results.m_ScheduledJobCount = 0;
    results.m_VisibleNodes.clear();
    results.m_WillRenderObject.clear();
    const SceneCullingParameters& stored = results.m_Parameters;

    results.m_ScheduledJobCount = CullRendererLists(stored, results.m_VisibleIndices);

    // 2. Visible nodes, lists one after the other, and the renderers that
    // want "OnWillRenderObject".
    size_t total = 0;
    for (const dynamic_array<int32_t>& indices : results.m_VisibleIndices)
        total += indices.size();
    results.m_VisibleNodes.resize(total);
    size_t base = 0;
    for (int slot = 0; slot < kCullListCount; ++slot)
    {
        const RendererCullList& list = stored.m_Lists[slot];
        for (int32_t index : results.m_VisibleIndices[slot])
        {
            const SceneNode& node = list.m_Nodes[index];
            results.m_VisibleNodes[base++].m_Renderer = node.m_Renderer;
            if (node.m_WantsWillRenderObject)
                results.m_WillRenderObject.push_back(node.m_Renderer);
        }
    }

    GetLightCuller().CullLights(stored, results);

    // 4. The scene hears what this camera saw (became-visible events).
    RendererScene& scene = GetRendererScene();
    if (stored.m_Lists[kCullSceneRenderers].m_Nodes == scene.GetNodes())
        scene.OnCulled(results.m_VisibleIndices[kCullSceneRenderers].data(),
                       results.m_VisibleIndices[kCullSceneRenderers].size());

    // 5. Scripts run with the scene locked: removals wait, the lists stay.
    scene.Lock();
    for (BaseRenderer* renderer : results.m_WillRenderObject)
        static_cast<Renderer*>(renderer)->SendMessageToGameObject(kOnWillRenderObject, MessageData());
    scene.Unlock();

    // 7. Transform data of the visible renderers, refreshed when dirty.
    for (VisibleNode& visible : results.m_VisibleNodes)
    {
        BaseRenderer& renderer = *visible.m_Renderer;
        AABB world;
        renderer.GetUpdatedBounds(world);
        visible.m_WorldMatrix = renderer.GetWorldMatrix();
        visible.m_WorldAABB = world;
        visible.m_LocalAABB = renderer.GetLocalAABB();
        visible.m_TransformType = static_cast<int32_t>(renderer.GetTransformType());
    }
    results.m_Culled = true;
}
} // namespace Nuvra
