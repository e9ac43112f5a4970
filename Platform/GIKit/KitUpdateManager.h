#pragma once
// The kit's update manager: the host queues commands, one worker thread of
// the kit executes them in order and runs the solves. At most one update
// pass is in flight; a pass solves the probe sets as one task per thread of
// the host's thread group, then the systems whose inputs changed.
//
//   UpdateManagerProperties properties;
//   properties.m_ThreadGroup = &group;
//   UpdateManager manager(properties);
//   manager.AddSystem(manager.AllocateSystem(core, workspace, visibility, 1));
//   manager.UpdateEnvironment(environmentGuid, 8, faces);
//   manager.Update();           // starts the worker on first use
//   ...
//   if (!manager.IsUpdateBusy()) manager.Update();
//   manager.Flush();            // everything queued before has run
//
// Until the worker starts (and after StopWorker) each command runs at once
// on the caller's thread. All calls come from one host thread.

#include "Platform/GIKit/KitLights.h"
#include "Platform/GIKit/KitSystem.h"
#include "Platform/GIKit/KitTypes.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace Nuvra
{
class Thread;
}

namespace Nuvra::GIKit
{
class GpuTextureAllocator;
class TaskLimiter;
class ThreadGroup;

struct UpdateManagerProperties
{
    GpuTextureAllocator* m_TextureAllocator = nullptr;
    int32_t m_IrradianceOutputFormat = 6;
    int32_t m_CubemapOutputFormat = 6;
    int32_t m_OutputFormatByteOrder = 1;
    int32_t m_SolveType = 1;
    ThreadGroup* m_ThreadGroup = nullptr; // none: the worker solves alone
    TaskLimiter* m_Limiter = nullptr;     // handed to every solve task
    int64_t m_WorkerThreadAffinity = -1;
    int32_t m_InputLightingPrecisionHint = 0;
    bool m_UseEntireProbeSetSolver = false;
};

// Scales the worker applies to its output.
struct WorkerProperties
{
    int32_t m_State = 1;
    float m_IndirectOutputScale = 1.0f;
    float m_BounceScale = 0.9f;
    float m_TemporalCoherenceThreshold = 1.0f;
    float m_UpdateRate = 0.0625f;
    float m_Reserved = 1.0f;
    int32_t m_Flags = 0;
    uint8_t m_Switches[4] = {0, 1, 1, 1};
};

class UpdateManager
{
public:
    explicit UpdateManager(const UpdateManagerProperties& properties);
    // Stops the worker and destroys every system and probe set added.
    virtual ~UpdateManager();
    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

    // Returns once every command queued before has run.
    void Flush();
    // True while a queued update pass has not finished.
    bool IsUpdateBusy() const { return m_PassInFlight.load(std::memory_order_acquire); }
    // Queues one pass unless one is in flight; starts the worker first.
    // With no command queued since the last pass, the pass has nothing to
    // solve and is counted as done at once.
    virtual void Update();
    // Ends the worker after the commands queued so far.
    void StopWorker();
    bool IsQueueActive() const { return m_Worker != nullptr; }

    // A new system over the blocks, made by CreateSystem, or null when the
    // blocks do not belong together. Not yet added: AddSystem or
    // DestroySystem takes it.
    System* AllocateSystem(const SystemCore* core, const InputWorkspace* workspace, const VisibilityData* visibility,
                           int32_t flags);
    void DestroySystem(System* system);
    // False for null or an identifier already added (the caller keeps the
    // system then); on success the manager owns it.
    bool AddSystem(System* system);
    // The system stops receiving output and is destroyed.
    void RemoveSystem(const Guid& system);

    // Null unless positions and core agree on the probe count; coefficients
    // per probe must be 9 (27 floats).
    ProbeSet* AllocateProbeSet(const ProbeSetCore* core, int32_t flags, const Float4* positions, uint32_t count,
                               int32_t coefficientsPerChannel, float* output, const Guid& guid);
    void DestroyProbeSet(ProbeSet* probeSet);
    // As AddSystem.
    bool AddProbeSet(ProbeSet* probeSet);
    void RemoveProbeSet(const Guid& probeSet);

    void UpdateLight(const Guid& light, const SpotLightRecord& record);
    void UpdateLight(const Guid& light, const PointLightRecord& record);
    void UpdateLight(const Guid& light, const DirectionalLightRecord& record);
    void RemoveLight(const Guid& light);

    // The faces are copied; see ProjectEnvironment for their layout.
    void UpdateEnvironment(const Guid& environment, int32_t resolution, const float* faces);
    void ClearEnvironment(const Guid& environment);
    // Everything is solved again at the next pass.
    void EnvironmentChanged();

    void SetWorkerProperties(const WorkerProperties& properties);
    // −1: the set of systems or probe sets changed; everything is solved again.
    void IntegerWorkerCommand(int32_t value);

    void SetSystemEnvironment(const Guid& system, const Guid& environment);
    void SetSystemAlbedo(const Guid& system, const SystemAlbedoData& data);
    void SetProbeSetEnvironment(const Guid& probeSet, const Guid& environment);

    // Copies the system's last solved lighting, one colour per input
    // cluster (texel), up to count; queued like every command.
    void CopyInputLighting(const Guid& system, Float4* destination, uint32_t count);

    // Queues any function (the host's own worker functions).
    void EnqueueCommand(std::function<void()> command);

    // Passes run so far (read after a Flush).
    uint64_t GetPassCount() const { return m_PassCount.load(std::memory_order_acquire); }
    const WorkerProperties& GetWorkerProperties() const { return m_WorkerProperties; }

protected:
    // The system factory: derived managers make their own systems.
    virtual System* CreateSystem(const SystemCore* core, const InputWorkspace* workspace,
                                 const VisibilityData* visibility);

private:
    struct EnvironmentState
    {
        SphericalHarmonicsL2 m_Coefficients;
    };

    static void* WorkerEntry(void* userData);
    void WorkerLoop();
    void RunPass();
    void SolveProbeSets(const std::vector<ProbeSet*>& probeSets);
    void SolveSystem(System& system);
    const SphericalHarmonicsL2* FindEnvironment(const Guid& environment) const;
    void SetLight(const Guid& light, const LightRecord& record);
    void MarkAllForSolve();

    UpdateManagerProperties m_Properties;

    // Worker side: touched only by whichever thread executes commands.
    std::map<Guid, System*> m_Systems;
    std::map<Guid, ProbeSet*> m_ProbeSets;
    std::map<Guid, LightRecord> m_Lights;
    std::map<Guid, EnvironmentState> m_Environments;
    std::vector<LightRecord> m_LightScratch;
    std::map<Guid, std::vector<Float4>> m_InputLighting;
    WorkerProperties m_WorkerProperties;
    bool m_ProbesDirty = true;

    // Host side: which identifiers are added, so duplicates are refused
    // without asking the worker.
    std::set<Guid> m_AddedSystems;
    std::set<Guid> m_AddedProbeSets;

    // The queue. The mutex guards m_Queue, m_Quit and m_Executed; the
    // worker waits on m_Wake, Flush on m_Done.
    std::mutex m_QueueMutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Done;
    std::deque<std::function<void()>> m_Queue;
    uint64_t m_Enqueued = 0; // host thread only
    // Host thread only: a command was queued (or run at once) after the
    // last pass was queued.
    bool m_QueuedSincePass = true;
    uint64_t m_Executed = 0;
    bool m_Quit = false;
    Thread* m_Worker = nullptr;

    // Set by the host before queuing a pass, cleared by the worker when it
    // ends: release on the worker pairs with the host's acquire, so the
    // pass's writes are visible once the host sees it idle.
    std::atomic<bool> m_PassInFlight{false};
    std::atomic<uint64_t> m_PassCount{0};
};
} // namespace Nuvra::GIKit
