#pragma once
// The start-up a test binary over the managed runtime shares with the
// player, after it has registered the classes it links:
//
//   RegisterEngineClasses(); RegisterScriptingClasses(); RegisterMyModuleClasses();
//   FinishTestClassRegistration();
//   NuvraEngine::RegisterScriptingApiClasses(); InstallMyModuleBindings();
//   StartTestScriptingRuntime({NuvraEngine::kEngineImageName});
//   ...
//   StopTestScriptingRuntime();

#include <initializer_list>

namespace Nuvra::Testing
{
// The message handler (when none exists yet), the classes' initialisation
// and their start-up callbacks, the message table, the manager table's class
// IDs, the runtime scene manager (when none exists yet) and the object
// model's instance-ID lookup.
void FinishTestClassRegistration();

// Starts the managed runtime without a Data folder, opens the named images,
// looks up the common scripting classes (quietly: classes of modules the
// binary does not link are reported missing) and builds the class tables.
void StartTestScriptingRuntime(std::initializer_list<const char*> images);
// Closes the images and cleans the runtime up.
void StopTestScriptingRuntime();
} // namespace Nuvra::Testing
