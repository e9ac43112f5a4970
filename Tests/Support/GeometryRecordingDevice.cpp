/*
 * Keeps the vertex bytes, index bytes and draws of a dynamic geometry buffer in host memory so
 * they can be read back later. The device creates the buffer, which writes straight into the
 * device's own chunk map and draw list, and the getters look up that same map by frame stamp and
 * chunk ID. The scoped holder makes such a device current and takes it away again.
 */
#include "Tests/Support/GeometryRecordingDevice.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"

namespace Nuvra
{
// Chunk memory is plain host memory kept per chunk until the device goes.
class KeepingDynamicVBO final : public DynamicVBO
{
public:
    explicit KeepingDynamicVBO(GeometryRecordingDevice& device) : m_Device(device) {}

    void* AllocateVertexSpace(uint32_t bytes, const DynamicVBOChunkHandle& handle) override
    {
        std::vector<uint8_t>& memory = Bytes(handle).vertices;
        // Asking again for the same chunk refills its bytes and may move them, so an earlier
        // pointer is then stale. Bytes the writer skips read back as 0xCD.
        memory.assign(bytes, 0xCD);
        return memory.data();
    }
    void* AllocateIndexSpace(uint32_t bytes, const DynamicVBOChunkHandle& handle) override
    {
        std::vector<uint8_t>& memory = Bytes(handle).indices;
        memory.assign(bytes, 0xCD);
        return memory.data();
    }
    void CommitChunk(const DynamicVBOChunkHandle&, uint32_t, uint32_t) override {}
    void DrawChunk(const DynamicVBOChunkHandle& handle, VertexDeclaration*, uint32_t channels,
                   const DynamicVBODraw* draws, uint32_t drawCount) override
    {
        RecordedChunkDraw record;
        record.chunkID = handle.m_ChunkID;
        record.channels = channels;
        // The draws are copied, so the record does not depend on the caller's array after the
        // call.
        record.draws.assign(draws, draws + drawCount);
        m_Device.m_Draws.push_back(record);
    }

private:
    GeometryRecordingDevice::ChunkBytes& Bytes(const DynamicVBOChunkHandle& handle)
    {
        return m_Device.m_Chunks[{handle.m_FrameStamp, handle.m_ChunkID}];
    }
    GeometryRecordingDevice& m_Device;
};

DynamicVBO* GeometryRecordingDevice::CreateDynamicVBO()
{
    return new KeepingDynamicVBO(*this);
}

namespace
{
const std::vector<uint8_t> kNoBytes;
}

const std::vector<uint8_t>& GeometryRecordingDevice::GetVertexBytes(const DynamicVBOChunkHandle& handle) const
{
    const auto found = m_Chunks.find({handle.m_FrameStamp, handle.m_ChunkID});
    return found != m_Chunks.end() ? found->second.vertices : kNoBytes;
}

const std::vector<uint8_t>& GeometryRecordingDevice::GetIndexBytes(const DynamicVBOChunkHandle& handle) const
{
    const auto found = m_Chunks.find({handle.m_FrameStamp, handle.m_ChunkID});
    return found != m_Chunks.end() ? found->second.indices : kNoBytes;
}

ScopedGeometryRecordingDevice::ScopedGeometryRecordingDevice()
    : m_Device(NUVRA_NEW(GeometryRecordingDevice, kMemGfxDevice)())
{
    SetGfxDevice(m_Device);
}

ScopedGeometryRecordingDevice::~ScopedGeometryRecordingDevice()
{
    // The slot is cleared first, so the current device is never a destroyed one.
    SetGfxDevice(nullptr);
    NUVRA_DELETE(m_Device, kMemGfxDevice);
}
} // namespace Nuvra
