#pragma once
// The four lifespans a progress statistic can live in, as 32-bit values:
// the player's whole history, the current run, room and floor.

#include <cstdint>

namespace Game
{
enum class StatCategory : int32_t
{
    Lifetime = 0,
    Run = 1,
    Room = 2,
    Floor = 3,
};

inline constexpr int32_t kStatCategoryCount = 4;

// The category's name for log lines; its number for a value outside 0-3.
const char* GetStatCategoryName(int32_t category);
} // namespace Game
