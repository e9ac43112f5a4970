#pragma once
// Meshes as scripts see them: an empty mesh made at run time, its vertex
// channels and triangles read and written as arrays, its counts, and other
// meshes combined into it from CombineInstance records (each a source mesh
// by instance ID, one of its sub-meshes and the matrix its vertices are
// moved by). A mesh that is not readable refuses its data with a logged
// error; the engine's setters and combiner check the rest and log what they
// refuse or skip.
//
//   Mesh* quad = Mesh::New();
//   quad->set_vertices(corners);           // four Vector3
//   quad->set_triangles(indices);          // six int32, a multiple of 3
//   quad->RecalculateNormals();
//
//   System::ArrayOf<CombineInstance>* parts = Vorpex::NewArray<CombineInstance>(2);
//   (*parts)[0].set_mesh(quad);
//   (*parts)[0].set_transform(Matrix4x4::get_identity());
//   Mesh* merged = Mesh::New();
//   merged->CombineMeshes(parts);          // one sub-mesh, matrices applied

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Object.h"

#include <cstdint>

namespace NuvraEngine
{
class Mesh;

// 72 bytes read by the engine as they are: fields at offsets 0, 4 and 8.
struct CombineInstance
{
    VORPEX_VALUE_TYPE(CombineInstance)

    int32_t meshInstanceId;   // 0: none
    int32_t subMeshIndex;     // records made by scripts keep sub-mesh 0
    Matrix4x4 transformMatrix;

    // The mesh's instance ID, 0 for null or a destroyed mesh.
    void set_mesh(Mesh* mesh);
    void set_transform(Matrix4x4 matrix) { transformMatrix = matrix; }
};
static_assert(sizeof(CombineInstance) == 72);

class Mesh : public Object
{
    VORPEX_CLASS(Mesh, Object)
public:
    static Mesh* New();

    void Clear(bool keepVertexLayout);
    void Clear() { Clear(true); }
    System::ArrayOf<Vector3>* get_vertices();
    void set_vertices(System::ArrayOf<Vector3>* value);
    System::ArrayOf<Vector3>* get_normals();
    void set_normals(System::ArrayOf<Vector3>* value);
    System::ArrayOf<Vector4>* get_tangents();
    void set_tangents(System::ArrayOf<Vector4>* value);
    System::ArrayOf<Vector2>* get_uv();
    void set_uv(System::ArrayOf<Vector2>* value);
    System::ArrayOf<Vector2>* get_uv2();
    void set_uv2(System::ArrayOf<Vector2>* value);
    System::ArrayOf<Color>* get_colors();
    void set_colors(System::ArrayOf<Color>* value);
    void set_colors32(System::ArrayOf<Color32>* value);
    void RecalculateBounds();
    void RecalculateNormals();
    System::ArrayOf<int32_t>* get_triangles();
    void set_triangles(System::ArrayOf<int32_t>* value);
    System::ArrayOf<int32_t>* GetTriangles(int32_t submesh);
    void SetTriangles(System::ArrayOf<int32_t>* triangles, int32_t submesh);
    void MarkDynamic();
    int32_t get_vertexCount();
    int32_t get_subMeshCount();
    void CombineMeshes(System::ArrayOf<CombineInstance>* combine, bool mergeSubMeshes, bool useMatrices);
    void CombineMeshes(System::ArrayOf<CombineInstance>* combine) { CombineMeshes(combine, true, true); }

    // Internal calls.
    static void Internal_Create(Mesh* mono);
};
VORPEX_MANAGED_NAME(Mesh, "NuvraEngine.Mesh")
VORPEX_MANAGED_NAME(CombineInstance, "NuvraEngine.CombineInstance")

void RegisterMeshApiClasses();
} // namespace NuvraEngine
