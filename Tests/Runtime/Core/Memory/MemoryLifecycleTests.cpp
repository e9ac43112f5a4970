// The process-wide memory manager's life: served by the fallback heap until
// the runtime starts, by the allocator set while it runs, by the fallback
// heap again once torn down, and never set up a second time. This binary has
// its own main and does not start the runtime itself.

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Tests/Support/ConsoleCapture.h"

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

    // The main thread's stack allocator is made with the allocator set.
    StackAllocator* mainStack = manager.GetThreadStackAllocator();
    ASSERT_NE(mainStack, nullptr);
    EXPECT_EQ(mainStack->GetCapacity(), 1048576u);
    EXPECT_EQ(mainStack->GetOverflowLabel(), kMemTempJobAlloc);
    void* temporary = LabelledAlloc(100, 16, kMemTempAlloc, 0, "", 0);
    EXPECT_EQ(OwnerName(temporary), "ALLOC_TEMP_THREAD");
    LabelledFree(temporary, kMemTempAlloc);
    // Job memory still alive at clean-up is reported there.
    void* leakedJobMemory = LabelledAlloc(100, 16, kMemTempJobAlloc, 0, "", 0);
    EXPECT_EQ(OwnerName(leakedJobMemory), "ALLOC_TEMP_JOB");

    s_BlockOfDestroyedAllocator = LabelledAlloc(100, 16, kMemString, 0, "", 0);
    EXPECT_EQ(OwnerName(s_BlockOfDestroyedAllocator), "ALLOC_DEFAULT");
    int* plainObject = new int(5);
    EXPECT_EQ(OwnerName(plainObject), "IOS new_delete");

    // A block taken before start-up is freed correctly after it.
    const int fallbackCount = manager.GetFallbackAllocator()->GetNumberOfAllocations();
    LabelledFree(early, kMemString);
    EXPECT_EQ(manager.GetFallbackAllocator()->GetNumberOfAllocations(), fallbackCount - 1);

    {
        ConsoleCapture console;
        LogCapture log;
        RuntimeCleanup();
        const auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].m_Message,
                  "There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance");
        EXPECT_EQ(entries[0].m_Mode, 0x1u);
    }
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_EQ(manager.GetThreadStackAllocator(), nullptr);
    EXPECT_TRUE(manager.IsTornDown());
    EXPECT_EQ(manager.GetRegisteredAllocatorCount(), 0);

    // Torn down: everything comes from the fallback heap again.
    void* late = LabelledAlloc(64, 16, kMemTexture, 0, "", 0);
    EXPECT_EQ(OwnerName(late), "ALLOC_FALLBACK");
    LabelledFree(late, kMemTexture);
    void* lateTemporary = LabelledAlloc(64, 16, kMemTempAlloc, 0, "", 0);
    EXPECT_EQ(OwnerName(lateTemporary), "ALLOC_FALLBACK");
    LabelledFree(lateTemporary, kMemTempAlloc);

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
