#pragma once
// ArchiveFormatParser: turns the bytes at an archive's start into its
// header, block list and directory, for all four signatures. The current
// format's table may be compressed, so its parse is a step of its own that
// the reader runs on the decoded bytes (or straight on the file).
//
//   BigEndianReader file(input, start);
//   ArchiveContents contents(kMemFile);
//   ArchiveLayout layout;
//   if (ParseArchiveStart(file, start, true, layout, contents) == ArchiveParseResult::kOk) ...
//
// Counts and sizes read from an archive are checked against the bytes that
// are really there before anything is sized from them: archives come from
// outside (downloaded bundles), and a forged count must fail the parse, not
// reserve gigabytes.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Files/Archive/ArchiveStorageHeader.h"

#include <cstdint>

namespace Nuvra
{
class BigEndianReader;

enum class ArchiveParseResult
{
    kOk,
    kRefused,   // not an archive, or one of a kind or shape that is not accepted
    kTruncated, // a read came up short, or a count exceeds the bytes present
};

enum class ArchiveLayout
{
    kCurrent,       // "NuvraFS", or "NuvraWeb" with format 6
    kLegacyWeb,     // "NuvraWeb", one LZMA stream with its directory inside
    kLegacyRaw,     // "NuvraRaw", one raw stream with its directory at its start
    kLegacyArchive, // "NuvraArchive" (format 5), only from a file
};

struct ArchiveContents
{
    explicit ArchiveContents(MemLabel label) : m_Blocks(label), m_Nodes(label) {}

    ArchiveStorageHeader m_Header;
    uint8_t m_Checksum[kArchiveChecksumSize] = {};
    dynamic_array<ArchiveStorageBlock> m_Blocks;
    dynamic_array<ArchiveNode> m_Nodes;
    bool m_DirectoryAvailable = false;
};

// Reads the signature and what follows at the reader's position, start being
// the archive's first byte. The current format: the header only. The legacy
// layouts: the header, their one block (or, for "NuvraArchive", the block
// list) and, except for "NuvraWeb", the directory. fromFile: "NuvraArchive"
// is accepted only when reading a file.
ArchiveParseResult ParseArchiveStart(BigEndianReader& reader, uint64_t start, bool fromFile, ArchiveLayout& layout,
                                     ArchiveContents& contents);

// The block-and-directory table of the current format at the reader's
// position: checksum, blocks and, with DirectoryInTable, the nodes.
ArchiveParseResult ParseArchiveTable(BigEndianReader& table, ArchiveContents& contents);

// The directory at the start of a legacy stream: u32 count, then a path,
// u32 offset and u32 size per entry. Entries get the SerializedFile flag by
// their names.
ArchiveParseResult ParseLegacyDirectory(BigEndianReader& data, dynamic_array<ArchiveNode>& nodes);

// Nodes must lie inside the stream the blocks hold; a range that does not
// would send every reader of that node past the data.
bool AreArchiveNodesInsideStream(const dynamic_array<ArchiveNode>& nodes, uint64_t streamLength);
} // namespace Nuvra
