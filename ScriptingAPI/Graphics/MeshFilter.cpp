#include "ScriptingAPI/Graphics/MeshFilter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/InternalCallSlot.h"
#include "ScriptingAPI/Graphics/Mesh.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InstanceInternalCall;

Mesh* MeshFilter::get_mesh()
{
    return InstanceInternalCall<"NuvraEngine.MeshFilter::get_mesh", Mesh*(MeshFilter*)>::Invoke(this);
}
void MeshFilter::set_mesh(Mesh* value)
{
    InstanceInternalCall<"NuvraEngine.MeshFilter::set_mesh", void(MeshFilter*, Mesh*)>::Invoke(this, value);
}
Mesh* MeshFilter::get_sharedMesh()
{
    return InstanceInternalCall<"NuvraEngine.MeshFilter::get_sharedMesh", Mesh*(MeshFilter*)>::Invoke(this);
}

VORPEX_BEGIN_CLASS(MeshFilter, "NuvraEngine", "MeshFilter", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(get_mesh)
    VORPEX_METHOD(set_mesh)
    VORPEX_METHOD(get_sharedMesh)
VORPEX_END_CLASS()

void RegisterMeshFilterApiClasses() { MeshFilter::VorpexClass(); }
} // namespace NuvraEngine
