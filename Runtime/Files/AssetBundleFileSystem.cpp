/*
 * Routes prefixed paths to the handler that holds their data. MountArchive and UnmountArchive
 * change the set of archives and the registration under m_Mutex, while Attach picks the serving
 * handler for an entry and reads the archive pointer without that lock. The archive file system is
 * created once and outlives the last unmount, so only the registration comes and goes with the
 * archives. The single instance is created lazily and destroyed by a clean-up callback.
 */
#include "Runtime/Files/AssetBundleFileSystem.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/Archive/ArchiveFileSystem.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/LocalFileSystem.h"
#include "Runtime/Files/PathUtilities.h"

#include <cstring>

namespace Nuvra
{
AssetBundleFileSystem::AssetBundleFileSystem(const char* prefix) : m_Prefix(prefix != nullptr ? prefix : "") {}

AssetBundleFileSystem::~AssetBundleFileSystem()
{
    // Unregistering comes before the archives are deleted, so the file system no longer lists this
    // handler when they go.
    if (m_Registered)
    {
        if (FileSystem* fileSystem = GetFileSystem())
            fileSystem->UnregisterHandler(this);
        m_Registered = false;
    }
    ArchiveFileSystem* archives = m_Archives.exchange(nullptr, std::memory_order_acq_rel);
    NUVRA_DELETE(archives, kMemFile);
}

bool AssetBundleFileSystem::MountArchive(ArchiveStorageReader* reader)
{
    if (reader == nullptr)
        return false;
    ScopedMutexLock lock(m_Mutex);
    FileSystem* fileSystem = GetFileSystem();
    // Without a file system the flag stays false, so a later mount tries to register again.
    if (!m_Registered && fileSystem != nullptr)
    {
        fileSystem->RegisterHandler(this);
        m_Registered = true;
    }
    // Relaxed is enough here: the pointer is stored under the mutex, which this thread holds.
    ArchiveFileSystem* archives = m_Archives.load(std::memory_order_relaxed);
    if (archives == nullptr)
    {
        archives = NUVRA_NEW(ArchiveFileSystem, kMemFile)(m_Prefix.c_str());
        if (archives == nullptr)
        {
            ReleaseRegistration(); // out of memory, reported: the archive is not mounted
            return false;
        }
        // Release pairs with the acquire in Attach, so a thread that sees the pointer also sees
        // the constructed object.
        m_Archives.store(archives, std::memory_order_release);
    }
    const bool mounted = archives->AddReader(reader);
    // Takes back a registration made for this mount; if another archive is still mounted, the
    // handler stays registered.
    if (!mounted)
        ReleaseRegistration();
    return mounted;
}

void AssetBundleFileSystem::UnmountArchive(ArchiveStorageReader* reader)
{
    ScopedMutexLock lock(m_Mutex);
    ArchiveFileSystem* archives = m_Archives.load(std::memory_order_relaxed);
    if (archives == nullptr)
        return;
    // The reader has to be removed first, because ReleaseRegistration asks whether any archives
    // are left.
    archives->RemoveReader(reader);
    ReleaseRegistration();
}

bool AssetBundleFileSystem::IsRegistered()
{
    ScopedMutexLock lock(m_Mutex);
    return m_Registered;
}

void AssetBundleFileSystem::ReleaseRegistration()
{
    ArchiveFileSystem* archives = m_Archives.load(std::memory_order_relaxed);
    // A redirect also keeps the handler registered, since Attach can serve it without any archive.
    if (!m_Registered || !m_Redirects.empty() || archives == nullptr || archives->HasArchives())
        return;
    if (FileSystem* fileSystem = GetFileSystem())
        fileSystem->UnregisterHandler(this);
    m_Registered = false;
}

bool AssetBundleFileSystem::ReadAt(FileSystemEntry&, uint64_t, uint64_t, void*, uint64_t& bytesRead)
{
    // The count is cleared as well, so a caller that looks only at it sees no data.
    bytesRead = 0;
    return false;
}

bool AssetBundleFileSystem::Read(FileSystemEntry&, uint64_t, void*, uint64_t& bytesRead)
{
    bytesRead = 0;
    return false;
}

bool AssetBundleFileSystem::WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool AssetBundleFileSystem::Write(FileSystemEntry&, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool AssetBundleFileSystem::HandlesPath(const char* path)
{
    return path != nullptr && std::strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

EngineString AssetBundleFileSystem::ToAbsolutePath(const char* path)
{
    // A path that already has the prefix is returned unchanged; null fails that test and is joined
    // as an empty path.
    if (IsAbsolutePath(path))
        return EngineString(path);
    return JoinPath(m_Prefix, path != nullptr ? path : "");
}

bool AssetBundleFileSystem::IsAbsolutePath(const char* path)
{
    return HandlesPath(path);
}

// Chooses in this order: a redirect, the mounted archives, the local disk. The stripped path is
// only the lookup key, so "archive:/CAB-1/CAB-1" is looked up as "CAB-1/CAB-1" while the entry
// keeps its full path unless a redirect replaces it.
void AssetBundleFileSystem::Attach(FileSystemEntry& entry)
{
    const char* rest = entry.Path();
    if (HandlesPath(rest))
        rest += m_Prefix.size();
    while (*rest == '/')
        ++rest;

    FileSystemHandler* serving = m_Archives.load(std::memory_order_acquire);
    auto redirect = m_Redirects.find(EngineString(rest));
    if (redirect != m_Redirects.end())
    {
        const EngineString& target = redirect->second;
        // Leaves one byte of the path buffer for the terminating zero.
        const size_t length = std::min(target.size(), kFileSystemPathCapacity - 1);
        std::memcpy(entry.m_Path, target.data(), length);
        entry.m_Path[length] = '\0';
        FileSystem* fileSystem = GetFileSystem();
        // The target may belong to any handler, so the new path is looked up afresh and the
        // archives chosen above are dropped.
        serving = fileSystem != nullptr ? fileSystem->FindHandler(entry.m_Path) : nullptr;
    }
    else if (serving == nullptr)
    {
        FileSystem* fileSystem = GetFileSystem();
        serving = fileSystem != nullptr ? fileSystem->GetLocalHandler() : nullptr;
    }
    if (serving != nullptr)
        serving->Attach(entry);
}

bool AssetBundleFileSystem::Lock(FileSystemEntry& entry, uint32_t)
{
    entry.m_LastError = FileSystemError::NotSupported;
    return false;
}

namespace
{
// Made on first use, possibly from a loading thread; destroyed on the main
// thread at clean-up, when no loading runs any more.
std::atomic<AssetBundleFileSystem*> g_AssetBundleFileSystem{nullptr};
Mutex& AssetBundleFileSystemCreationMutex()
{
    // A local static is built on the first call, and the language makes that safe between threads.
    static Mutex mutex;
    return mutex;
}

void DestroyAssetBundleFileSystem(void*)
{
    // The pointer is cleared before the delete, so the getter cannot return an instance that is
    // being destroyed.
    AssetBundleFileSystem* instance = g_AssetBundleFileSystem.exchange(nullptr, std::memory_order_acq_rel);
    NUVRA_DELETE(instance, kMemFile);
}
// Clean-up runs in reverse order: this record goes before the file system's,
// so the instance can still unregister itself.
InitCleanupRegistration s_AssetBundleFileSystemRegistration(nullptr, &DestroyAssetBundleFileSystem, 0, nullptr);
} // namespace

AssetBundleFileSystem& GetAssetBundleFileSystem()
{
    AssetBundleFileSystem* instance = g_AssetBundleFileSystem.load(std::memory_order_acquire);
    if (instance != nullptr)
        return *instance;
    ScopedMutexLock lock(AssetBundleFileSystemCreationMutex());
    // Another thread may have created the instance while this one waited for the lock, so it is
    // checked again.
    instance = g_AssetBundleFileSystem.load(std::memory_order_relaxed);
    if (instance == nullptr)
    {
        instance = NUVRA_NEW(AssetBundleFileSystem, kMemFile)(kAssetBundlePathPrefix);
        g_AssetBundleFileSystem.store(instance, std::memory_order_release);
    }
    return *instance;
}
} // namespace Nuvra
