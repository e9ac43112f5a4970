#pragma once
// The difficulty indices the tuning tables are built for, stored as a
// 32-bit number. The flow controller answers 0 in the alternative game
// modes, so Easy is also what those modes read.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
enum class Difficulty : int32_t
{
    Easy = 0,
    Normal = 1,
    Hard = 2,
};
VORPEX_ENUM(Difficulty, "Game", "Difficulty", NuvraEngine::kGameScriptImageName)

inline constexpr int32_t kDifficultyCount = 3;
} // namespace Game
