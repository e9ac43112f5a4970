/*
 * Converts between seconds and scaled integer times, and orders times of different scales without
 * dividing.
 */
#include "Kits/Video/Media/MediaTime.h"

#include <cmath>

namespace Nuvra::Media
{
MediaTime MediaTimeMakeWithSeconds(double seconds, int32_t timescale)
{
    if (timescale <= 0 || !std::isfinite(seconds))
        return MediaTime{};
    // Halves round away from zero: 1.001 s at 600 is 600.6 units, kept as 601.
    return MediaTimeMake(static_cast<int64_t>(std::llround(seconds * timescale)), timescale);
}

double MediaTimeGetSeconds(const MediaTime& time)
{
    return time.IsValid() ? static_cast<double>(time.value) / time.timescale : 0.0;
}

int MediaTimeCompare(const MediaTime& a, const MediaTime& b)
{
    // 128-bit products: a value near the 64-bit limit times a time scale
    // would overflow.
    const __int128 left = a.IsValid() ? static_cast<__int128>(a.value) * (b.IsValid() ? b.timescale : 1) : 0;
    // 1/2 against 300/600 compares 1 * 600 with 300 * 2, so they are equal.
    const __int128 right = b.IsValid() ? static_cast<__int128>(b.value) * (a.IsValid() ? a.timescale : 1) : 0;
    return left < right ? -1 : (left > right ? 1 : 0);
}
} // namespace Nuvra::Media
