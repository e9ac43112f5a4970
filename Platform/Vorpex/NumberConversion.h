#pragma once
// The one float-to-int cut shared by the runtime and the game. Finite
// values are truncated toward zero as managed code does; what C++ leaves
// undefined is fixed here: NaN gives 0 and values beyond the int range
// (infinities included) saturate at its ends.
//
//   int32_t points = Nuvra::Vorpex::TruncateToInt32(damage * factor);

#include <cmath>
#include <cstdint>
#include <limits>

namespace Nuvra::Vorpex
{
inline int32_t TruncateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
} // namespace Nuvra::Vorpex
