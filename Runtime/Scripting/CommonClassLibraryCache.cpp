#include "Runtime/Scripting/CommonClassLibraryCache.h"

#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingClassSearch.h"

namespace Nuvra
{
namespace
{
ScriptingClassPtr RequireClass(const char* namespaceName, const char* className)
{
    return RequireScriptingClass(kCoreLibraryAssemblyName, namespaceName, className);
}

ScriptingMethodPtr RequireMethod(const char* namespaceName, const char* className, const char* methodName)
{
    return RequireScriptingMethod(kCoreLibraryAssemblyName, namespaceName, className, methodName);
}
} // namespace

void BuildCommonScriptingClasses(CommonClassLibraryCache& cache)
{
    RebuildScriptingClassCaches();

    const CommonScriptingClasses* engineClasses = GetCommonScriptingClasses();
    ScriptingClassPtr engineObject = engineClasses != nullptr ? engineClasses->m_Object : nullptr;
    cache.m_EngineImage = engineObject != nullptr ? ScriptingClassImage(engineObject) : nullptr;
    cache.m_IEnumerator = RequireClass("System.Collections", "IEnumerator");
    cache.m_SystemObject = RequireClass("System", "Object");
    cache.m_String = RequireClass("System", "String");
    cache.m_Int32 = RequireClass("System", "Int32");
    cache.m_Single = RequireClass("System", "Single");
    cache.m_Double = RequireClass("System", "Double");
    cache.m_Byte = RequireClass("System", "Byte");
    cache.m_Char = RequireClass("System", "Char");
    cache.m_IntPtr = RequireClass("System", "IntPtr");
    cache.m_UInt16 = RequireClass("System", "UInt16");
    cache.m_UInt32 = RequireClass("System", "UInt32");
    cache.m_Int16 = RequireClass("System", "Int16");
    cache.m_Int64 = RequireClass("System", "Int64");
    cache.m_Boolean = RequireClass("System", "Boolean");
    cache.m_MulticastDelegate = RequireClass("System", "MulticastDelegate");
    cache.m_Hashtable = RequireClass("System.Collections", "Hashtable");
    cache.m_ArrayList = RequireClass("System.Collections", "ArrayList");
    cache.m_IEnumeratorMoveNext = RequireMethod("System.Collections", "IEnumerator", "MoveNext");
    cache.m_IEnumeratorGetCurrent = RequireMethod("System.Collections", "IEnumerator", "get_Current");
    cache.m_IDisposableDispose = RequireMethod("System", "IDisposable", "Dispose");
    cache.m_Enum = RequireClass("System", "Enum");
    cache.m_SingleArray = cache.m_Single != nullptr ? ScriptingArrayClass(cache.m_Single, 1) : nullptr;
}
} // namespace Nuvra
