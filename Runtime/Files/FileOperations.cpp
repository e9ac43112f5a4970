/*
 * Wraps single file operations on path text, each building a short-lived entry or accessor that is
 * released on return. The existence checks and directory creation first make the path absolute
 * through the global file system, while reading, writing and flag changes bind the path as given.
 * The file system pointer is null outside its lifetime, so the functions that use it directly test
 * it first.
 */
#include "Runtime/Files/FileOperations.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/FileSystemHandler.h"

namespace Nuvra
{
namespace
{
FileSystem* RequireFileSystem()
{
    return GetFileSystem();
}
} // namespace

bool DirectoryExists(const char* path)
{
    FileSystem* fileSystem = RequireFileSystem();
    if (fileSystem == nullptr || path == nullptr)
        return false;
    // The temporary string lives until the end of this statement, which is enough because the
    // entry copies the path into its own buffer.
    FileSystemEntry entry(fileSystem->ToAbsolutePath(path).c_str());
    return entry.IsExistingDirectory();
}

bool FileExists(const char* path)
{
    FileSystem* fileSystem = RequireFileSystem();
    if (fileSystem == nullptr || path == nullptr)
        return false;
    FileSystemEntry entry(fileSystem->ToAbsolutePath(path).c_str());
    return !entry.IsDirectory() && entry.Exists();
}

bool PathIsAbsolute(const char* path)
{
    FileSystem* fileSystem = RequireFileSystem();
    return fileSystem != nullptr && path != nullptr && fileSystem->IsAbsolutePath(path);
}

EngineString MakeAbsolutePath(const char* path)
{
    FileSystem* fileSystem = RequireFileSystem();
    if (fileSystem == nullptr || path == nullptr)
        return EngineString();
    return fileSystem->ToAbsolutePath(path);
}

// Adds to the set without clearing it, so several listings can be gathered into one; a path listed
// twice appears once.
bool ListDirectory(const char* path, uint32_t filter, std::set<EngineString>& out)
{
    FileSystem* fileSystem = RequireFileSystem();
    if (fileSystem == nullptr || path == nullptr)
        return true;
    FileSystemEntry entry(path);
    dynamic_array<DirectoryEntryInfo> items(kMemDynamicArray);
    fileSystem->Enumerate(entry.Path(), items, false, filter);
    for (const DirectoryEntryInfo& item : items)
        out.insert(EngineString(item.m_Path));
    return true;
}

bool ReadTextFile(EngineString& out, const char* path)
{
    FileSystemEntry entry(path);
    const uint64_t length = entry.GetLength();
    FileAccessor accessor;
    bool ok = accessor.Open(entry, kFileOpenRead, 0);
    if (ok)
    {
        out.assign(length, '\0');
        uint64_t bytesRead = 0;
        // An empty file succeeds without a read. Otherwise a short read fails: 60 of 100 expected
        // bytes clears the text and answers false.
        if (length > 0)
            ok = accessor.Read(length, out.data(), bytesRead) && bytesRead == length;
    }
    accessor.Close();
    if (!ok)
        out.clear();
    return ok;
}

bool WriteBytesToFile(const void* data, uint64_t length, const char* path)
{
    FileAccessor accessor;
    if (!accessor.Open(path, kFileOpenWrite, 0))
        return false;
    uint64_t bytesWritten = 0;
    const bool written = accessor.Write(length, data, bytesWritten) && bytesWritten == length;
    // Closed in its own statement so that a failed write does not skip the close.
    const bool closed = accessor.Close();
    return written && closed;
}

bool ReadFromFile(const char* path, void* buffer, uint64_t offset, uint64_t length)
{
    FileAccessor accessor;
    if (!accessor.Open(path, kFileOpenRead, 0))
        return false;
    uint64_t bytesRead = 0;
    const bool ok = accessor.ReadAt(offset, length, buffer, bytesRead);
    accessor.Close();
    return ok;
}

// 0 stands for an empty file and also for an entry left unbound, as with a null or too long path.
uint64_t GetFileLength(const char* path)
{
    FileSystemEntry entry(path);
    return entry.GetLength();
}

bool SetFileFlags(const char* path, uint32_t mask, uint32_t values)
{
    FileSystemEntry entry(path);
    return entry.SetFlags(mask, values);
}

bool IsFileLocked(const char* path)
{
    FileSystemEntry entry(path);
    return entry.IsLocked();
}

bool DeletePathRecursive(const char* path)
{
    return DeletePath(path, true);
}

bool CreateDirectoryIfMissing(const char* path)
{
    FileSystem* fileSystem = RequireFileSystem();
    if (fileSystem == nullptr || path == nullptr)
        return false;
    const EngineString absolute = fileSystem->ToAbsolutePath(path);
    FileSystemEntry entry(absolute.c_str());
    // An existing file at the path gives false and is left alone; creation is tried only when
    // nothing is there.
    if (entry.Exists())
        return entry.IsDirectory();
    if (entry.CreateDirectory())
        return true;
    PrintConsole("CreateDirectory '%s' failed: %s\n", absolute.c_str(),
                 fileSystem->GetLastErrorText().c_str());
    return false;
}
} // namespace Nuvra
