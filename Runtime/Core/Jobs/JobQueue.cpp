#include "Runtime/Core/Jobs/JobQueue.h"

#include "Runtime/Core/Jobs/JobDeque.h"
#include "Runtime/Core/Jobs/JobGroup.h"
#include "Runtime/Core/Jobs/WorkerSemaphore.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/AtomicQueue.h"
#include "Runtime/Core/Threads/AtomicStack.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/SpinWait.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"

#include <algorithm>
#include <new>

namespace Nuvra
{
// What the main thread sleeps on while it waits on a fence.
struct JobWaitRecord
{
    Semaphore m_Semaphore;
};

// Records a thread has freed or taken out of a pool, kept on the thread so
// that scheduling and finishing jobs touch the shared pools once per batch
// instead of once per record. A cache belongs to one job system (by its
// generation); the records stay owned by that job system's lists, so a cache
// that outlives it is simply forgotten.
constexpr int kLocalRecordFlushCount = 64;
// How many records ahead a thread taking records from the pool starts moving
// them to its cache: the chain can only be followed one miss at a time, so
// each freed record also names the one freed this many records before it,
// which is taken that many records later.
constexpr unsigned kRecordPrefetchDistance = 4;
struct LocalRecordList
{
    PooledRecord* m_Freed = nullptr; // freed here; handed to the pool in batches
    PooledRecord* m_FreedLast = nullptr;
    int m_FreedCount = 0;
    PooledRecord* m_Recent[kRecordPrefetchDistance] = {}; // the last ones freed, for the hints
    unsigned m_RecentIndex = 0;
    PooledRecord* m_Taken = nullptr; // a whole chain taken from the pool at once
};
struct LocalRecordCache
{
    uint64_t m_Generation = 0;
    LocalRecordList m_Jobs;
    LocalRecordList m_Groups;
};
namespace
{
JobQueue* s_JobQueue = nullptr;

thread_local LocalRecordCache t_RecordCache;

// The deque the calling thread owns in one job system (by its generation).
struct LocalDequeBinding
{
    uint64_t m_Generation = 0;
    JobDeque* m_Deque = nullptr;
};
thread_local LocalDequeBinding t_LocalDeque;
// Where the calling thread starts looking for a deque to steal from; moved on
// after every look so that thieves spread over their victims.
thread_local unsigned t_StealStart = 0;
// Spin-wait hints a thief gives after losing a steal; doubles up to the
// largest and starts over after a successful one.
thread_local unsigned t_StealBackoff = 1;
constexpr unsigned kMaxStealBackoff = 64;

// Each deque holds this many items before the rest go to the shared stack.
constexpr int kDequeCapacityLog2 = 14;
// Bit 0 of a work item: a held group to release rather than a ready job.
constexpr uintptr_t kGroupItemTag = 1;
std::atomic<uint64_t> s_NextQueueGeneration{1};

PooledRecord* NextRecord(const PooledRecord* record)
{
    return static_cast<PooledRecord*>(record->Next());
}

PooledRecord* TakeRecord(LocalRecordList& list, AtomicStack* pool)
{
    PooledRecord* node = list.m_Freed;
    if (node != nullptr)
    {
        list.m_Freed = NextRecord(node);
        if (--list.m_FreedCount == 0)
            list.m_FreedLast = nullptr;
        return node;
    }
    if (list.m_Taken == nullptr)
    {
        list.m_Taken = static_cast<PooledRecord*>(pool->PopAll());
        // The first few of the chain have no hint pointing at them.
        if (list.m_Taken != nullptr)
            __builtin_prefetch(list.m_Taken, 1);
    }
    node = list.m_Taken;
    if (node != nullptr)
    {
        list.m_Taken = NextRecord(node);
        // Records from the pool were last written on other threads: start
        // moving the next one and the one the hint names here while this
        // one is filled in. A hint may name a record that has moved on since;
        // a prefetch of it is only wasted.
        if (list.m_Taken != nullptr)
            __builtin_prefetch(list.m_Taken, 1);
        if (node->m_PrefetchHint != nullptr)
            __builtin_prefetch(node->m_PrefetchHint, 1);
    }
    return node;
}

void GiveRecord(LocalRecordList& list, AtomicStack* pool, PooledRecord* node)
{
    PooledRecord*& recent = list.m_Recent[list.m_RecentIndex++ % kRecordPrefetchDistance];
    node->m_PrefetchHint = recent;
    recent = node;
    // Release, not relaxed: a consumer that lost a race on a shared stack may
    // still hold this node as a stale head and follow its link into the next
    // cached record. Its acquire load of the link then also sees how this
    // thread made that record, so the stale read of its words (discarded when
    // the consumer's compare-and-swap fails) is ordered after their writes.
    __atomic_store_n(&node->m_Next, static_cast<AtomicNode*>(list.m_Freed), __ATOMIC_RELEASE);
    if (list.m_Freed == nullptr)
        list.m_FreedLast = node;
    list.m_Freed = node;
    if (++list.m_FreedCount < kLocalRecordFlushCount)
        return;
    pool->PushAll(list.m_Freed, list.m_FreedLast);
    list.m_Freed = list.m_FreedLast = nullptr;
    list.m_FreedCount = 0;
    // The next batch is taken on its own: its hints start afresh.
    for (PooledRecord*& record : list.m_Recent)
        record = nullptr;
}
// Created the first time the main thread has to sleep on a fence.
thread_local JobWaitRecord* t_WaitRecord = nullptr;

// Sets a group's state while no other thread can be changing it (a group
// being made or submitted, before its jobs or its fence are handed out): two
// plain stores instead of a locked 16-byte exchange. Threads holding fences
// of earlier uses only read it, and see an earlier use as complete either way.
void StoreUnsharedState(JobGroup* group, void* pointer, uint64_t counter)
{
#if NUVRA_THREAD_SANITIZER
    // The sanitizer is not told how halves and the whole pair relate.
    group->m_State.Store(pointer, counter);
#else
    group->m_State.StoreUnshared(pointer, counter);
#endif
}

// Marks a continuation as a wake-up entry; it is never called as a job.
void SignalWaitRecord(void* userData)
{
    static_cast<JobWaitRecord*>(userData)->m_Semaphore.Signal();
}

void LinkJobAfter(void* last, void* next)
{
    static_cast<JobInfo*>(last)->SetNext(static_cast<JobInfo*>(next));
}

JobInfo* NextJob(const JobInfo* job)
{
    return static_cast<JobInfo*>(job->Next());
}

// Adds a freshly made record to the list that owns it. Nothing is ever taken
// off the list while the job system lives, so a plain compare-and-swap push
// is safe: the head a thread read can have changed, but never come back (no
// ABA). Release: the destructor walks the list after joining every worker.
template <class Record>
void AddToMadeList(std::atomic<Record*>& list, Record* record)
{
    Record* head = list.load(std::memory_order_relaxed);
    do
        record->m_NextMade = head;
    while (!list.compare_exchange_weak(head, record, std::memory_order_release, std::memory_order_relaxed));
}
} // namespace

int CalculateJobQueueWorkerCount(int requestedCount, int processorCount)
{
    const int count = requestedCount == -1 ? processorCount - 1 : requestedCount;
    const int limited = std::clamp(count, 0, kMaxJobWorkerCount);
    return limited == 0 ? 1 : limited;
}

// ---- life cycle -------------------------------------------------------------

JobQueue::JobQueue(const char* name, const char* threadName, int workerCount)
    : m_WorkerCount(std::clamp(workerCount, 1, kMaxJobWorkerCount)), m_Name(name), m_ThreadName(threadName),
      m_Generation(s_NextQueueGeneration.fetch_add(1, std::memory_order_relaxed))
{
    if (m_WorkerCount >= GetProcessorCount())
    {
        m_IdleSpins = 1;
        m_WaitSpins = kCrowdedWaitSpinCount;
    }
    m_GroupPool = CreateAtomicStack();
    m_JobInfoPool = CreateAtomicStack();
    m_ReadyStack = CreateAtomicStack();
    m_GroupQueue = CreateAtomicQueue();
    m_WorkerSemaphore = NUVRA_NEW(WorkerSemaphore, kMemThread)(m_WorkerCount);
    const int dequeCount = m_WorkerCount + 1;
    void* const deques = NUVRA_MALLOC_ALIGNED(kMemThread, sizeof(JobDeque) * static_cast<size_t>(dequeCount),
                                              alignof(JobDeque));
    void* const counts = NUVRA_MALLOC_ALIGNED(
        kMemThread, sizeof(JobCounts) * static_cast<size_t>(dequeCount + 1), alignof(JobCounts));
    if (counts != nullptr)
    {
        m_Counts = static_cast<JobCounts*>(counts);
        for (int index = 0; index <= dequeCount; ++index)
            new (&m_Counts[index]) JobCounts();
    }
    if (deques != nullptr)
    {
        m_Deques = static_cast<JobDeque*>(deques);
        for (int index = 0; index < dequeCount; ++index)
        {
            new (&m_Deques[index]) JobDeque();
            if (m_Deques[index].Create(kDequeCapacityLog2))
                ++m_DequeCount;
            else
                break;
        }
    }
    void* const threads = NUVRA_MALLOC(kMemThread, sizeof(Thread) * static_cast<size_t>(m_WorkerCount));
    if (m_GroupPool == nullptr || m_JobInfoPool == nullptr || m_ReadyStack == nullptr ||
        m_GroupQueue == nullptr || m_WorkerSemaphore == nullptr || threads == nullptr ||
        m_DequeCount != dequeCount || m_Counts == nullptr)
    {
        NUVRA_FREE(kMemThread, threads);
        ErrorString("Could not create the job system");
        m_WorkerCount = 0;
        return;
    }

    m_Workers = static_cast<Thread*>(threads);
    for (int index = 0; index < m_WorkerCount; ++index)
    {
        Thread* const worker = new (&m_Workers[index]) Thread();
        worker->SetName(m_ThreadName);
        // A worker that cannot start is reported by Run; the rest still serve.
        worker->Run(WorkerEntry, this, 0, -1);
    }
}

JobQueue::~JobQueue()
{
    Shutdown();
    // The workers are joined: nothing moves any more. Every group is freed
    // with the node it holds now, wherever it is: in the pool, still in the
    // group queue (a worker drops the queue's hold only when it dequeues the
    // group, and workers quit without emptying the queue), in a batch never
    // kicked, or with jobs that never ran. Each node is either one group's
    // current node or the queue's dummy, so nothing is freed twice; the
    // dummy goes with the queue.
    JobGroup* group = m_MadeGroups.exchange(nullptr, std::memory_order_acquire);
    while (group != nullptr)
    {
        JobGroup* const next = group->m_NextMade;
        NUVRA_DELETE(group->m_Node, kMemThread);
        NUVRA_DELETE(group, kMemThread);
        group = next;
    }
    // Likewise every job record: pooled, or still listed in a group, a
    // continuation list or the ready stack when the workers stopped.
    JobInfo* job = m_MadeJobs.exchange(nullptr, std::memory_order_acquire);
    while (job != nullptr)
    {
        JobInfo* const next = job->m_NextMade;
        NUVRA_DELETE(job, kMemThread);
        job = next;
    }
    if (m_Deques != nullptr)
    {
        for (int index = 0; index < m_DequeCount; ++index)
            m_Deques[index].Destroy();
        NUVRA_FREE(kMemThread, m_Deques);
    }
    NUVRA_FREE(kMemThread, m_Counts);
    DestroyAtomicQueue(m_GroupQueue);
    DestroyAtomicStack(m_ReadyStack);
    DestroyAtomicStack(m_JobInfoPool);
    DestroyAtomicStack(m_GroupPool);
    NUVRA_DELETE(m_WorkerSemaphore, kMemThread);
}

void JobQueue::Shutdown()
{
    if (m_Quit.exchange(1, std::memory_order_seq_cst) == 1)
        return;
    if (m_Workers == nullptr)
        return;
    for (int index = 0; index < m_WorkerCount; ++index)
        m_WorkerSemaphore->Release(1);
    for (int index = 0; index < m_WorkerCount; ++index)
    {
        m_Workers[index].WaitForExit(true);
        m_Workers[index].~Thread();
    }
    NUVRA_FREE(kMemThread, m_Workers);
    m_Workers = nullptr;
}

void JobQueue::SetThreadPriority(ThreadPriority priority)
{
    if (m_Workers == nullptr)
        return;
    for (int index = 0; index < m_WorkerCount; ++index)
        m_Workers[index].SetPriority(priority);
}

// ---- records ----------------------------------------------------------------

LocalRecordCache& JobQueue::RecordCache() const
{
    LocalRecordCache& cache = t_RecordCache;
    if (cache.m_Generation != m_Generation)
        cache = LocalRecordCache{m_Generation, {}, {}};
    return cache;
}

JobInfo* JobQueue::AllocateJobInfo()
{
    if (JobInfo* job = static_cast<JobInfo*>(TakeRecord(RecordCache().m_Jobs, m_JobInfoPool)))
        return job;
    JobInfo* const job = NUVRA_NEW(JobInfo, kMemThread)();
    if (job != nullptr)
        AddToMadeList(m_MadeJobs, job);
    return job;
}

void JobQueue::FreeJobInfo(JobInfo* job)
{
    GiveRecord(RecordCache().m_Jobs, m_JobInfoPool, job);
}

void JobQueue::ReturnGroupToPool(JobGroup* group)
{
    GiveRecord(RecordCache().m_Groups, m_GroupPool, group);
}

JobGroup* JobQueue::CreateGroup(unsigned count, const JobFence& dependsOn, JobInfo*& firstJob)
{
    firstJob = nullptr;
    // Groups are pooled themselves (not through their queue nodes), so a
    // schedule that never uses the group queue does not touch the node.
    JobGroup* group = static_cast<JobGroup*>(TakeRecord(RecordCache().m_Groups, m_GroupPool));
    if (group == nullptr)
    {
        AtomicQueueNode* const node = NUVRA_NEW(AtomicQueueNode, kMemThread)();
        group = NUVRA_NEW(JobGroup, kMemThread)();
        if (node == nullptr || group == nullptr)
        {
            NUVRA_DELETE(node, kMemThread);
            NUVRA_DELETE(group, kMemThread);
            return nullptr;
        }
        node->StoreData(0, group);
        group->m_Node = node;
        AddToMadeList(m_MadeGroups, group);
    }

    JobInfo* last = nullptr;
    for (unsigned index = 0; index < count; ++index)
    {
        JobInfo* const job = AllocateJobInfo();
        if (job == nullptr)
        {
            while (firstJob != nullptr)
            {
                JobInfo* const next = NextJob(firstJob);
                FreeJobInfo(firstJob);
                firstJob = next;
            }
            ReturnGroupToPool(group);
            return nullptr;
        }
        job->m_Group = group;
        job->m_Index = 0;
        job->SetNext(nullptr);
        if (last != nullptr)
            last->SetNext(job);
        else
            firstJob = job;
        last = job;
    }

    group->m_LastJob = last;
    group->m_Remaining.store(count, std::memory_order_relaxed);
    group->m_CombineFunction = nullptr;
    group->m_CombineUserData = nullptr;
    group->m_Dependency = dependsOn.m_Group;
    group->m_DependencyVersion = dependsOn.m_Version;
    // Pending at the version the group already has: fences of earlier uses
    // see that version as complete.
    StoreUnsharedState(group, firstJob, group->m_State.LoadCounter());
    return group;
}

// ---- submission and release -------------------------------------------------

JobFence JobQueue::SubmitGroup(JobGroup* group, uint32_t flags)
{
    JobInfo* const first = static_cast<JobInfo*>(group->m_State.LoadPointer());
    if (first == nullptr)
        return JobFence{};
    JobInfo* const last = group->m_LastJob;
    const uint64_t version = group->m_State.LoadCounter();
    const uint32_t remaining = group->m_Remaining.load(std::memory_order_relaxed) & ~kGroupHeldFlag;
    const int32_t jobs = static_cast<int32_t>(remaining) - (group->m_CombineFunction != nullptr ? 1 : 0);
    JobGroup* const dependency = group->m_Dependency;
    const uint32_t dependencyVersion = group->m_DependencyVersion;
    // Computed before the group is published: once its jobs are out it may
    // complete and be recycled at any moment.
    const JobFence fence{group, FenceVersion(version + 2)};

    CountJobs(&JobCounts::m_Submitted, static_cast<uint32_t>(jobs));
    if ((flags & kJobScheduleReleaseImmediately) != 0)
    {
        // Running from here on; nobody else can see the group yet.
        StoreUnsharedState(group, nullptr, version + 1);
        if (dependency != nullptr)
            AttachToDependency(first, last, dependency, dependencyVersion);
        else
            PushReady(first, last);
    }
    else
    {
        // The queue holds the group until a worker has taken it out again.
        group->SetRemainingUnshared(group->RemainingUnshared() | kGroupHeldFlag);
        PushHeldGroups(group->m_Node, group->m_Node);
    }
    WakeIdleWorkers(jobs);
    return fence;
}

void JobQueue::SubmitBatch(AtomicQueueNode* first, AtomicQueueNode* last, int32_t jobCount)
{
    CountJobs(&JobCounts::m_Submitted, static_cast<uint32_t>(jobCount));
    PushHeldGroups(first, last);
    WakeIdleWorkers(jobCount);
}

void JobQueue::WakeIdleWorkers(int32_t jobs)
{
    // Awake workers come back to the queues for new work, so a sleeper is
    // woken only for the jobs of this submission beyond the awake workers
    // (a busy worker counts as awake: jobs are short, and a waiting thread
    // runs ready jobs itself). A thief that finds more work left where it
    // stole wakes one more (FindWork), so a stream of single jobs still
    // spreads over the workers without a system call in every schedule.
    //
    // The work is published; a full fence, then the awake count. A worker
    // that goes to sleep lowers the count and then, after a full fence of
    // its own, looks at the queues once more (RunWorker). Of two
    // sequentially consistent fences one comes first: either our read sees
    // its decrement, or its look at the queues sees our work. So when we
    // see no awake worker none has gone to sleep past our work, and while
    // we see one it will still come back to the queues after our work is
    // out. A fence costs this thread nothing on the shared line.
#if NUVRA_THREAD_SANITIZER
    // The sanitizer does not model fences: there the read is a
    // read-modify-write, ordered with the worker's own on the same count.
    const int32_t awake = m_AwakeWorkers.fetch_add(0, std::memory_order_seq_cst);
#else
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const int32_t awake = m_AwakeWorkers.load(std::memory_order_relaxed);
#endif
    const int32_t wanted = WakeCount(jobs) - awake;
    if (wanted > 0)
        m_WorkerSemaphore->Release(wanted);
}

void JobQueue::WakeOneMoreWorker()
{
    // Only while some worker sleeps: the semaphore's count is then below zero.
    if (m_AwakeWorkers.load(std::memory_order_relaxed) < m_WorkerCount && m_WorkerSemaphore->GetCount() < 0)
        m_WorkerSemaphore->Release(1);
}

bool JobQueue::HasReadyWork() const
{
    if (!m_ReadyStack->IsEmpty())
        return true;
    for (int index = 0; index < m_DequeCount; ++index)
        if (!m_Deques[index].LooksEmpty())
            return true;
    return false;
}

bool JobQueue::HasQueuedWork() const
{
    return HasReadyWork() || !m_GroupQueue->IsEmpty();
}

void JobQueue::CountJobs(std::atomic<uint32_t> JobCounts::*total, uint32_t jobs)
{
    if (const JobDeque* const deque = LocalDeque())
    {
        // Only this thread writes its entry: no read-modify-write needed.
        std::atomic<uint32_t>& own = m_Counts[deque - m_Deques].*total;
        own.store(own.load(std::memory_order_relaxed) + jobs, std::memory_order_relaxed);
        return;
    }
    (m_Counts[m_DequeCount].*total).fetch_add(jobs, std::memory_order_relaxed);
}

int32_t JobQueue::PendingJobs() const
{
    // Submissions first: a start counted after they were read only makes the
    // figure smaller by a job that is no longer pending anyway. A total read
    // late only makes it larger, which keeps a worker awake a little longer.
    uint32_t submitted = 0;
    for (int index = 0; index <= m_DequeCount; ++index)
        submitted += m_Counts[index].m_Submitted.load(std::memory_order_acquire);
    uint32_t started = 0;
    for (int index = 0; index <= m_DequeCount; ++index)
        started += m_Counts[index].m_Started.load(std::memory_order_acquire);
    return static_cast<int32_t>(submitted - started);
}

JobDeque* JobQueue::LocalDeque() const
{
    const LocalDequeBinding& binding = t_LocalDeque;
    if (binding.m_Generation == m_Generation)
        return binding.m_Deque;
    // Workers are bound when they start. The main thread takes the spare
    // deque of whichever job system it schedules on; a worker of another job
    // system keeps its own binding and uses the shared stack here.
    if (m_DequeCount == 0 || !IsMainThread())
        return nullptr;
    t_LocalDeque = LocalDequeBinding{m_Generation, &m_Deques[m_DequeCount - 1]};
    return t_LocalDeque.m_Deque;
}

namespace
{
// Puts the jobs first..last on the deque as far as they fit, in one
// publication; returns the part that did not fit (null when all did).
JobInfo* PushChain(JobDeque& deque, JobInfo* first, JobInfo* last)
{
    const int64_t room = deque.Room();
    int64_t count = 0;
    JobInfo* job = first;
    while (count < room)
    {
        deque.Write(count++, reinterpret_cast<uintptr_t>(job));
        if (job == last)
        {
            job = nullptr;
            break;
        }
        job = NextJob(job);
    }
    deque.Publish(count);
    return job;
}
} // namespace

void JobQueue::PushReady(JobInfo* first, JobInfo* last)
{
    if (JobDeque* const deque = LocalDeque())
    {
        first = PushChain(*deque, first, last);
        if (first == nullptr)
            return;
    }
    m_ReadyStack->PushAll(first, last);
}

void JobQueue::PushHeldGroups(AtomicQueueNode* first, AtomicQueueNode* last)
{
    if (JobDeque* const deque = LocalDeque())
    {
        // Deque items name the groups themselves.
        const int64_t room = deque->Room();
        int64_t count = 0;
        AtomicQueueNode* node = first;
        while (node != nullptr && count < room)
        {
            deque->Write(count++, reinterpret_cast<uintptr_t>(node->LoadData(0)) | kGroupItemTag);
            node = node == last ? nullptr : static_cast<AtomicQueueNode*>(node->Next());
        }
        deque->Publish(count);
        if (node == nullptr)
            return;
        first = node;
    }
    m_GroupQueue->EnqueueAll(first, last);
}

uintptr_t JobQueue::FindWork(JobDeque* own, bool withGroupQueue)
{
    if (own != nullptr)
        if (const uintptr_t item = own->Pop())
            return item;
    // Popping needs the stack's line exclusively: look before touching it.
    if (!m_ReadyStack->IsEmpty())
        if (JobInfo* const job = static_cast<JobInfo*>(m_ReadyStack->Pop()))
            return reinterpret_cast<uintptr_t>(job);
    const unsigned start = t_StealStart++;
    for (int step = 0; step < m_DequeCount; ++step)
    {
        JobDeque& victim = m_Deques[(start + static_cast<unsigned>(step)) % static_cast<unsigned>(m_DequeCount)];
        if (&victim == own || victim.LooksEmpty())
            continue;
        bool lost = false;
        // A thread with a deque of its own takes several items at once and
        // keeps the rest there, where other thieves find them in turn.
        uintptr_t items[JobDeque::kMaxStealCount];
        const int count = victim.Steal(items, own != nullptr ? JobDeque::kMaxStealCount : 1, lost);
        if (count > 0)
        {
            t_StealBackoff = 1;
            if (count > 1)
            {
                // Our deque was empty (we popped it first), so they fit.
                for (int index = 1; index < count; ++index)
                    own->Write(index - 1, items[index]);
                own->Publish(count - 1);
            }
            if (count > 1 || !victim.LooksEmpty())
                WakeOneMoreWorker();
            return items[0];
        }
        if (lost)
        {
            // Other thieves are on the same deque: every failed exchange
            // also takes the line from its owner, who is still pushing.
            // Step back a little longer each time before the next try.
            for (unsigned spin = 0; spin < t_StealBackoff; ++spin)
                SpinWaitHint();
            if (t_StealBackoff < kMaxStealBackoff)
                t_StealBackoff *= 2;
        }
    }
    if (withGroupQueue && !m_GroupQueue->IsEmpty())
        if (AtomicQueueNode* const node = m_GroupQueue->Dequeue())
        {
            // The group queue hands out a different node than the one
            // enqueued: the group keeps the node it has now.
            JobGroup* const group = static_cast<JobGroup*>(node->LoadData(0));
            group->m_Node = node;
            return reinterpret_cast<uintptr_t>(group) | kGroupItemTag;
        }
    return 0;
}

void JobQueue::RunWorkItem(uintptr_t item)
{
    if ((item & kGroupItemTag) != 0)
        ProcessHeldGroup(reinterpret_cast<JobGroup*>(item & ~kGroupItemTag));
    else
        ExecuteReadyJob(reinterpret_cast<JobInfo*>(item));
}

uintptr_t JobQueue::SearchForWork(JobDeque* own)
{
    // Only kMaxSearchingWorkers idle workers look at the other threads'
    // queues at a time: every look reads lines their owners write with each
    // new job, so a crowd of lookers makes each of those writes wait for the
    // line to come back, and crowds the last items with contested
    // exchanges. The others watch the search state, which changes only when
    // a looker finds work or gives up, and take a free place. Every worker
    // gives up once no looker has found anything for the idle spin.
    uint32_t state = m_SearchState.load(std::memory_order_relaxed);
    int quietSpins = 0;
    while (quietSpins < m_IdleSpins)
    {
        if (m_Quit.load(std::memory_order_relaxed) == 1)
            return 0;
        if ((state & kSearcherMask) < kMaxSearchingWorkers)
        {
            if (!m_SearchState.compare_exchange_weak(state, state + 1, std::memory_order_acquire,
                                                     std::memory_order_relaxed))
                continue;
            for (;;)
            {
                if (const uintptr_t item = FindWork(own, true))
                {
                    // Leave, and tell the watchers that work is coming in.
                    m_SearchState.fetch_add(kSearchEpochStep - 1, std::memory_order_release);
                    return item;
                }
                do
                    SpinWaitHint();
                while (++quietSpins < m_IdleSpins && !HasQueuedWork() &&
                       m_Quit.load(std::memory_order_relaxed) != 1);
                if (quietSpins >= m_IdleSpins || m_Quit.load(std::memory_order_relaxed) == 1)
                    break;
            }
            m_SearchState.fetch_sub(1, std::memory_order_release);
            return 0;
        }
        SpinWaitHint();
        const uint32_t seen = m_SearchState.load(std::memory_order_relaxed);
        if ((seen & ~kSearcherMask) != (state & ~kSearcherMask))
            quietSpins = 0; // a looker found work: more may follow
        else
            quietSpins += kWatcherSpinWeight;
        state = seen;
    }
    return 0;
}

void JobQueue::ReleaseGroup(JobGroup* group, JobInfo* head, uint64_t version, bool runFirstJobHere,
                            bool callerHoldsGroup)
{
    // Taking the list succeeds for exactly one thread.
    if (group->m_State.TakeIfUnchanged(head, version) == nullptr)
    {
        if (callerHoldsGroup)
            DropHold(group);
        return;
    }
    // The jobs are ours and unfinished, so the group cannot be recycled yet.
    JobInfo* const last = group->m_LastJob;
    if (group->m_Dependency != nullptr)
    {
        AttachToDependency(head, last, group->m_Dependency, group->m_DependencyVersion);
    }
    else if (runFirstJobHere)
    {
        if (JobInfo* const rest = NextJob(head))
            PushReady(rest, last);
        ExecuteJob(head, version + 2, 1 + (callerHoldsGroup ? kGroupHeldFlag : 0));
        return;
    }
    else
    {
        PushReady(head, last);
    }
    if (callerHoldsGroup)
        DropHold(group);
}

void JobQueue::DropHold(JobGroup* group)
{
    const uint32_t remaining =
        group->m_Remaining.fetch_xor(kGroupHeldFlag, std::memory_order_acq_rel) ^ kGroupHeldFlag;
    if (remaining != 0)
        return;
    // Every job has finished; the last one may still be publishing the
    // completion (odd version). The group is ours to recycle after that.
    while ((group->m_State.LoadCounter() & 1) != 0)
        SpinWaitHint();
    ReturnGroupToPool(group);
}

void JobQueue::ProcessHeldGroup(JobGroup* group)
{
    // The state is read without taking its line from the thread that last
    // changed it: halves that do not belong together only make the release's
    // exchange fail, and a failed release drops the hold like a finished one.
    const TaggedPair state = group->m_State.LoadForUpdate();
    if (state.m_Pointer != nullptr && (state.m_Counter & 1) == 0)
        ReleaseGroup(group, static_cast<JobInfo*>(state.m_Pointer), state.m_Counter, true, true);
    else
        DropHold(group); // a waiter or a dependent group released it already
}

void JobQueue::AttachToDependency(JobInfo* first, JobInfo* last, JobGroup* dependency,
                                  uint32_t dependencyVersion)
{
    for (;;)
    {
        const TaggedPair state = dependency->m_State.LoadForUpdate();
        const uint32_t version = FenceVersion(state.m_Counter);
        if (version == dependencyVersion - 1)
        {
            // Running: our jobs become its continuations, unless it completes first.
            if (!dependency->m_State.PrependIfCounterIs(first, last, state.m_Counter, LinkJobAfter))
                PushReady(first, last);
            return;
        }
        if (version != dependencyVersion - 2)
        {
            PushReady(first, last); // complete
            return;
        }
        // Pending: release it here, so our jobs have something to wait for.
        if (dependency->m_State.TakeIfUnchanged(state.m_Pointer, state.m_Counter) == nullptr)
            continue; // it changed meanwhile; look again
        JobInfo* const dependencyFirst = static_cast<JobInfo*>(state.m_Pointer);
        JobInfo* const dependencyLast = dependency->m_LastJob;
        // It cannot complete before we place its jobs, so this does not fail.
        if (!dependency->m_State.PrependIfCounterIs(first, last, state.m_Counter + 1, LinkJobAfter))
            PushReady(first, last);
        // Now its own jobs are the list to place.
        first = dependencyFirst;
        last = dependencyLast;
        JobGroup* const next = dependency->m_Dependency;
        if (next == nullptr)
        {
            PushReady(first, last);
            return;
        }
        dependencyVersion = dependency->m_DependencyVersion;
        dependency = next;
    }
}

// ---- execution --------------------------------------------------------------

bool JobQueue::ExecuteJob(JobInfo* job, uint64_t completionVersion, uint32_t decrement)
{
    CountJobs(&JobCounts::m_Started, 1);
    JobGroup* const group = job->m_Group;
    if (group->m_Dependency != nullptr)
        WaitForGroup(group->m_Dependency, group->m_DependencyVersion);

    // Read before our decrement: once the count drops another thread may
    // finish the group and recycle it.
    const JobFunction combine = group->m_CombineFunction;
    void* const combineUserData = group->m_CombineUserData;

    if ((job->m_Index & kJobIndexFlag) != 0)
        job->m_ForEachFunction(job->m_UserData, job->m_Index & ~kJobIndexFlag);
    else
        job->m_Function(job->m_UserData);

    uint32_t remaining = group->m_Remaining.fetch_sub(decrement, std::memory_order_acq_rel) - decrement;
    bool completed = false;
    if (combine != nullptr)
    {
        // Exactly one job sees the count reach the combine step.
        if ((remaining & ~kGroupHeldFlag) == 1)
        {
            combine(combineUserData);
            remaining = group->m_Remaining.fetch_sub(1, std::memory_order_acq_rel) - 1;
            completed = true;
        }
    }
    else
    {
        completed = (remaining & ~kGroupHeldFlag) == 0;
    }

    if (completed)
    {
        JobInfo* const continuations =
            static_cast<JobInfo*>(group->m_State.Exchange(nullptr, completionVersion));
        DispatchContinuations(continuations);
        if (remaining == 0)
            ReturnGroupToPool(group);
    }
    FreeJobInfo(job);
    return completed;
}

void JobQueue::ExecuteReadyJob(JobInfo* job)
{
    // A ready job's group is running, so its version + 1 completes it.
    ExecuteJob(job, job->m_Group->m_State.LoadCounter() + 1, 1);
}

void JobQueue::DispatchContinuations(JobInfo* list)
{
    JobInfo* readyFirst = nullptr;
    JobInfo* readyLast = nullptr;
    int32_t readyCount = 0;
    while (list != nullptr)
    {
        JobInfo* const next = NextJob(list);
        if (list->m_Function == SignalWaitRecord)
        {
            JobWaitRecord* const record = static_cast<JobWaitRecord*>(list->m_UserData);
            FreeJobInfo(list);
            record->m_Semaphore.Signal();
        }
        else
        {
            if (readyLast != nullptr)
                readyLast->SetNext(list);
            else
                readyFirst = list;
            readyLast = list;
            ++readyCount;
        }
        list = next;
    }
    if (readyFirst != nullptr)
    {
        PushReady(readyFirst, readyLast);
        WakeIdleWorkers(readyCount);
    }
}

bool JobQueue::ExecuteOneJob()
{
    const uintptr_t item = FindWork(LocalDeque(), true);
    if (item == 0)
        return false;
    RunWorkItem(item);
    return true;
}

void* JobQueue::WorkerEntry(void* userData)
{
    static_cast<JobQueue*>(userData)->RunWorker();
    return nullptr;
}

void JobQueue::RunWorker()
{
    const int32_t slot = m_NextWorkerSlot.fetch_add(1, std::memory_order_relaxed);
    JobDeque* const own = slot < m_DequeCount - 1 ? &m_Deques[slot] : nullptr;
    t_LocalDeque = LocalDequeBinding{m_Generation, own};
    m_AwakeWorkers.fetch_add(1, std::memory_order_seq_cst);
    while (m_Quit.load(std::memory_order_seq_cst) != 1)
    {
        if (own != nullptr)
            if (const uintptr_t item = own->Pop())
            {
                RunWorkItem(item);
                continue;
            }
        // Out of work of its own: look elsewhere, or watch for a while before
        // sleeping. Work often comes in bursts a few microseconds apart (a
        // frame's groups one after another); a worker that slept through the
        // gap would cost the next schedule a system call to wake it and the
        // group its wake-up time.
        if (const uintptr_t item = SearchForWork(own))
        {
            RunWorkItem(item);
            continue;
        }
        if (m_Quit.load(std::memory_order_relaxed) == 1)
            break;
        if (PendingJobs() < m_AwakeWorkers.load(std::memory_order_seq_cst))
        {
            m_AwakeWorkers.fetch_sub(1, std::memory_order_seq_cst);
            // Pairs with the fence in WakeIdleWorkers (see there): work a
            // schedule published before it read the count is seen here.
#if !NUVRA_THREAD_SANITIZER
            std::atomic_thread_fence(std::memory_order_seq_cst);
#endif
            if (!HasQueuedWork() && m_Quit.load(std::memory_order_relaxed) != 1)
                m_WorkerSemaphore->Wait();
            m_AwakeWorkers.fetch_add(1, std::memory_order_seq_cst);
        }
        else
        {
            // Jobs are on their way (a group being released elsewhere): stay awake.
            Thread::Sleep(0);
        }
    }
    m_AwakeWorkers.fetch_sub(1, std::memory_order_seq_cst);
}

// ---- waiting ----------------------------------------------------------------

bool JobQueue::AddWakeUpEntry(JobGroup* group, uint32_t version, JobWaitRecord* record)
{
    const TaggedPair state = group->m_State.LoadForUpdate();
    if (FenceVersion(state.m_Counter) == version - 2)
        ReleaseGroup(group, static_cast<JobInfo*>(state.m_Pointer), state.m_Counter, false, false);

    const uint64_t counter = group->m_State.LoadCounter();
    if (FenceVersion(counter) != version - 1)
        return false;
    JobInfo* const entry = AllocateJobInfo();
    if (entry == nullptr)
        return false;
    entry->m_Function = SignalWaitRecord;
    entry->m_UserData = record;
    entry->m_Index = 0;
    entry->m_Group = nullptr;
    // Only while the group is still running: a completed group would never signal us.
    if (group->m_State.PrependIfCounterIs(entry, entry, counter, LinkJobAfter))
        return true;
    FreeJobInfo(entry);
    return false;
}

void JobQueue::WaitForGroup(JobGroup* group, uint32_t version)
{
    // Read without taking the line (see ProcessHeldGroup): the release's
    // exchange checks the pair.
    const TaggedPair state = group->m_State.LoadForUpdate();
    if (FenceVersion(state.m_Counter) == version - 2 && state.m_Pointer != nullptr)
        ReleaseGroup(group, static_cast<JobInfo*>(state.m_Pointer), state.m_Counter, true, false);

    const bool mayBlock = IsMainThread();
    JobDeque* const own = LocalDeque();
    while (FenceVersion(group->m_State.LoadCounter()) == version - 1)
    {
        if (const uintptr_t item = FindWork(own, false))
        {
            RunWorkItem(item);
            continue;
        }
        if (!mayBlock)
        {
            SpinWaitHint();
            continue;
        }
        // A short job on a worker usually ends within a few microseconds:
        // watch for that (or for a ready job) before paying for a sleep.
        bool isSettled = false;
        for (int spin = 0; spin < m_WaitSpins && !isSettled; ++spin)
        {
            SpinWaitHint();
            isSettled = FenceVersion(group->m_State.LoadCounter()) != version - 1 || HasReadyWork();
        }
        if (isSettled)
            continue;
        if (t_WaitRecord == nullptr)
            t_WaitRecord = NUVRA_NEW(JobWaitRecord, kMemThread)();
        if (t_WaitRecord != nullptr && AddWakeUpEntry(group, version, t_WaitRecord))
            t_WaitRecord->m_Semaphore.WaitForSignal();
    }
}

// ---- the process-wide job system ---------------------------------------------

void CreateJobQueue(const char* name, const char* threadName, int workerCount)
{
    if (s_JobQueue != nullptr)
        return;
    const int count = CalculateJobQueueWorkerCount(workerCount, GetProcessorCount());
    JobQueue* const queue = NUVRA_NEW(JobQueue, kMemNewDelete)(name, threadName, count);
    // A queue that could not get its records or threads is not kept: the
    // scheduling functions then run work on the calling thread.
    if (queue != nullptr && queue->GetWorkerCount() == 0)
    {
        NUVRA_DELETE(queue, kMemNewDelete);
        return;
    }
    s_JobQueue = queue;
}

void DestroyJobQueue()
{
    if (s_JobQueue == nullptr)
        return;
    JobQueue* const queue = s_JobQueue;
    queue->Shutdown();
    s_JobQueue = nullptr;
    NUVRA_DELETE(queue, kMemNewDelete);
    NUVRA_DELETE(t_WaitRecord, kMemThread);
    t_WaitRecord = nullptr;
}

bool JobQueueExists()
{
    return s_JobQueue != nullptr;
}

JobQueue* GetJobQueue()
{
    return s_JobQueue;
}

int GetJobQueueThreadCount()
{
    return s_JobQueue != nullptr ? s_JobQueue->GetWorkerCount() : 0;
}

void SetJobQueueThreadPriority(ThreadPriority priority)
{
    if (s_JobQueue != nullptr)
        s_JobQueue->SetThreadPriority(priority);
}

bool ExecuteJobFromQueue()
{
    return s_JobQueue != nullptr && s_JobQueue->ExecuteOneJob();
}

// ---- scheduling -------------------------------------------------------------

namespace
{
void WaitForDependency(const JobFence& dependsOn)
{
    JobFence copy = dependsOn;
    WaitForJobFence(copy);
}
} // namespace

void ScheduleJob(JobFence& fence, JobFunction function, void* userData, uint32_t flags)
{
    ScheduleJob(fence, function, userData, JobFence{}, flags);
}

void ScheduleJob(JobFence& fence, JobFunction function, void* userData, const JobFence& dependsOn,
                 uint32_t flags)
{
    const JobDescription job{function, userData};
    ScheduleDifferentJobs(fence, &job, 1, dependsOn, flags);
}

void ScheduleDifferentJobs(JobFence& fence, const JobDescription* jobs, int count, uint32_t flags)
{
    ScheduleDifferentJobs(fence, jobs, count, JobFence{}, flags);
}

void ScheduleDifferentJobs(JobFence& fence, const JobDescription* jobs, int count, const JobFence& dependsOn,
                           uint32_t flags)
{
    if (count <= 0)
        return;
    if (jobs == nullptr)
    {
        ErrorString("ScheduleDifferentJobs: no jobs given");
        return;
    }
    WaitForJobFence(fence);
    JobInfo* first = nullptr;
    JobGroup* const group = s_JobQueue != nullptr
                                ? s_JobQueue->CreateGroup(static_cast<unsigned>(count), dependsOn, first)
                                : nullptr;
    if (group == nullptr)
    {
        // No job system or no memory: the work still gets done, here and now.
        WaitForDependency(dependsOn);
        for (int index = 0; index < count; ++index)
            jobs[index].m_Function(jobs[index].m_UserData);
        return;
    }
    int index = 0;
    for (JobInfo* job = first; job != nullptr; job = NextJob(job), ++index)
    {
        job->m_Function = jobs[index].m_Function;
        job->m_UserData = jobs[index].m_UserData;
    }
    fence = s_JobQueue->SubmitGroup(group, flags);
}

void ScheduleJobForEach(JobFence& fence, JobForEachFunction function, void* userData, unsigned iterationCount,
                        JobFunction combineFunction, uint32_t flags)
{
    ScheduleJobForEach(fence, function, userData, iterationCount, JobFence{}, combineFunction, flags);
}

void ScheduleJobForEach(JobFence& fence, JobForEachFunction function, void* userData, unsigned iterationCount,
                        const JobFence& dependsOn, JobFunction combineFunction, uint32_t flags)
{
    WaitForJobFence(fence);
    if (iterationCount == 0)
        return; // nothing to do: the combine step is not called either
    // The combine step counts as one more job in the group's remaining
    // count, which must stay below the hold bit.
    if (iterationCount > kMaxJobForEachIterations - (combineFunction != nullptr ? 1u : 0u))
    {
        ErrorString(FormatString("ScheduleJobForEach: %u iterations are more than a job group can hold",
                                 iterationCount)
                        .c_str());
        return;
    }
    JobInfo* first = nullptr;
    JobGroup* const group =
        s_JobQueue != nullptr ? s_JobQueue->CreateGroup(iterationCount, dependsOn, first) : nullptr;
    if (group == nullptr)
    {
        WaitForDependency(dependsOn);
        for (unsigned index = 0; index < iterationCount; ++index)
            function(userData, index);
        if (combineFunction != nullptr)
            combineFunction(userData);
        return;
    }
    unsigned index = 0;
    for (JobInfo* job = first; job != nullptr; job = NextJob(job), ++index)
    {
        job->m_ForEachFunction = function;
        job->m_UserData = userData;
        job->m_Index = index | kJobIndexFlag;
    }
    if (combineFunction != nullptr)
    {
        group->m_CombineFunction = combineFunction;
        group->m_CombineUserData = userData;
        group->SetRemainingUnshared(group->RemainingUnshared() + 1);
    }
    fence = s_JobQueue->SubmitGroup(group, flags);
}

void WaitForJobFence(JobFence& fence)
{
    if (fence.m_Group == nullptr)
        return;
    if (s_JobQueue != nullptr)
        s_JobQueue->WaitForGroup(fence.m_Group, fence.m_Version);
    fence.Clear();
}

bool IsJobFenceDone(const JobFence& fence)
{
    if (fence.m_Group == nullptr)
        return true;
    const uint32_t version = FenceVersion(fence.m_Group->m_State.LoadCounter());
    return version != fence.m_Version - 2 && version != fence.m_Version - 1;
}
} // namespace Nuvra
