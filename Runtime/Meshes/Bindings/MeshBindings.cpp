// Native bodies of NuvraEngine.Mesh: making an empty mesh, its counts, and
// combining other meshes into it. Each instance call fetches the native
// mesh first: a null or destroyed receiver raises NullReferenceException.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/Meshes/CombineMeshes.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "ScriptingAPI/Graphics/Mesh.h"

#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
using ManagedMesh = NuvraEngine::Mesh;

// The script's matrix is the engine's, column by column.
static_assert(sizeof(NuvraEngine::Matrix4x4) == sizeof(Matrix4x4f::m_Data));

void Mesh_Internal_Create(ManagedMesh* mono)
{
    Mesh* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return; // no instance ID left: the script object stays unbound
    if (mono != nullptr)
        BindScriptingWrapper(mono, mesh);
}

int32_t Mesh_get_vertexCount(ManagedMesh* self)
{
    return static_cast<int32_t>(NativeReceiver<Mesh>(self).GetVertexCount());
}

int32_t Mesh_get_subMeshCount(ManagedMesh* self)
{
    return static_cast<int32_t>(NativeReceiver<Mesh>(self).GetSubMeshCount());
}

// One engine record per script record, in order: the mesh by instance ID
// (the combiner reports what does not resolve), the sub-mesh and matrix as
// given, both light-map scale-offsets at their defaults. A null array
// combines nothing.
void Mesh_CombineMeshes(ManagedMesh* self, System::ArrayOf<NuvraEngine::CombineInstance>* combine,
                        bool mergeSubMeshes, bool useMatrices)
{
    Mesh& target = NativeReceiver<Mesh>(self);
    const int32_t count = combine != nullptr ? combine->GetLength() : 0;
    std::vector<CombineInstanceRecord> records(static_cast<size_t>(count));
    for (int32_t index = 0; index < count; ++index)
    {
        const NuvraEngine::CombineInstance& source = (*combine)[index];
        CombineInstanceRecord& record = records[static_cast<size_t>(index)];
        record.mesh = source.meshInstanceId;
        record.subMeshIndex = source.subMeshIndex;
        std::memcpy(record.transform.m_Data, &source.transformMatrix, sizeof(record.transform.m_Data));
    }
    CombineMeshes(records.data(), records.size(), target, mergeSubMeshes, useMatrices);
}
} // namespace

void RegisterMeshBindings()
{
    RegisterInternalCall("NuvraEngine.Mesh::Internal_Create", &Mesh_Internal_Create);
    RegisterInternalCall("NuvraEngine.Mesh::get_vertexCount", &Mesh_get_vertexCount);
    RegisterInternalCall("NuvraEngine.Mesh::get_subMeshCount", &Mesh_get_subMeshCount);
    RegisterInternalCall("NuvraEngine.Mesh::CombineMeshes", &Mesh_CombineMeshes);
}
} // namespace Nuvra
