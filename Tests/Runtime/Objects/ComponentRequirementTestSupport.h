#pragma once
// Component stand-ins for the rule, adding and destruction tests: one small
// Component class per class-table row whose real class a later subsystem
// builds (renderers, colliders, rigid bodies, joints, the camera, script
// components). Their destructors record the thread they run on.
//
// The class registry has one factory per row for the whole test binary, and
// other suites serve some of these rows with plain stand-ins; a
// ComponentFactoryScope points the rows at these classes for one test and
// restores them after.

#include "Runtime/Objects/AddComponentScripting.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"

#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
// What a stand-in's destructor saw.
struct DestructorRecord
{
    int32_t m_ClassID;
    std::thread::id m_Thread;
    std::string m_ThreadName;
};
// Guarded by a lock: destructors may run on the deletion thread.
void ClearDestructorRecords();
std::vector<DestructorRecord> TakeDestructorRecords();

class RuleStandInBase : public Component
{
public:
    RuleStandInBase(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    void WillDestroyComponent() override;
    // Counts WillDestroyComponent calls; runs the hook when set.
    int m_WillDestroyCount = 0;
    void (*m_OnWillDestroy)(RuleStandInBase& self) = nullptr;

protected:
    ~RuleStandInBase() override;
};

#define NUVRA_RULE_STAND_IN(Row)                                                                           \
    class Rule##Row : public RuleStandInBase                                                               \
    {                                                                                                      \
        NUVRA_DECLARE_STAND_IN_CLASS(Rule##Row, ClassIDs::Row, RuleStandInBase)                            \
    public:                                                                                                \
        Rule##Row(MemLabel label, ObjectCreationMode mode) : RuleStandInBase(label, mode) {}               \
    };

NUVRA_RULE_STAND_IN(Camera)
NUVRA_RULE_STAND_IN(MeshRenderer)
NUVRA_RULE_STAND_IN(MeshFilter)
NUVRA_RULE_STAND_IN(TextMesh)
NUVRA_RULE_STAND_IN(BoxCollider)
NUVRA_RULE_STAND_IN(BoxCollider2D)
NUVRA_RULE_STAND_IN(Rigidbody)
NUVRA_RULE_STAND_IN(CharacterJoint)
NUVRA_RULE_STAND_IN(ScriptBehaviour)
#undef NUVRA_RULE_STAND_IN

// A managed class as the fake scripting services describe it; its address
// is its handle.
struct FakeScriptClass
{
    FakeScriptClass(const char* nameSpace, const char* name, FakeScriptClass* base = nullptr)
        : m_Namespace(nameSpace), m_Name(name), m_Base(base)
    {
    }

    std::string m_Namespace;
    std::string m_Name;
    FakeScriptClass* m_Base = nullptr;
    bool m_HasScript = true; // a script object exists for it
    int32_t m_ValidityCode = kScriptValid;
    bool m_IsEditorScript = false;
    FakeScriptClass* m_DisallowMultipleBase = nullptr;
    std::vector<FakeScriptClass*> m_Required;

    ScriptingClassPtr Handle();
    static FakeScriptClass& Of(ScriptingClassPtr klass);
};

// Scripting services over FakeScriptClass records: script components know
// their script class by instance ID; every class with m_HasScript has a
// script object (m_ScriptAsset stands for all of them).
class FakeScriptServices : public ScriptComponentServices
{
public:
    Object* FindScriptForClass(ScriptingClassPtr scriptClass) override;
    ScriptingClassPtr FindScriptClassByName(const char* name) override;
    int32_t GetScriptValidityCode(Object& script) override;
    bool IsEditorScript(Object& script) override;
    const char* GetScriptName(Object& script) override;
    ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr scriptClass) override;
    void GetRequiredComponents(ScriptingClassPtr scriptClass, dynamic_array<ScriptingClassPtr>& types) override;
    bool IsSubclassOrSame(ScriptingClassPtr klass, ScriptingClassPtr base) override;
    const char* GetClassName(ScriptingClassPtr klass) override;
    const char* GetClassNamespace(ScriptingClassPtr klass) override;
    ScriptingClassPtr GetManagedClassForClassID(int32_t classID) override
    {
        auto found = m_ManagedClassOfClassID.find(classID);
        return found != m_ManagedClassOfClassID.end() ? found->second->Handle() : nullptr;
    }
    ScriptingClassPtr GetScriptClass(const Component& scriptComponent) override;
    void SetScript(Component& scriptComponent, Object& script) override;
    void SetScriptClass(Component& scriptComponent, ScriptingClassPtr scriptClass) override;
    bool IsInDestruction(const Component& scriptComponent) override { return m_InDestruction.count(scriptComponent.GetInstanceID()) != 0; }

    std::vector<FakeScriptClass*> m_Classes; // searched by name
    Object* m_ScriptAsset = nullptr;
    std::map<int32_t, ScriptingClassPtr> m_ScriptClassOfComponent;
    std::map<int32_t, FakeScriptClass*> m_ManagedClassOfClassID;
    std::map<int32_t, bool> m_InDestruction;
    // The script object each component was given through SetScript (component ID -> script ID).
    std::map<int32_t, int32_t> m_ScriptObjectOfComponent;

private:
    Object& ScriptObjectFor(ScriptingClassPtr scriptClass);
    ScriptingClassPtr m_LastScriptClass = nullptr; // the class of the script object last handed out
};

class ScopedScriptComponentServices
{
public:
    explicit ScopedScriptComponentServices(ScriptComponentServices& fake) : m_Previous(SetScriptComponentServices(&fake)) {}
    ~ScopedScriptComponentServices() { SetScriptComponentServices(m_Previous); }

private:
    ScriptComponentServices* m_Previous;
};

// Points the rows at the stand-ins above for its lifetime.
class ComponentFactoryScope
{
public:
    ComponentFactoryScope();
    ~ComponentFactoryScope();
    ComponentFactoryScope(const ComponentFactoryScope&) = delete;
    ComponentFactoryScope& operator=(const ComponentFactoryScope&) = delete;

private:
    std::vector<std::pair<ClassRegistryEntry*, ObjectFactory>> m_Previous;
};
} // namespace Nuvra::Testing
