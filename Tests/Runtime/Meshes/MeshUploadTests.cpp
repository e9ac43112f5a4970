// Upload into device buffers, vertex formats and draw buffers, and the draw
// helpers, on the recording device: what reaches the buffers, which layouts
// the device is asked for, and which draws are issued.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Tests/Runtime/Meshes/MeshTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <map>
#include <memory>
#include <vector>

namespace Nuvra
{
namespace
{
// These tests send meshes through upload and draw code and then inspect what a recording device
// stored: buffer bytes, requested layouts, call texts and draw counters. The fixture installs that
// device as both current devices, and each test builds a mesh through the setters or by writing
// its shared data directly. Upload is then triggered by UploadMeshData, by AwakeAfterLoad, or on
// the way through GetVertexBufferData and the draw helpers. The global graphics caps steer several
// paths, so a test sets them before the call that reads them, and the fixture puts them back.
// Writes that go round the setters have to be followed by SetChannelsDirty where the upload must
// notice them.
constexpr uint32_t kPosition = VertexChannelMask(kShaderChannelVertex);
constexpr uint32_t kNormal = VertexChannelMask(kShaderChannelNormal);
constexpr uint32_t kUV0 = VertexChannelMask(kShaderChannelTexCoord0);
constexpr uint32_t kUV1 = VertexChannelMask(kShaderChannelTexCoord1);
constexpr uint32_t kTangent = VertexChannelMask(kShaderChannelTangent);

// The recording device with one declaration object per distinct layout, and
// the layouts it was asked for.
class LayoutRecordingDevice final : public RecordingGfxDevice
{
public:
    // Logs each request, repeats included, before looking the layout up, so the length of
    // m_Layouts counts how often the device was really asked. Equal layouts give the same pointer,
    // which lets tests compare declarations by address.
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override
    {
        m_Layouts.push_back(layout);
        // The lookup inserts an empty slot for a new layout, and the null check below fills it.
        // The objects sit behind unique_ptr, so pointers already handed out stay valid as the map
        // grows, until the device is deleted.
        std::unique_ptr<VertexDeclaration>& slot = m_Declarations[layout];
        if (slot == nullptr)
            slot = std::make_unique<VertexDeclaration>();
        return slot.get();
    }
    std::vector<VertexChannelsLayout> m_Layouts;

private:
    std::map<VertexChannelsLayout, std::unique_ptr<VertexDeclaration>, VertexChannelsLayoutLess> m_Declarations;
};

// The buffer must come from the recording device, since the cast is unchecked, and must hold
// 16-bit indices, so its byte size is even: 20 bytes give 10 indices.
std::vector<uint16_t> IndicesOf(const IndexBuffer* buffer)
{
    const std::vector<uint8_t>& bytes = static_cast<const RecordingIndexBuffer*>(buffer)->m_Bytes;
    std::vector<uint16_t> indices(bytes.size() / 2);
    std::memcpy(indices.data(), bytes.data(), bytes.size());
    return indices;
}

// Two channels that compare equal here read the same bytes in the same way, which is how a test
// recognises one channel standing in for another.
bool SameChannel(const ChannelInfo& a, const ChannelInfo& b)
{
    return a.m_Stream == b.m_Stream && a.m_Offset == b.m_Offset && a.m_Format == b.m_Format &&
           a.m_Dimension == b.m_Dimension;
}

class MeshUploadTest : public ::testing::Test
{
protected:
    // The caps are copied before the test body can change them through the reference that
    // GetGraphicsCaps returns.
    MeshUploadTest() : m_SavedCaps(GetGraphicsCaps())
    {
        m_Device = NUVRA_NEW(LayoutRecordingDevice, kMemGfxDevice)();
        // Both globals point at one object, so work sent through either ends up in the same
        // recording and the same counters.
        SetGfxDevice(m_Device);
        SetRealGfxDevice(m_Device);
    }
    ~MeshUploadTest() override
    {
        // The globals are cleared before the device is deleted so that neither points at freed
        // memory. Meshes local to a test body are gone by now, so they were released while the
        // device was still installed.
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        NUVRA_DELETE(m_Device, kMemGfxDevice);
        GetGraphicsCaps() = m_SavedCaps;
    }

    // Vertex i is placed at (i, i % 2, 0), so vertex 2 has x = 2, a value that later checks rely
    // on. Positions are three floats, 12 bytes per vertex.
    void MakeVertices(Mesh& mesh, uint32_t count)
    {
        std::vector<Vector3f> positions(count);
        for (uint32_t i = 0; i < count; ++i)
            positions[i] = Vector3f(float(i), float(i % 2), 0.0f);
        mesh.SetVertices(positions.data(), count);
    }

    GraphicsCaps m_SavedCaps;
    LayoutRecordingDevice* m_Device;
    ConsoleCapture m_Console;
};

// The upload keeps the original indices at the front of the buffer and adds a triangle list behind
// them, so one buffer serves both the native topology and triangle draws.
TEST_F(MeshUploadTest, StripAndQuadSubMeshesAppendTheirTriangleLists)
{
    struct Case
    {
        const char* name;
        int32_t topology;
        std::vector<uint16_t> indices;
        std::vector<uint16_t> appended;
    } cases[] = {
        {"strip", kMeshTopologyTriangleStrip, {0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {"strip with a repeated index", kMeshTopologyTriangleStrip, {0, 0, 1, 2}, {1, 0, 2}},
        {"quads", kMeshTopologyQuads, {0, 1, 2, 3}, {0, 1, 2, 0, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScopedMesh mesh;
        MakeVertices(*mesh, 4);
        ASSERT_TRUE(mesh->SetIndices(c.indices.data(), 4, 0, c.topology, Mesh::kIndices16Bit));
        mesh->UploadMeshData(false);
        std::vector<uint16_t> expected = c.indices;
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(IndicesOf(mesh->GetRenderingData().m_IndexBuffer), expected);
        // The list begins right after the four original indices of two bytes each, at byte 8.
        EXPECT_EQ(mesh->GetSubMesh(0).triangleListFirstByte, 8u);
        EXPECT_EQ(mesh->GetSubMesh(0).triangleListIndexCount, c.appended.size());
        // An upload clears both dirty bits; if one stayed set, the mesh would still count as
        // changed.
        EXPECT_EQ(mesh->GetStateBits() & (Mesh::kVerticesDirty | Mesh::kIndicesDirty), 0);
    }
}

TEST_F(MeshUploadTest, StreamsGoToTheirOwnBuffersWithTheMeshHints)
{
    ScopedMesh mesh;
    mesh->SetName("Streams");
    MakeVertices(*mesh, 3);
    const ColorRGBA32 colors[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    mesh->SetColors32(colors, 3);
    mesh->MarkDynamic();
    // Recording starts only after the mesh is filled, just before the upload whose calls are
    // examined.
    m_Device->SetRecording(true);
    mesh->UploadMeshData(false);
    const SharedMeshRenderingData& rendering = mesh->GetRenderingData();
    ASSERT_NE(rendering.m_Streams[0].buffer, nullptr);
    // Position (12 bytes) and colour (4 bytes) share stream 0, hence a stride of 16. No other
    // stream is in use, so stream 1 has no buffer.
    EXPECT_EQ(rendering.m_Streams[0].stride, 16u);
    EXPECT_EQ(rendering.m_Streams[1].buffer, nullptr);
    // No indices yet: no index buffer.
    EXPECT_EQ(rendering.m_IndexBuffer, nullptr);
    const std::vector<std::string>& calls = m_Device->GetRecordedCalls();
    // The 48 at the end is the whole stream: 3 vertices of 16 bytes.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "UpdateBuffer 1 0 48"), calls.end());
    const std::vector<uint8_t>& bytes = static_cast<RecordingVertexBuffer*>(rendering.m_Streams[0].buffer)->m_Bytes;
    // Byte 28 skips the first vertex (16) and the second one's position (12), landing on the first
    // component of the second colour.
    EXPECT_EQ(bytes[16 + 12], 5);
    ASSERT_NE(rendering.m_VertexFormat, nullptr);
    EXPECT_EQ(rendering.m_VertexFormat->GetAvailableChannels(), kPosition | VertexChannelMask(kShaderChannelColor));
}

TEST_F(MeshUploadTest, NoLongerReadableMeshFreesItsCPUData)
{
    ScopedMesh mesh;
    MakeVertices(*mesh, 4);
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(mesh->SetIndices(indices, 6, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit));
    // Passing true gives up the CPU copy after the upload. The vertex count and channel mask have
    // to survive, because layouts are still built from them when the mesh is drawn.
    mesh->UploadMeshData(true);
    EXPECT_FALSE(mesh->IsReadable());
    EXPECT_EQ(mesh->GetVertexData().GetDataPtr(), nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
    EXPECT_EQ(mesh->GetVertexData().GetChannelMask(), kPosition);
    EXPECT_TRUE(mesh->GetSharedMeshData().m_IndexBuffer.empty());
    // It still draws from its device buffers.
    MeshBuffers buffers;
    EXPECT_TRUE(mesh->GetVertexBufferData(buffers, kPosition));
    EXPECT_EQ(buffers.streamCount, 1u);
    EXPECT_NE(buffers.indexBuffer, nullptr);

    // Bone weights keep the data.
    ScopedMesh skinned;
    MakeVertices(*skinned, 2);
    // The weights are written straight into the shared data, one per vertex. Their presence alone
    // keeps the vertex data, although the upload below asks for it to be dropped.
    skinned->GetWritableSharedMeshData().m_Skin.resize(2);
    skinned->UploadMeshData(true);
    EXPECT_NE(skinned->GetVertexData().GetDataPtr(), nullptr);
}

TEST_F(MeshUploadTest, AwakeAfterLoadUploadsAndTakesAMeshIndex)
{
    ScopedMesh first, second;
    MakeVertices(*first, 3);
    MakeVertices(*second, 3);
    // Index 0 means that no mesh index has been taken yet; AwakeAfterLoad hands out distinct
    // non-zero ones.
    EXPECT_EQ(first->GetMeshIndex(), 0u);
    // This has to come before AwakeAfterLoad, which uploads and then frees the CPU data of a mesh
    // that is not readable. The second mesh stays readable and keeps its data.
    first->SetIsReadable(false);
    first->AwakeAfterLoad(kAwakeLoadedFromFile);
    second->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_NE(first->GetMeshIndex(), 0u);
    EXPECT_NE(second->GetMeshIndex(), 0u);
    EXPECT_NE(first->GetMeshIndex(), second->GetMeshIndex());
    EXPECT_NE(first->GetRenderingData().m_Streams[0].buffer, nullptr);
    EXPECT_EQ(first->GetVertexData().GetDataPtr(), nullptr);
    EXPECT_NE(second->GetVertexData().GetDataPtr(), nullptr);
    Mesh::VertexDataInfo info;
    second->GetVertexDataInfo(info);
    EXPECT_EQ(info.vertexCount, 3u);
    EXPECT_EQ(info.vertexSize, 12u);
    EXPECT_EQ(info.data, second->GetVertexData().GetDataPtr());
}

TEST_F(MeshUploadTest, HalfNormalsBecomeThreeFloatsOnADeviceWithoutHalfVertices)
{
    ScopedMesh mesh;
    MakeVertices(*mesh, 2);
    ChannelFormatTable formats = mesh->GetVertexData().GetChannelFormats();
    // The normal is stored as four halves, 8 bytes, although only three components matter. The
    // resize below adds the channel in this format.
    formats.channels[kShaderChannelNormal] = {kChannelFormatFloat16, 4};
    mesh->ResizeVertices(2, kNormal, 0, formats);
    // Half 0.5 in the second normal's z.
    uint16_t* half = reinterpret_cast<uint16_t*>(mesh->GetWritableSharedMeshData()
                                                     .m_VertexData.MakeStrideIterator<uint16_t>(kShaderChannelNormal, 1)
                                                     .GetPointer());
    ASSERT_NE(half, nullptr);
    // 0x3800 has exponent bits 14 and no mantissa; with the half bias of 15 that is 2 to the power
    // -1, or 0.5. Element 2 is z.
    half[2] = 0x3800;

    GetGraphicsCaps().hasHalfFloatVertex = true;
    mesh->UploadMeshData(false);
    EXPECT_EQ(mesh->GetVertexData().GetChannel(kShaderChannelNormal).m_Format, kChannelFormatFloat16);

    // No edit comes between the two uploads, so the conversion has to depend on the capability and
    // not on changed vertices. It rewrites the mesh's own vertex data, not just the bytes sent to
    // the device, and drops the fourth component.
    GetGraphicsCaps().hasHalfFloatVertex = false;
    mesh->UploadMeshData(false);
    const ChannelInfo& normal = mesh->GetVertexData().GetChannel(kShaderChannelNormal);
    EXPECT_EQ(normal.m_Format, kChannelFormatFloat32);
    EXPECT_EQ(normal.m_Dimension, 3);
    // An exact comparison is fine here because 0.5 has an exact form as both a half and a float.
    EXPECT_EQ(mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal)[1].z, 0.5f);
}

TEST_F(MeshUploadTest, SubMeshesOutsideTheDataAreLoggedAndNotDrawn)
{
    // Guards the device against ranges and indices past its buffers when
    // the shared data is filled without the setters' checks.
    ScopedMesh mesh;
    mesh->SetName("Damaged");
    MakeVertices(*mesh, 3);
    const uint16_t indices[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndices(indices, 3, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit));
    mesh->SetSubMeshCount(2);
    SharedMeshData& data = mesh->GetWritableSharedMeshData();
    // Sub-mesh 1 claims 30 indices, 60 bytes, while the mesh holds three indices, 6 bytes. Its
    // vertex range is valid, so the index range is what gets it refused.
    data.m_SubMeshes[1].firstByte = 0;
    data.m_SubMeshes[1].indexCount = 30;
    data.m_SubMeshes[1].vertexCount = 3;
    // Sub-mesh 0 keeps a valid range, but its last index now names vertex 7 of a mesh with three
    // vertices.
    data.GetIndices()[2] = 7;
    // Direct writes mark nothing as changed, so the indices are flagged by hand; the channel mask
    // is 0 because no vertex channel was touched.
    mesh->SetChannelsDirty(0, true);

    LogCapture log;
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 0);
    m_Device->SetRecording(true);
    DrawMesh(channels, *mesh, 0);
    DrawMesh(channels, *mesh, 1);
    // Each draw logs exactly one message, in draw order, naming the sub-mesh it refused.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_NE(log.Entries()[0].m_Message.find("Mesh 'Damaged': sub-mesh 0"), std::string::npos);
    EXPECT_NE(log.Entries()[1].m_Message.find("sub-mesh 1"), std::string::npos);
    for (const std::string& call : m_Device->GetRecordedCalls())
        EXPECT_EQ(call.find("DrawBuffers"), std::string::npos) << call;
}

TEST_F(MeshUploadTest, MissingTexCoordReadsTheLowerOneAndDefaultStreamsFillAlwaysBoundChannels)
{
    GetGraphicsCaps().defaultChannelMask = kNormal | VertexChannelMask(kShaderChannelColor) | kTangent;
    ScopedMesh mesh;
    MakeVertices(*mesh, 3);
    const float uv[6] = {0, 0, 1, 0, 0, 1};
    mesh->SetUV(0, uv, 2, 3);

    MeshBuffers buffers;
    // The list is cleared before each query so that a size of 1 counts that query alone.
    m_Device->m_Layouts.clear();
    ASSERT_TRUE(mesh->GetVertexBufferData(buffers, kPosition | kUV0 | kUV1));
    ASSERT_EQ(m_Device->m_Layouts.size(), 1u);
    const VertexChannelsLayout& uvLayout = m_Device->m_Layouts[0];
    // The mesh has no second texture coordinate, so that channel is pointed at the first one: same
    // stream, offset and format. This adds no stream, and the default stream stays out because
    // none of its channels was requested.
    EXPECT_TRUE(SameChannel(uvLayout.m_Channels[kShaderChannelTexCoord1], uvLayout.m_Channels[kShaderChannelTexCoord0]));
    EXPECT_EQ(uvLayout.m_Channels[kShaderChannelTexCoord0].m_Dimension, 2);
    EXPECT_EQ(buffers.streamCount, 1u);

    m_Device->m_Layouts.clear();
    ASSERT_TRUE(mesh->GetVertexBufferData(buffers, kPosition | kNormal | kTangent));
    ASSERT_EQ(m_Device->m_Layouts.size(), 1u);
    const VertexChannelsLayout& layout = m_Device->m_Layouts[0];
    // The default stream follows the mesh's single stream, so it is number 1. Only the requested
    // channels take room in it: normal at 0, tangent at 4, and nothing for colour although the
    // caps list it. That makes the stride 8.
    EXPECT_TRUE(SameChannel(layout.m_Channels[kShaderChannelNormal], ChannelInfo{1, 0, kChannelFormatUNorm8, 4}));
    EXPECT_TRUE(SameChannel(layout.m_Channels[kShaderChannelTangent], ChannelInfo{1, 4, kChannelFormatUNorm8, 4}));
    ASSERT_EQ(buffers.streamCount, 2u);
    uint32_t stride = 0;
    // Asking the device again returns the same buffer, so the default stream is shared and not
    // made anew per draw.
    EXPECT_EQ(buffers.streams[1].buffer, m_Device->GetDefaultVertexBuffer(1, 3, stride));
    EXPECT_EQ(buffers.streams[1].stride, 8u);
}

TEST_F(MeshUploadTest, DeclarationsAreMadeOncePerMaskAndSecondLayout)
{
    // With no default channels, the layouts below hold only what the two formats supply.
    GetGraphicsCaps().defaultChannelMask = 0;
    MeshVertexFormatManager manager;
    ChannelInfo channels[kShaderChannelCount] = {};
    channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat32, 3};
    MeshVertexFormat* format = manager.GetMeshVertexFormat(channels);
    EXPECT_EQ(manager.GetMeshVertexFormat(channels), format);
    EXPECT_EQ(format->GetFormatID(), 1u);
    // A format can also be looked up by channel mask alone. It takes ID 2, which shows in the next
    // new format getting 3: the repeated lookup above used up no ID.
    MeshVertexFormat* secondA = manager.GetMeshVertexFormat(kUV0);
    ChannelInfo wideUV[kShaderChannelCount] = {};
    wideUV[kShaderChannelTexCoord0] = ChannelInfo{0, 0, kChannelFormatFloat32, 4};
    MeshVertexFormat* secondB = manager.GetMeshVertexFormat(wideUV);
    EXPECT_EQ(secondB->GetFormatID(), 3u);

    VertexDeclaration* first = format->GetVertexDeclaration(kPosition | kUV0, secondA);
    EXPECT_EQ(format->GetVertexDeclaration(kPosition | kUV0, secondA), first);
    // Same mask, but the second format has a four-component texture coordinate. The second format
    // must therefore be part of the cache key, or this draw would read with the wrong layout. The
    // repeated request above made nothing, so the count stops at 2.
    VertexDeclaration* other = format->GetVertexDeclaration(kPosition | kUV0, secondB);
    EXPECT_NE(other, first);
    EXPECT_EQ(format->GetDeclarationCount(), 2u);
    // The second layout's channels follow this format's streams.
    EXPECT_EQ(m_Device->m_Layouts.back().m_Channels[kShaderChannelTexCoord0].m_Stream, 1);
}

TEST_F(MeshUploadTest, OverrideBufferAndTheFourStreamBound)
{
    ScopedMesh mesh;
    MakeVertices(*mesh, 2);
    mesh->UploadMeshData(false);
    // A mesh with vertices but no stream buffers: the override gives one.
    MeshRenderNodeData node;
    FillMeshRenderNodeData(node, *mesh, nullptr, 7, nullptr);
    // The node shares the rendering data taken from the mesh. Dropping its only stream buffer
    // leaves vertices with nothing to read from, which only the override can supply.
    node.renderingData->ReleaseStream(0);
    VertexBuffer* skinned = m_Device->CreateVertexBuffer();
    node.overrideVertexBuffer = skinned;
    MeshBuffers buffers;
    EXPECT_TRUE(GetMeshDrawBuffers(node, kPosition, buffers, false));
    EXPECT_EQ(buffers.streamCount, 1u);
    EXPECT_EQ(buffers.streams[0].buffer, skinned);
    // The node does not own the override buffer. The node is released first, and the test then
    // deletes the buffer it created.
    ReleaseMeshRenderNodeData(node);
    m_Device->DeleteBuffer(skinned);

    // Three streams of the mesh, one more from another mesh and a default
    // stream would make five.
    GetGraphicsCaps().defaultChannelMask = kNormal;
    ScopedMesh wide, extra;
    MakeVertices(*wide, 2);
    // Position, first and second texture coordinate each get a stream of their own.
    const StreamLayout threeStreams = {{kPosition, kUV0, kUV1, 0}};
    wide->GetWritableSharedMeshData().m_VertexData.Resize(2, kUV0 | kUV1, 0, threeStreams, kDefaultChannelFormats);
    // The resize went straight to the vertex data, so the new channels are marked dirty by hand;
    // the indices did not change.
    wide->SetChannelsDirty(kUV0 | kUV1, false);
    MakeVertices(*extra, 2);
    LogCapture log;
    EXPECT_TRUE(wide->GetVertexBufferData(buffers, kPosition | kUV0, extra.Get()));
    // All three streams of the mesh are bound, even the second texture coordinate that was not
    // requested, plus one from the extra mesh. Normals were not requested, so no default stream is
    // added and the limit of four is just met.
    EXPECT_EQ(buffers.streamCount, 4u);
    EXPECT_TRUE(log.Entries().empty());
    // Neither mesh has normals, so the default stream would be the fifth. The call then fails with
    // the stream count reset to 0, leaving no partial set of buffers to draw with.
    EXPECT_FALSE(wide->GetVertexBufferData(buffers, kPosition | kNormal, extra.Get()));
    EXPECT_EQ(buffers.streamCount, 0u);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "A mesh draw needs more than 4 vertex streams; it is not drawn");
}

TEST_F(MeshUploadTest, CopyTransformedMovesPositionsAndTurnsNormals)
{
    ScopedMesh source, target;
    const Vector3f positions[2] = {{1, 0, 0}, {0, 1, 0}};
    source->SetVertices(positions, 2);
    const Vector3f normals[2] = {{1, 0, 0}, {0, 1, 0}};
    source->SetNormals(normals, 2);
    const uint16_t indices[2] = {0, 1};
    ASSERT_TRUE(source->SetIndices(indices, 2, 0, kMeshTopologyLines, Mesh::kIndices16Bit));
    // Scale x by 2 and move by (0, 0, 5): the x normal stays unit length.
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // Element 0 scales x and elements 12 to 14 hold the translation, so (1, 0, 0) moves to (2, 0,
    // 5).
    matrix.m_Data[0] = 2.0f;
    matrix.m_Data[14] = 5.0f;
    target->CopyTransformed(*source, matrix);
    dynamic_array<Vector3f> moved, turned;
    target->GetVertices(moved);
    target->GetNormals(turned);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].x, 2.0f);
    EXPECT_EQ(moved[0].z, 5.0f);
    // The normal ignores the translation and is brought back to unit length after the scale;
    // otherwise x would not be 1.
    EXPECT_EQ(turned[0].x, 1.0f);
    EXPECT_EQ(turned[1].y, 1.0f);
    EXPECT_EQ(target->GetSubMesh(0).topology, kMeshTopologyLines);
    EXPECT_EQ(target->GetSharedMeshData().GetIndexCount(), 2u);
}

TEST_F(MeshUploadTest, DrawHelpersClampSubMeshesRestoreMatricesAndDrawQuadsAsTriangles)
{
    ScopedMesh mesh;
    MakeVertices(*mesh, 4);
    mesh->SetSubMeshCount(3);
    const uint16_t triangle[3] = {0, 1, 2};
    const uint16_t quad[4] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh->SetIndices(triangle, 3, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit));
    // The sub-mesh count was raised to 3 beforehand so that indices can be set for sub-meshes 1
    // and 2.
    ASSERT_TRUE(mesh->SetIndices(triangle, 3, 1, kMeshTopologyTriangles, Mesh::kIndices16Bit));
    ASSERT_TRUE(mesh->SetIndices(quad, 4, 2, kMeshTopologyQuads, Mesh::kIndices16Bit));
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 0);

    // Past the last sub-mesh draws the last: the quad as two triangles.
    m_Device->ResetFrameStats();
    DrawMesh(channels, *mesh, 9);
    EXPECT_EQ(m_Device->GetFrameStats().GetDrawCounters().m_DrawCalls, 1);
    EXPECT_EQ(m_Device->GetFrameStats().GetDrawCounters().m_Triangles, 2);

    // View, world and object matrices each carry a value in a different element, so a matrix left
    // behind by the draw shows up as a wrong number.
    Matrix4x4f view, world, object;
    view.SetIdentity();
    view.m_Data[12] = 3.0f;
    world.SetIdentity();
    world.m_Data[13] = -4.0f;
    object.SetIdentity();
    object.m_Data[14] = 9.0f;
    m_Device->SetViewMatrix(view);
    m_Device->SetWorldMatrix(world);
    m_Device->ResetFrameStats();
    // Sub-mesh -1 draws all three sub-meshes, one draw call each.
    DrawMeshNow(channels, *mesh, object, -1);
    EXPECT_EQ(m_Device->GetFrameStats().GetDrawCounters().m_DrawCalls, 3);
    EXPECT_EQ(m_Device->GetViewMatrix().m_Data[12], 3.0f);
    EXPECT_EQ(m_Device->GetWorldMatrix().m_Data[13], -4.0f);
    // Element 14 would be 9 if the object matrix were still set after the draw.
    EXPECT_EQ(m_Device->GetWorldMatrix().m_Data[14], 0.0f);
}

TEST_F(MeshUploadTest, ProceduralDrawsNeedInstancingForMoreThanOneInstance)
{
    GetGraphicsCaps().hasInstancing = false;
    m_Device->ResetFrameStats();
    LogCapture log;
    // A single instance is an ordinary draw and goes through without instancing support.
    DrawProcedural(kPrimitiveTriangles, 6, 1);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(m_Device->GetFrameStats().GetDrawCounters().m_DrawCalls, 1);
    EXPECT_EQ(m_Device->GetFrameStats().GetDrawCounters().m_Vertices, 6);
    DrawProcedural(kPrimitiveTriangles, 6, 2);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Can't do instanced Graphics.DrawProcedural");
    // The refused draw never reached the device, so the counter stays at 1.
    EXPECT_EQ(m_Device->GetFrameStats().GetDrawCounters().m_DrawCalls, 1);

    GetGraphicsCaps().hasInstancing = true;
    DrawProcedural(kPrimitiveTriangles, 6, 2);
    // The counters were not reset: 6 vertices from the first draw plus 2 instances of 6 make 18.
    EXPECT_EQ(m_Device->GetFrameStats().GetDrawCounters().m_Vertices, 18);

    // Indirect draws need compute support as well, and a buffer.
    log.Clear();
    GetGraphicsCaps().hasComputeShaders = false;
    DrawProceduralIndirect(kPrimitiveTriangles, 5, 0);
    GetGraphicsCaps().hasComputeShaders = true;
    // Compute support is now on, so the check moves on to the buffer, where 0 counts as none.
    // Instancing is still on from above, so the first error comes from the missing compute support
    // alone.
    DrawProceduralIndirect(kPrimitiveTriangles, 0, 0);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Can't do indirect Graphics.DrawProcedural");
    EXPECT_EQ(log.Entries()[1].m_Message, "Graphics.DrawProcedural with invalid buffer");
    EXPECT_EQ(m_Device->GetFrameStats().GetDrawCounters().m_DrawCalls, 2);
    DrawProceduralIndirect(kPrimitiveTriangles, 5, 0);
    EXPECT_EQ(m_Device->GetFrameStats().GetDrawCounters().m_DrawCalls, 3);
}

TEST_F(MeshUploadTest, RenderNodeDataKeepsTheMeshDataAliveAndDraws)
{
    ScopedMesh mesh;
    MakeVertices(*mesh, 3);
    const uint16_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetIndices(triangle, 3, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit));
    mesh->UploadMeshData(false);
    MeshRenderNodeData node;
    FillMeshRenderNodeData(node, *mesh, nullptr, 1, nullptr);
    // The mesh moves on; the node still draws what it took.
    const Vector3f other[3] = {{5, 5, 5}, {6, 6, 6}, {7, 7, 7}};
    // The node still refers to the data it was filled with, so the mesh has to write into a copy
    // of its own. Vertex 2 of the node therefore keeps x = 2 and does not become 7.
    mesh->SetVertices(other, 3);
    EXPECT_EQ(node.meshData->m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[2].x, 2.0f);

    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, 0);
    Matrix4x4f world;
    world.SetIdentity();
    world.m_Data[12] = 1.5f;
    m_Device->ResetFrameStats();
    DrawMeshRenderNode(node, world, 0, nullptr, channels, 0);
    EXPECT_EQ(m_Device->GetFrameStats().GetDrawCounters().m_DrawCalls, 1);
    // DrawMeshRenderNode leaves its world matrix on the device, unlike DrawMeshNow, which restores
    // the previous one.
    EXPECT_EQ(m_Device->GetWorldMatrix().m_Data[12], 1.5f);
    ReleaseMeshRenderNodeData(node);
    // Releasing also clears the pointer, so the node cannot go on using data it no longer holds.
    EXPECT_EQ(node.meshData, nullptr);
}
} // namespace
} // namespace Nuvra
