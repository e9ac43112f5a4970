#pragma once
// GameFlowController: the top of the game's flow, one persistent component
// per process. It holds the current flow state and switches it, the run's
// statics (level, act, stage), the run's settings (difficulty, game mode,
// launch mode, the per-character unlock tables), and raises the change
// events the rest of the game listens to (screen size, language, focus).
//
//   GameFlowController* flow = GameFlowController::get_Instance();
//   flow->SetState(Vorpex::New<StartupState>());   // old OnExit, then new OnEnter
//   flow->add_FocusChanged(handler);
//
// Everything runs on the main thread, in engine messages and coroutines.

#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Coroutine;
}

namespace Game
{
class AchievementManager;
class GameState;
class LaunchConfig;
class RunSnapshot;

class GameFlowController : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(GameFlowController, NuvraEngine::ScriptBehaviour)
public:
    using UnlockTable = OrderedMap<int32_t, int32_t>;

    void ManagedConstructor() override;
    void Awake();
    void OnEnable() { ApplyLaunchConfig(); }
    void Start();
    void Update();
    // After every enemy's update: the enemies' shared clock takes its stamp.
    void LateUpdate() { StampEnemyClock(); }
    void StampEnemyClock();
    void OnApplicationFocus(bool focus) { hasFocus = focus; }
    void OnApplicationQuit() { IsQuitting = true; }

    static GameFlowController* get_Instance() { return Instance; }
    GameState* get_CurrentState() { return currentState; }
    // Whether the game is in a run: a flow controller whose current state
    // is of kind 0.
    static bool IsInRunState();
    // The old state's OnExit, then the new one's OnEnter; a switch asked
    // for inside OnEnter nests (it exits the state being entered).
    void SetState(GameState* next);
    // Handheld platforms only: the attribution client's settings and the
    // launch report.
    void InitAttribution();
    // Launch mode 0: the title; 1 and 2: the menu state (reloading the main
    // scene when reloadFlag is not 0); any other mode switches nothing. The
    // player's active state is cleared first in every mode.
    void GoToMenu(int32_t reloadFlag);
    // The stored volumes, brightness and mute flags handed to the audio
    // manager and the light settings, and (while progress is saved) the
    // stored debug option copied into the player's upgrade tables; nothing
    // while the player is not playing.
    void ApplyStoredSettings();
    // A stored volume or brightness, within 0..1 (the fallback for none).
    static float StoredLevel(const char* key, float fallback);
    // Game mode 0 only: the track levels, then the progress tracker's and
    // the achievement manager's per-run state.
    void RefreshProgressManagers();
    // In launch mode 2 with a record: its difficulty, and the console's
    // progress saving off with achievements and unlock checks disabled.
    void ApplyLaunchConfig();

    // --- Difficulty and modes ---------------------------------------------------
    // 0 outside game mode 0; else the stored difficulty, a stored 0 first
    // becoming 1.
    int32_t get_Difficulty();
    void set_Difficulty(int32_t value) { difficulty = value; }
    void SetDifficulty(int32_t newDifficulty, int32_t characterIndex);
    int32_t GetDifficultyTier();
    int32_t get_GameMode() { return gameMode; }
    void set_GameMode(int32_t value) { gameMode = value; }

    // --- Unlock tables --------------------------------------------------------------
    void InitDifficultyUnlocks();
    void UnlockDifficultyEntry(int32_t characterIndex);
    void SetCharacterFlags(int32_t forDifficulty, int32_t characterIndex);
    void SetDifficultyUnlocked(int32_t forDifficulty, int32_t characterIndex, int32_t value);
    // -1 asks whether any character has it; an index without an entry
    // raises KeyNotFoundException.
    bool IsDifficultyUnlocked(int32_t characterIndex);
    void SetCharacterUnlocked(int32_t characterIndex, int32_t value);
    int32_t IsCharacterUnlocked(int32_t characterIndex);
    // Whether the character's unlock entry is set (not 0); false without one.
    bool GetCharacterMark(int32_t characterIndex) { return IsCharacterUnlocked(characterIndex) != 0; }

    // --- Gates ------------------------------------------------------------------------
    bool CheckFirstRunGate();
    bool IsIntroRun();
    // The run end's question: the same test as the intro run's (a forced
    // flag, the launch record's flag, or no finished run yet with character
    // kind 0 selected).
    bool IsFirstRunPath() { return IsIntroRun(); }
    bool ShouldPlayIntro();
    static bool IsDebugToggleA();
    static bool IsDebugToggleB();
    int32_t GetLaunchConfigValue(int32_t index);
    // In launch mode 2, the rank the launch record presets for character
    // kind 0..3; 0 for any other kind, another launch mode or no record.
    int32_t GetPresetRank(int32_t character);

    // --- Events -------------------------------------------------------------------------
    void add_ScreenSizeChanged(FlowEvent* handler);
    void remove_ScreenSizeChanged(FlowEvent* handler);
    void add_LanguageChanged(FlowEvent* handler);
    void remove_LanguageChanged(FlowEvent* handler);
    void add_FocusChanged(FocusEvent* handler);
    void remove_FocusChanged(FocusEvent* handler);
    void add_AudioFocusChanged(FocusEvent* handler);
    void remove_AudioFocusChanged(FocusEvent* handler);
    // The pause controller's subscription to the flow's pause flag.
    void add_PauseStateChanged(FocusEvent* handler);
    void remove_PauseStateChanged(FocusEvent* handler);

    // --- Run statics --------------------------------------------------------------------
    static int32_t get_CurrentLevel() { return CurrentLevel; }
    static void set_CurrentLevel(int32_t value) { CurrentLevel = value; }
    static int32_t get_SceneVariant() { return SceneVariant; }
    static void set_SceneVariant(int32_t value) { SceneVariant = value; }
    static int32_t get_StageIndex() { return StageIndex; }
    static void set_StageIndex(int32_t value) { StageIndex = value; }
    static int32_t get_DisplayLevel() { return DisplayLevel; }
    static void set_DisplayLevel(int32_t value) { DisplayLevel = value; }
    static bool get_RoomRebuilt() { return RoomRebuilt; }
    static void set_RoomRebuilt(bool value) { RoomRebuilt = value; }
    static bool get_RoomLabelFlag() { return RoomLabelFlag; }
    static void set_RoomLabelFlag(bool value) { RoomLabelFlag = value; }
    // While set, the guarded follower upgrade spawns no follower.
    static bool get_StaticFlag() { return StaticFlag; }
    static void SetStaticFlag(bool value) { StaticFlag = value; }
    bool get_PauseBlocked() { return pauseBlocked; }
    void set_PauseBlocked(bool value) { pauseBlocked = value; }
    bool get_InputBlocked() { return inputBlocked; }
    void set_InputBlocked(bool value) { inputBlocked = value; }
    bool get_InterludeDone() { return interludeDone; }
    void set_InterludeDone(bool value) { interludeDone = value; }
    // A scripted sequence runs (the focus-loss pause then skips its room
    // test), and whether a dead player may still pause (the override).
    bool get_InScriptedSequence() { return inScriptedSequence; }
    void set_InScriptedSequence(bool value) { inScriptedSequence = value; }
    bool get_DeathPauseAllowed() { return deathPauseOverride; }

    // The cached empty handlers the events start with.
    static void NoSubscriber() {}
    static void NoFocusSubscriber(bool) {}
    // The handler of the achievement service's report event: completion
    // banners on.
    static void ShowAchievementBanners();

    FlowEvent* MenuReturned;
    int32_t difficulty;
    UnlockTable* difficultyUnlocks;
    bool unlockAllDifficulties;
    UnlockTable* characterUnlocks;
    bool unlockAllCharacters;
    int32_t launchMode;
    LaunchConfig* launchConfig;
    GameState* currentState;
    bool suppressModeHint;
    bool introDisabled;
    bool introEnabled;
    bool forceIntroRun;
    // Plays the opening scene at level 0 whatever the profile has seen.
    bool forceIntro;
    bool forceModeHint;
    int32_t gameMode;
    int32_t infoNumber;
    float defaultBrightness;
    NuvraEngine::Vector2 lastScreenSize;
    System::String* lastLanguage;
    bool lastFocus;
    bool hasFocus;
    float runStartTime;
    NuvraEngine::Coroutine* gameOverRoutine;
    FlowEvent* ScreenSizeChanged;
    FlowEvent* LanguageChanged;
    FocusEvent* FocusChanged;
    FocusEvent* AudioFocusChanged;
    AchievementManager* achievementManagerRef;
    bool pauseBlocked;
    bool inputBlocked;
    bool interludeDone;
    FocusEvent* PauseStateChanged;
    bool inScriptedSequence;
    bool deathPauseOverride;
    // The menus' state: the first-visit flag, the run mode and the mode-2 table.
    bool firstVisit;
    int32_t runMode;
    UnlockTable* modeTwoUnlocks;
    // The attribution client's settings, handed over on handheld platforms.
    System::String* attributionDeveloperKey;
    System::String* attributionAppId;
    // The game's number in the store, whose page the rate prompt opens.
    System::String* storeAppId;

    static inline GameFlowController* Instance = nullptr;
    static inline bool IsQuitting = false;
    static inline int32_t CurrentLevel = 0;
    static inline int32_t SceneVariant = 0;
    static inline int32_t StageIndex = 0;
    static inline int32_t DisplayLevel = 0;
    static inline bool RoomRebuilt = false;
    static inline bool RoomLabelFlag = false;
    static inline bool StaticFlag = false;

    // --- Flow sequences: start-up, snapshots, the run's way to its end ---------------
    // Two end-of-frame waits, the stored progress and settings, the boot
    // state, then the continue-run panel for a resumable snapshot or the
    // menu. Runs on a detached host, so stopping the controller's
    // coroutines leaves it running.
    Nuvra::Vorpex::ManagedEnumerator StartupRoutine();
    // The run clock counts unscaled time from the run's start, a resumed
    // run's elapsed time included.
    void StartRunClock();
    float GetRunTime();
    // The run's time so far, whole milliseconds, into the run statistic
    // the results read (kRunTimeStat).
    void KeepRunTime();
    static constexpr const char* kRunTimeStat = "runTime";
    // Between floors (a state of kind 0) the next level is recorded, since
    // the resumed run starts on it.
    void FillRunSnapshot(RunSnapshot* snapshot);
    // True (the snapshot deleted) for a run that cannot be resumed: the
    // player died before it was suspended, has no saved value, or the
    // recorded level is outside the run's levels.
    static bool DiscardDeadRun();
    // The levels a run has; a snapshot level outside them is unusable.
    static bool IsRunLevel(int32_t level) { return level >= 1 && level <= kLastRunLevel; }
    // The run statics cleared, or restored from a loaded snapshot.
    void ResetRunProgress();
    void ContinueSavedRun();
    Nuvra::Vorpex::ManagedEnumerator ContinueSavedRunRoutine();
    // The character's start upgrades on freshly reset collections; a
    // character index outside 0 to 3 gets every step but its own start.
    void StartNewRunLoadout(int32_t characterIndex, FlowEvent* onReady);
    // --- The menus' calls (MenuFlow.cpp) ---------------------------------------------
    // Character 0 is new: first visit flagged, not yet stored as seen, not flow mode 2.
    bool IsFirstCharacterNew();
    // The character's entry of the mode-2 table; -1 asks whether any character has it.
    bool IsRunModeTwoUnlocked(int32_t character);
    void SetRunModeTwoUnlocked(int32_t character, bool value);
    // The run mode chosen on the character screen; mode 2 only where unlocked.
    void SetRunMode(int32_t mode, int32_t character);
    int32_t get_RunMode() { return runMode; }
    void EnterCharacterScreenState();
    // Game mode 0 only: the run statistics start again for the shown character.
    void ResetRunCounters();
    void BeginGameOver();
    Nuvra::Vorpex::ManagedEnumerator GameOverRoutine();
    void BeginSecondAct();
    Nuvra::Vorpex::ManagedEnumerator SecondActRoutine();
    Nuvra::Vorpex::ManagedEnumerator WaitInterludeDone();
    void PlayEndingCutscene();
    void OnEndingCutsceneFinished();
    Nuvra::Vorpex::ManagedEnumerator EndingFadeRoutine();
    void ShowEndScreen();
    void ReturnToMainMenu();
    static void ClearRunObjects();
    void RebuildCurrentRoom();
    Nuvra::Vorpex::ManagedEnumerator RebuildRoomRoutine();
    // After an in-run dialog finished the room: once the UI manager is no
    // longer busy, the flow's pause state is raised as ended.
    void StartResumeRoutine();
    Nuvra::Vorpex::ManagedEnumerator ResumeRoutine();
    static void EnterRunState();
    static void EnterAltRunState();
    void EnterBootState();
    void ResetProfile();
    // The menu's mode buttons. A run of the given type, through the shared
    // run start (every panel destroyed, the run's reset, then its loading
    // state); and the tutorial level in game mode 1, asked for by setting
    // modeOneRequested first.
    void EnterStartState(int32_t runType);
    void EnterModeOne();
    bool modeOneRequested;
    // Whether the menus offer a way back into a run: the scene's run-entry
    // flag, outside game mode 2. Nothing in the game sets the flag yet, so
    // the overview button stays and the options keep the run entries to
    // the other game modes.
    bool IsRunEntryOpen() { return runEntryOpen && gameMode != 2; }
    bool runEntryOpen;
    // Stops every coroutine of the controller first, so no game-over or
    // rebuild routine runs on while the application quits.
    void QuitGame();
    Nuvra::Vorpex::ManagedEnumerator QuitRoutine();

    static constexpr int32_t kLastRunLevel = 6;
    // The handler of the ending cut-scene's finished event (made once).
    FlowEvent* endingFinishedHandler;
    // Not 0: loose objects thrown off enemies go under the current room,
    // which takes them away with it; 0: they go to the top of the scene.
    int32_t roomParenting;
};
} // namespace Game
