#pragma once
// The player's disk cache for downloaded content.
//
// One folder per item below a cache folder in the library folder
// ("<library>/NuvraCache/Shared/<item>"), each with an "__info" file naming
// its files and its last-use time. Opening a cache reads the index of its
// items on a background thread ("ReadCacheIndex"), deleting items unused for
// 150 days; eviction frees space oldest first and never touches items marked
// in use or holding a locked file. Downloads in progress live in folders
// below "<library>/NuvraCache/Temp", each holding a locked "__lock" file.
//
//   Cache& cache = GetCachingManager().GetCurrentCache();
//   EngineString name = ComputeCacheEntryName(cache, url, versionHash);
//   EngineString item = cache.GetPath(name.c_str(), false);
//   if (cache.FreeSpace(size)) { ... MoveCacheFolder(temp, item) ...
//       WriteItemInfo(item.c_str(), files); cache.AddEntry(item.c_str(), size); }
//   cache.MarkInUse(item.c_str());                // while it is read
//   GetCachingManager().MarkNotInUse(item.c_str());
//
// All times are seconds since 1970 as read by GetCachingTimeNow, which
// advances with the player clock.

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Utilities/Hash128.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

namespace Nuvra
{
// Items not used for this long are deleted when the index is read.
constexpr int32_t kCacheExpirationPeriodSeconds = 12960000; // 150 days
// The quota of a cache without one.
constexpr uint64_t kCacheUnlimitedBytes = 9223372036854775807ull;
constexpr uint64_t kCacheDefaultExpirationTime = 2147483647;
// Names inside cache folders.
inline constexpr const char kCachingRootName[] = "NuvraCache";
inline constexpr const char kSharedCacheName[] = "Shared";
inline constexpr const char kCachingTempFolderName[] = "Temp";
inline constexpr const char kCacheInfoFileName[] = "__info";
inline constexpr const char kCacheLockFileName[] = "__lock";

// Seconds since 1970: the wall clock when first asked, advanced since then by
// the player clock (so tests and replays move it with their clock).
uint64_t GetCachingTimeNow();

struct CacheEntry
{
    EngineString m_Path;     // the item folder
    uint64_t m_Size = 0;     // bytes below it
    int32_t m_Version = 0;   // the number after the name's last "@", else 0
    uint64_t m_LastUsed = 0; // 0 when its info file was missing or unreadable
};

class Cache
{
public:
    Cache();
    // Stops the index thread and waits for it.
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // Opens the cache folder "<caching root>/<name>": the expiration time
    // comes from its info file when there is one; with startIndexThread the
    // items are indexed on the "ReadCacheIndex" thread, else the index stays
    // empty and is reported done.
    void Initialize(const char* name, bool startIndexThread);

    void SetMaximumBytes(uint64_t bytes);
    uint64_t GetMaximumBytes() const;
    void SetAppendApplicationURL(bool append) { m_AppendApplicationURL = append; }
    bool GetAppendApplicationURL() const { return m_AppendApplicationURL; }
    const EngineString& GetFolder() const { return m_Folder; }
    uint64_t GetExpirationTime() const;
    uint64_t GetUsedBytes() const;

    // The caching path of this cache's folder joined with the name; with
    // create, the folder is made when missing (empty text when that fails).
    EngineString GetPath(const char* name, bool create) const;

    // Indexes one item folder of the given size, or deletes it with its
    // contents when its info file says it expired.
    void AddEntry(const char* itemFolder, uint64_t size);
    // A new last-use time for an indexed item; nothing for another path.
    void TouchEntry(const char* itemFolder, uint64_t time);
    // Items in use are never evicted.
    void MarkInUse(const char* itemFolder);
    void MarkNotInUse(const char* itemFolder);
    bool IsInUse(const char* itemFolder) const;
    // Deletes an item folder (true when it is gone) unless a load holds it.
    // The check and the delete share the lock with MoveItemIntoPlace, so a
    // load that has just put its copy of the item in place keeps it.
    bool RemoveUnusedItem(const char* itemFolder);
    // Moves a finished folder into place as an item and marks it in use in
    // one step; false (nothing marked) when the move fails.
    bool MoveItemIntoPlace(const char* from, const char* to);

    // Evicts, oldest first, until the quota leaves at least the bytes free;
    // true when it then does.
    bool FreeSpace(uint64_t bytes);
    // Evicts, oldest first, until the available space reaches the bytes.
    bool FreeDiskSpace(uint64_t bytes);
    // min(quota - used bytes, free space of the disk holding the caching root).
    uint64_t GetAvailableSpace();

    // Writes "<expiration>\n1\n<earliest last use>\n" into the cache
    // folder's info file when the folder exists; with refreshExpiration the
    // expiration time becomes now + the period first.
    void WriteCacheInfo(bool refreshExpiration);

    // True once the index thread has listed every item (or was not started).
    bool IsIndexDone() const { return m_IndexDone.load(std::memory_order_acquire); }
    // Waits for the index thread to end.
    void WaitForIndex();
    // The indexed items, oldest first (a copy taken under the lock).
    std::vector<CacheEntry> GetEntries() const;

private:
    struct OlderFirst
    {
        bool operator()(const CacheEntry& a, const CacheEntry& b) const { return a.m_LastUsed < b.m_LastUsed; }
    };
    static void* ReadCacheIndex(void* userData);
    bool TryEvict(const CacheEntry& entry);
    uint64_t QuotaRemaining() const;
    void StopIndexThread();

    bool m_AppendApplicationURL = false;
    EngineString m_Folder;
    uint64_t m_ExpirationTime = kCacheDefaultExpirationTime;
    uint64_t m_UsedBytes = 0;
    uint64_t m_MaximumBytes = kCacheUnlimitedBytes;
    uint64_t m_MaximumBytesCopy = kCacheUnlimitedBytes;
    int32_t m_ExpirationPeriod = kCacheExpirationPeriodSeconds;
    Thread m_IndexThread;
    bool m_IndexThreadStarted = false; // the owner's side only
    // Guards the index, the in-use set, the counters and the expiration time.
    mutable Mutex m_Lock;
    std::atomic<bool> m_IndexDone{true};
    std::multiset<CacheEntry, OlderFirst> m_Index;
    std::set<EngineString> m_InUse;
};

class CachingManager
{
public:
    CachingManager();
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    Cache& GetCurrentCache() { return *m_CurrentCache; }
    // Replaces the current cache with a new one over "<caching root>/<name>"
    // and opens it (its index is read in the background).
    void CreateCache(const char* name, uint64_t maximumBytes, bool appendApplicationURL);
    void MarkNotInUse(const char* itemFolder);
    bool IsReady() const { return m_Ready; }
    // New cached asset bundles are written compressed while this is set.
    bool GetCompressionEnabled() const { return m_Compression; }

private:
    int32_t m_Initialized = 0;
    Cache* m_CurrentCache = nullptr;
    bool m_Ready = false;
    bool m_Compression = true;
};

// The manager, made on first use (on the main thread): the "Shared" cache
// without a quota, opened, and the temporary folders no download holds
// deleted.
CachingManager& GetCachingManager();
// Destroys the manager and its cache (waiting for the index thread).
void DestroyCachingManager();

// "<library folder>/NuvraCache" (the library folder itself when it is
// empty); not created.
EngineString GetCachingRootPath();
// The caching root joined with the relative path (the root for an empty
// one); with create, made with its parents when missing, and an empty text
// when that fails.
EngineString GetCachingPath(const char* relativePath, bool create);

// The item folder name for a download: the SHA-1 (40 lowercase hex digits)
// of the URL's last component without its query, the application's URL when
// the cache appends it, and the version hash's text unless it is all zero.
EngineString ComputeCacheEntryName(const Cache& cache, const char* url, const Hash128& versionHash);

// Reads an item folder's info file: its last-use time and file names. False
// (time 0, no names) when the file is missing or malformed, or names a file
// outside the folder (a name with "/" or "..").
bool ReadItemInfo(const char* itemFolder, uint64_t& lastUsed, std::vector<EngineString>* fileNames);
// The same over the file's text.
bool ParseItemInfo(const char* text, size_t length, uint64_t& lastUsed, std::vector<EngineString>* fileNames);
// True for a name an item info file may list: the cache's users open it
// inside the item folder, so nothing with "/", "\\" or "..", and not empty.
bool IsSafeItemFileName(std::string_view name);
// Writes the info file with the current time; the bytes written, 0 on
// failure (a name the reader would refuse is a failure too).
size_t WriteItemInfo(const char* itemFolder, const std::vector<EngineString>& fileNames);

// Bytes of all files below a folder (linked folders are not entered); 0 when
// it is not a folder.
uint64_t GetFolderSize(const char* path);

// A new, uniquely named folder below "<caching root>/Temp"; empty (with an
// error) when "Temp" cannot be made.
EngineString GetCachingTempFolder();
// Deletes every entry of "Temp" except folders whose "__lock" file is locked.
void CleanCachingTempFolders();
// Moves a folder into place; fails (with an error) when the destination
// exists or the move fails.
bool MoveCacheFolder(const char* from, const char* to);
} // namespace Nuvra
