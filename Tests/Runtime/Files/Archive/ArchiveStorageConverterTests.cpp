#include "Runtime/Files/Archive/ArchiveStorageConverter.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveStorageWriter.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Tests/Runtime/Files/Archive/ArchiveFileFixture.h"
#include "Tests/Runtime/Files/Archive/ArchiveTestSupport.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>

namespace Nuvra
{
namespace
{
constexpr uint32_t kOutputChunkSize = 4096;
constexpr double kHeaderPollSeconds = 0.001;
// The converter decodes whatever the encoder chose; the fast mode makes the
// large fixtures in a fraction of the normal mode's time (nearly all of the
// threaded case's time under the thread sanitizer went into encoding them).
constexpr int kFixtureLzmaLevel = 1;

// Chooses the output when the header is read and notes what it saw then.
struct Listener : IArchiveStorageConverterListener
{
    std::string m_Output;
    uint32_t m_Type = kCompressionLz4;
    uint32_t m_ChunkSize = kOutputChunkSize;
    bool m_Accept = true;

    int m_HeaderReads = 0;
    int m_DirectoryReads = 0;
    bool m_NodesKnownAtHeader = false;
    bool m_BeginResult = false;

    bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        ++m_HeaderReads;
        m_NodesKnownAtHeader = converter.GetNodes() != nullptr;
        if (!m_Accept)
            return false;
        m_BeginResult = converter.Begin(m_Output.c_str(), m_Type, m_ChunkSize);
        return m_BeginResult;
    }
    bool OnDirectoryRead(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        ++m_DirectoryReads;
        return converter.GetNodes() != nullptr;
    }
};

// Feeds the bytes in pieces; the last result.
int Feed(ArchiveStorageConverter& converter, const Bytes& bytes, size_t piece, size_t from = 0,
         size_t to = SIZE_MAX)
{
    int result = ArchiveStorageConverter::kNeedsData;
    const size_t end = std::min(to, bytes.size());
    for (size_t at = from; at < end; at += piece)
        result = converter.ProcessData(bytes.data() + at, std::min(piece, end - at));
    return result;
}

// Bytes without any repeat LZMA could find (its dictionary spans far more
// than the period of the simple generator behind the support payloads).
Bytes RandomBytes(size_t size, uint64_t seed)
{
    std::mt19937_64 generator(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(generator() >> 56);
    return bytes;
}

uint32_t Crc32(const Bytes& bytes)
{
    return static_cast<uint32_t>(::crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
}

// The current format with the table in front, in LZMA units of blockSize
// bytes (each decoded alone), one node over everything.
Bytes LzmaBlockArchive(const Bytes& payload, size_t blockSize)
{
    std::vector<TestBlock> blocks;
    Bytes data;
    for (size_t at = 0; at < payload.size(); at += blockSize)
    {
        const Bytes unit(payload.begin() + at, payload.begin() + std::min(payload.size(), at + blockSize));
        const Bytes packed = EncodeLzmaStream(unit, false, false, kFixtureLzmaLevel);
        blocks.push_back({static_cast<uint32_t>(unit.size()), static_cast<uint32_t>(packed.size()), kCompressionLzma});
        data.insert(data.end(), packed.begin(), packed.end());
    }
    return BuildArchive(blocks, {{0, payload.size(), kArchiveNodeSerializedFile, "CAB-payload"}}, data).m_Bytes;
}

// One streamed LZMA block over the payload.
Bytes StreamedLzmaArchive(const Bytes& payload)
{
    const Bytes stream = EncodeLzmaStream(payload, true, false, kFixtureLzmaLevel);
    return BuildArchive({{static_cast<uint32_t>(payload.size()), static_cast<uint32_t>(stream.size()),
                          static_cast<uint16_t>(kCompressionLzma | uint32_t{kArchiveBlockStreamed})}},
                        {{0, payload.size(), 0, "CAB-payload"}}, stream)
        .m_Bytes;
}

// The output archive's node contents and block records, checked against
// the re-encoding's promises: LZ4 (or raw) chunks of the chosen size.
void ExpectLz4Archive(const std::string& path, const std::string& node, const Bytes& payload, uint32_t chunkSize)
{
    OpenedReader output(path);
    ASSERT_TRUE(output.IsOpen());
    for (const ArchiveStorageBlock& block : output.Get()->GetBlocks())
    {
        EXPECT_TRUE(block.CompressionType() == kCompressionLz4 || block.CompressionType() == kCompressionNone);
        EXPECT_FALSE(block.IsStreamed());
        EXPECT_LE(block.m_UncompressedSize, chunkSize);
    }
    ASSERT_EQ(output.Get()->GetNodes().size(), 1u);
    EXPECT_EQ(output.Get()->GetNodes()[0].m_Path, node.c_str());
    ASSERT_TRUE(output.Get()->AcquireFile());
    Bytes read(payload.size());
    uint64_t count = 0;
    EXPECT_TRUE(output.Get()->Read(0, read.size(), read.data(), count));
    EXPECT_EQ(count, payload.size());
    EXPECT_TRUE(read == payload);
    output.Get()->ReleaseFile();
}

TEST(ArchiveStorageConverter, SmallPiecesParseTheHeaderOnceTheTableIsThereAndCopyLz4)
{
    TemporaryFolder folder;
    const Bytes payload = MakeCompressiblePayload(3000, 21);
    const std::string source = folder / "source.nuvra3d";
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Begin(source.c_str(), true, false)); // table in front, as downloads carry it
    ASSERT_TRUE(writer.BeginBlock(kCompressionLz4, 5, 512));
    ASSERT_TRUE(writer.AddData(payload.data(), payload.size()));
    ASSERT_TRUE(writer.AddNode("CAB-payload", 0, 0, payload.size()));
    ASSERT_TRUE(writer.End(nullptr));
    const Bytes archive = ReadWholeFile(source);
    const uint64_t tableEnd = GetArchiveTablePosition(writer.GetHeader()) + writer.GetHeader().m_TableCompressedSize;

    Listener listener;
    listener.m_Output = folder / "copy.nuvra3d";
    ArchiveStorageConverter converter(&listener, false);
    constexpr size_t kPiece = 7;
    size_t received = 0;
    for (; received < archive.size() && listener.m_HeaderReads == 0; received += kPiece)
    {
        EXPECT_EQ(converter.GetArchiveSize(), 0u);
        const int result = converter.ProcessData(archive.data() + received, kPiece);
        EXPECT_EQ(result, ArchiveStorageConverter::kNeedsData) << received;
    }
    // Read in the very piece that completed the table, not before.
    ASSERT_EQ(listener.m_HeaderReads, 1);
    EXPECT_GE(received, tableEnd);
    EXPECT_LT(received - kPiece, tableEnd);
    EXPECT_EQ(listener.m_DirectoryReads, 1); // the directory is in the table
    EXPECT_EQ(converter.GetArchiveSize(), archive.size());
    EXPECT_FALSE(converter.IsReencoding());

    EXPECT_EQ(Feed(converter, archive, kPiece, received), ArchiveStorageConverter::kFinished);
    EXPECT_FLOAT_EQ(converter.GetProgress(), 1.0f);
    uint32_t crc = 0xDEAD;
    ASSERT_TRUE(converter.Finish(&crc));
    EXPECT_EQ(crc, 0u);
    EXPECT_TRUE(ReadWholeFile(listener.m_Output) == archive);
}

TEST(ArchiveStorageConverter, NothingHappensUntilMoreThanTwelveBytes)
{
    TemporaryFolder folder;
    Listener listener;
    listener.m_Output = folder / "never.nuvra3d";
    ArchiveStorageConverter converter(&listener, false);
    // Twelve bytes that could never start an archive are not even looked at.
    const Bytes noise = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(converter.ProcessData(noise.data(), noise.size()), ArchiveStorageConverter::kNeedsData);
    EXPECT_EQ(converter.ProcessData(noise.data(), 1), ArchiveStorageConverter::kFailed);
    EXPECT_EQ(listener.m_HeaderReads, 0);
}

TEST(ArchiveStorageConverter, ReencodesLzmaIntoLz4ChunksWithTheCrcOfTheData)
{
    TemporaryFolder folder;
    // Several incoming blocks' worth, so that consumed blocks are dropped.
    const Bytes text = MakeCompressiblePayload(400000, 22);
    const Bytes noise = MakeIncompressiblePayload(120000, 22);
    const struct
    {
        const char* m_Name;
        Bytes m_Payload;
        Bytes m_Archive;
        size_t m_Piece;
    } cases[] = {
        // Pieces that end inside blocks: a block is decoded only once whole.
        {"lzma units", text, LzmaBlockArchive(text, 30000), 1000},
        {"streamed lzma", text, StreamedLzmaArchive(text), 1000},
        // The second unit (about 40 to 81 KiB) is half there when the first
        // is done; the bytes already in must survive until it is whole,
        // though the data has gone past the first incoming block.
        {"unit across incoming blocks", noise, LzmaBlockArchive(noise, 40000), 35000},
    };
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.m_Name);
        Listener listener;
        listener.m_Output = folder / (std::string(item.m_Name) + ".nuvra3d");
        ArchiveStorageConverter converter(&listener, false);
        EXPECT_EQ(Feed(converter, item.m_Archive, item.m_Piece), ArchiveStorageConverter::kFinished);
        EXPECT_TRUE(converter.IsReencoding());
        uint32_t crc = 0;
        ASSERT_TRUE(converter.Finish(&crc));
        EXPECT_EQ(crc, Crc32(item.m_Payload));
        ExpectLz4Archive(listener.m_Output, "CAB-payload", item.m_Payload, kOutputChunkSize);
    }
}

TEST(ArchiveStorageConverter, LegacyLayoutsAreAlwaysReencoded)
{
    TemporaryFolder folder;
    // The directory takes 4 + (11 + 8) = 23 bytes; the file follows.
    const Bytes body = MakeCompressiblePayload(6000, 23);
    Bytes plain = BuildLegacyDirectory({{23, body.size(), 0, "CAB-legacy"}});
    ASSERT_EQ(plain.size(), 23u);
    plain.insert(plain.end(), body.begin(), body.end());
    const uint32_t plainSize = static_cast<uint32_t>(plain.size());
    const struct
    {
        const char* m_Name;
        Bytes m_Archive;
        bool m_DirectoryAtHeader;
    } cases[] = {
        {"web", BuildLegacyStreamArchive("NuvraWeb", EncodeLzmaStream(plain, true, true), plainSize), false},
        // Raw data already suits every compression, yet the layout is not kept.
        {"raw", BuildLegacyStreamArchive("NuvraRaw", plain, plainSize), true},
    };
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.m_Name);
        Listener listener;
        listener.m_Output = folder / (std::string(item.m_Name) + ".nuvra3d");
        ArchiveStorageConverter converter(&listener, false);
        EXPECT_EQ(Feed(converter, item.m_Archive, 512), ArchiveStorageConverter::kFinished);
        EXPECT_TRUE(converter.IsReencoding());
        // A web stream's directory is inside the compressed data: known only
        // after the first bytes were decoded.
        EXPECT_EQ(listener.m_NodesKnownAtHeader, item.m_DirectoryAtHeader);
        uint32_t crc = 0;
        ASSERT_TRUE(converter.Finish(&crc));
        EXPECT_EQ(listener.m_DirectoryReads, 1);
        EXPECT_EQ(crc, Crc32(plain));

        OpenedReader output(listener.m_Output);
        ASSERT_TRUE(output.IsOpen());
        EXPECT_EQ(output.Get()->GetHeader().m_Signature, "NuvraFS");
        ASSERT_EQ(output.Get()->GetNodes().size(), 1u);
        EXPECT_EQ(output.Get()->GetNodes()[0].m_Offset, 23u);
        EXPECT_EQ(output.Get()->GetNodes()[0].m_Flags, static_cast<uint32_t>(kArchiveNodeSerializedFile));
        ASSERT_TRUE(output.Get()->AcquireFile());
        Bytes read(body.size());
        uint64_t count = 0;
        EXPECT_TRUE(output.Get()->Read(23, body.size(), read.data(), count));
        EXPECT_TRUE(read == body);
        output.Get()->ReleaseFile();
    }
}

TEST(ArchiveStorageConverter, FailuresAreReportedAndStick)
{
    TemporaryFolder folder;
    const Bytes payload = MakeCompressiblePayload(3000, 24);
    Bytes corrupt = LzmaBlockArchive(payload, 3000);
    // Garbage in the middle of the one LZMA unit.
    for (size_t i = corrupt.size() - 200; i < corrupt.size() - 100; ++i)
        corrupt[i] = 0xFF;
    ByteBuilder legacyArchive;
    legacyArchive.Text("NuvraArchive").U64(21).U32(5).Text("5.x.x").Text("5.6.7f1").Zeros(64);

    const struct
    {
        const char* m_Name;
        Bytes m_Bytes;
        bool m_Accept;
    } cases[] = {
        {"no signature at all", Bytes(64, 'z'), true},
        {"another signature", ByteBuilder().Text("NuvraFiles").U32(6).Zeros(40).m_Bytes, true},
        {"the file-only layout", legacyArchive.m_Bytes, true},
        {"listener declines", LzmaBlockArchive(payload, 3000), false},
        {"undecodable block", corrupt, true},
    };
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.m_Name);
        LogCapture log;
        Listener listener;
        listener.m_Output = folder / "failed.nuvra3d";
        listener.m_Accept = item.m_Accept;
        ArchiveStorageConverter converter(&listener, false);
        EXPECT_EQ(Feed(converter, item.m_Bytes, 4096), ArchiveStorageConverter::kFailed);
        // Once failed, always failed.
        EXPECT_EQ(converter.ProcessData(item.m_Bytes.data(), 1), ArchiveStorageConverter::kFailed);
        EXPECT_FALSE(converter.Finish(nullptr));
    }
}

TEST(ArchiveStorageConverter, FinishBeforeAllDataFails)
{
    TemporaryFolder folder;
    const Bytes payload = MakeCompressiblePayload(20000, 25);
    const Bytes archive = LzmaBlockArchive(payload, 5000);
    for (const bool threaded : {false, true})
    {
        SCOPED_TRACE(threaded ? "threaded" : "on the caller's thread");
        Listener listener;
        listener.m_Output = folder / "early.nuvra3d";
        ArchiveStorageConverter converter(&listener, threaded);
        Feed(converter, archive, 1024, 0, archive.size() - 100);
        uint32_t crc = 7;
        EXPECT_FALSE(converter.Finish(&crc));
        EXPECT_EQ(crc, 0u);
    }
}

// With a worker the producer waits while the incoming buffer is full. Blocks
// must still get through when one of them is larger than what the producer
// may keep ahead, and a stream must not be dropped before it is decoded.
TEST(ArchiveStorageConverterThreaded, WorkerConvertsWhileTheProducerIsHeldBack)
{
    TemporaryFolder folder;
    const Bytes text = MakeCompressiblePayload(600000, 26);
    Bytes mixed = text;
    const Bytes noise = RandomBytes(520000, 27); // one unit larger than the held window
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    const struct
    {
        const char* m_Name;
        Bytes m_Payload;
        Bytes m_Archive;
    } cases[] = {
        {"small lzma units", text, LzmaBlockArchive(text, 100000)},
        {"one oversized unit", mixed, LzmaBlockArchive(mixed, 600000)},
        {"streamed lzma", text, StreamedLzmaArchive(text)},
    };
    for (const auto& item : cases)
    {
        SCOPED_TRACE(item.m_Name);
        Listener listener;
        listener.m_Output = folder / "threaded.nuvra3d";
        listener.m_ChunkSize = 65536;
        ArchiveStorageConverter converter(&listener, true);
        // The header and table first; the rest once the worker has read them,
        // so that the producer is held back from then on.
        constexpr size_t kHeaderPart = 4096;
        EXPECT_EQ(Feed(converter, item.m_Archive, kHeaderPart, 0, kHeaderPart), ArchiveStorageConverter::kFinished);
        while (converter.GetArchiveSize() == 0)
            Thread::Sleep(kHeaderPollSeconds);
        EXPECT_EQ(Feed(converter, item.m_Archive, 20000, kHeaderPart), ArchiveStorageConverter::kFinished);
        uint32_t crc = 0;
        ASSERT_TRUE(converter.Finish(&crc));
        EXPECT_EQ(crc, Crc32(item.m_Payload));
        EXPECT_FLOAT_EQ(converter.GetProgress(), 1.0f);
        ExpectLz4Archive(listener.m_Output, "CAB-payload", item.m_Payload, 65536);
    }
}
} // namespace
} // namespace Nuvra
