/*
 * Creates the managed edge objects that the mesh sweep reads, each with two vertex and two face
 * slots.
 */
#include "Game/World/Geometry/MeshEdge.h"

#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
MeshEdge* MeshEdge::New()
{
    return Nuvra::Vorpex::New<MeshEdge>();
}

// Writes the same face twice, the mark of an outline edge; BuildEdges overwrites the second slot
// when another triangle shares the edge.
MeshEdge* MeshEdge::New(int32_t first, int32_t second, int32_t face)
{
    MeshEdge* edge = New();
    (*edge->vertexIndex)[0] = first;
    (*edge->vertexIndex)[1] = second;
    (*edge->faceIndex)[0] = face;
    (*edge->faceIndex)[1] = face;
    return edge;
}

void MeshEdge::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    vertexIndex = Nuvra::Vorpex::NewArray<int32_t>(2);
    faceIndex = Nuvra::Vorpex::NewArray<int32_t>(2);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MeshEdge, "Game", "MeshEdge", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(vertexIndex, kFieldPublic)
    VORPEX_FIELD(faceIndex, kFieldPublic)
VORPEX_END_CLASS()
