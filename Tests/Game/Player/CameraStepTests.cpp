// The camera rig's lag offset frame by frame: the mobile look-ahead that
// holds after the player stops and then returns slowly, and the pointer
// lean with the pointer on the screen centre, at the lean's full reach and
// under a lock.

#include "Game/Player/Camera/LagOffsetStep.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Game::Testing
{
namespace
{
using NuvraEngine::Vector2;
using NuvraEngine::Vector3;
constexpr float kFrame = 1.0f / 60.0f;

LagOffsetFrame MobileFrame(bool moving)
{
    LagOffsetFrame frame;
    frame.m_Moving = moving;
    frame.m_MoveDirection = Vector3(1.0f, 0.0f, 0.0f);
    frame.m_BodyForward = Vector3(0.0f, 0.0f, 1.0f);
    frame.m_DeltaTime = kFrame;
    return frame;
}

TEST(CameraLagOffsetStep, MobileLookAheadHoldsAfterStoppingThenReturnsAtTheReturnSpeed)
{
    const LagOffsetTuning tuning;
    LagOffsetState state;
    // Two seconds of walking along +x reach the full look-ahead of 1 unit.
    for (int frame = 0; frame < 120; ++frame)
        StepLagOffset(state, tuning, MobileFrame(true));
    ASSERT_NEAR(state.m_Offset.x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(state.m_RampTimer, 1.0f);
    // Stopped: the offset holds for 0.3 s (18 frames; the float timer may
    // need the 19th to run out), then returns at 0.2 units per second.
    int held = 0;
    while (held < 40)
    {
        StepLagOffset(state, tuning, MobileFrame(false));
        if (std::fabs(state.m_Offset.x - 1.0f) > 1e-6f)
            break;
        ++held;
    }
    EXPECT_GE(held, 18);
    EXPECT_LE(held, 19);
    EXPECT_NEAR(state.m_Offset.x, 1.0f - 0.2f * kFrame, 1e-5f);
    const float start = state.m_Offset.x;
    for (int frame = 0; frame < 60; ++frame)
        StepLagOffset(state, tuning, MobileFrame(false));
    EXPECT_NEAR(start - state.m_Offset.x, 0.2f, 1e-4f);
    // The ramp ran down with the return: a second and a frame of it.
    EXPECT_NEAR(state.m_RampTimer, 0.0f, 1e-5f);
    // Aiming looks ahead along the body's facing instead of the movement.
    LagOffsetFrame aiming = MobileFrame(false);
    aiming.m_Aiming = true;
    for (int frame = 0; frame < 240; ++frame)
        StepLagOffset(state, tuning, aiming);
    EXPECT_NEAR(state.m_Offset.x, 0.0f, 1e-4f);
    EXPECT_NEAR(state.m_Offset.z, 1.0f, 1e-4f);
}

LagOffsetFrame PcFrame(Vector2 pointer)
{
    LagOffsetFrame frame;
    frame.m_PcMode = true;
    frame.m_Pointer = pointer;
    frame.m_Screen = Vector2(800.0f, 600.0f);
    frame.m_DeltaTime = kFrame;
    return frame;
}

TEST(CameraLagOffsetStep, PointerLeanIsUndefinedAtTheCentreFullAtItsReachAndHeldOrRecentredUnderALock)
{
    LagOffsetTuning tuning;
    tuning.m_PcMinSpeed = 1.0f;
    tuning.m_PcSpeedPerUnit = 3.0f;
    tuning.m_PcMaxOffset = 2.0f;
    tuning.m_PcLeanScreenFraction = 0.25f;
    LagOffsetState state;
    state.m_Offset = Vector3(0.5f, 0.0f, -0.25f);
    // Exactly on the centre the direction is undefined: the offset stays and
    // no NaN appears.
    StepLagOffset(state, tuning, PcFrame(Vector2(400.0f, 300.0f)));
    EXPECT_FLOAT_EQ(state.m_Offset.x, 0.5f);
    EXPECT_FLOAT_EQ(state.m_Offset.z, -0.25f);
    // A pointer 300 px right of the centre (half the height, beyond the
    // quarter that gives the full lean) leans the full 2 units, turned by 45
    // degrees about the vertical: (2, 0, 0) becomes (1.414, 0, -1.414).
    state = LagOffsetState{};
    for (int frame = 0; frame < 600; ++frame)
        StepLagOffset(state, tuning, PcFrame(Vector2(700.0f, 300.0f)));
    EXPECT_NEAR(state.m_Offset.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(state.m_Offset.z, -std::sqrt(2.0f), 1e-4f);
    EXPECT_FLOAT_EQ(state.m_Offset.y, 0.0f);
    // Locked: held where it is, or back to zero when the lock recentres.
    LagOffsetFrame locked = PcFrame(Vector2(100.0f, 100.0f));
    locked.m_Locked = true;
    const Vector3 held = state.m_Offset;
    StepLagOffset(state, tuning, locked);
    EXPECT_FLOAT_EQ(state.m_Offset.x, held.x);
    tuning.m_PcRecentreOnLock = true;
    for (int frame = 0; frame < 600; ++frame)
        StepLagOffset(state, tuning, locked);
    EXPECT_NEAR(state.m_Offset.x, 0.0f, 1e-5f);
    EXPECT_NEAR(state.m_Offset.z, 0.0f, 1e-5f);
}
} // namespace
} // namespace Game::Testing
