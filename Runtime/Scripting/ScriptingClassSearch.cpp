/*
 * Finds managed classes and methods by walking the core library and the script assemblies, and
 * answers the engine's general look-ups from the same walk. RuntimeClassLookup adapts that
 * interface to the search function here; it takes effect once InstallScriptingClassSearch has run.
 * The functions declared in this file's header call the runtime directly and work without that
 * step.
 */
#include "Runtime/Scripting/ScriptingClassSearch.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptingClassLookup.h"

namespace Nuvra
{
namespace
{
// Methods are matched by name alone, so overloads that differ in their parameters are not told
// apart.
constexpr int kAnyParameterCount = -1;
constexpr int kRequireMethodLine = 28;

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

class RuntimeClassLookup : public ScriptingLookupBackend
{
public:
    ScriptingClassPtr FindClass(const char* assembly, const char* nameSpace, const char* name) override
    {
        return FindScriptingClassInAssemblies(assembly, nameSpace, name);
    }

    ScriptingMethodPtr FindMethod(ScriptingClassPtr klass, const char* name, uint8_t& flag) override
    {
        // This search has no flag byte to offer, so FindScriptingMethod reports 0 through it even
        // for a method it finds.
        flag = 0;
        return ScriptingClassFindMethod(klass, name, kAnyParameterCount);
    }
};

RuntimeClassLookup s_Lookup;
} // namespace

ScriptingClassPtr FindScriptingClassInAssemblies(const char* assemblyName, const char* namespaceName,
                                                 const char* className)
{
    if (className == nullptr)
        return nullptr;
    const char* nameSpace = OrEmpty(namespaceName);
    // Because the core library is asked first, a script class with the same namespace and name as
    // a core class is never returned.
    if (ScriptingClassPtr klass = ScriptingClassFromName(ScriptingCoreLibraryImage(), nameSpace, className))
        return klass;
    const size_t count = GetScriptAssemblyCount();
    for (size_t i = 0; i < count; ++i)
    {
        if (ScriptingClassPtr klass = ScriptingClassFromName(GetScriptAssemblyImage(i), nameSpace, className))
            return klass;
    }
    return nullptr;
}

ScriptingMethodPtr RequireScriptingMethod(const char* assemblyName, const char* namespaceName, const char* className,
                                          const char* methodName)
{
    ScriptingMethodPtr method = nullptr;
    // A missing class is not reported on its own: it leaves method null and ends in the same
    // message as a missing method.
    ScriptingClassPtr klass = FindScriptingClassInAssemblies(assemblyName, namespaceName, className);
    if (klass != nullptr && methodName != nullptr)
        method = ScriptingClassFindMethod(klass, methodName, kAnyParameterCount);
    if (method == nullptr)
    {
        LogMessage(FormatString("Unable to find method %s in [%s]%s.%s", OrEmpty(methodName), OrEmpty(assemblyName),
                                OrEmpty(namespaceName), OrEmpty(className))
                       .c_str(),
                   0, "", kRequireMethodLine, kLogModeError, 0, 0, 0);
    }
    return method;
}

ScriptingMethodPtr FindScriptingMethodWithFlags(ScriptingClassPtr klass, const char* methodName, uint32_t flags)
{
    if (klass == nullptr || methodName == nullptr)
        return nullptr;
    ScriptingMethodPtr method = FindMethodInClass(klass, methodName, kAnyParameterCount, flags);
    // The second attempt starts at the direct parent and is made once. With
    // kFindMethodThisClassOnly set the caller wants klass alone, so a method of the base must not
    // be returned.
    if (method == nullptr && (flags & Vorpex::kFindMethodThisClassOnly) == 0 && ScriptingClassParent(klass) != nullptr)
        method = FindMethodInClass(ScriptingClassParent(klass), methodName, kAnyParameterCount, flags);
    return method;
}

ScriptingMethodPtr FindScriptingMethodUpTo(const char* methodName, ScriptingClassPtr klass,
                                           ScriptingClassPtr stopClass)
{
    if (methodName == nullptr)
        return nullptr;
    // Each step looks at one class only; otherwise a search could run through stopClass into its
    // bases. If C derives from B and B from A, starting at C with stopClass A tries C, then B.
    // Starting at stopClass itself tries nothing.
    for (ScriptingClassPtr current = klass; current != nullptr && current != stopClass;
         current = ScriptingClassParent(current))
    {
        if (ScriptingMethodPtr method =
                FindMethodInClass(current, methodName, kAnyParameterCount, Vorpex::kFindMethodThisClassOnly))
            return method;
    }
    return nullptr;
}

ScriptingClassPtr SkipGenericDefinitionsUpTo(ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    // For a generic definition whose base is an ordinary class, the answer is that base. stopClass
    // is returned even when it is a generic definition itself, and null comes back when the walk
    // passes the root.
    while (klass != nullptr && klass != stopClass && ScriptingClassIsGenericDefinition(klass))
        klass = ScriptingClassParent(klass);
    return klass;
}

void InstallScriptingClassSearch()
{
    // The back end this replaces is not kept; removal leaves none installed, and later look-ups
    // then find nothing until another is set.
    SetScriptingLookupBackend(&s_Lookup);
}

void RemoveScriptingClassSearch()
{
    SetScriptingLookupBackend(nullptr);
}
} // namespace Nuvra
