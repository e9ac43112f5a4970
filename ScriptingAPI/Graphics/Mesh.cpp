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

#define NUVRA_MESH_CALL(Name, Signature, ...)                                                                   \
    InstanceInternalCall<"NuvraEngine.Mesh::" #Name, Signature>::Invoke(this __VA_OPT__(, ) __VA_ARGS__)

void Mesh::Clear(bool keepVertexLayout)
{
    NUVRA_MESH_CALL(Clear, void(Mesh*, bool), keepVertexLayout);
}
System::ArrayOf<Vector3>* Mesh::get_vertices()
{
    return NUVRA_MESH_CALL(get_vertices, System::ArrayOf<Vector3>*(Mesh*));
}
void Mesh::set_vertices(System::ArrayOf<Vector3>* value)
{
    NUVRA_MESH_CALL(set_vertices, void(Mesh*, System::ArrayOf<Vector3>*), value);
}
System::ArrayOf<Vector3>* Mesh::get_normals()
{
    return NUVRA_MESH_CALL(get_normals, System::ArrayOf<Vector3>*(Mesh*));
}
void Mesh::set_normals(System::ArrayOf<Vector3>* value)
{
    NUVRA_MESH_CALL(set_normals, void(Mesh*, System::ArrayOf<Vector3>*), value);
}
System::ArrayOf<Vector4>* Mesh::get_tangents()
{
    return NUVRA_MESH_CALL(get_tangents, System::ArrayOf<Vector4>*(Mesh*));
}
void Mesh::set_tangents(System::ArrayOf<Vector4>* value)
{
    NUVRA_MESH_CALL(set_tangents, void(Mesh*, System::ArrayOf<Vector4>*), value);
}
System::ArrayOf<Vector2>* Mesh::get_uv()
{
    return NUVRA_MESH_CALL(get_uv, System::ArrayOf<Vector2>*(Mesh*));
}
void Mesh::set_uv(System::ArrayOf<Vector2>* value)
{
    NUVRA_MESH_CALL(set_uv, void(Mesh*, System::ArrayOf<Vector2>*), value);
}
System::ArrayOf<Vector2>* Mesh::get_uv2()
{
    return NUVRA_MESH_CALL(get_uv2, System::ArrayOf<Vector2>*(Mesh*));
}
void Mesh::set_uv2(System::ArrayOf<Vector2>* value)
{
    NUVRA_MESH_CALL(set_uv2, void(Mesh*, System::ArrayOf<Vector2>*), value);
}
System::ArrayOf<Color>* Mesh::get_colors()
{
    return NUVRA_MESH_CALL(get_colors, System::ArrayOf<Color>*(Mesh*));
}
void Mesh::set_colors(System::ArrayOf<Color>* value)
{
    NUVRA_MESH_CALL(set_colors, void(Mesh*, System::ArrayOf<Color>*), value);
}
void Mesh::set_colors32(System::ArrayOf<Color32>* value)
{
    NUVRA_MESH_CALL(set_colors32, void(Mesh*, System::ArrayOf<Color32>*), value);
}
void Mesh::RecalculateBounds()
{
    NUVRA_MESH_CALL(RecalculateBounds, void(Mesh*));
}
void Mesh::RecalculateNormals()
{
    NUVRA_MESH_CALL(RecalculateNormals, void(Mesh*));
}
System::ArrayOf<int32_t>* Mesh::get_triangles()
{
    return NUVRA_MESH_CALL(get_triangles, System::ArrayOf<int32_t>*(Mesh*));
}
void Mesh::set_triangles(System::ArrayOf<int32_t>* value)
{
    NUVRA_MESH_CALL(set_triangles, void(Mesh*, System::ArrayOf<int32_t>*), value);
}
System::ArrayOf<int32_t>* Mesh::GetTriangles(int32_t submesh)
{
    return NUVRA_MESH_CALL(GetTriangles, System::ArrayOf<int32_t>*(Mesh*, int32_t), submesh);
}
void Mesh::MarkDynamic()
{
    NUVRA_MESH_CALL(MarkDynamic, void(Mesh*));
}
void Mesh::SetTriangles(System::ArrayOf<int32_t>* triangles, int32_t submesh)
{
    NUVRA_MESH_CALL(SetTriangles, void(Mesh*, System::ArrayOf<int32_t>*, int32_t), triangles, submesh);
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
#undef NUVRA_MESH_CALL

VORPEX_BEGIN_VALUE_TYPE(CombineInstance, "NuvraEngine", "CombineInstance", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(meshInstanceId, kFieldPrivate)
    VORPEX_FIELD(subMeshIndex, kFieldPrivate)
    VORPEX_FIELD(transformMatrix, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Mesh, "NuvraEngine", "Mesh", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("Clear", static_cast<void (Self::*)(bool)>(&Self::Clear), kMethodPublic)
    VORPEX_METHOD(get_vertices)
    VORPEX_METHOD(set_vertices)
    VORPEX_METHOD(get_triangles)
    VORPEX_METHOD(set_triangles)
    VORPEX_METHOD(get_vertexCount)
    VORPEX_METHOD(get_subMeshCount)
VORPEX_END_CLASS()

void RegisterMeshApiClasses()
{
    Mesh::VorpexClass();
    CombineInstance::VorpexClass();
}
} // namespace NuvraEngine
