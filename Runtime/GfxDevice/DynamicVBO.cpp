/*
 * Hands out per-frame chunks of vertex and index space, keeps a record of what was asked for and
 * turns the records into draw ranges. GetChunk gives the handle a new ID unless it still has a
 * valid one, resets the record and gets memory; ReleaseChunk trims the counts and commits;
 * DrawChunk then reads the record. The ID and frame stamp in the handle pick the record, so a
 * handle must go back to the buffer that filled it. Space, commit and drawing are virtual steps,
 * and the base versions give no memory and draw nothing.
 */
#include "Runtime/GfxDevice/DynamicVBO.h"

#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Nuvra
{
namespace
{
// Written by the main thread's frame tick only; read on the thread that
// drives the device, after the tick in program order of that frame.
uint32_t s_FrameNumber = 0;
// Sprites and geometry jobs may ask for chunks from several threads of the
// main-thread side at once; the ID only has to be unique, so a relaxed
// increment is enough.
std::atomic<uint32_t> s_FrameChunkCounter{0};

constexpr uint32_t kStackDrawRecords = 70;
} // namespace

void DynamicVBOFrameTick()
{
    // IDs index the record arrays, so starting again from 0 keeps those small. The frame number
    // moves on with it and flips the parity: chunk 0 of frame 6 goes to m_Chunks[0], while chunk 0
    // of frame 5 stays in m_Chunks[1] until frame 7.
    s_FrameChunkCounter.store(0, std::memory_order_relaxed);
    ++s_FrameNumber;
}

uint32_t GetDynamicVBOFrameNumber()
{
    return s_FrameNumber;
}

void AllocateChunkHandle(DynamicVBO& buffer, DynamicVBOChunkHandle& handle)
{
    if (buffer.m_RenderThreadInstance)
    {
        // A render-thread buffer counts for itself, without an atomic. The no-frame stamp sends
        // its records to m_Chunks[2], apart from those numbered by the shared counter.
        handle.m_ChunkID = static_cast<int32_t>(buffer.m_RenderThreadChunkCounter++);
        handle.m_FrameStamp = kDynamicVBONoFrameStamp;
    }
    else
    {
        handle.m_ChunkID = static_cast<int32_t>(s_FrameChunkCounter.fetch_add(1, std::memory_order_relaxed));
        // The mask keeps the top bit clear, so a frame number cannot be taken for the no-frame
        // mark.
        handle.m_FrameStamp = s_FrameNumber & 0x7FFFFFFFu;
    }
    handle.m_VertexMemory = nullptr;
    handle.m_IndexMemory = nullptr;
}

// The constructing thread decides the kind of buffer. One made before the main thread is recorded
// counts as a main-thread buffer.
DynamicVBO::DynamicVBO()
    : m_Chunks{dynamic_array<DynamicVBOChunk>(kMemRenderer), dynamic_array<DynamicVBOChunk>(kMemRenderer),
               dynamic_array<DynamicVBOChunk>(kMemRenderer)},
      m_QuadScratch(kMemTempAlloc),
      m_RenderThreadInstance(IsMainThreadRecorded() && !IsMainThread())
{
    for (dynamic_array<DynamicVBOChunk>& chunks : m_Chunks)
        chunks.reserve(64);
}

DynamicVBO::~DynamicVBO() = default;

bool DynamicVBO::IsHandleValid(const DynamicVBOChunkHandle& handle) const
{
    if (handle.m_ChunkID == -1)
        return false;
    if (m_RenderThreadInstance)
        return true;
    // A stamped handle lapses at the next tick, when its stamp no longer equals the current
    // number; GetChunk then gives it a new ID.
    return (handle.m_FrameStamp & kDynamicVBONoFrameStamp) != 0 ||
           handle.m_FrameStamp == (s_FrameNumber & 0x7FFFFFFFu);
}

bool DynamicVBO::DrawsNativeQuads() const
{
    return GetGraphicsCaps().hasNativeQuads;
}

DynamicVBOChunk* DynamicVBO::GetChunkInfo(const DynamicVBOChunkHandle& handle, bool create)
{
    if (handle.m_ChunkID < 0)
        return nullptr;
    const size_t which = (handle.m_FrameStamp & kDynamicVBONoFrameStamp) != 0 ? 2 : (handle.m_FrameStamp & 1u);
    dynamic_array<DynamicVBOChunk>& chunks = m_Chunks[which];
    const auto id = static_cast<size_t>(handle.m_ChunkID);
    if (id >= chunks.size())
    {
        if (!create)
            return nullptr;
        // Growing can move the records, so a pointer from an earlier call must not be used after
        // this.
        chunks.resize(id + 1);
    }
    return &chunks[id];
}

bool DynamicVBO::GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int32_t renderMode,
                          DynamicVBOChunkHandle& handle)
{
    // A handle that is still valid keeps its ID, so a second request with it in one frame
    // overwrites its earlier record.
    if (!IsHandleValid(handle))
        AllocateChunkHandle(*this, handle);
    handle.m_VertexMemory = nullptr;
    handle.m_IndexMemory = nullptr;
    DynamicVBOChunk* chunk = GetChunkInfo(handle, true);
    *chunk = DynamicVBOChunk();
    chunk->m_HasIndices = indexCount > 0;
    chunk->m_Stride = stride;
    chunk->m_VertexCount = vertexCount;
    chunk->m_IndexCount = indexCount;
    chunk->m_RenderMode = renderMode;

    bool succeeded = true;
    bool needIndexSpace = indexCount > 0;
    if (renderMode == kPrimitiveQuads && !DrawsNativeQuads())
    {
        // The quads become triangles at release; until then the caller's
        // indices wait here and take no device space.
        m_QuadScratch.resize_uninitialized(indexCount);
        // There is one scratch array per buffer, so an emulated quad chunk must be released before
        // the next one is requested, or its indices are overwritten.
        handle.m_IndexMemory = indexCount > 0 ? m_QuadScratch.data() : nullptr;
        needIndexSpace = false;
    }
    // The product is taken in 64 bits so that it cannot wrap: stride 32 with 200,000,000 vertices
    // is 6,400,000,000 bytes and is refused, where 32 bits would give 2,105,032,704. Zero bytes is
    // no failure; the vertex pointer just stays null.
    const uint64_t vertexBytes = uint64_t{stride} * vertexCount;
    if (vertexBytes > 0xFFFFFFFFu)
        succeeded = false;
    else if (vertexBytes > 0)
    {
        handle.m_VertexMemory = AllocateVertexSpace(static_cast<uint32_t>(vertexBytes), handle);
        succeeded = handle.m_VertexMemory != nullptr;
    }
    if (succeeded && needIndexSpace)
    {
        handle.m_IndexMemory = AllocateIndexSpace(2 * indexCount, handle);
        succeeded = handle.m_IndexMemory != nullptr;
    }
    if (!succeeded)
    {
        // Vertex space may already have been given when index space is refused, so the chunk is
        // still committed, with zero counts. The record is fetched again after the virtual call
        // and its counts cleared, which makes DrawChunk skip it.
        CommitChunk(handle, 0, 0);
        chunk = GetChunkInfo(handle, false);
        if (chunk != nullptr)
        {
            chunk->m_VertexCount = 0;
            chunk->m_IndexCount = 0;
        }
        handle.m_VertexMemory = nullptr;
        handle.m_IndexMemory = nullptr;
    }
    m_LastChunkRequestSucceeded = succeeded;
    return succeeded;
}

void DynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount)
{
    DynamicVBOChunk* chunk = GetChunkInfo(handle, false);
    if (chunk == nullptr)
        return;
    // More than was reserved would name memory the caller was never given.
    chunk->m_VertexCount = std::min(vertexCount, chunk->m_VertexCount);
    chunk->m_IndexCount = std::min(indexCount, chunk->m_IndexCount);
    if (chunk->m_RenderMode == kPrimitiveQuads && !DrawsNativeQuads())
    {
        const bool fromIndices = chunk->m_HasIndices;
        const uint32_t count = fromIndices ? chunk->m_IndexCount : chunk->m_VertexCount;
        // Leftovers that make no full quad are dropped: 10 source indices give 2 quads, so 12
        // indices in 24 bytes.
        const uint32_t quads = count / 4;
        chunk->m_IndexCount = 0;
        if (quads > 0)
        {
            auto* out = static_cast<uint16_t*>(AllocateIndexSpace(quads * 12, handle));
            // A refused index space leaves the chunk without indices: it
            // draws nothing rather than reading stale memory.
            chunk = GetChunkInfo(handle, false);
            if (out != nullptr && chunk != nullptr)
            {
                for (uint32_t q = 0; q < quads; ++q)
                {
                    uint16_t v[4];
                    for (uint32_t k = 0; k < 4; ++k)
                        v[k] = fromIndices ? m_QuadScratch[q * 4 + k] : static_cast<uint16_t>(q * 4 + k);
                    const uint16_t six[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
                    std::memcpy(out + q * 6, six, sizeof(six));
                }
                chunk->m_IndexCount = quads * 6;
            }
        }
        if (chunk != nullptr)
        {
            chunk->m_RenderMode = kPrimitiveTriangles;
            chunk->m_HasIndices = true;
        }
        m_QuadScratch.clear();
        handle.m_IndexMemory = nullptr;
    }
    if (chunk != nullptr)
        CommitChunk(handle, chunk->m_VertexCount, chunk->m_IndexCount);
}

void DynamicVBO::DrawChunk(const DynamicVBOChunkHandle& handle, VertexDeclaration* declaration, uint32_t channels,
                           const DynamicVBODraw* draws, uint32_t drawCount)
{
    const DynamicVBOChunk* chunk = GetChunkInfo(handle, false);
    if (chunk == nullptr)
        return;
    if ((chunk->m_HasIndices && chunk->m_IndexCount == 0) || chunk->m_VertexCount == 0)
        return;

    const DynamicVBODraw whole{chunk->m_Stride, 0, chunk->m_VertexCount, 0, chunk->m_IndexCount};
    if (draws == nullptr || drawCount == 0)
    {
        draws = &whole;
        drawCount = 1;
    }
    DrawBuffersRange stackRecords[kStackDrawRecords];
    dynamic_array<DrawBuffersRange> heapRecords(kMemTempAlloc);
    DrawBuffersRange* records = stackRecords;
    if (drawCount > kStackDrawRecords)
    {
        heapRecords.resize(drawCount);
        records = heapRecords.data();
    }
    for (uint32_t i = 0; i < drawCount; ++i)
    {
        DrawBuffersRange& record = records[i];
        record = DrawBuffersRange();
        record.m_Topology = static_cast<GfxPrimitiveType>(chunk->m_RenderMode);
        if (chunk->m_HasIndices)
        {
            record.m_FirstIndexByte = draws[i].m_IndexByteOffset;
            record.m_IndexCount = draws[i].m_IndexCount;
            record.m_BaseVertex = draws[i].m_VertexByteOffset;
        }
        else
        {
            record.m_FirstVertex = draws[i].m_VertexByteOffset;
        }
        record.m_VertexCount = draws[i].m_VertexCount;
    }
    // One stride goes with the whole call, taken from the first sub-draw, so the sub-draws of a
    // call have to share it.
    DrawChunkRecords(handle, declaration, channels, records, drawCount, draws[0].m_Stride);
}

void DynamicVBO::NewFrame(uint16_t)
{
    m_RenderThreadChunkCounter = 0;
}

// A buffer without its own space answers null, so GetChunk fails for a request that needs vertex
// bytes.
void* DynamicVBO::AllocateVertexSpace(uint32_t, const DynamicVBOChunkHandle&)
{
    return nullptr;
}

void* DynamicVBO::AllocateIndexSpace(uint32_t, const DynamicVBOChunkHandle&)
{
    return nullptr;
}

void DynamicVBO::DrawChunkRecords(const DynamicVBOChunkHandle&, VertexDeclaration*, uint32_t,
                                  const DrawBuffersRange*, uint32_t, uint32_t)
{
}

void DynamicVBO::CommitChunk(const DynamicVBOChunkHandle&, uint32_t, uint32_t) {}
} // namespace Nuvra
