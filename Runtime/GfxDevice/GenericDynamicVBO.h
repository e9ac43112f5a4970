#pragma once
// GenericDynamicVBO: the dynamic geometry buffer over ordinary device
// buffers. Mode 2 packs many chunks into a few large buffers that grow by
// powers of two and are reused every frame; the other modes give every
// chunk a buffer of its own, re-specified to the chunk's exact size, which
// lets the driver hand out fresh memory instead of waiting for the GPU.
//
//   GenericDynamicVBO vbo(device, kDynamicVBOModeSubAllocate, 0x400000, 0x10000);

#include "Runtime/GfxDevice/DynamicVBO.h"

namespace Nuvra
{
class GfxDevice;

// Buffer modes (also the usage the buffers are specified with).
constexpr int32_t kDynamicVBOModeBufferPerChunk = 1;
constexpr int32_t kDynamicVBOModeSubAllocate = 2;

class GenericDynamicVBO final : public DynamicVBO
{
public:
    GenericDynamicVBO(GfxDevice& device, int32_t mode, uint32_t minVertexBufferSize, uint32_t minIndexBufferSize);
    ~GenericDynamicVBO() override;

    void NewFrame(uint16_t frameIndex) override;
    void* AllocateVertexSpace(uint32_t bytes, const DynamicVBOChunkHandle& handle) override;
    void* AllocateIndexSpace(uint32_t bytes, const DynamicVBOChunkHandle& handle) override;
    void DrawChunkRecords(const DynamicVBOChunkHandle& handle, VertexDeclaration* declaration, uint32_t channels,
                          const DrawBuffersRange* records, uint32_t count, uint32_t stride) override;
    void CommitChunk(const DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount) override;

    // The size a buffer of currentSize gets for a request of needed bytes.
    static uint32_t ComputeNewBufferSize(int32_t mode, uint32_t currentSize, uint32_t needed);

    size_t GetVertexBufferCount() const { return m_VertexBuffers.size(); }
    size_t GetIndexBufferCount() const { return m_IndexBuffers.size(); }
    int64_t GetCurrentVertexBufferIndex() const { return m_CurrentVertexBuffer; }
    uint32_t GetCurrentVertexOffset() const { return m_CurrentVertexOffset; }
    uint32_t GetCurrentIndexOffset() const { return m_CurrentIndexOffset; }

private:
    template <class Buffer>
    void* AllocateSpace(uint32_t bytes, uint32_t stride, dynamic_array<Buffer*>& buffers, int64_t& current,
                        uint32_t& offset, uint32_t minimumSize, Buffer*& chunkBuffer);

    GfxDevice& m_Device;
    int32_t m_Mode;
    dynamic_array<VertexBuffer*> m_VertexBuffers;
    dynamic_array<IndexBuffer*> m_IndexBuffers;
    uint32_t m_CurrentVertexOffset = 0;
    uint32_t m_CurrentIndexOffset = 0;
    int64_t m_CurrentVertexBuffer = -1;
    int64_t m_CurrentIndexBuffer = -1;
    uint32_t m_MinVertexBufferSize;
    uint32_t m_MinIndexBufferSize;
};
} // namespace Nuvra
