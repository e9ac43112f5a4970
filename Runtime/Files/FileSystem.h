#pragma once
// FileSystem: the one process-wide root of all file access. It owns the local
// disk handler and the memory file system ("mem:/"), keeps the handlers that
// other parts register at run time, and decides which handler serves a path:
// the latest registered handler that claims it, else the root handler (the
// local disk).
//
//   CreateFileSystem();                              // at runtime start-up
//   GetFileSystem()->RegisterHandler(&bundles);     // claims "archive:/..."
//   FileSystemEntry entry("archive:/CAB-1/x");      // served by bundles
//   GetFileSystem()->UnregisterHandler(&bundles);
//   GetFileSystem()->AcquireMemoryFileSystem();     // "mem:/..." from now on
//   DestroyFileSystem();                             // at runtime clean-up

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Files/FileSystemTypes.h"

namespace Nuvra
{
class FileSystemHandler;
class LocalFileSystemHandler;
class MemoryFileSystem;

class FileSystem
{
public:
    FileSystem();
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // The handler that serves the path: registered handlers from the last
    // registered to the first, then the root handler.
    FileSystemHandler* FindHandler(const char* path);
    // A null handler is ignored; registering twice lists the handler twice.
    void RegisterHandler(FileSystemHandler* handler);
    // Removes every occurrence; the others keep their order.
    void UnregisterHandler(FileSystemHandler* handler);

    // Counts one more user of the memory file system; the first registers
    // it, so that "mem:/" paths reach it. It then stays registered until
    // the file system is destroyed.
    MemoryFileSystem* AcquireMemoryFileSystem();

    bool Enumerate(const char* path, dynamic_array<DirectoryEntryInfo>& out, bool recursive, uint32_t filter);
    EngineString ToAbsolutePath(const char* path);
    bool IsAbsolutePath(const char* path);
    // A path that a registered handler claims (an archive's, the memory
    // file system's) as it is; any other as the local disk makes it absolute.
    EngineString ResolvePath(const char* path);
    // Whether a registered handler, not the local disk, serves the path.
    bool IsClaimedByRegisteredHandler(const char* path);

    LocalFileSystemHandler* GetLocalHandler() { return m_LocalHandler; }

    // The player data archive handler, null until one is installed.
    FileSystemHandler* GetPlayerDataArchive();
    // Takes ownership of the archive handler and of the new root (the chain
    // that asks the archive before the disk); both are destroyed with the
    // file system. Installed once, at start-up.
    void InstallPlayerDataArchive(FileSystemHandler* archive, FileSystemHandler* root);
    EngineString GetApplicationContentsFolder();
    EngineString GetLastErrorText();
    bool GetFreeSpace(const char* path, uint64_t& bytes);

private:
    bool IsAbsolutePathForRegisteredHandler(const char* path);

    // Lock order: m_MemoryFileSystemMutex before m_RegistrationMutex (the
    // first acquire registers under it). m_RegistrationMutex is taken last. Only HandlesPath and
    // IsAbsolutePath run under it, and those answer from the path text alone.
    FileSystemHandler* m_RootHandler;       // guarded by m_RegistrationMutex
    FileSystemHandler* m_PlayerDataArchive; // owned; guarded by m_RegistrationMutex
    LocalFileSystemHandler* m_LocalHandler;
    dynamic_array<FileSystemHandler*> m_RegisteredHandlers;
    // Registrations come from other threads (bundle mounts) while lookups run
    // everywhere, so the list is guarded; a lookup copies the pointer out.
    Mutex m_RegistrationMutex;

    MemoryFileSystem* m_MemoryFileSystem; // owned; prefix "mem:/"
    Mutex m_MemoryFileSystemMutex;        // guards m_MemoryFileSystemUsers
    int32_t m_MemoryFileSystemUsers;
};

// Allocates the file system (label "File") and makes it the global one.
void CreateFileSystem();
// Destroys the global file system and clears it.
void DestroyFileSystem();
// The global file system; null outside CreateFileSystem..DestroyFileSystem.
FileSystem* GetFileSystem();

// The process-wide current directory used to make relative local paths
// absolute. A text that does not fit is refused (the value stays).
EngineString GetCurrentDirectory();
// Answers the previous value.
EngineString SetCurrentDirectory(const char* path);
} // namespace Nuvra
