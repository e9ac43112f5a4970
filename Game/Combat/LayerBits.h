#pragma once
// The sum of one bit per layer, as the game's masks are built: each shift
// count taken modulo 32 and the terms added with wrap-around, so a missing
// layer (-1, bit 31) twice wraps instead of overflowing a signed int. Equal
// to the union while the layers differ.

#include <cstdint>
#include <initializer_list>

namespace Game
{
constexpr int32_t SumLayerBits(std::initializer_list<int32_t> layers)
{
    uint32_t sum = 0;
    for (const int32_t layer : layers)
        sum += 1u << (static_cast<uint32_t>(layer) & 31u);
    return static_cast<int32_t>(sum);
}
} // namespace Game
