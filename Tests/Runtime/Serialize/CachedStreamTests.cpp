/*
 * Checks the cursors CachedReader and CachedWriter, which walk a stream block by block, against
 * the providers that supply those blocks from memory, a list of blocks or a file. A cursor is
 * opened on a provider, holds a lock on the block it stands in, and gives it up when it is closed
 * or finished; long reads may go around the cache. One provider here records what the reader asks
 * for, and a fixture runs the same reads over the three real ones. Tests of bad positions and
 * shrunken files capture the log and look for messages and for zeros in place of stray bytes.
 */
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/CachedWriter.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TypelessData.h"
#include "Tests/Runtime/Serialize/SerializeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
// Bytes that differ from their neighbours, so a read from the wrong place shows.
std::vector<uint8_t> PatternBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    // The term i / 251 breaks the repetition that i * 7 alone would have every 256 bytes: byte 0
    // is 0, while byte 256 is 1. A read from the same offset in a neighbouring block therefore
    // gives a different value.
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>((i * 7 + i / 251) % 256);
    return bytes;
}

// A file under /tmp holding the bytes, removed with the object.
class TemporaryFile
{
public:
    explicit TemporaryFile(const std::vector<uint8_t>& bytes)
    {
        // mkstemp replaces the X characters in place with the name it chose, so this has to be a
        // writable array, and the path can be copied only after the call.
        char pattern[] = "/tmp/nuvra_serialize_XXXXXX";
        const int descriptor = mkstemp(pattern);
        EXPECT_GE(descriptor, 0);
        m_Path = pattern;
        EXPECT_EQ(write(descriptor, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        // The descriptor is closed as soon as the bytes are written; users of the file open it
        // again through Path().
        close(descriptor);
    }
    ~TemporaryFile() { unlink(m_Path.c_str()); }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// A provider over a vector that records what the cursor asks of it.
class RecordingProvider final : public CacheReaderBase
{
public:
    RecordingProvider(std::vector<uint8_t> bytes, uint64_t blockSize) : m_Bytes(std::move(bytes)), m_BlockSize(blockSize)
    {
    }

    // Notes the request as position and size before serving it. The range has to lie within
    // m_Bytes, as it is copied without being clipped.
    bool ReadBypassingCache(void* destination, uint64_t position, uint64_t size) override
    {
        m_Bypasses.emplace_back(position, size);
        std::memcpy(destination, m_Bytes.data() + position, size);
        return true;
    }
    // Only the end is clipped, so the block has to start within the data. With 250 bytes and
    // blocks of 100, block 2 covers 200 to 250. The pointers lead straight into m_Bytes, which
    // must not change while a block is in use.
    ReadableBlock AcquireBlock(int32_t block) override
    {
        m_Acquired.push_back(block);
        const uint64_t start = static_cast<uint64_t>(block) * m_BlockSize;
        const uint64_t end = std::min<uint64_t>(start + m_BlockSize, m_Bytes.size());
        return {m_Bytes.data() + start, m_Bytes.data() + end};
    }
    // Nothing to undo: the bytes stay in m_Bytes, and this provider keeps no lock count.
    void ReleaseBlock(int32_t block) override {}
    uint64_t BlockSize() const override { return m_BlockSize; }
    const char* SourceName() const override { return "recording"; }
    uint64_t TotalLength() const override { return m_Bytes.size(); }

    std::vector<uint8_t> m_Bytes;
    uint64_t m_BlockSize;
    // Block numbers in the order they were asked for; a block asked for twice appears twice.
    std::vector<int32_t> m_Acquired;
    std::vector<std::pair<uint64_t, uint64_t>> m_Bypasses;
};

// The three providers over the same bytes, for behaviour every one of them
// must show.
enum class ProviderKind
{
    kMemory,
    kMemoryBlocks,
    kFile,
};

// Owns a provider of the chosen kind together with whatever that provider reads from, so a test
// only has to keep the fixture alive.
class ProviderFixture
{
public:
    // Differs from the 256 bytes of the memory provider and the 7168 of the file provider, so
    // reading code that assumes one fixed block size fails on one of them.
    static constexpr uint64_t kBlocksSize = 100;

    ProviderFixture(ProviderKind kind, const std::vector<uint8_t>& bytes) : m_Array(ToArray(bytes))
    {
        switch (kind)
        {
        case ProviderKind::kMemory:
            m_Provider = std::make_unique<MemoryCacheReader>(m_Array);
            break;
        case ProviderKind::kMemoryBlocks:
            for (uint64_t start = 0; start < bytes.size(); start += kBlocksSize)
                m_BlockAddresses.push_back(m_Array.data() + start);
            // The address list is complete before its data() is taken, since adding to the vector
            // could move it. For 250 bytes it holds the starts 0, 100 and 200.
            m_Provider = std::make_unique<MemoryCacherReadBlocks>(m_BlockAddresses.data(), bytes.size(), kBlocksSize);
            break;
        case ProviderKind::kFile:
            // The file has to exist with its full contents before the provider is given its path.
            m_File = std::make_unique<TemporaryFile>(bytes);
            m_Provider =
                std::make_unique<FileCacherRead>(m_File->Path().c_str(), FileCacherRead::kSerializedFileCacheSize);
            break;
        }
    }
    CacheReaderBase& Provider() { return *m_Provider; }

private:
    dynamic_array<uint8_t> m_Array;
    std::vector<uint8_t*> m_BlockAddresses;
    std::unique_ptr<TemporaryFile> m_File;
    // Declared last and so destroyed first, while the array, the address list and the file it
    // reads from still exist.
    std::unique_ptr<CacheReaderBase> m_Provider;
};

class CachedReaderOverProvider : public ::testing::TestWithParam<ProviderKind>
{
};

TEST_P(CachedReaderOverProvider, ReadsAcrossBlockBoundariesMatchTheSource)
{
    // 3 * 7168 + 44 = 21548 bytes, which is no multiple of 100, 256 or 7168, so each of the three
    // providers ends in a partly filled block.
    const std::vector<uint8_t> source = PatternBytes(3 * FileCacherRead::kSerializedFileCacheSize + 44);
    ProviderFixture fixture(GetParam(), source);
    const uint64_t blockSize = fixture.Provider().BlockSize();
    CachedReader reader;
    reader.Open(&fixture.Provider(), 0, source.size());

    // A 4-byte value straddling each block boundary reads as two 2-byte halves do.
    for (uint64_t boundary = blockSize; boundary < source.size(); boundary += blockSize)
    {
        uint32_t whole = 0;
        // Two bytes before the boundary: with 256-byte blocks the first value covers bytes 254 to
        // 257, half in block 0 and half in block 1.
        reader.SetPosition(boundary - 2);
        reader.ReadValue(whole);
        uint16_t low = 0;
        uint16_t high = 0;
        reader.SetPosition(boundary - 2);
        reader.ReadValue(low);
        reader.ReadValue(high);
        uint32_t expected = 0;
        std::memcpy(&expected, source.data() + boundary - 2, 4);
        ASSERT_EQ(whole, expected) << "boundary " << boundary;
        // The half read second goes into the upper bits, which matches the copied bytes on a
        // little-endian machine.
        ASSERT_EQ(whole, static_cast<uint32_t>(high) << 16 | low) << "boundary " << boundary;
    }

    // The whole stream in odd-sized pieces, then in one bulk read from an
    // odd position.
    std::vector<uint8_t> pieces(source.size());
    reader.SetPosition(0);
    // None of the block sizes is a multiple of 3, so some pieces cross a block end. 21548 leaves 2
    // after division by 3, so the last piece is cut to 2 bytes.
    for (size_t done = 0; done < source.size(); done += 3)
        reader.Read(pieces.data() + done, std::min<size_t>(3, source.size() - done));
    EXPECT_EQ(pieces, source);
    std::vector<uint8_t> bulk(source.size() - 10);
    reader.SetPosition(10);
    reader.ReadDirect(bulk.data(), bulk.size());
    EXPECT_EQ(bulk, std::vector<uint8_t>(source.begin() + 10, source.end()));

    // The bulk read ended at the end of the source, and Close answers with that position.
    EXPECT_EQ(reader.Close(), source.size());
    EXPECT_FALSE(reader.HasError());
}

INSTANTIATE_TEST_SUITE_P(Providers, CachedReaderOverProvider,
                         ::testing::Values(ProviderKind::kMemory, ProviderKind::kMemoryBlocks, ProviderKind::kFile));

TEST(CachedReader, ReadDirectTakesWholeBlocksAroundTheCache)
{
    constexpr uint64_t kBlock = FileCacherRead::kSerializedFileCacheSize;
    const std::vector<uint8_t> source = PatternBytes(6 * kBlock);
    RecordingProvider provider(source, kBlock);
    CachedReader reader;
    // The range starts at 7158, ten bytes before the end of block 0, so the bulk read begins in a
    // block that is already cached.
    reader.Open(&provider, kBlock - 10, source.size() - (kBlock - 10));

    std::vector<uint8_t> destination(3 * kBlock + 100);
    reader.ReadDirect(destination.data(), destination.size());

    // 10 bytes from block 0 (locked by Open), three whole blocks around the
    // cache, the last 90 bytes from block 4.
    EXPECT_EQ(provider.m_Acquired, (std::vector<int32_t>{0, 4}));
    ASSERT_EQ(provider.m_Bypasses.size(), 1u);
    // The three whole blocks arrive as a single request of 21504 bytes at position 7168, not as
    // one request per block.
    EXPECT_EQ(provider.m_Bypasses[0], std::make_pair(kBlock, 3 * kBlock));
    EXPECT_EQ(destination, std::vector<uint8_t>(source.begin() + (kBlock - 10), source.begin() + (4 * kBlock + 90)));
    // Positions count from the start of the stream, not from where the range was opened: 4 * 7168
    // + 90 = 28762.
    EXPECT_EQ(reader.GetPosition(), 4 * kBlock + 90);
    reader.Close();
}

TEST(CachedReader, AlignMovesToTheNextMultipleOfFour)
{
    const dynamic_array<uint8_t> bytes = ToArray(PatternBytes(600));
    MemoryCacheReader provider(bytes);
    // Multiples of four stay where they are and others move up. From 255 the aligned position 256
    // lies in the next block, so aligning also has to change blocks there.
    const std::pair<uint64_t, uint64_t> cases[] = {{0, 0}, {4, 4}, {5, 8}, {7, 8}, {255, 256}, {257, 260}};
    for (const auto& [position, aligned] : cases)
    {
        CachedReader reader;
        reader.Open(&provider, 0, bytes.size());
        reader.SetPosition(position);
        reader.Align();
        EXPECT_EQ(reader.GetPosition(), aligned) << position;
        // The next read comes from the aligned position.
        uint8_t value = 0;
        reader.ReadValue(value);
        EXPECT_EQ(value, bytes[aligned]) << position;
        reader.Close();
    }
}

TEST(CachedReader, ReadPastTheRangeLogsOnceThenYieldsZeros)
{
    const dynamic_array<uint8_t> bytes = ToArray(Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
    MemoryCacheReader provider(bytes);
    CachedReader reader;
    // The range covers 4 of the 8 bytes. Position 4 is outside the range but still inside the
    // stream, so only one limit is broken and one message is expected.
    reader.Open(&provider, 0, 4);
    LogCapture log;

    reader.SetPosition(4);
    // Filled with a value other than zero, so that a destination left unwritten cannot pass for
    // one that was zeroed.
    uint8_t first = 0xEE;
    reader.ReadValue(first);
    EXPECT_EQ(first, 0);
    ASSERT_EQ(TestLogEntries(log).size(), 1u);
    EXPECT_EQ(TestLogEntries(log)[0].m_Message,
              "The file 'MemoryStream' is corrupted! Remove it and launch nuvra again!\n[Position out of bounds!]");
    EXPECT_EQ(TestLogEntries(log)[0].m_Mode, 0x8011u);
    EXPECT_TRUE(reader.HasError());

    // Every later read yields zeros, even inside the range, without a second message.
    uint8_t second = 0xEE;
    reader.ReadValue(second);
    uint32_t word = 0xEEEEEEEE;
    reader.ReadValueAt(word, 0);
    uint8_t bulk[3] = {0xEE, 0xEE, 0xEE};
    reader.ReadDirect(bulk, sizeof(bulk));
    EXPECT_EQ(second, 0);
    EXPECT_EQ(word, 0u);
    // The OR is zero only if all three bytes are zero.
    EXPECT_EQ(bulk[0] | bulk[1] | bulk[2], 0);
    EXPECT_EQ(TestLogEntries(log).size(), 1u);
    reader.Close();
    // Even after a failed read, Close leaves no block locked.
    EXPECT_EQ(provider.GetLockedBlockCount(), 0);
}

TEST(CachedReader, PositionPastStreamAndRangeLogsBothConditions)
{
    const dynamic_array<uint8_t> bytes = ToArray(PatternBytes(8));
    MemoryCacheReader provider(bytes);
    CachedReader reader;
    reader.Open(&provider, 0, 8);
    LogCapture log;
    // Range and stream both end at 8, so position 100 breaks both limits and each one logs its own
    // message.
    reader.SetPosition(100);
    EXPECT_EQ(TestLogEntries(log).size(), 2u);
    EXPECT_EQ(reader.GetPosition(), 0u); // the cursor did not move
    reader.Close();
}

TEST(MemoryCacheReader, BlocksAre256BytesAndTheLastHoldsTheRest)
{
    const dynamic_array<uint8_t> bytes = ToArray(PatternBytes(300));
    MemoryCacheReader provider(bytes);
    // Block 1 starts at 256, which leaves 300 - 256 = 44 bytes for it.
    const ReadableBlock second = provider.AcquireBlock(1);
    EXPECT_EQ(second.m_Begin, bytes.data() + 256);
    EXPECT_EQ(second.m_End - second.m_Begin, 44);
    // Block 2 would start at 512, past the end. It comes back with a null begin but is still
    // counted as locked, so it needs its release like block 1.
    EXPECT_EQ(provider.AcquireBlock(2).m_Begin, nullptr);
    EXPECT_EQ(provider.GetLockedBlockCount(), 2);
    provider.ReleaseBlock(1);
    provider.ReleaseBlock(2);
    EXPECT_EQ(provider.GetAddressOfMemory(), bytes.data());

    // A cursor holds exactly one block while open.
    CachedReader reader;
    reader.Open(&provider, 250, 50);
    uint64_t crossing = 0;
    // Eight bytes from position 250 run from block 0 into block 1. The count stays at 1 because
    // the lock on the old block is given up when the cursor moves on.
    reader.ReadValue(crossing);
    EXPECT_EQ(provider.GetLockedBlockCount(), 1);
    reader.Close();
    EXPECT_EQ(provider.GetLockedBlockCount(), 0);
}

TEST(MemoryCacheWriter, FinishStreamTrimsTheSpareBlock)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    CachedWriter writer;
    writer.Open(&provider);
    const std::vector<uint8_t> data = PatternBytes(256);
    writer.Write(data.data(), data.size());
    // Filling the first block exactly already made room for the second.
    EXPECT_EQ(bytes.size(), 512u);
    EXPECT_TRUE(writer.Finish());
    // The provider works directly on the caller's array, so finishing has to cut it from 512 to
    // the 256 bytes written. The capacity shrinks too, leaving no spare block allocated.
    EXPECT_EQ(bytes.size(), 256u);
    EXPECT_EQ(bytes.capacity(), 256u);
    EXPECT_EQ(ToVector(bytes), data);
    EXPECT_EQ(provider.GetLockedBlockCount(), 0);
}

TEST(CachedWriter, WritesOfEverySizeReadBackUnchanged)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    CachedWriter writer;
    writer.Open(&provider);
    std::vector<uint8_t> expected;
    // One byte more than the longest write, because WriteSpan below starts at offset 1. That shift
    // makes its bytes differ from those Write has just stored.
    const std::vector<uint8_t> data = PatternBytes(1001);

    // Writes longer than a block (1000 bytes through Write) must not be
    // dropped; values ending exactly at a block end take the slow path.
    const size_t sizes[] = {1, 255, 1000, 3, 256, 600, 2, 7};
    for (size_t size : sizes)
    {
        writer.Write(data.data(), size);
        expected.insert(expected.end(), data.begin(), data.begin() + size);
        writer.WriteSpan(data.data() + 1, size);
        expected.insert(expected.end(), data.begin() + 1, data.begin() + 1 + size);
        writer.WriteValue(uint32_t(0x0A0B0C0D));
        // The value's bytes in little-endian order, lowest first.
        const uint8_t word[] = {0x0D, 0x0C, 0x0B, 0x0A};
        expected.insert(expected.end(), word, word + 4);
        writer.Align();
        // Rounds up to a multiple of four and fills with zeros, as Align must. After the first
        // round 1 + 1 + 4 = 6 bytes become (6 + 3) / 4 * 4 = 8.
        expected.resize((expected.size() + 3) / 4 * 4, 0);
        // Stops the test at the first wrong position, since all later writes would be shifted as
        // well.
        ASSERT_EQ(writer.GetPosition(), expected.size());
    }
    EXPECT_TRUE(writer.Finish());
    EXPECT_EQ(ToVector(bytes), expected);
}

TEST(FileCacherRead, ReadsThroughTheAsynchronousReader)
{
    const std::vector<uint8_t> source = PatternBytes(2 * FileCacherRead::kSerializedFileCacheSize + 300);
    TemporaryFile file(source);
    FileCacherRead provider(file.Path().c_str(), FileCacherRead::kSerializedFileCacheSize);
    EXPECT_EQ(provider.TotalLength(), source.size());
    EXPECT_EQ(provider.BlockSize(), 7168u);
    EXPECT_EQ(std::string(provider.SourceName()), file.Path());

    LogCapture log;
    // Bytes in a file have no address to give, so the answer is null together with a message,
    // whereas MemoryCacheReader returns the start of its array.
    EXPECT_EQ(provider.GetAddressOfMemory(), nullptr);
    ASSERT_EQ(TestLogEntries(log).size(), 1u);
    EXPECT_EQ(TestLogEntries(log)[0].m_Message, "GetAddressOfMemory called on CacheReaderBase which does not support it");

    // Past the end of the file: the message, the bytes in the file, zeros after.
    log.Clear();
    std::vector<uint8_t> tail(20, 0xEE);
    // Starts 10 bytes before the end and asks for 20. The call reports failure, yet the 10 bytes
    // that exist are delivered and the other 10 become zeros, so none of the 0xEE filling may
    // remain.
    EXPECT_FALSE(provider.ReadBypassingCache(tail.data(), source.size() - 10, tail.size()));
    ASSERT_EQ(TestLogEntries(log).size(), 1u);
    EXPECT_EQ(TestLogEntries(log)[0].m_Message, "m_FileSize - position < size");
    EXPECT_EQ(TestLogEntries(log)[0].m_Mode, 0x8011u);
    std::vector<uint8_t> expectedTail(source.end() - 10, source.end());
    expectedTail.resize(20, 0);
    EXPECT_EQ(tail, expectedTail);

    // Reading past the end names the file.
    log.Clear();
    CachedReader reader;
    reader.Open(&provider, 0, source.size());
    // The end of the file is also the end of the range, so both limits are broken. The first
    // message names the file by its path.
    reader.SetPosition(source.size());
    uint8_t beyond = 0xEE;
    reader.ReadValue(beyond);
    EXPECT_EQ(beyond, 0);
    ASSERT_EQ(TestLogEntries(log).size(), 2u); // past the file and past the range
    EXPECT_EQ(TestLogEntries(log)[0].m_Message, CorruptedMessage(file.Path()));
    reader.Close();
}

TEST(FileCacherRead, BlockThatCannotBeReadIsReportedAndReadsAsZeros)
{
    const std::vector<uint8_t> source = PatternBytes(3 * FileCacherRead::kSerializedFileCacheSize);
    TemporaryFile file(source);
    FileCacherRead provider(file.Path().c_str(), FileCacherRead::kSerializedFileCacheSize);
    CachedReader reader;
    reader.Open(&provider, 0, source.size());
    uint8_t first = 0;
    // Reads from block 0 while the file is still whole, which shows that the provider worked
    // before the file shrinks.
    reader.ReadValue(first);
    EXPECT_EQ(first, source[0]);
    // The file shrinks after its size was taken: the last block is gone.
    ASSERT_EQ(truncate(file.Path().c_str(), FileCacherRead::kSerializedFileCacheSize), 0);

    LogCapture log;
    uint32_t lost = 0xEEEEEEEE;
    // Position 2 * 7168 + 8 = 14344 lies within the length taken at opening, so the position
    // itself is accepted and the failure has to come from loading the block.
    reader.ReadValueAt(lost, 2 * FileCacherRead::kSerializedFileCacheSize + 8);
    EXPECT_EQ(lost, 0u);
    EXPECT_TRUE(reader.HasError());
    ASSERT_FALSE(TestLogEntries(log).empty());
    // Only the last message is compared; others may come before it.
    EXPECT_EQ(TestLogEntries(log).back().m_Message, CorruptedMessage(file.Path()));
    reader.Close();
}
// Typeless bytes are read into storage that is not zeroed first: when the
// source fails part-way (the file shrank after it was opened), the bytes
// must be zeros, never what the array's storage held before.
TEST(FileCacherRead, TypelessBytesFromAFileThatShrankAreZeros)
{
    // 3 * 7168 = 21504 bytes of data. In the stream a 4-byte count comes first, copied in below,
    // followed by the data, all 0x5A.
    constexpr uint32_t kDataBytes = 3 * FileCacherRead::kSerializedFileCacheSize;
    std::vector<uint8_t> stream(4 + kDataBytes, 0x5A);
    std::memcpy(stream.data(), &kDataBytes, 4);
    TemporaryFile file(stream);
    FileCacherRead provider(file.Path().c_str(), FileCacherRead::kSerializedFileCacheSize);
    // Storage that still holds old bytes.
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.resize(kDataBytes);
    // Fills the storage with 0xEE and then clears the array, which resets its size but leaves the
    // old bytes behind. If the transfer grew the array without overwriting them, they would show
    // up in the result.
    std::memset(bytes.data(), 0xEE, kDataBytes);
    bytes.clear();
    // The provider already knows the full length, so the stream can still be opened with it. One
    // block remains in the file: the count and 7168 - 4 = 7164 data bytes.
    ASSERT_EQ(truncate(file.Path().c_str(), FileCacherRead::kSerializedFileCacheSize), 0);

    BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, stream.size());
    LogCapture log;
    TransferTypelessBytes(reader, bytes, "bytes");
    EXPECT_TRUE(reader.GetCachedReader().HasError());
    // The count was still readable, so the array gets its full size although the data behind it is
    // missing.
    ASSERT_EQ(bytes.size(), kDataBytes);
    size_t nonZero = 0;
    for (uint8_t byte : bytes)
        nonZero += byte != 0 ? 1 : 0;
    // Neither the old 0xEE nor the 0x5A bytes that are still in the file may appear: a partly
    // failed read yields zeros throughout.
    EXPECT_EQ(nonZero, 0u);
    EXPECT_FALSE(TestLogEntries(log).empty());
    reader.GetCachedReader().Close();
}
} // namespace
} // namespace Nuvra
