#pragma once
// The handler interface of the virtual file system. A handler serves the
// paths it claims (HandlesPath): the local disk, memory, an archive, or a
// redirect. FileAccessorHandler declares the operations on an open file;
// FileSystemHandler adds the operations on paths, with base answers for the
// optional ones (false, recording NotSupported in the entry).
//
//   class MyHandler : public FileSystemHandler { ... };
//   GetFileSystem()->RegisterHandler(&myHandler);   // later registrations win
//   FileSystemEntry entry("my:/x");                 // bound to MyHandler

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Files/FileSystemTypes.h"

#include <cstdint>

namespace Nuvra
{
class FileSystemEntry;

class FileAccessorHandler
{
public:
    virtual ~FileAccessorHandler() = default;

    // On success the entry's handlers become the opening handler and its
    // open-file state is set; lastError tells the outcome.
    virtual bool Open(FileSystemEntry& entry, uint32_t mode, uint32_t options) = 0;
    virtual bool ReadAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, void* buffer,
                        uint64_t& bytesRead) = 0;
    virtual bool Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool WriteAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, const void* data,
                         uint64_t& bytesWritten) = 0;
    virtual bool Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten) = 0;
    // Closing an entry with no open file succeeds.
    virtual bool Close(FileSystemEntry& entry) = 0;
    virtual bool Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin) = 0;
    virtual uint64_t GetPosition(FileSystemEntry& entry) = 0;
    virtual bool SetLength(FileSystemEntry& entry, uint64_t length) = 0;
    // The file's length, open or not; 0 when it cannot be determined.
    virtual uint64_t GetLength(FileSystemEntry& entry) = 0;

    // An entry without a file-system handler reaches its file through the
    // accessor handler alone; such entries report each copy that starts and
    // each that stops referring to it. A handler made for one file
    // (IFileAdapter) lives exactly as long as those entries; handlers that
    // outlive their entries ignore the calls.
    virtual void RetainForEntry() {}
    virtual void ReleaseForEntry() {}
};

class FileSystemHandler : public FileAccessorHandler
{
public:
    virtual bool HandlesPath(const char* path) = 0;
    virtual EngineString ToAbsolutePath(const char* path) = 0;
    virtual bool IsAbsolutePath(const char* path) = 0;
    // Binds a freshly set entry: sets its handler and accessor handler.
    virtual void Attach(FileSystemEntry& entry) = 0;
    virtual void Detach(FileSystemEntry& entry) = 0;
    virtual const char* GetName() = 0;
    virtual bool GetParentPath(const char* path, EngineString& parent);
    // Pointer into path at the name after the last separator.
    virtual const char* GetLastPathComponent(const char* path);
    virtual bool IsDirectory(FileSystemEntry& entry) = 0;
    virtual bool IsSymlink(FileSystemEntry& entry);
    virtual FileTimestamp GetModificationTime(FileSystemEntry& entry);
    // Another holder has the file (or any file below a directory) locked.
    virtual bool IsLocked(FileSystemEntry& entry);
    virtual bool SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values);
    virtual bool CreateFile(FileSystemEntry& entry);
    virtual bool CreateDirectory(FileSystemEntry& entry) = 0;
    virtual bool Delete(FileSystemEntry& entry, bool recursive) = 0;
    virtual bool DeleteRecursive(FileSystemEntry& entry);
    virtual bool ResolveSymlink(FileSystemEntry& entry, FileSystemEntry& target);
    virtual bool Lock(FileSystemEntry& entry, uint32_t lockMode) = 0;
    // Copy and Move work only within one handler; the outcome of Move is
    // left in the source's lastError.
    virtual bool Copy(FileSystemEntry& source, FileSystemEntry& destination);
    virtual bool Move(FileSystemEntry& source, FileSystemEntry& destination);
    // Appends the items inside the directory (and below when recursive)
    // that pass the filter; context is handed along unread.
    virtual bool Enumerate(FileSystemEntry& entry, dynamic_array<DirectoryEntryInfo>& out, bool recursive,
                           void* context, uint32_t filter) = 0;
    virtual bool Exists(FileSystemEntry& entry) = 0;
};
} // namespace Nuvra
