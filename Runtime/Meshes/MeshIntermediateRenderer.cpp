/*
 * Draws meshes for one rendering from pooled, short-lived renderers. DrawMeshIntermediate checks
 * the material, gets a renderer from Create and puts it on the camera's or the scene's list;
 * DestroyIntermediate later returns its block to the pool. The pool, its live count and the orphan
 * flag are shared by all these renderers, and the count decides whether clean-up frees the pool at
 * once or leaves that to the last renderer. Each renderer is registered with its mesh from
 * construction until it is destroyed or the mesh goes.
 */
#include "Runtime/Meshes/MeshIntermediateRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/PoolAllocator.h"
#include "Runtime/Meshes/IntermediateRenderers.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Shaders/Material.h"

namespace Nuvra
{
namespace
{
constexpr int kPoolChunkBytes = 65536;
constexpr int kPoolAlignment = 16;

// Main thread only, like the lists that own the renderers: no lock.
PoolAllocator* s_Pool = nullptr;
// Counts blocks taken by Create and not yet returned by DestroyIntermediate. DestroyPool relies on
// it, so both must keep it exact.
size_t s_Live = 0;
// Clean-up came while renderers were still out (a list not yet cleared):
// the pool goes when the last of them comes back.
bool s_PoolOrphaned = false;

void CreatePool(void*)
{
    if (s_Pool != nullptr)
        return;
    s_Pool = NUVRA_NEW(PoolAllocator, kMemPoolAlloc)(true, "MeshIntermediateRenderer",
                                                     static_cast<int>(sizeof(MeshIntermediateRenderer)),
                                                     kPoolChunkBytes, kMemPoolAlloc, kPoolAlignment);
    s_PoolOrphaned = false;
}

void DestroyPool(void*)
{
    if (s_Live != 0)
    {
        // Deleting the pool now would free the memory under live renderers. With two still out,
        // the first return leaves the count at 1 and the second brings it to 0 and deletes the
        // pool.
        s_PoolOrphaned = true;
        return;
    }
    NUVRA_DELETE(s_Pool, kMemPoolAlloc);
    // The null pointer lets a later Create make a new pool.
    s_Pool = nullptr;
}

InitCleanupRegistration s_PoolRegistration(&CreatePool, &DestroyPool, 0, nullptr);
} // namespace

void NotifyMeshDependants(Mesh& mesh, int32_t message)
{
    // A dependant may leave the list from its callback: walk a copy.
    dynamic_array<MeshDependant*> dependants(mesh.GetDependants());
    for (MeshDependant* dependant : dependants)
    {
        // Any message other than kMeshDependantDestroyed counts as a change.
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
    // The pointer is null when OnMeshDestroyed has already unregistered this renderer.
    if (m_Mesh != nullptr)
        m_Mesh->RemoveDependant(this);
}

MeshIntermediateRenderer* MeshIntermediateRenderer::Create(Mesh& mesh, const Matrix4x4f& matrix,
                                                           int32_t materialInstanceID, uint32_t layer,
                                                           int32_t subMeshIndex)
{
    // A renderer asked for outside the runtime's start-up and clean-up still gets its pool.
    if (s_Pool == nullptr)
        CreatePool(nullptr);
    void* block = s_Pool->Allocate();
    if (block == nullptr)
        return nullptr;
    ++s_Live;
    return new (block) MeshIntermediateRenderer(mesh, matrix, materialInstanceID, layer, subMeshIndex);
}

void MeshIntermediateRenderer::DestroyIntermediate()
{
    // The object was built by placement new in a pool block, so its destructor is called by hand,
    // before the block goes back. No member may be touched after Deallocate.
    this->~MeshIntermediateRenderer();
    s_Pool->Deallocate(this);
    if (--s_Live == 0 && s_PoolOrphaned)
        DestroyPool(nullptr);
}

size_t MeshIntermediateRenderer::GetLiveCount()
{
    return s_Live;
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
    // The caller's index decides what is drawn here, not m_SubMeshIndex.
    DrawMesh(channels, *m_Mesh, subMeshIndex);
}

void MeshIntermediateRenderer::OnMeshChanged(int32_t)
{
    m_BoundsDirty = true;
}

void MeshIntermediateRenderer::OnMeshDestroyed(int32_t)
{
    // Unregistering needs the pointer, so it comes before the pointer is cleared; the destructor
    // then skips it.
    if (m_Mesh != nullptr)
        m_Mesh->RemoveDependant(this);
    m_Mesh = nullptr;
    m_BoundsDirty = true;
}

MeshIntermediateRenderer* DrawMeshIntermediate(Mesh& mesh, const Matrix4x4f& matrix, int32_t materialInstanceID,
                                               uint32_t layer, Camera* camera, int32_t subMeshIndex)
{
    // The material is resolved before a block is taken, so this failure leaves nothing to give
    // back.
    if (PPtr<Material>::FromInstanceID(materialInstanceID).Dereference() == nullptr)
        return nullptr;
    MeshIntermediateRenderer* renderer =
        MeshIntermediateRenderer::Create(mesh, matrix, materialInstanceID, layer, subMeshIndex);
    if (renderer == nullptr)
        return nullptr;
    IntermediateRenderers& list =
        camera != nullptr ? camera->GetIntermediateRenderers() : GetRendererScene().GetIntermediateRenderers();
    list.Add(renderer, layer);
    return renderer;
}
} // namespace Nuvra
