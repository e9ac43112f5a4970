/*
 * Takes a bundle apart in an order that leaves each step what it still needs. The serialized file
 * paths are gathered from the reader first, the objects of those files are destroyed or detached
 * next, and the streams, the mount and the reader go only after the bundle object. A null bundle
 * is ignored; one without a reader is unregistered, then logged as an error and left alone.
 */
#include "Runtime/Assets/UnloadAssetBundle.h"

#include "Runtime/Assets/AssetBundle.h"
#include "Runtime/Assets/AssetBundleLoadOperation.h"
#include "Runtime/Assets/AssetBundleManager.h"
#include "Runtime/Assets/AssetBundleStorage.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/AssetBundleFileSystem.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <set>
#include <vector>

namespace Nuvra
{
void UnloadAssetBundle(AssetBundle* bundle, bool unloadAllLoadedObjects)
{
    if (bundle == nullptr)
        return;
    if (AssetBundleManager* manager = GetAssetBundleManager())
        manager->UnregisterAssetBundle(*bundle);
    ArchiveStorageReader* reader = bundle->m_ArchiveReader;
    if (reader == nullptr)
    {
        ErrorString("Resource file has already been unloaded.");
        return;
    }
    bundle->m_ArchiveReader = nullptr;
    // Copied out now because the bundle is destroyed before its folder is given back.
    const EngineString folder = bundle->m_FolderPath;
    const bool isCacheEntry = bundle->m_IsCacheEntry;
    const int32_t bundleID = bundle->GetInstanceID();

    std::vector<EngineString> paths;
    // Without a readable directory or any nodes the path list stays empty, and both loops over it
    // do nothing; the bundle object and the archive are still released.
    if (reader->IsDirectoryAvailable() && !reader->GetNodes().empty())
    {
        const EngineString mountPath = GetArchiveMountPath(reader->GetNodes()[0].m_Path.c_str());
        for (const ArchiveNode& node : reader->GetNodes())
        {
            if ((node.m_Flags & kArchiveNodeSerializedFile) != 0)
                paths.push_back(JoinPath(mountPath, node.m_Path));
        }
    }

    PersistentManager* persistent = GetPersistentManagerPtr();
    for (const EngineString& path : paths)
    {
        if (persistent == nullptr)
            break;
        std::set<int32_t> loaded;
        persistent->CollectLoadedInstanceIDsOfFile(path.c_str(), loaded);
        // The bundle object itself is destroyed on its own below.
        loaded.erase(bundleID);
        if (unloadAllLoadedObjects)
        {
            for (int32_t id : loaded)
                DestroySingleObject(FindInObjectIDMapLocked(id));
            persistent->ForgetInstanceIDsOfFile(path.c_str());
        }
        else
        {
            // They stay loaded, belonging to no file.
            for (int32_t id : loaded)
                persistent->MakeObjectUnpersistent(id, false);
        }
    }

    DestroySingleObject(bundle);
    // A separate pass, so that no stream is closed before the objects of all the files and the
    // bundle object have been dealt with.
    for (const EngineString& path : paths)
    {
        if (persistent != nullptr)
            persistent->UnloadStream(path.c_str(), true);
    }
    // Unmounting takes the reader, so it comes before this reference to it is released.
    GetAssetBundleFileSystem().UnmountArchive(reader);
    reader->Release();
    ReleaseBundleFolder(folder, isCacheEntry);
}
} // namespace Nuvra
