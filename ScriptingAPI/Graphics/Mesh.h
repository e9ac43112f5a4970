#pragma once
// Meshes as scripts see them: an empty mesh made at run time, its vertex and
// sub-mesh counts, and other meshes combined into it from CombineInstance
// records (each a source mesh by instance ID, one of its sub-meshes and the
// matrix its vertices are moved by). The engine's combiner checks the
// records and logs what it skips.
//
//   System::ArrayOf<CombineInstance>* parts = Vorpex::NewArray<CombineInstance>(2);
//   (*parts)[0].set_mesh(quad);
//   (*parts)[0].set_transform(Matrix4x4::get_identity());
//   Mesh* merged = Mesh::New();
//   merged->CombineMeshes(parts);          // one sub-mesh, matrices applied

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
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
