#include "Runtime/Scripting/CommonScriptingClasses.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <atomic>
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
static_assert(kEntryCount == 116, "the record holds 116 entries");

// The complete record. Its first use may come from the scene loader's thread
// (a script asset's class cache) as well as the main thread, so it is built
// once under s_BuildLock and published with a release store; a reader's
// acquire load then sees every entry filled in. Release and rebuild come
// from the bridge on the main thread while no other thread reads it.
std::atomic<CommonScriptingClasses*> s_Current{nullptr};
// Taken to build the record. Recursive: the look-ups of a build may ask for
// the record again on the same thread, which then gets the record in
// progress (s_InProgress, touched only with the lock held).
Mutex s_BuildLock;
CommonScriptingClasses* s_InProgress = nullptr;
bool s_RegisteredWithBridge = false;
} // namespace

void ReleaseCommonScriptingClasses()
{
    CommonScriptingClasses* current = s_Current.exchange(nullptr, std::memory_order_acq_rel);
    if (current != nullptr)
        LabelledFree(current, kMemScriptManager);
}

void BuildCommonScriptingClasses()
{
    ScopedMutexLock lock(s_BuildLock);
    // A rebuild replaces the record; the old one is not leaked.
    ReleaseCommonScriptingClasses();
    void* memory = LabelledAlloc(sizeof(CommonScriptingClasses), kRecordAlignment, kMemScriptManager, 0, __FILE__,
                                 __LINE__);
    if (memory == nullptr)
        return;
    // Value-initialised: every class and method entry starts null.
    CommonScriptingClasses* classes = new (memory) CommonScriptingClasses();
    // In progress before the look-ups, so that anything they reach on this
    // thread already sees it; other threads wait for the lock.
    s_InProgress = classes;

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
    s_InProgress = nullptr;
    s_Current.store(classes, std::memory_order_release);
}

const CommonScriptingClasses* GetCommonScriptingClasses()
{
    if (const CommonScriptingClasses* current = s_Current.load(std::memory_order_acquire))
        return current;
    ScopedMutexLock lock(s_BuildLock);
    // Another thread may have built it while this one waited, or this
    // thread's own build is asking.
    if (const CommonScriptingClasses* current = s_Current.load(std::memory_order_acquire))
        return current;
    if (s_InProgress != nullptr)
        return s_InProgress;
    if (!s_RegisteredWithBridge)
    {
        RegisterScriptingClassCacheCallbacks(&BuildCommonScriptingClasses, &ReleaseCommonScriptingClasses);
        s_RegisteredWithBridge = true;
    }
    BuildCommonScriptingClasses();
    return s_Current.load(std::memory_order_acquire);
}
} // namespace Nuvra
