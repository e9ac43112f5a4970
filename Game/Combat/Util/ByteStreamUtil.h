#pragma once
// ByteStreamUtil: little-endian numbers read from a byte reader, 0 once the
// reader is at its end. A value that is cut short (fewer bytes left than it
// needs, but not none) raises System.ArgumentException and reads nothing:
// callers read whole values only.
//
//   ByteReader reader(bytes);
//   while (!ByteStreamUtil::IsAtEnd(reader))
//       total += ByteStreamUtil::ReadUInt16OrZero(reader);

#include <cstddef>
#include <cstdint>
#include <span>

namespace Game
{
// A forward reader over bytes it does not own.
class ByteReader
{
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}
    size_t get_Position() const { return m_Position; }
    size_t get_Length() const { return m_Bytes.size(); }
    // Copies up to count bytes and advances past them; answers the copied count.
    size_t Read(uint8_t* into, size_t count);

private:
    std::span<const uint8_t> m_Bytes;
    size_t m_Position = 0;
};

class ByteStreamUtil
{
public:
    static bool IsAtEnd(const ByteReader& reader) { return reader.get_Position() == reader.get_Length(); }
    static int32_t ReadInt32OrZero(ByteReader& reader);
    static uint32_t ReadUInt32OrZero(ByteReader& reader);
    static uint16_t ReadUInt16OrZero(ByteReader& reader);
};
} // namespace Game
