#pragma once
// The texts the whole-game buttons, the run buttons, the mode-two panel and
// the developer menu share with the content: panel names (the object is the
// panel prefix plus the name), localisation keys, save keys and sounds.

#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Panels/PauseNames.h"

namespace Game::ButtonNames
{
inline constexpr const char* kConfirmPanel = Names::kConfirmPanelName;
// The menu a button sits on and the one hidden with it.
inline constexpr const char* kMenuPanel = PauseNames::kPausePanel;
inline constexpr const char* kSecondMenuPanel = FlowNames::kSecondMenuPanel;
inline constexpr const char* kMainMenuPanel = FlowNames::kMainMenuPanel;
inline constexpr const char* kModeTwoPanel = "ModeTwo";
inline constexpr const char* kResumePanel = "ResumeRun";

// The confirmations' questions.
inline constexpr const char* kResetMessageKey = "Confirm/ResetProgress";
inline constexpr const char* kQuitGameMessageKey = "Confirm/QuitGame";
inline constexpr const char* kQuitRunMessageKey = "Confirm/QuitRun";

// The tutorial-done flag of the save store and the menu-visited flag.
inline constexpr const char* kTutorialDoneKey = "tutorialDone";
inline constexpr const char* kMenuVisitedKey = "menuVisited";
// What a replay of the tutorial clears beside the done flag: its two
// counters, its text value and its further flag.
inline constexpr const char* kTutorialCounterKey = "tutorialSteps";
inline constexpr const char* kSecondTutorialCounterKey = "tutorialRetries";
inline constexpr const char* kTutorialTextKey = "tutorialText";
inline constexpr const char* kFurtherTutorialFlagKey = "secondTutorialDone";
// The run exit's first-exit statistic and the two resume statistics.
inline constexpr const char* kFirstExitStat = "runExits";
inline constexpr const char* kResumedStat = "resumed";
inline constexpr const char* kResumeCountStat = "resumeCount";

// The line the log button writes.
inline constexpr const char* kLogButtonLine = "Log button pressed";

// Sounds of the UI set.
inline constexpr const char* kClickSound = "ui_click";
inline constexpr const char* kBackSound = MenuNames::kBackSound;
inline constexpr const char* kExitSound = PauseNames::kCloseSound;
inline constexpr const char* kRefuseSound = "ui_notice";
inline constexpr const char* kResumeSound = PauseNames::kResumeSound;

// The upgrade screen opened from the HUD: its sounds, the music parameter
// of the station's track, the mode-two HUD panel and the four HUD panels
// hidden while it is open.
inline constexpr const char* kUpgradeScreenOpenSound = "ui_click";
inline constexpr const char* kUpgradeScreenCloseSound = MenuNames::kBackSound;
inline constexpr const char* kUpgradeScreenMusicParameter = "Screen";
inline constexpr const char* kModeTwoHudPanel = "ModeTwoObjective";
inline constexpr const char* kUpgradeScreenHiddenPanels[] = {PauseNames::kRoomPanelA, PauseNames::kRoomPanelB,
                                                             PauseNames::kHubPanel, Names::kChallengeNoticePanel};

// The overview panel's two variants (touch and pointer), the panel its
// station hides while it is open, and the station's touch sound.
inline constexpr const char* kOverviewPanel = "Overview";
inline constexpr const char* kOverviewPointerPanel = "OverviewPointer";
inline constexpr const char* kOverviewCompanionPanel = PauseNames::kHubPanel;
inline constexpr const char* kOverviewTouchSound = "ui_click";

// Seconds of the screen's fade while the application quits.
inline constexpr float kQuitFadeSeconds = 1.0f;

// The mode-two panel's texts.
inline constexpr const char* kModeTwoButtonMessageKey = "ModeTwo/FromButton";
// The mode-two panel's name entry: a player name of letters, digits and
// ". _ -", 1 to 16 of them, optionally followed by "@" and a tag.
inline constexpr const char* kPlayerNamePattern = "^[A-Za-z0-9._-]{1,16}(@[A-Za-z0-9._-]{1,32})?$";
// The progress statistic that counts finished runs (0: none yet).
inline constexpr const char* kCompletionStat = "firstRunsDone";
// The panel's looping sound.
inline constexpr const char* kModeTwoLoopSound = "ui_notice";
// The music track of the first completion.
inline constexpr int kFirstCompletionTrack = 2;
} // namespace Game::ButtonNames
