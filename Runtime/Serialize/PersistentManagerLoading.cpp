// Loading objects: the two phases (read into the integration table, then
// integrate: into the instance-ID map and awakened in class order) and the
// loads built on them.
//
// Lock order everywhere: the load lock, then the integration lock, then the
// instance-ID map's lock. Operations that need both of the first two take
// the load lock first even where they would only need the integration lock
// at their start (integration wakes objects, which may load more).

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/ObjectScriptingBridge.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr size_t kRemainingPassReserve = 100;

// Orders stored objects by file, then path ID; IDs naming no stored object
// come first.
void SortInStoredOrder(const InstanceIDRemapper& remapper, dynamic_array<int32_t>& instanceIDs)
{
    using Key = std::pair<int32_t, int64_t>;
    std::vector<std::pair<Key, int32_t>> keyed;
    keyed.reserve(instanceIDs.size());
    for (int32_t id : instanceIDs)
    {
        Key key(-1, 0);
        remapper.InstanceIDToFileAndPathID(id, key.first, key.second);
        keyed.emplace_back(key, id);
    }
    std::sort(keyed.begin(), keyed.end());
    for (size_t i = 0; i < keyed.size(); ++i)
        instanceIDs[i] = keyed[i].second;
}

// Sets and clears the active read file for a scope.
class ActiveReadFileScope
{
public:
    ActiveReadFileScope(int32_t& activeReadFile, int32_t fileIndex) : m_ActiveReadFile(activeReadFile)
    {
        m_ActiveReadFile = fileIndex;
    }
    ~ActiveReadFileScope() { m_ActiveReadFile = -1; }
    ActiveReadFileScope(const ActiveReadFileScope&) = delete;
    ActiveReadFileScope& operator=(const ActiveReadFileScope&) = delete;

private:
    int32_t& m_ActiveReadFile;
};
} // namespace

size_t PersistentManager::GetPendingCount()
{
    ScopedRankedLock integrationLock(m_IntegrationLock);
    return m_IntegrationTable.size();
}

void PersistentManager::ClearIntegrationTable()
{
    ScopedRankedLock integrationLock(m_IntegrationLock);
    // Objects never integrated are still owned by the table.
    for (IntegrationTable::value_type& entry : m_IntegrationTable)
    {
        if (entry.second.m_Object != nullptr)
            DeleteObjectMemory(entry.second.m_Object);
    }
    m_IntegrationTable.clear();
}

// ---------------------------------------------------------------------------
// Creating and reading

Object* PersistentManager::ProduceStoredObject(SerializedFile& file, int32_t fileIndex, int64_t pathID,
                                               int32_t instanceID, bool& scriptMissing)
{
    scriptMissing = false;
    int32_t classID = 0;
    ScriptTypeReference scriptReference;
    MemLabel label = kMemBaseObject;
    if (!file.GetObjectInfo(pathID, classID, scriptReference, label))
        return nullptr;
    Object* object = ProduceObject(classID, instanceID, label, kCreateObjectFromNonMainThread);
    if (object == nullptr)
    {
        ErrorString(FormatString(
                        "Could not produce class with ID %d.\nThis could be caused by a class being stripped "
                        "from the build even though it is needed. Try disabling 'Strip Engine Code' in "
                        "Player Settings.",
                        classID)
                        .c_str());
        return nullptr;
    }
    if (scriptReference.m_PathID != 0 && IsDerivedFrom(classID, ClassIDs::ScriptBehaviour))
        scriptMissing = !LinkScriptComponent(*object, fileIndex, scriptReference);
    return object;
}

bool PersistentManager::LinkScriptComponent(Object& component, int32_t fileIndex,
                                            const ScriptTypeReference& scriptReference)
{
    // The script is looked for here, never loaded: this may run in the
    // middle of another object's read. Only a script already read counts;
    // one that is not is read before the component's own data (see
    // ReadMissingScript). Callers hold the load and the integration locks.
    const int32_t scriptID = LocalToInstanceIDInFile(fileIndex, scriptReference.m_LocalFileIndex,
                                                     scriptReference.m_PathID);
    Object* script = FindLoadedPendingObject(scriptID);
    if (script == nullptr)
        script = FindInObjectIDMapLocked(scriptID);
    if (script != nullptr && !IsDerivedFrom(script->GetClassID(), ClassIDs::ScriptAsset))
        script = nullptr;
    GetObjectScriptingBridge().SetupLoadedScriptComponent(component, scriptID, script);
    return script != nullptr;
}

bool PersistentManager::ReadMissingScript(SerializedFile& file, int32_t fileIndex, int64_t pathID,
                                          Object& component, bool persistent, bool insideRead)
{
    // A component reached through a plain reference (a prefab below a
    // Resources folder whose script class no loaded object uses) finds its
    // script unread: nothing else has asked for it. It is read now, before
    // the component's fields, which can only be read with the class known.
    // This runs between two objects' reads, or inside one only for a script
    // of another file (each file has its own reader), under the load lock;
    // the active read file is the script's while it is read.
    int32_t classID = 0;
    ScriptTypeReference scriptReference;
    MemLabel label = kMemBaseObject;
    if (!file.GetObjectInfo(pathID, classID, scriptReference, label) || scriptReference.m_PathID == 0)
        return true;
    const int32_t scriptID = LocalToInstanceIDInFile(fileIndex, scriptReference.m_LocalFileIndex,
                                                     scriptReference.m_PathID);
    int32_t scriptFileIndex = -1;
    int64_t scriptPathID = 0;
    SerializedFile* scriptFile = nullptr;
    if (scriptID != 0 && m_Remapper.InstanceIDToFileAndPathID(scriptID, scriptFileIndex, scriptPathID))
        scriptFile = FindFileContaining(scriptFileIndex, scriptPathID);
    if (insideRead && scriptFile != nullptr && scriptFileIndex == m_ActiveReadFile)
        return false;
    int32_t scriptClassID = 0;
    ScriptTypeReference unused;
    // Only a script asset is read here: anything else under the reference
    // stays a missing script, as before.
    if (scriptFile != nullptr && scriptFile->GetObjectInfo(scriptPathID, scriptClassID, unused, label) &&
        IsDerivedFrom(scriptClassID, ClassIDs::ScriptAsset))
    {
        scriptFile->Retain();
        const int32_t outerReadFile = m_ActiveReadFile;
        m_ActiveReadFile = scriptFileIndex;
        ReadIntoPending(*scriptFile, scriptFileIndex, scriptPathID, scriptID,
                        scriptFileIndex == fileIndex ? persistent : true);
        m_ActiveReadFile = outerReadFile;
        scriptFile->Release();
    }
    ScopedRankedLock integrationLock(m_IntegrationLock);
    LinkScriptComponent(component, fileIndex, scriptReference);
    return true;
}

Object* PersistentManager::GetOrCreatePendingObject(SerializedFile& file, int32_t fileIndex, int64_t pathID,
                                                    int32_t instanceID, bool loadRequested)
{
    ScopedRankedLock integrationLock(m_IntegrationLock);
    IntegrationTable::iterator found = m_IntegrationTable.find(instanceID);
    if (found != m_IntegrationTable.end())
    {
        if (loadRequested)
            found->second.m_LoadRequested = 1;
        return found->second.m_Object;
    }
    bool scriptMissing = false;
    Object* object = ProduceStoredObject(file, fileIndex, pathID, instanceID, scriptMissing);
    if (object == nullptr)
        return nullptr;
    IntegrationEntry entry;
    entry.m_InstanceID = instanceID;
    entry.m_Object = object;
    entry.m_LoadRequested = loadRequested ? 1 : 0;
    entry.m_ScriptMissing = scriptMissing ? 1 : 0;
    m_IntegrationTable.insert(IntegrationTable::value_type(instanceID, entry));
    return object;
}

bool PersistentManager::TakeScriptMissing(int32_t instanceID)
{
    ScopedRankedLock integrationLock(m_IntegrationLock);
    IntegrationTable::iterator found = m_IntegrationTable.find(instanceID);
    if (found == m_IntegrationTable.end() || !found->second.m_ScriptMissing)
        return false;
    found->second.m_ScriptMissing = 0;
    return true;
}

bool PersistentManager::IsScriptMissing(int32_t instanceID)
{
    ScopedRankedLock integrationLock(m_IntegrationLock);
    IntegrationTable::iterator found = m_IntegrationTable.find(instanceID);
    return found != m_IntegrationTable.end() && found->second.m_ScriptMissing;
}

void PersistentManager::MarkObjectRead(int32_t instanceID, const TypeTree* storedTree, bool readThroughTree)
{
    ScopedRankedLock integrationLock(m_IntegrationLock);
    IntegrationTable::iterator found = m_IntegrationTable.find(instanceID);
    if (found == m_IntegrationTable.end() || found->second.m_Object == nullptr)
        return;
    found->second.m_Object->PrepareAfterLoad();
    found->second.m_StoredTree = storedTree;
    found->second.m_ReadThroughTree = readThroughTree ? 1 : 0;
    found->second.m_DataRead = 1;
}

Object* PersistentManager::ReadIntoPending(SerializedFile& file, int32_t fileIndex, int64_t pathID,
                                           int32_t instanceID, bool persistent)
{
    Object* object = GetOrCreatePendingObject(file, fileIndex, pathID, instanceID, true);
    if (object == nullptr)
        return nullptr;
    if (TakeScriptMissing(instanceID))
        ReadMissingScript(file, fileIndex, pathID, *object, persistent);
    const TypeTree* storedTree = nullptr;
    bool readThroughTree = false;
    file.ReadObject(pathID, 1, persistent, storedTree, readThroughTree, *object);
    MarkObjectRead(instanceID, storedTree, readThroughTree);
    return object;
}

Object* PersistentManager::ReadPendingObject(int32_t instanceID)
{
    ScopedRankedLock loadLock(m_LoadLock);
    {
        ScopedRankedLock integrationLock(m_IntegrationLock);
        IntegrationTable::iterator found = m_IntegrationTable.find(instanceID);
        if (found != m_IntegrationTable.end() && found->second.m_LoadRequested)
            return found->second.m_Object;
    }
    int32_t fileIndex = -1;
    int64_t pathID = 0;
    if (!m_Remapper.InstanceIDToFileAndPathID(instanceID, fileIndex, pathID))
        return nullptr;
    SerializedFile* file = FindFileContaining(fileIndex, pathID);
    if (file == nullptr)
        return nullptr;
    // The file may be released by a nested unload while it is read.
    file->Retain();
    Object* object = nullptr;
    {
        ActiveReadFileScope active(m_ActiveReadFile, fileIndex);
        object = ReadIntoPending(*file, fileIndex, pathID, instanceID, true);
    }
    file->Release();
    return object;
}

// ---------------------------------------------------------------------------
// Loading on dereference

Object* PersistentManager::LoadObject(int32_t instanceID)
{
    m_IntegrationLock.Lock();
    if (Object* taken = TakePendingObject(instanceID))
        return taken;

    ScopedRankedLock loadLock(m_LoadLock);
    if (m_ActiveReadFile != -1)
    {
        ErrorString(
            "Recursive Serialization is not supported. You can't dereference a PPtr while loading. "
            "(Constructors of C# classes may not load objects either eg. DuzazeVEVEruvuzo.TextContent should "
            "be moved to OnEnable. See stacktrace.)");
        return nullptr;
    }
    Object* object = ReadPendingObject(instanceID);
    if (object != nullptr)
        LoadRemainingAndIntegrate();
    return object;
}

Object* PersistentManager::TakePendingObject(int32_t instanceID)
{
    IntegrationTable::iterator found = m_IntegrationTable.find(instanceID);
    if (found == m_IntegrationTable.end() || !found->second.m_DataRead || found->second.m_Object == nullptr)
    {
        m_IntegrationLock.Unlock();
        return nullptr;
    }
    Object* object = found->second.m_Object;
    m_IntegrationTable.erase(found);
    {
        RankedObjectIDMapLock mapLock;
        RegisterLoadedObject(object);
    }
    m_IntegrationLock.Unlock();
    object->AwakeAfterLoad(kAwakeLoadedFromFile);
    return object;
}

// ---------------------------------------------------------------------------
// Bulk loads

void PersistentManager::LoadObjects(const int32_t* instanceIDs, int32_t count, LoadProgress* progress)
{
    if (count <= 0 || instanceIDs == nullptr)
        return;
    ScopedRankedLock loadLock(m_LoadLock);
    dynamic_array<int32_t> ids(kMemTempAlloc);
    ids.assign(instanceIDs, instanceIDs + count);
    FilterAlreadyLoaded(ids.data(), count);
    for (int32_t id : ids)
    {
        if (progress != nullptr)
            progress->Step();
        if (id == 0)
            continue;
        int32_t fileIndex = -1;
        int64_t pathID = 0;
        if (!m_Remapper.InstanceIDToFileAndPathID(id, fileIndex, pathID))
            continue;
        SerializedFile* file = FindFileContaining(fileIndex, pathID);
        if (file == nullptr)
            continue;
        Object* object = nullptr;
        {
            ActiveReadFileScope active(m_ActiveReadFile, fileIndex);
            object = ReadIntoPending(*file, fileIndex, pathID, id, true);
        }
        if (object != nullptr && progress != nullptr)
            progress->ObjectRead(object);
    }
    LoadRemainingPendingObjects();
}

int PersistentManager::LoadFile(const char* pathName, const int64_t* pathIDs, int32_t* instanceIDs,
                                int32_t count, bool freshRange, LoadProgress* progress)
{
    ScopedRankedLock loadLock(m_LoadLock);
    const int32_t fileIndex = InsertPathName(pathName, true);
    SerializedFile* file = GetStreamNameSpace(fileIndex).m_Stream;
    if (file == nullptr)
        return 1;
    if (count != -1 && (count < 0 || (count > 0 && (pathIDs == nullptr || instanceIDs == nullptr))))
        return 1;

    dynamic_array<int64_t> allPathIDs(kMemTempAlloc);
    dynamic_array<int32_t> allIDs(kMemTempAlloc);
    if (count == -1)
    {
        GetLoadablePathIDs(pathName, allPathIDs);
        allIDs.resize(allPathIDs.size());
        std::fill(allIDs.begin(), allIDs.end(), 0);
        if (progress != nullptr)
            progress->m_Total += static_cast<float>(allPathIDs.size());
        pathIDs = allPathIDs.data();
        instanceIDs = allIDs.data();
        count = static_cast<int32_t>(allPathIDs.size());
    }

    // A range whose IDs would not fit falls back to issued IDs, which are
    // dropped from the remapper afterwards so the objects end unmapped as a
    // range's would.
    bool rangeOpen = false;
    if (freshRange)
    {
        int64_t highest = 0;
        int64_t lowest = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            highest = std::max(highest, pathIDs[i]);
            lowest = std::min(lowest, pathIDs[i]);
        }
        rangeOpen = lowest >= 0 && m_Remapper.OpenFreshRange(fileIndex, highest);
    }
    for (int32_t i = 0; i < count; ++i)
    {
        if (rangeOpen)
            instanceIDs[i] = m_Remapper.GetFreshRangeStart() + static_cast<int32_t>(2 * pathIDs[i]);
        else
            instanceIDs[i] = m_Remapper.GetOrCreateInstanceID(fileIndex, pathIDs[i]);
    }
    if (!rangeOpen)
        FilterAlreadyLoaded(instanceIDs, count);

    file->Retain();
    {
        ActiveReadFileScope active(m_ActiveReadFile, fileIndex);
        for (int32_t i = 0; i < count; ++i)
        {
            if (progress != nullptr)
                progress->Step();
            if (instanceIDs[i] == 0 || !file->IsAvailable(pathIDs[i]))
                continue;
            Object* object = ReadIntoPending(*file, fileIndex, pathIDs[i], instanceIDs[i], !freshRange);
            if (object != nullptr && progress != nullptr)
                progress->ObjectRead(object);
        }
    }
    file->Release();
    LoadRemainingPendingObjects();
    if (rangeOpen)
        m_Remapper.CloseFreshRange();
    else if (freshRange)
    {
        for (int32_t i = 0; i < count; ++i)
            m_Remapper.Remove(instanceIDs[i]);
    }
    return 0;
}

int PersistentManager::LoadFileCompletely(const char* pathName)
{
    LoadProgress progress;
    const int result = LoadFile(pathName, nullptr, nullptr, -1, false, &progress);
    IntegrateAllPendingObjects();
    return result;
}

bool PersistentManager::ReloadFromDisk(Object* object)
{
    if (object == nullptr)
        return false;
    ScopedRankedLock loadLock(m_LoadLock);
    const int32_t instanceID = object->GetInstanceID();
    int32_t fileIndex = -1;
    int64_t pathID = 0;
    if (!m_Remapper.InstanceIDToFileAndPathID(instanceID, fileIndex, pathID))
    {
        ErrorStringObject("Trying to reload asset from disk that is not stored on disk", instanceID);
        return false;
    }
    SerializedFile* file = FindFileContaining(fileIndex, pathID);
    if (file == nullptr)
    {
        ErrorStringObject("Trying to reload asset but can't find object on disk", instanceID);
        return false;
    }
    {
        ActiveReadFileScope active(m_ActiveReadFile, fileIndex);
        const TypeTree* storedTree = nullptr;
        bool readThroughTree = false;
        file->ReadObject(pathID, 1, true, storedTree, readThroughTree, *object);
        object->PrepareAfterLoad();
    }
    object->AwakeAfterLoad(kAwakeLoadedFromFile);
    LoadRemainingAndIntegrate();
    return true;
}

Object* PersistentManager::FindOrCreateObject(int32_t instanceID)
{
    // The load lock first (callers read under it already): the order is
    // load, then integration.
    ScopedRankedLock loadLock(m_LoadLock);
    SerializedFile* file = nullptr;
    int32_t fileIndex = -1;
    int64_t pathID = 0;
    Object* object = nullptr;
    {
        ScopedRankedLock integrationLock(m_IntegrationLock);
        if (Object* live = FindInObjectIDMapLocked(instanceID))
            return live;
        if (Object* pending = FindPendingObject(instanceID))
            return pending;
        if (!m_Remapper.InstanceIDToFileAndPathID(instanceID, fileIndex, pathID))
            return nullptr;
        file = FindFileContaining(fileIndex, pathID);
        if (file == nullptr)
            return nullptr;
        object = GetOrCreatePendingObject(*file, fileIndex, pathID, instanceID, false);
    }
    // A script object named by a field of another file (a scene's field
    // naming a data object below Resources) is wanted as a managed object
    // now, and that object exists only once its script is known. Its script
    // is read at once when it lies in another file than the one being read;
    // otherwise it waits for the object's own read, as before.
    if (object != nullptr && IsScriptMissing(instanceID) &&
        ReadMissingScript(*file, fileIndex, pathID, *object, true, true))
        TakeScriptMissing(instanceID);
    return object;
}

// ---------------------------------------------------------------------------
// Integration

void PersistentManager::IntegrateAllPendingObjects()
{
    LoadedObjectQueue queue(kMemTempAlloc);
    {
        ScopedRankedLock integrationLock(m_IntegrationLock);
        for (IntegrationTable::value_type& entry : m_IntegrationTable)
        {
            if (entry.second.m_Object != nullptr)
                queue.Add(entry.second.m_Object);
        }
        m_IntegrationTable.clear();
    }
    queue.PublishObjects();
    queue.AwakeAllLoaded();
}

void PersistentManager::LoadRemainingAndIntegrate()
{
    // Waking may dereference further stored objects, which read under the
    // load lock: take it first to keep the one order.
    ScopedRankedLock loadLock(m_LoadLock);
    ScopedRankedLock integrationLock(m_IntegrationLock);
    while (!m_IntegrationTable.empty())
    {
        LoadRemainingPendingObjects();
        IntegrateAllPendingObjects();
    }
}

void PersistentManager::LoadRemainingPendingObjects()
{
    ScopedRankedLock loadLock(m_LoadLock);
    dynamic_array<int32_t> unread(kMemTempAlloc);
    for (;;)
    {
        unread.clear();
        unread.reserve(kRemainingPassReserve);
        {
            ScopedRankedLock integrationLock(m_IntegrationLock);
            for (const IntegrationTable::value_type& entry : m_IntegrationTable)
            {
                if (!entry.second.m_LoadRequested)
                    unread.push_back(entry.first);
            }
        }
        if (unread.empty())
            return;
        // In file and path-ID order, never the table's hash order: a file
        // puts its script assets before the components that name them, and
        // a component whose script is not yet read when a field of another
        // object names it reads into that field as null. The hash order
        // moves with every instance ID handed out, so which reference was
        // lost changed with the amount of content loaded before.
        SortInStoredOrder(m_Remapper, unread);
        for (int32_t id : unread)
        {
            if (ReadPendingObject(id) == nullptr)
            {
                // Its stored copy is gone: drop the unread object, or the
                // pass would find it again forever.
                ScopedRankedLock integrationLock(m_IntegrationLock);
                IntegrationTable::iterator found = m_IntegrationTable.find(id);
                if (found != m_IntegrationTable.end() && !found->second.m_LoadRequested)
                {
                    if (found->second.m_Object != nullptr)
                        DeleteObjectMemory(found->second.m_Object);
                    m_IntegrationTable.erase(found);
                }
            }
        }
    }
}

void PersistentManager::QueuePendingForAwake(const int32_t* instanceIDs, int32_t count,
                                             LoadedObjectQueue& queue)
{
    ScopedRankedLock integrationLock(m_IntegrationLock);
    for (int32_t i = 0; i < count; ++i)
    {
        IntegrationTable::iterator found = m_IntegrationTable.find(instanceIDs[i]);
        if (found == m_IntegrationTable.end())
            continue;
        if (found->second.m_Object != nullptr)
            queue.Add(found->second.m_Object);
        m_IntegrationTable.erase(found);
    }
}

void PersistentManager::CollectPendingInstanceIDs(dynamic_array<int32_t>& instanceIDs)
{
    ScopedRankedLock integrationLock(m_IntegrationLock);
    for (const IntegrationTable::value_type& entry : m_IntegrationTable)
        instanceIDs.push_back(entry.first);
}

Object* PersistentManager::FindPendingObject(int32_t instanceID)
{
    ScopedRankedLock integrationLock(m_IntegrationLock);
    IntegrationTable::const_iterator found = m_IntegrationTable.find(instanceID);
    return found != m_IntegrationTable.end() ? found->second.m_Object : nullptr;
}

Object* PersistentManager::FindLoadedPendingObject(int32_t instanceID)
{
    ScopedRankedLock integrationLock(m_IntegrationLock);
    IntegrationTable::const_iterator found = m_IntegrationTable.find(instanceID);
    return found != m_IntegrationTable.end() && found->second.m_DataRead ? found->second.m_Object : nullptr;
}

void PersistentManager::FilterAlreadyLoaded(int32_t* instanceIDs, int32_t count)
{
    dynamic_array<int32_t> pending(kMemTempAlloc);
    {
        ScopedRankedLock integrationLock(m_IntegrationLock);
        pending.reserve(m_IntegrationTable.size());
        for (const IntegrationTable::value_type& entry : m_IntegrationTable)
            pending.push_back(entry.first);
    }
    std::sort(pending.begin(), pending.end());
    RankedObjectIDMapLock mapLock;
    for (int32_t i = 0; i < count; ++i)
    {
        if (std::binary_search(pending.begin(), pending.end(), instanceIDs[i]) ||
            FindInObjectIDMap(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
}
} // namespace Nuvra
