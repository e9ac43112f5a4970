#pragma once
// BitStream: the bit-granular message buffer of the multiplayer layer.
// Fields follow each other with no alignment: a bool is one bit, multi-byte
// integers and floats travel in network byte order, raw byte blocks start
// at whatever bit the stream is at.
//
//   BitStream out;
//   out.Write(uint8_t(131));
//   out.Write(int32_t(1));           // four bytes, big-endian
//   out.Write(true);                 // one bit
//
//   BitStream in(packet->data, packet->length, false); // wraps, no copy
//   uint8_t id; int32_t version;
//   if (!in.Read(id) || !in.Read(version)) ... // short message
//
// A read past the end answers false, sets the failed mark and leaves its
// destination unchanged. Not synchronised.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace Nuvra::Net
{
class BitStream
{
public:
    BitStream() = default;
    // Wraps `byteLength` bytes for reading. Without a copy the caller keeps
    // the bytes alive while the stream reads them; the first write copies.
    BitStream(const uint8_t* data, size_t byteLength, bool copyData);

    BitStream(const BitStream& other);
    BitStream& operator=(const BitStream& other);

    // Empty again: no bits, read position 0, failed mark cleared.
    void Reset();
    // Replaces the contents by a copy of the bytes; read position 0.
    void SetData(const uint8_t* data, size_t byteLength);

    // Writes `bitCount` bits taken from `input`'s bytes in order: whole bytes
    // first, each from its highest bit down, then the remaining bits of the
    // next byte, its low bits when `rightAligned`, else its high bits.
    void WriteBits(const uint8_t* input, uint32_t bitCount, bool rightAligned = true);
    void WriteBytes(const void* input, size_t byteCount) { WriteBits(static_cast<const uint8_t*>(input), static_cast<uint32_t>(byteCount * 8), true); }
    void Write(bool value);
    // Integers, enums and floats, in network byte order.
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    void Write(T value)
    {
        // Network byte order is the value's bits from the top down.
        if constexpr (sizeof(T) <= 4)
        {
            using Bits = std::conditional_t<sizeof(T) == 1, uint8_t, std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>>;
            Bits bits;
            std::memcpy(&bits, &value, sizeof(T));
            WriteTopBits(static_cast<uint64_t>(bits) << (64 - 8 * sizeof(T)), 8 * sizeof(T));
        }
        else
        {
            uint64_t bits;
            std::memcpy(&bits, &value, sizeof(T));
            WriteTopBits(bits & 0xFFFFFFFF00000000ull, 32);
            WriteTopBits(bits << 32, 32);
        }
    }
    // The low `bitCount` bits of a value (at most 32), written from the
    // value's little-endian bytes as WriteBits does.
    void WriteBitsOf(uint32_t value, uint32_t bitCount);
    // Appends every bit of another stream.
    void Write(const BitStream& other);

    bool ReadBits(uint8_t* output, uint32_t bitCount, bool rightAligned = true);
    bool ReadBytes(void* output, size_t byteCount);
    bool Read(bool& value);
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    bool Read(T& value)
    {
        if (GetNumberOfUnreadBits() < 8 * sizeof(T))
            return Fail();
        if constexpr (sizeof(T) <= 4)
        {
            using Bits = std::conditional_t<sizeof(T) == 1, uint8_t, std::conditional_t<sizeof(T) == 2, uint16_t, uint32_t>>;
            const Bits bits = static_cast<Bits>(ReadRightAligned(8 * sizeof(T)));
            std::memcpy(&value, &bits, sizeof(T));
        }
        else
        {
            const uint64_t high = ReadRightAligned(32);
            const uint64_t bits = high << 32 | ReadRightAligned(32);
            std::memcpy(&value, &bits, sizeof(T));
        }
        return true;
    }
    // Reads `bitCount` bits (at most 32) as WriteBitsOf wrote them.
    bool ReadBitsOf(uint32_t& value, uint32_t bitCount);

    // Moves the read position; past the end it stops at the end and fails.
    bool IgnoreBits(uint32_t bitCount);
    bool IgnoreBytes(uint32_t byteCount) { return IgnoreBits(byteCount * 8); }
    void ResetReadPosition() { m_ReadOffset = 0; }
    void SetReadOffset(uint32_t bitOffset) { m_ReadOffset = bitOffset <= m_BitsUsed ? bitOffset : m_BitsUsed; }
    uint32_t GetReadOffset() const { return m_ReadOffset; }

    uint32_t GetNumberOfBitsUsed() const { return m_BitsUsed; }
    uint32_t GetNumberOfBytesUsed() const { return (m_BitsUsed + 7) / 8; }
    uint32_t GetNumberOfUnreadBits() const { return m_BitsUsed - m_ReadOffset; }
    const uint8_t* GetData() const { return m_Data; }

    // Set by any read that ran past the end; cleared by Reset and SetData.
    bool HasFailed() const { return m_Failed; }

private:
    // Writes the top `bitCount` (at most 57) bits of a 64-bit word. Storage
    // beyond the written bits is kept zero, so the bits are OR-ed in.
    void WriteTopBits(uint64_t leftAligned, uint32_t bitCount)
    {
        const size_t at = m_BitsUsed / 8;
        if (m_Data != m_Owned.data() || at + 8 > m_Owned.size())
            Reserve(at + 8);
        // Only the first byte holds earlier bits; the rest are zero. Loading
        // just that byte lets the previous store forward to it.
        uint8_t* bytes = m_Owned.data() + at;
        StoreBigEndian(bytes, static_cast<uint64_t>(bytes[0]) << 56 | (leftAligned >> (m_BitsUsed % 8)));
        m_BitsUsed += bitCount;
    }
    // Reads `bitCount` (at most 57) bits the caller checked are there.
    uint64_t ReadRightAligned(uint32_t bitCount)
    {
        const size_t at = m_ReadOffset / 8;
        uint64_t word;
        if (at + 8 <= m_DataBytes)
            word = LoadBigEndian(m_Data + at);
        else
        {
            uint8_t tail[8] = {};
            std::memcpy(tail, m_Data + at, m_DataBytes - at);
            word = LoadBigEndian(tail);
        }
        const uint64_t value = (word << (m_ReadOffset % 8)) >> (64 - bitCount);
        m_ReadOffset += bitCount;
        return value;
    }
    static uint64_t LoadBigEndian(const uint8_t* bytes)
    {
        uint64_t word;
        std::memcpy(&word, bytes, 8);
        return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
    }
    static void StoreBigEndian(uint8_t* bytes, uint64_t word)
    {
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap64(word);
        std::memcpy(bytes, &word, 8);
    }
    // Makes the storage owned and at least `byteCount` bytes long (new
    // bytes zero).
    void Reserve(size_t byteCount);
    uint8_t* WritableBytes(uint32_t extraBits);
    bool Fail()
    {
        m_Failed = true;
        return false;
    }

    std::vector<uint8_t> m_Owned;
    const uint8_t* m_Data = nullptr;
    size_t m_DataBytes = 0; // readable bytes at m_Data
    uint32_t m_BitsUsed = 0;
    uint32_t m_ReadOffset = 0;
    bool m_Failed = false;
};

// The per-field operations, inline: messages are built field by field.
inline void BitStream::Write(bool value)
{
    WriteTopBits(value ? 1ull << 63 : 0, 1);
}

inline void BitStream::WriteBitsOf(uint32_t value, uint32_t bitCount)
{
    // Whole low bytes first, then the tail's low bits, each from the top.
    bitCount = std::min<uint32_t>(bitCount, 32);
    uint64_t sequence = 0;
    uint32_t remaining = bitCount;
    for (; remaining >= 8; remaining -= 8, value >>= 8)
        sequence = sequence << 8 | (value & 0xFF);
    sequence = sequence << remaining | (value & ((1u << remaining) - 1));
    if (bitCount != 0)
        WriteTopBits(sequence << (64 - bitCount), bitCount);
}

inline bool BitStream::Read(bool& value)
{
    if (GetNumberOfUnreadBits() < 1)
        return Fail();
    value = (m_Data[m_ReadOffset / 8] & (0x80 >> (m_ReadOffset % 8))) != 0;
    ++m_ReadOffset;
    return true;
}

inline bool BitStream::ReadBitsOf(uint32_t& value, uint32_t bitCount)
{
    bitCount = std::min<uint32_t>(bitCount, 32);
    if (bitCount > GetNumberOfUnreadBits())
        return Fail();
    if (bitCount == 0)
    {
        value = 0;
        return true;
    }
    // The write's order: whole low bytes first, then the tail's bits.
    const uint64_t sequence = ReadRightAligned(bitCount);
    const uint32_t tail = bitCount % 8;
    const uint32_t wholeBytes = bitCount / 8;
    const uint64_t bytes = sequence >> tail;
    uint64_t result = (sequence & ((1u << tail) - 1)) << (8 * wholeBytes);
    for (uint32_t i = 0; i < wholeBytes; ++i)
        result |= ((bytes >> (8 * (wholeBytes - 1 - i))) & 0xFF) << (8 * i);
    value = static_cast<uint32_t>(result);
    return true;
}
} // namespace Nuvra::Net
