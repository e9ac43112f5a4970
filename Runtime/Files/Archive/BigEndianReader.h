#pragma once
// BigEndianReader: reads the big-endian, unaligned records of archives from
// a positioned byte source (a file through its accessor, or bytes in
// memory), through a small window so that a table of many short fields does
// not become many file reads. A read that runs out of data marks the reader
// failed; every read after that fails too, so a parse can check once at
// the end.
//
//   FileArchiveInput input(accessor);
//   BigEndianReader reader(input, start);
//   uint32_t count = 0;
//   reader.ReadU32(count);
//   if (reader.Failed()) ...

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace Nuvra
{
class FileAccessor;

class ArchiveInput
{
public:
    virtual ~ArchiveInput() = default;
    // bytesRead may fall short at the end of the data; false on a read error.
    virtual bool ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead) = 0;
    virtual uint64_t GetLength() = 0;
};

class FileArchiveInput : public ArchiveInput
{
public:
    explicit FileArchiveInput(FileAccessor& accessor) : m_Accessor(accessor) {}
    bool ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    uint64_t GetLength() override;

private:
    FileAccessor& m_Accessor;
};

// Borrows the bytes; they must outlive the input.
class MemoryArchiveInput : public ArchiveInput
{
public:
    MemoryArchiveInput(const void* bytes, uint64_t size) : m_Bytes(static_cast<const uint8_t*>(bytes)), m_Size(size)
    {
    }
    bool ReadAt(uint64_t position, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    uint64_t GetLength() override { return m_Size; }

private:
    const uint8_t* m_Bytes;
    uint64_t m_Size;
};

class BigEndianReader
{
public:
    BigEndianReader(ArchiveInput& input, uint64_t position);
    BigEndianReader(const BigEndianReader&) = delete;
    BigEndianReader& operator=(const BigEndianReader&) = delete;

    bool ReadBytes(void* destination, uint64_t length);
    bool ReadU8(uint8_t& value);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadU64(uint64_t& value);
    // Bytes up to the next zero byte, which is consumed; running out of data
    // first is a failure.
    bool ReadText(EngineString& text);
    bool Skip(uint64_t length);
    void Seek(uint64_t position) { m_Position = position; }

    uint64_t Position() const { return m_Position; }
    // Bytes between the position and the end of the source.
    uint64_t Remaining();
    bool Failed() const { return m_Failed; }
    void MarkFailed() { m_Failed = true; }

private:
    static constexpr uint64_t kWindowSize = 4096;

    bool Fill();

    ArchiveInput& m_Input;
    uint64_t m_Position;
    uint64_t m_WindowStart = 0;
    uint64_t m_WindowSize = 0;
    bool m_Failed = false;
    uint8_t m_Window[kWindowSize];
};
} // namespace Nuvra
