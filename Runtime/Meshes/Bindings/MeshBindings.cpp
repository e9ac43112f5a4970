// Native bodies of NuvraEngine.Mesh: making an empty mesh, its vertex
// channels and triangles as managed arrays, its counts, recalculation and
// combining other meshes into it. Each instance call fetches the native
// mesh first: a null or destroyed receiver raises NullReferenceException.
// Scripts may touch the data of readable meshes only; the check comes before
// any managed array is made, and a refused call logs once and changes
// nothing.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Utilities/FormatString.h"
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

// The script's matrix is the engine's, column by column; its vectors and
// colours are the engine's too, so arrays are handed over as they are.
static_assert(sizeof(NuvraEngine::Matrix4x4) == sizeof(Matrix4x4f::m_Data));
static_assert(sizeof(NuvraEngine::Vector2) == sizeof(Vector2f));
static_assert(sizeof(NuvraEngine::Vector3) == sizeof(Vector3f));
static_assert(sizeof(NuvraEngine::Vector4) == sizeof(Vector4f));
static_assert(sizeof(NuvraEngine::Color) == sizeof(ColorRGBA));
static_assert(sizeof(NuvraEngine::Color32) == sizeof(ColorRGBA32));

// The receiver's mesh when scripts may touch its data; otherwise the
// refusal ("... on mesh '%s'", the mesh's name) is logged and null returned.
Mesh* ReadableMesh(ManagedMesh* self, const char* refusal)
{
    Mesh& mesh = NativeReceiver<Mesh>(self);
    if (mesh.IsReadable())
        return &mesh;
    ErrorStringObject(FormatString(refusal, mesh.GetName()).c_str(), mesh.GetInstanceID());
    return nullptr;
}

template <class T> System::ArrayOf<T>* EmptyArray() { return Vorpex::NewArray<T>(0); }

// One channel out of the interleaved vertex data into a new array of one
// element per vertex. A channel stored as the element type is walked with
// its stream's stride; one stored in another format (half-precision
// normals, byte colours) goes through the engine's converting reader. An
// absent channel gives an empty array.
template <class T, class Engine, class Convert>
System::ArrayOf<T>* CopyChannelOut(const Mesh& mesh, int32_t channel, uint8_t format, Convert convert)
{
    static_assert(sizeof(T) == sizeof(Engine));
    const VertexData& data = mesh.GetVertexData();
    if (!data.HasChannel(channel) || data.GetDataPtr() == nullptr)
        return EmptyArray<T>();
    const uint32_t count = mesh.GetVertexCount();
    const uint8_t dimension = static_cast<uint8_t>(sizeof(T) / GetChannelFormatSize(format));
    const ChannelInfo& info = data.GetChannel(channel);
    if (info.m_Format == format && info.m_Dimension == dimension)
    {
        System::ArrayOf<T>* array = Vorpex::NewArray<T>(static_cast<int32_t>(count));
        StrideIterator<Engine> source = mesh.GetChannelBegin<Engine>(channel, format, dimension);
        T* destination = array->GetData();
        for (uint32_t i = 0; i < count; ++i, ++source)
            std::memcpy(static_cast<void*>(&destination[i]), &*source, sizeof(T));
        return array;
    }
    dynamic_array<Engine> converted(kMemTempAlloc);
    convert(converted);
    System::ArrayOf<T>* array = Vorpex::NewArray<T>(static_cast<int32_t>(converted.size()));
    if (!converted.empty())
        std::memcpy(static_cast<void*>(array->GetData()), converted.data(), converted.size() * sizeof(T));
    return array;
}

template <class T> const T* ElementsOf(System::ArrayOf<T>* array)
{
    return array != nullptr && array->GetLength() > 0 ? array->GetData() : nullptr;
}
template <class T> uint32_t LengthOf(System::ArrayOf<T>* array)
{
    return array != nullptr ? static_cast<uint32_t>(array->GetLength()) : 0u;
}

System::ArrayOf<int32_t>* ToIntArray(const dynamic_array<uint32_t>& indices)
{
    System::ArrayOf<int32_t>* array = Vorpex::NewArray<int32_t>(static_cast<int32_t>(indices.size()));
    if (!indices.empty())
        std::memcpy(array->GetData(), indices.data(), indices.size() * sizeof(int32_t));
    return array;
}

// Script indices are 32-bit; negative ones read as very large and are
// refused by the engine's bounds check.
bool SetSubMeshTriangles(Mesh& mesh, System::ArrayOf<int32_t>* triangles, uint32_t subMesh)
{
    return mesh.SetIndices(ElementsOf(triangles), LengthOf(triangles), subMesh, kMeshTopologyTriangles, 0);
}

bool TrianglesFit(const Mesh& mesh, System::ArrayOf<int32_t>* triangles)
{
    const uint32_t count = LengthOf(triangles);
    if (count % 3 != 0)
        return false;
    const uint32_t vertexCount = mesh.GetVertexCount();
    for (uint32_t i = 0; i < count; ++i)
        if (static_cast<uint32_t>((*triangles)[static_cast<int32_t>(i)]) >= vertexCount)
            return false;
    return true;
}

void Mesh_Internal_Create(ManagedMesh* mono)
{
    Mesh* mesh = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return; // no instance ID left: the script object stays unbound
    mesh->ResetToDefaults();
    if (mono != nullptr)
        BindScriptingWrapper(mono, mesh);
    // Awake as a made object: readable, one empty sub-mesh.
    mesh->AwakeAfterLoad(kAwakeInstantiated);
}

void Mesh_Clear(ManagedMesh* self, bool keepVertexLayout) { NativeReceiver<Mesh>(self).Clear(keepVertexLayout); }

System::ArrayOf<NuvraEngine::Vector3>* Mesh_get_vertices(ManagedMesh* self)
{
    Mesh* mesh = ReadableMesh(self, "Not allowed to access vertices on mesh '%s'");
    if (mesh == nullptr)
        return EmptyArray<NuvraEngine::Vector3>();
    return CopyChannelOut<NuvraEngine::Vector3, Vector3f>(*mesh, kShaderChannelVertex, kChannelFormatFloat32,
                                                          [&](dynamic_array<Vector3f>& out) { mesh->GetVertices(out); });
}
void Mesh_set_vertices(ManagedMesh* self, System::ArrayOf<NuvraEngine::Vector3>* value)
{
    if (Mesh* mesh = ReadableMesh(self, "Not allowed to access vertices on mesh '%s'"))
        mesh->SetVertices(reinterpret_cast<const Vector3f*>(ElementsOf(value)), LengthOf(value));
}

System::ArrayOf<NuvraEngine::Vector3>* Mesh_get_normals(ManagedMesh* self)
{
    Mesh* mesh = ReadableMesh(self, "Not allowed to access normals on mesh '%s'");
    if (mesh == nullptr)
        return EmptyArray<NuvraEngine::Vector3>();
    return CopyChannelOut<NuvraEngine::Vector3, Vector3f>(*mesh, kShaderChannelNormal, kChannelFormatFloat32,
                                                          [&](dynamic_array<Vector3f>& out) { mesh->GetNormals(out); });
}
void Mesh_set_normals(ManagedMesh* self, System::ArrayOf<NuvraEngine::Vector3>* value)
{
    if (Mesh* mesh = ReadableMesh(self, "Not allowed to access normals on mesh '%s'"))
        mesh->SetNormals(reinterpret_cast<const Vector3f*>(ElementsOf(value)), LengthOf(value));
}

// Tangents have no converting reader: only full-precision ones are copied.
System::ArrayOf<NuvraEngine::Vector4>* Mesh_get_tangents(ManagedMesh* self)
{
    Mesh* mesh = ReadableMesh(self, "Not allowed to access tangents on mesh '%s'");
    if (mesh == nullptr)
        return EmptyArray<NuvraEngine::Vector4>();
    return CopyChannelOut<NuvraEngine::Vector4, Vector4f>(*mesh, kShaderChannelTangent, kChannelFormatFloat32,
                                                          [](dynamic_array<Vector4f>&) {});
}
void Mesh_set_tangents(ManagedMesh* self, System::ArrayOf<NuvraEngine::Vector4>* value)
{
    if (Mesh* mesh = ReadableMesh(self, "Not allowed to access tangents on mesh '%s'"))
        mesh->SetTangents(reinterpret_cast<const Vector4f*>(ElementsOf(value)), LengthOf(value));
}

System::ArrayOf<NuvraEngine::Vector2>* UVOut(ManagedMesh* self, int32_t set)
{
    Mesh* mesh = ReadableMesh(self, "Not allowed to access uv on mesh '%s'");
    if (mesh == nullptr)
        return EmptyArray<NuvraEngine::Vector2>();
    return CopyChannelOut<NuvraEngine::Vector2, Vector2f>(
        *mesh, kShaderChannelTexCoord0 + set, kChannelFormatFloat32, [&](dynamic_array<Vector2f>& out) {
            dynamic_array<float> floats(kMemTempAlloc);
            mesh->GetUV(set, floats, 2);
            out.resize(floats.size() / 2);
            if (!out.empty())
                std::memcpy(static_cast<void*>(out.data()), floats.data(), out.size() * sizeof(Vector2f));
        });
}
void UVIn(ManagedMesh* self, int32_t set, System::ArrayOf<NuvraEngine::Vector2>* value)
{
    if (Mesh* mesh = ReadableMesh(self, "Not allowed to access uv on mesh '%s'"))
        mesh->SetUV(set, reinterpret_cast<const float*>(ElementsOf(value)), 2, LengthOf(value));
}
System::ArrayOf<NuvraEngine::Vector2>* Mesh_get_uv(ManagedMesh* self) { return UVOut(self, 0); }
System::ArrayOf<NuvraEngine::Vector2>* Mesh_get_uv2(ManagedMesh* self) { return UVOut(self, 1); }
void Mesh_set_uv(ManagedMesh* self, System::ArrayOf<NuvraEngine::Vector2>* value) { UVIn(self, 0, value); }
void Mesh_set_uv2(ManagedMesh* self, System::ArrayOf<NuvraEngine::Vector2>* value) { UVIn(self, 1, value); }

System::ArrayOf<NuvraEngine::Color>* Mesh_get_colors(ManagedMesh* self)
{
    Mesh* mesh = ReadableMesh(self, "Not allowed to access colors on mesh '%s'");
    if (mesh == nullptr)
        return EmptyArray<NuvraEngine::Color>();
    return CopyChannelOut<NuvraEngine::Color, ColorRGBA>(*mesh, kShaderChannelColor, kChannelFormatFloat32,
                                                         [&](dynamic_array<ColorRGBA>& out) { mesh->GetColors(out); });
}
void Mesh_set_colors(ManagedMesh* self, System::ArrayOf<NuvraEngine::Color>* value)
{
    if (Mesh* mesh = ReadableMesh(self, "Not allowed to access colors on mesh '%s'"))
        mesh->SetColors(reinterpret_cast<const ColorRGBA*>(ElementsOf(value)), LengthOf(value));
}
void Mesh_set_colors32(ManagedMesh* self, System::ArrayOf<NuvraEngine::Color32>* value)
{
    if (Mesh* mesh = ReadableMesh(self, "Not allowed to access colors on mesh '%s'"))
        mesh->SetColors32(reinterpret_cast<const ColorRGBA32*>(ElementsOf(value)), LengthOf(value));
}

void Mesh_RecalculateBounds(ManagedMesh* self)
{
    if (Mesh* mesh = ReadableMesh(self, "Not allowed to call RecalculateBounds() on mesh '%s'"))
        mesh->RecalculateBounds();
}
void Mesh_RecalculateNormals(ManagedMesh* self)
{
    if (Mesh* mesh = ReadableMesh(self, "Not allowed to call RecalculateNormals() on mesh '%s'"))
        mesh->RecalculateNormals();
}

System::ArrayOf<int32_t>* Mesh_get_triangles(ManagedMesh* self)
{
    Mesh* mesh = ReadableMesh(self, "Not allowed to access triangles on mesh '%s'");
    if (mesh == nullptr)
        return EmptyArray<int32_t>();
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    mesh->GetTriangles(indices, -1);
    return ToIntArray(indices);
}

// The mesh becomes one sub-mesh only once the indices are known to fit: a
// refused array leaves every sub-mesh as it was.
void Mesh_set_triangles(ManagedMesh* self, System::ArrayOf<int32_t>* value)
{
    Mesh* mesh = ReadableMesh(self, "Not allowed to access triangles on mesh '%s'");
    if (mesh == nullptr)
        return;
    if (TrianglesFit(*mesh, value) || mesh->GetSubMeshCount() == 0)
        mesh->SetSubMeshCount(1);
    SetSubMeshTriangles(*mesh, value, 0);
}

System::ArrayOf<int32_t>* Mesh_GetTriangles(ManagedMesh* self, int32_t submesh)
{
    Mesh* mesh = ReadableMesh(self, "Not allowed to call GetTriangles() on mesh '%s'");
    if (mesh == nullptr)
        return EmptyArray<int32_t>();
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    // The engine reads -1 as every sub-mesh; to scripts any negative index is out of bounds.
    if (submesh < 0)
        ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", mesh->GetInstanceID());
    else
        mesh->GetTriangles(indices, submesh);
    return ToIntArray(indices);
}

void Mesh_SetTriangles(ManagedMesh* self, System::ArrayOf<int32_t>* triangles, int32_t submesh)
{
    if (Mesh* mesh = ReadableMesh(self, "Not allowed to call SetTriangles() on mesh '%s'"))
        SetSubMeshTriangles(*mesh, triangles, static_cast<uint32_t>(submesh));
}

void Mesh_MarkDynamic(ManagedMesh* self)
{
    Mesh& mesh = NativeReceiver<Mesh>(self);
    if (mesh.IsReadable())
        mesh.MarkDynamic();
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
    RegisterInternalCall("NuvraEngine.Mesh::Clear", &Mesh_Clear);
    RegisterInternalCall("NuvraEngine.Mesh::get_vertices", &Mesh_get_vertices);
    RegisterInternalCall("NuvraEngine.Mesh::set_vertices", &Mesh_set_vertices);
    RegisterInternalCall("NuvraEngine.Mesh::get_normals", &Mesh_get_normals);
    RegisterInternalCall("NuvraEngine.Mesh::set_normals", &Mesh_set_normals);
    RegisterInternalCall("NuvraEngine.Mesh::get_tangents", &Mesh_get_tangents);
    RegisterInternalCall("NuvraEngine.Mesh::set_tangents", &Mesh_set_tangents);
    RegisterInternalCall("NuvraEngine.Mesh::get_uv", &Mesh_get_uv);
    RegisterInternalCall("NuvraEngine.Mesh::set_uv", &Mesh_set_uv);
    RegisterInternalCall("NuvraEngine.Mesh::get_uv2", &Mesh_get_uv2);
    RegisterInternalCall("NuvraEngine.Mesh::set_uv2", &Mesh_set_uv2);
    RegisterInternalCall("NuvraEngine.Mesh::get_colors", &Mesh_get_colors);
    RegisterInternalCall("NuvraEngine.Mesh::set_colors", &Mesh_set_colors);
    RegisterInternalCall("NuvraEngine.Mesh::set_colors32", &Mesh_set_colors32);
    RegisterInternalCall("NuvraEngine.Mesh::RecalculateBounds", &Mesh_RecalculateBounds);
    RegisterInternalCall("NuvraEngine.Mesh::RecalculateNormals", &Mesh_RecalculateNormals);
    RegisterInternalCall("NuvraEngine.Mesh::get_triangles", &Mesh_get_triangles);
    RegisterInternalCall("NuvraEngine.Mesh::set_triangles", &Mesh_set_triangles);
    RegisterInternalCall("NuvraEngine.Mesh::GetTriangles", &Mesh_GetTriangles);
    RegisterInternalCall("NuvraEngine.Mesh::SetTriangles", &Mesh_SetTriangles);
    RegisterInternalCall("NuvraEngine.Mesh::MarkDynamic", &Mesh_MarkDynamic);
}
} // namespace Nuvra
