#pragma once
// The two times the particle system reads from the time manager: the game
// time (stop and cull times) and the fixed delta time (the step of
// simulate calls). Main thread only, like the manager table behind them;
// without a time manager they answer 0 and the default fixed step.

#include "Runtime/Player/TimeManager.h"

namespace Nuvra
{
inline constexpr float kParticleDefaultFixedStep = 0.02f;

inline double ParticleGameTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurrentTime() : 0.0;
}

inline float ParticleFixedDeltaTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : kParticleDefaultFixedStep;
}
} // namespace Nuvra
