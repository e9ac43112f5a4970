#pragma once
// BaseRenderer: the render data the culling and render loops read without
// knowing the concrete renderer class (lightmaps, shadow and probe settings,
// the packed sorting key, the cached world matrix and bounds, the visible
// flag, the renderer's own shader property overrides), and the operations
// through which they build nodes and draw.
// Renderer (the component) is its second base, so a BaseRenderer pointer
// held by the renderer scene converts back to the component.
//
//   AABB world;
//   renderer->GetUpdatedBounds(world);   // refreshes the matrix and bounds when dirty

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Objects/PPtr.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class ChannelAssigns;
class Material;
class RenderNodeQueue;
class ShaderPropertySheet;
class Transform;

// Renderer types the concrete classes give.
enum RendererType : uint8_t
{
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererSprite = 4,
    kRendererTrail = 6,
};

class BaseRenderer;

// Item flags of a draw the render loop hands to a batch.
enum RenderItemFlags : uint32_t
{
    // Drawn alone: never merged into a static or dynamic batch.
    kRenderItemNeverBatch = 1u << 2,
};

// One draw waiting in a batch: the renderer's matrix and transform type as
// they were when the draw was added.
struct PendingDraw
{
    Matrix4x4f m_WorldMatrix;
    BaseRenderer* m_Renderer = nullptr;
    int32_t m_NodeIndex = -1; // -1: not from a node queue
    int32_t m_SubMeshIndex = 0;
    uint32_t m_TransformType = 0;
    uint32_t m_ItemFlags = 0; // RenderItemFlags
};

// A lightmap index with no lightmap.
constexpr uint16_t kNoLightmapIndex = 0xFFFF;
// The key of sorting-layer value 0 and order 0.
constexpr uint32_t kDefaultSortingKey = 0x80008000u;

// Packs a sorting-layer value and an order so that comparing the keys as
// unsigned numbers orders by layer, then order, both as signed values.
constexpr uint32_t PackSortingKey(int16_t layerValue, int16_t order)
{
    return ((static_cast<uint32_t>(static_cast<uint16_t>(layerValue)) << 16) ^ 0x80000000u) |
           static_cast<uint16_t>(static_cast<uint16_t>(order) + 0x8000u);
}

class BaseRenderer
{
public:
    explicit BaseRenderer(RendererType type) : m_RendererType(type) {}
    virtual ~BaseRenderer();
    // Ends the life of a renderer an intermediate list owns: destroys it and
    // gives its memory back where it came from. By default that is the
    // renderer label (made with NUVRA_NEW(..., kMemRenderer)); the engine's
    // own intermediate kinds come from pools and return there.
    virtual void DestroyIntermediate();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Draws one material slot's sub-mesh with the channels the pass needs.
    virtual void Render(int32_t subMeshIndex, const ChannelAssigns& channels) = 0;
    // Appends the renderer's node to queue and answers its index (-1: none).
    virtual int32_t AddAsRenderNode(RenderNodeQueue& queue, int32_t callerValue0, int32_t callerValue1,
                                    int32_t materialKey);
    virtual bool CanRenderMultiple() const { return false; }
    // The batched draw: this renderer (the batch's first) draws every entry,
    // each with its own world matrix, under the one applied pass. The base
    // draws them one after another; mesh renderers merge static and dynamic
    // batches when the switches allow.
    virtual void RenderMultiple(const PendingDraw* draws, size_t count, const ChannelAssigns& channels,
                                bool dynamicBatching, bool staticBatching);
    virtual void RendererBecameVisible() { m_Visible = true; }
    virtual void RendererBecameInvisible() { m_Visible = false; }
    virtual uint32_t GetLayer() const = 0;
    virtual int32_t GetMaterialCount() const = 0;
    // No bounds check: callers compare index with GetMaterialCount.
    virtual PPtr<Material> GetMaterial(int32_t index) const = 0;
    virtual int32_t GetSubsetIndex(int32_t index) const { return index; }
    virtual int32_t GetStaticBatchMeshID() const { return 0; }
    virtual int32_t GetMeshRuntimeID() const { return 0; }
    // Taken off the render loop's sort distance (particle renderers set their own).
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual void UpdateTransformInfo() = 0;
    // The renderer scene moved the renderer's node to handle.
    virtual void SetSceneHandle(int32_t handle) = 0;

    // Refreshes the world matrix and bounds when either is dirty, then
    // answers the world bounds.
    void GetUpdatedBounds(AABB& out)
    {
        if (m_TransformDirty || m_BoundsDirty)
        {
            UpdateTransformInfo();
            m_TransformDirty = false;
            m_BoundsDirty = false;
        }
        out = m_WorldAABB;
    }

    RendererType GetRendererType() const { return static_cast<RendererType>(m_RendererType); }
    bool IsVisibleInScene() const { return m_Visible; }
    uint32_t GetSortingKey() const { return m_SortingKey; }
    uint16_t GetLightmapIndex() const { return m_LightmapIndex; }
    uint16_t GetRealtimeLightmapIndex() const { return m_LightmapIndexDynamic; }
    const Vector4f& GetLightmapST(bool realtime) const { return realtime ? m_LightmapSTDynamic : m_LightmapST; }
    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    uint32_t GetTransformType() const { return static_cast<uint32_t>(m_TransformType); }
    const AABB& GetWorldAABB() const { return m_WorldAABB; }
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    int32_t GetLightProbeUsage() const { return m_LightProbeUsage; }
    const PPtr<Transform>& GetProbeAnchor() const { return m_ProbeAnchor; }
    void SetProbeAnchorInstanceID(int32_t instanceID) { m_ProbeAnchor.SetInstanceID(instanceID); }
    // Light-probe usage 2 lights the renderer with this one stored probe.
    int32_t GetLightProbeIndex() const { return m_LightProbeIndex; }
    void SetLightProbeIndex(int32_t index) { m_LightProbeIndex = index; }
    // The cell the last probe interpolation ended in: the next walk starts there.
    int32_t& GetLightProbeTetrahedronHint() { return m_LightProbeTetrahedronHint; }
    int32_t GetReflectionProbeUsage() const { return m_ReflectionProbeUsage; }
    void SetReflectionProbeUsage(int32_t usage) { m_ReflectionProbeUsage = usage; }
    uint8_t GetCastShadows() const { return m_CastShadows; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetCastShadows(uint8_t mode) { m_CastShadows = mode; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }

    // The renderer's own property overrides, null without them. Render
    // nodes share the sheet by reference count, so it is read, never
    // written, through this pointer.
    ShaderPropertySheet* GetCustomProperties() const { return m_CustomProperties; }
    // A sheet only this renderer holds, to write into: a sheet a recorded
    // node still shares is copied first, so a frame being recorded keeps
    // the values it was given; an empty sheet when there is none.
    ShaderPropertySheet& GetCustomPropertiesForWrite();
    void ClearCustomProperties();
    // The overrides' content hash (0 without them), recomputed after the
    // sheet was handed out for writing. Main thread.
    uint32_t GetCustomPropertiesHash();

protected:
    Vector4f m_LightmapST{1.0f, 1.0f, 0.0f, 0.0f};
    Vector4f m_LightmapSTDynamic{1.0f, 1.0f, 0.0f, 0.0f};
    uint16_t m_LightmapIndex = kNoLightmapIndex;
    uint16_t m_LightmapIndexDynamic = kNoLightmapIndex;
    uint8_t m_RendererType;
    uint8_t m_CastShadows = 1;
    bool m_ReceiveShadows = true;
    bool m_Visible = false;
    int32_t m_ReflectionProbeUsage = 1;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    Matrix4x4f m_WorldMatrix;
    AABB m_WorldAABB;
    AABB m_LocalAABB;
    int32_t m_TransformType = 0;
    ShaderPropertySheet* m_CustomProperties = nullptr;
    uint32_t m_CustomPropertiesHash = 0;
    bool m_CustomPropertiesHashDirty = false;
    uint32_t m_SortingKey = kDefaultSortingKey;
    int32_t m_LightProbeUsage = 1;
    PPtr<Transform> m_ProbeAnchor;
    int32_t m_LightProbeIndex = 0;
    int32_t m_LightProbeTetrahedronHint = -1;
};
} // namespace Nuvra
