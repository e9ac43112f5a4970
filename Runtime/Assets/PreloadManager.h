#pragma once
// PreloadManager: the owner of the loader thread "NuvraPreload" and of the
// two lists every background load passes through. Operations are queued
// from the main thread; the loader thread picks the one of highest priority
// (the earliest of equal ones) and performs it; once per frame the main
// thread integrates finished operations in pick order, within a budget.
//
//   PreloadManager& preload = GetPreloadManager();
//   preload.QueueOperation(operation);     // the next integration step starts the thread
//   preload.UpdateFromMainThread();        // once per frame (player loop)
//   preload.WaitForAll();                  // a synchronous load
//   StopPreloadManagerThread();            // player quit
//   DestroyPreloadManager();               // engine clean-up
//
// The budget of a frame follows the loader thread's priority (4 ms at its
// usual below-normal priority) and is measured on the player clock.

#include "Runtime/Assets/PreloadManagerOperation.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"

#include <cstdint>

namespace Nuvra
{
class PreloadManager
{
public:
    // IntegrateStep flags.
    enum IntegrateFlags : uint32_t
    {
        kIntegrateStopping = 1u << 0,   // never starts the thread; ignores scene activation
        kIntegrateWaitingAll = 1u << 1, // ignores scene activation
    };
    static constexpr int32_t kUnlimitedBudget = 2147483647;

    // The thread is not started here: the first step that finds work does it.
    PreloadManager();
    // Stops the thread first.
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Any thread: takes a reference, appends to the queue, wakes the thread.
    void QueueOperation(PreloadManagerOperation* operation);
    // Main thread, once per frame: waits for everything when an operation
    // must complete now, else integrates within the priority's budget.
    void UpdateFromMainThread();
    // Main thread: integrates until both lists are empty.
    void WaitForAll();
    bool HasPendingOperations();
    // One main-thread step; true when it integrated an operation.
    bool IntegrateStep(uint32_t flags, int32_t budgetMilliseconds);
    // Completes what the thread has picked, joins it and drops what it never
    // started (their clean-ups run, their callbacks do not).
    void StopLoaderThread();
    // Main thread: drops every scene load the thread has not picked yet
    // (cancelled, their callbacks not run); what it picked completes.
    void CancelQueuedSceneLoads();

    bool IsLoaderThreadRunning() const { return m_Thread.IsRunning(); }
    ThreadPriority GetLoaderThreadPriority() const { return m_Thread.GetPriority(); }
    void SetLoaderThreadPriority(ThreadPriority priority) { m_Thread.SetPriority(priority); }
    // The frame budget in milliseconds for a loader-thread priority.
    static int32_t GetBudgetForPriority(int32_t priority);

private:
    static void* LoaderThreadMain(void* userData);
    void EnsureLoaderThread(bool stopping);
    PreloadManagerOperation* TakeNextOperation();
    void PerformNextOperation();

    Thread m_Thread;
    // Signalled once per queued operation and once to stop.
    Semaphore m_QueueSemaphore;
    // The hand-over after an operation that may not continue without
    // integration: the loader thread waits on it, the main thread signals
    // it after integrating that operation.
    Semaphore m_IntegrationSemaphore;
    // Guards m_Queue and m_InProgress. It is never held while an operation
    // performs, is asked whether it can integrate, or integrates: those may
    // take the persistent manager's locks and queue further operations. It
    // is held while GetPriority and MustCompleteNow run, so those must not
    // take it.
    Mutex m_Mutex;
    // Not yet picked, in queue order; each holds one reference.
    dynamic_array<PreloadManagerOperation*> m_Queue;
    // Picked and not yet integrated, in pick order; each holds one
    // reference. The front is the only one the main thread integrates.
    dynamic_array<PreloadManagerOperation*> m_InProgress;
    // The scripting domain recorded on the main thread when the thread
    // starts, for the thread to attach to; null without a scripting runtime.
    void* m_ScriptingDomain = nullptr;
};

// The process's manager, made on first use.
PreloadManager& GetPreloadManager();
PreloadManager* GetPreloadManagerIfExists();
// The player's quit: stops the loader thread when the manager exists.
void StopPreloadManagerThread();
// Engine clean-up: destroys the manager.
void DestroyPreloadManager();
} // namespace Nuvra
