#pragma once
// Finding managed classes and methods by name: the core library first, then
// each script assembly in list order (ScriptAssemblyImages.h); the first
// class of that namespace and name wins. The assembly name callers pass is
// not used for the search (it is only reported).
//
//   ScriptingClassPtr klass = FindScriptingClassInAssemblies("NuvraEngine.dll", "NuvraEngine", "Camera");
//   ScriptingMethodPtr fire = RequireScriptingMethod("NuvraEngine.dll", "NuvraEngine", "Camera", "FireOnPreCull");
//
// Installed as the back end of the engine's class look-ups
// (ScriptingClassLookup.h: FindScriptingClass, RequireScriptingClass,
// FindScriptingMethod) while the runtime runs.

#include "Platform/Vorpex/ScriptingServices.h"

#include <cstdint>

namespace Nuvra
{
// Null when absent; null images are skipped.
ScriptingClassPtr FindScriptingClassInAssemblies(const char* assemblyName, const char* namespaceName,
                                                 const char* className);
// The method of any parameter count, the class's bases included; when absent
// logs "Unable to find method %s in [%s]%s.%s" and answers null.
ScriptingMethodPtr RequireScriptingMethod(const char* assemblyName, const char* namespaceName, const char* className,
                                          const char* methodName);
// Null for a null class. FindMethodInClass with any parameter count and the
// flags; when that finds nothing and kFindMethodThisClassOnly is clear, the
// same search from the base class.
ScriptingMethodPtr FindScriptingMethodWithFlags(ScriptingClassPtr klass, const char* methodName, uint32_t flags);
// Searches each class from klass towards its bases, each on its own, up to
// but not including stopClass (or to the root); null when not found.
ScriptingMethodPtr FindScriptingMethodUpTo(const char* methodName, ScriptingClassPtr klass,
                                           ScriptingClassPtr stopClass);
// Walks from klass to its bases while the class is a generic definition and
// not stopClass; answers where it stops.
ScriptingClassPtr SkipGenericDefinitionsUpTo(ScriptingClassPtr klass, ScriptingClassPtr stopClass);

// Makes the engine's class look-ups answer through this search (installed by
// StartScriptingRuntime, removed by CleanupScriptingRuntime).
void InstallScriptingClassSearch();
void RemoveScriptingClassSearch();
} // namespace Nuvra
