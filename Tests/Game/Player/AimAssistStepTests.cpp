// The cone aim assist frame by frame at 60 frames a second: how fast the
// internal angle turns and where it settles, the weight by the enemy's
// angle, the unwinding once the enemy is lost, and tuning with no band
// between the full-strength and the largest angle.

#include "Game/Player/Input/AimAssist.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Game::Testing
{
namespace
{
constexpr float kFrame = 1.0f / 60.0f;

// The internal angle in degrees.
float Degrees(const AimAssistState& state, const AimAssistTuning& tuning)
{
    return state.m_Angle * tuning.m_MaxAngle;
}

TEST(AimAssistStep, TheAngleTurnsAtMost112Point5DegreesASecondAndSettlesOnTheClampedEnemyAngle)
{
    const AimAssistTuning tuning;
    const struct
    {
        float m_Enemy;
        // After one frame, after half a second, and the applied rotation
        // once settled.
        float m_OneFrame;
        float m_HalfSecond;
        float m_Weight;
        float m_Rotation;
    } cases[] = {
        {30.0f, 1.875f, 30.0f, 0.8889f, 20.0f},
        {-30.0f, -1.875f, -30.0f, 0.8889f, -20.0f},
        {10.0f, 1.875f, 10.0f, 1.0f, 7.5f},
        // Beyond 45 degrees: the clamped 45 with weight 0, so no pull.
        {60.0f, 1.875f, 45.0f, 0.0f, 0.0f},
        {-170.0f, -1.875f, -45.0f, 0.0f, 0.0f},
        // A frame's step larger than the rest: it lands on the enemy.
        {1.0f, 1.0f, 1.0f, 1.0f, 0.75f},
    };
    for (const auto& c : cases)
    {
        AimAssistState state;
        StepAimAssist(state, tuning, true, c.m_Enemy, kFrame);
        EXPECT_NEAR(Degrees(state, tuning), c.m_OneFrame, 1e-3f) << c.m_Enemy;
        for (int frame = 1; frame < 30; ++frame)
            StepAimAssist(state, tuning, true, c.m_Enemy, kFrame);
        EXPECT_NEAR(Degrees(state, tuning), c.m_HalfSecond, 1e-3f) << c.m_Enemy;
        float rotation = 0.0f;
        for (int frame = 0; frame < 60; ++frame)
            rotation = StepAimAssist(state, tuning, true, c.m_Enemy, kFrame);
        EXPECT_NEAR(state.m_Weight, c.m_Weight, 1e-4f) << c.m_Enemy;
        EXPECT_NEAR(rotation, c.m_Rotation, 1e-3f) << c.m_Enemy;
    }
}

TEST(AimAssistStep, TheAngleNeverOvershootsWhileTurningBack)
{
    const AimAssistTuning tuning;
    AimAssistState state;
    for (int frame = 0; frame < 60; ++frame)
        StepAimAssist(state, tuning, true, 40.0f, kFrame);
    // Turning from 40 to 5 degrees takes 35 / 1.875 = 18.67 frames: 18
    // full steps, then the remainder.
    for (int frame = 0; frame < 18; ++frame)
        StepAimAssist(state, tuning, true, 5.0f, kFrame);
    EXPECT_NEAR(Degrees(state, tuning), 40.0f - 18 * 1.875f, 1e-3f);
    StepAimAssist(state, tuning, true, 5.0f, kFrame);
    EXPECT_NEAR(Degrees(state, tuning), 5.0f, 1e-4f);
}

TEST(AimAssistStep, ALostEnemyUnwindsAtHalfTheRateAndKeepsTheWeight)
{
    const AimAssistTuning tuning;
    for (float side : {1.0f, -1.0f})
    {
        AimAssistState state;
        for (int frame = 0; frame < 60; ++frame)
            StepAimAssist(state, tuning, true, 30.0f * side, kFrame);
        // 30 degrees back at 56.25 degrees a second: 32 frames.
        for (int frame = 0; frame < 16; ++frame)
            StepAimAssist(state, tuning, false, 0.0f, kFrame);
        EXPECT_NEAR(Degrees(state, tuning), 15.0f * side, 1e-3f);
        EXPECT_NEAR(state.m_Weight, 0.8889f, 1e-4f);
        float rotation = 1.0f;
        for (int frame = 0; frame < 17; ++frame)
            rotation = StepAimAssist(state, tuning, false, 0.0f, kFrame);
        EXPECT_EQ(state.m_Angle, 0.0f);
        EXPECT_EQ(rotation, 0.0f);
    }
}

TEST(AimAssistStep, TuningWithoutABandOrWithoutAnAngleNeverDividesByZero)
{
    AimAssistTuning equal;
    equal.m_FullAngle = equal.m_MaxAngle;
    AimAssistState inside;
    StepAimAssist(inside, equal, true, 20.0f, kFrame);
    EXPECT_EQ(inside.m_Weight, 1.0f);
    // Clamped to the largest angle, which is the full-strength one.
    AimAssistState beyond;
    StepAimAssist(beyond, equal, true, 50.0f, kFrame);
    EXPECT_EQ(beyond.m_Weight, 1.0f);
    AimAssistTuning inverted;
    inverted.m_FullAngle = 60.0f;
    AimAssistState wide;
    StepAimAssist(wide, inverted, true, 50.0f, kFrame);
    EXPECT_EQ(wide.m_Weight, 1.0f);

    AimAssistTuning none;
    none.m_MaxAngle = 0.0f;
    AimAssistState state{0.5f, 1.0f};
    EXPECT_EQ(StepAimAssist(state, none, true, 30.0f, kFrame), 0.0f);
    EXPECT_EQ(state.m_Angle, 0.0f);
}

TEST(AimAssistStep, TheGroundAngleIsPositiveToTheRightSeenFromAbove)
{
    EXPECT_NEAR(SignedGroundAngle(0.0f, 1.0f, 1.0f, 0.0f), 90.0f, 1e-3f);
    EXPECT_NEAR(SignedGroundAngle(0.0f, 1.0f, -1.0f, 0.0f), -90.0f, 1e-3f);
    EXPECT_NEAR(SignedGroundAngle(0.0f, 1.0f, std::sin(0.5236f), std::cos(0.5236f)), 30.0f, 1e-2f);
    EXPECT_NEAR(std::fabs(SignedGroundAngle(1.0f, 0.0f, -1.0f, 0.0f)), 180.0f, 1e-3f);
}
} // namespace
} // namespace Game::Testing
