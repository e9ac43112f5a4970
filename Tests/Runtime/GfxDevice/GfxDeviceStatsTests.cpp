/*
 * Checks the frame statistics: screen memory, draw and batch counters across a save and restore,
 * render time, and primitive counts. Time comes from a clock that the tests set by hand, so the
 * expected sums are exact. The fixture installs that clock and takes it out again, since it is
 * shared by all statistics objects.
 */
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Tests/Support/GraphicsFakes.h"

#include <gtest/gtest.h>

namespace Nuvra
{
namespace
{
double s_ManualTime = 0.0;
double ManualClock()
{
    return s_ManualTime;
}

class GfxDeviceStatsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_ManualTime = 0.0;
        GfxDeviceStats::SetClock(&ManualClock);
    }
    void TearDown() override { GfxDeviceStats::SetClock(nullptr); }
};

TEST_F(GfxDeviceStatsTest, NegativeScreenParamsKeepTheStoredOnes)
{
    GfxDeviceStats stats;
    // The sample count of -1 keeps the stored 0. Each pixel then costs 4 + 4 + 4 = 12 bytes.
    stats.SetScreenParams(1024, 768, 4, 4, 4, -1);
    EXPECT_EQ(stats.GetScreenParams().m_Samples, 0);
    EXPECT_EQ(stats.GetScreenParams().m_ScreenBytes, 1024 * 768 * 12);

    // With four samples each sample pays colour and depth.
    stats.SetScreenParams(10, 10, -1, 2, -1, 4);
    EXPECT_EQ(stats.GetScreenParams().m_ColorBytesPerSample, 4);
    EXPECT_EQ(stats.GetScreenParams().m_ScreenBytes, 10 * 10 * (2 + 4 * 8));
}

TEST_F(GfxDeviceStatsTest, SaveDrawRestoreLeavesTheCountersAsBefore)
{
    ScopedRecordingDevice device;
    device->CountSetPassCall();
    device->AddBatchStats(10, 30, 2);
    const DrawBuffersRange range{kPrimitiveTriangles, 0, 6, 0, 0, 4, 0};
    device->DrawBuffers(nullptr, nullptr, 0, &range, 1, nullptr, 0);
    // Taken as copies; references would follow the live counters and prove nothing.
    const GfxDeviceStats::DrawCounters before = device->GetFrameStats().GetDrawCounters();
    const GfxDeviceStats::BatchCounters staticBefore = device->GetFrameStats().GetStaticBatching();
    EXPECT_EQ(before.m_DrawCalls, 1);
    // Six indices of a triangle list make two triangles.
    EXPECT_EQ(before.m_Triangles, 2);

    device->SaveFrameStats();
    device->CountSetPassCall();
    device->DrawBuffers(nullptr, nullptr, 0, &range, 1, nullptr, 0);
    device->AddBatchStats(1, 3, 1);
    device->AddDrawCallStats(4, 8, 2);
    device->RestoreFrameStats();

    EXPECT_EQ(device->GetFrameStats().GetDrawCounters(), before);
    EXPECT_EQ(device->GetFrameStats().GetStaticBatching(), staticBefore);
    EXPECT_EQ(device->GetFrameStats().GetDynamicBatching(), GfxDeviceStats::BatchCounters());
}

TEST_F(GfxDeviceStatsTest, TimingAddsTheTimeSinceTheStoredStart)
{
    GfxDeviceStats stats;
    s_ManualTime = 2.5;
    stats.EndTiming(); // no BeginTiming: the start is still 0
    EXPECT_FLOAT_EQ(stats.GetRenderTime(), 2.5f);

    // The start is now 2.5, so ending at 3.0 adds 0.5 to the 2.5 already held.
    stats.BeginTiming();
    EXPECT_TRUE(stats.IsTiming());
    s_ManualTime = 3.0;
    stats.EndTiming();
    EXPECT_FALSE(stats.IsTiming());
    EXPECT_FLOAT_EQ(stats.GetRenderTime(), 3.0f);
    stats.Reset();
    EXPECT_EQ(stats.GetRenderTime(), 0.0f);
}

TEST(GfxDeviceStats, PrimitiveCountsByTopology)
{
    struct Case
    {
        int32_t m_Topology;
        bool m_Dynamic;
        int32_t m_Expected;
    };
    // Twelve indices give 12 / 3, 12 - 2, 12 / 4, 12 / 2, 12 - 1 or 12 primitives by topology.
    // Topology 2 counts double when dynamic, and the unknown 6 gives 0.
    const Case cases[] = {{0, false, 4}, {1, false, 10}, {2, true, 6}, {2, false, 3},
                          {3, false, 6}, {4, false, 11}, {5, false, 12}, {6, false, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPrimitiveCount(12, c.m_Topology, c.m_Dynamic), c.m_Expected) << c.m_Topology;
}
} // namespace
} // namespace Nuvra
