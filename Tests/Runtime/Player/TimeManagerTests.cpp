// The time manager over a manual clock: frame advances and their limits,
// the fixed-step loop, resets and scene loads, the setters, the stored
// fields, and the object model reading it as its clock.

#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Runtime/Objects/SerializationTestSupport.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// More fixed steps than any frame here may take: a loop that reaches it
// would never have ended.
constexpr int kRunawayStepCount = 100000;

class TimeManagerTest : public ::testing::Test
{
protected:
    TimeManagerTest()
    {
        m_PreviousClock = SetPlayerClock(&m_Clock);
        m_Time = MakeManager<TimeManager>();
        m_Time->ResetToDefaults();
        m_Time->AwakeAfterLoad(kAwakeLoadedFromFile);
        m_Time->ResetTime(true);
    }
    ~TimeManagerTest() override
    {
        if (m_Time != nullptr)
            DestroySingleObject(m_Time);
        SetPlayerClock(m_PreviousClock);
    }

    // One frame: the clock moves on, the frame advances, the fixed loop
    // runs; answers how many fixed steps ran.
    int Frame(double seconds)
    {
        m_Clock.Advance(seconds);
        m_Time->Update();
        int steps = 0;
        while (m_Time->StepFixed() && steps < kRunawayStepCount)
            ++steps;
        return steps;
    }

    ManualPlayerClock m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
    TimeManager* m_Time = nullptr;
};

TEST_F(TimeManagerTest, FrameAdvancesFollowTheScaleTheLimitAndTheFixedStep)
{
    struct Case
    {
        float m_TimeScale;
        int m_NominalSteps;    // fixed steps of the nominal frame
        float m_ExpectedDelta; // of the 1 s frame
        int m_ExpectedSteps;   // fixed steps of the 1 s frame
    };
    // A 1 s frame is cut to the maximum delta time, scaled.
    for (const Case& c : {Case{1.0f, 1, 0.33333334f, 16}, Case{0.5f, 0, 0.16666667f, 8}, Case{2.0f, 2, 0.6666667f, 33},
                          Case{0.0f, 0, 0.0f, 0}})
    {
        m_Time->ResetTime(true);
        m_Time->SetTimeScale(c.m_TimeScale);
        // Reset: the first frame only counts, the second is one nominal frame.
        EXPECT_EQ(Frame(0.0), 1) << "the first step after a reset runs without advancing";
        EXPECT_EQ(m_Time->GetFixedTime(), 0.0);
        EXPECT_EQ(m_Time->GetFrameTime(), 0.0);
        const int nominalSteps = Frame(0.0);
        EXPECT_FLOAT_EQ(m_Time->GetDeltaTime(), 0.02f * c.m_TimeScale) << c.m_TimeScale;
        EXPECT_EQ(nominalSteps, c.m_NominalSteps) << c.m_TimeScale;

        EXPECT_EQ(Frame(1.0), c.m_ExpectedSteps) << "time scale " << c.m_TimeScale;
        EXPECT_EQ(m_Time->GetDeltaTime(), c.m_ExpectedDelta) << "time scale " << c.m_TimeScale;
        EXPECT_FALSE(m_Time->IsInFixedStep());
        EXPECT_LE(m_Time->GetFixedTime(), m_Time->GetFrameTime());
        EXPECT_GT(m_Time->GetFixedTime() + m_Time->GetFixedDeltaTime(), m_Time->GetFrameTime());
        EXPECT_EQ(m_Time->GetFrameCount(), 3);
        EXPECT_DOUBLE_EQ(m_Time->GetUnscaledDeltaTime(), 1.0);
    }
}

TEST_F(TimeManagerTest, TimeScaleZeroNeverAdvancesAndRunsOnlyTheFirstStep)
{
    m_Time->SetTimeScale(0.0f);
    EXPECT_EQ(Frame(0.016), 1);
    for (double frame : {0.016, 0.5, 0.000001, 3.0})
    {
        EXPECT_EQ(Frame(frame), 0);
        EXPECT_EQ(m_Time->GetFrameTime(), 0.0);
        EXPECT_EQ(m_Time->GetDeltaTime(), 0.0f);
    }
}

TEST_F(TimeManagerTest, TimeScaleOneFollowsTheClockExactlyOverAThousandFrames)
{
    Frame(0.0);
    Frame(0.0); // the nominal frame fixes the zero time
    const double zeroTime = m_Time->GetZeroTime();
    for (int frame = 0; frame < 1000; ++frame)
    {
        // Irregular frames well under the maximum delta time: each lands
        // exactly on the clock minus the zero time.
        const double zeroBefore = m_Time->GetZeroTime();
        Frame(0.013 + 0.0007 * (frame % 11));
        ASSERT_EQ(m_Time->GetFrameTime(), m_Clock.GetSeconds() - zeroBefore) << "frame " << frame;
    }
    // Summed single-precision deltas would have drifted by far more.
    EXPECT_NEAR(m_Time->GetFrameTime(), m_Clock.GetSeconds() - zeroTime, 1e-12);
    EXPECT_EQ(m_Time->GetFrameCount(), 1002);
}

TEST_F(TimeManagerTest, ShortFramesAdvanceByTheSmallestStep)
{
    Frame(0.0);
    Frame(0.0);
    m_Time->SetTimeScale(0.5f);
    const double before = m_Time->GetFrameTime();
    Frame(0.0);
    EXPECT_NEAR(m_Time->GetFrameTime() - before, 0.5 * 0.00001, 1e-15);
    // A delta at or below the smallest invertible one inverts to 1.
    m_Time->SetTimeScale(1.0f);
    Frame(0.0);
    EXPECT_FLOAT_EQ(m_Time->GetDeltaTime(), 0.00001f);
}

TEST_F(TimeManagerTest, SceneLoadCountsOneFrameThenAdvancesOneNominalFrame)
{
    for (float scale : {1.0f, 3.0f})
    {
        m_Time->SetTimeScale(scale);
        Frame(0.1);
        Frame(0.1);
        m_Time->SceneLoaded();
        const double before = m_Time->GetFrameTime();
        const int frames = m_Time->GetFrameCount();
        Frame(2.0); // a long load: only counted
        EXPECT_EQ(m_Time->GetFrameTime(), before);
        EXPECT_EQ(m_Time->GetFrameCount(), frames + 1);
        Frame(2.0);
        EXPECT_FLOAT_EQ(static_cast<float>(m_Time->GetFrameTime() - before), 0.02f * scale) << scale;
    }
}

TEST_F(TimeManagerTest, APauseMakesTheNextAdvanceOneNominalFrame)
{
    Frame(0.0);
    Frame(0.0);
    Frame(0.1);
    // The pause state marks the installed clock, which is this manager.
    GetTimeManagerInterface().MarkAfterPause();
    const double before = m_Time->GetFrameTime();
    Frame(30.0);
    EXPECT_FLOAT_EQ(static_cast<float>(m_Time->GetFrameTime() - before), 0.02f);
}

TEST_F(TimeManagerTest, SettersClampAndRefuse)
{
    m_Time->SetFixedDeltaTime(0.0f);
    EXPECT_EQ(m_Time->GetFixedDeltaTime(), 0.0001f);
    m_Time->SetFixedDeltaTime(11.0f);
    EXPECT_EQ(m_Time->GetFixedDeltaTime(), 10.0f);

    m_Time->SetFixedDeltaTime(0.02f);
    m_Time->SetMaximumDeltaTime(1.0f / 3.0f);
    m_Time->SetFixedDeltaTime(0.5f);
    EXPECT_EQ(m_Time->GetFixedDeltaTime(), 0.5f);
    EXPECT_EQ(m_Time->GetMaximumDeltaTime(), 0.5f);
    m_Time->SetMaximumDeltaTime(0.1f); // never below the fixed timestep
    EXPECT_EQ(m_Time->GetMaximumDeltaTime(), 0.5f);

    LogCapture log;
    m_Time->SetTimeScale(100.0f);
    EXPECT_EQ(m_Time->GetTimeScale(), 100.0f);
    EXPECT_TRUE(log.Entries().empty());
    for (float refused : {150.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()})
        m_Time->SetTimeScale(refused);
    EXPECT_EQ(m_Time->GetTimeScale(), 100.0f);
    const std::vector<LogCapture::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 3u);
    for (const LogCapture::Entry& entry : entries)
    {
        EXPECT_EQ(entry.m_Message, "Time.timeScale is out of range. Needs to be between 0 and 100.");
        EXPECT_EQ(entry.m_Mode & kLogModeError, kLogModeError);
    }
}

// Regression: a non-finite fixed timestep passed every clamp and the fixed
// loop then never ended.
TEST_F(TimeManagerTest, NonFiniteTimestepsKeepTheDefaultsAndTheFixedLoopEnds)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    for (float broken : {kNaN, kInfinity, -kInfinity})
    {
        m_Time->SetFixedDeltaTime(broken);
        EXPECT_EQ(m_Time->GetFixedDeltaTime(), 0.02f) << broken;
        m_Time->SetMaximumDeltaTime(broken);
        EXPECT_EQ(m_Time->GetMaximumDeltaTime(), 0.33333334f) << broken;
    }

    // The same values arriving from stored data.
    const float storedValues[3] = {kNaN, kInfinity, kNaN};
    std::vector<uint8_t> stored(sizeof(storedValues));
    std::memcpy(stored.data(), storedValues, sizeof(storedValues));
    ReadFieldsFromBytes(*m_Time, stored, kTransferNoFlags);
    EXPECT_EQ(m_Time->GetFixedDeltaTime(), 0.02f);
    EXPECT_EQ(m_Time->GetMaximumDeltaTime(), 0.33333334f);
    EXPECT_EQ(m_Time->GetTimeScale(), 1.0f);
    m_Time->ResetTime(true);
    Frame(0.0);
    Frame(0.0);
    EXPECT_LT(Frame(5.0), kRunawayStepCount);
}

TEST_F(TimeManagerTest, StoresItsThreeFloatsInOrderAndClampsWhatItReads)
{
    Frame(0.0);
    Frame(0.0);
    m_Time->SetFixedDeltaTime(0.25f);
    m_Time->SetMaximumDeltaTime(0.75f);
    m_Time->SetTimeScale(2.5f);
    const std::vector<uint8_t> bytes = WriteFieldsToBytes(*m_Time, kTransferNoFlags);
    ASSERT_EQ(bytes.size(), 12u);
    float values[3];
    std::memcpy(values, bytes.data(), sizeof(values));
    EXPECT_EQ(values[0], 0.25f);
    EXPECT_EQ(values[1], 0.75f);
    EXPECT_EQ(values[2], 2.5f);

    // A stored timestep of 20 is clamped to 10, and the maximum raised to it.
    values[0] = 20.0f;
    std::vector<uint8_t> stored(sizeof(values));
    std::memcpy(stored.data(), values, sizeof(values));
    TimeManager* copy = MakeManager<TimeManager>();
    ReadFieldsFromBytes(*copy, stored, kTransferNoFlags);
    EXPECT_EQ(copy->GetFixedDeltaTime(), 10.0f);
    EXPECT_EQ(copy->GetMaximumDeltaTime(), 10.0f);
    EXPECT_EQ(copy->GetTimeScale(), 2.5f);
    DestroySingleObject(copy);
    // The copy was never awoken, so it never replaced this test's manager.
    EXPECT_EQ(GetTimeManagerInterface().GetFrameCount(), 2);
}

void CountCall(Object*, void* userData)
{
    ++*static_cast<int*>(userData);
}

TEST_F(TimeManagerTest, DelayedCallsFallDueByTheTimeManagersClock)
{
    DelayedCallManager* calls = MakeManager<DelayedCallManager>();
    SetManagerInTable(kDelayedCallManagerIndex, calls);
    Object* owner = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    Frame(0.0);
    Frame(0.0);

    int runs = 0;
    calls->CallDelayed(&CountCall, owner->GetInstanceID(), &runs, nullptr, kRunDynamicFrameRate, 0.1f, 0.0f);
    for (int frame = 0; frame < 4; ++frame)
    {
        Frame(0.02);
        calls->Update(kRunDynamicFrameRate);
    }
    EXPECT_EQ(runs, 0) << "0.08 s of game time have passed";
    Frame(0.03);
    calls->Update(kRunDynamicFrameRate);
    EXPECT_EQ(runs, 1);

    DestroySingleObject(calls);
    DestroySingleObject(owner);
    // Destroying the manager puts the null clock back.
    DestroySingleObject(m_Time);
    m_Time = nullptr;
    EXPECT_EQ(GetTimeManagerInterface().GetFrameTime(), 0.0);
    EXPECT_EQ(GetTimeManagerInterface().GetFrameCount(), 0);
}
} // namespace
} // namespace Nuvra::Testing
