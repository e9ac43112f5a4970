#pragma once
// Morton (twiddled) order of blocks on a power-of-two grid, as PVRTC data
// lays them out: the low bits of both coordinates interleaved (y in the
// even bits), the rest of the longer side above. Shared by the engine's
// PVRTC decoder and the procedural kit's encoder, which must agree on it.
//
//   const uint32_t at = TwiddledIndex(x, y, blocksAcross, blocksDown);

#include <algorithm>
#include <cstdint>

namespace Nuvra
{
inline uint32_t TwiddledIndex(uint32_t x, uint32_t y, uint32_t across, uint32_t down)
{
    const uint32_t shorter = std::min(across, down);
    uint32_t index = 0;
    int shift = 0;
    for (uint32_t bit = 1; bit < shorter; bit <<= 1, shift += 2)
    {
        if (y & bit)
            index |= 1u << shift;
        if (x & bit)
            index |= 2u << shift;
    }
    const uint32_t rest = across > down ? x / shorter : y / shorter;
    return index | (rest << shift);
}
} // namespace Nuvra
