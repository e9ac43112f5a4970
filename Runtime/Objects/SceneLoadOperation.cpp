#include "Runtime/Objects/SceneLoadOperation.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/LoadedObjectQueue.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/SceneLoadCompletion.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/UnusedAssetCollection.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <cassert>

namespace Nuvra
{
namespace
{
// The hide flag the unloading of the previous scenes spares.
constexpr uint32_t kHideFlagKeptOnLoad = 4;
// Modes 3 and 5 are passed by later loaders: 3 collects unused assets
// after the load, 5 finds the level managers without installing them.
constexpr int32_t kSceneLoadCollecting = 3;
constexpr int32_t kSceneLoadManagersOnly = 5;
constexpr int kManagerBucket = 0;

bool FillsLevelManagers(int32_t mode)
{
    return mode == kSceneLoadSingle || mode == kSceneLoadAdditive || mode == kSceneLoadFirstScene ||
           mode == kSceneLoadManagersOnly;
}

// Reads every object of the file with a fresh range of instance IDs and
// moves them, with whatever they pulled in from other files, from the
// integration table into the queue: the scene file's own objects first,
// in path-ID order. sceneObjectIDs receives the file's IDs.
void ReadSceneFile(const char* loadPath, LoadedObjectQueue& queue, dynamic_array<int32_t>& sceneObjectIDs)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager == nullptr)
        return;
    manager->Lock();
    dynamic_array<int64_t> pathIDs(kMemTempAlloc);
    manager->GetLoadablePathIDs(loadPath, pathIDs);
    sceneObjectIDs.resize(pathIDs.size());
    std::fill(sceneObjectIDs.begin(), sceneObjectIDs.end(), 0);
    const int result = manager->LoadFile(loadPath, pathIDs.data(), sceneObjectIDs.data(),
                                         static_cast<int32_t>(pathIDs.size()), true, nullptr);
    if (result != 0)
    {
        const EngineString error = manager->GetStreamLoadError(loadPath);
        if (!error.empty())
            ErrorString(error.c_str());
    }
    manager->Unlock();

    manager->QueuePendingForAwake(sceneObjectIDs.data(), static_cast<int32_t>(sceneObjectIDs.size()), queue);
    dynamic_array<int32_t> referenced(kMemTempAlloc);
    manager->CollectPendingInstanceIDs(referenced);
    manager->QueuePendingForAwake(referenced.data(), static_cast<int32_t>(referenced.size()), queue);
}

// The roots of every loaded scene are destroyed, except game objects that
// carry the kept flag, then the records go (the one being integrated is
// still loading and stays).
void UnloadPreviousScenes(RuntimeSceneManager& scenes)
{
    dynamic_array<int32_t> doomed(kMemTempAlloc);
    dynamic_array<Transform*> roots(kMemTempAlloc);
    for (size_t i = 0; i < scenes.GetSceneCount(); ++i)
    {
        RuntimeScene& scene = *scenes.GetSceneAt(i);
        if (!scene.IsLoaded())
            continue;
        roots.clear();
        scene.GetRootTransforms(roots);
        for (Transform* root : roots)
        {
            GameObject* gameObject = root->GetGameObjectPtr();
            if (gameObject != nullptr && (gameObject->GetHideFlags() & kHideFlagKeptOnLoad) == 0)
                doomed.push_back(gameObject->GetInstanceID());
        }
    }
    // One destruction may take others with it: each ID is looked up again.
    for (int32_t instanceID : doomed)
    {
        if (Object* gameObject = FindInObjectIDMap(instanceID))
            DestroyObjectChecked(gameObject, false);
    }
    scenes.UnloadAllScenes();
    GetGlobalCallbacks().m_ScenesUnloadedForLoad.Invoke();
}

// Gives the kept objects the kept flag for the unloading and takes it away
// again from those that did not have it.
void UnloadPreviousScenesKeepingDontDestroyOnLoad(RuntimeSceneManager& scenes)
{
    InstanceIDSet kept;
    scenes.CollectDontDestroyOnLoadObjects(kept);
    dynamic_array<int32_t> flagged(kMemTempAlloc);
    for (int32_t instanceID : kept)
    {
        Object* object = FindInObjectIDMap(instanceID);
        if (object == nullptr || (object->GetHideFlags() & kHideFlagKeptOnLoad) != 0)
            continue;
        object->SetHideFlags(object->GetHideFlags() | kHideFlagKeptOnLoad);
        flagged.push_back(instanceID);
    }
    UnloadPreviousScenes(scenes);
    for (int32_t instanceID : flagged)
    {
        if (Object* object = FindInObjectIDMap(instanceID))
            object->SetHideFlags(object->GetHideFlags() & ~kHideFlagKeptOnLoad);
    }
}

void CollectLoadedManagers(const dynamic_array<int32_t>& sceneObjectIDs, dynamic_array<Object*>& managers)
{
    for (int32_t instanceID : sceneObjectIDs)
    {
        Object* object = FindInObjectIDMap(instanceID);
        if (object != nullptr && LoadedObjectQueue::GetBucketOfClass(object->GetClassID()) == kManagerBucket)
            managers.push_back(object);
    }
}
} // namespace

SceneLoadOperation::SceneLoadOperation(RuntimeScene& scene, const char* loadPath, int32_t mode, bool allowActivation)
    : AsyncOperation(kMemSceneManager), m_SceneHandle(scene.GetHandle()), m_LoadPath(loadPath != nullptr ? loadPath : ""),
      m_Mode(mode), m_AllowActivation(allowActivation)
{
}

SceneLoadOperation::~SceneLoadOperation()
{
    // A load that never integrated leaves no half-made scene behind.
    RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    if (scenes == nullptr)
        return;
    RuntimeScene* scene = scenes->GetSceneByHandle(m_SceneHandle);
    if (scene != nullptr && scene->GetState() == kSceneLoading)
        scenes->RemoveScene(scene);
}

bool SceneLoadOperation::UnloadsPreviousScenes(int32_t mode)
{
    return mode == kSceneLoadSingle || mode == kSceneLoadFirstScene;
}

bool SceneLoadOperation::CollectsUnusedAssets(int32_t mode)
{
    return mode == kSceneLoadSingle || mode == kSceneLoadCollecting;
}

void SceneLoadOperation::Queue()
{
    if (m_Queued)
        return;
    m_Queued = true;
    if (m_AllowActivation)
        Run();
}

void SceneLoadOperation::SetAllowSceneActivation(bool allow)
{
    m_AllowActivation = allow;
    if (allow && m_Queued && !m_Running && !IsDone())
        Run();
}

void SceneLoadOperation::Run()
{
    assert(!IsDone() && !m_Running);
    // The loader's queue holds the operation while it runs: a hook that drops
    // the caller's last reference meanwhile must not free it mid-load.
    AddRef();
    m_Running = true;
    RunLoad();
    m_Running = false;
    Release(this);
}

void SceneLoadOperation::RunLoad()
{
    RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    RuntimeScene* scene = scenes != nullptr ? scenes->GetSceneByHandle(m_SceneHandle) : nullptr;
    if (scene == nullptr || scene->GetState() != kSceneLoading)
    {
        // The record went away while the load waited: nothing to integrate.
        m_Progress = 1.0f;
        SetDone();
        return;
    }

    // Read now: an awake hook may remove the record.
    const int32_t buildIndex = scene->GetBuildIndex();
    LoadedObjectQueue queue(kMemTempAlloc);
    dynamic_array<int32_t> sceneObjectIDs(kMemTempAlloc);
    ReadSceneFile(m_LoadPath.c_str(), queue, sceneObjectIDs);

    scenes->PushIntegratingScene(scene);
    if (UnloadsPreviousScenes(m_Mode))
        UnloadPreviousScenesKeepingDontDestroyOnLoad(*scenes);
    queue.PublishObjects();
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    if (FillsLevelManagers(m_Mode))
    {
        dynamic_array<Object*> managers(kMemTempAlloc);
        CollectLoadedManagers(sceneObjectIDs, managers);
        scene->LoadLevelManagers(managers);
        if (m_Mode != kSceneLoadAdditive && m_Mode != kSceneLoadManagersOnly)
            scene->InstallLevelManagers();
        callbacks.m_SceneIntegratingBeforeAwake.Invoke(m_SceneHandle, queue, m_Mode);
    }
    queue.AwakeAllLoaded();
    if (FillsLevelManagers(m_Mode))
        callbacks.m_SceneIntegratingAfterAwake.Invoke(m_SceneHandle, queue, m_Mode);
    if (m_Mode == kSceneLoadSingle)
        SendMessageToAllActiveGameObjects(kOnLevelWasLoaded, MessageData::FromInt(buildIndex));
    callbacks.m_SceneLoadOperationFinished.Invoke();
    scenes->PopIntegratingScene();
    queue.Clear();
    m_Progress = 1.0f;

    if (CollectsUnusedAssets(m_Mode))
        GenericSlowGarbageCollector::CollectUnusedAssets(true);
    GetSceneLoadCompletion().AfterSceneLoad();
    SetDone();
}
} // namespace Nuvra
