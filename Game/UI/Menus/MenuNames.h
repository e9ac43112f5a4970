#pragma once
// The menus' texts by role: panel names, save-store keys, localisation keys,
// animator parameters and states, sound names. The flow's own panel names
// (main menu, continue-run, loading) stay in FlowNames.

namespace Game::MenuNames
{
// Panels (prefabs "Panel_" + the name).
inline constexpr const char* kStagePanel = "CharacterStage";
inline constexpr const char* kCharacterScreenPanel = "CharacterSelect";
inline constexpr const char* kMenuOverlayPanel = "MenuOverlay";
inline constexpr const char* kSaveResetNoticePanel = "SaveResetNotice";
inline constexpr const char* kLoadingPanelName = "Loading";
inline constexpr const char* kCreditsPanel = "Credits";
inline constexpr const char* kNoticePanel = "Notice";
inline constexpr const char* kHintOverlayPanel = "HintOverlay";
inline constexpr const char* kRecordsPanel = "Records";
// The settings screen the main menu's options and the pause menu open.
inline constexpr const char* kSettingsPanel = "Settings";
inline constexpr const char* kOptionsPanel = "Options";
// The scene the loading screen brings in behind its indicator.
inline constexpr const char* kLoadingScene = "LoadingBackdrop";
// The input kit's axis that speeds the credits up or down.
inline constexpr const char* kCreditsAxis = "MenuCursorVertical";
// The notice's two texts: touch screens, then the desktop and pads.
inline constexpr const char* kNoticeTouchKey = "Notice/Touch";
inline constexpr const char* kNoticeKey = "Notice/Default";
// The room-card boards whose choice the card-board hint waits for: game
// mode 2's, and every other mode's.
inline constexpr const char* kModeTwoBoardPanel = "ModeA";
inline constexpr const char* kBoardPanel = "Floor";

// Save-store keys.
inline constexpr const char* kLastCharacterKey = "lastCharacter";
inline constexpr const char* kChosenCharacterKey = "chosenCharacter";
inline constexpr const char* kRunModeKey = "runMode";
inline constexpr const char* kCharacterNewSuffix = "_characterNew";
inline constexpr const char* kItemNewSuffix = "_itemNew";
inline constexpr const char* kItemSeenPrefix = "itemSeen_";
inline constexpr const char* kItemSeenInfix = "_";
inline constexpr const char* kSkinsSeenPrefix = "skinsSeen_";
inline constexpr const char* kModeTwoNewSuffix = "_modeTwoNew";
inline constexpr const char* kIntroSeenSuffix = "_introSeen";
inline constexpr const char* kFirstVisitKey = "firstVisitDone";
// The records page shown last (through the player preferences directly).
inline constexpr const char* kRecordsPageKey = "recordsPage";
inline constexpr const char* kJustUnlockedKeys[] = {"character1JustUnlocked", "character2JustUnlocked",
                                                    "character3JustUnlocked"};

// The three run-mode buttons of the character screen, by mode.
inline constexpr const char* kRunModeButtons[] = {"Mode Zero Button", "Mode One Button", "Mode Two Button"};

// Statistics whose values mark a run mode's progress (prefix + 1-based mark).
inline constexpr const char* kModeOneStatPrefix = "modeOneMark";
inline constexpr const char* kModeTwoStatPrefix = "modeTwoMark";

// Localisation keys of the remaining-points sentences.
inline constexpr const char* kSpecialLanguage = "ja";
inline constexpr const char* kRemainingSingularPerCharacter = "Menu/RemainingOne";
inline constexpr const char* kRemainingPluralPerCharacter = "Menu/RemainingMany";
inline constexpr const char* kRemainingSingular = "Menu/RemainingOneFor";
inline constexpr const char* kRemainingPlural = "Menu/RemainingManyFor";
inline constexpr const char* kCharacterNamePrefix = "Character/Name";

// Animator parameters and states of the stage.
inline constexpr const char* kFocusParameter = "Focus";
inline constexpr const char* kZoomOutParameter = "ZoomOut";
inline constexpr const char* kUnlockParameter = "Unlock";
inline constexpr const char* kIntroTrigger = "Intro";
inline constexpr const char* kNewFocusTrigger = "NewFocus";
inline constexpr const char* kIdleState = "Idle";
inline constexpr const char* kFocusStatePrefix = "Focus";

// Sounds of the game audio manager's UI set.
inline constexpr const char* kSelectSound = "ui_select";
inline constexpr const char* kTabSound = "ui_tab";
inline constexpr const char* kBackSound = "ui_back";
inline constexpr const char* kConfirmSound = "ui_confirm";
inline constexpr const char* kLaunchSound = "ui_launch";
inline constexpr const char* kOptionsSound = "ui_options";
inline constexpr const char* kChoiceSound = "ui_choice";
inline constexpr const char* kUnlockSounds[] = {"ui_unlock1", "ui_unlock2", "ui_unlock3"};
// The music set's menu track.
inline constexpr int kMenuTrack = 0;

// The resume dialog's texts: keys and the fallbacks used when a key is missing.
inline constexpr const char* kResumeTitleKey = "Resume/Title";
inline constexpr const char* kResumeTitleFallback = "Continue the run of {0} on floor {1}?";
inline constexpr const char* kResumeCharacterFormat = "Character/Name%d";
inline constexpr const char* kResumeQuestionKey = "Resume/Question";
inline constexpr const char* kResumeQuestionFallback = "A run was left unfinished.";
inline constexpr const char* kResumeHintKey = "Resume/Hint";
inline constexpr const char* kResumeHintFallback = "Return continues it; Escape abandons it.";
} // namespace Game::MenuNames
