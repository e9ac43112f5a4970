#pragma once
// The flow's texts by role: state and panel names, the keys of the stored
// settings and of the two debug toggles. The boot state and the menu state share one name.

#include "Game/Core/GameNames.h"

namespace Game::FlowNames
{
inline constexpr const char* kMenuState = "Menu";
// The start-up state answers to the menu's name.
inline constexpr const char* kStartupState = kMenuState;
inline constexpr const char* kCharacterScreenState = "Character Screen";
inline constexpr const char* kRunState = "Run";
inline constexpr const char* kTitleState = "Title";
inline constexpr const char* kTitlePanel = "Title Panel";
inline constexpr const char* kMainMenuPanel = "MainMenu";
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

// --- The flow's sequences: states, panels and statistics ------------------------
inline constexpr const char* kLoadingState = "Loading";
inline constexpr const char* kLoadingPanel = "Loading";
inline constexpr const char* kContinueRunPanel = "ContinueRun";
inline constexpr const char* kStartPanel = "Start Panel";
inline constexpr const char* kInterludePanel = "Interlude Panel";
// Prefab "Panel_End": the run results.
inline constexpr const char* kEndPanel = "End";
inline constexpr const char* kFloorPanel = "Floor Panel";
inline constexpr const char* kAltFloorPanel = "Alt Floor Panel";
inline constexpr const char* kSecondMenuPanel = "Second Menu Panel";
// The statistic a game over in an act adds to ("actEnded1", "actEnded2"),
// and the one of a finished second act by character and difficulty.
inline constexpr const char* kActEndedStatFormat = "actEnded%d";
inline constexpr const char* kRunFinishedStatFormat = "runFinished_%d_%d";
// The two run scenes (both the hub: the main scene's floor and controls
// without its persistent objects), the arrival object the loading state
// places the player at, and the mode companions.
inline constexpr const char* kRunSceneA = Names::kHubScene;
inline constexpr const char* kRunSceneB = Names::kHubScene;
inline constexpr const char* kArrivalObject = "Arrival Point";
inline constexpr const char* kModeCompanion = "Mode Companion";
inline constexpr const char* kAltModeCompanion = "Alt Mode Companion";
// The upgrades of a new run's loadout, by collection: upgrades of the game's
// content that the offered pool never draws at random.
inline constexpr const char* kKind2StartA = "ability02";
inline constexpr const char* kKind2StartB = "ability03";
inline constexpr const char* kKind2StartC = "ability04";
inline constexpr const char* kKind3SlotA = "relic04";
inline constexpr const char* kKind3SlotB = "relic10";
inline constexpr const char* kKind3SlotC = "relic11";
inline constexpr const char* kKind3SlotD = "relic22";
inline constexpr const char* kKind4SlotA = "extraCharges";
inline constexpr const char* kKind4SlotB = "powerStat";
// The debug upgrades granted in each collection when the console asks.
inline constexpr const char* kDebugUpgradeKind2 = "ability24";
inline constexpr const char* kDebugUpgradeKind3 = "relic24";
inline constexpr const char* kDebugUpgradeKind4 = "clearSight";
} // namespace Game::FlowNames
