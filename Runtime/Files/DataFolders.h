#pragma once
// The installed application's folders and directory helpers built on the
// file system: recursive creation and fresh temporary cache directories.
//
//   CreateDirectoryRecursive("/tmp/a/b/c");
//   EngineString dir = CreateTemporaryCacheDirectory("/tmp/cache/", 100);

#include "Runtime/Core/Utilities/EngineString.h"

namespace Nuvra
{
// True when the path is empty, already a directory, or was created with
// every missing parent; false when a file is in the way.
bool CreateDirectoryRecursive(const char* path);

EngineString GetApplicationContentsPath();
EngineString GetDataPath();            // <contents>/Data
EngineString GetStreamingAssetsPath(); // <data>/Raw
// The per-user documents folder, created when missing; empty on failure.
EngineString GetPersistentDataPath();
const char* GetSharedCacheFolderName();

// Creates base + a new GUID's text as a directory of its own: a directory
// that already exists is never taken as newly made. Empty after attempts
// tries (or with 0 attempts).
EngineString CreateTemporaryCacheDirectory(const char* base, int attempts);
} // namespace Nuvra
