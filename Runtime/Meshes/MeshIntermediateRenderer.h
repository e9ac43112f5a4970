#pragma once
// MeshIntermediateRenderer: a mesh drawn with a material and a matrix for
// one rendering only, without a game object. Engine calls that draw a mesh
// "once" make one and add it to the renderer scene's list (every camera of
// the frame draws it) or to one camera's list; the list destroys it when it
// is cleared. It follows its mesh as a dependant: a changed mesh refreshes
// its bounds, a destroyed one leaves it drawing nothing.
//
//   DrawMeshIntermediate(*mesh, matrix, material, layer, nullptr, 0);   // all cameras this frame
//
// Main thread only.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Meshes/BaseRenderer.h"

namespace Nuvra
{
class Camera;
class Mesh;

// Mesh messages to dependants.
enum MeshDependantMessage : int32_t
{
    kMeshDependantDestroyed = 0,
    kMeshDependantChanged = 1,
};

// What a mesh tells the objects that depend on it.
class MeshDependant
{
public:
    virtual void OnMeshChanged(int32_t message) = 0;
    virtual void OnMeshDestroyed(int32_t message) = 0;

protected:
    ~MeshDependant() = default;
};

// Calls every dependant of the mesh: message 1 its changed operation,
// message 0 its destroyed operation.
void NotifyMeshDependants(Mesh& mesh, int32_t message);

class MeshIntermediateRenderer final : public BaseRenderer, public MeshDependant
{
public:
    MeshIntermediateRenderer(Mesh& mesh, const Matrix4x4f& matrix, int32_t materialInstanceID, uint32_t layer,
                             int32_t subMeshIndex);
    ~MeshIntermediateRenderer() override;
    // Made in the "MeshIntermediateRenderer" pool (64 KB chunks, label
    // PoolAlloc), which the runtime makes at start-up and destroys at
    // clean-up; DestroyIntermediate returns the block there.
    static MeshIntermediateRenderer* Create(Mesh& mesh, const Matrix4x4f& matrix, int32_t materialInstanceID,
                                            uint32_t layer, int32_t subMeshIndex);
    void DestroyIntermediate() override;
    // Renderers of this kind alive now (their blocks are out of the pool).
    static size_t GetLiveCount();

    void Render(int32_t subMeshIndex, const ChannelAssigns& channels) override;
    uint32_t GetLayer() const override { return m_Layer; }
    int32_t GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int32_t index) const override;
    void UpdateTransformInfo() override;
    void SetSceneHandle(int32_t) override {}

    void OnMeshChanged(int32_t message) override;
    void OnMeshDestroyed(int32_t message) override;

    Mesh* GetMesh() const { return m_Mesh; }
    int32_t GetSubMeshIndex() const { return m_SubMeshIndex; }

private:
    Mesh* m_Mesh;
    PPtr<Material> m_Material;
    uint32_t m_Layer;
    int32_t m_SubMeshIndex;
};

// Adds a mesh to the scene's list (camera null) or to a camera's; answers
// the renderer the list now owns, null when the material is missing.
MeshIntermediateRenderer* DrawMeshIntermediate(Mesh& mesh, const Matrix4x4f& matrix, int32_t materialInstanceID,
                                               uint32_t layer, Camera* camera, int32_t subMeshIndex);
} // namespace Nuvra
