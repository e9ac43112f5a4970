/*
 * Holds the process-wide file system and routes each path to a handler. Registered handlers are
 * asked from newest to oldest, and the root handler takes what none of them claims, all under the
 * registration lock. Start-up and clean-up hooks create and destroy the single instance, which
 * other threads reach through an atomic pointer. The current directory is separate state with its
 * own lock, so it can be read and set while no file system exists.
 */
#include "Runtime/Files/FileSystem.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/LocalFileSystem.h"
#include "Runtime/Files/MemoryFileSystem.h"

#include <atomic>
#include <cstring>
#include <limits>

namespace Nuvra
{
namespace
{
// Set and cleared on the main thread at start-up and clean-up; read from any
// thread in between, so the pointer is published with release/acquire.
std::atomic<FileSystem*> g_FileSystem{nullptr};

// A function-local static is built at its first use, so the lock works even when another source
// file's static initializer asks for it early.
Mutex& CurrentDirectoryMutex()
{
    static Mutex mutex;
    return mutex;
}
char g_CurrentDirectory[kFileSystemPathCapacity] = {}; // guarded by CurrentDirectoryMutex
} // namespace

namespace
{
constexpr const char* kMemoryFileSystemPrefix = "mem:/";
} // namespace

FileSystem::FileSystem()
    : m_RootHandler(nullptr), m_PlayerDataArchive(nullptr), m_LocalHandler(nullptr), m_RegisteredHandlers(kMemFile),
      m_MemoryFileSystem(nullptr), m_MemoryFileSystemUsers(0)
{
    // The local disk starts as the root too. The memory file system exists from here on but serves
    // no path until AcquireMemoryFileSystem registers it.
    m_LocalHandler = NUVRA_NEW(LocalFileSystemiPhone, kMemFile)();
    m_RootHandler = m_LocalHandler;
    m_MemoryFileSystem = NUVRA_NEW(MemoryFileSystem, kMemFile)(kMemoryFileSystemPrefix);
}

FileSystem::~FileSystem()
{
    // Registered handlers belong to whoever registered them; the memory file
    // system is ours, registered or not.
    NUVRA_DELETE(m_MemoryFileSystem, kMemFile);
    NUVRA_DELETE(m_PlayerDataArchive, kMemFile);
    // Until an archive is installed the root and the local handler are the same object, which must
    // be deleted once.
    if (m_RootHandler != m_LocalHandler)
        NUVRA_DELETE(m_RootHandler, kMemFile);
    NUVRA_DELETE(m_LocalHandler, kMemFile);
}

MemoryFileSystem* FileSystem::AcquireMemoryFileSystem()
{
    // Counting and registering under one lock: two first users at once
    // register it once.
    ScopedMutexLock lock(m_MemoryFileSystemMutex);
    // Taken before the increment: only the step from 0 to 1 registers the handler.
    const int32_t previousUsers = m_MemoryFileSystemUsers;
    // Saturating: a count that wrapped to 0 would register it a second time.
    if (m_MemoryFileSystemUsers < std::numeric_limits<int32_t>::max())
        ++m_MemoryFileSystemUsers;
    if (previousUsers == 0 && m_MemoryFileSystem != nullptr)
        RegisterHandler(m_MemoryFileSystem);
    return m_MemoryFileSystem;
}

// When two registered handlers claim the same path, the later one wins. The lock is released
// before the caller uses the result, so a handler must outlive the calls and entries still using
// it after it is unregistered.
FileSystemHandler* FileSystem::FindHandler(const char* path)
{
    ScopedMutexLock lock(m_RegistrationMutex);
    for (size_t i = m_RegisteredHandlers.size(); i > 0; --i)
    {
        FileSystemHandler* handler = m_RegisteredHandlers[i - 1];
        if (handler->HandlesPath(path))
            return handler;
    }
    return m_RootHandler;
}

void FileSystem::RegisterHandler(FileSystemHandler* handler)
{
    if (handler == nullptr)
        return;
    ScopedMutexLock lock(m_RegistrationMutex);
    m_RegisteredHandlers.push_back(handler);
}

void FileSystem::UnregisterHandler(FileSystemHandler* handler)
{
    ScopedMutexLock lock(m_RegistrationMutex);
    // Compacts in place: removing A from A, B, A, C moves B and C to slots 0 and 1, then resize(2)
    // drops the rest.
    size_t kept = 0;
    for (size_t i = 0; i < m_RegisteredHandlers.size(); ++i)
    {
        if (m_RegisteredHandlers[i] != handler)
            m_RegisteredHandlers[kept++] = m_RegisteredHandlers[i];
    }
    m_RegisteredHandlers.resize(kept);
}

FileSystemHandler* FileSystem::GetPlayerDataArchive()
{
    ScopedMutexLock lock(m_RegistrationMutex);
    return m_PlayerDataArchive;
}

// Both pointers change under one lock, so no reader falls between the two. The old values are
// overwritten, not deleted, which is why this must run only once.
void FileSystem::InstallPlayerDataArchive(FileSystemHandler* archive, FileSystemHandler* root)
{
    ScopedMutexLock lock(m_RegistrationMutex);
    m_PlayerDataArchive = archive;
    m_RootHandler = root;
}

bool FileSystem::Enumerate(const char* path, dynamic_array<DirectoryEntryInfo>& out, bool recursive,
                           uint32_t filter)
{
    // The terminator needs a place as well, so a text of exactly kFileSystemPathCapacity
    // characters is refused before the strcpy.
    if (path == nullptr || std::strlen(path) >= kFileSystemPathCapacity)
        return false;
    FileSystemEntry entry;
    std::strcpy(entry.m_Path, path);
    FileSystemHandler* handler = FindHandler(path);
    handler->Attach(entry);
    uint64_t context = 0;
    return handler->Enumerate(entry, out, recursive, &context, filter);
}

// Asks the registered handlers for IsAbsolutePath, where ResolvePath asks for HandlesPath. A path
// that is claimed but not called absolute therefore goes to the local disk here and stays
// unchanged there.
EngineString FileSystem::ToAbsolutePath(const char* path)
{
    if (IsAbsolutePathForRegisteredHandler(path))
        return EngineString(path);
    return m_LocalHandler->ToAbsolutePath(path);
}

EngineString FileSystem::ResolvePath(const char* path)
{
    if (path == nullptr)
        return EngineString();
    if (IsClaimedByRegisteredHandler(path))
        return EngineString(path);
    return m_LocalHandler->ToAbsolutePath(path);
}

bool FileSystem::IsClaimedByRegisteredHandler(const char* path)
{
    ScopedMutexLock lock(m_RegistrationMutex);
    for (size_t i = m_RegisteredHandlers.size(); i > 0; --i)
    {
        if (m_RegisteredHandlers[i - 1]->HandlesPath(path))
            return true;
    }
    return false;
}

bool FileSystem::IsAbsolutePath(const char* path)
{
    return IsAbsolutePathForRegisteredHandler(path) || m_LocalHandler->IsAbsolutePath(path);
}

bool FileSystem::IsAbsolutePathForRegisteredHandler(const char* path)
{
    ScopedMutexLock lock(m_RegistrationMutex);
    for (size_t i = m_RegisteredHandlers.size(); i > 0; --i)
    {
        if (m_RegisteredHandlers[i - 1]->IsAbsolutePath(path))
            return true;
    }
    return false;
}

EngineString FileSystem::GetApplicationContentsFolder()
{
    return m_LocalHandler->GetApplicationContentsFolder();
}

EngineString FileSystem::GetLastErrorText()
{
    return m_LocalHandler->GetLastErrorText();
}

bool FileSystem::GetFreeSpace(const char* path, uint64_t& bytes)
{
    return m_LocalHandler->GetFreeSpace(path, bytes);
}

namespace
{
// Runtime start-up makes the file system before any other start-up record
// runs and clean-up destroys it after every other one: the lowest order.
constexpr int32_t kFileSystemInitOrder = std::numeric_limits<int32_t>::min();
void CreateFileSystemAtStartUp(void*)
{
    CreateFileSystem();
}
void DestroyFileSystemAtCleanUp(void*)
{
    DestroyFileSystem();
    // The player's data folder ends with the runtime: relative paths no
    // longer name its files.
    SetCurrentDirectory("");
}
InitCleanupRegistration s_FileSystemRegistration(&CreateFileSystemAtStartUp, &DestroyFileSystemAtCleanUp,
                                                 kFileSystemInitOrder, nullptr);
} // namespace

void CreateFileSystem()
{
    // The test and the store are separate steps, so two threads must not create at once. A second
    // call keeps the existing instance.
    if (GetFileSystem() != nullptr)
    {
        ErrorString("The file system already exists");
        return;
    }
    FileSystem* fileSystem = NUVRA_NEW(FileSystem, kMemFile)();
    g_FileSystem.store(fileSystem, std::memory_order_release);
}

void DestroyFileSystem()
{
    // The pointer is cleared before the delete, so later GetFileSystem calls get null. A pointer
    // fetched earlier dangles afterwards, so other threads must be done with it by now.
    FileSystem* fileSystem = g_FileSystem.exchange(nullptr, std::memory_order_acq_rel);
    NUVRA_DELETE(fileSystem, kMemFile);
}

FileSystem* GetFileSystem()
{
    return g_FileSystem.load(std::memory_order_acquire);
}

EngineString GetCurrentDirectory()
{
    ScopedMutexLock lock(CurrentDirectoryMutex());
    return EngineString(g_CurrentDirectory);
}

// A null path clears the directory like an empty text. The previous value comes back on refusal
// too, so the return value does not show whether the change was made.
EngineString SetCurrentDirectory(const char* path)
{
    ScopedMutexLock lock(CurrentDirectoryMutex());
    EngineString previous(g_CurrentDirectory);
    const char* text = path != nullptr ? path : "";
    if (std::strlen(text) >= kFileSystemPathCapacity)
    {
        ErrorString("Current directory path is too long");
        return previous;
    }
    std::strcpy(g_CurrentDirectory, text);
    return previous;
}
} // namespace Nuvra
