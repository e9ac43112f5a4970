#include "Runtime/Core/Callbacks/ConcurrentCallbackArray.h"

#include <thread>

namespace Nuvra
{
namespace
{
// How many runs of concurrent arrays the calling thread is inside. An
// Unregister from inside one skips the grace period: it would wait for its
// own run.
thread_local int t_ConcurrentRunDepth = 0;
} // namespace

void ConcurrentCallbackSlots::Register(AnyFunction function)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Count < kMaxCallback)
        {
            m_Slots[m_Count++] = function;
            return;
        }
    }
    // Reported outside the lock: the report runs the log's own callbacks.
    ReportCallbackArrayFull();
}

void ConcurrentCallbackSlots::Unregister(AnyFunction function)
{
    bool removed = false;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        removed = RemoveCallbackSlot(m_Slots, m_Count, function);
    }
    if (removed && t_ConcurrentRunDepth == 0)
        WaitForRunsInFlight();
}

bool ConcurrentCallbackSlots::Contains(AnyFunction function) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (uint32_t i = 0; i < m_Count; ++i)
    {
        if (m_Slots[i] == function)
            return true;
    }
    return false;
}

uint32_t ConcurrentCallbackSlots::GetCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Count;
}

uint32_t ConcurrentCallbackSlots::BeginRun()
{
    ++t_ConcurrentRunDepth;
    std::lock_guard<std::mutex> lock(m_Mutex);
    const uint32_t parity = m_Epoch & 1u;
    ++m_ActiveRuns[parity];
    return parity;
}

ConcurrentCallbackSlots::AnyFunction ConcurrentCallbackSlots::Get(uint32_t index) const
{
    // The count is read again for every slot: registrations made during the
    // pass are seen, exactly as in the unlocked array.
    std::lock_guard<std::mutex> lock(m_Mutex);
    return index < m_Count ? m_Slots[index] : nullptr;
}

void ConcurrentCallbackSlots::EndRun(uint32_t runParity)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        --m_ActiveRuns[runParity];
    }
    --t_ConcurrentRunDepth;
}

void ConcurrentCallbackSlots::WaitForRunsInFlight()
{
    // Grace periods are serialised, so when one starts the previous one has
    // drained the other parity: every run still in flight counts in the
    // current parity. Moving the epoch on sends new runs to the other
    // counter, and the wait ends when the last old run leaves.
    std::lock_guard<std::mutex> gracePeriod(m_GracePeriodMutex);
    uint32_t oldParity;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        oldParity = m_Epoch & 1u;
        ++m_Epoch;
    }
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_ActiveRuns[oldParity] == 0)
                return;
        }
        // Runs are short (a log callback); give their threads the core.
        std::this_thread::yield();
    }
}
} // namespace Nuvra
