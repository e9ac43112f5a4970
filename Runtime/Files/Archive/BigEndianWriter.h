#pragma once
// BigEndianWriter: appends big-endian, unaligned archive records to a byte
// array (the header and the table are built in memory, then written in one
// piece).
//
//   dynamic_array<uint8_t> bytes(kMemTempAlloc);
//   BigEndianWriter writer(bytes);
//   writer.WriteText("NuvraFS");
//   writer.WriteU32(6);

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>
#include <cstring>

namespace Nuvra
{
class BigEndianWriter
{
public:
    explicit BigEndianWriter(dynamic_array<uint8_t>& bytes) : m_Bytes(bytes) {}

    void WriteBytes(const void* data, size_t length)
    {
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + length);
        if (length > 0)
            std::memcpy(m_Bytes.data() + at, data, length);
    }
    void WriteZeros(size_t length)
    {
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + length);
        std::memset(m_Bytes.data() + at, 0, length);
    }
    void WriteU16(uint16_t value)
    {
        const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
        WriteBytes(bytes, sizeof(bytes));
    }
    void WriteU32(uint32_t value)
    {
        const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                                  static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
        WriteBytes(bytes, sizeof(bytes));
    }
    void WriteU64(uint64_t value)
    {
        WriteU32(static_cast<uint32_t>(value >> 32));
        WriteU32(static_cast<uint32_t>(value));
    }
    // The text and its zero byte.
    void WriteText(const char* text) { WriteBytes(text, std::strlen(text) + 1); }

private:
    dynamic_array<uint8_t>& m_Bytes;
};
} // namespace Nuvra
