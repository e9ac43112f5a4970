#pragma once
// Clamps for light values. Range, spot angle and cookie size end up as
// divisors and lengths in the active-light lists and shader constants, and
// a value that is not a number slips past comparisons that only test the
// range, so each clamp here takes NaN as the low end.

namespace Nuvra
{
inline float ClampAtLeast(float value, float low)
{
    return value >= low ? value : low;
}

inline float ClampRange(float value, float low, float high)
{
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}
} // namespace Nuvra
