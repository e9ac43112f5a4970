/*
 * Records marketing calls as entries of one bounded queue, with Push as the only way in.
 */
#include "Kits/Social/LocalMarketing.h"

#include "Runtime/Core/Logging/LogAssert.h"

#include <algorithm>

namespace Nuvra::Social
{
// At least 1: with 0, Push would find the empty queue full and pop from it.
LocalMarketing::LocalMarketing(size_t capacity) : m_Capacity(std::max<size_t>(capacity, 1)) {}

void LocalMarketing::Push(MarketingEntry entry)
{
    // With a capacity of 2, a third entry removes the first and the dropped count becomes 1.
    if (m_Queue.size() == m_Capacity)
    {
        m_Queue.pop_front();
        ++m_Dropped;
    }
    m_Queue.push_back(std::move(entry));
}

void LocalMarketing::StartLifecycleCollection()
{
    m_Collecting = true;
    Push({MarketingEntry::Kind::kLifecycleStart, {}, {}});
}

void LocalMarketing::PauseLifecycleCollection()
{
    m_Collecting = false;
    Push({MarketingEntry::Kind::kLifecyclePause, {}, {}});
}

void LocalMarketing::TrackAction(std::string_view action, ActionProperties properties)
{
    // Rejected before Push, so a nameless action cannot displace an older entry.
    if (action.empty())
    {
        ErrorString("Marketing analytics: an action needs a name; not tracked");
        return;
    }
    Push({MarketingEntry::Kind::kAction, std::string(action), std::move(properties)});
}
} // namespace Nuvra::Social
