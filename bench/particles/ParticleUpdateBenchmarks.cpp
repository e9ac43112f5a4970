// One frame of the particle update in steady state: the update job of a
// system of 100,000 live particles (initial and emission modules, gravity,
// births balancing deaths) against one plain structure-of-arrays loop doing
// the same integration over the same number of particles (velocity and
// position, age and swap-remove, the dead replaced at the end); then eight
// systems of 12,500 particles on the job system against the same plain loop
// run once per system on one thread. Both measured in wall-clock time.

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisterEngineClasses.h"
#include "Runtime/Particles/Modules/EmissionModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Particles/RegisterParticlesClasses.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/RegisterPlayerClasses.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "bench/Support/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace Nuvra
{
// The module benchmarks (ParticleModuleBenchmarks.cpp), in this binary for
// its class registration.
void RegisterModuleBenchmarks();

namespace
{
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLifetime = 2.0f;
constexpr int kSystemCount = 8;

// Gravity without the physics module's warning.
class BenchPhysics : public IPhysics
{
public:
    // PlainParticles::Step has the same vector written out. Change both together, or the two sides
    // integrate different motion.
    Vector3f GetGravity() override { return Vector3f(0.0f, -9.81f, 0.0f); }
};
BenchPhysics s_Physics;

// A world-space system emitting `count` / lifetime particles a second, run
// until births balance deaths.
ParticleSystem* MakeSteadySystem(size_t count, uint32_t seed)
{
    // The caller owns the result and releases it with DestroySingleObject.
    auto* system = static_cast<ParticleSystem*>(
        ProduceObject(ParticleSystem::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ParticleSystemSettings& settings = system->GetSettings();
    settings.randomSeed = seed;
    settings.moveWithTransform = false;
    InitialModule& initial = system->GetInitialModule();
    initial.startLifetime.SetScalar(kLifetime);
    initial.startSpeed.SetScalar(3.0f);
    initial.gravityModifier = 1.0f;
    // Twice the steady count, so the cap does not hold back births: 200,000 for 100,000 live
    // particles.
    initial.maxNumParticles = static_cast<int32_t>(count * 2);
    // Births per second that hold the count steady: 100,000 / 2 s = 50,000, or about 833 in a
    // frame.
    system->GetEmissionModule().rate.SetScalar(static_cast<float>(count) / kLifetime);
    // The modules take their seed from the settings, so this has to follow the assignment of
    // randomSeed.
    initial.ResetRandom(settings);
    system->GetEmissionModule().ResetRandom(settings);
    ParticleUpdateState& state = system->GetState();
    // UpdateParticles is called directly, so the state is put by hand into that of a system
    // already playing with no delay left.
    state.playing = true;
    state.needsFirstUpdate = false;
    state.startDelayRemaining = 0.0f;
    // Needs the physics module in place; main installs s_Physics before the benchmarks run.
    initial.TakeWorldGravity(state);
    // 2.5 simulated seconds, about 150 steps. The first particles die after 2 s, and the rest of
    // the run lets births and deaths settle.
    for (float t = 0.0f; t < kLifetime + 0.5f; t += kFrame)
        system->UpdateParticles(system->GetParticles(), false, false, 0, kFrame);
    return system;
}

// The same integration as plain arrays.
struct PlainParticles
{
    // Parallel arrays: index i is the same particle in all four, so a removal has to move all four
    // values.
    std::vector<Vector3f> position;
    std::vector<Vector3f> velocity;
    std::vector<float> age;
    std::vector<float> invLifetime;

    // Copies the arrays, so the source system may be destroyed as soon as this returns.
    explicit PlainParticles(const ParticleStorage& from)
        : position(from.position.begin(), from.position.end()),
          velocity(from.velocity.begin(), from.velocity.end()), age(from.age.begin(), from.age.end()),
          invLifetime(from.invStartLifetime.begin(), from.invStartLifetime.end())
    {
    }

    void Step(float h)
    {
        const Vector3f g = Vector3f(0.0f, -9.81f, 0.0f) * h;
        // Age counts up to 100 over a lifetime. At 1/60 s this is 1.667, and with an inverse
        // lifetime of 0.5 a particle ages 0.833 a step and dies after about 120 steps.
        const float ageStep = h * 100.0f;
        size_t count = position.size();
        size_t i = 0;
        while (i < count)
        {
            age[i] += ageStep * invLifetime[i];
            if (age[i] > 100.0f)
            {
                // Fills the hole with the last live particle. With count 5 and i 2, slot 4 moves
                // to slot 2 and count becomes 4. The index stays put, because the particle moved
                // in has not been stepped yet; advancing would skip it for this frame. If i is
                // itself the last slot, it copies onto itself and the loop ends.
                --count;
                position[i] = position[count];
                velocity[i] = velocity[count];
                age[i] = age[count];
                invLifetime[i] = invLifetime[count];
                continue;
            }
            // Velocity first, then position from the new velocity; swapping the two would change
            // the integration.
            velocity[i] += g;
            position[i] += velocity[i] * h;
            ++i;
        }
        // The dead come back new at the end, as emission would bring them.
        for (size_t k = count; k < position.size(); ++k)
        {
            // The slots from count to the end are exactly this step's deaths, so the population
            // stays constant. The speed of 3 matches startSpeed in MakeSteadySystem, and
            // invLifetime can stay as it is because the particles share one lifetime.
            position[k] = Vector3f();
            velocity[k] = Vector3f(0.0f, 0.0f, 3.0f);
            age[k] = 0.0f;
        }
    }
};

void UpdateJob(void* data)
{
    // Has the signature of a job function, so data must point to a live ParticleSystem. The
    // single-system case calls it directly on its own thread.
    ParticleSystem& system = *static_cast<ParticleSystem*>(data);
    system.UpdateParticles(system.GetParticles(), false, false, 0, kFrame);
}

void OneSystemUpdateJob(benchmark::State& state)
{
    ParticleSystem* system = MakeSteadySystem(100000, 1);
    for (auto _ : state)
        UpdateJob(system);
    state.counters["particles"] = static_cast<double>(system->GetParticleCount());
    DestroySingleObject(system);
}

void OneSystemPlainLoop(benchmark::State& state)
{
    // The same count and seed as the update job's case, so both sides start from the same steady
    // population.
    ParticleSystem* system = MakeSteadySystem(100000, 1);
    PlainParticles plain(system->GetParticles());
    DestroySingleObject(system);
    for (auto _ : state)
    {
        plain.Step(kFrame);
        benchmark::DoNotOptimize(plain.position.data());
    }
    state.counters["particles"] = static_cast<double>(plain.position.size());
}

void EightSystemsOnJobs(benchmark::State& state)
{
    std::vector<ParticleSystem*> systems;
    std::vector<JobDescription> jobs;
    for (int i = 0; i < kSystemCount; ++i)
    {
        // Seeds 10 to 17, as in the plain-loop case. Each job has its own system, so no two jobs
        // of a batch update the same one.
        systems.push_back(MakeSteadySystem(12500, 10 + i));
        jobs.push_back(JobDescription{&UpdateJob, systems.back()});
    }
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleDifferentJobs(fence, jobs.data(), static_cast<int>(jobs.size()));
        // The wait is part of the measured frame. It also keeps the next iteration from scheduling
        // a second update of a system that is still being updated.
        WaitForJobFence(fence);
    }
    state.counters["workers"] = static_cast<double>(GetJobQueueThreadCount());
    for (ParticleSystem* system : systems)
        DestroySingleObject(system);
}

void EightSystemsPlainLoop(benchmark::State& state)
{
    std::vector<PlainParticles> plains;
    for (int i = 0; i < kSystemCount; ++i)
    {
        ParticleSystem* system = MakeSteadySystem(12500, 10 + i);
        plains.emplace_back(system->GetParticles());
        // The copy in plains is complete, so only one source system is alive at a time.
        DestroySingleObject(system);
    }
    for (auto _ : state)
        for (PlainParticles& plain : plains)
        {
            plain.Step(kFrame);
            benchmark::DoNotOptimize(plain.position.data());
        }
}

void RegisterBenchmarks()
{
    benchmark::RegisterBenchmark("OneSystem100k/UpdateJob", OneSystemUpdateJob)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("OneSystem100k/PlainLoop", OneSystemPlainLoop)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    // Wall-clock time matters most here: the CPU time of the main thread would leave out the work
    // done on the workers.
    benchmark::RegisterBenchmark("EightSystems12k5/Jobs", EightSystemsOnJobs)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("EightSystems12k5/PlainLoop", EightSystemsPlainLoop)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
}

void RegisterParticleClasses()
{
    // All classes are registered before InitializeClasses runs over the registry, and the message
    // handler must exist before the message table is built.
    RegisterEngineClasses();
    RegisterGraphicsClasses();
    RegisterPlayerClasses();
    RegisterParticlesClasses();
    if (!HaveMessageHandler())
        CreateMessageHandler();
    GetClassRegistry().InitializeClasses();
    GetClassRegistry().CallClassInitializeCallbacks();
    BuildMessageTable();
    InitializeManagerTableClassIDs();
}
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    Nuvra::RuntimeInitialize(argc, argv);
    Nuvra::RegisterParticleClasses();
    // Classes, gravity and the job queue have to be ready before any benchmark runs, since the
    // cases create systems and schedule jobs.
    Nuvra::SetPhysicsModule(&Nuvra::s_Physics);
    Nuvra::CreateJobQueue("Nuvra Job System", "Worker Thread", -1);
    Nuvra::RegisterBenchmarks();
    Nuvra::RegisterModuleBenchmarks();
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"PlainLoop"});
    // Asked before the queue is destroyed, while the worker threads still exist.
    std::printf("job system: %d worker threads and the main thread\n", Nuvra::GetJobQueueThreadCount());
    Nuvra::DestroyJobQueue();
    Nuvra::SetPhysicsModule(nullptr);
    return result;
}
