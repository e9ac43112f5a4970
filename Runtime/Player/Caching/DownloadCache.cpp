/*
 * Keeps a size-limited disk cache of item folders and the process-wide manager that owns it.
 * Initialize takes the expiration time from the cache's info file and can start a thread that
 * lists the folder; that thread and the callers both add items through AddEntry. The index is
 * ordered by last use, so FreeSpace and FreeDiskSpace walk it from the oldest item and delete
 * until enough room is free, passing over items in use. The index, the in-use set and the byte
 * count are changed under m_Lock, which is taken again by methods called while it is held, so it
 * has to allow re-entry.
 */
#include "Runtime/Player/Caching/DownloadCache.h"

#include "Runtime/Player/Caching/CacheInfoFile.h"

#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/FileSystemHandler.h"
#include "Runtime/Files/PathUtilities.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace Nuvra
{
namespace
{
// The number after the last "@" of the folder's name; 0 without one.
int32_t ParseItemVersion(const char* itemFolder)
{
    // Only the last path component counts, so an "@" in a parent folder has no effect.
    // "pack@3@12b" gives 12: the last "@" is taken and reading stops at the first character that
    // is not a digit.
    const std::string_view name(FindLastPathComponent(itemFolder));
    const size_t at = name.rfind('@');
    if (at == std::string_view::npos)
        return 0;
    int64_t version = 0;
    for (size_t i = at + 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
    {
        version = version * 10 + (name[i] - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the number
        // is. "@2147483647" is kept, while "@2147483648" gives 0, the same as no version.
        if (version > INT32_MAX)
            return 0;
    }
    return static_cast<int32_t>(version);
}

// Line 1 of the cache's info file, when the file is a cache info file.
bool ReadCacheExpiration(const EngineString& folder, uint64_t& expiration)
{
    const EngineString path = JoinPath(folder, kCacheInfoFileName);
    // A cache info file is three short lines, so a longer file is refused before it is read into
    // memory.
    if (!FileExists(path.c_str()) || GetFileLength(path.c_str()) > 4096)
        return false;
    EngineString text;
    if (!ReadTextFile(text, path.c_str()))
        return false;
    // strtoull would take a sign or spaces: the line must be digits.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    char* end = nullptr;
    // An item's info file starts with a negative line and is already refused by the digit test
    // above. For "1712960000\n1\n0\n" the value is 1712960000 and end stops at the first line
    // break.
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\n')
        return false;
    // Line 2 above 0 and a line 3: the form written by WriteCacheInfo.
    const long marker = std::strtol(end + 1, &end, 10);
    if (marker <= 0 || *end != '\n' || end[1] == '\0')
        return false;
    // Set only once all the checks have passed, so on false the caller's value is unchanged.
    expiration = value;
    return true;
}
} // namespace

Cache::Cache() = default;

Cache::~Cache()
{
    // The index thread takes m_Lock in AddEntry and at its end, so it has to be waited for before
    // the lock is taken here; the other order would deadlock.
    StopIndexThread();
    ScopedMutexLock lock(m_Lock);
    m_Index.clear();
    m_InUse.clear();
}

void Cache::StopIndexThread()
{
    // The flag doubles as the stop request: ReadCacheIndex tests it before each item and leaves
    // its loop. An item being measured or deleted at that moment is finished first, so the wait
    // can last that long.
    m_IndexDone.store(true, std::memory_order_release);
    if (m_IndexThreadStarted)
    {
        m_IndexThread.WaitForExit(true);
        m_IndexThreadStarted = false;
    }
}

void Cache::Initialize(const char* name, bool startIndexThread)
{
    // The index thread reads m_Folder without the lock, so an earlier thread must have ended
    // before the folder changes.
    StopIndexThread();
    m_Folder = name != nullptr ? name : "";
    {
        ScopedMutexLock lock(m_Lock);
        // The fallback for a missing or refused info file: a full period from now. A stored time
        // replaces it.
        m_ExpirationTime = GetCachingTimeNow() + static_cast<uint64_t>(m_ExpirationPeriod);
        uint64_t stored = 0;
        if (ReadCacheExpiration(GetCachingPath(m_Folder.c_str(), false), stored))
            m_ExpirationTime = stored;
    }
    if (!startIndexThread)
    {
        m_IndexDone.store(true, std::memory_order_release);
        return;
    }
    {
        ScopedMutexLock lock(m_Lock);
        // Cleared before Run, because a thread that found the flag still set would take it for a
        // stop request and index nothing.
        m_IndexDone.store(false, std::memory_order_release);
        m_Index.clear();
        m_UsedBytes = 0;
    }
    m_IndexThread.SetName("ReadCacheIndex");
    // If the thread cannot start, the flag is set again, so that code polling IsIndexDone does not
    // wait for a thread that never ran.
    if (m_IndexThread.Run(&Cache::ReadCacheIndex, this))
        m_IndexThreadStarted = true;
    else
        m_IndexDone.store(true, std::memory_order_release);
}

void* Cache::ReadCacheIndex(void* userData)
{
    Cache& cache = *static_cast<Cache*>(userData);
    // Listing and sizes outside the lock: only the insertion takes it.
    const EngineString folder = GetCachingPath(cache.m_Folder.c_str(), false);
    std::set<EngineString> items;
    if (DirectoryExists(folder.c_str()))
        ListDirectory(folder.c_str(), 0, items);
    for (const EngineString& item : items)
    {
        if (cache.m_IndexDone.load(std::memory_order_acquire) || cache.m_IndexThread.IsQuitRequested())
            break;
        // The listing also holds plain files, such as the cache's own info file; only folders are
        // items.
        if (!DirectoryExists(item.c_str()))
            continue;
        cache.AddEntry(item.c_str(), GetFolderSize(item.c_str()));
    }
    // Held across both steps, so no entry is added or evicted between writing the earliest last
    // use and reporting the index done. WriteCacheInfo locks again on this same thread.
    ScopedMutexLock lock(cache.m_Lock);
    cache.WriteCacheInfo(false);
    cache.m_IndexDone.store(true, std::memory_order_release);
    return nullptr;
}

void Cache::WaitForIndex()
{
    if (m_IndexThreadStarted)
    {
        // Unlike StopIndexThread this leaves m_IndexDone alone, so the thread goes through its
        // whole list before it ends.
        m_IndexThread.WaitForExit(false);
        m_IndexThreadStarted = false;
    }
}

void Cache::SetMaximumBytes(uint64_t bytes)
{
    ScopedMutexLock lock(m_Lock);
    m_MaximumBytes = bytes;
    m_MaximumBytesCopy = bytes;
}

uint64_t Cache::GetMaximumBytes() const
{
    ScopedMutexLock lock(m_Lock);
    return m_MaximumBytes;
}

uint64_t Cache::GetExpirationTime() const
{
    ScopedMutexLock lock(m_Lock);
    return m_ExpirationTime;
}

uint64_t Cache::GetUsedBytes() const
{
    ScopedMutexLock lock(m_Lock);
    return m_UsedBytes;
}

EngineString Cache::GetPath(const char* name, bool create) const
{
    const EngineString relative = name != nullptr && *name != '\0' ? JoinPath(m_Folder, name) : m_Folder;
    return GetCachingPath(relative.c_str(), create);
}

void Cache::AddEntry(const char* itemFolder, uint64_t size)
{
    if (itemFolder == nullptr)
        return;
    uint64_t lastUsed = 0;
    ReadItemInfo(itemFolder, lastUsed, nullptr);
    const uint64_t now = GetCachingTimeNow();
    const uint64_t period = static_cast<uint64_t>(m_ExpirationPeriod);
    // A last use of 0 means unknown and does not expire. The test on now keeps the unsigned
    // subtraction from wrapping. With now at 1700000000 and the period of 12960000, the limit is
    // 1687040000: an item used at 1687039999 is deleted, one used at 1687040000 stays.
    if (lastUsed > 0 && now > period && lastUsed < now - period)
    {
        // Expired. A folder that cannot be deleted stays indexed, so its bytes
        // still count and eviction may try again.
        if (DeletePathRecursive(itemFolder))
            return;
    }
    CacheEntry entry;
    entry.m_Path = itemFolder;
    entry.m_Size = size;
    entry.m_Version = ParseItemVersion(itemFolder);
    entry.m_LastUsed = lastUsed;
    // Taken only here, so that reading the info file and deleting an expired folder do not block
    // other threads.
    ScopedMutexLock lock(m_Lock);
    m_UsedBytes += size;
    // The multiset keeps entries with equal times side by side. Those with time 0 sort first and
    // so are the first to be evicted.
    m_Index.insert(std::move(entry));
}

void Cache::TouchEntry(const char* itemFolder, uint64_t time)
{
    if (itemFolder == nullptr)
        return;
    ScopedMutexLock lock(m_Lock);
    // The index is sorted by time and not by path, so finding an item means going through it from
    // the start.
    for (auto it = m_Index.begin(); it != m_Index.end(); ++it)
    {
        if (it->m_Path == itemFolder)
        {
            // The set's order depends on m_LastUsed, so an entry cannot be changed in place: it is
            // copied, erased and inserted at its new position. The erase ends the iterator's life,
            // hence the return straight after.
            CacheEntry entry = *it;
            m_Index.erase(it);
            entry.m_LastUsed = time;
            m_Index.insert(std::move(entry));
            return;
        }
    }
}

void Cache::MarkInUse(const char* itemFolder)
{
    if (itemFolder == nullptr)
        return;
    ScopedMutexLock lock(m_Lock);
    m_InUse.insert(EngineString(itemFolder));
}

void Cache::MarkNotInUse(const char* itemFolder)
{
    if (itemFolder == nullptr)
        return;
    ScopedMutexLock lock(m_Lock);
    m_InUse.erase(EngineString(itemFolder));
}

bool Cache::IsInUse(const char* itemFolder) const
{
    if (itemFolder == nullptr)
        return false;
    ScopedMutexLock lock(m_Lock);
    return m_InUse.count(EngineString(itemFolder)) != 0;
}

bool Cache::RemoveUnusedItem(const char* itemFolder)
{
    if (itemFolder == nullptr)
        return false;
    ScopedMutexLock lock(m_Lock);
    if (m_InUse.count(EngineString(itemFolder)) != 0)
        return false;
    // A folder that is already missing counts as removed.
    return !DirectoryExists(itemFolder) || DeletePathRecursive(itemFolder);
}

bool Cache::MoveItemIntoPlace(const char* from, const char* to)
{
    if (from == nullptr || to == nullptr)
        return false;
    ScopedMutexLock lock(m_Lock);
    if (!MoveCacheFolder(from, to))
        return false;
    // Marked before the lock is released, so no eviction or RemoveUnusedItem on another thread can
    // find the new folder unmarked.
    m_InUse.insert(EngineString(to));
    return true;
}

std::vector<CacheEntry> Cache::GetEntries() const
{
    ScopedMutexLock lock(m_Lock);
    return std::vector<CacheEntry>(m_Index.begin(), m_Index.end());
}

uint64_t Cache::QuotaRemaining() const
{
    // Reads both counters without locking, so callers hold m_Lock. Usage can exceed the quota, for
    // instance after the quota is lowered: 120 used of 100 gives 0 and not a wrapped, huge number.
    return m_UsedBytes > m_MaximumBytes ? 0 : m_MaximumBytes - m_UsedBytes;
}

// Called under the lock.
bool Cache::TryEvict(const CacheEntry& entry)
{
    if (!DirectoryExists(entry.m_Path.c_str()) || m_InUse.count(entry.m_Path) != 0)
        return false;
    // Any locked file inside (a reader or writer holds it) keeps the item.
    if (IsFileLocked(entry.m_Path.c_str()))
        return false;
    // A linked item goes as a link: its target is not the cache's.
    return DeletePathRecursive(entry.m_Path.c_str());
}

bool Cache::FreeSpace(uint64_t bytes)
{
    ScopedMutexLock lock(m_Lock);
    // With a quota of 100, 90 used and 30 wanted, 10 are left. Evicting the oldest item of 15
    // leaves 25, the next of 20 leaves 45, and the loop stops. Items that cannot go are stepped
    // over, so newer ones may go in their place.
    for (auto it = m_Index.begin(); it != m_Index.end() && QuotaRemaining() < bytes;)
    {
        if (TryEvict(*it))
        {
            // Limited to the counted bytes, so the unsigned total stops at 0 and cannot wrap.
            m_UsedBytes -= std::min(m_UsedBytes, it->m_Size);
            it = m_Index.erase(it);
        }
        else
            ++it;
    }
    return QuotaRemaining() >= bytes;
}

bool Cache::FreeDiskSpace(uint64_t bytes)
{
    ScopedMutexLock lock(m_Lock);
    // Takes m_Lock a second time on this thread. The disk is asked only once; after that each
    // evicted item's indexed size is added to the figure, so the result is an estimate.
    uint64_t available = GetAvailableSpace();
    for (auto it = m_Index.begin(); it != m_Index.end() && available < bytes;)
    {
        if (TryEvict(*it))
        {
            m_UsedBytes -= std::min(m_UsedBytes, it->m_Size);
            available += it->m_Size;
            it = m_Index.erase(it);
        }
        else
            ++it;
    }
    return available >= bytes;
}

uint64_t Cache::GetAvailableSpace()
{
    uint64_t quotaPart = 0;
    {
        ScopedMutexLock lock(m_Lock);
        quotaPart = QuotaRemaining();
    }
    const EngineString root = GetCachingPath("", true);
    FileSystem* fileSystem = GetFileSystem();
    uint64_t diskFree = 0;
    // When the root cannot be made or the disk cannot be asked, the quota alone decides.
    if (root.empty() || fileSystem == nullptr || !fileSystem->GetFreeSpace(root.c_str(), diskFree))
        return quotaPart;
    return std::min(quotaPart, diskFree);
}

void Cache::WriteCacheInfo(bool refreshExpiration)
{
    ScopedMutexLock lock(m_Lock);
    const EngineString folder = GetCachingPath(m_Folder.c_str(), false);
    if (!DirectoryExists(folder.c_str()))
        return;
    if (refreshExpiration)
        m_ExpirationTime = GetCachingTimeNow() + static_cast<uint64_t>(m_ExpirationPeriod);
    // The index is sorted by last use, so its first entry is the earliest. An empty index gives 0,
    // as does an entry whose last use is unknown.
    const uint64_t earliest = m_Index.empty() ? 0 : m_Index.begin()->m_LastUsed;
    // The 1 on the second line and the presence of a third line are what ReadCacheExpiration
    // checks; a change to this form has to be made there too.
    const EngineString text = FormatString("%llu\n%d\n%llu\n", static_cast<unsigned long long>(m_ExpirationTime), 1,
                                           static_cast<unsigned long long>(earliest));
    WriteCacheInfoFile(JoinPath(folder, kCacheInfoFileName), text);
}

CachingManager::CachingManager()
{
    m_Initialized = 1;
    CreateCache(kSharedCacheName, kCacheUnlimitedBytes, false);
    CleanCachingTempFolders();
    m_Ready = true;
}

CachingManager::~CachingManager()
{
    delete m_CurrentCache;
    m_CurrentCache = nullptr;
}

void CachingManager::CreateCache(const char* name, uint64_t maximumBytes, bool appendApplicationURL)
{
    // Deleting the old cache waits for its index thread, so two threads never index for this
    // manager at once. References obtained earlier from GetCurrentCache are invalid from here on.
    delete m_CurrentCache;
    m_CurrentCache = nullptr;
    Cache* cache = new Cache();
    cache->SetMaximumBytes(maximumBytes);
    cache->SetAppendApplicationURL(appendApplicationURL);
    // A cache opened over an existing folder gets a fresh expiration in the
    // folder's own info file, where opening reads it.
    if (DirectoryExists(GetCachingPath(name, false).c_str()))
    {
        // Opened first without the thread, because WriteCacheInfo needs m_Folder. The second
        // Initialize below then reads back the expiration just written and starts the indexing.
        cache->Initialize(name, false);
        cache->WriteCacheInfo(true);
    }
    cache->Initialize(name, true);
    m_CurrentCache = cache;
}

void CachingManager::MarkNotInUse(const char* itemFolder)
{
    if (m_CurrentCache != nullptr)
        m_CurrentCache->MarkNotInUse(itemFolder);
}

namespace
{
std::atomic<CachingManager*> s_CachingManager{nullptr};
std::mutex s_CachingManagerCreation;
}

CachingManager& GetCachingManager()
{
    // Made on first use by whichever thread asks first: stream loads ask from
    // their feeding threads, so two may ask at once.
    CachingManager* manager = s_CachingManager.load(std::memory_order_acquire);
    if (manager == nullptr)
    {
        // The pointer is read again under the mutex, as another thread may have made the manager
        // while this one waited. The constructor runs with this non-recursive mutex held, so
        // nothing it calls on this thread may ask for the manager.
        std::lock_guard<std::mutex> lock(s_CachingManagerCreation);
        manager = s_CachingManager.load(std::memory_order_relaxed);
        if (manager == nullptr)
        {
            manager = new CachingManager();
            s_CachingManager.store(manager, std::memory_order_release);
        }
    }
    return *manager;
}

void DestroyCachingManager()
{
    std::lock_guard<std::mutex> lock(s_CachingManagerCreation);
    // The pointer is cleared before the delete, and the mutex is held until the delete ends. A
    // request that comes in meanwhile waits and then makes a new manager; references handed out
    // before are invalid.
    delete s_CachingManager.exchange(nullptr, std::memory_order_acq_rel);
}
} // namespace Nuvra
