#pragma once
// DynamicVBO: the base of the dynamic geometry buffers into which immediate
// mode, batching and sprites write per-frame geometry. A device makes its
// own through CreateDynamicVBO; the chunk operations are the buffers'.

#include <cstdint>

namespace Nuvra
{
struct DynamicVBOChunkHandle
{
    void* m_VertexMemory = nullptr;
    void* m_IndexMemory = nullptr;
    uint32_t m_ChunkID = 0;
    uint32_t m_FrameTag = 0;
};

class DynamicVBO
{
public:
    virtual ~DynamicVBO() = default;
    // Reserves room for a chunk; false when the buffer cannot give it.
    virtual bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, int32_t renderMode,
                          DynamicVBOChunkHandle& handle) = 0;
    virtual void ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount) = 0;
    // Starts a new frame (frame parity alternates between frames).
    virtual void BeginFrame(uint16_t frameParity) = 0;
};
} // namespace Nuvra
