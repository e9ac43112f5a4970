#pragma once
// The flow's texts by role: state names and the save keys of the two
// debug toggles. The boot state and the menu state share one name.

namespace Game::FlowNames
{
inline constexpr const char* kIdleState = "Idle";
inline constexpr const char* kMenuState = "Menu";
inline constexpr const char* kRunState = "Run";
inline constexpr const char* kDebugToggleAKey = "debugToggleA";
inline constexpr const char* kDebugToggleBKey = "debugToggleB";
// The progress statistic that counts finished first runs.
inline constexpr const char* kFirstRunStatistic = "firstRunsDone";
} // namespace Game::FlowNames
