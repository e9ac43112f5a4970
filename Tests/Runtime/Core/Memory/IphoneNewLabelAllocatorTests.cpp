/*
 * Tests an allocator that hands out system memory and tracks ownership by exact block address, so
 * that it never claims a pointer from elsewhere. The ownership record is reachable through static
 * functions and outlives the instances, which lets a block be released when no allocator object is
 * left. The tests check alignment, rejection of interior and foreign pointers, reallocation,
 * release without an instance, and two threads allocating and releasing together.
 */
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Memory/NuvraDefaultAllocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
class IphoneNewLabelAllocatorAlignmentTest : public testing::TestWithParam<int>
{
};

TEST_P(IphoneNewLabelAllocatorAlignmentTest, OwnsExactlyTheBlocksItHandsOut)
{
    const int alignment = GetParam();
    // An alignment of 48 is rounded up to the next power of two, 64; the other tested values are
    // kept.
    const uintptr_t expected = alignment == 48 ? 64 : static_cast<uintptr_t>(alignment);
    IphoneNewLabelAllocator allocator("IOS new_delete");
    std::vector<char*> pointers;
    for (size_t size : {17, 24, 100, 5000}) // above 16 bytes, so pointer + 16 lies inside the block
    {
        char* pointer = static_cast<char*>(allocator.Allocate(size, alignment));
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer) % expected, 0u);
        // The reported size may exceed the request, so only the lower bound is checked.
        EXPECT_GE(allocator.GetPtrSize(pointer), size);
        std::memset(pointer, 2, size);
        pointers.push_back(pointer);
    }
    for (char* pointer : pointers)
    {
        EXPECT_TRUE(allocator.Contains(pointer));
        EXPECT_FALSE(allocator.Contains(pointer + 16)); // interior of its own block
        EXPECT_FALSE(allocator.Contains(pointer + 8));
        // A size of 0 is the answer for an address that is not the start of an owned block.
        EXPECT_EQ(allocator.GetPtrSize(pointer + 16), 0u);
    }
    // The system's allocator, whatever it hands out, keeps no statistics here.
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    for (char* pointer : pointers)
        EXPECT_TRUE(allocator.TryDeallocate(pointer));
    // Nothing is allocated between the two loops, so none of these addresses can have been handed
    // out again and each must now be unknown.
    for (char* pointer : pointers)
        EXPECT_FALSE(allocator.Contains(pointer));
}

INSTANTIATE_TEST_SUITE_P(Alignments, IphoneNewLabelAllocatorAlignmentTest, testing::Values(8, 16, 32, 48, 64, 256));

// Regression: the ownership test used to ask the system for a block size,
// which answers for any address on this platform; the allocator then freed
// other allocators' pointers.
TEST(IphoneNewLabelAllocatorTest, PointersOfOtherAllocatorsAreNotClaimed)
{
    IphoneNewLabelAllocator allocator("IOS new_delete");
    NuvraDefaultAllocator<LowLevelAllocator> defaultAllocator("ALLOC_DEFAULT");
    void* systemBlock = std::malloc(64);
    void* defaultBlock = defaultAllocator.Allocate(64, 16);
    int onStack = 0;

    // The list covers memory straight from the system, another allocator's block, a stack address
    // and null. TryDeallocate answers false for null here, whereas DynamicHeapAllocator answers
    // true.
    for (void* foreign : {systemBlock, defaultBlock, static_cast<void*>(&onStack), static_cast<void*>(nullptr)})
    {
        EXPECT_FALSE(allocator.Contains(foreign));
        EXPECT_FALSE(IphoneNewLabelAllocator::OwnsSystemBlock(foreign));
        EXPECT_FALSE(allocator.TryDeallocate(foreign));
        EXPECT_EQ(allocator.GetPtrSize(foreign), 0u);
        // Null is left out because reallocating null is a plain allocation, which would succeed
        // and leave a block to free.
        if (foreign != nullptr)
        {
            EXPECT_EQ(allocator.Reallocate(foreign, 10, 16), nullptr);
        }
    }
    allocator.Deallocate(defaultBlock); // ignored: still usable and still the default allocator's
    // Writing to the block and then freeing it through its real owner shows that the ignored call
    // left it alone.
    std::memset(defaultBlock, 1, 64);
    EXPECT_TRUE(defaultAllocator.TryDeallocate(defaultBlock));
    std::free(systemBlock);
}

TEST(IphoneNewLabelAllocatorTest, ReallocateMovesTheDataAndTheOwnership)
{
    IphoneNewLabelAllocator allocator("IOS new_delete");
    char* pointer = static_cast<char*>(allocator.Reallocate(nullptr, 100, 16));
    ASSERT_NE(pointer, nullptr);
    for (int index = 0; index < 100; ++index)
        pointer[index] = static_cast<char>(index);
    // Both size and alignment change, so the result has to meet the new alignment of 64 and still
    // carry the first 100 bytes.
    char* grown = static_cast<char*>(allocator.Reallocate(pointer, 10000, 64));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % 64, 0u);
    EXPECT_EQ(grown[99], 99);
    EXPECT_TRUE(allocator.Contains(grown));
    char* shrunk = static_cast<char*>(allocator.Reallocate(grown, 10, 16));
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(shrunk[9], 9);
    // Size 0 releases the block and returns null; the old address must then no longer count as
    // owned.
    EXPECT_EQ(allocator.Reallocate(shrunk, 0, 16), nullptr);
    EXPECT_FALSE(allocator.Contains(shrunk));
}

TEST(IphoneNewLabelAllocatorTest, BlocksCanBeReleasedAfterEveryInstanceIsGone)
{
    void* pointer = nullptr;
    {
        IphoneNewLabelAllocator allocator("IOS new_delete");
        // Destroying the allocator at the end of this scope neither frees the block nor forgets
        // who owns it.
        pointer = allocator.Allocate(48, 16);
    }
    EXPECT_TRUE(IphoneNewLabelAllocator::OwnsSystemBlock(pointer));
    EXPECT_TRUE(IphoneNewLabelAllocator::ReleaseSystemBlock(pointer));
    EXPECT_FALSE(IphoneNewLabelAllocator::OwnsSystemBlock(pointer));
    // The first release removed the ownership entry, so the second finds none and returns false
    // instead of freeing the memory twice.
    EXPECT_FALSE(IphoneNewLabelAllocator::ReleaseSystemBlock(pointer)); // a second release does nothing
}

TEST(IphoneNewLabelAllocatorThreaded, ConcurrentAllocationAndReleaseKeepOwnershipExact)
{
    IphoneNewLabelAllocator allocator("IOS new_delete");
    auto work = [&allocator](unsigned seed) {
        std::mt19937 random(seed);
        std::vector<char*> live;
        for (int step = 0; step < 5000; ++step)
        {
            if (live.empty() || random() % 2 == 0)
            {
                // Above 16 bytes, so pointer + 16 lies inside the block.
                live.push_back(static_cast<char*>(allocator.Allocate(17 + random() % 2000, 16)));
            }
            else
            {
                const size_t index = random() % live.size();
                EXPECT_TRUE(allocator.Contains(live[index]));
                // Checked while the other thread adds and removes entries, so the lookup has to
                // stay exact during concurrent changes.
                EXPECT_FALSE(allocator.Contains(live[index] + 16));
                // Once released, the address may go to the other thread at once, so the test does
                // not ask afterwards whether it is still owned.
                EXPECT_TRUE(allocator.TryDeallocate(live[index]));
                live[index] = live.back();
                live.pop_back();
            }
        }
        // What is left goes back through the static function, so blocks made by an instance are
        // released by both routes while the other thread may still be running.
        for (char* pointer : live)
            EXPECT_TRUE(IphoneNewLabelAllocator::ReleaseSystemBlock(pointer));
    };
    std::thread first(work, 5u);
    std::thread second(work, 6u);
    first.join();
    second.join();
}
} // namespace
} // namespace Nuvra
