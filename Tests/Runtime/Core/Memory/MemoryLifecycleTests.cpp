// The process-wide memory manager's life: served by the fallback heap until
// the runtime starts, by the allocator set while it runs, by the fallback
// heap again once torn down, and never set up a second time. This binary has
// its own main and does not start the runtime itself.

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra
{
namespace
{
std::string OwnerName(const void* pointer)
{
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(pointer);
    return owner ? owner->GetName() : "none";
}

// Kept reachable for the whole process: a block of a destroyed allocator is
// never returned to the system, and the leak checker should see it as held.
void* s_BlockOfDestroyedAllocator = nullptr;

TEST(MemoryLifecycle, FallbackThenAllocatorSetThenFallbackForever)
{
    MemoryManager& manager = GetMemoryManager();

    // Before start-up: the manager exists (static initialisers allocated) but
    // serves everything from the fallback heap.
    ASSERT_FALSE(manager.IsInitialized());
    EXPECT_EQ(manager.GetRegisteredAllocatorCount(), 0);
    void* early = LabelledAlloc(100, 16, kMemString, 0, "", 0);
    EXPECT_EQ(OwnerName(early), "ALLOC_FALLBACK");

    const char* arguments[] = {"lifecycle"};
    ASSERT_TRUE(RuntimeInitialize(1, arguments));
    ASSERT_TRUE(manager.IsInitialized());
    EXPECT_EQ(OwnerName(early), "ALLOC_FALLBACK");

    s_BlockOfDestroyedAllocator = LabelledAlloc(100, 16, kMemString, 0, "", 0);
    EXPECT_EQ(OwnerName(s_BlockOfDestroyedAllocator), "ALLOC_DEFAULT");
    int* plainObject = new int(5);
    EXPECT_EQ(OwnerName(plainObject), "IOS new_delete");

    // A block taken before start-up is freed correctly after it.
    const int fallbackCount = manager.GetFallbackAllocator()->GetNumberOfAllocations();
    LabelledFree(early, kMemString);
    EXPECT_EQ(manager.GetFallbackAllocator()->GetNumberOfAllocations(), fallbackCount - 1);

    RuntimeCleanup();
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_TRUE(manager.IsTornDown());
    EXPECT_EQ(manager.GetRegisteredAllocatorCount(), 0);

    // Torn down: everything comes from the fallback heap again.
    void* late = LabelledAlloc(64, 16, kMemTexture, 0, "", 0);
    EXPECT_EQ(OwnerName(late), "ALLOC_FALLBACK");
    LabelledFree(late, kMemTexture);

    // Memory of a destroyed allocator has no owner: freeing it does nothing.
    EXPECT_EQ(OwnerName(s_BlockOfDestroyedAllocator), "none");
    LabelledFree(s_BlockOfDestroyedAllocator, kMemString);
    // Plain new/delete memory still goes back to the system.
    EXPECT_EQ(*plainObject, 5);
    delete plainObject;

    // Never set up again.
    EXPECT_FALSE(RuntimeInitialize(1, arguments));
    manager.ThreadInitialize(0);
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_EQ(OwnerName(LabelledAlloc(8, 16, kMemDefault, 0, "", 0)), "ALLOC_FALLBACK");
}
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
