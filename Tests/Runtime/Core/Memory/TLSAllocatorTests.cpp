// The per-thread allocator behind "TempAlloc": each thread reaches only its
// own stack allocator, the sums cover every bound one, and only one instance
// may exist. Threads here are plain std::threads that never touch label 1
// through the memory manager, so they need no thread initialisation.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
using ThreadTempAllocator = TLSAllocator<StackAllocator>;

StackAllocator* MakeStack(size_t capacity)
{
    return NUVRA_NEW(StackAllocator, kMemManager)(capacity, kMemTempOverflow, "ALLOC_TEMP_THREAD");
}

TEST(TLSAllocator, SecondInstanceIsReported)
{
    ConsoleCapture console; // keeps the expected reports off the output
    LogCapture log;
    ThreadTempAllocator first("ALLOC_TEMP_THREAD"); // the memory manager may already own one
    const size_t entriesBefore = log.Entries().size();
    ThreadTempAllocator second("ALLOC_TEMP_THREAD");
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), entriesBefore + 1);
    EXPECT_EQ(entries.back().m_Message,
              "Only one instance of the TLS allocator is allowed because of TLS implementation");
    EXPECT_EQ(entries.back().m_Mode, 0x1u);
}

// Run on a fresh thread so that the main thread's own binding is untouched.
TEST(TLSAllocatorThreaded, RoutesToTheCallingThreadsStackAllocatorOnly)
{
    ConsoleCapture console; // keeps the expected reports off the output
    LogCapture log;         // a second instance besides the manager's is reported; not the subject here
    ThreadTempAllocator temp("ALLOC_TEMP_THREAD");
    std::thread(
        [&temp]
        {
            // Unbound: nothing is served, frees are refused.
            EXPECT_FALSE(temp.IsAssigned());
            EXPECT_EQ(temp.Allocate(64, 16), nullptr);
            int local = 0;
            EXPECT_FALSE(temp.TryDeallocate(&local));
            EXPECT_FALSE(temp.Contains(&local));

            temp.ThreadInitialize(MakeStack(4096));
            ASSERT_TRUE(temp.IsAssigned());
            StackAllocator* stack = temp.GetCurrentAllocator();
            void* scratch = temp.Allocate(100, 16);
            ASSERT_NE(scratch, nullptr);
            EXPECT_TRUE(stack->Contains(scratch));
            EXPECT_EQ(temp.GetPtrSize(scratch), 100u);
            EXPECT_EQ(temp.GetAllocatedMemorySize(), 100u);
            EXPECT_EQ(temp.GetReservedMemorySize(), 4096u);
            EXPECT_EQ(temp.GetAllocatorOverhead(), 16u);
            EXPECT_EQ(temp.GetPeakAllocatedMemorySize(), 0u); // the instance keeps no peak of its own

            // Another thread sees neither the binding nor the memory.
            std::thread(
                [&temp, scratch]
                {
                    EXPECT_FALSE(temp.IsAssigned());
                    EXPECT_FALSE(temp.Contains(scratch));
                    EXPECT_FALSE(temp.TryDeallocate(scratch));
                })
                .join();

            scratch = temp.Reallocate(scratch, 200, 16);
            EXPECT_EQ(temp.GetPtrSize(scratch), 200u);
            EXPECT_TRUE(temp.TryDeallocate(scratch));
            EXPECT_EQ(temp.GetAllocatedMemorySize(), 0u);

            temp.ThreadCleanup();
            EXPECT_FALSE(temp.IsAssigned());
            EXPECT_EQ(temp.GetReservedMemorySize(), 0u);
        })
        .join();
}

// The sums are read while the bound threads allocate (the thread sanitizer
// checks that reading them is safe), and cover every bound allocator.
TEST(TLSAllocatorThreaded, SumsCoverEveryBoundThread)
{
    ConsoleCapture console; // keeps the expected reports off the output
    LogCapture log;
    ThreadTempAllocator temp("ALLOC_TEMP_THREAD");
    constexpr int kThreads = 3;
    constexpr int kRounds = 200;
    std::barrier allocated(kThreads + 1);
    std::barrier checked(kThreads + 1);
    std::atomic<bool> stop{false};

    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back(
            [&]
            {
                temp.ThreadInitialize(MakeStack(8192));
                for (int round = 0; round < kRounds; ++round)
                {
                    void* scratch = temp.Allocate(48, 16);
                    temp.Deallocate(scratch);
                }
                void* held = temp.Allocate(1000, 16);
                allocated.arrive_and_wait();
                checked.arrive_and_wait();
                temp.Deallocate(held);
                temp.ThreadCleanup();
            });
    }
    std::thread reader(
        [&]
        {
            while (!stop.load())
                (void)temp.GetAllocatedMemorySize();
        });

    allocated.arrive_and_wait();
    EXPECT_EQ(temp.GetAllocatedMemorySize(), size_t{kThreads} * 1000);
    EXPECT_EQ(temp.GetReservedMemorySize(), size_t{kThreads} * 8192);
    checked.arrive_and_wait();
    for (std::thread& thread : threads)
        thread.join();
    stop = true;
    reader.join();
    EXPECT_EQ(temp.GetReservedMemorySize(), 0u);
}
} // namespace
} // namespace Nuvra
