/*
 * Turns a frame's input direction into the velocity kept in MovementState. StepMove chooses
 * between steering, the slide after release and rest, and hands each to StepVelocity, which sets
 * the velocity outright or blends it on ice. ClampToAchieved belongs after the move, since it
 * needs the distance really travelled.
 */
#include "Game/Player/Character/MovementStep.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::Vector3;

namespace
{
constexpr float kSpeedShare = 0.85f;

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}
} // namespace

void StepMove(MovementState& state, const MovementFrame& frame, Vector3 direction)
{
    if (frame.m_Reversed)
        direction = -direction;
    const bool moving = direction.get_sqrMagnitude() >= 1e-10f;
    if (state.m_IsMoving && !moving)
    {
        // StepVelocity overwrites m_MoveInput below, so the last moving frame's direction is saved
        // first. For a direction of length 1 the slide fades evenly from full strength to nothing
        // over m_SlideTime.
        state.m_SlideDirection = state.m_MoveInput;
        state.m_SlideSpeed = frame.m_SlideTime * state.m_SlideDirection.get_magnitude();
    }
    state.m_IsMoving = moving;
    if (moving)
        StepVelocity(state, frame, direction);
    else if (state.m_SlideSpeed > 0.0f)
    {
        state.m_SlideSpeed = std::max(state.m_SlideSpeed - frame.m_DeltaTime * frame.m_TimeFactor, 0.0f);
        StepVelocity(state, frame, state.m_SlideDirection * state.m_SlideSpeed / frame.m_SlideTime);
    }
    else
        StepVelocity(state, frame, Vector3(0.0f, 0.0f, 0.0f));
}

void StepVelocity(MovementState& state, const MovementFrame& frame, Vector3 direction)
{
    state.m_MoveInput = direction;
    const float fullSpeed = frame.m_MoveSpeed * kSpeedShare;
    const Vector3 target = direction * fullSpeed;
    if (!frame.m_OnIce)
    {
        state.m_Velocity = target;
        return;
    }
    const float ratio = fullSpeed > 0.0f ? Clamp01(state.m_Velocity.get_magnitude() / fullSpeed) : 1.0f;
    const float eased = 1.0f - (1.0f - ratio) * (1.0f - ratio);
    const float low = frame.m_IceGripLow * 0.97f;
    const float grip = low + (frame.m_IceGripHigh - low) * Clamp01(eased);
    // Grip is the share of the old velocity kept per fixed step: 0.95 gives the target a weight of
    // 0.05, and half that in a frame half as long.
    const float weight = (1.0f - grip) * (frame.m_DeltaTime / frame.m_FixedDeltaTime);
    state.m_Velocity = target * weight + state.m_Velocity * (1.0f - weight);
}

void ClampToAchieved(MovementState& state, const MovementFrame& frame, Vector3 travelled)
{
    const float scaledDelta = frame.m_DeltaTime * frame.m_TimeFactor;
    if (!frame.m_OnIce || scaledDelta <= 0.0f)
        return;
    // Measured over the same player time the move was made with, so it
    // compares with the velocity at any time factor.
    const Vector3 achieved = travelled / scaledDelta;
    // On ice, 0.1 travelled in 0.02 seconds means 5, so a velocity of 8 held up by an obstacle
    // drops to that.
    if (achieved.get_sqrMagnitude() < state.m_Velocity.get_sqrMagnitude())
        state.m_Velocity = achieved;
}

float SmallestSpeedFactor(std::span<const float> factors)
{
    if (factors.empty())
        return 1.0f;
    return *std::min_element(factors.begin(), factors.end());
}
} // namespace Game
