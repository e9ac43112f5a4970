#pragma once
// ThreadScheduling: how a Thread reads and sets its scheduling priority on the
// platform. Threads use the POSIX scheduler by default; tests inject a
// scheduler with a real range of priorities, because Linux's default policy
// (SCHED_OTHER) has a single level (min = max = 0) and every mapping would
// collapse to it.
//
//   FakeScheduling scheduling;            // derived from ThreadScheduling
//   thread.SetScheduling(&scheduling);    // before Run
//   thread.SetPriority(kBelowNormalPriority);

#include <pthread.h>

namespace Nuvra
{
class ThreadScheduling
{
public:
    virtual ~ThreadScheduling() = default;
    // The thread's policy and priority; false when they cannot be read.
    virtual bool GetScheduling(pthread_t thread, int& policy, int& priority) = 0;
    virtual bool SetPriority(pthread_t thread, int policy, int priority) = 0;
    virtual int GetMinPriority(int policy) = 0;
    virtual int GetMaxPriority(int policy) = 0;
};

// The process-wide POSIX scheduler.
ThreadScheduling& GetPlatformThreadScheduling();
} // namespace Nuvra
