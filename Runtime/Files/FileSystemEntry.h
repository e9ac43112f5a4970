#pragma once
// FileSystemEntry: a path bound to the handler that serves it, plus the state
// of a file opened through it. A value type made on the stack:
//
//   FileSystemEntry entry("/tmp/a.txt");
//   if (entry.Exists()) ...
//
// The handler is chosen once, when the path is set (or the entry copied); a
// copy never shares an open file.

#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Files/FileSystemTypes.h"

#include <cstdint>

namespace Nuvra
{
class FileAccessor;
class FileAccessorHandler;
class FileSystemHandler;

class FileSystemEntry
{
public:
    FileSystemEntry();
    explicit FileSystemEntry(const char* path);
    FileSystemEntry(const FileSystemEntry& other);
    FileSystemEntry& operator=(const FileSystemEntry& other);
    ~FileSystemEntry();

    // Binds the path to the handler that serves it. Backslashes are stored as
    // "/". A path that does not fit the entry leaves it empty (no handler)
    // after logging an error, so that no other file is reached.
    void Set(const char* path);

    const char* Path() const { return m_Path; }
    // The text after the last "/", else after the last backslash, else the whole path.
    const char* FileName() const;

    bool Exists();
    bool IsDirectory();
    bool IsExistingDirectory();
    bool IsLocked();
    bool CreateDirectory();
    bool Delete(bool recursive);
    bool SetFlags(uint32_t mask, uint32_t values);
    uint64_t GetLength();
    // Takes or releases a lock through the handler; with an accessor, the
    // accessor's entry shares the stream the lock opened.
    bool Lock(uint32_t lockMode, FileAccessor* accessor);

    char m_Path[kFileSystemPathCapacity];
    FileSystemHandler* m_Handler;
    FileAccessorHandler* m_AccessorHandler;
    void* m_OpenFile; // handler-specific state of the open file
    FileSystemError m_LastError;

private:
    void Clear();
    void CopyBindingFrom(const FileSystemEntry& other);
    // Tells the bound handler that this entry lets go of it.
    void Unbind();
};

// Builds an entry for the path and deletes it.
bool DeletePath(const char* path, bool recursive);
} // namespace Nuvra
