// Legacy animation states: how an advance maps time through each wrap
// mode, the wrap of a single time, fades (their speeds, the automatic
// fade-out before the end, a weight set mid-fade), speed 0 and the event
// resync a direction change asks for, and the error of an unknown mode.

#include "Runtime/Animation/AnimationEvent.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>
#include <string>

namespace Nuvra::Testing
{
namespace
{
constexpr float kTolerance = 1e-5f;

class LegacyAnimationState : public LegacyAnimationHierarchy
{
protected:
    // A state of a 0..1 clip with the given wrap mode, enabled at weight 1.
    AnimationState& Playing(int32_t wrapMode)
    {
        AnimationClip* clip = MoveClip("Clip", "Child", Vector3f(0, 0, 0), Vector3f(1, 0, 0), 1.0f);
        m_State.Init("Clip", clip, wrapMode, false, m_Time);
        m_State.SetEnabled(true);
        m_State.SetWeightImmediate(1.0f, false);
        return m_State;
    }
    bool Step(double dt)
    {
        Tick(dt);
        return m_State.UpdateTime(Anim(), m_Time);
    }

    AnimationState m_State;
};

TEST_F(LegacyAnimationState, AdvanceWrapsTimeByMode)
{
    struct Case
    {
        const char* m_Name;
        int32_t m_Mode;
        double m_From;
        double m_Step;
        float m_Wrapped;
        bool m_Stops;
    };
    const Case cases[] = {
        {"loop past the stop, from the unwrapped time", AnimationState::kWrapLoop, 0.9, 0.25, 0.15f, false},
        {"ping-pong at 1.3", AnimationState::kWrapPingPong, 0.0, 1.3, 0.7f, false},
        {"ping-pong at 2.0", AnimationState::kWrapPingPong, 0.0, 2.0, 0.0f, false},
        {"ping-pong at exactly 1.0", AnimationState::kWrapPingPong, 0.0, 1.0, 1.0f, false},
        {"clamp forever holds the last frame", AnimationState::kWrapClampForever, 0.0, 5.0, 1.0f, false},
        {"once clamps and stops", AnimationState::kWrapOnce, 0.0, 5.0, 1.0f, true},
        {"default runs past the end unbounded", AnimationState::kWrapDefault, 0.0, 0.5, 0.5f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        AnimationState& state = Playing(c.m_Mode);
        state.SetTime(c.m_From);
        const bool stopped = Step(c.m_Step);
        EXPECT_EQ(stopped, c.m_Stops);
        if (!c.m_Stops)
        {
            EXPECT_NEAR(state.GetWrappedTime(), c.m_Wrapped, kTolerance);
            EXPECT_NEAR(state.GetTime(), c.m_From + c.m_Step, 1e-6);
            EXPECT_TRUE(state.IsEnabled());
        }
        else
        {
            // Stopped: time back to the start, faded out at once.
            EXPECT_FALSE(state.IsEnabled());
            EXPECT_EQ(state.GetTime(), 0.0);
            EXPECT_EQ(state.GetWeight(), 0.0f);
        }
    }
    // Clamp forever never stops, however long it runs.
    AnimationState& held = Playing(AnimationState::kWrapClampForever);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(Step(1.0));
    EXPECT_EQ(held.GetWrappedTime(), 1.0f);
}

TEST(LegacyAnimationWrapTime, InsideTheRangeUnchangedAndLoopAtTheStopGivesTheStart)
{
    const int32_t modes[] = {0, 1, 2, 4, 8};
    for (int32_t mode : modes)
    {
        EXPECT_EQ(AnimationState::WrapTime(0.5f, 2.0f, mode, 0.75f), 0.75f) << mode;
        EXPECT_EQ(AnimationState::WrapTime(0.5f, 2.0f, mode, 0.5f), 0.5f) << mode;
    }
    EXPECT_EQ(AnimationState::WrapTime(0.5f, 2.0f, AnimationState::kWrapLoop, 2.0f), 0.5f);
    EXPECT_EQ(AnimationState::WrapTime(0.5f, 2.0f, AnimationState::kWrapOnce, 3.0f), 2.0f);
    EXPECT_EQ(AnimationState::WrapTime(0.5f, 2.0f, AnimationState::kWrapClampForever, 0.0f), 0.5f);
    EXPECT_EQ(AnimationState::WrapTime(0.5f, 2.0f, AnimationState::kWrapDefault, 3.0f), 3.0f);
    // A clip without length loops and ping-pongs to its start, never to NaN.
    EXPECT_EQ(AnimationState::WrapTime(1.0f, 1.0f, AnimationState::kWrapLoop, 3.0f), 1.0f);
    EXPECT_EQ(AnimationState::WrapTime(1.0f, 1.0f, AnimationState::kWrapPingPong, 3.0f), 1.0f);
}

TEST_F(LegacyAnimationState, SpeedZeroKeepsTimeWhileFadesGoOn)
{
    AnimationState& state = Playing(AnimationState::kWrapLoop);
    state.SetTime(0.25);
    state.SetWeightImmediate(0.0f, false);
    state.FadeTo(1.0f, 1.0f, false);
    state.SetSpeed(0.0f);
    Step(0.5);
    EXPECT_EQ(state.GetTime(), 0.25);
    EXPECT_EQ(state.GetWrappedTime(), 0.25f);
    EXPECT_NEAR(state.GetWeight(), 0.5f, kTolerance);
}

TEST_F(LegacyAnimationState, FadeSpeeds)
{
    AnimationState& state = Playing(AnimationState::kWrapLoop);

    // A fade of 0.0005 s jumps: speed 100000, done within the next update.
    state.SetWeightImmediate(0.0f, false);
    state.FadeTo(1.0f, 0.0005f, false);
    EXPECT_EQ(state.GetFadeSpeed(), 100000.0f);
    Step(0.02);
    EXPECT_EQ(state.GetWeight(), 1.0f);
    EXPECT_FALSE(state.IsFading());

    // A second fade to the same target keeps the faster running speed.
    state.SetWeightImmediate(0.0f, false);
    state.FadeTo(1.0f, 0.1f, false);
    state.FadeTo(1.0f, 1.0f, false);
    EXPECT_NEAR(state.GetFadeSpeed(), 10.0f, kTolerance);
    // A slower one to another target replaces it.
    state.FadeTo(0.5f, 1.0f, false);
    EXPECT_NEAR(state.GetFadeSpeed(), 0.5f, kTolerance);

    // A weight set during a fade: the fade continues from it.
    state.SetWeightImmediate(0.0f, false);
    state.FadeTo(1.0f, 1.0f, false);
    Step(0.25);
    EXPECT_NEAR(state.GetWeight(), 0.25f, kTolerance);
    state.SetWeight(0.6f);
    Step(0.25);
    EXPECT_NEAR(state.GetWeight(), 0.85f, kTolerance);
    EXPECT_TRUE(state.IsFading());
}

TEST_F(LegacyAnimationState, ADirectionChangeAsksForAnEventResync)
{
    AnimationClip* clip = MoveClip("Evented", "Child", Vector3f(0, 0, 0), Vector3f(1, 0, 0), 1.0f);
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "NobodyListens";
    clip->GetEvents().push_back(event);
    m_State.Init("Evented", clip, AnimationState::kWrapLoop, false, m_Time);
    m_State.SetEnabled(true);
    EXPECT_EQ(m_State.GetEventCursor(), AnimationState::kEventCursorResync);
    Step(0.1);
    ASSERT_EQ(m_State.GetEventCursor(), AnimationState::kEventCursorValid);
    EXPECT_EQ(m_State.GetEventIndex(), 0);

    m_State.SetSpeed(2.0f);
    EXPECT_EQ(m_State.GetEventCursor(), AnimationState::kEventCursorValid);
    m_State.SetSpeed(-1.0f);
    EXPECT_EQ(m_State.GetEventCursor(), AnimationState::kEventCursorResync);
}

TEST_F(LegacyAnimationState, UnknownWrapModeLogsOnEveryNonZeroStep)
{
    AnimationState& state = Playing(3);
    LogCapture log;
    Step(0.25);
    m_State.UpdateTime(Anim(), m_Time); // a zero step
    Step(0.5);
    ASSERT_EQ(log.Entries().size(), 2u);
    for (const LogCapture::Entry& entry : log.Entries())
    {
        EXPECT_EQ(entry.m_Message, "Unknown wrapMode");
        EXPECT_EQ(entry.m_Mode, kLogModeError);
        EXPECT_EQ(entry.m_InstanceID, 0);
    }
    // Time runs on as in mode 0.
    EXPECT_NEAR(state.GetWrappedTime(), 0.75f, kTolerance);
}
} // namespace
} // namespace Nuvra::Testing
