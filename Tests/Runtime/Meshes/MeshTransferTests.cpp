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
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Serializes meshes through the real transfer code and compares what comes back. The helpers at
// the top form a pipeline: a mesh is built, written to a byte array, then read back by a plain,
// swapped or tree-guided reader, and the result is mostly judged by writing it again or by its
// indices, positions and raw vertex bytes. Structs that stand in for older or partial layouts go
// through the guided reader, which matches fields by name. Compressed reads share a record that
// outlives each read, so those tests depend on the order in which meshes are read.
dynamic_array<uint8_t> Write(Mesh& mesh)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer;
    writer.GetCachedWriter().Open(&provider);
    mesh.VirtualTransferWrite(writer);
    // The writer works through a cache, so Finish has to come before the array is handed back; its
    // result also reports whether the write succeeded.
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    return bytes;
}

// Takes the reader type as the template argument, and returns true only if the mesh consumed
// exactly the bytes given and the reader met no error. A field list that stops early or runs long
// therefore fails here, before any value is compared.
template <class Reader> bool Read(const dynamic_array<uint8_t>& bytes, Mesh& mesh)
{
    MemoryCacheReader provider(bytes);
    Reader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    // A virtual method cannot be a template, so the mesh has one virtual entry for each reader
    // type. The constexpr branch keeps the call that does not fit Reader from being compiled.
    if constexpr (Reader::kSwapsBytes)
        mesh.VirtualTransferReadSwapped(reader);
    else
        mesh.VirtualTransferRead(reader);
    return reader.GetCachedReader().Close() == bytes.size() && !reader.GetCachedReader().HasError();
}

// Turns written bytes into the other byte order in place, walking them by the mesh's own type
// tree. The end offset must equal the size, or tree and bytes disagree. Single-byte elements have
// nothing to swap, so data held as raw bytes, such as the index buffer, stays as it is.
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
    // Six indices for sub-mesh 0 and three for sub-mesh 1. Stored as 16-bit values they take 12 +
    // 6 = 18 bytes, which is where the numbers 12 and 18 in the tests come from.
    const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t tip[3] = {2, 4, 3};
    // ASSERT leaves only this helper when it fails. The calling test records the failure but runs
    // on with a half-built mesh.
    ASSERT_TRUE(mesh.SetIndices(quad, 6, 0, kMeshTopologyTriangles, 0));
    ASSERT_TRUE(mesh.SetIndices(tip, 3, 1, kMeshTopologyTriangles, 0));
    SharedMeshData& shared = mesh.GetWritableSharedMeshData();
    Matrix4x4f pose;
    pose.SetIdentity();
    // One element away from identity, so that a pose that was really read can be told from a
    // default one.
    pose.Get(0, 3) = 2.5f;
    shared.m_Bindposes.push_back(pose);
    shared.m_Skin.resize(5);
    for (int v = 0; v < 5; ++v)
    {
        shared.m_Skin[v].weight[0] = 1.0f;
        // Bones alternate 0, 1, 0, 1, 0 over the vertices. Vertex 3 has bone 1, a value that
        // zeroed skin data would not give.
        shared.m_Skin[v].boneIndex[0] = v % 2;
    }
    MeshBlendShapeChannel channel;
    channel.name.Assign("Smile", kMemString);
    channel.nameHash = 77;
    channel.frameCount = 1;
    mesh.GetBlendShapeData().channels.push_back(channel);
    mesh.GetBlendShapeData().fullWeights.push_back(100.0f);
}

// Copies the whole 16-bit index buffer, all sub-meshes in a row, into a vector that EXPECT_EQ can
// compare and print.
std::vector<uint16_t> Indices(const Mesh& mesh)
{
    const SharedMeshData& shared = mesh.GetSharedMeshData();
    return std::vector<uint16_t>(shared.GetIndices(), shared.GetIndices() + shared.GetIndexCount());
}

// Flattens the positions to x, y, z triples, so five vertices give 15 floats.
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
    // The names passed to Transfer must match the mesh's own field names, because the guided
    // reader finds them in the stored tree by name. The mesh's other fields are simply not asked
    // for.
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

// Shows what was stored, not what a mesh makes of it: the written bytes are read into the bare
// fields, so compressed streams arrive still packed.
void ReadStoredGeometry(Mesh& written, StoredGeometry& geometry)
{
    StoredData stored;
    stored.m_Tree = GenerateTree(written, "Mesh");
    stored.m_Bytes = Write(written);
    EXPECT_TRUE(ReadGuided(stored, geometry, "Mesh"));
}

// googletest builds a new fixture for each test, so the console capture lasts exactly as long as
// the test that uses it.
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
    // Sub-mesh 1 starts after the six 16-bit indices of sub-mesh 0: 6 * 2 = 12 bytes.
    EXPECT_EQ(plain->GetSubMesh(1).firstByte, 12u);
    EXPECT_EQ(plain->GetSubMesh(1).indexCount, 3u);
    EXPECT_EQ(plain->GetSharedMeshData().m_Bindposes[0].Get(0, 3), 2.5f);
    EXPECT_EQ(plain->GetSharedMeshData().m_Skin[3].boneIndex[0], 1);
    ASSERT_EQ(plain->GetBlendShapeData().channels.size(), 1u);
    EXPECT_STREQ(plain->GetBlendShapeData().channels[0].name.c_str(), "Smile");
    EXPECT_EQ(plain->GetVertexData().GetChannelMask(), source->GetVertexData().GetChannelMask());
    // Writing the copy again and comparing bytes also covers the stored fields that have no check
    // of their own above.
    EXPECT_EQ(ToVector(Write(*plain)), ToVector(bytes));

    // The guided reader gets the tree along with the bytes. Here the tree is the current one, so
    // the result must equal that of the plain read.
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
    // The index and vertex blocks are swapped by hand before writing, because the tree walk in
    // SwapWritten treats them as bytes. The walk then swaps the fields around them. Leaving out
    // either half would give a file of mixed byte order.
    bigEndian->ByteSwapIndices();
    bigEndian->GetWritableSharedMeshData().m_VertexData.SwapEndianness();
    dynamic_array<uint8_t> swappedBytes = Write(*bigEndian);
    SwapWritten(*bigEndian, swappedBytes);
    ScopedMesh swapped;
    ASSERT_TRUE(Read<SwappedBinaryStreamReader>(swappedBytes, *swapped));
    // The swapped mesh is written in native order again, so a correct read gives back the very
    // bytes of the unswapped source.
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
    // Only the address is kept, to compare with later ones. It says nothing about the contents,
    // which is why each read is also followed by a byte comparison.
    const uint8_t* block = target->GetVertexData().GetDataPtr();
    ASSERT_TRUE(Read<BinaryStreamReader>(richBytes, *target));
    EXPECT_EQ(target->GetVertexData().GetDataPtr(), block) << "the same size reads into the same block";
    EXPECT_EQ(ToVector(Write(*target)), ToVector(richBytes));

    // Smaller data into the bigger block, then bigger data again, through
    // both readers (the guided one does not fill every byte it is given).
    ASSERT_TRUE(Read<BinaryStreamReader>(smallBytes, *target));
    EXPECT_EQ(target->GetVertexData().GetDataPtr(), block);
    // Three vertices now sit in a block made for five. Leftovers of the rich mesh, in padding for
    // example, would show up as a difference in the written bytes.
    EXPECT_EQ(ToVector(Write(*target)), ToVector(smallBytes));
    EXPECT_EQ(Positions(*target), Positions(*small));
    ASSERT_TRUE(Read<BinaryStreamReader>(richBytes, *target));
    EXPECT_EQ(ToVector(Write(*target)), ToVector(richBytes));
    // The target holds the rich mesh again at this point, so the guided read also goes from bigger
    // to smaller data.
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
    // rfind with position 0 can match only at the start of the line, so this is a prefix test on
    // the root node.
    EXPECT_EQ(lines[0].rfind("0 Mesh Base", 0), 0u);
    // The root carries version 8 and, below, the sub-mesh node version 2. Changing either number
    // in the transfer code has to be matched here, and the older layouts near the end of the file,
    // 5 and 1, must stay below them.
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
    // Nine indices of two bytes each. In the uncompressed form the raw fields are filled and the
    // packed streams stay empty; the compressed mesh below shows the exact reverse.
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
    // Streams count single values, not vertices or triangles: 5 vertices * 3 floats = 15, and 6 +
    // 3 indices = 9.
    EXPECT_EQ(packedFields.m_CompressedMesh.m_Vertices.m_NumItems, 15u);
    EXPECT_EQ(packedFields.m_CompressedMesh.m_Triangles.m_NumItems, 9u);

    ScopedMesh decoded;
    ASSERT_TRUE(Read<BinaryStreamReader>(Write(*packed), *decoded));
    // Indices are packed as integers and must come back exactly, while positions are quantized and
    // can only be compared within a tolerance.
    EXPECT_EQ(Indices(*decoded), Indices(*packed));
    const std::vector<float> expected = Positions(*packed);
    const std::vector<float> actual = Positions(*decoded);
    ASSERT_EQ(actual.size(), expected.size());
    // Positions span 0 to 2. With 16 bits a step is about 2 / 65535 = 0.00003, far below the
    // tolerance of 0.001.
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << i;
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    decoded->GetColors32(colors);
    ASSERT_EQ(colors.size(), 5u);
    EXPECT_EQ(colors[0].r, 255);
    EXPECT_EQ(decoded->GetSharedMeshData().m_Skin[3].boneIndex[0], 1);
    EXPECT_EQ(decoded->GetSharedMeshData().m_Skin[3].weight[0], 1.0f);
}

// A compressed mesh of count vertices in a fan; with normals, texture
// coordinates and colours unless bare.
void MakePackedFan(Mesh& mesh, uint32_t count, bool bare)
{
    std::vector<Vector3f> positions(count), normals(count);
    std::vector<float> uvs(size_t(count) * 2);
    std::vector<ColorRGBA32> colors(count);
    for (uint32_t v = 0; v < count; ++v)
    {
        const float a = float(v) * 0.37f;
        positions[v] = Vector3f(std::cos(a) * float(v), std::sin(a), float(v % 7));
        // The vector has unit length, since 0.6 * 0.6 + 0.8 * 0.8 = 1. The sign of z flips from
        // vertex to vertex, so a sign lost or taken from another mesh changes the decoded normal.
        normals[v] = Vector3f(std::cos(a) * 0.6f, std::sin(a) * 0.6f, v % 2 == 0 ? 0.8f : -0.8f);
        uvs[2 * v] = float(v) / float(count);
        uvs[2 * v + 1] = 1.0f - uvs[2 * v];
        // The casts wrap on purpose-sized bytes: vertex 300 gets red 300 - 256 = 44. Large fans
        // thus still have colours that vary from vertex to vertex.
        colors[v] = ColorRGBA32(uint8_t(v), uint8_t(v * 3), uint8_t(255 - v), 200);
    }
    mesh.SetVertices(positions.data(), count);
    if (!bare)
    {
        mesh.SetNormals(normals.data(), count);
        mesh.SetUV(0, uvs.data(), 2, count);
        mesh.SetColors32(colors.data(), count);
    }
    std::vector<uint32_t> indices;
    // Five vertices give the triangles 0 1 2, 0 2 3 and 0 3 4. Writing the test as v + 1 < count
    // rather than v < count - 1 keeps an unsigned count of 0 from wrapping.
    for (uint32_t v = 1; v + 1 < count; ++v)
        indices.insert(indices.end(), {0, v, v + 1});
    ASSERT_TRUE(mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kMeshTopologyTriangles, 0));
    // This only sets the level. The mesh keeps its full geometry in memory, and the packing shows
    // up in what is written.
    mesh.SetMeshCompression(2);
}

// Each channel's bytes, vertex by vertex, whatever streams the mesh's
// layout puts them in.
std::vector<uint8_t> VertexBytes(const Mesh& mesh)
{
    const VertexData& data = mesh.GetVertexData();
    std::vector<uint8_t> bytes;
    for (int32_t channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (!data.HasChannel(channel))
            continue;
        const ChannelInfo& info = data.GetChannel(channel);
        // The size of one value, without the gap to the next vertex: a channel of three 4-byte
        // floats gives 12. Bytes between channels are left out, so two meshes with different
        // strides can still compare equal.
        const size_t size = size_t(GetChannelFormatSize(info.m_Format)) * info.m_Dimension;
        const StrideIterator<uint8_t> at = data.MakeStrideIterator<uint8_t>(channel);
        for (uint32_t v = 0; v < data.GetVertexCount(); ++v)
            bytes.insert(bytes.end(), &at[v], &at[v] + size);
    }
    return bytes;
}

// What a mesh's stored streams decode to through a record of their own.
void DecodeAlone(Mesh& written, Mesh& decoded)
{
    // The geometry struct owns a new CompressedMesh, so this decode cannot see streams of an
    // earlier read. Its result is the reference for the reads that go through the kept record.
    StoredGeometry geometry;
    ReadStoredGeometry(written, geometry);
    ASSERT_TRUE(geometry.m_CompressedMesh.Decompress(decoded));
}

// A compressed mesh stored by a layout without normals: a guided read
// leaves the record's normal streams as they were.
struct MeshWithoutNormals
{
    struct Streams
    {
        // The stored tree must carry the real type's name for the guided reader to take this
        // struct for the mesh's compressed data.
        static constexpr const char* kTypeName = "CompressedMesh";
        PackedFloatVector m_Vertices;
        PackedIntVector m_Triangles;
        template <class T> void Transfer(T& transfer)
        {
            transfer.Transfer(m_Vertices, "m_Vertices");
            transfer.Transfer(m_Triangles, "m_Triangles");
        }
    };
    // A nonzero level sends the reading mesh down the compressed branch, where the two streams
    // below are decoded.
    uint8_t m_MeshCompression = 2;
    Streams m_CompressedMesh;
    template <class T> void Transfer(T& transfer)
    {
        // The same version as the current mesh, so the missing streams are the only difference
        // under test, not a conversion from an old version.
        transfer.SetVersion(8);
        transfer.Transfer(m_MeshCompression, "m_MeshCompression");
        // One byte was written just before, so the padding brings the compressed data to an
        // aligned offset, as the reader expects.
        transfer.Align();
        transfer.Transfer(m_CompressedMesh, "m_CompressedMesh");
    }
};

// Compressed reads go through a record kept from the read before, whose
// streams still hold that mesh's bytes: nothing of them may show through,
// whatever the next mesh stores or lacks.
TEST_F(MeshTransferTest, CompressedReadsAfterOthersDecodeAsTheirStreamsAlone)
{
    ScopedMesh big, bare, rich;
    MakePackedFan(*big, 700, false);
    MakePackedFan(*bare, 40, true);
    MakeRichMesh(*rich);
    rich->SetMeshCompression(2);
    struct Step
    {
        const char* name;
        Mesh* written;
        bool guided;
    };
    // The order is the test. The bare fan follows one with normals, coordinates and colours; the
    // rich mesh brings in skin data; the big fan then has to grow the streams again; and the last
    // step repeats the bare case through the guided reader.
    const Step steps[] = {{"big", big.Get(), false},   {"bare after big", bare.Get(), false},
                          {"rich", rich.Get(), false}, {"big again", big.Get(), false},
                          {"bare, guided", bare.Get(), true}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        ScopedMesh alone, target;
        DecodeAlone(*step.written, *alone);
        if (step.guided)
        {
            StoredData stored;
            stored.m_Tree = GenerateTree(*step.written, "Mesh");
            stored.m_Bytes = Write(*step.written);
            ASSERT_TRUE(ReadGuided(stored, *target, "Mesh"));
        }
        else
            ASSERT_TRUE(Read<BinaryStreamReader>(Write(*step.written), *target));
        EXPECT_EQ(target->GetVertexData().GetChannelMask(), alone->GetVertexData().GetChannelMask());
        EXPECT_EQ(VertexBytes(*target), VertexBytes(*alone));
        EXPECT_EQ(Indices(*target), Indices(*alone));
        // ASSERT, because the loop below indexes both arrays by the size of one of them.
        ASSERT_EQ(target->GetSharedMeshData().m_Skin.size(), alone->GetSharedMeshData().m_Skin.size());
        for (size_t v = 0; v < alone->GetSharedMeshData().m_Skin.size(); ++v)
            EXPECT_EQ(0, std::memcmp(&target->GetSharedMeshData().m_Skin[v], &alone->GetSharedMeshData().m_Skin[v],
                                     sizeof(BoneInfluence)));
    }

    // Streams the stored layout lacks are a new record's, not the last
    // mesh's: no normals come back from the big mesh read before.
    {
        ScopedMesh warm;
        // Fills the kept record with the big fan's normals, so that there is something to leak
        // into the read below.
        ASSERT_TRUE(Read<BinaryStreamReader>(Write(*big), *warm));
        MeshWithoutNormals old;
        const Vector3f corners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        // Three corners of three floats each, packed at 16 bits per float.
        old.m_CompressedMesh.m_Vertices.PackFloats(&corners[0].x, 3, sizeof(Vector3f), 3, 16, false);
        const uint32_t triangle[3] = {0, 1, 2};
        old.m_CompressedMesh.m_Triangles.PackInts(triangle, 3);
        // The same two streams in a new record, whose other streams are empty by construction.
        // Decoding it gives the expected mesh.
        CompressedMesh streams;
        streams.m_Vertices = old.m_CompressedMesh.m_Vertices;
        streams.m_Triangles = old.m_CompressedMesh.m_Triangles;
        ScopedMesh alone, target;
        ASSERT_TRUE(streams.Decompress(*alone));
        ASSERT_TRUE(ReadGuided(StoreWithTree(old, "Mesh"), *target, "Mesh"));
        EXPECT_FALSE(target->GetVertexData().HasChannel(kShaderChannelNormal));
        EXPECT_EQ(target->GetVertexCount(), 3u);
        EXPECT_EQ(VertexBytes(*target), VertexBytes(*alone));
        EXPECT_EQ(Indices(*target), Indices(*alone));
    }

    // The kept record comes back empty, its storage still there.
    CompressedMeshReadRecord record;
    // Checked first because the capacity test at the end makes sense only for the record that the
    // reads above have used.
    ASSERT_TRUE(record.IsKeptRecord());
    const CompressedMesh& kept = record.Get();
    for (const PackedFloatVector* stream : {&kept.m_Vertices, &kept.m_UV, &kept.m_Normals, &kept.m_FloatColors})
    {
        EXPECT_EQ(stream->m_NumItems, 0u);
        EXPECT_EQ(stream->m_BitSize, 0u);
        EXPECT_EQ(stream->m_Range, 0.0f);
        EXPECT_EQ(stream->m_Start, 0.0f);
        EXPECT_TRUE(stream->m_Data.empty());
    }
    for (const PackedIntVector* stream : {&kept.m_NormalSigns, &kept.m_Weights, &kept.m_BoneIndices, &kept.m_Triangles})
    {
        EXPECT_EQ(stream->m_NumItems, 0u);
        EXPECT_EQ(stream->m_BitSize, 0u);
        EXPECT_TRUE(stream->m_Data.empty());
    }
    EXPECT_EQ(kept.m_UVInfo, 0u);
    // The big fan's positions needed 700 * 3 floats * 16 bits / 8 = 4200 bytes. Capacity of at
    // least that much shows that the storage was emptied but not freed.
    EXPECT_GE(kept.m_Vertices.m_Data.capacity(), size_t(700 * 3 * 16 / 8));
}

// Stored streams that do not hold together are refused on the kept record
// too, after a larger valid mesh left its bytes in the record's storage.
TEST_F(MeshTransferTest, CorruptStreamsReadIntoTheKeptRecordAreRefused)
{
    ScopedMesh big, small;
    MakePackedFan(*big, 700, false);
    MakePackedFan(*small, 5, false);
    const dynamic_array<uint8_t> bigBytes = Write(*big);
    const std::vector<uint8_t> smallBytes = ToVector(Write(*small));

    // Where the positions' stream starts: its count, range, start and byte
    // count, then the bytes and, after alignment, the bit size.
    CompressedMesh probe;
    // Packs the same mesh with the same bits as the write does, which yields the header values to
    // look for in the file.
    probe.Compress(*small, GetMeshCompressionBits(2));
    const PackedFloatVector& stored = probe.m_Vertices;
    uint8_t header[16];
    const uint32_t dataSize = uint32_t(stored.m_Data.size());
    std::memcpy(header, &stored.m_NumItems, 4);
    std::memcpy(header + 4, &stored.m_Range, 4);
    std::memcpy(header + 8, &stored.m_Start, 4);
    std::memcpy(header + 12, &dataSize, 4);
    // The stream's offset depends on the fields before it, so it is found by its 16 header bytes
    // instead of being hard-coded.
    const auto found = std::search(smallBytes.begin(), smallBytes.end(), header, header + 16);
    ASSERT_NE(found, smallBytes.end());
    const size_t streamAt = size_t(found - smallBytes.begin());
    const size_t dataAt = streamAt + 16;
    const auto aligned = [](size_t n) { return (n + 3) & ~size_t(3); };
    // Both checks confirm the assumed layout before bytes are spoiled by offset. For five vertices
    // the data is 15 * 2 = 30 bytes, padded to 32, and the bit size follows that.
    ASSERT_EQ(stored.m_BitSize, 16u);
    ASSERT_EQ(smallBytes[dataAt + aligned(dataSize)], 16u);

    struct Case
    {
        const char* name;
        void (*spoil)(std::vector<uint8_t>& bytes, size_t streamAt, uint32_t dataSize);
    };
    const Case cases[] = {
        {"a count the bytes cannot hold",
         [](std::vector<uint8_t>& bytes, size_t at, uint32_t)
         {
             // 2100 items of 16 bits need 4200 bytes, just what the big fan left in the storage. A
             // check against capacity instead of the stream's own size would let this through and
             // decode the old mesh.
             const uint32_t count = 3 * 700;
             std::memcpy(bytes.data() + at, &count, 4);
         }},
        {"a bit size past 32",
         [](std::vector<uint8_t>& bytes, size_t at, uint32_t size)
         { bytes[at + 16 + ((size + 3) & ~3u)] = 40; }},
        {"bytes that end before the items do",
         [](std::vector<uint8_t>& bytes, size_t at, uint32_t size)
         {
             // Two bytes fewer, the stream after them still aligned.
             const uint32_t shorter = size - 2;
             // 30 bytes become 28, room for 14 of the 15 items. 28 is already aligned, so the
             // erase removes four bytes: the last item and the two bytes of padding.
             std::memcpy(bytes.data() + at + 12, &shorter, 4);
             const size_t from = at + 16 + ((shorter + 3) & ~3u);
             const size_t to = at + 16 + ((size + 3) & ~3u);
             bytes.erase(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(to));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedMesh warm;
        // Repeated for each case, so that the record's storage holds the big fan's bytes right
        // before the spoilt read.
        ASSERT_TRUE(Read<BinaryStreamReader>(bigBytes, *warm));
        std::vector<uint8_t> spoilt = smallBytes;
        c.spoil(spoilt, streamAt, dataSize);
        dynamic_array<uint8_t> bytes(kMemSerialization);
        bytes.assign(spoilt.begin(), spoilt.end());
        ScopedMesh target;
        // Created after the good read, so the log holds only what the spoilt read reports.
        LogCapture log;
        // Reading and decoding fail separately: the reader still consumes the whole input without
        // error, and the refusal appears only as the log message and an empty mesh.
        EXPECT_TRUE(Read<BinaryStreamReader>(bytes, *target)) << "the fields themselves read";
        EXPECT_EQ(LogMessages(log), std::vector<std::string>{"Corrupt compressed mesh"});
        EXPECT_EQ(target->GetVertexCount(), 0u);
        EXPECT_EQ(target->GetSharedMeshData().GetIndexCount(), 0u);
    }

    // And the next good read decodes as its streams alone do.
    ScopedMesh alone, target;
    // A refused read must not leave the kept record in a state that affects the read after it.
    DecodeAlone(*small, *alone);
    ASSERT_TRUE(Read<BinaryStreamReader>(Write(*small), *target));
    EXPECT_EQ(VertexBytes(*target), VertexBytes(*alone));
}

TEST_F(MeshTransferTest, SwappedIndexBytesReadAsSixteenBitValues)
{
    ScopedMesh source;
    // Two 16-bit indices with the high byte first: 00 01 is 1 and 00 02 is 2. Read without
    // swapping they would be 256 and 512.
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
        // The size is passed on explicitly, so the recorded string has exactly the bytes handed
        // over, and a wrong length shows up in the comparison.
        m_Calls.push_back(std::string(convex ? "convex:" : "triangles:") +
                          std::string(static_cast<const char*>(bytes), size));
        // The addresses of two members serve as handles: they are not null, differ from each other
        // and are never dereferenced here.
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
    // Each field is a 4-byte count, the bytes, then zeros up to a multiple of four: 3, abc and one
    // zero, then 2, xy and two zeros. The two empty vectors cut off above were just their counts,
    // 4 bytes each.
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
    // The previous object is kept and put back below, since this setting is global and would
    // otherwise point to a dead local in later tests.
    MeshCollisionCooking* previous = SetMeshCollisionCooking(&cooking);
    {
        // The inner scope destroys the mesh while the fake is still installed, so the releases
        // counted below reach it.
        ScopedMesh read;
        ASSERT_TRUE(Read<BinaryStreamReader>(baked, *read));
        EXPECT_EQ(cooking.m_Calls, (std::vector<std::string>{"convex:abc", "triangles:xy"}));
        EXPECT_TRUE(read->GetCollisionData().HasConvexMesh());
        EXPECT_TRUE(read->GetCollisionData().HasTriangleMesh());
        // Equal to the bytes without baked data: the mesh keeps the handles made from the baked
        // bytes, and writes both fields empty.
        EXPECT_EQ(ToVector(Write(*read)), ToVector(bytes));
    }
    // One release for the convex handle and one for the triangle handle.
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
    // Stands where the current form has a topology; a value of 1 has to load as a triangle strip.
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
        // Index data can end off a 4-byte boundary, as the 6 bytes used below do, and the vertex
        // arrays after it start aligned.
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
    // Two normals for three vertices, so that the load has to cope with an array shorter than the
    // vertex count.
    old.m_Normals.push_back(Vector3f(0, 1, 0));
    old.m_Normals.push_back(Vector3f(1, 0, 0));
    const StoredData stored = StoreWithTree(old, "Mesh");

    ScopedMesh mesh;
    ASSERT_TRUE(ReadGuided(stored, *mesh, "Mesh"));
    const VertexData& data = mesh->GetVertexData();
    // Exactly the channels whose arrays held data. An extra bit here would mean that the
    // conversion added a channel the old file never had.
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
    // Two floats per vertex, so element 4 is the u of vertex 2: 0.25 * 2 = 0.5.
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
    // Forty indices from byte 12 would end at 12 + 40 * 2 = 92, while the buffer has 18 bytes.
    shared.m_SubMeshes[1].indexCount = 40; // past the index buffer
    shared.GetIndices()[2] = 9;            // past the five vertices, in sub-mesh 0
    const dynamic_array<uint8_t> bytes = Write(*source);

    ScopedMesh read;
    // Bad ranges do not make the read itself fail. They are found by AwakeAfterLoad, which marks
    // the sub-mesh invalid and logs it.
    ASSERT_TRUE(Read<BinaryStreamReader>(bytes, *read));
    LogCapture log;
    read->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_TRUE(read->GetSubMesh(0).invalid);
    EXPECT_TRUE(read->GetSubMesh(1).invalid);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    // One message for each bad sub-mesh, in sub-mesh order. ASSERT guards the two element accesses
    // that follow.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].m_Message.find("Mesh 'Rich': sub-mesh 0"), std::string::npos) << entries[0].m_Message;
    EXPECT_NE(entries[1].m_Message.find("sub-mesh 1"), std::string::npos) << entries[1].m_Message;
}
} // namespace
} // namespace Nuvra
