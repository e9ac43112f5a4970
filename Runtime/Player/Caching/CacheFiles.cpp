// The cache's files and folders: the caching root, item info files, folder
// sizes, temporary download folders, moving folders into place and item
// names.
#include "Runtime/Player/Caching/DownloadCache.h"

#include "Runtime/Player/Caching/CacheInfoFile.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Files/DataFolders.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileCopyMove.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"
#include "Runtime/Player/PlayerSettings.h"

#include <openssl/evp.h>

#include <cmath>
#include <ctime>
#include <string_view>

namespace Nuvra
{
namespace
{
// Info files are a few lines; anything larger is not one (and is not read
// into memory whole).
constexpr uint64_t kMaximumItemInfoBytes = 1024 * 1024;
// The info files' flags: bit 8 keeps them out of backups.
constexpr uint32_t kInfoFileFlags = 10;

// The mutex is allocated once and deliberately never destroyed, so a thread still running during
// process exit cannot lock a dead object.
Mutex& CachingFolderMutex()
{
    static Mutex* const mutex = new Mutex();
    return *mutex;
}

bool IsLinkedFolder(FileSystemEntry& entry)
{
    return entry.m_Handler != nullptr && entry.IsDirectory() && entry.m_Handler->IsSymlink(entry);
}
} // namespace

// Succeeds only if the file opens, every byte is written and the close succeeds. The close has its
// own variable so that it runs even after a failed write.
bool WriteCacheInfoFile(const EngineString& path, const EngineString& text)
{
    FileAccessor accessor;
    if (!accessor.Open(path.c_str(), kFileOpenWrite, 0))
        return false;
    SetFileFlags(path.c_str(), kInfoFileFlags, kInfoFileFlags);
    uint64_t written = 0;
    const bool ok = accessor.Write(text.size(), text.data(), written) && written == text.size();
    const bool closed = accessor.Close();
    return ok && closed;
}

uint64_t GetCachingTimeNow()
{
    struct Origin
    {
        int64_t m_WallSeconds;
        double m_ClockSeconds;
    };
    // Both readings are taken together on the first call; a function-local static is initialised
    // once even if threads race here.
    static const Origin origin{static_cast<int64_t>(std::time(nullptr)), GetTimeSinceStartup()};
    const double elapsed = GetTimeSinceStartup() - origin.m_ClockSeconds;
    const int64_t now = origin.m_WallSeconds + static_cast<int64_t>(std::floor(elapsed));
    return now > 0 ? static_cast<uint64_t>(now) : 0;
}

EngineString GetCachingRootPath()
{
    const std::string& library = GetLibraryFolderPath();
    // Returning early keeps the root name from being joined to nothing, which would not be a path
    // in the library folder.
    if (library.empty())
        return EngineString();
    return JoinPath(library, kCachingRootName);
}

// Without create, the path is returned whether or not it exists. With create, an empty result
// means the folder could not be made, so callers must test for it. The lock covers only the
// creation.
EngineString GetCachingPath(const char* relativePath, bool create)
{
    const EngineString root = GetCachingRootPath();
    const EngineString path =
        relativePath == nullptr || *relativePath == '\0' ? root : JoinPath(root, relativePath);
    if (!create)
        return path;
    ScopedMutexLock lock(CachingFolderMutex());
    if (!CreateDirectoryRecursive(path.c_str()))
        return EngineString();
    return path;
}

// The name is the SHA-1, in 40 hex digits, of the last path component plus optional extras.
// "data/b.bundle?x=1/2" is cut to "data/b.bundle" and then to "b.bundle", so folders do not tell
// items apart; a version hash does. An empty result means the digest failed.
EngineString ComputeCacheEntryName(const Cache& cache, const char* url, const Hash128& versionHash)
{
    // The query goes first: a "/" inside it must not pick the name, or two
    // different files with the same query tail would share one item.
    std::string_view text = url != nullptr ? url : "";
    const size_t query = text.find('?');
    if (query != std::string_view::npos)
        text = text.substr(0, query);
    const size_t slash = text.rfind('/');
    if (slash != std::string_view::npos)
        text.remove_prefix(slash + 1);

    EngineString key(text);
    if (cache.GetAppendApplicationURL())
    {
        if (const PlayerSettings* settings = GetPlayerSettingsPtr())
            key += settings->absoluteURL;
    }
    // An all-zero hash stands for no version and adds nothing to the key.
    if (!(versionHash == Hash128()))
        key += Hash128ToString(versionHash);

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(key.data(), key.size(), digest, &digestLength, EVP_sha1(), nullptr) != 1)
        return EngineString();
    static const char kHex[] = "0123456789abcdef";
    EngineString name;
    for (unsigned int i = 0; i < digestLength; ++i)
    {
        // High four bits first: byte 0xA7 becomes "a7".
        name += kHex[digest[i] >> 4];
        name += kHex[digest[i] & 15];
    }
    return name;
}

// Both outputs are reset before any check, so the early failures leave 0 and an empty list, not
// old values.
bool ReadItemInfo(const char* itemFolder, uint64_t& lastUsed, std::vector<EngineString>* fileNames)
{
    lastUsed = 0;
    if (fileNames != nullptr)
        fileNames->clear();
    if (itemFolder == nullptr)
        return false;
    const EngineString path = JoinPath(itemFolder, kCacheInfoFileName);
    // The size is tested before reading; a file of exactly 1048576 bytes is still accepted.
    if (!FileExists(path.c_str()) || GetFileLength(path.c_str()) > kMaximumItemInfoBytes)
        return false;
    EngineString text;
    if (!ReadTextFile(text, path.c_str()))
        return false;
    return ParseItemInfo(text.data(), text.size(), lastUsed, fileNames);
}

// Writes -1, the current time, the name count and then the names, one per line, and returns the
// byte count, or 0 on failure. Names "a" and "b" at time 1700000000 give 3 + 11 + 2 + 2 + 2 = 20
// bytes.
size_t WriteItemInfo(const char* itemFolder, const std::vector<EngineString>& fileNames)
{
    if (itemFolder == nullptr)
        return 0;
    EngineString text = FormatString("%i\n%llu\n%i\n", -1, static_cast<unsigned long long>(GetCachingTimeNow()),
                                     static_cast<int>(fileNames.size()));
    for (const EngineString& name : fileNames)
    {
        // The text is completed in memory before the file is touched, so a refused name leaves the
        // existing info file as it was.
        if (!IsSafeItemFileName(name))
            return 0;
        text += name;
        text += '\n';
    }
    if (!WriteCacheInfoFile(JoinPath(itemFolder, kCacheInfoFileName), text))
        return 0;
    return text.size();
}

// Adds up file lengths by recursion. A null path, a missing folder and a failed listing all give
// 0, so 0 does not prove that a folder is empty.
uint64_t GetFolderSize(const char* path)
{
    if (path == nullptr || !DirectoryExists(path))
        return 0;
    FileSystemEntry folder(path);
    if (IsLinkedFolder(folder))
        return 0; // a link's target is not the cache's
    FileSystem* fileSystem = GetFileSystem();
    dynamic_array<DirectoryEntryInfo> items(kMemDynamicArray);
    // The sum relies on this listing giving direct children only, since subfolders are entered
    // below; a deep listing would count nested files twice.
    if (fileSystem == nullptr || !fileSystem->Enumerate(path, items, false, 0))
        return 0;
    uint64_t total = 0;
    for (const DirectoryEntryInfo& item : items)
    {
        FileSystemEntry entry(item.m_Path);
        if (entry.m_Handler == nullptr || entry.m_Handler->IsSymlink(entry))
            continue; // a link's target is not the cache's
        if (entry.IsDirectory())
            total += GetFolderSize(item.m_Path);
        else
            total += entry.GetLength();
    }
    return total;
}

EngineString GetCachingTempFolder()
{
    const EngineString temp = GetCachingPath(kCachingTempFolderName, true);
    if (temp.empty())
    {
        ErrorString("Failed to get Caching Temp directory!");
        return EngineString();
    }
    return CreateTemporaryCacheDirectory((temp + "/").c_str(), 100);
}

void CleanCachingTempFolders()
{
    // Cleaning does not ask for creation, so a missing temp folder stays missing.
    const EngineString temp = GetCachingPath(kCachingTempFolderName, false);
    if (!DirectoryExists(temp.c_str()))
        return;
    std::set<EngineString> entries;
    // The whole listing is collected before anything is deleted, so deletions do not disturb the
    // enumeration.
    ListDirectory(temp.c_str(), 0, entries);
    for (const EngineString& path : entries)
    {
        FileSystemEntry entry(path.c_str());
        if (entry.IsDirectory() && !IsLinkedFolder(entry))
        {
            const EngineString lock = JoinPath(path, kCacheLockFileName);
            // Existence alone is not enough: a lock file left by a process that has ended is no
            // longer locked, so its folder is deleted. Plain files and linked folders skip this
            // test and go straight to deletion.
            if (FileExists(lock.c_str()) && IsFileLocked(lock.c_str()))
                continue; // a download is writing here
        }
        DeletePathRecursive(path.c_str());
    }
}

// Never merges or overwrites: anything already at the destination makes the move fail with a
// logged error, so the caller has to clear the place first.
bool MoveCacheFolder(const char* from, const char* to)
{
    if (from == nullptr || to == nullptr)
        return false;
    FileSystemEntry source(from);
    FileSystemEntry destination(to);
    // The link test is separate because a link whose target is gone may not count as existing, yet
    // still occupies the name.
    if (destination.Exists() || (destination.m_Handler != nullptr && destination.m_Handler->IsSymlink(destination)))
    {
        ErrorString(FormatString("Unable to move cache folder '%s' to '%s': destination exists", from, to).c_str());
        return false;
    }
    if (!MoveFileOrDirectory(source, destination, 0))
    {
        ErrorString(FormatString("Unable to move cache folder '%s' to '%s': error code - %d", from, to,
                                 static_cast<int>(source.m_LastError))
                        .c_str());
        return false;
    }
    // Applied to the destination path, so it has to wait until the move has succeeded.
    SetFileFlags(to, 1, 0);
    return true;
}
} // namespace Nuvra
