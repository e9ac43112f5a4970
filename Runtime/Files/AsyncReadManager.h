#pragma once
// AsyncReadManager: one background thread that reads blocks of files for
// other threads. A requester fills an AsyncReadRequest, queues it and waits
// for it when it needs the bytes; requests are served one at a time in the
// order queued, through a small cache of open files.
//
//   AsyncReadRequest request;
//   request.m_Path = "/data/level.bin";
//   request.m_Buffer = buffer; request.m_Size = 4096; request.m_Offset = 0;
//   QueueAsyncRead(request);
//   WaitForAsyncRead(request);              // m_Status: 0 done, 2 failed

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Files/AsyncReadFileCache.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
enum AsyncReadStatus : int32_t
{
    kAsyncReadDone = 0,
    kAsyncReadQueued = 1,
    kAsyncReadFailed = 2,
    kAsyncReadNotQueued = 3,
};

enum AsyncReadKind : int32_t
{
    kAsyncReadBlock = 0,
    kAsyncReadCloseFile = 1, // close the cached file of the path
    kAsyncReadCloseAll = 2,  // close every cached file
};

// Owned by the requester; the manager refers to it only while it is queued.
struct AsyncReadRequest
{
    EngineString m_Path;
    void* m_Buffer = nullptr;
    uint64_t m_Size = 0;
    uint64_t m_Offset = 0;
    // Status and waiting flag change under the manager's mutex; the status
    // is atomic so that a wait for a request already served needs no lock.
    std::atomic<int32_t> m_Status{kAsyncReadNotQueued};
    int32_t m_Kind = kAsyncReadBlock;
    bool m_Waiting = false;
    Semaphore m_Completion;
};

// Points of the worker's loop where a test can hold it (HoldWorkerAt).
enum class AsyncReadHoldPoint : int32_t
{
    kNone = 0,
    kBeforeTakingBatch,  // woken, the pending requests not yet taken
    kBeforeServingBatch, // the pending requests taken, none served yet
};

class AsyncReadManager
{
public:
    AsyncReadManager();
    // An idle worker wakes and serves everything still pending; a worker
    // busy with a batch finishes that batch only. Either way it stops, and
    // every request left queued is then completed as failed, waking its
    // waiter.
    ~AsyncReadManager();
    AsyncReadManager(const AsyncReadManager&) = delete;
    AsyncReadManager& operator=(const AsyncReadManager&) = delete;

    void QueueAsyncRead(AsyncReadRequest& request);
    void WaitForAsyncRead(AsyncReadRequest& request);
    // Synchronous: the worker closes its cached file of the path.
    void CloseCachedFile(const char* path);

    // Test seam: lines requests up against shut-down deterministically. The
    // worker stops once at point, the next time it reaches it, and stays
    // there until ReleaseWorker or destruction (which asks it to quit
    // first). Arm it before queueing the request that wakes the worker.
    void HoldWorkerAt(AsyncReadHoldPoint point);
    // Blocks until the worker stands at the armed point.
    void WaitUntilWorkerHeld();
    void ReleaseWorker();
    // Whether a thread is blocked in WaitForAsyncRead on the request.
    bool HasWaiter(AsyncReadRequest& request);

private:
    void PassHoldPoint(AsyncReadHoldPoint point);

    static void* WorkerEntry(void* self);
    void WorkerLoop();
    void Serve(AsyncReadRequest& request);
    void Complete(AsyncReadRequest& request, int32_t status);

    // Spin-wait hints an idle worker (for new requests) and a waiter (for its
    // request) give before sleeping: during a load, requests come and end
    // within tens of microseconds, and a sleep and wake-up cost more than that.
    static constexpr int kIdleSpinCount = 1000;

    dynamic_array<AsyncReadRequest*> m_Pending;
    // The size of m_Pending (written under m_Mutex), for the idle worker's watch.
    std::atomic<int32_t> m_PendingCount{0};
    Mutex m_Mutex;
    Thread m_Thread;
    Semaphore m_WakeUp;
    AsyncReadFileCache m_Cache; // worker thread only

    // The test seam. The semaphores order everything around a hold, so the
    // armed point itself needs no stronger ordering than its own atomicity.
    std::atomic<AsyncReadHoldPoint> m_HoldPoint{AsyncReadHoldPoint::kNone};
    Semaphore m_WorkerHeld;
    Semaphore m_WorkerReleased;
};

void CreateAsyncReadManager();
void DestroyAsyncReadManager();
// The process's manager; null outside Create..Destroy.
AsyncReadManager* GetAsyncReadManager();
// Forward to the process's manager; without one a read fails at once.
void QueueAsyncRead(AsyncReadRequest& request);
void WaitForAsyncRead(AsyncReadRequest& request);
void CloseCachedFile(const char* path);
} // namespace Nuvra
