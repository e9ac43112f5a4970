#include "Game/Player/Input/AimAssist.h"

#include <algorithm>
#include <cmath>

namespace Game
{
namespace
{
constexpr float kDegreesPerRadian = 57.29578f;

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// 1 inside the full-strength angle, falling as 1 - q² to 0 at the largest
// angle. Tuning with no band between the two angles switches at once
// instead of dividing by zero.
float WeightAt(float clampedAngle, const AimAssistTuning& tuning)
{
    const float band = tuning.m_MaxAngle - tuning.m_FullAngle;
    const float over = std::fabs(clampedAngle) - tuning.m_FullAngle;
    const float q = band > 0.0f ? Clamp01(over / band) : (over > 0.0f ? 1.0f : 0.0f);
    return 1.0f - q * q;
}
} // namespace

float StepAimAssist(AimAssistState& state, const AimAssistTuning& tuning, bool hasEnemy, float enemyAngle,
                    float deltaTime)
{
    // A largest angle of 0 (or less) leaves nothing to turn through.
    if (!(tuning.m_MaxAngle > 0.0f))
    {
        state.m_Angle = 0.0f;
        return 0.0f;
    }
    if (hasEnemy)
    {
        const float clamped = std::clamp(enemyAngle, -tuning.m_MaxAngle, tuning.m_MaxAngle);
        const float error = clamped - state.m_Angle * tuning.m_MaxAngle;
        const float step = deltaTime * tuning.m_TurnRate;
        if (std::fabs(error / tuning.m_MaxAngle) < step)
            state.m_Angle = clamped / tuning.m_MaxAngle;
        else
            state.m_Angle += error < 0.0f ? -step : step;
        state.m_Weight = WeightAt(clamped, tuning);
    }
    else
    {
        const float step = deltaTime * tuning.m_TurnRate * 0.5f;
        if (std::fabs(state.m_Angle) < step)
            state.m_Angle = 0.0f;
        else
            state.m_Angle += state.m_Angle < 0.0f ? step : -step;
    }
    return AimAssistRotation(state, tuning);
}

float AimAssistRotation(const AimAssistState& state, const AimAssistTuning& tuning)
{
    return state.m_Angle * tuning.m_MaxAngle * tuning.m_Strength * state.m_Weight;
}

float SignedGroundAngle(float fromX, float fromZ, float toX, float toZ)
{
    const float cross = fromZ * toX - fromX * toZ;
    const float dot = fromX * toX + fromZ * toZ;
    return std::atan2(cross, dot) * kDegreesPerRadian;
}
} // namespace Game
