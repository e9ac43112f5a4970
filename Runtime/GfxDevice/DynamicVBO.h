#pragma once
// DynamicVBO: the base of the dynamic geometry buffers into which immediate
// mode, batching, sprites and geometry jobs write per-frame geometry. A
// caller asks for a chunk with room for some vertices and 16-bit indices,
// writes through the handle's pointers, releases the chunk with the counts
// it wrote and draws it. A device makes its own buffer through
// CreateDynamicVBO; the space and drawing operations are the buffer's.
//
//   DynamicVBOChunkHandle handle;
//   DynamicVBO& vbo = device.GetDynamicVBO();
//   if (vbo.GetChunk(stride, 4, 6, kPrimitiveTriangles, handle))
//   {
//       ... write vertices to handle.m_VertexMemory, indices to handle.m_IndexMemory ...
//       vbo.ReleaseChunk(handle, 4, 6);
//       vbo.DrawChunk(handle, declaration, channels, nullptr, 0);
//   }
//
// A handle is tied to the frame it was made in: in the next frame it gets a
// new chunk. Only the chunk-ID counter is shared between threads.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

namespace Nuvra
{
class IndexBuffer;
class VertexBuffer;

// A frame stamp with this bit is tied to no frame.
constexpr uint32_t kDynamicVBONoFrameStamp = 0x80000000u;

struct DynamicVBOChunkHandle
{
    void* m_VertexMemory = nullptr;
    void* m_IndexMemory = nullptr;
    int32_t m_ChunkID = -1; // -1: no chunk
    uint32_t m_FrameStamp = 0;
};

// The buffer's record of one chunk.
struct DynamicVBOChunk
{
    bool m_HasIndices = false;
    uint32_t m_Stride = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
    int32_t m_RenderMode = -1; // a GfxPrimitiveType, -1 unset
    VertexBuffer* m_VertexBuffer = nullptr;
    IndexBuffer* m_IndexBuffer = nullptr;
    uint32_t m_VertexByteOffset = 0;
    uint32_t m_IndexByteOffset = 0;
};

// One sub-draw of a chunk; offsets are bytes from the chunk's start.
struct DynamicVBODraw
{
    uint32_t m_Stride = 0;
    uint32_t m_VertexByteOffset = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexByteOffset = 0;
    uint32_t m_IndexCount = 0;
};

class DynamicVBO
{
public:
    DynamicVBO();
    virtual ~DynamicVBO();
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // Reserves room for a chunk and points the handle at it; false (both
    // pointers null) when the buffer cannot give it.
    virtual bool GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int32_t renderMode,
                          DynamicVBOChunkHandle& handle);
    // Ends writing with the counts written (at most the reserved ones).
    virtual void ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount);
    // Draws a released chunk: the given sub-draws, or the whole chunk when
    // there are none.
    virtual void DrawChunk(const DynamicVBOChunkHandle& handle, VertexDeclaration* declaration, uint32_t channels,
                           const DynamicVBODraw* draws, uint32_t drawCount);
    // The start of a frame: the chunks of frames two back are forgotten and
    // the space is used from the start again.
    virtual void NewFrame(uint16_t frameIndex);
    // The record of a handle's chunk, made when create is set; null for a
    // handle without a chunk.
    virtual DynamicVBOChunk* GetChunkInfo(const DynamicVBOChunkHandle& handle, bool create);
    virtual void* AllocateVertexSpace(uint32_t bytes, const DynamicVBOChunkHandle& handle);
    virtual void* AllocateIndexSpace(uint32_t bytes, const DynamicVBOChunkHandle& handle);
    virtual void DrawChunkRecords(const DynamicVBOChunkHandle& handle, VertexDeclaration* declaration,
                                  uint32_t channels, const DrawBuffersRange* records, uint32_t count,
                                  uint32_t stride);
    virtual void CommitChunk(const DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount);

    bool IsHandleValid(const DynamicVBOChunkHandle& handle) const;
    bool GetLastChunkRequestSucceeded() const { return m_LastChunkRequestSucceeded; }
    bool IsRenderThreadInstance() const { return m_RenderThreadInstance; }

protected:
    // The device draws quads itself (no emulation through indices).
    virtual bool DrawsNativeQuads() const;
    // Chunk records: [0] and [1] by frame parity, [2] without a frame.
    dynamic_array<DynamicVBOChunk> m_Chunks[3];

private:
    dynamic_array<uint16_t> m_QuadScratch;
    bool m_LastChunkRequestSucceeded = true;
    bool m_RenderThreadInstance = false;
    uint32_t m_RenderThreadChunkCounter = 0;

    friend void AllocateChunkHandle(DynamicVBO& buffer, DynamicVBOChunkHandle& handle);
};

// Once per frame on the main thread, before the device's new frame.
void DynamicVBOFrameTick();
// Gives the handle a new chunk ID of the current frame.
void AllocateChunkHandle(DynamicVBO& buffer, DynamicVBOChunkHandle& handle);
// The current dynamic-geometry frame number.
uint32_t GetDynamicVBOFrameNumber();
} // namespace Nuvra
