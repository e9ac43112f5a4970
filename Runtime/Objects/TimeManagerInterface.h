#pragma once
// TimeManagerInterface: the clock the object model reads (delayed calls
// compute due times from it), and the one request it makes of the clock
// (the pause state restarts frame timing). The time manager of the player loop owns the
// clock; until it exists, and in tests, this seam stands in for it. A null
// implementation (every time 0, frame 0) is installed by default; tests
// install a manual clock.
//
//   TimeManagerInterface* previous = SetTimeManagerInterface(&manualClock);
//   GetTimeManagerInterface().GetActiveTime();    // the manual clock's answer
//   SetTimeManagerInterface(previous);

#include <cstdint>

namespace Nuvra
{
class TimeManagerInterface
{
public:
    virtual ~TimeManagerInterface() = default;

    // The time of the current fixed step, in seconds.
    virtual double GetFixedTime() const = 0;
    // The time of the current frame, in seconds.
    virtual double GetFrameTime() const = 0;
    // The time scripts read as the current time: the fixed-step time inside
    // fixed steps, the frame time elsewhere.
    virtual double GetActiveTime() const = 0;
    // The number of frames begun so far.
    virtual int32_t GetFrameCount() const = 0;
    // The length of one fixed step, in seconds (the player's default here).
    virtual float GetFixedDeltaTime() const { return 0.02f; }
    // The active delta time: the fixed step inside fixed steps, the frame's
    // elsewhere (0 before any time has passed).
    virtual float GetDeltaTime() const { return 0.0f; }
    // 1 / the active delta time (0 before any time has passed).
    virtual float GetInverseDeltaTime() const { return 0.0f; }

    // Restarts frame timing at the next frame, so that the time spent paused
    // is not counted as one long frame (the player pause state calls it on
    // every change). Clocks that only answer the times above keep this
    // default, which does nothing.
    virtual void MarkAfterPause() {}
};

// The installed seam; never null (the null implementation when none is set).
TimeManagerInterface& GetTimeManagerInterface();
// Installs an implementation (null: the null implementation) and returns the
// one it replaces. Main thread.
TimeManagerInterface* SetTimeManagerInterface(TimeManagerInterface* implementation);
} // namespace Nuvra
