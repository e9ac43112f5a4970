#pragma once
// AssetBundleFileSystem: claims the paths that begin with "archive:/" and
// hands each entry on to the handler that really holds the data, the
// archive file system into which the loaded bundles' archives are mounted
// (or the local disk before any bundle was mounted). It is registered with
// the file system only while bundle archives are mounted, and never serves a
// file operation itself.
//
//   AssetBundleFileSystem& bundles = GetAssetBundleFileSystem();
//   bundles.MountArchive(reader);                     // registers on the first mount
//   FileSystemEntry entry("archive:/CAB-1/CAB-1");    // bound to the bundle archives
//   bundles.UnmountArchive(reader);                   // unregisters after the last
//
// Mounting and unmounting come from the bundle loading code; the archive
// file system locks its own collections. The registration flag is guarded
// by m_Mutex so that a mount and an unmount on two loading threads agree on
// it.

#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Files/FileSystemHandler.h"

#include <atomic>
#include <map>

namespace Nuvra
{
class ArchiveFileSystem;
class ArchiveStorageReader;

constexpr const char* kAssetBundlePathPrefix = "archive:/";

class AssetBundleFileSystem : public FileSystemHandler
{
public:
    explicit AssetBundleFileSystem(const char* prefix);
    // Unregisters itself first when still registered: a handler destroyed at
    // clean-up must not stay in the file system's list.
    ~AssetBundleFileSystem() override;
    AssetBundleFileSystem(const AssetBundleFileSystem&) = delete;
    AssetBundleFileSystem& operator=(const AssetBundleFileSystem&) = delete;

    // Serves the reader's archive under this prefix; the caller keeps its
    // reference to the reader and unmounts before releasing it.
    bool MountArchive(ArchiveStorageReader* reader);
    void UnmountArchive(ArchiveStorageReader* reader);

    bool IsRegistered();
    // Null until the first mount.
    ArchiveFileSystem* GetArchives() { return m_Archives.load(std::memory_order_acquire); }

    // File access never reaches this handler: Attach binds entries elsewhere.
    bool Open(FileSystemEntry&, uint32_t, uint32_t) override { return false; }
    bool ReadAt(FileSystemEntry&, uint64_t, uint64_t, void*, uint64_t& bytesRead) override;
    bool Read(FileSystemEntry&, uint64_t, void*, uint64_t& bytesRead) override;
    bool WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t& bytesWritten) override;
    bool Write(FileSystemEntry&, uint64_t, const void*, uint64_t& bytesWritten) override;
    bool Close(FileSystemEntry&) override { return false; }
    bool Seek(FileSystemEntry&, int64_t, uint32_t) override { return false; }
    uint64_t GetPosition(FileSystemEntry&) override { return 0; }
    bool SetLength(FileSystemEntry&, uint64_t) override { return false; }
    uint64_t GetLength(FileSystemEntry&) override { return 0; }

    bool HandlesPath(const char* path) override;
    EngineString ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    // Binds the entry to the handler that holds its data.
    void Attach(FileSystemEntry& entry) override;
    void Detach(FileSystemEntry&) override {}
    const char* GetName() override { return "ArchiveRedirect"; }
    bool IsDirectory(FileSystemEntry&) override { return false; }
    bool CreateDirectory(FileSystemEntry&) override { return false; }
    bool Delete(FileSystemEntry&, bool) override { return false; }
    bool Lock(FileSystemEntry& entry, uint32_t lockMode) override;
    bool Enumerate(FileSystemEntry&, dynamic_array<DirectoryEntryInfo>&, bool, void*, uint32_t) override
    {
        return false;
    }
    bool Exists(FileSystemEntry&) override { return false; }

private:
    // Under m_Mutex: unregisters once no archive is mounted.
    void ReleaseRegistration();

    using RedirectMap = std::map<EngineString, EngineString, std::less<EngineString>,
                                 STLAllocator<std::pair<const EngineString, EngineString>, kMemFile, 16>>;

    RedirectMap m_Redirects; // path after the prefix -> target path; nothing adds any
    // Owned; made on the first mount (under m_Mutex) and kept until the
    // handler dies. Published with release order: Attach reads it on any
    // thread without the lock.
    std::atomic<ArchiveFileSystem*> m_Archives{nullptr};
    EngineString m_Prefix;
    bool m_Registered = false;
    Mutex m_Mutex; // guards m_Archives' creation and m_Registered
};

// The one instance, made on first use (label "File") and destroyed at
// runtime clean-up.
AssetBundleFileSystem& GetAssetBundleFileSystem();
} // namespace Nuvra
