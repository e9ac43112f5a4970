/*
 * Manages the stream's storage and moves blocks of bits at arbitrary bit offsets; the per-field
 * operations are inline in the header and share the same state. m_Data points either at a caller's
 * buffer or at m_Owned, and Reserve turns the first case into the second before a write. Writes
 * append at m_BitsUsed, while reads advance m_ReadOffset, which stays at or below m_BitsUsed.
 * Owned bits past m_BitsUsed must stay zero, because WriteTopBits ORs new bits into them.
 */
#include "Platform/NetPeer/BitStream.h"

#include <algorithm>

namespace Nuvra::Net
{
BitStream::BitStream(const uint8_t* data, size_t byteLength, bool copyData)
{
    if (copyData)
    {
        SetData(data, byteLength);
        return;
    }
    m_Data = data;
    m_DataBytes = byteLength;
    m_BitsUsed = static_cast<uint32_t>(byteLength * 8);
}

BitStream::BitStream(const BitStream& other)
{
    *this = other;
}

BitStream& BitStream::operator=(const BitStream& other)
{
    if (this == &other)
        return *this;
    // Copies the used bytes even when the other stream only wraps a buffer, so the copy does not
    // depend on that buffer's lifetime.
    m_Owned.assign(other.m_Data, other.m_Data + other.GetNumberOfBytesUsed());
    m_Data = m_Owned.data();
    m_DataBytes = m_Owned.size();
    m_BitsUsed = other.m_BitsUsed;
    m_ReadOffset = other.m_ReadOffset;
    m_Failed = other.m_Failed;
    return *this;
}

void BitStream::Reset()
{
    // Zero what was written, keeping the storage: bits past the end stay 0.
    std::memset(m_Owned.data(), 0, std::min(m_Owned.size(), static_cast<size_t>(GetNumberOfBytesUsed()) + 8));
    if (m_Data != m_Owned.data())
        m_Owned.clear();
    m_Data = m_Owned.data();
    m_DataBytes = m_Owned.size();
    m_BitsUsed = 0;
    m_ReadOffset = 0;
    m_Failed = false;
}

void BitStream::SetData(const uint8_t* data, size_t byteLength)
{
    m_Owned.assign(data, data + byteLength);
    m_Data = m_Owned.data();
    m_DataBytes = m_Owned.size();
    m_BitsUsed = static_cast<uint32_t>(byteLength * 8);
    m_ReadOffset = 0;
    m_Failed = false;
}

void BitStream::Reserve(size_t byteCount)
{
    if (m_Data != m_Owned.data())
    {
        // A wrapped buffer is never written: take a copy first.
        std::vector<uint8_t> copy(m_Data, m_Data + GetNumberOfBytesUsed());
        m_Owned.swap(copy);
    }
    // Growth at least doubles the storage, so many small writes reallocate rarely: 64 bytes asked
    // to hold 65 become 128.
    if (m_Owned.size() < byteCount)
        m_Owned.resize(std::max(byteCount, m_Owned.size() * 2), 0);
    // The resize may have moved the storage, so the pointer has to be taken again.
    m_Data = m_Owned.data();
    m_DataBytes = m_Owned.size();
}

uint8_t* BitStream::WritableBytes(uint32_t extraBits)
{
    Reserve((static_cast<size_t>(m_BitsUsed) + extraBits + 7) / 8 + 1);
    return m_Owned.data();
}

void BitStream::WriteBits(const uint8_t* input, uint32_t bitCount, bool rightAligned)
{
    // An empty source stream may have a null data pointer; leaving here keeps it from being
    // touched.
    if (bitCount == 0)
        return;
    uint8_t* bytes = WritableBytes(bitCount);
    const uint32_t wholeBytes = bitCount / 8;
    const uint32_t tailBits = bitCount % 8;
    const uint32_t shift = m_BitsUsed % 8;
    uint32_t at = m_BitsUsed / 8;

    if (shift == 0)
    {
        std::memcpy(bytes + at, input, wholeBytes);
        at += wholeBytes;
    }
    else
    {
        for (uint32_t i = 0; i < wholeBytes; ++i, ++at)
        {
            // With the 3 bits 101 already in this byte and an input of 0xFF, this byte becomes
            // 10111111 and the next 11100000. The second store replaces the whole next byte, which
            // leaves its unused low bits zero.
            bytes[at] = static_cast<uint8_t>((bytes[at] & (0xFF << (8 - shift))) | (input[i] >> shift));
            bytes[at + 1] = static_cast<uint8_t>(input[i] << (8 - shift));
        }
    }
    if (tailBits != 0)
    {
        // The tail's bits, moved to the top of a byte.
        uint8_t tail = input[wholeBytes];
        // For 3 tail bits, a right-aligned 0x05 is shifted to 0xA0, while a left-aligned 0xBF is
        // masked to 0xA0.
        tail = rightAligned ? static_cast<uint8_t>(tail << (8 - tailBits)) : static_cast<uint8_t>(tail & (0xFF << (8 - tailBits)));
        if (shift == 0)
            bytes[at] = tail;
        else
        {
            bytes[at] = static_cast<uint8_t>((bytes[at] & (0xFF << (8 - shift))) | (tail >> shift));
            if (shift + tailBits > 8)
                bytes[at + 1] = static_cast<uint8_t>(tail << (8 - shift));
        }
    }
    m_BitsUsed += bitCount;
}

void BitStream::Write(const BitStream& other)
{
    // The other stream's bytes hold its bits from the top of each byte down.
    WriteBits(other.m_Data, other.m_BitsUsed, false);
}

bool BitStream::ReadBits(uint8_t* output, uint32_t bitCount, bool rightAligned)
{
    if (bitCount > GetNumberOfUnreadBits())
        return Fail();
    if (bitCount == 0)
        return true;
    const uint32_t wholeBytes = bitCount / 8;
    const uint32_t tailBits = bitCount % 8;
    const uint32_t shift = m_ReadOffset % 8;
    uint32_t at = m_ReadOffset / 8;
    if (shift == 0)
    {
        std::memcpy(output, m_Data + at, wholeBytes);
        at += wholeBytes;
    }
    else
    {
        for (uint32_t i = 0; i < wholeBytes; ++i, ++at)
            output[i] = static_cast<uint8_t>((m_Data[at] << shift) | (m_Data[at + 1] >> (8 - shift)));
    }
    if (tailBits != 0)
    {
        uint8_t tail = static_cast<uint8_t>(m_Data[at] << shift);
        // The next byte is touched only when the tail crosses into it, as with shift 6 and 3 bits;
        // otherwise the read could pass the end of a wrapped buffer.
        if (shift + tailBits > 8)
            tail = static_cast<uint8_t>(tail | (m_Data[at + 1] >> (8 - shift)));
        tail = static_cast<uint8_t>(tail & (0xFF << (8 - tailBits)));
        output[wholeBytes] = rightAligned ? static_cast<uint8_t>(tail >> (8 - tailBits)) : tail;
    }
    m_ReadOffset += bitCount;
    return true;
}

bool BitStream::ReadBytes(void* output, size_t byteCount)
{
    // Comparing in bytes makes a huge count fail here, before the multiplication and the 32-bit
    // cast below could wrap it to a small one.
    if (byteCount > GetNumberOfUnreadBits() / 8)
        return Fail();
    return ReadBits(static_cast<uint8_t*>(output), static_cast<uint32_t>(byteCount * 8), true);
}

bool BitStream::IgnoreBits(uint32_t bitCount)
{
    if (bitCount > GetNumberOfUnreadBits())
    {
        m_ReadOffset = m_BitsUsed;
        return Fail();
    }
    m_ReadOffset += bitCount;
    return true;
}
} // namespace Nuvra::Net
