/*
 * Checks that callbacks posted to the queue run once, on the main thread, and are destroyed
 * whether or not they ran. Items record their runs and their destruction in a Tally that the test
 * owns, so the tally has to outlive its items. Two tests use the process-wide post and process
 * functions; the others build a local queue, so node counts and leftovers from elsewhere cannot
 * disturb them.
 */
#include "Runtime/Core/Callbacks/MainThreadCallbackQueue.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
struct Tally
{
    std::vector<int> m_RunsPerItem;
    // These counters are not atomic: the tests rely on items being run and destroyed by the
    // processing thread.
    int m_RunsOffTheMainThread = 0;
    int m_Destroyed = 0;
};

class CountingCallback : public MainThreadCallback
{
public:
    CountingCallback(Tally& tally, int index) : m_Tally(tally), m_Index(index) {}
    ~CountingCallback() override { ++m_Tally.m_Destroyed; }
    void Run() override
    {
        // The index is not range-checked, so a test must size m_RunsPerItem before it posts.
        ++m_Tally.m_RunsPerItem[static_cast<size_t>(m_Index)];
        if (!IsMainThread())
            ++m_Tally.m_RunsOffTheMainThread;
    }

private:
    Tally& m_Tally;
    int m_Index;
};

TEST(MainThreadCallbackQueueThreaded, ItemsPostedFromSeveralThreadsEachRunOnceOnTheMainThread)
{
    constexpr int kThreadCount = 4;
    constexpr int kItemsPerThread = 250;
    Tally tally;
    tally.m_RunsPerItem.assign(kThreadCount * kItemsPerThread, 0);

    std::atomic<int> failedPosts{0};
    std::atomic<int> postersFinished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreadCount; ++t)
    {
        // t is captured by value because the loop changes it while the threads run.
        posters.emplace_back([&, t] {
            for (int i = 0; i < kItemsPerThread; ++i)
            {
                // Each item gets its own slot: item 3 of thread 2 counts in slot 2 * 250 + 3 =
                // 503.
                if (!PostMainThreadCallback(
                        NUVRA_NEW(CountingCallback, kMemMessageLoop)(tally, t * kItemsPerThread + i)))
                    failedPosts.fetch_add(1);
            }
            postersFinished.fetch_add(1);
        });
    }
    // The main thread processes while the posters are still at work.
    while (postersFinished.load() < kThreadCount)
    {
        ProcessMainThreadCallbacks();
        std::this_thread::yield();
    }
    for (std::thread& poster : posters)
        poster.join();
    // Items posted after the loop's last pass are still queued here, so one more pass is needed
    // after the joins.
    ProcessMainThreadCallbacks();

    EXPECT_EQ(failedPosts.load(), 0);
    EXPECT_EQ(tally.m_RunsOffTheMainThread, 0);
    EXPECT_EQ(tally.m_Destroyed, kThreadCount * kItemsPerThread);
    for (int runs : tally.m_RunsPerItem)
        ASSERT_EQ(runs, 1);
}

TEST(MainThreadCallbackQueue, NodesAreRecycledAfterTheirItemsHaveRun)
{
    MainThreadCallbackQueue queue;
    // The dummy and the eight nodes made in advance.
    EXPECT_EQ(queue.GetNodeCount(), 9u);
    Tally tally;
    tally.m_RunsPerItem.assign(8, 0);

    // Three rounds send 24 items through nine nodes; the count stays at 9 only if used nodes are
    // taken again.
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 8; ++i)
            ASSERT_TRUE(queue.Post(NUVRA_NEW(CountingCallback, kMemMessageLoop)(tally, i)));
        queue.Process();
    }

    EXPECT_EQ(queue.GetNodeCount(), 9u);
    for (int runs : tally.m_RunsPerItem)
        EXPECT_EQ(runs, 3);
}

class Reposting : public MainThreadCallback
{
public:
    Reposting(MainThreadCallbackQueue& queue, int& runs, int remaining)
        : m_Queue(queue), m_Runs(runs), m_Remaining(remaining)
    {
    }
    void Run() override
    {
        ++m_Runs;
        // Posts from inside Run, with one repeat fewer each time, so the chain ends at 0.
        if (m_Remaining > 0)
            m_Queue.Post(NUVRA_NEW(Reposting, kMemMessageLoop)(m_Queue, m_Runs, m_Remaining - 1));
    }

private:
    MainThreadCallbackQueue& m_Queue;
    int& m_Runs;
    int m_Remaining;
};

TEST(MainThreadCallbackQueue, ItemsPostedWhileProcessingRunInTheSamePass)
{
    MainThreadCallbackQueue queue;
    int runs = 0;

    queue.Post(NUVRA_NEW(Reposting, kMemMessageLoop)(queue, runs, 20));
    queue.Process();

    // The counts 20 down to 0 make 21 runs, all within the single Process call.
    EXPECT_EQ(runs, 21);
}

TEST(MainThreadCallbackQueue, ItemsStillQueuedWhenTheQueueGoesAreDestroyedUnrun)
{
    // Declared outside the inner scope because the queue's destruction still writes to it.
    Tally tally;
    tally.m_RunsPerItem.assign(1, 0);
    {
        MainThreadCallbackQueue queue;
        queue.Post(NUVRA_NEW(CountingCallback, kMemMessageLoop)(tally, 0));
    }
    EXPECT_EQ(tally.m_RunsPerItem[0], 0);
    EXPECT_EQ(tally.m_Destroyed, 1);
}

TEST(MainThreadCallbackQueue, ProcessingOffTheMainThreadIsRefused)
{
    Tally tally;
    tally.m_RunsPerItem.assign(1, 0);
    LogCapture log;
    ConsoleCapture console;
    ASSERT_TRUE(PostMainThreadCallback(NUVRA_NEW(CountingCallback, kMemMessageLoop)(tally, 0)));

    std::thread([] { ProcessMainThreadCallbacks(); }).join();
    EXPECT_EQ(tally.m_RunsPerItem[0], 0);
    EXPECT_EQ(log.Entries().size(), 1u);

    // The refused call left the item queued. Running it here also keeps the process-wide queue
    // from holding a reference to this test's tally.
    ProcessMainThreadCallbacks();
    EXPECT_EQ(tally.m_RunsPerItem[0], 1);
}

} // namespace
} // namespace Nuvra
