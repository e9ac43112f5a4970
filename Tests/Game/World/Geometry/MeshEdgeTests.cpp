// The mesh sweep's edge finding: every edge once with the triangles on its
// two sides, outline edges with equal faces, closed meshes whose vertices
// are fewer than their triangles, and indices outside the vertices.

#include "Game/World/Geometry/MeshSweep.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
System::ArrayOf<int32_t>* Indices(const std::vector<int32_t>& values)
{
    System::ArrayOf<int32_t>* array = Nuvra::Vorpex::NewArray<int32_t>(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        (*array)[static_cast<int32_t>(i)] = values[i];
    return array;
}

// "first-second:face,face" per edge, in order.
std::vector<std::string> Describe(System::ArrayOf<MeshEdge*>* edges)
{
    std::vector<std::string> lines;
    for (int32_t e = 0; e < edges->GetLength(); ++e)
    {
        MeshEdge* edge = (*edges)[e];
        lines.push_back(std::to_string((*edge->vertexIndex)[0]) + "-" + std::to_string((*edge->vertexIndex)[1]) + ":" +
                        std::to_string((*edge->faceIndex)[0]) + "," + std::to_string((*edge->faceIndex)[1]));
    }
    return lines;
}

TEST(MeshSweepEdges, AQuadHasFourOutlineEdgesAndOneSharedEdge)
{
    // Two triangles over the diagonal 0-2.
    const std::vector<std::string> edges = Describe(MeshSweep::BuildEdges(4, Indices({0, 1, 2, 0, 2, 3})));
    // The rising edges of each triangle first (from its last corner round),
    // then the falling ones that found no partner: 3-0 is the only one.
    const std::vector<std::string> expected = {"0-1:0,0", "1-2:0,0", "0-2:1,0", "2-3:1,1", "3-0:1,1"};
    EXPECT_EQ(edges, expected);
}

// Regression: the per-edge chain had room for one edge per triangle, so a
// closed mesh without split vertices (here four vertices, four triangles,
// six edges) ran past the end of it.
TEST(MeshSweepEdges, AClosedMeshHasEveryEdgeSharedEvenWithFewerVerticesThanEdges)
{
    const std::vector<int32_t> tetrahedron = {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0};
    System::ArrayOf<MeshEdge*>* edges = MeshSweep::BuildEdges(4, Indices(tetrahedron));
    ASSERT_EQ(edges->GetLength(), 6);
    for (int32_t e = 0; e < 6; ++e)
        EXPECT_NE((*(*edges)[e]->faceIndex)[0], (*(*edges)[e]->faceIndex)[1]) << Describe(edges)[e];
}

TEST(MeshSweepEdges, AnIndexOutsideTheVerticesIsAnErrorAndGivesNoEdges)
{
    for (const std::vector<int32_t>& triangles : {std::vector<int32_t>{0, 1, 4}, std::vector<int32_t>{0, -1, 2}})
    {
        Nuvra::ConsoleCapture console;
        Nuvra::LogCapture log;
        EXPECT_EQ(MeshSweep::BuildEdges(4, Indices(triangles))->GetLength(), 0);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].m_Message, "Mesh sweep met a vertex index outside the source mesh");
    }
}
} // namespace
} // namespace Game::Testing
