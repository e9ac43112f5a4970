#pragma once
// How the kit fans a solve out over the host's threads. The host supplies a
// ThreadGroup; during an update pass the kit's worker hands it one task per
// thread and waits in Execute until all of them have finished. A task is
// run by calling its step until the step reports that nothing is left or
// the task's limiter asks to stop.
//
//   class MyGroup : public GIKit::ThreadGroup { ... Execute(tasks, stage) ... };
//   // on each thread: GIKit::RunThreadTask(tasks[i]);

namespace Nuvra::GIKit
{
// Work the kit splits: Step does one slice and answers whether more is left.
class TaskContext
{
public:
    virtual ~TaskContext() = default;
    virtual bool Step(void* data) = 0;
};

// Asked between steps; true ends the task early.
class TaskLimiter
{
public:
    virtual ~TaskLimiter() = default;
    virtual bool ShouldStop() const = 0;
};

// One per thread, laid out contiguously by the kit.
struct ThreadTask
{
    TaskContext* m_Context = nullptr;
    TaskLimiter* m_Limiter = nullptr; // optional
    void* m_Data = nullptr;
};

// Steps the task while its step answers true and its limiter (if any) does
// not ask to stop; a stop takes effect after the current step.
void RunThreadTask(const ThreadTask& task);

class ThreadGroup
{
public:
    virtual ~ThreadGroup() = default;
    // Starts the threads, stopping any that run first.
    virtual void CreateThreads() = 0;
    virtual void DestroyThreads() = 0;
    virtual int GetNumThreads() const = 0;
    // Runs tasks[i] on thread i for every thread and returns when all are
    // done. The stage name is a label for profiling only.
    virtual void Execute(ThreadTask* tasks, const char* stageName) = 0;
};
} // namespace Nuvra::GIKit
