#pragma once
// PlayerClock: the one clock every library reads for elapsed time (the time
// manager, device timing, physics, audio, the loader). It answers seconds
// since the process started reading it, as a double. The default clock
// stands on the platform's monotonic clock; tests install a manual clock and
// the headless shell its virtual one, so every timed behaviour can be driven
// step by step.
//
//   double now = GetTimeSinceStartup();          // through the installed clock
//   ManualPlayerClock clock;                      // tests
//   PlayerClock* previous = SetPlayerClock(&clock);
//   clock.Advance(0.5);
//   SetPlayerClock(previous);

namespace Nuvra
{
class PlayerClock
{
public:
    virtual ~PlayerClock() = default;
    // Seconds since the clock's origin; never decreases.
    virtual double GetSeconds() const = 0;
    // A clock that moves only when told: waiting on another thread takes
    // no time on it, so what a run shows cannot depend on how busy the
    // machine is when its waits are made.
    virtual bool IsStepped() const { return false; }
};

// A clock that moves only when told: for tests and replays.
class ManualPlayerClock : public PlayerClock
{
public:
    double GetSeconds() const override { return m_Seconds; }
    bool IsStepped() const override { return true; }
    void SetSeconds(double seconds) { m_Seconds = seconds; }
    void Advance(double seconds) { m_Seconds += seconds; }

private:
    double m_Seconds = 0.0;
};

// The installed clock; the monotonic clock when none is installed.
PlayerClock& GetPlayerClock();
// Installs a clock (null: back to the monotonic clock) and answers the one
// it replaces (null when the monotonic clock was answering). Installing
// happens at start-up or in a test's set-up, while nothing reads the clock.
PlayerClock* SetPlayerClock(PlayerClock* clock);

// Seconds since the first reading of the monotonic clock in the process (or
// the installed clock's answer). Any thread.
double GetTimeSinceStartup();
} // namespace Nuvra
