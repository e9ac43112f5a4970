#pragma once
// AssetBundleManager: the registry of loaded asset bundles. It finds a
// bundle by its name (to follow dependencies), finds the bundle that
// carries a level and the serialized file the level opens from, completes a
// preload list with the objects that must come along from bundles and puts
// it into loading order, and reports the objects finished asset requests
// still hold. While it exists it is the object model's
// AssetBundleManagerInterface.
//
//   CreateAssetBundleManager();                      // runtime initialisation
//   GetAssetBundleManager()->RegisterAssetBundle(bundle);
//   EngineString path = GetAssetBundleManager()->GetLevelPath("Forest");
//   GetAssetBundleManager()->UnregisterAssetBundle(bundle);
//   DestroyAssetBundleManager();                     // runtime clean-up
//
// Registration, unregistration and level paths run on the main thread,
// preload collection on the loader thread. The manager's mutex guards its
// three containers; it is never held together with the instance-ID map's
// lock (both carry the same lock rank).

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/LockRank.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/AssetBundleManagerInterface.h"

#include <cstdint>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Nuvra
{
class AssetBundle;
class AssetBundleAssetRequestOperation;

// A preload list entry while it is put into loading order.
struct PreloadRecord
{
    int32_t m_InstanceID = 0;
    int32_t m_FileIndex = 0;
    int64_t m_LocalIdentifier = 0;
    int32_t m_Priority = 0; // -1 for scripts, 0 for everything else
};

class AssetBundleManager final : public AssetBundleManagerInterface
{
public:
    // CollectPreloadData modes.
    static constexpr int32_t kCollectAll = 0;
    static constexpr int32_t kCollectScriptsOnly = 1;

    AssetBundleManager();
    ~AssetBundleManager() override;
    AssetBundleManager(const AssetBundleManager&) = delete;
    AssetBundleManager& operator=(const AssetBundleManager&) = delete;

    // The last registered bundle of a name is the one found by it; a level
    // stays with the first bundle that carried it (a warning for the others).
    void RegisterAssetBundle(AssetBundle& bundle);
    // Removes the bundle's name entry whichever bundle it points to, and the
    // levels that point to this bundle.
    void UnregisterAssetBundle(AssetBundle& bundle);
    AssetBundle* FindBundleByName(const EngineString& name);
    // "archive:/<mount prefix>BuildPlayer-<level>" of the bundle carrying
    // the level; empty when none does or its archive has no entries.
    EngineString GetLevelPath(const char* levelName);

    // Completes ids in place: without dependency names only filtered (mode
    // kCollectScriptsOnly keeps scripts) and sorted, duplicates kept; with
    // them, every object not loaded yet brings the preload slice of the
    // bundle that holds it (bundle first, then the named bundles), followed
    // depth first through those bundles' dependencies, each ID once. The
    // result is ordered scripts first, then by file and place in the file.
    void CollectPreloadData(AssetBundle* bundle, const std::vector<EngineString>& dependencyNames,
                            int32_t mode, dynamic_array<int32_t>& ids);

    // Requests whose held objects the unused-asset collector must keep once done.
    void AddAssetRequest(AssetBundleAssetRequestOperation* request);
    void RemoveAssetRequest(AssetBundleAssetRequestOperation* request);
    // Appends the instance IDs held by finished requests, ascending, each once.
    void CollectRequestObjects(dynamic_array<int32_t>& out);

    // AssetBundleManagerInterface.
    void CollectKeptObjectIDs(dynamic_array<int32_t>& instanceIDs) override
    {
        CollectRequestObjects(instanceIDs);
    }
    EngineString GetSceneStreamPath(const char* sceneName) override { return GetLevelPath(sceneName); }
    void CollectPreloadData(dynamic_array<int32_t>& preloadIDs,
                            const std::vector<EngineString>& dependencies) override
    {
        CollectPreloadData(nullptr, dependencies, kCollectAll, preloadIDs);
    }

private:
    using NameEntry = std::pair<EngineString, AssetBundle*>;
    using VisitedSet = std::unordered_set<int32_t>;

    void CollectPreloadDataRecursive(AssetBundle* bundle, const std::vector<EngineString>& dependencyNames,
                                     const dynamic_array<int32_t>& ids, VisitedSet& visited);
    AssetBundle* FindBundleContaining(int32_t instanceID, AssetBundle* bundle,
                                      const std::vector<EngineString>& dependencyNames,
                                      dynamic_array<int32_t>& out);
    static void AppendPreloadRecord(int32_t instanceID, dynamic_array<PreloadRecord>& records, int32_t mode);
    // Under m_Mutex.
    std::vector<NameEntry>::iterator LowerBoundName(const EngineString& name);

    std::vector<NameEntry> m_Names; // sorted by strcmp order, one entry per name
    std::unordered_set<AssetBundleAssetRequestOperation*> m_Requests;
    std::map<EngineString, AssetBundle*> m_Levels;
    RankedMutex m_Mutex{kLockRankAssetBundleManager};
    AssetBundleManagerInterface* m_PreviousInterface = nullptr;
};

// Null before CreateAssetBundleManager and after DestroyAssetBundleManager.
AssetBundleManager* GetAssetBundleManager();
// Makes the manager (when there is none) and installs it as the object
// model's bundle interface.
void CreateAssetBundleManager();
void DestroyAssetBundleManager();
} // namespace Nuvra
