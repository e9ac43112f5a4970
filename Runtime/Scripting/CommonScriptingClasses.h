#pragma once
// CommonScriptingClasses: the managed classes and methods of the engine's API
// assembly that native code calls into (to raise events, run coroutines,
// check attributes, box values), looked up once and kept in one record.
//
//   const CommonScriptingClasses* classes = GetCommonScriptingClasses();
//   if (classes->m_ApplicationCallLogCallback.m_Method != nullptr)
//       ...                                     // every entry may be null
//
// The record is built on first use and registered with the bridge's class
// caches: rebuilt whenever the script classes are reloaded, released (and
// rebuilt on the next access) when they go away. Absent required classes and
// methods are logged once per build; absent optional classes are silent.
// Main thread only.

#include "Runtime/Scripting/ScriptingClassLookup.h"

#include <cstdint>

namespace Nuvra
{
struct ScriptingMethodEntry
{
    ScriptingMethodPtr m_Method;
    uint8_t m_Flag; // the byte the look-up returns with the method
};

struct CommonScriptingClasses
{
#define NUVRA_OPTIONAL_CLASS(nameSpace, name, field) ScriptingClassPtr field;
#define NUVRA_REQUIRED_CLASS(nameSpace, name, field) ScriptingClassPtr field;
#define NUVRA_SCRIPTING_METHOD(nameSpace, className, method, field) ScriptingMethodEntry field;
#include "Runtime/Scripting/CommonScriptingClasses.def"
#undef NUVRA_OPTIONAL_CLASS
#undef NUVRA_REQUIRED_CLASS
#undef NUVRA_SCRIPTING_METHOD
};

constexpr const char* kEngineAssemblyName = "NuvraEngine.dll";

// The record, built when absent (null only when its memory cannot be had).
const CommonScriptingClasses* GetCommonScriptingClasses();
// The bridge's rebuild and release functions for the record.
void BuildCommonScriptingClasses();
void ReleaseCommonScriptingClasses();
} // namespace Nuvra
