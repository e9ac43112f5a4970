#include "Runtime/Core/Jobs/BlockRange.h"
#include "Runtime/Core/Jobs/JobBatchDispatcher.h"
#include "Runtime/Core/Jobs/JobFenceList.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <dirent.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Nuvra
{
namespace
{
// Every case runs against a fresh job system; workers are few, as on the
// 2-core machines the tests run on.
class JobQueueThreaded : public testing::Test
{
protected:
    void StartJobSystem(int workers) { CreateJobQueue("Nuvra Job System", "Worker Thread", workers); }
    void SetUp() override { StartJobSystem(2); }
    void TearDown() override { DestroyJobQueue(); }
    void RestartJobSystem(int workers)
    {
        DestroyJobQueue();
        StartJobSystem(workers);
    }
};

void PollUntilDone(const JobFence& fence)
{
    // Does not help: only the workers can finish the group.
    while (!IsJobFenceDone(fence))
        Thread::Sleep(0);
}

// The scheduler state of a thread of this process ('S' while it sleeps).
char ThreadState(pid_t thread)
{
    const std::string path = "/proc/self/task/" + std::to_string(thread) + "/stat";
    FILE* const file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return '?';
    char line[512] = {};
    const size_t length = std::fread(line, 1, sizeof(line) - 1, file);
    std::fclose(file);
    const std::string text(line, length);
    const size_t close = text.rfind(')'); // the name may hold spaces
    return close != std::string::npos && close + 2 < text.size() ? text[close + 2] : '?';
}

std::atomic<pid_t> s_MainThread{0};

void WaitUntilMainThreadSleeps()
{
    while (ThreadState(s_MainThread.load()) != 'S')
        Thread::Sleep(0);
}

// Keeps a worker busy until the test lets it go, so that only the main
// thread touches the groups scheduled meanwhile.
struct WorkerBlock
{
    std::atomic<bool> m_Started{false};
    std::atomic<bool> m_Open{false};
};

void HoldWorker(void* userData)
{
    WorkerBlock* const block = static_cast<WorkerBlock*>(userData);
    block->m_Started = true;
    while (!block->m_Open.load())
        Thread::Sleep(0);
}

// Once let go, still holds the worker until the main thread is asleep joining
// it in DestroyJobQueue: the worker then quits without taking anything from
// the group queue.
void HoldWorkerUntilDestroyed(void* userData)
{
    HoldWorker(userData);
    WaitUntilMainThreadSleeps();
}

// Occupies the only worker of a one-worker job system with `hold`.
void BlockTheWorker(JobFunction hold, WorkerBlock& block, JobFence& fence)
{
    ScheduleJob(fence, hold, &block, kJobScheduleReleaseImmediately);
    while (!block.m_Started.load())
        Thread::Sleep(0);
}

// ---- for-each and combine -----------------------------------------------------

struct ForEachRecord
{
    std::atomic<int> m_Calls[10] = {};
    std::atomic<int> m_Finished{0};
    std::atomic<int> m_Combines{0};
    std::atomic<int> m_FinishedAtCombine{-1};
    std::atomic<bool> m_CombineStarted{false};
    std::atomic<bool> m_ReleaseCombine{false};
};

void RecordIndex(void* userData, unsigned index)
{
    ForEachRecord* const record = static_cast<ForEachRecord*>(userData);
    record->m_Calls[index].fetch_add(1);
    record->m_Finished.fetch_add(1);
}

void HeldCombine(void* userData)
{
    ForEachRecord* const record = static_cast<ForEachRecord*>(userData);
    record->m_FinishedAtCombine = record->m_Finished.load();
    record->m_Combines.fetch_add(1);
    record->m_CombineStarted = true;
    while (!record->m_ReleaseCombine.load())
        Thread::Sleep(0);
}

TEST_F(JobQueueThreaded, ForEachCallsEveryIndexOnceAndCombinesAfterAll)
{
    ForEachRecord record;
    JobFence fence;
    ScheduleJobForEach(fence, RecordIndex, &record, 10, HeldCombine);
    ASSERT_FALSE(fence.IsNull());

    while (!record.m_CombineStarted.load())
        Thread::Sleep(0);
    // Every iteration has run, but the fence waits for the combine step.
    EXPECT_FALSE(IsJobFenceDone(fence));
    record.m_ReleaseCombine = true;
    WaitForJobFence(fence);
    EXPECT_TRUE(fence.IsNull());

    for (int index = 0; index < 10; ++index)
        EXPECT_EQ(record.m_Calls[index].load(), 1) << "index " << index;
    EXPECT_EQ(record.m_Combines.load(), 1);
    EXPECT_EQ(record.m_FinishedAtCombine.load(), 10);
}

// More ready work than one thread keeps for itself spills over to the shared
// lists; none of it may be lost or run twice, whichever thread scheduled it.
constexpr unsigned kSpillCount = 20000;

void CountCall(void* userData)
{
    static_cast<std::atomic<int>*>(userData)->fetch_add(1);
}

void CountIndexCall(void* userData, unsigned index)
{
    static_cast<std::atomic<int>*>(userData)[index].fetch_add(1);
}

void ScheduleSpillingForEachAndWait(void* userData)
{
    JobFence fence;
    ScheduleJobForEach(fence, CountIndexCall, userData, kSpillCount, nullptr, kJobScheduleReleaseImmediately);
    WaitForJobFence(fence);
}

TEST_F(JobQueueThreaded, WorkBeyondWhatOneThreadKeepsRunsOnceEach)
{
    const auto separateGroupsInOneBatch = [](std::atomic<int>* calls)
    {
        std::vector<JobFence> fences(kSpillCount);
        {
            JobBatchDispatcher batch(kJobScheduleDefault, JobBatchDispatcher::kNeverKick);
            for (unsigned index = 0; index < kSpillCount; ++index)
                batch.ScheduleJob(fences[index], CountCall, &calls[index]);
        }
        for (JobFence& fence : fences)
            WaitForJobFence(fence);
    };
    const auto forEachFromAWorker = [](std::atomic<int>* calls)
    {
        JobFence outer;
        ScheduleJob(outer, ScheduleSpillingForEachAndWait, calls, kJobScheduleReleaseImmediately);
        WaitForJobFence(outer);
    };
    const struct
    {
        const char* m_Name;
        void (*m_Run)(std::atomic<int>*);
    } cases[] = {
        {"for-each released here", [](std::atomic<int>* calls) { ScheduleSpillingForEachAndWait(calls); }},
        {"separate groups in one batch", separateGroupsInOneBatch},
        {"for-each released on a worker", forEachFromAWorker},
    };
    for (const auto& testCase : cases)
    {
        std::vector<std::atomic<int>> calls(kSpillCount);
        testCase.m_Run(calls.data());
        unsigned wrong = 0;
        for (const std::atomic<int>& count : calls)
            wrong += count.load() == 1 ? 0 : 1;
        EXPECT_EQ(wrong, 0u) << testCase.m_Name;
    }
}

TEST_F(JobQueueThreaded, NothingToScheduleLeavesNothingToWaitFor)
{
    ForEachRecord record;
    JobFence fence;
    ScheduleJobForEach(fence, RecordIndex, &record, 0, HeldCombine);
    EXPECT_TRUE(fence.IsNull());
    EXPECT_TRUE(IsJobFenceDone(fence));
    EXPECT_EQ(record.m_Combines.load(), 0);

    // A count of 0 does not even touch the output fence.
    JobFence earlier;
    ScheduleJobForEach(earlier, RecordIndex, &record, 1, nullptr);
    const JobFence kept = earlier;
    ScheduleDifferentJobs(earlier, nullptr, 0);
    EXPECT_EQ(earlier.m_Group, kept.m_Group);
    EXPECT_EQ(earlier.m_Version, kept.m_Version);
    WaitForJobFence(earlier);
}

// Regression: a for-each of 0x7FFFFFFF iterations with a combine step was
// accepted, and its remaining count (iterations + 1) reached the hold bit.
TEST_F(JobQueueThreaded, ForEachCountsThatWouldReachTheHoldBitAreRefused)
{
    ForEachRecord record;
    JobFence fence;
    LogCapture log;
    ScheduleJobForEach(fence, RecordIndex, &record, kMaxJobForEachIterations, HeldCombine);
    EXPECT_TRUE(fence.IsNull());
    EXPECT_EQ(record.m_Finished.load(), 0);
    EXPECT_EQ(record.m_Combines.load(), 0);
    EXPECT_EQ(log.Entries().size(), 1u);
}

// ---- dependencies -------------------------------------------------------------

struct Sequence
{
    std::atomic<int> m_Next{0};
    std::atomic<int> m_FirstAt{-1};
    std::atomic<int> m_SecondAt{-1};
    std::atomic<bool> m_Release{true};
};

void RunFirst(void* userData)
{
    Sequence* const sequence = static_cast<Sequence*>(userData);
    while (!sequence->m_Release.load())
        Thread::Sleep(0);
    sequence->m_FirstAt = sequence->m_Next.fetch_add(1);
}

void RunSecond(void* userData)
{
    Sequence* const sequence = static_cast<Sequence*>(userData);
    sequence->m_SecondAt = sequence->m_Next.fetch_add(1);
}

TEST_F(JobQueueThreaded, DependentGroupRunsOnlyAfterItsDependency)
{
    enum DependencyState
    {
        kNotStarted, // held in a batch that is not kicked yet: nobody has released it
        kRunning,    // its job is running and blocked
    };
    struct Case
    {
        DependencyState m_State;
        uint32_t m_DependentFlags;
    };
    const Case cases[] = {
        {kNotStarted, kJobScheduleDefault},
        {kNotStarted, kJobScheduleReleaseImmediately},
        {kRunning, kJobScheduleDefault},
        {kRunning, kJobScheduleReleaseImmediately},
    };
    for (const Case& c : cases)
    {
        Sequence sequence;
        JobFence first;
        JobFence second;
        if (c.m_State == kNotStarted)
        {
            JobBatchDispatcher batch(0, JobBatchDispatcher::kNeverKick);
            batch.ScheduleJob(first, RunFirst, &sequence);
            ScheduleJob(second, RunSecond, &sequence, first, c.m_DependentFlags);
            WaitForJobFence(second);
        } // the batch kicks its (already released) group here
        else
        {
            sequence.m_Release = false;
            ScheduleJob(first, RunFirst, &sequence);
            ScheduleJob(second, RunSecond, &sequence, first, c.m_DependentFlags);
            sequence.m_Release = true;
            WaitForJobFence(second);
        }
        EXPECT_TRUE(IsJobFenceDone(first));
        WaitForJobFence(first);
        EXPECT_EQ(sequence.m_FirstAt.load(), 0) << "case " << &c - cases;
        EXPECT_EQ(sequence.m_SecondAt.load(), 1) << "case " << &c - cases;
    }
}

// ---- waiting ----------------------------------------------------------------

struct Handshake
{
    std::atomic<bool> m_Started{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_RanOnMainThread{true};
};

void FinishOnceMainThreadSleeps(void* userData)
{
    Handshake* const handshake = static_cast<Handshake*>(userData);
    handshake->m_RanOnMainThread = IsMainThread();
    handshake->m_Started = true;
    WaitUntilMainThreadSleeps();
    handshake->m_Finished = true;
}

TEST_F(JobQueueThreaded, MainThreadSleepsInAWaitAndIsWokenByTheCompletion)
{
    s_MainThread = gettid();
    Handshake handshake;
    JobFence fence;
    ScheduleJob(fence, FinishOnceMainThreadSleeps, &handshake, kJobScheduleReleaseImmediately);
    // Let a worker take the job, so the main thread has nothing to help with.
    while (!handshake.m_Started.load())
        Thread::Sleep(0);

    // The job finishes only once this thread is seen asleep: the wait must sleep.
    WaitForJobFence(fence);
    EXPECT_TRUE(handshake.m_Finished);
    EXPECT_FALSE(handshake.m_RanOnMainThread);
}

TEST_F(JobQueueThreaded, SchedulingIntoAFenceStillHoldingAGroupWaitsForItFirst)
{
    s_MainThread = gettid();
    Handshake handshake;
    Sequence sequence;
    JobFence fence;
    ScheduleJob(fence, FinishOnceMainThreadSleeps, &handshake, kJobScheduleReleaseImmediately);
    while (!handshake.m_Started.load())
        Thread::Sleep(0);

    ScheduleJob(fence, RunSecond, &sequence);
    // The first job cannot finish unless this call waited (asleep) for it.
    EXPECT_TRUE(handshake.m_Finished);
    WaitForJobFence(fence);
    EXPECT_EQ(sequence.m_SecondAt.load(), 0);
}

struct NestedWait
{
    std::atomic<std::thread::id> m_Waiter{};
    std::atomic<int> m_InnerRuns{0};
    std::atomic<int> m_InnerRunsElsewhere{0};
};

void InnerJob(void* userData, unsigned)
{
    NestedWait* const nested = static_cast<NestedWait*>(userData);
    nested->m_InnerRuns.fetch_add(1);
    if (std::this_thread::get_id() != nested->m_Waiter.load())
        nested->m_InnerRunsElsewhere.fetch_add(1);
}

void OuterJob(void* userData)
{
    NestedWait* const nested = static_cast<NestedWait*>(userData);
    nested->m_Waiter = std::this_thread::get_id();
    JobFence inner;
    ScheduleJobForEach(inner, InnerJob, nested, 4, nullptr, kJobScheduleReleaseImmediately);
    WaitForJobFence(inner);
}

TEST_F(JobQueueThreaded, WorkerThatWaitsRunsTheJobsItWaitsFor)
{
    RestartJobSystem(1);
    NestedWait nested;
    JobFence outer;
    ScheduleJob(outer, OuterJob, &nested, kJobScheduleReleaseImmediately);
    // The main thread does not help; the one worker is busy waiting, so
    // only its own wait can run the inner jobs.
    PollUntilDone(outer);
    WaitForJobFence(outer);
    EXPECT_EQ(nested.m_InnerRuns.load(), 4);
    EXPECT_EQ(nested.m_InnerRunsElsewhere.load(), 0);
}

TEST_F(JobQueueThreaded, FenceKeptAfterItsGroupWasReusedStillReportsDone)
{
    // With the only worker held, this thread runs the group itself and hands
    // the record back to the (otherwise empty) pool before its wait returns,
    // so the next group is made from the same record.
    RestartJobSystem(1);
    WorkerBlock block;
    JobFence blocker;
    BlockTheWorker(HoldWorker, block, blocker);

    Sequence sequence;
    JobFence fence;
    ScheduleJob(fence, RunSecond, &sequence, kJobScheduleReleaseImmediately);
    const JobFence stale = fence;
    WaitForJobFence(fence);

    // Queued and not released: nobody is free to run it yet.
    JobFence reuse;
    ScheduleJob(reuse, RunSecond, &sequence);
    EXPECT_EQ(reuse.m_Group, stale.m_Group) << "the pool hands the same group out again";
    EXPECT_FALSE(IsJobFenceDone(reuse));
    EXPECT_TRUE(IsJobFenceDone(stale));

    block.m_Open = true;
    WaitForJobFence(reuse);
    WaitForJobFence(blocker);
    EXPECT_EQ(sequence.m_Next.load(), 2);
}

// ---- batches and fence lists -------------------------------------------------

void CountJob(void* userData)
{
    static_cast<std::atomic<int>*>(userData)->fetch_add(1);
}

TEST_F(JobQueueThreaded, BatchRunsNothingUntilKicked)
{
    std::atomic<int> runs{0};
    std::vector<JobFence> fences(10);
    JobBatchDispatcher batch(0, JobBatchDispatcher::kNeverKick);
    for (JobFence& fence : fences)
        batch.ScheduleJob(fence, CountJob, &runs);
    // Not in any queue: no worker can have started them.
    for (const JobFence& fence : fences)
        EXPECT_FALSE(IsJobFenceDone(fence));
    EXPECT_EQ(runs.load(), 0);

    batch.KickJobs();
    for (const JobFence& fence : fences)
        PollUntilDone(fence);
    EXPECT_EQ(runs.load(), 10);
}

TEST_F(JobQueueThreaded, BatchKicksItselfWhenFullAndWhenDestroyed)
{
    std::atomic<int> runs{0};
    std::vector<JobFence> fences(64 + 3);
    {
        JobBatchDispatcher batch(0, 64);
        for (int index = 0; index < 64; ++index)
            batch.ScheduleJob(fences[index], CountJob, &runs);
        // The 64th job kicked the batch: workers finish it without help.
        for (int index = 0; index < 64; ++index)
            PollUntilDone(fences[index]);
        EXPECT_EQ(runs.load(), 64);
        for (int index = 64; index < 67; ++index)
            batch.ScheduleJob(fences[index], CountJob, &runs);
    }
    for (int index = 64; index < 67; ++index)
        PollUntilDone(fences[index]);
    EXPECT_EQ(runs.load(), 67);
}

struct ListWork
{
    std::atomic<int> m_Iterations{0};
};

void CountIteration(void* userData, unsigned)
{
    static_cast<ListWork*>(userData)->m_Iterations.fetch_add(1);
}

TEST_F(JobQueueThreaded, FenceListStandsForEveryListedGroup)
{
    LogCapture log;
    ListWork work;
    JobFenceList::Holder holder;
    JobFenceList::Begin(holder, 2);
    JobFenceList::AddJobForEach(holder, CountIteration, &work, 100, JobFence{}, nullptr);
    JobFenceList::AddJobForEach(holder, CountIteration, &work, 50, JobFence{}, nullptr);
    // One more than the capacity: reported and waited for at once, never lost.
    JobFenceList::AddJobForEach(holder, CountIteration, &work, 7, JobFence{}, nullptr);
    EXPECT_EQ(log.Entries().size(), 1u);
    JobFenceList::End(holder);
    ASSERT_FALSE(holder.m_Fence.IsNull());
    WaitForJobFence(holder.m_Fence);
    EXPECT_EQ(work.m_Iterations.load(), 157);
}

// ---- the job system itself -----------------------------------------------------

TEST_F(JobQueueThreaded, JobCountFollowsTheWorkerCount)
{
    RestartJobSystem(3);
    EXPECT_EQ(GetJobQueueThreadCount(), 3);
    EXPECT_EQ(CalculateJobCountWithMinIterations(1000, 10), 8);
    RestartJobSystem(10);
    EXPECT_EQ(CalculateJobCountWithMinIterations(1000, 10), 16);
}

TEST_F(JobQueueThreaded, ShutsDownCleanlyWithSleepingWorkers)
{
    RestartJobSystem(4);
    std::atomic<int> runs{0};
    JobFence fence;
    // Straight onto the ready stack: no group node is left in the group queue.
    ScheduleJob(fence, CountJob, &runs, kJobScheduleReleaseImmediately);
    WaitForJobFence(fence);
    while (GetJobQueue()->GetAwakeWorkerCount() != 0)
        Thread::Sleep(0);
    EXPECT_FALSE(ExecuteJobFromQueue()) << "nothing is left to run";

    DestroyJobQueue();
    EXPECT_FALSE(JobQueueExists());
    EXPECT_FALSE(ExecuteJobFromQueue());

    // Without a job system the work still happens, on the calling thread.
    ScheduleJob(fence, CountJob, &runs);
    EXPECT_TRUE(fence.IsNull());
    EXPECT_EQ(runs.load(), 2);
}

// Processor time (user + system, in clock ticks) of this process's threads
// with the given name, and how many there are.
struct NamedThreadTimes
{
    int m_Threads = 0;
    long m_Ticks = 0;
};

NamedThreadTimes ReadNamedThreadTimes(const char* name)
{
    NamedThreadTimes times;
    DIR* const tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return times;
    while (const dirent* entry = readdir(tasks))
    {
        if (entry->d_name[0] == '.')
            continue;
        const std::string path = std::string("/proc/self/task/") + entry->d_name + "/stat";
        FILE* const file = std::fopen(path.c_str(), "r");
        if (file == nullptr)
            continue;
        char line[512] = {};
        const size_t length = std::fread(line, 1, sizeof(line) - 1, file);
        std::fclose(file);
        const std::string text(line, length);
        const size_t open = text.find('(');
        const size_t close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos || text.substr(open + 1, close - open - 1) != name)
            continue;
        // After the name: state, then fields 4..13; utime and stime are 14 and 15.
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        long utime = 0;
        long stime = 0;
        for (int index = 3; index <= 15 && fields >> field; ++index)
        {
            if (index == 14)
                utime = std::stol(field);
            else if (index == 15)
                stime = std::stol(field);
        }
        ++times.m_Threads;
        times.m_Ticks += utime + stime;
    }
    closedir(tasks);
    return times;
}

struct Rendezvous
{
    std::atomic<int> m_Arrived{0};
    std::atomic<int> m_Passed{0};
};

// Returns only once both jobs of the group run at the same time, which needs
// two workers awake at once.
void MeetTheOtherJob(void* userData, unsigned)
{
    Rendezvous* const rendezvous = static_cast<Rendezvous*>(userData);
    rendezvous->m_Arrived.fetch_add(1);
    while (rendezvous->m_Arrived.load() < 2)
        Thread::Sleep(0);
    rendezvous->m_Passed.fetch_add(1);
}

// Schedules a group of two jobs that can only finish side by side, and
// answers whether two workers ran it without the main thread's help.
bool TwoWorkersMeet(uint32_t flags)
{
    Rendezvous rendezvous;
    JobFence fence;
    ScheduleJobForEach(fence, MeetTheOtherJob, &rendezvous, 2, nullptr, flags);
    for (int poll = 0; poll < 5000 && rendezvous.m_Passed.load() < 2; ++poll)
        usleep(1000);
    const bool met = rendezvous.m_Passed.load() == 2;
    WaitForJobFence(fence); // helps with a job no worker took
    return met;
}

// Idle workers must block, not spin: a job system that sits between a game's
// frames (or in a test process beside others) takes no processor time then,
// and the next burst still wakes as many workers as it has jobs, whether the
// scheduling thread or a worker releases the group.
TEST_F(JobQueueThreaded, IdleWorkersBlockAndTheNextBurstWakesThem)
{
    ASSERT_TRUE(TwoWorkersMeet(kJobScheduleReleaseImmediately)) << "both workers run";

    // Every worker goes to sleep within moments of running out of work.
    for (int poll = 0; poll < 5000 && GetJobQueue()->GetAwakeWorkerCount() != 0; ++poll)
        usleep(1000);
    ASSERT_EQ(GetJobQueue()->GetAwakeWorkerCount(), 0) << "idle workers stayed awake for 5 s";

    // Asleep, they take no processor time (a spinning worker would take the
    // whole interval).
    const NamedThreadTimes before = ReadNamedThreadTimes("Worker Thread");
    ASSERT_EQ(before.m_Threads, 2);
    usleep(300 * 1000);
    const NamedThreadTimes after = ReadNamedThreadTimes("Worker Thread");
    EXPECT_LE(after.m_Ticks - before.m_Ticks, sysconf(_SC_CLK_TCK) / 20) << "idle workers used the processor";

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE(round);
        EXPECT_TRUE(TwoWorkersMeet(round % 2 == 0 ? kJobScheduleDefault : kJobScheduleReleaseImmediately))
            << "the burst did not wake both workers";
        usleep(2000); // they go back to sleep in between
    }
}

int LiveThreadLabelAllocations()
{
    return GetMemoryManager().GetAllocator(kMemThread)->GetNumberOfAllocations();
}

// Regression: a group still held by the group queue when the job system was
// destroyed (only a worker's dequeue drops that hold) was never freed.
TEST_F(JobQueueThreaded, DestroyFreesGroupsTheGroupQueueStillHolds)
{
    ASSERT_NE(GetMemoryManager().GetAllocator(kMemThread), nullptr);
    s_MainThread = gettid();
    // Either the main thread's wait ran the group (only the queue's hold is
    // left), or its jobs never ran at all.
    for (const bool waitForGroup : {true, false})
    {
        DestroyJobQueue();
        const int before = LiveThreadLabelAllocations();
        StartJobSystem(1);

        WorkerBlock block;
        JobFence blocker;
        BlockTheWorker(HoldWorkerUntilDestroyed, block, blocker);
        // The only worker is busy: this group stays in the group queue.
        ForEachRecord record;
        JobFence queued;
        ScheduleJobForEach(queued, RecordIndex, &record, 3, nullptr);
        if (waitForGroup)
        {
            WaitForJobFence(queued);
            EXPECT_EQ(record.m_Finished.load(), 3);
        }

        block.m_Open = true;
        DestroyJobQueue();
        EXPECT_EQ(LiveThreadLabelAllocations(), before) << (waitForGroup ? "group run by a wait" : "group never run");
    }
}

// Many rounds of a for-each with combine and a dependent check job,
// scheduled both ways, with several threads scheduling at once.
struct Round
{
    std::atomic<int> m_Sum{0};
    std::atomic<int> m_Combined{0};
    std::atomic<int> m_CheckedSum{-1};
};

void AddIndex(void* userData, unsigned index)
{
    static_cast<Round*>(userData)->m_Sum.fetch_add(static_cast<int>(index));
}

void CombineRound(void* userData)
{
    static_cast<Round*>(userData)->m_Combined.fetch_add(1);
}

void CheckRound(void* userData)
{
    Round* const round = static_cast<Round*>(userData);
    round->m_CheckedSum = round->m_Combined.load() == 1 ? round->m_Sum.load() : -2;
}

TEST_F(JobQueueThreaded, StressOfDependentGroupsFromSeveralThreads)
{
#if defined(NUVRA_THREAD_SANITIZER)
    constexpr int kRounds = 100;
#else
    constexpr int kRounds = 1000;
#endif
    constexpr int kThreads = 3;
    constexpr unsigned kIterations = 32;
    std::vector<std::vector<Round>> rounds(kThreads);
    for (auto& perThread : rounds)
        perThread = std::vector<Round>(kRounds);

    auto schedule = [&](int thread)
    {
        for (int index = 0; index < kRounds; ++index)
        {
            Round& round = rounds[thread][index];
            const uint32_t flags = index % 2 == 0 ? kJobScheduleDefault : kJobScheduleReleaseImmediately;
            JobFence sum;
            JobFence check;
            ScheduleJobForEach(sum, AddIndex, &round, kIterations, CombineRound, flags);
            ScheduleJob(check, CheckRound, &round, sum, flags ^ kJobScheduleReleaseImmediately);
            WaitForJobFence(check);
            WaitForJobFence(sum);
        }
    };
    std::vector<std::thread> others;
    for (int thread = 1; thread < kThreads; ++thread)
        others.emplace_back(schedule, thread);
    schedule(0);
    for (std::thread& thread : others)
        thread.join();

    int wrong = 0;
    for (const auto& perThread : rounds)
        for (const Round& round : perThread)
            wrong += round.m_CheckedSum.load() == int(kIterations * (kIterations - 1) / 2) ? 0 : 1;
    EXPECT_EQ(wrong, 0);
}
// Chains of separately scheduled jobs that only the workers may run (the
// main thread polls without helping), with pauses long enough for idle
// workers to stop watching the queues and sleep: a schedule that skipped the
// wake-up a sleeping pool needed would hang here. Both a pool that fits the
// processors and one that outnumbers them (whose idle workers look once and
// sleep, without watching).
struct ChainStep
{
    std::atomic<int>* m_Next;
    int m_Expected;
    std::atomic<int> m_Runs{0};
    std::atomic<bool> m_WasInOrder{false};
};

void RunChainStep(void* userData)
{
    ChainStep* const step = static_cast<ChainStep*>(userData);
    step->m_WasInOrder = step->m_Next->load() == step->m_Expected;
    step->m_Next->fetch_add(1);
    step->m_Runs.fetch_add(1);
}

TEST_F(JobQueueThreaded, SeparateJobsReachSleepingAndSpinningWorkersInDependencyOrder)
{
#if defined(NUVRA_THREAD_SANITIZER)
    constexpr int kRounds = 300;
#else
    constexpr int kRounds = 3000;
#endif
    constexpr int kChainLength = 4;
    for (const int workers : {3, GetProcessorCount() + 1})
    {
        SCOPED_TRACE(workers);
        RestartJobSystem(workers);
        int wrong = 0;
        for (int round = 0; round < kRounds; ++round)
        {
            std::atomic<int> next{0};
            ChainStep steps[kChainLength];
            JobFence fences[kChainLength];
            for (int index = 0; index < kChainLength; ++index)
            {
                steps[index].m_Next = &next;
                steps[index].m_Expected = index;
                const uint32_t flags =
                    (round + index) % 2 == 0 ? kJobScheduleDefault : kJobScheduleReleaseImmediately;
                ScheduleJob(fences[index], RunChainStep, &steps[index],
                            index > 0 ? fences[index - 1] : JobFence{}, flags);
            }
            PollUntilDone(fences[kChainLength - 1]);
            for (const ChainStep& step : steps)
                wrong += step.m_Runs.load() == 1 && step.m_WasInOrder.load() ? 0 : 1;
            for (JobFence& fence : fences)
                WaitForJobFence(fence);
            if (round % 16 == 15)
                usleep(300); // the workers go back to sleep
        }
        EXPECT_EQ(wrong, 0);
    }
}
} // namespace
} // namespace Nuvra
