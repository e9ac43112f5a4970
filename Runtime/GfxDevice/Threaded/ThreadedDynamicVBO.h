#pragma once
// ThreadedDynamicVBO: the dynamic geometry buffer of a threaded device
// client. While the client records commands, a chunk is plain main-thread
// staging memory; its release ships the written vertices and indices
// through the command stream (in pieces, so a chunk larger than the ring
// passes), and the worker repeats the same get, release and draw on the
// real device's own buffer. While the client does not record, every
// operation goes straight to the real device's buffer.
//
//   DynamicVBO& vbo = client.GetDynamicVBO();     // a ThreadedDynamicVBO
//   DynamicVBOChunkHandle handle;
//   if (vbo.GetChunk(stride, 4, 6, kPrimitiveTriangles, handle))
//   {
//       ... write handle.m_VertexMemory, handle.m_IndexMemory ...
//       vbo.ReleaseChunk(handle, 4, 6);           // 10102 and the bytes
//       vbo.DrawChunk(handle, declaration, channels, nullptr, 0);   // 10103
//   }
//
// Main thread only; the worker never sees the staging memory.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/DynamicVBO.h"

#include <cstdint>

namespace Nuvra
{
class GfxDeviceClient;

class ThreadedDynamicVBO final : public DynamicVBO
{
public:
    explicit ThreadedDynamicVBO(GfxDeviceClient& client);

    bool GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int32_t renderMode,
                  DynamicVBOChunkHandle& handle) override;
    void ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const DynamicVBOChunkHandle& handle, VertexDeclaration* declaration, uint32_t channels,
                   const DynamicVBODraw* draws, uint32_t drawCount) override;
    // A threaded chunk never owns device memory.
    void* AllocateVertexSpace(uint32_t, const DynamicVBOChunkHandle&) override { return nullptr; }
    void* AllocateIndexSpace(uint32_t, const DynamicVBOChunkHandle&) override { return nullptr; }
    void DrawChunkRecords(const DynamicVBOChunkHandle&, VertexDeclaration*, uint32_t, const DrawBuffersRange*,
                          uint32_t, uint32_t) override
    {
    }
    void CommitChunk(const DynamicVBOChunkHandle&, uint32_t, uint32_t) override {}

    size_t GetVertexStagingCapacity() const { return m_VertexStaging.capacity(); }
    size_t GetIndexStagingCapacity() const { return m_IndexStaging.capacity(); }

private:
    GfxDeviceClient& m_Client;
    dynamic_array<uint8_t> m_VertexStaging;
    dynamic_array<uint16_t> m_IndexStaging;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCount = 0;
    uint32_t m_Stride = 0;
    int32_t m_RenderMode = -1;
    bool m_IndicesRequested = false;
    bool m_Locked = false;
    // The last release reached the worker (its real chunk exists).
    bool m_ChunkSent = false;
};
} // namespace Nuvra
