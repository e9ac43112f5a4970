#include "Runtime/Core/Memory/ThreadCacheIndex.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
namespace ThreadCacheIndexDetail
{
// A plain int, so the fast path is one load without a thread-local guard.
constinit thread_local int t_Index = -1;

namespace
{
static_assert(kMaxThreadCacheIndices == 64, "the free set is one 64-bit word");
std::atomic<uint64_t> s_TakenIndices{0};

// Gives the number back when the thread exits. Constructed only when a number
// is taken, so threads that never allocate pay nothing.
struct IndexRelease
{
    bool m_IsArmed = false;
    ~IndexRelease()
    {
        const int index = t_Index;
        // Later frees on this thread (other thread-local destructors) go
        // without a cache from here on.
        t_Index = -2;
        if (index >= 0)
        {
            // release: this thread's last writes to the caches of the number
            // are seen by the next thread that takes it (acquire below).
            s_TakenIndices.fetch_and(~(uint64_t(1) << index), std::memory_order_release);
        }
    }
};
thread_local IndexRelease t_Release;
} // namespace

int Acquire()
{
    uint64_t taken = s_TakenIndices.load(std::memory_order_relaxed);
    for (;;)
    {
        if (taken == ~uint64_t(0))
        {
            t_Index = -2;
            return -1;
        }
        const int index = __builtin_ctzll(~taken);
        if (s_TakenIndices.compare_exchange_weak(taken, taken | (uint64_t(1) << index), std::memory_order_acquire,
                                                 std::memory_order_relaxed))
        {
            t_Index = index;
            // The first use of the release object registers its destructor for this thread.
            t_Release.m_IsArmed = true;
            return index;
        }
    }
}
} // namespace ThreadCacheIndexDetail
} // namespace Nuvra
