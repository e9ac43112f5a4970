#pragma once
// The local disk handler: maps the handler interface onto POSIX files
// (stdio streams, stat, mkdir, rename, opendir, flock). It claims every path.
// LocalFileSystemPosix is the plain implementation; LocalFileSystemiPhone
// names the player's folders from the platform layer. The file system owns
// exactly one LocalFileSystemiPhone.

#include "Runtime/Files/FileSystemHandler.h"

namespace Nuvra
{
// The local handler's folder operations, added after the handler interface.
class LocalFileSystemHandler : public FileSystemHandler
{
public:
    virtual EngineString GetApplicationFolder() = 0;
    virtual EngineString GetApplicationContentsFolder() = 0;
    virtual EngineString GetManagedFolder() = 0;
    virtual EngineString GetDataFolder() = 0;
    virtual EngineString GetCachesFolder() = 0;
    virtual EngineString GetUserAppDataFolder() = 0;
    virtual EngineString GetUserConfigFolder() = 0;
    virtual EngineString GetLastErrorText() = 0;
    virtual bool GetFreeSpace(const char* path, uint64_t& bytes) = 0;
};

class LocalFileSystemPosix : public LocalFileSystemHandler
{
public:
    bool Open(FileSystemEntry& entry, uint32_t mode, uint32_t options) override;
    bool ReadAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, void* buffer,
                uint64_t& bytesRead) override;
    bool Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, const void* data,
                 uint64_t& bytesWritten) override;
    bool Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten) override;
    bool Close(FileSystemEntry& entry) override;
    bool Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin) override;
    uint64_t GetPosition(FileSystemEntry& entry) override;
    bool SetLength(FileSystemEntry& entry, uint64_t length) override;
    uint64_t GetLength(FileSystemEntry& entry) override;

    bool HandlesPath(const char* path) override;
    EngineString ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    void Attach(FileSystemEntry& entry) override;
    void Detach(FileSystemEntry& entry) override;
    const char* GetName() override { return "Local"; }
    bool GetParentPath(const char* path, EngineString& parent) override;
    const char* GetLastPathComponent(const char* path) override;
    bool IsDirectory(FileSystemEntry& entry) override;
    bool IsSymlink(FileSystemEntry& entry) override;
    FileTimestamp GetModificationTime(FileSystemEntry& entry) override;
    bool IsLocked(FileSystemEntry& entry) override;
    bool SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values) override;
    bool CreateFile(FileSystemEntry& entry) override;
    bool CreateDirectory(FileSystemEntry& entry) override;
    bool Delete(FileSystemEntry& entry, bool recursive) override;
    bool ResolveSymlink(FileSystemEntry& entry, FileSystemEntry& target) override;
    bool Lock(FileSystemEntry& entry, uint32_t lockMode) override;
    bool Copy(FileSystemEntry& source, FileSystemEntry& destination) override;
    bool Move(FileSystemEntry& source, FileSystemEntry& destination) override;
    bool Enumerate(FileSystemEntry& entry, dynamic_array<DirectoryEntryInfo>& out, bool recursive,
                   void* context, uint32_t filter) override;
    bool Exists(FileSystemEntry& entry) override;

    EngineString GetApplicationFolder() override;
    EngineString GetApplicationContentsFolder() override;
    EngineString GetManagedFolder() override;
    EngineString GetDataFolder() override;
    EngineString GetCachesFolder() override;
    EngineString GetUserAppDataFolder() override;
    EngineString GetUserConfigFolder() override;
    EngineString GetLastErrorText() override;
    bool GetFreeSpace(const char* path, uint64_t& bytes) override;

private:
    const EngineString& HomeFolder();

    // Filled on first use of "~" and kept; only the main thread expands "~".
    EngineString m_HomeFolder;
};

// Bits of SetFlags that select the exclude-from-backup mark.
enum LocalFileFlags : uint32_t
{
    kFileFlagExcludeFromBackup = 1,
    kFileFlagExcludeFromBackupToo = 8,
};

// flock operation codes of Lock.
enum LocalLockMode : uint32_t
{
    kLockShared = 1,
    kLockExclusive = 2,
    kLockRelease = 8,
};

class LocalFileSystemiPhone : public LocalFileSystemPosix
{
public:
    // The folder that holds the executable.
    EngineString GetApplicationFolder() override;
    EngineString GetApplicationContentsFolder() override;
    // The platform's caches folder under the per-application root.
    EngineString GetCachesFolder() override;
    // Bits 1 and 8 select the platform's exclude-from-backup mark.
    bool SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values) override;
};

// The system error number mapped to the file-system error code.
FileSystemError FileSystemErrorFromErrno(int errorNumber);
} // namespace Nuvra
