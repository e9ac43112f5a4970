#pragma once
// The state and transition identifiers of the scripted fights, one number
// space: transition n always leads to state n. 0 of each is "none". Error
// texts name identifiers by their member names.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>
#include <string>

namespace Game
{
enum class AiStateId : int32_t
{
    None = 0,
    BossIntro = 1000,
    BossPhaseOne = 1001,
    BossPhaseOneVariant = 1002,
    BossPhaseTwo = 1003,
    BossPhaseTwoVariant = 1004,
    BossClear = 1005,
    BossExpose = 1006,
    BossFinalWaves = 1007,
    BossFinalRest = 1008,
};
VORPEX_ENUM(AiStateId, "Game", "AiStateId", NuvraEngine::kGameScriptImageName)

enum class AiTransitionId : int32_t
{
    None = 0,
    ToBossPhaseOne = 1001,
    ToBossPhaseOneVariant = 1002,
    ToBossPhaseTwo = 1003,
    ToBossPhaseTwoVariant = 1004,
    ToBossClear = 1005,
    ToBossExpose = 1006,
    ToBossFinalWaves = 1007,
    ToBossFinalRest = 1008,
};
VORPEX_ENUM(AiTransitionId, "Game", "AiTransitionId", NuvraEngine::kGameScriptImageName)

// The member's name; a value without a member reads as its number, as an
// enumeration's text form does.
std::string AiStateName(AiStateId id);
std::string AiTransitionName(AiTransitionId id);
} // namespace Game
