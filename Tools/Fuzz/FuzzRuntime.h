#pragma once
// The engine set-up shared by the fuzz targets and their seed maker: the
// runtime as the player starts it (main thread, memory, file system,
// asynchronous reader), every class the fixtures store registered, and
// object references answered without loading anything. The engine's log
// stays quiet: corrupt inputs log errors on purpose.
//
//   extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
//   {
//       Nuvra::Fuzz::StartFuzzRuntime(*argc, *argv);
//       return 0;
//   }
//
// The runtime is never torn down: a fuzz target ends by exiting.

#include <cstddef>
#include <cstdint>

namespace Nuvra::Fuzz
{
// registerMoreClasses, when given, registers a target's own module classes
// before the class registry is initialised.
void StartFuzzRuntime(int argc, const char* const* argv, void (*registerMoreClasses)() = nullptr);

// Each input reaches its reader as a file, as outside data does: one scratch
// file per process (in $TMPDIR or /tmp, named with the given extension),
// removed at exit.
void SetUpScratchFile(const char* extension);
const char* GetScratchPath();
// Writes an input to the scratch file. A failure is the machine's, not the
// input's: the run stops rather than fuzz nothing.
void WriteScratchFile(const uint8_t* data, size_t size);
} // namespace Nuvra::Fuzz
