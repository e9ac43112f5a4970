#pragma once
// The small value types that every file-system call carries: error codes,
// open modes, seek origins, modification times, enumeration records and the
// enumeration filter.

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// Path text capacity of an entry, terminator included. Longer paths are
// refused rather than cut: a cut path would name a different file.
constexpr size_t kFileSystemPathCapacity = 1040;

enum class FileSystemError : int32_t
{
    None = 0,
    NotFound = 1,
    AccessDenied = 9,
    DifferentVolume = 10,
    Failed = 14,
    NotSupported = 15,
};

// Open modes of FileAccessorHandler::Open.
enum FileOpenMode : uint32_t
{
    kFileOpenRead = 0,
    kFileOpenWrite = 1,     // create or truncate
    kFileOpenReadWrite = 2, // create when missing
    kFileOpenAppend = 3,    // create when missing, position at the end
};

// Origins of FileAccessorHandler::Seek; any other value seeks from the start.
enum FileSeekOrigin : uint32_t
{
    kFileSeekBegin = 1,
    kFileSeekCurrent = 2,
    kFileSeekEnd = 3,
};

// Modification time: seconds since 1970 in 48 bits. All zero means unknown.
struct FileTimestamp
{
    uint16_t m_SecondsHigh = 0;
    uint16_t m_Zero = 0;
    uint32_t m_SecondsLow = 0;

    static FileTimestamp FromSeconds(uint64_t seconds)
    {
        FileTimestamp stamp;
        stamp.m_SecondsHigh = static_cast<uint16_t>(seconds >> 32);
        stamp.m_SecondsLow = static_cast<uint32_t>(seconds);
        return stamp;
    }
    uint64_t Seconds() const { return (static_cast<uint64_t>(m_SecondsHigh) << 32) | m_SecondsLow; }
    bool IsZero() const { return m_SecondsHigh == 0 && m_Zero == 0 && m_SecondsLow == 0; }
};

struct DirectoryEntryInfo
{
    char m_Path[kFileSystemPathCapacity] = {};
    FileTimestamp m_ModificationTime;
    bool m_IsDirectory = false;
    bool m_IsSymlink = false;
    bool m_IsHidden = false; // the name begins with "."
};

// Bits of the enumeration filter: a removed item is not returned.
enum EnumerationFilter : uint32_t
{
    kSkipHiddenFiles = 2,
    kSkipHiddenDirectories = 4,
    kSkipFiles = 8,
    kSkipDirectories = 16,
    kSkipIgnoredNames = 32, // names beginning with ".", "cvs" in any case, names ending with "~"
    kSkipTempFiles = 64,    // files (not directories) ending with ".tmp" in any case
};

// Whether the filter removes an item; name is the item's last component.
bool IsRemovedByEnumerationFilter(const char* name, bool isDirectory, uint32_t filter);

// Flags of CopyFileOrDirectory and MoveFileOrDirectory.
enum CopyFlags : uint32_t
{
    kReplaceDestination = 1,
    kBackupDestination = 2,
    kRollbackCopy = 4,
};
} // namespace Nuvra
