#pragma once
// The four services the physics kit asks of the engine: an allocator, an
// error sink, a CPU dispatcher over the job system and a completion task
// that tells the main thread a simulation step has finished. They are
// process-wide, exist before the kit starts and outlive it.
//
//   CompletionTask& task = GetMainSceneCompletionTask();
//   SimulateAndFetch(*scene, fixedDeltaTime, task); // runs jobs while it waits

#include "Platform/PhysicsKit/KitScene.h"

#include <atomic>

namespace Nuvra
{
// Blocks of 16-byte alignment from the engine allocator under the label
// "Physics"; safe from any thread.
class PhysicsKitAllocator : public PhysicsKit::AllocatorCallback
{
public:
    void* allocate(size_t size, const char* typeName, const char* fileName, int line) override;
    void deallocate(void* pointer) override;
};

// Kit reports into the engine log: debug and performance warnings are
// dropped, debug info is a plain log line, everything else an error at the
// kit's file and line.
class ErrorStream : public PhysicsKit::ErrorCallback
{
public:
    void reportError(PhysicsKit::ErrorCode code, const char* message, const char* file, int line) override;
};

// Each kit task becomes one job of the engine's job queue; nobody waits on
// the job itself, the kit's task graph signals completion.
class PhysicsJobDispatcher : public PhysicsKit::CpuDispatcher
{
public:
    void submitTask(PhysicsKit::BaseTask& task) override;
    // The job queue's worker count (the main thread not counted).
    uint32_t getWorkerCount() const override;
};

// Ends a simulation step: it runs on a job thread once the kit has dropped
// its reference and only raises the done flag the main thread polls.
class CompletionTask : public PhysicsKit::LightCpuTask
{
public:
    void run() override;
    const char* getName() const override { return "Completion Task"; }
    // Nothing: it never has a continuation, and once the done flag is up the
    // main thread may prepare it for the next step, so the flag must be the
    // last thing a worker touches.
    void release() override {}

    // Reference count 1, no continuation, the scene's task manager; done cleared.
    void Prepare(PhysicsKit::Scene& scene);
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    PhysicsKit::Scene* GetScene() const { return m_Scene; }

private:
    PhysicsKit::Scene* m_Scene = nullptr;
    std::atomic<bool> m_Done{false};
};

PhysicsKitAllocator& GetPhysicsKitAllocator();
ErrorStream& GetPhysicsErrorStream();
PhysicsJobDispatcher& GetPhysicsJobDispatcher();
CompletionTask& GetMainSceneCompletionTask();
CompletionTask& GetClothSceneCompletionTask();

// One step of the scene: prepare the task, simulate, drop the task's own
// reference, run pending jobs on this thread until the task is done, then
// fetch the results (the kit's reports are delivered here). False when the
// kit refused the step.
bool SimulateAndFetch(PhysicsKit::Scene& scene, float dt, CompletionTask& task);
} // namespace Nuvra
