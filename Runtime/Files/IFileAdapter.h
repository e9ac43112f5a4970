#pragma once
// MakeFileEntryForFile: lets an open IFile (a memory file, a file inside an
// archive) be read and written through the engine's file API. The answer is
// an entry with no file-system handler whose accessor handler is an
// IFileAdapter forwarding every file-access operation to the file, so a
// FileAccessor opens it like any other entry. The adapter lives while an
// entry (or a copy of one) refers to it; an entry can be opened and closed
// again as often as needed. When the adapter owns the file, the file is
// closed and destroyed with the adapter, after the last entry is gone.
//
//   MemoryFile* file = NUVRA_NEW(MemoryFile, kMemFile)(kMemFile, data, kFileOpenRead);
//   FileSystemEntry entry = MakeFileEntryForFile(kMemFile, file, true);
//   FileAccessor accessor;
//   if (accessor.Open(entry, kFileOpenRead, 0))
//       accessor.Read(length, buffer, bytesRead);

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Files/FileSystemEntry.h"

namespace Nuvra
{
class IFile;

// The adapter is allocated with label; so is an owned file, which it frees
// with that label. A null file gives an empty entry (no handler) and an
// error in the log.
FileSystemEntry MakeFileEntryForFile(MemLabel label, IFile* file, bool ownsFile);
} // namespace Nuvra
