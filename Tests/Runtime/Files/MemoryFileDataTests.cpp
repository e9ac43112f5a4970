/*
 * Checks two kinds of in-memory content, one that keeps all its blocks and one that drops blocks
 * from the front, and the file object that adds an open mode and a position on top. The content
 * tests pass explicit positions to Write and Read and compare the bytes with a generated pattern.
 * The file tests share one content between several files or start with none. In the threaded ring
 * tests a writer runs ahead until it has to wait, and either the reader's discards or turning
 * blocking off let it finish.
 */
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Files/FileSystemTypes.h"
#include "Runtime/Files/MemoryFile.h"
#include "Runtime/Files/MemoryFileData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace Nuvra
{
namespace
{
// Owns one reference to fresh multi-block data.
struct MultiBlocks
{
    MultiBlocksMemoryFileData* data = NUVRA_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, 8192);
    ~MultiBlocks() { data->Release(kMemFile); }
};

// The i >> 8 term keeps the pattern from repeating every 256 bytes, which i * 7 alone would do, so
// data taken from a wrong block does not compare equal. With seed 3, byte 0 is 3, byte 1 is 10 and
// byte 256 is 4.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 8));
    return bytes;
}
} // namespace

TEST(MultiBlocksMemoryFileData, SparseWriteGrowsWithZerosBeforeIt)
{
    MultiBlocks blocks;
    const uint8_t byte = 0xAB;
    // With blocks of 8192 bytes, position 20000 is offset 3616 in the third block: two blocks are
    // skipped whole and the third gets a single byte.
    EXPECT_EQ(blocks.data->Write(20000, 1, &byte), 1u);
    EXPECT_EQ(blocks.data->GetSize(), 20001u);

    // Every byte before the write reads as zero: never-written blocks and
    // the unwritten front of the block that holds the byte alike.
    std::vector<uint8_t> read(20001, 0xFF);
    EXPECT_EQ(blocks.data->Read(0, read.size(), read.data()), 20001u);
    for (size_t i = 0; i < 20000; ++i)
        ASSERT_EQ(read[i], 0) << "at " << i;
    EXPECT_EQ(read[20000], 0xAB);
}

TEST(MultiBlocksMemoryFileData, ReadsAcrossBlocksAndStopsAtTheEnd)
{
    MultiBlocks blocks;
    const std::vector<uint8_t> content = Pattern(20000, 3);
    ASSERT_EQ(blocks.data->Write(0, content.size(), content.data()), content.size());

    std::vector<uint8_t> read(10000);
    EXPECT_EQ(blocks.data->Read(5000, 10000, read.data()), 10000u);
    EXPECT_EQ(0, std::memcmp(read.data(), content.data() + 5000, 10000));
    // Only 5000 bytes follow position 15000, so the count is cut short; at the end and far beyond
    // it the count is 0.
    EXPECT_EQ(blocks.data->Read(15000, 10000, read.data()), 5000u);
    EXPECT_EQ(blocks.data->Read(20000, 10, read.data()), 0u);
    EXPECT_EQ(blocks.data->Read(90000, 10, read.data()), 0u);
}

TEST(MultiBlocksMemoryFileData, ShrinkKeepsTheFrontAndRegrowsAsZeros)
{
    MultiBlocks blocks;
    const std::vector<uint8_t> content = Pattern(20000, 9);
    blocks.data->Write(0, content.size(), content.data());

    // The cut falls inside the second block, at offset 1808, so the rest of a block that stays in
    // use has to read as zero later, not just the third block.
    blocks.data->SetSize(10000);
    EXPECT_EQ(blocks.data->GetSize(), 10000u);
    std::vector<uint8_t> read(20000, 0xFF);
    EXPECT_EQ(blocks.data->Read(0, 20000, read.data()), 10000u);
    EXPECT_EQ(0, std::memcmp(read.data(), content.data(), 10000));

    // The cut bytes do not come back when the content grows again.
    blocks.data->SetSize(20000);
    EXPECT_EQ(blocks.data->Read(0, 20000, read.data()), 20000u);
    EXPECT_EQ(0, std::memcmp(read.data(), content.data(), 10000));
    for (size_t i = 10000; i < 20000; ++i)
        ASSERT_EQ(read[i], 0) << "at " << i;
}

TEST(MultiBlocksMemoryFileData, LockDataGivesTheWholeContentContiguously)
{
    struct Case
    {
        size_t size;
    };
    // No content, part of a block, exactly one block, and three blocks, where the bytes have to be
    // brought together for a single pointer.
    for (const Case& c : {Case{0}, Case{100}, Case{8192}, Case{20000}})
    {
        MultiBlocks blocks;
        const std::vector<uint8_t> content = Pattern(c.size, 5);
        if (c.size > 0)
            blocks.data->Write(0, c.size, content.data());
        // A start value other than null shows that LockData itself writes the null for empty
        // content.
        void* pointer = reinterpret_cast<void*>(1);
        EXPECT_TRUE(blocks.data->LockData(pointer));
        if (c.size == 0)
            EXPECT_EQ(pointer, nullptr);
        else
            EXPECT_EQ(0, std::memcmp(pointer, content.data(), c.size)) << c.size;
        blocks.data->UnlockData(pointer);
    }
}

TEST(MemoryFile, ModesDecideWhatReadsAndWrites)
{
    MultiBlocks blocks;
    blocks.data->Write(0, 4, "abcd");
    struct Case
    {
        uint32_t mode;
        bool reads;
        bool writes;
    };
    // All four files work on the same data. A permitted write adds a fifth byte and SetLength(4)
    // takes it off again, so each mode starts from "abcd".
    for (const Case& c : {Case{kFileOpenRead, true, false}, Case{kFileOpenWrite, false, true},
                          Case{kFileOpenReadWrite, true, true}, Case{kFileOpenAppend, false, true}})
    {
        MemoryFile file(kMemFile, blocks.data, c.mode);
        char buffer[4] = {};
        uint64_t count = 99;
        EXPECT_EQ(file.ReadAt(0, 4, buffer, count), c.reads) << c.mode;
        EXPECT_EQ(count, c.reads ? 4u : 0u) << c.mode;
        EXPECT_EQ(file.WriteAt(4, 1, "e", count), c.writes) << c.mode;
        EXPECT_EQ(file.SetLength(4), c.writes) << c.mode;
    }
    // Each file took and gave back its own reference.
    EXPECT_EQ(blocks.data->GetReferenceCount(), 1);
}

TEST(MemoryFile, ReadAndWriteMoveThePosition)
{
    MemoryFile file(kMemFile, nullptr, kFileOpenReadWrite);
    uint64_t count = 0;
    EXPECT_TRUE(file.Write(6, "abcdef", count));
    EXPECT_EQ(file.GetPosition(), 6u);
    char buffer[8] = {};
    // ReadAt moves the position too, to the end of what it read: 2 + 3 = 5, whatever it was
    // before.
    EXPECT_TRUE(file.ReadAt(2, 3, buffer, count));
    EXPECT_STREQ(buffer, "cde");
    EXPECT_EQ(file.GetPosition(), 5u);
    EXPECT_TRUE(file.Read(8, buffer, count));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(file.GetPosition(), 6u);
    // At the end: success with nothing read.
    EXPECT_TRUE(file.Read(8, buffer, count));
    EXPECT_EQ(count, 0u);

    // Close leaves an object that can still be called: Read and Seek fail and the length is 0.
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsValid());
    EXPECT_FALSE(file.Read(1, buffer, count));
    EXPECT_FALSE(file.Seek(0, kFileSeekBegin));
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemoryFile, SeekStaysWithinTheContent)
{
    struct Case
    {
        int64_t offset;
        uint32_t origin;
        bool accepted;
        uint64_t position; // after the seek (the start position is 4)
    };
    // Targets from 0 to the length of 10 are accepted. kFileSeekEnd counts backwards, so 10 lands
    // on 0 and -1 would pass the end. The INT64 limits must be refused rather than wrap round when
    // negated or added to 4. Origin 0 counts from the beginning: 6 gives 6, where the current
    // position would give 10 and the end 4.
    const Case cases[] = {
        {0, kFileSeekBegin, true, 0},
        {10, kFileSeekBegin, true, 10},
        {11, kFileSeekBegin, false, 4},
        {3, kFileSeekCurrent, true, 7},
        {7, kFileSeekCurrent, false, 4},
        {-4, kFileSeekCurrent, true, 0},
        {-5, kFileSeekCurrent, false, 4},
        {0, kFileSeekEnd, true, 10},
        {10, kFileSeekEnd, true, 0},
        {11, kFileSeekEnd, false, 4},
        {-1, kFileSeekEnd, false, 4},
        {-1, kFileSeekBegin, false, 4},
        {INT64_MIN, kFileSeekEnd, false, 4},
        {INT64_MAX, kFileSeekCurrent, false, 4},
        {6, 0, true, 6},
    };
    for (const Case& c : cases)
    {
        // Each case needs a new file, since an accepted seek moves the position; a refused one has
        // to leave it at 4.
        MemoryFile file(kMemFile, nullptr, kFileOpenReadWrite);
        uint64_t count = 0;
        file.Write(10, "0123456789", count);
        ASSERT_TRUE(file.Seek(4, kFileSeekBegin));
        EXPECT_EQ(file.Seek(c.offset, c.origin), c.accepted) << c.offset << " origin " << c.origin;
        EXPECT_EQ(file.GetPosition(), c.position) << c.offset << " origin " << c.origin;
    }
}

// ---------------------------------------------------------------------------
// Ring buffer

namespace
{
constexpr uint64_t kRingBlock = 64;

struct Ring
{
    RingBufferMemoryFileData* data = NUVRA_NEW(RingBufferMemoryFileData, kMemFile)(kMemFile, kRingBlock);
    ~Ring() { data->Release(kMemFile); }
};
} // namespace

TEST(RingBufferMemoryFileData, ReadsWhatIsHeldAndForgetsWhatIsDiscarded)
{
    Ring ring;
    // 330 bytes fill five blocks and 10 bytes of a sixth. Discarding before 129 later drops the
    // first two blocks, bytes 0 to 127, and keeps the third, which starts at 128.
    const std::vector<uint8_t> content = Pattern(5 * kRingBlock + 10, 1);
    EXPECT_EQ(ring.data->Write(0, content.size(), content.data()), content.size());
    EXPECT_EQ(ring.data->GetSize(), content.size());

    std::vector<uint8_t> read(content.size() + 100);
    EXPECT_EQ(ring.data->Read(100, read.size(), read.data()), content.size() - 100);
    EXPECT_EQ(0, std::memcmp(read.data(), content.data() + 100, content.size() - 100));

    // Blocks wholly before the position go; the one holding it stays.
    ring.data->DiscardBefore(2 * kRingBlock + 1);
    // The size counts what was written, not what is still held, so discarding leaves it at 330.
    EXPECT_EQ(ring.data->GetSize(), content.size());
    EXPECT_EQ(ring.data->Read(kRingBlock - 1, 4, read.data()), 0u);
    // 128 lies before the discard position, yet stays readable because its block is kept whole.
    EXPECT_EQ(ring.data->Read(2 * kRingBlock, 4, read.data()), 4u);
    EXPECT_EQ(0, std::memcmp(read.data(), content.data() + 2 * kRingBlock, 4));

    void* pointer = nullptr;
    EXPECT_FALSE(ring.data->LockData(pointer));
    ring.data->SetSize(0);
    EXPECT_EQ(ring.data->GetSize(), content.size());
}

TEST(RingBufferMemoryFileDataThreaded, BlockedWriterWaitsForTheReader)
{
    Ring ring;
    ring.data->SetBlocking(true);
    // Has to exceed kRingBufferMaxHeldBlocks: otherwise the wait for the size below would not end.
    constexpr uint64_t kBlocks = 40;
    const std::vector<uint8_t> content = Pattern(kBlocks * kRingBlock, 11);
    std::atomic<bool> writerDone{false};
    std::thread writer(
        [&]
        {
            ring.data->Write(0, content.size(), content.data());
            writerDone.store(true);
        });

    // Until the reader discards, the writer cannot get past the held limit.
    while (ring.data->GetSize() <= RingBufferMemoryFileData::kRingBufferMaxHeldBlocks * kRingBlock)
        std::this_thread::yield();
    EXPECT_FALSE(writerDone.load());

    std::vector<uint8_t> read(content.size());
    uint64_t position = 0;
    while (position < content.size())
    {
        const uint64_t count = ring.data->Read(position, content.size() - position, read.data() + position);
        // Flow control bounds what is held ahead of the reader.
        ASSERT_LE(ring.data->GetSize(),
                  position + (RingBufferMemoryFileData::kRingBufferMaxHeldBlocks + 3) * kRingBlock);
        position += count;
        // Discarding is what makes room for the waiting writer; without it the loop would run out
        // of bytes and never end.
        ring.data->DiscardBefore(position);
        if (count == 0)
            std::this_thread::yield();
    }
    writer.join();
    EXPECT_TRUE(writerDone.load());
    EXPECT_EQ(0, std::memcmp(read.data(), content.data(), content.size()));
}

TEST(RingBufferMemoryFileDataThreaded, TurningBlockingOffReleasesTheWriter)
{
    Ring ring;
    ring.data->SetBlocking(true);
    const std::vector<uint8_t> content = Pattern(20 * kRingBlock, 2);
    std::thread writer([&] { ring.data->Write(0, content.size(), content.data()); });
    while (ring.data->GetSize() <= RingBufferMemoryFileData::kRingBufferMaxHeldBlocks * kRingBlock)
        std::this_thread::yield();
    // With no reader to discard, this is what lets the writer go on, so it has to come before
    // join. All 20 blocks, 1280 bytes, are then written past the limit.
    ring.data->SetBlocking(false);
    writer.join();
    EXPECT_EQ(ring.data->GetSize(), content.size());
}
} // namespace Nuvra
