#pragma once
// Bringing the scripting runtime up and down, and registering the internal
// calls through which the managed API reaches native code.
//
//   StartScriptingRuntimeForDataFolder("/app/Data");   // the shell, before the engine starts
//   ...
//   CleanupScriptingRuntime();                          // the player's shutdown, near its end
//
// Internal calls are registered before the runtime is initialised: the
// registration only fills the runtime's name table. A binding registers each
// native body under its registration name:
//
//   float Time_get_time();
//   RegisterInternalCall("NuvraEngine.Time::get_time", &Time_get_time);
//
// Main thread only.

#include "Platform/Vorpex/InternalCalls.h"

#include <typeinfo>

namespace Nuvra
{
// The root domain's name.
inline constexpr const char* kRootDomainName = "VORPEX Root Domain";
// The folder inside the data folder that holds the script assemblies and the
// runtime's configuration.
inline constexpr const char* kManagedFolderName = "Managed";

// name: "Namespace.Class::Method" with no parameter list, living for the
// whole process (a literal). A name registered again takes the new function.
void RegisterInternalCall(const char* name, Vorpex::InternalCallFunction function);
// The same, remembering the function's C++ type so that a managed wrapper
// expecting another type refuses it instead of calling it.
template <class R, class... A>
void RegisterInternalCall(const char* name, R (*function)(A...))
{
    Vorpex::AddInternalCall(name, Vorpex::AsInternalCallFunction(function), &typeid(R (*)(A...)));
}

// Runs the registrars of every binding this library holds, grouped by
// managed class in case-insensitive alphabetical order of the class names,
// then the registrars other libraries added.
void RegisterAllInternalCalls();
// A registrar of bindings that live in another library (an engine module),
// run by RegisterAllInternalCalls after this library's own. At most 64.
using InternalCallRegistrar = void (*)();
void AddInternalCallRegistrar(InternalCallRegistrar registrar);

// Registers every internal call, hands the runtime the command line and the
// two folders, initialises it with the root domain kRootDomainName, makes
// the managed classes findable by name and lets the object model keep
// wrappers through the runtime. Answers true.
bool StartScriptingRuntime(const char* configDirectory, const char* dataDirectory, int argc,
                           const char* const* argv);
// The player's form: the "Managed" folder inside the data folder as both
// folders, and a command line of one empty argument.
bool StartScriptingRuntimeForDataFolder(const char* dataFolder);
// Removes the log's stack-trace provider first, so that no message can call
// into a runtime that is going away, then shuts the runtime down.
void CleanupScriptingRuntime();
} // namespace Nuvra
