#pragma once
// MeshFilter: tells a game object which mesh it shows and hands that mesh
// to the MeshRenderer beside it, also to one added later. Asked for its
// mesh by a script, it swaps a shared mesh for an instance of its own.
//
//   filter->SetSharedMesh(mesh);              // the renderer draws mesh
//   Mesh* own = filter->GetInstantiatedMesh(); // "<name> Instance", made once
//
// Main thread only.

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"

namespace Nuvra
{
class Mesh;

class MeshFilter : public Component
{
    NUVRA_DECLARE_OBJECT_CLASS(MeshFilter, Component)
public:
    MeshFilter(MemLabel label, ObjectCreationMode mode);
    // Registers the handler that gives a renderer added later the mesh.
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    // Stores the mesh and gives it to the renderer, unconditionally.
    void SetSharedMesh(Mesh* mesh);
    Mesh* GetSharedMesh() const;
    int32_t GetSharedMeshID() const { return m_Mesh.GetInstanceID(); }
    // The renderer gets the mesh when its own differs.
    void AssignMeshToRenderer();
    // The filter's own instance of its mesh (made on first request).
    Mesh* GetInstantiatedMesh();

protected:
    ~MeshFilter() override;

private:
    PPtr<Mesh> m_Mesh;
};
} // namespace Nuvra
