// The input controller's arithmetic: the action-name table, the key axes'
// easing, and the aim stick's reach, snap-back, decay and follower.

#include "Game/Player/Input/ActionNames.h"
#include "Game/Player/Input/KeyAxisSmoother.h"
#include "Game/Player/Input/StickAim.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Vector2;
constexpr float kFrame = 1.0f / 60.0f;

TEST(InputActionNames, TwelveAndTwentyOneAndOutsideTheTableAreUnnamed)
{
    for (int32_t index : {12, 21, 22, -1})
        EXPECT_TRUE(ActionNames::Get(index).empty()) << index;
    for (int32_t index = 0; index <= 20; ++index)
    {
        if (index == 12)
            continue;
        EXPECT_FALSE(ActionNames::Get(index).empty()) << index;
    }
    EXPECT_TRUE(ActionNames::IsUnnamed(12));
    EXPECT_TRUE(ActionNames::IsUnnamed(21));
    EXPECT_FALSE(ActionNames::IsUnnamed(16));
}

TEST(InputKeyAxis, BothKeysGiveZeroAndAReleaseAtRateFiveReturnsInAFifthOfAScaledSecond)
{
    KeyAxisSmoother axis;
    axis.m_Value = 0.4f;
    for (int frame = 0; frame < 30; ++frame)
        axis.Update(true, true, kFrame, 1.0f);
    EXPECT_FLOAT_EQ(axis.m_Value, 0.0f);

    axis.m_Value = 1.0f;
    // Half speed of the world, twice the player's factor: 0.2 s of player time.
    for (int frame = 0; frame < 11; ++frame)
        axis.Update(false, false, kFrame / 2.0f, 2.0f);
    EXPECT_NEAR(axis.m_Value, 1.0f / 12.0f, 1e-5f);
    axis.Update(false, false, kFrame / 2.0f, 2.0f);
    axis.Update(false, false, kFrame / 2.0f, 2.0f);
    EXPECT_FLOAT_EQ(axis.m_Value, 0.0f);
    axis.Update(false, true, 0.1f, 1.0f);
    EXPECT_FLOAT_EQ(axis.m_Value, -0.5f);
}

StickAim Aim(float reach)
{
    StickAim aim;
    aim.m_CurrentReach = reach;
    aim.m_ReachDecayBase = 0.9f;
    aim.m_ReleaseDrop = 0.5f;
    return aim;
}

TEST(InputStickAim, FullDeflectionReachesTheCurrentReachAndSmallOnesStartFromTheSkewedMinimum)
{
    struct Case
    {
        Vector2 stick;
        float reach;
        float length;
    };
    // The minimum reach is 0.66 up and 2.66 down; the deflection adds its
    // share of the rest of the reach on top.
    const Case cases[] = {
        {Vector2(0.0f, 1.0f), 7.0f, 7.0f},
        {Vector2(0.0f, 1.0f), 12.0f, 12.0f},
        {Vector2(0.0f, 0.1001f), 7.0f, 0.66f + 0.1001f * (7.0f - 0.66f)},
        {Vector2(0.0f, -0.1001f), 7.0f, 2.66f + 0.1001f * (7.0f - 2.66f)},
        {Vector2(0.0f, 0.5f), 7.0f, 0.66f + 0.5f * (7.0f - 0.66f)},
    };
    for (const Case& entry : cases)
    {
        StickAim aim = Aim(entry.reach);
        const float length = entry.stick.get_magnitude();
        aim.Update(entry.stick, length, kFrame);
        EXPECT_NEAR(aim.m_Target.get_magnitude(), entry.length, 1e-4f) << entry.stick.y << " " << entry.reach;
    }
    StickAim aim = Aim(7.0f);
    EXPECT_FLOAT_EQ(aim.GetMinReach(1.0f), 0.66f);
    EXPECT_FLOAT_EQ(aim.GetMinReach(-1.0f), 2.66f);
}

TEST(InputStickAim, ASnapBackKeepsTheAimAndAfterTheHoldTheReachDecaysToItsMinimum)
{
    StickAim aim = Aim(7.0f);
    for (int frame = 0; frame < 120; ++frame)
        aim.Update(Vector2(1.0f, 0.0f), 1.0f, kFrame);
    ASSERT_NEAR(aim.m_Smoothed.x, 7.0f, 1e-3f);
    // The stick springs back to the centre in one frame.
    aim.Update(Vector2(0.0f, 0.0f), 0.0f, kFrame);
    EXPECT_NEAR(aim.m_Smoothed.x, 7.0f, 1e-3f);
    float held = kFrame;
    while (held < 0.39f)
    {
        aim.Update(Vector2(0.0f, 0.0f), 0.0f, kFrame);
        held += kFrame;
        ASSERT_NEAR(aim.m_Smoothed.x, 7.0f, 1e-3f) << held;
    }
    // One second of decay: a factor 0.9.
    for (int frame = 0; frame < 4; ++frame)
        aim.Update(Vector2(0.0f, 0.0f), 0.0f, kFrame);
    const float start = aim.m_Smoothed.x;
    for (int frame = 0; frame < 60; ++frame)
        aim.Update(Vector2(0.0f, 0.0f), 0.0f, kFrame);
    EXPECT_NEAR(aim.m_Smoothed.x / start, 0.9f, 1e-3f);
    // Never below the minimum reach of its direction (1.66 sideways).
    for (int frame = 0; frame < 60 * 60; ++frame)
        aim.Update(Vector2(0.0f, 0.0f), 0.0f, kFrame);
    EXPECT_NEAR(aim.m_Smoothed.x, 1.66f, 1e-3f);
}

TEST(InputStickAim, TheFollowerCoversMostOfTheWayButKeepsWithinTheSpeedLimits)
{
    struct Case
    {
        float distance;
        float expectedStep;
    };
    // 98 % a second is 1 - 0.02^(1/60) ≈ 6.3 % a frame; the limits are
    // 5 and 25 units a second.
    const float share = 1.0f - std::pow(0.02f, kFrame);
    const Case cases[] = {
        {0.05f, 0.05f},                   // within the minimum step: arrives
        {1.0f, 5.0f * kFrame},            // the minimum speed wins
        {5.0f, 5.0f * share},             // the share wins
        {20.0f, 25.0f * kFrame},          // the maximum speed wins
    };
    for (const Case& entry : cases)
    {
        StickAim aim = Aim(7.0f);
        aim.m_Centred = false;
        aim.m_Target = Vector2(entry.distance, 0.0f);
        aim.Smooth(kFrame);
        EXPECT_NEAR(aim.m_Smoothed.x, entry.expectedStep, 1e-4f) << entry.distance;
    }
}
} // namespace
} // namespace Game::Testing
