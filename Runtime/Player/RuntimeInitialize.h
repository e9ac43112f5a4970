#pragma once
// Process start-up and clean-up of the engine runtime.
//
// RuntimeInitialize runs once per process on the main thread: it records the
// main thread, stores the command line, sets up the memory manager's
// allocator set and the main thread's temporary allocator, then runs the
// initialisation pass of InitCleanupRegistry. RuntimeCleanup undoes it in
// reverse order (the registry's clean-up first, the main thread's memory
// last); a torn-down runtime is never initialised again.

namespace Nuvra
{
// Returns false when the runtime was already initialised (a second call does nothing).
bool RuntimeInitialize(int argc, const char* const* argv);
void RuntimeCleanup();
bool IsRuntimeInitialized();

// The shell's first call into the engine: RuntimeInitialize, then SetupCommandLine.
void EngineInitRuntime(int argc, const char* const* argv);
} // namespace Nuvra
