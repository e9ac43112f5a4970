#pragma once
// The dead zone of an on-screen stick's axis: readings within it rest at
// 0; with normalize the rest of the travel is stretched back to 0..1, so
// the stick still reaches full deflection at its edge.

#include <cmath>

namespace Game
{
inline float ApplyStickDeadZone(float value, float deadZone, bool normalize)
{
    const float magnitude = std::fabs(value);
    if (magnitude < deadZone)
        return 0.0f;
    if (!normalize || deadZone >= 1.0f)
        return value;
    return std::copysign((magnitude - deadZone) / (1.0f - deadZone), value);
}
} // namespace Game
