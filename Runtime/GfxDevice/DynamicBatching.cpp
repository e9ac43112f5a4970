/*
 * Merges several meshes into one draw by moving their vertices to world space on the CPU.
 * BuildDynamicBatchLayout chooses the merged vertex format and its stride;
 * DynamicBatchRecord::Begin then reserves a chunk of the dynamic vertex buffer, AddMesh appends
 * one mesh at a time, and End draws the chunk. The layout and TransformBatchVertices must agree on
 * the order within a vertex: position, normal, the block of other channels, tangent. Indices are
 * 16-bit and are renumbered for each mesh to match its place in the chunk.
 */
#include "Runtime/GfxDevice/DynamicBatching.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/Meshes/TransformVertices.h"
#include "Runtime/Meshes/VertexData.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Channels 0, 1 and 7 are position, normal and tangent, which are handled one by one. Channels 2
// to 6, colour and texture coordinates, are copied as one block.
constexpr uint32_t kNormalBit = 1u << 1;
constexpr uint32_t kTangentBit = 1u << 7;
constexpr int kFirstExtraChannel = 2;
constexpr int kLastExtraChannel = 6;

bool HasChannel(const ChannelInfo* channels, uint32_t mask, int channel)
{
    // Both are needed: the mask says the channel is wanted, the dimension that the source has it.
    return (mask & (1u << channel)) != 0 && channels[channel].m_Dimension != 0;
}

uint32_t ChannelSize(const ChannelInfo& channel)
{
    return GetChannelFormatSize(channel.m_Format) * channel.m_Dimension;
}

// The source's channels of mask bits 2 to 6 as one byte block: its first
// offset and its size (0 when there are none).
void ExtraBlock(const ChannelInfo* channels, uint32_t mask, uint32_t& first, uint32_t& size)
{
    first = 0;
    size = 0;
    bool any = false;
    uint32_t end = 0;
    for (int channel = kFirstExtraChannel; channel <= kLastExtraChannel; ++channel)
    {
        if (!HasChannel(channels, mask, channel))
            continue;
        const uint32_t offset = channels[channel].m_Offset;
        // The flag is needed because first starts at 0, which would otherwise win over every real
        // offset.
        if (!any || offset < first)
            first = offset;
        end = std::max(end, offset + ChannelSize(channels[channel]));
        any = true;
    }
    // Colour at 40 with 4 bytes and a texture coordinate at 44 with 8 give first 40, end 52, size
    // 12. Bytes lying between the channels are part of the block.
    size = any ? end - first : 0;
}
} // namespace

// Returns the stride of a merged vertex, or 0 when there is no position and so nothing to batch.
uint32_t BuildDynamicBatchLayout(const ChannelInfo* sourceChannels, uint32_t channelMask,
                                 VertexChannelsLayout& layout)
{
    layout = VertexChannelsLayout{};
    if (!HasChannel(sourceChannels, channelMask, 0))
        return 0;
    layout.m_Channels[0] = ChannelInfo{0, 0, kChannelFormatFloat32, 3};
    uint32_t offset = 12;
    if (HasChannel(sourceChannels, channelMask, 1))
    {
        layout.m_Channels[1] = ChannelInfo{0, static_cast<uint8_t>(offset), kChannelFormatFloat32, 3};
        offset += 12;
    }
    uint32_t first = 0;
    uint32_t size = 0;
    ExtraBlock(sourceChannels, channelMask, first, size);
    for (int channel = kFirstExtraChannel; channel <= kLastExtraChannel; ++channel)
    {
        if (!HasChannel(sourceChannels, channelMask, channel))
            continue;
        ChannelInfo info = sourceChannels[channel];
        info.m_Stream = 0;
        // The block is copied whole, so channels keep their distances within it. With position and
        // normal taking 24 bytes, source offsets 40 and 44 become 24 and 28.
        info.m_Offset = static_cast<uint8_t>(offset + (info.m_Offset - first));
        layout.m_Channels[channel] = info;
    }
    // Rounded up to a multiple of 4, so a block of 10 bytes takes 12.
    offset += (size + 3) / 4 * 4;
    if (HasChannel(sourceChannels, channelMask, 7))
    {
        layout.m_Channels[7] = ChannelInfo{0, static_cast<uint8_t>(offset), kChannelFormatFloat32, 4};
        offset += 16;
    }
    // Position, normal, a 12-byte block and tangent add up to 12 + 12 + 12 + 16 = 52.
    return offset;
}

uint32_t RebasedIndexCount(uint32_t count, uint32_t baseVertex, bool stitchStrip)
{
    if (!stitchStrip || baseVertex == 0)
        return count;
    // Two stitching indices, and one more for an odd count: 4 becomes 6, and 5 becomes 8. It has
    // to agree with what AppendRebasedIndices writes, since AddMesh checks the room with it.
    return count + 2 + (count % 2);
}

uint32_t AppendRebasedIndices(uint16_t* destination, const uint16_t* source, uint32_t count, uint32_t firstVertex,
                              uint32_t baseVertex, bool stitchStrip)
{
    if (count == 0)
        return 0;
    // Arithmetic modulo 65536 lets the shift go down as well as up. With first vertex 300 and base
    // 100 the delta is 65336, and index 305 becomes 105.
    const auto delta = static_cast<uint16_t>(baseVertex - firstVertex);
    uint16_t* out = destination;
    // Stitching reads the index just before destination, so destination must directly follow a
    // strip already written.
    const bool stitch = stitchStrip && baseVertex > 0;
    if (stitch)
    {
        // The previous mesh's last index and this mesh's first make two
        // degenerate triangles between the strips.
        out[0] = out[-1];
        out[1] = static_cast<uint16_t>(source[0] + delta);
        out += 2;
    }
    // Two indices at a time through a 32-bit word. Each half wraps on its
    // own (the delta may be "negative"): the top bits are added without
    // carry so that nothing crosses from the low index into the high one.
    const uint32_t pairDelta = (uint32_t{delta} << 16) | delta;
    uint32_t i = 0;
    for (; i + 1 < count; i += 2)
    {
        uint32_t pair;
        // Goes through memcpy because 16-bit indices need not start on a 4-byte boundary.
        std::memcpy(&pair, source + i, 4);
        // Index 5 with delta 0xFFFE (minus 2): the low 15 bits add up to 0x8003, and the
        // exclusive-or with the differing top bits gives 3. A plain 32-bit add would have carried
        // 1 into the neighbouring index.
        pair = ((pair & 0x7FFF7FFFu) + (pairDelta & 0x7FFF7FFFu)) ^ ((pair ^ pairDelta) & 0x80008000u);
        std::memcpy(out + i, &pair, 4);
    }
    if (i < count)
        out[i] = static_cast<uint16_t>(source[i] + delta);
    out += count;
    // Repeats the last index so that a stitched run has an even length: 2 + 5 + 1 = 8.
    if (stitch && count % 2 != 0)
    {
        out[0] = out[-1];
        ++out;
    }
    return static_cast<uint32_t>(out - destination);
}

uint32_t TransformBatchVertices(uint8_t* destination, const Matrix4x4f& worldMatrix,
                                const DynamicBatchVertexSource& source, uint32_t firstVertex, uint32_t vertexCount,
                                uint32_t channelMask, uint32_t transformFlags)
{
    const ChannelInfo* channels = source.m_Channels;
    // Skips the vertices before the mesh's range; AppendRebasedIndices subtracts the same
    // firstVertex from the indices.
    const uint8_t* base = source.m_Data + size_t{firstVertex} * source.m_Stride;
    const uint32_t positionOffset = channels[0].m_Offset;
    // Counted from the position, because the pointer handed to TransformVertices is already moved
    // there. -1 stands for no normal.
    const int32_t normalOffset =
        (channelMask & kNormalBit) != 0 && channels[1].m_Dimension != 0
            ? static_cast<int32_t>(channels[1].m_Offset) - static_cast<int32_t>(positionOffset)
            : -1;
    const int32_t tangentOffset =
        (channelMask & kTangentBit) != 0 && channels[7].m_Dimension != 0
            ? static_cast<int32_t>(channels[7].m_Offset) - static_cast<int32_t>(positionOffset)
            : -1;
    uint32_t first = 0;
    uint32_t size = 0;
    ExtraBlock(channels, channelMask, first, size);
    // Channels 2 to 6 travel as a separate source pointer with the same stride, or as null when
    // there are none.
    TransformVertices(destination, worldMatrix, vertexCount, base + positionOffset, normalOffset, tangentOffset,
                      source.m_Stride, size > 0 ? base + first : nullptr, source.m_Stride, size, transformFlags);
    return vertexCount;
}

bool DynamicBatchRecord::Begin(GfxDevice& device, const VertexChannelsLayout& layout, uint32_t channelMask,
                               uint32_t stride, VertexDeclaration* declaration, uint32_t maxVertices,
                               uint32_t maxIndices, GfxPrimitiveType topology)
{
    m_StartTime = GfxDeviceStats::Now();
    m_Layout = layout;
    m_ChannelMask = channelMask;
    m_MaxVertices = maxVertices;
    m_Topology = topology;
    m_Stride = stride;
    m_Declaration = declaration;
    // Quads are stored as two triangles, so 400 quad indices need room for 600. The chunk is
    // requested as triangles for the same reason.
    m_MaxIndices = topology == kPrimitiveQuads ? maxIndices / 4 * 6 : maxIndices;
    m_Vertices = 0;
    m_Indices = 0;
    m_Meshes = 0;
    m_Chunk = DynamicVBOChunkHandle();
    const GfxPrimitiveType requested = topology == kPrimitiveQuads ? kPrimitiveTriangles : topology;
    // When no chunk is available the record stays inactive: AddMesh then refuses every mesh and
    // End does nothing.
    m_Active = device.GetDynamicVBO().GetChunk(stride, m_MaxVertices, m_MaxIndices, requested, m_Chunk);
    m_VertexWrite = static_cast<uint8_t*>(m_Chunk.m_VertexMemory);
    m_IndexWrite = static_cast<uint16_t*>(m_Chunk.m_IndexMemory);
    return m_Active;
}

// Appends one mesh, or returns false before anything is written, so the batch collected so far can
// still be drawn.
bool DynamicBatchRecord::AddMesh(const Matrix4x4f& worldMatrix, const DynamicBatchVertexSource& source,
                                 uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indices,
                                 uint32_t indexCount, uint32_t transformFlags)
{
    if (!m_Active)
        return false;
    const bool quads = m_Topology == kPrimitiveQuads;
    const bool strip = m_Topology == kPrimitiveTriangleStrip;
    const uint32_t sourceIndices = quads ? indexCount / 4 * 6 : indexCount;
    const bool stitch = strip && m_Indices > 0;
    // Needed before the check below, which adds in 64 bits so that large counts can't wrap round
    // and pass. The limit 0x10000 allows 65536 vertices, numbered 0 to 65535.
    const uint32_t written = RebasedIndexCount(sourceIndices, m_Vertices, stitch);
    // The chunk was sized from counts the caller summed; a mesh that would
    // write past it, or past what 16-bit indices can name, is refused.
    if (uint64_t{m_Vertices} + vertexCount > m_MaxVertices || uint64_t{m_Vertices} + vertexCount > 0x10000u ||
        uint64_t{m_Indices} + written > m_MaxIndices)
        return false;

    const uint16_t* appended = indices;
    // Declared outside the quad branch because appended points into it until the indices are
    // written.
    dynamic_array<uint16_t> expanded(kMemTempAlloc);
    if (quads)
    {
        expanded.resize_uninitialized(sourceIndices);
        // A quad 0 1 2 3 becomes the triangles 0 1 2 and 0 2 3. Indices beyond the last whole quad
        // are dropped: 10 indices give 2 quads, so 12.
        for (uint32_t q = 0; q < indexCount / 4; ++q)
        {
            const uint16_t* quad = indices + q * 4;
            const uint16_t six[6] = {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]};
            std::memcpy(expanded.data() + q * 6, six, sizeof(six));
        }
        appended = expanded.data();
    }
    // Uses m_Vertices as the base, so it has to run before that count is advanced.
    const uint32_t count = AppendRebasedIndices(m_IndexWrite, appended, sourceIndices, firstVertex, m_Vertices, stitch);
    TransformBatchVertices(m_VertexWrite, worldMatrix, source, firstVertex, vertexCount, m_ChannelMask,
                           transformFlags);
    // The write pointers and the counts move together; the next mesh starts where this one ended.
    m_IndexWrite += count;
    m_VertexWrite += size_t{vertexCount} * m_Stride;
    m_Indices += count;
    m_Vertices += vertexCount;
    ++m_Meshes;
    return true;
}

void DynamicBatchRecord::End(GfxDevice& device, uint32_t transformType)
{
    if (!m_Active)
        return;
    DynamicVBO& vbo = device.GetDynamicVBO();
    // Gives back the chunk with the counts really written, which may be below what Begin reserved.
    vbo.ReleaseChunk(m_Chunk, m_Vertices, m_Indices);
    Matrix4x4f identity;
    // The vertices are already in world space, so the mesh matrices must not be applied a second
    // time.
    identity.SetIdentity();
    device.SetWorldMatrixAndType(identity, transformType);
    vbo.DrawChunk(m_Chunk, m_Declaration, m_ChannelMask, nullptr, 0);
    m_Chunk = DynamicVBOChunkHandle();
    // Quads were written as triangles, so they are counted as triangles too: two quads are 12
    // indices and 4 primitives.
    const int32_t primitives = GetPrimitiveCount(static_cast<int32_t>(m_Indices),
                                                 m_Topology == kPrimitiveQuads ? kPrimitiveTriangles : m_Topology,
                                                 true);
    GfxDeviceStats& stats = device.GetFrameStats();
    // The time runs from the start of Begin and includes the draw call.
    stats.AddBatchingTime(GfxDeviceStats::Now() - m_StartTime);
    stats.AddDynamicBatch(primitives, static_cast<int32_t>(m_Vertices), static_cast<int32_t>(m_Meshes));
    // A further End does nothing, and AddMesh refuses meshes until Begin succeeds again.
    m_Active = false;
}
} // namespace Nuvra
