#include "Runtime/Files/Archive/ArchiveStorageHeader.h"

#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystemEntry.h"

#include <cstring>
#include <string_view>

namespace Nuvra
{
namespace
{
// Three zero bytes, the u32 format, the s64 total size and three u32 fields.
constexpr uint64_t kHeaderFixedSize = 27;
// Under the web signature: "NuvraWeb" and its zero byte, the fixed fields,
// and the one byte between the written header and what follows.
constexpr uint64_t kWebHeaderFixedSize = 36;

// Longest signature plus its zero byte.
constexpr size_t kSignatureProbeSize = 13;
} // namespace

bool IsLegacyArchiveHeader(const ArchiveStorageHeader& header)
{
    if (header.m_Signature == kArchiveSignatureRaw || header.m_Signature == kArchiveSignatureLegacy)
        return true;
    return header.m_Signature == kArchiveSignatureWeb && header.m_FormatVersion != kArchiveFormatVersion;
}

uint64_t GetArchiveHeaderSize(const ArchiveStorageHeader& header)
{
    const uint64_t versions = header.m_PlayerVersion.size() + header.m_EngineVersion.size();
    if ((header.m_Flags & kArchiveWebSignature) != 0)
        return kWebHeaderFixedSize + versions;
    return kHeaderFixedSize + header.m_Signature.size() + versions;
}

uint64_t GetArchiveTablePosition(const ArchiveStorageHeader& header)
{
    if ((header.m_Flags & kArchiveTableAtEnd) != 0)
    {
        if (header.m_TotalSize == 0 || header.m_TotalSize < header.m_TableCompressedSize)
            return 0;
        return header.m_TotalSize - header.m_TableCompressedSize;
    }
    return GetArchiveHeaderSize(header);
}

uint64_t GetArchiveDataPosition(const ArchiveStorageHeader& header)
{
    if (IsLegacyArchiveHeader(header))
        return header.m_TableCompressedSize;
    const uint64_t headerSize = GetArchiveHeaderSize(header);
    if ((header.m_Flags & kArchiveTableAtEnd) != 0)
        return headerSize;
    return headerSize + header.m_TableCompressedSize;
}

uint64_t GetArchiveTableSize(uint64_t blockCount, bool withDirectory, uint64_t nodeCount, uint64_t pathBytes)
{
    uint64_t size = kArchiveChecksumSize + sizeof(uint32_t) + kArchiveBlockRecordSize * blockCount;
    if (withDirectory)
        size += sizeof(uint32_t) + kArchiveNodeFixedSize * nodeCount + pathBytes;
    return size;
}

bool IsArchiveSignature(const FileSystemEntry& entry)
{
    FileAccessor accessor;
    if (!accessor.Open(entry, kFileOpenRead, 0))
        return false;
    char probe[kSignatureProbeSize] = {};
    uint64_t read = 0;
    if (!accessor.ReadAt(0, sizeof(probe), probe, read))
        return false;
    // The text runs to the first zero byte or to the end of what was read;
    // a text as long as the probe is longer than every signature.
    const size_t length = strnlen(probe, static_cast<size_t>(read));
    if (length == sizeof(probe))
        return false;
    const std::string_view text(probe, length);
    return text == kArchiveSignature || text == kArchiveSignatureWeb || text == kArchiveSignatureRaw ||
           text == kArchiveSignatureLegacy;
}

bool IsSerializedFileName(const char* path)
{
    const char* name = std::strrchr(path, '/');
    name = name != nullptr ? name + 1 : path;
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr)
        return true;
    const char* extension = dot + 1;
    return *extension == '\0' || std::strcmp(extension, "assets") == 0 || std::strcmp(extension, "sharedAssets") == 0;
}
} // namespace Nuvra
