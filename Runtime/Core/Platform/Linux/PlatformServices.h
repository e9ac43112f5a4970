#pragma once
// The small Linux layer in place of the mobile platform's device services:
// processor count, the monotonic clock, thread naming and the documents
// folder. Engine code reaches the clock only through the time layer.

#include <cstdint>
#include <string>

namespace Nuvra
{
// Number of processors this process may run on, at least 1.
int GetProcessorCount();

// Physical memory in megabytes, asked of the system once and kept; 0 when
// the system does not say.
int GetPhysicalMemoryMB();

// Nanoseconds of the monotonic clock. Only the time layer calls this.
uint64_t GetMonotonicClockNanoseconds();

// Linux allows 15 bytes of thread name: longer names are cut there (at a
// UTF-8 character boundary) rather than lost.
constexpr int kMaxPlatformThreadNameLength = 15;
std::string TruncateThreadName(const char* name);
void SetCurrentThreadName(const char* name);

// The per-application root folder: $NUVRA_APPLICATION_ROOT when set, else
// $XDG_DATA_HOME/nuvra, else $HOME/.local/share/nuvra. Read anew on each call;
// the folder getters below keep their first answer.
std::string GetApplicationRootPath();
// The player's folders, each computed on first request and kept for the
// process (later changes of the environment do not move them): documents
// ("<root>/Documents"), library ("<root>/Library", where the download cache
// lives) and caches ("<root>/Caches").
const std::string& GetDocumentsFolderPath();
const std::string& GetLibraryFolderPath();
const std::string& GetCachesFolderPath();
// The folder that holds the running executable (the application bundle
// folder); empty when unknown. Computed once.
const std::string& GetExecutableFolderPath();

// Marks a file or folder as left out of backups (a one-byte extended
// attribute in the "user." namespace), or removes the mark. False when the
// file system refuses: no such path, no user attributes there, or removing a
// mark that is not set.
bool SetExcludedFromBackup(const char* path, bool excluded);
} // namespace Nuvra
