#pragma once
// SceneLoadOperation: the load of one scene file, in the synchronous form
// the engine uses when no background loader is installed (binaries without
// the assets module; see BackgroundLoader.h). Queuing it runs the
// whole load at once on the calling (main) thread: the file's objects are
// read with a fresh range of instance IDs, then integrated into the scene
// between PushIntegratingScene and PopIntegratingScene: a single-mode load
// first unloads the previous scenes (sparing what DontDestroyOnLoad keeps),
// then the loaded objects enter the instance-ID map, the scene's level
// managers are found (or made) and installed, and everything is awakened.
// Single-mode loads and mode 3 end with the unused-asset collection.
//
//   RuntimeScene* scene = nullptr;
//   AsyncOperation* load = GetRuntimeSceneManager().LoadSceneAsync(
//       "Assets/Forest.scene", "level1", "sharedassets1.assets", GUID(), 1, kSceneLoadAdditive, true, &scene);
//   load->IsDone();                     // true: the stand-in has finished
//   AsyncOperation::Release(load);
//
// With activation not allowed the load waits, its scene still loading,
// until SetAllowSceneActivation(true). An operation released while its
// scene is still loading removes the scene's record. Main thread only.

#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Player/AsyncOperation.h"

#include <cstdint>

namespace Nuvra
{
class RuntimeScene;

// The load modes the operation tells apart.
enum SceneLoadMode : int32_t
{
    kSceneLoadSingle = 0,     // the previous scenes are unloaded first
    kSceneLoadAdditive = 1,   // the level managers are found but not installed
    kSceneLoadFirstScene = 2, // the player's first scene: like single
};

class SceneLoadOperation final : public AsyncOperation
{
public:
    // Made with the label kMemSceneManager; the scene is followed by handle.
    SceneLoadOperation(RuntimeScene& scene, const char* loadPath, int32_t mode, bool allowActivation);
    ~SceneLoadOperation() override;

    // What the loader's queue does with the operation: here the load runs
    // at once, unless activation is not allowed yet.
    void Queue();
    // Allowing activation of a queued, waiting load runs it.
    void SetAllowSceneActivation(bool allow) override;
    bool GetAllowSceneActivation() const override { return m_AllowActivation; }

    int32_t GetSceneHandle() const { return m_SceneHandle; }
    int32_t GetMode() const { return m_Mode; }
    float GetProgress() const override { return m_Progress; }

    // Whether a load of the mode unloads the previous scenes / ends with the
    // unused-asset collection.
    static bool UnloadsPreviousScenes(int32_t mode);
    static bool CollectsUnusedAssets(int32_t mode);

private:
    void Run();
    void RunLoad();

    int32_t m_SceneHandle;
    EngineString m_LoadPath;
    int32_t m_Mode;
    bool m_AllowActivation;
    bool m_Queued = false;
    // Set while the load runs: a hook allowing activation again mid-load
    // must not start the same load a second time.
    bool m_Running = false;
    float m_Progress = 0.0f;
};
} // namespace Nuvra
