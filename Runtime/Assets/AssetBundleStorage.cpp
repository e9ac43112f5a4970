/*
 * Chooses, fills and gives back the folder that holds a streamed bundle's archive. Once the
 * archive header is read, a load tries a temporary folder for the download cache and falls back to
 * a folder in the memory file system, then locks it and starts the converter writing there.
 * Storing later moves a finished temporary folder to its final cache path. The cache key steers
 * all this: an empty key means memory, and falling back clears it so that the storing step has
 * nothing to do. The folder path and the cache-entry flag must change together, because releasing
 * a folder relies on the pair.
 */
#include "Runtime/Assets/AssetBundleStorage.h"

#include "Runtime/Assets/AssetBundleLoadOperation.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/Archive/ArchiveStorageHeader.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/DataFolders.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/LocalFileSystem.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Player/Caching/DownloadCache.h"

namespace Nuvra
{
namespace
{
// Tries of a unique memory folder name.
constexpr int kUniqueFolderAttempts = 100;
// Folder attribute flags: excluded from backup.
constexpr uint32_t kFolderNoBackupFlags = 3;
} // namespace

void ReleaseBundleFolder(const EngineString& folder, bool isCacheEntry)
{
    // No folder was chosen or it has already been given up, so there is nothing to release.
    if (folder.empty())
        return;
    // A cache entry stays on disk for a later run; a temporary folder of a
    // failed load is left to the caching manager's clean-up.
    if (isCacheEntry)
        GetCachingManager().MarkNotInUse(folder.c_str());
    else
        DeletePathRecursive(folder.c_str());
}

EngineString MakeBundleCacheKey(const char* url, const Hash128& version)
{
    // An empty key is a valid answer: it sends the load to the memory folder instead of failing
    // it.
    if (url == nullptr || GetCachingRootPath().empty())
        return EngineString();
    return ComputeCacheEntryName(GetCachingManager().GetCurrentCache(), url, version);
}

bool AssetBundleLoadFromStreamAsyncOperation::OnHeaderRead(ArchiveStorageConverter& converter,
                                                           ArchiveStorageReader&)
{
    // Release order lets a thread that reads the size with acquire order also see what was written
    // before it.
    m_ArchiveSize.store(converter.GetArchiveSize(), std::memory_order_release);
    // The memory folder is tried only when the cache folder is refused, so a cache problem alone
    // does not fail the load.
    if (!PrepareCacheFolder() && !PrepareMemoryFolder())
    {
        SetError(kAssetBundleCacheFailed);
        return false;
    }
    SetFileFlags(m_FolderPath.c_str(), kFolderNoBackupFlags, kFolderNoBackupFlags);

    m_LockFile = NUVRA_NEW(File, kMemFile)();
    const EngineString lockPath = JoinPath(m_FolderPath, kBundleLockFileName);
    // If opening fails, the File object stays in m_LockFile; CloseLockFile can delete it in that
    // state.
    if (m_LockFile == nullptr || !m_LockFile->Open(lockPath.c_str(), kFileOpenWrite, 0))
    {
        SetError(kAssetBundleCacheFailed);
        return false;
    }
    // Not every file system can lock; the folder is still ours alone.
    m_LockFile->Lock(kLockExclusive);

    // The caching manager decides for its entries; a memory folder needs no manager.
    const bool compress =
        m_CompressStorage && (!m_IsCacheEntry || GetCachingManager().GetCompressionEnabled());
    // With m_CompressStorage set, a memory folder gets LZ4 whatever the caching manager says,
    // while a cache entry gets it only if the manager has compression enabled. With it clear, both
    // are stored uncompressed.
    const uint32_t compression = compress ? kCompressionLz4 : kCompressionNone;
    const EngineString dataPath = JoinPath(m_FolderPath, kBundleDataFileName);
    if (!converter.Begin(dataPath.c_str(), compression, kCacheChunkSize))
    {
        SetError(kAssetBundleDecompressFailed);
        return false;
    }
    return true;
}

// The members are set only after every check has passed, so a refusal leaves the folder fields as
// they were for PrepareMemoryFolder.
bool AssetBundleLoadFromStreamAsyncOperation::PrepareCacheFolder()
{
    if (m_CacheKey.empty())
        return false;
    Cache& cache = GetCachingManager().GetCurrentCache();
    // A new download of a key always replaces the old entry.
    const EngineString entry = cache.GetPath(m_CacheKey.c_str(), false);
    // Another load of the key may hold the entry it just finished: that one is
    // kept, and this load goes on in memory.
    if (DirectoryExists(entry.c_str()) && !cache.RemoveUnusedItem(entry.c_str()))
    {
        WarningString(FormatString("Couldn't remove existing cached file '%s'.", entry.c_str()).c_str());
        return false;
    }
    const uint64_t needed = m_Converter != nullptr ? m_Converter->GetMaximumOutputSize() : 0;
    // The upper bound of the output is used. FreeDiskSpace gets the whole amount and not the
    // shortfall: with 50 bytes available and 80 needed it is asked for 80.
    if (cache.GetAvailableSpace() < needed && !cache.FreeDiskSpace(needed))
    {
        WarningString("Not enough space in cache to write file.");
        return false;
    }
    // Data is written to a temporary folder, so the entry's final path holds nothing of this
    // download until StoreInCache moves it there.
    const EngineString temporary = GetCachingTempFolder();
    if (temporary.empty() || !CreateDirectoryIfMissing(temporary.c_str()))
    {
        WarningString(
            FormatString("Couldn't create temporary cache directory '%s'!", temporary.c_str()).c_str());
        return false;
    }
    m_FolderPath = temporary;
    // Set before the entry exists in the cache, because OnHeaderRead uses it to decide on
    // compression.
    m_IsCacheEntry = true;
    m_FolderIsTemporary = true;
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::PrepareMemoryFolder()
{
    // Nothing of this load goes to the disk cache any more.
    m_CacheKey.clear();
    FileSystem* fileSystem = GetFileSystem();
    if (fileSystem == nullptr || fileSystem->AcquireMemoryFileSystem() == nullptr)
        return false;
    m_FolderPath = MakeMemoryFolderPath(kMemoryFolderRoot);
    // Makes ReleaseBundleFolder delete the folder instead of handing it to the cache.
    m_IsCacheEntry = false;
    return !m_FolderPath.empty();
}

EngineString AssetBundleLoadFromStreamAsyncOperation::MakeMemoryFolderPath(const char* root)
{
    // The default name serves when there is no converter, no node list, an empty list or a
    // rejected path.
    EngineString name = kDefaultMemoryFolderName;
    if (m_Converter != nullptr)
    {
        const dynamic_array<ArchiveNode>* nodes = m_Converter->GetNodes();
        // The name comes from the archive: one that would climb out of the
        // root is not used.
        if (nodes != nullptr && !nodes->empty() && IsSafeBundleEntryPath((*nodes)[0].m_Path.c_str()))
            name = (*nodes)[0].m_Path;
    }
    // Returns an empty path when no folder could be made, which PrepareMemoryFolder reports as
    // failure.
    return CreateTemporaryCacheDirectory(JoinPath(root, name).c_str(), kUniqueFolderAttempts);
}

// Turns the finished temporary folder into a cache entry. The order matters: the info file is
// written and the data measured at the old path, the lock file goes, then the folder is moved and
// the entry added. A load without a key succeeds at once.
bool AssetBundleLoadFromStreamAsyncOperation::StoreInCache()
{
    if (m_CacheKey.empty())
        return true;
    const size_t infoBytes = WriteItemInfo(m_FolderPath.c_str(), {EngineString(kBundleDataFileName)});
    if (infoBytes == 0)
    {
        SetError(kAssetBundleCacheFailed,
                 FormatString("Couldn't write cache header file when caching AssetBundle '%s'.",
                              m_BundleName.c_str())
                     .c_str());
        return false;
    }
    const uint64_t size = GetFileLength(JoinPath(m_FolderPath, kBundleDataFileName).c_str());
    // The lock is released and the file closed before it is deleted, as some platforms refuse to
    // delete an open file. Otherwise the lock file would move into the cache with the data.
    CloseLockFile();
    DeletePathRecursive(JoinPath(m_FolderPath, kBundleLockFileName).c_str());

    Cache& cache = GetCachingManager().GetCurrentCache();
    if (cache.GetPath("", true).empty())
    {
        SetError(kAssetBundleCacheFailed,
                 FormatString("Couldn't create cache folder '%s' when caching AssetBundle '%s'.",
                              m_FolderPath.c_str(), m_BundleName.c_str())
                     .c_str());
        return false;
    }
    const EngineString entry = cache.GetPath(m_CacheKey.c_str(), false);
    // On failure m_FolderPath still names the temporary folder and m_FolderIsTemporary stays true,
    // which matches what is on disk.
    if (!cache.MoveItemIntoPlace(m_FolderPath.c_str(), entry.c_str()))
    {
        SetError(kAssetBundleCacheFailed,
                 FormatString("Couldn't move cache data '%s' into place '%s' when caching AssetBundle '%s'.",
                              m_FolderPath.c_str(), entry.c_str(), m_BundleName.c_str())
                     .c_str());
        return false;
    }
    SetFileFlags(JoinPath(entry, kBundleDataFileName).c_str(), kFileFlagExcludeFromBackup,
                 kFileFlagExcludeFromBackup);
    // Counts the info file and the data: 60 and 1000 bytes are entered as 1060.
    cache.AddEntry(entry.c_str(), infoBytes + size);
    m_FolderIsTemporary = false;
    // From here on, releasing the folder marks the final entry as not in use.
    m_FolderPath = entry;
    m_IsCacheEntry = true;
    return true;
}

// May be called repeatedly: the pointer is null after the first call.
void AssetBundleLoadFromStreamAsyncOperation::CloseLockFile()
{
    if (m_LockFile == nullptr)
        return;
    // Only an open file has a lock to release, but the object is deleted either way.
    if (m_LockFile->IsOpen())
    {
        m_LockFile->Lock(kLockRelease);
        m_LockFile->Close();
    }
    NUVRA_DELETE(m_LockFile, kMemFile);
    m_LockFile = nullptr;
}
} // namespace Nuvra
