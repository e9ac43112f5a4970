#pragma once
// A display link on virtual time: each tick stands for `interval` refreshes
// of a 60 Hz screen, moves the virtual clock on by interval / 60 s and then
// calls the target unless the link is paused. Ticks run back to back, so a
// run of N frames takes as long as the frames themselves and every time the
// engine reads comes from the clock.

#include "Classes/ShellPlatform.h"
#include "Runtime/Core/Utilities/PlayerClock.h"

#include <cstdint>
#include <functional>

namespace Nuvra
{
class VirtualDisplayLink final : public ShellDisplayLink
{
public:
    VirtualDisplayLink(ManualPlayerClock& clock, std::function<void()> target);

    void SetFrameInterval(int32_t interval) override;
    int32_t GetFrameInterval() const override { return m_Interval; }
    void SetPaused(bool paused) override { m_Paused = paused; }
    bool IsPaused() const override { return m_Paused; }

    void Tick();
    // A tick of that many seconds (a faster display than the interval's).
    void TickBy(double seconds);
    int64_t GetTickCount() const { return m_Ticks; }

private:
    ManualPlayerClock& m_Clock;
    std::function<void()> m_Target;
    int32_t m_Interval = 1;
    bool m_Paused = false;
    int64_t m_Ticks = 0;
};
} // namespace Nuvra
