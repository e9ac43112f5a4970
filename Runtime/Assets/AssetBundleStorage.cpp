#include "Runtime/Assets/AssetBundleStorage.h"

#include "Runtime/Assets/AssetBundleLoadOperation.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/Archive/ArchiveStorageHeader.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/DataFolders.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/LocalFileSystem.h"
#include "Runtime/Files/PathUtilities.h"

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
    if (folder.empty())
        return;
    if (isCacheEntry)
        return; // the download cache keeps its entries
    DeletePathRecursive(folder.c_str());
}

EngineString MakeBundleCacheKey(const char*, const Hash128&)
{
    return EngineString(); // no download cache in this build yet
}

bool AssetBundleLoadFromStreamAsyncOperation::OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader&)
{
    m_ArchiveSize.store(converter.GetArchiveSize(), std::memory_order_release);
    if (!PrepareCacheFolder() && !PrepareMemoryFolder())
    {
        SetError(kAssetBundleCacheFailed);
        return false;
    }
    SetFileFlags(m_FolderPath.c_str(), kFolderNoBackupFlags, kFolderNoBackupFlags);

    m_LockFile = NUVRA_NEW(File, kMemFile)();
    const EngineString lockPath = JoinPath(m_FolderPath, kBundleLockFileName);
    if (m_LockFile == nullptr || !m_LockFile->Open(lockPath.c_str(), kFileOpenWrite, 0))
    {
        SetError(kAssetBundleCacheFailed);
        return false;
    }
    // Not every file system can lock; the folder is still ours alone.
    m_LockFile->Lock(kLockExclusive);

    const uint32_t compression = m_CompressStorage ? kCompressionLz4 : kCompressionNone;
    const EngineString dataPath = JoinPath(m_FolderPath, kBundleDataFileName);
    if (!converter.Begin(dataPath.c_str(), compression, kCacheChunkSize))
    {
        SetError(kAssetBundleDecompressFailed);
        return false;
    }
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::PrepareCacheFolder()
{
    if (m_CacheKey.empty())
        return false;
    // The download cache is not part of this build yet: a keyed load is
    // kept in memory like an unkeyed one.
    return false;
}

bool AssetBundleLoadFromStreamAsyncOperation::PrepareMemoryFolder()
{
    // Nothing of this load goes to the disk cache any more.
    m_CacheKey.clear();
    FileSystem* fileSystem = GetFileSystem();
    if (fileSystem == nullptr || fileSystem->AcquireMemoryFileSystem() == nullptr)
        return false;
    m_FolderPath = MakeMemoryFolderPath(kMemoryFolderRoot);
    m_IsCacheEntry = false;
    return !m_FolderPath.empty();
}

EngineString AssetBundleLoadFromStreamAsyncOperation::MakeMemoryFolderPath(const char* root)
{
    EngineString name = kDefaultMemoryFolderName;
    if (m_Converter != nullptr)
    {
        const dynamic_array<ArchiveNode>* nodes = m_Converter->GetNodes();
        // The name comes from the archive: one that would climb out of the
        // root is not used.
        if (nodes != nullptr && !nodes->empty() && IsSafeBundleEntryPath((*nodes)[0].m_Path.c_str()))
            name = (*nodes)[0].m_Path;
    }
    return CreateTemporaryCacheDirectory(JoinPath(root, name).c_str(), kUniqueFolderAttempts);
}

bool AssetBundleLoadFromStreamAsyncOperation::StoreInCache()
{
    if (m_CacheKey.empty())
        return true;
    // Only reached once the disk cache exists (PrepareCacheFolder keeps the key).
    SetError(kAssetBundleCacheFailed);
    return false;
}

void AssetBundleLoadFromStreamAsyncOperation::CloseLockFile()
{
    if (m_LockFile == nullptr)
        return;
    if (m_LockFile->IsOpen())
    {
        m_LockFile->Lock(kLockRelease);
        m_LockFile->Close();
    }
    NUVRA_DELETE(m_LockFile, kMemFile);
    m_LockFile = nullptr;
}
} // namespace Nuvra
