/*
 * Checks an estimate of the seconds left in a download: the remaining bytes divided by the average
 * rate since the start. The clock is passed in as a function, so each test sets s_Now first and
 * gets the same elapsed time on every run.
 */
#include "Runtime/Core/Services/DownloadTimeEstimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
// A manual clock: seconds since start-up, set by the test.
double s_Now = 0.0;
double ManualClock() { return s_Now; }

TEST(DownloadTimeEstimate, RemainingBytesAtTheAverageRate)
{
    s_Now = 100.0;
    struct Case
    {
        const char* m_Name;
        int32_t m_Received;
        int32_t m_Expected;
        double m_StartTime;
        double m_SecondsLeft;
    };
    // First case: 500 bytes in 100 - 95 = 5 s is 100 per second, so the other 500 take 5 s. Just
    // started: 500 over 0.1 s is 5000 per second, giving 0.1 s.
    const Case cases[] = {
        {"half in five seconds", 500, 1000, 95.0, 5.0},
        {"more than expected", 1500, 1000, 95.0, 0.0},
        {"all of it", 1000, 1000, 95.0, 0.0},
        // Within 0.1 s of the start the rate is taken over 0.1 s.
        {"just started", 500, 1000, 99.95, 0.1},
        {"clock before start", 500, 1000, 101.0, 0.1},
        {"nothing either way", 0, 0, 95.0, 0.0},
    };
    for (const Case& c : cases)
    {
        EXPECT_DOUBLE_EQ(EstimateDownloadTimeLeft(c.m_Received, c.m_Expected, c.m_StartTime, ManualClock),
                         c.m_SecondsLeft)
            << c.m_Name;
    }
}

TEST(DownloadTimeEstimate, NothingReceivedYetIsInfinite)
{
    s_Now = 10.0;
    EXPECT_EQ(EstimateDownloadTimeLeft(0, 1000, 5.0, ManualClock), std::numeric_limits<double>::infinity());
}

TEST(DownloadTimeEstimate, ExtremeCountsDoNotOverflow)
{
    s_Now = 10.0;
    const double left = EstimateDownloadTimeLeft(1, INT32_MAX, 9.0, ManualClock);
    EXPECT_DOUBLE_EQ(left, static_cast<double>(INT32_MAX - 1));
    // The difference of these two does not fit 32 bits.
    EXPECT_EQ(EstimateDownloadTimeLeft(INT32_MAX, INT32_MIN, 9.0, ManualClock), 0.0);
}
} // namespace
} // namespace Nuvra
