/*
 * Finds assets by path in a multimap and loads them together with what they depend on. Load takes
 * the entries of one key, while LoadAll tests each key against a folder. Both load the script
 * dependencies first, then the asset, then the remaining dependencies, and let the filter choose
 * the object handed back. The dependency walk looks lists up by binary search, so
 * m_DependentAssets has to be sorted again whenever it is replaced, by reading or by
 * SetDependencies.
 */
#include "Runtime/Assets/ResourceManager.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"

#include <algorithm>
#include <set>

namespace Nuvra
{
namespace
{
char LowerASCII(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ByAsset(const ResourceManager_Dependency& a, const ResourceManager_Dependency& b)
{
    return a.m_Object.GetInstanceID() < b.m_Object.GetInstanceID();
}

// Asks the live object first and the persistent manager second, so the script pass can learn a
// dependency's class without resolving it. Gives -1 when there is no manager to ask.
int32_t ClassIDOf(int32_t instanceID)
{
    if (Object* live = FindInObjectIDMap(instanceID))
        return live->GetClassID();
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr ? manager->GetSerializedClassID(instanceID) : -1;
}
} // namespace

template <class TransferFunction> void ResourceManager_Dependency::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Object, "m_Object");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
}
NUVRA_INSTANTIATE_STRUCT_TRANSFER(ResourceManager_Dependency)

Object* ClassIDResourceFilter::Accept(Object& asset)
{
    if (IsDerivedFrom(asset.GetClassID(), m_ClassID))
        return &asset;
    // Only a game object can stand in for one of its components, and this test is also what makes
    // the cast below valid. A request for the game object class itself was already answered above.
    if (IsDerivedFrom(asset.GetClassID(), ClassIDs::GameObject))
        return static_cast<GameObject&>(asset).QueryComponentDerivedFrom(m_ClassID);
    return nullptr;
}

template <class TransferFunction> void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    // The dependency search is a binary search by asset.
    if constexpr (TransferFunction::kIsReading)
        SortDependentAssets();
}

void ResourceManager::SortDependentAssets()
{
    // Stable, so when two elements name the same asset the one stored first stays first, and that
    // is the one FindDependencies returns.
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(), &ByAsset);
}

void ResourceManager::SetDependencies(std::vector<ResourceManager_Dependency> dependencies)
{
    m_DependentAssets = std::move(dependencies);
    SortDependentAssets();
}

// Only the query is lowered, so keys must be stored in lower case to be found: "Sprites/Hero"
// looks up "sprites/hero".
ResourceManager::Range ResourceManager::GetPathRange(const char* path) const
{
    EngineString lowered(path);
    for (char& c : lowered)
        c = LowerASCII(c);
    return m_Container.equal_range(lowered);
}

const ResourceManager_Dependency* ResourceManager::FindDependencies(int32_t instanceID) const
{
    ResourceManager_Dependency probe;
    probe.m_Object.SetInstanceID(instanceID);
    const auto found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), probe, &ByAsset);
    // The search gives the first element not below the ID, which may belong to another asset: with
    // assets 10 and 30, a probe for 20 lands on 30 and the result is null. A pointer that is
    // returned goes into the vector and lasts only until the list is replaced or sorted.
    if (found == m_DependentAssets.end() || found->m_Object.GetInstanceID() != instanceID)
        return nullptr;
    return &*found;
}

// Takes two full walks because a single one would resolve an object before a script listed after
// it.
void ResourceManager::PreloadDependencies(int32_t instanceID)
{
    PreloadDependenciesPass(instanceID, true);
    PreloadDependenciesPass(instanceID, false);
}

void ResourceManager::PreloadDependenciesPass(int32_t instanceID, bool scriptsOnly)
{
    // Depth first in stored order, with an explicit stack: the lists come
    // from a file, so a long chain must not run out of native stack. Each
    // element is walked once per pass, which also ends cycles and lists
    // that name their own asset.
    struct Frame
    {
        const ResourceManager_Dependency* m_Element;
        size_t m_Next;
    };
    std::set<int32_t> visited;
    std::vector<Frame> stack;
    auto visit = [&](int32_t id) {
        if (visited.count(id) != 0)
            return;
        // An asset without a list of its own is a leaf; the loop below has already resolved it if
        // it was a dependency.
        const ResourceManager_Dependency* element = FindDependencies(id);
        if (element == nullptr)
            return;
        visited.insert(id);
        stack.push_back(Frame{element, 0});
    };
    visit(instanceID);
    // Resolves a dependency before walking its own list: with 1 naming 2 and 3, and 2 naming 4,
    // the order is 2, 4, 3.
    while (!stack.empty())
    {
        Frame& frame = stack.back();
        if (frame.m_Next == frame.m_Element->m_Dependencies.size())
        {
            stack.pop_back();
            continue;
        }
        // m_Next advances before visit is called, since the push there may reallocate the stack
        // and leave the frame reference dangling.
        const int32_t dependency = frame.m_Element->m_Dependencies[frame.m_Next++].GetInstanceID();
        // A dependency that cannot be read is passed over; the walk goes on.
        if (!scriptsOnly || ClassIDOf(dependency) == ClassIDs::ScriptAsset)
            ResolveInstanceId(dependency);
        // Followed in the script pass even when the dependency is no script, so that scripts
        // further below it are still reached.
        visit(dependency);
    }
}

Object* ResourceManager::Load(const char* path, ResourceTypeFilter& filter)
{
    const Range range = GetPathRange(path);
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        const int32_t instanceID = entry->second.GetInstanceID();
        // The scripts before the asset's own read: a script component read
        // while its script is not in memory has no class yet, and a field
        // of another object of the asset naming it would read as null.
        PreloadDependenciesPass(instanceID, true);
        Object* asset = entry->second.Dereference();
        if (asset == nullptr)
            continue;
        PreloadDependencies(instanceID);
        // Several assets can share one key, so an entry of the wrong type does not end the search;
        // the next one is tried.
        if (Object* result = filter.Accept(*asset))
            return result;
    }
    return nullptr;
}

void ResourceManager::LoadAll(const char* path, ResourceTypeFilter& filter, dynamic_array<int32_t>& instanceIDs)
{
    const EngineString query(path);
    for (const auto& [key, reference] : m_Container)
    {
        if (!IsResourceInFolder(key, query))
            continue;
        PreloadDependenciesPass(reference.GetInstanceID(), true);
        Object* asset = reference.Dereference();
        if (asset == nullptr)
            continue;
        PreloadDependencies(reference.GetInstanceID());
        // Stores the ID of the accepted object, which may be a component rather than the
        // catalogued asset. Results are appended; what the array already held stays.
        if (Object* result = filter.Accept(*asset))
            instanceIDs.push_back(result->GetInstanceID());
    }
}

ResourceManager* GetResourceManager()
{
    // The table gives a plain Object, so the class ID must match exactly before the cast; anything
    // else counts as no manager.
    Object* manager = GetManagerFromTableRaw(kResourceManagerIndex);
    return manager != nullptr && manager->GetClassID() == ResourceManager::kClassID
               ? static_cast<ResourceManager*>(manager)
               : nullptr;
}

EngineString ConvertResourcePath(const char* path)
{
    EngineString converted(path != nullptr ? path : "");
    std::replace(converted.begin(), converted.end(), '\\', '/');
    return converted;
}

bool IsResourceInFolder(const EngineString& key, const EngineString& query)
{
    if (key.size() < query.size())
        return false;
    for (size_t i = 0; i < query.size(); ++i)
    {
        if (LowerASCII(key[i]) != LowerASCII(query[i]))
            return false;
    }
    // For the query "ui", the key "ui/icon" matches because a slash follows the prefix, and
    // "uikit" does not. An empty query matches every key, and testing it here keeps back() below
    // from being called on an empty string.
    if (key.size() == query.size() || query.empty() || key[query.size()] == '/')
        return true;
    // With the query "ui/" the slash is part of the prefix itself, so the character after it in
    // "ui/icon" is "i" and the test above misses the match.
    return query.back() == '/';
}

NUVRA_IMPLEMENT_OBJECT_CLASS(ResourceManager)
} // namespace Nuvra
