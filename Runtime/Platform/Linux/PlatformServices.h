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
// $XDG_DATA_HOME/nuvra, else $HOME/.local/share/nuvra.
std::string GetApplicationRootPath();
// The documents folder under the application root ("<root>/Documents"),
// computed once and kept for the process.
const std::string& GetDocumentsFolderPath();
// The caches folder under the application root ("<root>/Caches").
std::string GetCachesFolderPath();
// The folder that holds the running executable; empty when unknown.
std::string GetExecutableFolderPath();

// Marks a file or folder as left out of backups (a one-byte extended
// attribute), or clears the mark. Clearing an absent mark succeeds.
bool SetExcludedFromBackup(const char* path, bool excluded);
} // namespace Nuvra
