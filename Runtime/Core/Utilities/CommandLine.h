#pragma once
// The process's argument list, and the two questions any module may ask of
// it: is an option present, and which values follow it.
//
//   SetupCommandLine(argc, argv);                        // once by the shell
//   if (HasCommandLineOption("no-extensions")) ...
//   EngineString mode = GetCommandLineOptionValue("debugallocator");
//
// Options are "-name", matched ignoring ASCII case; every argument is tested,
// the program path included. An option's values are the arguments after it
// up to the next one that begins with '-'.

#include "Runtime/Core/Utilities/EngineString.h"

#include <vector>

namespace Nuvra
{
// Stores the arguments (the vector is not copied: it must stay valid for as
// long as the command line is read) and reads "batchmode", "automated",
// "runNativeTests" and "stackTraceLogType". A further call replaces the
// stored arguments and reads the flags again.
void SetupCommandLine(int argc, const char* const* argv);

// The stored arguments as SetupCommandLine received them (0 and null before).
int GetCommandLineArgumentCount();
const char* const* GetCommandLineArgumentVector();

bool HasCommandLineOption(const char* name);
// The values of the first occurrence of the option; empty when absent.
std::vector<EngineString> GetCommandLineOptionValues(const char* name);
// The first value, or an empty string.
EngineString GetCommandLineOptionValue(const char* name);

// False when "batchmode" or "automated" was given.
bool IsInteractiveRun();
bool NativeTestsRequested();
bool IsBatchMode();
} // namespace Nuvra
