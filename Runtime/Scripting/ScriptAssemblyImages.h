#pragma once
// The images of the script assemblies, in the order the script assembly
// manager lists their names: where class look-ups search after the core
// library, and where the engine's own exception class is found (the first
// image).
//
//   const char* names[] = {"NuvraEngine.dll", "Assembly-CSharp.dll"};
//   OpenScriptAssemblies(names, 2);
//   ScriptingImagePtr engine = GetScriptAssemblyImage(0);
//
// Opened and cleared on the main thread by the script assembly manager;
// read from any thread that logs or looks up classes.

#include "Platform/Vorpex/ScriptingServices.h"

#include <cstddef>

namespace Nuvra
{
// Replaces the list: one image per name, in order. A name the runtime
// cannot open (null, empty, unknown; ".dll" may be left out) keeps a null
// image at its index.
void OpenScriptAssemblies(const char* const* names, size_t count);
void CloseScriptAssemblies();
size_t GetScriptAssemblyCount();
// Null for a name that could not be opened and for an index past the end.
ScriptingImagePtr GetScriptAssemblyImage(size_t index);
} // namespace Nuvra
