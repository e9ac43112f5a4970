#pragma once
// Look-ups of managed classes and methods by name, and the lists of
// functions that build and release caches of them when the script classes
// are (re)loaded.
//
//   ScriptingClassPtr vector3 = FindScriptingClass("NuvraEngine.dll", "NuvraEngine", "Vector3");  // silent
//   ScriptingClassPtr object = RequireScriptingClass("NuvraEngine.dll", "NuvraEngine", "Object"); // logs when absent
//   ScriptingMethodPtr method = FindScriptingMethod("NuvraEngine.dll", "NuvraEngine", "Application",
//                                                   "CallLogCallback", &flag);
//   RegisterScriptingClassCacheCallbacks(&BuildMyCache, &ReleaseMyCache);
//
// The answers come from the managed runtime through a ScriptingLookupBackend;
// with none installed every class and method is absent. Main thread only.

#include <cstdint>

namespace Nuvra
{
// Opaque handles: the managed runtime's own records, named here without its
// headers (the scripting services give the same names to the same types).
namespace Vorpex
{
class ScriptingClass;
struct ScriptingMethod;
} // namespace Vorpex
using ScriptingClassPtr = Vorpex::ScriptingClass*;
using ScriptingMethodPtr = Vorpex::ScriptingMethod*;

class ScriptingLookupBackend
{
public:
    virtual ~ScriptingLookupBackend() = default;
    // Null when the assembly has no such class.
    virtual ScriptingClassPtr FindClass(const char* assembly, const char* nameSpace, const char* name) = 0;
    // Null when the class has no such method; flag is the byte the runtime
    // returns with a method.
    virtual ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name, uint8_t& flag) = 0;
};

// Installs the back end (null: none); returns the one it replaces.
ScriptingLookupBackend* SetScriptingLookupBackend(ScriptingLookupBackend* backend);

// The class, or null, silently.
ScriptingClassPtr FindScriptingClass(const char* assembly, const char* nameSpace, const char* name);
// The class; null after logging "Unable to find type [%s]%s.%s" as an error.
ScriptingClassPtr RequireScriptingClass(const char* assembly, const char* nameSpace, const char* name);
// The method of the named class, with its flag byte (0 when absent); null
// after logging "Unable to find method %s in [%s]%s.%s" as an error.
ScriptingMethodPtr FindScriptingMethod(const char* assembly, const char* nameSpace, const char* className,
                                       const char* methodName, uint8_t* flag);

// Class caches: build functions run when the script classes are loaded,
// release functions when they go away. Each list holds up to 64 functions.
using ScriptingClassCacheFunction = void (*)();
void RegisterScriptingClassCacheCallbacks(ScriptingClassCacheFunction build, ScriptingClassCacheFunction release);
// Run by the script manager as it loads and unloads the script classes.
void RebuildScriptingClassCaches();
void ReleaseScriptingClassCaches();
} // namespace Nuvra
