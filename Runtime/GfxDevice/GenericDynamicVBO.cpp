/*
 * Places each chunk of per-frame vertices and indices in device buffers and turns chunk-relative
 * draw records into draws. The two allocate methods share AllocateSpace, which picks or grows a
 * buffer, moves the current offset to a usable start and maps the range. CommitChunk then stores
 * that start in the chunk, advances the offset by what was really written and ends the mapping.
 * The offset moves on only at commit, so one chunk has to be committed before the next is
 * allocated. DrawChunkRecords later adds the stored starts to the caller's records.
 */
#include "Runtime/GfxDevice/GenericDynamicVBO.h"

#include "Runtime/GfxDevice/GfxDevice.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr int32_t kInitialBufferSlots = 8;

// Takes a 64-bit value so that a byte offset plus a range start cannot wrap before the division. A
// zero divisor gives 0; 100 bytes at 24 per vertex give 5.
uint32_t DivideRoundingUp(uint64_t value, uint32_t divisor)
{
    return divisor == 0 ? 0 : static_cast<uint32_t>((value + divisor - 1) / divisor);
}

uint32_t NextPowerOfTwoAtLeast(uint32_t value)
{
    // Doubling in 64 bits lets the loop end for requests above 0x80000000, where a 32-bit result
    // would wrap to zero. Such requests are capped at 0xFFFFFFFF; 5000 gives 8192 and 0 gives 1.
    uint64_t result = 1;
    while (result < value)
        result <<= 1;
    return result > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(result);
}

// Rounds up to a multiple of stride; false when that leaves 32 bits.
bool RoundUpToStride(uint32_t& offset, uint32_t stride)
{
    if (stride <= 1)
        return true;
    // Offset 100 with stride 24 becomes 120. The offset is written only on success, so a failed
    // call leaves it as it was.
    const uint64_t rounded = (uint64_t{offset} + stride - 1) / stride * stride;
    if (rounded > 0xFFFFFFFFu)
        return false;
    offset = static_cast<uint32_t>(rounded);
    return true;
}

// The unnamed pointer only selects the overload: AllocateSpace passes a null of its own buffer
// type to reach the matching create call.
GfxBuffer* CreateBufferOf(GfxDevice& device, VertexBuffer*)
{
    return device.CreateVertexBuffer();
}

GfxBuffer* CreateBufferOf(GfxDevice& device, IndexBuffer*)
{
    return device.CreateIndexBuffer();
}
} // namespace

GenericDynamicVBO::GenericDynamicVBO(GfxDevice& device, int32_t mode, uint32_t minVertexBufferSize,
                                     uint32_t minIndexBufferSize)
    : m_Device(device),
      m_Mode(mode),
      m_VertexBuffers(kMemGfxDevice),
      m_IndexBuffers(kMemGfxDevice),
      m_MinVertexBufferSize(minVertexBufferSize),
      m_MinIndexBufferSize(minIndexBufferSize)
{
    m_VertexBuffers.reserve(kInitialBufferSlots);
    m_IndexBuffers.reserve(kInitialBufferSlots);
}

GenericDynamicVBO::~GenericDynamicVBO()
{
    for (VertexBuffer* buffer : m_VertexBuffers)
        m_Device.DeleteBuffer(buffer);
    for (IndexBuffer* buffer : m_IndexBuffers)
        m_Device.DeleteBuffer(buffer);
}

void GenericDynamicVBO::NewFrame(uint16_t frameIndex)
{
    DynamicVBO::NewFrame(frameIndex);
    // Only the lists for this frame's parity and the third list are emptied, so chunks recorded
    // under the other parity can still be looked up.
    m_Chunks[frameIndex & 1u].clear();
    m_Chunks[2].clear();
    if (m_CurrentVertexBuffer != -1)
        m_CurrentVertexBuffer = 0;
    if (m_CurrentIndexBuffer != -1)
        m_CurrentIndexBuffer = 0;
    // Rewinding to the start of the first buffer reuses the buffers already made. An index of -1
    // stays, as it marks that no buffer has been used yet.
    m_CurrentVertexOffset = 0;
    m_CurrentIndexOffset = 0;
}

// Modes 1 and 4 take the exact size, so a buffer may shrink as well as grow. In the other modes a
// buffer that is large enough keeps its size: 8192 bytes serve a request for 5000, while a request
// for 9000 gives 16384.
uint32_t GenericDynamicVBO::ComputeNewBufferSize(int32_t mode, uint32_t currentSize, uint32_t needed)
{
    if (mode == 1 || mode == 4)
        return needed;
    if (currentSize >= needed)
        return currentSize;
    return NextPowerOfTwoAtLeast(needed);
}

// Finds room for one chunk and returns the mapped memory, or null on failure. The index and offset
// are references to the vertex or index members, so the chosen start is still there for
// CommitChunk to read.
template <class Buffer>
void* GenericDynamicVBO::AllocateSpace(uint32_t bytes, uint32_t stride, dynamic_array<Buffer*>& buffers,
                                       int64_t& current, uint32_t& offset, uint32_t minimumSize,
                                       Buffer*& chunkBuffer)
{
    if (m_Mode == kDynamicVBOModeSubAllocate)
    {
        if (current == -1)
        {
            current = 0;
            offset = 0;
        }
        else
        {
            const uint32_t size = current < static_cast<int64_t>(buffers.size())
                                      ? buffers[static_cast<size_t>(current)]->GetSize()
                                      : 0;
            // An end that lands exactly on the buffer size counts as full. With 1024 bytes, offset
            // 100 and stride 24, the start becomes 120: 903 bytes stay in this buffer, 904 move to
            // the next.
            if (!RoundUpToStride(offset, stride) || uint64_t{offset} + bytes >= size)
            {
                ++current;
                offset = 0;
            }
        }
    }
    else
    {
        ++current;
        offset = 0;
    }

    // A buffer made here starts with size 0 and gets its storage from the resize below.
    while (static_cast<int64_t>(buffers.size()) <= current)
    {
        auto* created = static_cast<Buffer*>(CreateBufferOf(m_Device, static_cast<Buffer*>(nullptr)));
        if (created == nullptr)
            return nullptr;
        buffers.push_back(created);
    }
    Buffer* buffer = buffers[static_cast<size_t>(current)];
    const uint32_t needed = std::max(bytes, minimumSize);
    const uint32_t newSize = ComputeNewBufferSize(m_Mode, buffer->GetSize(), needed);
    if (newSize != buffer->GetSize())
        m_Device.UpdateBuffer(buffer, m_Mode, 1, newSize, nullptr, 0);
    // UpdateBuffer returns no result, so the size is read back to learn whether the buffer really
    // holds the request.
    if (buffer->GetSize() < needed || uint64_t{offset} + bytes > buffer->GetSize())
        return nullptr;
    chunkBuffer = buffer;
    return m_Device.BeginBufferWrite(buffer, offset, bytes);
}

void* GenericDynamicVBO::AllocateVertexSpace(uint32_t bytes, const DynamicVBOChunkHandle& handle)
{
    DynamicVBOChunk* chunk = GetChunkInfo(handle, false);
    if (chunk == nullptr)
        return nullptr;
    return AllocateSpace(bytes, chunk->m_Stride, m_VertexBuffers, m_CurrentVertexBuffer, m_CurrentVertexOffset,
                         m_MinVertexBufferSize, chunk->m_VertexBuffer);
}

void* GenericDynamicVBO::AllocateIndexSpace(uint32_t bytes, const DynamicVBOChunkHandle& handle)
{
    DynamicVBOChunk* chunk = GetChunkInfo(handle, false);
    if (chunk == nullptr)
        return nullptr;
    // Index offsets step with the vertex stride too; they must also stay on
    // a 16-bit boundary for the draw to read whole indices.
    void* memory = nullptr;
    uint32_t stride = chunk->m_Stride;
    // Doubling an odd stride gives the smallest step that is a multiple of both the stride and two
    // bytes, so 3 becomes 6 while 12 stays.
    if (stride % 2 != 0)
        stride *= 2;
    memory = AllocateSpace(bytes, stride, m_IndexBuffers, m_CurrentIndexBuffer, m_CurrentIndexOffset,
                           m_MinIndexBufferSize, chunk->m_IndexBuffer);
    return memory;
}

void GenericDynamicVBO::CommitChunk(const DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount)
{
    DynamicVBOChunk* chunk = GetChunkInfo(handle, false);
    if (chunk == nullptr)
        return;
    const uint32_t vertexBytes = chunk->m_Stride * vertexCount;
    const uint32_t indexBytes = 2 * indexCount;
    // The start is stored before the offset advances, since the offset still holds the value
    // AllocateSpace chose for this chunk. The advance uses the committed counts, which may be
    // lower than those reserved.
    chunk->m_VertexByteOffset = m_CurrentVertexOffset;
    m_CurrentVertexOffset += vertexBytes;
    chunk->m_IndexByteOffset = m_CurrentIndexOffset;
    m_CurrentIndexOffset += indexBytes;
    if (chunk->m_VertexBuffer != nullptr)
        m_Device.EndBufferWrite(chunk->m_VertexBuffer, vertexBytes);
    if (chunk->m_IndexBuffer != nullptr)
        m_Device.EndBufferWrite(chunk->m_IndexBuffer, indexBytes);
}

void GenericDynamicVBO::DrawChunkRecords(const DynamicVBOChunkHandle& handle, VertexDeclaration* declaration,
                                         uint32_t channels, const DrawBuffersRange* records, uint32_t count,
                                         uint32_t stride)
{
    const DynamicVBOChunk* chunk = GetChunkInfo(handle, false);
    if (chunk == nullptr || chunk->m_VertexBuffer == nullptr || stride == 0 || count == 0)
        return;
    dynamic_array<DrawBuffersRange> ranges(kMemTempAlloc);
    // The records are adjusted in a copy, so the caller can draw the same chunk again with its own
    // records unchanged.
    ranges.assign(records, records + count);
    for (DrawBuffersRange& range : ranges)
    {
        if (chunk->m_HasIndices)
        {
            range.m_FirstIndexByte += chunk->m_IndexByteOffset;
            // The sum is in bytes and the division makes it a vertex number: a chunk at byte 96
            // with a zero base and stride 24 starts at vertex 4. The index start above stays in
            // bytes.
            range.m_BaseVertex = DivideRoundingUp(uint64_t{chunk->m_VertexByteOffset} + range.m_BaseVertex, stride);
        }
        else
        {
            range.m_FirstVertex =
                DivideRoundingUp(uint64_t{chunk->m_VertexByteOffset} + range.m_FirstVertex, stride);
        }
    }
    VertexStreamSource stream;
    stream.m_Buffer = chunk->m_VertexBuffer;
    stream.m_Stride = stride;
    m_Device.DrawBuffers(chunk->m_HasIndices ? chunk->m_IndexBuffer : nullptr, &stream, 1, ranges.data(),
                         static_cast<int32_t>(count), declaration, channels);
}
} // namespace Nuvra
