#pragma once
// ShapeModule: where new particles start and which way they leave: one of
// fifteen shapes (primitives, or a mesh, a mesh renderer's or a skinned mesh
// renderer's mesh). Enabled at construction. Besides its settings it keeps
// run-time state (the mesh it resolved, its triangle list, its owner and
// generator) that a reset to defaults leaves alone.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Particles/XorshiftRandom.h"

#include <cstdint>

namespace Nuvra
{
class Mesh;
class ParticleStorage;
class SharedMeshData;
struct SkinningSampleData;
class UserListNode;
class ParticleSystem;
struct Matrix4x4f;
struct MinMaxAABB;
struct ParticleSystemSettings;
struct ParticleUpdateState;

enum ShapeType : int32_t
{
    kShapeSphere = 0,
    kShapeSphereSurface = 1,
    kShapeHemisphere = 2,
    kShapeHemisphereSurface = 3,
    kShapeConeBase = 4,
    kShapeBox = 5,
    kShapeFromMesh = 6,
    kShapeConeBaseRim = 7,
    kShapeConeVolume = 8,
    kShapeConeSurface = 9,
    kShapeDisc = 10,
    kShapeDiscRim = 11,
    kShapeLine = 12,
    kShapeFromMeshRenderer = 13,
    kShapeFromSkinnedMeshRenderer = 14,
    kShapeLast = kShapeFromSkinnedMeshRenderer,
};

enum MeshPlacement : int32_t
{
    kPlacementVertex = 0,
    kPlacementEdge = 1,
    kPlacementTriangle = 2,
};

// One triangle of the mesh emission list.
struct EmitTriangle
{
    ColorRGBA32 color;
    float area = 0.0f;
    uint16_t indices[3] = {};
};

class ShapeModule : public ParticleSystemModule
{
public:
    static constexpr const char* kTypeName = "ShapeModule";

    ShapeModule();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void Validate();
    void ResetRandom(const ParticleSystemSettings& settings);
    // Settings and cached mesh state from a fresh module; the owner and the
    // generator stay.
    void ResetToDefaults();

    void SetOwner(ParticleSystem* owner) { m_Owner = owner; }
    ParticleSystem* GetOwner() const { return m_Owner; }
    Mesh* GetResolvedMesh() const { return m_ResolvedMesh; }
    // Forgets the resolved mesh (its list of triangles stays until a new
    // mesh resolves).
    void ForgetMesh() { m_ResolvedMesh = nullptr; }

    // --- Mesh shapes (ShapeMeshEmission.cpp) ----------------------------------
    // The mesh of the mesh, mesh-renderer or skinned-renderer type, its
    // bounds, the user link and the triangle list. Main thread.
    void ResolveMeshSource();
    // The triangles of the selected sub-meshes with their areas and colours,
    // largest first.
    void BuildTriangleList();
    // Before a step (and before a parent emits into this system as its
    // sub-emitter): the mesh's vertex data held (mesh types only). Each
    // acquisition that answers true is paired with one release; the last
    // frees the data.
    bool AcquireMeshData();
    void ReleaseMeshData();
    // Leaves the mesh's user list and drops the held data (destruction).
    void DetachFromMesh();
    // The node through which the resolved mesh tells the owner it changed.
    void SetMeshUser(UserListNode* user) { m_MeshUser = user; }
    bool HoldsMeshData() const { return m_HeldMeshData != nullptr; }

    // Places every particle from first to the end of the storage: a point
    // and a direction of the shape, scaled by the state's shape scale and
    // turned by the emission matrix (identity in local simulation). The
    // mesh types leave the particles as the initial module made them until
    // a mesh can be sampled.
    void PlaceNewParticles(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                           ParticleStorage& particles, const Matrix4x4f& emission, size_t first,
                           size_t end = SIZE_MAX);
    // The same for particles rebuilt every frame (closed-form batches): each
    // draws from a generator of its own random seed, so its place and
    // direction stay where they were first drawn. The module's generator is
    // left as it was.
    void PlaceFromParticleSeeds(const ParticleSystemSettings& settings, const ParticleUpdateState& state,
                                ParticleStorage& particles, const Matrix4x4f& emission, size_t first);
    // A box holding every start point and every point reachable along a
    // shape direction within travel (t0, t1): the distances a particle can
    // cover at the slowest and fastest start speed.
    void ExpandBounds(MinMaxAABB& box, const Vector3f& shapeScale, float t0, float t1) const;

    int32_t type = kShapeConeBase;
    float radius = 1.0f;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f;
    float boxY = 1.0f;
    float boxZ = 1.0f;
    float arc = 360.0f;
    int32_t placementMode = kPlacementVertex;
    PPtr<Mesh> m_Mesh;
    PPtr<MeshRenderer> m_MeshRenderer;
    PPtr<Renderer> m_SkinnedMeshRenderer; // stored as PPtr<SkinnedMeshRenderer>
    int32_t m_MeshMaterialIndex = 0;
    float m_MeshNormalOffset = 0.0f;

    // Run-time state, not stored.
    float m_TotalArea = 0.0f;
    dynamic_array<EmitTriangle> m_Triangles{kMemDynamicArray};
    Mesh* m_ResolvedMesh = nullptr;
    AABB m_MeshBounds;
    ParticleSystem* m_Owner = nullptr;
    XorshiftRandom random;

    bool m_UseMeshMaterialIndex = false;
    bool m_UseMeshColors = true;
    bool randomDirection = false;

private:
    // A point, normal and colour on the held mesh; false when there is
    // nothing to sample.
    bool SampleMesh(Vector3f& point, Vector3f& normal, ColorRGBA32& color);

    SharedMeshData* m_HeldMeshData = nullptr;
    // The skinned renderer's pose for the step (type 14), or none.
    SkinningSampleData* m_HeldSkin = nullptr;
    void FreeHeldSkin();
    int32_t m_MeshDataHolds = 0;
    UserListNode* m_MeshUser = nullptr;

    // The step every shape shares: the generic random direction when asked,
    // the scaled and turned point and direction, the rotation axis.
    void PlaceParticle(const ParticleUpdateState& state, ParticleStorage& particles, const Matrix4x4f& emission,
                       size_t i, Vector3f p, Vector3f d, bool randomize);
};
} // namespace Nuvra
