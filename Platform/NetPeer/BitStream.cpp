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
    if (m_Owned.size() < byteCount)
        m_Owned.resize(std::max(byteCount, m_Owned.size() * 2), 0);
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
            bytes[at] = static_cast<uint8_t>((bytes[at] & (0xFF << (8 - shift))) | (input[i] >> shift));
            bytes[at + 1] = static_cast<uint8_t>(input[i] << (8 - shift));
        }
    }
    if (tailBits != 0)
    {
        // The tail's bits, moved to the top of a byte.
        uint8_t tail = input[wholeBytes];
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

void BitStream::Write(bool value)
{
    WriteTopBits(value ? 1ull << 63 : 0, 1);
}

void BitStream::WriteBitsOf(uint32_t value, uint32_t bitCount)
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
    if (byteCount > GetNumberOfUnreadBits() / 8)
        return Fail();
    return ReadBits(static_cast<uint8_t*>(output), static_cast<uint32_t>(byteCount * 8), true);
}

bool BitStream::Read(bool& value)
{
    if (GetNumberOfUnreadBits() < 1)
        return Fail();
    value = (m_Data[m_ReadOffset / 8] & (0x80 >> (m_ReadOffset % 8))) != 0;
    ++m_ReadOffset;
    return true;
}

bool BitStream::ReadBitsOf(uint32_t& value, uint32_t bitCount)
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
