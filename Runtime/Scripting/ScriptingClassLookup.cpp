/*
 * Sends look-ups of managed classes and methods by name through one replaceable back end, and adds
 * the error logging for callers that need the result. Every class look-up passes through
 * FindScriptingClass, so the handling of a missing back end or a null name sits there alone.
 * Separately, two callback lists let other code build and release its cached handles as script
 * classes come and go.
 */
#include "Runtime/Scripting/ScriptingClassLookup.h"

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

namespace Nuvra
{
namespace
{
// Main thread only, like every look-up.
ScriptingLookupBackend* s_Backend = nullptr;
// Constant-initialized, so static initializers in other files can register before any dynamic
// initialization here.
constinit CallbackArray<void()> s_RebuildCallbacks;
constinit CallbackArray<void()> s_ReleaseCallbacks;

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }
} // namespace

ScriptingLookupBackend* SetScriptingLookupBackend(ScriptingLookupBackend* backend)
{
    ScriptingLookupBackend* previous = s_Backend;
    s_Backend = backend;
    return previous;
}

ScriptingClassPtr FindScriptingClass(const char* assembly, const char* nameSpace, const char* name)
{
    // Only the class name is required; a null assembly or namespace becomes an empty string, so
    // the back end is never passed a null name.
    if (s_Backend == nullptr || name == nullptr)
        return nullptr;
    return s_Backend->FindClass(OrEmpty(assembly), OrEmpty(nameSpace), name);
}

ScriptingClassPtr RequireScriptingClass(const char* assembly, const char* nameSpace, const char* name)
{
    ScriptingClassPtr klass = FindScriptingClass(assembly, nameSpace, name);
    if (klass == nullptr)
    {
        ErrorString(FormatString("Unable to find type [%s]%s.%s", OrEmpty(assembly), OrEmpty(nameSpace), OrEmpty(name))
                        .c_str());
    }
    return klass;
}

ScriptingMethodPtr FindScriptingMethod(const char* assembly, const char* nameSpace, const char* className,
                                       const char* methodName, uint8_t* flag)
{
    uint8_t methodFlag = 0;
    ScriptingMethodPtr method = nullptr;
    if (ScriptingClassPtr klass = FindScriptingClass(assembly, nameSpace, className))
    {
        // A class can only have come from the back end, so s_Backend is known to be set here.
        if (methodName != nullptr)
            method = s_Backend->FindMethod(klass, methodName, methodFlag);
    }
    if (method == nullptr)
    {
        // The back end may have written the flag before failing; clearing it keeps the rule that
        // an absent method reports 0.
        methodFlag = 0;
        ErrorString(FormatString("Unable to find method %s in [%s]%s.%s", OrEmpty(methodName), OrEmpty(assembly),
                                 OrEmpty(nameSpace), OrEmpty(className))
                        .c_str());
    }
    if (flag != nullptr)
        *flag = methodFlag;
    return method;
}

void RegisterScriptingClassCacheCallbacks(ScriptingClassCacheFunction build, ScriptingClassCacheFunction release)
{
    // Either function may be null, so the two lists can differ in length and their entries do not
    // pair up by position.
    if (build != nullptr)
        s_RebuildCallbacks.Register(build);
    if (release != nullptr)
        s_ReleaseCallbacks.Register(release);
}

void RebuildScriptingClassCaches() { s_RebuildCallbacks.Invoke(); }

void ReleaseScriptingClassCaches() { s_ReleaseCallbacks.Invoke(); }
} // namespace Nuvra
