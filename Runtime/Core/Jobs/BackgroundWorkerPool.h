#pragma once
// BackgroundWorkerPool: a second pool of worker threads, beside the job
// system, for long-running background work at the lowest priority, with a
// list of completion callbacks that the player loop runs on the main thread
// once per frame.
//
//   BackgroundWorkerPool& pool = GetBackgroundWorkerPool();  // made and started on first use
//   pool.AddMainThreadCallback(&PublishResult, result);      // any thread
//   pool.RunMainThreadCallbacks();                           // player loop, main thread
//   pool.Stop();                                             // engine clean-up
//
// The pool's job queue ("Background Workers") runs one "BackgroundWorker"
// thread per processor. Callbacks run outside the pool's lock, so a
// callback may add callbacks; those run one frame later.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <utility>

namespace Nuvra
{
class JobQueue;

class BackgroundWorkerPool
{
public:
    using Callback = void (*)(void* argument);

    BackgroundWorkerPool();
    // Stops the pool when it is still running.
    ~BackgroundWorkerPool();
    BackgroundWorkerPool(const BackgroundWorkerPool&) = delete;
    BackgroundWorkerPool& operator=(const BackgroundWorkerPool&) = delete;

    // Makes the job queue and lowers its workers' priority; false when the
    // pool is started already.
    bool Start();
    // Joins the workers and frees the job queue; nothing when not started.
    void Stop();
    bool IsStarted() const { return m_Started; }
    // Null while the pool is not started.
    JobQueue* GetJobQueue() const { return m_JobQueue; }

    // Queues callback(argument) for the next RunMainThreadCallbacks. Any thread.
    void AddMainThreadCallback(Callback callback, void* argument);
    // Main thread: runs every queued callback in the order added.
    void RunMainThreadCallbacks();

private:
    using Entry = std::pair<Callback, void*>;

    JobQueue* m_JobQueue = nullptr;
    // Guards m_Callbacks only: it is never held while a callback runs, so
    // callbacks may take it again (to add more) without deadlock.
    Mutex m_Mutex;
    dynamic_array<Entry> m_Callbacks;
    bool m_Started = false;
};

// The process's pool, made and started on the first call.
BackgroundWorkerPool& GetBackgroundWorkerPool();
// The pool when it has been made; null otherwise (never makes it).
BackgroundWorkerPool* GetBackgroundWorkerPoolIfExists();
} // namespace Nuvra
