#pragma once
// The texts the pause flow and its popups share with the UI manager and
// the content: panel names (the object is the panel prefix plus the name),
// and the sound roles of the game's sound table.

#include "Game/Core/GameNames.h"

namespace Game::PauseNames
{
// The pause menu of the normal run, and the options panel that stands for
// it in the tutorial and the guided runs.
inline constexpr const char* kPausePanel = "PauseMenu";
inline constexpr const char* kAltPausePanel = "PauseOptions";
// Shown during play in the tutorial; hidden while paused.
inline constexpr const char* kModeOneOverlayPanel = "TutorialOverlay";
// The challenge notice panel and the guided runs' in-run overlay.
inline constexpr const char* kNoticePanel = Names::kChallengeNoticePanel;
inline constexpr const char* kOverlayPanel = Names::kAnchoredHintPanel;
// The hub's panel and the two in-room HUD panels.
inline constexpr const char* kHubPanel = "HubPanel";
inline constexpr const char* kRoomPanelA = "RoomPanelA";
inline constexpr const char* kRoomPanelB = "RoomPanelB";
// The two pausing popups.
inline constexpr const char* kHudAlignedPopup = "PopupHudAligned";
inline constexpr const char* kSlotHidingPopup = "PopupSlotHiding";
// The panel whose visibility the visibility mirror copies.
inline constexpr const char* kMirroredPanel = "PauseMenu";

inline constexpr const char* kPauseSound = "ui_pause";
inline constexpr const char* kResumeSound = "ui_resume";
inline constexpr const char* kCloseSound = "ui_close";
} // namespace Game::PauseNames
