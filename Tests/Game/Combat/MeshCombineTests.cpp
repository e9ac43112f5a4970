// The mesh combiner's arithmetic over arrays (offsets, strips, normals, the
// checked copies), the combiner on engine meshes (absent entries, the empty
// result, the real inverse-transpose), and the OBJ text of a mesh.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Meshes/MeshCombineArrays.h"
#include "Game/Combat/Meshes/MeshCombineUtility.h"
#include "Game/Combat/Meshes/MeshTextExport.h"

#include "Platform/Vorpex/ManagedException.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Obj.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Matrix4x4;
using NuvraEngine::Vector3;

// A unit cube as meshes keep it: 4 vertices and 2 triangles per face.
struct Cube
{
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<int32_t> indices;

    // Goes through both sides of the three axes. Faces share no vertices, since a corner needs a
    // different normal on each face it touches: 6 faces give 24 vertices and 36 indices.
    Cube()
    {
        const Vector3 axes[3] = {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-1.0f, 1.0f})
            {
                const Vector3 n = axes[axis] * side;
                const Vector3 u = axes[(axis + 1) % 3] * 0.5f;
                const Vector3 v = axes[(axis + 2) % 3] * 0.5f;
                // Taken before the face's corners are added, so it is the index of the first of
                // them.
                const int32_t base = static_cast<int32_t>(vertices.size());
                // The corners run around the face in order. The very first, on the side of -x, is
                // (-0.5, -0.5, -0.5), which the OBJ test relies on.
                for (const Vector3& corner : {n * 0.5f - u - v, n * 0.5f + u - v, n * 0.5f + u + v, n * 0.5f - u + v})
                {
                    vertices.push_back(corner);
                    normals.push_back(n);
                }
                // Two triangles that share the diagonal from corner 0 to corner 2.
                for (int32_t k : {0, 1, 2, 0, 2, 3})
                    indices.push_back(base + k);
            }
    }
};

// Starts from a scale of one, which is the identity, and fills the translation column. With three
// zeros it serves as the identity in the tests below.
Matrix4x4 Translation(float x, float y, float z)
{
    Matrix4x4 m = Matrix4x4::Scale(Vector3(1, 1, 1));
    m.m03 = x;
    m.m13 = y;
    m.m23 = z;
    return m;
}

// The normal matrix is passed on its own, so a test can move a cube and leave its normals alone.
// The colour and uv channels stay empty.
MeshPiece PieceOf(const Cube& cube, Matrix4x4 transform, Matrix4x4 normalMatrix)
{
    MeshPiece piece;
    piece.vertexCount = static_cast<int32_t>(cube.vertices.size());
    piece.vertices = cube.vertices;
    piece.normals = cube.normals;
    piece.indices = cube.indices;
    piece.transform = transform;
    piece.normalMatrix = normalMatrix;
    return piece;
}

TEST(MeshCombineArrays, TwoCubesGiveOneListWithTheSecondRaisedByTheFirstsVertices)
{
    const Cube cube;
    const Matrix4x4 identity = Translation(0, 0, 0);
    const MeshPiece pieces[] = {PieceOf(cube, identity, identity), PieceOf(cube, Translation(5, 0, 0), identity)};
    CombinedArrays merged;
    std::string fault;
    ASSERT_TRUE(CombineArrays(pieces, false, merged, fault)) << fault;
    ASSERT_EQ(merged.vertices.size(), 48u);
    ASSERT_EQ(merged.indices.size(), 72u);
    EXPECT_FALSE(merged.strips);
    // The first 36 indices stay as they were; the other 36 are raised by 24, the vertex count of
    // the first cube.
    for (size_t i = 0; i < 36; ++i)
    {
        EXPECT_EQ(merged.indices[i], cube.indices[i]);
        EXPECT_EQ(merged.indices[36 + i], cube.indices[i] + 24);
    }
    // The piece's transform is already applied to the merged vertices: -0.5 becomes 4.5.
    EXPECT_EQ(merged.vertices[24].x, cube.vertices[0].x + 5.0f);
    // Channels the pieces lack stay zero.
    EXPECT_EQ(merged.uv[47].x, 0.0f);
    EXPECT_EQ(merged.colors[0].a, 0.0f);
}

TEST(MeshCombineArrays, StripsJoinByRepeatedIndicesAndOneEmptyListFallsBackToPlainLists)
{
    const std::vector<Vector3> three(3, Vector3(0, 0, 0));
    const std::vector<int32_t> odd = {0, 1, 2};
    const std::vector<int32_t> even = {0, 1, 2, 1};
    const std::vector<int32_t> none;
    const Matrix4x4 identity = Translation(0, 0, 0);
    // Pieces of three vertices, so the indices of the second start at 3 and those of the third at
    // 6.
    auto piece = [&](const std::vector<int32_t>& indices) {
        MeshPiece p;
        p.vertexCount = 3;
        p.vertices = three;
        p.indices = indices;
        p.transform = identity;
        p.normalMatrix = identity;
        return p;
    };
    CombinedArrays merged;
    std::string fault;
    // After an odd strip: last, first, first; after an even one: last, first.
    const MeshPiece strips[] = {piece(odd), piece(even), piece(odd)};
    ASSERT_TRUE(CombineArrays(strips, true, merged, fault));
    EXPECT_TRUE(merged.strips);
    // The list reads 0 1 2, joint 2 3 3, then 3 4 5 4, joint 4 6, then 6 7 8. The triangles of a
    // strip alternate their winding, so a strip has to start at an even position to keep its
    // facing. The joints see to that: the later strips start at positions 6 and 12.
    EXPECT_EQ(merged.indices, (std::vector<int32_t>{0, 1, 2, 2, 3, 3, 3, 4, 5, 4, 4, 6, 6, 7, 8}));
    const MeshPiece withEmpty[] = {piece(odd), piece(none), piece(odd)};
    // The same result object is used again, and the new arrays replace the old ones instead of
    // growing them.
    ASSERT_TRUE(CombineArrays(withEmpty, true, merged, fault));
    EXPECT_FALSE(merged.strips);
    // The empty piece adds no indices, but its three vertices still count, so the last piece
    // starts at 6 and not at 3.
    EXPECT_EQ(merged.indices, (std::vector<int32_t>{0, 1, 2, 6, 7, 8}));
}

TEST(MeshCombineArrays, ASourceChannelLongerThanItsVerticesFailsWithoutAResult)
{
    const Cube cube;
    const Matrix4x4 identity = Translation(0, 0, 0);
    MeshPiece piece = PieceOf(cube, identity, identity);
    piece.vertexCount = 23; // the normals hold 24
    CombinedArrays merged;
    // A marker that a failed call must leave alone.
    merged.vertices.assign(1, Vector3(9, 9, 9));
    std::string fault;
    const MeshPiece pieces[] = {piece};
    EXPECT_FALSE(CombineArrays(pieces, false, merged, fault));
    // Vertices and normals both hold 24 here; the vertex channel is the one reported.
    EXPECT_EQ(fault, "the vertex channel of a piece holds 24 elements for 23 vertices");
    // What the caller held is untouched.
    ASSERT_EQ(merged.vertices.size(), 1u);
    EXPECT_EQ(merged.vertices[0].x, 9.0f);
}

// --- On engine meshes -------------------------------------------------------------------------

class MeshCombineTests : public CoreArenaTest
{
};

// Copies the cube into managed arrays for a new engine mesh. The vertices are set before the
// triangles, whose indices refer to them.
NuvraEngine::Mesh* EngineCube(const Cube& cube)
{
    NuvraEngine::Mesh* mesh = NuvraEngine::Mesh::New();
    auto* vertices = Nuvra::Vorpex::NewArray<Vector3>(24);
    auto* normals = Nuvra::Vorpex::NewArray<Vector3>(24);
    for (int32_t i = 0; i < 24; ++i)
    {
        (*vertices)[i] = cube.vertices[static_cast<size_t>(i)];
        (*normals)[i] = cube.normals[static_cast<size_t>(i)];
    }
    auto* indices = Nuvra::Vorpex::NewArray<int32_t>(36);
    for (int32_t i = 0; i < 36; ++i)
        (*indices)[i] = cube.indices[static_cast<size_t>(i)];
    mesh->set_vertices(vertices);
    mesh->set_normals(normals);
    mesh->set_triangles(indices);
    return mesh;
}

MeshCombineUtility::MeshInstance Entry(NuvraEngine::Mesh* mesh, Matrix4x4 transform)
{
    MeshCombineUtility::MeshInstance entry{};
    entry.mesh = mesh;
    entry.subMeshIndex = 0;
    entry.transform = transform;
    return entry;
}

void EngineMeshes(GameArena& arena)
{
    const Cube cube;
    // A destroyed mesh between two cubes moves no offset.
    NuvraEngine::Mesh* gone = EngineCube(cube);
    auto* parts = Nuvra::Vorpex::NewArray<MeshCombineUtility::MeshInstance>(3);
    (*parts)[0] = Entry(EngineCube(cube), Translation(0, 0, 0));
    (*parts)[1] = Entry(gone, Translation(0, 0, 0));
    // A non-uniform scale: the x faces' normals must stay on x, of unit length.
    Matrix4x4 stretch = Matrix4x4::Scale(Vector3(4, 1, 0.5f));
    // The move along x belongs to the vertices alone; if it leaked into the normals, the deviation
    // below would show it.
    stretch.m03 = 3.0f;
    (*parts)[2] = Entry(EngineCube(cube), stretch);
    // Destroyed after it was put in the array, so that entry holds a pointer which is not null but
    // whose mesh is gone. DestroyImmediate acts at once, without waiting for a frame.
    NuvraEngine::Object::DestroyImmediate(gone);
    NuvraEngine::Mesh* merged = MeshCombineUtility::Combine(parts, false);
    auto* triangles = merged->get_triangles();
    auto* normals = merged->get_normals();
    // Index 36 is the first of the stretched cube. It must be 24; 48 would mean that the destroyed
    // mesh had been counted.
    Trace("%s: %d vertices, %d indices, index 36 is %d", Nuvra::Vorpex::StringToUtf8(merged->get_name()).c_str(),
          merged->get_vertexCount(), triangles->GetLength(), (*triangles)[36]);
    float worst = 0.0f;
    // Vertices 24 to 47 are the stretched cube's. Its inverse-transpose shortens an x normal to a
    // quarter and doubles a z normal, so they match the plain cube's only when brought back to
    // unit length.
    for (int32_t i = 24; i < 48; ++i)
    {
        const Vector3 n = (*normals)[i];
        const Vector3 expected = cube.normals[static_cast<size_t>(i - 24)];
        worst = std::max({worst, std::fabs(n.x - expected.x), std::fabs(n.y - expected.y),
                          std::fabs(n.z - expected.z)});
    }
    // Anything under a millionth is printed as 0, so rounding in the last bits cannot change the
    // trace.
    Trace("stretched normals off their faces' by at most %g", worst < 1e-6f ? 0.0f : worst);

    auto* empty = Nuvra::Vorpex::NewArray<MeshCombineUtility::MeshInstance>(1);
    (*empty)[0] = Entry(nullptr, Translation(0, 0, 0));
    // A null entry is the other way for a mesh to be absent. The result is still a named mesh, so
    // the caller gets an object and not null.
    NuvraEngine::Mesh* none = MeshCombineUtility::Combine(empty, true);
    Trace("no present entry: %s with %d vertices", Nuvra::Vorpex::StringToUtf8(none->get_name()).c_str(),
          none->get_vertexCount());
    (void)arena;
}

TEST_F(MeshCombineTests, AbsentMeshesAreSkippedNormalsFollowTheInverseTransposeAndNothingGivesAnEmptyMesh)
{
    const ArenaRun run = Run(&EngineMeshes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "0 Combined Mesh: 48 vertices, 72 indices, index 36 is 24",
        "0 stretched normals off their faces' by at most 0",
        "0 no present entry: Combined Mesh with 0 vertices",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- The OBJ text -------------------------------------------------------------------------------

TEST(MeshTextExportText, ACubeHasOneBasedFacesAndAMaterialBlockPerSubMesh)
{
    const Cube cube;
    const std::vector<NuvraEngine::Vector2> uv(24, NuvraEngine::Vector2(0.5f, 0.25f));
    // The first face's six indices form one sub-mesh and the other thirty the second, to be paired
    // with Wood and Metal in that order.
    const std::vector<std::vector<int32_t>> subMeshes = {
        std::vector<int32_t>(cube.indices.begin(), cube.indices.begin() + 6),
        std::vector<int32_t>(cube.indices.begin() + 6, cube.indices.end()),
    };
    std::string text;
    ASSERT_TRUE(MeshTextExport::ObjText("Crate", cube.vertices, cube.normals, uv, subMeshes, {"Wood", "Metal"}, text));
    // The inner search finds the first line break and the outer one the second, so this compares
    // the first two lines.
    EXPECT_EQ(text.substr(0, text.find("\n", text.find("\n") + 1)), "g Crate\nv -0.5 -0.5 -0.5");
    EXPECT_NE(text.find("\n\nusemtl Wood\nusemap Wood\nf 1/1/1 2/2/2 3/3/3\nf 1/1/1 3/3/3 4/4/4\n\nusemtl Metal\n"),
              std::string::npos);
    EXPECT_NE(text.find("vn 1 0 0\n"), std::string::npos);
    EXPECT_NE(text.find("vt 0.5 0.25\n"), std::string::npos);
    // The line break in the pattern keeps the count to lines that begin with f. 36 indices make 12
    // triangles.
    size_t faces = 0;
    for (size_t at = text.find("\nf "); at != std::string::npos; at = text.find("\nf ", at + 1))
        ++faces;
    EXPECT_EQ(faces, 12u);
    // The last face starts at vertex 20, so its second triangle 20, 22, 23 is written as 21, 23,
    // 24. The numbers run on across sub-meshes.
    EXPECT_NE(text.find("f 21/21/21 23/23/23 24/24/24\n"), std::string::npos);
    // Fewer materials than sub-meshes: no text at all.
    std::string refused = "kept";
    EXPECT_FALSE(MeshTextExport::ObjText("Crate", cube.vertices, cube.normals, uv, subMeshes, {"Wood"}, refused));
    EXPECT_EQ(refused, "kept");
}
} // namespace
} // namespace Game::Testing
