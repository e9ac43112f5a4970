#pragma once
// MeshRenderer: draws the mesh its game object's MeshFilter hands it, one
// material slot per sub-mesh (or per remapped sub-mesh of a static batch).
// It is a user of that mesh, so edits and deletion reach it as messages
// ("OnDidModifyMesh", "OnDidModifyMeshBounds", "OnDidModifyMeshDelete"),
// and it keeps its local bounds from the mesh's.
//
//   meshFilter->SetSharedMesh(mesh);      // the filter calls SetSharedMesh on the renderer
//   renderer->Render(0, channels);        // sub-mesh of slot 0 with the pass's channels
//
// Main thread only.

#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/UserList.h"

namespace Nuvra
{
class Mesh;

class MeshRenderer : public Renderer
{
    NUVRA_DECLARE_OBJECT_CLASS(MeshRenderer, Renderer)
public:
    MeshRenderer(MemLabel label, ObjectCreationMode mode);
    // Registers the three mesh message handlers.
    static void InitializeClass();

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void UpdateLocalAABB() override;

    bool CanRenderMultiple() const override { return true; }
    // No node without a mesh; the node holds the mesh's shared and device data.
    int32_t AddAsRenderNode(RenderNodeQueue& queue, int32_t callerValue0, int32_t callerValue1,
                            int32_t materialKey) override;
    void Render(int32_t subMeshIndex, const ChannelAssigns& channels) override;
    // Static-batch groups as one draw of several ranges, small meshes as
    // dynamic batches, the rest one by one (MeshBatchRendering.cpp).
    void RenderMultiple(const PendingDraw* draws, size_t count, const ChannelAssigns& channels,
                        bool dynamicBatching, bool staticBatching) override;
    int32_t GetStaticBatchMeshID() const override;
    int32_t GetMeshRuntimeID() const override;

    void SetSharedMesh(int32_t meshInstanceID);
    int32_t GetSharedMeshID() const { return m_Mesh.GetInstanceID(); }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    void UpdateCachedMesh();
    // Null when unset or when the reference does not resolve.
    Mesh* GetAdditionalVertexStreamsMesh() const;
    void SetAdditionalVertexStreams(Mesh* mesh);

    // Message bodies.
    void MeshModified();
    void MeshDeleted() { m_CachedMesh = nullptr; }

protected:
    ~MeshRenderer() override;

private:
    UserListNode m_MeshUser{this};
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh;
    PPtr<Mesh> m_AdditionalVertexStreams;
};
} // namespace Nuvra
