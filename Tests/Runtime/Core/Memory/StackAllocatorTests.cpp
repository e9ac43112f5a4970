// The per-thread stack allocator: last-in first-out frees, overflow to its
// label, growth at frame maintenance, in-place resizing of the top, and
// refusal of pointers that are not its own.

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr size_t kCapacity = 65536;

class StackAllocatorTest : public testing::Test
{
protected:
    BaseAllocator* OverflowAllocator() { return GetMemoryManager().GetAllocator(kMemTempOverflow); }
    bool IsInBlock(const void* pointer) const
    {
        // The overflow allocator never owns block memory.
        return m_Stack.Contains(pointer) &&
               !GetMemoryManager().GetAllocator(kMemTempOverflow)->Contains(pointer);
    }

    StackAllocator m_Stack{kCapacity, kMemTempOverflow, "ALLOC_TEMP_TEST"};
};

TEST_F(StackAllocatorTest, FreeingBelowTheTopWaitsUntilEverythingAfterItIsFreed)
{
    void* first = m_Stack.Allocate(100, 16);
    void* second = m_Stack.Allocate(200, 16);
    void* third = m_Stack.Allocate(300, 16);
    ASSERT_TRUE(IsInBlock(first) && IsInBlock(second) && IsInBlock(third));
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 600u);
    EXPECT_EQ(m_Stack.GetAllocatorOverhead(), 48u);
    EXPECT_EQ(m_Stack.GetNumberOfAllocations(), 3);

    // Freeing the second keeps the top on the third: the next allocation goes after it.
    m_Stack.Deallocate(second);
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 400u);
    void* fourth = m_Stack.Allocate(16, 16);
    EXPECT_GT(fourth, third);
    m_Stack.Deallocate(fourth);

    // Freeing the third pops both the third and the second: their space is reused.
    m_Stack.Deallocate(third);
    EXPECT_EQ(m_Stack.Allocate(16, 16), second);
    m_Stack.Deallocate(second);

    m_Stack.Deallocate(first);
    EXPECT_TRUE(m_Stack.IsEmpty());
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(m_Stack.GetAllocatorOverhead(), 0u);
    EXPECT_EQ(m_Stack.GetNumberOfAllocations(), 0);
    EXPECT_EQ(m_Stack.GetPeakAllocatedMemorySize(), 600u);
}

TEST_F(StackAllocatorTest, AllocationsHonourTheirAlignment)
{
    void* small = m_Stack.Allocate(3, 16);
    void* aligned = m_Stack.Allocate(10, 64);
    void* odd = m_Stack.Allocate(10, 48);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(odd) % 48, 0u);
    EXPECT_EQ(m_Stack.GetPtrSize(aligned), 10u);
    m_Stack.Deallocate(odd);
    m_Stack.Deallocate(aligned);
    m_Stack.Deallocate(small);
    EXPECT_TRUE(m_Stack.IsEmpty());
}

TEST_F(StackAllocatorTest, OverflowGoesToTheOverflowLabelAndGrowsTheBlockAfterwards)
{
    void* kept = m_Stack.Allocate(64, 16);
    void* large = m_Stack.Allocate(70000, 16);
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(OverflowAllocator()->Contains(large));
    EXPECT_TRUE(m_Stack.Contains(large));
    EXPECT_EQ(m_Stack.GetPtrSize(large), 70000u);
    EXPECT_EQ(m_Stack.GetOverflowBytes(), 70000);

    // No growth while the overflow piece or anything in the block is alive.
    m_Stack.FrameMaintenance(false);
    EXPECT_EQ(m_Stack.GetCapacity(), kCapacity);
    m_Stack.Deallocate(large);
    EXPECT_EQ(m_Stack.GetOverflowBytes(), 0);
    m_Stack.FrameMaintenance(false);
    EXPECT_EQ(m_Stack.GetCapacity(), kCapacity);

    // Empty: the first step not below 70,000 + 65,536.
    m_Stack.Deallocate(kept);
    m_Stack.FrameMaintenance(false);
    EXPECT_EQ(m_Stack.GetCapacity(), 262144u);
    EXPECT_EQ(m_Stack.GetReservedMemorySize(), 262144u);
    EXPECT_EQ(m_Stack.GetOverflowPeak(), 0);

    // The grown block serves what overflowed before; no further growth.
    void* again = m_Stack.Allocate(70000, 16);
    EXPECT_TRUE(IsInBlock(again));
    m_Stack.Deallocate(again);
    m_Stack.FrameMaintenance(false);
    EXPECT_EQ(m_Stack.GetCapacity(), 262144u);
}

TEST(StackAllocatorGrowth, CapacityDoublesUpToTwoMegabytesThenStepsByOne)
{
    const struct
    {
        size_t required;
        size_t capacity;
    } cases[] = {{1, 1},
                 {3, 4},
                 {135536, 262144},
                 {1048576, 1048576},
                 {2097152, 2097152},
                 {2097153, 3145728},
                 {5000000, 5242880}};
    for (const auto& c : cases)
        EXPECT_EQ(StackAllocatorGrownCapacity(c.required), c.capacity) << c.required;
}

TEST_F(StackAllocatorTest, ReallocatingTheTopGrowsInPlaceAnythingElseMoves)
{
    auto* lower = static_cast<unsigned char*>(m_Stack.Allocate(32, 16));
    auto* top = static_cast<unsigned char*>(m_Stack.Allocate(32, 16));
    std::memset(lower, 0x5A, 32);
    std::memset(top, 0xA5, 32);

    EXPECT_EQ(m_Stack.Reallocate(top, 4000, 16), top);
    EXPECT_EQ(m_Stack.GetPtrSize(top), 4000u);
    EXPECT_EQ(top[31], 0xA5);

    // Shrinking below the top stays in place; growing it moves and copies.
    EXPECT_EQ(m_Stack.Reallocate(lower, 16, 16), lower);
    auto* moved = static_cast<unsigned char*>(m_Stack.Reallocate(lower, 64, 16));
    ASSERT_NE(moved, lower);
    EXPECT_GT(moved, top);
    EXPECT_EQ(moved[15], 0x5A);

    // A top that cannot grow within the block moves to the overflow label.
    auto* outside = static_cast<unsigned char*>(m_Stack.Reallocate(moved, 100000, 16));
    ASSERT_NE(outside, nullptr);
    EXPECT_TRUE(OverflowAllocator()->Contains(outside));
    EXPECT_EQ(outside[0], 0x5A);

    m_Stack.Deallocate(outside);
    m_Stack.Deallocate(top);
    EXPECT_TRUE(m_Stack.IsEmpty());
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 0u);
}

// Guards against freeing a foreign pointer through the overflow allocator,
// which would hand a block it never made to the default heap.
TEST_F(StackAllocatorTest, PointersThatAreNotItsOwnAreRefusedOrReachTheirOwner)
{
    if (GetMemoryManager().IsDebugAllocatorInUse())
        GTEST_SKIP() << "needs separate allocators per label";
    BaseAllocator* gameObjects = GetMemoryManager().GetAllocator(kMemBaseObject);
    const int countBefore = gameObjects->GetNumberOfAllocations();
    void* foreign = LabelledAlloc(64, 16, kMemBaseObject, 0, "", 0);
    ASSERT_FALSE(OverflowAllocator()->Contains(foreign));

    EXPECT_FALSE(m_Stack.Contains(foreign));
    EXPECT_FALSE(m_Stack.TryDeallocate(foreign));
    EXPECT_EQ(gameObjects->GetNumberOfAllocations(), countBefore + 1);
    EXPECT_EQ(m_Stack.Reallocate(foreign, 128, 16), nullptr);

    m_Stack.Deallocate(foreign); // handed to its real owner
    EXPECT_EQ(gameObjects->GetNumberOfAllocations(), countBefore);
}

TEST_F(StackAllocatorTest, SecondFreeOfABlockAllocationChangesNothing)
{
    void* first = m_Stack.Allocate(100, 16);
    void* second = m_Stack.Allocate(100, 16);
    m_Stack.Deallocate(first);
    EXPECT_TRUE(m_Stack.TryDeallocate(first));
    EXPECT_EQ(m_Stack.GetNumberOfAllocations(), 1);
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 100u);
    m_Stack.Deallocate(second);
    m_Stack.Deallocate(second);
    EXPECT_EQ(m_Stack.GetNumberOfAllocations(), 0);
    EXPECT_EQ(m_Stack.GetAllocatedMemorySize(), 0u);
}

TEST_F(StackAllocatorTest, BlockIsResizedOnlyWhileEmpty)
{
    void* live = m_Stack.Allocate(16, 16);
    EXPECT_FALSE(m_Stack.ResizeBlock(262144));
    EXPECT_EQ(m_Stack.GetCapacity(), kCapacity);
    m_Stack.Deallocate(live);
    EXPECT_FALSE(m_Stack.ResizeBlock(0));
    ASSERT_TRUE(m_Stack.ResizeBlock(262144));
    EXPECT_EQ(m_Stack.GetCapacity(), 262144u);
    EXPECT_EQ(m_Stack.GetReservedMemorySize(), 262144u);
    EXPECT_TRUE(IsInBlock(m_Stack.Allocate(200000, 16)));
}
} // namespace
} // namespace Nuvra
