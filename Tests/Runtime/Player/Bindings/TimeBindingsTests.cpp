// Time and Profiler from scripts, over a real time manager and a manual
// clock: the clamps of the setters (a NaN never reaches the fixed-step
// loop), the refused time scale, the real time less the start offset, and
// the short smoothing forms reading the frame's delta time.

#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Player/TimeManager.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Platform/Profiler.h"
#include "ScriptingAPI/Platform/Time.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Nuvra::PlayerBindingTests
{
namespace
{
using NuvraEngine::Time;

class TimeBindings : public ::testing::Test
{
protected:
    TimeBindings()
    {
        m_Clock.SetSeconds(100.0);
        m_PreviousClock = SetPlayerClock(&m_Clock);
        m_Time->AwakeAfterLoad(kAwakeLoadedFromFile);
        m_Time->ResetTime(true); // the start offset: 100 s
    }
    ~TimeBindings() override { SetPlayerClock(m_PreviousClock); }

    ManualPlayerClock m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
    ScopedManager<TimeManager> m_Time{kTimeManagerIndex};
};

TEST_F(TimeBindings, TheSettersClampAsTheTimeManagerDoes)
{
    struct Case
    {
        float m_FixedBefore;
        float m_MaximumBefore;
        bool m_SetsFixed; // else the maximum
        float m_Value;
        float m_ExpectedFixed;
        float m_ExpectedMaximum;
    };
    for (const Case& c : {
             Case{0.02f, 0.3f, true, 0.0f, 0.0001f, 0.3f},   // below the range
             Case{0.02f, 0.3f, true, 50.0f, 10.0f, 10.0f},   // above it, the maximum raised along
             Case{0.02f, 0.3f, true, 0.5f, 0.5f, 0.5f},      // the maximum raised to the step
             Case{0.02f, 0.3f, false, 0.01f, 0.02f, 0.02f},  // the maximum never below the step
             Case{0.02f, 0.3f, false, 0.25f, 0.02f, 0.25f},
         })
    {
        Time::set_fixedDeltaTime(c.m_FixedBefore);
        Time::set_maximumDeltaTime(c.m_MaximumBefore);
        if (c.m_SetsFixed)
            Time::set_fixedDeltaTime(c.m_Value);
        else
            Time::set_maximumDeltaTime(c.m_Value);
        EXPECT_EQ(Time::get_fixedDeltaTime(), c.m_ExpectedFixed) << c.m_Value;
        EXPECT_EQ(Time::get_maximumDeltaTime(), c.m_ExpectedMaximum) << c.m_Value;
    }
}

// Regression: a NaN step from a script would pass every comparison of the
// clamp, and the fixed-step loop would then never end.
TEST_F(TimeBindings, ANaNFromAScriptNeverReachesTheFixedStepOrTheMaximum)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Time::set_fixedDeltaTime(nan);
    Time::set_maximumDeltaTime(nan);
    const float fixed = Time::get_fixedDeltaTime();
    const float maximum = Time::get_maximumDeltaTime();
    EXPECT_TRUE(fixed >= 0.0001f && fixed <= 10.0f) << fixed;
    EXPECT_TRUE(maximum >= fixed && std::isfinite(maximum)) << maximum;

    // A long frame still ends its fixed steps.
    m_Time->Update();
    m_Clock.Advance(5.0);
    m_Time->Update();
    int steps = 0;
    while (m_Time->StepFixed() && steps < 100000)
        ++steps;
    EXPECT_LT(steps, 100000);
}

TEST_F(TimeBindings, AnOutOfRangeScaleIsLoggedAndKept)
{
    LogCapture log;
    Time::set_timeScale(100.0f);
    EXPECT_EQ(Time::get_timeScale(), 100.0f);
    EXPECT_TRUE(log.Entries().empty());
    Time::set_timeScale(100.5f);
    Time::set_timeScale(-0.1f);
    EXPECT_EQ(Time::get_timeScale(), 100.0f);
    ASSERT_EQ(log.Entries().size(), 2u);
    for (const LogCapture::Entry& entry : log.Entries())
    {
        EXPECT_EQ(entry.m_Message, "Time.timeScale is out of range. Needs to be between 0 and 100.");
        EXPECT_EQ(entry.m_LogType, kLogTypeError);
    }
}

TEST_F(TimeBindings, TheClockReadingsFollowTheTimeManager)
{
    m_Clock.Advance(0.25);
    EXPECT_FLOAT_EQ(Time::get_realtimeSinceStartup(), 0.25f);

    Time::set_timeScale(0.5f);
    m_Time->Update(); // the first frame after a reset only counts,
    m_Time->Update(); // the second is one nominal frame
    m_Clock.Advance(0.1);
    m_Time->Update();
    EXPECT_EQ(Time::get_frameCount(), m_Time->GetFrameCount());
    EXPECT_EQ(Time::get_deltaTime(), m_Time->GetDeltaTime());
    EXPECT_EQ(Time::get_time(), static_cast<float>(m_Time->GetCurrentTime()));
    EXPECT_EQ(Time::get_unscaledDeltaTime(), static_cast<float>(m_Time->GetUnscaledDeltaTime()));
    EXPECT_EQ(Time::get_unscaledTime(), static_cast<float>(m_Time->GetUnscaledTime()));
    // The scale shows between the two deltas.
    EXPECT_FLOAT_EQ(Time::get_deltaTime(), 0.5f * Time::get_unscaledDeltaTime());
    EXPECT_GT(Time::get_deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::get_realtimeSinceStartup(), 0.35f);
}

TEST_F(TimeBindings, TheShortSmoothingFormsUseTheFrameDeltaTime)
{
    m_Time->Update();
    m_Time->Update();
    m_Clock.Advance(0.05);
    m_Time->Update();
    const float delta = Time::get_deltaTime();
    ASSERT_GT(delta, 0.0f);

    float shortVelocity = 1.0f;
    float longVelocity = 1.0f;
    const float shortForm = NuvraEngine::Mathf::SmoothDamp(2.0f, 10.0f, shortVelocity, 0.3f);
    const float longForm = NuvraEngine::Mathf::SmoothDamp(2.0f, 10.0f, longVelocity, 0.3f, INFINITY, delta);
    EXPECT_EQ(shortForm, longForm);
    EXPECT_EQ(shortVelocity, longVelocity);

    shortVelocity = longVelocity = 0.0f;
    EXPECT_EQ(NuvraEngine::Mathf::SmoothDampAngle(350.0f, 10.0f, shortVelocity, 0.2f),
              NuvraEngine::Mathf::SmoothDampAngle(350.0f, 10.0f, longVelocity, 0.2f, INFINITY, delta));
    EXPECT_EQ(shortVelocity, longVelocity);
}

TEST(ProfilerBindings, TheUsedHeapSizeIsZero)
{
    EXPECT_EQ(NuvraEngine::Profiler::get_usedHeapSize(), 0u);
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
