#pragma once
// The ranks' fixed texts by role: reward kind texts, the save keys of the
// reward assets and the run-end sequence's panels, scene, sounds and log
// lines. The manager's own save keys are the save store's (SaveKeys.h).

#include <cstddef>

namespace Game::RankKeys
{
// Kind texts of the reward assets; the track-level text is what the rank
// code counts.
inline constexpr const char* kKind2UpgradeKind = "upgrade2";
inline constexpr const char* kKind3UpgradeKind = "upgrade3";
inline constexpr const char* kKind4UpgradeKind = "upgrade4";
inline constexpr const char* kCharacterKind = "character";
inline constexpr const char* kSkinKind = "skin";
inline constexpr const char* kCharacterFlagKind = "characterFlag";
inline constexpr const char* kEmptyKind = "empty";
inline constexpr const char* kFlowFlagKind = "flowFlag";
inline constexpr const char* kItemKind = "item";
inline constexpr const char* kAllItemsKind = "allItems";
inline constexpr const char* kTrackLevelKind = "trackLevel";

// Flags a newly unlocked character leaves: (kind name + suffix).
inline constexpr const char* kCharacterUnlockedSuffix = ".unlocked";
inline constexpr const char* kCharacterNewSuffix = ".new";
inline constexpr const char* kLastUnlockedCharacterKey = "lastUnlockedCharacter";
// (character index as text + suffix) once its flags were reached.
inline constexpr const char* kCharacterFlagSuffix = ".flagsReached";
// The difficulties a character-flag reward offers, by value.
inline constexpr const char* kDifficultyNames[] = {"Casual", "Normal", "Hard"};

// The run-end sequence.
inline constexpr const char* kRemovedPanel = "Pause";
inline constexpr const char* kResultsPanel = "Results";
inline constexpr const char* kModeTwoResultsPanel = "ModeTwoResults";
inline constexpr const char* kFirstRunPanel = "FirstRunEnd";
} // namespace Game::RankKeys
