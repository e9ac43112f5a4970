/*
 * Finds what one camera can see and passes it on to lights, callbacks and scripts. CullScene
 * copies the parameters into the results, CullRendererLists turns each node list into ascending
 * visible indices, and AssembleVisibleLists turns those into visible nodes and callback lists.
 * Each step waits for its jobs before the next one reads its output. The chunk jobs share arrays
 * without locks because each writes only its own range. Culling planes must be set before planar
 * layer distances, and packed before a cull, since the frustum test reads the packed copy.
 */
#include "Runtime/Camera/SceneCulling.h"

#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Meshes/IntermediateRenderers.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvra
{
namespace
{
// The slot's default. Its CullLights has an empty body, so a cull through it leaves the results as
// they are.
LightCuller s_NoLightCuller;
// constinit makes this constant-initialised, so the slot can be used before dynamic initialisers
// in other translation units have run.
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

// Runs the three tests one after the other on a single range. FilterSceneNodes has to come first
// because it creates the list that the other two shrink. The list holds node indices of the whole
// array, not offsets into the chunk, so the later passes can look up nodes and bounds directly.
void CullListChunk(void* userData, unsigned chunk)
{
    ListCullJob& job = *static_cast<ListCullJob*>(userData);
    const int32_t first = static_cast<int32_t>(chunk) * job.m_ChunkSize;
    const int32_t end = std::min(first + job.m_ChunkSize, job.m_List->m_Count);
    // The list starts at the chunk's own offset, and a chunk cannot keep more nodes than it tests,
    // so its writes never reach the next chunk's range.
    IndexList list{job.m_Indices->data() + first, 0};
    FilterSceneNodes(*job.m_Params, job.m_List->m_Nodes, first, end, list);
    CullNodesAgainstPlanes(*job.m_Params, job.m_List->m_Bounds, list);
    CullNodesByLayerDistance(*job.m_Params, job.m_List->m_Nodes, job.m_List->m_Bounds, list);
    job.m_ChunkVisible[chunk] = list.m_Count;
}

// Needs the m_ChunkVisible count of each chunk, so it may run only after all chunks of the list
// have finished.
void CombineListChunks(void* userData)
{
    ListCullJob& job = *static_cast<ListCullJob*>(userData);
    int32_t starts[kMaxChunksPerList];
    for (int32_t chunk = 0; chunk < job.m_ChunkCount; ++chunk)
        starts[chunk] = chunk * job.m_ChunkSize;
    const int32_t total = CombineCullBlocks(job.m_Indices->data(), starts, job.m_ChunkVisible, job.m_ChunkCount);
    // Shrinks the array from one entry per node to the survivors, so its size becomes the visible
    // count that AssembleVisibleLists reads.
    job.m_Indices->resize_uninitialized(static_cast<size_t>(total));
}

// The same type number indexes m_RendererTypeLists and the global callback arrays, so the two
// counts must stay equal.
static_assert(kRendererTypeListCount == kRendererTypeCallbackCount);

// Visible-node assembly: chunk c fills visible nodes [m_First[c],
// m_First[c + 1]) from list m_List[c] and notes, from m_First[c] on in
// m_Collected, the positions of the renderers a later list wants (shifted
// left by one, bit 0 set when the node wants OnWillRenderObject); the
// combine step appends them in chunk order.
constexpr int kMaxVisibleChunks = kCullListCount * kMaxChunksPerList;
struct VisibleListJob
{
    const SceneCullingParameters* m_Params = nullptr;
    CullResults* m_Results = nullptr;
    bool m_AnyTypeCallbacks = false;
    bool m_TypeHasCallbacks[kRendererTypeListCount] = {};
    // Position among all visible nodes at which each list's first entry lands.
    int32_t m_ListBase[kCullListCount] = {};
    int32_t m_ChunkCount = 0;
    int32_t m_List[kMaxVisibleChunks] = {};
    int32_t m_First[kMaxVisibleChunks + 1] = {};
    int32_t m_CollectedCount[kMaxVisibleChunks] = {};
    dynamic_array<int32_t> m_Collected{kMemCulling};
};

// Compares the type as unsigned before indexing, so a type beyond the per-type lists answers false
// instead of reading past the flags.
bool TypeHasCallbacks(const VisibleListJob& job, const BaseRenderer& renderer)
{
    const uint32_t type = renderer.GetRendererType();
    return type < static_cast<uint32_t>(kRendererTypeListCount) && job.m_TypeHasCallbacks[type];
}

void AssembleVisibleChunk(void* userData, unsigned chunk)
{
    VisibleListJob& job = *static_cast<VisibleListJob*>(userData);
    const int32_t slot = job.m_List[chunk];
    const SceneNode* nodes = job.m_Params->m_Lists[slot].m_Nodes;
    // Positions count over all lists while the index array counts within one, so the base is taken
    // off here. For a list that starts at 300, position 305 reads its entry 5.
    const int32_t* indices = job.m_Results->m_VisibleIndices[slot].data() - job.m_ListBase[slot];
    VisibleNode* visible = job.m_Results->m_VisibleNodes.data();
    // A chunk notes at most one entry per node, so its node range serves as its note range too and
    // no chunk can overrun another.
    int32_t* collected = job.m_Collected.data() + job.m_First[chunk];
    int32_t count = 0;
    for (int32_t position = job.m_First[chunk]; position < job.m_First[chunk + 1]; ++position)
    {
        const SceneNode& node = nodes[indices[position]];
        visible[position].m_Renderer = node.m_Renderer;
        visible[position].m_LODFade = GetNodeLODFade(node, *job.m_Params);
        const bool wants = node.m_WantsWillRenderObject != 0;
        // The renderer object is read only when some type has callbacks; otherwise the node's own
        // flag decides and the extra memory access is saved. Position 7 is noted as 15 if the node
        // wants the message, or as 14 if only its type has callbacks.
        if (wants || (job.m_AnyTypeCallbacks && TypeHasCallbacks(job, *node.m_Renderer)))
            collected[count++] = (position << 1) | (wants ? 1 : 0);
    }
    job.m_CollectedCount[chunk] = count;
}

// Does the appending that the chunk jobs cannot do, since the result lists are shared. Walking the
// chunks in order keeps both kinds of list in visible-node order whichever chunk finished first.
// One renderer may enter both.
void CombineVisibleChunks(void* userData)
{
    VisibleListJob& job = *static_cast<VisibleListJob*>(userData);
    CullResults& results = *job.m_Results;
    for (int32_t chunk = 0; chunk < job.m_ChunkCount; ++chunk)
    {
        const int32_t* collected = job.m_Collected.data() + job.m_First[chunk];
        for (int32_t i = 0; i < job.m_CollectedCount[chunk]; ++i)
        {
            BaseRenderer* renderer = results.m_VisibleNodes[static_cast<size_t>(collected[i] >> 1)].m_Renderer;
            if ((collected[i] & 1) != 0)
                results.m_WillRenderObject.push_back(renderer);
            // Tested again because a note does not say whether the type had callbacks: bit 0 only
            // covers the message.
            if (job.m_AnyTypeCallbacks && TypeHasCallbacks(job, *renderer))
                results.m_RendererTypeLists[renderer->GetRendererType()].push_back(renderer);
        }
    }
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

// Replaces the plane count with the six frustum planes and repacks them. Code that changes
// m_CullingPlanes afterwards has to call PackCullingPlanes itself, or the jobs keep testing the
// old planes.
void SetCullingPlanesFromMatrix(SceneCullingParameters& params, const Matrix4x4f& worldToClip)
{
    ExtractFrustumPlanes(worldToClip, params.m_CullingPlanes);
    params.m_CullingPlaneCount = kFrustumPlaneCount;
    PackCullingPlanes(params);
}

void PackCullingPlanes(SceneCullingParameters& params)
{
    // Clamped so that a bad count cannot read beyond the plane array. The packed count is kept
    // apart from m_CullingPlaneCount, which stays as the caller set it.
    const int count = std::clamp(params.m_CullingPlaneCount, 0, kMaxCullingPlanes);
    params.m_PackedPlaneCount = PrepareOptimizedPlanes(params.m_CullingPlanes, count, params.m_PackedPlanes);
}

void SetLayerCullDistances(SceneCullingParameters& params, const float distances[kCullingLayerCount],
                           LayerCullMode mode, float farClip)
{
    params.m_LayerCullMode = mode;
    // Planar mode builds on the far plane's term, so the culling planes must already be set, and
    // must be set before this call again whenever the camera moves.
    const float farTerm = params.m_CullingPlanes[5].m_Distance;
    for (int layer = 0; layer < kCullingLayerCount; ++layer)
    {
        if (mode == kLayerCullPlanar)
        {
            const float distance = distances[layer] == 0.0f ? farClip : distances[layer];
            // Slides the far plane back to the camera, then out to the layer's distance. With a
            // far term of 1010, a farClip of 1000 and a layer distance of 50 the term is 60; a
            // layer distance of 0 gives back the far term, 1010.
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
    // The list keeps pointers, not copies, so the scene's arrays must stay in place until the
    // cull's jobs are done.
    params.m_Lists[kCullSceneRenderers] = {scene.GetBounds(), scene.GetNodes(),
                                           static_cast<int32_t>(scene.GetNodeCount())};
    SetIntermediateRendererList(params, kCullSceneIntermediate, scene.GetIntermediateRenderers());
}

void SetIntermediateRendererList(SceneCullingParameters& params, CullingListSlot slot,
                                 const IntermediateRenderers& renderers)
{
    params.m_Lists[slot] = {renderers.GetBounds(), renderers.GetNodes(), static_cast<int32_t>(renderers.GetCount())};
}

namespace
{
// The level-of-detail data of a node's group, null when the node names a
// manager slot or group this cull has no data for: such a node is treated
// as being in no group rather than read past the arrays.
const LODDataArray* FindNodeLODData(const SceneNode& node, const SceneCullingParameters& params)
{
    if (node.m_DetailLevelManagerIndex >= kLODManagerSlotCount)
        return nullptr;
    const LODDataArray& data = params.m_LODData[node.m_DetailLevelManagerIndex];
    if (data.m_Masks == nullptr || node.m_DetailLevelGroupIndex >= data.m_Count)
        return nullptr;
    return &data;
}
} // namespace

// Cheap tests that need no bounds. The layer picks one mask bit, so layer 5 tests 0x20, and the &
// 31 keeps the shift within 32 bits. Rejecting null renderers here is what lets the later steps
// use m_Renderer unchecked.
bool PassesCullingFilter(const SceneNode& node, const SceneCullingParameters& params)
{
    if (((1u << (node.m_Layer & 31u)) & params.m_CullingMask) == 0 || node.m_Renderer == nullptr ||
        node.m_PendingRemoval)
        return false;
    if (node.m_DetailLevelMask == 0)
        return true;
    const LODDataArray* data = FindNodeLODData(node, params);
    // One shared level is enough: a group showing levels 0b010 keeps a node with mask 0b110 and
    // drops one with 0b001. A node without group data passes and later gets a fade of 0.
    return data == nullptr || (data->m_Masks[node.m_DetailLevelGroupIndex] & node.m_DetailLevelMask) != 0;
}

// Takes the same two exits as PassesCullingFilter, so a node that passed for lack of group data
// does not index the mask and fade arrays here.
float GetNodeLODFade(const SceneNode& node, const SceneCullingParameters& params)
{
    if (node.m_DetailLevelMask == 0)
        return 0.0f;
    const LODDataArray* data = FindNodeLODData(node, params);
    return data != nullptr ? LODManager::ComputeLODFade(node.m_DetailLevelGroupIndex, node.m_DetailLevelMask,
                                                        data->m_Masks, data->m_Fades)
                           : 0.0f;
}

bool PassesLayerCullDistance(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& params)
{
    const float distance = params.m_LayerCullDistances[node.m_Layer & 31u];
    if (params.m_LayerCullMode == kLayerCullSpherical)
    {
        if (distance == 0.0f)
            return true;
        // Measures to the centre of the box and ignores its extents, so a large box is dropped
        // once its centre leaves the radius, even if part of it is nearer. Comparing squares
        // avoids a root: a radius of 50 is tested as 2500.
        const Vector3f d = bounds.m_Center - params.m_Position;
        return d.x * d.x + d.y * d.y + d.z * d.z <= distance * distance;
    }
    // Zero has no special meaning here, because SetLayerCullDistances has already turned it into
    // the far plane's own term. The distance is a plane term, not a length.
    if (params.m_LayerCullMode == kLayerCullPlanar)
        return !IsBoxOutsidePlane(bounds, params.m_CullingPlanes[5].m_Normal, distance);
    // A mode other than the two known ones sets no layer limit.
    return true;
}

// The node passes below write each index whatever its test answers and keep
// it by advancing the count: which nodes pass follows no pattern a branch
// predictor can learn, and a store that always happens costs less than the
// branches it would keep missing. The slot written is never past the one read.
void FilterSceneNodes(const SceneCullingParameters& params, const SceneNode* nodes, int32_t first, int32_t end,
                      IndexList& out)
{
    int32_t count = 0;
    for (int32_t i = first; i < end; ++i)
    {
        // Testing nodes 4 to 7 where 4 and 6 pass: 4 is kept, 5 is written to slot 1 and
        // overwritten by 6, and 7 is left in slot 2 beyond the count of 2. The output therefore
        // needs room for end - first entries, not just for the survivors.
        out.m_Indices[count] = i;
        count += PassesCullingFilter(nodes[i], params) ? 1 : 0;
    }
    out.m_Count = count;
}

// Compacts the list in place and keeps its order. The bounds are looked up by node index, so they
// must run parallel to the node array.
void CullNodesAgainstPlanes(const SceneCullingParameters& params, const AABB* bounds, IndexList& list)
{
    int32_t count = 0;
    for (int32_t i = 0; i < list.m_Count; ++i)
    {
        const int32_t index = list.m_Indices[i];
        list.m_Indices[count] = index;
        count += IntersectAABBPlaneBoundsOptimized(bounds[index], params.m_PackedPlanes, params.m_PackedPlaneCount)
                     ? 1
                     : 0;
    }
    list.m_Count = count;
}

// Same in-place compaction, here with the node needed as well, since its layer selects the
// distance.
void CullNodesByLayerDistance(const SceneCullingParameters& params, const SceneNode* nodes, const AABB* bounds,
                              IndexList& list)
{
    int32_t count = 0;
    for (int32_t i = 0; i < list.m_Count; ++i)
    {
        const int32_t index = list.m_Indices[i];
        list.m_Indices[count] = index;
        count += PassesLayerCullDistance(nodes[index], bounds[index], params) ? 1 : 0;
    }
    list.m_Count = count;
}

// Rounds up to whole chunks, then caps by workers and by the fixed array size. With 1000 nodes,
// chunks of 256 and 4 workers it answers 4; with 10000 nodes and 3 workers, 40 are wanted but the
// cap of 2 * 3 + 2 gives 8. Without workers, splitting gains nothing and one chunk does it all.
// chunkSize must be above 0.
int32_t CalculateCullChunkCount(int32_t count, int32_t chunkSize, int32_t workerCount)
{
    if (count <= 0)
        return 0;
    if (workerCount <= 0)
        return 1;
    const int32_t wanted = (count + chunkSize - 1) / chunkSize;
    return std::max(1, std::min({wanted, 2 * workerCount + 2, kMaxChunksPerList}));
}

int32_t ConfigureCullBlocks(int32_t count, int32_t nodesPerBlock, int32_t workerCount,
                            CullBlock blocks[kMaxChunksPerList])
{
    const int32_t blockCount = CalculateCullChunkCount(count, nodesPerBlock, workerCount);
    if (blockCount == 0)
        return 0;
    const int32_t size = (count + blockCount - 1) / blockCount;
    for (int32_t i = 0; i < blockCount; ++i)
    {
        // Rounding the size up can use up the nodes early, so the start is clamped and a trailing
        // block may be empty. Five nodes in 4 blocks have size 2 and give (0, 2), (2, 2), (4, 1)
        // and (5, 0).
        blocks[i].first = std::min(i * size, count);
        blocks[i].count = std::min(size, count - blocks[i].first);
    }
    return blockCount;
}

int32_t CombineCullBlocks(int32_t* indices, const int32_t* blockStarts, const int32_t* counts, int32_t blockCount)
{
    int32_t total = 0;
    for (int32_t block = 0; block < blockCount; ++block)
    {
        // With starts 0, 250, 500, 750 and counts 100, 50, 0, 20, block 1 moves to 100, block 3 to
        // 150, and the total is 170. The target never lies after the source, so going forward
        // overwrites no block still to be moved, but the two ranges may overlap, hence memmove.
        // Nothing moves while the blocks before kept everything.
        if (blockStarts[block] != total && counts[block] > 0)
            std::memmove(indices + total, indices + blockStarts[block], sizeof(int32_t) * size_t(counts[block]));
        total += counts[block];
    }
    return total;
}

int32_t CountNonEmptyRendererGroups(const SceneCullingParameters& params)
{
    int32_t count = 0;
    for (const RendererCullList& list : params.m_Lists)
        if (list.m_Count > 0 && list.m_Nodes != nullptr && list.m_Bounds != nullptr)
            ++count;
    return count;
}

// The jobs point into the local jobs array and the caller's parameters, so this function must not
// return before all fences are done.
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
        // Cleared before the empty test so that a list with no nodes does not keep the indices of
        // an earlier cull.
        indices.clear();
        if (list.m_Count <= 0)
            continue;
        ListCullJob& job = jobs[slot];
        job.m_Params = &params;
        job.m_List = &list;
        job.m_Indices = &indices;
        job.m_ChunkCount = CalculateCullChunkCount(list.m_Count, kCullChunkSize, workers);
        // Rounded up so that the chunks cover the whole list: 1000 nodes in 4 chunks make 250
        // each, 1001 make 251 with 248 left for the last.
        job.m_ChunkSize = (list.m_Count + job.m_ChunkCount - 1) / job.m_ChunkCount;
        // Full size before scheduling, because the chunks write through a raw pointer and the
        // array must not grow or move under them.
        indices.resize_uninitialized(static_cast<size_t>(list.m_Count));
        scheduled += job.m_ChunkCount;
        ScheduleJobForEach(fences[slot], &CullListChunk, &job, static_cast<unsigned>(job.m_ChunkCount),
                           &CombineListChunks);
    }
    for (JobFence& fence : fences)
        WaitForJobFence(fence);
    return scheduled;
}

// Reads results.m_VisibleIndices, so CullRendererLists must have filled them for the same
// parameters. The lists are cleared first, which leaves them empty when nothing is visible and the
// function returns early.
int32_t AssembleVisibleLists(const SceneCullingParameters& params, CullResults& results)
{
    results.m_VisibleNodes.clear();
    results.m_WillRenderObject.clear();
    for (dynamic_array<BaseRenderer*>& list : results.m_RendererTypeLists)
        list.clear();

    VisibleListJob job;
    job.m_Params = &params;
    job.m_Results = &results;
    const CallbackArray<void(BaseRenderer* const*, int, Camera*)>* typeCallbacks =
        GetGlobalCallbacks().m_RendererTypeCallbacks;
    for (int type = 0; type < kRendererTypeListCount; ++type)
    {
        // Looked up once before scheduling, so the jobs read plain flags and not the callback
        // arrays.
        job.m_TypeHasCallbacks[type] = typeCallbacks[type].GetCount() > 0;
        job.m_AnyTypeCallbacks = job.m_AnyTypeCallbacks || job.m_TypeHasCallbacks[type];
    }
    const int32_t workers = GetJobQueueThreadCount();
    int32_t total = 0;
    for (int slot = 0; slot < kCullListCount; ++slot)
    {
        const int32_t count = static_cast<int32_t>(results.m_VisibleIndices[slot].size());
        job.m_ListBase[slot] = total;
        const int32_t chunks = CalculateCullChunkCount(count, kVisibleListChunkSize, workers);
        // An empty list has no chunks; the test avoids dividing by zero.
        const int32_t chunkSize = chunks > 0 ? (count + chunks - 1) / chunks : 0;
        for (int32_t chunk = 0; chunk < chunks; ++chunk)
        {
            job.m_List[job.m_ChunkCount] = slot;
            job.m_First[job.m_ChunkCount] = total + std::min(chunk * chunkSize, count);
            ++job.m_ChunkCount;
        }
        total += count;
        // Closes the last chunk of this list. The next non-empty list writes the same value as its
        // own first position, so lists meet without a gap. Lists of 600 and 100 visible nodes,
        // with workers present, give the borders 0, 300, 600, 700.
        job.m_First[job.m_ChunkCount] = total;
    }
    if (job.m_ChunkCount == 0)
        return 0;
    results.m_VisibleNodes.resize(static_cast<size_t>(total));
    // Sized for the worst case in which each visible node is noted.
    job.m_Collected.resize_uninitialized(static_cast<size_t>(total));
    JobFence fence;
    ScheduleJobForEach(fence, &AssembleVisibleChunk, &job, static_cast<unsigned>(job.m_ChunkCount),
                       &CombineVisibleChunks);
    WaitForJobFence(fence);
    return job.m_ChunkCount;
}

void CullScene(const SceneCullingParameters& params, CullResults& results)
{
    results.m_Parameters = params;
    results.m_Culled = false;
    results.m_ScheduledJobCount = 0;
    // From here on the copy is used, so the jobs, the light culler and the callbacks all see the
    // parameters that the results carry.
    const SceneCullingParameters& stored = results.m_Parameters;

    results.m_ScheduledJobCount = CullRendererLists(stored, results.m_VisibleIndices);

    // 2. Visible nodes, lists one after the other, and the renderers that
    // want "OnWillRenderObject" or whose type has callbacks. Finished
    // before any script runs: a script may destroy a renderer the jobs
    // would still read.
    results.m_VisibleListJobCount = AssembleVisibleLists(stored, results);

    // Placed after the visible nodes are built and before the callbacks, so those who listen to
    // m_AfterCulling also find the lights.
    GetLightCuller().CullLights(stored, results);

    // 4. Whoever follows culling hears what this camera saw (the renderer
    // scene sends its became-visible events).
    // From here to the transform copy scripts run ("OnBecameVisible",
    // "OnWillRenderObject", the type callbacks) while the visible nodes hold
    // plain renderer pointers: immediate destruction is refused for that
    // span, as during contact dispatch; Destroy still works.
    const bool wasForbidden = IsImmediateDestroyForbidden();
    SetImmediateDestroyForbidden(true);
    GetGlobalCallbacks().m_AfterCulling.Invoke(results);
    RendererScene& scene = GetRendererScene();

    // 5. Scripts run with the scene locked: removals wait, the lists stay.
    scene.Lock();
    // The cast is unchecked, so only a node whose renderer really is a Renderer may set
    // m_WantsWillRenderObject.
    for (BaseRenderer* renderer : results.m_WillRenderObject)
        static_cast<Renderer*>(renderer)->SendMessageToGameObject(kOnWillRenderObject, MessageData());
    scene.Unlock();

    // 6. The per-renderer-type callbacks with this cull's renderers of their type.
    for (int type = 0; type < kRendererTypeListCount; ++type)
    {
        // Filled only for types that had callbacks when the visible nodes were assembled. A
        // callback that a script adds for another type during this cull is first called by a later
        // one.
        const dynamic_array<BaseRenderer*>& renderers = results.m_RendererTypeLists[type];
        if (!renderers.empty())
            GetGlobalCallbacks().m_RendererTypeCallbacks[type].Invoke(
                renderers.data(), static_cast<int>(renderers.size()), GetCameraRenderManager().GetCurrentCamera());
    }
    // Restores the earlier state instead of writing false, so a cull that runs while destruction
    // is already refused does not lift that outer ban.
    SetImmediateDestroyForbidden(wasForbidden);

    // 7. Transform data of the visible renderers, refreshed when dirty.
    for (VisibleNode& visible : results.m_VisibleNodes)
    {
        // Copied after the scripts, so a move made in OnWillRenderObject reaches the matrices and
        // bounds stored here. Visibility is not tested again: a renderer moved out of view stays
        // in the list.
        BaseRenderer& renderer = *visible.m_Renderer;
        AABB world;
        renderer.GetUpdatedBounds(world);
        visible.m_WorldMatrix = renderer.GetWorldMatrix();
        visible.m_WorldAABB = world;
        visible.m_LocalAABB = renderer.GetLocalAABB();
        visible.m_TransformType = static_cast<int32_t>(renderer.GetTransformType());
    }
    // Set last, so code called during the cull, such as an m_AfterCulling listener, still sees
    // false.
    results.m_Culled = true;
}
} // namespace Nuvra
