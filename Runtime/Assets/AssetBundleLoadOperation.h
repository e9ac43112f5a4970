#pragma once
// Asset-bundle load operations. A stream load takes a bundle's archive as
// it arrives (a download), has the archive converter write it as "__data"
// into a folder (an entry of the download cache, or an in-memory folder),
// checks its CRC and opens it; integrated on the main thread it mounts the
// archive under "archive:/", opens the bundle's serialized files in the
// persistent manager, checks that they suit the running build, and finds
// or makes the AssetBundle object and registers it with the manager.
//
//   auto* load = NUVRA_NEW(AssetBundleLoadFromStreamAsyncOperation, kMemNewDelete)("http://host/heroes");
//   load->SetExpectedCrc(crc);                  // 0: no check
//   while (receiving)
//       if (!load->FeedData(bytes, size)) ...    // refused: GetErrorText()
//   if (load->FinishFeeding())
//       GetPreloadManager().QueueOperation(load); // mounted when integrated
//   ...
//   AssetBundle* bundle = load->GetAssetBundle();
//   AsyncOperation::Release(load);               // twice: a new operation holds two references
//   AsyncOperation::Release(load);
//
// Errors: one code per operation, the first one wins; its text names the
// bundle and is logged once, when the operation is integrated. Feeding and
// finishing may run on any one thread (the converter may call back on a
// thread of its own); mounting, creating and destroying run on the main thread.

#include "Runtime/Assets/PreloadManagerOperation.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/LockRank.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Files/Archive/ArchiveStorageConverter.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Nuvra
{
class AssetBundle;
class ArchiveStorageReader;
class File;

constexpr const char* kBuildPlayerPrefix = "BuildPlayer-";
// Name of a memory folder when the archive's directory is not known.
constexpr const char* kDefaultMemoryFolderName = "NuvraAssetBundle";
constexpr const char* kBundleDataFileName = "__data";
constexpr const char* kBundleLockFileName = "__lock";

enum AssetBundleLoadError : int32_t
{
    kAssetBundleNoError = 0,
    kAssetBundleCancelled = 1,
    kAssetBundleInvalidCrc = 2,
    kAssetBundleCacheFailed = 3,
    kAssetBundleNotValid = 4,
    kAssetBundleNoSerializedData = 5,
    kAssetBundleIncompatible = 6,
    kAssetBundleAlreadyLoaded = 7,
    kAssetBundleReadFailed = 8,
    kAssetBundleDecompressFailed = 9,
};

// The folder inside "archive:/" of an archive whose first entry is named
// firstEntryName: the name and "/" for "CustomAssetBundle..." and "CAB..."
// (exact case), the last component without extension and "/" for
// "BuildPlayer...", else nothing.
EngineString GetArchiveMountPrefix(const char* firstEntryName);
// "archive:/" followed by the prefix.
EngineString GetArchiveMountPath(const char* firstEntryName);
// Entry names come from outside data: one that is absolute or has a ".."
// component would address files outside the bundle's own folders.
bool IsSafeBundleEntryPath(const char* path);

class AssetBundleLoadFromAsyncOperation : public PreloadManagerOperation
{
public:
    static constexpr size_t kCrcBufferSize = 32768;

    // Two references: one for the creator and one for the owner of the load.
    explicit AssetBundleLoadFromAsyncOperation(const char* bundleName);
    ~AssetBundleLoadFromAsyncOperation() override;

    // Done at once on an error, otherwise once integrated.
    bool IsDone() const override;
    void Perform() override {}
    void IntegrateMainThread() override;

    // The first error wins; text null: the code's own message.
    void SetError(int32_t code, const char* text = nullptr);
    int32_t GetErrorCode() const { return m_ErrorCode.load(std::memory_order_acquire); }
    // Any thread.
    EngineString GetErrorText() const;
    static EngineString FormatErrorMessage(int32_t code, const char* bundleName);

    void SetExpectedCrc(uint32_t crc) { m_ExpectedCrc = crc; }
    uint32_t GetExpectedCrc() const { return m_ExpectedCrc; }
    void SetCompatibilityChecks(bool enabled) { m_CompatibilityChecks = enabled; }
    const EngineString& GetBundleName() const { return m_BundleName; }
    // The bundle's instance ID once it exists and is registered, else 0.
    int32_t GetResult() const { return m_Result.load(std::memory_order_acquire); }
    // Main thread: the result's object.
    AssetBundle* GetAssetBundle() const;

    // -1 failed, 0 opened (reader kept), 1 not usable as a bundle.
    int OpenArchive(const char* path, uint64_t offset);
    bool VerifyCRC();
    // Main thread: mounts, opens, checks, creates and registers.
    bool MountAndCreateBundle();
    void LogError();

protected:
    struct BundleFile
    {
        EngineString m_Path;
        uint64_t m_Size = 0;
    };
    bool CreateBundleObject(const std::vector<BundleFile>& files);
    // Closes what of the files is open (full release).
    static void UnloadStreams(const std::vector<BundleFile>& files);
    void DeleteReader();
    void ReleaseFolder();

    EngineString m_FolderPath;
    bool m_IsCacheEntry = false;
    ArchiveStorageReader* m_Reader = nullptr;
    std::atomic<int32_t> m_Result{0};
    uint32_t m_ExpectedCrc = 0;
    std::atomic<int32_t> m_ErrorCode{0};
    EngineString m_ErrorText;
    mutable RankedMutex m_Mutex{kLockRankAssetBundleOperation};
    EngineString m_BundleName;
    bool m_CompatibilityChecks = true;
};

class AssetBundleLoadFromStreamAsyncOperation final : public AssetBundleLoadFromAsyncOperation,
                                                      public IArchiveStorageConverterListener
{
public:
    // Stored archives are LZ4 in blocks of this size when compression is on.
    static constexpr uint32_t kCacheChunkSize = 131072;

    explicit AssetBundleLoadFromStreamAsyncOperation(const char* bundleName);
    ~AssetBundleLoadFromStreamAsyncOperation() override;

    // 1.0 once the bundle exists, else 0.9 of the download's share plus 0.1
    // of the operation's own progress.
    float GetProgress() const override;
    // Passed on to the converter's worker at the next feed (its thread
    // object belongs to the feeding thread).
    void SetPriority(int32_t priority) override;

    // The owner's settings, before the first feed.
    void SetCacheKey(const EngineString& key) { m_CacheKey = key; }
    const EngineString& GetCacheKey() const { return m_CacheKey; }
    void SetConvertOnThread(bool threaded) { m_ConvertOnThread = threaded; }
    // The stored archive is LZ4-compressed unless switched off here (or, for
    // a cache entry, by the caching manager); switched off, an archive whose
    // blocks are raw is copied as it arrives.
    void SetCompressStorage(bool compress) { m_CompressStorage = compress; }

    // False once an error is set or the archive is open; a refused block
    // sets code 9 (or the error the converter's listener set).
    bool FeedData(const void* data, size_t size);
    bool FinishFeeding();
    // The archive's size as its header announces it; 0 before the header.
    uint64_t GetArchiveSize() const;
    float GetDownloadProgress() const { return m_DownloadProgress.load(std::memory_order_relaxed); }
    const EngineString& GetFolderPath() const { return m_FolderPath; }
    bool IsCacheEntryFolder() const { return m_IsCacheEntry; }

    // IArchiveStorageConverterListener (on the converter's thread when it has one).
    bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override;
    bool OnDirectoryRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override;

private:
    bool FinishConversion();
    bool PrepareCacheFolder();
    bool PrepareMemoryFolder();
    EngineString MakeMemoryFolderPath(const char* root);
    bool StoreInCache();
    void CloseLockFile();

    // Made, used and deleted on the feeding thread only.
    ArchiveStorageConverter* m_Converter = nullptr;
    std::atomic<float> m_DownloadProgress{0.0f};
    std::atomic<uint64_t> m_ArchiveSize{0};
    // A priority set from another thread reaches the converter's worker at the next feed.
    std::atomic<bool> m_PriorityChanged{false};
    File* m_LockFile = nullptr;
    // The folder is the caching manager's temporary one, not yet moved into
    // place: a load that ends without storing it removes it.
    bool m_FolderIsTemporary = false;
    EngineString m_CacheKey;
    bool m_ConvertOnThread = false;
    bool m_CompressStorage = true;
};
} // namespace Nuvra
