#pragma once
// The job system: short functions (jobs) run on a pool of worker threads.
//
// Jobs are scheduled in groups; a group may depend on another group's fence;
// scheduling hands back a fence, and a thread that waits on a fence helps by
// running ready jobs until the group is complete. Everything is lock-free:
// ready jobs sit on an atomic stack, queued groups in an atomic queue, and a
// group's state is one tagged (list, version) pair. Each worker, and the main
// thread, keeps the work it makes ready (and the groups it submits) on a
// deque of its own: it takes from one end without contention while idle
// threads steal from the other, up to half of it at a time; other threads
// use a shared ready stack. One idle worker at a time looks at the other
// threads' queues while the rest wait for its place; once nothing has been
// found for a while they sleep on a counting semaphore, which is signalled
// only for new work beyond what the awake workers will take up. Only the
// main thread sleeps while it waits on a fence; other threads keep running
// ready jobs and spin.
//
//   CreateJobQueue("Nuvra Job System", "Worker Thread", -1);
//
//   JobFence fence;
//   ScheduleJobForEach(fence, ScaleOne, &data, count, SumUp); // job i calls ScaleOne(&data, i)
//   JobFence after;
//   ScheduleJob(after, Publish, &data, fence);                 // runs once the for-each is done
//   WaitForJobFence(after);                                     // helps, then clears the fence
//
//   DestroyJobQueue();
//
// Every scheduling call first waits out a group still held by its output
// fence. Without a job system (or when the memory for a group cannot be
// had) the work runs at once on the calling thread and the fence stays null.

#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Threads/Thread.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
class AtomicQueue;
class AtomicStack;
class JobDeque;
class WorkerSemaphore;
struct AtomicQueueNode;
struct JobInfo;
struct JobWaitRecord;
struct LocalRecordCache;

using JobFunction = void (*)(void* userData);
using JobForEachFunction = void (*)(void* userData, unsigned index);

// Scheduling flags.
enum JobScheduleFlags : uint32_t
{
    kJobScheduleDefault = 0,                  // a worker releases the group from the group queue
    kJobScheduleReleaseImmediately = 1u << 0, // the scheduling thread releases the jobs itself
    kJobScheduleReserved = 1u << 1,           // accepted; no effect
};

struct JobDescription
{
    JobFunction m_Function;
    void* m_UserData;
};

constexpr int kMaxJobWorkerCount = 128;
// A for-each group holds at most this many iterations (the index has 31
// bits), one fewer with a combine step (it counts as one more job).
constexpr unsigned kMaxJobForEachIterations = 0x7FFFFFFFu;

// The worker count for a requested count (-1: processors - 1), limited to
// 0..128, with 0 becoming 1.
int CalculateJobQueueWorkerCount(int requestedCount, int processorCount);

class JobQueue
{
public:
    JobQueue(const char* name, const char* threadName, int workerCount);
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    // Stops and joins the workers; a second call does nothing.
    void Shutdown();

    int GetWorkerCount() const { return m_WorkerCount; }
    int GetAwakeWorkerCount() const { return m_AwakeWorkers.load(std::memory_order_acquire); }
    const char* GetName() const { return m_Name; }
    void SetThreadPriority(ThreadPriority priority);

    // Runs one ready job or releases one queued group here; false when there was nothing.
    bool ExecuteOneJob();

    // ---- for the scheduling functions, batches and fence lists ----------
    // A pending group of `count` jobs (their functions still to be filled in,
    // from `firstJob` along the links); null when memory cannot be had.
    JobGroup* CreateGroup(unsigned count, const JobFence& dependsOn, JobInfo*& firstJob);
    JobFence SubmitGroup(JobGroup* group, uint32_t flags);
    // A batch's groups (already marked held) enter the group queue together.
    void SubmitBatch(AtomicQueueNode* first, AtomicQueueNode* last, int32_t jobCount);
    void WaitForGroup(JobGroup* group, uint32_t version);

private:
    static void* WorkerEntry(void* userData);
    void RunWorker();
    // The calling thread's record cache for this job system.
    LocalRecordCache& RecordCache() const;
    JobInfo* AllocateJobInfo();
    void FreeJobInfo(JobInfo* job);
    void ReturnGroupToPool(JobGroup* group);
    bool ExecuteJob(JobInfo* job, uint64_t completionVersion, uint32_t decrement);
    void ExecuteReadyJob(JobInfo* job);
    void ReleaseGroup(JobGroup* group, JobInfo* head, uint64_t version, bool runFirstJobHere,
                      bool callerHoldsGroup);
    void ProcessHeldGroup(JobGroup* group);
    void DropHold(JobGroup* group);
    void AttachToDependency(JobInfo* first, JobInfo* last, JobGroup* dependency, uint32_t dependencyVersion);
    void PushReady(JobInfo* first, JobInfo* last);
    // Groups the caller holds (kGroupHeldFlag), for whoever takes them to release.
    void PushHeldGroups(AtomicQueueNode* first, AtomicQueueNode* last);
    // The calling thread's own deque in this job system, or null.
    JobDeque* LocalDeque() const;
    // A tagged work item (a ready job, or a held group with bit 0 set) from
    // the thread's own deque, the shared stack, another thread's deque or,
    // when asked, the group queue; 0 when none was found.
    uintptr_t FindWork(JobDeque* own, bool withGroupQueue);
    void RunWorkItem(uintptr_t item);
    bool HasReadyWork() const;
    void DispatchContinuations(JobInfo* list);
    bool AddWakeUpEntry(JobGroup* group, uint32_t version, JobWaitRecord* record);
    int32_t WakeCount(int32_t jobs) const { return jobs < m_WorkerCount ? jobs : m_WorkerCount; }
    // Releases the semaphore for a submission's jobs beyond the awake workers.
    void WakeIdleWorkers(int32_t jobs);
    void WakeOneMoreWorker();
    bool HasQueuedWork() const;
    // An idle worker's look for work beyond its own deque (see there): an
    // item, or 0 once nothing has been found for the idle spin.
    uintptr_t SearchForWork(JobDeque* own);
    static constexpr uint32_t kMaxSearchingWorkers = 1;

    // Looks at the queues an idle worker takes before it sleeps (each after a
    // spin-wait hint, about a microsecond in all): enough for the next group
    // of a burst scheduled right after, while a worker left without work
    // gives its processor back at once. Most of a game frame has no jobs (the
    // main thread waits on the rasteriser), and a longer watch there burned
    // a processor's share that the other processes of a loaded machine need.
    static constexpr int kIdleSpinCount = 16;
    // A watcher's quiet look counts this many of the searcher's: the one
    // searcher catches the next burst, so the others need not burn a whole
    // idle spin each beside it (a game frame's bursts kept three watchers
    // spinning for a tenth of the process's processor time).
    static constexpr int kWatcherSpinWeight = 8;
    // Looks the main thread takes at a group it waits for before it sleeps
    // (some tens of microseconds): a sleep and the wake-up from it cost
    // tens of microseconds, more than the rest of a typical group of jobs;
    // a group still running after that is a long one, whose end a sleep
    // delays by little.
    static constexpr int kWaitSpinCount = 1000;
    // The main thread's watch when the threads outnumber the processors.
    static constexpr int kCrowdedWaitSpinCount = 100;

    AtomicStack* m_ReadyStack = nullptr;
    // One per worker, then the main thread's.
    JobDeque* m_Deques = nullptr;
    int m_DequeCount = 0;
    std::atomic<int32_t> m_NextWorkerSlot{0};
    AtomicQueue* m_GroupQueue = nullptr;
    int m_WorkerCount = 0;
    // The watching before a sleep pays only while the watcher has a
    // processor to itself: with more workers (and the main thread) than the
    // process may run on, it takes the processor from the threads doing the
    // work, so idle workers look once and the main thread watches briefly.
    int m_IdleSpins = kIdleSpinCount;
    int m_WaitSpins = kWaitSpinCount;
    Thread* m_Workers = nullptr;
    WorkerSemaphore* m_WorkerSemaphore = nullptr;
    // Jobs submitted and not yet started (PendingJobs); workers sleep only
    // while there are fewer of them than awake workers. Every thread with a
    // deque keeps its own two running totals on a line only it writes, so
    // neither a schedule nor a finishing job waits for a line other threads
    // write; threads without a deque share the last entry. All totals wrap;
    // only the difference of their sums is read.
    struct alignas(64) JobCounts
    {
        std::atomic<uint32_t> m_Submitted{0};
        std::atomic<uint32_t> m_Started{0};
    };
    JobCounts* m_Counts = nullptr; // m_DequeCount + 1 entries
    void CountJobs(std::atomic<uint32_t> JobCounts::*total, uint32_t jobs);
    int32_t PendingJobs() const;
    alignas(64) std::atomic<int32_t> m_AwakeWorkers{0};
    // Workers looking at the other threads' queues (SearchForWork) in the
    // low bits, and above them a count of the work they found; written with
    // every job a looker finds, so it has a line to itself.
    static constexpr uint32_t kSearcherMask = 0xFF;
    static constexpr uint32_t kSearchEpochStep = 0x100;
    alignas(64) std::atomic<uint32_t> m_SearchState{0};
    // A new line: what follows is read with every schedule.
    alignas(64) std::atomic<int32_t> m_Quit{0};
    const char* m_Name;
    const char* m_ThreadName;
    // Distinguishes this job system from earlier ones in threads' record caches.
    const uint64_t m_Generation;

    // Recycled records: groups (each with the queue node it has) and jobs.
    // Never returned to the system while the job system lives; the pools
    // only link them (the lists below own them).
    AtomicStack* m_GroupPool = nullptr;
    AtomicStack* m_JobInfoPool = nullptr;
    // Every group and job record ever made, linked through m_NextMade. These
    // lists own the records: at destruction a group may be anywhere (pooled,
    // still held by the group queue or a batch, or with jobs that never ran),
    // so the pools alone cannot find them all. Records are only ever added.
    std::atomic<JobGroup*> m_MadeGroups{nullptr};
    std::atomic<JobInfo*> m_MadeJobs{nullptr};
};

// The process-wide job system.
void CreateJobQueue(const char* name, const char* threadName, int workerCount);
void DestroyJobQueue();
bool JobQueueExists();
JobQueue* GetJobQueue();
// 0 when there is no job system.
int GetJobQueueThreadCount();
void SetJobQueueThreadPriority(ThreadPriority priority);
// Runs one ready job or releases one queued group on the calling thread.
bool ExecuteJobFromQueue();

void ScheduleJob(JobFence& fence, JobFunction function, void* userData, uint32_t flags = kJobScheduleDefault);
void ScheduleJob(JobFence& fence, JobFunction function, void* userData, const JobFence& dependsOn,
                 uint32_t flags = kJobScheduleDefault);
// One group of `count` jobs; count 0 does nothing, not even the wait on `fence`.
void ScheduleDifferentJobs(JobFence& fence, const JobDescription* jobs, int count,
                           uint32_t flags = kJobScheduleDefault);
void ScheduleDifferentJobs(JobFence& fence, const JobDescription* jobs, int count, const JobFence& dependsOn,
                           uint32_t flags = kJobScheduleDefault);
// One group of iterationCount jobs, job i calling function(userData, i); a
// combine function runs once with userData after all of them, before the
// fence counts as done. 0 iterations schedule nothing and leave a null fence.
void ScheduleJobForEach(JobFence& fence, JobForEachFunction function, void* userData, unsigned iterationCount,
                        JobFunction combineFunction, uint32_t flags = kJobScheduleDefault);
void ScheduleJobForEach(JobFence& fence, JobForEachFunction function, void* userData, unsigned iterationCount,
                        const JobFence& dependsOn, JobFunction combineFunction,
                        uint32_t flags = kJobScheduleDefault);

// Waits until the group is complete, running ready jobs meanwhile, then clears the fence.
void WaitForJobFence(JobFence& fence);
bool IsJobFenceDone(const JobFence& fence);
} // namespace Nuvra
