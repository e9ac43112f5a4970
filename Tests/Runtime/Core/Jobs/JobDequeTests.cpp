/*
 * Checks the work-stealing deque, where one owner writes, publishes and pops items while other
 * threads steal the oldest ones. The first tests fix the order and the batch sizes on a single
 * thread; the last one runs owner and thieves against each other and counts how often each item
 * was taken. Items are nonzero numbers, because Pop returns 0 when it has nothing to give.
 */
#include "Runtime/Core/Jobs/JobDeque.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using Nuvra::JobDeque;

struct DequeFixture : ::testing::Test
{
    void SetUp() override { ASSERT_TRUE(m_Deque.Create(8)); }
    void TearDown() override { m_Deque.Destroy(); }

    void Push(uintptr_t first, int count)
    {
        // Write places an item at an offset behind the published ones; Publish then adds the whole
        // batch at once.
        for (int index = 0; index < count; ++index)
            m_Deque.Write(index, first + static_cast<uintptr_t>(index));
        m_Deque.Publish(count);
    }

    JobDeque m_Deque;
};

TEST_F(DequeFixture, StealTakesHalfOfTheOldestUpToTheLimitAndTheLastOneAlone)
{
    struct Case
    {
        int m_Queued;
        int m_MaxCount;
        int m_Expected;
    };
    // Half is rounded down but is at least 1: 3 queued give 1 and 10 give 5. The caller's limit
    // and kMaxStealCount both cap the result, so 100 queued do not give 50.
    const Case cases[] = {
        {1, 16, 1}, {2, 16, 1}, {3, 16, 1}, {10, 16, 5}, {100, 16, JobDeque::kMaxStealCount}, {10, 1, 1}, {10, 3, 3},
    };
    // Keeps counting across the cases, so an item left over from an earlier case would not match.
    uintptr_t next = 1;
    for (const Case& steal : cases)
    {
        Push(next, steal.m_Queued);
        uintptr_t items[JobDeque::kMaxStealCount] = {};
        bool lost = false;
        const int count = m_Deque.Steal(items, steal.m_MaxCount, lost);
        EXPECT_EQ(count, steal.m_Expected) << steal.m_Queued << " queued, at most " << steal.m_MaxCount;
        EXPECT_FALSE(lost);
        for (int index = 0; index < count; ++index)
            EXPECT_EQ(items[index], next + static_cast<uintptr_t>(index)); // oldest first
        // Empty it for the next case.
        while (m_Deque.Pop() != 0)
        {
        }
        next += static_cast<uintptr_t>(steal.m_Queued);
    }
    uintptr_t items[1];
    bool lost = false;
    EXPECT_EQ(m_Deque.Steal(items, 1, lost), 0);
}

TEST_F(DequeFixture, OwnerTakesTheNewestWhileManyAreLeftAndTheOldestNearTheTop)
{
    // Three more than a steal can reach: the first three pops return the newest items, the rest
    // run upwards from 1.
    const int queued = JobDeque::kMaxStealCount + 3;
    Push(1, queued);
    // Far from the top: newest first.
    for (int index = queued; index > JobDeque::kMaxStealCount; --index)
        EXPECT_EQ(m_Deque.Pop(), static_cast<uintptr_t>(index));
    // Within reach of a steal: oldest first, like a thief.
    for (int index = 1; index <= JobDeque::kMaxStealCount; ++index)
        EXPECT_EQ(m_Deque.Pop(), static_cast<uintptr_t>(index));
    EXPECT_EQ(m_Deque.Pop(), 0u);
    EXPECT_TRUE(m_Deque.LooksEmpty());
}

// The owner pushes and pops while thieves steal single items and batches:
// every item is taken exactly once, whatever the interleaving.
TEST_F(DequeFixture, EveryItemIsTakenOnceUnderConcurrentPopsAndSteals)
{
    constexpr uintptr_t kItems = 1000000;
    constexpr int kThieves = 3;
    // Slot 0 stays unused, since the items are numbered from 1.
    std::unique_ptr<std::atomic<uint8_t>[]> taken(new std::atomic<uint8_t>[kItems + 1]);
    for (uintptr_t item = 0; item <= kItems; ++item)
        taken[item].store(0, std::memory_order_relaxed);
    std::atomic<bool> done{false};
    std::atomic<uintptr_t> takenCount{0};
    auto take = [&](uintptr_t item)
    {
        // Relaxed order is enough, as the totals are read only after the thieves have been joined.
        taken[item].fetch_add(1, std::memory_order_relaxed);
        takenCount.fetch_add(1, std::memory_order_relaxed);
    };

    std::vector<std::thread> thieves;
    for (int thief = 0; thief < kThieves; ++thief)
        thieves.emplace_back(
            [&, thief]
            {
                uintptr_t items[JobDeque::kMaxStealCount];
                // Both conditions are needed: an empty deque may be filled again until done is
                // set, and items may remain after it is.
                while (!done.load(std::memory_order_acquire) || !m_Deque.LooksEmpty())
                {
                    bool lost = false;
                    // One thief takes single items and the others take batches, so both kinds of
                    // steal compete with the owner. A lost race is simply tried again by the loop.
                    const int count = m_Deque.Steal(items, thief == 0 ? 1 : JobDeque::kMaxStealCount, lost);
                    for (int index = 0; index < count; ++index)
                        take(items[index]);
                }
            });

    uintptr_t next = 1;
    // A fixed seed repeats the same sequence of push and pop counts; only the interleaving varies.
    unsigned pattern = 12345;
    while (next <= kItems)
    {
        pattern = pattern * 1103515245u + 12345u;
        // Push a few (not beyond the ring), then pop a few.
        const int64_t room = m_Deque.Room();
        // Up to 39 pushes against up to 23 pops per turn, so the deque tends to grow and the limit
        // by room matters.
        int64_t pushes = static_cast<int64_t>((pattern >> 8) % 40);
        if (pushes > room)
            pushes = room;
        // Stops exactly at the last item: with next at 999990, at most 11 are left to push.
        if (pushes > static_cast<int64_t>(kItems + 1 - next))
            pushes = static_cast<int64_t>(kItems + 1 - next);
        for (int64_t index = 0; index < pushes; ++index)
            m_Deque.Write(index, next++);
        m_Deque.Publish(pushes);
        const unsigned pops = (pattern >> 20) % 24;
        for (unsigned pop = 0; pop < pops; ++pop)
            if (const uintptr_t item = m_Deque.Pop())
                take(item);
    }
    while (const uintptr_t item = m_Deque.Pop())
        take(item);
    // Set only after the last push, and paired with the thieves' acquire load.
    done.store(true, std::memory_order_release);
    for (std::thread& thief : thieves)
        thief.join();

    EXPECT_EQ(takenCount.load(), kItems);
    // The total alone could hide one item taken twice and another never, so each item is checked.
    uintptr_t wrong = 0;
    for (uintptr_t item = 1; item <= kItems; ++item)
        if (taken[item].load(std::memory_order_relaxed) != 1)
            ++wrong;
    EXPECT_EQ(wrong, 0u) << "items taken twice or never";
}
} // namespace
