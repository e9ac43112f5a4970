/*
 * Keeps the per-class hooks of the build in process-wide tables keyed by class ID, and computes
 * the preload lists. For a preload object, the IDs its owner objects need are collected into a
 * set, reduced to objects the build placed in other files, and stored as sorted pointers. The
 * tables have no locking, and a lookup sees just what was registered before it.
 */
#include "Tools/DataWriter/DerivedData.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/Serialize/PreloadData.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace Nuvra::DataWriter
{
namespace
{
std::map<int32_t, AuthoredForm>& GetAuthoredForms()
{
    static std::map<int32_t, AuthoredForm> s_Forms;
    return s_Forms;
}

std::map<int32_t, Derivation>& GetDerivationTable()
{
    static std::map<int32_t, Derivation> s_Table = {{ClassIDs::PreloadData, &DerivePreloadData}};
    return s_Table;
}
} // namespace

void RegisterDerivation(int32_t classID, Derivation derivation)
{
    // Replaces an earlier entry, the built-in preload one included. A null derivation is stored
    // too, and ends the search in FindDerivation before a base class is tried.
    GetDerivationTable()[classID] = derivation;
}

void RegisterAuthoredForm(int32_t classID, const AuthoredForm& form)
{
    // A form with neither conversion removes the entry; one conversion is enough to keep it.
    if (form.m_ToAuthored == nullptr && form.m_ToStored == nullptr)
        GetAuthoredForms().erase(classID);
    else
        GetAuthoredForms()[classID] = form;
}

// Matches the exact class, with no search through base classes. The pointer stays valid until that
// class's entry is erased.
const AuthoredForm* FindAuthoredForm(int32_t classID)
{
    const auto found = GetAuthoredForms().find(classID);
    return found != GetAuthoredForms().end() ? &found->second : nullptr;
}

Derivation FindDerivation(int32_t classID)
{
    const std::map<int32_t, Derivation>& table = GetDerivationTable();
    // Nearest class wins: a class without an entry takes that of its closest registered base.
    // Object itself is still looked up before the walk stops.
    for (int32_t current = classID; current >= 0;)
    {
        const auto found = table.find(current);
        if (found != table.end())
            return found->second;
        if (current == ClassIDs::Object)
            break;
        current = GetSuperClassID(current);
    }
    return nullptr;
}

std::vector<PPtr<Object>> ListBuiltObjects(const InstanceIDSet& instanceIDs, DerivationContext& context, int32_t leftOutFile)
{
    std::vector<std::tuple<int32_t, int64_t, int32_t>> listed;
    for (int32_t instanceID : instanceIDs)
    {
        int32_t file = -1;
        int64_t pathID = 0;
        if (!context.m_Locate(instanceID, file, pathID) || file == leftOutFile)
            continue;
        // Preload lists and managers are loaded by their own steps.
        const Object* target = ResolveInstanceId(instanceID);
        if (target == nullptr || IsDerivedFrom(target->GetClassID(), ClassIDs::PreloadData) ||
            IsDerivedFrom(target->GetClassID(), ClassIDs::GlobalGameManager))
            continue;
        listed.emplace_back(file, pathID, instanceID);
    }
    // Orders by file, then path ID, so the set's own order doesn't matter: (1, 5), (0, 9), (1, 2)
    // becomes (0, 9), (1, 2), (1, 5).
    std::sort(listed.begin(), listed.end());
    std::vector<PPtr<Object>> objects;
    for (const auto& entry : listed)
    {
        PPtr<Object> object;
        object.SetInstanceID(std::get<2>(entry));
        objects.push_back(object);
    }
    return objects;
}

void CollectReadAheadIDs(Object& object, InstanceIDSet& instanceIDs)
{
    // Besides what the object strongly holds: every script asset it reaches,
    // however it holds it. A script component or script object reached
    // while another object's fields are read is made unread; with its
    // script asset unread too it has no script instance yet, and the field
    // naming it reads as null.
    CollectReferencedIDs(object, instanceIDs);
    // A separate set, so that weakly held objects other than script assets stay out of the result.
    InstanceIDSet reached;
    CollectAllReferencedIDs(object, reached);
    for (int32_t instanceID : reached)
    {
        const Object* target = ResolveInstanceId(instanceID);
        if (target != nullptr && IsDerivedFrom(target->GetClassID(), ClassIDs::ScriptAsset))
            instanceIDs.insert(instanceID);
    }
}

bool DerivePreloadData(DerivationContext& context, std::string& error)
{
    PreloadData* preload = dynamic_cast<PreloadData*>(context.m_Object);
    if (preload == nullptr)
    {
        error = "the preload-data derivation was handed another class";
        return false;
    }
    InstanceIDSet referenced;
    const int32_t catalogueClassID = GetManagerClassID(kResourceManagerIndex);
    for (Object* owner : context.m_OwnerObjects)
    {
        // Resources load on request; following their catalogue would pull them into the preload
        // list. A negative ID means there is no such class to skip.
        if (catalogueClassID >= 0 && owner->GetClassID() == catalogueClassID)
            continue;
        CollectReadAheadIDs(*owner, referenced);
    }

    const std::vector<PPtr<Object>> assets = ListBuiltObjects(referenced, context, context.m_OwnerFile);
    // Overwrites both lists, so deriving again doesn't add duplicates.
    preload->m_Assets.assign(assets.begin(), assets.end());
    preload->m_Dependencies.clear();
    return true;
}
namespace
{
ScriptComponentHooks s_ScriptComponentHooks;
}

void SetScriptComponentHooks(const ScriptComponentHooks& hooks)
{
    s_ScriptComponentHooks = hooks;
}

const ScriptComponentHooks& GetScriptComponentHooks()
{
    return s_ScriptComponentHooks;
}
} // namespace Nuvra::DataWriter
