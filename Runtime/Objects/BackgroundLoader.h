#pragma once
// BackgroundLoader: how the object model and the player reach the loader
// that reads scenes on a thread of its own and integrates them on the main
// thread over several frames. The assets module installs it at start-up.
// Until then, and in binaries without that module, the null loader stands
// in: it loads a scene at once on the calling thread (SceneLoadOperation)
// and has nothing to step, wait for or stop.
//
//   AsyncOperation* load = GetBackgroundLoader().LoadSceneAsync(scene, "level1", kSceneLoadSingle, true, false);
//   GetBackgroundLoader().WaitForAll();            // a synchronous load
//   AsyncOperation::Release(load);
//
// Main thread only.

#include <cstdint>

namespace Nuvra
{
class AsyncOperation;
class RuntimeScene;

class BackgroundLoader
{
public:
    virtual ~BackgroundLoader() = default;

    // Starts the load of the scene record (already listed, state loading)
    // from loadPath; single loads and load mode 3 collect unused assets
    // after it. Answers the operation with one reference for the caller;
    // null when it cannot be made.
    virtual AsyncOperation* LoadSceneAsync(RuntimeScene& scene, const char* loadPath, int32_t mode,
                                           bool allowActivation, bool mustCompleteNextFrame);
    // Returns once every queued load has been integrated.
    virtual void WaitForAll() {}
    // The player loop's integration step, once per frame.
    virtual void UpdateFromMainThread() {}
    // The player's quit: finishes what was picked, drops what was not.
    virtual void StopLoaderThread() {}
    // Drops the scene loads not yet picked: each reads as done and takes
    // its scene record with it; what was picked completes.
    virtual void CancelQueuedSceneLoads() {}
    // Engine clean-up: the loader goes.
    virtual void DestroyLoader() {}
};

// The installed loader; never null.
BackgroundLoader& GetBackgroundLoader();
// Installs a loader (null: the stand-in); answers the one it replaces.
BackgroundLoader* SetBackgroundLoader(BackgroundLoader* loader);
} // namespace Nuvra
