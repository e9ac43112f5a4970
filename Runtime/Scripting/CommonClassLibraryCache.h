#pragma once
// The class-library classes and methods the engine uses everywhere, looked
// up once when the script assemblies have been opened, and the start of
// every module's class cache.
//
//   CommonClassLibraryCache cache;
//   BuildCommonScriptingClasses(cache);          // the script assembly manager, at its wake-up
//   if (cache.m_IEnumeratorMoveNext != nullptr)  // every entry may be null
//       ...
//
// Building first runs every cache builder registered with
// RegisterScriptingClassCacheCallbacks (ScriptingClassLookup.h), in
// registration order, then fills the entries below in their order; a
// missing class or method is logged once and leaves its entry null.

#include "Platform/Vorpex/ScriptingServices.h"

namespace Nuvra
{
struct CommonClassLibraryCache
{
    ScriptingImagePtr m_EngineImage = nullptr; // the image of NuvraEngine.Object
    ScriptingClassPtr m_IEnumerator = nullptr;
    ScriptingClassPtr m_SystemObject = nullptr;
    ScriptingClassPtr m_String = nullptr;
    ScriptingClassPtr m_Int32 = nullptr;
    ScriptingClassPtr m_Single = nullptr;
    ScriptingClassPtr m_Double = nullptr;
    ScriptingClassPtr m_Byte = nullptr;
    ScriptingClassPtr m_Char = nullptr;
    ScriptingClassPtr m_IntPtr = nullptr;
    ScriptingClassPtr m_UInt16 = nullptr;
    ScriptingClassPtr m_UInt32 = nullptr;
    ScriptingClassPtr m_Int16 = nullptr;
    ScriptingClassPtr m_Int64 = nullptr;
    ScriptingClassPtr m_Boolean = nullptr;
    ScriptingClassPtr m_MulticastDelegate = nullptr;
    ScriptingClassPtr m_Hashtable = nullptr;
    ScriptingClassPtr m_ArrayList = nullptr;
    ScriptingMethodPtr m_IEnumeratorMoveNext = nullptr;
    ScriptingMethodPtr m_IEnumeratorGetCurrent = nullptr;
    ScriptingMethodPtr m_IDisposableDispose = nullptr;
    ScriptingClassPtr m_Enum = nullptr;
    ScriptingClassPtr m_SingleArray = nullptr; // float[]
};

// The class library's assembly name, as the entries are requested.
inline constexpr const char* kCoreLibraryAssemblyName = "mscorlib.dll";

void BuildCommonScriptingClasses(CommonClassLibraryCache& cache);
} // namespace Nuvra
