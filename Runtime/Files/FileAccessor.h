#pragma once
// FileAccessor: an open file as a value that owns its entry.
//
//   FileAccessor accessor;
//   if (accessor.Open("/tmp/a.bin", kFileOpenRead, 0))
//       accessor.Read(length, buffer, bytesRead);
//   // the destructor closes it

#include "Runtime/Files/FileSystemEntry.h"

#include <cstdint>

namespace Nuvra
{
class FileAccessor
{
public:
    FileAccessor();
    virtual ~FileAccessor();
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    // Marks the accessor open before the attempt, whatever its outcome.
    bool Open(const FileSystemEntry& entry, uint32_t mode, uint32_t options);
    bool Open(const char* path, uint32_t mode, uint32_t options);
    bool Read(uint64_t length, void* buffer, uint64_t& bytesRead);
    bool Write(uint64_t length, const void* data, uint64_t& bytesWritten);
    bool ReadAt(uint64_t offset, uint64_t length, void* buffer, uint64_t& bytesRead);
    bool WriteAt(uint64_t offset, uint64_t length, const void* data, uint64_t& bytesWritten);
    bool Seek(int64_t offset, uint32_t origin);
    uint64_t GetPosition();
    bool SetLength(uint64_t length);
    uint64_t GetLength();
    // True when never opened; leaves the open mark as it is.
    bool Close();

    FileSystemEntry m_Entry;
    bool m_IsOpen;
};
} // namespace Nuvra
