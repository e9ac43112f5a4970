#include "Runtime/Scripting/ScriptAsset.h"

#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/Hash128Bytes.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptAssemblyManager.h"
#include "Runtime/Scripting/ScriptClassCache.h"
#include "Runtime/Scripting/ScriptingClassSearch.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Set in the awake mode of a load from a file, whose prepare step has
// resolved the class already.
constexpr int32_t kAwakeLoadedFromFileBit = 2;
// The markers stored type trees carry on a script asset's own fields: the
// names and numbers, and the editor-script flag.
constexpr uint32_t kMetaScriptAssetField = 0x10;
constexpr uint32_t kMetaEditorScriptFlag = 0x1;

// Walks the registry in ID order; an ID that no longer resolves is dropped.
template <class Match>
ScriptAsset* FindInRegistry(Match matches)
{
    ScriptAssemblyManager* manager = GetScriptAssemblyManager();
    if (manager == nullptr)
        return nullptr;
    // A copy: resolving may load objects, and dead IDs leave the set.
    const std::vector<int32_t> ids(manager->GetScripts().begin(), manager->GetScripts().end());
    for (int32_t id : ids)
    {
        ScriptAsset* script = dynamic_pptr_cast<ScriptAsset>(ResolveInstanceId(id));
        if (script == nullptr)
        {
            manager->ForgetScript(id);
            continue;
        }
        if (matches(*script))
            return script;
    }
    return nullptr;
}
} // namespace

// The loading thread reads a script's class for the behaviours it reads
// while the main thread may resolve that class again as the script wakes:
// the cache pointer is read and replaced atomically, and a new cache takes
// the old one's place in one store, so no reader finds the script without
// its class in between.
namespace
{
ScriptClassCache* ExchangeCache(ScriptClassCache*& slot, ScriptClassCache* cache)
{
    return std::atomic_ref<ScriptClassCache*>(slot).exchange(cache, std::memory_order_acq_rel);
}
ScriptClassCache* ReadCache(ScriptClassCache* const& slot)
{
    // A read only: the slot is never written through this reference.
    return std::atomic_ref<ScriptClassCache*>(const_cast<ScriptClassCache*&>(slot)).load(std::memory_order_acquire);
}
} // namespace

void ScriptAsset::ReleaseScriptCache()
{
    if (ScriptClassCache* cache = ExchangeCache(m_ScriptCache, nullptr))
        cache->Release();
}

void ScriptAsset::CleanupBeforeDestroy()
{
    ReleaseScriptCache();
    Super::CleanupBeforeDestroy();
}

void ScriptAsset::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Loaded from a file: PrepareAfterLoad has resolved the class already;
    // on the loading thread, outside the main thread's tables, so it is
    // resolved again here.
    if ((mode & kAwakeLoadedFromFileBit) == 0 || m_ResolvedOffMainThread)
        Rebuild();
    m_ResolvedOffMainThread = false;
}

void ScriptAsset::PrepareAfterLoad()
{
    Rebuild();
    m_ResolvedOffMainThread = !IsMainThread();
}

void ScriptAsset::Init(const EngineString& scriptText, const char* className, const char* namespaceName,
                       const char* assemblyName, bool isEditorScript)
{
    SetScript(scriptText, false);
    m_ClassName = className != nullptr ? className : "";
    m_Namespace = namespaceName != nullptr ? namespaceName : "";
    m_AssemblyName = assemblyName != nullptr ? assemblyName : "";
    m_IsEditorScript = isEditorScript;
    m_PropertiesHash = Hash128();
    RegisterScriptAsset(*this);
}

void ScriptAsset::InitFromClass(ScriptingClassPtr klass)
{
    const char* imageName = klass != nullptr ? ScriptingClassImageName(klass) : nullptr;
    // The image name followed by "." and "dll", as the runtime reports it.
    std::string assembly = imageName != nullptr ? imageName : "";
    const size_t dot = assembly.rfind('.');
    if (dot != std::string::npos)
        assembly.resize(dot);
    assembly += ".dll";
    Init(EngineString(), klass != nullptr ? ScriptingClassName(klass) : "",
         klass != nullptr ? ScriptingClassNamespace(klass) : "", assembly.c_str(), false);
}

void ScriptAsset::Rebuild()
{
    SetClass(FindScriptingClassInAssemblies(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str()));
}

void ScriptAsset::SetClass(ScriptingClassPtr klass)
{
    ScriptClassCache* cache = FindOrBuildScriptClassCache(klass, this);
    cache->Retain();
    if (ScriptClassCache* previous = ExchangeCache(m_ScriptCache, cache))
        previous->Release();
}

ScriptingClassPtr ScriptAsset::GetClass() const
{
    const ScriptClassCache* cache = ReadCache(m_ScriptCache);
    return cache != nullptr ? cache->GetClass() : nullptr;
}

int32_t ScriptAsset::GetScriptType() const
{
    const ScriptClassCache* cache = ReadCache(m_ScriptCache);
    return cache != nullptr ? cache->GetScriptType() : kScriptTypeNotInitialized;
}

EngineString ScriptAsset::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    EngineString name = m_Namespace;
    name += '.';
    name += m_ClassName;
    return name;
}

template <class TransferFunction> void ScriptAsset::Transfer(TransferFunction& transfer)
{
    // The named object's fields; the text and path are not stored here.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(4);
    if constexpr (TransferFunction::kIsRemapper)
        return; // no references of its own
    else
    {
        transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kMetaScriptAssetField);
        Hash128Bytes hash = ToHash128Bytes(m_PropertiesHash);
        transfer.Transfer(hash, "m_PropertiesHash", kMetaScriptAssetField);
        if constexpr (TransferFunction::kIsReading)
            m_PropertiesHash = FromHash128Bytes(hash);
        transfer.Transfer(m_ClassName, "m_ClassName", kMetaScriptAssetField);
        transfer.Align();
        transfer.Transfer(m_Namespace, "m_Namespace", kMetaScriptAssetField);
        transfer.Align();
        transfer.Transfer(m_AssemblyName, "m_AssemblyName", kMetaScriptAssetField);
        transfer.Align();
        transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kMetaEditorScriptFlag);
        transfer.Align();

        if constexpr (TransferFunction::kIsGuidedReader)
        {
            if (transfer.IsStoredVersionAtMost(1))
            {
                EngineString identifier;
                transfer.Transfer(identifier, "m_AssemblyIdentifier");
                if (transfer.LastFieldWasRead())
                {
                    if (identifier == "Nuvra Engine Special")
                    {
                        m_AssemblyName = "NuvraEngine.dll";
                        m_Namespace = "NuvraEngine";
                    }
                    else if (identifier == "Nuvra Editor Special")
                    {
                        m_AssemblyName = "NuvraEditor.dll";
                        m_Namespace = "NuvraEditor";
                    }
                    else
                    {
                        m_AssemblyName = "Assembly - ";
                        m_AssemblyName += identifier;
                        m_AssemblyName += ".dll";
                    }
                }
            }
        }
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(ScriptAsset)

ScriptAsset* FindScriptAssetByClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return FindInRegistry([klass](ScriptAsset& script) { return script.GetClass() == klass; });
}

ScriptAsset* FindScriptAssetByClassName(const char* name)
{
    const EngineString wanted = name != nullptr ? name : "";
    return FindInRegistry([&wanted](ScriptAsset& script) { return script.GetScriptClassName() == wanted; });
}

void RegisterScriptAsset(ScriptAsset& script)
{
    if (ScriptAssemblyManager* manager = GetScriptAssemblyManager())
        manager->RegisterScript(script.GetInstanceID());
}

ScriptAsset* CreateScriptAssetForClass(ScriptingClassPtr klass)
{
    ScriptAsset* script = static_cast<ScriptAsset*>(
        ProduceObject(ScriptAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (script == nullptr)
        return nullptr;
    script->ResetToDefaults();
    script->InitFromClass(klass);
    script->AwakeAfterLoad(kAwakeInstantiated);
    return script;
}
} // namespace Nuvra
