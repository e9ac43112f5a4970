/*
 * Routes each chunk operation by whether the client is recording: straight to the real device's
 * buffer, or through staging memory and stream commands. When recording, GetChunk sizes the
 * staging, ReleaseChunk sends its contents and drops it, and DrawChunk sends a draw that names the
 * chunk by its handle. The stride, counts and sent flag are kept for one chunk at a time, so the
 * calls must come in that order and a draw relies on the latest release.
 */
#include "Runtime/GfxDevice/Threaded/ThreadedDynamicVBO.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"

namespace Nuvra
{
namespace
{
// Staging larger than this is refused rather than attempted.
constexpr uint64_t kMaxStagingBytes = uint64_t{1} << 31;

// Null while the client has no real device; GetChunk then reports failure, and release and draw do
// nothing.
DynamicVBO* RealBuffer(GfxDeviceClient& client)
{
    GfxDevice* real = client.GetRealDevice();
    return real != nullptr ? &real->GetDynamicVBO() : nullptr;
}
} // namespace

ThreadedDynamicVBO::ThreadedDynamicVBO(GfxDeviceClient& client)
    : m_Client(client), m_VertexStaging(kMemTempAlloc), m_IndexStaging(kMemTempAlloc)
{
}

bool ThreadedDynamicVBO::GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int32_t renderMode,
                                  DynamicVBOChunkHandle& handle)
{
    if (!m_Client.IsRecordingCommands())
    {
        DynamicVBO* real = RealBuffer(m_Client);
        return real != nullptr && real->GetChunk(stride, vertexCount, indexCount, renderMode, handle);
    }
    m_Stride = stride;
    m_RenderMode = renderMode;
    // The handle is made on the client's side and travels in both the release and the draw record,
    // which ties the two commands to one chunk.
    AllocateChunkHandle(*this, handle);
    // Remembered so that a release with no indices can be told from a chunk that never asked for
    // them.
    m_IndicesRequested = indexCount != 0;
    bool ok = true;
    if (vertexCount != 0)
    {
        // Widened before multiplying: 65536 * 65536 is 0 in 32 bits, but here it is 2^32 and is
        // refused as too large. A zero product means a zero stride.
        const uint64_t bytes = uint64_t{stride} * vertexCount;
        if (bytes == 0 || bytes > kMaxStagingBytes)
            ok = false;
        else
        {
            // The memory starts uninitialized, so the caller must write each vertex it later
            // releases.
            m_VertexStaging.resize_uninitialized(static_cast<size_t>(bytes));
            handle.m_VertexMemory = m_VertexStaging.data();
        }
    }
    if (indexCount != 0)
    {
        if (uint64_t{indexCount} * sizeof(uint16_t) > kMaxStagingBytes)
            ok = false;
        else
        {
            m_IndexStaging.resize_uninitialized(indexCount);
            handle.m_IndexMemory = m_IndexStaging.data();
        }
    }
    // One refused part fails the whole chunk, so a caller never gets vertex memory without the
    // index memory it asked for.
    if (!ok)
    {
        handle.m_VertexMemory = nullptr;
        handle.m_IndexMemory = nullptr;
    }
    m_Locked = ok;
    return ok;
}

// Clamps the counts to the staging before sending. With a stride of 20 and 80 bytes staged, a
// release of 6 vertices sends 4.
void ThreadedDynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount)
{
    if (!m_Client.IsRecordingCommands())
    {
        if (DynamicVBO* real = RealBuffer(m_Client))
            real->ReleaseChunk(handle, vertexCount, indexCount);
        return;
    }
    // Never more than the staging holds: the counts come from the caller.
    if (m_Stride == 0 || uint64_t{vertexCount} * m_Stride > m_VertexStaging.size())
        vertexCount = m_Stride == 0 ? 0 : static_cast<uint32_t>(m_VertexStaging.size() / m_Stride);
    if (indexCount > m_IndexStaging.size())
        indexCount = static_cast<uint32_t>(m_IndexStaging.size());
    // The clamped count is kept for a later DrawChunk that passes no ranges.
    m_VertexCount = vertexCount;
    m_IndexCount = indexCount;
    m_Locked = false;
    // Nothing is sent without vertices, after a failed GetChunk, or when indices were requested
    // but none were written. A chunk obtained with 6 indices and released with 0 is therefore
    // dropped, while one that requested none is sent.
    m_ChunkSent = vertexCount != 0 && !(indexCount == 0 && m_IndicesRequested) && handle.m_VertexMemory != nullptr;
    if (m_ChunkSent)
    {
        GfxCommandWriter& writer = m_Client.GetCommandWriter();
        GfxDynamicVBOReleaseRecord record = {static_cast<int32_t>(m_Stride), static_cast<int32_t>(vertexCount),
                                             static_cast<int32_t>(indexCount), m_RenderMode, handle};
        writer.WriteCommand(kGfxCmd_DynamicVBOChunkRelease);
        writer.WriteAligned(record);
        writer.WriteStreamingData(m_VertexStaging.data(), size_t{vertexCount} * m_Stride);
        // The index bytes follow the vertex bytes only when the count in the record is not zero,
        // so the record tells the reader what to expect.
        if (indexCount != 0)
            writer.WriteStreamingData(m_IndexStaging.data(), size_t{indexCount} * sizeof(uint16_t));
        writer.Submit();
    }
    // The next chunk allocates again; the worker has its own copy.
    m_VertexStaging = dynamic_array<uint8_t>(kMemTempAlloc);
    m_IndexStaging = dynamic_array<uint16_t>(kMemTempAlloc);
    // These pointed into the arrays just replaced.
    handle.m_VertexMemory = nullptr;
    handle.m_IndexMemory = nullptr;
}

void ThreadedDynamicVBO::DrawChunk(const DynamicVBOChunkHandle& handle, VertexDeclaration* declaration,
                                   uint32_t channels, const DynamicVBODraw* draws, uint32_t drawCount)
{
    if (!m_Client.IsRecordingCommands())
    {
        // The real device needs its own declaration, so the client's is translated here; the
        // recorded path sends the client's pointer unchanged.
        if (DynamicVBO* real = RealBuffer(m_Client))
            real->DrawChunk(handle, m_Client.RealDeclaration(declaration), channels, draws, drawCount);
        return;
    }
    // Pending state goes ahead of the draw, drawn or not.
    m_Client.BeforeDrawCall();
    const bool sendRanges = draws != nullptr && drawCount != 0;
    const uint32_t firstVertexCount = sendRanges ? draws[0].m_VertexCount : m_VertexCount;
    // A chunk whose release sent nothing has no real chunk to draw: the
    // real buffer could only find a stale record under its id.
    if (firstVertexCount == 0 || !m_ChunkSent)
        return;
    GfxCommandWriter& writer = m_Client.GetCommandWriter();
    GfxDynamicVBODrawRecord record = {};
    record.m_Channels[0] = channels;
    record.m_Declaration = declaration;
    record.m_Handle = handle;
    // Zero tells the reader that no range bytes follow the record.
    record.m_RangeCount = sendRanges ? static_cast<int32_t>(drawCount) : 0;
    writer.WriteCommand(kGfxCmd_DynamicVBOChunkDraw);
    writer.WriteAligned(record);
    if (sendRanges)
        writer.WriteBytes(draws, sizeof(DynamicVBODraw) * drawCount, 4);
    writer.Submit();
}
} // namespace Nuvra
