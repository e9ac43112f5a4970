#pragma once
// Helpers for the serialization tests: writing a value through the binary
// writer into bytes, reading bytes back through a reader, hex fixtures and
// the log entries a test is about.
//
//   dynamic_array<uint8_t> bytes = WriteToBytes(value);
//   EXPECT_EQ(ToVector(bytes), Bytes({0x01, 0x00, 0x00, 0x00}));
//   ReadFromBytes<BinaryStreamReader>(bytes, copy);

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Nuvra
{
// The corrupted-source message as the log shows it for a source name.
inline std::string CorruptedMessage(const std::string& sourceName)
{
    return "The file '" + sourceName + "' is corrupted! Remove it and launch nuvra again!\n[Position out of bounds!]";
}

inline std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> bytes;
    for (int value : values)
        bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

inline std::vector<uint8_t> ToVector(const dynamic_array<uint8_t>& bytes)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

inline dynamic_array<uint8_t> ToArray(const std::vector<uint8_t>& bytes)
{
    dynamic_array<uint8_t> array(kMemSerialization);
    array.assign(bytes.begin(), bytes.end());
    return array;
}

// The log entries of the test itself, without the memory manager's notes
// (a sanitizer build places memory where the allocator remarks on it).
inline std::vector<LogCapture::Entry> TestLogEntries(const LogCapture& log)
{
    std::vector<LogCapture::Entry> entries;
    for (LogCapture::Entry& entry : log.Entries())
    {
        if (entry.m_File.find("Runtime/Core/Memory/") == std::string::npos)
            entries.push_back(std::move(entry));
    }
    return entries;
}

// Writes one field through a BinaryStreamWriter; the bytes as finished.
template <class T> dynamic_array<uint8_t> WriteToBytes(T& value, uint32_t flags = kTransferNoFlags)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer(flags);
    writer.GetCachedWriter().Open(&provider);
    writer.Transfer(value, "value");
    EXPECT_TRUE(writer.GetCachedWriter().Finish());
    return bytes;
}

// Reads one field from the bytes with the reader type; answers whether the
// read stayed free of errors and consumed exactly the bytes.
template <class Reader, class T>
bool ReadFromBytes(const dynamic_array<uint8_t>& bytes, T& value, uint32_t flags = kTransferNoFlags)
{
    MemoryCacheReader provider(bytes);
    Reader reader(flags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    reader.Transfer(value, "value");
    const uint64_t end = reader.GetCachedReader().Close();
    return !reader.GetCachedReader().HasError() && end == bytes.size();
}
} // namespace Nuvra
