#pragma once
// Copying and moving files and whole directory trees, within one handler
// (the handler's own Copy/Move, a rename on disk) or across handlers
// (streamed through one temporary buffer). A move with kBackupDestination
// keeps the old destination aside and puts it back when the move fails.
//
//   FileSystemEntry from("/tmp/a"), to("mem:/a");
//   MoveFileOrDirectory(from, to, 0);   // copies, then deletes the source

#include "Runtime/Files/FileSystemTypes.h"

#include <cstdint>

namespace Nuvra
{
class FileSystemEntry;

// Largest chunk a streamed copy moves at once.
constexpr uint64_t kCopyChunkSize = 65536;

bool CopyFileOrDirectory(FileSystemEntry& source, FileSystemEntry& destination, uint32_t copyFlags);
// The outcome of the first rename attempt is left in the source's lastError.
bool MoveFileOrDirectory(FileSystemEntry& source, FileSystemEntry& destination, uint32_t copyFlags);
// Copy, then delete the source; rolls back what it can on failure.
bool MoveByCopy(FileSystemEntry& source, FileSystemEntry& destination, uint32_t copyFlags);
// Streams one file's bytes from source to destination (opened for reading
// and writing) in chunks. A source that stops delivering bytes before its
// length is a failure, never an endless loop.
bool StreamFileContents(FileSystemEntry& source, FileSystemEntry& destination);
} // namespace Nuvra
