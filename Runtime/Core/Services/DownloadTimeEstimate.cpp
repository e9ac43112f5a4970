#include "Runtime/Core/Services/DownloadTimeEstimate.h"

#include "Runtime/Core/Logging/LogAssert.h"

#include <algorithm>
#include <limits>

namespace Nuvra
{
double EstimateDownloadTimeLeft(int32_t received, int32_t expected, double startTime,
                                TimeSinceStartupClock timeSinceStartup)
{
    if (timeSinceStartup == nullptr)
    {
        ErrorString("EstimateDownloadTimeLeft needs a clock");
        return 0.0;
    }
    // In 64 bits, so that no pair of counts overflows the difference.
    const int64_t remaining = static_cast<int64_t>(expected) - received;
    if (remaining <= 0)
        return 0.0; // also when nothing was expected and nothing came: no 0 / 0
    if (received <= 0)
        return std::numeric_limits<double>::infinity();
    const double elapsed = std::max(timeSinceStartup() - startTime, kMinDownloadElapsedSeconds);
    const double rate = static_cast<double>(received) / elapsed;
    return static_cast<double>(remaining) / rate;
}
} // namespace Nuvra
