#include "Runtime/Core/Jobs/WorkerSemaphore.h"

#include "Runtime/Core/Threads/SpinWait.h"

#include <algorithm>
#include <climits>

namespace Nuvra
{
namespace
{
// The count never goes below this, so a decrement can never overflow.
constexpr int32_t kLowestCount = -INT32_MAX;
} // namespace

void WorkerSemaphore::Release(int32_t n)
{
    if (n <= 0)
        return;
    int32_t count = m_Count.load(std::memory_order_acquire);
    for (;;)
    {
        const int32_t raised =
            static_cast<int32_t>(std::min<int64_t>(m_Maximum, static_cast<int64_t>(count) + n));
        if (raised <= count)
            return;
        // acq_rel: work published before the release is seen by the woken worker.
        if (m_Count.compare_exchange_weak(count, raised, std::memory_order_acq_rel))
        {
            // Each value below zero that we passed was one sleeping worker.
            for (int32_t value = count; value < std::min<int32_t>(raised, 0); ++value)
                m_Semaphore.Signal();
            return;
        }
    }
}

void WorkerSemaphore::Wait()
{
    int32_t count = m_Count.load(std::memory_order_acquire);
    for (;;)
    {
        if (count == kLowestCount)
        {
            SpinWaitHint();
            count = m_Count.load(std::memory_order_acquire);
            continue;
        }
        // seq_cst: ordered with the workers' pending/awake counters.
        if (m_Count.compare_exchange_weak(count, count - 1, std::memory_order_seq_cst))
            break;
    }
    // Nothing to take: sleep until a release passes our (negative) slot.
    if (count <= 0)
        m_Semaphore.WaitForSignal(); // the platform wait is a full barrier itself
}
} // namespace Nuvra
