/*
 * Tests a heap that carves small requests out of pools, passes big ones to the system as separate
 * large allocations and returns a pool once its last block is freed. The fixture tests run on a
 * fake system allocator whose static state makes requests fail on demand and records sizes and
 * live blocks, so they can check fallback, retry and clean-up exactly. The trace and threaded
 * tests run on the real system allocator with 64 KiB pools, which are created and emptied far more
 * often. Throughout, the statistics must return to zero once the blocks are freed.
 */
#include "Runtime/Core/Memory/DynamicHeapAllocator-inl.h"
#include "Tests/Runtime/Core/Memory/FakeSystemAllocator.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
// 1048576 bytes; a quarter of it, 262144, is the size above which a request no longer causes a new
// pool to be made.
constexpr uint32_t kPoolSize = 1024 * 1024;
using FakeHeap = DynamicHeapAllocator<FakeSystemAllocator>;

class DynamicHeapAllocatorTest : public testing::Test
{
protected:
    // The fake's settings and records are static and would leak from one test into the next. Heaps
    // are locals of the test bodies, so they are already destroyed when TearDown clears the
    // records.
    void SetUp() override { FakeSystemAllocator::Reset(); }
    void TearDown() override { FakeSystemAllocator::Reset(); }
};

TEST_F(DynamicHeapAllocatorTest, RequestsChooseBetweenPoolsAndLargeAllocationsBySize)
{
    FakeHeap heap(kPoolSize, 0, true, "test");

    // 100 bytes: the first pool is made and serves it.
    void* small = heap.Allocate(100, 16);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.GetReservedMemorySize(), kPoolSize);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 112u); // 100 rounded to the alignment, the pool's block size
    EXPECT_EQ(heap.GetPtrSize(small), 112u);

    // 300,000 bytes (more than a quarter of a pool): the first pool while it
    // has room, then a large allocation, never a second pool.
    std::vector<void*> medium;
    // Three blocks take 900000 bytes beside the 112 already used, leaving less than 150000 of the
    // 1048576, so the fourth has to become a large allocation.
    for (int index = 0; index < 4; ++index)
    {
        medium.push_back(heap.Allocate(300000, 16));
        ASSERT_NE(medium.back(), nullptr);
    }
    EXPECT_EQ(heap.GetPoolCount(), 1);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 1);
    // A large allocation reports the requested size, whereas the pooled block above reported its
    // rounded size of 112.
    EXPECT_EQ(heap.GetPtrSize(medium[3]), 300000u);

    // 2,000,000 bytes: always large; its record costs alignment - 1 + 8 bytes of overhead.
    const size_t reservedBefore = heap.GetReservedMemorySize();
    const size_t overheadBefore = heap.GetAllocatorOverhead();
    void* large = heap.Allocate(2000000, 16);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 2);
    EXPECT_EQ(heap.GetReservedMemorySize(), reservedBefore + 2000000);
    // For alignment 16 that is 15 + 8 = 23. The reserved figure grows by the requested 2000000
    // alone, so the padding shows up only as overhead.
    EXPECT_EQ(heap.GetAllocatorOverhead(), overheadBefore + 23);
    // One small block, four medium ones and the large one; pooled and large allocations share this
    // counter.
    EXPECT_EQ(heap.GetNumberOfAllocations(), 6);
    EXPECT_TRUE(heap.CheckIntegrity());

    heap.Deallocate(large);
    for (void* pointer : medium)
        heap.Deallocate(pointer);
    // The small block still lives in the pool and keeps it from being returned.
    EXPECT_EQ(heap.GetPoolCount(), 1);

    // Freeing the pool's last allocation gives the pool back.
    heap.Deallocate(small);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(heap.GetAllocatorOverhead(), 0u);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    // The peak is a high-water mark and survives the frees that brought the current figures back
    // to zero.
    EXPECT_GE(heap.GetPeakAllocatedMemorySize(), 2000000u);
    EXPECT_TRUE(FakeSystemAllocator::State().m_LiveBlocks.empty());
}

TEST_F(DynamicHeapAllocatorTest, ThresholdSeparatesSmallAndLargePoolLists)
{
    // With a threshold of 1000, 100 and 2000 bytes fall on different sides and go to separate pool
    // lists, so each list needs a pool of its own although one pool could hold both blocks.
    FakeHeap split(kPoolSize, 1000, false, "split");
    void* below = split.Allocate(100, 16);
    void* above = split.Allocate(2000, 16);
    EXPECT_EQ(split.GetPoolCount(), 2);
    split.Deallocate(below);
    split.Deallocate(above);

    // A threshold of 0 turns the split off, and both sizes share one pool.
    FakeHeap shared(kPoolSize, 0, false, "shared");
    below = shared.Allocate(100, 16);
    above = shared.Allocate(2000, 16);
    EXPECT_EQ(shared.GetPoolCount(), 1);
    shared.Deallocate(below);
    shared.Deallocate(above);
}

TEST_F(DynamicHeapAllocatorTest, ServesAlignmentsRoundedUpToPowersOfTwo)
{
    FakeHeap heap(kPoolSize, 0, true, "test");
    for (int alignment : {16, 32, 48, 64, 4096})
    {
        void* pooled = heap.Allocate(100, alignment);
        void* large = heap.Allocate(2000000, alignment);
        // 48 is not a power of two and is served as 64; the other values already are powers of two
        // and stay as they are.
        const uintptr_t expected = alignment == 48 ? 64 : alignment;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pooled) % expected, 0u) << alignment;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % expected, 0u) << alignment;
        heap.Deallocate(pooled);
        heap.Deallocate(large);
    }
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
}

TEST_F(DynamicHeapAllocatorTest, HalvesThePoolRequestWhenTheSystemRefusesIt)
{
    // The full request of 1048576 is refused, while its half, 524288, lies below the limit and is
    // granted.
    FakeSystemAllocator::State().m_FailAtOrAbove = 600000;
    FakeHeap heap(kPoolSize, 0, true, "test");
    void* pointer = heap.Allocate(100, 16);
    ASSERT_NE(pointer, nullptr);
    const std::vector<size_t>& sizes = FakeSystemAllocator::State().m_MallocSizes;
    ASSERT_GE(sizes.size(), 2u);
    EXPECT_EQ(sizes[0], 1048576u);
    EXPECT_EQ(sizes[1], 524288u);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    // The reserved size must follow the pool actually obtained, not the configured pool size;
    // otherwise freeing it would leave the statistics wrong.
    EXPECT_EQ(heap.GetReservedMemorySize(), 524288u);
    heap.Deallocate(pointer);
}

// Regression: halving must stop where no pool fits any more; a block below
// the pool minimum used to be handed to the pool anyway.
TEST_F(DynamicHeapAllocatorTest, HalvingStopsAtThePoolMinimumAndFallsBackToALargeAllocation)
{
    // Halving from 1048576 is refused down to 8192. The next half, 4096, would be granted by the
    // system but is too small to hold a pool, so the heap must give up on pools before asking for
    // it.
    FakeSystemAllocator::State().m_FailAtOrAbove = 8000;
    FakeHeap heap(kPoolSize, 0, true, "test");

    // Captures stdout so that anything printed while the heap falls back to a large allocation
    // fails the test.
    testing::internal::CaptureStdout();
    void* pointer = heap.Allocate(100, 16);
    const std::string output = testing::internal::GetCapturedStdout();

    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(output, "");
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 1);
    // The lower bound of 1000 lets through the requests for the 100-byte large allocation itself;
    // a halved pool request of 4096 or 2048 would be caught.
    for (size_t size : FakeSystemAllocator::State().m_MallocSizes)
        EXPECT_FALSE(size < 6576 && size > 1000) << "asked the system for a pool of " << size;
    std::memset(pointer, 1, 100);
    heap.Deallocate(pointer);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
}

TEST_F(DynamicHeapAllocatorTest, LargeAllocationProbesFiveTimesThenReportsOutOfMemory)
{
    // The limit would still allow a whole pool of 1048576, so the failure comes from the large
    // allocation alone.
    FakeSystemAllocator::State().m_FailAtOrAbove = 1500000;
    FakeHeap heap(kPoolSize, 0, true, "test");
    ConsoleCapture console;

    EXPECT_EQ(heap.Allocate(2000000, 16), nullptr);

    const std::vector<std::string> expected = {
        "DynamicHeapAllocator allocation probe 1 failed - Could not get memory for large allocation 2000000.\n",
        "DynamicHeapAllocator allocation probe 2 failed - Could not get memory for large allocation 2000000.\n",
        "DynamicHeapAllocator allocation probe 3 failed - Could not get memory for large allocation 2000000.\n",
        "DynamicHeapAllocator allocation probe 4 failed - Could not get memory for large allocation 2000000.\n",
        "DynamicHeapAllocator out of memory - Could not get memory for large allocation 2000000!\n",
    };
    std::vector<std::string> printed;
    for (const ConsoleCapture::Print& print : console.Prints())
        printed.push_back(print.m_Text);
    EXPECT_EQ(printed, expected);
    // Exactly five requests: one per probe, with no attempt to make a pool and no request for a
    // record before the block itself is obtained.
    EXPECT_EQ(FakeSystemAllocator::State().m_MallocSizes.size(), 5u);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
}

TEST_F(DynamicHeapAllocatorTest, LargeAllocationSucceedsOnALaterProbe)
{
    // The first two system calls fail whatever their size and the third succeeds, so two probe
    // messages appear and no out-of-memory report.
    FakeSystemAllocator::State().m_FailNextCount = 2;
    FakeHeap heap(kPoolSize, 0, true, "test");
    ConsoleCapture console;

    void* pointer = heap.Allocate(2000000, 16);
    ASSERT_NE(pointer, nullptr);
    ASSERT_EQ(console.Prints().size(), 2u);
    EXPECT_EQ(console.Prints()[1].m_Text,
              "DynamicHeapAllocator allocation probe 2 failed - Could not get memory for large allocation 2000000.\n");
    heap.Deallocate(pointer);
}

TEST_F(DynamicHeapAllocatorTest, SizeOverflowIsLoggedAndAnsweredWithNull)
{
    FakeHeap heap(kPoolSize, 0, true, "test");
    LogCapture log;
    EXPECT_EQ(heap.Allocate(SIZE_MAX - 100, 16), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Size overflow in allocator.");
    EXPECT_EQ(log.Entries()[0].m_Mode, 0x11u);
    // The request is turned down before the system is asked, so there are no probes either.
    EXPECT_TRUE(FakeSystemAllocator::State().m_MallocSizes.empty());
}

// Regression: the old block size must be read before the pool reallocates,
// or growing in place leaves the used bytes unchanged.
TEST_F(DynamicHeapAllocatorTest, ReallocateInsideAPoolKeepsTheStatisticsExact)
{
    FakeHeap heap(kPoolSize, 0, true, "test");
    char* pointer = static_cast<char*>(heap.Allocate(100, 16));
    std::memset(pointer, 9, 100);
    char* grown = static_cast<char*>(heap.Reallocate(pointer, 5000, 16));
    ASSERT_EQ(grown, pointer); // grew in place into the free space behind it
    // This is the only live block, so the heap's total must equal the block's own size after
    // growing, and again after shrinking.
    EXPECT_EQ(heap.GetAllocatedMemorySize(), heap.GetPtrSize(grown));
    EXPECT_EQ(grown[99], 9);
    char* shrunk = static_cast<char*>(heap.Reallocate(grown, 40, 16));
    EXPECT_EQ(heap.GetAllocatedMemorySize(), heap.GetPtrSize(shrunk));
    EXPECT_TRUE(heap.CheckIntegrity());
    // Reallocating to size 0 frees the block and returns null, so null is not a failure here.
    EXPECT_EQ(heap.Reallocate(shrunk, 0, 16), nullptr);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
}

TEST_F(DynamicHeapAllocatorTest, ReallocateMovesBetweenPoolAndLargeAllocationKeepingTheData)
{
    FakeHeap heap(kPoolSize, 0, true, "test");
    char* pointer = static_cast<char*>(heap.Reallocate(nullptr, 100, 16));
    ASSERT_NE(pointer, nullptr);
    for (int index = 0; index < 100; ++index)
        pointer[index] = static_cast<char>(index);

    char* large = static_cast<char*>(heap.Reallocate(pointer, 2000000, 16));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 1);
    EXPECT_EQ(heap.GetPoolCount(), 0); // the pool emptied when the block moved out
    EXPECT_EQ(large[99], 99);

    // The first pool is gone by now, so the shrinking move has to make a new one before it can
    // copy the 50 bytes that are kept.
    char* back = static_cast<char*>(heap.Reallocate(large, 50, 16));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0);
    EXPECT_EQ(back[49], 49);
    EXPECT_TRUE(heap.CheckIntegrity());

    // A failed move leaves the old block valid.
    FakeSystemAllocator::State().m_FailAtOrAbove = 1000;
    {
        ConsoleCapture console; // the probe messages
        // The new block is obtained before the old one is released; with the opposite order a
        // refusal would lose the data.
        EXPECT_EQ(heap.Reallocate(back, 2000000, 16), nullptr);
    }
    EXPECT_TRUE(heap.Contains(back));
    EXPECT_EQ(back[49], 49);
    heap.Deallocate(back);
}

TEST_F(DynamicHeapAllocatorTest, OwnershipIsExactForLargeAllocationsAndForeignPointersAreRefused)
{
    FakeHeap heap(kPoolSize, 0, true, "test");
    void* pooled = heap.Allocate(100, 16);
    char* large = static_cast<char*>(heap.Allocate(2000000, 16));
    void* foreign = std::malloc(64);

    EXPECT_TRUE(heap.Contains(pooled));
    EXPECT_TRUE(heap.Contains(large));
    // The address is aligned and lies inside the block, but only the exact start of a large
    // allocation counts as owned.
    EXPECT_FALSE(heap.Contains(large + 16));
    EXPECT_FALSE(heap.Contains(foreign));
    EXPECT_FALSE(heap.Contains(nullptr));
    EXPECT_EQ(heap.GetPtrSize(foreign), 0u);

    const size_t usedBefore = heap.GetAllocatedMemorySize();
    EXPECT_FALSE(heap.TryDeallocate(foreign));
    EXPECT_FALSE(heap.TryDeallocate(large + 16));
    // Null counts as handled, unlike a foreign pointer, for which false tells the caller to look
    // for another owner.
    EXPECT_TRUE(heap.TryDeallocate(nullptr));
    EXPECT_EQ(heap.GetAllocatedMemorySize(), usedBefore);
    // Null here means refused: the foreign block is neither copied nor freed, and the test still
    // frees it itself at the end.
    EXPECT_EQ(heap.Reallocate(foreign, 10, 16), nullptr);

    EXPECT_TRUE(heap.TryDeallocate(large));
    EXPECT_TRUE(heap.TryDeallocate(pooled));
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
    std::free(foreign);
}

TEST_F(DynamicHeapAllocatorTest, DestructorReturnsPoolsButLeavesLargeAllocations)
{
    void* large = nullptr;
    {
        FakeHeap heap(kPoolSize, 0, true, "test");
        // Deliberately never freed: the destructor has to return the pool even though it still
        // holds a live allocation.
        heap.Allocate(100, 16);
        large = heap.Allocate(2000000, 16);
    }
    // The large block and its record stay with the system.
    EXPECT_EQ(FakeSystemAllocator::State().m_LiveBlocks.size(), 2u);
    // The system knows the block by its unpadded start, which lies before the aligned pointer the
    // heap handed out.
    EXPECT_EQ(FakeSystemAllocator::State().m_LiveBlocks.count(PaddedHeaderLayout::BlockStart(large)), 1u);
    // Free erases from m_LiveBlocks, so the loop walks a copy; erasing while iterating over the
    // set itself would invalidate the iterator. The blocks must go back here because Reset forgets
    // them without freeing them.
    for (void* block : std::vector<void*>(FakeSystemAllocator::State().m_LiveBlocks.begin(),
                                          FakeSystemAllocator::State().m_LiveBlocks.end()))
        FakeSystemAllocator::Free(block);
}

// A random trace over small pools (so pools are made and returned often, and
// many requests become large allocations); every block carries a pattern.
TEST(DynamicHeapAllocatorTraceTest, RandomTraceKeepsPoolsAndStatisticsConsistent)
{
    // A quarter of this pool is 16384 bytes, so sizes up to 40000 often become large allocations,
    // while the threshold of 512 brings both pool lists into play.
    DynamicHeapAllocator<LowLevelAllocator> heap(64 * 1024, 512, false, "trace");
    struct Live
    {
        unsigned char* m_Pointer;
        size_t m_Size;
        unsigned char m_Pattern;
    };
    std::vector<Live> live;
    // A fixed seed gives the same trace on each run, so the step number in a failure message is
    // enough to find it again.
    std::mt19937 random(777);
    const int alignments[] = {16, 32, 48, 64};
    auto intact = [](const Live& block) {
        for (size_t index = 0; index < block.m_Size; ++index)
            if (block.m_Pointer[index] != block.m_Pattern)
                return false;
        return true;
    };

    for (int step = 0; step < 6000; ++step)
    {
        // Of ten values, 0 to 4 allocate, 5 to 7 free and 8 to 9 reallocate, so the number of live
        // blocks tends to grow. An empty list forces an allocation, which also keeps the modulo by
        // live.size() below from dividing by zero.
        const int action = static_cast<int>(random() % 10);
        const int alignment = alignments[random() % 4];
        const size_t size = random() % 5 == 0 ? 1 + random() % 40000 : 1 + random() % 400;
        // The pattern repeats after 256 steps, so two live blocks may share one; an overlap
        // between blocks with different patterns is still caught.
        const unsigned char pattern = static_cast<unsigned char>(step);
        if (action < 5 || live.empty())
        {
            auto* pointer = static_cast<unsigned char*>(heap.Allocate(size, alignment));
            ASSERT_NE(pointer, nullptr);
            std::memset(pointer, pattern, size);
            live.push_back({pointer, size, pattern});
        }
        else if (action < 8)
        {
            const size_t index = random() % live.size();
            ASSERT_TRUE(intact(live[index])) << "step " << step;
            heap.Deallocate(live[index].m_Pointer);
            // Order does not matter, so the last entry fills the gap and removal takes constant
            // time.
            live[index] = live.back();
            live.pop_back();
        }
        else
        {
            Live& block = live[random() % live.size()];
            auto* pointer = static_cast<unsigned char*>(heap.Reallocate(block.m_Pointer, size, alignment));
            ASSERT_NE(pointer, nullptr);
            // Only the smaller of the old and new sizes is preserved. The entry still holds the
            // old size and pattern here, so it must not be updated until this comparison is done.
            for (size_t index = 0; index < std::min(size, block.m_Size); ++index)
                ASSERT_EQ(pointer[index], block.m_Pattern) << "step " << step;
            std::memset(pointer, pattern, size);
            block = {pointer, size, pattern};
        }
        if (step % 200 == 0)
        {
            ASSERT_TRUE(heap.CheckIntegrity()) << "step " << step;
        }
    }
    for (const Live& block : live)
        heap.Deallocate(block.m_Pointer);
    EXPECT_TRUE(heap.CheckIntegrity());
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
}

TEST(DynamicHeapAllocatorThreaded, ConcurrentUseOfAThreadSafeInstanceStaysConsistent)
{
    // Threshold 0 puts both threads on the same list of pools, which raises contention.
    DynamicHeapAllocator<LowLevelAllocator> heap(64 * 1024, 0, true, "threaded");
    auto work = [&heap](unsigned seed) {
        std::mt19937 random(seed);
        std::vector<std::pair<unsigned char*, size_t>> live;
        for (int step = 0; step < 3000; ++step)
        {
            if (live.empty() || random() % 2 == 0)
            {
                // About one request in eight may reach 50000 bytes, close to the 65536 of a pool;
                // the others stay within 500.
                const size_t size = 1 + random() % (random() % 8 == 0 ? 50000 : 500);
                auto* pointer = static_cast<unsigned char*>(heap.Allocate(size, 16));
                std::memset(pointer, static_cast<int>(seed), size);
                live.emplace_back(pointer, size);
            }
            else
            {
                const size_t index = random() % live.size();
                EXPECT_TRUE(heap.Contains(live[index].first));
                // The seed doubles as fill value, so a last byte overwritten by the other thread
                // shows up as 2 instead of 1 or the reverse.
                EXPECT_EQ(live[index].first[live[index].second - 1], static_cast<unsigned char>(seed));
                heap.Deallocate(live[index].first);
                live[index] = live.back();
                live.pop_back();
            }
        }
        for (auto& block : live)
            heap.Deallocate(block.first);
    };
    std::thread first(work, 1u);
    std::thread second(work, 2u);
    first.join();
    second.join();
    // Checked only after both joins, when no thread can change the heap between these calls.
    EXPECT_TRUE(heap.CheckIntegrity());
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
}
} // namespace
} // namespace Nuvra
