#include "Runtime/Core/Memory/NuvraDefaultAllocator-inl.h"
#include "Tests/Runtime/Core/Memory/FakeSystemAllocator.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>
#include <sys/mman.h>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
using FakeDefault = NuvraDefaultAllocator<FakeSystemAllocator>;
using RealDefault = NuvraDefaultAllocator<LowLevelAllocator>;

class NuvraDefaultAllocatorTest : public testing::Test
{
protected:
    void SetUp() override { FakeSystemAllocator::Reset(); }
    void TearDown() override { FakeSystemAllocator::Reset(); }
};

TEST_F(NuvraDefaultAllocatorTest, PaddingIsFilledAndCarriesItsLengthBeforeTheHeader)
{
    // A system block 16 bytes past a 64-byte boundary: the user pointer for
    // alignment 64 needs 40 bytes of padding in front of the 8-byte header.
    alignas(64) static unsigned char arena[1024];
    FakeSystemAllocator::State().m_NextAddress = arena + 16;
    FakeDefault allocator("test");

    unsigned char* user = static_cast<unsigned char*>(allocator.Allocate(100, 64));
    ASSERT_EQ(user, arena + 64);
    for (int index = 0; index < 36; ++index)
        EXPECT_EQ(arena[16 + index], 0xAA) << index;
    uint32_t padding;
    std::memcpy(&padding, user - 12, sizeof(padding));
    EXPECT_EQ(padding, 40u);
    uint64_t header;
    std::memcpy(&header, user - 8, sizeof(header));
    EXPECT_EQ(header, 100u * 2 + 1);
    EXPECT_EQ(allocator.GetPtrSize(user), 100u);
    // The system was asked for size + alignment - 1 + 8 bytes.
    EXPECT_EQ(FakeSystemAllocator::State().m_MallocSizes.at(0), 100u + 63 + 8);
    allocator.Deallocate(user);
}

TEST_F(NuvraDefaultAllocatorTest, NoPaddingLeavesTheHeaderLowBitClear)
{
    alignas(64) static unsigned char arena[1024];
    FakeSystemAllocator::State().m_NextAddress = arena + 8;
    FakeDefault allocator("test");
    unsigned char* user = static_cast<unsigned char*>(allocator.Allocate(30, 16));
    ASSERT_EQ(user, arena + 16);
    uint64_t header;
    std::memcpy(&header, user - 8, sizeof(header));
    EXPECT_EQ(header, 60u);
    EXPECT_EQ(allocator.GetPtrSize(user), 30u);
    allocator.Deallocate(user);
}

class NuvraDefaultAllocatorAlignmentTest : public testing::TestWithParam<int>
{
};

TEST_P(NuvraDefaultAllocatorAlignmentTest, PointersAreAlignedAndOwnershipIsExact)
{
    const int alignment = GetParam();
    const uintptr_t expected = alignment == 48 ? 64 : static_cast<uintptr_t>(alignment);
    RealDefault allocator("test");
    std::vector<char*> pointers;
    for (size_t size : {1, 15, 16, 100, 4000})
    {
        char* pointer = static_cast<char*>(allocator.Allocate(size, alignment));
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer) % expected, 0u);
        EXPECT_EQ(allocator.GetPtrSize(pointer), size);
        std::memset(pointer, 1, size);
        pointers.push_back(pointer);
    }
    for (char* pointer : pointers)
    {
        EXPECT_TRUE(allocator.Contains(pointer));
        // Interior addresses are never members unless they are live pointers themselves.
        for (int offset : {1, 8, 15, 16, 32})
        {
            const bool isLivePointer =
                std::find(pointers.begin(), pointers.end(), pointer + offset) != pointers.end();
            EXPECT_EQ(allocator.Contains(pointer + offset), isLivePointer) << offset;
        }
    }
    for (char* pointer : pointers)
        allocator.Deallocate(pointer);
    for (char* pointer : pointers)
        EXPECT_FALSE(allocator.Contains(pointer));
}

INSTANTIATE_TEST_SUITE_P(Alignments, NuvraDefaultAllocatorAlignmentTest, testing::Values(16, 32, 48, 64, 256, 4096));

TEST_F(NuvraDefaultAllocatorTest, StatisticsUseFixedFiguresAndTreeNodesReturnToTheSystem)
{
    FakeDefault allocator("test");
    void* first = allocator.Allocate(100, 16);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 100u);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 123u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
    // 23 bytes per allocation plus the tree nodes made for this address.
    const size_t overheadWithNodes = allocator.GetAllocatorOverhead();
    EXPECT_GT(overheadWithNodes, 23u);

    void* second = allocator.Allocate(1000, 64);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 123u + 1023u);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 1100u);
    allocator.Deallocate(second);
    EXPECT_EQ(allocator.GetAllocatorOverhead(), overheadWithNodes);

    // The region's only pointer gone: every node is freed, the overhead is back to 0.
    allocator.Deallocate(first);
    EXPECT_EQ(allocator.GetAllocatorOverhead(), 0u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 1100u);
    EXPECT_TRUE(FakeSystemAllocator::State().m_LiveBlocks.empty());
}

TEST_F(NuvraDefaultAllocatorTest, ForeignPointersAreNeitherOwnedNorFreed)
{
    FakeDefault allocator("test");
    void* own = allocator.Allocate(64, 16);
    void* foreign = std::malloc(64);
    EXPECT_FALSE(allocator.Contains(foreign));
    EXPECT_FALSE(allocator.Contains(nullptr));
    EXPECT_FALSE(allocator.TryDeallocate(foreign));
    allocator.Deallocate(foreign); // ignored
    EXPECT_EQ(allocator.Reallocate(foreign, 10, 16), nullptr);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
    EXPECT_TRUE(allocator.TryDeallocate(own));
    std::free(foreign);
}

TEST_F(NuvraDefaultAllocatorTest, FailedSystemAllocationsLeaveNothingBehind)
{
    FakeDefault allocator("test");
    FakeSystemAllocator::State().m_FailAtOrAbove = 0;
    EXPECT_EQ(allocator.Allocate(100, 16), nullptr);

    // The block is granted but no tree node is: the block goes back, since an
    // unregistered pointer would later be freed by the wrong owner.
    FakeSystemAllocator::Reset();
    FakeSystemAllocator::State().m_SuccessesBeforeFailing = 1;
    EXPECT_EQ(allocator.Allocate(100, 16), nullptr);
    EXPECT_TRUE(FakeSystemAllocator::State().m_LiveBlocks.empty());
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetAllocatorOverhead(), 0u);

    LogCapture log;
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 10, 16), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(NuvraDefaultAllocatorTest, ReallocateKeepsDataAndOwnershipAcrossAlignmentChanges)
{
    RealDefault allocator("test");
    struct Step
    {
        size_t m_Size;
        int m_Alignment;
    };
    // Large alignments leave large padding; shrinking to a small alignment must
    // not cut off the bytes the system kept at the old offset.
    const Step steps[] = {{200, 4096}, {100, 16}, {3000, 64}, {50, 4096}, {5000, 16}, {10, 32}};
    char* pointer = static_cast<char*>(allocator.Reallocate(nullptr, 200, 16));
    for (int index = 0; index < 200; ++index)
        pointer[index] = static_cast<char>(index);
    size_t keptSize = 200;
    for (const Step& step : steps)
    {
        char* moved = static_cast<char*>(allocator.Reallocate(pointer, step.m_Size, step.m_Alignment));
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % step.m_Alignment, 0u);
        keptSize = std::min(keptSize, step.m_Size);
        for (size_t index = 0; index < keptSize; ++index)
            ASSERT_EQ(moved[index], static_cast<char>(index)) << "size " << step.m_Size;
        EXPECT_EQ(allocator.GetPtrSize(moved), step.m_Size);
        EXPECT_TRUE(allocator.Contains(moved));
        if (moved != pointer)
        {
            EXPECT_FALSE(allocator.Contains(pointer));
        }
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), step.m_Size);
        EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
        pointer = moved;
    }
    EXPECT_EQ(allocator.Reallocate(pointer, 0, 16), nullptr);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_FALSE(allocator.Contains(pointer));
}

TEST_F(NuvraDefaultAllocatorTest, FailedReallocateLeavesTheOldBlockRegisteredAndValid)
{
    FakeDefault allocator("test");
    char* pointer = static_cast<char*>(allocator.Allocate(100, 16));
    std::memset(pointer, 4, 100);
    FakeSystemAllocator::State().m_FailRealloc = true;
    EXPECT_EQ(allocator.Reallocate(pointer, 5000, 16), nullptr);
    EXPECT_TRUE(allocator.Contains(pointer));
    EXPECT_EQ(allocator.GetPtrSize(pointer), 100u);
    EXPECT_EQ(pointer[99], 4);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 100u);
    allocator.Deallocate(pointer);
}

// Six blocks in six different 4 GiB regions: the sixth needs a region beyond
// the built-in five, which is reported once and still registered.
TEST_F(NuvraDefaultAllocatorTest, AddressesBeyondFiveRegionsAreReportedOnceAndStillOwned)
{
    constexpr int kRegionCount = 7;
    constexpr size_t kMappingBytes = 4096;
    const uintptr_t base = uintptr_t(0x3A00) << 32;
    std::vector<void*> mappings;
    for (int index = 0; index < kRegionCount; ++index)
    {
        void* hint = reinterpret_cast<void*>(base + (uintptr_t(index) << 32));
        void* mapping = mmap(hint, kMappingBytes, PROT_READ | PROT_WRITE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (mapping == MAP_FAILED || mapping != hint)
        {
            for (void* made : mappings)
                munmap(made, kMappingBytes);
            GTEST_SKIP() << "the address range for this test is taken";
        }
        mappings.push_back(mapping);
    }

    FakeDefault allocator("test");
    LogCapture log;
    std::vector<void*> pointers;
    for (void* mapping : mappings)
    {
        FakeSystemAllocator::State().m_NextAddress = mapping;
        pointers.push_back(allocator.Allocate(100, 16));
        ASSERT_NE(pointers.back(), nullptr);
    }
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Using memoryadresses from more that 16GB of memory");
    EXPECT_EQ(log.Entries()[0].m_Mode, 0x1u);
    for (void* pointer : pointers)
        EXPECT_TRUE(allocator.Contains(pointer));

    // Same low 32 bits in another region is not a member.
    EXPECT_FALSE(allocator.Contains(static_cast<char*>(pointers[0]) + (uintptr_t(kRegionCount) << 32)));

    for (void* pointer : pointers)
        allocator.Deallocate(pointer);
    for (void* pointer : pointers)
        EXPECT_FALSE(allocator.Contains(pointer));
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    for (void* mapping : mappings)
        munmap(mapping, kMappingBytes);
}

// The peak is kept without a shared counter (a share per address stripe);
// blocks placed in chunks of different stripes must still give the exact
// peak of the total, not of any one stripe.
TEST_F(NuvraDefaultAllocatorTest, PeakIsTheTotalAcrossAddressChunks)
{
    constexpr size_t kChunkBytes = size_t(32) << 20;
    constexpr size_t kMappingBytes = 8 * kChunkBytes;
    void* mapping = mmap(nullptr, kMappingBytes + kChunkBytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    const uintptr_t first = (reinterpret_cast<uintptr_t>(mapping) + kChunkBytes - 1) & ~uintptr_t(kChunkBytes - 1);
    // Two chunks whose pointers take different stripe locks.
    using Tree = PointerMembershipTree<FakeSystemAllocator>;
    char* chunkA = reinterpret_cast<char*>(first);
    char* chunkB = nullptr;
    for (int chunk = 1; chunk < 8 && chunkB == nullptr; ++chunk)
    {
        char* candidate = chunkA + chunk * kChunkBytes;
        if (Tree::StripeOf(candidate + 16) != Tree::StripeOf(chunkA + 16))
            chunkB = candidate;
    }
    ASSERT_NE(chunkB, nullptr);

    FakeDefault allocator("test");
    auto allocateAt = [&allocator](char* block, size_t size) {
        FakeSystemAllocator::State().m_NextAddress = block;
        void* user = allocator.Allocate(size, 16);
        EXPECT_NE(user, nullptr);
        return user;
    };
    void* a = allocateAt(chunkA, 100);
    void* b = allocateAt(chunkB, 200);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 300u);
    allocator.Deallocate(a);
    // Back to 300 through the other stripe: no new peak.
    void* c = allocateAt(chunkB + 4096, 100);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 300u);
    // 300 + 50 in the first stripe, whose own use never went past 100 before.
    void* d = allocateAt(chunkA + 4096, 50);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 350u);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 350u);
    allocator.Deallocate(b);
    allocator.Deallocate(c);
    void* e = allocateAt(chunkA + 8192, 299);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 350u);
    void* f = allocateAt(chunkA + 12288, 2);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 351u);
    for (void* pointer : {d, e, f})
        allocator.Deallocate(pointer);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetAllocatorOverhead(), 0u);
    munmap(mapping, kMappingBytes + kChunkBytes);
}

// A freed block kept by the thread for reuse must look freed in every answer,
// and a reused one must look like any fresh allocation.
bool IsRegionLimitReported(const LogCapture& log)
{
    for (const LogCapture::Entry& entry : log.Entries())
    {
        if (entry.m_Message == "Using memoryadresses from more that 16GB of memory")
            return true;
    }
    return false;
}

TEST(NuvraDefaultAllocatorCache, ReusedBlocksKeepOwnershipAndFiguresExact)
{
    LogCapture log;
    RealDefault allocator("cache");
    char* first = static_cast<char*>(allocator.Allocate(40, 16));
    ASSERT_NE(first, nullptr);
    const size_t overheadWithOne = allocator.GetAllocatorOverhead();
    allocator.Deallocate(first);
    EXPECT_FALSE(allocator.Contains(first));
    EXPECT_FALSE(allocator.TryDeallocate(first)); // a second free is refused, not cached twice
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);

    // Requests that fit the kept block, with other sizes and alignments.
    struct Case
    {
        size_t m_Size;
        int m_Alignment;
    };
    for (const Case& request : {Case{40, 16}, Case{24, 16}, Case{8, 32}, Case{1, 16}})
    {
        char* again = static_cast<char*>(allocator.Allocate(request.m_Size, request.m_Alignment));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(again) % static_cast<uintptr_t>(request.m_Alignment), 0u);
        EXPECT_TRUE(allocator.Contains(again));
        EXPECT_EQ(allocator.GetPtrSize(again), request.m_Size);
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), request.m_Size);
        EXPECT_EQ(allocator.GetReservedMemorySize(), request.m_Size + 23);
        EXPECT_EQ(allocator.GetAllocatorOverhead(), overheadWithOne);
        std::memset(again, 0x5A, request.m_Size); // the whole request is usable
        allocator.Deallocate(again);
    }
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);

    // Many blocks of many sizes, freed in one go and allocated again: every
    // pointer is distinct and owned exactly while live.
    std::vector<char*> blocks;
    size_t overheadWhenEmpty = 0;
    for (int round = 0; round < 2; ++round)
    {
        for (size_t size = 1; size <= 5000; size += 37)
        {
            blocks.push_back(static_cast<char*>(allocator.Allocate(size, 16)));
            std::memset(blocks.back(), static_cast<int>(size), size);
        }
        for (size_t index = 0; index < blocks.size(); ++index)
        {
            const size_t size = 1 + 37 * index;
            EXPECT_EQ(static_cast<unsigned char>(blocks[index][size - 1]), static_cast<unsigned char>(size));
            allocator.Deallocate(blocks[index]);
            EXPECT_FALSE(allocator.Contains(blocks[index]));
        }
        blocks.clear();
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
        // Tree nodes emptied on the way are out of the figure, kept or not.
        // Only region blocks beyond the built-in five (a heap spread as wide
        // as a sanitizer's) stay counted, and they are made once.
        if (round == 0)
        {
            overheadWhenEmpty = allocator.GetAllocatorOverhead();
            if (!IsRegionLimitReported(log))
            {
                EXPECT_EQ(overheadWhenEmpty, 0u);
            }
        }
        EXPECT_EQ(allocator.GetAllocatorOverhead(), overheadWhenEmpty);
    }
    // The thread's kept blocks go back to the system; later requests still work.
    allocator.ThreadCleanup();
    void* after = allocator.Allocate(40, 16);
    EXPECT_TRUE(allocator.Contains(after));
    allocator.Deallocate(after);
}

// The fake system allocator with owned leaves switched on (no block cache:
// it cannot tell a block's usable size).
struct KeepingFakeSystemAllocator : FakeSystemAllocator
{
    static constexpr bool kMayKeepFreedBlocks = true;
};

// A thread that runs one task at a time for the test and stays alive between
// tasks, so it keeps its cache index (and the leaves it owns).
class TaskThread
{
public:
    TaskThread() : m_Thread([this] { Loop(); }) {}
    ~TaskThread()
    {
        Run({});
        m_Thread.join();
    }
    // Runs task on the thread and waits for it; an empty task ends the thread.
    void Run(std::function<void()> task)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Task = std::move(task);
        m_HasTask = true;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return !m_HasTask; });
    }

private:
    void Loop()
    {
        for (;;)
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Changed.wait(lock, [this] { return m_HasTask; });
            const bool isLast = !m_Task;
            if (m_Task)
                m_Task();
            m_HasTask = false;
            m_Changed.notify_all();
            if (isLast)
                return;
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::function<void()> m_Task;
    bool m_HasTask = false;
    std::thread m_Thread;
};

// One leaf of thread A's, worked on by thread B: B's own pointer there and
// B's free of A's pointer sit beside A's lock-free bits, and every answer
// and figure stays exact on both threads.
TEST(NuvraDefaultAllocatorThreaded, OtherThreadsWorkBesideAnOwnedLeaf)
{
    FakeSystemAllocator::Reset();
    void* mapping = mmap(nullptr, 65536, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    char* const base = static_cast<char*>(mapping);
    using Allocator = NuvraDefaultAllocator<KeepingFakeSystemAllocator>;
    {
        Allocator allocator("owned");
        auto allocateAt = [&allocator](char* block, size_t size) {
            FakeSystemAllocator::State().m_NextAddress = block;
            return static_cast<char*>(allocator.Allocate(size, 16));
        };
        TaskThread a;
        TaskThread b;
        char* own = nullptr;     // A's pointer, A's leaf
        char* foreign = nullptr; // B's pointer in A's leaf
        a.Run([&] {
            own = allocateAt(base, 100);
            ASSERT_EQ(own, base + 16);
        });
        b.Run([&] {
            foreign = allocateAt(base + 256, 50);
            ASSERT_EQ(foreign, base + 256 + 16);
            EXPECT_TRUE(allocator.Contains(own));
            EXPECT_TRUE(allocator.Contains(foreign));
            EXPECT_EQ(allocator.GetAllocatedMemorySize(), 150u);
            EXPECT_TRUE(allocator.TryDeallocate(own));
            EXPECT_FALSE(allocator.Contains(own));
            EXPECT_FALSE(allocator.TryDeallocate(own)); // a second free is refused
        });
        a.Run([&] {
            EXPECT_FALSE(allocator.Contains(own));
            EXPECT_FALSE(allocator.TryDeallocate(own));
            EXPECT_TRUE(allocator.Contains(foreign));
            EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
            // The freed address comes back to A: live again, and freed lock-free by A.
            EXPECT_EQ(allocateAt(base, 30), own);
            EXPECT_TRUE(allocator.Contains(own));
            EXPECT_EQ(allocator.GetPtrSize(own), 30u);
            EXPECT_EQ(allocator.GetAllocatedMemorySize(), 80u);
            EXPECT_TRUE(allocator.TryDeallocate(own));
            EXPECT_FALSE(allocator.Contains(own));
            // B's pointer freed by the leaf's owner.
            EXPECT_TRUE(allocator.TryDeallocate(foreign));
            EXPECT_FALSE(allocator.Contains(foreign));
            EXPECT_FALSE(allocator.TryDeallocate(foreign));
        });
        b.Run([&] {
            EXPECT_FALSE(allocator.Contains(own));
            EXPECT_FALSE(allocator.Contains(foreign));
        });
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
        EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
        EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
        EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 150u);
        // A's emptied leaf is still linked for A, but it is overhead of nothing.
        EXPECT_EQ(allocator.GetAllocatorOverhead(), 0u);
        a.Run([&] {
            // Kept for A: the next pointer there takes no new node.
            const size_t mallocsBefore = FakeSystemAllocator::State().m_MallocSizes.size();
            char* again = allocateAt(base + 512, 40);
            EXPECT_EQ(FakeSystemAllocator::State().m_MallocSizes.size(), mallocsBefore + 1);
            EXPECT_GT(allocator.GetAllocatorOverhead(), 23u);
            allocator.Deallocate(again);
            allocator.ThreadCleanup();
        });
        // Handed back on clean-up and unlinked.
        EXPECT_EQ(allocator.GetAllocatorOverhead(), 0u);
    }
    // Kept nodes and the owners' tables go back with the allocator.
    EXPECT_TRUE(FakeSystemAllocator::State().m_LiveBlocks.empty());
    munmap(mapping, 65536);
    FakeSystemAllocator::Reset();
}

// A thread owns a bounded number of leaves, one per slot by address; a new
// leaf whose slot is held takes it over when the held leaf is empty and near
// (same 32 MiB chunk), and otherwise stays shared. Either way every answer and
// figure stays exact, and nothing is left linked once all is freed.
TEST(NuvraDefaultAllocatorOwnedLeaves, LeavesWhoseSlotIsHeldStayExact)
{
    FakeSystemAllocator::Reset();
    constexpr size_t kChunkBytes = size_t(32) << 20;
    constexpr size_t kSlotStride = size_t(2) << 20; // leaves this far apart share a slot
    void* mapping = mmap(nullptr, 3 * kChunkBytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    char* const chunk = reinterpret_cast<char*>(
        (reinterpret_cast<uintptr_t>(mapping) + kChunkBytes - 1) & ~uintptr_t(kChunkBytes - 1));
    {
        NuvraDefaultAllocator<KeepingFakeSystemAllocator> allocator("slots");
        auto allocateAt = [&allocator](char* block, size_t size) {
            FakeSystemAllocator::State().m_NextAddress = block;
            return static_cast<char*>(allocator.Allocate(size, 16));
        };
        struct Step
        {
            size_t m_Offset; // of the system block from the chunk
            bool m_IsFreedAtOnce;
        };
        // In order: an owned leaf emptied, a near one taking its slot, a near
        // one finding it held by a live pointer, a far one (next chunk) in the
        // same slot, and the first leaf again.
        const Step steps[] = {{0, true}, {kSlotStride, false}, {2 * kSlotStride, false}, {kChunkBytes, false},
                              {0, false}};
        std::vector<char*> live;
        size_t used = 0;
        for (const Step& step : steps)
        {
            char* user = allocateAt(chunk + step.m_Offset, 64);
            ASSERT_EQ(user, chunk + step.m_Offset + 16);
            EXPECT_TRUE(allocator.Contains(user));
            if (step.m_IsFreedAtOnce)
            {
                allocator.Deallocate(user);
                EXPECT_FALSE(allocator.Contains(user));
                continue;
            }
            live.push_back(user);
            used += 64;
            EXPECT_EQ(allocator.GetAllocatedMemorySize(), used);
            for (char* other : live)
                EXPECT_TRUE(allocator.Contains(other));
        }
        EXPECT_EQ(allocator.GetNumberOfAllocations(), static_cast<int>(live.size()));
        for (char* user : live)
        {
            EXPECT_TRUE(allocator.TryDeallocate(user));
            EXPECT_FALSE(allocator.Contains(user));
        }
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
        EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
        EXPECT_EQ(allocator.GetAllocatorOverhead(), 0u);
        allocator.ThreadCleanup();
        EXPECT_EQ(allocator.GetAllocatorOverhead(), 0u);
    }
    munmap(mapping, 3 * kChunkBytes);
    FakeSystemAllocator::Reset();
}

// Each thread counts its own figures; the peak must still be the peak of the
// total: exact while threads take turns (headroom one thread left behind is
// used by the next before the peak rises), and while they run at once never
// below what was really held nor above what all of them held at most, with
// the headroom each is dealt (a quarter of its use and 1 KiB).
TEST(NuvraDefaultAllocatorThreaded, PeakOfTheTotalWhileThreadsTakeTurnsAndRunAtOnce)
{
    RealDefault allocator("peak");
    TaskThread a;
    TaskThread b;
    void* first = nullptr;
    void* second = nullptr;
    void* third = nullptr;
    a.Run([&] {
        first = allocator.Allocate(1000, 16);
        allocator.Deallocate(first);
    });
    b.Run([&] { second = allocator.Allocate(600, 16); });
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 1000u);
    b.Run([&] { third = allocator.Allocate(500, 16); });
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 1100u);
    a.Run([&] { first = allocator.Allocate(100, 16); });
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 1200u);
    a.Run([&] { allocator.Deallocate(second); });
    b.Run([&] {
        allocator.Deallocate(third);
        allocator.Deallocate(first);
    });
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 1200u);

    // Four threads, each holding at most 64 blocks of 100 bytes at a time.
    RealDefault together("peak together");
    constexpr int kThreads = 4;
    constexpr size_t kHeldPerThread = 64 * 100;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back([&together] {
            void* blocks[64];
            for (int round = 0; round < 2000; ++round)
            {
                for (void*& block : blocks)
                    block = together.Allocate(100, 16);
                for (void* block : blocks)
                    together.Deallocate(block);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(together.GetAllocatedMemorySize(), 0u);
    EXPECT_GE(together.GetPeakAllocatedMemorySize(), kHeldPerThread);
    EXPECT_LE(together.GetPeakAllocatedMemorySize(), kThreads * (kHeldPerThread + kHeldPerThread / 4 + 1024));
}

TEST(NuvraDefaultAllocatorThreaded, ConcurrentAllocationsAndMembershipTestsAgree)
{
    RealDefault allocator("threaded");
    auto work = [&allocator](unsigned seed) {
        std::mt19937 random(seed);
        std::vector<char*> live;
        for (int step = 0; step < 4000; ++step)
        {
            if (live.empty() || random() % 3 != 0)
            {
                char* pointer = static_cast<char*>(allocator.Allocate(1 + random() % 300, 16));
                pointer[0] = static_cast<char>(seed);
                live.push_back(pointer);
            }
            else
            {
                const size_t index = random() % live.size();
                EXPECT_TRUE(allocator.Contains(live[index]));
                EXPECT_FALSE(allocator.Contains(live[index] + 8));
                EXPECT_EQ(live[index][0], static_cast<char>(seed));
                if (random() % 2 == 0)
                {
                    live[index] = static_cast<char*>(allocator.Reallocate(live[index], 1 + random() % 600, 32));
                    continue;
                }
                allocator.Deallocate(live[index]);
                live[index] = live.back();
                live.pop_back();
            }
        }
        for (char* pointer : live)
            allocator.Deallocate(pointer);
    };
    std::thread first(work, 3u);
    std::thread second(work, 4u);
    first.join();
    second.join();
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}
} // namespace
} // namespace Nuvra
