#include "Runtime/Objects/AddComponentScripting.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"

namespace Nuvra
{
namespace
{
// No scripting runtime: no scripts and no managed classes.
class NullScriptComponentServices final : public ScriptComponentServices
{
public:
    Object* FindScriptForClass(ScriptingClassPtr) override { return nullptr; }
    ScriptingClassPtr FindScriptClassByName(const char*) override { return nullptr; }
    int32_t GetScriptValidityCode(Object&) override { return kScriptValid; }
    bool IsEditorScript(Object&) override { return false; }
    const char* GetScriptName(Object&) override { return ""; }
    ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr) override { return nullptr; }
    void GetRequiredComponents(ScriptingClassPtr, dynamic_array<ScriptingClassPtr>&) override {}
    // A null class matches nothing, not even a null base.
    bool IsSubclassOrSame(ScriptingClassPtr klass, ScriptingClassPtr base) override { return klass != nullptr && klass == base; }
    const char* GetClassName(ScriptingClassPtr) override { return ""; }
    const char* GetClassNamespace(ScriptingClassPtr) override { return ""; }
    ScriptingClassPtr GetManagedClassForClassID(int32_t) override { return nullptr; }
    ScriptingClassPtr GetScriptClass(const Component&) override { return nullptr; }
    void SetScript(Component&, Object&) override {}
    void SetScriptClass(Component&, ScriptingClassPtr) override {}
    bool IsInDestruction(const Component&) override { return false; }
};

NullScriptComponentServices s_NullServices;
// Installed on the main thread while nothing else uses it.
constinit ServiceSlot<ScriptComponentServices> s_Slot(s_NullServices);
} // namespace

ScriptComponentServices& GetScriptComponentServices()
{
    return s_Slot.Get();
}

ScriptComponentServices* SetScriptComponentServices(ScriptComponentServices* services)
{
    return s_Slot.Install(services);
}

ScriptingClassPtr GetManagedClassOfComponent(const Component& component, int32_t classID)
{
    ScriptComponentServices& services = GetScriptComponentServices();
    // A script component without a script class yields null here; it does not fall back to the
    // class mapped to its ID. Classes derived from ScriptBehaviour are treated the same way.
    if (IsDerivedFrom(classID, ClassIDs::ScriptBehaviour))
        return services.GetScriptClass(component);
    return services.GetManagedClassForClassID(classID);
}
} // namespace Nuvra
