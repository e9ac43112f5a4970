// The mesh object: its shared data and copy-on-write, channel iterators,
// bone-weight forms, the editing operations with their checks and messages,
// and what users of a mesh are told.

#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Runtime/Meshes/MeshTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Checks the mesh object on a recording device, with no real drawing. Most tests start from the
// four-vertex quad built by the fixture, make one kind of edit through the mesh's setters, and
// then read back the shared data, the sub-mesh records or the logged messages. Refused edits are
// checked twice: for the exact message and for the data staying as it was. The last test installs
// its own message handlers and follows what a mesh tells the objects connected to it.
std::vector<uint32_t> ToVector(const dynamic_array<uint32_t>& values)
{
    return std::vector<uint32_t>(values.begin(), values.end());
}

class MeshTest : public ::testing::Test
{
protected:
    // A unit quad in the z = 0 plane.
    void MakeQuad(Mesh& mesh)
    {
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        mesh.SetVertices(positions, 4);
        // Two triangles sharing the diagonal 0-2. Later tests depend on these six indices and on
        // vertex 3 being referenced.
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        ASSERT_TRUE(mesh.SetIndices(indices, 6, 0, kMeshTopologyTriangles, 0));
    }

    // Fixture members are built before the test body and destroyed after it, so a ScopedMesh
    // inside a test is created and destroyed while this device exists.
    ScopedRecordingDevice m_Device;
    ConsoleCapture m_Console;
};

TEST_F(MeshTest, NewMeshHasOneZeroedSubMeshAndNoVertices)
{
    ScopedMesh mesh;
    ASSERT_EQ(mesh->GetSubMeshCount(), 1u);
    const SubMesh& subMesh = mesh->GetSubMesh(0);
    EXPECT_EQ(subMesh.topology, 0);
    EXPECT_EQ(subMesh.firstByte, 0u);
    EXPECT_EQ(subMesh.indexCount, 0u);
    EXPECT_EQ(subMesh.firstVertex, 0u);
    EXPECT_EQ(subMesh.vertexCount, 0u);
    EXPECT_EQ(subMesh.localAABB.m_Extent.x, 0.0f);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetVertexData().GetChannelMask(), 0u);
    EXPECT_TRUE(mesh->GetSharedMeshData().m_IndexBuffer.empty());
    EXPECT_TRUE(mesh->IsReadable());
    // Both dirty bits start set, although there is nothing in the mesh yet.
    EXPECT_EQ(mesh->GetStateBits() & (Mesh::kVerticesDirty | Mesh::kIndicesDirty), 3);
}

TEST_F(MeshTest, ChangingAMeshTheRenderSideHoldsLeavesTheHeldCopyUnchanged)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    // Takes a second reference beside the mesh's own, standing in for a renderer still using the
    // data.
    SharedMeshData* held = mesh->AcquireSharedMeshData();
    ASSERT_EQ(held->GetRefCount(), 2);

    const Vector3f moved[4] = {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}};
    mesh->SetVertices(moved, 4);

    // The write found the data shared, so the mesh moved to a copy of its own and dropped its
    // reference to the old block. Each block now has one owner, and the held one still reads x =
    // 0.
    EXPECT_NE(&mesh->GetSharedMeshData(), held);
    EXPECT_EQ(mesh->GetSharedMeshData().GetRefCount(), 1);
    EXPECT_EQ(held->GetRefCount(), 1);
    EXPECT_EQ(held->m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[0].x, 0.0f);
    EXPECT_EQ(mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex)[0].x, 5.0f);
    // The copy is deep: indices and sub-meshes came along.
    EXPECT_EQ(mesh->GetSharedMeshData().GetIndexCount(), 6u);
    // The reference taken above belongs to the test and must be given back, here through the
    // device.
    GetGfxDevice().ReleaseSharedMeshData(held);
}

TEST_F(MeshTest, ChannelIteratorsAreNullForAnotherFormatOrAnAbsentChannel)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    const ColorRGBA32 colors[4] = {};
    mesh->SetColors32(colors, 4);

    StrideIterator<ColorRGBA32> bytes = mesh->GetChannelBegin<ColorRGBA32>(kShaderChannelColor, kChannelFormatUNorm8, 4);
    EXPECT_NE(bytes.GetPointer(), nullptr);
    // The end iterator lies vertex count times stride past the beginning, here 4 strides.
    EXPECT_EQ(mesh->GetChannelEnd<ColorRGBA32>(kShaderChannelColor, kChannelFormatUNorm8, 4).GetPointer(),
              bytes.GetPointer() + 4 * bytes.GetStride());

    // The colours are stored as bytes, so asking for floats finds no match. No conversion is
    // attempted: the result is a null pointer with stride 0, which callers must test before
    // reading.
    StrideIterator<ColorRGBA> floats = mesh->GetChannelBegin<ColorRGBA>(kShaderChannelColor, kChannelFormatFloat32, 4);
    EXPECT_EQ(floats.GetPointer(), nullptr);
    EXPECT_EQ(floats.GetStride(), 0u);
    StrideIterator<Vector3f> normals = mesh->GetChannelBegin<Vector3f>(kShaderChannelNormal, kChannelFormatFloat32, 3);
    EXPECT_EQ(normals.GetPointer(), nullptr);
    EXPECT_EQ(normals.GetStride(), 0u);
}

TEST_F(MeshTest, TwoBoneInfluencesAreTheFirstTwoWeightsOverTheirSum)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    // Without skin data there are no weights to hand out, so the answer is null.
    EXPECT_EQ(mesh->GetBoneWeights(2), nullptr);
    SharedMeshData& data = mesh->GetWritableSharedMeshData();
    data.m_Skin.resize(2);
    data.m_Skin[0] = BoneInfluence{{0.75f, 0.25f, 0, 0}, {3, 7, 0, 0}};
    // Three influences. The two-bone form keeps the first two and rescales them: 0.3 / (0.3 + 0.3)
    // = 0.5 each, and bone 5 with its larger weight of 0.4 is left out.
    data.m_Skin[1] = BoneInfluence{{0.3f, 0.3f, 0.4f, 0}, {1, 2, 5, 0}};

    const auto* two = static_cast<const TwoBoneInfluence*>(mesh->GetBoneWeights(2));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two[0].weight[0], 0.75f);
    EXPECT_EQ(two[0].weight[1], 0.25f);
    EXPECT_EQ(two[0].boneIndex[1], 7);
    EXPECT_EQ(two[1].weight[0], 0.5f);
    EXPECT_EQ(two[1].weight[1], 0.5f);
    // The one-bone form is a plain array of bone indices with no weights; entry 1 is the first
    // bone of the second vertex.
    EXPECT_EQ(static_cast<const int32_t*>(mesh->GetBoneWeights(1))[1], 1);
    // Three bones per vertex is not a supported form.
    EXPECT_EQ(mesh->GetBoneWeights(3), nullptr);
}

TEST_F(MeshTest, VertexCountLimitAndTooFewVerticesForTheIndices)
{
    ScopedMesh mesh;
    std::vector<Vector3f> many(65536, Vector3f(1, 2, 3));
    LogCapture log;
    // 65535 vertices are accepted and one more is refused. The refused call logs its message and
    // leaves the earlier vertices in place.
    mesh->SetVertices(many.data(), 65535);
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
    EXPECT_TRUE(log.Entries().empty());

    mesh->SetVertices(many.data(), 65536);
    EXPECT_EQ(LogMessages(log),
              std::vector<std::string>{"Mesh.vertices is too large. A mesh may not have more than 65000 vertices."});
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);

    // A second mesh is needed because the first has no indices and so can take a smaller vertex
    // count. The quad's triangles refer to vertex 3, which an array of three does not contain.
    ScopedMesh quad;
    MakeQuad(*quad);
    log.Clear();
    const Vector3f three[3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    quad->SetVertices(three, 3);
    EXPECT_EQ(LogMessages(log), std::vector<std::string>{"Mesh.vertices is too small. The supplied vertex array has less "
                                                      "vertices than are referenced by the triangles array."});
    dynamic_array<Vector3f> kept;
    quad->GetVertices(kept);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[2].x, 1.0f);
}

TEST_F(MeshTest, BoundsFollowTheVertexCountOnly)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    // Extents are half sizes: x from 0 to 1 gives centre 0.5 and extent 0.5. Going from no
    // vertices to four changed the count, so SetVertices worked the bounds out itself.
    EXPECT_EQ(mesh->GetLocalAABB().m_Center.x, 0.5f);
    EXPECT_EQ(mesh->GetLocalAABB().m_Extent.y, 0.5f);
    EXPECT_EQ(mesh->GetSubMesh(0).localAABB.m_Extent.x, 0.5f);
    // The same number of vertices again: the bounds are not recomputed.
    const Vector3f far[4] = {{10, 0, 0}, {20, 0, 0}, {20, 5, 0}, {10, 5, 0}};
    mesh->SetVertices(far, 4);
    EXPECT_EQ(mesh->GetLocalAABB().m_Center.x, 0.5f);
    // Code that moves vertices without changing their number has to call this, or culling and
    // other users of the bounds see the old box. Here x from 10 to 20 gives centre 15, and y from
    // 0 to 5 gives extent 2.5.
    mesh->RecalculateBounds();
    EXPECT_EQ(mesh->GetLocalAABB().m_Center.x, 15.0f);
    EXPECT_EQ(mesh->GetLocalAABB().m_Extent.y, 2.5f);
}

TEST_F(MeshTest, SetIndicesChecks)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    const uint32_t five[5] = {0, 1, 2, 3, 0};
    // With four vertices the highest valid index is 3, so 4 is the first one out of range.
    const uint32_t outOfRange[3] = {0, 1, 4};
    struct Case
    {
        const char* name;
        const uint32_t* indices;
        uint32_t count;
        uint32_t subMesh;
        int32_t topology;
        const char* message; // null: accepted
    } cases[] = {
        {"null with a count", nullptr, 3, 0, kMeshTopologyTriangles, "failed setting triangles. triangles is NULL"},
        {"sub-mesh out of range", five, 3, 1, kMeshTopologyTriangles,
         "Failed setting triangles. Submesh index is out of bounds."},
        {"5 triangle indices", five, 5, 0, kMeshTopologyTriangles,
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {"index past the vertices", outOfRange, 3, 0, kMeshTopologyTriangles,
         "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, "
         "VertexCount: 4"},
        {"5 line indices", five, 4, 0, kMeshTopologyLines, nullptr},
    };
    // The order of the cases matters: the refused ones come first and each checks that sub-mesh 0
    // still has the quad's 6 indices. The accepted case replaces them and so has to stay last.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const bool accepted = mesh->SetIndices(c.indices, c.count, c.subMesh, c.topology, 0);
        EXPECT_EQ(accepted, c.message == nullptr);
        if (c.message != nullptr)
        {
            EXPECT_EQ(LogMessages(log), std::vector<std::string>{c.message});
            EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 6u);
        }
    }
    // State left by the accepted case, which passes the first four indices, 0 1 2 3, as two lines.
    // They span vertices 0 to 3, hence a vertex count of 4.
    EXPECT_EQ(mesh->GetSubMesh(0).topology, kMeshTopologyLines);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 4u);
    EXPECT_EQ(mesh->GetSubMesh(0).vertexCount, 4u);
}

TEST_F(MeshTest, GetTrianglesConvertsStripsAndQuadsAndRefusesLinesAndPoints)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    mesh->SetSubMeshCount(4);
    const uint16_t quad[4] = {0, 1, 2, 3};
    // The strip's windows are (0, 1, 2), (1, 2, 2) and (2, 2, 3). The last two repeat an index, so
    // a single triangle is left.
    const uint16_t strip[5] = {0, 1, 2, 2, 3};
    ASSERT_TRUE(mesh->SetIndices(quad, 4, 1, kMeshTopologyQuads, Mesh::kIndices16Bit));
    ASSERT_TRUE(mesh->SetIndices(strip, 5, 2, kMeshTopologyTriangleStrip, Mesh::kIndices16Bit));
    ASSERT_TRUE(mesh->SetIndices(quad, 4, 3, kMeshTopologyPoints, Mesh::kIndices16Bit));

    dynamic_array<uint32_t> triangles;
    mesh->GetTriangles(triangles, 1);
    EXPECT_EQ(ToVector(triangles), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    // Triples with a repeated index are dropped, odd ones flipped.
    mesh->GetTriangles(triangles, 2);
    EXPECT_EQ(ToVector(triangles), (std::vector<uint32_t>{0, 1, 2}));
    LogCapture log;
    // A refused request still empties the output array, so the triangles of the previous call do
    // not remain in it.
    mesh->GetTriangles(triangles, 3);
    EXPECT_TRUE(triangles.empty());
    EXPECT_EQ(LogMessages(log),
              std::vector<std::string>{"Failed getting triangles. Submesh topology is lines or points."});
    log.Clear();
    mesh->GetTriangles(triangles, 4);
    EXPECT_EQ(LogMessages(log), std::vector<std::string>{"Failed getting triangles. Submesh index is out of bounds."});
    // Sums over the sub-meshes: 6 / 3 = 2 triangles, a quad counted as 2, a strip of 5 indices
    // counted as 5 - 2 = 3, and 4 points. The strip's degenerate triangles are counted here
    // although GetTriangles drops them.
    EXPECT_EQ(mesh->GetPrimitiveCount(), 2u + 2u + 3u + 4u);
}

TEST_F(MeshTest, SubMeshRangesMoveWithTheirNeighbours)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    mesh->SetSubMeshCount(3);
    // New sub-meshes are empty and start where the index data ends: 6 indices of 2 bytes each put
    // them at byte 12.
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 12u);
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 12u);
    EXPECT_EQ(mesh->GetSubMesh(1).indexCount, 0u);
    EXPECT_EQ(mesh->GetSubMesh(2).indexCount, 0u);

    // Growing the middle sub-mesh shifts the last one; shrinking the first
    // moves both back.
    const uint16_t more[3] = {3, 2, 1};
    ASSERT_TRUE(mesh->SetIndices(more, 3, 1, kMeshTopologyTriangles, Mesh::kIndices16Bit));
    ASSERT_TRUE(mesh->SetIndices(more, 3, 2, kMeshTopologyTriangles, Mesh::kIndices16Bit));
    // Sub-mesh 0 shrinks from 12 bytes to 6. Before this call sub-mesh 1 began at 12 and sub-mesh
    // 2 at 18; both move back by 6.
    ASSERT_TRUE(mesh->SetIndices(more, 3, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit));
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 6u);
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 12u);
    EXPECT_EQ(mesh->GetSharedMeshData().GetIndexCount(), 9u);
    // The first index of sub-mesh 2 is still 3, so the data moved along with the recorded offsets.
    EXPECT_EQ(mesh->GetSubMeshIndexPointer(2)[0], 3);

    // Dropping sub-meshes also cuts their indices out of the buffer, leaving the 3 of sub-mesh 0.
    mesh->SetSubMeshCount(1);
    EXPECT_EQ(mesh->GetSharedMeshData().GetIndexCount(), 3u);
}

TEST_F(MeshTest, AttributesCopyInAndOutWithConversion)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    const ColorRGBA colors[4] = {{0.5f, 0, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0.25f, 0.75f, 0, 1}};
    mesh->SetColors(colors, 4);
    dynamic_array<ColorRGBA32> bytes;
    mesh->GetColors32(bytes);
    ASSERT_EQ(bytes.size(), 4u);
    // Floats are scaled by 255 and rounded to nearest: 0.5 gives 127.5 and so 128, 0.25 gives
    // 63.75 and so 64, 0.75 gives 191.25 and so 191.
    EXPECT_EQ(bytes[0].r, 128);
    EXPECT_EQ(bytes[0].b, 255);
    EXPECT_EQ(bytes[3].r, 64);
    EXPECT_EQ(bytes[3].g, 191);

    LogCapture log;
    const Vector3f threeNormals[3] = {};
    // Three normals for four vertices are refused before a channel is made, so the vertex layout
    // does not change.
    mesh->SetNormals(threeNormals, 3);
    EXPECT_EQ(LogMessages(log), std::vector<std::string>{"Mesh.normals is out of bounds. The supplied array needs to be "
                                                      "the same size as the Mesh.vertices array."});
    EXPECT_FALSE(mesh->GetVertexData().HasChannel(kShaderChannelNormal));

    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    // Two components for each of four vertices. Reading back with the same component count returns
    // the floats unchanged.
    mesh->SetUV(1, uv, 2, 4);
    dynamic_array<float> back;
    mesh->GetUV(1, back, 2);
    EXPECT_EQ(std::vector<float>(back.begin(), back.end()), std::vector<float>(uv, uv + 8));
    // No data removes the channel.
    mesh->SetUV(1, nullptr, 2, 0);
    EXPECT_FALSE(mesh->GetVertexData().HasChannel(kShaderChannelTexCoord1));
}

TEST_F(MeshTest, ClearKeepsTheLayoutOnlyWhenAsked)
{
    ScopedMesh mesh;
    MakeQuad(*mesh);
    const ColorRGBA32 colors[4] = {};
    mesh->SetColors32(colors, 4);
    // Taken before the clear so that the layout can be compared once the vertices are gone.
    const uint32_t channels = mesh->GetVertexData().GetChannelMask();

    // Vertices and indices go, but the channels and their formats stay, as does one empty
    // sub-mesh.
    mesh->Clear(true);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_EQ(mesh->GetVertexData().GetChannelMask(), channels);
    EXPECT_EQ(mesh->GetVertexData().GetChannel(kShaderChannelColor).m_Format, kChannelFormatUNorm8);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetSharedMeshData().GetIndexCount(), 0u);
    EXPECT_EQ(mesh->GetStateBits() & Mesh::kColorsInDeviceOrder, 0);

    // Filled again so that the second clear starts from a mesh with data and shows that false
    // drops the channels as well.
    MakeQuad(*mesh);
    mesh->Clear(false);
    EXPECT_EQ(mesh->GetVertexData().GetChannelMask(), 0u);
}

TEST_F(MeshTest, RecalculateNormalsWeighsTrianglesByArea)
{
    // A fan around vertex 0 with triangles of different sizes and slopes.
    ScopedMesh mesh;
    // Vertex 4 is used by no triangle, which covers the case of a normal with nothing to sum.
    const Vector3f positions[5] = {{0, 0, 0}, {3, 0, 0}, {0, 1, 0.5f}, {-1, -2, 1}, {7, 7, 7}};
    mesh->SetVertices(positions, 5);
    const uint32_t indices[9] = {0, 1, 2, 0, 2, 3, 0, 3, 1};
    ASSERT_TRUE(mesh->SetIndices(indices, 9, 0, kMeshTopologyTriangles, 0));
    mesh->RecalculateNormals();

    // Scalar reference in double: summed cross products, normalised.
    double sums[5][3] = {};
    for (int t = 0; t < 3; ++t)
    {
        const Vector3f& a = positions[indices[3 * t]];
        const Vector3f& b = positions[indices[3 * t + 1]];
        const Vector3f& c = positions[indices[3 * t + 2]];
        const double e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
        // The cross product's length is twice the triangle's area, so adding it without
        // normalising gives larger triangles more weight. For the first triangle the edges (3, 0,
        // 0) and (0, 1, 0.5) give (0, -1.5, 3).
        const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
        for (int k = 0; k < 3; ++k)
            for (int axis = 0; axis < 3; ++axis)
                sums[indices[3 * t + k]][axis] += n[axis];
    }
    dynamic_array<Vector3f> normals;
    mesh->GetNormals(normals);
    ASSERT_EQ(normals.size(), 5u);
    for (int v = 0; v < 5; ++v)
    {
        const double length = std::sqrt(sums[v][0] * sums[v][0] + sums[v][1] * sums[v][1] + sums[v][2] * sums[v][2]);
        // The length test avoids dividing zero by zero for the unused vertex, whose normal is
        // expected to be zero.
        const double expected[3] = {length > 0 ? sums[v][0] / length : 0, length > 0 ? sums[v][1] / length : 0,
                                    length > 0 ? sums[v][2] / length : 0};
        EXPECT_NEAR(normals[v].x, expected[0], 1e-6) << v;
        EXPECT_NEAR(normals[v].y, expected[1], 1e-6) << v;
        EXPECT_NEAR(normals[v].z, expected[2], 1e-6) << v;
    }
    EXPECT_EQ(normals[4].x, 0.0f);
}

// Users of a mesh: each message received, by name.
std::vector<std::string> g_Received;
// The handler is a plain function without a context argument, so it records into a global that the
// test clears between steps. It looks the ID up in the identifier table to get a readable name; an
// ID not found there adds nothing.
void Record(Object&, int32_t messageID, const MessageData&)
{
    for (size_t i = 0; i < GetMessageIdentifierCount(); ++i)
        if (GetMessageIdentifierAt(i).m_MessageID == messageID)
            g_Received.push_back(GetMessageIdentifierAt(i).m_Name);
}

TEST_F(MeshTest, UsersAreToldOfChangesBoundsAndDeletion)
{
    CreateMessageHandler();
    // Handlers are registered for the Material class between creating the handler and building the
    // table. The delete message is registered with a Mesh parameter, the other two with none.
    RegisterMessageHandler(ClassIDs::Material, kOnDidModifyMesh, &Record, kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::Material, kOnDidModifyMeshBounds, &Record, kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::Material, kOnDidModifyMeshDelete, &Record, ClassIDs::Mesh);
    BuildMessageTable();
    g_Received.clear();
    {
        Material* user = static_cast<Material*>(ProduceObject(ClassIDs::Material, 0, kMemBaseObject,
                                                              kCreateObjectDefault));
        // The node ties the user to the mesh's list of users. It is declared outside the mesh's
        // scope so that it is still there to be inspected after the mesh is destroyed.
        UserListNode node(user);
        {
            ScopedMesh mesh;
            node.SetTarget(mesh->m_Users);
            const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
            mesh->SetVertices(positions, 3);
            // The order is checked as well as the content. Going from no vertices to three also
            // changes the bounds, so a second message follows; SetIndices below sends the two the
            // other way round.
            EXPECT_EQ(g_Received, (std::vector<std::string>{"OnDidModifyMesh", "OnDidModifyMeshBounds"}));
            g_Received.clear();
            const uint32_t indices[3] = {0, 1, 2};
            mesh->SetIndices(indices, 3, 0, kMeshTopologyTriangles, 0);
            EXPECT_EQ(g_Received, (std::vector<std::string>{"OnDidModifyMeshBounds", "OnDidModifyMesh"}));
            g_Received.clear();
        }
        // Destroying the mesh at the end of the inner scope tells its users and disconnects them,
        // so the node does not keep a link into a mesh that is gone.
        EXPECT_EQ(g_Received, std::vector<std::string>{"OnDidModifyMeshDelete"});
        EXPECT_FALSE(node.IsConnected());
        DestroySingleObject(user);
    }
    // Comes after the user and the mesh are destroyed, since deleting a mesh still sends a message
    // through the handler.
    DestroyMessageHandler();
}
} // namespace
} // namespace Nuvra
