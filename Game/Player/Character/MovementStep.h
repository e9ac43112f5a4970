#pragma once
// The player's walking, coasting and ice sliding as plain arithmetic on
// the movement state; the component feeds it the frame's direction and
// moves its body by the velocity it leaves.

#include "ScriptingAPI/Math/Vectors.h"

#include <span>

namespace Game
{
struct MovementState
{
    NuvraEngine::Vector3 m_MoveInput;
    NuvraEngine::Vector3 m_SlideDirection;
    NuvraEngine::Vector3 m_Velocity;
    float m_SlideSpeed = 0.0f;
    bool m_IsMoving = false;
};

struct MovementFrame
{
    float m_MoveSpeed = 0.0f;
    float m_SlideTime = 0.5f;
    bool m_Reversed = false;
    bool m_OnIce = false;
    float m_IceGripLow = 0.99f;
    float m_IceGripHigh = 0.99f;
    float m_DeltaTime = 0.0f;
    float m_FixedDeltaTime = 0.02f;
    float m_TimeFactor = 1.0f;
};

// One frame's movement with coasting: sets the velocity (and the input
// it came from) that the body moves by this frame.
void StepMove(MovementState& state, const MovementFrame& frame, NuvraEngine::Vector3 direction);
// The velocity step alone (the target speed, eased on ice).
void StepVelocity(MovementState& state, const MovementFrame& frame, NuvraEngine::Vector3 direction);
// After the body moved on ice: a move that fell short (the body hit
// something) drops the sliding velocity to the achieved one.
void ClampToAchieved(MovementState& state, const MovementFrame& frame, NuvraEngine::Vector3 travelled);
// The smallest factor, 1 when there is none.
float SmallestSpeedFactor(std::span<const float> factors);
} // namespace Game
