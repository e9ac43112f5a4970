#include "Runtime/Player/Caching/DownloadCache.h"
#include "Tests/Runtime/Player/Caching/DownloadCacheTestSupport.h"

#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
using DownloadCacheThreaded = DownloadCacheTest;

// The index thread adds items while the main thread evicts, touches and
// marks them: every item in use survives, and the counters match the index.
TEST_F(DownloadCacheThreaded, IndexThreadRunsWhileTheMainThreadEvictsAndTouches)
{
    constexpr int kItems = 120;
    const uint64_t now = GetCachingTimeNow();
    std::vector<std::string> paths;
    for (int i = 0; i < kItems; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "item%03d@%d", i, i);
        MakeItem(name, 64, ItemInfoText(now - 1000 + static_cast<uint64_t>(i)).c_str());
        paths.push_back(ItemPath(name));
    }

    Cache cache;
    cache.SetMaximumBytes(20 * 1024);
    cache.Initialize(m_Name.c_str(), true);
    int round = 0;
    while (!cache.IsIndexDone() || round < 50)
    {
        const std::string& protectedItem = paths[static_cast<size_t>(round % 10)];
        cache.MarkInUse(protectedItem.c_str());
        cache.TouchEntry(paths[static_cast<size_t>((round * 7) % kItems)].c_str(), now + static_cast<uint64_t>(round));
        cache.FreeSpace(static_cast<uint64_t>(round % 7) * 1024);
        cache.GetUsedBytes();
        if (round % 3 == 0)
            cache.MarkNotInUse(protectedItem.c_str());
        ++round;
    }
    cache.WaitForIndex();

    uint64_t sum = 0;
    for (const CacheEntry& entry : cache.GetEntries())
    {
        sum += entry.m_Size;
        EXPECT_TRUE(PathExists(entry.m_Path.c_str())) << entry.m_Path.c_str();
    }
    EXPECT_EQ(cache.GetUsedBytes(), sum);
    for (const std::string& path : paths)
    {
        if (cache.IsInUse(path.c_str()))
        {
            EXPECT_TRUE(PathExists(path)) << path;
        }
    }
}

// A cache destroyed while its index is still being read waits for the
// thread, which stops early.
TEST_F(DownloadCacheThreaded, DestroyingTheCacheStopsTheIndexThread)
{
    const uint64_t now = GetCachingTimeNow();
    for (int i = 0; i < 200; ++i)
        MakeItem("item" + std::to_string(i), 16, ItemInfoText(now).c_str());
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        Cache cache;
        cache.Initialize(m_Name.c_str(), true);
    }
    Cache cache;
    cache.Initialize(m_Name.c_str(), true);
    cache.WaitForIndex();
    EXPECT_EQ(cache.GetEntries().size(), 200u);
}
} // namespace
} // namespace Nuvra::Testing
