// The scripting bridge's answers to the component rules: script assets as
// the script objects, the attribute queries through the engine API's
// AttributeHelperEngine (invoked by name; an exception is logged and reads
// as null), and class facts from the runtime. The operations on script
// components themselves go to ScriptBehaviour.

#include "Runtime/Scripting/ScriptComponentServicesBridge.h"

#include "Runtime/Objects/AddComponentScripting.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Scripting/ScriptingClassSearch.h"
#include "Runtime/Scripting/ScriptingClassTables.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"

namespace Nuvra
{
namespace
{
// Invokes one of AttributeHelperEngine's static queries with the class's
// reflection object; null when the method is missing or raised.
ScriptingObjectPtr InvokeAttributeQuery(const ScriptingMethodEntry CommonScriptingClasses::*entry,
                                        ScriptingClassPtr scriptClass)
{
    const CommonScriptingClasses* classes = GetCommonScriptingClasses();
    // The order matters: entry is a pointer to member and can only be applied once the class table
    // is known to exist.
    if (classes == nullptr || scriptClass == nullptr || (classes->*entry).m_Method == nullptr)
        return nullptr;
    ScriptingInvocation invocation((classes->*entry).m_Method);
    invocation.m_Arguments.AddObject(ScriptingClassTypeObject(scriptClass));
    ScriptingObjectPtr result = invocation.InvokeChecked();
    // After an exception the returned value means nothing, so it is replaced by the same null that
    // a missing method gives and callers have one failure case to handle.
    return invocation.m_Exception == nullptr ? result : nullptr;
}

// The component rules pass scripts as plain Object references; this yields null for an object of
// another type, and each caller below picks its own answer for that.
ScriptAsset* AsScriptAsset(Object& script)
{
    return dynamic_pptr_cast<ScriptAsset>(&script);
}

// Has no state, so one static instance serves every caller. An argument of the wrong type is not
// treated as an error: queries fall back to null, false, an empty string or kScriptNotCompiled,
// and the setters leave a component that is not a ScriptBehaviour untouched.
class BridgeScriptComponentServices final : public ScriptComponentServices
{
public:
    Object* FindScriptForClass(ScriptingClassPtr scriptClass) override { return FindScriptAssetByClass(scriptClass); }

    ScriptingClassPtr FindScriptClassByName(const char* name) override
    {
        ScriptAsset* script = FindScriptAssetByClassName(name);
        return script != nullptr ? script->GetClass() : nullptr;
    }

    int32_t GetScriptValidityCode(Object& script) override
    {
        ScriptAsset* asset = AsScriptAsset(script);
        // An object that is not a script asset reads as a script that has not compiled, so callers
        // need no separate code for it.
        return asset != nullptr ? asset->GetValidityCode() : kScriptNotCompiled;
    }

    bool IsEditorScript(Object& script) override
    {
        ScriptAsset* asset = AsScriptAsset(script);
        return asset != nullptr && asset->IsEditorScript();
    }

    const char* GetScriptName(Object& script) override
    {
        ScriptAsset* asset = AsScriptAsset(script);
        return asset != nullptr ? asset->GetScriptClassName().c_str() : "";
    }

    ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr scriptClass) override
    {
        // The managed query answers with a reflection type object, which has to be turned back
        // into a class handle; when the query fails, the null goes through the same conversion.
        ScriptingObjectPtr type = InvokeAttributeQuery(
            &CommonScriptingClasses::m_AttributeHelperEngineGetParentTypeDisallowingMultipleInclusion, scriptClass);
        return ScriptingClassFromSystemType(type);
    }

    void GetRequiredComponents(ScriptingClassPtr scriptClass, dynamic_array<ScriptingClassPtr>& types) override
    {
        // Results are appended in the array's order and types is not cleared first: a list that
        // already holds one class and a query that returns two ends with three.
        ScriptingObjectPtr array =
            InvokeAttributeQuery(&CommonScriptingClasses::m_AttributeHelperEngineGetRequiredComponents, scriptClass);
        const uint32_t count = ScriptingArrayLength(array);
        for (uint32_t i = 0; i < count; ++i)
            types.push_back(ScriptingClassFromSystemType(ScriptingArrayGetReference(array, static_cast<int>(i))));
    }

    bool IsSubclassOrSame(ScriptingClassPtr klass, ScriptingClassPtr base) override
    {
        // A null on either side means "not related", so two nulls give false although they are
        // equal; the runtime is asked only about two real classes.
        return klass != nullptr && base != nullptr && ScriptingClassIsSubclassOf(klass, base);
    }
    const char* GetClassName(ScriptingClassPtr klass) override { return klass != nullptr ? ScriptingClassName(klass) : ""; }
    const char* GetClassNamespace(ScriptingClassPtr klass) override
    {
        return klass != nullptr ? ScriptingClassNamespace(klass) : "";
    }
    ScriptingClassPtr GetManagedClassForClassID(int32_t classID) override { return GetScriptingClassForClassID(classID); }

    ScriptingClassPtr GetScriptClass(const Component& component) override
    {
        // The rules ask this of native components too; those have no script class and answer null.
        const auto* script = dynamic_cast<const ScriptBehaviour*>(&component);
        return script != nullptr ? script->GetScriptClass() : nullptr;
    }
    void SetScript(Component& component, Object& script) override
    {
        // Only the component's type decides whether anything happens. A script object that is not
        // a ScriptAsset still reaches SetScript, as a PPtr made from null.
        if (auto* behaviour = dynamic_cast<ScriptBehaviour*>(&component))
            behaviour->SetScript(PPtr<ScriptAsset>(AsScriptAsset(script)));
    }
    void SetScriptClass(Component& component, ScriptingClassPtr scriptClass) override
    {
        // Gives the behaviour its class directly, with no script asset involved, unlike SetScript.
        if (auto* behaviour = dynamic_cast<ScriptBehaviour*>(&component))
            behaviour->SetClass(scriptClass);
    }
    bool IsInDestruction(const Component& component) override
    {
        // Reports only on script components; for any other component the answer is false whatever
        // state it is in.
        const auto* script = dynamic_cast<const ScriptBehaviour*>(&component);
        return script != nullptr && script->IsInDestruction();
    }
};

BridgeScriptComponentServices s_BridgeServices;
// Meaningful only while s_Installed is true. The flag is separate so that the installed state does
// not have to be read from this pointer, which is also null when nothing has been replaced.
ScriptComponentServices* s_ReplacedServices = nullptr;
bool s_Installed = false;
} // namespace

void InstallScriptComponentServices()
{
    // A second install would receive s_BridgeServices itself as the replaced services, and removal
    // would then put the bridge back instead of the earlier ones.
    if (s_Installed)
        return;
    s_ReplacedServices = SetScriptComponentServices(&s_BridgeServices);
    s_Installed = true;
}

void RemoveScriptComponentServices()
{
    // Without a matching install the saved pointer is null, and passing it on would displace
    // services that this bridge never replaced.
    if (!s_Installed)
        return;
    // Restores what was in place at install time, whatever has been set since, so nested
    // replacements must be undone in reverse order.
    SetScriptComponentServices(s_ReplacedServices);
    s_ReplacedServices = nullptr;
    s_Installed = false;
}
} // namespace Nuvra
