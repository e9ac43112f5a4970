#pragma once
// Bringing the runtime up and down: the command line and the two folders it
// is handed, and the root domain.
//
//   SetRuntimeCommandLine(1, argv);                        // argv = { "" }
//   SetRuntimeDirectories(managedFolder, managedFolder);   // configuration, data
//   InitializeRuntime("Root Domain");                      // names the root domain
//   ...
//   ShutdownRuntime();
//
// Internal calls may be registered at any time, also before initialisation
// (InternalCalls.h). Main thread only.

#include <string>
#include <vector>

namespace Nuvra::Vorpex
{
struct ScriptingDomain;

// Copies the arguments; null arguments become empty texts.
void SetRuntimeCommandLine(int argc, const char* const* argv);
const std::vector<std::string>& GetRuntimeCommandLine();

void SetRuntimeDirectories(const char* configDirectory, const char* dataDirectory);
const std::string& GetRuntimeConfigDirectory();
const std::string& GetRuntimeDataDirectory();

// Starts the collector on the calling thread when it has not started, names
// the root domain and answers it. Initialising again after a shutdown starts
// the runtime anew under the new name.
ScriptingDomain* InitializeRuntime(const char* rootDomainName);
// Once per initialisation; later calls do nothing.
void ShutdownRuntime();
bool IsRuntimeInitialized();
} // namespace Nuvra::Vorpex
