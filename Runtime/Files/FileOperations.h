#pragma once
// One-call file operations on path text; each binds its own entry.
//
//   EngineString text;
//   if (ReadTextFile(text, "/tmp/settings.txt")) ...
//   WriteBytesToFile(data, size, "/tmp/out.bin");

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>
#include <set>

namespace Nuvra
{
bool DirectoryExists(const char* path);
// True for an existing item that is not a directory.
bool FileExists(const char* path);
bool PathIsAbsolute(const char* path);
EngineString MakeAbsolutePath(const char* path);
// Inserts the full path of every item directly inside the directory; true.
bool ListDirectory(const char* path, uint32_t filter, std::set<EngineString>& out);
// The whole file; on failure the text is emptied.
bool ReadTextFile(EngineString& out, const char* path);
// Writes (creating or truncating) the file; a failed close is a failure too,
// since the data may not have reached the disk.
bool WriteBytesToFile(const void* data, uint64_t length, const char* path);
bool ReadFromFile(const char* path, void* buffer, uint64_t offset, uint64_t length);
uint64_t GetFileLength(const char* path);
bool SetFileFlags(const char* path, uint32_t mask, uint32_t values);
bool IsFileLocked(const char* path);
bool DeletePathRecursive(const char* path);
// True when the path is a directory or was created as one.
bool CreateDirectoryIfMissing(const char* path);
} // namespace Nuvra
