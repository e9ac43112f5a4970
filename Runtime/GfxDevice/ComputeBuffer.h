#pragma once
// ComputeBuffer: the engine's record of a device data buffer for compute
// and procedural drawing (element count, stride in bytes, kind bits, the
// device buffer ID). Creating the record has the device make the buffer;
// deleting it destroys the buffer. Every live record is in one engine-wide
// list.
//
//   ComputeBuffer* buffer = NUVRA_NEW(ComputeBuffer, kMemNewDelete)(64, 16, 0);
//   buffer->SetData(floats, sizeof(floats));        // clamped to 64 x 16 bytes
//   NUVRA_DELETE(buffer, kMemNewDelete);
//
// Main thread only, like the device.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// Kinds that carry a hidden counter, copied by CopyCount.
constexpr uint32_t kComputeBufferAppend = 2;
constexpr uint32_t kComputeBufferCounter = 4;

class ComputeBuffer
{
public:
    // A negative count or stride, or a device without compute support,
    // leaves the record without device storage (buffer ID 0).
    ComputeBuffer(int32_t count, int32_t stride, uint32_t type);
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    size_t GetCount() const { return m_Count; }
    size_t GetStride() const { return m_Stride; }
    uint32_t GetType() const { return m_Type; }
    // 0 when the device holds no storage for it.
    ComputeBufferID GetBufferID() const { return m_BufferID; }

    // Uploads min(count x stride, size) bytes rounded down to whole strides;
    // nothing for empty data or without device storage.
    void SetData(const void* data, size_t size);

    // The hidden counter of an append or counter source into the
    // destination at the byte offset; nothing when either lacks storage.
    static void CopyCount(const ComputeBuffer* source, const ComputeBuffer* destination, uint32_t offset);

    // Records alive now (the engine-wide list's length).
    static size_t GetLiveCount();

private:
    size_t m_Count = 0;
    size_t m_Stride = 0;
    uint32_t m_Type = 0;
    ComputeBufferID m_BufferID = 0;
    ComputeBuffer* m_Previous = nullptr;
    ComputeBuffer* m_Next = nullptr;
};
} // namespace Nuvra
