#pragma once
// How far a timed flight has come: elapsed seconds times the rate
// (1 / duration), at most 1. A duration of 0 gives an infinite rate, and
// the first frame, with no time elapsed yet, must already be the arrival
// rather than 0 x infinity, which is not a number.

#include <cmath>

namespace Game
{
inline float FlightProgress(float elapsed, float rate)
{
    if (std::isinf(rate) && rate > 0.0f)
        return 1.0f;
    const float t = elapsed * rate;
    return t < 1.0f ? t : 1.0f;
}
} // namespace Game
