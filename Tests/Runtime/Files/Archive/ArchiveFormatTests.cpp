/*
 * Pins down the archive format byte by byte and checks how the reader treats files that break it.
 * Some tests let the writer make an archive and compare its bytes or sizes; others assemble
 * archives by hand, legacy layouts among them, and patch fields to forge damage. The bytes go to a
 * temporary file, a reader opens it, and its header, blocks, nodes and content are compared. After
 * each successful open the tests release the archive's file once they are done with it.
 */
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/Archive/ArchiveStorageWriter.h"
#include "Runtime/Files/Compression/CompressionType.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Tests/Runtime/Files/Archive/ArchiveTestSupport.h"
#include "Tests/Runtime/Files/FileSystemTestEnvironment.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
std::string ReadNode(ArchiveStorageReader& reader, const ArchiveNode& node)
{
    std::string text(node.m_Size, '\0');
    uint64_t read = 0;
    // An empty node gives "" without a read, since asking for bytes where the stream has none can
    // fail, as it does in an archive without data.
    if (node.m_Size > 0 && !reader.Read(node.m_Offset, node.m_Size, text.data(), read))
        return "<failed>";
    text.resize(read);
    return text;
}

// Opens the bytes as an archive file; answers the result and the logged messages.
int OpenBytes(const TemporaryFolder& folder, const Bytes& bytes, std::vector<std::string>* messages = nullptr)
{
    // The name is fixed because the test of refused headers expects this path in the logged
    // message. Within one folder a new call replaces the last file.
    const std::string path = folder / "archive.bin";
    WriteWholeFile(path, bytes);
    LogCapture log;
    ReaderReference reader;
    const int result = reader->Open(path.c_str(), 0);
    if (result == 0)
        reader->ReleaseFile();
    if (messages != nullptr)
    {
        for (const LogCapture::Entry& entry : FileSystemLogEntries(log))
            messages->push_back(entry.m_Message);
    }
    return result;
}

// Comparing the writer's output with literal bytes, and not just reading it back, catches a
// mistake that writer and reader would both make. Numbers are stored with their highest byte
// first.
TEST(ArchiveFormat, GoldenArchiveOfOneRawChunkAndOneNode)
{
    TemporaryFolder folder;
    const std::string path = folder / "golden.nuvra3d";
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Begin(path.c_str(), false, false));
    ASSERT_TRUE(writer.BeginBlock(kCompressionNone, 5, 1024));
    ASSERT_TRUE(writer.AddData("hello", 5));
    ASSERT_TRUE(writer.AddNode("x", 4, 0, 5));
    ASSERT_TRUE(writer.End(nullptr));

    // Checked by hand: header H = 34 + 5 + 7 = 46 bytes, data 5, table
    // 20 + 10 + 4 + 22 = 56 bytes at the end; total 107.
    const uint8_t expected[] = {
        'N', 'u', 'v', 'r', 'a', 'F', 'S', 0,                   // signature
        0x00, 0x00, 0x00, 0x06,                                 // format 6
        '5', '.', 'x', '.', 'x', 0,                             // player version
        '5', '.', '6', '.', '7', 'f', '1', 0,                   // engine version
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x6B,         // total size 107
        0x00, 0x00, 0x00, 0x38,                                 // table compressed size 56
        0x00, 0x00, 0x00, 0x38,                                 // table uncompressed size 56
        0x00, 0x00, 0x00, 0xC0,                                 // flags: directory in table, table at end
        'h', 'e', 'l', 'l', 'o',                                // data
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,         // checksum
        0x00, 0x00, 0x00, 0x01,                                 // one block
        0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, // 5 / 5 bytes, type 0
        0x00, 0x00, 0x00, 0x01,                                 // one node
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,         // offset 0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05,         // size 5
        0x00, 0x00, 0x00, 0x04,                                 // serialized file
        'x', 0,
    };
    EXPECT_EQ(ReadWholeFile(path), Bytes(expected, expected + sizeof(expected)));

    ReaderReference reader;
    ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
    ASSERT_TRUE(reader->IsDirectoryAvailable());
    ASSERT_EQ(reader->GetNodes().size(), 1u);
    EXPECT_EQ(reader->GetNodes()[0].m_Path, "x");
    EXPECT_EQ(reader->GetNodes()[0].m_Flags, 4u);
    EXPECT_EQ(ReadNode(*reader, reader->GetNodes()[0]), "hello");
    reader->ReleaseFile();
}

TEST(ArchiveFormat, WebSignatureLeavesOneByteBetweenHeaderAndWhatFollows)
{
    TemporaryFolder folder;
    for (const bool tableFirst : {false, true})
    {
        SCOPED_TRACE(tableFirst);
        const std::string path = folder / (tableFirst ? "front.nuvra3d" : "end.nuvra3d");
        ArchiveStorageWriter writer;
        ASSERT_TRUE(writer.Begin(path.c_str(), tableFirst, true));
        ASSERT_TRUE(writer.BeginBlock(kCompressionNone, 5, 1024));
        ASSERT_TRUE(writer.AddData("hello", 5));
        ASSERT_TRUE(writer.AddNode("x", 0, 0, 5));
        ASSERT_TRUE(writer.End(nullptr));

        // "NuvraWeb" header: 35 + 5 + 7 = 47 bytes written, what follows at 48.
        const Bytes bytes = ReadWholeFile(path);
        ASSERT_EQ(bytes.size(), 48u + 5 + 56);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "NuvraWeb");
        EXPECT_EQ(bytes[47], 0);
        // The table takes 56 bytes, as in the golden archive. Placed first it pushes the data to
        // 48 + 56 = 104; placed last it leaves the data right after the gap, at 48.
        const size_t dataAt = tableFirst ? 48 + 56 : 48;
        EXPECT_EQ(std::string(bytes.begin() + dataAt, bytes.begin() + dataAt + 5), "hello");

        // "NuvraWeb" followed by format 6 reads as the current format.
        ReaderReference reader;
        ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
        EXPECT_EQ(reader->GetHeader().m_Signature, "NuvraWeb");
        // The header size includes the gap byte, so it is 48 although the fields end after 47.
        EXPECT_EQ(GetArchiveHeaderSize(reader->GetHeader()), 48u);
        ASSERT_EQ(reader->GetNodes().size(), 1u);
        EXPECT_EQ(ReadNode(*reader, reader->GetNodes()[0]), "hello");
        reader->ReleaseFile();
    }
}

TEST(ArchiveFormat, TableSizeFormula)
{
    // 20 + 10 per block + (with a directory) 4 + 21 + path length per node.
    EXPECT_EQ(GetArchiveTableSize(0, true, 0, 0), 24u);
    // Two blocks and one node with a one-letter path: 20 + 2 * 10 + 4 + 21 + 1 = 66. Without a
    // directory the 4 bytes of the node count go as well: 20 + 3 * 10 = 50.
    EXPECT_EQ(GetArchiveTableSize(2, true, 1, 1), 66u);
    EXPECT_EQ(GetArchiveTableSize(3, false, 0, 0), 50u);

    // What the writer stores: two chunks and a node "x".
    TemporaryFolder folder;
    const std::string path = folder / "two.nuvra3d";
    ArchiveStorageWriter writer;
    ASSERT_TRUE(writer.Begin(path.c_str(), false, false));
    // A chunk size of 3 cuts the 6 bytes into two blocks, and the single node then spans both.
    ASSERT_TRUE(writer.BeginBlock(kCompressionNone, 5, 3));
    ASSERT_TRUE(writer.AddData("abcdef", 6));
    ASSERT_TRUE(writer.AddNode("x", 0, 0, 6));
    ASSERT_TRUE(writer.End(nullptr));
    EXPECT_EQ(writer.GetBlocks().size(), 2u);
    EXPECT_EQ(writer.GetHeader().m_TableCompressedSize, 66u);
    EXPECT_EQ(writer.GetHeader().m_TableUncompressedSize, 66u);
    EXPECT_EQ(ReadWholeFile(path).size(), 46u + 6 + 66);
}

// One archive file per layout, each holding the node "level0" = "abc".
struct LayoutCase
{
    const char* m_Name;
    Bytes m_Bytes;
};

std::vector<LayoutCase> AllLayouts()
{
    const Bytes abc = {'a', 'b', 'c'};
    std::vector<LayoutCase> layouts;

    layouts.push_back({"NuvraFS", BuildArchive({{3, 3, 0}}, {{0, 3, 4, "level0"}}, abc).m_Bytes});

    // Legacy streams: the directory first, then the file's bytes.
    // (The directory's length does not depend on the offsets it holds.)
    const uint32_t dataAt = static_cast<uint32_t>(BuildLegacyDirectory({{0, 3, 0, "level0"}}).size());
    Bytes plain = BuildLegacyDirectory({{dataAt, 3, 0, "level0"}});
    plain.insert(plain.end(), abc.begin(), abc.end());
    layouts.push_back({"NuvraRaw", BuildLegacyStreamArchive("NuvraRaw", plain, static_cast<uint32_t>(plain.size()))});
    // The same stream as the raw one, but LZMA-encoded; the size passed along stays the decoded
    // one.
    layouts.push_back({"NuvraWeb", BuildLegacyStreamArchive("NuvraWeb", EncodeLzmaStream(plain, true, true),
                                                            static_cast<uint32_t>(plain.size()))});

    // "NuvraArchive": inner header at 21, directory right after it.
    ByteBuilder legacy;
    // The signature with its zero takes 13 bytes and the 64-bit number 8, which puts the inner
    // header at 21, the value that number holds.
    legacy.Text("NuvraArchive").U64(21);
    legacy.U32(5).Text("5.x.x").Text("2.6.1f3").Zeros(16).U32(0).U32(0);
    // Counted from the inner header, so 21 is subtracted. The 4 steps over the offset field
    // itself, which stands before the directory: 63 + 4 - 21 = 46.
    const uint32_t directoryOffset = static_cast<uint32_t>(legacy.Size() + 4 - 21);
    legacy.U32(directoryOffset);
    // The data comes after the directory, so its position is not known yet. A 0 is written now and
    // replaced once the directory is complete, with a position counted from the start of the file.
    const size_t dataPositionAt = legacy.Size();
    legacy.U32(0).U32(1).U64(0).U64(3).U32(4).Text("level0");
    // One block needs two running positions, 0 and 3, first for the decoded bytes and then for the
    // stored ones. Each stored position is followed by two more numbers.
    legacy.U32(1).U64(0).U64(3).U64(0).U32(0).U32(0).U64(3).U32(0).U32(0);
    PutU32(legacy.m_Bytes, dataPositionAt, static_cast<uint32_t>(legacy.Size()));
    legacy.Raw(abc);
    layouts.push_back({"NuvraArchive", legacy.m_Bytes});
    return layouts;
}

TEST(ArchiveFormat, AllFourSignaturesAreRecognisedAndRead)
{
    TemporaryFolder folder;
    for (const LayoutCase& layout : AllLayouts())
    {
        SCOPED_TRACE(layout.m_Name);
        const std::string path = folder / (std::string(layout.m_Name) + ".bin");
        WriteWholeFile(path, layout.m_Bytes);
        EXPECT_TRUE(IsArchiveSignature(FileSystemEntry(path.c_str())));

        ReaderReference reader;
        ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
        // A legacy web archive learns its directory from its first read at 0.
        if (!reader->IsDirectoryAvailable())
        {
            char head[64];
            uint64_t read = 0;
            ASSERT_TRUE(reader->Read(0, sizeof(head), head, read));
        }
        ASSERT_TRUE(reader->IsDirectoryAvailable());
        ASSERT_EQ(reader->GetNodes().size(), 1u);
        EXPECT_EQ(reader->GetNodes()[0].m_Path, "level0");
        // The legacy stream layouts were built with flags 0 for this node, so there the reader
        // must have derived the flag from the name "level0".
        EXPECT_EQ(reader->GetNodes()[0].m_Flags, static_cast<uint32_t>(kArchiveNodeSerializedFile));
        EXPECT_EQ(ReadNode(*reader, reader->GetNodes()[0]), "abc");
        reader->ReleaseFile();
    }

    // Near misses of a signature: "prefix" ends too early and "longer" has one letter too many.
    // "unterminated" is the whole text without its zero and is still accepted.
    const struct
    {
        const char* m_Name;
        Bytes m_Bytes;
    } others[] = {
        {"empty", {}},
        {"prefix", {'N', 'u', 'v', 'r', 'a', 0}},
        {"longer", {'N', 'u', 'v', 'r', 'a', 'F', 'S', 'X', 0}},
        {"unterminated", {'N', 'u', 'v', 'r', 'a', 'F', 'S'}},
    };
    for (const auto& other : others)
    {
        const std::string path = folder / other.m_Name;
        WriteWholeFile(path, other.m_Bytes);
        // A signature runs to the first zero byte or the end of the file.
        EXPECT_EQ(IsArchiveSignature(FileSystemEntry(path.c_str())), std::string(other.m_Name) == "unterminated")
            << other.m_Name;
    }
}

// Open's result tells the cases apart: 0 opens, -1 refuses the header and logs exactly one
// message, and 1 fails without a file system message.
TEST(ArchiveFormat, RefusedAndTruncatedHeaders)
{
    TemporaryFolder folder;
    const std::string refused = "Unable to read header from archive file: " + (folder / "archive.bin");
    const Bytes abc = {'a', 'b', 'c'};
    const TestArchive valid = BuildArchive({{3, 3, 0}}, {{0, 3, 0, "f"}}, abc);

    auto patched = [&](size_t at, uint32_t value) {
        Bytes bytes = valid.m_Bytes;
        PutU32(bytes, at, value);
        return bytes;
    };
    // By the size formula the table takes 20 + 10 + 4 + 22 = 56 bytes. The cut keeps the first 20,
    // which are the checksum and the block count.
    Bytes truncatedTable(valid.m_Bytes.begin(), valid.m_Bytes.begin() + valid.m_TableAt + 20);

    const struct
    {
        const char* m_Name;
        Bytes m_Bytes;
        int m_Result;
    } cases[] = {
        {"valid", valid.m_Bytes, 0},
        {"not an archive", {'h', 'e', 'l', 'l', 'o', 0, 1, 2, 3}, -1},
        {"format 7", patched(valid.m_VersionAt, 7), -1},
        {"table smaller decoded than stored", patched(valid.m_TableSizesAt + 4, 10), -1},
        {"table of type 4", patched(valid.m_FlagsAt, kArchiveDirectoryInTable | 4), -1},
        {"table cut short", truncatedTable, 1},
        {"table at end with total size 0",
         [&] {
             Bytes bytes = patched(valid.m_FlagsAt, kArchiveDirectoryInTable | kArchiveTableAtEnd);
             // The offset skips the format (4), the two version strings with their zeros (6 and 8)
             // and the high half of the total size (4), so the low half is what gets cleared.
             PutU32(bytes, valid.m_VersionAt + 4 + 6 + 8 + 4, 0);
             return bytes;
         }(),
         1},
        // Forged counts fail before anything is sized from them.
        {"block count beyond the table", patched(valid.m_BlockCountAt, 0x7FFFFFFF), 1},
        {"node count beyond the table", patched(valid.m_NodeCountAt, 0xFFFFFFFF), 1},
        {"node past the stream", BuildArchive({{3, 3, 0}}, {{2, 5, 0, "f"}}, abc).m_Bytes, -1},
        {"blocks larger than the archive", BuildArchive({{3, 3000, 0}}, {}, abc).m_Bytes, -1},
        {"legacy threshold above level count", BuildLegacyStreamArchive("NuvraRaw", abc, 3, 2, 1), -1},
        {"legacy level count beyond the file", BuildLegacyStreamArchive("NuvraRaw", abc, 3, 0, 1) /* patched below */,
         1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        Bytes bytes = c.m_Bytes;
        // The builder is given a level count of 1, so the field is forged here. It lies at 39: 9
        // bytes for "NuvraRaw" with its zero, 4 for the format, 6 and 8 for the version strings,
        // and 12 for the fields between.
        if (std::string(c.m_Name) == "legacy level count beyond the file")
            PutU32(bytes, 9 + 4 + 6 + 8 + 12, 0x40000000); // the level count field
        std::vector<std::string> messages;
        EXPECT_EQ(OpenBytes(folder, bytes, &messages), c.m_Result);
        if (c.m_Result == -1)
            EXPECT_EQ(messages, std::vector<std::string>{refused});
        else
            EXPECT_TRUE(messages.empty());
    }

    // "NuvraArchive" must be format 5.
    Bytes legacy;
    for (const LayoutCase& layout : AllLayouts())
        if (std::string(layout.m_Name) == "NuvraArchive")
            legacy = layout.m_Bytes;
    // The format is the first field of the inner header, which starts at 21; it changes from 5 to
    // 4.
    PutU32(legacy, 21, 4);
    EXPECT_EQ(OpenBytes(folder, legacy), -1);
}

TEST(ArchiveFormat, LegacyLayoutsShapeTheirBlocks)
{
    TemporaryFolder folder;
    const std::string path = folder / "legacy.bin";

    // No level records: one empty block; reads fail.
    WriteWholeFile(path, BuildLegacyStreamArchive("NuvraRaw", BuildLegacyDirectory({}), 0, 0, 0));
    {
        ReaderReference reader;
        ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
        // Open still succeeds and gives one block of size 0, not an empty list.
        ASSERT_EQ(reader->GetBlocks().size(), 1u);
        EXPECT_EQ(reader->GetBlocks()[0].m_UncompressedSize, 0u);
        EXPECT_TRUE(reader->GetBlocks()[0].IsStreamed());
        char byte;
        uint64_t read = 0;
        EXPECT_FALSE(reader->Read(0, 1, &byte, read));
        reader->ReleaseFile();
    }

    // "NuvraArchive" block sizes are differences of running positions.
    ByteBuilder legacy;
    legacy.Text("NuvraArchive").U64(21).U32(5).Text("5.x.x").Text("x").Zeros(16).U32(0).U32(0);
    legacy.U32(static_cast<uint32_t>(legacy.Size() + 4 - 21));
    legacy.U32(0).U32(0).U32(2);                  // data position (unused here), no nodes, two blocks
    legacy.U64(0).U64(100).U64(250);              // uncompressed positions
    // Each record holds a stored position, a type and a streamed mark. Sizes come from
    // neighbouring positions: 40 - 0 = 40 and 90 - 40 = 50. The third record closes the second
    // block, so two blocks need three records.
    legacy.U64(0).U32(2).U32(0).U64(40).U32(1).U32(1).U64(90).U32(0).U32(0);
    WriteWholeFile(path, legacy.m_Bytes);
    {
        ReaderReference reader;
        ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
        const auto& blocks = reader->GetBlocks();
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0].m_UncompressedSize, 100u);
        EXPECT_EQ(blocks[1].m_UncompressedSize, 150u);
        EXPECT_EQ(blocks[0].m_CompressedSize, 40u);
        EXPECT_EQ(blocks[1].m_CompressedSize, 50u);
        EXPECT_EQ(blocks[0].m_Flags, 2u);
        EXPECT_EQ(blocks[1].m_Flags, 1u | kArchiveBlockStreamed);
        EXPECT_EQ(reader->GetHeader().m_Flags, static_cast<uint32_t>(kArchiveDirectoryInTable));
        reader->ReleaseFile();
    }

    // Legacy directory entries are flagged by their names.
    const struct
    {
        // The flag 4 is expected for names without an extension and for ".assets" and
        // ".sharedAssets". A dot in a folder name does not count ("a.b/level1"), a bare dot at the
        // end is no extension ("x."), and case matters ("x.Assets" gives 0).
        const char* m_Path;
        uint32_t m_Flags;
    } names[] = {{"level0", 4}, {"x.assets", 4}, {"x.sharedAssets", 4}, {"x.resource", 0},
                 {"a.b/level1", 4}, {"x.", 4}, {"x.Assets", 0}};
    std::vector<TestNode> nodes;
    for (const auto& name : names)
        nodes.push_back({0, 0, 0, name.m_Path});
    const Bytes directory = BuildLegacyDirectory(nodes);
    // With a raw stream the nodes are there as soon as Open returns, so no first read at 0 is
    // needed as it is for the web form.
    WriteWholeFile(path, BuildLegacyStreamArchive("NuvraRaw", directory, static_cast<uint32_t>(directory.size())));
    ReaderReference reader;
    ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
    ASSERT_EQ(reader->GetNodes().size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(reader->GetNodes()[i].m_Flags, names[i].m_Flags) << names[i].m_Path;
    reader->ReleaseFile();
}

TEST(ArchiveFormat, EmptyArchiveOpensWithNothingToRead)
{
    TemporaryFolder folder;
    const TestArchive empty = BuildArchive({}, {}, {});
    // Without blocks and nodes the table is the checksum (16) and the two counts (4 each), 24
    // bytes, and no data follows it.
    EXPECT_EQ(empty.m_Bytes.size() - empty.m_TableAt, 24u);
    const std::string path = folder / "empty.bin";
    WriteWholeFile(path, empty.m_Bytes);
    ReaderReference reader;
    ASSERT_EQ(reader->Open(path.c_str(), 0), 0);
    // An empty directory still counts as available. What the archive lacks is data, so the read of
    // one byte below fails.
    EXPECT_TRUE(reader->IsDirectoryAvailable());
    EXPECT_TRUE(reader->GetNodes().empty());
    char byte;
    uint64_t read = 0;
    EXPECT_FALSE(reader->Read(0, 1, &byte, read));
    reader->ReleaseFile();
}
} // namespace
} // namespace Nuvra
