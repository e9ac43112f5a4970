#pragma once
// ParticleSystemRenderer (class 199, renderer type 8): draws the particles
// of the ParticleSystem on its game object as camera-facing quads or as
// copies of up to four meshes. It simulates nothing: the system hands it
// the world bounds of its particles after each update, and before a camera
// draws, PrepareGeometry (ParticleGeometry.cpp) builds its vertices in jobs
// straight into the device's dynamic geometry.
//
//   auto* renderer = gameObject->QueryComponent<ParticleSystemRenderer>();
//   renderer->GetSettings().m_RenderMode = kParticleRenderStretched;
//   renderer->CheckConsistency();               // clamps the screen-size limits and normals
//   // the camera's prepare callback of type 8, then the draw:
//   ParticleSystemRenderer::PrepareGeometry(renderers, count, camera);
//
// Main thread only; the geometry jobs read a copy of the settings, the slot
// meshes' shared data under a counted reference and the index arrays in
// place (they change only in LoadMeshes, never while jobs are in flight).

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/UserList.h"
#include "Runtime/Particles/ParticleRendererView.h"
#include "Runtime/Particles/Rendering/MeshParticleLayout.h"

#include <cstdint>

namespace Nuvra
{
class Camera;
class Mesh;
class ParticleSystem;

constexpr RendererType kRendererParticleSystem = static_cast<RendererType>(8);

enum ParticleSortMode : uint16_t
{
    kParticleSortNone = 0,
    kParticleSortByDistance = 1,
    kParticleSortOldestOnTop = 2,
    kParticleSortYoungestOnTop = 3,
};

enum ParticleRenderAlignment : int32_t
{
    kParticleAlignView = 0,
    kParticleAlignWorld = 1,
    kParticleAlignLocal = 2,
};

// The stored settings, in their stored order; a geometry job takes a copy.
struct ParticleRendererSettings
{
    uint16_t m_RenderMode = kParticleRenderBillboard;
    uint16_t m_SortMode = kParticleSortNone;
    float m_MinParticleSize = 0.0f;
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;
    int32_t m_RenderAlignment = kParticleAlignView;
    Vector3f m_Pivot;
};

// What the last preparation left for drawing, and what it was built for.
struct ParticleGeometryState
{
    DynamicVBOChunkHandle chunk;
    uint32_t vertexByteOffset = 0;
    uint32_t indexByteOffset = 0;
    uint32_t particleCount = 0;
    Matrix4x4f drawMatrix;
    MeshParticleLayout meshLayout;
    float viewProjection[16] = {};
    uint32_t cullingMask = 0;
};

class ParticleSystemRenderer : public Renderer
{
    NUVRA_DECLARE_OBJECT_CLASS(ParticleSystemRenderer, Renderer)
public:
    static constexpr int kMeshSlotCount = 4;

    ParticleSystemRenderer(MemLabel label, ObjectCreationMode mode);
    // Registers "OnDidModifyMeshDelete" and installs the renderer view the
    // particle system reads.
    static void InitializeClass();
    static void CleanupClass();

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    void UpdateSceneMembership() override;

    // BaseRenderer draws: the single one prepares this renderer alone first.
    void Render(int32_t subMeshIndex, const ChannelAssigns& channels) override;
    bool CanRenderMultiple() const override { return true; }
    void RenderMultiple(const PendingDraw* draws, size_t count, const ChannelAssigns& channels,
                        bool dynamicBatching, bool staticBatching) override;
    // Draws a run of particle renderers whose geometry is prepared.
    static void RenderMultiple(ParticleSystemRenderer* const* renderers, size_t count, uint32_t channelMask);
    float GetSortingFudge() const override { return m_Settings.m_SortingFudge; }

    // The camera's prepare step for its visible particle renderers.
    static void PrepareGeometry(BaseRenderer* const* renderers, int count, Camera& camera);

    // Stores the particles' world box and queues the scene entry's refresh.
    void SetWorldBounds(const AABB& bounds);
    const AABB& GetParticleWorldBounds() const { return m_ParticleWorldBounds; }
    // The world box in the transform's local space (inverse scale included).
    AABB GetLocalAABBFromWorld() const;

    // Resolves the four references into the leading slots.
    void LoadMeshes();
    void OnMeshDeleted(Mesh* mesh);
    Mesh* GetMeshSlot(int slot) const { return m_Meshes[slot]; }
    const dynamic_array<uint16_t>& GetMeshIndices(int slot) const { return m_MeshIndices[slot]; }
    float GetLargestMeshExtent() const { return m_LargestMeshExtent; }
    void SetMeshReference(int slot, Mesh* mesh);

    ParticleRendererSettings& GetSettings() { return m_Settings; }
    const ParticleRendererSettings& GetSettings() const { return m_Settings; }
    ParticleGeometryState& GetGeometryState() { return m_Geometry; }
    const ParticleGeometryState& GetGeometryState() const { return m_Geometry; }
    // The ParticleSystem on the same game object, or null.
    ParticleSystem* GetParticleSystem() const;

protected:
    ~ParticleSystemRenderer() override;

private:
    ParticleRendererSettings m_Settings;
    PPtr<Mesh> m_MeshReferences[kMeshSlotCount];
    Mesh* m_Meshes[kMeshSlotCount] = {};
    UserListNode m_MeshUsers[kMeshSlotCount]{UserListNode(this), UserListNode(this), UserListNode(this),
                                             UserListNode(this)};
    dynamic_array<uint16_t> m_MeshIndices[kMeshSlotCount]{
        dynamic_array<uint16_t>(kMemDynamicArray), dynamic_array<uint16_t>(kMemDynamicArray),
        dynamic_array<uint16_t>(kMemDynamicArray), dynamic_array<uint16_t>(kMemDynamicArray)};
    float m_LargestMeshExtent = 0.0f;
    AABB m_ParticleWorldBounds;
    ParticleGeometryState m_Geometry;
};

// The one triangle list of a single-sub-mesh mesh's sub-mesh 0: a list is
// copied, a strip converted with its winding kept, any other topology gives
// nothing.
void BuildParticleMeshTriangleList(const Mesh& mesh, dynamic_array<uint16_t>& out);
} // namespace Nuvra
