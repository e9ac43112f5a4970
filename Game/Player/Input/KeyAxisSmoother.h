#pragma once
// One keyboard axis eased towards -1, 0 or +1: the two bindings give the
// target, the press rate drives it out and the release rate back to 0, in
// the player's time.

#include <cmath>

namespace Game
{
struct KeyAxisSmoother
{
    float m_PressRate = 5.0f;
    float m_ReleaseRate = 5.0f;
    float m_Value = 0.0f;

    void Update(bool positiveHeld, bool negativeHeld, float deltaTime, float timeFactor)
    {
        const float target = (positiveHeld ? 1.0f : 0.0f) - (negativeHeld ? 1.0f : 0.0f);
        const float diff = target - m_Value;
        const float rate = target == 0.0f ? m_ReleaseRate : m_PressRate;
        const float step = (diff < 0.0f ? -1.0f : 1.0f) * rate * deltaTime * timeFactor;
        if (std::fabs(step) > std::fabs(diff))
            m_Value = target;
        else
            m_Value += step;
    }
};
} // namespace Game
