#pragma once
// ScriptAsset: the asset that names a script class (assembly, namespace,
// class name) with the script's execution order. Script components refer
// to it; once loaded it resolves its class and keeps the class's method
// cache. The script assembly manager keeps the registry of script assets,
// so that the script of a class (or a class name) can be found when a
// component is added by type.
//
//   ScriptAsset* script = FindScriptAssetByClass(klass);
//   if (script == nullptr)
//       script = CreateScriptAssetForClass(klass);   // made at run time, class resolved
//   script->GetScriptType();                         // 0: a script component class

#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Objects/TextAsset.h"

#include <cstdint>

namespace Nuvra
{
class ScriptClassCache;

class ScriptAsset : public TextAsset
{
    NUVRA_DECLARE_OBJECT_CLASS(ScriptAsset, TextAsset)
public:
    ScriptAsset(MemLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}

    void CleanupBeforeDestroy() override;
    // Resolves the class unless the mode says the load already did (bit 2).
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void PrepareAfterLoad() override;
    bool IsScriptObject() const override { return true; }
    const EngineString& GetScriptClassName() const override { return m_ClassName; }

    // Sets the text, the names and the flag, zeroes the properties hash and
    // enters the asset in the registry.
    void Init(const EngineString& scriptText, const char* className, const char* namespaceName,
              const char* assemblyName, bool isEditorScript);
    // Init from the class's names, its image name as the assembly, no text.
    void InitFromClass(ScriptingClassPtr klass);
    // Finds the class by the three names and takes its cache (SetClass).
    void Rebuild();
    // Lets go of the current cache and takes (retains) the class's.
    void SetClass(ScriptingClassPtr klass);

    // The cache's class, or null.
    ScriptingClassPtr GetClass() const;
    // The cache's script type, or -1 without a cache.
    int32_t GetScriptType() const;
    // The validity code the component rules read: the script type.
    int32_t GetValidityCode() const { return GetScriptType(); }
    ScriptClassCache* GetScriptCache() const { return m_ScriptCache; }
    // "Namespace.Class", or the class name alone without a namespace.
    EngineString GetScriptFullClassName() const;

    const EngineString& GetNamespace() const { return m_Namespace; }
    const EngineString& GetAssemblyName() const { return m_AssemblyName; }
    bool IsEditorScript() const { return m_IsEditorScript; }
    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    const Hash128& GetPropertiesHash() const { return m_PropertiesHash; }

protected:
    ~ScriptAsset() override = default;

private:
    void ReleaseScriptCache();

    int32_t m_ExecutionOrder = 0;
    Hash128 m_PropertiesHash;
    ScriptClassCache* m_ScriptCache = nullptr; // retained
    bool m_ResolvedOffMainThread = false;
    EngineString m_ClassName;
    EngineString m_Namespace;
    EngineString m_AssemblyName;
    bool m_IsEditorScript = false;
};

// The registry of loaded script assets (the script assembly manager's set,
// in instance-ID order). Each walk drops IDs that no longer resolve.
ScriptAsset* FindScriptAssetByClass(ScriptingClassPtr klass);
// The first script whose class name (not namespace) is exactly the name.
ScriptAsset* FindScriptAssetByClassName(const char* name);
void RegisterScriptAsset(ScriptAsset& script);
// A script asset made at run time for a class that has none; its class and
// cache resolved. Null when it cannot be made.
ScriptAsset* CreateScriptAssetForClass(ScriptingClassPtr klass);
} // namespace Nuvra
