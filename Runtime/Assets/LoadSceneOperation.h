#pragma once
// LoadSceneOperation: the background load of one scene file with its
// shared-assets file and the preload list stored there, and the scene's
// activation on the main thread once everything is integrated and
// activation is allowed (one frame after the last object was integrated).
//
//   LoadSceneOperation* load = NUVRA_NEW(LoadSceneOperation, kMemNewDelete)(
//       *scene, "level1", kSceneLoadSingle, false);
//   GetPreloadManager().QueueOperation(load);
//   load->SetAllowSceneActivation(false);   // holds it at progress 0.9
//
// Activation by load mode: single (0) destroys the previous scenes' game
// objects except the survivors and sends "OnLevelWasLoaded"; additive (1,
// and 5 alike) keeps everything and leaves the current level managers; the
// first scene (2) is single without the message. Other modes load and
// activate nothing.

#include "Runtime/Assets/LoadOperation.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/LoadedObjectQueue.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
class RuntimeScene;

class LoadSceneOperation final : public LoadOperation
{
public:
    // The record must be listed by the runtime scene manager; the operation
    // keeps its handle and copies what the loader thread reads.
    LoadSceneOperation(RuntimeScene& scene, const char* loadPath, int32_t mode, bool mustCompleteNextFrame);
    // A load dropped before its activation takes its scene record with it.
    ~LoadSceneOperation() override;

    bool GetAllowSceneActivation() const override { return m_AllowSceneActivation.load(std::memory_order_relaxed); }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation.store(allow, std::memory_order_relaxed); }
    void Perform() override;
    bool CanIntegrate(int32_t budgetMilliseconds) override;
    void IntegrateMainThread() override;
    bool MustCompleteNow() override { return m_MustCompleteNextFrame; }

    int32_t GetSceneHandle() const { return m_SceneHandle; }
    int32_t GetMode() const { return m_Mode; }
    // A load dropped before the loader picked it: its scene record goes now,
    // not when the last holder lets go, and the operation reads as done.
    void Cancel();

private:
    void ReadPreloadList(dynamic_array<int32_t>& preloadIDs);
    void SetUpScene(RuntimeScene& scene);
    void ActivateAdditive(RuntimeScene& scene);
    void ActivateSingle(RuntimeScene& scene, int32_t buildIndex);

    // 0 once the scene has been activated (or its record went away).
    int32_t m_SceneHandle;
    EngineString m_ScenePath;
    EngineString m_SharedAssetsPath;
    int32_t m_Mode;
    // The scene's objects, made visible and awoken at activation.
    LoadedObjectQueue m_AwakeQueue{kMemSerialization};
    // Their instance IDs in file order (the level managers are among them).
    dynamic_array<int32_t> m_SceneObjectIDs{kMemSerialization};
    // Scripts set it on the main thread; the integration step reads it.
    std::atomic<bool> m_AllowSceneActivation{true};
    bool m_DeferredOnce = false;
    bool m_MustCompleteNextFrame;
};
} // namespace Nuvra
