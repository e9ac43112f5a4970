/*
 * Wakes and tears down the scripting side of a project. The awake opens the assemblies by name,
 * invokes RegisterUECatcher, builds the class caches and tables, then installs the stack-trace
 * provider, telling a test observer of each step beforehand. The destructor takes the provider
 * away before it clears the images, and the base destructor then releases the script method
 * caches. Transfer carries the script set and the assembly names but not the images, which each
 * awake opens again from the names.
 */
#include "Runtime/Scripting/ScriptAssemblyManager.h"

#include "Runtime/Core/Logging/StackTraceProvider.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptClassCache.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingStackTrace.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <atomic>
#include <vector>

namespace Nuvra
{
namespace
{
ScriptAssemblyManagerStepObserver s_StepObserver = nullptr;

void ReportStep(const char* step)
{
    if (s_StepObserver != nullptr)
        s_StepObserver(step);
}
} // namespace

void SetScriptAssemblyManagerStepObserver(ScriptAssemblyManagerStepObserver observer)
{
    s_StepObserver = observer;
}

ScriptAssemblyManager* GetScriptAssemblyManager()
{
    return static_cast<ScriptAssemblyManager*>(GetManagerFromTable(kScriptAssemblyManagerIndex));
}

// --- ScriptingManager -------------------------------------------------------

ScriptingManager::~ScriptingManager()
{
    // The table gives up its unit of every listed cache: a cache only the
    // table held is freed now, one with holders when the last of them
    // releases it (the manager has left the manager table by now, so those
    // releases find no table to consult).
    std::map<EngineString, ScriptClassCache*> caches;
    // Emptied before the first Release, so nothing a release sets off can find an entry here or
    // change the map under the loop.
    caches.swap(m_ScriptCaches);
    for (auto& [key, cache] : caches)
        if (cache != nullptr)
            cache->Release();
}

void ScriptingManager::BuildScriptingClassTables()
{
    Nuvra::BuildScriptingClassTables();
}

ScriptClassCache* ScriptingManager::FindScriptCache(const EngineString& key) const
{
    auto found = m_ScriptCaches.find(key);
    return found != m_ScriptCaches.end() ? found->second : nullptr;
}

void ScriptingManager::RegisterScriptCache(ScriptClassCache* cache)
{
    if (cache == nullptr)
        return;
    // The count is not raised here, yet the table later releases one unit, so the cache must
    // arrive with that unit already counted. When the key is taken, the newcomer is left untouched
    // and unlisted.
    ScriptClassCache*& slot = m_ScriptCaches[cache->GetKey()];
    if (slot == nullptr)
        slot = cache;
}

void ScriptingManager::ReleaseScriptCacheEntry(const EngineString& key)
{
    auto found = m_ScriptCaches.find(key);
    if (found == m_ScriptCaches.end())
        return;
    ScriptClassCache* cache = found->second;
    // One unit is the table's own: at a count of 2 someone else still holds the cache and the
    // entry stays, at 1 it goes.
    if (cache != nullptr && cache->GetReferenceCount() > 1)
        return;
    // Unlisted before the release, so the map does not keep a pointer to a freed cache.
    m_ScriptCaches.erase(found);
    if (cache != nullptr)
        cache->Release();
}

// --- ScriptAssemblyManager --------------------------------------------------

namespace
{
// Made and destroyed on the main thread, read on any: release on change,
// acquire on read.
std::atomic<int32_t> s_LiveManagerCount{0};
} // namespace

bool ScriptAssemblyManagerExists()
{
    return s_LiveManagerCount.load(std::memory_order_acquire) > 0;
}

ScriptAssemblyManager::ScriptAssemblyManager(MemLabel label, ObjectCreationMode mode) : ScriptingManager(label, mode)
{
    s_LiveManagerCount.fetch_add(1, std::memory_order_release);
}

ScriptAssemblyManager::~ScriptAssemblyManager()
{
    // Lowered before anything is torn down, so other threads stop seeing a manager while its
    // images are still listed.
    s_LiveManagerCount.fetch_sub(1, std::memory_order_release);
    // First, so that no message logged from here on calls into the scripts.
    SetStackTraceProvider(nullptr);
    CloseScriptAssemblies();
    m_AssemblyImages.clear();
    m_AssemblyNames.clear();
}

void ScriptAssemblyManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The images come first because class look-ups search them; the provider comes last, once the
    // caches and tables it may lead to are built.
    LoadAssemblies();
    ReportStep("class caches");
    BuildCommonScriptingClasses(m_ClassLibraryCache);
    ReportStep("class tables");
    BuildScriptingClassTables();
    ReportStep("stack-trace provider");
    SetStackTraceProvider(&ScriptingStackTraceProvider);
}

void ScriptAssemblyManager::LoadAssemblies()
{
    ReportStep("images");
    std::vector<const char*> names;
    names.reserve(m_AssemblyNames.size());
    for (const EngineString& name : m_AssemblyNames)
        names.push_back(name.c_str());
    OpenScriptAssemblies(names.data(), names.size());
    m_AssemblyImages.clear();
    // A failed name keeps its place: with the second of three names empty, the list holds image,
    // null, image, and the third assembly is still index 2.
    for (size_t i = 0; i < names.size(); ++i)
        m_AssemblyImages.push_back(GetScriptAssemblyImage(i));

    ReportStep("RegisterUECatcher");
    ScriptingInvocation invocation(NuvraEngine::kEngineImageName, "NuvraEngine", "UnhandledExceptionHandler",
                                   "RegisterUECatcher");
    if (invocation.m_Method != nullptr)
        invocation.InvokeChecked();
}

ScriptingImagePtr ScriptAssemblyManager::GetAssemblyImage(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_AssemblyImages.size() ? m_AssemblyImages[index] : nullptr;
}

int32_t ScriptAssemblyManager::GetAssemblyIndex(ScriptingImagePtr image) const
{
    // The list can hold nulls for names that failed to open, so without this check null would
    // match the first of them.
    if (image == nullptr)
        return -1;
    for (size_t i = 0; i < m_AssemblyImages.size(); ++i)
        if (m_AssemblyImages[i] == image)
            return static_cast<int32_t>(i);
    return -1;
}

template <class TransferFunction> void ScriptAssemblyManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // The set travels as an array of references in set order.
    dynamic_array<PPtr<ScriptAsset>> scripts(kMemTempAlloc);
    if constexpr (!TransferFunction::kIsReading)
    {
        for (int32_t instanceID : m_Scripts)
            scripts.push_back(PPtr<ScriptAsset>::FromInstanceID(instanceID));
    }
    transfer.TransferWithTypeName(scripts, "m_Scripts", "set");
    // Stays false when writing. A guided reader replaces the set only if the field was in the
    // data, so a missing field leaves the set as it was; a remapper does so only if it stores its
    // results.
    bool replace = false;
    if constexpr (TransferFunction::kIsGuidedReader)
        replace = transfer.LastFieldWasRead();
    else if constexpr (TransferFunction::kIsReading)
        replace = true;
    else if constexpr (TransferFunction::kIsRemapper)
        replace = transfer.StoresResults();
    if (replace)
    {
        // Cleared first so that old IDs do not mix with the new; the set also merges repeats, so
        // 9, 5, 9 becomes 5, 9.
        m_Scripts.clear();
        for (const PPtr<ScriptAsset>& script : scripts)
            m_Scripts.insert(script.GetInstanceID());
    }
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(ScriptAssemblyManager)
} // namespace Nuvra
