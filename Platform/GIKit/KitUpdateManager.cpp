/*
 * Keeps the systems, probe sets, lights and environments of the kit and re-solves them when
 * something changes. Host calls become commands that a single worker runs in order, and those
 * commands are what change the maps and set the solve marks. Update queues a pass behind them; the
 * pass solves the probe sets first, spread over the host's threads, then each marked system. Until
 * the first Update starts the worker, commands run directly on the caller. Data the host hands
 * over by pointer may be used later, so Flush is the point after which earlier commands are known
 * to be done.
 */
#include "Platform/GIKit/KitUpdateManager.h"

#include "Platform/GIKit/KitAllocator.h"
#include "Platform/GIKit/KitSolver.h"
#include "Platform/GIKit/KitThreadGroup.h"
#include "Runtime/Core/Threads/Thread.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvra::GIKit
{
namespace
{
const char* const kSystemName = "System";
const char* const kProbeSetName = "ProbeSet";
const char* const kWorkerName = "GIKitWorker";
const char* const kProbeStage = "GI probe solve";

// Probes solved per task step, so a limiter can stop a task part way.
constexpr size_t kProbesPerStep = 256;

// One thread's share of a probe solve: a run of (probe set, probe) pairs.
struct ProbeRange
{
    const std::vector<ProbeSet*>* m_ProbeSets = nullptr;
    const SolveInputs* m_Inputs = nullptr; // one per probe set
    size_t m_Begin = 0;                    // flat probe index over all sets
    size_t m_End = 0;
};

// One instance serves all tasks at once, so it holds no state; progress lives in the ProbeRange
// behind data.
class ProbeSolveContext final : public TaskContext
{
public:
    bool Step(void* data) override
    {
        ProbeRange& range = *static_cast<ProbeRange*>(data);
        // Suppose sets of 100 and 400 probes and a range of 50 to 450. The first step solves 50
        // probes of the first set and 206 of the second and leaves m_Begin at 306; the next step
        // solves the last 144 and answers false.
        size_t remaining = std::min(kProbesPerStep, range.m_End - range.m_Begin);
        size_t first = 0;
        for (size_t set = 0; set < range.m_ProbeSets->size() && remaining != 0; ++set)
        {
            const ProbeSet& probes = *(*range.m_ProbeSets)[set];
            const size_t count = probes.GetProbeCount();
            // On each turn first is at most m_Begin, so the subtraction below cannot wrap. Sets
            // that end before the range, and empty ones, fall through.
            if (range.m_Begin < first + count)
            {
                const size_t local = range.m_Begin - first;
                const size_t n = std::min(remaining, count - local);
                SolveProbes(range.m_Inputs[set], probes.GetPositions() + local, n,
                            probes.GetOutput() + local * kProbeCoefficientCount);
                range.m_Begin += n;
                remaining -= n;
            }
            first += count;
        }
        return range.m_Begin < range.m_End;
    }
};

Float4 ToFloat4(const ColorRGBA& c)
{
    return Float4{c.r, c.g, c.b, c.a};
}
} // namespace

UpdateManager::UpdateManager(const UpdateManagerProperties& properties) : m_Properties(properties) {}

// The worker goes first: it drains the queue, which may still add or remove entries, and
// afterwards nothing else is using the maps.
UpdateManager::~UpdateManager()
{
    StopWorker();
    for (auto& [guid, system] : m_Systems)
        DestroySystem(system);
    for (auto& [guid, probeSet] : m_ProbeSets)
        DestroyProbeSet(probeSet);
}

// Without a worker the command has finished by the time this returns; with one it runs later, so a
// command must capture what it needs by value or point at memory that lives long enough.
void UpdateManager::EnqueueCommand(std::function<void()> command)
{
    m_QueuedSincePass = true;
    if (m_Worker == nullptr)
    {
        command();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        m_Queue.push_back(std::move(command));
        ++m_Enqueued;
    }
    m_Wake.notify_one();
}

// Waits only for what was queued before the call. With 5 commands enqueued and 3 executed it
// returns once the count reaches 5, however many are added meanwhile.
void UpdateManager::Flush()
{
    if (m_Worker == nullptr)
        return;
    std::unique_lock<std::mutex> lock(m_QueueMutex);
    const uint64_t ticket = m_Enqueued;
    m_Done.wait(lock, [&] { return m_Executed >= ticket; });
}

void UpdateManager::Update()
{
    // At most one pass is outstanding. Commands queued meanwhile keep m_QueuedSincePass set, so a
    // later Update picks them up.
    if (m_PassInFlight.load(std::memory_order_acquire))
        return;
    // A pass leaves nothing marked for solving, and only commands mark
    // anything: with none queued since the last pass this one would find
    // nothing to do. It is counted as done without waking the worker, so an
    // unchanged frame costs no thread round trip.
    if (m_Worker != nullptr && !m_QueuedSincePass)
    {
        m_PassCount.fetch_add(1, std::memory_order_release);
        return;
    }
    if (m_Worker == nullptr)
    {
        if (m_Properties.m_ThreadGroup != nullptr)
            m_Properties.m_ThreadGroup->CreateThreads();
        m_Worker = new Thread();
        // Cleared before the thread starts, since a worker that finds it still set from an earlier
        // stop would leave as soon as the queue is empty.
        m_Quit = false;
        m_Worker->SetName(kWorkerName);
        if (!m_Worker->Run(&UpdateManager::WorkerEntry, this))
        {
            // With no thread the pass below runs inline, and the next Update tries to start one
            // again.
            delete m_Worker;
            m_Worker = nullptr;
        }
    }
    // Raised before queuing because the pass lowers it, possibly before EnqueueCommand returns.
    // The other order could leave it raised for good and block later updates.
    m_PassInFlight.store(true, std::memory_order_release);
    EnqueueCommand([this] {
        RunPass();
        // Counted before the flag drops, so whoever sees the flag lowered with an acquire load
        // also sees the new count.
        m_PassCount.fetch_add(1, std::memory_order_release);
        m_PassInFlight.store(false, std::memory_order_release);
    });
    // Has to follow EnqueueCommand, which sets the flag for the pass itself.
    m_QueuedSincePass = false;
}

void UpdateManager::StopWorker()
{
    if (m_Worker == nullptr)
        return;
    {
        // Setting the flag under the lock keeps the worker from missing the wake between testing
        // its condition and going to sleep.
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        m_Quit = true;
    }
    m_Wake.notify_one();
    m_Worker->WaitForExit(false);
    delete m_Worker;
    m_Worker = nullptr;
    // The host's threads go last, since a pass still in the queue may have needed them.
    if (m_Properties.m_ThreadGroup != nullptr)
        m_Properties.m_ThreadGroup->DestroyThreads();
}

void* UpdateManager::WorkerEntry(void* userData)
{
    static_cast<UpdateManager*>(userData)->WorkerLoop();
    return nullptr;
}

void UpdateManager::WorkerLoop()
{
    for (;;)
    {
        std::function<void()> command;
        {
            std::unique_lock<std::mutex> lock(m_QueueMutex);
            // Quitting waits for the queue to drain, so nothing queued is lost.
            m_Wake.wait(lock, [&] { return m_Quit || !m_Queue.empty(); });
            // The wait ends with an empty queue only when quitting.
            if (m_Queue.empty())
                return;
            command = std::move(m_Queue.front());
            m_Queue.pop_front();
        }
        // Runs outside the lock, so the host can go on queuing during a long pass.
        command();
        {
            std::lock_guard<std::mutex> lock(m_QueueMutex);
            // Counted only after the command has returned, which is what lets Flush promise
            // finished work.
            ++m_Executed;
        }
        m_Done.notify_all();
    }
}

System* UpdateManager::CreateSystem(const SystemCore* core, const InputWorkspace* workspace,
                                    const VisibilityData* visibility)
{
    return New<System>(kSystemName, core, workspace, visibility);
}

// Returns null unless the blocks belong together: the workspace must name the core's system and
// hold one texel per output pixel. The product is taken in 64 bits, as 65536 × 65536 would wrap to
// 0 in 32.
System* UpdateManager::AllocateSystem(const SystemCore* core, const InputWorkspace* workspace,
                                      const VisibilityData* visibility, int32_t)
{
    if (core == nullptr || workspace == nullptr || visibility == nullptr ||
        workspace->m_SystemGuid != core->m_SystemGuid ||
        uint64_t(core->m_OutputWidth) * core->m_OutputHeight != workspace->m_TexelCount)
        return nullptr;
    return CreateSystem(core, workspace, visibility);
}

void UpdateManager::DestroySystem(System* system)
{
    if (system == nullptr)
        return;
    // Derived systems may be larger than the base: destroy through the
    // virtual destructor and free the block the factory allocated.
    system->~System();
    // An overriding factory therefore has to take its memory from the allocator that Free returns
    // it to.
    Free(system, kSystemName);
}

// The set of added identifiers is kept on the calling side, so a duplicate is refused at once
// without waiting for the worker. On true the manager takes ownership and destroys the system
// later; on false it stays with the caller.
bool UpdateManager::AddSystem(System* system)
{
    if (system == nullptr)
        return false;
    if (!m_AddedSystems.insert(system->GetGuid()).second)
        return false;
    EnqueueCommand([this, system] {
        m_Systems[system->GetGuid()] = system;
        system->m_NeedsSolve = true;
    });
    return true;
}

// Destruction waits its turn in the queue, so a pass queued earlier can still use the system and
// its borrowed blocks. The identifier is free at once: a system added under it right afterwards is
// inserted after the old one is gone.
void UpdateManager::RemoveSystem(const Guid& guid)
{
    m_AddedSystems.erase(guid);
    EnqueueCommand([this, guid] {
        auto it = m_Systems.find(guid);
        if (it == m_Systems.end())
            return;
        DestroySystem(it->second);
        m_Systems.erase(it);
        m_InputLighting.erase(guid);
    });
}

// Null positions are accepted for an empty set, but output is required even then. The count must
// match the core's, and the coefficients per channel the solver's fixed number.
ProbeSet* UpdateManager::AllocateProbeSet(const ProbeSetCore* core, int32_t, const Float4* positions, uint32_t count,
                                          int32_t coefficientsPerChannel, float* output, const Guid& guid)
{
    if (core == nullptr || output == nullptr || (positions == nullptr && count != 0) ||
        core->m_ProbeCount != count || coefficientsPerChannel != SphericalHarmonicsL2::kCoefficientsPerChannel)
        return nullptr;
    return New<ProbeSet>(kProbeSetName, core, positions, count, output, guid);
}

void UpdateManager::DestroyProbeSet(ProbeSet* probeSet)
{
    Delete(probeSet, kProbeSetName);
}

bool UpdateManager::AddProbeSet(ProbeSet* probeSet)
{
    if (probeSet == nullptr || !m_AddedProbeSets.insert(probeSet->GetGuid()).second)
        return false;
    EnqueueCommand([this, probeSet] {
        m_ProbeSets[probeSet->GetGuid()] = probeSet;
        // One flag covers all probe sets, so adding one re-solves the others too. Removing one
        // leaves it alone, as the remaining results do not change.
        m_ProbesDirty = true;
    });
    return true;
}

void UpdateManager::RemoveProbeSet(const Guid& guid)
{
    m_AddedProbeSets.erase(guid);
    EnqueueCommand([this, guid] {
        auto it = m_ProbeSets.find(guid);
        if (it == m_ProbeSets.end())
            return;
        DestroyProbeSet(it->second);
        m_ProbeSets.erase(it);
    });
}

// The record is captured by value. A light change marks everything, with no test of which systems
// or probes it reaches.
void UpdateManager::SetLight(const Guid& light, const LightRecord& record)
{
    EnqueueCommand([this, light, record] {
        m_Lights[light] = record;
        MarkAllForSolve();
    });
}

void UpdateManager::UpdateLight(const Guid& light, const SpotLightRecord& spot)
{
    LightRecord record;
    record.m_Kind = kLightSpot;
    record.m_Position = spot.m_Position;
    record.m_Direction = spot.m_Direction;
    record.m_Colour = spot.m_Colour;
    record.m_Range = spot.m_Range;
    record.m_ConeAngle = spot.m_ConeAngle;
    record.m_InnerAngle = spot.m_InnerAngle;
    // The table is copied, so the host's need only last for this call. Without one the default of
    // all ones stays, giving full strength up to the range and nothing beyond.
    if (spot.m_Attenuation != nullptr)
        record.m_Attenuation = *spot.m_Attenuation;
    SetLight(light, record);
}

void UpdateManager::UpdateLight(const Guid& light, const PointLightRecord& point)
{
    LightRecord record;
    // Direction and cone angles keep their defaults, as the solver reads them only for other
    // kinds.
    record.m_Kind = kLightPoint;
    record.m_Position = point.m_Position;
    record.m_Colour = point.m_Colour;
    record.m_Range = point.m_Range;
    if (point.m_Attenuation != nullptr)
        record.m_Attenuation = *point.m_Attenuation;
    SetLight(light, record);
}

void UpdateManager::UpdateLight(const Guid& light, const DirectionalLightRecord& directional)
{
    LightRecord record;
    record.m_Kind = kLightDirectional;
    record.m_Direction = directional.m_Direction;
    record.m_Colour = directional.m_Colour;
    SetLight(light, record);
}

void UpdateManager::RemoveLight(const Guid& light)
{
    EnqueueCommand([this, light] {
        // Removing an unknown light marks nothing for solving.
        if (m_Lights.erase(light) != 0)
            MarkAllForSolve();
    });
}

void UpdateManager::UpdateEnvironment(const Guid& environment, int32_t resolution, const float* faces)
{
    if (faces == nullptr || resolution <= 0)
    {
        ClearEnvironment(environment);
        return;
    }
    // Six faces of four floats per texel, so resolution 8 copies 1536 floats. The copy lets the
    // caller reuse its memory while the projection runs on the worker.
    std::vector<float> copy(faces, faces + size_t(resolution) * resolution * 6 * 4);
    EnqueueCommand([this, environment, resolution, copy = std::move(copy)] {
        // Starts from a new state because ProjectEnvironment adds to what is there.
        EnvironmentState state;
        ProjectEnvironment(copy.data(), resolution, state.m_Coefficients);
        m_Environments[environment] = state;
        MarkAllForSolve();
    });
}

void UpdateManager::ClearEnvironment(const Guid& environment)
{
    EnqueueCommand([this, environment] {
        if (m_Environments.erase(environment) != 0)
            MarkAllForSolve();
    });
}

void UpdateManager::EnvironmentChanged()
{
    EnqueueCommand([this] { MarkAllForSolve(); });
}

void UpdateManager::SetWorkerProperties(const WorkerProperties& properties)
{
    EnqueueCommand([this, properties] {
        m_WorkerProperties = properties;
        MarkAllForSolve();
    });
}

// Only -1 has an effect, forcing a full solve; other values are ignored.
void UpdateManager::IntegerWorkerCommand(int32_t value)
{
    EnqueueCommand([this, value] {
        if (value == -1)
            MarkAllForSolve();
    });
}

// The system must already be added when the command runs, or it is dropped. The environment may
// arrive later, since it is looked up at solve time and its arrival marks everything again.
void UpdateManager::SetSystemEnvironment(const Guid& system, const Guid& environment)
{
    EnqueueCommand([this, system, environment] {
        auto it = m_Systems.find(system);
        if (it == m_Systems.end() || it->second->m_EnvironmentGuid == environment)
            return;
        it->second->m_EnvironmentGuid = environment;
        it->second->m_NeedsSolve = true;
    });
}

void UpdateManager::SetSystemAlbedo(const Guid& system, const SystemAlbedoData& data)
{
    EnqueueCommand([this, system, data] {
        auto it = m_Systems.find(system);
        if (it == m_Systems.end())
            return;
        // The copy still points at the albedo and emissive buffers, which later solves read, so
        // these must outlive their use there.
        it->second->m_AlbedoData = data;
        it->second->m_NeedsSolve = true;
    });
}

void UpdateManager::SetProbeSetEnvironment(const Guid& probeSet, const Guid& environment)
{
    EnqueueCommand([this, probeSet, environment] {
        auto it = m_ProbeSets.find(probeSet);
        if (it == m_ProbeSets.end() || it->second->m_EnvironmentGuid == environment)
            return;
        it->second->m_EnvironmentGuid = environment;
        m_ProbesDirty = true;
    });
}

// The worker writes destination later, so it must stay valid until a Flush. It gets the lighting
// of the system's last solve, and entries beyond that are zeroed: asking for 4 when 3 are kept
// clears the fourth.
void UpdateManager::CopyInputLighting(const Guid& system, Float4* destination, uint32_t count)
{
    EnqueueCommand([this, system, destination, count] {
        auto it = m_InputLighting.find(system);
        const uint32_t n = it == m_InputLighting.end() ? 0 : std::min<uint32_t>(count, uint32_t(it->second.size()));
        for (uint32_t i = 0; i < count; ++i)
            destination[i] = i < n ? it->second[i] : Float4{};
    });
}

void UpdateManager::MarkAllForSolve()
{
    m_ProbesDirty = true;
    for (auto& [guid, system] : m_Systems)
        system->m_NeedsSolve = true;
}

// The pointer leads into the map and holds only until that entry is replaced or erased; callers
// copy from it at once.
const SphericalHarmonicsL2* UpdateManager::FindEnvironment(const Guid& environment) const
{
    auto it = m_Environments.find(environment);
    return it == m_Environments.end() ? nullptr : &it->second.m_Coefficients;
}

void UpdateManager::RunPass()
{
    // Solve inputs point into this vector, so it must not change again until the pass is over.
    m_LightScratch.clear();
    for (const auto& [guid, light] : m_Lights)
        m_LightScratch.push_back(light);

    if (m_ProbesDirty && !m_ProbeSets.empty())
    {
        std::vector<ProbeSet*> probeSets;
        for (const auto& [guid, probeSet] : m_ProbeSets)
            probeSets.push_back(probeSet);
        SolveProbeSets(probeSets);
    }
    // Cleared even when there are no probe sets, since AddProbeSet raises it again.
    m_ProbesDirty = false;

    for (auto& [guid, system] : m_Systems)
    {
        if (system->m_NeedsSolve)
            SolveSystem(*system);
    }
}

void UpdateManager::SolveProbeSets(const std::vector<ProbeSet*>& probeSets)
{
    std::vector<SolveInputs> inputs(probeSets.size());
    size_t total = 0;
    for (size_t i = 0; i < probeSets.size(); ++i)
    {
        // A set whose environment is unknown keeps the default coefficients of SolveInputs.
        if (const SphericalHarmonicsL2* environment = FindEnvironment(probeSets[i]->m_EnvironmentGuid))
            inputs[i].m_Environment = *environment;
        inputs[i].m_Lights = m_LightScratch.data();
        inputs[i].m_LightCount = m_LightScratch.size();
        total += probeSets[i]->GetProbeCount();
    }

    ThreadGroup* group = m_Properties.m_ThreadGroup;
    const int threadCount = group != nullptr ? std::max(group->GetNumThreads(), 1) : 1;
    std::vector<ProbeRange> ranges(threadCount);
    std::vector<ThreadTask> tasks(threadCount);
    // The context, ranges and inputs live on this stack frame, which works because Execute returns
    // only after all tasks are done.
    ProbeSolveContext context;
    for (int i = 0; i < threadCount; ++i)
    {
        ranges[i].m_ProbeSets = &probeSets;
        ranges[i].m_Inputs = inputs.data();
        // Neighbouring shares meet exactly, with no gap or overlap: 10 probes over 4 threads split
        // at 0, 2, 5, 7 and 10.
        ranges[i].m_Begin = total * size_t(i) / threadCount;
        ranges[i].m_End = total * size_t(i + 1) / threadCount;
        // With fewer probes than threads some shares are empty; a null context makes RunThreadTask
        // return at once.
        tasks[i].m_Context = ranges[i].m_Begin < ranges[i].m_End ? &context : nullptr;
        tasks[i].m_Limiter = m_Properties.m_Limiter;
        tasks[i].m_Data = &ranges[i];
    }
    if (group != nullptr && group->GetNumThreads() > 0)
        group->Execute(tasks.data(), kProbeStage);
    else
        RunThreadTask(tasks[0]);
}

// Works in two stages: lighting for every texel, which is always kept, then the output pixels,
// which are skipped when the host offers no memory for them.
void UpdateManager::SolveSystem(System& system)
{
    system.m_NeedsSolve = false;
    const InputWorkspace& workspace = system.GetInputWorkspace();
    SolveInputs inputs;
    if (const SphericalHarmonicsL2* environment = FindEnvironment(system.m_EnvironmentGuid))
        inputs.m_Environment = *environment;
    inputs.m_Lights = m_LightScratch.data();
    inputs.m_LightCount = m_LightScratch.size();

    // Lighting per cluster, kept for the host's input-lighting copies.
    std::vector<Float4>& lighting = m_InputLighting[system.GetGuid()];
    lighting.resize(workspace.m_TexelCount);
    for (uint32_t i = 0; i < workspace.m_TexelCount; ++i)
    {
        const Float4& p = workspace.m_Positions[i];
        const Float4& n = workspace.m_Normals[i];
        lighting[i] = ToFloat4(SolveTexel(inputs, Vector3f(p.x, p.y, p.z), Vector3f(n.x, n.y, n.z)));
    }

    // Bound by reference so a created texture stays with the system, whose destructor releases it.
    // A null answer is not remembered, and the next solve asks again.
    GpuTexture*& texture = system.m_OutputTextures[kOutputIrradiance];
    if (texture == nullptr)
        texture = system.CreateOutputTexture(kOutputIrradiance, kOutputIrradiance);
    GpuTextureUpdater* updater = texture != nullptr ? texture->GetUpdater() : nullptr;
    uint8_t* pixels = updater != nullptr ? updater->GetPixelAddress() : nullptr;
    if (pixels == nullptr)
        return;

    // Albedo lit by the incoming light, plus emission; without an albedo
    // image the surface reflects nothing.
    const AlbedoBuffer* albedo = system.m_AlbedoData.m_Albedo;
    const AlbedoBuffer* emissive = system.m_AlbedoData.m_Emissive;
    // An image that is not final, or whose size differs from the workspace, counts as absent, so
    // the indexing below stays within it.
    const bool hasAlbedo = albedo != nullptr && albedo->m_Final && albedo->m_TexelCount == workspace.m_TexelCount;
    const bool hasEmission =
        emissive != nullptr && emissive->m_Final && emissive->m_TexelCount == workspace.m_TexelCount;
    const float scale = m_WorkerProperties.m_IndirectOutputScale;
    const uint32_t width = system.GetOutputWidth();
    const int32_t pitch = updater->GetRowPitch();
    for (uint32_t i = 0; i < workspace.m_TexelCount; ++i)
    {
        ColorRGBA value(0.0f, 0.0f, 0.0f, 1.0f);
        if (hasAlbedo)
        {
            const Float4& a = albedo->m_Texels[i];
            value = ColorRGBA(a.x * lighting[i].x, a.y * lighting[i].y, a.z * lighting[i].z, 1.0f);
        }
        if (hasEmission)
        {
            const Float4& e = emissive->m_Texels[i];
            value = ColorRGBA(value.r + e.x, value.g + e.y, value.b + e.z, 1.0f);
        }
        // The scale applies to emission as well as reflected light.
        value = ColorRGBA(value.r * scale, value.g * scale, value.b * scale, 1.0f);
        // Rows are pitch bytes apart, which may exceed the pixels' width. With width 64 and pitch
        // 256, texel 70 is row 1, column 6, at byte 256 + 24 = 280.
        EncodeRGBM(value, pixels + size_t(i / width) * pitch + size_t(i % width) * 4);
    }
    // The order matters to the host: the pixels are complete first, then the flag is raised, and
    // CommitOutputs can read both.
    updater->FinishUpdate();
    system.m_NewOutput[kOutputIrradiance] = true;
    system.CommitOutputs();
}
} // namespace Nuvra::GIKit
