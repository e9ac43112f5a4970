#pragma once
// The headless main run loop: calls scheduled on it and blocks put on the
// main queue run in the order they were queued, when the loop is run
// between display-link ticks. A call queued while the loop runs waits for
// the next run, as it would on a run loop that has already picked its sources.

#include <deque>
#include <functional>

namespace Nuvra
{
class HeadlessRunLoop
{
public:
    void Enqueue(std::function<void()> call) { m_Pending.push_back(std::move(call)); }
    // Runs what was queued before the call; answers how many ran.
    int RunPending();
    size_t GetPendingCount() const { return m_Pending.size(); }

private:
    std::deque<std::function<void()>> m_Pending;
};
} // namespace Nuvra
