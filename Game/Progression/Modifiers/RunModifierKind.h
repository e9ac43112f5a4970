#pragma once
// The kind of run modifier a room record carries (0..11). The value names
// double as the sprite names of the modifier cards.

#include <cstdint>

namespace Game
{
enum class RunModifierKind : int32_t
{
    InfiniteCharges = 0,
    NoCharges = 1,
    GoldenEnemies = 2,
    IcyFloor = 3,
    HeavenOrHell = 4,
    GlitchedRelic = 5,
    Vortex = 6,
    ResourceSteal = 7,
    HellOrHell = 8,
    Wind = 9,
    NoUi = 10,
    Chtulhu = 11,
};

inline constexpr int32_t kRunModifierKindCount = 12;

inline constexpr bool IsRunModifierKind(int32_t kind) { return kind >= 0 && kind < kRunModifierKindCount; }

// The value's name ("InfiniteCharges" ... "Chtulhu"); null outside 0..11.
const char* GetRunModifierKindName(int32_t kind);
} // namespace Game
