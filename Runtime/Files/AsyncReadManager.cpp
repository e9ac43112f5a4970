#include "Runtime/Files/AsyncReadManager.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/SpinWait.h"

#include <utility>

namespace Nuvra
{
namespace
{
constexpr size_t kReservedRequests = 16;

// Created and destroyed by engine start-up and shut-down on the main thread.
AsyncReadManager* g_AsyncReadManager = nullptr;
} // namespace

AsyncReadManager::AsyncReadManager() : m_Pending(kMemDynamicArray)
{
    m_Pending.reserve(kReservedRequests);
    m_Thread.SetName("AsyncReadManager");
    m_Thread.Run(&AsyncReadManager::WorkerEntry, this, 0, -1);
}

AsyncReadManager::~AsyncReadManager()
{
    // Quit is asked before a held worker is let go, so that a worker held
    // before its batch serves what is pending and then stops.
    m_Thread.SignalQuit();
    ReleaseWorker();
    m_WakeUp.Signal();
    m_Thread.WaitForExit(false);

    // Requests queued while the last batch was served would otherwise stay
    // "queued" forever and their waiters would never wake.
    dynamic_array<AsyncReadRequest*> leftover(kMemFile);
    {
        ScopedMutexLock lock(m_Mutex);
        leftover = std::move(m_Pending);
        m_Pending.clear();
    }
    for (AsyncReadRequest* request : leftover)
        Complete(*request, kAsyncReadFailed);
    m_Cache.CloseAllCachedFiles();
}

void AsyncReadManager::QueueAsyncRead(AsyncReadRequest& request)
{
    {
        ScopedMutexLock lock(m_Mutex);
        request.m_Status = kAsyncReadQueued;
        m_Pending.push_back(&request);
        m_PendingCount.store(static_cast<int32_t>(m_Pending.size()), std::memory_order_relaxed);
    }
    m_WakeUp.Signal();
}

void AsyncReadManager::WaitForAsyncRead(AsyncReadRequest& request)
{
    // Served already (the common case for a cache block read ahead): the
    // worker stored the status as its last access (Complete), so the request
    // is the requester's again. Acquire: the read bytes come with it.
    for (int spin = 0; spin < kIdleSpinCount; ++spin)
    {
        if (request.m_Status.load(std::memory_order_acquire) != kAsyncReadQueued)
            return;
        SpinWaitHint();
    }
    m_Mutex.Lock();
    if (request.m_Status != kAsyncReadQueued)
    {
        m_Mutex.Unlock();
        return;
    }
    // Set under the mutex, so Complete either sees the flag and signals, or
    // ran before and the status is no longer "queued".
    request.m_Waiting = true;
    m_Mutex.Unlock();
    // Complete clears the flag as it signals, so nothing of the manager is
    // touched after the wake: shut-down may complete this request and
    // destroy the manager while this thread is still waking.
    request.m_Completion.WaitForSignal();
}

void AsyncReadManager::CloseCachedFile(const char* path)
{
    AsyncReadRequest request;
    request.m_Path = path != nullptr ? path : "";
    request.m_Kind = kAsyncReadCloseFile;
    QueueAsyncRead(request);
    WaitForAsyncRead(request);
}

void AsyncReadManager::HoldWorkerAt(AsyncReadHoldPoint point)
{
    m_HoldPoint.store(point, std::memory_order_relaxed);
}

void AsyncReadManager::WaitUntilWorkerHeld()
{
    m_WorkerHeld.WaitForSignal();
}

void AsyncReadManager::ReleaseWorker()
{
    m_WorkerReleased.Signal();
}

void AsyncReadManager::PassHoldPoint(AsyncReadHoldPoint point)
{
    // The exchange disarms the point, so the worker stops there only once.
    AsyncReadHoldPoint armed = point;
    if (!m_HoldPoint.compare_exchange_strong(armed, AsyncReadHoldPoint::kNone, std::memory_order_relaxed))
        return;
    m_WorkerHeld.Signal();
    m_WorkerReleased.WaitForSignal();
}

void* AsyncReadManager::WorkerEntry(void* self)
{
    static_cast<AsyncReadManager*>(self)->WorkerLoop();
    return nullptr;
}

void AsyncReadManager::WorkerLoop()
{
    dynamic_array<AsyncReadRequest*> batch(kMemFile);
    batch.reserve(kReservedRequests);
    while (!m_Thread.IsQuitRequested())
    {
        // A request queued while we watch signals a semaphore nobody sleeps
        // on (no system call); the wait below then returns at once.
        for (int spin = 0; spin < kIdleSpinCount && m_PendingCount.load(std::memory_order_relaxed) == 0; ++spin)
            SpinWaitHint();
        m_WakeUp.WaitForSignal();
        PassHoldPoint(AsyncReadHoldPoint::kBeforeTakingBatch);
        {
            ScopedMutexLock lock(m_Mutex);
            batch.assign(m_Pending.begin(), m_Pending.end());
            m_Pending.clear();
            m_PendingCount.store(0, std::memory_order_relaxed);
        }
        PassHoldPoint(AsyncReadHoldPoint::kBeforeServingBatch);
        for (AsyncReadRequest* request : batch)
            Serve(*request);
        batch.clear();
    }
}

void AsyncReadManager::Serve(AsyncReadRequest& request)
{
    switch (request.m_Kind)
    {
    case kAsyncReadCloseAll:
        m_Cache.CloseAllCachedFiles();
        Complete(request, kAsyncReadDone);
        return;
    case kAsyncReadCloseFile:
        m_Cache.CloseCachedFileSlot(request.m_Path.c_str());
        Complete(request, kAsyncReadDone);
        return;
    case kAsyncReadBlock:
    {
        File* file = m_Cache.OpenCachedFile(request.m_Path.c_str());
        const bool complete =
            file != nullptr && (request.m_Size == 0 || request.m_Buffer != nullptr) &&
            file->ReadAt(request.m_Offset, request.m_Buffer, request.m_Size) == request.m_Size;
        Complete(request, complete ? kAsyncReadDone : kAsyncReadFailed);
        return;
    }
    default:
        Complete(request, kAsyncReadFailed);
        return;
    }
}

void AsyncReadManager::Complete(AsyncReadRequest& request, int32_t status)
{
    // The requester may destroy the request as soon as it sees the status
    // (a wait checks it without the mutex), so the status is stored last
    // unless a waiter sleeps; a sleeping waiter cannot go before its signal.
    ScopedMutexLock lock(m_Mutex);
    const bool isWaiting = request.m_Waiting;
    request.m_Waiting = false;
    request.m_Status.store(status, std::memory_order_release);
    if (isWaiting)
        request.m_Completion.Signal();
}

bool AsyncReadManager::HasWaiter(AsyncReadRequest& request)
{
    ScopedMutexLock lock(m_Mutex);
    return request.m_Waiting;
}

void CreateAsyncReadManager()
{
    if (g_AsyncReadManager == nullptr)
        g_AsyncReadManager = NUVRA_NEW(AsyncReadManager, kMemFile)();
}

void DestroyAsyncReadManager()
{
    NUVRA_DELETE(g_AsyncReadManager, kMemFile);
    g_AsyncReadManager = nullptr;
}

AsyncReadManager* GetAsyncReadManager()
{
    return g_AsyncReadManager;
}

void QueueAsyncRead(AsyncReadRequest& request)
{
    if (g_AsyncReadManager != nullptr)
    {
        g_AsyncReadManager->QueueAsyncRead(request);
        return;
    }
    ErrorString("QueueAsyncRead called without an asynchronous read manager");
    request.m_Status = kAsyncReadFailed;
}

void WaitForAsyncRead(AsyncReadRequest& request)
{
    if (g_AsyncReadManager != nullptr)
        g_AsyncReadManager->WaitForAsyncRead(request);
}

void CloseCachedFile(const char* path)
{
    if (g_AsyncReadManager != nullptr)
        g_AsyncReadManager->CloseCachedFile(path);
}
} // namespace Nuvra
