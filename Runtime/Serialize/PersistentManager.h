#pragma once
// PersistentManager: the single owner of everything the running game reads
// from serialized files. It keeps the known files by path name (one file
// index each, never reused), opens each file the first time something in it
// is needed, converts between instance IDs and (file, path ID), remembers
// stored objects destroyed at run time, closes idle files, and turns stored
// objects into live ones: read into an integration table (possibly on the
// loading thread), then entered into the instance-ID map and awakened on the
// main thread in class order.
//
//   CreatePersistentManager();
//   PersistentManager& manager = GetPersistentManager();
//   const int32_t id = manager.PathAndPathIDToInstanceID("level0", 3);
//   Object* object = ResolveInstanceId(id);        // read, prepared, awakened
//   manager.LoadFile("sharedassets0.assets", nullptr, nullptr, -1, false, nullptr);
//   manager.IntegrateAllPendingObjects();          // main thread
//   DestroyPersistentManager();
//
// Locks (all recursive), always taken in this order: the load lock (all
// reading, opening, closing and every remapper change), then the integration
// lock (the integration table) or the path-set lock (the explicitly loaded
// paths), then the instance-ID map's lock, innermost and briefly. Entering
// objects into the instance-ID map (integration) runs on the main thread
// only, so the main thread's unlocked map look-ups never race with it.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/LockRank.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Serialize/InstanceIDRemapper.h"
#include "Runtime/Serialize/SerializedFile.h"

#include <sparsehash/dense_hash_map>

#include <atomic>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace Nuvra
{
class LoadedObjectQueue;
class Object;
class TypeTree;

// Passed by callers of the bulk loads: progress output and per-object
// callbacks. The output is atomic: a loader thread writes it while the
// main thread reads it as the load's progress.
struct LoadProgress
{
    using Callback = void (*)(Object* object, void* userData);

    std::atomic<float>* m_Output = nullptr;
    float m_Weight = 1.0f;
    float m_Total = 0.0f;
    float m_Done = 0.0f;
    std::vector<std::pair<Callback, void*>> m_Callbacks;

    void Step();
    void ObjectRead(Object* object) const;
};

// One file index's state: the open file (absent while not open), the path
// IDs destroyed at run time (created on first use) and the last open result.
struct StreamNameSpace
{
    SerializedFile* m_Stream = nullptr;
    dynamic_array<int64_t>* m_DestroyedObjects = nullptr;
    int32_t m_OpenResult = 0;
};

// An object between its read and its integration. The table owns the
// object until it enters the instance-ID map.
struct PendingObjectEntry
{
    int32_t m_InstanceID = 0;
    const TypeTree* m_StoredTree = nullptr; // not owned; null when read without one
    Object* m_Object = nullptr;
    uint8_t m_ReadThroughTree = 0;
    uint8_t m_DataRead = 0;      // read, and PrepareAfterLoad has run
    uint8_t m_LoadRequested = 0; // clear for entries made only to hand out a pointer
    uint8_t m_ScriptMissing = 0; // a script component whose script was not read when it was made
};

class PersistentManager : public PersistentManagerInterface
{
public:
    static constexpr int32_t kCacheBlockCount = 2;
    static constexpr uint32_t kBuiltinResourcesOptions = 0x1000000;
    static constexpr int32_t kInstanceIDFloor = 10000;

    explicit PersistentManager(int32_t cacheBlockCount);
    ~PersistentManager() override;
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // Path names and file indices.
    int32_t InsertPathNameChars(const EngineString& path, bool create)
    {
        return InsertPathName(path.c_str(), create);
    }
    // The file index of the path (ASCII case ignored); -1 when it is not
    // registered and create is false.
    virtual int32_t InsertPathName(const char* path, bool create) = 0;
    virtual EngineString GetPathName(int32_t fileIndex) const = 0;
    ExternalFileReference GetExternalReference(int32_t fileIndex) const;

    // Files. GetStreamNameSpace, GetSerializedFile and GetStreamLoadError
    // take no lock: callers hold the load lock.
    StreamNameSpace& GetStreamNameSpace(int32_t fileIndex);
    SerializedFile* GetSerializedFile(const char* pathName);
    EngineString GetStreamLoadError(const char* pathName);
    bool LoadExternalStream(const char* pathName, const char* filePath, uint32_t options,
                            uint32_t startOffset = 0, int64_t size = -1);
    void UnloadStream(const char* pathName, bool dropDestroyedList);
    void UnloadUnusedStreams();
    bool IsStreamLoaded(const char* pathName);
    bool IsExternalStreamPath(const char* pathName);
    void SetPathRemap(const char* path, const char* replacement);
    EngineString RemapToAbsolutePath(const char* path);
    void Lock() { m_LoadLock.Lock(); }
    void Unlock() { m_LoadLock.Unlock(); }

    // Identity.
    int32_t PathAndPathIDToInstanceID(const char* pathName, int64_t pathID);
    bool InstanceIDToFileAndPathID(int32_t instanceID, int32_t& fileIndex, int64_t& pathID);
    int32_t LocalToInstanceID(int32_t localFileIndex, int64_t pathID) override;
    void InstanceIDToLocal(int32_t instanceID, int32_t& localFileIndex, int64_t& pathID) override;
    void RaiseInstanceIDFloor();
    // The file whose references are written; -1 when none (conversions give (0, 0)).
    void SetActiveWriteFile(int32_t fileIndex) { m_ActiveWriteFile = fileIndex; }

    // Queries.
    SerializedFile* FindFileContaining(int32_t fileIndex, int64_t pathID);
    int32_t GetSerializedClassID(int32_t instanceID);
    int32_t GetClassIDForPath(const char* pathName, int64_t pathID);
    bool IsObjectAvailable(int32_t instanceID) override;
    void GetLoadablePathIDs(const char* pathName, dynamic_array<int64_t>& pathIDs);
    void GetLoadablePathIDsAndClassIDs(const char* pathName, dynamic_array<int64_t>& pathIDs,
                                       dynamic_array<int32_t>& classIDs);
    void CollectLoadedInstanceIDsOfFile(const char* pathName, std::set<int32_t>& instanceIDs);

    // Destroyed and forgotten objects.
    void MakeObjectUnpersistent(int32_t instanceID, bool recordDestroyed) override;
    bool ForgetInstanceIDsOfFile(const char* pathName);

    // Loading.
    Object* LoadObject(int32_t instanceID) override;
    Object* ReadPendingObject(int32_t instanceID);
    void LoadObjects(const int32_t* instanceIDs, int32_t count, LoadProgress* progress);
    // 0 on success, 1 when the file is not there or cannot be opened.
    int LoadFile(const char* pathName, const int64_t* pathIDs, int32_t* instanceIDs, int32_t count,
                 bool freshRange, LoadProgress* progress);
    int LoadFileCompletely(const char* pathName);
    bool ReloadFromDisk(Object* object);
    Object* FindOrCreateObject(int32_t instanceID) override;

    // Integration (main thread).
    void IntegrateAllPendingObjects();
    void LoadRemainingAndIntegrate();
    void LoadRemainingPendingObjects();
    void QueuePendingForAwake(const int32_t* instanceIDs, int32_t count, LoadedObjectQueue& queue);
    // Call with the integration lock held; always releases it.
    Object* TakePendingObject(int32_t instanceID);
    void CollectPendingInstanceIDs(dynamic_array<int32_t>& instanceIDs);
    Object* FindPendingObject(int32_t instanceID);
    Object* FindLoadedPendingObject(int32_t instanceID) override;
    void FilterAlreadyLoaded(int32_t* instanceIDs, int32_t count);
    RankedMutex& GetIntegrationLock() { return m_IntegrationLock; }

    // For tests and tools.
    InstanceIDRemapper& GetRemapper() { return m_Remapper; }
    int32_t GetActiveReadFile() const { return m_ActiveReadFile; }
    size_t GetPendingCount();

protected:
    virtual size_t GetPathNameCount() const = 0;
    // Appends the per-index state of a newly registered path.
    void AddStreamForNewPath();

private:
    using IntegrationEntry = PendingObjectEntry;
    using IntegrationTable = google::dense_hash_map<int32_t, IntegrationEntry>;
    using FileIDTable = std::vector<std::pair<int32_t, int32_t>>; // sorted by key

    static int32_t LookupFileID(const FileIDTable& table, int32_t key);
    static void SetFileID(FileIDTable& table, int32_t key, int32_t value);

    void BuildFileIDTables(int32_t fileIndex);
    void CloseStream(int32_t fileIndex, bool dropDestroyedList);
    bool IsDestroyed(const StreamNameSpace& stream, int64_t pathID) const;
    // The entry's object (entries may move: no pointer to them leaves the lock).
    Object* GetOrCreatePendingObject(SerializedFile& file, int32_t fileIndex, int64_t pathID,
                                     int32_t instanceID, bool loadRequested);
    Object* ProduceStoredObject(SerializedFile& file, int32_t fileIndex, int64_t pathID, int32_t instanceID,
                                bool& scriptMissing);
    // A script component produced from the file gets its script's ID and
    // an instance of that script's class before its data is read. False
    // when the script has not been read yet.
    bool LinkScriptComponent(Object& component, int32_t fileIndex, const ScriptTypeReference& scriptReference);
    // Whether the entry's script was missing when it was made (and clears it).
    bool TakeScriptMissing(int32_t instanceID);
    // The same, leaving the note in place.
    bool IsScriptMissing(int32_t instanceID);
    // Reads the component's script from its file, then links the component.
    // Inside another object's read (insideRead) a script of the file being
    // read is left alone (false): that file's reader is in use.
    bool ReadMissingScript(SerializedFile& file, int32_t fileIndex, int64_t pathID, Object& component,
                           bool persistent, bool insideRead = false);
    // The instance ID of a reference local to the file (0: none).
    int32_t LocalToInstanceIDInFile(int32_t fileIndex, int32_t localFileIndex, int64_t pathID);
    void MarkObjectRead(int32_t instanceID, const TypeTree* storedTree, bool readThroughTree);
    // Reads one object of the active read file into its entry.
    Object* ReadIntoPending(SerializedFile& file, int32_t fileIndex, int64_t pathID, int32_t instanceID,
                            bool persistent);
    void ClearIntegrationTable();

    std::vector<StreamNameSpace> m_Streams;
    std::vector<FileIDTable> m_GlobalToLocal;
    std::vector<FileIDTable> m_LocalToGlobal;
    InstanceIDRemapper m_Remapper;
    std::vector<std::pair<EngineString, EngineString>> m_PathRemaps; // sorted, ASCII case ignored
    int32_t m_CacheBlockCount;
    int32_t m_ActiveReadFile = -1;
    int32_t m_ActiveWriteFile = -1;
    std::set<EngineString> m_ExplicitlyLoadedPaths;
    RankedMutex m_LoadLock{kLockRankPersistentLoad};
    RankedMutex m_IntegrationLock{kLockRankPersistentIntegration};
    RankedMutex m_PathSetLock{kLockRankPersistentPathSet};
    IntegrationTable m_IntegrationTable;
    PersistentManager* m_PreviousInstance = nullptr;
    PersistentManagerInterface* m_PreviousSeam = nullptr;
};

class PathNamePersistentManager final : public PersistentManager
{
public:
    explicit PathNamePersistentManager(int32_t cacheBlockCount) : PersistentManager(cacheBlockCount) {}
    int32_t InsertPathName(const char* path, bool create) override;
    EngineString GetPathName(int32_t fileIndex) const override;

protected:
    size_t GetPathNameCount() const override { return m_PathNames.size(); }

private:
    std::vector<EngineString> m_PathNames;
    std::map<EngineString, int32_t> m_PathIndex; // by the ASCII-lowered path
};

// The instance-ID map's lock as the persistent manager takes it: noted with
// its rank, so the checker sees it innermost.
class RankedObjectIDMapLock
{
public:
    RankedObjectIDMapLock()
    {
        NoteLockAcquire(&GetObjectIDMap(), kLockRankObjectIDMap);
        LockObjectIDMap();
    }
    ~RankedObjectIDMapLock()
    {
        UnlockObjectIDMap();
        NoteLockRelease(&GetObjectIDMap());
    }
    RankedObjectIDMapLock(const RankedObjectIDMapLock&) = delete;
    RankedObjectIDMapLock& operator=(const RankedObjectIDMapLock&) = delete;
};

// The process's instance; installs itself as the object model's seam.
void CreatePersistentManager();
void DestroyPersistentManager();
PersistentManager& GetPersistentManager();
PersistentManager* GetPersistentManagerPtr();

// ASCII A-Z lowered; other bytes kept.
EngineString ToLowerASCII(const char* text);
} // namespace Nuvra
