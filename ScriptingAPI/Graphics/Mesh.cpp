#include "ScriptingAPI/Graphics/Mesh.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;
} // namespace

void CombineInstance::set_mesh(Mesh* mesh)
{
    meshInstanceId = Object::op_Implicit(mesh) ? mesh->GetInstanceID() : 0;
}

Mesh* Mesh::New()
{
    Mesh* mesh = Nuvra::Vorpex::New<Mesh>();
    Internal_Create(mesh);
    return mesh;
}

int32_t Mesh::get_vertexCount()
{
    return InstanceInternalCall<"NuvraEngine.Mesh::get_vertexCount", int32_t(Mesh*)>::Invoke(this);
}
int32_t Mesh::get_subMeshCount()
{
    return InstanceInternalCall<"NuvraEngine.Mesh::get_subMeshCount", int32_t(Mesh*)>::Invoke(this);
}
void Mesh::CombineMeshes(System::ArrayOf<CombineInstance>* combine, bool mergeSubMeshes, bool useMatrices)
{
    InstanceInternalCall<"NuvraEngine.Mesh::CombineMeshes",
                         void(Mesh*, System::ArrayOf<CombineInstance>*, bool, bool)>::Invoke(this, combine,
                                                                                              mergeSubMeshes,
                                                                                              useMatrices);
}
void Mesh::Internal_Create(Mesh* mono)
{
    InternalCall<"NuvraEngine.Mesh::Internal_Create", void(Mesh*)>::Invoke(mono);
}

VORPEX_BEGIN_VALUE_TYPE(CombineInstance, "NuvraEngine", "CombineInstance", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(meshInstanceId, kFieldPrivate)
    VORPEX_FIELD(subMeshIndex, kFieldPrivate)
    VORPEX_FIELD(transformMatrix, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Mesh, "NuvraEngine", "Mesh", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(get_vertexCount)
    VORPEX_METHOD(get_subMeshCount)
VORPEX_END_CLASS()

void RegisterMeshApiClasses()
{
    Mesh::VorpexClass();
    CombineInstance::VorpexClass();
}
} // namespace NuvraEngine
