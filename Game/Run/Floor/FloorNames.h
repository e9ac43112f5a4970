#pragma once
// The floor state's texts by role: its state name (also the name of the
// room-card map's panel), the loading panel, the map's companion object,
// the statistic of floors started by level, the save keys and the sounds.

namespace Game::FloorNames
{
inline constexpr const char* kFloorState = "Floor";
inline constexpr const char* kLoadingPanel = "Floor Loading Panel";
inline constexpr const char* kMapCompanion = "Room Card Map";
// Followed by the decimal level: "floorsStarted3".
inline constexpr const char* kFloorsStartedStat = "floorsStarted";
inline constexpr const char* kHoursPlayedKey = "hoursPlayed";
// Cleared whenever a floor ends.
inline constexpr const char* kFloorInProgressKey = "floorInProgress";
inline constexpr const char* kContinueSound = "FloorContinue";
} // namespace Game::FloorNames
