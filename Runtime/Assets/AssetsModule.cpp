/*
 * Connects the assets module to the engine's start-up, player loop and clean-up through registered
 * callbacks. Starting installs the background loader and the download update hook, and leaves the
 * built-in resources to a later graphics callback. Stopping undoes each of these, and takes out
 * the loader, the hook and the resource query only where they are still this module's own.
 */
#include "Runtime/Assets/AssetsModule.h"

#include "Runtime/Assets/AssetBundleDownloadJob.h"
#include "Runtime/Assets/BuiltinResourceRegistry.h"
#include "Runtime/Assets/LoadSceneOperation.h"
#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Assets/UnloadUnusedAssetsOperation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/BackgroundLoader.h"
#include "Runtime/Objects/SceneLoadOperation.h"
#include "Runtime/Player/PlayerLoopHooks.h"

namespace Nuvra
{
namespace
{
// Load mode 3 collects unused assets after it, as a single load does.
constexpr int32_t kSceneLoadCollecting = 3;

// Holds no state of its own: calls are passed on to the preload manager, so one static instance is
// enough.
class PreloadBackgroundLoader final : public BackgroundLoader
{
public:
    AsyncOperation* LoadSceneAsync(RuntimeScene& scene, const char* loadPath, int32_t mode, bool allowActivation,
                                   bool mustCompleteNextFrame) override
    {
        LoadSceneOperation* operation =
            NUVRA_NEW(LoadSceneOperation, kMemNewDelete)(scene, loadPath, mode, mustCompleteNextFrame);
        if (operation == nullptr)
            return nullptr;
        // Set before queueing, since the loader thread may pick the operation up as soon as it is
        // queued.
        operation->SetAllowSceneActivation(allowActivation);
        GetPreloadManager().QueueOperation(operation);
        // Its own operation, queued right behind with the same priority, so
        // the loader thread performs it after the scene.
        if (mode == kSceneLoadSingle || mode == kSceneLoadCollecting)
            AsyncOperation::Release(CreateUnloadUnusedAssetsOperation(true));
        // The caller gets the scene load alone; the unload queued behind it is not reported.
        return operation;
    }
    void WaitForAll() override { GetPreloadManager().WaitForAll(); }
    void UpdateFromMainThread() override { GetPreloadManager().UpdateFromMainThread(); }
    void StopLoaderThread() override { StopPreloadManagerThread(); }
    void CancelQueuedSceneLoads() override { GetPreloadManager().CancelQueuedSceneLoads(); }
    // Destroys the preload manager, not this object, which has static storage.
    void DestroyLoader() override { DestroyPreloadManager(); }
};

PreloadBackgroundLoader s_Loader;

// Graphics start-up: the table is registered and the registry answers the
// engine's built-in resource requests from then on.
void StartBuiltinResources()
{
    // Must come before the registry is fetched. If there is still no registry, the current query
    // is left alone.
    InitializeBuiltinResources();
    if (BuiltinResourceRegistry* registry = GetBuiltinResourceRegistry())
        SetBuiltinResourceQuery(registry);
}

void StopBuiltinResources()
{
    // Taken out first, and even without a registry, so a later graphics start-up does not call
    // into a stopped module.
    GetGlobalCallbacks().m_InitializeEngineGraphics.Unregister(&StartBuiltinResources);
    BuiltinResourceRegistry* registry = GetBuiltinResourceRegistry();
    if (registry == nullptr)
        return;
    registry->UnloadAllResources();
    BuiltinResourceQuery* previous = SetBuiltinResourceQuery(nullptr);
    // Someone else's query stays where it was.
    if (previous != registry)
        SetBuiltinResourceQuery(previous);
}

void StartAssetsModule()
{
    InstallPreloadBackgroundLoader();
    GetPlayerLoopHooks().assetBundleDownloads = &UpdateAssetBundleDownloadJobs;
    // The check keeps a repeated start from registering the callback twice.
    if (!GetGlobalCallbacks().m_InitializeEngineGraphics.Contains(&StartBuiltinResources))
        GetGlobalCallbacks().m_InitializeEngineGraphics.Register(&StartBuiltinResources);
}

void StopAssetsModule()
{
    if (GetPlayerLoopHooks().assetBundleDownloads == &UpdateAssetBundleDownloadJobs)
        GetPlayerLoopHooks().assetBundleDownloads = nullptr;
    StopBuiltinResources();
    RemovePreloadBackgroundLoader();
}
} // namespace

void InstallPreloadBackgroundLoader()
{
    SetBackgroundLoader(&s_Loader);
}

void RemovePreloadBackgroundLoader()
{
    // The manager goes even when another loader has been installed since; only the loader slot
    // depends on the check below.
    DestroyPreloadManager();
    if (&GetBackgroundLoader() == &s_Loader)
        SetBackgroundLoader(nullptr);
}

void RegisterAssetsModule(ModuleCallbackRegistry& registry)
{
    // Nothing starts here: the registry runs both functions later.
    registry.m_Initialize.Register(&StartAssetsModule);
    registry.m_Cleanup.Register(&StopAssetsModule);
}
} // namespace Nuvra
