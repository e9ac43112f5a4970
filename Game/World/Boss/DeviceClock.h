#pragma once
// Where the arena display reads the device's time of day. The game's
// default reads the local clock; a seeded run and tests install a fixed
// time, so the clock label is the same on every run.
//
//   FixedDeviceClock at(13, 5, 0);
//   DeviceClock* previous = SetDeviceClock(&at);
//   ...
//   SetDeviceClock(previous);

#include <cstdint>

namespace Game
{
struct DeviceTime
{
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

class DeviceClock
{
public:
    virtual ~DeviceClock() = default;
    virtual DeviceTime Now();
};

class FixedDeviceClock : public DeviceClock
{
public:
    FixedDeviceClock(int32_t hour, int32_t minute, int32_t second) : m_Time{hour, minute, second} {}
    DeviceTime Now() override { return m_Time; }

private:
    DeviceTime m_Time;
};

DeviceClock& GetDeviceClock();
// Installs a clock (null puts the local clock back); answers the one it
// replaces.
DeviceClock* SetDeviceClock(DeviceClock* clock);
} // namespace Game
