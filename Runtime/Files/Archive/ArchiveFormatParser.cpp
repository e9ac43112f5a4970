/*
 * Turns the leading bytes and the block table of an archive into one common description,
 * ArchiveContents, whatever the layout. ParseArchiveStart picks the layout by signature and passes
 * on to the matching header reader; for the current layout the table is parsed separately by
 * ParseArchiveTable, which needs the header flags already filled in. The legacy layouts are recast
 * as blocks and nodes of the same form. Counts are checked against the bytes remaining before
 * lists are sized from them, and running out of data gives kTruncated, while contents that break a
 * rule give kRefused.
 */
#include "Runtime/Files/Archive/ArchiveFormatParser.h"

#include "Runtime/Files/Archive/BigEndianReader.h"
#include "Runtime/Files/Compression/CompressionType.h"

namespace Nuvra
{
namespace
{
// Legacy web/raw fields by format: the hash and checksum from 4, the
// complete size from 2, the extra word from 3.
constexpr uint32_t kLegacyHashFromVersion = 4;
constexpr uint32_t kLegacyCompleteSizeFromVersion = 2;
constexpr uint32_t kLegacyExtraFromVersion = 3;
constexpr uint64_t kLegacyHashSize = 16;
// Two u32 running totals per level, compressed first and then uncompressed.
constexpr uint64_t kLegacyLevelRecordSize = 8;
// A legacy directory entry: the path's zero byte, offset and size.
constexpr uint64_t kLegacyDirectoryEntryMinSize = 9;
// "NuvraArchive": per block one u64 uncompressed position and one
// {u64 position, u32 type, u32 streamed} record.
constexpr uint64_t kLegacyArchivePositionsSize = 8 + 16;
constexpr uint64_t kLegacyArchiveHashSize = 16;

// Serves parsers that issue several reads and ask about failure once at the end.
ArchiveParseResult Outcome(const BigEndianReader& reader)
{
    return reader.Failed() ? ArchiveParseResult::kTruncated : ArchiveParseResult::kOk;
}

// Called before a list is sized, so a count that the data cannot hold costs no memory. With 20
// bytes remaining and 10-byte records, 2 fits and 3 does not. recordSize must not be zero.
bool CountFits(BigEndianReader& reader, uint64_t count, uint64_t recordSize)
{
    // Division keeps a huge count from overflowing the product.
    return count <= reader.Remaining() / recordSize;
}

bool ReadNode(BigEndianReader& reader, ArchiveNode& node)
{
    uint64_t offset = 0;
    uint64_t size = 0;
    reader.ReadU64(offset);
    reader.ReadU64(size);
    reader.ReadU32(node.m_Flags);
    reader.ReadText(node.m_Path);
    node.m_Offset = offset;
    node.m_Size = size;
    return !reader.Failed();
}

// The count check uses only the fixed part of a node, so the paths can still run past the end and
// each node is checked again as it is read. After a failure the list may hold partly read nodes,
// so it has meaning only with kOk.
ArchiveParseResult ReadNodes(BigEndianReader& reader, dynamic_array<ArchiveNode>& nodes)
{
    uint32_t count = 0;
    if (!reader.ReadU32(count))
        return ArchiveParseResult::kTruncated;
    if (!CountFits(reader, count, kArchiveNodeFixedSize))
        return ArchiveParseResult::kTruncated;
    nodes.clear();
    nodes.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        ArchiveNode& node = nodes.emplace_back();
        if (!ReadNode(reader, node))
            return ArchiveParseResult::kTruncated;
    }
    return ArchiveParseResult::kOk;
}

// The header of the current format after the signature (and, under the web
// signature, after the format version already read).
ArchiveParseResult ReadCurrentHeader(BigEndianReader& reader, ArchiveStorageHeader& header, bool versionRead)
{
    // When the caller has already consumed the version, the first operand is false and nothing is
    // read, which keeps the following texts aligned.
    if (!versionRead && !reader.ReadU32(header.m_FormatVersion))
        return ArchiveParseResult::kTruncated;
    // Lower versions pass and are read with the same fields; only a higher one is refused.
    if (header.m_FormatVersion > kArchiveFormatVersion)
        return ArchiveParseResult::kRefused;
    reader.ReadText(header.m_PlayerVersion);
    reader.ReadText(header.m_EngineVersion);
    reader.ReadU64(header.m_TotalSize);
    reader.ReadU32(header.m_TableCompressedSize);
    reader.ReadU32(header.m_TableUncompressedSize);
    reader.ReadU32(header.m_Flags);
    if (reader.Failed())
        return ArchiveParseResult::kTruncated;
    // Equal sizes are accepted, as for a table stored without compression; a table that would
    // shrink when unpacked is refused.
    if (header.m_TableUncompressedSize < header.m_TableCompressedSize)
        return ArchiveParseResult::kRefused;
    return ArchiveParseResult::kOk;
}

// "NuvraWeb" (other than format 6) and "NuvraRaw": one stream described by
// running level records, modelled as one streamed block.
ArchiveParseResult ReadLegacyStreamHeader(BigEndianReader& reader, uint64_t start, ArchiveLayout layout,
                                          ArchiveContents& contents, bool versionRead)
{
    ArchiveStorageHeader& header = contents.m_Header;
    if (!versionRead)
        reader.ReadU32(header.m_FormatVersion);
    reader.ReadText(header.m_PlayerVersion);
    reader.ReadText(header.m_EngineVersion);
    if (header.m_FormatVersion >= kLegacyHashFromVersion)
    {
        // Together the two skips pass over 20 bytes, the hash and the checksum word, neither of
        // which is kept.
        reader.Skip(kLegacyHashSize);
        reader.Skip(sizeof(uint32_t));
    }
    uint32_t firstCount = 0;
    uint32_t headerSize = 0;
    uint32_t levelThreshold = 0;
    uint32_t levelCount = 0;
    reader.ReadU32(firstCount);
    reader.ReadU32(headerSize);
    reader.ReadU32(levelThreshold);
    reader.ReadU32(levelCount);
    if (reader.Failed())
        return ArchiveParseResult::kTruncated;
    // The threshold is used for this consistency check alone and is not stored.
    if (levelThreshold > levelCount)
        return ArchiveParseResult::kRefused;
    if (!CountFits(reader, levelCount, kLegacyLevelRecordSize))
        return ArchiveParseResult::kTruncated;

    // Only the last running totals matter: they are the stream's two sizes.
    uint32_t compressedEnd = 0;
    uint32_t uncompressedEnd = 0;
    // Each pass overwrites the totals of the one before. Records (100, 300) and (250, 800) leave
    // 250 compressed and 800 uncompressed bytes; with no levels both stay 0.
    for (uint32_t i = 0; i < levelCount; ++i)
    {
        reader.ReadU32(compressedEnd);
        reader.ReadU32(uncompressedEnd);
    }
    uint32_t completeSize = 0;
    // Version 1 has neither field and keeps a complete size of 0, version 2 reads one word, and
    // from version 3 on a second word is skipped.
    if (header.m_FormatVersion >= kLegacyCompleteSizeFromVersion)
        reader.ReadU32(completeSize);
    if (header.m_FormatVersion >= kLegacyExtraFromVersion)
        reader.Skip(sizeof(uint32_t));
    if (reader.Failed())
        return ArchiveParseResult::kTruncated;

    header.m_TotalSize = completeSize;
    // The table sizes both carry the header size, which is the distance from the archive's start
    // to its data.
    header.m_TableCompressedSize = headerSize;
    header.m_TableUncompressedSize = headerSize;
    header.m_Flags = 0;

    ArchiveStorageBlock block;
    block.m_UncompressedSize = uncompressedEnd;
    block.m_CompressedSize = compressedEnd;
    block.m_Flags = static_cast<uint16_t>(
        (layout == ArchiveLayout::kLegacyWeb ? kCompressionLzma : 0u) | kArchiveBlockStreamed);
    contents.m_Blocks.clear();
    contents.m_Blocks.push_back(block);

    // Only the raw layout can be listed at this point. The web stream is marked as LZMA, so its
    // directory cannot be read from these bytes, and the nodes and m_DirectoryAvailable are left
    // untouched; ArchiveFileSystem::AddNodes passes over a reader in that state.
    if (layout == ArchiveLayout::kLegacyRaw)
    {
        // Raw data: the directory stands right at the data position.
        reader.Seek(start + headerSize);
        const ArchiveParseResult result = ParseLegacyDirectory(reader, contents.m_Nodes);
        if (result != ArchiveParseResult::kOk)
            return result;
        if (!AreArchiveNodesInsideStream(contents.m_Nodes, block.m_UncompressedSize))
            return ArchiveParseResult::kRefused;
        contents.m_DirectoryAvailable = true;
    }
    return ArchiveParseResult::kOk;
}

ArchiveParseResult ReadLegacyArchive(BigEndianReader& reader, uint64_t start, ArchiveContents& contents)
{
    ArchiveStorageHeader& header = contents.m_Header;
    uint64_t innerHeader = 0;
    if (!reader.ReadU64(innerHeader))
        return ArchiveParseResult::kTruncated;
    // Both offsets in this layout count from the archive's start, the second one on top of the
    // first: with start 0, innerHeader 64 and directoryOffset 200, the directory is read at 264.
    reader.Seek(start + innerHeader);
    if (!reader.ReadU32(header.m_FormatVersion))
        return ArchiveParseResult::kTruncated;
    if (header.m_FormatVersion != kArchiveLegacyFormatVersion)
        return ArchiveParseResult::kRefused;
    reader.ReadText(header.m_PlayerVersion);
    reader.ReadText(header.m_EngineVersion);
    reader.Skip(kLegacyArchiveHashSize);
    reader.Skip(2 * sizeof(uint32_t));
    uint32_t directoryOffset = 0;
    reader.ReadU32(directoryOffset);
    if (reader.Failed())
        return ArchiveParseResult::kTruncated;

    reader.Seek(start + innerHeader + directoryOffset);
    uint32_t dataPosition = 0;
    if (!reader.ReadU32(dataPosition))
        return ArchiveParseResult::kTruncated;
    ArchiveParseResult result = ReadNodes(reader, contents.m_Nodes);
    if (result != ArchiveParseResult::kOk)
        return result;

    uint32_t blockCount = 0;
    if (!reader.ReadU32(blockCount))
        return ArchiveParseResult::kTruncated;
    contents.m_Blocks.clear();
    if (blockCount > 0)
    {
        // N blocks are described by N + 1 boundary positions. Widening before the addition keeps a
        // count of 0xFFFFFFFF from wrapping to 0 and passing the check below.
        const uint64_t entries = static_cast<uint64_t>(blockCount) + 1;
        // The 24 bytes per entry cover both position lists at once, so this one check is enough
        // for the two loops.
        if (!CountFits(reader, entries, kLegacyArchivePositionsSize))
            return ArchiveParseResult::kTruncated;
        contents.m_Blocks.resize(blockCount);
        uint64_t previous = 0;
        // Block sizes are the gaps between neighbouring positions: 0, 100, 250 gives blocks of 100
        // and 150 bytes. The first position only sets the starting point.
        for (uint64_t i = 0; i < entries; ++i)
        {
            uint64_t position = 0;
            reader.ReadU64(position);
            if (i > 0)
            {
                // Running positions must grow, by less than 4 GiB per block.
                if (position < previous || position - previous > UINT32_MAX)
                    return ArchiveParseResult::kRefused;
                contents.m_Blocks[i - 1].m_UncompressedSize = static_cast<uint32_t>(position - previous);
            }
            previous = position;
        }
        // The compressed sizes come from a second run of positions in the same way. previous still
        // holds the last uncompressed position here, but the first pass replaces it before it is
        // compared.
        for (uint64_t i = 0; i < entries; ++i)
        {
            uint64_t position = 0;
            uint32_t type = 0;
            uint32_t streamed = 0;
            reader.ReadU64(position);
            reader.ReadU32(type);
            reader.ReadU32(streamed);
            if (i > 0)
            {
                if (position < previous || position - previous > UINT32_MAX)
                    return ArchiveParseResult::kRefused;
                contents.m_Blocks[i - 1].m_CompressedSize = static_cast<uint32_t>(position - previous);
            }
            // The last record only marks the end of the last block, so its type and streamed words
            // are read and dropped; storing them would write past the end of m_Blocks.
            if (i < blockCount)
            {
                contents.m_Blocks[i].m_Flags = static_cast<uint16_t>((type & kArchiveBlockCompressionMask) |
                                                                     ((streamed & 1) != 0 ? kArchiveBlockStreamed : 0));
            }
            previous = position;
        }
        if (reader.Failed())
            return ArchiveParseResult::kTruncated;
    }

    header.m_TableCompressedSize = dataPosition;
    header.m_TableUncompressedSize = dataPosition;
    header.m_Flags = kArchiveDirectoryInTable;
    // The sum is 64 bits wide because the block sizes are 32-bit and may together exceed 4 GiB.
    // Without blocks it is 0, and then only empty nodes at offset 0 are accepted.
    uint64_t streamLength = 0;
    for (const ArchiveStorageBlock& block : contents.m_Blocks)
        streamLength += block.m_UncompressedSize;
    if (!AreArchiveNodesInsideStream(contents.m_Nodes, streamLength))
        return ArchiveParseResult::kRefused;
    contents.m_DirectoryAvailable = true;
    return ArchiveParseResult::kOk;
}
} // namespace

// The reader must stand at the signature, and start is its position, which the legacy layouts need
// for their seeks. layout is set as soon as the signature is recognised, so it can be set even
// when the result is a failure, and it is left alone for an unknown signature.
ArchiveParseResult ParseArchiveStart(BigEndianReader& reader, uint64_t start, bool fromFile, ArchiveLayout& layout,
                                     ArchiveContents& contents)
{
    ArchiveStorageHeader& header = contents.m_Header;
    if (!reader.ReadText(header.m_Signature))
        return ArchiveParseResult::kTruncated;

    if (header.m_Signature == kArchiveSignature)
    {
        layout = ArchiveLayout::kCurrent;
        return ReadCurrentHeader(reader, header, false);
    }
    if (header.m_Signature == kArchiveSignatureWeb)
    {
        // The version after "NuvraWeb" tells the current format (6) from the
        // legacy web stream; either way reading goes on after it.
        if (!reader.ReadU32(header.m_FormatVersion))
            return ArchiveParseResult::kTruncated;
        // Only an exact match selects the current layout; every other version, higher ones
        // included, is read as a legacy stream.
        if (header.m_FormatVersion == kArchiveFormatVersion)
        {
            layout = ArchiveLayout::kCurrent;
            return ReadCurrentHeader(reader, header, true);
        }
        layout = ArchiveLayout::kLegacyWeb;
        return ReadLegacyStreamHeader(reader, start, layout, contents, true);
    }
    if (header.m_Signature == kArchiveSignatureRaw)
    {
        layout = ArchiveLayout::kLegacyRaw;
        return ReadLegacyStreamHeader(reader, start, layout, contents, false);
    }
    // Data that does not come from a file falls through to kRefused with this signature.
    if (header.m_Signature == kArchiveSignatureLegacy && fromFile)
    {
        layout = ArchiveLayout::kLegacyArchive;
        return ReadLegacyArchive(reader, start, contents);
    }
    return ArchiveParseResult::kRefused;
}

ArchiveParseResult ParseArchiveTable(BigEndianReader& table, ArchiveContents& contents)
{
    uint32_t blockCount = 0;
    // The result of this read is not tested by itself, because a table too short for the checksum
    // also fails at the block count.
    table.ReadBytes(contents.m_Checksum, sizeof(contents.m_Checksum));
    if (!table.ReadU32(blockCount))
        return ArchiveParseResult::kTruncated;
    if (!CountFits(table, blockCount, kArchiveBlockRecordSize))
        return ArchiveParseResult::kTruncated;
    contents.m_Blocks.clear();
    contents.m_Blocks.resize(blockCount);
    // Each record takes 4 + 4 + 2 = 10 bytes, with the uncompressed size first.
    for (ArchiveStorageBlock& block : contents.m_Blocks)
    {
        table.ReadU32(block.m_UncompressedSize);
        table.ReadU32(block.m_CompressedSize);
        table.ReadU16(block.m_Flags);
    }
    if (table.Failed())
        return ArchiveParseResult::kTruncated;

    // Clearing happens even when the table holds no directory, so nodes from an earlier parse do
    // not survive in a reused contents. In that case the result is still kOk, with an empty list.
    contents.m_Nodes.clear();
    if ((contents.m_Header.m_Flags & kArchiveDirectoryInTable) != 0)
    {
        const ArchiveParseResult result = ReadNodes(table, contents.m_Nodes);
        if (result != ArchiveParseResult::kOk)
            return result;
    }
    return Outcome(table);
}

// Expects the reader at the entry count. Unlike ReadNode, an entry here starts with its path, and
// its offset and size are 32-bit.
ArchiveParseResult ParseLegacyDirectory(BigEndianReader& data, dynamic_array<ArchiveNode>& nodes)
{
    uint32_t count = 0;
    if (!data.ReadU32(count))
        return ArchiveParseResult::kTruncated;
    // With 90 bytes remaining, at most 10 entries of 9 bytes can follow, so a count of 11 is
    // rejected before reserve.
    if (!CountFits(data, count, kLegacyDirectoryEntryMinSize))
        return ArchiveParseResult::kTruncated;
    nodes.clear();
    nodes.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        ArchiveNode& node = nodes.emplace_back();
        uint32_t offset = 0;
        uint32_t size = 0;
        data.ReadText(node.m_Path);
        data.ReadU32(offset);
        data.ReadU32(size);
        if (data.Failed())
            return ArchiveParseResult::kTruncated;
        node.m_Offset = offset;
        node.m_Size = size;
        // These entries carry no flags word, so the flag is derived from the name, and no node is
        // marked as a directory.
        node.m_Flags = IsSerializedFileName(node.m_Path.c_str()) ? static_cast<uint32_t>(kArchiveNodeSerializedFile) : 0u;
    }
    return ArchiveParseResult::kOk;
}

bool AreArchiveNodesInsideStream(const dynamic_array<ArchiveNode>& nodes, uint64_t streamLength)
{
    for (const ArchiveNode& node : nodes)
    {
        // The first test guarantees that the subtraction cannot go below zero, and subtracting
        // avoids an overflow that offset + size could have. For a stream of 100 bytes, offset 90
        // with size 10 passes, size 11 fails, and an empty node at offset 100 passes.
        if (node.m_Offset > streamLength || node.m_Size > streamLength - node.m_Offset)
            return false;
    }
    return true;
}
} // namespace Nuvra
