/*
 * Connects the physics kit to the engine's allocator, log and job queue, and runs a simulation
 * step to its end. SimulateAndFetch prepares a completion task, starts the step and then works
 * through queued jobs until that task reports done. The kit hands its tasks to submitTask, and
 * each runs as a job that calls run and then release.
 */
#include "Runtime/Physics/PhysicsKitServices.h"

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

#include <thread>

namespace Nuvra
{
void* PhysicsKitAllocator::allocate(size_t size, const char*, const char*, int)
{
    return LabelledAlloc(size, 16, kMemPhysics, 0, __FILE__, __LINE__);
}

void PhysicsKitAllocator::deallocate(void* pointer) { LabelledFree(pointer, kMemPhysics); }

void ErrorStream::reportError(PhysicsKit::ErrorCode code, const char* message, const char* file, int line)
{
    switch (code)
    {
    case PhysicsKit::kErrorDebugWarning:
    case PhysicsKit::kErrorPerfWarning: return;
    case PhysicsKit::kErrorDebugInfo: LogMessage(message, 0, "", 0, kLogModeLog, 0, 0, 0); return;
    default: LogMessage(message, 0, file, line, kLogModeError, 0, 0, 0); return;
    }
}

namespace
{
void RunKitTask(void* userData)
{
    auto* task = static_cast<PhysicsKit::BaseTask*>(userData);
    task->run();
    // Must follow run: release tells the kit's task graph that this task is finished, which lets
    // its dependents start.
    task->release();
}
} // namespace

void PhysicsJobDispatcher::submitTask(PhysicsKit::BaseTask& task)
{
    JobFence fence;
    ScheduleJob(fence, RunKitTask, &task);
    // Completion travels through the kit's task graph, not this fence.
    fence.Clear();
}

uint32_t PhysicsJobDispatcher::getWorkerCount() const
{
    return static_cast<uint32_t>(GetJobQueueThreadCount());
}

// The release store pairs with the acquire load in IsDone, so a thread that sees true also sees
// what was written before it.
void CompletionTask::run() { m_Done.store(true, std::memory_order_release); }

void CompletionTask::Prepare(PhysicsKit::Scene& scene)
{
    setContinuation(*scene.getTaskManager(), nullptr);
    m_Scene = &scene;
    m_Done.store(false, std::memory_order_relaxed);
}

PhysicsKitAllocator& GetPhysicsKitAllocator()
{
    static PhysicsKitAllocator allocator;
    return allocator;
}

ErrorStream& GetPhysicsErrorStream()
{
    static ErrorStream stream;
    return stream;
}

PhysicsJobDispatcher& GetPhysicsJobDispatcher()
{
    static PhysicsJobDispatcher dispatcher;
    return dispatcher;
}

CompletionTask& GetMainSceneCompletionTask()
{
    static CompletionTask task;
    return task;
}

CompletionTask& GetClothSceneCompletionTask()
{
    static CompletionTask task;
    return task;
}

bool SimulateAndFetch(PhysicsKit::Scene& scene, float dt, CompletionTask& task)
{
    task.Prepare(scene);
    const bool started = scene.simulate(dt, &task);
    // Prepare leaves one reference held here; until it is dropped the task cannot run and the loop
    // below would never end.
    task.removeReference();
    // Help instead of sleeping: with every worker busy the step's own jobs
    // still run here.
    while (!task.IsDone())
    {
        if (!ExecuteJobFromQueue())
            std::this_thread::yield();
    }
    // The fetch comes first in the expression so that it runs even when simulate returned false.
    return scene.fetchResults(true) && started;
}
} // namespace Nuvra
