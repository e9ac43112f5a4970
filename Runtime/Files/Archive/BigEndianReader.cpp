/*
 * Decodes big-endian fields from a byte source through a 4096-byte window held in the reader. The
 * typed reads all end in ReadBytes, which copies from the window, refills it when the position
 * lies outside it, or bypasses it for long runs. Positions are absolute, so Seek and Skip leave
 * the window alone and the next read checks whether it still applies. Failure is sticky: ReadBytes
 * and Skip refuse from then on, and Seek does not clear it.
 */
#include "Runtime/Files/Archive/BigEndianReader.h"

#include "Runtime/Files/FileAccessor.h"

#include <cstring>

namespace Nuvra
{
bool FileArchiveInput::ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    return m_Accessor.ReadAt(position, length, buffer, bytesRead);
}

uint64_t FileArchiveInput::GetLength()
{
    return m_Accessor.GetLength();
}

bool MemoryArchiveInput::ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    // Reading at or past the end succeeds with zero bytes; BigEndianReader turns that into a
    // failure.
    if (position >= m_Size)
        return true;
    // Subtracting avoids an overflow in position + length: size 10, position 8 and length 4 give 2
    // bytes.
    bytesRead = length < m_Size - position ? length : m_Size - position;
    std::memcpy(buffer, m_Bytes + position, bytesRead);
    return true;
}

BigEndianReader::BigEndianReader(ArchiveInput& input, uint64_t position) : m_Input(input), m_Position(position) {}

uint64_t BigEndianReader::Remaining()
{
    const uint64_t length = m_Input.GetLength();
    // Seek accepts any position, so one past the end must give 0 rather than wrap.
    return m_Position < length ? length - m_Position : 0;
}

bool BigEndianReader::Fill()
{
    uint64_t read = 0;
    if (!m_Input.ReadAt(m_Position, kWindowSize, m_Window, read) || read == 0)
    {
        // An empty window contains no position, so whatever the failed read left in the buffer is
        // never served.
        m_WindowSize = 0;
        return false;
    }
    m_WindowStart = m_Position;
    m_WindowSize = read;
    return true;
}

bool BigEndianReader::ReadBytes(void* destination, uint64_t length)
{
    if (m_Failed)
        return false;
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (length > 0)
    {
        // A field may straddle two windows: 6 bytes at 4093, with 0 to 4095 loaded, copy 3, refill
        // at 4096 and copy the other 3.
        const bool inWindow = m_Position >= m_WindowStart && m_Position < m_WindowStart + m_WindowSize;
        if (!inWindow)
        {
            if (length >= kWindowSize)
            {
                // Long runs go straight to the destination.
                uint64_t read = 0;
                if (!m_Input.ReadAt(m_Position, length, out, read) || read != length)
                {
                    m_Failed = true;
                    return false;
                }
                m_Position += length;
                return true;
            }
            if (!Fill())
            {
                m_Failed = true;
                return false;
            }
        }
        const uint64_t offset = m_Position - m_WindowStart;
        const uint64_t available = m_WindowSize - offset;
        const uint64_t count = length < available ? length : available;
        std::memcpy(out, m_Window + offset, count);
        out += count;
        m_Position += count;
        length -= count;
    }
    return true;
}

bool BigEndianReader::ReadU8(uint8_t& value)
{
    return ReadBytes(&value, 1);
}

bool BigEndianReader::ReadU16(uint16_t& value)
{
    uint8_t bytes[2];
    if (!ReadBytes(bytes, sizeof(bytes)))
        return false;
    value = static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
    return true;
}

bool BigEndianReader::ReadU32(uint32_t& value)
{
    uint8_t bytes[4];
    if (!ReadBytes(bytes, sizeof(bytes)))
        return false;
    // The casts keep a top byte of 0x80 or more out of the sign bit of int.
    value = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
            static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    return true;
}

bool BigEndianReader::ReadU64(uint64_t& value)
{
    uint32_t high = 0;
    uint32_t low = 0;
    if (!ReadU32(high) || !ReadU32(low))
        return false;
    value = static_cast<uint64_t>(high) << 32 | low;
    return true;
}

bool BigEndianReader::ReadText(EngineString& text)
{
    text.clear();
    uint8_t byte = 0;
    while (ReadU8(byte))
    {
        if (byte == 0)
            return true;
        text.push_back(static_cast<char>(byte));
    }
    return false;
}

bool BigEndianReader::Skip(uint64_t length)
{
    if (m_Failed)
        return false;
    // Comparing with Remaining keeps the addition below from overflowing; landing exactly on the
    // end is allowed.
    if (length > Remaining())
    {
        m_Failed = true;
        return false;
    }
    m_Position += length;
    return true;
}
} // namespace Nuvra
