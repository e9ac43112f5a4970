#include "Tests/Runtime/Objects/ComponentRequirementTestSupport.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"

#include <mutex>
#include <pthread.h>

namespace Nuvra::Testing
{
namespace
{
std::mutex s_DestructorLock;
std::vector<DestructorRecord> s_DestructorRecords;
} // namespace

void ClearDestructorRecords()
{
    std::lock_guard<std::mutex> lock(s_DestructorLock);
    s_DestructorRecords.clear();
}

std::vector<DestructorRecord> TakeDestructorRecords()
{
    std::lock_guard<std::mutex> lock(s_DestructorLock);
    // Empties the list under the same lock that reads it, so no record is lost or returned twice:
    // a second call gives only what was added since the first.
    return std::exchange(s_DestructorRecords, {});
}

void RuleStandInBase::WillDestroyComponent()
{
    // Counted before the hook runs, so a hook reading the count sees the current call included: 1
    // on the first call.
    ++m_WillDestroyCount;
    if (m_OnWillDestroy != nullptr)
        m_OnWillDestroy(*this);
}

RuleStandInBase::~RuleStandInBase()
{
    // Zero-filled because the result of the name query is not checked; if it writes nothing, the
    // record gets an empty name.
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    std::lock_guard<std::mutex> lock(s_DestructorLock);
    // The flags word still names the class: the virtual GetClassID no longer does here.
    s_DestructorRecords.push_back({GetClassIDFromFlags(), std::this_thread::get_id(), name});
}

#define NUVRA_RULE_STAND_IN_IMPLEMENTATION(Row)                                                            \
    template <class TransferFunction>                                                                      \
    void Rule##Row::Transfer(TransferFunction& transfer)                                                   \
    {                                                                                                      \
        Super::Transfer(transfer);                                                                         \
    }                                                                                                      \
    NUVRA_IMPLEMENT_OBJECT_CLASS(Rule##Row)

NUVRA_RULE_STAND_IN_IMPLEMENTATION(Camera)
NUVRA_RULE_STAND_IN_IMPLEMENTATION(MeshRenderer)
NUVRA_RULE_STAND_IN_IMPLEMENTATION(MeshFilter)
NUVRA_RULE_STAND_IN_IMPLEMENTATION(TextMesh)
NUVRA_RULE_STAND_IN_IMPLEMENTATION(BoxCollider)
NUVRA_RULE_STAND_IN_IMPLEMENTATION(BoxCollider2D)
NUVRA_RULE_STAND_IN_IMPLEMENTATION(Rigidbody)
NUVRA_RULE_STAND_IN_IMPLEMENTATION(CharacterJoint)
NUVRA_RULE_STAND_IN_IMPLEMENTATION(ScriptBehaviour)

ScriptingClassPtr FakeScriptClass::Handle()
{
    // The handle is the record's own address. It stays valid only while the record lives at that
    // address, so a record must not be copied or moved once its handle is in use.
    return reinterpret_cast<ScriptingClassPtr>(this);
}

FakeScriptClass& FakeScriptClass::Of(ScriptingClassPtr klass)
{
    return *reinterpret_cast<FakeScriptClass*>(klass);
}

Object* FakeScriptServices::FindScriptForClass(ScriptingClassPtr scriptClass)
{
    // The null test comes first because Of dereferences the handle. A miss returns before
    // ScriptObjectFor runs and so leaves the remembered class as it was.
    return scriptClass != nullptr && FakeScriptClass::Of(scriptClass).m_HasScript ? &ScriptObjectFor(scriptClass) : nullptr;
}

Object& FakeScriptServices::ScriptObjectFor(ScriptingClassPtr scriptClass)
{
    // Any live object serves as the script asset; its identity is the class.
    m_LastScriptClass = scriptClass;
    // m_ScriptAsset must be set before the first successful lookup, since it is dereferenced here.
    return *m_ScriptAsset;
}

ScriptingClassPtr FakeScriptServices::FindScriptClassByName(const char* name)
{
    for (FakeScriptClass* klass : m_Classes)
    {
        if (klass->m_Name == name)
            return klass->Handle();
    }
    return nullptr;
}

int32_t FakeScriptServices::GetScriptValidityCode(Object&)
{
    // The object argument is ignored, as one asset stands for every class. After looking up class
    // A and then class B, this gives B's code.
    return FakeScriptClass::Of(m_LastScriptClass).m_ValidityCode;
}

bool FakeScriptServices::IsEditorScript(Object&)
{
    return FakeScriptClass::Of(m_LastScriptClass).m_IsEditorScript;
}

const char* FakeScriptServices::GetScriptName(Object&)
{
    return FakeScriptClass::Of(m_LastScriptClass).m_Name.c_str();
}

ScriptingClassPtr FakeScriptServices::GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr scriptClass)
{
    FakeScriptClass* single = FakeScriptClass::Of(scriptClass).m_DisallowMultipleBase;
    return single != nullptr ? single->Handle() : nullptr;
}

void FakeScriptServices::GetRequiredComponents(ScriptingClassPtr scriptClass, dynamic_array<ScriptingClassPtr>& types)
{
    for (FakeScriptClass* required : FakeScriptClass::Of(scriptClass).m_Required)
        types.push_back(required->Handle());
}

bool FakeScriptServices::IsSubclassOrSame(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    // The walk starts at the class itself, so a class counts as its own subclass. For Player
    // derived from Behaviour, asking about Behaviour fails on Player and matches one step up.
    for (FakeScriptClass* at = &FakeScriptClass::Of(klass); at != nullptr; at = at->m_Base)
    {
        if (at->Handle() == base)
            return true;
    }
    return false;
}

const char* FakeScriptServices::GetClassName(ScriptingClassPtr klass)
{
    return FakeScriptClass::Of(klass).m_Name.c_str();
}

const char* FakeScriptServices::GetClassNamespace(ScriptingClassPtr klass)
{
    return FakeScriptClass::Of(klass).m_Namespace.c_str();
}

ScriptingClassPtr FakeScriptServices::GetScriptClass(const Component& scriptComponent)
{
    auto found = m_ScriptClassOfComponent.find(scriptComponent.GetInstanceID());
    return found != m_ScriptClassOfComponent.end() ? found->second : nullptr;
}

void FakeScriptServices::SetScript(Component& scriptComponent, Object& script)
{
    // The class comes from the last lookup because the shared asset can't tell which class it
    // stands for.
    m_ScriptClassOfComponent[scriptComponent.GetInstanceID()] = m_LastScriptClass;
    m_ScriptObjectOfComponent[scriptComponent.GetInstanceID()] = script.GetInstanceID();
}

void FakeScriptServices::SetScriptClass(Component& scriptComponent, ScriptingClassPtr scriptClass)
{
    m_ScriptClassOfComponent[scriptComponent.GetInstanceID()] = scriptClass;
}

ComponentFactoryScope::ComponentFactoryScope()
{
    const std::pair<int32_t, ObjectFactory> rows[] = {
        {RuleCamera::kClassID, &RuleCamera::Produce},
        {RuleMeshRenderer::kClassID, &RuleMeshRenderer::Produce},
        {RuleMeshFilter::kClassID, &RuleMeshFilter::Produce},
        {RuleTextMesh::kClassID, &RuleTextMesh::Produce},
        {RuleBoxCollider::kClassID, &RuleBoxCollider::Produce},
        {RuleBoxCollider2D::kClassID, &RuleBoxCollider2D::Produce},
        {RuleRigidbody::kClassID, &RuleRigidbody::Produce},
        {RuleCharacterJoint::kClassID, &RuleCharacterJoint::Produce},
        {RuleScriptBehaviour::kClassID, &RuleScriptBehaviour::Produce},
    };
    for (const auto& [classID, factory] : rows)
    {
        // The registry hands out its entries read-only; only this test scope
        // rewrites a factory, and puts it back.
        auto* entry = const_cast<ClassRegistryEntry*>(FindClassRegistryEntry(classID));
        m_Previous.emplace_back(entry, entry->m_Factory);
        entry->m_Factory = factory;
    }
}

ComponentFactoryScope::~ComponentFactoryScope()
{
    // Scopes that overlap must end in reverse order, so that the outermost one restores the
    // factories found at the start.
    for (const auto& [entry, factory] : m_Previous)
        entry->m_Factory = factory;
}
} // namespace Nuvra::Testing
