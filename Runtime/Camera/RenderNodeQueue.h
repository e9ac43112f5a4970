#pragma once
// RenderNodeQueue: visible renderers flattened into self-contained records
// that the render loops draw after culling. A node copies the renderer's
// transform, bounds and lightmap data and holds counted references to the
// shared data of its materials (and, for meshes, of the mesh), so a node
// stays drawable when the renderer, its materials or its mesh change or go
// before the queue is cleared.
//
//   RenderNodeQueue queue;
//   for (const VisibleNode& visible : results.m_VisibleNodes)
//       visible.m_Renderer->AddAsRenderNode(queue, 0, 0, -1);
//   const RenderNode& node = queue.GetNode(0);
//   node.m_DrawCallback(node, queue, channels, queue.GetSubMeshIndices(node)[slot]);
//   queue.Clear();                        // drops every reference
//
// Built on the main thread; render jobs may read a finished queue.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class BaseRenderer;
class ChannelAssigns;
class RenderNodeQueue;
class ShaderPropertySheet;
class SharedMaterialData;
struct RenderNode;

using RenderNodeDrawFunction = void (*)(const RenderNode& node, const RenderNodeQueue& queue,
                                        const ChannelAssigns& channels, int32_t subMeshIndex);
using RenderNodeReleaseFunction = void (*)(RenderNode& node, RenderNodeQueue& queue);

// One material slot of a node.
struct RenderNodeMaterial
{
    SharedMaterialData* m_SharedData = nullptr; // counted reference; null without a material
    int32_t m_Value = -1;                       // the material's value for the queue's key
};

// Flags byte of a node.
enum RenderNodeFlags : uint8_t
{
    kRenderNodeCanRenderMultiple = 1 << 0,
    kRenderNodeTwoSidedShadows = 1 << 1,
    kRenderNodeReceiveShadows = 1 << 2,
};

struct RenderNode
{
    int32_t m_CallerValues[2] = {};
    Matrix4x4f m_WorldMatrix;
    int32_t m_TransformType = 0;
    int32_t m_MaterialCount = 0;
    int32_t m_CustomPropertiesID = 0; // the overrides' hash; 0 without them
    // Filled by the concrete renderer (a mesh renderer: mesh run-time ID and static-batch mesh ID).
    int32_t m_RendererValues[2] = {};
    Vector4f m_LightmapST;
    Vector4f m_LightmapSTDynamic;
    uint32_t m_LightmapIndices = 0; // static in the low half, realtime in the high half
    int32_t m_ReflectionProbeUsage = 0;
    int64_t m_ProbeData = -1;
    int32_t m_ProbeIndex = -1;
    AABB m_WorldAABB;
    uint32_t m_MaterialsOffset = 0;
    uint32_t m_SubMeshIndicesOffset = 0;
    // The concrete renderer's data block in the queue's buffer, or kNoData.
    static constexpr uint32_t kNoData = ~0u;
    uint32_t m_DataOffset = kNoData;
    RenderNodeDrawFunction m_DrawCallback = nullptr;
    RenderNodeReleaseFunction m_ReleaseCallback = nullptr;
    uint8_t m_Flags = 0;
    uint8_t m_RendererType = 0;
    BaseRenderer* m_Renderer = nullptr;
    // The renderer's property overrides as they were when the node was
    // made: a counted reference, so later writes go to a copy.
    ShaderPropertySheet* m_CustomProperties = nullptr;
};

class RenderNodeQueue
{
public:
    RenderNodeQueue() = default;
    ~RenderNodeQueue() { Clear(); }
    RenderNodeQueue(const RenderNodeQueue&) = delete;
    RenderNodeQueue& operator=(const RenderNodeQueue&) = delete;

    // Appends the node of a renderer (its generic part) and answers its index.
    int32_t AddRenderer(BaseRenderer& renderer, int32_t callerValue0, int32_t callerValue1, int32_t materialKey);
    // Carves size bytes (aligned to 16) from the shared buffer; answers the offset.
    uint32_t AllocateData(size_t size);
    void* GetData(uint32_t offset) { return m_Buffer.data() + offset; }
    const void* GetData(uint32_t offset) const { return m_Buffer.data() + offset; }

    size_t GetNodeCount() const { return m_Nodes.size(); }
    RenderNode& GetNode(size_t index) { return m_Nodes[index]; }
    const RenderNode& GetNode(size_t index) const { return m_Nodes[index]; }
    const RenderNodeMaterial* GetMaterials(const RenderNode& node) const;
    const int32_t* GetSubMeshIndices(const RenderNode& node) const;
    // Runs each node's release callback and drops every reference.
    void Clear();

private:
    dynamic_array<RenderNode> m_Nodes{kMemRenderer};
    dynamic_array<uint8_t> m_Buffer{kMemRenderer};
};
} // namespace Nuvra
