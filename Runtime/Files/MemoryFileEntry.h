#pragma once
// CreateMemoryFileEntry: caller bytes as an entry that the file API reads and
// writes, with no file system involved. The bytes become single-block memory
// file data (in place, borrowed or handed over), a MemoryFile is opened on
// it, and the entry reaches that file through MakeFileEntryForFile.
//
//   FileSystemEntry entry = CreateMemoryFileEntry(kMemFile, kFileOpenRead, table, tableSize, false);
//   FileAccessor accessor;
//   accessor.Open(entry, kFileOpenRead, 0);
//   accessor.Read(4, &count, bytesRead);          // reads table in place

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Files/FileSystemEntry.h"

#include <cstdint>

namespace Nuvra
{
// bytes and length as the SingleBlockMemoryFileData constructor takes them
// (takeOwnership hands over bytes from the labelled allocator with label);
// mode is a FileOpenMode. A mode outside those gives an empty entry (no
// handler) and an error in the log; handed-over bytes are freed then.
FileSystemEntry CreateMemoryFileEntry(MemLabel label, uint32_t mode, void* bytes, uint64_t length,
                                      bool takeOwnership);
} // namespace Nuvra
