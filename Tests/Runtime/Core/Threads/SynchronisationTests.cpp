/*
 * Checks the threading basics: main thread identity, a recursive mutex and a counting semaphore.
 * Second threads are used because a recursive mutex looks free to its own holder and a wait would
 * block the test itself.
 */
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace Nuvra
{
namespace
{
TEST(ThreadIdentity, TestMainRecordedTheMainThread)
{
    ASSERT_TRUE(IsMainThreadRecorded());
    EXPECT_TRUE(IsMainThread());
    // Starts as true so that the check passes only if the other thread really wrote false.
    bool otherThreadIsMain = true;
    std::thread([&] { otherThreadIsMain = IsMainThread(); }).join();
    EXPECT_FALSE(otherThreadIsMain);
}

TEST(SynchronisationThreaded, RecursiveLockIsReleasedOnlyByTheLastUnlock)
{
    Mutex mutex;
    ASSERT_TRUE(mutex.IsValid());
    mutex.Lock();
    mutex.Lock();
    auto tryFromOtherThread = [&] {
        bool taken = false;
        std::thread([&] {
            // The thread that took the lock also releases it, so a successful try leaves the mutex
            // free.
            taken = mutex.TryLock();
            if (taken)
                mutex.Unlock();
        }).join();
        return taken;
    };
    mutex.Unlock();
    EXPECT_FALSE(tryFromOtherThread()) << "still held once";
    mutex.Unlock();
    EXPECT_TRUE(tryFromOtherThread());
}

TEST(SynchronisationThreaded, SemaphoreCountsSignals)
{
    Semaphore semaphore;
    ASSERT_TRUE(semaphore.IsCreated());
    std::atomic<int> woken{0};
    std::thread waiter([&] {
        for (int round = 0; round < 3; ++round)
        {
            semaphore.WaitForSignal();
            woken.fetch_add(1);
        }
    });
    // Signals may arrive before the waits. If they merged into one, the waiter would stay blocked
    // and join would not return.
    for (int round = 0; round < 3; ++round)
        semaphore.Signal();
    waiter.join();
    EXPECT_EQ(woken.load(), 3);

}

TEST(SynchronisationThreaded, SemaphoreResetDiscardsUnconsumedSignals)
{
    Semaphore semaphore;
    // A signal before any waiter lets the next wait through at once.
    semaphore.Signal();
    semaphore.WaitForSignal();

    semaphore.Signal();
    semaphore.Signal();
    ASSERT_TRUE(semaphore.Reset());
    std::atomic<bool> woken{false};
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        woken.store(true);
    });
    // Either earlier signal, had it survived, would wake the waiter well within this.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Not an ASSERT: returning here would destroy a thread that is still joinable, which ends the
    // process.
    EXPECT_FALSE(woken.load());
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(woken.load());
}
} // namespace
} // namespace Nuvra
