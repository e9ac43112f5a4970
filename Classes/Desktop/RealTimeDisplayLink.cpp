#include "Classes/Desktop/RealTimeDisplayLink.h"

#include <algorithm>

namespace Nuvra
{
RealTimeDisplayLink::RealTimeDisplayLink(const PlayerClock& clock, std::function<void()> target)
    : m_Clock(clock), m_Target(std::move(target)), m_Due(clock.GetSeconds())
{
}

void RealTimeDisplayLink::SetFrameInterval(int32_t interval)
{
    m_Interval = std::max(interval, 1);
}

bool RealTimeDisplayLink::Poll()
{
    const double now = m_Clock.GetSeconds();
    if (now < m_Due)
        return false;
    // The next tick one period after this one was due; after a long stall
    // the schedule restarts from now.
    m_Due += Period();
    if (m_Due <= now)
        m_Due = now + Period();
    if (m_Paused)
        return false;
    ++m_Ticks;
    m_Target();
    return true;
}

double RealTimeDisplayLink::SecondsUntilDue() const
{
    return std::max(0.0, m_Due - m_Clock.GetSeconds());
}
} // namespace Nuvra
