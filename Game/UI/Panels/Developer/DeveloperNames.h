#pragma once
// The developer menu's texts: its three panels (the object is the panel
// prefix plus the name), the extra panel, the label texts of each button
// kind and of the info labels.

#include "Game/Core/GameNames.h"
#include "Game/UI/Panels/PauseNames.h"

namespace Game::DeveloperNames
{
// The panel the developer menu is opened from, the menu and its sub-panel.
inline constexpr const char* kMenuPanel = PauseNames::kPausePanel;
inline constexpr const char* kDeveloperMenuPanel = "DeveloperMenu";
inline constexpr const char* kDeveloperSubPanel = "DeveloperLogs";
inline constexpr const char* kExtraDeveloperPanel = "DeveloperExtra";
// The scene the reset loads again.
inline constexpr const char* kResetScene = Names::kMainScene;
inline constexpr const char* kAchievementPrefix = "achievement_";

inline constexpr const char* kQualityTexts[] = {"Quality: low", "Quality: medium", "Quality: high"};
inline constexpr const char* kDefaultText = "-";
inline constexpr const char* kOpenText = "Developer";
inline constexpr const char* kBackText = "Back";
inline constexpr const char* kLogsText = "Logs";
inline constexpr const char* kCycleTexts[] = {"Invulnerable: cycle 1", "Invulnerable: cycle 2", "Invulnerable: cycle 3"};
inline constexpr const char* kCardsText = "Cards x4";
inline constexpr const char* kEffectsOnText = "Effects: on";
inline constexpr const char* kEffectsOffText = "Effects: off";
inline constexpr const char* kUpgradePrefix = "Upgrades: ";
inline constexpr const char* kUpgradeLevelTexts[] = {"level 1", "level 2", "level 3"};
inline constexpr const char* kUpgradeSuffix = " (all)";
inline constexpr const char* kHealthLockedText = "Health: locked";
inline constexpr const char* kHealthFreeText = "Health: free";
inline constexpr const char* kAdvanceText = "Advance";
inline constexpr const char* kExtraText = "Extra";
inline constexpr const char* kGodOnText = "God mode: on";
inline constexpr const char* kGodOffText = "God mode: off";
inline constexpr const char* kSwitchText = "Switch character";
inline constexpr const char* kAfflictText = "Afflict enemies";
inline constexpr const char* kResetText = "Reset data";
inline constexpr const char* kAchievementsText = "Achievements: ";
inline constexpr const char* kResetNextText = "reset next";

// The info labels.
inline constexpr const char* kHeapPrefix = "Heap: ";
inline constexpr const char* kHeapSuffix = " MiB";
inline constexpr const char* kDiagonalPrefix = "Screen: ";
inline constexpr const char* kDiagonalSuffix = " in";
// A screen that reports no dpi (the headless one) has no known size.
inline constexpr const char* kNoDpiText = "Screen: size unknown (no dpi)";
inline constexpr const char* kOverlayOnText = "Device mode: on";
inline constexpr const char* kOverlayOffText = "Device mode: off";
inline constexpr const char* kOverlaySuffix = "";
inline constexpr const char* kRoomPrefix = "Room: ";
inline constexpr const char* kNoRoomText = "Room: none";
inline constexpr const char* kReloadLine = "Developer logs reloaded";
inline constexpr const char* kPairSeparator = "\n";
} // namespace Game::DeveloperNames
