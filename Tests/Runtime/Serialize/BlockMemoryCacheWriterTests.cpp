// The block writer: streams of any length land in 256-byte blocks and read
// back through the block reader; finishing keeps exactly size / 256 + 1
// blocks, also when the writer is reused for a shorter stream.

#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/CachedWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// The term i / 256 makes neighbouring blocks differ. Without it the pattern would repeat every 256
// bytes, as 256 * 13 is a multiple of 256, and exchanged blocks would go unnoticed. With seed 1,
// byte 0 is 1 and byte 256 is 2. Different seeds keep successive streams apart.
std::vector<uint8_t> PatternBytes(size_t count, uint8_t seed)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + i / 256 + seed);
    return bytes;
}

// Writes the bytes as one stream; the finish's answer.
bool WriteStream(BlockMemoryCacheWriter& blocks, const std::vector<uint8_t>& bytes)
{
    // The writer is only a cursor over the blocks; the bytes stay in them after it is gone.
    CachedWriter writer;
    writer.Open(&blocks);
    writer.WriteSpan(bytes.data(), bytes.size());
    return writer.Finish();
}

// Length, block list and block size are all taken from the writer, so the stream is read back by
// its own account of itself.
std::vector<uint8_t> ReadStream(const BlockMemoryCacheWriter& blocks)
{
    const uint64_t size = blocks.TotalLength();
    MemoryCacherReadBlocks provider(blocks.GetBlocks(), size, blocks.BlockSize());
    CachedReader reader;
    reader.Open(&provider, 0, size);
    std::vector<uint8_t> bytes(size);
    reader.ReadDirect(bytes.data(), bytes.size());
    // Close answers with the position reached, so a read that stopped early shows here as well as
    // in the bytes.
    EXPECT_EQ(reader.Close(), size);
    EXPECT_FALSE(reader.HasError());
    return bytes;
}

TEST(BlockMemoryCacheWriter, AStreamOfAnyLengthReadsBackAndKeepsSizeOver256PlusOneBlocks)
{
    // The lengths sit on and around block ends. An empty stream still keeps 1 block, 255 bytes
    // keep 1, exactly 256 keep 2 with the second one unused, and 5000 keep 5000 / 256 + 1 = 20.
    for (size_t size : {0, 1, 255, 256, 257, 511, 512, 600, 5000})
    {
        SCOPED_TRACE(size);
        BlockMemoryCacheWriter blocks(kMemTempAlloc);
        const std::vector<uint8_t> bytes = PatternBytes(size, 1);

        ASSERT_TRUE(WriteStream(blocks, bytes));

        EXPECT_EQ(blocks.TotalLength(), size);
        EXPECT_EQ(blocks.GetBlockCount(), size / 256 + 1);
        EXPECT_EQ(blocks.GetLockCount(), 0);
        // Each block must start at an address divisible by 16, not just the first one.
        for (size_t i = 0; i < blocks.GetBlockCount(); ++i)
            EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks.GetBlocks()[i]) % 16, 0u) << i;
        EXPECT_EQ(ReadStream(blocks), bytes);
    }
}

TEST(BlockMemoryCacheWriter, AReusedWriterHoldsOnlyTheLatestStream)
{
    BlockMemoryCacheWriter blocks(kMemTempAlloc);
    ASSERT_TRUE(WriteStream(blocks, PatternBytes(1000, 1)));
    // 1000 / 256 + 1 = 4 blocks. The 100-byte stream afterwards needs one, so three of these have
    // to go.
    ASSERT_EQ(blocks.GetBlockCount(), 4u);
    uint8_t* const firstBlock = blocks.GetBlocks()[0];

    const std::vector<uint8_t> shorter = PatternBytes(100, 2);
    ASSERT_TRUE(WriteStream(blocks, shorter));

    EXPECT_EQ(blocks.TotalLength(), 100u);
    EXPECT_EQ(blocks.GetBlockCount(), 1u);
    EXPECT_EQ(blocks.GetBlocks()[0], firstBlock); // block 0 was reused, not made again
    EXPECT_EQ(ReadStream(blocks), shorter);

    // Growing again after the trim: 700 / 256 + 1 = 3 blocks, two of which have to be made anew.
    const std::vector<uint8_t> longer = PatternBytes(700, 3);
    ASSERT_TRUE(WriteStream(blocks, longer));
    EXPECT_EQ(blocks.GetBlockCount(), 3u);
    EXPECT_EQ(ReadStream(blocks), longer);
}

TEST(BlockMemoryCacheWriter, BlocksAreMadeOnDemandAndLocksCounted)
{
    BlockMemoryCacheWriter blocks(kMemTempAlloc);
    EXPECT_EQ(blocks.BlockSize(), 256u);
    EXPECT_EQ(std::string(blocks.SourceName()), "MemoryStream");
    EXPECT_EQ(blocks.TotalLength(), 0u);
    EXPECT_EQ(blocks.GetBlockCount(), 0u);

    // Asking for block 3 of an empty writer also makes blocks 0 to 2. Asking for block 1
    // afterwards adds nothing and returns the block already there.
    const WritableBlock third = blocks.AcquireBlock(3);
    EXPECT_EQ(blocks.GetBlockCount(), 4u);
    EXPECT_EQ(third.m_End - third.m_Begin, 256);
    EXPECT_EQ(third.m_Begin, blocks.GetBlocks()[3]);
    const WritableBlock first = blocks.AcquireBlock(1);
    EXPECT_EQ(blocks.GetBlockCount(), 4u);
    EXPECT_EQ(first.m_Begin, blocks.GetBlocks()[1]);
    // The count sums the locks over all blocks, so each acquire needs its own release.
    EXPECT_EQ(blocks.GetLockCount(), 2);
    blocks.ReleaseBlock(3);
    blocks.ReleaseBlock(1);
    EXPECT_EQ(blocks.GetLockCount(), 0);

    // Four blocks hold 1024 bytes: a longer stream cannot be finished.
    EXPECT_FALSE(blocks.FinishStream(4 * 256 + 1));
    // The refused finish changes nothing: the length stays 0 and all four blocks remain, so a
    // valid finish can follow. That one, for 300 bytes, trims to 300 / 256 + 1 = 2 blocks.
    EXPECT_EQ(blocks.TotalLength(), 0u);
    EXPECT_EQ(blocks.GetBlockCount(), 4u);
    EXPECT_TRUE(blocks.FinishStream(300));
    EXPECT_EQ(blocks.TotalLength(), 300u);
    EXPECT_EQ(blocks.GetBlockCount(), 2u);
}
} // namespace
} // namespace Nuvra
