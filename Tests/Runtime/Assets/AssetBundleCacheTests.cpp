// Cache storage of stream loads: a keyed bundle is written into a temporary
// folder and committed into the download cache (info file, lock removed, in
// use while loaded); every reason the disk cannot take it keeps the bundle
// in memory with a warning; two loads of one key race for the commit.

#include "Runtime/Assets/AssetBundle.h"
#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Assets/UnloadAssetBundle.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Tests/Runtime/Assets/AssetBundleFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace Nuvra::Testing
{
namespace
{
// A virtual path: the folder the archive is mounted under, then the entry inside it. The same
// string builds the file and finds its objects after the load.
constexpr const char* kHeroesFile = "archive:/CAB-heroes/CAB-heroes";

// Gives each test a key, an entry path and a small archive of its own, and afterwards undoes what
// the test did to the shared cache.
class AssetBundleCacheTest : public AssetBundleFixture
{
protected:
    void TearDown() override
    {
        AssetBundleFixture::TearDown();
        // One test lowers the limit to 64 bytes, and the cache is shared by the tests, so the
        // limit is put back here.
        TheCache().SetMaximumBytes(kCacheUnlimitedBytes);
        // Some tests leave no entry behind. The overload with an error code reports trouble
        // without throwing, so the rest of the teardown still runs. Entry() asks the cache for its
        // path, so this must come before the caching manager is destroyed.
        std::error_code ignored;
        std::filesystem::remove_all(Entry(), ignored);
        // Joins the cache's index thread, which would otherwise outlive the test.
        DestroyCachingManager();
    }
    static Cache& TheCache() { return GetCachingManager().GetCurrentCache(); }
    // One key per test.
    static std::string Key()
    {
        // Takes the name of the running test, so it can be called only while a test is running.
        return std::string("key-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    // Tests check that this path does not exist, so they rely on GetPath, called with false,
    // creating no folder.
    static std::string Entry() { return TheCache().GetPath(Key().c_str(), false).c_str(); }
    std::string HeroesArchive()
    {
        BundleSpec spec;
        spec.m_Textures = 1;
        spec.m_Name = "heroes";
        // The container lists one asset, object 2 of the file, which is the object the first test
        // resolves after loading.
        spec.m_Container = {{"a/hero.png", 0, 0, {kHeroesFile, 2}}};
        // Raw blocks: the converter re-encodes them into LZ4 chunks.
        return MakeArchive({ArchiveEntry{"CAB-heroes", MakeBundleFile(kHeroesFile, spec)}}, false);
    }
    LoadOptions Keyed() const
    {
        LoadOptions options;
        options.m_CacheKey = Key();
        return options;
    }
    // A file that cannot be opened gives an empty list, so a missing file shows up as a wrong line
    // count.
    static std::vector<std::string> Lines(const std::string& path)
    {
        std::ifstream file(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(AssetBundleCacheTest, AKeyedBundleReplacesTheEntryAndIsCommittedWithItsInfo)
{
    // Plants an entry holding a file that a bundle load does not write. It would survive if the
    // commit merged into the old folder.
    std::filesystem::create_directories(Entry());
    std::ofstream(Entry() + "/stale") << "an older download";
    // The exact time stamp cannot be known, so it is bounded by one reading before the load and
    // another after it.
    const uint64_t before = GetCachingTimeNow();

    LoadHandle load;
    AssetBundle* bundle = LoadBundle(load, HeroesArchive(), Keyed());
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(bundle->m_IsCacheEntry);
    EXPECT_EQ(bundle->m_FolderPath, Entry().c_str());
    EXPECT_FALSE(std::filesystem::exists(Entry() + "/stale")) << "the old entry was deleted first";
    EXPECT_FALSE(std::filesystem::exists(Entry() + "/__lock"));
    EXPECT_TRUE(std::filesystem::is_regular_file(Entry() + "/__data"));
    const std::vector<std::string> info = Lines(Entry() + "/__info");
    // An ASSERT, because the lines are indexed below and a shorter list would be read past its
    // end.
    ASSERT_EQ(info.size(), 4u);
    EXPECT_EQ(info[0], "-1");
    EXPECT_GE(std::stoull(info[1]), before);
    EXPECT_LE(std::stoull(info[1]), GetCachingTimeNow());
    EXPECT_EQ(info[2], "1");
    EXPECT_EQ(info[3], "__data");
    EXPECT_TRUE(TheCache().IsInUse(Entry().c_str()));
    // A folder on disk is not enough: the cache's own list must hold the entry too, compared by
    // path.
    bool indexed = false;
    for (const CacheEntry& entry : TheCache().GetEntries())
        indexed = indexed || entry.m_Path == Entry().c_str();
    EXPECT_TRUE(indexed);
    EXPECT_NE(ResolveInstanceId(IDOf({kHeroesFile, 2})), nullptr);

    UnloadAssetBundle(bundle, true);
    EXPECT_FALSE(TheCache().IsInUse(Entry().c_str())) << "given back to the cache";
    EXPECT_TRUE(std::filesystem::is_regular_file(Entry() + "/__data")) << "kept for a later run";
}

// Regression: a keyed download that ended without its final feed (a failed
// transfer) left its temporary folder until the next start.
TEST_F(AssetBundleCacheTest, AKeyedLoadThatNeverFinishesStoresNothingAndLeavesNoTemporaryFolder)
{
    const std::string archive = HeroesArchive();
    // Declared outside the block because the folder is checked after the handle has gone out of
    // scope and ended the load.
    std::string folder;
    {
        LoadHandle load;
        load.m_Operation = NUVRA_NEW(AssetBundleLoadFromStreamAsyncOperation, kMemNewDelete)("test");
        load->SetCacheKey(EngineString(Key().c_str()));
        // The whole archive is fed, so the call to FinishFeeding is the one thing missing. That
        // shows the commit depends on it and not on the bytes having arrived.
        ASSERT_TRUE(load->FeedData(archive.data(), archive.size()));
        folder = load->GetFolderPath().c_str();
        // An empty path does not exist either, so without this check the last part of the test
        // could pass with no temporary folder at all.
        ASSERT_FALSE(folder.empty());
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << "written into the temporary folder";
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_FALSE(std::filesystem::exists(Entry())) << "nothing stored in the cache";
}

TEST_F(AssetBundleCacheTest, AFullCacheKeepsTheBundleInMemoryWithAWarning)
{
    // The archive is larger than 64 bytes, so the cache has no room for it.
    TheCache().SetMaximumBytes(64);
    LogCapture log;
    LoadHandle load;
    AssetBundle* bundle = LoadBundle(load, HeroesArchive(), Keyed());
    ASSERT_NE(bundle, nullptr) << "the load goes on";
    // Comparing the whole list shows that the warning came once and that nothing else was logged.
    EXPECT_EQ(LoggedTexts(log), std::vector<std::string>{"Not enough space in cache to write file."});
    EXPECT_FALSE(bundle->m_IsCacheEntry);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the folder name open.
    EXPECT_EQ(std::string(bundle->m_FolderPath.c_str()).rfind("mem:/CAB-heroes", 0), 0u);
    // The load has dropped its key and goes on as a plain memory load.
    EXPECT_TRUE(load->GetCacheKey().empty());
    EXPECT_FALSE(std::filesystem::exists(Entry()));
}

TEST_F(AssetBundleCacheTest, AnEntryHeldByAnotherLoadIsKeptAndTheNewLoadGoesOnInMemory)
{
    // The first load has committed and still holds the entry when a second
    // load of the key reads its header: deleting it would pull the data away
    // from under the first.
    std::filesystem::create_directories(Entry());
    // A plain file and an in-use mark imitate the first load, so the test needs no second bundle.
    std::ofstream(Entry() + "/__data") << "held by a load";
    TheCache().MarkInUse(Entry().c_str());
    LogCapture log;
    LoadHandle load;
    AssetBundle* bundle = LoadBundle(load, HeroesArchive(), Keyed());
    ASSERT_NE(bundle, nullptr);
    EXPECT_FALSE(bundle->m_IsCacheEntry);
    EXPECT_EQ(LoggedTexts(log),
              std::vector<std::string>{"Couldn't remove existing cached file '" + Entry() + "'."});
    EXPECT_TRUE(std::filesystem::is_regular_file(Entry() + "/__data"));
    // The mark was set by hand and belongs to no bundle, so unloading would not clear it.
    TheCache().MarkNotInUse(Entry().c_str());
}

// Feeds every byte of a keyed load without finishing it.
void FeedWithoutFinishing(LoadHandle& load, const char* name, const std::string& key,
                          const std::string& bytes)
{
    load.m_Operation = NUVRA_NEW(AssetBundleLoadFromStreamAsyncOperation, kMemNewDelete)(name);
    load->SetCacheKey(EngineString(key.c_str()));
    // The last piece takes what is left: 1,200 bytes go as 500, 500 and 200. A failed ASSERT
    // leaves this helper only, and the calling test carries on.
    for (size_t at = 0; at < bytes.size(); at += 500)
        ASSERT_TRUE(load->FeedData(bytes.data() + at, std::min<size_t>(500, bytes.size() - at)));
}

TEST_F(AssetBundleCacheTest, OfTwoLoadsOfOneKeyTheSecondCommitFindsTheEntryTaken)
{
    const std::string bytes = HeroesArchive();
    LoadHandle first;
    LoadHandle second;
    // Both loads are fed completely before either is finished, so neither meets an entry while
    // reading its header. The clash can then arise only at the commit.
    FeedWithoutFinishing(first, "first", Key(), bytes);
    FeedWithoutFinishing(second, "second", Key(), bytes);
    // Kept before the commit because the error text and the log line must both name this folder.
    const std::string secondTemporary = second->GetFolderPath().c_str();
    EXPECT_NE(first->GetFolderPath(), second->GetFolderPath()) << "each writes a temporary folder of its own";
    EXPECT_TRUE(second->IsCacheEntryFolder());

    ASSERT_TRUE(first->FinishFeeding());
    // Capture starts after the first commit, so the list holds what the second one logs.
    LogCapture log;
    EXPECT_FALSE(second->FinishFeeding());
    EXPECT_EQ(second->GetErrorCode(), kAssetBundleCacheFailed);
    const std::string message = "Couldn't move cache data '" + secondTemporary + "' into place '" + Entry() +
                                "' when caching AssetBundle 'second'.";
    EXPECT_EQ(second->GetErrorText(), message.c_str());
    EXPECT_EQ(LoggedTexts(log), std::vector<std::string>{"Unable to move cache folder '" + secondTemporary +
                                                         "' to '" + Entry() + "': destination exists"});

    // The first bundle loads from the entry; the second reports its error once.
    GetPreloadManager().QueueOperation(first.m_Operation);
    GetPreloadManager().QueueOperation(second.m_Operation);
    AssetBundleLoadFromStreamAsyncOperation* last = second.m_Operation;
    // The second load was queued last, so the test takes its integration to mean that the first
    // has been handled as well.
    RunFramesUntil([last] { return last->GetState() == kPreloadOperationIntegrated; });
    ASSERT_NE(first->GetAssetBundle(), nullptr) << first->GetErrorText().c_str();
    EXPECT_EQ(first->GetAssetBundle()->m_FolderPath, Entry().c_str());
    EXPECT_EQ(LoggedTexts(log).back(), message);
}

using AssetBundleCacheThreaded = AssetBundleCacheTest;

TEST_F(AssetBundleCacheThreaded, TwoLoadsOfOneKeyAtOnceLeaveOneWholeEntry)
{
    const std::string bytes = HeroesArchive();
    LoadHandle loads[2];
    // Each thread writes its own slot and the main thread reads after both joins, so the array
    // needs no lock.
    bool finished[2] = {false, false};
    // Worked out once before the threads start, so both loads use the same key and neither thread
    // asks the test framework for it.
    const std::string key = Key();
    auto run = [&](int index)
    {
        loads[index].m_Operation = NUVRA_NEW(AssetBundleLoadFromStreamAsyncOperation, kMemNewDelete)("racer");
        loads[index]->SetCacheKey(EngineString(key.c_str()));
        loads[index]->SetConvertOnThread(true);
        for (size_t at = 0; at < bytes.size(); at += 300)
            loads[index]->FeedData(bytes.data() + at, std::min<size_t>(300, bytes.size() - at));
        finished[index] = loads[index]->FinishFeeding();
    };
    std::thread one(run, 0);
    std::thread two(run, 1);
    one.join();
    two.join();

    // Which load wins is open, and both may finish, so the test asks for at least one and checks
    // the error of a load that did not.
    ASSERT_TRUE(finished[0] || finished[1]);
    for (int i = 0; i < 2; ++i)
    {
        if (finished[i])
            continue;
        EXPECT_EQ(loads[i]->GetErrorCode(), kAssetBundleCacheFailed);
        // Only the start is compared, because the rest of the message names the loser's temporary
        // folder.
        EXPECT_EQ(std::string(loads[i]->GetErrorText().c_str()).rfind("Couldn't move cache data '", 0), 0u);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(Entry() + "/__data"));
    // Four lines mean that the info file is one load's work and not two written together.
    EXPECT_EQ(Lines(Entry() + "/__info").size(), 4u);
    // The entry holds a whole bundle.
    LoadHandle& winner = finished[0] ? loads[0] : loads[1];
    // Loading the winner reads the entry back, which shows that its data is usable and not merely
    // present.
    GetPreloadManager().QueueOperation(winner.m_Operation);
    AssetBundleLoadFromStreamAsyncOperation* operation = winner.m_Operation;
    RunFramesUntil([operation] { return operation->IsDone(); });
    EXPECT_NE(winner->GetAssetBundle(), nullptr) << winner->GetErrorText().c_str();
}
} // namespace
} // namespace Nuvra::Testing
