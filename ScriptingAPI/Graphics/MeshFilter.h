#pragma once
// The component that hands a mesh to its game object's mesh renderer. Its
// mesh accessor gives the filter a copy of its own on first use (named with
// " Instance"), so editing it leaves the shared asset alone; the shared
// accessor hands out the asset itself.
//
//   Mesh* own = filter->get_mesh();      // made once, the same object after
//   filter->set_mesh(Mesh::New());       // null clears the filter's mesh

#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Mesh;

class MeshFilter : public Component
{
    VORPEX_CLASS(MeshFilter, Component)
public:
    Mesh* get_mesh();
    void set_mesh(Mesh* value);
    Mesh* get_sharedMesh();
};
VORPEX_MANAGED_NAME(MeshFilter, "NuvraEngine.MeshFilter")

void RegisterMeshFilterApiClasses();
} // namespace NuvraEngine
