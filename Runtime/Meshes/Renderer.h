#pragma once
// Renderer: the component every drawing class derives from (mesh, sprite,
// trail, skinned renderers). It owns the materials list, the sub-mesh remap
// of a static batch and its root, the sorting layer and order, the enabled
// state, the node in the renderer scene and the place in the renderer
// update list; BaseRenderer (its second base) carries what culling reads.
//
//   renderer->SetMaterialCount(2);
//   renderer->SetMaterialAt(material->GetInstanceID(), 1);
//   renderer->SetEnabled(false);          // leaves the scene, "OnBecameInvisible" when it was seen
//   UpdateRenderers(true);                // once a frame: queued renderers settle their membership
//
// Changes only mark flags and queue the renderer: scene membership is
// settled by UpdateRenderers, bounds by the scene's pending bounds pass.
// Main thread only.

#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"

namespace Nuvra
{
class Renderer;

// Membership of a renderer in one of the two update lists.
struct RendererUpdateLink
{
    Renderer* m_Previous = nullptr;
    Renderer* m_Next = nullptr;
    int32_t m_List = -1; // kPendingList, kDeferredList or -1
};

class Renderer : public Component, public BaseRenderer
{
    NUVRA_DECLARE_OBJECT_CLASS(Renderer, Component)
public:
    // The highest lightmap index SetLightmapIndex stores as given.
    static constexpr int32_t kMaxLightmapIndex = 65535;

    Renderer(MemLabel label, ObjectCreationMode mode, RendererType type);
    // Registers the transform and layer message handlers.
    static void InitializeClass();
    // Forgets the static-batch identity transform.
    static void CleanupClass();

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    // A renderer added by hand starts with one (empty) material slot.
    void ResetWithCallbacks() override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    // BaseRenderer.
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    uint32_t GetLayer() const override;
    int32_t GetMaterialCount() const override { return static_cast<int32_t>(m_Materials.size()); }
    PPtr<Material> GetMaterial(int32_t index) const override { return m_Materials[index]; }
    int32_t GetSubsetIndex(int32_t index) const override;
    void UpdateTransformInfo() override;
    void SetSceneHandle(int32_t handle) override { m_SceneHandle = handle; }

    // Local bounds of the concrete class; nothing here.
    virtual void UpdateLocalAABB() {}
    void SetSubsetIndex(int32_t index, int32_t subMesh);
    virtual void UpdateSceneMembership();
    virtual void AddToScene();
    virtual void RemoveFromScene();

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    void SetRenderable(bool renderable);
    bool ShouldBeInScene() const;
    bool IsInScene() const { return m_SceneHandle != kInvalidSceneHandle; }
    SceneHandle GetSceneHandle() const { return m_SceneHandle; }
    // Links into the pending update list (true) or unlinks.
    void SetNeedsUpdate(bool needsUpdate);
    bool IsInUpdateList() const { return m_UpdateLink.m_List >= 0; }
    void BoundsChanged();
    void TransformChanged();
    void UpdateSceneNode();
    // Joins level-of-detail group `group` of manager slot `manager` at the
    // levels of `levelMask` (bit i: level i; 0: in no group). The scene node
    // takes it at once when the renderer is in the scene.
    void SetLODGroup(uint16_t manager, uint16_t group, uint32_t levelMask);
    uint32_t GetLODMask() const { return m_LODMask; }
    // The static-batch root (or the identity transform) for a statically
    // batched renderer, else the game object's transform.
    Transform& GetRenderingTransform() const;

    void SetMaterialCount(int32_t count);
    // No bounds check: callers compare index with GetMaterialCount.
    void SetMaterialAt(int32_t instanceID, int32_t index) { m_Materials[index] = PPtr<Material>::FromInstanceID(instanceID); }
    Material* GetMaterialInstance(int32_t index);
    // The scripting "material" setter: at least one slot, then slot 0.
    void SetMaterialForScripting(Material* material);
    void ResizeSubsetIndices();
    void ClearSubsetIndices();
    const dynamic_array<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    void SetSubsetIndices(const uint32_t* indices, size_t count);
    void SetStaticBatchRoot(Transform* root);

    void SetLightmapIndex(int32_t index, bool realtime);
    void SetLightmapST(const Vector4f& scaleOffset, bool realtime);
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order);
    int16_t GetSortingLayerValue() const { return m_SortingLayer; }
    void SetSortingLayerValueForTesting(int16_t value);
    void SetLightProbeUsage(int32_t usage) { m_LightProbeUsage = usage; }

    RendererUpdateLink& GetUpdateLink() { return m_UpdateLink; }

protected:
    ~Renderer() override;
    void RecomputeSortingKey() { m_SortingKey = PackSortingKey(m_SortingLayer, m_SortingOrder); }

private:
    void Unlink();

    SceneHandle m_SceneHandle = kInvalidSceneHandle;
    dynamic_array<PPtr<Material>> m_Materials{kMemRenderer};
    dynamic_array<uint32_t> m_SubsetIndices{kMemRenderer};
    PPtr<Transform> m_StaticBatchRoot;
    RendererUpdateLink m_UpdateLink;
    bool m_Enabled = true;
    bool m_Renderable = true;
    int32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int16_t m_SortingLayer = 0;
    uint16_t m_LODManagerIndex = 0;
    uint16_t m_LODGroupIndex = 0;
    uint32_t m_LODMask = 0;
};

// Settles the scene membership of every queued renderer; includeDeferred
// first appends the renderers that re-queued themselves in an earlier pass.
void UpdateRenderers(bool includeDeferred);
} // namespace Nuvra
