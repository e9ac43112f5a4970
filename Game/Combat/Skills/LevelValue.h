#pragma once
// Per-level tuning: every per-level value of a skill is three consecutive
// fields, for levels 1, 2 and 3. Level 2 takes the second, level 3 the
// third, and any other level (0, 4, a corrupt save) falls back to the first,
// so an out-of-range level never reads past the three values.
//
//   int32_t charges = LevelValue(level, chargesLevel1, chargesLevel2, chargesLevel3);

#include <cstdint>

namespace Game
{
template <typename T>
constexpr T LevelValue(int32_t level, T level1, T level2, T level3)
{
    if (level == 2)
        return level2;
    if (level == 3)
        return level3;
    return level1;
}
} // namespace Game
