/*
 * Tick turns the interval into seconds for TickBy, which counts the tick, advances the clock and
 * only then calls the target.
 */
#include "Classes/Headless/VirtualDisplayLink.h"

namespace Nuvra
{
namespace
{
constexpr double kScreenRefreshRate = 60.0;
}

VirtualDisplayLink::VirtualDisplayLink(ManualPlayerClock& clock, std::function<void()> target)
    : m_Clock(clock), m_Target(std::move(target))
{
}

void VirtualDisplayLink::SetFrameInterval(int32_t interval)
{
    m_Interval = interval < 1 ? 1 : interval;
}

void VirtualDisplayLink::Tick()
{
    TickBy(static_cast<double>(m_Interval) / kScreenRefreshRate);
}

void VirtualDisplayLink::TickBy(double seconds)
{
    ++m_Ticks;
    m_Clock.Advance(seconds);
    // Pausing stops just this call; ticks and virtual time still move on.
    if (!m_Paused && m_Target)
        m_Target();
}
} // namespace Nuvra
