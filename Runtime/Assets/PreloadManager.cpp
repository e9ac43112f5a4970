#include "Runtime/Assets/PreloadManager.h"

#include "Runtime/Assets/LoadSceneOperation.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Textures/Procedural/SubstanceSystem.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/ScriptingServices.h"

#include <atomic>
#include <cassert>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr const char* kLoaderThreadName = "NuvraPreload";
constexpr size_t kLoaderThreadStackBytes = 131072;
constexpr int kLoaderThreadProcessorMask = 1;
constexpr size_t kLoaderTempAllocatorBytes = 262144;
constexpr double kWaitForAllSleepSeconds = 0.010;
constexpr double kWaitForAllShortSleepSeconds = 0.001;
constexpr double kStopSleepSeconds = 0.010;

PreloadManager* s_Manager = nullptr;

// Whole milliseconds since start on the player clock, truncated.
int32_t ElapsedMilliseconds(double startSeconds)
{
    const double elapsed = (GetTimeSinceStartup() - startSeconds) * 1000.0;
    return elapsed <= 0.0 ? 0 : static_cast<int32_t>(std::floor(elapsed));
}
} // namespace

PreloadManager::PreloadManager() : m_Queue(kMemDynamicArray), m_InProgress(kMemDynamicArray)
{
    m_Thread.SetName(kLoaderThreadName);
    m_Thread.SetPriority(kBelowNormalPriority);
}

PreloadManager::~PreloadManager()
{
    StopLoaderThread();
}

int32_t PreloadManager::GetBudgetForPriority(int32_t priority)
{
    switch (priority)
    {
    case 0:
        return 2;
    case 1:
        return 4;
    case 2:
        return 10;
    case 3:
        return 4;
    case 4:
        return 50;
    default:
        return 4;
    }
}

void PreloadManager::QueueOperation(PreloadManagerOperation* operation)
{
    if (operation == nullptr)
        return;
    {
        ScopedMutexLock lock(m_Mutex);
        operation->AddRef();
        m_Queue.push_back(operation);
    }
    m_QueueSemaphore.Signal();
}

bool PreloadManager::HasPendingOperations()
{
    ScopedMutexLock lock(m_Mutex);
    return !m_Queue.empty() || !m_InProgress.empty();
}

// ---------------------------------------------------------------------------
// The loader thread

PreloadManagerOperation* PreloadManager::TakeNextOperation()
{
    ScopedMutexLock lock(m_Mutex);
    if (m_Queue.empty())
        return nullptr;
    // The first of the highest priority: a later one wins only when it is
    // strictly higher.
    size_t best = 0;
    int32_t bestPriority = m_Queue[0]->GetPriority();
    for (size_t i = 1; i < m_Queue.size(); ++i)
    {
        const int32_t priority = m_Queue[i]->GetPriority();
        if (priority > bestPriority)
        {
            best = i;
            bestPriority = priority;
        }
    }
    PreloadManagerOperation* operation = m_Queue[best];
    for (size_t i = best; i + 1 < m_Queue.size(); ++i)
        m_Queue[i] = m_Queue[i + 1];
    m_Queue.pop_back();
    m_InProgress.push_back(operation);
    return operation;
}

void PreloadManager::PerformNextOperation()
{
    PreloadManagerOperation* operation = TakeNextOperation();
    if (operation == nullptr)
        return;
    operation->Perform();
    const bool mayContinue = operation->MayContinueWithoutIntegration();
    operation->SetState(kPreloadOperationPerformed);
    // From here the main thread may integrate and drop the operation:
    // nothing below touches it.
    if (!mayContinue)
        m_IntegrationSemaphore.WaitForSignal();
}

void* PreloadManager::LoaderThreadMain(void* userData)
{
    PreloadManager& manager = *static_cast<PreloadManager*>(userData);
    GetMemoryManager().SetTempAllocatorSize(kLoaderTempAllocatorBytes);
    ScriptingThreadPtr scriptingThread = nullptr;
    if (manager.m_ScriptingDomain != nullptr)
        scriptingThread = ScriptingThreadAttach(static_cast<ScriptingDomainPtr>(manager.m_ScriptingDomain));
    manager.m_ScriptingDomain = nullptr;

    for (;;)
    {
        manager.m_QueueSemaphore.WaitForSignal();
        GetGlobalCallbacks().m_LoadingThreadWoke.Invoke();
        if (manager.m_Thread.IsQuitRequested())
            break;
        manager.PerformNextOperation();
        GetMemoryManager().ThreadFrameMaintenance();
    }
    if (scriptingThread != nullptr)
        ScriptingThreadDetach(scriptingThread);
    return nullptr;
}

void PreloadManager::EnsureLoaderThread(bool stopping)
{
    if (stopping || m_Thread.IsRunning())
        return;
    {
        ScopedMutexLock lock(m_Mutex);
        if (m_Queue.empty())
            return;
    }
    // Recorded here, on the main thread, and consumed by the thread before
    // it waits for work: Run publishes the write to it. Without a running
    // managed runtime there is nothing to attach to.
    m_ScriptingDomain = Vorpex::IsCollectorInitialized() ? ScriptingCurrentDomain() : nullptr;
    m_Thread.Run(&LoaderThreadMain, this, kLoaderThreadStackBytes, kLoaderThreadProcessorMask);
}

// ---------------------------------------------------------------------------
// The main thread

bool PreloadManager::IntegrateStep(uint32_t flags, int32_t budgetMilliseconds)
{
    assert(IsMainThread());
    EnsureLoaderThread((flags & kIntegrateStopping) != 0);

    PreloadManagerOperation* operation = nullptr;
    {
        ScopedMutexLock lock(m_Mutex);
        if (m_InProgress.empty())
            return false;
        operation = m_InProgress[0];
    }
    // The state is read before CanIntegrate: an operation still performing
    // may do time-sliced work but is not integrated in this step.
    const PreloadOperationState state = operation->GetState();
    if (!operation->CanIntegrate(budgetMilliseconds))
        return false;
    const bool allowActivation = operation->GetAllowSceneActivation();
    if (state != kPreloadOperationPerformed)
        return false;
    if ((flags & (kIntegrateStopping | kIntegrateWaitingAll)) == 0 && !allowActivation)
        return false;

    {
        ScopedMutexLock lock(m_Mutex);
        for (size_t i = 0; i + 1 < m_InProgress.size(); ++i)
            m_InProgress[i] = m_InProgress[i + 1];
        m_InProgress.pop_back();
    }
    operation->IntegrateMainThread();
    if (!operation->MayContinueWithoutIntegration())
        m_IntegrationSemaphore.Signal();
    // Done before the callback runs, so a resumed coroutine sees IsDone.
    operation->SetState(kPreloadOperationIntegrated);
    AsyncOperation::InvokeCoroutineCallback(operation);
    AsyncOperation::Release(operation);
    return true;
}

void PreloadManager::UpdateFromMainThread()
{
    bool mustComplete = false;
    {
        ScopedMutexLock lock(m_Mutex);
        // Every operation is asked: no early exit.
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete = operation->MustCompleteNow() || mustComplete;
        for (PreloadManagerOperation* operation : m_InProgress)
            mustComplete = operation->MustCompleteNow() || mustComplete;
    }
    if (mustComplete)
    {
        WaitForAll();
        return;
    }
    // Loaded objects integrate only once procedural generation has settled;
    // until then its results are brought in instead.
    if (SubstanceSystem* system = GetSubstanceSystem(); system != nullptr && system->IsBusy())
    {
        system->Update(true);
        return;
    }
    const int32_t budget = GetBudgetForPriority(m_Thread.GetPriority());
    const double start = GetTimeSinceStartup();
    int32_t remaining = budget;
    // At least one step a frame and at most one operation per step; a step
    // that integrates nothing ends the frame's work.
    while (IntegrateStep(0, remaining))
    {
        remaining = budget - ElapsedMilliseconds(start);
        if (remaining < 1)
            break;
    }
}

void PreloadManager::WaitForAll()
{
    const ThreadPriority previous = m_Thread.GetPriority();
    m_Thread.SetPriority(kHighestPriority);
    while (HasPendingOperations())
    {
        IntegrateStep(kIntegrateWaitingAll, kUnlimitedBudget);
        // Only while something is still pending: the last step may have
        // emptied both lists.
        if (!HasPendingOperations())
            break;
        Thread::Sleep(kWaitForAllSleepSeconds);
        Thread::Sleep(kWaitForAllShortSleepSeconds);
    }
    m_Thread.SetPriority(previous);
}

void PreloadManager::StopLoaderThread()
{
    m_Thread.SignalQuit();
    m_QueueSemaphore.Signal();
    for (;;)
    {
        bool hasFront = false;
        {
            ScopedMutexLock lock(m_Mutex);
            hasFront = !m_InProgress.empty();
        }
        if (!m_Thread.IsRunning() && !hasFront)
            break;
        // Forced past scene activation: what the thread picked completes.
        if (!IntegrateStep(kIntegrateStopping, kUnlimitedBudget))
            Thread::Sleep(kStopSleepSeconds);
    }
    m_Thread.WaitForExit(true);
    m_QueueSemaphore.Reset();

    dynamic_array<PreloadManagerOperation*> dropped;
    {
        ScopedMutexLock lock(m_Mutex);
        dropped = std::move(m_Queue);
        m_Queue = dynamic_array<PreloadManagerOperation*>(kMemDynamicArray);
        m_ScriptingDomain = nullptr;
    }
    // Never started: their continuations are dropped, not run.
    for (PreloadManagerOperation* operation : dropped)
    {
        AsyncOperation::CleanupCoroutineCallback(operation);
        AsyncOperation::Release(operation);
    }
}

void PreloadManager::CancelQueuedSceneLoads()
{
    dynamic_array<LoadSceneOperation*> dropped(kMemTempAlloc);
    {
        ScopedMutexLock lock(m_Mutex);
        size_t kept = 0;
        for (PreloadManagerOperation* operation : m_Queue)
        {
            if (auto* scene = dynamic_cast<LoadSceneOperation*>(operation))
                dropped.push_back(scene);
            else
                m_Queue[kept++] = operation;
        }
        m_Queue.resize_uninitialized(kept);
    }
    // The thread was signalled once per queued operation; a wake-up that
    // finds the queue empty waits again.
    for (LoadSceneOperation* operation : dropped)
    {
        operation->Cancel();
        AsyncOperation::CleanupCoroutineCallback(operation);
        AsyncOperation::Release(operation);
    }
}

PreloadManager& GetPreloadManager()
{
    if (s_Manager == nullptr)
        s_Manager = NUVRA_NEW(PreloadManager, kMemManager)();
    return *s_Manager;
}

PreloadManager* GetPreloadManagerIfExists()
{
    return s_Manager;
}

void StopPreloadManagerThread()
{
    if (s_Manager != nullptr)
        s_Manager->StopLoaderThread();
}

void DestroyPreloadManager()
{
    if (s_Manager == nullptr)
        return;
    PreloadManager* manager = s_Manager;
    s_Manager = nullptr;
    NUVRA_DELETE(manager, kMemManager);
}
} // namespace Nuvra
