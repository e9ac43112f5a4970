/*
 * Exercises a debug allocator that pushes its blocks up against a guard page, so that a write past
 * the end faults at once. A parameterised layout test works out from the returned address where
 * the guard page must begin, and a death test runs the faulting write in a child process under
 * guard modes 1 and 2. The remaining tests cover the guard mode setter, ownership checks,
 * reallocation by copying, refused alignments and two threads mapping at once. Tests build their
 * own allocator, so the counters they compare start from zero.
 */
#include "Runtime/Core/Memory/DebugAllocator.h"

#include <gtest/gtest.h>

#include <string>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Nuvra
{
namespace
{
uintptr_t PageSize() { return static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)); }

struct LayoutCase
{
    size_t m_Size;
    int m_Alignment;
    // Alignment padding between the end of the block and the guard page: 100 bytes at alignment 16
    // take 112, which leaves 12. A write into this gap lands on the block's own last page and does
    // not fault.
    uintptr_t m_BytesBeforeGuardPage;
};

class DebugAllocatorLayoutTest : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(DebugAllocatorLayoutTest, BlocksEndRightBeforeTheGuardPage)
{
    const LayoutCase& testCase = GetParam();
    DebugAllocator allocator("ALLOC_DEBUG");
    char* pointer = static_cast<char*>(allocator.Allocate(testCase.m_Size, testCase.m_Alignment));
    ASSERT_NE(pointer, nullptr);
    const uintptr_t end = reinterpret_cast<uintptr_t>(pointer) + testCase.m_Size;
    // Rounds the end up to a page boundary; an end already on one stays there. With 4096-byte
    // pages, size 5000 at alignment 4096 gives 8192 - 5000 = 3192.
    const uintptr_t guardPage = (end + PageSize() - 1) & ~(PageSize() - 1);
    EXPECT_EQ(guardPage - end, testCase.m_BytesBeforeGuardPage);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer) % testCase.m_Alignment, 0u);

    uint32_t tag;
    // The four bytes directly in front of the block hold a tag, copied out so that the read
    // assumes no type there.
    std::memcpy(&tag, pointer - 4, sizeof(tag));
    EXPECT_EQ(tag, 0x0D09F00Du);
    EXPECT_EQ(allocator.GetPtrSize(pointer), testCase.m_Size);
    std::memset(pointer, 1, testCase.m_Size); // the whole block is writable

    // n = size + alignment + 2 pages + 15, rounded up to whole pages.
    const size_t mappingBytes = (testCase.m_Size + testCase.m_Alignment + 2 * PageSize() + 15 + PageSize() - 1) &
                                ~(PageSize() - 1);
    // With 4096-byte pages, 96 bytes at alignment 16 give 96 + 16 + 8192 + 15 = 8319, rounded up
    // to 12288 reserved, of which 12192 count as overhead.
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), testCase.m_Size);
    EXPECT_EQ(allocator.GetReservedMemorySize(), mappingBytes);
    EXPECT_EQ(allocator.GetAllocatorOverhead(), mappingBytes - testCase.m_Size);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);

    allocator.Deallocate(pointer);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DebugAllocatorLayoutTest,
                         testing::Values(LayoutCase{96, 16, 0}, LayoutCase{100, 16, 12}, LayoutCase{1, 16, 15},
                                         LayoutCase{4096, 16, 0}, LayoutCase{100, 256, 156}, LayoutCase{5000, 4096, 3192}),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, hence words around both numbers: 100
                             // bytes occurs with two alignments.
                             return "Size" + std::to_string(info.param.m_Size) + "Align" +
                                    std::to_string(info.param.m_Alignment);
                         });

class DebugAllocatorDeathTest : public testing::TestWithParam<int>
{
};

TEST_P(DebugAllocatorDeathTest, WritingPastTheBlockFaults)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int mode = GetParam();
    // 96 is a multiple of 16, so no padding separates the block from the guard page. The volatile
    // pointer keeps the compiler from dropping stores that nothing reads.
    EXPECT_DEATH(
        {
            DebugAllocator allocator("ALLOC_DEBUG");
            allocator.SetGuardMode(mode);
            volatile char* pointer = static_cast<char*>(allocator.Allocate(96, 16));
            pointer[95] = 1; // the last byte of the block is fine
            pointer[96] = 1; // the first byte of the guard page is not
        },
        "");
}

INSTANTIATE_TEST_SUITE_P(GuardModes, DebugAllocatorDeathTest, testing::Values(1, 2));

TEST(DebugAllocatorTest, WithoutGuardTheByteBehindTheBlockIsWritable)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    allocator.SetGuardMode(DebugAllocator::kGuardNone);
    volatile char* pointer = static_cast<char*>(allocator.Allocate(96, 16));
    pointer[96] = 42;
    EXPECT_EQ(pointer[96], 42);
    allocator.Deallocate(const_cast<char*>(pointer));
}

TEST(DebugAllocatorTest, GuardModeSetterAcceptsOnlyKnownModes)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    EXPECT_EQ(allocator.GetGuardMode(), 2);
    allocator.SetGuardMode(1);
    EXPECT_EQ(allocator.GetGuardMode(), 1);
    // An unknown mode is not ignored: it selects 2, the initial mode, even though 1 was set just
    // before.
    allocator.SetGuardMode(7);
    EXPECT_EQ(allocator.GetGuardMode(), 2);
}

TEST(DebugAllocatorTest, ContainsRecognisesOnlyItsOwnBlocks)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    char* pointer = static_cast<char*>(allocator.Allocate(200, 16));
    // Zeroed so that the bytes in front of pointer + 16 cannot hold the header tag by chance.
    std::memset(pointer, 0, 200);
    void* foreign = std::malloc(64);
    int onStack = 0;

    EXPECT_TRUE(allocator.Contains(pointer));
    EXPECT_FALSE(allocator.Contains(pointer + 16));
    EXPECT_FALSE(allocator.Contains(pointer + 1));
    EXPECT_FALSE(allocator.Contains(foreign));
    EXPECT_FALSE(allocator.Contains(&onStack));
    EXPECT_FALSE(allocator.Contains(nullptr));
    allocator.Deallocate(foreign); // ignored
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);

    allocator.Deallocate(pointer);
    std::free(foreign);
}

TEST(DebugAllocatorTest, ReallocateCopiesIntoANewBlock)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    char* pointer = static_cast<char*>(allocator.Reallocate(nullptr, 100, 16));
    for (int index = 0; index < 100; ++index)
        pointer[index] = static_cast<char>(index);
    char* grown = static_cast<char*>(allocator.Reallocate(pointer, 5000, 64));
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, pointer);
    EXPECT_EQ(grown[99], 99);
    char* shrunk = static_cast<char*>(allocator.Reallocate(grown, 10, 16));
    EXPECT_EQ(shrunk[9], 9);
    // One allocation of 10 bytes means both earlier blocks were released once their bytes had been
    // copied.
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 10u);
    allocator.Deallocate(shrunk);
}

TEST(DebugAllocatorTest, AlignmentsTooLargeForTheHeaderAreRefused)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    EXPECT_EQ(allocator.Allocate(100, 1 << 20), nullptr);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
}

TEST(DebugAllocatorThreaded, ConcurrentMappingsNeverOverlap)
{
    DebugAllocator allocator("ALLOC_DEBUG");
    auto work = [&allocator](char fill) {
        std::vector<char*> live;
        for (int step = 0; step < 300; ++step)
        {
            // Sizes run from 64 to 363, and the thread frees nothing until it has made all 300
            // blocks, so an overlap would show up as the other thread's fill.
            char* pointer = static_cast<char*>(allocator.Allocate(64 + step, 16));
            std::memset(pointer, fill, 64 + step);
            live.push_back(pointer);
        }
        for (size_t index = 0; index < live.size(); ++index)
        {
            EXPECT_EQ(live[index][0], fill);
            // The block at this index was made with 64 + index bytes, so this is its last byte.
            EXPECT_EQ(live[index][63 + index], fill);
            allocator.Deallocate(live[index]);
        }
    };
    std::thread first(work, 'a');
    std::thread second(work, 'b');
    first.join();
    second.join();
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
}
} // namespace
} // namespace Nuvra
