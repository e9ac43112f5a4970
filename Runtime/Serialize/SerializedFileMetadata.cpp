// The metadata of a serialized file: the header checks and the parse of the
// metadata block (version text, target platform, type table, object table,
// script types, external references), then the fixups run once at open.
//
// The block is read whole into one buffer and parsed by a cursor that checks
// every read against the block's end; a short block fails the open instead
// of reading past it. Counts are checked against the bytes left for their
// smallest entries before any table is sized from them.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SwapEndian.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGuidedReader.h"
#include "Runtime/Serialize/TypeTreeStoredForms.h"

#include <cstring>

namespace Nuvra
{
namespace
{
constexpr int32_t kScriptBehaviourClassID = ClassIDs::ScriptBehaviour;
constexpr uint32_t kMetadataAlignment = 4;
// A hash or a GUID is stored as four 32-bit words, 16 bytes in all. The type hash, the script hash
// and the external GUIDs share this length.
constexpr size_t kHashWords = 4;
constexpr const char* kBuildTargetMessage =
    "The file can not be loaded because it was created for another build target that is not compatible with "
    "this platform.\nPlease make sure to build VuzorEvezoze using the build target platform that it is used "
    "by.\nFile's Build target is: %d\n";
constexpr const char* kClassIDRangeMessage =
    "Invalid serialized file version. File: \"%s\" uses new 32-bit ClassIDs and cannot be loaded with this "
    "version anymore.";
constexpr const char* kScriptExtractionMessage = "Script extraction failure";
constexpr const char* kUnsafeExternalMessage =
    "External reference path '%s' leaves the data folder. File: \"%s\"";
// Where "m_Script" sits in an old script component, and its size.
constexpr const char* kScriptFieldName = "m_Script";
// Two 32-bit words, the local file index and then the path ID. ExtractScriptTypes runs only for
// formats up to 10, where path IDs are still 32 bits wide.
constexpr uint32_t kScriptReferenceSize = 8;
constexpr uint32_t kArchivePrefixLength = 9; // "archive:/"
} // namespace

// A bounds-checked read position in the metadata block, in the file's byte
// order. A read that does not fit fails and yields zero.
class SerializedFile::MetadataCursor
{
public:
    // The cursor borrows the block and copies nothing at construction, so the buffer must outlive
    // it. The swap choice is fixed for the whole block.
    MetadataCursor(const uint8_t* begin, const uint8_t* end, bool swap)
        : m_Begin(begin), m_Cursor(begin), m_End(end), m_Swap(swap)
    {
    }

    // On failure the cursor does not move, and the zero keeps a caller from seeing a stale value.
    template <class T> bool Read(T& value)
    {
        if (BytesLeft() < sizeof(T))
        {
            value = 0;
            return false;
        }
        // Fields can start at any byte, for example right after a text, so the value is copied out
        // rather than read through a cast pointer that could be misaligned.
        std::memcpy(&value, m_Cursor, sizeof(T));
        m_Cursor += sizeof(T);
        if (m_Swap)
            value = SwapEndianBytes(value);
        return true;
    }
    // Each word is swapped as a 32-bit number of its own, not the 16 bytes as one run. If it fails
    // part way, the earlier words are already filled, so callers must drop the result.
    bool ReadHash(uint32_t (&words)[kHashWords])
    {
        for (uint32_t& word : words)
        {
            if (!Read(word))
                return false;
        }
        return true;
    }
    // Bytes up to the zero byte or the end; the cursor stands after the
    // zero, never past the end. A text never fails.
    void ReadText(EngineString& text)
    {
        // The length test keeps memchr from being called on an empty range, where the buffer
        // pointer may be null.
        const uint8_t* zero =
            BytesLeft() != 0 ? static_cast<const uint8_t*>(std::memchr(m_Cursor, 0, BytesLeft())) : nullptr;
        const uint8_t* textEnd = zero != nullptr ? zero : m_End;
        text.assign(reinterpret_cast<const char*>(m_Cursor), static_cast<size_t>(textEnd - m_Cursor));
        // An unterminated text uses up the rest of the block. The damage then shows at the next
        // fixed-size read, which finds no bytes left and fails.
        m_Cursor = zero != nullptr ? zero + 1 : m_End;
    }
    // To the next multiple of 4 from the block's start; false past the end.
    bool Align()
    {
        const size_t offset = static_cast<size_t>(m_Cursor - m_Begin);
        // The outer modulo turns a padding of 4 into 0 when the cursor is already aligned: offset
        // 13 gives (4 - 1) % 4 = 3, offset 16 gives (4 - 0) % 4 = 0.
        const size_t padding = (kMetadataAlignment - offset % kMetadataAlignment) % kMetadataAlignment;
        if (BytesLeft() < padding)
            return false;
        m_Cursor += padding;
        return true;
    }
    bool Skip(size_t size)
    {
        if (BytesLeft() < size)
            return false;
        m_Cursor += size;
        return true;
    }
    // A count of entries of at least minimumEntrySize bytes each: false when
    // negative or when the bytes left cannot hold that many.
    bool ReadCount(int32_t& count, uint64_t minimumEntrySize)
    {
        if (!Read(count) || count < 0)
            return false;
        // The product is taken in 64 bits, so a huge count cannot wrap round and pass. A count of
        // 1000 with 20-byte entries needs 20000 bytes left; otherwise the table is refused before
        // anything is sized from it.
        return static_cast<uint64_t>(count) * minimumEntrySize <= BytesLeft();
    }
    // A path ID: before format 14 a sign-extended SInt32, from 14 on an
    // aligned SInt64.
    bool ReadPathID(uint32_t version, int64_t& pathID)
    {
        if (version < kSerializedFileWith64BitPathIDs)
        {
            // Reading into a signed 32-bit value makes the widening keep the sign, so stored
            // 0xFFFFFFFF becomes -1 and not 4294967295. The ascending order test on the object
            // table depends on this.
            int32_t narrow = 0;
            const bool ok = Read(narrow);
            pathID = narrow;
            return ok;
        }
        return Align() && Read(pathID);
    }

    // Returned by reference so that ReadTypeTree works on this very cursor. Whatever it consumes
    // is gone for the next read here, which goes on behind the tree.
    const uint8_t*& Position() { return m_Cursor; }
    const uint8_t* End() const { return m_End; }
    size_t BytesLeft() const { return static_cast<size_t>(m_End - m_Cursor); }
    bool IsSwapped() const { return m_Swap; }

private:
    const uint8_t* m_Begin;
    const uint8_t* m_Cursor;
    const uint8_t* m_End;
    bool m_Swap;
};

namespace
{
// Smallest stored sizes of the table entries of a format, for the count checks.
uint64_t MinimumTypeEntrySize(uint32_t version)
{
    // The sizes in these three functions are lower bounds. Optional parts must stay out of them,
    // because a bound larger than a real entry would refuse valid files.
    if (version < kSerializedFileWithTypeTreeFlag)
        return 4; // class ID (the tree adds more)
    const uint64_t hash = kHashWords * 4;
    // Formats 13 to 16 give 4 + 16 = 20 bytes. Format 17 adds the stripped byte and the 16-bit
    // script index, 4 + 1 + 2 + 16 = 23. The script hash and the tree are left out, since not
    // every entry has them.
    return (version >= kSerializedFileWithTypeIndex ? 4 + 1 + 2 : 4) + hash;
}

uint64_t MinimumObjectEntrySize(uint32_t version)
{
    const uint64_t pathID = version >= kSerializedFileWith64BitPathIDs ? 8 : 4;
    // Path ID, byte start, byte size and type key. With the class ID and script index, format 9
    // comes to 4 + 12 + 4 = 20 bytes and format 15 to 8 + 12 + 4 + 1 = 25; format 17 needs 8 + 12
    // = 20. Alignment padding is not counted.
    uint64_t size = pathID + 4 + 4 + 4;
    if (version < kSerializedFileWithTypeIndex)
        size += 2 + 2;
    // Format 17 moves this byte to the type table, so the test names the two formats that have it
    // instead of using an open range.
    if (version == kSerializedFileWithStrippedFlag || version == kSerializedFileWithStrippedFlag + 1)
        size += 1;
    return size;
}

uint64_t MinimumExternalEntrySize(uint32_t version)
{
    uint64_t size = 1; // the path's zero byte
    // The GUID and the type word add 20 bytes, so an entry takes at least 1 byte below format 5,
    // 21 in format 5 and 22 from format 6 on.
    if (version >= kSerializedFileExternalsWithGUID)
        size += kHashWords * 4 + 4;
    if (version >= kSerializedFileExternalsWithText)
        size += 1;
    return size;
}

bool IsSeparator(char character)
{
    return character == '/' || character == '\\';
}
} // namespace

// Judges the text of the path alone and opens nothing. An empty path passes: it has no separator,
// no colon and no component of two dots.
bool IsContainedExternalPath(const char* path)
{
    const char* rest = path;
    // The prefix is stepped over so that its own colon and slash do not trip the tests below. It
    // is taken off once, so "archive:/archive:/x" is refused for the colon that remains.
    if (std::strncmp(path, "archive:/", kArchivePrefixLength) == 0)
        rest = path + kArchivePrefixLength;
    // Absolute paths and other handlers' prefixes ("mem:/", drive letters)
    // would reach outside the folder.
    if (IsSeparator(rest[0]) || std::strchr(rest, ':') != nullptr)
        return false;
    // No ".." component, whichever separator bounds it.
    const char* component = rest;
    for (const char* c = rest;; ++c)
    {
        if (*c == '\0' || IsSeparator(*c))
        {
            // The length test comes first, so just a component of exactly two dots is refused:
            // "a/../b" fails at the second slash, while "a/..b" has three characters and passes.
            // Testing before the end check below also catches a trailing "..".
            if (c - component == 2 && component[0] == '.' && component[1] == '.')
                return false;
            if (*c == '\0')
                return true;
            component = c + 1;
        }
    }
}

// Runs the whole open in a fixed order: header, metadata block, script types for old formats,
// index checks, class ID patches. Each step relies on tables the earlier ones have filled or
// checked. A failure leaves the members as far as they were filled.
int SerializedFile::ReadSerializedFileHeader()
{
    // The start offset lets the file lie inside a larger stream. It is widened before the addition
    // so that the sum cannot wrap in 32 bits.
    if (m_StreamSize < kSerializedFileHeaderSize ||
        static_cast<uint64_t>(m_StartOffset) + kSerializedFileHeaderSize > m_StreamSize)
        return kSerializedFileUnusable;

    uint8_t bytes[kSerializedFileHeaderSize] = {};
    if (!m_Reader->ReadBypassingCache(bytes, m_StartOffset, kSerializedFileHeaderSize))
        return kSerializedFileUnusable;
    // Builds the number by shifts, so the result does not depend on the host's byte order and can
    // be had before the file's own byte order is known. Bytes 00 00 00 11 (hex) give 17.
    auto bigEndianWord = [&bytes](size_t offset)
    {
        return (static_cast<uint32_t>(bytes[offset]) << 24) |
               (static_cast<uint32_t>(bytes[offset + 1]) << 16) |
               (static_cast<uint32_t>(bytes[offset + 2]) << 8) | static_cast<uint32_t>(bytes[offset + 3]);
    };
    SerializedFileHeader& header = m_Header;
    header.m_MetadataSize = bigEndianWord(0);
    header.m_FileSize = bigEndianWord(4);
    header.m_Version = bigEndianWord(8);
    header.m_DataOffset = bigEndianWord(12);

    if (header.m_MetadataSize == UINT32_MAX || header.m_Version == kSerializedFileRefusedVersion)
        return kSerializedFileUnusable;
    // Tested before the size and layout checks below, so that a newer file is reported as too new
    // and not as unusable when its layout fails them.
    if (header.m_Version > kSerializedFileCurrentVersion)
        return kSerializedFileTooNew;

    const uint64_t fileEnd = static_cast<uint64_t>(m_StartOffset) + header.m_FileSize;
    uint64_t metadataPosition = 0; // from the file's start
    uint64_t metadataSize = 0;
    uint64_t dataBound = 0;
    if (header.m_Version >= kSerializedFileMetadataAfterHeader)
    {
        if (header.m_DataOffset > header.m_FileSize || fileEnd > m_StreamSize || header.m_FileSize == 0 ||
            header.m_FileSize == UINT32_MAX)
            return kSerializedFileUnusable;
        // The metadata must lie inside the file, or reading it would pass
        // the stream's end.
        if (kSerializedFileHeaderSize + static_cast<uint64_t>(header.m_MetadataSize) > header.m_FileSize)
            return kSerializedFileUnusable;
        header.m_Endianness = bytes[16];
        metadataPosition = kSerializedFileHeaderSize;
        metadataSize = header.m_MetadataSize;
        dataBound = header.m_FileSize;
    }
    else
    {
        if (header.m_MetadataSize == 0 || header.m_MetadataSize > header.m_FileSize || fileEnd > m_StreamSize)
            return kSerializedFileUnusable;
        // The metadata size counts the endianness byte too. For a 1000-byte file with metadata
        // size 200, that byte is at 800, the block runs from 801 for 199 bytes, and object data
        // must end by 800.
        const uint64_t endiannessPosition = header.m_FileSize - header.m_MetadataSize;
        uint8_t endianness = 0;
        if (!m_Reader->ReadBypassingCache(&endianness, m_StartOffset + endiannessPosition, 1))
            return kSerializedFileUnusable;
        header.m_Endianness = endianness;
        // Replaces whatever the header held in this word, because object positions in these
        // formats count from the file's start.
        header.m_DataOffset = 0;
        metadataPosition = endiannessPosition + 1;
        // Cannot wrap below zero, as a metadata size of 0 was refused above.
        metadataSize = header.m_MetadataSize - 1;
        dataBound = endiannessPosition;
    }
    if (header.m_Endianness > kSerializedFileBigEndian)
        return kSerializedFileUnusable;
    // The value 1 marks big-endian data, so using it directly as the swap flag takes a
    // little-endian host for granted.
    m_Swap = header.m_Endianness;

    // The size is bounded by the file, which lies inside the stream.
    dynamic_array<uint8_t> metadata(kMemSerialization);
    metadata.resize(static_cast<size_t>(metadataSize));
    // An empty block skips the read but still goes to the parser, which fails it at the first
    // platform word or count.
    if (metadataSize != 0 &&
        !m_Reader->ReadBypassingCache(metadata.data(), m_StartOffset + metadataPosition, metadataSize))
        return kSerializedFileUnusable;
    if (!ReadSerializedFileMetadata(metadata.data(), metadata.data() + metadata.size(), header.m_DataOffset,
                                    dataBound))
        return kSerializedFileUnusable;
    // Needs the object table and the type trees, so it follows the metadata parse. It comes before
    // the index check so that the script indices it assigns are checked as well.
    if (header.m_Version <= kSerializedFileLastWithoutScriptTypes && !ExtractScriptTypes())
        return kSerializedFileUnusable;
    // PatchClassIDs indexes the script and external tables without tests of its own, so this has
    // to come first.
    if (!CheckTableIndices())
        return kSerializedFileUnusable;
    PatchClassIDs();
    return kSerializedFileOk;
}

// Reads the parts strictly in stored order, since none of them records its own position: one part
// read at the wrong length shifts all that follow. Results go straight into the members, so after
// a false return the tables may be partly filled.
bool SerializedFile::ReadSerializedFileMetadata(const uint8_t* begin, const uint8_t* end, uint32_t dataOffset,
                                                uint64_t dataBound)
{
    const uint32_t version = m_Header.m_Version;
    MetadataCursor cursor(begin, end, m_Swap != 0);

    if (version >= kSerializedFileWithVersionText)
        cursor.ReadText(m_VersionText);
    if (version >= kSerializedFileWithPlatform)
    {
        if (!cursor.Read(m_TargetPlatform))
            return false;
        // Checked before any table is built, so a file for another platform stops here with its
        // own message rather than failing later in the parse.
        if (m_TargetPlatform != kSerializedFileTargetPlatform)
        {
            ErrorString(FormatString(kBuildTargetMessage, m_TargetPlatform).c_str());
            return false;
        }
    }

    // Carries the class ID, script index and stripped flag of each type-table entry over to the
    // object table in format 17. In older formats it stays empty and objects hold these values
    // themselves.
    dynamic_array<SerializedObjectInfo> typeEntries(kMemSerialization);
    if (!ReadTypes(cursor, typeEntries))
        return false;
    // The word lies between the type table and the object table. Left unread, it would be taken
    // for the object count.
    if (version >= kSerializedFileWithVersionText && version <= kSerializedFileWithTypeTreeFlag &&
        !cursor.Skip(4))
        return false;
    if (!ReadObjectTable(cursor, typeEntries, dataOffset, dataBound))
        return false;
    // Waits until here because the rule depends on whether the file has objects and type trees,
    // which is known only once both tables are read.
    if (!PassesVersionTextRule())
    {
        ErrorString(
            FormatString("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual "
                         "version: %s.",
                         StreamPath(), kSerializedFileEngineVersion, m_VersionText.c_str())
                .c_str());
        return false;
    }
    if (version >= kSerializedFileWithScriptTypes && !ReadScriptTypes(cursor))
        return false;
    if (!ReadExternalReferences(cursor))
        return false;
    if (version >= kSerializedFileExternalsWithGUID)
    {
        // Consumed and dropped. As a text read cannot fail, a block that ends before this text
        // still opens.
        EngineString trailing;
        cursor.ReadText(trailing);
    }
    return true;
}

bool SerializedFile::ReadTypes(MetadataCursor& cursor, dynamic_array<SerializedObjectInfo>& typeEntries)
{
    const uint32_t version = m_Header.m_Version;
    const bool swap = cursor.IsSwapped();
    int32_t count = 0;
    if (version < kSerializedFileWithTypeTreeFlag)
    {
        if (!cursor.ReadCount(count, MinimumTypeEntrySize(version)))
            return false;
        // These formats store no flag. Each entry carries a tree, so a table with entries means
        // the file has type trees.
        m_HasTypeTrees = count > 0;
        for (int32_t i = 0; i < count; ++i)
        {
            int32_t classID = 0;
            if (!cursor.Read(classID))
                return false;
            // The tree is parsed before the type is looked up, so a failed parse leaves the type
            // map unchanged and just this local tree to free. Once stored below, it belongs to the
            // type.
            TypeTree* tree = NUVRA_NEW(TypeTree, kMemTypeTree)(kMemTypeTree);
            if (tree == nullptr ||
                !ReadTypeTree(*tree, cursor.Position(), cursor.End(), static_cast<int>(version), swap))
            {
                NUVRA_DELETE(tree, kMemTypeTree);
                return false;
            }
            SerializedType& type = GetOrCreateType(classID);
            // The read plan goes together with the tree it was stored beside, so that no plan
            // stays behind when the tree is replaced.
            NUVRA_DELETE(type.m_ReadPlan, kMemTypeTree);
            NUVRA_DELETE(type.m_Tree, kMemTypeTree); // a repeated class keeps its last tree
            type.m_Tree = tree;
        }
        return true;
    }

    uint8_t hasTypeTrees = 0;
    if (!cursor.Read(hasTypeTrees) || !cursor.ReadCount(count, MinimumTypeEntrySize(version)))
        return false;
    m_HasTypeTrees = hasTypeTrees != 0;
    // The count has already been checked against the bytes left, so a forged number cannot force a
    // huge allocation here.
    if (version >= kSerializedFileWithTypeIndex)
        typeEntries.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t classID = 0;
        int32_t typeKey = 0;
        bool isScript = false;
        if (!cursor.Read(classID))
            return false;
        if (version >= kSerializedFileWithTypeIndex)
        {
            SerializedObjectInfo& entry = typeEntries[static_cast<size_t>(i)];
            int16_t scriptTypeIndex = -1;
            if (!cursor.Read(entry.m_Stripped) || !cursor.Read(scriptTypeIndex))
                return false;
            // The largest class ID accepted is 65535. The whole file is refused, even if no object
            // uses the entry.
            if (classID >= kSerializedFileClassIDLimit)
            {
                ErrorString(FormatString(kClassIDRangeMessage, StreamPath()).c_str());
                return false;
            }
            entry.m_ClassID = classID;
            entry.m_ScriptTypeIndex = scriptTypeIndex;
            // With the table index as key, two entries of the same class stay apart, as scripts of
            // one class ID need. Before format 17 the class ID is the key, and a repeated entry
            // overwrites the hashes and tree of the earlier one.
            typeKey = i;
            isScript = classID == kScriptBehaviourClassID;
        }
        else
        {
            typeKey = classID;
            // In formats 13 to 16 a negative ID marks a script type.
            isScript = classID < 0;
        }
        SerializedType& type = GetOrCreateType(typeKey);
        // The script hash comes before the type hash and is present for script types alone.
        // Reading it for the wrong entries would put the rest of the table 16 bytes out of step.
        if (isScript && !cursor.ReadHash(type.m_ScriptHash))
            return false;
        if (!cursor.ReadHash(type.m_TypeHash))
            return false;
        if (m_HasTypeTrees)
        {
            TypeTree* tree = NUVRA_NEW(TypeTree, kMemTypeTree)(kMemTypeTree);
            if (tree == nullptr ||
                !ReadTypeTree(*tree, cursor.Position(), cursor.End(), static_cast<int>(version), swap))
            {
                NUVRA_DELETE(tree, kMemTypeTree);
                return false;
            }
            NUVRA_DELETE(type.m_ReadPlan, kMemTypeTree);
            NUVRA_DELETE(type.m_Tree, kMemTypeTree);
            type.m_Tree = tree;
        }
    }
    return true;
}

// Fills m_Objects with absolute positions inside the file and with class data that is ready to
// use, whichever format stored it. Script indices are only copied here; CheckTableIndices tests
// them once the script table is known.
bool SerializedFile::ReadObjectTable(MetadataCursor& cursor,
                                     const dynamic_array<SerializedObjectInfo>& typeEntries,
                                     uint32_t dataOffset, uint64_t dataBound)
{
    const uint32_t version = m_Header.m_Version;
    int32_t count = 0;
    if (!cursor.ReadCount(count, MinimumObjectEntrySize(version)))
        return false;
    m_Objects.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        SerializedObjectInfo info;
        uint32_t byteStart = 0;
        if (!cursor.ReadPathID(version, info.m_PathID) || !cursor.Read(byteStart) ||
            !cursor.Read(info.m_ByteSize) || !cursor.Read(info.m_TypeKey))
            return false;
        if (version < kSerializedFileWithTypeIndex)
        {
            // Read as unsigned, so that IDs from 32768 to 65535 do not turn negative when widened.
            uint16_t classID = 0;
            int16_t scriptTypeIndex = 0;
            if (!cursor.Read(classID) || !cursor.Read(scriptTypeIndex))
                return false;
            info.m_ClassID = classID;
            // Formats before 11 have 16 bits in this place too. They are read to keep the cursor
            // in step, but the value is not used as a script index; -1 means no script.
            info.m_ScriptTypeIndex =
                version >= kSerializedFileWithScriptTypes ? scriptTypeIndex : int16_t(-1);
            if (version >= kSerializedFileWithStrippedFlag && !cursor.Read(info.m_Stripped))
                return false;
        }
        else
        {
            // The type key names a type-table entry; one outside the table
            // names nothing and the file is broken.
            if (info.m_TypeKey < 0 || static_cast<size_t>(info.m_TypeKey) >= typeEntries.size())
                return false;
            const SerializedObjectInfo& type = typeEntries[static_cast<size_t>(info.m_TypeKey)];
            info.m_ClassID = type.m_ClassID;
            info.m_ScriptTypeIndex = type.m_ScriptTypeIndex;
            info.m_Stripped = type.m_Stripped;
        }
        // Added in 64 bits, since two 32-bit values and a size can exceed 32 bits. With a data
        // offset of 4096, byte start 100 and size 50, the object covers 4196 up to 4246, and 4246
        // may not pass the data bound.
        const uint64_t start = static_cast<uint64_t>(byteStart) + dataOffset;
        const uint64_t end = start + info.m_ByteSize;
        // The first test also makes the narrowing of the start below lossless, because the start
        // is never above the end.
        if (end > UINT32_MAX || end > dataBound)
            return false;
        info.m_ByteStart = static_cast<uint32_t>(start);
        // Lookups bisect the table: it must be strictly ascending, or some
        // objects could never be found (or the wrong one would be).
        if (!m_Objects.empty() && info.m_PathID <= m_Objects.back().m_PathID)
            return false;
        m_Objects.push_back(info);
    }
    return true;
}

// Type trees describe how the objects were stored. Without them the stored layout has to be taken
// on the strength of the version text, so the text must match. A file with no objects has nothing
// to misread.
bool SerializedFile::PassesVersionTextRule() const
{
    if (m_Objects.empty() || m_HasTypeTrees || (m_Options & kSerializedFileOptionBuiltinResources) != 0)
        return true;
    const size_t lineFeed = m_VersionText.find('\n');
    // The whole rest after the first line feed is compared: "abc\n2" passes, while "abc\n3" and
    // "abc\n2x" fail. A text without a line feed must equal the engine version exactly.
    if (lineFeed != EngineString::npos)
        return m_VersionText.compare(lineFeed + 1, EngineString::npos, kSerializedFileVersionSuffix) == 0;
    return m_VersionText == kSerializedFileEngineVersion;
}

bool SerializedFile::ReadScriptTypes(MetadataCursor& cursor)
{
    const uint32_t version = m_Header.m_Version;
    int32_t count = 0;
    // A 4-byte file index plus a path ID of 8 bytes from format 14 on, or 4 bytes before. Padding
    // ahead of the wide path ID is not counted.
    if (!cursor.ReadCount(count, version >= kSerializedFileWith64BitPathIDs ? 12 : 8))
        return false;
    m_ScriptTypes.resize(static_cast<size_t>(count));
    for (ScriptTypeReference& reference : m_ScriptTypes)
    {
        // The file index cannot be judged yet, because the external references it points into come
        // later in the block.
        if (!cursor.Read(reference.m_LocalFileIndex) || !cursor.ReadPathID(version, reference.m_PathID))
            return false;
    }
    return true;
}

bool SerializedFile::ReadExternalReferences(MetadataCursor& cursor)
{
    const uint32_t version = m_Header.m_Version;
    int32_t count = 0;
    if (!cursor.ReadCount(count, MinimumExternalEntrySize(version)))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        ExternalFileReference reference;
        if (version >= kSerializedFileExternalsWithText)
        {
            EngineString dropped;
            cursor.ReadText(dropped);
        }
        // Below format 5 these fields keep the defaults of ExternalFileReference, and the path
        // alone identifies the file.
        if (version >= kSerializedFileExternalsWithGUID &&
            (!cursor.ReadHash(reference.m_GUID) || !cursor.Read(reference.m_Type)))
            return false;
        cursor.ReadText(reference.m_Path);
        // Checked before the reference is stored. One refused path fails the whole open, as
        // leaving out the entry would shift the indices that script types use.
        if (!IsContainedExternalPath(reference.m_Path.c_str()))
        {
            ErrorString(FormatString(kUnsafeExternalMessage, reference.m_Path.c_str(), StreamPath()).c_str());
            return false;
        }
        m_ExternalReferences.push_back(std::move(reference));
    }
    return true;
}

bool SerializedFile::CheckTableIndices() const
{
    for (const SerializedObjectInfo& info : m_Objects)
    {
        // The value -1 is the one negative allowed. The cast to an unsigned size is reached just
        // for values of 0 and up, so -1 cannot turn into a huge index.
        if (info.m_ScriptTypeIndex < -1 ||
            (info.m_ScriptTypeIndex >= 0 &&
             static_cast<size_t>(info.m_ScriptTypeIndex) >= m_ScriptTypes.size()))
            return false;
    }
    for (const ScriptTypeReference& reference : m_ScriptTypes)
    {
        // The comparison is > and not >=, because index 0 is this file and index n is external n -
        // 1. With three externals, 0 to 3 are valid.
        if (reference.m_LocalFileIndex < 0 ||
            static_cast<size_t>(reference.m_LocalFileIndex) > m_ExternalReferences.size())
            return false;
    }
    return true;
}

// Builds the script table that formats up to 10 do not store, by reading the script reference out
// of each script object's data. It costs one uncached read per script object, and a single failure
// fails the open.
bool SerializedFile::ExtractScriptTypes()
{
    for (SerializedObjectInfo& info : m_Objects)
    {
        if (info.m_ClassID != kScriptBehaviourClassID)
            continue;
        // The tree is the sole source for the field's position, so a script object without one
        // cannot be resolved.
        const auto type = m_Types.find(info.m_TypeKey);
        if (type == m_Types.end() || type->second.m_Tree == nullptr)
        {
            ErrorString(kScriptExtractionMessage);
            return false;
        }
        // The offset of "m_Script": the sizes of the fields before it, each
        // padded to 4 where its node says so.
        uint64_t offset = 0;
        bool found = false;
        for (TypeTreeIterator child = type->second.m_Tree->Root().FirstChild(); child;
             child = child.NextSibling())
        {
            // The name is tested before the size, so the sizes of the wanted field and those after
            // it do not matter.
            if (std::strcmp(child.GetFieldName(), kScriptFieldName) == 0)
            {
                found = true;
                break;
            }
            const TypeTreeNode& node = child.GetNode();
            // Behind a field of variable length the offset differs from object to object. Leaving
            // the loop with found still false turns this into a failure instead of a read at a
            // wrong place.
            if (node.m_ByteSize == kVariableByteSize)
                break;
            offset += static_cast<uint32_t>(node.m_ByteSize);
            // Rounds up to a multiple of 4: 12 bytes of fields and then a 1-byte field with the
            // align flag give 13, which becomes 16. An offset of 12 stays 12.
            if ((node.m_MetaFlags & kMetaAlignBytes) != 0)
                offset = (offset + 3) & ~uint64_t(3);
        }
        // The reference must lie inside the object's own bytes.
        if (!found || offset + kScriptReferenceSize > info.m_ByteSize)
        {
            ErrorString(kScriptExtractionMessage);
            return false;
        }
        int32_t reference[2] = {};
        if (!m_Reader->ReadBypassingCache(reference,
                                          m_StartOffset + static_cast<uint64_t>(info.m_ByteStart) + offset,
                                          kScriptReferenceSize))
        {
            ErrorString(kScriptExtractionMessage);
            return false;
        }
        ScriptTypeReference script;
        // The two words were read raw from the object data, past the metadata cursor, so they have
        // to be swapped here.
        script.m_LocalFileIndex = m_Swap != 0 ? SwapEndianBytes(reference[0]) : reference[0];
        script.m_PathID = m_Swap != 0 ? SwapEndianBytes(reference[1]) : reference[1];
        size_t index = 0;
        // Objects with the same file index and path ID share one entry, so the table lists
        // distinct scripts in the order they are first met.
        while (index < m_ScriptTypes.size() &&
               (m_ScriptTypes[index].m_LocalFileIndex != script.m_LocalFileIndex ||
                m_ScriptTypes[index].m_PathID != script.m_PathID))
            ++index;
        if (index == m_ScriptTypes.size())
        {
            // The index is kept in 16 signed bits. The table stops at 32767 entries, so the
            // highest index is 32766; one more distinct script fails the open.
            if (index >= static_cast<size_t>(INT16_MAX))
            {
                ErrorString(kScriptExtractionMessage);
                return false;
            }
            m_ScriptTypes.push_back(script);
        }
        info.m_ScriptTypeIndex = static_cast<int16_t>(index);
    }
    return true;
}

// Changes the class ID in the object table and leaves the type key alone, so an object still leads
// to the type it was stored with. Each object is switched on once, so a new ID is not mapped
// again.
void SerializedFile::PatchClassIDs()
{
    constexpr int64_t kBuiltinScriptPathID = 12000;
    constexpr const char* kBuiltinResourcesPath = "library/nuvra default resources";
    constexpr uint32_t kBuiltinResourcesGUID[kHashWords] = {0, 0, 14, 0};
    // A script of the built-in resources stands for a built-in class.
    constexpr int32_t kBuiltinScriptClassID = 218;
    for (SerializedObjectInfo& info : m_Objects)
    {
        switch (info.m_ClassID)
        {
        case kScriptBehaviourClassID:
        {
            if (info.m_ScriptTypeIndex < 0)
                break;
            const ScriptTypeReference& script = m_ScriptTypes[static_cast<size_t>(info.m_ScriptTypeIndex)];
            // Indices were checked at open; 0 names this file, not an external.
            if (script.m_LocalFileIndex < 1 || script.m_PathID != kBuiltinScriptPathID)
                break;
            const ExternalFileReference& external =
                m_ExternalReferences[static_cast<size_t>(script.m_LocalFileIndex) - 1];
            // Either match is enough, so a reference with another path but the same GUID is
            // recognised too.
            if (external.m_Path == kBuiltinResourcesPath ||
                std::memcmp(external.m_GUID, kBuiltinResourcesGUID, sizeof(kBuiltinResourcesGUID)) == 0)
            {
                info.m_ClassID = kBuiltinScriptClassID;
                // The object no longer counts as a script, so its link to the script table is cut
                // along with the class change.
                info.m_ScriptTypeIndex = -1;
            }
            break;
        }
        // Classes stored under an ID they have since left.
        case 241:
            info.m_ClassID = 240;
            break;
        case 243:
            info.m_ClassID = 273;
            break;
        case 245:
            info.m_ClassID = 272;
            break;
        case 1012:
            info.m_ClassID = 1011;
            break;
        default:
            break;
        }
    }
}
} // namespace Nuvra
