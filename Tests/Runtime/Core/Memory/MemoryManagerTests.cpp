// The memory manager as the running engine sees it: this binary runs inside
// RuntimeInitialize, so the allocator set is live.

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/ThreadsafeLinearAllocator.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
// Taken by a static initialiser, before the runtime (and the allocator set) existed.
void* const s_PointerFromBeforeInitialization = LabelledAlloc(48, 16, kMemString, 0, "", 0);

// Looks the owner up by address, not by label, so a test sees where a block really lives.
// Returning a name rather than a pointer makes a failed comparison readable, and "none" stands for
// an address that no allocator claims, such as a stack block after its free.
std::string OwnerName(const void* pointer)
{
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(pointer);
    return owner ? owner->GetName() : "none";
}

// Its cases name allocators of the regular set, so SetUp skips them when the debugging allocator
// replaces that set; a skip in SetUp keeps the test body from running. The manager is shared by
// the whole process and other blocks are alive in it, so cases compare counts before and after an
// action instead of expecting fixed totals.
class MemoryManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (GetMemoryManager().IsDebugAllocatorInUse())
            GTEST_SKIP() << "runs with the regular allocator set";
    }
    MemoryManager& m_Manager = GetMemoryManager();
};
// Cases that start threads (also run under the thread sanitizer).
using MemoryManagerThreaded = MemoryManagerTest;

TEST(MemoryAlignment, NormalisesToMultiplesOfSixteen)
{
    const struct
    {
        int requested;
        // Requests are rounded up to the next multiple of 16, with 16 as the least: 17 becomes 32,
        // while 0 and -8 become 16. The result need not be a power of two, since 48 stays 48.
        int served;
    } cases[] = {{1, 16}, {8, 16}, {16, 16}, {17, 32}, {48, 48}, {64, 64}, {0, 16}, {-8, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeAlignment(c.requested), c.served) << "alignment " << c.requested;
}

TEST_F(MemoryManagerTest, ZeroSizeGivesDistinctAlignedBlocksOfOneByte)
{
    // Both blocks are alive at the same time, so equal addresses would mean that two owners share
    // one block.
    void* first = LabelledAlloc(0, 1, kMemString, 0, "", 0);
    void* second = LabelledAlloc(0, 1, kMemString, 0, "", 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
    BaseAllocator* owner = m_Manager.GetAllocatorContainingPtr(first);
    ASSERT_NE(owner, nullptr);
    // A request for 0 bytes is recorded as 1 byte.
    EXPECT_EQ(owner->GetPtrSize(first), 1u);
    LabelledFree(first, kMemString);
    LabelledFree(second, kMemString);
}

TEST_F(MemoryManagerTest, AlignmentsAreHonoured)
{
    for (int alignment : {1, 8, 16, 17, 32, 64, 128, 4096})
    {
        void* pointer = LabelledAlloc(100, alignment, kMemDefault, 0, "", 0);
        ASSERT_NE(pointer, nullptr);
        // The check uses the normalised alignment, not the requested one: a request for 17 must
        // land on a multiple of 32, and a request for 1 on a multiple of 16.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer) % NormalizeAlignment(alignment), 0u) << alignment;
        LabelledFree(pointer, kMemDefault);
    }
}

TEST_F(MemoryManagerTest, OverflowingSizeIsRefusedWithWarningOrError)
{
    // Adding 100 or more bytes to this size wraps round to a small number, so a size calculation
    // without an overflow check could ask the system for a tiny block and succeed.
    const size_t hugeSize = ~size_t{0} - 99; // 2^64 - 100
    LogCapture log;
    ConsoleCapture console;

    // Both calls answer null and log the same message. The option changes the mode of the entry:
    // 0x200 with it and 0x11 without it, which is why the order of these two calls matters to the
    // checks below.
    EXPECT_EQ(LabelledAlloc(hugeSize, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, "", 0), nullptr);
    EXPECT_EQ(LabelledAlloc(hugeSize, 16, kMemDefault, 0, "", 0), nullptr);

    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_Message, "Overflow in memory allocator.");
    EXPECT_EQ(entries[0].m_Mode, 0x200u);
    EXPECT_EQ(entries[1].m_Message, "Overflow in memory allocator.");
    EXPECT_EQ(entries[1].m_Mode, 0x11u);
}

TEST_F(MemoryManagerTest, LabelsRouteToTheirAllocators)
{
    const struct
    {
        // Each row is checked twice: by asking which allocator serves the label, and by finding
        // who owns a block made with it. The kMemTempAlloc row holds on both counts because the
        // main thread has a stack allocator with room for 64 bytes; on a thread without one the
        // block would land elsewhere.
        MemLabel label;
        const char* allocator;
    } cases[] = {
        {kMemDefault, "ALLOC_DEFAULT"},        {kMemString, "ALLOC_DEFAULT"},
        {kMemTempOverflow, "ALLOC_DEFAULT"},   {kMemRegularLabels, "ALLOC_DEFAULT"},
        {kMemTempAlloc, "ALLOC_TEMP_THREAD"},  {kMemTempJobAlloc, "ALLOC_TEMP_JOB"},
        {kMemTempLabels, "ALLOC_DEFAULT"},
        {kMemNewDelete, "IOS new_delete"},     {kMemBaseObject, "ALLOC_GAMEOBJECT"},
        {kMemDynamicGeometry, "ALLOC_GFX"},    {kMemVertexData, "ALLOC_GFX"},
        {kMemImmediateGeometry, "ALLOC_GFX"},  {kMemGeometry, "ALLOC_GFX"},
        {kMemBatchedGeometry, "ALLOC_GFX"},    {kMemTexture, "ALLOC_GFX"},
        {kMemParticles, "ALLOC_DEFAULT"},      {kMemProfiler, "ALLOC_PROFILER"},
        {kMemMemoryProfiler, "ALLOC_PROFILER"}, {kMemMemoryProfilerString, "ALLOC_PROFILER"},
        {kMemEditorMetric, "ALLOC_DEFAULT"},
    };
    for (const auto& c : cases)
    {
        // A fatal check, because the next line calls GetName through this pointer.
        ASSERT_NE(m_Manager.GetAllocator(c.label), nullptr) << c.label;
        EXPECT_STREQ(m_Manager.GetAllocator(c.label)->GetName(), c.allocator) << GetMemLabelName(c.label);
        void* pointer = LabelledAlloc(64, 16, c.label, 0, "", 0);
        EXPECT_EQ(OwnerName(pointer), c.allocator) << GetMemLabelName(c.label);
        LabelledFree(pointer, c.label);
    }
}

TEST_F(MemoryManagerTest, RegisteredAllocatorsInOverviewOrderWithoutFallback)
{
    ReportText text;
    m_Manager.PrintMemoryOverview(text);
    const std::string overview = text.c_str();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    ASSERT_EQ(overview.rfind("Memory overview\n\n", 0), 0u) << overview;
    size_t position = 0;
    int lines = 0;
    for (const char* name : {"ALLOC_DEFAULT", "ALLOC_TEMP_JOB", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX",
                             "ALLOC_PROFILER", "ALLOC_TEMP_THREAD"})
    {
        // Each search starts at the previous match, so a name that is printed earlier than its
        // place in the list is not found and the test fails on order as well as on absence.
        const size_t found = overview.find(std::string("[ ") + name + " ] used: ", position);
        ASSERT_NE(found, std::string::npos) << name << " missing or out of order in\n" << overview;
        position = found;
        ++lines;
    }
    // Every expected line holds one opening bracket, so comparing the count with the seven names
    // found also catches an additional allocator line that the loop would not notice.
    EXPECT_EQ(std::count(overview.begin(), overview.end(), '['), lines) << overview;
    EXPECT_EQ(overview.find("ALLOC_FALLBACK"), std::string::npos);
}

TEST_F(MemoryManagerTest, OperatorNewUsesLabelEightAndNeverReturnsNullWhenThrowing)
{
    // Operator new must give a usable non-null pointer even for 0 bytes, and deleting null must do
    // nothing.
    void* block = GlobalOperatorNew(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(OwnerName(block), "IOS new_delete");
    GlobalOperatorDelete(block);
    GlobalOperatorDelete(nullptr);

    // An ordinary new expression reaches the same allocator as the direct calls above, so the
    // global operators of this binary go through the memory manager.
    int* value = new int(7);
    EXPECT_EQ(OwnerName(value), "IOS new_delete");
    delete value;

    // A request the system cannot serve: the report is printed and logged,
    // the throwing form throws and the non-throwing form answers null.
    ConsoleCapture console;
    LogCapture log;
    // 2^62 bytes is beyond what a system can grant, yet adding a small overhead does not wrap a
    // 64-bit size. The request therefore fails as out of memory and not as the overflow tested
    // above.
    const size_t impossible = size_t{1} << 62;
    // The operator is called as a function because a compiler may remove an unused new expression
    // together with its delete, but not a direct call.
    EXPECT_THROW((void)::operator new(impossible), std::bad_alloc);
    EXPECT_EQ(::operator new(impossible, std::nothrow), nullptr);
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries()[0].m_Mode, 0x8011u);
    EXPECT_NE(console.Text().find("Could not allocate memory: System out of memory!\n"), std::string::npos);
}

TEST_F(MemoryManagerTest, FreeUnderAnotherLabelReachesTheRealOwner)
{
    BaseAllocator* defaultAllocator = m_Manager.GetAllocator(kMemString);
    const int countBefore = defaultAllocator->GetNumberOfAllocations();
    void* pointer = LabelledAlloc(200, 16, kMemString, 0, "", 0);
    EXPECT_EQ(defaultAllocator->GetNumberOfAllocations(), countBefore + 1);
    // Textures are routed to ALLOC_GFX, but the block came from ALLOC_DEFAULT. The count of the
    // default allocator dropping back shows that free goes by the address and that the label does
    // not decide the owner.
    LabelledFree(pointer, kMemTexture); // another allocator's label
    EXPECT_EQ(defaultAllocator->GetNumberOfAllocations(), countBefore);
}

TEST_F(MemoryManagerThreaded, TempAllocWithoutStackAllocatorIsServedByOverflowLabel)
{
    BaseAllocator* overflowAllocator = m_Manager.GetAllocator(kMemTempOverflow);
    // The thread is joined at once, so the captured references stay valid and the main thread
    // makes no allocations that could disturb the counts. A fatal assertion inside the lambda
    // leaves only the lambda, not the test.
    std::thread([&] {
        // This thread never called ThreadInitialize.
        EXPECT_EQ(m_Manager.GetThreadStackAllocator(), nullptr);
        void* pointer = LabelledAlloc(128, 16, kMemTempAlloc, 0, "", 0);
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(m_Manager.GetAllocatorContainingPtr(pointer), overflowAllocator);
        // Reallocating under the temporary label must keep using the overflow allocator, as the
        // thread still has no stack allocator to move the block to.
        pointer = LabelledRealloc(pointer, 4096, 16, kMemTempAlloc, 0, "", 0);
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(m_Manager.GetAllocatorContainingPtr(pointer), overflowAllocator);
        // Read after the reallocation, so the difference below covers the free alone.
        const int countBefore = overflowAllocator->GetNumberOfAllocations();
        LabelledFree(pointer, kMemTempAlloc);
        EXPECT_EQ(overflowAllocator->GetNumberOfAllocations(), countBefore - 1);
    }).join();
}

// Eight threads allocate, reallocate and free through the labelled entry
// points (two default allocators, frees under the wrong label and of blocks
// another thread made) while one more thread prints the overview; once all
// are done, every figure is back where it started.
TEST_F(MemoryManagerThreaded, ConcurrentLabelledAllocationKeepsFiguresExact)
{
    constexpr int kThreads = 8;
    constexpr int kSteps = 3000;
    // The order matches the labels array in the worker: index 0 is kMemString and index 1 is
    // kMemBaseObject. The ownership check uses one label index for both arrays, so they must be
    // changed together.
    BaseAllocator* const allocators[] = {m_Manager.GetAllocator(kMemString), m_Manager.GetAllocator(kMemBaseObject)};
    struct Figures
    {
        size_t m_Used, m_Reserved;
        int m_Count;
    };
    // The three figures are read one after another and are not a single snapshot. They can be
    // compared exactly only while no other thread uses the allocator, so they are taken before the
    // threads start and after all of them are joined.
    auto figuresOf = [](const BaseAllocator* allocator) {
        return Figures{allocator->GetAllocatedMemorySize(), allocator->GetReservedMemorySize(),
                       allocator->GetNumberOfAllocations()};
    };
    const Figures before[] = {figuresOf(allocators[0]), figuresOf(allocators[1])};

    // Blocks handed from thread t to thread t + 1, which frees them.
    struct Mailbox
    {
        std::mutex m_Mutex;
        std::vector<void*> m_Blocks;
    };
    // A worker holds at most one mailbox lock at a time, either its neighbour's while posting or
    // its own while emptying, so the ring of eight cannot deadlock.
    Mailbox mailboxes[kThreads];
    std::atomic<bool> isDone{false};
    std::thread reader([&] {
        ReportText text;
        while (!isDone.load())
        {
            text.clear();
            m_Manager.PrintMemoryOverview(text);
            EXPECT_NE(std::string(text.c_str()).find("[ ALLOC_DEFAULT ] used: "), std::string::npos);
        }
    });
    auto work = [&](int thread) {
        const MemLabel labels[] = {kMemString, kMemBaseObject};
        // Each thread gets a different but fixed seed, so its sequence of random numbers is the
        // same in every run even though the interleaving is not. The arithmetic is unsigned and
        // wraps by definition.
        uint32_t random = 2654435761u * static_cast<uint32_t>(thread + 1);
        auto next = [&random] { return random = random * 1664525u + 1013904223u; };
        // The vector's own storage comes from operator new, which has a separate allocator, so its
        // growth does not show in the two allocators being measured.
        std::vector<std::pair<unsigned char*, int>> live; // block and label index
        for (int step = 0; step < kSteps; ++step)
        {
            // The top byte gives 0 to 255: below 140 allocates, 140 to 179 reallocates, 180 to 209
            // hands the block on and 210 upwards frees it. Allocation outweighs removal by 140 to
            // 76, about a quarter of a block per step, so some 750 blocks per thread are alive
            // near the end.
            const uint32_t choice = next() >> 24;
            if (live.empty() || choice < 140)
            {
                const int labelIndex = static_cast<int>(next() >> 31);
                // Gives 1 to 2000 bytes. The size must not be 0, because the first byte is written
                // as a tag.
                const size_t size = 1 + (next() >> 20) % 2000;
                auto* block = static_cast<unsigned char*>(LabelledAlloc(size, 16, labels[labelIndex], 0, "", 0));
                ASSERT_NE(block, nullptr);
                // The tag names the thread that made the block. If two threads were given
                // overlapping memory, or a reallocation lost its contents, the later comparison
                // would find another value.
                block[0] = static_cast<unsigned char>(thread);
                live.emplace_back(block, labelIndex);
                continue;
            }
            const size_t index = next() % live.size();
            // The binding is a copy of the entry. It stays usable after the entry is overwritten
            // below, but a reallocated address has to be written back to the list by hand.
            auto [block, labelIndex] = live[index];
            ASSERT_EQ(block[0], static_cast<unsigned char>(thread));
            ASSERT_EQ(m_Manager.GetAllocatorContainingPtr(block), allocators[labelIndex]);
            if (choice < 180)
            {
                block = static_cast<unsigned char*>(
                    LabelledRealloc(block, 1 + (next() >> 20) % 4000, 16, labels[labelIndex], 0, "", 0));
                ASSERT_NE(block, nullptr);
                ASSERT_EQ(block[0], static_cast<unsigned char>(thread));
                live[index].first = block;
                continue;
            }
            // The last entry fills the gap, which avoids shifting the list; order does not matter
            // here. The block must leave the list before it is posted or freed, or the clean-up at
            // the end would free it again.
            live[index] = live.back();
            live.pop_back();
            // Thread 7 posts to mailbox 0. In the other branch the lowest bit of the choice picks
            // the label: 210 frees under the right one, while 211 with label index 1 gives (1 + 1)
            // % 2 = 0, the wrong one.
            if (choice < 210)
            {
                Mailbox& mailbox = mailboxes[(thread + 1) % kThreads];
                std::lock_guard<std::mutex> lock(mailbox.m_Mutex);
                mailbox.m_Blocks.push_back(block);
            }
            else
            {
                // Freed under the other label: the ownership test finds the real owner.
                LabelledFree(block, labels[(labelIndex + static_cast<int>(choice & 1)) % 2]);
            }
        }
        for (auto [block, labelIndex] : live)
            LabelledFree(block, labels[labelIndex]);
        std::lock_guard<std::mutex> lock(mailboxes[thread].m_Mutex);
        // The mailbox does not record labels, so every block is freed as a string, including those
        // made with kMemBaseObject; the lookup by address sorts them out.
        for (void* block : mailboxes[thread].m_Blocks)
            LabelledFree(block, kMemString);
        // Emptied so that the final pass on the main thread does not free these blocks a second
        // time.
        mailboxes[thread].m_Blocks.clear();
    };
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
        threads.emplace_back(work, thread);
    for (std::thread& thread : threads)
        thread.join();
    // Blocks posted after their receiver had emptied its mailbox.
    for (Mailbox& mailbox : mailboxes)
    {
        for (void* block : mailbox.m_Blocks)
            LabelledFree(block, kMemBaseObject);
    }
    // Set only after the last block is freed, so the overview is printed alongside all of the
    // work. The reader is joined before the final figures are read.
    isDone.store(true);
    reader.join();

    for (int index = 0; index < 2; ++index)
    {
        const Figures after = figuresOf(allocators[index]);
        EXPECT_EQ(after.m_Used, before[index].m_Used) << allocators[index]->GetName();
        EXPECT_EQ(after.m_Reserved, before[index].m_Reserved) << allocators[index]->GetName();
        EXPECT_EQ(after.m_Count, before[index].m_Count) << allocators[index]->GetName();
    }
    ReportText text;
    m_Manager.PrintMemoryOverview(text);
    // The expected text stops before the peak value, which may have risen during the run, while
    // the used figure must be back to its old value.
    const std::string expectedDefault = "[ ALLOC_DEFAULT ] used: " + std::to_string(before[0].m_Used) + "B | peak: ";
    EXPECT_NE(std::string(text.c_str()).find(expectedDefault), std::string::npos) << text.c_str();
}

TEST_F(MemoryManagerTest, MainThreadStackAllocatorOverflowsToTheJobAllocator)
{
    StackAllocator* stack = m_Manager.GetThreadStackAllocator();
    ASSERT_NE(stack, nullptr);
    EXPECT_GE(stack->GetCapacity(), 1048576u); // set up with 1,048,576 bytes; it only grows
    // The main thread overflows to the job allocator, whereas threads set up through
    // ThreadInitialize overflow to kMemTempOverflow.
    EXPECT_EQ(stack->GetOverflowLabel(), kMemTempJobAlloc);

    void* small = LabelledAlloc(256, 16, kMemTempAlloc, 0, "", 0);
    EXPECT_EQ(OwnerName(small), "ALLOC_TEMP_THREAD");
    // One byte more than the whole capacity cannot fit even in an empty stack, so the request
    // overflows however far the stack has grown.
    void* large = LabelledAlloc(stack->GetCapacity() + 1, 16, kMemTempAlloc, 0, "", 0);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(OwnerName(large), "ALLOC_TEMP_JOB");
    LabelledFree(large, kMemTempAlloc);
    LabelledFree(small, kMemTempAlloc);
    // The stack allocator claims only live memory: once the block is freed its address has no
    // owner. Only the pointer's value is used here, not the memory behind it.
    EXPECT_EQ(OwnerName(small), "none");
    // The cast is unchecked and relies on this label being routed to a ThreadsafeLinearAllocator.
    auto* jobAllocator = static_cast<ThreadsafeLinearAllocator*>(m_Manager.GetAllocator(kMemTempJobAlloc));
    EXPECT_EQ(jobAllocator->GetOverflowCount(), 0);
}

TEST_F(MemoryManagerThreaded, EngineThreadGetsItsOwnStackAllocator)
{
    std::thread([&] {
        // A size of 0 selects the default of 65536 bytes; the second thread below passes 32768 and
        // gets exactly that.
        m_Manager.ThreadInitialize(0);
        StackAllocator* stack = m_Manager.GetThreadStackAllocator();
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->GetCapacity(), 65536u);
        EXPECT_EQ(stack->GetOverflowLabel(), kMemTempOverflow);
        EXPECT_EQ(OwnerName(stack), "ALLOC_DEFAULT"); // the object is made with label "Manager"
        m_Manager.ThreadInitialize(0);
        EXPECT_EQ(m_Manager.GetThreadStackAllocator(), stack); // a second call keeps the first

        // Overflow to label 3, then growth at the thread's own maintenance.
        void* large = LabelledAlloc(70000, 16, kMemTempAlloc, 0, "", 0);
        EXPECT_EQ(OwnerName(large), "ALLOC_DEFAULT");
        LabelledFree(large, kMemTempAlloc);
        m_Manager.ThreadFrameMaintenance();
        // The 70000-byte request did not fit in 65536 bytes. Maintenance then grows the stack to
        // four times its old size, not just to what was missing, and it runs here with no
        // temporary block alive.
        EXPECT_EQ(stack->GetCapacity(), 262144u);

        // Resizing the block is refused while temporary memory is alive.
        void* live = LabelledAlloc(64, 16, kMemTempAlloc, 0, "", 0);
        {
            ConsoleCapture console;
            LogCapture log;
            // A single live block of 64 bytes is enough to refuse the new size: the capacity stays
            // as it was and one entry is logged.
            m_Manager.SetTempAllocatorSize(131072);
            EXPECT_EQ(stack->GetCapacity(), 262144u);
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_EQ(log.Entries()[0].m_Mode, 0x1u);
        }
        LabelledFree(live, kMemTempAlloc);
        // The same call succeeds once the block is freed, and it may shrink the stack below the
        // size it had grown to. Reserved memory equal to the capacity shows that the old block was
        // replaced and not kept beside the new one.
        m_Manager.SetTempAllocatorSize(131072);
        EXPECT_EQ(stack->GetCapacity(), 131072u);
        EXPECT_EQ(stack->GetReservedMemorySize(), 131072u);

        // Must run on the thread that called ThreadInitialize, because the stack allocator belongs
        // to the calling thread.
        m_Manager.ThreadCleanup();
        EXPECT_EQ(m_Manager.GetThreadStackAllocator(), nullptr);
        EXPECT_TRUE(m_Manager.IsInitialized()); // only the main thread tears down
    }).join();

    std::thread([&] {
        m_Manager.ThreadInitialize(32768);
        ASSERT_NE(m_Manager.GetThreadStackAllocator(), nullptr);
        EXPECT_EQ(m_Manager.GetThreadStackAllocator()->GetCapacity(), 32768u);
        m_Manager.ThreadCleanup();
    }).join();
}

TEST_F(MemoryManagerTest, SecondFreeOfJobMemoryIsReported)
{
    void* pointer = LabelledAlloc(100, 16, kMemTempJobAlloc, 0, "", 0);
    EXPECT_EQ(OwnerName(pointer), "ALLOC_TEMP_JOB");
    LabelledFree(pointer, kMemTempJobAlloc);
    // Capturing starts after the first free, so the single entry expected below can come only from
    // the second one.
    ConsoleCapture console;
    LogCapture log;
    LabelledFree(pointer, kMemTempJobAlloc);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!");
    EXPECT_EQ(log.Entries()[0].m_Mode, 0x1u);
}

TEST_F(MemoryManagerTest, BlockFromBeforeInitializationReturnsToFallback)
{
    BaseAllocator* fallback = m_Manager.GetFallbackAllocator();
    // The block was made by a static initialiser and exists once per process, so no other case may
    // free it.
    ASSERT_EQ(OwnerName(s_PointerFromBeforeInitialization), "ALLOC_FALLBACK");
    const int countBefore = fallback->GetNumberOfAllocations();
    // kMemString now leads to ALLOC_DEFAULT, so the fallback allocator's count falls only if the
    // owner is found by address.
    LabelledFree(s_PointerFromBeforeInitialization, kMemString);
    EXPECT_EQ(fallback->GetNumberOfAllocations(), countBefore - 1);
}

TEST_F(MemoryManagerTest, ReallocateKeepsContentsAndMovesToTheLabelsAllocator)
{
    auto* bytes = static_cast<unsigned char*>(LabelledAlloc(64, 16, kMemString, 0, "", 0));
    for (int index = 0; index < 64; ++index)
        bytes[index] = static_cast<unsigned char>(index);

    bytes = static_cast<unsigned char*>(LabelledRealloc(bytes, 10000, 16, kMemString, 0, "", 0));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(OwnerName(bytes), "ALLOC_DEFAULT");

    // Under another label the block moves to that label's allocator.
    bytes = static_cast<unsigned char*>(LabelledRealloc(bytes, 32, 16, kMemBaseObject, 0, "", 0));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(OwnerName(bytes), "ALLOC_GAMEOBJECT");
    // Only 32 bytes are compared, because the last reallocation cut the block to that size. These
    // bytes have been through both the growth to 10000 and the move to another allocator, so one
    // loop covers both copies.
    for (int index = 0; index < 32; ++index)
        ASSERT_EQ(bytes[index], index);

    EXPECT_EQ(LabelledRealloc(bytes, 0, 16, kMemBaseObject, 0, "", 0), nullptr); // size 0 frees
}

TEST_F(MemoryManagerTest, LabelsWithoutAllocatorAreServedByDefaultAndReportedOnce)
{
    LogCapture log;
    // A custom label with no allocator, a negative one and one far too large: each gives null from
    // GetAllocator, yet allocation still succeeds through ALLOC_DEFAULT.
    for (MemLabel label : {kMemFirstCustomLabel + 8, -3, 100000})
    {
        EXPECT_EQ(m_Manager.GetAllocator(label), nullptr);
        void* pointer = LabelledAlloc(32, 16, label, 0, "", 0);
        ASSERT_NE(pointer, nullptr) << label;
        EXPECT_EQ(OwnerName(pointer), "ALLOC_DEFAULT");
        LabelledFree(pointer, label);
    }
    // The capture spans all three labels, so a single entry shows that the report is not repeated
    // for each of them.
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(MemoryReport, OutOfMemoryReportTexts)
{
    const struct
    {
        MemLabel label;
        // Label 130 is shown under a shared name for custom labels, while 103 has no name of its
        // own and gets one built from its number.
        const char* name;
    } cases[] = {{130, "Custom"}, {kMemString, "String"}, {103, "Unnamed103"}};
    for (const auto& c : cases)
    {
        ConsoleCapture console;
        LogCapture log;
        // Calling the reporter directly tests its text without having to exhaust memory.
        ReportOutOfMemory(1000, 32, c.label, 42, "Source.cpp");

        const std::string expectedHead = std::string("Could not allocate memory: System out of memory!\n") +
                                         "Trying to allocate: 1000B with 32 alignment. MemoryLabel: " + c.name +
                                         "\nAllocation happend at: Line:42 in Source.cpp\nMemory overview\n\n";
        // The report is printed once, then logged (which prints it again as a log line).
        ASSERT_FALSE(console.Prints().empty());
        const std::string text = console.Prints()[0].m_Text;
        EXPECT_EQ(text.rfind(expectedHead, 0), 0u) << text;
        // The figures after the heading differ from run to run, so only fixed fragments are looked
        // for. They name no allocator, which lets the case run with either allocator set.
        EXPECT_NE(text.find(" ] used: "), std::string::npos);
        EXPECT_NE(text.find("B | peak: "), std::string::npos);
        EXPECT_EQ(text.find("ALLOC_FALLBACK"), std::string::npos);

        const auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].m_Mode, 0x8011u);
        EXPECT_EQ(entries[0].m_Message, text);
    }
}

// Run in its own process with "-debugallocator 1" (see the CMake file).
TEST(DebugAllocatorOption, EveryLabelUsesTheDebugAllocator)
{
    if (!HasCommandLineOption("debugallocator"))
        GTEST_SKIP() << "needs the -debugallocator option";
    MemoryManager& manager = GetMemoryManager();
    ASSERT_TRUE(manager.IsDebugAllocatorInUse());
    for (MemLabel label = 0; label < kMemLabelCount; ++label)
    {
        // The temporary label keeps its own allocator even in this mode and is checked separately
        // after the loop.
        if (label == kMemTempAlloc)
            continue;
        ASSERT_STREQ(manager.GetAllocator(label)->GetName(), "ALLOC_DEBUG") << label;
    }
    EXPECT_STREQ(manager.GetAllocator(kMemTempAlloc)->GetName(), "ALLOC_TEMP_THREAD");
    // No thread gets a stack allocator, the main thread included.
    EXPECT_EQ(manager.GetThreadStackAllocator(), nullptr);
    std::thread([&manager] {
        manager.ThreadInitialize(0);
        EXPECT_EQ(manager.GetThreadStackAllocator(), nullptr);
        manager.ThreadCleanup();
    }).join();
    // With no thread stack allocators, temporary memory lands in the debugging allocator too.
    void* temporary = LabelledAlloc(100, 16, kMemTempAlloc, 0, "", 0);
    // The label still names ALLOC_TEMP_THREAD, but the block really comes from ALLOC_DEBUG; the
    // lookup by label and the owner of the block differ here.
    EXPECT_EQ(OwnerName(temporary), "ALLOC_DEBUG");
    LabelledFree(temporary, kMemTempAlloc);

    ReportText text;
    manager.PrintMemoryOverview(text);
    const std::string overview = text.c_str();
    const size_t debugLine = overview.find("[ ALLOC_DEBUG ] used: ");
    // The heading is 17 characters long, so finding the debugging allocator at exactly that
    // position proves that its line comes first.
    EXPECT_EQ(debugLine, std::string("Memory overview\n\n").size()) << overview;
    // One past the line break is the start of the next line, where the second allocator must
    // follow directly.
    const size_t secondLine = overview.find('\n', debugLine) + 1;
    EXPECT_EQ(overview.find("[ ALLOC_TEMP_THREAD ] used: "), secondLine) << overview;
    EXPECT_EQ(std::count(overview.begin(), overview.end(), '\n'), 4) << overview; // heading, blank, two lines
}
} // namespace
} // namespace Nuvra

namespace Nuvra
{
namespace
{
// Regression: a pointer no allocator owns used to be handed to the system
// free, corrupting the heap when it was an interior pointer or a second free.
TEST(MemoryManagerOwnership, FreeOfAPointerNobodyOwnsIsReportedAndIgnored)
{
    if (GetMemoryManager().IsDebugAllocatorInUse())
        GTEST_SKIP() << "runs with the regular allocator set";
    auto* block = static_cast<char*>(LabelledAlloc(64, 16, kMemString, 0, "", 0));
    LogCapture log;
    ConsoleCapture console;
    // The address is inside a live block and is still 16-byte aligned, so its alignment gives no
    // hint that it is wrong; only an exact ownership test can refuse it.
    LabelledFree(block + 16, kMemString);
    // Read before the real free below, so the single entry belongs to the refused one.
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "Free of a pointer no allocator owns was ignored.");
    EXPECT_EQ(entries[0].m_Mode, 0x1u);
    // The block itself is untouched and still freed normally.
    LabelledFree(block, kMemString);
}
} // namespace
} // namespace Nuvra
