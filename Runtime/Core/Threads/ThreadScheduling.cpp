/*
 * Implements the scheduling interface directly on the POSIX calls, with a stateless object shared
 * by all callers.
 */
#include "Runtime/Core/Threads/ThreadScheduling.h"

#include <sched.h>

namespace Nuvra
{
namespace
{
class PosixThreadScheduling final : public ThreadScheduling
{
public:
    bool GetScheduling(pthread_t thread, int& policy, int& priority) override
    {
        sched_param parameters{};
        // The policy goes straight into the caller's variable; priority is assigned only on
        // success.
        if (pthread_getschedparam(thread, &policy, &parameters) != 0)
            return false;
        priority = parameters.sched_priority;
        return true;
    }

    bool SetPriority(pthread_t thread, int policy, int priority) override
    {
        sched_param parameters{};
        parameters.sched_priority = priority;
        // This call sets policy and priority together, so a caller changing only the priority must
        // pass the thread's current policy.
        return pthread_setschedparam(thread, policy, &parameters) == 0;
    }

    int GetMinPriority(int policy) override { return sched_get_priority_min(policy); }
    int GetMaxPriority(int policy) override { return sched_get_priority_max(policy); }
};
} // namespace

ThreadScheduling& GetPlatformThreadScheduling()
{
    // Built on the first call; the language makes that initialisation thread-safe.
    static PosixThreadScheduling s_Scheduling;
    return s_Scheduling;
}
} // namespace Nuvra
