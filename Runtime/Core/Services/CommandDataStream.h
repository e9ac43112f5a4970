#pragma once
// CommandDataStream: the recorded bytes of a rendering command buffer. A
// command buffer is copied for rendering, and the copy owns its own bytes,
// so the copy and its source can be used on different threads afterwards.
//
//   CommandDataStream recorded = buffer.GetStream();
//   CommandDataStream forRendering(recorded);          // shares nothing with `recorded`

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class CommandDataStream
{
public:
    static constexpr int kDataAlignment = 64;

    CommandDataStream() = default;
    // Its own block of the source's capacity (label "Utility", aligned to
    // 64) holding the source's bytes in use; the owner word is kept.
    CommandDataStream(const CommandDataStream& source);
    CommandDataStream& operator=(const CommandDataStream&) = delete;
    ~CommandDataStream();

    // Makes room for capacity bytes, keeping the bytes in use; false when the
    // block could not be had (the stream is then unchanged).
    bool Reserve(uint64_t capacity);
    // Appends bytes, growing the block as needed.
    bool Append(const void* bytes, uint64_t size);

    const uint8_t* GetData() const { return m_Data; }
    uint64_t GetCapacity() const { return m_Capacity; }
    uint64_t GetSize() const { return m_Size; }

    // A word of the command buffer's own that travels with the bytes.
    uint64_t m_OwnerWord = 0;

private:
    uint8_t* m_Data = nullptr;
    uint64_t m_Capacity = 0;
    uint64_t m_Size = 0;
};
} // namespace Nuvra
