#include "Runtime/Meshes/MeshIntermediateRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Meshes/IntermediateRenderers.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Shaders/Material.h"

namespace Nuvra
{
void NotifyMeshDependants(Mesh& mesh, int32_t message)
{
    // A dependant may leave the list from its callback: walk a copy.
    dynamic_array<MeshDependant*> dependants(mesh.GetDependants());
    for (MeshDependant* dependant : dependants)
    {
        if (message == kMeshDependantDestroyed)
            dependant->OnMeshDestroyed(message);
        else
            dependant->OnMeshChanged(message);
    }
}

MeshIntermediateRenderer::MeshIntermediateRenderer(Mesh& mesh, const Matrix4x4f& matrix, int32_t materialInstanceID,
                                                   uint32_t layer, int32_t subMeshIndex)
    : BaseRenderer(kRendererMesh),
      m_Mesh(&mesh),
      m_Material(PPtr<Material>::FromInstanceID(materialInstanceID)),
      m_Layer(layer),
      m_SubMeshIndex(subMeshIndex)
{
    m_WorldMatrix = matrix;
    mesh.AddDependant(this);
}

MeshIntermediateRenderer::~MeshIntermediateRenderer()
{
    if (m_Mesh != nullptr)
        m_Mesh->RemoveDependant(this);
}

MeshIntermediateRenderer* MeshIntermediateRenderer::Create(Mesh& mesh, const Matrix4x4f& matrix,
                                                           int32_t materialInstanceID, uint32_t layer,
                                                           int32_t subMeshIndex)
{
    return NUVRA_NEW(MeshIntermediateRenderer, kMemRenderer)(mesh, matrix, materialInstanceID, layer, subMeshIndex);
}

PPtr<Material> MeshIntermediateRenderer::GetMaterial(int32_t index) const
{
    return index == 0 ? m_Material : PPtr<Material>();
}

void MeshIntermediateRenderer::UpdateTransformInfo()
{
    if (m_Mesh == nullptr)
    {
        m_LocalAABB = AABB();
        m_WorldAABB = AABB();
        return;
    }
    m_LocalAABB = m_Mesh->GetLocalAABB();
    TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
}

void MeshIntermediateRenderer::Render(int32_t subMeshIndex, const ChannelAssigns& channels)
{
    if (m_Mesh == nullptr)
        return;
    DrawMesh(channels, *m_Mesh, subMeshIndex);
}

void MeshIntermediateRenderer::OnMeshChanged(int32_t)
{
    m_BoundsDirty = true;
}

void MeshIntermediateRenderer::OnMeshDestroyed(int32_t)
{
    if (m_Mesh != nullptr)
        m_Mesh->RemoveDependant(this);
    m_Mesh = nullptr;
    m_BoundsDirty = true;
}

MeshIntermediateRenderer* DrawMeshIntermediate(Mesh& mesh, const Matrix4x4f& matrix, int32_t materialInstanceID,
                                               uint32_t layer, Camera* camera, int32_t subMeshIndex)
{
    if (PPtr<Material>::FromInstanceID(materialInstanceID).Dereference() == nullptr)
        return nullptr;
    MeshIntermediateRenderer* renderer =
        MeshIntermediateRenderer::Create(mesh, matrix, materialInstanceID, layer, subMeshIndex);
    IntermediateRenderers& list =
        camera != nullptr ? camera->GetIntermediateRenderers() : GetRendererScene().GetIntermediateRenderers();
    list.Add(renderer, layer);
    return renderer;
}
} // namespace Nuvra
