/*
 * Runs a batch of queued calls, swapped out first so newly queued ones wait.
 */
#include "Classes/Headless/HeadlessRunLoop.h"

namespace Nuvra
{
int HeadlessRunLoop::RunPending()
{
    std::deque<std::function<void()>> ready;
    ready.swap(m_Pending);
    int ran = 0;
    for (std::function<void()>& call : ready)
    {
        call();
        ++ran;
    }
    return ran;
}
} // namespace Nuvra
