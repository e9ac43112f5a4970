#pragma once
// The serialized-file layout shared by the reader (SerializedFile) and the
// writer (SerializedFileWriter): the big-endian 20-byte header, the format
// versions at which the metadata changes shape, and the named values the
// metadata and the open options use.
//
//   header (big-endian) | metadata (file byte order) | object data
//   u32 metadata size | u32 file size | u32 format | u32 data offset | u8 endianness | 3 reserved
//
// From format 9 on the metadata follows the header; before, it sits at the
// end of the file behind its own endianness byte and the data offset is 0.

#include "Runtime/Files/Archive/ArchiveStorageHeader.h"

#include <cstdint>

namespace Nuvra
{
constexpr uint32_t kSerializedFileHeaderSize = 20;
// The newest format this reader knows; newer files are "too new".
constexpr uint32_t kSerializedFileCurrentVersion = 17;
// The oldest format that is never read.
constexpr uint32_t kSerializedFileRefusedVersion = 1;
// The only target platform files may be built for.
constexpr int32_t kSerializedFileTargetPlatform = 9;
// A target platform not yet read.
constexpr int32_t kSerializedFileNoTargetPlatform = -2;
// The engine version text files without type trees must carry.
constexpr const char* kSerializedFileEngineVersion = kArchiveEngineVersion;
// Version texts of this form ("...\n2") load whatever comes before the line feed.
constexpr const char* kSerializedFileVersionSuffix = "2";
// Format 17 stores class IDs in 32 bits; this reader keeps them below this.
constexpr int64_t kSerializedFileClassIDLimit = 65536;

// The formats at which the metadata changes shape.
enum SerializedFileVersion : uint32_t
{
    kSerializedFileExternalsWithGUID = 5,       // externals: GUID and type; trailing text
    kSerializedFileExternalsWithText = 6,       // externals: a leading dropped text
    kSerializedFileWithVersionText = 7,         // version text; skipped word (7..13)
    kSerializedFileWithPlatform = 8,            // target platform
    kSerializedFileMetadataAfterHeader = 9,     // metadata at 20; data offset and endianness in the header
    kSerializedFileLastWithoutScriptTypes = 10, // script types extracted from the objects
    kSerializedFileWithScriptTypes = 11,        // script-type table; per-object script index
    kSerializedFileWithTypeTreeFlag = 13, // has-type-trees flag and type hashes; last with the skipped word
    kSerializedFileWith64BitPathIDs = 14, // aligned 64-bit path IDs
    kSerializedFileWithStrippedFlag = 15, // stripped byte per object (15, 16)
    kSerializedFileWithTypeIndex = 17,    // objects name their type by table index
};

// SerializedFile::Init results.
enum SerializedFileResult : int
{
    kSerializedFileOk = 0,
    kSerializedFileTooNew = 1,
    kSerializedFileUnusable = -1,
};

// Option bits of SerializedFile::Init.
enum SerializedFileOptions : uint32_t
{
    kSerializedFileNoOptions = 0,
    // Added to every opened file's option word; handed to the bodies as is.
    kSerializedFileOptionOpened = 0x100,
    // The first value of the swap flag, before the header replaces it.
    kSerializedFileOptionSwapEndian = 0x200,
    // A built-in resource file: no version-text rule, every object read
    // from it gets all hide flags.
    kSerializedFileOptionBuiltinResources = 0x1000000,
};

// Header byte 16.
enum SerializedFileEndianness : uint8_t
{
    kSerializedFileLittleEndian = 0,
    kSerializedFileBigEndian = 1,
};

// The fixed header, in host order once read.
struct SerializedFileHeader
{
    uint32_t m_MetadataSize = 0;
    uint32_t m_FileSize = 0;
    uint32_t m_Version = 0;
    uint32_t m_DataOffset = 0;
    uint8_t m_Endianness = 0;
};

// Comparison states of a stored type against the class's current layout.
enum SerializedTypeState : int32_t
{
    kSerializedTypeNotCompared = -1,
    kSerializedTypeEqual = 0,
    kSerializedTypeDiffers = 1,
};
} // namespace Nuvra
