#pragma once
// The flow's texts by role: state and panel names, the keys of the stored
// settings and of the two debug toggles. The boot state and the menu state share one name.

namespace Game::FlowNames
{
inline constexpr const char* kIdleState = "Idle";
inline constexpr const char* kMenuState = "Menu";
inline constexpr const char* kRunState = "Run";
inline constexpr const char* kTitleState = "Title";
inline constexpr const char* kTitlePanel = "Title Panel";
inline constexpr const char* kMainMenuPanel = "Main Menu Panel";
// The stored settings the controller applies.
inline constexpr const char* kMusicVolumeKey = "musicVolume";
inline constexpr const char* kEffectsVolumeKey = "effectsVolume";
inline constexpr const char* kBrightnessKey = "brightness";
inline constexpr const char* kMusicMutedKey = "musicMuted";
inline constexpr const char* kEffectsMutedKey = "effectsMuted";
// The debug option the player's upgrade tables keep a copy of.
inline constexpr const char* kDebugOptionKey = "debugOption";
inline constexpr const char* kDebugToggleAKey = "debugToggleA";
inline constexpr const char* kDebugToggleBKey = "debugToggleB";
// The progress statistic that counts finished first runs.
inline constexpr const char* kFirstRunStatistic = "firstRunsDone";
} // namespace Game::FlowNames
