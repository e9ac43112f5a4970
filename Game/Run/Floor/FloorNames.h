#pragma once
// The floor state's texts by role: its state name (also the name of the
// room-card map's panel, which the UI manager gives a companion holding the
// map), the loading panel, the statistic of floors started by level, the save
// keys and the sounds.

#include "Game/Core/GameNames.h"

namespace Game::FloorNames
{
inline constexpr const char* kFloorState = Names::kCompanionNameB;
// The loading screen the run's start opened, which the floor closes at its tap.
inline constexpr const char* kLoadingPanel = "Loading";
// Followed by the decimal level: "floorsStarted3".
inline constexpr const char* kFloorsStartedStat = "floorsStarted";
inline constexpr const char* kHoursPlayedKey = "hoursPlayed";
// Cleared whenever a floor ends.
inline constexpr const char* kFloorInProgressKey = "floorInProgress";
inline constexpr const char* kContinueSound = "FloorContinue";
} // namespace Game::FloorNames
