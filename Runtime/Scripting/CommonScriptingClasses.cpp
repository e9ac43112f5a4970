#include "Runtime/Scripting/CommonScriptingClasses.h"

#include "Runtime/Core/Memory/MemoryManager.h"

#include <new>

namespace Nuvra
{
namespace
{
constexpr int kRecordAlignment = 16;

constexpr int kEntryCount = 0
#define NUVRA_OPTIONAL_CLASS(nameSpace, name, field) +1
#define NUVRA_REQUIRED_CLASS(nameSpace, name, field) +1
#define NUVRA_SCRIPTING_METHOD(nameSpace, className, method, field) +1
#include "Runtime/Scripting/CommonScriptingClasses.def"
#undef NUVRA_OPTIONAL_CLASS
#undef NUVRA_REQUIRED_CLASS
#undef NUVRA_SCRIPTING_METHOD
    ;
static_assert(kEntryCount == 120, "the record holds 120 entries");

// Main thread only.
CommonScriptingClasses* s_Current = nullptr;
bool s_RegisteredWithBridge = false;
} // namespace

void ReleaseCommonScriptingClasses()
{
    if (s_Current == nullptr)
        return;
    LabelledFree(s_Current, kMemScriptManager);
    s_Current = nullptr;
}

void BuildCommonScriptingClasses()
{
    // A rebuild replaces the record; the old one is not leaked.
    ReleaseCommonScriptingClasses();
    void* memory = LabelledAlloc(sizeof(CommonScriptingClasses), kRecordAlignment, kMemScriptManager, 0, __FILE__,
                                 __LINE__);
    if (memory == nullptr)
        return;
    // Value-initialised: every class and method entry starts null.
    CommonScriptingClasses* classes = new (memory) CommonScriptingClasses();
    // Current before the look-ups, so that anything they reach already sees it.
    s_Current = classes;

#define NUVRA_OPTIONAL_CLASS(nameSpace, name, field) \
    classes->field = FindScriptingClass(kEngineAssemblyName, nameSpace, name);
#define NUVRA_REQUIRED_CLASS(nameSpace, name, field) \
    classes->field = RequireScriptingClass(kEngineAssemblyName, nameSpace, name);
#define NUVRA_SCRIPTING_METHOD(nameSpace, className, method, field) \
    classes->field.m_Method =                                       \
        FindScriptingMethod(kEngineAssemblyName, nameSpace, className, method, &classes->field.m_Flag);
#include "Runtime/Scripting/CommonScriptingClasses.def"
#undef NUVRA_OPTIONAL_CLASS
#undef NUVRA_REQUIRED_CLASS
#undef NUVRA_SCRIPTING_METHOD
}

const CommonScriptingClasses* GetCommonScriptingClasses()
{
    if (s_Current == nullptr)
    {
        if (!s_RegisteredWithBridge)
        {
            RegisterScriptingClassCacheCallbacks(&BuildCommonScriptingClasses, &ReleaseCommonScriptingClasses);
            s_RegisteredWithBridge = true;
        }
        BuildCommonScriptingClasses();
    }
    return s_Current;
}
} // namespace Nuvra
