#pragma once
// The script assembly manager: the global manager (entry 5 of the manager
// table) that owns the scripting side of a project: the script assemblies
// to open, the script assets the build knows, and the tables the rest of
// the bridge consults (class caches, class tables, script method caches).
//
//   ScriptAssemblyManager* manager = GetScriptAssemblyManager();   // null before the global managers load
//   manager->GetAssemblyImage(1);                                 // the project's own scripts
//   ScriptAsset* script = FindScriptAssetByClass(klass);
//
// It is loaded from the global managers file and woken there: the awake
// opens the assemblies, invokes "RegisterUECatcher", builds the class caches
// and tables and installs the log's stack-trace provider; destroying it
// removes the provider first. Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Scripting/CommonClassLibraryCache.h"

#include <cstdint>
#include <map>
#include <set>

namespace Nuvra
{
class ScriptAsset;
class ScriptClassCache;

// The tables: scripts, class caches and the script method caches.
class ScriptingManager : public GlobalGameManager
{
public:
    ScriptingManager(MemLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // The first of the scripting manager's own operations.
    virtual void BuildScriptingClassTables();

    // The script method cache listed under the key text; null when none.
    ScriptClassCache* FindScriptCache(const EngineString& key) const;
    // Lists the cache under its key unless a cache is listed there already.
    void RegisterScriptCache(ScriptClassCache* cache);
    // Unlists and releases the cache under the key unless someone besides
    // the table still holds it.
    void ReleaseScriptCacheEntry(const EngineString& key);
    size_t GetScriptCacheCount() const { return m_ScriptCaches.size(); }

    // The script assets of the project, by instance ID (ordered, no duplicates).
    const std::set<int32_t>& GetScripts() const { return m_Scripts; }
    void RegisterScript(int32_t instanceID) { m_Scripts.insert(instanceID); }
    void ForgetScript(int32_t instanceID) { m_Scripts.erase(instanceID); }

    const CommonClassLibraryCache& GetClassLibraryCache() const { return m_ClassLibraryCache; }

protected:
    ~ScriptingManager() override;

    std::set<int32_t> m_Scripts;
    CommonClassLibraryCache m_ClassLibraryCache;
    // Keyed by the whole key text, not its hash, so that two classes whose
    // keys hash alike keep caches of their own.
    std::map<EngineString, ScriptClassCache*> m_ScriptCaches;
};

class ScriptAssemblyManager : public ScriptingManager
{
    NUVRA_DECLARE_OBJECT_CLASS(ScriptAssemblyManager, ScriptingManager)
public:
    ScriptAssemblyManager(MemLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    // Opens the named assemblies (an empty name keeps a null image at its
    // index) and invokes "RegisterUECatcher".
    void LoadAssemblies();
    ScriptingImagePtr GetAssemblyImage(int32_t index) const;
    // -1 for an image not listed (and for null).
    int32_t GetAssemblyIndex(ScriptingImagePtr image) const;

    const dynamic_array<EngineString>& GetAssemblyNames() const { return m_AssemblyNames; }
    void SetAssemblyNames(const dynamic_array<EngineString>& names) { m_AssemblyNames = names; }

protected:
    ~ScriptAssemblyManager() override;

private:
    dynamic_array<EngineString> m_AssemblyNames{kMemScriptManager};
    dynamic_array<ScriptingImagePtr> m_AssemblyImages{kMemScriptManager};
};

// Entry 5 of the manager table; null before the global managers load.
ScriptAssemblyManager* GetScriptAssemblyManager();
// Whether a script assembly manager exists; unlike the manager table, any
// thread may ask (the log forwarder runs on whichever thread logs).
bool ScriptAssemblyManagerExists();

// A test hook: told the name of each step of the awake as it runs
// ("images", "RegisterUECatcher", "class caches", "class tables",
// "stack-trace provider"). Null: none.
using ScriptAssemblyManagerStepObserver = void (*)(const char* step);
void SetScriptAssemblyManagerStepObserver(ScriptAssemblyManagerStepObserver observer);
} // namespace Nuvra
