/*
 * Takes the player down, and also clears out scenes and asset archives while it keeps running.
 * ShutdownPlayer is the full path: scripts and modules hear of the quit, the loader goes,
 * CleanupEngine destroys the objects and then the services they used, and the scripting runtime
 * and persistent manager follow. The scene functions share its object filters but leave managers,
 * assets and objects marked as not saved alone. Object lists are held as instance IDs and looked
 * up again before each use, because destroying one object can take others with it.
 */
#include "Runtime/Player/PlayerShutdown.h"
#include "Runtime/Player/ProceduralMaterialServices.h"
#include "Runtime/Player/QualityTextureOptions.h"
#include "Runtime/Textures/BuiltinTextures.h"

#include "Platform/Vorpex/Finalization.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Jobs/BackgroundWorkerPool.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Services/TemporaryRenderTexturePool.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Files/Archive/ArchiveStorageHeader.h"
#include "Runtime/Files/Archive/ArchiveStorageReader.h"
#include "Runtime/Files/AssetBundleFileSystem.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Files/Preferences.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Objects/BackgroundLoader.h"
#include "Runtime/Objects/BatchDeleteObjects.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DelayedCall.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/PlayerPauseState.h"
#include "Runtime/Objects/RuntimeSceneManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/CameraPlayerServices.h"
#include "Runtime/Player/PlayerLoopNeighbours.h"
#include "Runtime/Player/PlayerPauseServicesImpl.h"
#include "Runtime/Player/PlayerSceneLoadCompletion.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Player/VegetationWindHook.h"

#include <set>

namespace Nuvra
{
namespace
{

bool IsManager(const Object& object)
{
    return IsDerivedFrom(object.GetClassID(), GameManager::kClassID);
}

bool IsDontSave(const Object& object)
{
    return (object.GetHideFlags() & kHideFlagDontSave) != 0;
}

// True for objects that came neither from a file nor carry the don't-save flag; these are the ones
// that go with their scene.
bool BelongsToScene(const Object& object)
{
    return !object.IsPersistent() && !IsDontSave(object);
}

// Replaces the list's former content, so one array can serve several passes.
void CollectGameObjectIDs(dynamic_array<int32_t>& instanceIDs)
{
    instanceIDs.clear();
    FindAllObjectIDsOfClass(ClassIDs::GameObject, instanceIDs, true);
}

// Destroys at once every live object the filter accepts. The player
// settings leave the manager table with their object, so nothing can read
// a freed manager through entry 0 afterwards.
template <class Filter> void DeleteObjectsWhere(const Filter& accept)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    FindAllObjectsOfClass(ClassIDs::Object, objects, true);
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    // The filter runs over the whole list before anything is destroyed, while the pointers are
    // still valid; from then on only the IDs are used.
    for (Object* object : objects)
    {
        if (accept(*object))
            instanceIDs.push_back(object->GetInstanceID());
    }
    for (int32_t instanceID : instanceIDs)
    {
        // An object destroyed along with an earlier one no longer resolves and is skipped.
        Object* object = ResolveInstanceId(instanceID);
        if (object == nullptr)
            continue;
        RemoveManagerFromTable(object);
        DestroySingleObject(object);
    }
}

// Null when the game object has no transform; UnloadGameScene then treats it as a root.
Transform* TransformOf(GameObject& gameObject)
{
    return static_cast<Transform*>(gameObject.QueryComponentDerivedFrom(ClassIDs::Transform));
}
} // namespace

// Announces the quit while all objects still exist. The settings entry tells whether the managers
// were loaded; without it there is nobody to tell and the function returns at once.
void NotifyQuit()
{
    if (!HasManagerInTable(kPlayerSettingsIndex))
        return;
    // The flag is set before the scripts get their message, so a quit handler that asks the input
    // manager already sees it.
    if (InputManager* input = GetInputManagerPtr())
        input->SetShouldQuit(true);
    SendMessageToAllActiveGameObjects(kOnApplicationQuit, MessageData());
    if (IAudio* audio = GetAudioModule())
        audio->Quit();
    for (const ManagerTableIndex index : {kNetworkManagerIndex, kMasterServerInterfaceIndex})
    {
        if (GameManager* manager = GetManagerFromTable(index))
            manager->OnQuitHook();
    }
    // The cursor is given back to the user: visible, unlocked and with locking no longer allowed.
    if (ScreenManager* screen = GetScreenManagerPtr())
    {
        screen->SetCursorVisible(true);
        screen->SetCursorInsideScreen(false);
        screen->SetCursorLockMode(0);
        SetCursorLockAllowed(*screen, false);
    }
    // The loader finishes what it picked, after the scripts heard of the quit.
    GetBackgroundLoader().StopLoaderThread();
}

// Destroys in widening circles: scene game objects, the remaining non-persistent ones, other
// objects, objects marked as not saved, the managers and last the player settings. Each group goes
// while the managers it may still use are alive.
void DestroyAllObjects()
{
    GetGlobalCallbacks().m_EngineCleanupEarly.Invoke();

    dynamic_array<int32_t> gameObjects(kMemTempAlloc);
    CollectGameObjectIDs(gameObjects);
    for (int32_t instanceID : gameObjects)
    {
        Object* object = ResolveInstanceId(instanceID);
        if (object != nullptr && BelongsToScene(*object))
            DestroyObjectChecked(object, true);
    }
    // Collected afresh, since the first pass changed the set. This time the don't-save flag no
    // longer protects an object.
    CollectGameObjectIDs(gameObjects);
    for (int32_t instanceID : gameObjects)
    {
        Object* object = ResolveInstanceId(instanceID);
        if (object != nullptr && !object->IsPersistent())
            DestroyObjectChecked(object, true);
    }

    // Font faces and pooled textures point into objects deleted below; each
    // destruction takes the instance-ID map lock for itself.
    if (TextRendering::ITextRendering* text = GetTextRenderingModule())
        text->ReleaseFontData();
    ReleaseAllTemporaryRenderTextures();

    // Persistent objects such as loaded assets go here too, because this filter spares only
    // managers and objects marked as not saved. The latter survive until the late clean-up
    // callbacks have run.
    DeleteObjectsWhere([](const Object& object) { return !IsManager(object) && !IsDontSave(object); });
    GetGlobalCallbacks().m_EngineCleanupLate.Invoke();
    DeleteObjectsWhere([](const Object& object) { return !IsManager(object); });

    // From the highest index down to 1. Entry 0 holds the player settings and is left for the
    // final sweep.
    for (int32_t index = kManagerCount - 1; index >= 1; --index)
    {
        Object* manager = GetManagerFromTableRaw(index);
        if (manager == nullptr)
            continue;
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->MakeObjectUnpersistent(manager->GetInstanceID(), false);
        // The entry is emptied before the object dies, so a lookup made during its destruction
        // finds null and not a dying manager.
        SetManagerInTable(index, nullptr);
        DestroySingleObject(manager);
    }
    // The player settings go last of all, with every other remaining object.
    DeleteObjectsWhere([](const Object&) { return true; });
    GetPlayerLoopNeighbours().WaitForScreenshotWriter();
}

void CleanupEngineGraphics()
{
    // A second call, or one without graphics set up, does nothing; the flag is cleared at the end.
    if (!IsEngineGraphicsInitialized())
        return;
    RemoveVegetationWindUpdate();
    RemoveCameraPlayerServices();
    RemoveQualityTextureOptions();
    StopProceduralMaterials();
    // The built-in textures go before the device does.
    CleanupBuiltinTextures();
    // The built-in resources are the interim built-in shaders, which the
    // shader system's clean-up takes out with the default shader.
    CleanupShaders();
    ClearEngineGraphicsInitialized();
}

// Ends rendering first, then destroys the objects, and only afterwards stops the pools, threads
// and queues. Reordering this could leave an object's destruction without a service it still
// calls.
void CleanupEngine()
{
    if (HasGfxDevice())
        GetGfxDevice().FinishRendering();
    DestroyAllObjects();
    GetClassRegistry().CleanupClasses();
    ModuleCallbackRegistry::RunModuleCleanup();
    DestroyTemporaryRenderTexturePool();
    CleanupEngineGraphics();
    StopBatchDeleteThread();
    if (BackgroundWorkerPool* workers = GetBackgroundWorkerPoolIfExists())
        workers->Stop();
    DestroyAsyncReadManager();
    DestroyJobQueue();
    // The pause services reach into the screen manager, so they are withdrawn before it is
    // released.
    RemovePlayerPauseServices();
    RemovePlayerSceneLoadCompletion();
    ReleaseScreenManager();
}

// The order carries dependencies. NotifyQuit needs the player settings in the manager table, and
// DestroyAllObjects still uses the persistent manager, so that one is destroyed only after
// CleanupEngine.
void ShutdownPlayer()
{
    SetPauseState(kPauseStateBackground, false);
    NotifyQuit();
    GetGlobalCallbacks().m_PlayerShutdown.Invoke();
    GetBackgroundLoader().DestroyLoader();
    SyncPreferences();
    CleanupEngine();
    if (GetRuntimeSceneManagerPtr() != nullptr)
        DestroyRuntimeSceneManager();
    CleanupScriptingRuntime();
    if (GetPersistentManagerPtr() != nullptr)
        DestroyPersistentManager();
    CleanupAllowedFieldRenames();
}

// Destroys the scene's game objects, closes the scenes and prints the time taken. The IDs to
// destroy are fixed before the first destruction.
void UnloadGameScene()
{
    const double start = GetTimeSinceStartup();
    dynamic_array<int32_t> gameObjects(kMemTempAlloc);
    dynamic_array<int32_t> sceneObjects(kMemTempAlloc);
    CollectGameObjectIDs(gameObjects);
    for (int32_t instanceID : gameObjects)
    {
        Object* object = ResolveInstanceId(instanceID);
        if (object != nullptr && BelongsToScene(*object))
            sceneObjects.push_back(instanceID);
    }
    // Roots first, so each hierarchy goes in one piece; then whatever is left.
    for (int32_t instanceID : sceneObjects)
    {
        // The cast holds because the list was gathered from game objects alone.
        auto* gameObject = static_cast<GameObject*>(ResolveInstanceId(instanceID));
        if (gameObject == nullptr)
            continue;
        Transform* transform = TransformOf(*gameObject);
        if (transform == nullptr || transform->GetParent() == nullptr)
            DestroyObjectChecked(gameObject, true);
    }
    // This catches objects the root pass could not reach, such as a scene object parented to one
    // marked as not saved: it has a parent, so it is no root, and that parent stays.
    for (int32_t instanceID : sceneObjects)
    {
        if (Object* object = ResolveInstanceId(instanceID))
            DestroyObjectChecked(object, true);
    }
    if (RuntimeSceneManager* scenes = GetRuntimeSceneManagerPtr())
        scenes->UnloadAllScenes();
    GetGlobalCallbacks().m_ScenesUnloadedForLoad.Invoke();
    // Includes the unload callbacks above; 0.25 s prints as 250 ms.
    const float seconds = static_cast<float>(GetTimeSinceStartup() - start);
    PrintConsole("UnloadTime: %f ms\n", seconds * 1000.0f);
}

void DestroyPreviousSceneObjects()
{
    UnloadGameScene();
}

// Closes an asset archive. With unloadObjects its loaded objects are destroyed; without it they
// stay alive, but in both cases the persistent manager forgets which file their IDs came from.
void UnloadResourceFile(ResourceFile& file, bool unloadObjects)
{
    if (file.m_Reader == nullptr)
    {
        ErrorString("Resource file has already been unloaded.");
        return;
    }
    // The paths are built now because the nodes belong to the reader, which is released further
    // down.
    ArchiveStorageReader* reader = file.m_Reader;
    const EngineString mountPath = JoinPath(kAssetBundlePathPrefix, reader->GetMountPrefix().c_str());
    dynamic_array<EngineString> paths(kMemTempAlloc);
    for (const ArchiveNode& node : reader->GetNodes())
    {
        if ((node.m_Flags & kArchiveNodeSerializedFile) != 0)
            paths.push_back(JoinPath(mountPath.c_str(), node.m_Path.c_str()));
    }
    if (PersistentManager* manager = GetPersistentManagerPtr())
    {
        for (const EngineString& path : paths)
        {
            if (unloadObjects)
            {
                std::set<int32_t> loaded;
                manager->CollectLoadedInstanceIDsOfFile(path.c_str(), loaded);
                for (int32_t instanceID : loaded)
                {
                    if (Object* object = FindInObjectIDMap(instanceID))
                        DestroySingleObject(object);
                }
            }
            // The streams are closed before the archive beneath them is unmounted.
            manager->UnloadStream(path.c_str(), true);
        }
        // What stays loaded no longer belongs to a file.
        for (const EngineString& path : paths)
            manager->ForgetInstanceIDsOfFile(path.c_str());
    }
    GetAssetBundleFileSystem().UnmountArchive(reader);
    reader->Release();
    // The null marks the file as unloaded, so a second call ends in the error above.
    file.m_Reader = nullptr;
    if (!file.m_CachePath.empty())
        DeletePathRecursive(file.m_CachePath.c_str());
}

// Runs after a scene load, before game time is told of it. Steps whose device, collector or
// manager does not exist are skipped.
void PrepareSceneActivation()
{
    GetGlobalCallbacks().m_SceneLoadCompleted.Invoke();
    TrimTemporaryRenderTextures(0);
    if (HasGfxDevice())
        GetGfxDevice().InvalidateState();
    // A new scene may hit the same problems again: they are reported again.
    ClearLogMessageOnceSet();
    // What the previous scene's scripts dropped goes before the new scene's objects wake.
    if (Vorpex::IsCollectorInitialized())
        ScriptingCollectGarbage();
    GetPlayerLoopNeighbours().UpdateProceduralMaterialsAndRenderers();
    // The physics settings apply to the new scene's bodies.
    if (Object* physics = GetManagerFromTableRaw(kPhysicsManagerIndex))
        physics->AwakeAfterLoad(kAwakeDefault);
    if (HasManagerInTable(kDelayedCallManagerIndex))
        GetDelayedCallManager().Update(kAfterLoadingCompleted);
    if (QualitySettings* quality = GetQualitySettingsPtr())
        quality->ApplySettings(-1, false);
}
} // namespace Nuvra
