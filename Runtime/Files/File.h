#pragma once
// File: an open file kept on the heap, with a running position and an
// optional retrying open for files that another process may hold briefly.
//
//   File file;
//   if (file.Open("/tmp/a.bin", kFileOpenRead, File::kRetryOpen))
//       size_t n = file.Read(buffer, sizeof(buffer));

#include "Runtime/Files/FileSystemTypes.h"

#include <cstdint>

namespace Nuvra
{
class FileAccessor;
class FileSystemEntry;

class File
{
public:
    // Bit of the open flags: retry a failing open.
    static constexpr uint32_t kRetryOpen = 2;
    static constexpr int kOpenAttempts = 5;
    static constexpr double kRetryWaitSeconds = 0.2;

    // The wait between attempts; tests replace it to count attempts.
    using SleepFunction = void (*)(double seconds);
    static void SetSleepFunction(SleepFunction sleep);

    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const char* path, uint32_t mode, uint32_t flags);
    bool OpenEntry(const FileSystemEntry& entry, uint32_t mode, uint32_t flags);
    // Logs "Closing file <path>" when the close fails and answers false.
    bool Close();
    bool IsOpen() const { return m_Entry != nullptr && m_Accessor != nullptr; }

    uint64_t ReadAt(uint64_t offset, void* buffer, uint64_t length);
    uint64_t Read(void* buffer, uint64_t length);
    // True only when every byte was written; the position moves by what was.
    bool Write(const void* data, uint64_t length);
    uint64_t GetLength();
    uint64_t GetPosition() const { return m_Position; }
    // Held on the file's own entry, apart from the stream used to read.
    bool Lock(uint32_t lockMode);

private:
    FileSystemEntry* m_Entry;
    FileAccessor* m_Accessor;
    uint64_t m_Position;
};
} // namespace Nuvra
