#pragma once
// The cone aim assist's frame step, kept apart from the input controller
// so its turning can be checked without an engine. The assist's state is
// one angle, a fraction of the largest assist angle, that turns toward the
// enemy's (clamped) angle at a fixed rate, and a weight that fades the
// pull out between the full-strength angle and the largest one.
//
//   AimAssistState state;
//   float degrees = StepAimAssist(state, tuning, true, 30.0f, Time::get_deltaTime());

namespace Game
{
struct AimAssistTuning
{
    // Fractions of m_MaxAngle per second.
    float m_TurnRate = 2.5f;
    // Share of the assist rotation applied.
    float m_Strength = 0.75f;
    float m_MaxAngle = 45.0f;
    float m_FullAngle = 22.5f;
};

struct AimAssistState
{
    // -1..1, a fraction of m_MaxAngle.
    float m_Angle = 0.0f;
    float m_Weight = 0.0f;
};

// One frame: with an enemy at enemyAngle degrees (signed, about the
// vertical axis, positive to the right) the angle turns toward it; without
// one it unwinds toward 0 at half the rate and the weight stays. Answers
// the rotation in degrees to apply to the aim this frame.
float StepAimAssist(AimAssistState& state, const AimAssistTuning& tuning, bool hasEnemy, float enemyAngle,
                    float deltaTime);
// The rotation the state applies now, in degrees.
float AimAssistRotation(const AimAssistState& state, const AimAssistTuning& tuning);
// The signed angle in degrees (-180..180) from one ground direction to
// another (y ignored), positive when `to` lies clockwise seen from above.
float SignedGroundAngle(float fromX, float fromZ, float toX, float toZ);
} // namespace Game
