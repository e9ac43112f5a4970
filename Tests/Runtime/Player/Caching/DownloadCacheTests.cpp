/*
 * Runs the download cache against real folders on disk. Most tests write item folders straight to
 * disk, open a `Cache` on the test's own folder and call `WaitForIndex` before looking at entries
 * or byte counts, since a separate thread fills the index. From there they drive eviction,
 * touching, use marks and quotas, and compare the index with what is left on disk. The others call
 * the free functions for item names, info files, temporary folders and folder moves directly. The
 * last one opens the process-wide manager, whose cache lies in a folder shared by the whole test
 * binary and so has to be cleaned up by hand.
 */
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/LocalFileSystem.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Tests/Runtime/Player/Caching/DownloadCacheTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <filesystem>
#include <string>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// In seconds, the unit of `GetCachingTimeNow`. The ages used below sit on both sides of the expiry
// limit: an item 149 days old stays and one 151 days old goes.
constexpr uint64_t kDay = 86400;

// True only if the file carries the attribute as a single byte of value 1.
bool HasBackupMark(const std::string& path)
{
    unsigned char value = 0;
    // `getxattr` returns the length of the value, or -1 if the attribute is missing or longer than
    // the one-byte buffer. Asking for exactly 1 therefore also refuses an empty or a longer value.
    return getxattr(path.c_str(), "user.com.apple.MobileBackup", &value, sizeof(value)) == 1 && value == 1;
}

// Splits at newlines and drops whatever follows the last one: "5\n1\n0\n" gives three lines,
// "5\n1\n0" only two. A test that counts lines thereby also checks that the last line is ended.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Keeps the messages of type error in the order they were logged, so a test can compare the whole
// list and notice an extra error as well as a missing one.
std::vector<std::string> LoggedErrors(const LogCapture& log)
{
    std::vector<std::string> errors;
    for (const LogCapture::Entry& entry : log.Entries())
    {
        if (entry.m_LogType == kLogTypeError)
            errors.push_back(entry.m_Message);
    }
    return errors;
}

// The cache's item paths below its folder, oldest first.
std::vector<std::string> IndexedNames(const Cache& cache)
{
    std::vector<std::string> names;
    // The order is that of `GetEntries`, kept as it comes: the tests rely on it to see which item
    // would be evicted first.
    for (const CacheEntry& entry : cache.GetEntries())
        names.push_back(std::filesystem::path(entry.m_Path.c_str()).filename().string());
    return names;
}

TEST_F(DownloadCacheTest, IndexReadDeletesExpiredItemsAndIndexesTheRestOldestFirst)
{
    // Read once, so that the ages of all items are measured from the same moment and the info text
    // can be rebuilt later with the same length.
    const uint64_t now = GetCachingTimeNow();
    // Something outside the cache that an item links to.
    const std::string outside = m_Folder + "-outside";
    WriteCacheFile(outside + "/keep.txt", "keep");

    // Sums just the items that should survive. The result of `MakeItem` is left out for "expired",
    // so a deleted item that is still counted shows up as a wrong total.
    uint64_t expected = 0;
    expected += MakeItem("fresh", 100, ItemInfoText(now - 1 * kDay).c_str());
    expected += MakeItem("item@42", 30, ItemInfoText(now - 149 * kDay).c_str());
    expected += MakeItem("unreadable", 50, "not an info file\n");
    expected += MakeItem("noinfo", 20, nullptr);
    MakeItem("expired", 1000, ItemInfoText(now - 151 * kDay).c_str());
    // An expired item holding a link to a folder outside the cache, and an
    // expired item that is itself a link: links go, their targets stay.
    std::filesystem::create_directory_symlink(outside, ItemPath("expired") + "/linked");
    // Seen through the link, the outside folder looks like an item last used 200 days ago. That
    // makes "linked-item" expire, and a deletion that followed the link would take "keep.txt" with
    // it.
    WriteCacheFile(outside + "/__info", ItemInfoText(now - 200 * kDay));
    std::filesystem::create_directory_symlink(outside, ItemPath("linked-item"));
    // A plain file among the item folders: it must add neither an entry nor its 11 bytes to the
    // used total.
    WriteCacheFile(m_Folder + "/stray-file", "not an item");

    Cache cache;
    cache.Initialize(m_Name.c_str(), true);
    cache.WaitForIndex();
    ASSERT_TRUE(cache.IsIndexDone());

    EXPECT_FALSE(PathExists(ItemPath("expired")));
    EXPECT_FALSE(PathExists(ItemPath("linked-item")));
    EXPECT_EQ(ReadCacheFile(outside + "/keep.txt"), "keep");
    EXPECT_TRUE(PathExists(outside + "/__info"));
    EXPECT_EQ(cache.GetUsedBytes(), expected);

    // Missing and unreadable info files give last use 0: they come first.
    const std::vector<std::string> names = IndexedNames(cache);
    // Four remain: "fresh", "item@42", "unreadable" and "noinfo". The size is asserted because the
    // code below indexes up to 3 and takes iterators from position 2.
    ASSERT_EQ(names.size(), 4u);
    // Only the last two names are compared. The first two share last use 0, so their order between
    // themselves is left open.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 2, names.end()),
              (std::vector<std::string>{"item@42", "fresh"}));
    const std::vector<CacheEntry> entries = cache.GetEntries();
    EXPECT_EQ(entries[0].m_LastUsed, 0u);
    EXPECT_EQ(entries[1].m_LastUsed, 0u);
    // The version is the number after the "@" in the folder name; a name without one, such as
    // "fresh", gives 0.
    EXPECT_EQ(entries[2].m_Version, 42);
    // An item's size counts its info file too: 30 bytes of data plus the length of the info text.
    EXPECT_EQ(entries[2].m_Size, 30u + ItemInfoText(now - 149 * kDay).size());
    EXPECT_EQ(entries[3].m_Version, 0);
    EXPECT_EQ(entries[3].m_LastUsed, now - 1 * kDay);

    // The index ends by writing the cache's info file into its folder.
    const std::vector<std::string> info = Lines(ReadCacheFile(m_Folder + "/__info"));
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(info[0], std::to_string(cache.GetExpirationTime()));
    EXPECT_EQ(info[1], "1");
    EXPECT_EQ(info[2], "0");
    EXPECT_TRUE(HasBackupMark(m_Folder + "/__info"));
    // The folder lies beside the cache folder, not in it, so the test removes it itself.
    std::filesystem::remove_all(outside);
}

// The cache is never initialized here: names are worked out without a folder or an index.
TEST_F(DownloadCacheTest, ItemNamesDigestTheFileNameAndVersion)
{
    Cache cache;
    const Hash128 zero;
    Hash128 version;
    // On a little-endian machine the lowest byte is stored first, so `m_Low` lies in memory as 00
    // 01 ... 07 and `m_High` as 08 ... 0f. Together they read as the hex digits "000102...0e0f"
    // expected below.
    version.m_Low = 0x0706050403020100ull;
    version.m_High = 0x0f0e0d0c0b0a0908ull;
    Hash128 other = version;
    // One flipped bit in the upper half is enough to need another name, which shows that both
    // halves enter the digest.
    other.m_High ^= 1;

    // SHA-1 of "abc".
    const char* abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
    // All four must reduce to the file name "abc": host and folders are cut off, and so is the
    // query, even one that is empty or contains a "/". A zero hash adds nothing to the digested
    // text.
    const struct
    {
        const char* url;
        const Hash128& hash;
    } cases[] = {
        {"http://host/files/abc", zero},
        {"http://host/files/abc?version=3&x=/y", zero},
        {"abc", zero},
        {"https://other.host/abc?", zero},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeCacheEntryName(cache, c.url, c.hash), abc) << c.url;

    // The hash's 16 bytes in memory order, as hex, follow the file name.
    const EngineString withVersion = ComputeCacheEntryName(cache, "http://host/abc", version);
    // Spells out the digested text: the file name followed directly by 32 hex digits, with no
    // separator. With a zero hash the long name is digested as it stands, so both calls must
    // agree.
    EXPECT_EQ(withVersion, ComputeCacheEntryName(cache, "abc000102030405060708090a0b0c0d0e0f", zero));
    EXPECT_EQ(withVersion, ComputeCacheEntryName(cache, "http://mirror/abc?query", version));
    EXPECT_NE(withVersion, ComputeCacheEntryName(cache, "http://host/abc", other));
    EXPECT_NE(withVersion, abc);
    // A "/" in the query does not choose the name.
    EXPECT_NE(ComputeCacheEntryName(cache, "http://host/a.bundle?from=/x", zero),
              ComputeCacheEntryName(cache, "http://host/b.bundle?from=/x", zero));
    // SHA-1 gives 20 bytes, written as two hex digits each.
    EXPECT_EQ(withVersion.size(), 40u);
}

TEST_F(DownloadCacheTest, EvictionGoesOldestFirstAndSparesItemsInUseOrLocked)
{
    const uint64_t now = GetCachingTimeNow();
    MakeItem("in-use", 100, ItemInfoText(now - 50 * kDay).c_str());
    MakeItem("locked", 100, ItemInfoText(now - 40 * kDay).c_str());
    MakeItem("older", 100, ItemInfoText(now - 30 * kDay).c_str());
    MakeItem("newer", 100, ItemInfoText(now - 20 * kDay).c_str());
    // One line is too short for an info file, so this item gets last use 0 and heads the eviction
    // order.
    MakeItem("broken", 100, "-1\n");

    Cache cache;
    cache.Initialize(m_Name.c_str(), true);
    cache.WaitForIndex();
    ASSERT_EQ(IndexedNames(cache), (std::vector<std::string>{"broken", "in-use", "locked", "older", "newer"}));
    const uint64_t used = cache.GetUsedBytes();
    // The quota is set to exactly what is used, so there is no room left and even a request for
    // one byte has to evict something.
    cache.SetMaximumBytes(used);
    // Two separate kinds of protection are tested: "in-use" is marked in the cache's own memory,
    // while "locked" is held through a file lock on its "__data". Both are older than the items
    // that are to be evicted, so only the protection can save them.
    cache.MarkInUse(ItemPath("in-use").c_str());
    FileSystemEntry lock((ItemPath("locked") + "/__data").c_str());
    ASSERT_TRUE(lock.Lock(kLockExclusive, nullptr));

    // Room for one byte: the item without a readable info file goes first.
    EXPECT_TRUE(cache.FreeSpace(1));
    EXPECT_FALSE(PathExists(ItemPath("broken")));
    EXPECT_EQ(IndexedNames(cache), (std::vector<std::string>{"in-use", "locked", "older", "newer"}));

    // A touched item moves behind the others.
    cache.TouchEntry(ItemPath("older").c_str(), now);
    // Touching a path the index does not hold must not add an entry; the list compared next would
    // show it.
    cache.TouchEntry(ItemPath("not-indexed").c_str(), 1);
    EXPECT_EQ(IndexedNames(cache), (std::vector<std::string>{"in-use", "locked", "newer", "older"}));

    // More room: the oldest two are skipped, the next one goes.
    const uint64_t remaining = cache.GetMaximumBytes() - cache.GetUsedBytes();
    EXPECT_TRUE(cache.FreeSpace(remaining + 1));
    EXPECT_FALSE(PathExists(ItemPath("newer")));
    EXPECT_TRUE(PathExists(ItemPath("older")));

    // Asking for everything evicts what may go and answers false.
    EXPECT_FALSE(cache.FreeSpace(used + 1));
    EXPECT_EQ(IndexedNames(cache), (std::vector<std::string>{"in-use", "locked"}));
    EXPECT_TRUE(PathExists(ItemPath("in-use") + "/__data"));
    EXPECT_TRUE(PathExists(ItemPath("locked") + "/__data"));

    // Released, they go too.
    cache.MarkNotInUse(ItemPath("in-use").c_str());
    EXPECT_TRUE(lock.Lock(kLockRelease, nullptr));
    // `used` is the whole quota, so this succeeds only once the cache is empty.
    EXPECT_TRUE(cache.FreeSpace(used));
    EXPECT_TRUE(IndexedNames(cache).empty());
    EXPECT_EQ(cache.GetUsedBytes(), 0u);
}

TEST_F(DownloadCacheTest, FreeDiskSpaceEvictsWhatItMayAndCountsIt)
{
    const uint64_t now = GetCachingTimeNow();
    MakeItem("a", 10, ItemInfoText(now - 3 * kDay).c_str());
    MakeItem("b", 10, ItemInfoText(now - 2 * kDay).c_str());
    MakeItem("c", 10, ItemInfoText(now - 1 * kDay).c_str());
    Cache cache;
    cache.Initialize(m_Name.c_str(), true);
    cache.WaitForIndex();

    // A request for nothing must leave all three items alone.
    EXPECT_TRUE(cache.FreeDiskSpace(0));
    EXPECT_EQ(IndexedNames(cache).size(), 3u);
    cache.MarkInUse(ItemPath("b").c_str());
    // No disk is that large: everything that may go goes, and it says so.
    EXPECT_FALSE(cache.FreeDiskSpace(UINT64_MAX));
    EXPECT_EQ(IndexedNames(cache), (std::vector<std::string>{"b"}));
    EXPECT_FALSE(PathExists(ItemPath("a")));
    EXPECT_TRUE(PathExists(ItemPath("b")));
    // The total has to drop along with the evicted items, down to the size of the one entry left.
    EXPECT_EQ(cache.GetUsedBytes(), cache.GetEntries()[0].m_Size);
}

TEST_F(DownloadCacheTest, AvailableSpaceIsTheSmallerOfQuotaAndDisk)
{
    MakeItem("item", 1000, ItemInfoText(GetCachingTimeNow()).c_str());
    Cache cache;
    cache.Initialize(m_Name.c_str(), true);
    cache.WaitForIndex();
    const uint64_t used = cache.GetUsedBytes();
    // More than the 1000 data bytes, because the info file is counted as well.
    ASSERT_GT(used, 1000u);

    auto diskFree = [] {
        struct statvfs volume;
        const std::string root = GetCachingRootPath().c_str();
        // `f_bavail` counts the blocks open to ordinary users, in units of `f_frsize`. A failed
        // call gives 0, which the assertion on `before` catches.
        return statvfs(root.c_str(), &volume) == 0 ? uint64_t(volume.f_bavail) * volume.f_frsize : 0;
    };
    // No quota: the disk's free space (which other programs change while
    // this runs, so it is read on both sides).
    const uint64_t before = diskFree();
    const uint64_t available = cache.GetAvailableSpace();
    const uint64_t after = diskFree();
    // 64 MiB of tolerance for what other programs write or delete between the readings. It is
    // added, never subtracted, so the unsigned values cannot wrap on a nearly full disk.
    const uint64_t slack = 64ull << 20;
    EXPECT_GE(available + slack, std::min(before, after));
    EXPECT_LE(available, std::max(before, after) + slack);
    ASSERT_GT(before, 0u);

    // With 500 bytes between use and quota, the quota is the smaller limit and decides the answer.
    cache.SetMaximumBytes(used + 500);
    EXPECT_EQ(cache.GetAvailableSpace(), 500u);
    // Use is now one byte above the quota. The answer has to stop at 0, as an unsigned difference
    // would wrap to a huge number.
    cache.SetMaximumBytes(used - 1);
    EXPECT_EQ(cache.GetAvailableSpace(), 0u);
    EXPECT_TRUE(cache.FreeSpace(0));
}

TEST_F(DownloadCacheTest, ItemInfoFilesRoundTripAndRefuseMalformedText)
{
    const std::string item = ItemPath("item");
    std::filesystem::create_directories(item);
    const std::vector<EngineString> files = {"__data", "manifest.bin"};
    // Taken before the write, so the stored time must lie between this reading and the one made
    // after reading back.
    const uint64_t before = GetCachingTimeNow();
    const size_t written = WriteItemInfo(item.c_str(), files);
    // The return value is the number of bytes written, which leaves 0 free to mean failure.
    EXPECT_EQ(written, std::filesystem::file_size(item + "/__info"));
    EXPECT_TRUE(HasBackupMark(item + "/__info"));
    uint64_t lastUsed = 0;
    std::vector<EngineString> names;
    ASSERT_TRUE(ReadItemInfo(item.c_str(), lastUsed, &names));
    EXPECT_GE(lastUsed, before);
    EXPECT_LE(lastUsed, GetCachingTimeNow());
    EXPECT_EQ(names, files);
    EXPECT_EQ(Lines(ReadCacheFile(item + "/__info"))[0], "-1");

    // Names a user could be tricked into opening outside the item.
    for (const char* bad : {"../escape", "a/b", "..", ""})
    {
        // One bad name refuses the whole write, although "__data" beside it is fine.
        EXPECT_EQ(WriteItemInfo(item.c_str(), {EngineString("__data"), EngineString(bad)}), 0u) << bad;
    }
    EXPECT_EQ(WriteItemInfo((item + "/missing-folder").c_str(), files), 0u);

    // The accepted form is a negative first line, the last use, the number of names and then one
    // name per line. The first case gives last use 12345 and two names; text after the counted
    // names is ignored. A refused text must leave last use 0 and no names.
    const struct
    {
        const char* text;
        bool accepted;
        uint64_t lastUsed;
        size_t names;
    } cases[] = {
        {"-7\n12345\n2\n__data\nextra.bin\n", true, 12345, 2},
        {"-1\n5\n0", true, 5, 0}, // the last line without its newline
        {"-1\n5\n0\nignored\n", true, 5, 0},
        {"", false, 0, 0},
        {"1\n5\n0\n", false, 0, 0}, // the first line must be negative
        {"0\n5\n0\n", false, 0, 0},
        {"-1\n", false, 0, 0},
        {"-1\nlater\n0\n", false, 0, 0},
        {"-1\n-5\n0\n", false, 0, 0},
        {"-1\n5\n-1\n", false, 0, 0},
        {"-1\n5\n2\n__data\n", false, 0, 0}, // fewer names than counted
        {"-1\n5\n999999999999\n__data\n", false, 0, 0},
        {"-1\n99999999999999999999999\n0\n", false, 0, 0},
        {"-1\n5\n1\n../../Documents/save\n", false, 0, 0},
        {"-1\n5\n1\nsub/file\n", false, 0, 0},
        {"-1\n5\n1\n..\n", false, 0, 0},
        {"-1\n5\n1\n\n", false, 0, 0},
    };
    for (const auto& c : cases)
    {
        WriteCacheFile(item + "/__info", c.text);
        // Values no case expects: they show that the reader overwrites both results even when it
        // refuses the text, so a caller never goes on with those of an earlier item.
        lastUsed = 99;
        names = {EngineString("stale")};
        EXPECT_EQ(ReadItemInfo(item.c_str(), lastUsed, &names), c.accepted) << c.text;
        EXPECT_EQ(lastUsed, c.lastUsed) << c.text;
        EXPECT_EQ(names.size(), c.names) << c.text;
    }
    std::filesystem::remove(item + "/__info");
    EXPECT_FALSE(ReadItemInfo(item.c_str(), lastUsed, &names));
    // Measuring a path that does not exist gives 0 bytes.
    EXPECT_EQ(GetFolderSize((item + "/__info").c_str()), 0u);
}

TEST_F(DownloadCacheTest, TemporaryFoldersWithoutAHeldLockAreCleaned)
{
    const std::string temp = std::string(GetCachingRootPath().c_str()) + "/Temp";
    // Each call makes a new folder below "Temp", so two downloads never share one.
    const std::string first = GetCachingTempFolder().c_str();
    const std::string second = GetCachingTempFolder().c_str();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(std::filesystem::path(first).parent_path(), temp);
    EXPECT_TRUE(std::filesystem::is_directory(second));

    WriteCacheFile(first + "/__data", "partial");         // no lock file
    // The lock file alone protects nothing; what counts is whether somebody holds a lock on it.
    WriteCacheFile(second + "/__lock", "");                // a lock nobody holds
    WriteCacheFile(temp + "/running/__lock", "");          // a download writing now
    WriteCacheFile(temp + "/running/__data", "half");
    WriteCacheFile(temp + "/stray", "a file in Temp");
    // The lock is held by the same process that does the cleaning, and it still has to count as
    // held.
    FileSystemEntry lock((temp + "/running/__lock").c_str());
    ASSERT_TRUE(lock.Lock(kLockExclusive, nullptr));

    CleanCachingTempFolders();
    EXPECT_FALSE(PathExists(first));
    EXPECT_FALSE(PathExists(second));
    EXPECT_FALSE(PathExists(temp + "/stray"));
    EXPECT_EQ(ReadCacheFile(temp + "/running/__data"), "half");

    EXPECT_TRUE(lock.Lock(kLockRelease, nullptr));
    // The same folder that survived the first cleaning goes now, so the lock was the only thing
    // that kept it.
    CleanCachingTempFolders();
    EXPECT_FALSE(PathExists(temp + "/running"));

    // "Temp" blocked by a file: no folder, and an error.
    std::filesystem::remove_all(temp);
    WriteCacheFile(temp, "in the way");
    LogCapture log;
    EXPECT_TRUE(GetCachingTempFolder().empty());
    EXPECT_EQ(LoggedErrors(log), (std::vector<std::string>{"Failed to get Caching Temp directory!"}));
    // The caching root is shared by the tests of this binary; a file left here would keep later
    // ones from getting a temporary folder.
    std::filesystem::remove(temp);
}

TEST_F(DownloadCacheTest, MovingAFolderNeverReplacesAnExistingOne)
{
    const std::string from = m_Folder + "/download";
    const std::string to = ItemPath("item");
    WriteCacheFile(from + "/__data", "new");
    WriteCacheFile(to + "/__data", "old");

    LogCapture log;
    EXPECT_FALSE(MoveCacheFolder(from.c_str(), to.c_str()));
    // The whole list is compared: the refusal is logged once, with both paths. Source and target
    // must be unchanged afterwards, so a caller can still use or delete the download.
    EXPECT_EQ(LoggedErrors(log), (std::vector<std::string>{"Unable to move cache folder '" + from + "' to '" + to +
                                                           "': destination exists"}));
    EXPECT_EQ(ReadCacheFile(from + "/__data"), "new");
    EXPECT_EQ(ReadCacheFile(to + "/__data"), "old");

    // A dangling link is in the way as well.
    std::filesystem::create_directory_symlink(m_Folder + "/nowhere", ItemPath("dangling"));
    EXPECT_FALSE(MoveCacheFolder(from.c_str(), ItemPath("dangling").c_str()));

    std::filesystem::remove_all(to);
    log.Clear();
    EXPECT_TRUE(MoveCacheFolder(from.c_str(), to.c_str()));
    EXPECT_TRUE(LoggedErrors(log).empty());
    EXPECT_EQ(ReadCacheFile(to + "/__data"), "new");
    EXPECT_FALSE(PathExists(from));

    // A source that is not there.
    EXPECT_FALSE(MoveCacheFolder(from.c_str(), ItemPath("other").c_str()));
    const std::vector<std::string> errors = LoggedErrors(log);
    ASSERT_EQ(errors.size(), 1u);
    // Only the text up to the error code is compared, since the code itself comes from the system.
    const std::string prefix = "Unable to move cache folder '" + from + "' to '" + ItemPath("other") + "': error code - ";
    EXPECT_EQ(errors[0].substr(0, prefix.size()), prefix);
}

// The manager opens the player's one cache over an existing folder: a fresh
// expiration lands in that folder, temporary leftovers go, and without a
// quota the disk alone limits the space.
TEST_F(DownloadCacheTest, ManagerOpensTheSharedCacheAndCleansTemporaryFolders)
{
    const std::string root = GetCachingRootPath().c_str();
    const std::string shared = root + "/Shared";
    // The stored expiration of 5 is long past, so keeping it instead of making a new one would
    // fail the check against `now`.
    WriteCacheFile(shared + "/__info", "5\n1\n0\n");
    const uint64_t now = GetCachingTimeNow();
    WriteCacheFile(shared + "/item/__data", "bytes");
    WriteCacheFile(shared + "/item/__info", ItemInfoText(now));
    WriteCacheFile(root + "/Temp/leftover/__data", "partial");

    // The files above must be in place before this call, because opening the manager is what
    // renews the expiration and clears "Temp".
    CachingManager& manager = GetCachingManager();
    EXPECT_EQ(&manager, &GetCachingManager());
    // Nothing has waited for the index yet: the manager must be ready while the thread may still
    // be reading.
    EXPECT_TRUE(manager.IsReady());
    EXPECT_TRUE(manager.GetCompressionEnabled());
    Cache& cache = manager.GetCurrentCache();
    EXPECT_EQ(cache.GetFolder(), "Shared");
    EXPECT_FALSE(cache.GetAppendApplicationURL());
    EXPECT_EQ(cache.GetMaximumBytes(), kCacheUnlimitedBytes);
    EXPECT_EQ(cache.GetPath("item", false), (shared + "/item").c_str());
    EXPECT_FALSE(PathExists(root + "/Temp/leftover"));
    EXPECT_GE(cache.GetExpirationTime(), now + kCacheExpirationPeriodSeconds);
    // The info file belongs to the cache's own folder; none may appear in the caching root above
    // it.
    EXPECT_FALSE(PathExists(root + "/__info"));

    cache.WaitForIndex();
    // "bytes" is 5 bytes long, and the item's info file is added to it.
    EXPECT_EQ(cache.GetUsedBytes(), 5 + ItemInfoText(now).size());
    EXPECT_EQ(Lines(ReadCacheFile(shared + "/__info"))[0], std::to_string(cache.GetExpirationTime()));

    cache.MarkInUse(cache.GetPath("item", false).c_str());
    EXPECT_TRUE(cache.IsInUse(cache.GetPath("item", false).c_str()));
    // Marked through the cache and released through the manager: both have to work on the same set
    // of marks.
    manager.MarkNotInUse(cache.GetPath("item", false).c_str());
    EXPECT_FALSE(cache.IsInUse(cache.GetPath("item", false).c_str()));

    // The manager goes first and its folder second, so the cache is closed before its files
    // disappear. `cache` must not be used after this.
    DestroyCachingManager();
    std::filesystem::remove_all(shared);
}
} // namespace
} // namespace Nuvra::Testing
