#pragma once
// Scene culling: which renderers of the renderer scene a camera can see.
// The camera fills SceneCullingParameters (planes, masks, layer distances,
// the renderer lists) and CullScene runs the per-renderer tests as jobs,
// chunk by chunk, writing the visible indices of each list in ascending
// node order and one VisibleNode per visible renderer into CullResults.
//
//   SceneCullingParameters params;
//   SetCullingPlanesFromMatrix(params, projection * view);
//   params.m_CullingMask = ~0u;
//   SetRendererSceneList(params, GetRendererScene());
//   CullResults results;
//   CullScene(params, results);          // results.m_VisibleNodes, results.m_VisibleIndices[1]
//
// The parameters are read-only while the jobs run; chunk jobs write only
// their own index ranges. Messages and callbacks ("OnWillRenderObject", the
// scene's became-visible pass, the per-renderer-type callbacks of the global
// callback record) run on the main thread, the scripts with the scene locked.

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/LODData.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Culling.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
class BaseRenderer;
class IntermediateRenderers;
class RendererScene;
struct SceneNode;

constexpr int kMaxCullingPlanes = 10;
constexpr int kCullingLayerCount = 32;
// Renderer list slots: static occluders and module renderers stay empty here.
enum CullingListSlot : int
{
    kCullStaticOccluders = 0,
    kCullSceneRenderers = 1,
    kCullSceneIntermediate = 2,
    kCullCameraIntermediate = 3,
    kCullModuleRenderers = 4,
    kCullListCount = 5,
};
enum LayerCullMode : int32_t
{
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2,
};
// Nodes per culling chunk and per visible-list chunk, and the job cap per list.
constexpr int kCullChunkSize = 256;
constexpr int kVisibleListChunkSize = 500;
constexpr int kMaxChunksPerList = 16;
// Renderer type indices that have per-type lists (and callback arrays).
constexpr int kRendererTypeListCount = 11;

struct RendererCullList
{
    const AABB* m_Bounds = nullptr;
    const SceneNode* m_Nodes = nullptr;
    int32_t m_Count = 0;
};

// What light culling needs of the camera besides its planes and mask. The
// shadow distance and sphere stay 0 until the camera's shadow set-up fills
// them (no light's shadows reach the view meanwhile).
struct CameraLightCullParams
{
    Matrix4x4f m_WorldToClip;
    Vector3f m_EyePosition;
    Vector3f m_ViewDirection{0.0f, 0.0f, 1.0f};
    float m_NearClip = 0.0f;
    float m_FarClip = 0.0f;
    float m_ShadowDistance = 0.0f;
    Vector3f m_ShadowSphereCenter;
    float m_ShadowSphereRadius = 0.0f;
    bool m_HasShadowSphere = false;
};

struct SceneCullingParameters
{
    Plane m_CullingPlanes[kMaxCullingPlanes];
    int32_t m_CullingPlaneCount = 0;
    PlaneGroup m_PackedPlanes[GetPlaneGroupCount(kMaxCullingPlanes)];
    int32_t m_PackedPlaneCount = 0;
    uint32_t m_CullingMask = ~0u;
    float m_LayerCullDistances[kCullingLayerCount] = {};
    int32_t m_LayerCullMode = kLayerCullSpherical;
    Vector3f m_Position;
    RendererCullList m_Lists[kCullListCount];
    // Per level-of-detail manager slot, the levels each group shows this
    // camera and its fade (no groups until the camera evaluates them).
    LODDataArray m_LODData[kLODManagerSlotCount];
    bool m_Forward = true;
    bool m_ComputeLights = false;
    int32_t m_RenderPath = 1;
    CameraLightCullParams m_LightCull;
};

// An index list compacted in place.
struct IndexList
{
    int32_t* m_Indices = nullptr;
    int32_t m_Count = 0;
};

struct VisibleNode
{
    Matrix4x4f m_WorldMatrix;
    AABB m_WorldAABB;
    AABB m_LocalAABB;
    int32_t m_TransformType = 0;
    BaseRenderer* m_Renderer = nullptr;
    float m_LODFade = 0.0f;
    bool m_LitByOffscreenLight = false;
};

struct CullResults
{
    dynamic_array<int32_t> m_VisibleIndices[kCullListCount];
    dynamic_array<VisibleNode> m_VisibleNodes{kMemCulling};
    dynamic_array<BaseRenderer*> m_WillRenderObject{kMemCulling};
    // Visible renderers by renderer type, filled only for the types that
    // have callbacks registered, in visible-node order.
    dynamic_array<BaseRenderer*> m_RendererTypeLists[kRendererTypeListCount];
    SceneCullingParameters m_Parameters;
    // The lights this camera keeps (the light culler's; empty without one).
    ActiveLights m_ActiveLights;
    bool m_Culled = false;
    // The number of chunk jobs the last cull scheduled (every list), and of
    // the jobs that assembled its visible nodes.
    int32_t m_ScheduledJobCount = 0;
    int32_t m_VisibleListJobCount = 0;
};

// Light and shadow-caster culling, which the lighting module supplies; the
// null one finds no lights and no casters.
class LightCuller
{
public:
    virtual ~LightCuller() = default;
    virtual void CullLights(const SceneCullingParameters& params, CullResults& results) {}
};
LightCuller& GetLightCuller();
LightCuller* SetLightCuller(LightCuller* culler);

// The six planes (left, right, bottom, top, near, far) of a world-to-clip
// matrix, normalised, as the culling planes, packed.
void SetCullingPlanesFromMatrix(SceneCullingParameters& params, const Matrix4x4f& worldToClip);
// Stores per-layer cull distances. Spherical: radii around the camera (0 =
// no limit). Planar: each distance L becomes the term of a plane parallel
// to the far plane (culling plane 5) L along the view, 0 meaning farClip.
void SetLayerCullDistances(SceneCullingParameters& params, const float distances[kCullingLayerCount],
                           LayerCullMode mode, float farClip);
// Packs the culling planes for the jobs.
void PackCullingPlanes(SceneCullingParameters& params);
// The renderer scene's nodes and bounds as list slot 1, its intermediate
// renderers as slot 2.
void SetRendererSceneList(SceneCullingParameters& params, const RendererScene& scene);
// An intermediate-renderer list (the scene's or a camera's) as a list slot.
void SetIntermediateRendererList(SceneCullingParameters& params, CullingListSlot slot,
                                 const IntermediateRenderers& renderers);

bool PassesCullingFilter(const SceneNode& node, const SceneCullingParameters& params);
// The fade of a visible node: 0 outside level-of-detail groups.
float GetNodeLODFade(const SceneNode& node, const SceneCullingParameters& params);
bool PassesLayerCullDistance(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& params);
void FilterSceneNodes(const SceneCullingParameters& params, const SceneNode* nodes, int32_t first, int32_t end,
                      IndexList& out);
void CullNodesAgainstPlanes(const SceneCullingParameters& params, const AABB* bounds, IndexList& list);
void CullNodesByLayerDistance(const SceneCullingParameters& params, const SceneNode* nodes, const AABB* bounds,
                              IndexList& list);
// The chunk count for count nodes of chunkSize with workerCount workers.
int32_t CalculateCullChunkCount(int32_t count, int32_t chunkSize, int32_t workerCount);

// One block of a renderer list's cull: its first node and node count.
struct CullBlock
{
    int32_t first = 0;
    int32_t count = 0;
};
// Splits count nodes into CalculateCullChunkCount blocks of
// ceil(count / blocks) nodes, the last taking the rest; answers the block
// count (0 for no nodes). Camera culls split by kCullChunkSize, shadow-
// caster culls by their own larger size.
int32_t ConfigureCullBlocks(int32_t count, int32_t nodesPerBlock, int32_t workerCount,
                            CullBlock blocks[kMaxChunksPerList]);
// Moves the kept indices of blocks 1 onward to follow block 0's without
// gaps, in block order; answers the total. Block i wrote counts[i] indices
// from blockStarts[i] on.
int32_t CombineCullBlocks(int32_t* indices, const int32_t* blockStarts, const int32_t* counts, int32_t blockCount);
// The renderer lists of the parameters that hold nodes.
int32_t CountNonEmptyRendererGroups(const SceneCullingParameters& params);

// The first step of a cull: the visible indices of each list, in node
// order, from chunk jobs; answers the number of jobs scheduled.
int32_t CullRendererLists(const SceneCullingParameters& params, dynamic_array<int32_t> visible[kCullListCount]);
// The second step: results.m_VisibleNodes (lists one after the other) and
// the OnWillRenderObject and per-type renderer lists from the visible
// indices, in chunk jobs; answers the number of jobs scheduled.
int32_t AssembleVisibleLists(const SceneCullingParameters& params, CullResults& results);
// One camera cull over the five lists (see the top of this file).
void CullScene(const SceneCullingParameters& params, CullResults& results);
} // namespace Nuvra
