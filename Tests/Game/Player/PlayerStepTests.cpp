// The player's time-scale easing and movement arithmetic frame by frame:
// clamped slow-down, eased speed-up, the time factor in and out of slow
// motion; coasting, the zero-direction threshold, ice grip and the wall
// clamp, the smallest speed factor.

#include "Game/Player/Character/MovementStep.h"
#include "Game/Player/Character/TimeScaleStep.h"

#include <gtest/gtest.h>

#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Vector3;
// One frame at 60 Hz, about 0.0167 s. It differs on purpose from the 0.02 s fixed step used by
// both frame builders, so a rule that mixes the two shows up as a ratio of 0.833.
constexpr float kFrame = 1.0f / 60.0f;

// Input for a single StepTimeScale call. The console scale keeps its default, with which the
// engine scale equals the eased scale; a test that needs another value sets it on the returned
// copy.
TimeScaleFrame Frame(float target, bool slow, float rate)
{
    TimeScaleFrame frame;
    frame.m_Target = target;
    frame.m_SlowMotionOn = slow;
    frame.m_Rate = rate;
    frame.m_UnscaledDelta = kFrame;
    frame.m_BaseFixedStep = 0.02f;
    frame.m_DefaultMaxDelta = 0.25f;
    return frame;
}

TEST(PlayerTimeScaleStep, SlowingDownIsClampedAtTheTargetAndTheArrivalFrameStopsTheAnimator)
{
    // The test leans on the default state lying away from 0.3: a state already at its target is
    // not applied, as the second call below shows.
    TimeScaleState state;
    const TimeScaleResult arrival = StepTimeScale(state, Frame(0.3f, true, 1.0f));
    ASSERT_TRUE(arrival.m_Applied);
    EXPECT_FLOAT_EQ(state.m_Current, 0.3f);
    EXPECT_FLOAT_EQ(arrival.m_EngineScale, 0.3f);
    EXPECT_FLOAT_EQ(arrival.m_FixedStep, 0.3f * 0.02f);
    EXPECT_FLOAT_EQ(arrival.m_MaxDelta, 0.3f * 0.25f);
    // In slow motion the factor stays 1, so the player slows with the world. Outside it the same
    // scale of 0.3 would give 1 / 0.3 = 3.33.
    EXPECT_FLOAT_EQ(state.m_TimeFactor, 1.0f);
    ASSERT_TRUE(arrival.m_HasAnimatorSpeed);
    EXPECT_FLOAT_EQ(arrival.m_AnimatorSpeed, 0.0f);
    // Nothing changes afterwards: the update returns early.
    const TimeScaleResult later = StepTimeScale(state, Frame(0.3f, true, 1.0f));
    // A caller has to look at m_Applied first: once the scale rests at its target, the result
    // carries nothing to hand on.
    EXPECT_FALSE(later.m_Applied);
    EXPECT_FALSE(later.m_HasAnimatorSpeed);
}

TEST(PlayerTimeScaleStep, SpeedingUpGrowsByRateTimesUnscaledDeltaAndTheFactorIsTheInverseScale)
{
    TimeScaleState state{0.3f, 1.0f, false};
    for (int frame = 1; frame <= 3; ++frame)
    {
        const TimeScaleResult result = StepTimeScale(state, Frame(1.0f, false, 2.0f));
        // 2.0 x 1/60 adds 0.0333 a frame: 0.3333, 0.3667, 0.4, and the factor falls with it: 3.0,
        // 2.73, 2.5.
        EXPECT_NEAR(state.m_Current, 0.3f + frame * 2.0f * kFrame, 1e-5f);
        EXPECT_NEAR(state.m_TimeFactor, 1.0f / state.m_Current, 1e-5f);
        EXPECT_FLOAT_EQ(result.m_AnimatorSpeed, state.m_TimeFactor);
    }
    // At 0.5 outside slow motion the player runs at twice the world's speed.
    TimeScaleState half{0.4f, 1.0f, false};
    // A rate of 100 would add 1.67 in one frame, so this also checks that speeding up stops at the
    // target instead of overshooting to 2.07.
    TimeScaleFrame towardsHalf = Frame(0.5f, false, 100.0f);
    StepTimeScale(half, towardsHalf);
    EXPECT_FLOAT_EQ(half.m_Current, 0.5f);
    EXPECT_FLOAT_EQ(half.m_TimeFactor, 2.0f);
}

TEST(PlayerTimeScaleStep, TheConsoleScaleReachesOnlyTheEngineAndAFullScaleSlowMotionIsAnErrorEachTime)
{
    TimeScaleState state{0.99f, 1.0f, false};
    TimeScaleFrame frame = Frame(1.0f, false, 1.0f);
    // If this reached the eased scale too, m_Current would read 0.5 and the time factor 2. Both
    // are expected at 1, with the halving in m_EngineScale alone.
    frame.m_ConsoleScale = 0.5f;
    const TimeScaleResult result = StepTimeScale(state, frame);
    EXPECT_FLOAT_EQ(state.m_Current, 1.0f);
    EXPECT_FLOAT_EQ(result.m_EngineScale, 0.5f);
    EXPECT_FLOAT_EQ(state.m_TimeFactor, 1.0f);

    // A slow-motion scale of 1: every application reports it, none sets
    // the animator.
    for (float start : {0.99f, 0.98f})
    {
        // At the speed-up rate 0.99 arrives at 1 in one frame, while 0.98 gets only to 0.9967. The
        // report is expected from both, so it must not hang on arrival.
        TimeScaleState slow{start, 1.0f, false};
        const TimeScaleResult applied = StepTimeScale(slow, Frame(1.0f, true, 1.0f));
        EXPECT_TRUE(applied.m_SlowMotionAtFullScale) << start;
        EXPECT_FALSE(applied.m_HasAnimatorSpeed) << start;
    }
}

// Off the ice and with normal controls unless a test sets the flags. The tests expect a unit
// direction to give 8.5, not the full 10.0 set here.
MovementFrame Walk(float delta = kFrame)
{
    MovementFrame frame;
    frame.m_MoveSpeed = 10.0f;
    frame.m_SlideTime = 0.5f;
    frame.m_DeltaTime = delta;
    frame.m_FixedDeltaTime = 0.02f;
    return frame;
}

TEST(PlayerMovementStep, ReleasingAFullInputCoastsForHalfASecondWithLinearlyFallingSpeed)
{
    MovementState state;
    const MovementFrame frame = Walk(0.1f);
    StepMove(state, frame, Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(state.m_Velocity.x, 8.5f);
    std::vector<float> speeds;
    for (int step = 0; step < 6; ++step)
    {
        StepMove(state, frame, Vector3(0.0f, 0.0f, 0.0f));
        speeds.push_back(state.m_Velocity.x);
    }
    // The coast loses 8.5 x 0.1 / 0.5 = 1.7 a step and is over after five. The sixth entry checks
    // that the speed rests at zero and does not turn negative.
    const std::vector<float> expected = {6.8f, 5.1f, 3.4f, 1.7f, 0.0f, 0.0f};
    for (size_t index = 0; index < expected.size(); ++index)
        EXPECT_NEAR(speeds[index], expected[index], 1e-4f) << index;
}

TEST(PlayerMovementStep, ADirectionShorterThanTheThresholdIsZeroAndStartsTheCoast)
{
    MovementState state;
    const MovementFrame frame = Walk(0.1f);
    StepMove(state, frame, Vector3(1.0f, 0.0f, 0.0f));
    // This pair of inputs brackets the threshold between 0.9e-5 and 1.1e-5. The shorter one gives
    // 6.8, the same first coast step as a released input.
    StepMove(state, frame, Vector3(0.9e-5f, 0.0f, 0.0f));
    EXPECT_FALSE(state.m_IsMoving);
    EXPECT_NEAR(state.m_Velocity.x, 6.8f, 1e-4f);
    // A direction just over the threshold ends the coast midway: movement resumes without waiting
    // for the speed to reach zero.
    StepMove(state, frame, Vector3(1.1e-5f, 0.0f, 0.0f));
    EXPECT_TRUE(state.m_IsMoving);
}

TEST(PlayerMovementStep, ReversedControlsWalkTheOtherWay)
{
    MovementState state;
    MovementFrame frame = Walk();
    frame.m_Reversed = true;
    StepMove(state, frame, Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(state.m_Velocity.z, -8.5f);
}

TEST(PlayerMovementStep, OnIceAt60HzAgainstA50HzStepTheVelocityGainsAboutThreePercentAFrame)
{
    MovementState state;
    MovementFrame frame = Walk();
    frame.m_OnIce = true;
    StepVelocity(state, frame, Vector3(1.0f, 0.0f, 0.0f));
    const float first = state.m_Velocity.x / 8.5f;
    // Worked out: 0.99 x 0.97 = 0.9603 leaves 0.0397 per fixed step, and 0.0397 x 0.8333 = 0.0331
    // for this shorter frame. Dividing the velocity by 8.5 turns it into a share of the target
    // speed.
    EXPECT_NEAR(first, (1.0f - 0.99f * 0.97f) * (kFrame / 0.02f), 1e-6f);
    EXPECT_NEAR(first, 0.033f, 0.001f);
    // The grip tightens as the speed approaches the target.
    StepVelocity(state, frame, Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_GT(state.m_Velocity.x / 8.5f - first, 0.0f);
    // The second gain must be positive yet smaller than the first, which rules out a constant
    // acceleration.
    EXPECT_LT(state.m_Velocity.x / 8.5f - first, first);
}

TEST(PlayerMovementStep, AShortMoveOnIceDropsTheSlideToTheAchievedVelocity)
{
    MovementState state;
    state.m_Velocity = Vector3(6.0f, 0.0f, 0.0f);
    MovementFrame frame = Walk(0.1f);
    frame.m_OnIce = true;
    // The last argument is the distance really covered: 0.2 in 0.1 s is a speed of 2, below the 6
    // held, so the slide drops to it.
    ClampToAchieved(state, frame, Vector3(0.2f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(state.m_Velocity.x, 2.0f);
    // A full move keeps the velocity; off the ice nothing is measured.
    ClampToAchieved(state, frame, Vector3(0.3f, 0.0f, 0.0f));
    // 0.3 in 0.1 s would be a speed of 3. The clamp only lowers, so the velocity stays at 2.
    EXPECT_FLOAT_EQ(state.m_Velocity.x, 2.0f);
    frame.m_OnIce = false;
    ClampToAchieved(state, frame, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(state.m_Velocity.x, 2.0f);
}

TEST(PlayerMovementStep, TheSmallestSpeedFactorWinsAndNoneGivesOne)
{
    EXPECT_FLOAT_EQ(SmallestSpeedFactor({}), 1.0f);
    const std::vector<float> factors = {0.5f, 0.8f};
    // The minimum, not the product, which would be 0.4. With no factors the result is the neutral
    // 1.
    EXPECT_FLOAT_EQ(SmallestSpeedFactor(factors), 0.5f);
}
} // namespace
} // namespace Game::Testing
