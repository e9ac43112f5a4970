// The job temporary allocator: bumps in shared blocks, overflow to label 3,
// block recycling once a block's last user frees, double-free detection and
// the leak report at clean-up.

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/ThreadsafeLinearAllocator.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr char kInvalidPointerMessage[] =
    "Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!";
constexpr char kLeakMessage[] =
    "There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance";

BaseAllocator* OverflowAllocator()
{
    return GetMemoryManager().GetAllocator(kMemTempOverflow);
}

int CountMessages(const LogCapture& log, const char* message)
{
    int count = 0;
    for (const LogCapture::Entry& entry : log.Entries())
        if (entry.m_Message == message && entry.m_Mode == 0x1u)
            ++count;
    return count;
}

TEST(ThreadsafeLinearAllocator, RequestsThatReachTheBlockSizeGoToTheOverflowLabel)
{
    ThreadsafeLinearAllocator jobTemp(262144, 64, "ALLOC_TEMP_JOB");
    EXPECT_EQ(jobTemp.GetBlockCount(), 1);
    EXPECT_EQ(jobTemp.GetReservedMemorySize(), 262144u);

    const struct
    {
        size_t size;
        bool overflows;
    } cases[] = {{1, false}, {262112, false}, {262113, true}, {1000000, true}};
    for (const auto& c : cases)
    {
        void* pointer = jobTemp.Allocate(c.size, 16);
        ASSERT_NE(pointer, nullptr) << c.size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer) % 16, 0u);
        EXPECT_EQ(jobTemp.GetOverflowCount(), c.overflows ? 1 : 0) << c.size;
        EXPECT_TRUE(jobTemp.Contains(pointer));
        EXPECT_EQ(jobTemp.GetPtrSize(pointer), c.size);
        std::memset(pointer, 0xEE, c.size);
        jobTemp.Deallocate(pointer);
        EXPECT_EQ(jobTemp.GetOverflowCount(), 0);
    }
}

TEST(ThreadsafeLinearAllocator, SecondFreeIsReportedForBlockAndOverflowMemory)
{
    ThreadsafeLinearAllocator jobTemp(4096, 2, "ALLOC_TEMP_JOB");
    for (size_t size : {size_t{100}, size_t{10000}})
    {
        ConsoleCapture console; // keeps the expected reports off the output
        LogCapture log;
        void* pointer = jobTemp.Allocate(size, 16);
        jobTemp.Deallocate(pointer);
        EXPECT_EQ(CountMessages(log, kInvalidPointerMessage), 0);
        // The overflow piece is gone by now: the check must not read it (the
        // address sanitizer build would stop here if it did).
        jobTemp.Deallocate(pointer);
        EXPECT_EQ(CountMessages(log, kInvalidPointerMessage), 1) << size;
    }
    EXPECT_EQ(jobTemp.GetOverflowCount(), 0);
}

TEST(ThreadsafeLinearAllocator, ForeignPointersAreRefused)
{
    ThreadsafeLinearAllocator jobTemp(4096, 2, "ALLOC_TEMP_JOB");
    void* foreign = LabelledAlloc(64, 16, kMemTempOverflow, 0, "", 0);
    void* piece = jobTemp.Allocate(10000, 16); // makes label-3 ownership tests run
    EXPECT_FALSE(jobTemp.Contains(foreign));
    EXPECT_FALSE(jobTemp.TryDeallocate(foreign));
    EXPECT_TRUE(OverflowAllocator()->Contains(foreign)); // untouched
    LabelledFree(foreign, kMemTempOverflow);
    jobTemp.Deallocate(piece);
}

TEST(ThreadsafeLinearAllocator, WithAllBlocksBusyRequestsOverflowUntilABlocksLastUserFrees)
{
    ThreadsafeLinearAllocator jobTemp(4096, 2, "ALLOC_TEMP_JOB");
    // Each request takes 1000 + 16 + 15 bytes of a block: three fit in one.
    std::vector<void*> blockPieces;
    for (int request = 0; request < 100; ++request)
    {
        void* pointer = jobTemp.Allocate(1000, 16);
        if (jobTemp.GetOverflowCount() > 0)
        {
            jobTemp.Deallocate(pointer);
            break;
        }
        blockPieces.push_back(pointer);
    }
    ASSERT_EQ(blockPieces.size(), 6u);
    EXPECT_EQ(jobTemp.GetBlockCount(), 2);
    EXPECT_EQ(jobTemp.GetCurrentBlockIndex(), -1);

    // Still busy: another request overflows too.
    void* overflowed = jobTemp.Allocate(16, 16);
    EXPECT_EQ(jobTemp.GetOverflowCount(), 1);

    // The first block's last user frees: it becomes current again, empty.
    jobTemp.Deallocate(blockPieces[0]);
    jobTemp.Deallocate(blockPieces[1]);
    EXPECT_EQ(jobTemp.GetCurrentBlockIndex(), -1);
    jobTemp.Deallocate(blockPieces[2]);
    EXPECT_EQ(jobTemp.GetCurrentBlockIndex(), 0);
    void* recycled = jobTemp.Allocate(1000, 16);
    EXPECT_EQ(jobTemp.GetOverflowCount(), 1);
    EXPECT_EQ(recycled, blockPieces[0]);

    jobTemp.Deallocate(recycled);
    jobTemp.Deallocate(overflowed);
    for (size_t index = 3; index < blockPieces.size(); ++index)
        jobTemp.Deallocate(blockPieces[index]);
    EXPECT_EQ(jobTemp.GetOverflowCount(), 0);
    EXPECT_EQ(jobTemp.GetAllocatedMemorySize(), 0u);
}

TEST(ThreadsafeLinearAllocator, LeftoverAllocationsAreReportedAtCleanup)
{
    ThreadsafeLinearAllocator jobTemp(4096, 2, "ALLOC_TEMP_JOB");
    void* leftover = jobTemp.Allocate(100, 16);
    EXPECT_EQ(jobTemp.GetAllocatedMemorySize(), 131u); // 100 + 16 + 15 bumped

    ConsoleCapture console; // keeps the expected reports off the output
    LogCapture log;
    jobTemp.FrameMaintenance(false);
    EXPECT_EQ(CountMessages(log, kLeakMessage), 0);
    jobTemp.FrameMaintenance(true);
    EXPECT_EQ(CountMessages(log, kLeakMessage), 1);

    jobTemp.Deallocate(leftover);
    jobTemp.FrameMaintenance(true);
    EXPECT_EQ(CountMessages(log, kLeakMessage), 1);
    // Three maintenances since construction: the frame index wraps at 4.
    EXPECT_EQ(jobTemp.GetFrameIndex(), 3);
    jobTemp.FrameMaintenance(false);
    EXPECT_EQ(jobTemp.GetFrameIndex(), 0);
}

TEST(ThreadsafeLinearAllocator, ReallocateKeepsSmallerRequestsInPlaceAndMovesLargerOnes)
{
    ThreadsafeLinearAllocator jobTemp(4096, 2, "ALLOC_TEMP_JOB");
    auto* bytes = static_cast<unsigned char*>(jobTemp.Allocate(200, 16));
    for (int index = 0; index < 200; ++index)
        bytes[index] = static_cast<unsigned char>(index);
    EXPECT_EQ(jobTemp.Reallocate(bytes, 100, 16), bytes);

    auto* moved = static_cast<unsigned char*>(jobTemp.Reallocate(bytes, 3000, 64));
    ASSERT_NE(moved, bytes);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % 64, 0u);
    for (int index = 0; index < 200; ++index)
        ASSERT_EQ(moved[index], index);
    EXPECT_EQ(jobTemp.GetPtrSize(moved), 3000u);

    ConsoleCapture console; // keeps the expected reports off the output
    LogCapture log;
    jobTemp.Deallocate(bytes); // freed by the move
    EXPECT_EQ(CountMessages(log, kInvalidPointerMessage), 1);
    jobTemp.Deallocate(moved);
}

// Jobs allocate on one thread and free on another; blocks are small so
// that switching and recycling happen often. Each piece carries a pattern
// that its freer checks, so two owners of the same bytes would show.
TEST(ThreadsafeLinearAllocatorThreaded, CrossThreadFreesKeepPiecesDisjoint)
{
    ThreadsafeLinearAllocator jobTemp(2048, 3, "ALLOC_TEMP_JOB");
    constexpr int kThreads = 4;
    constexpr int kPiecesPerThread = 2000;
    constexpr size_t kPieceSize = 96;

    std::mutex handOverMutex;
    std::vector<std::pair<unsigned char*, unsigned char>> handOver;
    std::atomic<int> corrupted{0};
    std::atomic<int> producersLeft{kThreads};

    auto freeOne = [&](unsigned char* pointer, unsigned char pattern)
    {
        for (size_t index = 0; index < kPieceSize; ++index)
            if (pointer[index] != pattern)
            {
                corrupted.fetch_add(1);
                break;
            }
        jobTemp.Deallocate(pointer);
    };

    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back(
            [&, thread]
            {
                for (int piece = 0; piece < kPiecesPerThread; ++piece)
                {
                    const auto pattern = static_cast<unsigned char>(thread * 31 + piece);
                    auto* pointer = static_cast<unsigned char*>(jobTemp.Allocate(kPieceSize, 16));
                    std::memset(pointer, pattern, kPieceSize);
                    std::pair<unsigned char*, unsigned char> other{nullptr, 0};
                    {
                        std::lock_guard<std::mutex> lock(handOverMutex);
                        handOver.emplace_back(pointer, pattern);
                        if (handOver.size() > 8)
                        {
                            other = handOver.front();
                            handOver.erase(handOver.begin());
                        }
                    }
                    if (other.first != nullptr)
                        freeOne(other.first, other.second);
                }
                producersLeft.fetch_sub(1);
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& [pointer, pattern] : handOver)
        freeOne(pointer, pattern);

    EXPECT_EQ(corrupted.load(), 0);
    EXPECT_EQ(jobTemp.GetOverflowCount(), 0);
    EXPECT_EQ(jobTemp.GetAllocatedMemorySize(), 0u);
    ConsoleCapture console; // keeps the expected reports off the output
    LogCapture log;
    jobTemp.FrameMaintenance(true);
    EXPECT_EQ(CountMessages(log, kLeakMessage), 0);
    EXPECT_EQ(CountMessages(log, kInvalidPointerMessage), 0);
}
} // namespace
} // namespace Nuvra
