#pragma once
// The fixed texts of the objective widgets: panel names, localisation key
// parts, the separator between a counter and its unit, the one language
// whose subtitles are scaled, and the sounds they play.

namespace Game::Names
{
// The in-run objectives panel and the mode-2 popup, as the UI manager
// registers them.
inline constexpr const char* kObjectivesPanelName = "Objectives";
inline constexpr const char* kModeTwoObjectivePopupName = "ModeTwoObjective";

// The level label's key is this prefix followed by the display level.
inline constexpr const char* kObjectiveLevelKeyPrefix = "objective_level_";
// Between a counter's value and its unit.
inline constexpr const char* kObjectiveCounterSeparator = " ";
// Subtitles in this language take the balance settings' font factor.
inline constexpr const char* kScaledSubtitleLanguage = "ja";

// Sounds of the objectives sound set and the objective-failed sound.
inline constexpr const char* kObjectiveCompletedSound = "ObjectiveCompleted";
inline constexpr const char* kObjectiveFailedSound = "ObjectiveFailed";
inline constexpr const char* kObjectivePresentCounterSound = "ObjectivePresentCounter";
inline constexpr const char* kObjectivePresentSound = "ObjectivePresent";
inline constexpr const char* kObjectiveSwapSound = "ObjectiveSwap";
} // namespace Game::Names
