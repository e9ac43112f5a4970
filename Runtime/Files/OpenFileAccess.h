#pragma once
// The file-access operations of handlers whose open entries hold an IFile in
// `m_OpenFile` (the memory file system, the archive file system, the adapter
// over a single file). Each forwards to the open file and answers the neutral
// result (false, 0 bytes, position 0) when the entry holds none.
//
//   bool MemoryFileSystem::Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead)
//   {
//       return OpenFileAccess::Read(entry, length, buffer, bytesRead);
//   }

#include <cstdint>

namespace Nuvra
{
class FileAccessorHandler;
class FileSystemEntry;
class FileSystemHandler;
class IFile;

namespace OpenFileAccess
{
// Hands a freshly opened file (made with kMemFile) to the entry, served by
// the given handler; a file that did not open is destroyed and the entry's
// error set. Answers whether the entry is open now.
bool Attach(FileSystemEntry& entry, FileSystemHandler* handler, FileAccessorHandler* accessor, IFile* file);
IFile* FileOf(const FileSystemEntry& entry);
bool ReadAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, void* buffer, uint64_t& bytesRead);
bool Read(FileSystemEntry& entry, uint64_t length, void* buffer, uint64_t& bytesRead);
bool WriteAt(FileSystemEntry& entry, uint64_t offset, uint64_t length, const void* data, uint64_t& bytesWritten);
bool Write(FileSystemEntry& entry, uint64_t length, const void* data, uint64_t& bytesWritten);
bool Seek(FileSystemEntry& entry, int64_t offset, uint32_t origin);
uint64_t GetPosition(FileSystemEntry& entry);
bool SetLength(FileSystemEntry& entry, uint64_t length);
} // namespace OpenFileAccess
} // namespace Nuvra
