// The mesh field list: written and read back through the plain, swapped and
// guided readers, both geometry branches, the old stored forms, the baked
// collision bytes and the check of loaded sub-meshes.

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Meshes/CompressedMesh.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshCollisionData.h"
#include "Runtime/Serialize/SwappedBinaryStreamReader.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Meshes/MeshTestSupport.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"
#include "Tests/Runtime/Serialize/TypeTreeTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
dynamic_array<uint8_t> Write(Mesh& mesh)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    mesh.VirtualTransferWrite(writer);
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    return bytes;
}

template <class Reader> bool Read(const dynamic_array<uint8_t>& bytes, Mesh& mesh)
{
    MemoryCacheReader provider(bytes);
    Reader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    if constexpr (Reader::kSwapsBytes)
        mesh.VirtualTransferReadSwapped(reader);
    else
        mesh.VirtualTransferRead(reader);
    return reader.GetCachedReader().Close() == bytes.size() && !reader.GetCachedReader().HasError();
}

void SwapWritten(Mesh& mesh, dynamic_array<uint8_t>& bytes)
{
    const TypeTree tree = GenerateTree(mesh, "Mesh");
    EXPECT_EQ(SwapByTree(tree.Root(), bytes, 0), bytes.size());
}

// A two-part mesh with every kind of stored data.
void MakeRichMesh(Mesh& mesh)
{
    mesh.SetName("Rich");
    const Vector3f positions[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 2, 1}};
    const Vector3f normals[5] = {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
    const float uvs[10] = {0, 0, 1, 0, 1, 1, 0, 1, 0.5f, 0.5f};
    const ColorRGBA32 colors[5] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}, {1, 2, 3, 4}};
    mesh.SetVertices(positions, 5);
    mesh.SetNormals(normals, 5);
    mesh.SetUV(0, uvs, 2, 5);
    mesh.SetColors32(colors, 5);
    mesh.SetSubMeshCount(2);
    const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t tip[3] = {2, 4, 3};
    ASSERT_TRUE(mesh.SetIndices(quad, 6, 0, kMeshTopologyTriangles, 0));
    ASSERT_TRUE(mesh.SetIndices(tip, 3, 1, kMeshTopologyTriangles, 0));
    SharedMeshData& shared = mesh.GetWritableSharedMeshData();
    Matrix4x4f pose;
    pose.SetIdentity();
    pose.Get(0, 3) = 2.5f;
    shared.m_Bindposes.push_back(pose);
    shared.m_Skin.resize(5);
    for (int v = 0; v < 5; ++v)
    {
        shared.m_Skin[v].weight[0] = 1.0f;
        shared.m_Skin[v].boneIndex[0] = v % 2;
    }
    MeshBlendShapeChannel channel;
    channel.name.Assign("Smile", kMemString);
    channel.nameHash = 77;
    channel.frameCount = 1;
    mesh.GetBlendShapeData().channels.push_back(channel);
    mesh.GetBlendShapeData().fullWeights.push_back(100.0f);
}

std::vector<uint16_t> Indices(const Mesh& mesh)
{
    const SharedMeshData& shared = mesh.GetSharedMeshData();
    return std::vector<uint16_t>(shared.GetIndices(), shared.GetIndices() + shared.GetIndexCount());
}

std::vector<float> Positions(const Mesh& mesh)
{
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    mesh.GetVertices(positions);
    std::vector<float> flat;
    for (const Vector3f& p : positions)
        flat.insert(flat.end(), {p.x, p.y, p.z});
    return flat;
}

// The geometry fields of a stored mesh, found by name in its tree.
struct StoredGeometry
{
    dynamic_array<uint8_t> m_IndexBuffer{kMemTempAlloc};
    dynamic_array<BoneInfluence> m_Skin{kMemTempAlloc};
    VertexData m_VertexData;
    CompressedMesh m_CompressedMesh;
    template <class T> void Transfer(T& transfer)
    {
        transfer.Transfer(m_IndexBuffer, "m_IndexBuffer");
        transfer.Transfer(m_Skin, "m_Skin");
        transfer.Transfer(m_VertexData, "m_VertexData");
        transfer.Transfer(m_CompressedMesh, "m_CompressedMesh");
    }
};

void ReadStoredGeometry(Mesh& written, StoredGeometry& geometry)
{
    StoredData stored;
    stored.m_Tree = GenerateTree(written, "Mesh");
    stored.m_Bytes = Write(written);
    EXPECT_TRUE(ReadGuided(stored, geometry, "Mesh"));
}

class MeshTransferTest : public ::testing::Test
{
protected:
    ConsoleCapture m_Console;
};

TEST_F(MeshTransferTest, PlainMeshRoundTripsThroughEveryReader)
{
    ScopedMesh source;
    MakeRichMesh(*source);
    const dynamic_array<uint8_t> bytes = Write(*source);

    ScopedMesh plain;
    ASSERT_TRUE(Read<BinaryStreamReader>(bytes, *plain));
    EXPECT_EQ(Positions(*plain), Positions(*source));
    EXPECT_EQ(Indices(*plain), Indices(*source));
    ASSERT_EQ(plain->GetSubMeshCount(), 2u);
    EXPECT_EQ(plain->GetSubMesh(1).firstByte, 12u);
    EXPECT_EQ(plain->GetSubMesh(1).indexCount, 3u);
    EXPECT_EQ(plain->GetSharedMeshData().m_Bindposes[0].Get(0, 3), 2.5f);
    EXPECT_EQ(plain->GetSharedMeshData().m_Skin[3].boneIndex[0], 1);
    ASSERT_EQ(plain->GetBlendShapeData().channels.size(), 1u);
    EXPECT_STREQ(plain->GetBlendShapeData().channels[0].name.c_str(), "Smile");
    EXPECT_EQ(plain->GetVertexData().GetChannelMask(), source->GetVertexData().GetChannelMask());
    EXPECT_EQ(ToVector(Write(*plain)), ToVector(bytes));

    StoredData stored;
    stored.m_Tree = GenerateTree(*source, "Mesh");
    stored.m_Bytes = bytes;
    ScopedMesh guided;
    ASSERT_TRUE(ReadGuided(stored, *guided, "Mesh"));
    EXPECT_EQ(ToVector(Write(*guided)), ToVector(bytes));

    // The same mesh as a machine of the other byte order writes it: every
    // value swapped, the indices as 16-bit values and the vertex floats.
    ScopedMesh bigEndian;
    MakeRichMesh(*bigEndian);
    bigEndian->ByteSwapIndices();
    bigEndian->GetWritableSharedMeshData().m_VertexData.SwapEndianness();
    dynamic_array<uint8_t> swappedBytes = Write(*bigEndian);
    SwapWritten(*bigEndian, swappedBytes);
    ScopedMesh swapped;
    ASSERT_TRUE(Read<SwappedBinaryStreamReader>(swappedBytes, *swapped));
    EXPECT_EQ(ToVector(Write(*swapped)), ToVector(bytes));
}

// Reading into a mesh that already owns a large enough vertex block reuses
// it; whatever the block held before never shows through.
TEST_F(MeshTransferTest, ReadingAgainReusesTheVertexBlockWithoutStaleBytes)
{
    ScopedMesh rich;
    MakeRichMesh(*rich);
    const dynamic_array<uint8_t> richBytes = Write(*rich);
    ScopedMesh small;
    const Vector3f triangle[3] = {{7, 7, 7}, {8, 8, 8}, {9, 9, 9}};
    small->SetVertices(triangle, 3);
    const uint32_t indices[3] = {0, 1, 2};
    ASSERT_TRUE(small->SetIndices(indices, 3, 0, kMeshTopologyTriangles, 0));
    const dynamic_array<uint8_t> smallBytes = Write(*small);

    ScopedMesh target;
    ASSERT_TRUE(Read<BinaryStreamReader>(richBytes, *target));
    const uint8_t* block = target->GetVertexData().GetDataPtr();
    ASSERT_TRUE(Read<BinaryStreamReader>(richBytes, *target));
    EXPECT_EQ(target->GetVertexData().GetDataPtr(), block) << "the same size reads into the same block";
    EXPECT_EQ(ToVector(Write(*target)), ToVector(richBytes));

    // Smaller data into the bigger block, then bigger data again, through
    // both readers (the guided one does not fill every byte it is given).
    ASSERT_TRUE(Read<BinaryStreamReader>(smallBytes, *target));
    EXPECT_EQ(target->GetVertexData().GetDataPtr(), block);
    EXPECT_EQ(ToVector(Write(*target)), ToVector(smallBytes));
    EXPECT_EQ(Positions(*target), Positions(*small));
    ASSERT_TRUE(Read<BinaryStreamReader>(richBytes, *target));
    EXPECT_EQ(ToVector(Write(*target)), ToVector(richBytes));
    StoredData stored;
    stored.m_Tree = GenerateTree(*small, "Mesh");
    stored.m_Bytes = smallBytes;
    ASSERT_TRUE(ReadGuided(stored, *target, "Mesh"));
    EXPECT_EQ(ToVector(Write(*target)), ToVector(smallBytes));
}

TEST_F(MeshTransferTest, TheTypeTreeNamesTheCurrentVersions)
{
    ScopedMesh mesh;
    const std::vector<std::string> lines = DescribeTree(GenerateTree(*mesh, "Mesh"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("0 Mesh Base", 0), 0u);
    EXPECT_NE(lines[0].find(" 8 0x"), std::string::npos) << lines[0];
    const auto subMesh = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& line) { return line.find(" SubMesh data ") != std::string::npos; });
    ASSERT_NE(subMesh, lines.end());
    EXPECT_NE(subMesh->find(" 2 0x"), std::string::npos) << *subMesh;
}

TEST_F(MeshTransferTest, TheCompressionLevelChoosesWhereTheGeometryGoes)
{
    ScopedMesh plain;
    MakeRichMesh(*plain);
    StoredGeometry plainFields;
    ReadStoredGeometry(*plain, plainFields);
    EXPECT_EQ(plainFields.m_IndexBuffer.size(), 18u);
    EXPECT_EQ(plainFields.m_Skin.size(), 5u);
    EXPECT_EQ(plainFields.m_VertexData.GetVertexCount(), 5u);
    EXPECT_EQ(plainFields.m_CompressedMesh.m_Vertices.m_NumItems, 0u);
    EXPECT_EQ(plainFields.m_CompressedMesh.m_Triangles.m_NumItems, 0u);
    EXPECT_EQ(plainFields.m_CompressedMesh.m_UVInfo, 0u);

    ScopedMesh packed;
    MakeRichMesh(*packed);
    packed->SetMeshCompression(2);
    StoredGeometry packedFields;
    ReadStoredGeometry(*packed, packedFields);
    EXPECT_TRUE(packedFields.m_IndexBuffer.empty());
    EXPECT_TRUE(packedFields.m_Skin.empty());
    EXPECT_EQ(packedFields.m_VertexData.GetVertexCount(), 0u);
    EXPECT_EQ(packedFields.m_CompressedMesh.m_Vertices.m_NumItems, 15u);
    EXPECT_EQ(packedFields.m_CompressedMesh.m_Triangles.m_NumItems, 9u);

    ScopedMesh decoded;
    ASSERT_TRUE(Read<BinaryStreamReader>(Write(*packed), *decoded));
    EXPECT_EQ(Indices(*decoded), Indices(*packed));
    const std::vector<float> expected = Positions(*packed);
    const std::vector<float> actual = Positions(*decoded);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << i;
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    decoded->GetColors32(colors);
    ASSERT_EQ(colors.size(), 5u);
    EXPECT_EQ(colors[0].r, 255);
    EXPECT_EQ(decoded->GetSharedMeshData().m_Skin[3].boneIndex[0], 1);
    EXPECT_EQ(decoded->GetSharedMeshData().m_Skin[3].weight[0], 1.0f);
}

TEST_F(MeshTransferTest, SwappedIndexBytesReadAsSixteenBitValues)
{
    ScopedMesh source;
    const uint8_t fileOrder[4] = {0x00, 0x01, 0x00, 0x02};
    source->GetWritableSharedMeshData().m_IndexBuffer.assign(fileOrder, fileOrder + 4);
    dynamic_array<uint8_t> bytes = Write(*source);
    SwapWritten(*source, bytes);

    ScopedMesh read;
    ASSERT_TRUE(Read<SwappedBinaryStreamReader>(bytes, *read));
    EXPECT_EQ(Indices(*read), (std::vector<uint16_t>{1, 2}));
}

// Counts what the mesh hands to physics and gives back a made-up handle.
class FakeBakedCooking : public MeshCollisionCooking
{
public:
    void* CreateMeshFromBakedData(bool convex, const void* bytes, uint32_t size) override
    {
        m_Calls.push_back(std::string(convex ? "convex:" : "triangles:") +
                          std::string(static_cast<const char*>(bytes), size));
        return convex ? static_cast<void*>(&m_ConvexHandle) : static_cast<void*>(&m_TriangleHandle);
    }
    void ReleaseTriangleMesh(PhysicsKit::TriangleMesh*) override { ++m_Released; }
    void ReleaseConvexMesh(PhysicsKit::ConvexMesh*) override { ++m_Released; }

    std::vector<std::string> m_Calls;
    int m_Released = 0;
    int m_ConvexHandle = 0;
    int m_TriangleHandle = 0;
};

// The stored mesh with both baked fields filled.
dynamic_array<uint8_t> WithBakedBytes(dynamic_array<uint8_t> bytes)
{
    // The written mesh ends in the two empty baked vectors.
    bytes.resize(bytes.size() - 8);
    const uint8_t baked[] = {3, 0, 0, 0, 'a', 'b', 'c', 0, 2, 0, 0, 0, 'x', 'y', 0, 0};
    for (uint8_t byte : baked)
        bytes.push_back(byte);
    return bytes;
}

TEST_F(MeshTransferTest, BakedCollisionBytesGoToPhysicsAndAreNotWrittenAgain)
{
    ScopedMesh source;
    MakeRichMesh(*source);
    const dynamic_array<uint8_t> bytes = Write(*source);
    const dynamic_array<uint8_t> baked = WithBakedBytes(bytes);

    FakeBakedCooking cooking;
    MeshCollisionCooking* previous = SetMeshCollisionCooking(&cooking);
    {
        ScopedMesh read;
        ASSERT_TRUE(Read<BinaryStreamReader>(baked, *read));
        EXPECT_EQ(cooking.m_Calls, (std::vector<std::string>{"convex:abc", "triangles:xy"}));
        EXPECT_TRUE(read->GetCollisionData().HasConvexMesh());
        EXPECT_TRUE(read->GetCollisionData().HasTriangleMesh());
        EXPECT_EQ(ToVector(Write(*read)), ToVector(bytes));
    }
    EXPECT_EQ(cooking.m_Released, 2);
    SetMeshCollisionCooking(previous);

    // No physics module: the bytes are read past and nothing is kept.
    ScopedMesh withoutPhysics;
    ASSERT_TRUE(Read<BinaryStreamReader>(baked, *withoutPhysics));
    EXPECT_FALSE(withoutPhysics->GetCollisionData().HasConvexMesh());
    EXPECT_EQ(Positions(*withoutPhysics), Positions(*source));
}

// A mesh as the oldest files stored it: plain vertex arrays instead of the
// vertex data, and sub-meshes that only knew strips and lists.
struct OldSubMesh
{
    static constexpr const char* kTypeName = "SubMesh";
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    uint32_t isTriStrip = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB localAABB;
    template <class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(isTriStrip, "isTriStrip");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};

struct OldMesh
{
    std::string m_Name = "Old";
    dynamic_array<OldSubMesh> m_SubMeshes{kMemTempAlloc};
    dynamic_array<uint8_t> m_IndexBuffer{kMemTempAlloc};
    dynamic_array<Vector3f> m_Vertices{kMemTempAlloc};
    dynamic_array<Vector2f> m_UV{kMemTempAlloc};
    dynamic_array<Vector3f> m_Normals{kMemTempAlloc};
    template <class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(5);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_SubMeshes, "m_SubMeshes");
        transfer.Transfer(m_IndexBuffer, "m_IndexBuffer");
        transfer.Align();
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_Normals, "m_Normals");
    }
};

TEST_F(MeshTransferTest, OldVertexArraysAndStripFlagsLoadIntoTheCurrentForm)
{
    OldMesh old;
    OldSubMesh strip;
    strip.indexCount = 3;
    strip.isTriStrip = 1;
    old.m_SubMeshes.push_back(strip);
    const uint16_t indices[3] = {0, 1, 2};
    old.m_IndexBuffer.assign(reinterpret_cast<const uint8_t*>(indices), reinterpret_cast<const uint8_t*>(indices) + 6);
    old.m_Vertices.push_back(Vector3f(1, 2, 3));
    old.m_Vertices.push_back(Vector3f(4, 5, 6));
    old.m_Vertices.push_back(Vector3f(7, 8, 9));
    for (int i = 0; i < 3; ++i)
        old.m_UV.push_back(Vector2f(0.25f * i, 1));
    old.m_Normals.push_back(Vector3f(0, 1, 0));
    old.m_Normals.push_back(Vector3f(1, 0, 0));
    const StoredData stored = StoreWithTree(old, "Mesh");

    ScopedMesh mesh;
    ASSERT_TRUE(ReadGuided(stored, *mesh, "Mesh"));
    const VertexData& data = mesh->GetVertexData();
    EXPECT_EQ(data.GetChannelMask(), VertexChannelMask(kShaderChannelVertex) | VertexChannelMask(kShaderChannelNormal) |
                                         VertexChannelMask(kShaderChannelTexCoord0));
    for (int channel : {kShaderChannelVertex, kShaderChannelNormal, kShaderChannelTexCoord0})
    {
        EXPECT_EQ(data.GetChannel(channel).m_Format, kDefaultChannelFormats.channels[channel].format);
        EXPECT_EQ(data.GetChannel(channel).m_Dimension, kDefaultChannelFormats.channels[channel].dimension);
    }
    EXPECT_EQ(Positions(*mesh), (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    dynamic_array<Vector3f> normals(kMemTempAlloc);
    mesh->GetNormals(normals);
    ASSERT_EQ(normals.size(), 3u);
    EXPECT_EQ(normals[1].x, 1.0f);
    // Only two normals were stored: the third is what the resize left.
    EXPECT_EQ(normals[2].x, 0.0f);
    EXPECT_EQ(normals[2].y, 0.0f);
    dynamic_array<float> uv(kMemTempAlloc);
    mesh->GetUV(0, uv, 2);
    EXPECT_EQ(uv[4], 0.5f);
    ASSERT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetSubMesh(0).topology, kMeshTopologyTriangleStrip);
    EXPECT_EQ(Indices(*mesh), (std::vector<uint16_t>{0, 1, 2}));
}

TEST_F(MeshTransferTest, LoadedSubMeshesOutsideTheirDataAreNotDrawn)
{
    ScopedMesh source;
    MakeRichMesh(*source);
    SharedMeshData& shared = source->GetWritableSharedMeshData();
    shared.m_SubMeshes[1].indexCount = 40; // past the index buffer
    shared.GetIndices()[2] = 9;            // past the five vertices, in sub-mesh 0
    const dynamic_array<uint8_t> bytes = Write(*source);

    ScopedMesh read;
    ASSERT_TRUE(Read<BinaryStreamReader>(bytes, *read));
    LogCapture log;
    read->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_TRUE(read->GetSubMesh(0).invalid);
    EXPECT_TRUE(read->GetSubMesh(1).invalid);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].m_Message.find("Mesh 'Rich': sub-mesh 0"), std::string::npos) << entries[0].m_Message;
    EXPECT_NE(entries[1].m_Message.find("sub-mesh 1"), std::string::npos) << entries[1].m_Message;
}
} // namespace
} // namespace Nuvra
