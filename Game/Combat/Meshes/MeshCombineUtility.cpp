/*
 * Turns managed mesh entries into plain array views, has CombineArrays merge them, and copies the
 * result into a new Mesh. Reading, merging and building follow strictly in that order, so the new
 * mesh is created only once the merge has succeeded. The views point into the managed arrays and
 * copy nothing; the first copy is the merge itself.
 */
#include "Game/Combat/Meshes/MeshCombineUtility.h"

#include "Game/Combat/Meshes/MeshCombineArrays.h"
#include "Game/Combat/Meshes/MeshTextExport.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <vector>

namespace Game
{
namespace
{
// A mesh channel that comes back null becomes an empty view, which the merge accepts and fills
// with zeros.
template <class T>
std::span<const T> View(System::ArrayOf<T>* array)
{
    return array == nullptr ? std::span<const T>() : std::span<const T>(array->GetData(), array->GetLength());
}

// Always gives an array, of length zero for an empty vector, and never null.
template <class T>
System::ArrayOf<T>* ToArray(const std::vector<T>& values)
{
    auto* array = Nuvra::Vorpex::NewArray<T>(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        (*array)[static_cast<int32_t>(i)] = values[i];
    return array;
}
} // namespace

NuvraEngine::Mesh* MeshCombineUtility::Combine(System::ArrayOf<MeshInstance>* combines, bool generateStrips)
{
    if (combines == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "Object reference not set to an instance of an object");
    // The managed arrays stay reachable from here while the pieces view them.
    std::vector<MeshPiece> pieces;
    for (int32_t i = 0; i < combines->GetLength(); ++i)
    {
        const MeshInstance& entry = (*combines)[i];
        // A skipped entry adds neither vertices nor indices, so the entries after it are numbered
        // as if it were not in the list.
        if (!NuvraEngine::Obj<NuvraEngine::Mesh>(entry.mesh))
            continue;
        NuvraEngine::Mesh* mesh = entry.mesh;
        MeshPiece piece;
        piece.vertexCount = mesh->get_vertexCount();
        piece.vertices = View(mesh->get_vertices());
        piece.normals = View(mesh->get_normals());
        piece.tangents = View(mesh->get_tangents());
        piece.uv = View(mesh->get_uv());
        piece.uv2 = View(mesh->get_uv2());
        piece.colors = View(mesh->get_colors());
        // Takes the indices of one sub-mesh but the vertices of the whole mesh. Listing both
        // sub-meshes of a 24-vertex mesh as two entries therefore merges 48 vertices.
        piece.indices = View(mesh->GetTriangles(entry.subMeshIndex));
        piece.transform = entry.transform;
        // Inverse-transpose, so that normals stay perpendicular to their surface under uneven
        // scaling.
        piece.normalMatrix = NuvraEngine::Matrix4x4::Transpose(NuvraEngine::Matrix4x4::Inverse(entry.transform));
        pieces.push_back(piece);
    }
    CombinedArrays merged;
    std::string fault;
    // A channel that does not fit leaves here as an exception, with the fault text naming the
    // channel and both counts.
    if (!CombineArrays(pieces, generateStrips, merged, fault))
        Nuvra::Vorpex::RaiseException(System::IndexOutOfRangeException::VorpexClass(),
                                      ("Index was outside the bounds of the array: " + fault).c_str());

    NuvraEngine::Mesh* mesh = NuvraEngine::Mesh::New();
    mesh->set_name(Nuvra::Vorpex::NewString(kCombinedMeshName));
    // The vertex channels go in before the indices that refer to them. Each has one element per
    // merged vertex, so even a channel that no source mesh had is set, holding zeros.
    mesh->set_vertices(ToArray(merged.vertices));
    mesh->set_normals(ToArray(merged.normals));
    mesh->set_colors(ToArray(merged.colors));
    mesh->set_uv(ToArray(merged.uv));
    mesh->set_uv2(ToArray(merged.uv2));
    mesh->set_tangents(ToArray(merged.tangents));
    // The engine takes plain lists only: a joined strip goes to sub-mesh 0.
    if (merged.strips)
        mesh->SetTriangles(ToArray(merged.indices), 0);
    else
        mesh->set_triangles(ToArray(merged.indices));
    return mesh;
}
} // namespace Game

VORPEX_BEGIN_VALUE_TYPE(Game::MeshCombineUtility::MeshInstance, "Game", "MeshInstance",
                        NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(mesh, kFieldPublic)
    VORPEX_FIELD(subMeshIndex, kFieldPublic)
    VORPEX_FIELD(transform, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::MeshCombineUtility, "Game", "MeshCombineUtility", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Combine)
VORPEX_END_CLASS()

namespace Game
{
// The calls are made for their effect and the results dropped. The text export is included
// although its registration block stands with its own code.
void RegisterCombatMeshClasses()
{
    MeshCombineUtility::MeshInstance::VorpexClass();
    MeshCombineUtility::VorpexClass();
    MeshTextExport::VorpexClass();
}
} // namespace Game
