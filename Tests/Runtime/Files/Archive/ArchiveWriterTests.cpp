/*
 * Drives ArchiveStorageWriter through its call order (Begin, BeginBlock or BeginStreamBlock,
 * AddData, AddNode, End) and checks the block records, node list, log messages and resulting file.
 * Where an archive is completed, ReadStream reads it back through ArchiveStorageReader, so writer
 * and reader are tested against each other. The refusal tests stop at the failing call and compare
 * the exact log text. Each test writes into its own TemporaryFolder.
 */
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveStorageWriter.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Tests/Runtime/Files/Archive/ArchiveTestSupport.h"
#include "Tests/Runtime/Files/FaultyLocalHandler.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

namespace Nuvra
{
namespace
{
std::vector<LogCapture::Entry> Errors(const LogCapture& log)
{
    return FileSystemLogEntries(log);
}

// Reads the whole stream of an archive back through the reader.
Bytes ReadStream(const std::string& path)
{
    // Failures return an empty vector, which the callers notice because they compare with data
    // that is not empty.
    ReaderReference reader;
    if (reader->Open(path.c_str(), 0) != 0)
        return {};
    // The last start serves as the length of the whole stream, so the list must end with an entry
    // past the last block.
    const uint64_t length = reader->GetUncompressedStarts().back();
    Bytes bytes(length);
    uint64_t read = 0;
    if (!reader->Read(0, length, bytes.data(), read))
        return {};
    // Cut to what was really read, so a short read shows up as a difference in size.
    bytes.resize(read);
    reader->ReleaseFile();
    return bytes;
}

// The compression type is decided per chunk: a chunk that does not shrink is stored as it is and
// marked kCompressionNone, while its neighbours stay LZ4.
TEST(ArchiveStorageWriter, ChunkedLz4BlockKeepsIncompressibleChunksRaw)
{
    TemporaryFolder folder;
    const std::string path = folder / "chunked.nuvra3d";
    // 300,000 bytes: a compressible chunk, an incompressible one, and the rest.
    Bytes data = MakeCompressiblePayload(131072, 3);
    // The first part fills exactly one chunk, so the noise makes up the whole second chunk and
    // shares it with no compressible bytes.
    const Bytes noise = MakeIncompressiblePayload(131072, 4);
    data.insert(data.end(), noise.begin(), noise.end());
    // 300000 - 262144 leaves 37856 bytes, the short last chunk expected below.
    const Bytes tail = MakeCompressiblePayload(300000 - data.size(), 5);
    data.insert(data.end(), tail.begin(), tail.end());

    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Begin(path.c_str(), false, false));
    // The loop below makes five calls, the last with 19996 bytes. The second covers 70001 to
    // 140002 and so crosses the chunk border at 131072.
    ASSERT_TRUE(writer.BeginBlock(kCompressionLz4, 5, 131072));
    // Pieces of odd sizes go through the chunk buffer; the result is the same.
    for (size_t at = 0; at < data.size(); at += 70001)
        ASSERT_TRUE(writer.AddData(data.data() + at, std::min<size_t>(70001, data.size() - at)));
    // One node may span several blocks: its offset and size count uncompressed bytes of the whole
    // stream.
    ASSERT_TRUE(writer.AddNode("all", 0, 0, data.size()));
    uint32_t crc = 0;
    ASSERT_TRUE(writer.End(&crc));

    const auto& blocks = writer.GetBlocks();
    // An assertion, because the loop indexes three records.
    ASSERT_EQ(blocks.size(), 3u);
    const uint32_t sizes[] = {131072, 131072, 37856};
    const uint32_t types[] = {kCompressionLz4, kCompressionNone, kCompressionLz4};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(blocks[i].m_UncompressedSize, sizes[i]);
        EXPECT_EQ(blocks[i].CompressionType(), types[i]);
        EXPECT_FALSE(blocks[i].IsStreamed());
    }
    EXPECT_LT(blocks[0].m_CompressedSize, blocks[0].m_UncompressedSize);
    EXPECT_EQ(blocks[1].m_CompressedSize, blocks[1].m_UncompressedSize);

    // The checksum from End covers the uncompressed data across all chunks, not the packed bytes
    // in the file.
    EXPECT_EQ(crc, static_cast<uint32_t>(::crc32(0, data.data(), static_cast<uInt>(data.size()))));
    EXPECT_EQ(ReadStream(path), data);
}

// A stream block gives one record however many AddData calls fill it, where BeginBlock cuts the
// data into chunks.
TEST(ArchiveStorageWriter, StreamBlocks)
{
    TemporaryFolder folder;
    const std::string path = folder / "stream.nuvra3d";
    const Bytes data = MakeCompressiblePayload(200000, 6);

    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Begin(path.c_str(), false, false));
    {
        LogCapture log;
        // LZ4 has no stream form.
        EXPECT_FALSE(writer.BeginStreamBlock(kCompressionLz4, 5));
    }
    // The refused LZ4 call must leave the writer usable, so the test goes on with the same one.
    ASSERT_TRUE(writer.BeginStreamBlock(kCompressionNone, 5));
    ASSERT_TRUE(writer.AddData(data.data(), 150000));
    ASSERT_TRUE(writer.AddData(data.data() + 150000, 50000));
    // An empty stream block adds no record.
    ASSERT_TRUE(writer.BeginStreamBlock(kCompressionNone, 5));
    uint32_t crc = 0;
    ASSERT_TRUE(writer.End(&crc));

    // Two stream blocks were begun, but only the one that received 150000 + 50000 bytes is
    // recorded.
    ASSERT_EQ(writer.GetBlocks().size(), 1u);
    const ArchiveStorageBlock& block = writer.GetBlocks()[0];
    EXPECT_TRUE(block.IsStreamed());
    EXPECT_EQ(block.CompressionType(), kCompressionNone);
    EXPECT_EQ(block.m_UncompressedSize, 200000u);
    EXPECT_EQ(block.m_CompressedSize, 200000u);
    EXPECT_EQ(crc, static_cast<uint32_t>(::crc32(0, data.data(), static_cast<uInt>(data.size()))));
    EXPECT_EQ(ReadStream(path), data);
}

// Nodes are checked as they are added, against each other only; no block or data is needed. Ranges
// are half-open: a is [0, 10) and b is [10, 20), so they touch without overlapping, while c at
// [15, 25) cuts into b.
TEST(ArchiveStorageWriter, NodesMustBeUniqueAndMustNotOverlap)
{
    TemporaryFolder folder;
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Begin((folder / "nodes.nuvra3d").c_str(), false, false));
    LogCapture log;
    EXPECT_TRUE(writer.AddNode("a", 0, 0, 10));
    EXPECT_TRUE(writer.AddNode("b", 0, 10, 10));
    EXPECT_FALSE(writer.AddNode("c", 0, 15, 10));
    EXPECT_TRUE(writer.AddNode("d", 0, 20, 0)); // empty, touching b's end
    // The range at 100 is free, so only the name can be the reason for the refusal.
    EXPECT_FALSE(writer.AddNode("a", 0, 100, 1));
    EXPECT_FALSE(writer.AddNode("c", 0, 200, 1)); // the refused node's name stays taken

    const auto entries = Errors(log);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].m_Message, "Node 'c' overlaps with existing node 'b' in the archive");
    EXPECT_EQ(entries[1].m_Message, "Node 'a' already exists in the archive");
    EXPECT_EQ(entries[2].m_Message, "Node 'c' already exists in the archive");
    // The accepted nodes a, b and d; refused ones are not listed.
    EXPECT_EQ(writer.GetNodes().size(), 3u);
}

TEST(ArchiveStorageWriter, DataBeforeAnyBlockIsRefused)
{
    TemporaryFolder folder;
    const std::string path = folder / "early.nuvra3d";
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Begin(path.c_str(), false, false));
    LogCapture log;
    // Begin alone opens no block, so the writer has nowhere to put the byte.
    EXPECT_FALSE(writer.AddData("x", 1));
    const auto entries = Errors(log);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "BeginBlock must be called before adding any data to the archive '" + path + "'!");
}

TEST(ArchiveStorageWriter, BeginFailsWhenTheFileCannotBeOpened)
{
    TemporaryFolder folder;
    // The folder "missing" is never created, so opening a file in it fails.
    const std::string path = folder / "missing/a.nuvra3d";
    ArchiveStorageWriter writer;
    LogCapture log;
    EXPECT_FALSE(writer.Begin(path.c_str(), true, false));
    const auto entries = Errors(log);
    ASSERT_EQ(entries.size(), 1u);
    // With the table first (the second argument of Begin) the data goes to a temporary file, which
    // is why the message names the path with ".tmp".
    EXPECT_EQ(entries[0].m_Message, "Unable to open archive file for writing: '" + path + ".tmp'");
}

TEST(ArchiveStorageWriter, TableFirstPutsTheTableBeforeTheDataAndRemovesTheTemporaryFile)
{
    TemporaryFolder folder;
    const std::string path = folder / "front.nuvra3d";
    const Bytes data = MakeCompressiblePayload(100000, 7);
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Begin(path.c_str(), true, false));
    // 100000 bytes in chunks of 40000 make two full chunks and one of 20000.
    ASSERT_TRUE(writer.BeginBlock(kCompressionLz4, 5, 40000));
    ASSERT_TRUE(writer.AddData(data.data(), data.size()));
    ASSERT_TRUE(writer.AddNode("x", 4, 0, data.size()));
    // The checksum is optional; null skips it.
    ASSERT_TRUE(writer.End(nullptr));

    // access() returns 0 only if the file is there, so any other value means End has removed it.
    EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0);
    ReaderReference reader;
    ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
    const ArchiveStorageHeader& header = reader->GetHeader();
    // Compared for equality, so no other flag may be set, such as one for a table placed
    // elsewhere.
    EXPECT_EQ(header.m_Flags, static_cast<uint32_t>(kArchiveDirectoryInTable));
    // The table starts right where the header ends, with the data after it.
    EXPECT_EQ(GetArchiveTablePosition(header), GetArchiveHeaderSize(header));
    EXPECT_EQ(header.m_TotalSize, ReadWholeFile(path).size());
    reader->ReleaseFile();
    EXPECT_EQ(ReadStream(path), data);
}

// Reports every write as whole but stores one byte less: the final length
// check is what catches it.
class LosingWritesHandler : public FaultyLocalHandler
{
public:
    using FaultyLocalHandler::FaultyLocalHandler;
    // The length test keeps a write of 0 from wrapping around and lets a single byte through
    // whole. The result is still that of the real write; only the count is false.
    bool Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten) override
    {
        const bool written = LocalFileSystemPosix::Write(entry, length > 1 ? length - 1 : length, data, bytesWritten);
        bytesWritten = length;
        return written;
    }
};

TEST(ArchiveStorageWriter, EndChecksTheFinalLength)
{
    TemporaryFolder folder;
    // The writer does not create folders, so this one has to exist before Begin.
    ASSERT_EQ(mkdir((folder / "lossy").c_str(), 0700), 0);
    const std::string path = folder / "lossy/a.nuvra3d";
    LosingWritesHandler lossy("/lossy/");
    // Declared after the handler and before the writer: destruction runs backwards, so the writer
    // goes first and the handler outlives its registration.
    ScopedRegistration registration(&lossy);

    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Begin(path.c_str(), false, false));
    ASSERT_TRUE(writer.BeginBlock(kCompressionNone, 5, 1024));
    ASSERT_TRUE(writer.AddData("hello", 5));
    ASSERT_TRUE(writer.AddNode("x", 4, 0, 5));
    // Capturing starts here because the earlier calls succeed: the lost bytes stay unnoticed until
    // End compares lengths.
    LogCapture log;
    EXPECT_FALSE(writer.End(nullptr));

    // Header 46 bytes, data 5, table 56: the data and the table each lost a byte.
    const auto entries = Errors(log);
    // The table's 56 bytes are 16 + 4 for the block count, 10 for one block, 4 for the node count
    // and 22 for the node (8 + 8 + 4 and "x" with its zero byte).
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_Message, "Mismatching archive size: '" + path + "'. Expected 107, got 105");
}
} // namespace
} // namespace Nuvra
