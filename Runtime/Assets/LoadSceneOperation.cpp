#include "Runtime/Assets/LoadSceneOperation.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/AssetBundleManagerInterface.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/SceneLoadCompletion.h"
#include "Runtime/Objects/SceneLoadOperation.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerShutdown.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadData.h"

namespace Nuvra
{
namespace
{
// Load modes 3 and 5 are never requested by this engine's callers: 5
// activates like an additive load, 3 activates nothing.
constexpr int32_t kSceneLoadAdditiveAlike = 5;
constexpr int64_t kPreloadDataPathID = 1;
constexpr int kManagerBucket = 0;

// Classes read with the scene that are assets, not scene objects: they are
// integrated as loaded, never awoken with the scene.
bool IsSceneAssetClass(int32_t classID)
{
    return IsDerivedFrom(classID, ClassIDs::Material) || IsDerivedFrom(classID, ClassIDs::Sprite) ||
           IsDerivedFrom(classID, ClassIDs::AnimationClip) || IsDerivedFrom(classID, ClassIDs::Texture) ||
           IsDerivedFrom(classID, ClassIDs::Mesh);
}
} // namespace

LoadSceneOperation::LoadSceneOperation(RuntimeScene& scene, const char* loadPath, int32_t mode,
                                       bool mustCompleteNextFrame)
    : m_SceneHandle(scene.GetHandle()), m_ScenePath(loadPath != nullptr ? loadPath : ""),
      m_SharedAssetsPath(scene.GetSharedAssetsPath()), m_Mode(mode), m_MustCompleteNextFrame(mustCompleteNextFrame)
{
}

LoadSceneOperation::~LoadSceneOperation()
{
    m_AwakeQueue.Clear();
    if (m_SceneHandle == 0)
        return;
    RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    if (scenes == nullptr)
        return;
    RuntimeScene* scene = scenes->GetSceneByHandle(m_SceneHandle);
    if (scene != nullptr && scene->GetState() == kSceneLoading)
        scenes->RemoveScene(scene);
}

void LoadSceneOperation::Cancel()
{
    if (m_SceneHandle != 0)
    {
        if (RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr())
        {
            RuntimeScene* scene = scenes->GetSceneByHandle(m_SceneHandle);
            if (scene != nullptr && scene->GetState() == kSceneLoading)
                scenes->RemoveScene(scene);
        }
        m_SceneHandle = 0;
    }
    SetState(kPreloadOperationIntegrated);
}

// ---------------------------------------------------------------------------
// The loader thread

void LoadSceneOperation::ReadPreloadList(dynamic_array<int32_t>& preloadIDs)
{
    if (m_SharedAssetsPath.empty())
        return;
    PersistentManager& manager = GetPersistentManager();
    const int32_t instanceID = manager.PathAndPathIDToInstanceID(m_SharedAssetsPath.c_str(), kPreloadDataPathID);
    Object* object = nullptr;
    {
        RankedObjectIDMapLock mapLock;
        object = FindInObjectIDMapLocked(instanceID);
    }
    // Read, not integrated: it waits for the main thread like everything
    // else this thread loads.
    if (object == nullptr)
        object = manager.ReadPendingObject(instanceID);
    // Anything else at object 1 (or nothing) gives an empty list.
    PreloadData* preload = dynamic_cast<PreloadData*>(object);
    if (preload == nullptr)
        return;
    preload->GetAssetInstanceIDs(preloadIDs);
    GetAssetBundleManagerInterface().CollectPreloadData(preloadIDs, preload->m_Dependencies);
}

void LoadSceneOperation::Perform()
{
    PersistentManager* managerPtr = GetPersistentManagerPtr();
    if (managerPtr == nullptr)
    {
        m_Progress.store(kLoadedProgress, std::memory_order_relaxed);
        return;
    }
    PersistentManager& manager = *managerPtr;

    dynamic_array<int32_t> preloadIDs(kMemSerialization);
    ReadPreloadList(preloadIDs);

    // The scene file's objects in file order, without global managers;
    // positions of the scene objects among those kept.
    dynamic_array<int64_t> keptPathIDs(kMemTempAlloc);
    dynamic_array<size_t> scenePositions(kMemTempAlloc);
    {
        manager.Lock();
        dynamic_array<int64_t> pathIDs(kMemTempAlloc);
        dynamic_array<int32_t> classIDs(kMemTempAlloc);
        manager.GetLoadablePathIDsAndClassIDs(m_ScenePath.c_str(), pathIDs, classIDs);
        const EngineString error = manager.GetStreamLoadError(m_ScenePath.c_str());
        manager.Unlock();
        // An unreadable scene says why and loads what it can.
        if (!error.empty())
            ErrorString(error.c_str());
        for (size_t i = 0; i < pathIDs.size(); ++i)
        {
            if (IsDerivedFrom(classIDs[i], ClassIDs::GlobalGameManager))
                continue;
            if (!IsSceneAssetClass(classIDs[i]))
                scenePositions.push_back(keptPathIDs.size());
            keptPathIDs.push_back(pathIDs[i]);
        }
    }

    LoadProgress progress;
    PrepareProgress(progress, static_cast<float>(preloadIDs.size() + keptPathIDs.size()));
    manager.LoadObjects(preloadIDs.data(), static_cast<int32_t>(preloadIDs.size()), &progress);
    preloadIDs = dynamic_array<int32_t>(kMemSerialization);
    if (!m_SharedAssetsPath.empty())
        manager.LoadFile(m_SharedAssetsPath.c_str(), nullptr, nullptr, -1, false, &progress);
    TransferPendingIntegrations();

    {
        manager.Lock();
        dynamic_array<int32_t> keptIDs(kMemTempAlloc);
        keptIDs.resize(keptPathIDs.size());
        if (!keptPathIDs.empty())
            manager.LoadFile(m_ScenePath.c_str(), keptPathIDs.data(), keptIDs.data(),
                             static_cast<int32_t>(keptPathIDs.size()), true, &progress);
        m_SceneObjectIDs.resize(scenePositions.size());
        for (size_t i = 0; i < scenePositions.size(); ++i)
            m_SceneObjectIDs[i] = keptIDs[scenePositions[i]];
        manager.QueuePendingForAwake(m_SceneObjectIDs.data(), static_cast<int32_t>(m_SceneObjectIDs.size()),
                                     m_AwakeQueue);
        TransferPendingIntegrations();
        // The files close; what was read from them stays loaded. Files an
        // asset bundle opened stay with the bundle.
        for (const EngineString* path : {&m_ScenePath, &m_SharedAssetsPath})
        {
            if (!path->empty() && !manager.IsExternalStreamPath(path->c_str()))
                manager.UnloadStream(path->c_str(), true);
        }
        manager.Unlock();
    }
    m_Progress.store(kLoadedProgress, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// The main thread

bool LoadSceneOperation::CanIntegrate(int32_t budgetMilliseconds)
{
    if (!LoadOperation::CanIntegrate(budgetMilliseconds))
        return false;
    if (m_DeferredOnce || GetState() != kPreloadOperationPerformed)
        return true;
    // Everything has just been integrated: activation waits one more frame.
    m_DeferredOnce = true;
    return false;
}

void LoadSceneOperation::SetUpScene(RuntimeScene& scene)
{
    dynamic_array<Object*> managers(kMemTempAlloc);
    for (int32_t instanceID : m_SceneObjectIDs)
    {
        Object* object = FindInObjectIDMap(instanceID);
        if (object != nullptr && LoadedObjectQueue::GetBucketOfClass(object->GetClassID()) == kManagerBucket)
            managers.push_back(object);
    }
    scene.LoadLevelManagers(managers);
    if (m_Mode != kSceneLoadAdditive && m_Mode != kSceneLoadAdditiveAlike)
        scene.InstallLevelManagers();
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.m_SceneIntegratingBeforeAwake.Invoke(m_SceneHandle, m_AwakeQueue, m_Mode);
    m_AwakeQueue.AwakeAllLoaded();
    callbacks.m_SceneIntegratingAfterAwake.Invoke(m_SceneHandle, m_AwakeQueue, m_Mode);
}

void LoadSceneOperation::ActivateAdditive(RuntimeScene& scene)
{
    m_AwakeQueue.PublishObjects();
    SetUpScene(scene);
}

void LoadSceneOperation::ActivateSingle(RuntimeScene& scene, int32_t buildIndex)
{
    // The survivors carry the do-not-save flag through the teardown. They
    // are remembered by instance ID: a destroy hook may destroy one of them
    // meanwhile, and the flag is taken back only from those still alive.
    InstanceIDSet survivors;
    if (RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr())
        scenes->CollectDontDestroyOnLoadObjects(survivors);
    dynamic_array<int32_t> marked(kMemTempAlloc);
    for (int32_t instanceID : survivors)
    {
        Object* object = FindInObjectIDMap(instanceID);
        if (object == nullptr || (object->GetHideFlags() & kHideFlagDontSave) != 0)
            continue;
        object->SetHideFlags(object->GetHideFlags() | kHideFlagDontSave);
        marked.push_back(instanceID);
    }
    if (IAudio* audio = GetAudioModule())
        audio->SceneChangeMediaRegistry();
    DestroyPreviousSceneObjects();
    for (int32_t instanceID : marked)
    {
        if (Object* object = FindInObjectIDMap(instanceID))
            object->SetHideFlags(object->GetHideFlags() & ~kHideFlagDontSave);
    }

    m_AwakeQueue.PublishObjects();
    SetUpScene(scene);
    GetSceneLoadCompletion().AfterSceneLoad();
    if (m_Mode != kSceneLoadFirstScene)
        SendMessageToAllActiveGameObjects(kOnLevelWasLoaded, MessageData::FromInt(buildIndex));
    GetGlobalCallbacks().m_SceneLoadOperationFinished.Invoke();
}

void LoadSceneOperation::IntegrateMainThread()
{
    RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr();
    RuntimeScene* scene = scenes != nullptr ? scenes->GetSceneByHandle(m_SceneHandle) : nullptr;
    LoadOperation::IntegrateMainThread();
    if (scene != nullptr && scene->GetState() == kSceneLoading)
    {
        // Read now: an awake hook may remove the record.
        const int32_t buildIndex = scene->GetBuildIndex();
        scenes->PushIntegratingScene(scene);
        switch (m_Mode)
        {
        case kSceneLoadSingle:
            ActivateSingle(*scene, buildIndex);
            break;
        case kSceneLoadAdditive:
        case kSceneLoadAdditiveAlike:
            ActivateAdditive(*scene);
            break;
        case kSceneLoadFirstScene:
            ActivateSingle(*scene, buildIndex);
            if (Object* physics = GetManagerFromTableRaw(kPhysicsManagerIndex))
                physics->AwakeAfterLoad(kAwakeDefault);
            break;
        default:
            // Nothing to activate, but what was read must not be left
            // half-made: it becomes live without a scene set-up.
            m_AwakeQueue.PublishObjects();
            m_AwakeQueue.AwakeAllLoaded();
            break;
        }
        scenes->PopIntegratingScene();
    }
    else
    {
        // The record went away while loading: the objects still wait to be
        // made visible, so they are, and awoken, without a scene.
        m_AwakeQueue.PublishObjects();
        m_AwakeQueue.AwakeAllLoaded();
    }
    m_SceneHandle = 0;
    m_AwakeQueue.Clear();
    m_IntegrationQueue.FreeChunks();
    m_Progress.store(1.0f, std::memory_order_relaxed);
}
} // namespace Nuvra
