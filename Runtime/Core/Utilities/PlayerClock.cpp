#include "Runtime/Core/Utilities/PlayerClock.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"

#include <cstdint>

namespace Nuvra
{
namespace
{
constexpr double kSecondsPerNanosecond = 1e-9;

class MonotonicPlayerClock : public PlayerClock
{
public:
    double GetSeconds() const override
    {
        // The origin is taken once, by whichever thread reads first: a
        // function-local static is initialised exactly once even when
        // several threads race to it, so no reader sees a half-set origin.
        static const uint64_t s_Origin = GetMonotonicClockNanoseconds();
        const uint64_t now = GetMonotonicClockNanoseconds();
        return static_cast<double>(now - s_Origin) * kSecondsPerNanosecond;
    }
};

MonotonicPlayerClock s_MonotonicClock;
constinit ServiceSlot<PlayerClock> s_Clock(s_MonotonicClock);
} // namespace

PlayerClock& GetPlayerClock()
{
    return s_Clock.Get();
}

PlayerClock* SetPlayerClock(PlayerClock* clock)
{
    return s_Clock.Install(clock);
}

double GetTimeSinceStartup()
{
    return s_Clock.Get().GetSeconds();
}
} // namespace Nuvra
