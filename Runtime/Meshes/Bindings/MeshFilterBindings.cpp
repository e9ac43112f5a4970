// Native bodies of NuvraEngine.MeshFilter. Each call fetches the native
// filter first: a null or destroyed receiver raises NullReferenceException.

#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/Meshes/Bindings/BoundObjects.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"

namespace Nuvra
{
namespace
{
using ManagedFilter = NuvraEngine::MeshFilter;
using ManagedMesh = NuvraEngine::Mesh;

// The filter's own mesh: a copy of a shared one, or a new empty one, made
// on the first call and returned by every later one.
ManagedMesh* MeshFilter_get_mesh(ManagedFilter* self)
{
    return WrapperOf<ManagedMesh>(NativeReceiver<MeshFilter>(self).GetInstantiatedMesh());
}

void MeshFilter_set_mesh(ManagedFilter* self, ManagedMesh* value)
{
    MeshFilter& filter = NativeReceiver<MeshFilter>(self);
    filter.SetSharedMesh(static_cast<Mesh*>(NativeOrNull(value)));
}

ManagedMesh* MeshFilter_get_sharedMesh(ManagedFilter* self)
{
    return WrapperOf<ManagedMesh>(NativeReceiver<MeshFilter>(self).GetSharedMesh());
}
} // namespace

void RegisterMeshFilterBindings()
{
    RegisterInternalCall("NuvraEngine.MeshFilter::get_mesh", &MeshFilter_get_mesh);
    RegisterInternalCall("NuvraEngine.MeshFilter::set_mesh", &MeshFilter_set_mesh);
    RegisterInternalCall("NuvraEngine.MeshFilter::get_sharedMesh", &MeshFilter_get_sharedMesh);
}
} // namespace Nuvra
