#pragma once
// The time-left estimate a download shows while data arrives: the bytes
// still to come at the average rate since the request started.
//
//   request.m_TimeLeft = EstimateDownloadTimeLeft(received, expected, request.m_StartTime,
//                                                 GetTimeSinceStartup);
//
// The clock is handed in (seconds since start-up, the clock startTime was
// read from), so the estimate can be tested with a manual one.

#include <cstdint>

namespace Nuvra
{
using TimeSinceStartupClock = double (*)();

// Shortest elapsed time the rate is taken over, in seconds.
constexpr double kMinDownloadElapsedSeconds = 0.1;

// max(expected - received, 0) / (received / max(now - startTime, 0.1)), in
// seconds: 0 once everything arrived, +infinity while nothing has.
double EstimateDownloadTimeLeft(int32_t received, int32_t expected, double startTime,
                                TimeSinceStartupClock timeSinceStartup);
} // namespace Nuvra
