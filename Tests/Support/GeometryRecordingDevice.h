#pragma once
// GeometryRecordingDevice: the recording device with a dynamic geometry
// buffer that keeps what is written into its chunks and records each chunk
// draw (its sub-ranges and channels), so a test can read geometry jobs'
// output byte for byte without a GPU.
//
//   ScopedGeometryRecordingDevice device;      // current device until the scope ends
//   ... prepare and draw ...
//   device->GetVertexBytes(handle);            // the chunk's vertex bytes
//   device->GetChunkDraws();                   // every DrawChunk call

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Nuvra
{
struct RecordedChunkDraw
{
    int32_t chunkID = -1;
    uint32_t channels = 0;
    std::vector<DynamicVBODraw> draws;
};

class GeometryRecordingDevice final : public RecordingGfxDevice
{
public:
    DynamicVBO* CreateDynamicVBO() override;

    // What was written into a chunk; empty for a chunk never handed out.
    const std::vector<uint8_t>& GetVertexBytes(const DynamicVBOChunkHandle& handle) const;
    const std::vector<uint8_t>& GetIndexBytes(const DynamicVBOChunkHandle& handle) const;
    const std::vector<RecordedChunkDraw>& GetChunkDraws() const { return m_Draws; }
    void ClearChunkDraws() { m_Draws.clear(); }

private:
    friend class KeepingDynamicVBO;
    using ChunkKey = std::pair<uint32_t, int32_t>; // frame stamp, chunk ID
    struct ChunkBytes
    {
        std::vector<uint8_t> vertices;
        std::vector<uint8_t> indices;
    };
    std::map<ChunkKey, ChunkBytes> m_Chunks;
    std::vector<RecordedChunkDraw> m_Draws;
};

class ScopedGeometryRecordingDevice
{
public:
    ScopedGeometryRecordingDevice();
    ~ScopedGeometryRecordingDevice();
    ScopedGeometryRecordingDevice(const ScopedGeometryRecordingDevice&) = delete;
    ScopedGeometryRecordingDevice& operator=(const ScopedGeometryRecordingDevice&) = delete;

    GeometryRecordingDevice* operator->() { return m_Device; }
    GeometryRecordingDevice& operator*() { return *m_Device; }

private:
    GeometryRecordingDevice* m_Device;
};
} // namespace Nuvra
