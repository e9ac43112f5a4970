#pragma once
// MeshSweep: sweeps the outline of a mesh (the edges that belong to one
// triangle only) through a list of matrices into a closed solid: a strip of
// quads between each pair of successive matrices, closed by a cap at the
// first and at the last matrix made of the source's own triangles. The
// texture's v runs from 0 at the first matrix to 1 at the last.
//
//   System::ArrayOf<Matrix4x4>* path = ...;          // at least two matrices
//   MeshSweep::Sweep(outline, filter->get_mesh(), path, false);
//
// Bad input (no mesh, fewer than two matrices, an index outside the source)
// logs an error and leaves the target as it was.

#include "Game/World/Geometry/MeshEdge.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
class Mesh;
}

namespace Game
{
class MeshSweep : public System::Object
{
    VORPEX_CLASS(MeshSweep, System::Object)
public:
    static constexpr const char* kSweptMeshName = "Swept Mesh";
    static constexpr const char* kTooFewMatricesError = "Mesh sweep needs at least two matrices; the target is left as it was";
    static constexpr const char* kMissingMeshError = "Mesh sweep has no source or target mesh";
    static constexpr const char* kBadIndexError = "Mesh sweep met a vertex index outside the source mesh";

    static void Sweep(NuvraEngine::Mesh* source, NuvraEngine::Mesh* target,
                      System::ArrayOf<NuvraEngine::Matrix4x4>* m, bool invertFaces);
    static void SweepEdges(NuvraEngine::Mesh* source, NuvraEngine::Mesh* target,
                           System::ArrayOf<NuvraEngine::Matrix4x4>* m, System::ArrayOf<MeshEdge*>* edges,
                           bool invertFaces);
    // The outline edges in the order BuildEdges made them.
    static System::ArrayOf<MeshEdge*>* FindBoundaryEdges(NuvraEngine::Mesh* mesh);
    // Every edge of the triangles, each once, with the triangles on its two
    // sides. An index outside the vertices logs an error and gives no edges.
    static System::ArrayOf<MeshEdge*>* BuildEdges(int32_t vertexCount, System::ArrayOf<int32_t>* triangles);
};
} // namespace Game
