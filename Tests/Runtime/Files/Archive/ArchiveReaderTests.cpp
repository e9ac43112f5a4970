/*
 * Exercises ArchiveStorageReader through real files: a test builds an archive in a temporary
 * folder, with ArchiveStorageWriter or by hand from a block list, opens it and compares what it
 * reads with the payload it put in. ReadRange does the reading and Slice cuts out the expected
 * bytes. A successful Open counts as one holder of the file, so the tests end with ReleaseFile,
 * and reads work only while a holder remains. Tests that count raw file reads register their
 * handler before Open and start counting after it. The threaded tests share one reader between
 * several threads.
 */
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveStorageWriter.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Tests/Runtime/Files/Archive/ArchiveTestSupport.h"
#include "Tests/Runtime/Files/FaultyLocalHandler.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <thread>

namespace Nuvra
{
namespace
{
// Returns just the bytes the reader reports as read, so comparing the result with a Slice checks
// length and content at once. A short read is therefore visible even when the call succeeds; pass
// ok to tell a short success from a failure.
Bytes ReadRange(ArchiveStorageReader& reader, uint64_t position, uint64_t size, bool* ok = nullptr)
{
    Bytes bytes(size);
    uint64_t read = 0;
    const bool succeeded = reader.Read(position, size, bytes.data(), read);
    if (ok != nullptr)
        *ok = succeeded;
    // Dropping the unread tail matters: without it, a read of 500 that delivers 100 would return
    // 400 zeros after the data.
    bytes.resize(read);
    return bytes;
}

// Does no bounds check: at + size must not exceed the size of bytes, or the iterators run past the
// end.
Bytes Slice(const Bytes& bytes, size_t at, size_t size)
{
    return Bytes(bytes.begin() + at, bytes.begin() + at + size);
}

// An archive with one streamed LZMA block holding the payload.
Bytes StreamedLzmaArchive(const Bytes& payload, bool endMark)
{
    const Bytes stream = EncodeLzmaStream(payload, endMark);
    // The type and the streamed flag share one 16-bit field, hence the cast after they are
    // combined. The single node starts at 0 and spans the whole uncompressed payload.
    return BuildArchive({{static_cast<uint32_t>(payload.size()), static_cast<uint32_t>(stream.size()),
                          static_cast<uint16_t>(kCompressionLzma | uint32_t{kArchiveBlockStreamed})}},
                        {{0, payload.size(), 0, "stream"}}, stream)
        .m_Bytes;
}

TEST(ArchiveStorageReader, ReadsSpanBlocksAndComeUpShortAtTheEnd)
{
    TemporaryFolder folder;
    const std::string path = folder / "spans.nuvra3d";
    const Bytes data = MakeCompressiblePayload(10000, 11);
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Begin(path.c_str(), false, false));
    ASSERT_TRUE(writer.BeginBlock(kCompressionLz4, 5, 1000));
    ASSERT_TRUE(writer.AddData(data.data(), data.size()));
    ASSERT_TRUE(writer.End(nullptr));

    ReaderReference reader;
    ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
    // 10000 bytes in chunks of 1000 give ten blocks. The list of starts ends with the total size,
    // 10000, which marks the end of the last block.
    ASSERT_EQ(reader->GetBlocks().size(), 10u);
    EXPECT_EQ(reader->GetUncompressedStarts().back(), data.size());

    // From the middle of block 0 through block 1 into block 2.
    EXPECT_EQ(ReadRange(*reader, 500, 2000), Slice(data, 500, 2000));
    // Starting in the last block and asking past its end: the rest, still a success.
    bool ok = false;
    EXPECT_EQ(ReadRange(*reader, 9900, 500, &ok), Slice(data, 9900, 100));
    EXPECT_TRUE(ok);
    // At or beyond the end of the stream: failure.
    ReadRange(*reader, 10000, 1, &ok);
    EXPECT_FALSE(ok);
    reader->ReleaseFile();
}

TEST(ArchiveStorageReader, StreamedLzmaBlockReadsForwardAndBackward)
{
    TemporaryFolder folder;
    // The archive lies in a folder called counted because the handler below is set up with
    // "/counted/".
    ASSERT_EQ(mkdir((folder / "counted").c_str(), 0700), 0);
    const std::string path = folder / "counted/stream.nuvra3d";
    // Four and a half windows.
    const Bytes payload = MakeCompressiblePayload(4 * 131072 + 65536, 12);
    const Bytes archive = StreamedLzmaArchive(payload, false);
    WriteWholeFile(path, archive);

    CountingLocalHandler counted("/counted/");
    // Declared after the handler and before the reader, so destruction runs the other way: reader
    // first, then the registration, and the handler it points to last.
    ScopedRegistration registration(&counted);
    ReaderReference reader;
    ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
    EXPECT_TRUE(reader->HasStreamedCompressedBlocks());
    const uint64_t dataAt = GetArchiveDataPosition(reader->GetHeader());
    // Counting begins after Open, so the reads of the header and table do not mix with those of
    // the block data.
    counted.StartCounting(dataAt);

    // With windows of 131072 bytes this range starts in the third (262144 to 393216) and ends in
    // the fourth, so decoding has to pass over two windows and then cross a boundary.
    EXPECT_EQ(ReadRange(*reader, 300000, 100000), Slice(payload, 300000, 100000));
    const size_t readsForward = counted.Offsets().size();
    // Backwards: decoding starts over at the block's first compressed byte.
    EXPECT_EQ(ReadRange(*reader, 1000, 5000), Slice(payload, 1000, 5000));
    const std::vector<uint64_t> offsets = counted.Offsets();
    // Stops the test before the index below could run off the list; it also proves that the
    // backward read went to the file again.
    ASSERT_GT(offsets.size(), readsForward);
    EXPECT_EQ(offsets[readsForward], dataAt);
    // Forward again from there, to the very end (the final window).
    EXPECT_EQ(ReadRange(*reader, 6000, payload.size() - 6000), Slice(payload, 6000, payload.size() - 6000));
    // Position 0 is behind the decoder once more, so this covers a second restart followed by a
    // pass over the full stream.
    EXPECT_EQ(ReadRange(*reader, 0, payload.size()), payload);
    reader->ReleaseFile();
}

TEST(ArchiveStorageReader, EmptyBlockInTheMiddleIsPassedOver)
{
    TemporaryFolder folder;
    const Bytes first = MakeCompressiblePayload(10, 13);
    const Bytes last = MakeCompressiblePayload(10, 14);
    Bytes data = first;
    data.insert(data.end(), last.begin(), last.end());
    // raw 10 | LZ4 block of nothing | raw 10
    const TestArchive archive =
        BuildArchive({{10, 10, 0}, {0, 0, kCompressionLz4}, {10, 10, 0}}, {{0, 20, 0, "both"}}, data);
    const std::string path = folder / "gap.nuvra3d";
    WriteWholeFile(path, archive.m_Bytes);

    ReaderReference reader;
    ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
    EXPECT_EQ(ReadRange(*reader, 0, 20), data);
    // Starts exactly on the shared position, while the read before it arrives there from the first
    // block.
    EXPECT_EQ(ReadRange(*reader, 10, 10), last);
    reader->ReleaseFile();
}

// Guards the allocation of block sizes no file could back (found by fuzzing):
// the hostile block reads nothing, failing as its decoding would or coming
// up short as a truncated file does, and the block before it still reads.
TEST(ArchiveStorageReader, BlockSizesNoFileCouldBackFailTheirReadAlone)
{
    struct Case
    {
        const char* m_Name;
        TestBlock m_Block;
        Bytes m_Stored;
        bool m_ReadSucceeds;
    };
    const Bytes lzma = EncodeLzmaStream(MakeCompressiblePayload(100, 16), false);
    // The first case declares 0xE0000200 bytes, over 3.7 billion, for a stream encoding only 100.
    // The second declares 0x7FFFFFEF stored bytes, of which the file holds 16. Type and sizes are
    // plausible as field values, so the trouble shows only when the block is read.
    const Case cases[] = {
        {"LZMA block claiming more than its bytes can decode to",
         {0xE0000200u, static_cast<uint32_t>(lzma.size()), static_cast<uint16_t>(kCompressionLzma)}, lzma, false},
        {"LZ4 block stored past the file's end",
         {0x7FFFFFF0u, 0x7FFFFFEFu, static_cast<uint16_t>(kCompressionLz4)}, Bytes(16, 0x11), true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        TemporaryFolder folder;
        const Bytes first = MakeCompressiblePayload(10, 15);
        Bytes data = first;
        data.insert(data.end(), test.m_Stored.begin(), test.m_Stored.end());
        TestArchive archive =
            BuildArchive({{10, 10, 0}, test.m_Block}, {{0, 10, 0, "first"}, {10, 100, 0, "hostile"}}, data);
        // A total size of 0 leaves the stored sizes unchecked at open.
        std::fill_n(archive.m_Bytes.begin() + static_cast<std::ptrdiff_t>(archive.m_TableSizesAt - 8), 8, 0);
        const std::string path = folder / "hostile.nuvra3d";
        WriteWholeFile(path, archive.m_Bytes);

        ReaderReference reader;
        ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
        // Starts as the opposite of the expected result, so the check below passes only if the
        // read really set it.
        bool ok = !test.m_ReadSucceeds;
        // Position 10 is the first byte of the hostile block. The request is a mere 100 bytes, so
        // a huge allocation could come only from the sizes in the block record.
        EXPECT_TRUE(ReadRange(*reader, 10, 100, &ok).empty());
        EXPECT_EQ(ok, test.m_ReadSucceeds);
        // Read after the failure on purpose: the bad block must not leave the reader unable to
        // serve the others.
        EXPECT_EQ(ReadRange(*reader, 0, 10), first);
        reader->ReleaseFile();
    }
}

TEST(ArchiveStorageReader, CompressedTablesAndBlocksOfUnknownType)
{
    TemporaryFolder folder;
    const std::string path = folder / "table.nuvra3d";
    const Bytes abc = {'a', 'b', 'c'};
    // Two blocks of three raw bytes each, alike except for the type: 0 is stored data, 4 is a type
    // the reader does not know.
    const Bytes table = BuildTable({{3, 3, 0}, {3, 3, 4}}, {{0, 3, 0, "a"}, {3, 3, 0, "b"}});
    const Bytes packed = EncodeLz4(table);

    // Builds the file by hand so that the table's declared size can differ from its real one while
    // the other bytes stay the same.
    auto archiveWithTable = [&](uint32_t storedUncompressedSize) {
        ByteBuilder bytes;
        bytes.Text("NuvraFS").U32(6).Text("5.x.x").Text("5.6.7f1");
        // 46 is the header's length: strings with their terminators and the version take 8 + 4 + 6
        // + 8 = 26 bytes, and the size fields and flags 8 + 4 + 4 + 4 = 20. The last 6 are the two
        // raw blocks. The total has to change with any of these.
        bytes.U64(46 + packed.size() + 6).U32(static_cast<uint32_t>(packed.size())).U32(storedUncompressedSize);
        bytes.U32(kArchiveDirectoryInTable | uint32_t{kCompressionLz4}).Raw(packed).Raw(abc).Raw(abc);
        return bytes.m_Bytes;
    };

    WriteWholeFile(path, archiveWithTable(static_cast<uint32_t>(table.size())));
    {
        ReaderReference reader;
        ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
        ASSERT_EQ(reader->GetNodes().size(), 2u);
        EXPECT_EQ(ReadRange(*reader, 0, 3), abc);
        // A block of type 4 is listed, but cannot be read.
        bool ok = true;
        EXPECT_TRUE(ReadRange(*reader, 3, 3, &ok).empty());
        EXPECT_FALSE(ok);
        reader->ReleaseFile();
    }

    // A table that decodes to another size than declared: failed, not logged.
    WriteWholeFile(path, archiveWithTable(static_cast<uint32_t>(table.size()) + 1));
    LogCapture log;
    ReaderReference reader;
    // The result is 1 here, unlike the -1 for a file that cannot be opened, so callers can tell
    // the two apart.
    EXPECT_EQ(reader->Open(path.c_str(), 0), 1);
    EXPECT_TRUE(FileSystemLogEntries(log).empty());
}

TEST(ArchiveStorageReader, LegacyWebStreamHidesItsSizeFieldAndFindsItsDirectory)
{
    TemporaryFolder folder;
    const std::string path = folder / "web.bin";
    // The directory takes 4 + (7 + 8) + (7 + 8) = 34 bytes; the files follow.
    const Bytes body = MakeCompressiblePayload(3000, 15);
    // The entries adjoin: 34 + 1000 = 1034 and 1034 + 2000 = 3034, which is the directory plus the
    // 3000 bytes of body.
    Bytes plain = BuildLegacyDirectory({{34, 1000, 0, "level0"}, {1034, 2000, 0, "x.ress"}});
    ASSERT_EQ(plain.size(), 34u);
    plain.insert(plain.end(), body.begin(), body.end());
    const Bytes stream = EncodeLzmaStream(plain, true, true);
    WriteWholeFile(path, BuildLegacyStreamArchive("NuvraWeb", stream, static_cast<uint32_t>(plain.size())));

    ReaderReference reader;
    ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
    // Open decodes none of the block data, and the directory is inside it, so no nodes are known
    // yet.
    EXPECT_FALSE(reader->IsDirectoryAvailable());
    // The stored stream is properties + 8-byte size + data; the block is 8 shorter.
    EXPECT_EQ(reader->GetBlocks()[0].m_CompressedSize, stream.size() - 8);
    EXPECT_EQ(reader->GetBlocks()[0].CompressionType(), kCompressionLzma);

    // A first read at 0 makes the directory known.
    EXPECT_EQ(ReadRange(*reader, 0, 100), Slice(plain, 0, 100));
    ASSERT_TRUE(reader->IsDirectoryAvailable());
    ASSERT_EQ(reader->GetNodes().size(), 2u);
    // Both entries were given 0 as their third value, yet the first comes out marked as a
    // serialized file and the second does not.
    EXPECT_EQ(reader->GetNodes()[0].m_Flags, static_cast<uint32_t>(kArchiveNodeSerializedFile));
    EXPECT_EQ(reader->GetNodes()[1].m_Flags, 0u);
    EXPECT_EQ(ReadRange(*reader, 1034, 2000), Slice(plain, 1034, 2000));
    reader->ReleaseFile();
}

TEST(ArchiveStorageReader, DirectoryIsGatheredOnlyFromContiguousBytes)
{
    TemporaryFolder folder;
    const std::string path = folder / "gather.bin";
    // One entry whose name lies in bytes 4..19: had a gap there been taken
    // as zeros, the directory would parse as one entry with an empty name.
    Bytes plain = BuildLegacyDirectory({{40, 10, 0, "a-long-level-name"}});
    const Bytes body = MakeCompressiblePayload(60, 16);
    plain.insert(plain.end(), body.begin(), body.end());
    WriteWholeFile(path, BuildLegacyStreamArchive("NuvraWeb", EncodeLzmaStream(plain, true, true),
                                                  static_cast<uint32_t>(plain.size())));

    ReaderReference reader;
    ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
    // Gathers the first 4 bytes, which end just before the entry's name.
    EXPECT_EQ(ReadRange(*reader, 0, 4), Slice(plain, 0, 4));
    EXPECT_FALSE(reader->IsDirectoryAvailable());
    EXPECT_EQ(ReadRange(*reader, 20, 10), Slice(plain, 20, 10)); // past the gathered end: left out
    EXPECT_FALSE(reader->IsDirectoryAvailable());
    EXPECT_EQ(ReadRange(*reader, 2, 10), Slice(plain, 2, 10)); // overlaps: only bytes 4..11 are new
    EXPECT_FALSE(reader->IsDirectoryAvailable());
    // Continues exactly where the gathered bytes end, at 12, and runs to 42, past the directory's
    // 30. The bytes from 20 on are taken now, although the earlier read of them was left out.
    EXPECT_EQ(ReadRange(*reader, 12, 30), Slice(plain, 12, 30));
    ASSERT_TRUE(reader->IsDirectoryAvailable());
    ASSERT_EQ(reader->GetNodes().size(), 1u);
    EXPECT_EQ(reader->GetNodes()[0].m_Path, "a-long-level-name");
    EXPECT_EQ(reader->GetNodes()[0].m_Offset, 40u);
    reader->ReleaseFile();
}

TEST(ArchiveStorageReader, FailedOpenLeavesTheCountRaised)
{
    TemporaryFolder folder;
    const std::string path = folder / "missing.nuvra3d";
    LogCapture log;
    ReaderReference reader;
    EXPECT_EQ(reader->Open(path.c_str(), 0), -1);
    const auto entries = FileSystemLogEntries(log);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "Unable to open archive file: " + path);

    // The count stayed raised: acquiring answers true without opening again.
    EXPECT_TRUE(reader->AcquireFile());
    // Still the one entry from Open: a second attempt on the missing file would have logged
    // another.
    EXPECT_EQ(FileSystemLogEntries(log).size(), 1u);
    // Two releases balance two counts, one left by the failed Open and one added by AcquireFile.
    reader->ReleaseFile();
    reader->ReleaseFile();
}

TEST(ArchiveStorageReader, ReleasingTheLastHolderClosesTheFile)
{
    TemporaryFolder folder;
    ASSERT_EQ(mkdir((folder / "counted").c_str(), 0700), 0);
    const std::string path = folder / "counted/a.nuvra3d";
    const Bytes data = MakeCompressiblePayload(5000, 17);
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Begin(path.c_str(), false, false));
    // 5000 bytes in chunks of 4096 make two blocks; the reads below stay in the first, so one raw
    // read can serve them.
    ASSERT_TRUE(writer.BeginBlock(kCompressionLz4, 5, 4096));
    ASSERT_TRUE(writer.AddData(data.data(), data.size()));
    ASSERT_TRUE(writer.End(nullptr));

    CountingLocalHandler counted("/counted/");
    ScopedRegistration registration(&counted);
    ReaderReference reader;
    ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
    counted.StartCounting(GetArchiveDataPosition(reader->GetHeader()));
    EXPECT_EQ(ReadRange(*reader, 0, 100), Slice(data, 0, 100));
    EXPECT_EQ(ReadRange(*reader, 100, 100), Slice(data, 100, 100)); // from the cache
    EXPECT_EQ(counted.m_Reads.load(), 1);
    reader->ReleaseFile();

    // Closed: reads fail until a holder acquires the file again, and the
    // cache was emptied with the close.
    bool ok = true;
    ReadRange(*reader, 0, 10, &ok);
    EXPECT_FALSE(ok);
    // The header remains available after the close. Counting starts afresh here, so the 1 expected
    // below is the reload alone.
    counted.StartCounting(GetArchiveDataPosition(reader->GetHeader()));
    ASSERT_TRUE(reader->AcquireFile());
    EXPECT_EQ(ReadRange(*reader, 0, 100), Slice(data, 0, 100));
    EXPECT_EQ(counted.m_Reads.load(), 1);
    reader->ReleaseFile();
}

TEST(ArchiveStorageReaderThreaded, TwoReadersOfOneCompressedBlockDecodeItOnce)
{
    TemporaryFolder folder;
    ASSERT_EQ(mkdir((folder / "counted").c_str(), 0700), 0);
    const std::string path = folder / "counted/shared.nuvra3d";
    const Bytes data = MakeCompressiblePayload(100000, 18);
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Begin(path.c_str(), false, false));
    // A chunk size equal to the data's size puts everything into one block, which both threads
    // then need.
    ASSERT_TRUE(writer.BeginBlock(kCompressionLz4, 5, data.size()));
    ASSERT_TRUE(writer.AddData(data.data(), data.size()));
    ASSERT_TRUE(writer.End(nullptr));

    CountingLocalHandler counted("/counted/");
    ScopedRegistration registration(&counted);
    ReaderReference reader;
    ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
    ASSERT_EQ(reader->GetBlocks().size(), 1u);
    // The writer may also store a chunk raw, and the count below is meant for a block that has to
    // be decoded.
    ASSERT_EQ(reader->GetBlocks()[0].CompressionType(), kCompressionLz4);
    counted.StartCounting(GetArchiveDataPosition(reader->GetHeader()));
    // The loader's raw read is slow, so the second reader finds the block
    // mid-load (or, arriving late, loaded): either way it shares the entry.
    counted.m_DelaySeconds = 0.05;

    Bytes first;
    Bytes second;
    // The ranges 0 to 60000 and 40000 to 100000 overlap in 20000 bytes. Each thread writes its own
    // result, which is looked at only after the joins, so no lock is needed.
    std::thread a([&] { first = ReadRange(*reader, 0, 60000); });
    std::thread b([&] { second = ReadRange(*reader, 40000, 60000); });
    a.join();
    b.join();
    EXPECT_EQ(first, Slice(data, 0, 60000));
    EXPECT_EQ(second, Slice(data, 40000, 60000));
    EXPECT_EQ(counted.m_Reads.load(), 1);
    reader->ReleaseFile();
}

TEST(ArchiveStorageReaderThreaded, ConcurrentRandomReadsOfChunksAndStreams)
{
    TemporaryFolder folder;
    const std::string chunkedPath = folder / "chunked.nuvra3d";
    const std::string streamedPath = folder / "streamed.nuvra3d";
    const Bytes payload = MakeCompressiblePayload(600000, 19);
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Begin(chunkedPath.c_str(), false, false));
    ASSERT_TRUE(writer.BeginBlock(kCompressionLz4, 5, 65536));
    ASSERT_TRUE(writer.AddData(payload.data(), payload.size()));
    ASSERT_TRUE(writer.End(nullptr));
    WriteWholeFile(streamedPath, StreamedLzmaArchive(payload, true));

    // The same reads run against both layouts: ten LZ4 chunks that can be decoded independently,
    // and one stream in which a jump backwards means decoding again from its start.
    for (const std::string& path : {chunkedPath, streamedPath})
    {
        SCOPED_TRACE(path);
        ReaderReference reader;
        ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
        constexpr int kThreads = 4;
        std::atomic<int> mismatches{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
        {
            // t is captured by value because the loop changes it while the threads are already
            // running; the rest is by reference and outlives the joins.
            threads.emplace_back([&, t] {
                // Fixed seeds, 100 to 103, give each thread its own sequence and the same
                // positions on every run.
                uint32_t state = 100u + t;
                for (int i = 0; i < 40; ++i)
                {
                    state = state * 1664525u + 1013904223u;
                    // Taking the remainder by size - 4096 keeps the whole read inside the payload:
                    // the highest position is 595903, and its read ends at 599999.
                    const uint64_t position = (state >> 8) % (payload.size() - 4096);
                    if (ReadRange(*reader, position, 4096) != Slice(payload, position, 4096))
                        mismatches.fetch_add(1);
                }
            });
        }
        // Joining comes before the verdict and the release, since a thread still reading would
        // need the file open, and destroying a joinable std::thread ends the program.
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(mismatches.load(), 0);
        reader->ReleaseFile();
    }
}
} // namespace
} // namespace Nuvra
