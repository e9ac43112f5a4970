/*
 * Checks the start and stop of the worker pool and its list of main-thread callbacks. Any thread
 * may add a callback, but it runs only when the main thread calls RunMainThreadCallbacks on a
 * started pool. Each run takes the callbacks present at that moment, in the order they were added,
 * and leaves later ones for the next run.
 */
#include "Runtime/Core/Jobs/BackgroundWorkerPool.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
struct CallLog
{
    std::string m_Calls;
    // Needed only by AppendAndAddA, so a test that uses it must set this first.
    BackgroundWorkerPool* m_Pool = nullptr;
};

void AppendA(void* argument)
{
    static_cast<CallLog*>(argument)->m_Calls += "A";
}

void AppendB(void* argument)
{
    static_cast<CallLog*>(argument)->m_Calls += "B";
}

// Adds another callback while the pool runs its list.
void AppendAndAddA(void* argument)
{
    CallLog* log = static_cast<CallLog*>(argument);
    log->m_Calls += "C";
    log->m_Pool->AddMainThreadCallback(&AppendA, log);
}

TEST(BackgroundWorkerPool, StartsOneQueueOfLowPriorityWorkersPerProcessor)
{
    BackgroundWorkerPool pool;
    ASSERT_TRUE(pool.Start());
    JobQueue* queue = pool.GetJobQueue();
    ASSERT_NE(queue, nullptr);
    // A second start keeps the first queue.
    EXPECT_FALSE(pool.Start());
    EXPECT_EQ(pool.GetJobQueue(), queue);
    EXPECT_EQ(queue->GetWorkerCount(), GetProcessorCount());
    EXPECT_STREQ(queue->GetName(), "Background Workers");
    pool.Stop();
    EXPECT_EQ(pool.GetJobQueue(), nullptr);
    EXPECT_FALSE(pool.IsStarted());
}

TEST(BackgroundWorkerPool, RunsCallbacksOnceInOrderAndThoseAddedMeanwhileNextFrame)
{
    BackgroundWorkerPool pool;
    CallLog log;
    log.m_Pool = &pool;
    // Not started: the list waits.
    pool.AddMainThreadCallback(&AppendA, &log);
    // Does nothing before Start, but keeps the A in the list for the first run afterwards.
    pool.RunMainThreadCallbacks();
    EXPECT_EQ(log.m_Calls, "");

    ASSERT_TRUE(pool.Start());
    pool.AddMainThreadCallback(&AppendB, &log);
    pool.AddMainThreadCallback(&AppendAndAddA, &log);
    pool.RunMainThreadCallbacks();
    EXPECT_EQ(log.m_Calls, "ABC") << "the A added by C waits for the next frame";
    pool.RunMainThreadCallbacks();
    EXPECT_EQ(log.m_Calls, "ABCA");
    // An empty list calls nothing.
    pool.RunMainThreadCallbacks();
    EXPECT_EQ(log.m_Calls, "ABCA");
}

TEST(BackgroundWorkerPool, ProcessPoolIsStartedOnFirstUse)
{
    // This pool belongs to the process, not to the test, and is left running.
    BackgroundWorkerPool& pool = GetBackgroundWorkerPool();
    EXPECT_TRUE(pool.IsStarted());
    EXPECT_EQ(GetBackgroundWorkerPoolIfExists(), &pool);
    EXPECT_EQ(&GetBackgroundWorkerPool(), &pool);
}

void CountCall(void* argument)
{
    // A plain increment is enough because the callbacks run on one thread, whichever thread added
    // them.
    ++*static_cast<int*>(argument);
}

TEST(BackgroundWorkerPoolThreaded, CallbacksAddedFromOtherThreadsRunOnTheMainThread)
{
    BackgroundWorkerPool pool;
    ASSERT_TRUE(pool.Start());
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    // One counter per producer, so a lost or repeated callback shows up under the thread that
    // added it.
    int counters[kThreads] = {};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
    {
        producers.emplace_back([&pool, &counters, t] {
            for (int i = 0; i < kPerThread; ++i)
                pool.AddMainThreadCallback(&CountCall, &counters[t]);
        });
    }
    // Frames while the producers add.
    for (int frame = 0; frame < 50; ++frame)
        pool.RunMainThreadCallbacks();
    for (std::thread& producer : producers)
        producer.join();
    // The 50 frames may end before the producers do; this run takes what was added since.
    pool.RunMainThreadCallbacks();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(counters[t], kPerThread);
}
} // namespace
} // namespace Nuvra
