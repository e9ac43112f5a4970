#include "Game/Orchestration/Debug/UnlockEntry.h"

#include "ScriptingAPI/Math/Mathf.h"

#include <cmath>
#include <limits>

namespace Game::UnlockEntry
{
namespace
{
constexpr double kLogArgument = 262144.0;

uint32_t NearestLogarithm(int32_t base)
{
    const double logarithm = base == 1 ? std::numeric_limits<double>::quiet_NaN()
                                       : std::log(kLogArgument) / std::log(static_cast<double>(base));
    // A base of 2 or more gives at most 18, so only a missing logarithm
    // falls outside the 32-bit range.
    if (!std::isfinite(logarithm))
        return static_cast<uint32_t>(std::numeric_limits<int32_t>::min());
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<uint32_t>(static_cast<int32_t>(std::nearbyint(logarithm)));
}
} // namespace

uint32_t Apply(uint32_t accumulator, int32_t key)
{
    const int32_t value = static_cast<int32_t>(accumulator);
    switch (key)
    {
    case kUp:
        return accumulator + 8u;
    case kDown:
        return accumulator * 2u;
    case kLeft:
        return accumulator == 0 ? accumulator : NearestLogarithm(value);
    case kRight:
        return accumulator + 5u;
    case kA:
        return accumulator * static_cast<uint32_t>(NuvraEngine::Mathf::NextPowerOfTwo(value));
    case kB:
        // The exact cube of the signed value, modulo 2^32.
        return accumulator * accumulator * accumulator;
    case kF12:
        return 0;
    default:
        return accumulator;
    }
}
} // namespace Game::UnlockEntry
