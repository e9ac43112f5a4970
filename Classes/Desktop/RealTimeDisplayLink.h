#pragma once
// The desktop's display link: it calls its target once every `interval`
// refreshes of a 60 Hz screen as the clock behind the engine moves on, not
// faster; a late tick is not caught up with a burst.
//
//   RealTimeDisplayLink link(GetPlayerClock(), [&] { controller.repaintDisplayLink(); });
//   link.SetFrameInterval(2);                 // 30 frames per second
//   while (running) { Wait(link.SecondsUntilDue()); link.Poll(); }

#include "Classes/ShellPlatform.h"
#include "Runtime/Core/Utilities/PlayerClock.h"

#include <cstdint>
#include <functional>

namespace Nuvra
{
class RealTimeDisplayLink final : public ShellDisplayLink
{
public:
    RealTimeDisplayLink(const PlayerClock& clock, std::function<void()> target);

    void SetFrameInterval(int32_t interval) override;
    int32_t GetFrameInterval() const override { return m_Interval; }
    void SetPaused(bool paused) override { m_Paused = paused; }
    bool IsPaused() const override { return m_Paused; }

    // Calls the target when a tick is due and the link runs; true when it did.
    bool Poll();
    double SecondsUntilDue() const;
    int64_t GetTickCount() const { return m_Ticks; }

private:
    double Period() const { return m_Interval / 60.0; }

    const PlayerClock& m_Clock;
    std::function<void()> m_Target;
    int32_t m_Interval = 1;
    bool m_Paused = false;
    double m_Due;
    int64_t m_Ticks = 0;
};
} // namespace Nuvra
