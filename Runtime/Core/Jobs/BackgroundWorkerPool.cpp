#include "Runtime/Core/Jobs/BackgroundWorkerPool.h"

#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"

#include <cassert>
#include <utility>

namespace Nuvra
{
namespace
{
constexpr const char* kQueueName = "Background Workers";
constexpr const char* kThreadName = "BackgroundWorker";

DeferredStatic<BackgroundWorkerPool> s_Pool("", "", kMemJobScheduler, kDeferredStaticCreateOnFirstAccess, 0);
} // namespace

BackgroundWorkerPool::BackgroundWorkerPool() : m_Callbacks(kMemDynamicArray)
{
}

BackgroundWorkerPool::~BackgroundWorkerPool()
{
    Stop();
}

bool BackgroundWorkerPool::Start()
{
    if (m_Started)
        return false;
    // One worker per processor, not one fewer as for the job system: these
    // threads run at the lowest priority and must not starve it.
    m_JobQueue = NUVRA_NEW(JobQueue, kMemJobScheduler)(kQueueName, kThreadName, GetProcessorCount());
    if (m_JobQueue == nullptr)
        return false;
    m_JobQueue->SetThreadPriority(kLowestPriority);
    m_Started = true;
    return true;
}

void BackgroundWorkerPool::Stop()
{
    if (!m_Started)
        return;
    m_JobQueue->Shutdown();
    NUVRA_DELETE(m_JobQueue, kMemJobScheduler);
    m_JobQueue = nullptr;
    m_Started = false;
}

void BackgroundWorkerPool::AddMainThreadCallback(Callback callback, void* argument)
{
    if (callback == nullptr)
        return;
    ScopedMutexLock lock(m_Mutex);
    m_Callbacks.push_back(Entry(callback, argument));
}

void BackgroundWorkerPool::RunMainThreadCallbacks()
{
    assert(IsMainThread());
    if (!m_Started)
        return;
    dynamic_array<Entry> taken;
    {
        ScopedMutexLock lock(m_Mutex);
        if (m_Callbacks.empty())
            return;
        // Swapped out whole: what the callbacks add goes into the fresh list
        // and waits for the next frame.
        taken = std::move(m_Callbacks);
    }
    for (const Entry& entry : taken)
        entry.first(entry.second);
}

BackgroundWorkerPool& GetBackgroundWorkerPool()
{
    BackgroundWorkerPool& pool = *s_Pool.Get();
    if (!pool.IsStarted())
        pool.Start();
    return pool;
}

BackgroundWorkerPool* GetBackgroundWorkerPoolIfExists()
{
    return s_Pool.GetIfExists();
}
} // namespace Nuvra
