#pragma once
// SkinnedMeshRenderer: draws a mesh deformed every frame by bone transforms
// (one per bind pose of the mesh) and blend-shape weights. Skinning writes a
// private vertex buffer that replaces the mesh's first stream when drawing;
// the world matrix is the root bone's position and rotation, and the bounds
// are kept in the root's space from the bones (SkinnedMeshSkinning.cpp has
// the per-frame pass).
//
//   renderer->SetSharedMesh(mesh->GetInstanceID());
//   renderer->SetBones(bones, 2);
//   renderer->SetBlendShapeWeight(0, 50.0f);
//   SkinVisibleRenderers();               // once a frame, before rendering
//
// Main thread only; the skinning pass itself runs on job threads.

#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/UserList.h"

namespace Nuvra
{
class Component;
class Mesh;
class Transform;
struct SkinMatricesJobRecord;
class VertexBuffer;
class SkinnedMeshRenderer;

// The renderers that are visible, enabled and active: the ones skinned each frame.
struct SkinnedRendererLink
{
    SkinnedMeshRenderer* m_Previous = nullptr;
    SkinnedMeshRenderer* m_Next = nullptr;
    bool m_Linked = false;
};

// The bone part of a renderer's current pose, for sampling its deformed
// vertices elsewhere (the particle system's skinned-mesh shape): one skin
// matrix per bone (relative to the base the caller gave) and a copy of the
// mesh's influences, so the record stays valid whatever the mesh does.
struct SkinningSampleData
{
    int32_t boneCount = 0;
    int32_t bonesPerVertex = 4; // 1, 2 or 4
    uint32_t vertexCount = 0;
    dynamic_array<uint8_t> influences{kMemRenderer};
    dynamic_array<Matrix4x4f> bones{kMemRenderer};

    // The vertex's skin matrix: its bones' matrices summed by weight.
    // False for a vertex past the influences.
    bool GetVertexMatrix(uint32_t vertex, Matrix4x4f& out) const;
};

class SkinnedMeshRenderer : public Renderer
{
    NUVRA_DECLARE_OBJECT_CLASS(SkinnedMeshRenderer, Renderer)
public:
    SkinnedMeshRenderer(MemLabel label, ObjectCreationMode mode);
    // Visibility and mesh-deletion handlers, the stored-name rename.
    static void InitializeClass();
    static void CleanupClass();

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void ResetToDefaults() override;
    void Deactivate(DeactivateOperation operation) override;
    void UpdateTransformInfo() override;
    void UpdateSceneMembership() override;

    int32_t AddAsRenderNode(RenderNodeQueue& queue, int32_t callerValue0, int32_t callerValue1,
                            int32_t materialKey) override;
    void Render(int32_t subMeshIndex, const ChannelAssigns& channels) override;
    int32_t GetMeshRuntimeID() const override;

    // --- Mesh, bones and settings ---------------------------------------------------
    void SetSharedMesh(int32_t meshInstanceID);
    Mesh* GetMesh() const;
    int32_t GetMeshInstanceID() const { return m_Mesh.GetInstanceID(); }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    void UpdateCachedMesh();
    void SetBones(const int32_t* transformInstanceIDs, size_t count);
    const dynamic_array<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetRootBone(int32_t transformInstanceID);
    // The root bone when it is loaded, else the rendering transform.
    Transform& GetRootTransform() const;
    int32_t GetQuality() const { return m_Quality; }
    void SetQuality(int32_t quality) { m_Quality = quality; TransformChanged(); }
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);
    const AABB& GetStoredAABB() const { return m_AABB; }
    void SetStoredAABB(const AABB& bounds);
    bool IsAABBDirty() const { return m_DirtyAABB; }
    // The quality's bones per vertex (the quality level's when 0).
    int32_t GetBonesPerVertex() const;
    // Animator-driven renderers (no bones of their own, bind poses on the
    // mesh): binds the mesh's bone name hashes to the skeleton of the
    // nearest Animator on this game object or above it, through the
    // animation module. Without a module, an animator or a matching
    // skeleton the renderer stays unbound and is drawn without bones.
    void BindBonesToAnimator();
    void UnbindAnimator();
    Component* GetBoundAnimator() const { return m_BoundAnimator; }
    // One skeleton node per bone while bound; empty otherwise.
    const dynamic_array<uint16_t>& GetSkeletonIndices() const { return m_SkeletonIndices; }
    int32_t GetRootSkeletonIndex() const { return m_RootSkeletonIndex; }

    // --- Blend shapes ------------------------------------------------------------------
    uint32_t GetBlendShapeChannelCount() const { return m_ChannelCount; }
    float GetBlendShapeWeight(uint32_t index) const;
    void SetBlendShapeWeight(uint32_t index, float value);
    const dynamic_array<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }

    // --- Bones and bounds --------------------------------------------------------------
    // Each bone's world matrix (identity for a bone that does not resolve);
    // false when count is 0, above the bone count, or no bone resolves.
    // Animator-driven: the skeleton pose's matrices, computed here and now;
    // false when the renderer cannot be bound.
    bool GetBoneWorldMatrices(Matrix4x4f* out, uint32_t count);
    // The union of the per-bone boxes moved by matrices; false without a
    // mesh, with bone indices past count, too few boxes, or no bone that
    // carries a vertex.
    bool CalculateBoneBasedBounds(const Matrix4x4f* matrices, uint32_t count, Vector3f& min, Vector3f& max);
    // The bounds of the current pose in the root's space (with its scale).
    bool ComputeRootSpaceBounds(Vector3f& min, Vector3f& max);

    // --- Visibility -------------------------------------------------------------------
    void OnBecameVisibleHandler();
    void OnBecameInvisibleHandler();
    void UpdateSkinningListMembership(bool active);
    bool IsInSkinningList() const { return m_ListLink.m_Linked; }
    bool IsSkinVisible() const { return m_SkinVisible; }
    bool NeedsReskin() const { return m_NeedsReskin; }

    // --- Skinning (SkinnedMeshSkinning.cpp) -------------------------------------------
    // Skins this renderer into its vertex buffer now; false when nothing
    // could be skinned (no mesh, bad bone influences, no bone matrices).
    bool SkinSingle();
    // The deformed first stream of the last CPU skinning, when the device
    // could not map the skinned vertex buffer (the jobs write that buffer
    // directly otherwise).
    const dynamic_array<uint8_t>& GetSkinnedVertices() const { return m_SkinnedVertices; }
    VertexBuffer* GetSkinnedVertexBuffer() const { return m_SkinnedVertexBuffer; }
    // No cloth is attached, the pose buffer exists, the player setting asks
    // for GPU skinning and the device can skin.
    bool CanUseGPUSkinning() const;
    void* GetGPUSkinPoseBuffer() const { return m_GPUSkinPoseBuffer; }
    // How the last skinning ran: 0 none yet, 1 CPU jobs, 2 the device.
    int32_t GetLastSkinPath() const { return m_LastSkinPath; }
    // The current pose for sampling, skin matrices = base x bone x bind
    // pose; null without bind poses, bone weights or resolvable bones.
    SkinningSampleData* PrepareSkinningData(const Matrix4x4f& base);
    static void FreeSkinningData(SkinningSampleData* data);

    void MeshDeleted();
    SkinnedRendererLink& GetListLink() { return m_ListLink; }

protected:
    ~SkinnedMeshRenderer() override;

private:
    friend struct SkinnedMeshSkinning;

    // A record for the animation module's skinning job over count bones
    // writing out (binding first when unbound); null when the renderer
    // cannot be bound or no module runs. Root mode holds the mesh's shared
    // data for the bind poses.
    SkinMatricesJobRecord* CreateSkinPoseJobData(bool globalMatrices, Matrix4x4f* out, uint32_t count);
    static void OnAnimatorEvent(void* userData, Object* object, ObjectEventKind kind);

    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh;
    dynamic_array<PPtr<Transform>> m_Bones{kMemDynamicArray};
    PPtr<Transform> m_RootBone;
    uint32_t m_ChannelCount = 0;
    dynamic_array<float> m_BlendShapeWeights{kMemRenderer};
    AABB m_AABB{Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    int32_t m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    bool m_DirtyAABB = true;
    bool m_SkinVisible = false;
    bool m_NeedsReskin = false;
    VertexBuffer* m_SkinnedVertexBuffer = nullptr;
    int32_t m_SkinnedBufferUsage = -1;
    void* m_GPUSkinPoseBuffer = nullptr;
    int32_t m_LastSkinPath = 0;
    dynamic_array<uint8_t> m_SkinnedVertices{kMemVertexData};
    UserListNode m_MeshUser{this};
    SkinnedRendererLink m_ListLink;
    // Animator-driven binding: the animator the indices refer to, and the
    // fence of the last skinning job that reads its pose.
    Component* m_BoundAnimator = nullptr;
    dynamic_array<uint16_t> m_SkeletonIndices{kMemDynamicArray};
    int32_t m_RootSkeletonIndex = 0;
    JobFence m_SkinPoseFence;
};

// The head of the list of renderers skinned each frame.
SkinnedMeshRenderer* GetFirstSkinnedRenderer();
size_t GetSkinnedRendererCount();
} // namespace Nuvra
