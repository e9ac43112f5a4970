/*
 * Connects a particle system to the scene's renderer machinery. The system pushes its world box in
 * through the installed view, which stores it and marks the bounds changed; the transform update
 * later copies it into the scene-facing box. Mesh references are resolved into the leading slots
 * after loading, and one user link per distinct mesh brings the message that empties its slots
 * again. Geometry is prepared in a per-camera callback, which has to run before the draw that
 * consumes it. Class set-up installs the callback and the view, and class cleanup takes them out
 * again.
 */
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"

#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/TriangleListConversion.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// Arrives over the user link that LoadMeshes puts on a mesh. The message carries the mesh being
// deleted, which is used for pointer comparison only.
void HandleMeshDeleted(Object& receiver, int32_t, const MessageData& data)
{
    static_cast<ParticleSystemRenderer&>(receiver).OnMeshDeleted(static_cast<Mesh*>(data.GetObject()));
}

// What the particle system asks of its renderer, answered by this class.
class ParticleSystemRendererView final : public ParticleRendererView
{
public:
    // The cast is unchecked, so a renderer passed through this view must be a
    // ParticleSystemRenderer.
    static const ParticleSystemRenderer& Of(const Renderer& renderer)
    {
        return static_cast<const ParticleSystemRenderer&>(renderer);
    }
    int32_t GetRenderMode(const Renderer& renderer) const override { return Of(renderer).GetSettings().m_RenderMode; }
    float GetVelocityScale(const Renderer& renderer) const override
    {
        return Of(renderer).GetSettings().m_VelocityScale;
    }
    float GetLengthScale(const Renderer& renderer) const override { return Of(renderer).GetSettings().m_LengthScale; }
    Vector3f GetPivot(const Renderer& renderer) const override { return Of(renderer).GetSettings().m_Pivot; }
    float GetLargestMeshExtent(const Renderer& renderer) const override
    {
        return Of(renderer).GetLargestMeshExtent();
    }
    void SetWorldBounds(Renderer& renderer, const AABB& bounds) override
    {
        static_cast<ParticleSystemRenderer&>(renderer).SetWorldBounds(bounds);
    }
};

// The camera's prepare step for its visible particle renderers: the
// particles are complete before their geometry is read.
void PrepareParticleRenderers(BaseRenderer* const* renderers, int count, Camera* camera)
{
    // Completion comes before the camera test, so updates are finished even when there is no
    // camera to build geometry for.
    ParticleSystem::CompleteUpdates(true);
    if (camera != nullptr)
        ParticleSystemRenderer::PrepareGeometry(renderers, count, *camera);
}

ParticleSystemRendererView s_View;
// Holds the view that was in place before InitializeClass, for CleanupClass to put back.
ParticleRendererView* s_PreviousView = nullptr;
} // namespace

ParticleSystemRenderer::ParticleSystemRenderer(MemLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererParticleSystem)
{
    // Only a game object that carries a particle system lets it render.
    SetRenderable(false);
    // The matrix is set here so that the draw state holds a defined transform before the first
    // preparation.
    m_Geometry.drawMatrix.SetIdentity();
}

ParticleSystemRenderer::~ParticleSystemRenderer() = default;

void ParticleSystemRenderer::InitializeClass()
{
    RegisterMessageHandler(ClassIDs::ParticleSystemRenderer, kOnDidModifyMeshDelete, &HandleMeshDeleted,
                           ClassIDs::Mesh);
    s_PreviousView = SetParticleRendererView(&s_View);
    // The list is picked by renderer type, the same value the constructor gives the base class,
    // and Render invokes this list too when it prepares a single renderer.
    GetGlobalCallbacks().m_RendererTypeCallbacks[kRendererParticleSystem].Register(&PrepareParticleRenderers);
}

void ParticleSystemRenderer::CleanupClass()
{
    GetGlobalCallbacks().m_RendererTypeCallbacks[kRendererParticleSystem].Unregister(&PrepareParticleRenderers);
    SetParticleRendererView(s_PreviousView);
    s_PreviousView = nullptr;
}

void ParticleSystemRenderer::CleanupBeforeDestroy()
{
    // Unlink before the base cleanup, so that no mesh's user list still points at a renderer that
    // is being torn down.
    for (UserListNode& user : m_MeshUsers)
        user.Clear();
    Super::CleanupBeforeDestroy();
}

void ParticleSystemRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Mesh pointers, index lists and links are not among the transferred fields, so a loaded
    // renderer has to rebuild them from its references here.
    LoadMeshes();
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    // "not greater than 0" also catches NaN.
    if (!(m_Settings.m_MinParticleSize > 0.0f))
        m_Settings.m_MinParticleSize = 0.0f;
    // The minimum wins a conflict: with 0.2 and 0.1 the maximum becomes 0.2. The negated test also
    // replaces a NaN maximum. It must follow the fix of the minimum above, which it compares
    // against.
    if (!(m_Settings.m_MinParticleSize < m_Settings.m_MaxParticleSize))
        m_Settings.m_MaxParticleSize = m_Settings.m_MinParticleSize;
    m_Settings.m_NormalDirection = std::clamp(m_Settings.m_NormalDirection, 0.0f, 1.0f);
}

// Resets the stored fields and the values derived from them. Resolved mesh pointers, links and
// index lists stay as they are until LoadMeshes runs.
void ParticleSystemRenderer::ResetToDefaults()
{
    m_Settings = ParticleRendererSettings();
    for (PPtr<Mesh>& reference : m_MeshReferences)
        reference = PPtr<Mesh>();
    m_LargestMeshExtent = 0.0f;
    m_ParticleWorldBounds = AABB();
}

ParticleSystem* ParticleSystemRenderer::GetParticleSystem() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
}

void ParticleSystemRenderer::RendererBecameVisible()
{
    Super::RendererBecameVisible();
    // The system is looked up on each change instead of being cached, so a game object without one
    // simply skips the forwarding.
    if (ParticleSystem* system = GetParticleSystem())
        system->RendererBecameVisible();
}

void ParticleSystemRenderer::RendererBecameInvisible()
{
    Super::RendererBecameInvisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->RendererBecameInvisible();
}

// --- Meshes ----------------------------------------------------------------------------

void BuildParticleMeshTriangleList(const Mesh& mesh, dynamic_array<uint16_t>& out)
{
    // Cleared first, so each early return or unsupported topology leaves an empty list and not the
    // previous mesh's indices. The mesh needs a sub-mesh 0, which LoadMeshes ensures by its count
    // check.
    out.clear();
    const SubMesh& subMesh = mesh.GetSubMesh(0);
    const uint16_t* indices = mesh.GetSubMeshIndexPointer(0);
    if (indices == nullptr || subMesh.invalid)
        return;
    if (subMesh.topology == kMeshTopologyTriangles)
        out.assign(indices, indices + subMesh.indexCount);
    else if (subMesh.topology == kMeshTopologyTriangleStrip)
    {
        // Each strip index after the second closes one more triangle, so a strip of 5 indices
        // gives at most 3 triangles, or 9 output indices.
        StripToTriangles(indices, subMesh.indexCount, [&out](uint16_t a, uint16_t b, uint16_t c) {
            out.push_back(a);
            out.push_back(b);
            out.push_back(c);
        });
    }
}

// Packs the usable meshes to the front, so slot numbers need not match reference numbers. With
// references null, A, a two-sub-mesh B and A again, slots 0 and 1 both hold A, slots 2 and 3 stay
// null, and only slot 0 carries a link.
void ParticleSystemRenderer::LoadMeshes()
{
    m_LargestMeshExtent = 0.0f;
    int accepted = 0;
    for (int j = 0; j < kMeshSlotCount; ++j)
    {
        // All slots and links are emptied before any is filled, so the duplicate check below sees
        // only links made in this pass.
        m_Meshes[j] = nullptr;
        m_MeshUsers[j].Clear();
    }
    for (int j = 0; j < kMeshSlotCount; ++j)
    {
        Mesh* mesh = m_MeshReferences[j].Dereference();
        if (mesh == nullptr)
            continue;
        if (mesh->GetSubMeshCount() != 1)
        {
            // Index j is never below the number of accepted meshes, so this cannot wipe a list
            // already built for a filled slot.
            m_MeshIndices[j].clear();
            continue;
        }
        const int slot = accepted++;
        m_Meshes[slot] = mesh;
        BuildParticleMeshTriangleList(*mesh, m_MeshIndices[slot]);
        // One link per mesh: a mesh in two slots hears of its deletion once.
        bool linked = false;
        for (int other = 0; other < slot; ++other)
            linked = linked || m_MeshUsers[other].GetTarget() == &mesh->m_Users;
        if (!linked)
            m_MeshUsers[slot].SetTarget(mesh->m_Users);
        // The length of the extent vector bounds the mesh in any rotation about its box centre;
        // extents of 1, 2 and 2 give 3.
        m_LargestMeshExtent = std::max(m_LargestMeshExtent, Magnitude(mesh->GetLocalAABB().m_Extent));
    }
}

void ParticleSystemRenderer::OnMeshDeleted(Mesh* mesh)
{
    // The loop does not stop at the first hit, because one mesh can fill several slots while only
    // one of them is linked. Slots are not repacked, so a null may then precede a filled slot.
    for (int j = 0; j < kMeshSlotCount; ++j)
    {
        if (m_Meshes[j] != nullptr && m_Meshes[j] == mesh)
        {
            m_Meshes[j] = nullptr;
            m_MeshUsers[j].Clear();
        }
    }
}

void ParticleSystemRenderer::SetMeshReference(int slot, Mesh* mesh)
{
    // Changes the reference alone; GetMeshSlot and GetMeshIndices keep their old answers until
    // LoadMeshes runs. The slot must lie in 0 to 3, as it is not checked.
    m_MeshReferences[slot] = mesh;
}

// --- Bounds and scene ------------------------------------------------------------------

void ParticleSystemRenderer::SetWorldBounds(const AABB& bounds)
{
    m_ParticleWorldBounds = bounds;
    // The scene's bounds pass refreshes the entry before the next cull.
    BoundsChanged();
}

AABB ParticleSystemRenderer::GetLocalAABBFromWorld() const
{
    GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    // With no transform there is no local space to convert to, so the world box is returned
    // unchanged.
    if (transform == nullptr)
        return m_ParticleWorldBounds;
    AABB local;
    TransformAABBSlow(m_ParticleWorldBounds, transform->GetWorldToLocalMatrix(), local);
    return local;
}

void ParticleSystemRenderer::UpdateLocalAABB()
{
    m_LocalAABB = GetLocalAABBFromWorld();
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    if (GetGameObjectPtr() == nullptr)
        return;
    // The matrix is fetched only when the transform is dirty, whereas the world box below is
    // copied on each call that has a game object.
    if (m_TransformDirty)
        m_TransformType = GetRenderingTransform().GetLocalToWorldMatrixCached(m_WorldMatrix);
    if (m_BoundsDirty)
        UpdateLocalAABB();
    // The system's box is already in world space.
    m_WorldAABB = m_ParticleWorldBounds;
}

void ParticleSystemRenderer::UpdateSceneMembership()
{
    if (GetParticleSystem() != nullptr)
    {
        // Lifts the block set by the constructor, before the base call, so that the base already
        // sees the renderer as renderable.
        SetRenderable(true);
        BoundsChanged();
    }
    else
        SetNeedsUpdate(false);
    Super::UpdateSceneMembership();
}

// --- Drawing ---------------------------------------------------------------------------

void ParticleSystemRenderer::Render(int32_t /*subMeshIndex*/, const ChannelAssigns& channels)
{
    // Sends this renderer alone through the camera's prepare callbacks, then draws it as a run of
    // one. Without a current camera nothing is prepared, and the draw uses whatever state is
    // already stored.
    BaseRenderer* self = this;
    if (Camera* camera = GetCameraRenderManager().GetCurrentCamera())
        GetGlobalCallbacks().m_RendererTypeCallbacks[kRendererParticleSystem].Invoke(&self, 1, camera);
    ParticleSystemRenderer* renderer = this;
    RenderMultiple(&renderer, 1, channels.GetChannelMask());
}

void ParticleSystemRenderer::RenderMultiple(const PendingDraw* draws, size_t count, const ChannelAssigns& channels,
                                            bool /*dynamicBatching*/, bool /*staticBatching*/)
{
    // Unpacks the pending draws into the pointer array the static overload takes, keeping their
    // order. Each draw's renderer must be of this class, since the cast is unchecked.
    dynamic_array<ParticleSystemRenderer*> renderers(kMemTempAlloc);
    renderers.reserve(count);
    for (size_t i = 0; i < count; ++i)
        renderers.push_back(static_cast<ParticleSystemRenderer*>(draws[i].m_Renderer));
    RenderMultiple(renderers.data(), renderers.size(), channels.GetChannelMask());
}

// --- Stored fields ---------------------------------------------------------------------

template <class TransferFunction> void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Settings.m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_Settings.m_SortMode, "m_SortMode");
    transfer.Transfer(m_Settings.m_MinParticleSize, "m_MinParticleSize");
    transfer.Transfer(m_Settings.m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_Settings.m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_Settings.m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_Settings.m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_Settings.m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_Settings.m_NormalDirection, "m_NormalDirection");
    transfer.Transfer(m_Settings.m_RenderAlignment, "m_RenderAlignment");
    transfer.Transfer(m_Settings.m_Pivot, "m_Pivot", 0x200000);
    // Only the references are transferred, never the resolved pointers. Slot 0 has no digit in its
    // name, unlike the other three.
    transfer.Transfer(m_MeshReferences[0], "m_Mesh");
    transfer.Transfer(m_MeshReferences[1], "m_Mesh1");
    transfer.Transfer(m_MeshReferences[2], "m_Mesh2");
    transfer.Transfer(m_MeshReferences[3], "m_Mesh3");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(ParticleSystemRenderer)
} // namespace Nuvra
