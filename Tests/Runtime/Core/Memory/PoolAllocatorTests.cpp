#include "Runtime/Core/Memory/PoolAllocator.h"

#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <set>

namespace Nuvra
{
namespace
{
struct SizeCase
{
    int m_BlockSize;
    int m_ChunkBytes;
    uint32_t m_ExpectedBlockSize;
    uint32_t m_ExpectedChunkSize;
};

TEST(PoolAllocator, RoundsBlockAndChunkSizes)
{
    const SizeCase cases[] = {
        {3, 5000, 8, 8192}, // a free block must hold a pointer
        {8, 4096, 8, 4096},         {24, 4097, 24, 8192},
        {100, 0x8000, 100, 0x8000}, {5000, 100, 5000, 8192}, // the chunk grows to hold one block
    };
    for (const SizeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_BlockSize << " / " << c.m_ChunkBytes);
        PoolAllocator pool(true, "Test", c.m_BlockSize, c.m_ChunkBytes, kMemPoolAlloc, 16);
        EXPECT_EQ(pool.GetBlockSize(), c.m_ExpectedBlockSize);
        EXPECT_EQ(pool.GetChunkSize(), c.m_ExpectedChunkSize);
        EXPECT_EQ(pool.GetBlocksPerChunk(), c.m_ExpectedChunkSize / c.m_ExpectedBlockSize);
        EXPECT_NE(pool.Allocate(), nullptr);
    }
}

TEST(PoolAllocator, RefusesRequestsLargerThanTheBlock)
{
    PoolAllocator pool(true, "Test", 32, 4096, kMemPoolAlloc, 16);
    LogCapture log;
    EXPECT_EQ(pool.Allocate(33), nullptr);

    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "requested larger amount than block size! requested: 33, blocksize: 32");
    EXPECT_EQ(entries[0].m_Mode, 0x1u);
    // The pool is unchanged: no chunk was taken for the refused request.
    EXPECT_EQ(pool.GetChunkCount(), 0u);
    EXPECT_NE(pool.Allocate(32), nullptr);
}

TEST(PoolAllocator, HandsOutFreshBlocksInAddressOrderAndReusesLastFreedFirst)
{
    PoolAllocator pool(true, "Test", 16, 4096, kMemPoolAlloc, 16);
    char* a = static_cast<char*>(pool.Allocate());
    char* b = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(b, a + 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);

    pool.Deallocate(a);
    pool.Deallocate(b);
    pool.Deallocate(nullptr); // ignored
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.Allocate(), a);
}

TEST(PoolAllocator, AddsChunksAsNeededWithDistinctBlocks)
{
    PoolAllocator pool(true, "Test", 64, 4096, kMemPoolAlloc, 16);
    std::set<void*> blocks;
    const int count = 3 * 64 + 1; // 64 blocks per chunk: four chunks
    for (int i = 0; i < count; ++i)
    {
        char* block = static_cast<char*>(pool.Allocate());
        ASSERT_NE(block, nullptr);
        block[0] = 1;
        block[63] = 1; // the whole block is usable
        blocks.insert(block);
    }
    EXPECT_EQ(blocks.size(), static_cast<size_t>(count));
    EXPECT_EQ(pool.GetChunkCount(), 4u);
}

struct Particle
{
    float m_Position[3];
    float m_Life;
    void* m_Owner;
};

TEST(PoolAllocator, TypePoolsJoinThePoolListUntilCleanup)
{
    const size_t before = GetRegisteredPoolAllocatorCount();
    PoolAllocator* pool = CreatePoolAllocatorFor<Particle>("Particles");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetBlockSize(), sizeof(Particle));
    EXPECT_EQ(pool->GetChunkSize(), 0x8000u);
    EXPECT_NE(pool->Allocate(), nullptr);
    EXPECT_EQ(GetRegisteredPoolAllocatorCount(), before + 1);

    CleanupPoolAllocators();
    EXPECT_EQ(GetRegisteredPoolAllocatorCount(), 0u);
}
} // namespace
} // namespace Nuvra
