#pragma once
// GfxCommandWriter and GfxCommandReader: the encoding of device commands in
// a ThreadedStreamBuffer, one side each. Every position stays a multiple of
// 4; 8-byte fields and records are first rounded up to a multiple of 8; an
// item that would cross the end of a ring starts again at offset 0. Both
// sides compute the same sizes and paddings from the same calls, which is
// all that keeps them in step (there are no length words or checksums).
//
//   writer.WriteCommand(kGfxCmd_SetStencilState);
//   writer.WriteAligned(record);            // p64
//   writer.WriteValue<int32_t>(reference);  // i32
//   ...
//   const uint32_t id = reader.ReadCommand();
//   auto* record = reader.ReadAligned<const void*>();
//   int32_t reference = reader.ReadValue<int32_t>();
//
// Bulk data travels by reference (the caller's pointer), inline (copied into
// the stream) or streamed (4096-byte chunks, each followed by the marker
// 1234), chosen by WriteBufferData and mirrored by ReadBufferData.

#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Nuvra
{
constexpr size_t kGfxStreamChunkSize = 4096;
constexpr size_t kGfxStreamAlignment = 4;

constexpr size_t AlignGfxStreamSize(size_t size)
{
    return (size + 3) & ~static_cast<size_t>(3);
}

class GfxCommandWriter
{
public:
    void SetStream(ThreadedStreamBuffer* stream) { m_Stream = stream; }
    ThreadedStreamBuffer* GetStream() const { return m_Stream; }
    // While a display list is recorded large data is copied inline, never
    // streamed (the list is read back long after it was written).
    void SetRecordingDisplayList(bool recording) { m_RecordingDisplayList = recording; }
    bool IsRecordingDisplayList() const { return m_RecordingDisplayList; }

    // True when one record of `size` bytes can ever be reserved (a ring
    // refuses a record larger than itself).
    bool CanHoldRecord(size_t size) const
    {
        if (m_Stream == nullptr)
            return false;
        const size_t rounded = AlignGfxStreamSize(size);
        if (m_Stream->GetMode() == ThreadedStreamBuffer::kModeThreaded)
            return rounded <= static_cast<size_t>(m_Stream->GetBufferSize());
        return rounded <= static_cast<size_t>(0x7FFFFFFF);
    }

    [[gnu::always_inline]] void WriteCommand(GfxCommand id) { WriteValue<uint32_t>(static_cast<uint32_t>(id)); }
    // A value at the current 4-byte position, its slot rounded up to 4.
    template <class T> [[gnu::always_inline]] void WriteValue(const T& value) { StoreValue<T, 4>(value); }
    // A value after rounding the position up to a multiple of 8.
    template <class T> [[gnu::always_inline]] void WriteAligned(const T& value) { StoreValue<T, 8>(value); }
    // Reserves `size` bytes (rounded up to 4) at the given alignment; null
    // when the stream refuses the record.
    void* WriteRecord(size_t size, size_t alignment)
    {
        return m_Stream->GetWriteDataPointer(AlignGfxStreamSize(size), alignment);
    }
    void WriteBytes(const void* data, size_t size, size_t alignment)
    {
        Store(data, size, alignment);
    }
    // The text length + 1, then the text with its terminating zero.
    void WriteString(const char* text);
    // By reference, streamed (more than half the ring, not recording a
    // list) or inline; publishes at the end.
    void WriteBufferData(const void* data, size_t size, bool byReference);
    // The streamed form: total size, then chunks each followed by 1234.
    bool WriteStreamingData(const void* data, size_t size);
    // True when WriteBufferData of `size` bytes would stream.
    bool WouldStream(size_t size) const;
    void Submit();

private:
    // The size is known here, so the copy is a few moves.
    template <class T, size_t Alignment> [[gnu::always_inline]] void StoreValue(const T& value)
    {
        if (void* destination = m_Stream->GetWriteDataPointer(AlignGfxStreamSize(sizeof(T)), Alignment))
            std::memcpy(destination, &value, sizeof(T));
    }
    void Store(const void* data, size_t size, size_t alignment)
    {
        if (void* destination = WriteRecord(size, alignment))
            std::memcpy(destination, data, size);
    }

    ThreadedStreamBuffer* m_Stream = nullptr;
    bool m_RecordingDisplayList = false;
};

class GfxCommandReader
{
public:
    explicit GfxCommandReader(ThreadedStreamBuffer& stream) : m_Stream(stream) {}

    uint32_t ReadCommand() { return ReadValue<uint32_t>(); }
    template <class T> T ReadValue()
    {
        T value{};
        Load(&value, sizeof(T), 4);
        return value;
    }
    template <class T> T ReadAligned()
    {
        T value{};
        Load(&value, sizeof(T), 8);
        return value;
    }
    const void* ReadRecord(size_t size, size_t alignment);
    // Null when the stream refuses the read.
    const char* ReadString();
    // Mirrors WriteBufferData: the caller's pointer, a pointer into the
    // stream, or a copy of streamed bytes kept in `scratch`.
    const void* ReadBufferData(size_t size, bool byReference, bool fromDisplayList, std::vector<uint8_t>& scratch);
    bool ReadStreamingData(void* destination, size_t size);
    void Release() { m_Stream.ReadReleaseData(); }

private:
    void Load(void* destination, size_t size, size_t alignment);

    ThreadedStreamBuffer& m_Stream;
};
} // namespace Nuvra
