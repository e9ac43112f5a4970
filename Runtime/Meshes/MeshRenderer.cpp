/*
 * Draws a game object's mesh, either directly through Render or later through a node that
 * AddAsRenderNode puts in a queue. m_Mesh holds the reference and m_CachedMesh the resolved
 * pointer that bounds and drawing use; UpdateCachedMesh brings the two together and must follow
 * any change of the reference. The same step links the renderer to the mesh's user list, through
 * which change and deletion messages arrive. Without a cached mesh the bounds are empty, Render
 * returns and no node is made.
 */
#include "Runtime/Meshes/MeshRenderer.h"

#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <limits>
#include <new>

namespace Nuvra
{
namespace
{
void HandleMeshModified(Object& receiver, int32_t, const MessageData&)
{
    static_cast<MeshRenderer&>(receiver).MeshModified();
}

void HandleMeshDeleted(Object& receiver, int32_t, const MessageData&)
{
    // This drops the cached pointer but leaves the instance ID in m_Mesh.
    static_cast<MeshRenderer&>(receiver).MeshDeleted();
}

// The bounds of a sub-mesh index that may come from a file: an index past
// the mesh's sub-meshes takes the last one, as drawing does, so the bounds
// always cover what is drawn.
const AABB& SubMeshBounds(const Mesh& mesh, uint32_t subMesh)
{
    const uint32_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return mesh.GetLocalAABB();
    // With three sub-meshes, index 7 gives sub-mesh 2. Callers cast a signed index to unsigned, so
    // a negative one becomes very large and also ends at the last sub-mesh.
    return mesh.GetSubMesh(subMesh < count ? subMesh : count - 1).localAABB;
}
void DrawMeshNode(const RenderNode& node, const RenderNodeQueue& queue, const ChannelAssigns& channels,
                  int32_t subMeshIndex)
{
    const auto& data = *static_cast<const MeshRenderNodeData*>(queue.GetData(node.m_DataOffset));
    DrawMeshRenderNode(data, node.m_WorldMatrix, static_cast<uint32_t>(node.m_TransformType), node.m_CustomProperties, channels,
                       subMeshIndex);
}

void ReleaseMeshNode(RenderNode& node, RenderNodeQueue& queue)
{
    // Counterpart of FillMeshRenderNodeData in AddAsRenderNode, reached through the node's release
    // callback.
    ReleaseMeshRenderNodeData(*static_cast<MeshRenderNodeData*>(queue.GetData(node.m_DataOffset)));
}
} // namespace

MeshRenderer::MeshRenderer(MemLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererMesh) {}

MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::InitializeClass()
{
    RegisterMessageHandler(ClassIDs::MeshRenderer, kOnDidModifyMesh, &HandleMeshModified, kMessageParameterNone);
    // A change of bounds alone takes the same path as a change of the mesh, since both call for
    // new bounds.
    RegisterMessageHandler(ClassIDs::MeshRenderer, kOnDidModifyMeshBounds, &HandleMeshModified, kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::MeshRenderer, kOnDidModifyMeshDelete, &HandleMeshDeleted, ClassIDs::Mesh);
}

void MeshRenderer::CleanupBeforeDestroy()
{
    // The renderer leaves the mesh's user list before the base class is torn down, so no mesh
    // message reaches a half-destroyed object.
    m_MeshUser.Clear();
    Super::CleanupBeforeDestroy();
}

void MeshRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::SetSharedMesh(int32_t meshInstanceID)
{
    m_Mesh.SetInstanceID(meshInstanceID);
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh.Dereference();
    // Assigning the same mesh again stops here, which keeps the static batch's subset indices.
    if (mesh == m_CachedMesh)
        return;
    // A renderer whose mesh changes leaves its static batch; at load no mesh
    // is cached yet, so batch data read from the file survives.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_CachedMesh = mesh;
    TransformChanged();
    if (mesh != nullptr)
        m_MeshUser.SetTarget(mesh->m_Users);
    else
        m_MeshUser.Clear();
}

void MeshRenderer::MeshModified()
{
    // The transform itself has not moved, but the bounds also depend on the mesh's contents.
    TransformChanged();
}

Mesh* MeshRenderer::GetAdditionalVertexStreamsMesh() const
{
    return m_AdditionalVertexStreams.Dereference();
}

void MeshRenderer::SetAdditionalVertexStreams(Mesh* mesh)
{
    m_AdditionalVertexStreams = mesh;
}

void MeshRenderer::UpdateLocalAABB()
{
    if (m_CachedMesh == nullptr)
    {
        m_LocalAABB = AABB();
        return;
    }
    const dynamic_array<uint32_t>& subsets = GetSubsetIndices();
    // Without subset indices the renderer shows the whole mesh, so the mesh's own box will do.
    if (subsets.empty())
    {
        m_LocalAABB = m_CachedMesh->GetLocalAABB();
        return;
    }
    const int32_t materialCount = GetMaterialCount();
    if (materialCount == 1)
    {
        m_LocalAABB = SubMeshBounds(*m_CachedMesh, static_cast<uint32_t>(GetSubsetIndex(0)));
        return;
    }
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The box starts inside out, so the first sub-mesh replaces both corners. Boxes spanning 1 to
    // 3 and 5 to 9 on x give minimum 1 and maximum 9, hence centre 5 and extent 4.
    Vector3f minimum(kInfinity, kInfinity, kInfinity);
    Vector3f maximum(-kInfinity, -kInfinity, -kInfinity);
    for (int32_t slot = 0; slot < materialCount; ++slot)
    {
        const AABB& box = SubMeshBounds(*m_CachedMesh, static_cast<uint32_t>(GetSubsetIndex(slot)));
        const Vector3f low = box.m_Center - box.m_Extent;
        const Vector3f high = box.m_Center + box.m_Extent;
        minimum = Vector3f(std::min(minimum.x, low.x), std::min(minimum.y, low.y), std::min(minimum.z, low.z));
        maximum = Vector3f(std::max(maximum.x, high.x), std::max(maximum.y, high.y), std::max(maximum.z, high.z));
    }
    m_LocalAABB = AABB((maximum + minimum) * 0.5f, (maximum - minimum) * 0.5f);
}

void MeshRenderer::Render(int32_t subMeshIndex, const ChannelAssigns& channels)
{
    if (m_CachedMesh == nullptr)
        return;
    if (m_CustomProperties != nullptr)
        GetGfxDevice().SetShaderPropertiesShared(*m_CustomProperties);
    DrawMesh(channels, *m_CachedMesh, subMeshIndex, GetAdditionalVertexStreamsMesh());
}

int32_t MeshRenderer::AddAsRenderNode(RenderNodeQueue& queue, int32_t callerValue0, int32_t callerValue1,
                                      int32_t materialKey)
{
    if (m_CachedMesh == nullptr)
        return -1;
    // The upload comes before the node is filled: the draw callback works from the node's data,
    // and CreateMesh unshares the mesh's data, so a node filled earlier could hold the data from
    // before.
    if ((m_CachedMesh->GetStateBits() & (Mesh::kVerticesDirty | Mesh::kIndicesDirty)) != 0)
        m_CachedMesh->CreateMesh();
    const int32_t index = queue.AddRenderer(*this, callerValue0, callerValue1, materialKey);
    RenderNode& node = queue.GetNode(static_cast<size_t>(index));
    node.m_RendererValues[0] = GetMeshRuntimeID();
    node.m_RendererValues[1] = GetStaticBatchMeshID();
    node.m_DataOffset = queue.AllocateData(sizeof(MeshRenderNodeData));
    // The queue hands out raw bytes, so the data object is constructed in place; the callbacks
    // find it again through m_DataOffset.
    auto* data = new (queue.GetData(node.m_DataOffset)) MeshRenderNodeData();
    FillMeshRenderNodeData(*data, *m_CachedMesh, GetAdditionalVertexStreamsMesh(), GetInstanceID(), nullptr);
    node.m_DrawCallback = &DrawMeshNode;
    node.m_ReleaseCallback = &ReleaseMeshNode;
    return index;
}

int32_t MeshRenderer::GetStaticBatchMeshID() const
{
    // A nonzero ID requires both a mesh and subset indices, so a renderer outside a static batch
    // answers 0.
    return m_CachedMesh != nullptr && !GetSubsetIndices().empty() ? m_CachedMesh->GetInstanceID() : 0;
}

int32_t MeshRenderer::GetMeshRuntimeID() const
{
    return m_CachedMesh != nullptr ? static_cast<int32_t>(m_CachedMesh->GetMeshIndex()) : 0;
}

template <class TransferFunction> void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // m_Mesh is not transferred here: the MeshFilter supplies it.
    transfer.Transfer(m_AdditionalVertexStreams, "m_AdditionalVertexStreams", 0x1);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(MeshRenderer)
} // namespace Nuvra
