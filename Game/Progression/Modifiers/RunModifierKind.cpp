/*
 * Maps a modifier kind to its name by table index, so the entries must keep the enum's order;
 * numbers outside 0 to 11 give null.
 */
#include "Game/Progression/Modifiers/RunModifierKind.h"

namespace Game
{
const char* GetRunModifierKindName(int32_t kind)
{
    static constexpr const char* kNames[kRunModifierKindCount] = {
        "InfiniteCharges", "NoCharges", "GoldenEnemies", "IcyFloor",   "HeavenOrHell", "GlitchedRelic",
        "Vortex",          "ResourceSteal", "HellOrHell", "Wind", "NoUi",         "Chtulhu",
    };
    return IsRunModifierKind(kind) ? kNames[kind] : nullptr;
}
} // namespace Game
