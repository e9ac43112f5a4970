#pragma once
// RenderLoop: what a camera draws after culling. DoRenderLoop turns the
// visible renderers into render objects (one per material slot) in an
// opaque queue (render queue up to 2500) and a transparent queue, then the
// forward loop draws each queue: every object's usable passes become pass
// records, the records are sorted on the job system (ParallelSort.h) in the
// opaque or the transparent order, and drawn record by record.
//
//   RenderLoop& loop = camera.GetRenderLoop();
//   DoRenderLoop(loop, camera.CalculateRenderingPath(), cullResults);
//
// Objects are lit through the installed ForwardLighting (ForwardLighting.h):
// its base pass with the object's SH, main and vertex lights, its additive
// pass once per per-pixel light; without one every object is drawn unlit
// (light probes zero). Paths 3 and 2 draw the opaque queue through the
// deferred loops (RenderLoopDeferred.h) first, and forward what they hand
// back; draws go through a BatchRenderer. Main thread only; the sort jobs only read the
// queue.

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
class Camera;
class Material;
class RenderTexture;
class Shader;
class ShaderPropertySheet;
struct BuiltinShaderParamValues;
namespace Vornish
{
class Pass;
}

constexpr int32_t kOpaqueQueueLast = 2500;
constexpr uint16_t kNoSubShader = 0x7FFF;
constexpr uint16_t kSubShaderMirrorBit = 0x8000;

struct RenderObjectData
{
    Material* m_Material = nullptr;
    int16_t m_Queue = 0;
    uint16_t m_SubMeshIndex = 0;
    uint16_t m_SubShaderIndex = kNoSubShader; // bit 15: the transform is mirrored
    uint16_t m_MaterialSlot = 0;
    uint32_t m_LightmapIndices = 0xFFFFFFFFu;
    int32_t m_StaticBatchIndex = 0;
    float m_Distance = 0.0f; // larger is closer
    float m_DistanceAlongView = 0.0f;
    const VisibleNode* m_VisibleNode = nullptr;
    Shader* m_Shader = nullptr;
    int16_t m_SecondarySortValue = 0;
    uint32_t m_SortingKey = 0;
};
using RenderObjectQueue = dynamic_array<RenderObjectData>;

// One usable pass of one render object.
struct ForwardPassRecord
{
    Vornish::Pass* m_Pass = nullptr;
    uint32_t m_ObjectIndex = 0;
    // Bits 0-7 pass index, 8-15 light mode, 24 first usable pass of the
    // object, 25 the object has two or more usable passes.
    uint32_t m_Flags = 0;
};
constexpr uint32_t kForwardFirstPass = 1u << 24;
constexpr uint32_t kForwardMultiplePasses = 1u << 25;

// Slots of the loop's table of the temporaries a render made, which
// command buffers name by kind; they go back to the pool after the loop.
enum BuiltinTextureSlot : int32_t
{
    kBuiltinTextureDepthNormals = 4,
    kBuiltinTextureDepthCopy = 5,
    kBuiltinTextureBasePassDepth = 6,
    kBuiltinTextureNormalsSpec = 7,
    kBuiltinTextureLightBuffer = 8,
    kBuiltinTextureGBuffer0 = 10,
    kBuiltinTextureReflections = 14,
    kBuiltinTextureSlotCount = 15,
};

class RenderLoop
{
public:
    explicit RenderLoop(Camera& camera);
    RenderLoop(const RenderLoop&) = delete;
    RenderLoop& operator=(const RenderLoop&) = delete;

    // Takes the camera's view, viewport, position and sort mode; empties the queues.
    void Prepare();
    // Drops the queues' storage (the camera is going away).
    void Release();
    // Files a temporary in a slot (a previous one there goes back first).
    void SetBuiltinTexture(int32_t slot, RenderTexture* texture);
    RenderTexture* GetBuiltinTexture(int32_t slot) const;
    // Every filed temporary back to the pool.
    void ReleaseBuiltinTextures();

    Camera& m_Camera;
    const CullResults* m_CullResults = nullptr;
    Matrix4x4f m_WorldToCamera;
    Rectf m_Viewport;
    Vector3f m_CameraPosition;
    bool m_SortByViewDepth = false;
    int32_t m_FirstQueue = 0;
    int32_t m_LastQueue = 5000;
    RenderObjectQueue m_OpaqueQueue{kMemRenderer};
    RenderObjectQueue m_TransparentQueue{kMemRenderer};
    // How many jobs the last pass-record sort used.
    int32_t m_LastSortJobs = 0;
    ImageFilters m_ImageFilters;
    RenderTexture* m_BuiltinTextures[kBuiltinTextureSlotCount] = {};
};

// The render objects of the visible renderers, into the loop's two queues.
void BuildRenderObjectQueues(RenderLoop& loop, const CullResults& results);
// Queues, then the forward loop over the opaque queue (which clears the
// camera), then over the transparent one.
void DoRenderLoop(RenderLoop& loop, int32_t renderPath, const CullResults& results);
// Before drawing: each renderer type's prepare callbacks (renderer types
// 0-10) get that type's visible renderers and the camera, so renderers that
// build geometry per camera have it ready.
void PrepareRenderersByType(const CullResults& results, Camera& camera);

// The usable pass records of a queue; vertexLit draws only vertex-lit
// subshaders and light modes 0-3. Picks each object's subshader.
void BuildForwardPassRecords(RenderObjectQueue& queue, bool vertexLit, dynamic_array<ForwardPassRecord>& records);
void SortForwardPassRecords(const RenderObjectQueue& queue, dynamic_array<ForwardPassRecord>& records, bool opaque,
                            bool distanceSort, int32_t* jobsUsed);
void RenderForwardShadingLoop(RenderLoop& loop, RenderObjectQueue& queue, bool opaque, bool clearsCamera,
                              bool vertexLit);
// Draws sorted pass records through a BatchRenderer: the pass is applied
// again only when the draw state (DrawState.h) or the pass changes, so
// consecutive objects of one state batch; the loop's custom renderables
// run as the records pass their queues.
void DrawForwardPasses(RenderLoop& loop, const RenderObjectQueue& queue,
                       const dynamic_array<ForwardPassRecord>& records);

// Nine spherical-harmonics coefficients per colour channel (red, green,
// blue) as the seven built-in vectors, into the device's values and sheet.
void SetSHConstants(BuiltinShaderParamValues& values, ShaderPropertySheet* sheet, const float coefficients[27]);

// The render-object order (the deferred loops sort their queues by it):
// sorting key, queue, with depthFirst the top 8 bits of the distance,
// lightmaps, static batch (larger first), then for one material the
// distance (closer first), else the material's instance ID.
struct RenderObjectLess
{
    bool m_DepthFirst = false;
    bool operator()(const RenderObjectData& a, const RenderObjectData& b) const;
};

// Sort distances: NaN orders after every number, so a degenerate bound
// cannot break the order the sorts rely on.
inline bool DistanceLess(float a, float b)
{
    if (b != b)
        return a == a;
    return a < b;
}
} // namespace Nuvra
