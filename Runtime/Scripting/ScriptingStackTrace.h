#pragma once
// Script stack traces for the engine's log. The log calls the provider for
// every message (once the script assembly manager has installed it); the
// provider asks the managed StackTraceUtility for the calling thread's
// script frames, appends the native file and line, and post-processes the
// text into the stripped trace.
//
//   SetStackTraceProvider(&ScriptingStackTraceProvider);   // the script assembly manager, at its wake-up
//   ErrorString("Missing texture");                 // the entry now carries the script frames
//
// Nothing here raises into native code: a failure of the managed methods is
// printed or logged and the message goes on without a trace.

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>
#include <string>

namespace Nuvra
{
// Mode bit 0x40000: no trace at all; 0x4000: no "[file line n]" suffix.
// Threads the runtime does not know get no trace.
void ScriptingStackTraceProvider(const std::string& message, std::string& strippedTrace, std::string& fullTrace,
                                 int errorNumber, std::string& file, int& line, uint32_t mode, int32_t instanceID);

// The managed post-processing of a raw trace (engine frames stripped). The
// first call in the process first hands the project folder to the managed
// side. processed stays unchanged when the managed side cannot do it.
void PostprocessStackTrace(const EngineString& rawTrace, EngineString& processedTrace);

// Test support: the project folder is otherwise handed over once per process.
void ResetProjectFolderHandedOver();
} // namespace Nuvra
