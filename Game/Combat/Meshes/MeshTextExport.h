#pragma once
// MeshTextExport: a development tool that writes a mesh filter's mesh as
// Wavefront OBJ text: a group named after the object, the vertex, normal
// and texture-coordinate lines, then per sub-mesh its material lines and
// faces with 1-based indices (one index for vertex, coordinate and normal
// alike). The renderer beside the filter must hold a material for every
// sub-mesh; fewer raise IndexOutOfRangeException before anything is
// written, so no truncated file is left.
//
//   std::string obj = Utf8(MeshTextExport::MeshToText(filter));
//   MeshTextExport::WriteToFile(filter, NewString("/tmp/room.obj"));

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <span>
#include <string>
#include <vector>

namespace NuvraEngine
{
class MeshFilter;
}

namespace Game
{
class MeshTextExport : public System::Object
{
    VORPEX_CLASS(MeshTextExport, System::Object)
public:
    static System::String* MeshToText(NuvraEngine::MeshFilter* filter);
    // Raises InvalidOperationException when the file cannot be written.
    static void WriteToFile(NuvraEngine::MeshFilter* filter, System::String* path);

    // The text over plain arrays; false when there are fewer materials
    // than sub-meshes.
    static bool ObjText(const std::string& name, std::span<const NuvraEngine::Vector3> vertices,
                        std::span<const NuvraEngine::Vector3> normals, std::span<const NuvraEngine::Vector2> uv,
                        const std::vector<std::vector<int32_t>>& subMeshes, const std::vector<std::string>& materials,
                        std::string& text);
};
} // namespace Game
