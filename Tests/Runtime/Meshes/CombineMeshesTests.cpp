// Mesh combining: merged and separate sub-meshes, transformed positions and
// mirrored windings, stand-in normals, and the checks that skip inputs or
// stop the combine.

#include "Runtime/Meshes/CombineMeshes.h"
#include "Runtime/Meshes/Mesh.h"
#include "Tests/Runtime/Meshes/MeshTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Copies one sub-mesh's indices into a std::vector, which gtest can compare with a literal list
// and print on failure. The values count from the start of the whole vertex buffer, so the second
// quad of a combined mesh begins at 4.
std::vector<uint32_t> Triangles(const Mesh& mesh, int32_t subMesh)
{
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh.GetTriangles(triangles, subMesh);
    return std::vector<uint32_t>(triangles.begin(), triangles.end());
}

class CombineMeshesTest : public ::testing::Test
{
protected:
    // A unit quad in the z = 0 plane, with normals facing -z unless not.
    void MakeQuad(Mesh& mesh, bool withNormals)
    {
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        mesh.SetVertices(positions, 4);
        if (withNormals)
        {
            const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
            mesh.SetNormals(normals, 4);
        }
        // Both triangles wind so that their right-handed cross product points to -z, in step with
        // the normals: for 0, 2, 1 it is (1, 1, 0) x (1, 0, 0) = (0, 0, -1).
        const uint32_t indices[6] = {0, 2, 1, 0, 3, 2};
        ASSERT_TRUE(mesh.SetIndices(indices, 6, 0, kMeshTopologyTriangles, 0));
    }

    // The record names its mesh by instance ID and does not own it, so the mesh has to stay alive
    // until the combine is done. Fields not set here keep the record's defaults.
    CombineInstanceRecord Input(const Mesh& mesh, const Vector3f& offset)
    {
        CombineInstanceRecord record;
        record.mesh = mesh.GetInstanceID();
        record.transform.SetTranslate(offset);
        return record;
    }

    ConsoleCapture m_Console;
};

TEST_F(CombineMeshesTest, TwoQuadsMergeIntoOneSubMeshWithRaisedIndices)
{
    ScopedMesh a, b, target;
    MakeQuad(*a, true);
    MakeQuad(*b, false);
    target->SetName("Combined");
    // Each quad brings four vertices, so the indices of the second input rise by 4: 0, 2, 1
    // becomes 4, 6, 5.
    const CombineInstanceRecord inputs[2] = {Input(*a, Vector3f(0, 0, 0)), Input(*b, Vector3f(5, 0, 0))};
    CombineMeshes(inputs, 2, *target, true, true);

    ASSERT_EQ(target->GetVertexCount(), 8u);
    ASSERT_EQ(target->GetSubMeshCount(), 1u);
    EXPECT_EQ(Triangles(*target, 0), (std::vector<uint32_t>{0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6}));
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    target->GetVertices(positions);
    // Vertex 5 is corner 1 of the second quad: x = 1 plus the offset of 5.
    EXPECT_EQ(positions[5].x, 6.0f);
    // The quad without normals gets the stand-in; the other keeps its own.
    dynamic_array<Vector3f> normals(kMemTempAlloc);
    target->GetNormals(normals);
    EXPECT_EQ(normals[0].z, -1.0f);
    EXPECT_EQ(normals[4].y, 1.0f);
    EXPECT_EQ(normals[4].z, 0.0f);
    EXPECT_STREQ(target->GetName(), "Combined");
    // The quads cover x = 0 to 1 and 5 to 6, so the bounds run from 0 to 6 with their centre at 3.
    EXPECT_EQ(target->GetLocalAABB().m_Center.x, 3.0f);
}

TEST_F(CombineMeshesTest, SeparateSubMeshesAndAMirroredInputsWinding)
{
    ScopedMesh a, target;
    MakeQuad(*a, true);
    CombineInstanceRecord mirrored = Input(*a, Vector3f(0, 0, 0));
    // Negating x gives the matrix a determinant of -1, which turns every triangle over unless its
    // winding is reversed as well.
    mirrored.transform.Get(0, 0) = -1.0f;
    const CombineInstanceRecord inputs[2] = {Input(*a, Vector3f(0, 0, 0)), mirrored};
    CombineMeshes(inputs, 2, *target, false, true);

    ASSERT_EQ(target->GetSubMeshCount(), 2u);
    EXPECT_EQ(Triangles(*target, 0), (std::vector<uint32_t>{0, 2, 1, 0, 3, 2}));
    // An unmirrored copy would read 4, 6, 5, 4, 7, 6. The mirrored input has that list backwards,
    // which flips both triangles and also swaps their order.
    EXPECT_EQ(Triangles(*target, 1), (std::vector<uint32_t>{6, 7, 4, 5, 6, 4}));
    dynamic_array<Vector3f> normals(kMemTempAlloc);
    target->GetNormals(normals);
    // Vertex 5 belongs to the mirrored copy; negating x leaves a normal along z as it was.
    EXPECT_EQ(normals[5].z, -1.0f);
}

TEST_F(CombineMeshesTest, UnusableInputsAreSkippedAndTheTargetAmongThemStopsTheCombine)
{
    ScopedMesh a, target;
    MakeQuad(*a, true);
    MakeQuad(*target, true);
    CombineInstanceRecord none;
    CombineInstanceRecord badSubMesh = Input(*a, Vector3f(0, 0, 0));
    // The quad has sub-mesh 0 alone, so 3 is out of range.
    badSubMesh.subMeshIndex = 3;
    a->SetName("Quad");
    target->SetName("Target");

    {
        // A skipped input leaves no empty sub-mesh behind: with merging off, these three inputs
        // give one sub-mesh, from the last.
        const CombineInstanceRecord inputs[3] = {none, badSubMesh, Input(*a, Vector3f(0, 0, 0))};
        LogCapture log;
        CombineMeshes(inputs, 3, *target, false, true);
        EXPECT_EQ(LogMessages(log),
                  (std::vector<std::string>{"Combine mesh instance 0 is null.", "Submesh index 3 is invalid for mesh Quad."}));
        EXPECT_EQ(target->GetSubMeshCount(), 1u);
        EXPECT_EQ(target->GetVertexCount(), 4u);
    }
    {
        // Were the target merely skipped as an input, the quad after it would still be combined
        // and vertex 0 would read 0 instead of 9.
        const Vector3f moved[4] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
        target->SetVertices(moved, 4);
        const CombineInstanceRecord inputs[3] = {none, Input(*target, Vector3f(0, 0, 0)), Input(*a, Vector3f(0, 0, 0))};
        LogCapture log;
        CombineMeshes(inputs, 3, *target, true, true);
        EXPECT_EQ(LogMessages(log), (std::vector<std::string>{
                                     "Combine mesh instance 0 is null.",
                                     "Cannot combine into a mesh that is also in the CombineInstances input: Target"}));
        dynamic_array<Vector3f> positions(kMemTempAlloc);
        target->GetVertices(positions);
        ASSERT_EQ(positions.size(), 4u);
        EXPECT_EQ(positions[0].x, 9.0f);
    }
}

TEST_F(CombineMeshesTest, AResultPastSixteenBitIndicesLeavesTheTargetAlone)
{
    ScopedMesh big, target;
    std::vector<Vector3f> positions(40000, Vector3f(0, 0, 0));
    big->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
    // The triangle uses the last vertex, so the second copy would need index 39999 + 40000 =
    // 79999, above the 65535 that sixteen bits can hold.
    const uint32_t triangle[3] = {0, 1, 39999};
    ASSERT_TRUE(big->SetIndices(triangle, 3, 0, kMeshTopologyTriangles, 0));
    MakeQuad(*target, true);
    target->SetName("Target");
    const CombineInstanceRecord inputs[2] = {Input(*big, Vector3f(0, 0, 0)), Input(*big, Vector3f(1, 0, 0))};
    LogCapture log;
    CombineMeshes(inputs, 2, *target, true, true);
    ASSERT_EQ(LogMessages(log).size(), 1u);
    EXPECT_NE(LogMessages(log)[0].find("Target"), std::string::npos);
    EXPECT_EQ(target->GetVertexCount(), 4u);
}
} // namespace
} // namespace Nuvra
