#include "Runtime/Core/Jobs/JobBatchDispatcher.h"

#include "Runtime/Core/Jobs/JobGroup.h"

#include <algorithm>

namespace Nuvra
{
JobBatchDispatcher::JobBatchDispatcher(uint32_t flags, int batchSize) : m_BatchSize(batchSize)
{
    // Flags are accepted as for scheduling; a batch always goes through the group queue.
    (void)flags;
    if (batchSize == kKickEveryWorkerCount)
        m_BatchSize = std::max(1, GetJobQueueThreadCount());
}

JobBatchDispatcher::~JobBatchDispatcher()
{
    KickJobs();
}

void JobBatchDispatcher::ScheduleJob(JobFence& fence, JobFunction function, void* userData,
                                     const JobFence& dependsOn)
{
    WaitForJobFence(fence);
    JobQueue* const queue = GetJobQueue();
    JobInfo* job = nullptr;
    JobGroup* const group = queue != nullptr ? queue->CreateGroup(1, dependsOn, job) : nullptr;
    if (group == nullptr)
    {
        // No job system or no memory: run it here and now.
        JobFence dependency = dependsOn;
        WaitForJobFence(dependency);
        function(userData);
        return;
    }
    job->m_Function = function;
    job->m_UserData = userData;
    // The batch holds the group until a worker has taken it from the queue.
    group->SetRemainingUnshared(group->RemainingUnshared() | kGroupHeldFlag);

    AtomicQueueNode* const node = group->m_Node;
    if (m_LastNode != nullptr)
        m_LastNode->SetNext(node);
    else
        m_FirstNode = node;
    m_LastNode = node;
    ++m_JobCount;
    fence = JobFence{group, FenceVersion(group->m_State.LoadCounter() + 2)};

    if (m_BatchSize != kNeverKick && m_JobCount >= m_BatchSize)
        KickJobs();
}

void JobBatchDispatcher::KickJobs()
{
    if (m_JobCount == 0)
        return;
    if (JobQueue* const queue = GetJobQueue())
        queue->SubmitBatch(m_FirstNode, m_LastNode, m_JobCount);
    m_FirstNode = nullptr;
    m_LastNode = nullptr;
    m_JobCount = 0;
}
} // namespace Nuvra
