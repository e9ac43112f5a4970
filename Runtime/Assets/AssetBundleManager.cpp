/*
 * Keeps a registry of loaded bundles, looked up by bundle name or by level name, and uses it to
 * turn a list of instance IDs into a full preload list in loading order. Collection gathers IDs by
 * walking the bundles' preload slices, turns them into sortable records, then sorts and writes the
 * IDs back. The name table, the level map and the request set share one mutex. The walk takes it
 * afresh for each bundle lookup and not across the recursion, because the loaded-object test in
 * between takes the instance-ID map's lock.
 */
#include "Runtime/Assets/AssetBundleManager.h"

#include "Runtime/Assets/AssetBundle.h"
#include "Runtime/Assets/AssetBundleAssetRequestOperation.h"
#include "Runtime/Assets/AssetBundleLoadOperation.h"
#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace Nuvra
{
namespace
{
AssetBundleManager* s_Manager = nullptr;

bool NameLess(const EngineString& a, const EngineString& b)
{
    // Byte order, so case matters: "Forest" sorts before "bundle" because 'F' is 70 and 'b' is 98.
    // Inserts and lookups in m_Names must both use this order, or the binary search misses
    // entries.
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

// Sorts by priority, then file, then place in the file. With (priority, file, identifier), the
// records (0, 2, 5), (0, 1, 9) and (-1, 7, 3) come out as (-1, 7, 3), (0, 1, 9), (0, 2, 5): the
// script leads although its file index is the highest.
bool RecordLess(const PreloadRecord& a, const PreloadRecord& b)
{
    if (a.m_Priority != b.m_Priority)
        return a.m_Priority < b.m_Priority;
    if (a.m_FileIndex != b.m_FileIndex)
        return a.m_FileIndex < b.m_FileIndex;
    return a.m_LocalIdentifier < b.m_LocalIdentifier;
}

// The object is live (in the instance-ID map); taken under the map's lock
// and never under the manager's mutex.
bool IsObjectLoaded(int32_t instanceID)
{
    RankedObjectIDMapLock mapLock;
    return FindInObjectIDMapLocked(instanceID) != nullptr;
}
} // namespace

AssetBundleManager::AssetBundleManager()
{
    // The replaced interface is kept so that the destructor can put it back.
    m_PreviousInterface = SetAssetBundleManagerInterface(this);
}

AssetBundleManager::~AssetBundleManager()
{
    // Someone else's interface installed later stays where it is.
    AssetBundleManagerInterface* current = SetAssetBundleManagerInterface(m_PreviousInterface);
    // The exchange returned what was installed until now. If that is not this manager, a second
    // exchange restores it and m_PreviousInterface is not left in place.
    if (current != this)
        SetAssetBundleManagerInterface(current);
}

std::vector<AssetBundleManager::NameEntry>::iterator
AssetBundleManager::LowerBoundName(const EngineString& name)
{
    // Gives the first entry not less than the name, which is also the insertion point that keeps
    // m_Names sorted. It can be end() or a different name, so callers compare the name before
    // using the entry.
    return std::lower_bound(m_Names.begin(), m_Names.end(), name,
                            [](const NameEntry& entry, const EngineString& key)
                            { return NameLess(entry.first, key); });
}

void AssetBundleManager::RegisterAssetBundle(AssetBundle& bundle)
{
    std::vector<EngineString> levels;
    // Level names are gathered before the mutex is taken, which keeps the bundle's own work out of
    // the locked section.
    bundle.CollectLevelNames(levels);
    std::vector<EngineString> taken;
    {
        ScopedRankedLock lock(m_Mutex);
        const EngineString& name = bundle.m_AssetBundleName;
        if (!name.empty())
        {
            auto place = LowerBoundName(name);
            if (place != m_Names.end() && place->first == name)
                place->second = &bundle;
            else
                m_Names.insert(place, NameEntry(name, &bundle));
        }
        for (const EngineString& level : levels)
        {
            // emplace leaves an existing entry untouched and reports false, which is how the first
            // bundle keeps the level.
            if (!m_Levels.emplace(level, &bundle).second)
                taken.push_back(level);
        }
    }
    // Logged outside the mutex: the log has locks of its own.
    for (const EngineString& level : taken)
        WarningString(
            FormatString("Level '%s' is already registered with another AssetBundle", level.c_str()).c_str());
}

void AssetBundleManager::UnregisterAssetBundle(AssetBundle& bundle)
{
    std::vector<EngineString> levels;
    bundle.CollectLevelNames(levels);
    ScopedRankedLock lock(m_Mutex);
    const EngineString& name = bundle.m_AssetBundleName;
    if (!name.empty())
    {
        auto place = LowerBoundName(name);
        if (place != m_Names.end() && place->first == name)
            m_Names.erase(place);
    }
    for (const EngineString& level : levels)
    {
        auto found = m_Levels.find(level);
        // A level refused at registration still belongs to the other bundle, so the pointer is
        // compared before the entry is erased.
        if (found != m_Levels.end() && found->second == &bundle)
            m_Levels.erase(found);
    }
}

AssetBundle* AssetBundleManager::FindBundleByName(const EngineString& name)
{
    ScopedRankedLock lock(m_Mutex);
    auto place = LowerBoundName(name);
    return place != m_Names.end() && place->first == name ? place->second : nullptr;
}

EngineString AssetBundleManager::GetLevelPath(const char* levelName)
{
    if (levelName == nullptr)
        return EngineString();
    ScopedRankedLock lock(m_Mutex);
    auto found = m_Levels.find(EngineString(levelName));
    if (found == m_Levels.end())
        return EngineString();
    // The mutex stays held while the reader is examined, so the level's entry cannot be removed by
    // UnregisterAssetBundle in the meantime.
    const ArchiveStorageReader* reader = found->second->m_ArchiveReader;
    if (reader == nullptr || !reader->IsDirectoryAvailable() || reader->GetNodes().empty())
        return EngineString();
    // The mount is derived from the archive's first entry, hence the check above that there is
    // one. For level "Forest" the file name joined to it is "BuildPlayer-Forest".
    const EngineString mount = GetArchiveMountPath(reader->GetNodes()[0].m_Path.c_str());
    return JoinPath(mount, EngineString(kBuildPlayerPrefix) + levelName);
}

void AssetBundleManager::CollectPreloadData(AssetBundle* bundle,
                                            const std::vector<EngineString>& dependencyNames, int32_t mode,
                                            dynamic_array<int32_t>& ids)
{
    if (ids.empty())
        return;
    dynamic_array<PreloadRecord> records(kMemTempAlloc);
    if (dependencyNames.empty())
    {
        records.reserve(ids.size());
        for (int32_t id : ids)
            AppendPreloadRecord(id, records, mode);
    }
    else
    {
        // The set serves both as the guard against repeats and as the result: whatever the walk
        // inserted becomes a record. Its iteration order is arbitrary, which the sort below makes
        // up for.
        VisitedSet visited;
        visited.reserve(ids.size() * 2);
        CollectPreloadDataRecursive(bundle, dependencyNames, ids, visited);
        records.reserve(visited.size());
        for (int32_t id : visited)
            AppendPreloadRecord(id, records, mode);
    }
    std::sort(records.begin(), records.end(), &RecordLess);
    // ids is input until this point, so it is emptied only after the records have been built from
    // it.
    ids.clear();
    for (const PreloadRecord& record : records)
        ids.push_back(record.m_InstanceID);
}

void AssetBundleManager::CollectPreloadDataRecursive(AssetBundle* bundle,
                                                     const std::vector<EngineString>& dependencyNames,
                                                     const dynamic_array<int32_t>& ids, VisitedSet& visited)
{
    // One buffer per recursion level. The nested call reads it as its ids while filling a buffer
    // of its own, and it is cleared before the next ID because lookups append to it.
    dynamic_array<int32_t> slice(kMemTempAlloc);
    for (int32_t id : ids)
    {
        // Marking an ID before following it ends the recursion when bundles depend on each other
        // in a circle.
        if (!visited.insert(id).second)
            continue;
        // A loaded object stays in the result, since it is already in visited, but brings no slice
        // with it.
        if (IsObjectLoaded(id))
            continue;
        AssetBundle* holder = FindBundleContaining(id, bundle, dependencyNames, slice);
        if (holder == nullptr)
            continue;
        // The holder's dependency list is read outside the mutex: a bundle
        // is unloaded only on the main thread, never while a scene load
        // that needs it is collecting.
        CollectPreloadDataRecursive(holder, holder->m_Dependencies, slice, visited);
        slice.clear();
    }
}

AssetBundle* AssetBundleManager::FindBundleContaining(int32_t instanceID, AssetBundle* bundle,
                                                      const std::vector<EngineString>& dependencyNames,
                                                      dynamic_array<int32_t>& out)
{
    // Locked for this one search. The caller has finished its loaded-object test by now, so the
    // two locks do not overlap.
    ScopedRankedLock lock(m_Mutex);
    if (bundle != nullptr && bundle->AppendPreloadRange(instanceID, out))
        return bundle;
    for (const EngineString& name : dependencyNames)
    {
        auto place = LowerBoundName(name);
        // A dependency that is not registered is passed over without an error, and the search goes
        // on with the next name.
        if (place == m_Names.end() || place->first != name)
            continue;
        if (place->second->AppendPreloadRange(instanceID, out))
            return place->second;
    }
    return nullptr;
}

void AssetBundleManager::AppendPreloadRecord(int32_t instanceID, dynamic_array<PreloadRecord>& records,
                                             int32_t mode)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    // Without a persistent manager the class is -1, so nothing counts as a script and
    // kCollectScriptsOnly drops every ID.
    const int32_t classID = manager != nullptr ? manager->GetSerializedClassID(instanceID) : -1;
    const bool isScript = classID == ClassIDs::ScriptAsset;
    if (mode == kCollectScriptsOnly && !isScript)
        return;
    PreloadRecord record;
    record.m_InstanceID = instanceID;
    record.m_Priority = isScript ? -1 : 0;
    int32_t fileIndex = 0;
    int64_t pathID = 0;
    // An ID with no known file keeps file 0 and identifier 0 and is still added, so it sorts by
    // those zeros within its priority.
    if (manager != nullptr && manager->InstanceIDToFileAndPathID(instanceID, fileIndex, pathID))
    {
        record.m_FileIndex = fileIndex;
        record.m_LocalIdentifier = pathID;
    }
    records.push_back(record);
}

void AssetBundleManager::AddAssetRequest(AssetBundleAssetRequestOperation* request)
{
    if (request == nullptr)
        return;
    ScopedRankedLock lock(m_Mutex);
    m_Requests.insert(request);
}

void AssetBundleManager::RemoveAssetRequest(AssetBundleAssetRequestOperation* request)
{
    ScopedRankedLock lock(m_Mutex);
    // Erasing a request that was not added, or null, changes nothing.
    m_Requests.erase(request);
}

void AssetBundleManager::CollectRequestObjects(dynamic_array<int32_t>& out)
{
    // The ordered set merges and sorts: finished requests holding {7, 3} and {3, 9} append 3, 7,
    // 9. IDs already in out are neither checked nor removed.
    std::set<int32_t> held;
    {
        ScopedRankedLock lock(m_Mutex);
        if (m_Requests.empty())
            return;
        for (AssetBundleAssetRequestOperation* request : m_Requests)
        {
            // The ID lists of a request are read only once it reports being done.
            if (!request->IsDone())
                continue;
            held.insert(request->m_PreloadIDs.begin(), request->m_PreloadIDs.end());
            held.insert(request->m_AssetIDs.begin(), request->m_AssetIDs.end());
        }
    }
    for (int32_t id : held)
        out.push_back(id);
}

AssetBundleManager* GetAssetBundleManager()
{
    return s_Manager;
}

void CreateAssetBundleManager()
{
    // A second call keeps the existing manager. The constructor does the installing as bundle
    // interface, so nothing more is needed here.
    if (s_Manager == nullptr)
        s_Manager = NUVRA_NEW(AssetBundleManager, kMemManager)();
}

void DestroyAssetBundleManager()
{
    // The destructor gives the bundle interface back. The pointer is cleared afterwards so that a
    // later create call makes a new manager.
    NUVRA_DELETE(s_Manager, kMemManager);
    s_Manager = nullptr;
}

namespace
{
// Adapts the create call to the registry's callback signature; the user pointer is not used.
void CreateManagerAtInitialisation(void*)
{
    CreateAssetBundleManager();
}
void DestroyManagerAtCleanup(void*)
{
    DestroyAssetBundleManager();
}
// Exists from runtime initialisation until runtime clean-up.
InitCleanupRegistration s_ManagerRegistration(&CreateManagerAtInitialisation, &DestroyManagerAtCleanup, 1,
                                              nullptr);
} // namespace
} // namespace Nuvra
