#pragma once
// MemoryFile: an open file over MemoryFileData, behind the IFile interface
// that in-memory and archive files share. It holds one reference to its
// data and keeps its own position; one thread uses a MemoryFile at a time.
//
//   MemoryFile file(kMemFile, nullptr, kFileOpenReadWrite); // fresh data
//   uint64_t written = 0;
//   file.Write(4, "abcd", written);
//   file.Seek(0, kFileSeekBegin);

#include "Runtime/Core/Memory/MemLabel.h"

#include <cstdint>

namespace Nuvra
{
class MemoryFileData;

class IFile
{
public:
    virtual ~IFile() = default;
    virtual bool IsValid() = 0;
    virtual bool Close() = 0;
    virtual bool ReadAt(uint64_t offset, uint64_t length, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool Read(uint64_t length, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool WriteAt(uint64_t offset, uint64_t length, const void* data, uint64_t& bytesWritten) = 0;
    virtual bool Write(uint64_t length, const void* data, uint64_t& bytesWritten) = 0;
    // Origins as FileSeekOrigin: 1 from the start, 2 from the position,
    // 3 the given number of bytes before the end.
    virtual bool Seek(int64_t offset, uint32_t origin) = 0;
    virtual uint64_t GetPosition() = 0;
    virtual bool SetLength(uint64_t length) = 0;
    virtual uint64_t GetLength() = 0;
    virtual bool Reserved7() = 0;
};

class MemoryFile : public IFile
{
public:
    // Takes a reference to data, or creates multi-block data of its own
    // when data is null. mode is a FileOpenMode.
    MemoryFile(MemLabel label, MemoryFileData* data, uint32_t mode);
    ~MemoryFile() override;
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool IsValid() override { return m_Data != nullptr; }
    bool Close() override;
    bool ReadAt(uint64_t offset, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool Read(uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(uint64_t offset, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Write(uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Seek(int64_t offset, uint32_t origin) override;
    uint64_t GetPosition() override { return m_Position; }
    bool SetLength(uint64_t length) override;
    uint64_t GetLength() override;
    bool Reserved7() override { return true; }

private:
    bool CanRead() const;

    MemoryFileData* m_Data;
    uint32_t m_Mode;
    MemLabel m_Label;
    uint64_t m_Position = 0;
};
} // namespace Nuvra
