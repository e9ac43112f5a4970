#pragma once
// The archive layout: one file holding many named files (nodes) in one
// uncompressed byte stream, cut into blocks stored raw or compressed. This
// header holds the records the reader and the writer share and the derived
// positions both compute the same way. Everything on disk is big-endian and
// unaligned; texts end with one zero byte.
//
//   "NuvraFS"\0 | u32 format | player version\0 | engine version\0 | s64 total size
//   | u32 table compressed size | u32 table uncompressed size | u32 flags
//   table: 16-byte checksum | u32 block count | blocks | [u32 node count | nodes]
//
//   ArchiveStorageHeader header;                       // fresh: "NuvraFS", 6, "5.x.x", ...
//   const uint64_t dataStart = GetArchiveDataPosition(header);

#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace Nuvra
{
class FileSystemEntry;

constexpr const char* kArchiveSignature = "NuvraFS";
constexpr const char* kArchiveSignatureWeb = "NuvraWeb";
constexpr const char* kArchiveSignatureRaw = "NuvraRaw";
constexpr const char* kArchiveSignatureLegacy = "NuvraArchive";

// The format written; readers accept 0 up to this.
constexpr uint32_t kArchiveFormatVersion = 6;
// The one format of the "NuvraArchive" layout.
constexpr uint32_t kArchiveLegacyFormatVersion = 5;
constexpr const char* kArchivePlayerVersion = "5.x.x";
// The engine version text the writer stores (the text serialized files carry).
constexpr const char* kArchiveEngineVersion = kEngineVersionText;

enum ArchiveHeaderFlags : uint32_t
{
    kArchiveTableCompressionMask = 0x3F,
    kArchiveDirectoryInTable = 0x40,
    kArchiveTableAtEnd = 0x80,
    kArchiveWebSignature = 0x100,
};

enum ArchiveBlockFlags : uint16_t
{
    kArchiveBlockCompressionMask = 0x3F,
    kArchiveBlockStreamed = 0x40,
};

enum ArchiveNodeFlags : uint32_t
{
    kArchiveNodeDirectory = 1,
    kArchiveNodeSerializedFile = 4,
};

// Stored sizes of the fixed-size parts of the table.
constexpr uint32_t kArchiveChecksumSize = 16;
constexpr uint32_t kArchiveBlockRecordSize = 10;
constexpr uint32_t kArchiveNodeFixedSize = 21; // offset, size, flags and the path's zero byte

struct ArchiveStorageHeader
{
    EngineString m_Signature = kArchiveSignature;
    uint32_t m_FormatVersion = kArchiveFormatVersion;
    EngineString m_PlayerVersion = kArchivePlayerVersion;
    EngineString m_EngineVersion = kArchiveEngineVersion;
    uint64_t m_TotalSize = 0;
    uint32_t m_TableCompressedSize = 0;
    uint32_t m_TableUncompressedSize = 0;
    uint32_t m_Flags = 0;
};

struct ArchiveStorageBlock
{
    uint32_t m_UncompressedSize = 0;
    uint32_t m_CompressedSize = 0;
    uint16_t m_Flags = 0;

    uint32_t CompressionType() const { return m_Flags & kArchiveBlockCompressionMask; }
    bool IsStreamed() const { return (m_Flags & kArchiveBlockStreamed) != 0; }
};

struct ArchiveNode
{
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;
    uint32_t m_Flags = 0;
    EngineString m_Path;
};

// Whether the header came from one of the read-only older layouts
// ("NuvraRaw", "NuvraArchive", "NuvraWeb" with a format other than 6).
bool IsLegacyArchiveHeader(const ArchiveStorageHeader& header);
// Where whatever follows the header begins. Under the web signature one
// byte more than the written header: stored archives depend on that byte.
uint64_t GetArchiveHeaderSize(const ArchiveStorageHeader& header);
// Position of the block-and-directory table; for TableAtEnd it needs a
// non-zero total size (0 is answered when it has none).
uint64_t GetArchiveTablePosition(const ArchiveStorageHeader& header);
// For the older layouts, the stored header size (kept as the table sizes).
uint64_t GetArchiveDataPosition(const ArchiveStorageHeader& header);
// Bytes of an uncompressed table holding blockCount blocks and, when
// withDirectory, a directory whose paths add up to pathBytes.
uint64_t GetArchiveTableSize(uint64_t blockCount, bool withDirectory, uint64_t nodeCount, uint64_t pathBytes);

// Whether the text at the start of the file (up to its first zero byte or
// its end) is one of the four archive signatures.
bool IsArchiveSignature(const FileSystemEntry& entry);

// Legacy directories carry no flags: a path whose last component has no
// extension, or the extension "assets" or "sharedAssets", is a serialized file.
bool IsSerializedFileName(const char* path);
} // namespace Nuvra
