/*
 * Answers the device's local time of day, and keeps the one installed clock that can replace it; a
 * null s_Clock stands for the built-in local clock.
 */
#include "Game/World/Boss/DeviceClock.h"

#include <ctime>

namespace Game
{
namespace
{
DeviceClock s_LocalClock;
DeviceClock* s_Clock = nullptr;
} // namespace

DeviceTime DeviceClock::Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // A failed conversion answers 0:00:00.
    if (localtime_r(&now, &local) == nullptr)
        return {};
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

DeviceClock& GetDeviceClock() { return s_Clock != nullptr ? *s_Clock : s_LocalClock; }

DeviceClock* SetDeviceClock(DeviceClock* clock)
{
    DeviceClock* previous = s_Clock;
    s_Clock = clock;
    return previous;
}
} // namespace Game
