/*
 * Keeps one process-wide list of assembly images behind a mutex. Each function locks for its own
 * call, so the list may change between reading the count and reading an index.
 */
#include "Runtime/Scripting/ScriptAssemblyImages.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <vector>

namespace Nuvra
{
namespace
{
struct ScriptAssemblyList
{
    // Changed by the main thread at start-up and shutdown while threads that
    // log may be searching it.
    Mutex m_Mutex;
    std::vector<ScriptingImagePtr> m_Images;
};

ScriptAssemblyList& GetList()
{
    // Not deleted anywhere, so a thread that logs during process exit still finds a live mutex and
    // list.
    static ScriptAssemblyList* list = NUVRA_NEW(ScriptAssemblyList, kMemScriptManager)();
    return *list;
}
} // namespace

void OpenScriptAssemblies(const char* const* names, size_t count)
{
    // Filled before the lock is taken, so readers wait for the swap alone; the old images leave
    // with this vector after the unlock.
    std::vector<ScriptingImagePtr> images;
    for (size_t i = 0; i < count && names != nullptr; ++i)
    {
        const char* name = names[i];
        images.push_back(name != nullptr && *name != '\0' ? Vorpex::FindImage(name) : nullptr);
    }
    ScriptAssemblyList& list = GetList();
    ScopedMutexLock lock(list.m_Mutex);
    list.m_Images.swap(images);
}

void CloseScriptAssemblies()
{
    ScriptAssemblyList& list = GetList();
    ScopedMutexLock lock(list.m_Mutex);
    list.m_Images.clear();
}

size_t GetScriptAssemblyCount()
{
    ScriptAssemblyList& list = GetList();
    ScopedMutexLock lock(list.m_Mutex);
    return list.m_Images.size();
}

ScriptingImagePtr GetScriptAssemblyImage(size_t index)
{
    ScriptAssemblyList& list = GetList();
    ScopedMutexLock lock(list.m_Mutex);
    return index < list.m_Images.size() ? list.m_Images[index] : nullptr;
}
} // namespace Nuvra
