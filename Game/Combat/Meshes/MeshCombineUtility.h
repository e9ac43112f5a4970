#pragma once
// MeshCombineUtility: merges mesh pieces, each placed by its own matrix,
// into one new mesh, so that many static pieces draw as one. Entries whose
// mesh is missing or destroyed are skipped everywhere. The arithmetic is
// CombineArrays (MeshCombineArrays.h); this layer reads the pieces' meshes
// and builds the result.
//
//   System::ArrayOf<MeshCombineUtility::MeshInstance>* parts = ...;
//   (*parts)[0].mesh = cube; (*parts)[0].transform = world;
//   Mesh* merged = MeshCombineUtility::Combine(parts, false);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Math/Matrix4x4.h"

#include <cstdint>

namespace NuvraEngine
{
class Mesh;
}

namespace Game
{
class MeshCombineUtility : public System::Object
{
    VORPEX_CLASS(MeshCombineUtility, System::Object)
public:
    struct MeshInstance
    {
        VORPEX_VALUE_TYPE(MeshInstance)

        NuvraEngine::Mesh* mesh;
        int32_t subMeshIndex;
        NuvraEngine::Matrix4x4 transform;
    };

    static constexpr const char* kCombinedMeshName = "Combined Mesh";

    // A null array raises NullReferenceException; a source channel longer
    // than its mesh's vertex count raises IndexOutOfRangeException and
    // makes no mesh.
    static NuvraEngine::Mesh* Combine(System::ArrayOf<MeshInstance>* combines, bool generateStrips);
};

// The combiner, its entry type and the mesh text export.
void RegisterCombatMeshClasses();
} // namespace Game
