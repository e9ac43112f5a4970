#pragma once
// WorkerSemaphore: the counting semaphore idle job workers sleep on. Its
// count never rises above the number of workers, so a burst of submissions
// wakes at most every worker once; the platform semaphore is signalled only
// for workers that are actually asleep (negative count).

#include "Runtime/Core/Threads/Semaphore.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
class WorkerSemaphore
{
public:
    explicit WorkerSemaphore(int32_t maximum) : m_Maximum(maximum) {}

    // Raises the count by n, but not above the maximum; wakes one sleeper
    // for each negative value passed.
    void Release(int32_t n);
    // Takes one from the count; sleeps when there was nothing to take.
    void Wait();

    int32_t GetCount() const { return m_Count.load(std::memory_order_acquire); }

private:
    std::atomic<int32_t> m_Count{0};
    const int32_t m_Maximum;
    Semaphore m_Semaphore;
};
} // namespace Nuvra
