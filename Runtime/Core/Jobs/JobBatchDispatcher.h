#pragma once
// JobBatchDispatcher: schedules many one-job groups and hands them to the
// workers together, with one queue operation and one semaphore release, so
// a burst of small jobs costs less than scheduling each on its own.
//
//   JobBatchDispatcher batch(0, 64);          // kicks by itself every 64 jobs
//   for (int i = 0; i < count; ++i)
//       batch.ScheduleJob(fences[i], Work, &items[i]);
//   batch.KickJobs();                         // the destructor kicks too
//
// Until they are kicked, the batch's groups are in nobody's queue: a fence
// of one of them is not done, and no worker will run it. Kick a batch before
// the job system is destroyed: its groups are freed with the job system.

#include "Runtime/Core/Jobs/JobQueue.h"

#include <cstdint>

namespace Nuvra
{
struct AtomicQueueNode;

class JobBatchDispatcher
{
public:
    static constexpr int kNeverKick = -1;            // only KickJobs (and the destructor) kick
    static constexpr int kKickEveryWorkerCount = -2; // kick once there are as many jobs as workers

    explicit JobBatchDispatcher(uint32_t flags = kJobScheduleDefault, int batchSize = kNeverKick);
    ~JobBatchDispatcher();
    JobBatchDispatcher(const JobBatchDispatcher&) = delete;
    JobBatchDispatcher& operator=(const JobBatchDispatcher&) = delete;

    void ScheduleJob(JobFence& fence, JobFunction function, void* userData,
                     const JobFence& dependsOn = JobFence{});
    // Hands every job of the batch to the workers; the batch is empty afterwards.
    void KickJobs();

private:
    AtomicQueueNode* m_FirstNode = nullptr;
    AtomicQueueNode* m_LastNode = nullptr;
    int m_BatchSize;
    int32_t m_JobCount = 0;
};
} // namespace Nuvra
