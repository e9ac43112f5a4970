/*
 * Exercises the Tlsf allocator on pools laid over plain vector memory, from creation and size
 * limits through alignment, reallocation and exhaustion to a long random trace. CheckIntegrity
 * supplies the block counts and sizes that the tests compare. A new pool holds one free block and
 * has to return to one once everything is freed, so a lost block or a missed merge shows in the
 * final counts. The PoolMemory has to outlive its pool, which lives inside it.
 */
#include "Runtime/Core/Memory/TLSF.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace Nuvra
{
namespace
{
// 8-byte aligned memory for one pool.
struct PoolMemory
{
    // Rounds up to whole words, so 6583 bytes get 823 words, or 6584 bytes, while m_Bytes keeps
    // the exact count.
    explicit PoolMemory(size_t bytes) : m_Words((bytes + 7) / 8), m_Bytes(bytes) {}
    void* Data() { return m_Words.data(); }
    std::vector<uint64_t> m_Words;
    size_t m_Bytes;
};

struct CreateCase
{
    size_t m_Bytes;
    bool m_Succeeds;
    size_t m_FreeBlockBytes;
};

class TlsfCreateTest : public testing::TestWithParam<CreateCase>
{
};

TEST_P(TlsfCreateTest, AcceptsPoolsFromTheMinimumSizeWithOneFreeBlock)
{
    const CreateCase& testCase = GetParam();
    PoolMemory memory(testCase.m_Bytes);

    // Capturing starts right before Create and ends right after it, so the string holds just what
    // Create prints and failed assertions below still reach the console.
    testing::internal::CaptureStdout();
    Tlsf* pool = Tlsf::Create(memory.Data(), testCase.m_Bytes);
    const std::string output = testing::internal::GetCapturedStdout();

    // There is no pool on this path, so the test has to leave before the integrity check goes
    // through a null pointer.
    if (!testCase.m_Succeeds)
    {
        EXPECT_EQ(pool, nullptr);
        EXPECT_EQ(output, "tlsf_create: Pool size must be at least 6576 bytes.\n");
        return;
    }
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(output, "");
    const Tlsf::IntegrityReport report = pool->CheckIntegrity();
    EXPECT_TRUE(report.m_IsValid);
    EXPECT_EQ(report.m_FreeBlockCount, 1);
    EXPECT_EQ(report.m_UsedBlockCount, 0);
    EXPECT_EQ(report.m_LargestFreeBlock, testCase.m_FreeBlockBytes);
}

// The expected sizes follow from 6552 bytes of overhead: 6576 leaves 24, 6584 leaves 32 and 65536
// leaves 58984. The values 6575 and 6576 sit on either side of the limit.
INSTANTIATE_TEST_SUITE_P(Sizes, TlsfCreateTest,
                         testing::Values(CreateCase{0, false, 0}, CreateCase{6575, false, 0}, CreateCase{6576, true, 24},
                                         CreateCase{6583, true, 24}, // rounded down to 8
                                         CreateCase{6584, true, 32}, CreateCase{65536, true, 65536 - 6552}));

TEST(TlsfTest, MinimumPoolServesExactlyOneSmallBlock)
{
    PoolMemory memory(Tlsf::kMinimumPoolBytes);
    Tlsf* pool = Tlsf::Create(memory.Data(), memory.m_Bytes);
    ASSERT_NE(pool, nullptr);

    // Takes all 24 bytes that a pool of minimum size has free, so the next request fails even for
    // a single byte.
    void* block = pool->AllocateAligned(8, 24);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Tlsf::BlockSize(block), 24u);
    EXPECT_EQ(pool->AllocateAligned(8, 1), nullptr);
    pool->Free(block);
    EXPECT_EQ(pool->CheckIntegrity().m_LargestFreeBlock, 24u);
}

TEST(TlsfTest, RefusesEmptyAndOversizedRequestsAndIgnoresNull)
{
    PoolMemory memory(65536);
    Tlsf* pool = Tlsf::Create(memory.Data(), memory.m_Bytes);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->AllocateAligned(8, 0), nullptr);
    EXPECT_EQ(pool->AllocateAligned(8, 65536), nullptr);
    // Adding 16 bytes of alignment padding to this size would wrap around to 7, so a limit tested
    // after the addition would see a tiny request.
    EXPECT_EQ(pool->AllocateAligned(16, SIZE_MAX - 8), nullptr);
    pool->Free(nullptr);
    EXPECT_EQ(Tlsf::BlockSize(nullptr), 0u);
    EXPECT_TRUE(pool->CheckIntegrity().m_IsValid);
    EXPECT_EQ(pool->CheckIntegrity().m_FreeBlockCount, 1);
}

class TlsfAlignmentTest : public testing::TestWithParam<size_t>
{
};

TEST_P(TlsfAlignmentTest, BlocksAreAlignedAndGapsStayUsable)
{
    const size_t alignment = GetParam();
    PoolMemory memory(256 * 1024);
    Tlsf* pool = Tlsf::Create(memory.Data(), memory.m_Bytes);
    ASSERT_NE(pool, nullptr);

    std::vector<void*> blocks;
    for (size_t size : {1, 24, 100, 255, 256, 1000, 3000})
    {
        void* block = pool->AllocateAligned(alignment, size);
        ASSERT_NE(block, nullptr) << "size " << size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u) << "size " << size;
        EXPECT_GE(Tlsf::BlockSize(block), size);
        // Filling the full request would overwrite whatever lies behind a block that is too short,
        // which the integrity check after the loop can then catch.
        std::memset(block, 0x5A, size);
        blocks.push_back(block);
    }
    EXPECT_TRUE(pool->CheckIntegrity().m_IsValid);
    for (void* block : blocks)
        pool->Free(block);

    // Everything merges back into the single block the pool started with.
    const Tlsf::IntegrityReport report = pool->CheckIntegrity();
    EXPECT_TRUE(report.m_IsValid);
    EXPECT_EQ(report.m_FreeBlockCount, 1);
    // 262144 - 6552 gives 255592 bytes, so the gaps left in front of aligned blocks have merged
    // back as well.
    EXPECT_EQ(report.m_LargestFreeBlock, 256u * 1024 - 6552);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TlsfAlignmentTest, testing::Values(8, 16, 32, 64, 256, 4096));

TEST(TlsfTest, ReallocateGrowsInPlaceIntoAFreeNeighbourAndShrinksInPlace)
{
    PoolMemory memory(65536);
    Tlsf* pool = Tlsf::Create(memory.Data(), memory.m_Bytes);
    ASSERT_NE(pool, nullptr);
    char* block = static_cast<char*>(pool->AllocateAligned(16, 100));
    ASSERT_NE(block, nullptr);
    std::memset(block, 7, 100);

    // Nothing has been allocated behind the block, so it can grow without moving. Byte 99 is the
    // last one filled and shows that the data survived to its end.
    char* grown = static_cast<char*>(pool->ReallocateAligned(block, 16, 5000));
    EXPECT_EQ(grown, block);
    EXPECT_EQ(Tlsf::BlockSize(grown), 5000u);
    EXPECT_EQ(grown[99], 7);

    char* shrunk = static_cast<char*>(pool->ReallocateAligned(grown, 16, 40));
    EXPECT_EQ(shrunk, block);
    EXPECT_EQ(Tlsf::BlockSize(shrunk), 40u);
    // Only the first 40 bytes have to survive shrinking, so byte 39 is the last that may be
    // checked.
    EXPECT_EQ(shrunk[39], 7);
    const Tlsf::IntegrityReport report = pool->CheckIntegrity();
    EXPECT_TRUE(report.m_IsValid);
    EXPECT_EQ(report.m_FreeBlockCount, 1); // the trimmed rest merged with the free space behind it
}

TEST(TlsfTest, ReallocateMovesWhenBlockedAndKeepsTheOldBlockOnFailure)
{
    PoolMemory memory(65536);
    Tlsf* pool = Tlsf::Create(memory.Data(), memory.m_Bytes);
    ASSERT_NE(pool, nullptr);
    char* block = static_cast<char*>(pool->AllocateAligned(16, 100));
    // Allocated straight after the block so that it takes the space the block would need to grow.
    void* neighbour = pool->AllocateAligned(16, 100);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(neighbour, nullptr);
    std::memset(block, 3, 100);

    // The used neighbour blocks growth in place.
    char* moved = static_cast<char*>(pool->ReallocateAligned(block, 16, 1000));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, block);
    EXPECT_EQ(moved[0], 3);
    EXPECT_EQ(moved[99], 3);

    // A request no block can hold: null, and the block is still intact.
    EXPECT_EQ(pool->ReallocateAligned(moved, 16, 100000), nullptr);
    EXPECT_EQ(moved[99], 3);
    EXPECT_EQ(Tlsf::BlockSize(moved), 1000u);

    // A stricter alignment than the block has moves it.
    void* aligned = pool->ReallocateAligned(moved, 4096, 1000);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 4096, 0u);

    // After this the neighbour is the only block in use, so a single free block at the end shows
    // that the places the moved block left behind were freed too.
    EXPECT_EQ(pool->ReallocateAligned(aligned, 16, 0), nullptr); // size 0 frees
    pool->Free(neighbour);
    EXPECT_EQ(pool->CheckIntegrity().m_FreeBlockCount, 1);
}

TEST(TlsfTest, ExhaustedPoolRecoversItsWholeSpace)
{
    PoolMemory memory(64 * 1024);
    Tlsf* pool = Tlsf::Create(memory.Data(), memory.m_Bytes);
    ASSERT_NE(pool, nullptr);
    std::vector<void*> blocks;
    while (void* block = pool->AllocateAligned(16, 200))
        blocks.push_back(block);
    // The pool starts with 58984 free bytes, enough for at most 294 blocks of 200, so expecting
    // more than 200 leaves room for headers and padding.
    EXPECT_GT(blocks.size(), 200u);
    EXPECT_TRUE(pool->CheckIntegrity().m_IsValid);
    // Free every other block first: no two free blocks may stay adjacent.
    for (size_t index = 0; index < blocks.size(); index += 2)
        pool->Free(blocks[index]);
    EXPECT_TRUE(pool->CheckIntegrity().m_IsValid);
    // These blocks lie between ones already freed, so merging has to work in both directions to
    // end with a single block.
    for (size_t index = 1; index < blocks.size(); index += 2)
        pool->Free(blocks[index]);
    const Tlsf::IntegrityReport report = pool->CheckIntegrity();
    EXPECT_TRUE(report.m_IsValid);
    EXPECT_EQ(report.m_FreeBlockCount, 1);
    EXPECT_EQ(report.m_LargestFreeBlock, 64u * 1024 - 6552);
}

// A random trace of allocations, frees and reallocations; every block carries
// its own byte pattern, so overlapping blocks or lost data show up as well as
// broken pool structure.
TEST(TlsfTest, RandomTraceKeepsThePoolConsistent)
{
    PoolMemory memory(1024 * 1024);
    Tlsf* pool = Tlsf::Create(memory.Data(), memory.m_Bytes);
    ASSERT_NE(pool, nullptr);

    struct Live
    {
        unsigned char* m_Pointer;
        // The requested size, not the block size, because only these bytes were filled.
        size_t m_Size;
        unsigned char m_Pattern;
    };
    std::vector<Live> live;
    // The fixed seed gives the same sequence on each run, so a failing step can be reproduced.
    std::mt19937 random(12345);
    const size_t alignments[] = {8, 16, 64, 256};
    auto check = [](const Live& block) {
        for (size_t index = 0; index < block.m_Size; ++index)
        {
            if (block.m_Pointer[index] != block.m_Pattern)
                return false;
        }
        return true;
    };

    for (int step = 0; step < 20000; ++step)
    {
        // Values 0 to 4 allocate, 5 to 7 free and 8 or 9 reallocate; with no live block, each of
        // them allocates.
        const int action = static_cast<int>(random() % 10);
        const size_t alignment = alignments[random() % 4];
        const size_t size = (random() % 4 == 0) ? 1 + random() % 20000 : 1 + random() % 300;
        const unsigned char pattern = static_cast<unsigned char>(step);
        if (action < 5 || live.empty())
        {
            auto* pointer = static_cast<unsigned char*>(pool->AllocateAligned(alignment, size));
            // A pool without room is an accepted outcome: the step records nothing and also skips
            // the periodic check below.
            if (pointer == nullptr)
                continue;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(pointer) % alignment, 0u);
            std::memset(pointer, pattern, size);
            live.push_back({pointer, size, pattern});
        }
        else if (action < 8)
        {
            const size_t index = random() % live.size();
            ASSERT_TRUE(check(live[index])) << "step " << step;
            pool->Free(live[index].m_Pointer);
            // The last entry fills the hole, which avoids shifting the vector; the order of live
            // blocks carries no meaning.
            live[index] = live.back();
            live.pop_back();
        }
        else
        {
            Live& block = live[random() % live.size()];
            ASSERT_TRUE(check(block)) << "step " << step;
            auto* pointer = static_cast<unsigned char*>(pool->ReallocateAligned(block.m_Pointer, alignment, size));
            if (pointer == nullptr)
            {
                ASSERT_TRUE(check(block)) << "a failed reallocation changed the block, step " << step;
                continue;
            }
            ASSERT_EQ(reinterpret_cast<uintptr_t>(pointer) % alignment, 0u);
            // Only the common part must survive: going from 300 to 120 bytes or from 120 to 300,
            // that is 120 bytes.
            const size_t kept = std::min(size, block.m_Size);
            for (size_t index = 0; index < kept; ++index)
                ASSERT_EQ(pointer[index], block.m_Pattern) << "step " << step;
            std::memset(pointer, pattern, size);
            block = {pointer, size, pattern};
        }
        if (step % 500 == 0)
        {
            const Tlsf::IntegrityReport report = pool->CheckIntegrity();
            ASSERT_TRUE(report.m_IsValid) << "step " << step;
            // A block that the pool still counts as used after the trace freed it, or the reverse,
            // breaks this equality.
            ASSERT_EQ(report.m_UsedBlockCount, static_cast<int>(live.size()));
        }
    }
    for (const Live& block : live)
    {
        EXPECT_TRUE(check(block));
        pool->Free(block.m_Pointer);
    }
    const Tlsf::IntegrityReport report = pool->CheckIntegrity();
    EXPECT_TRUE(report.m_IsValid);
    EXPECT_EQ(report.m_FreeBlockCount, 1);
    EXPECT_EQ(report.m_PoolBytes, 1024u * 1024 - Tlsf::kControlBytes);
}
} // namespace
} // namespace Nuvra
