#pragma once
// TutorialController: the persistent director of the tutorial level (game
// mode 1) and of the guided runs that follow it (game mode 2). It keeps the
// ordered tutorial steps and the current step number, the per-step counters
// and action flags gameplay feeds, the UI pause every menu uses, the saved
// progress flags (one JSON object in the save store) and the card board
// flow that unlocks and reveals card kinds stage by stage.
//
//   TutorialController* tutorial = TutorialController::get_Instance();  // null without one
//   if (tutorial != nullptr) tutorial->set_StepCount3(tutorial->get_StepCount3() + 1);
//   TutorialController::SetUiPause(true);     // time frozen, controls locked
//
// The statics the pause, HUD and panel code call forward to the instance
// and answer neutrally (0, false, nothing done) without one.

#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class TextAsset;
class Transform;
} // namespace NuvraEngine

namespace System
{
template <class T>
class ArrayOf;
}

namespace Game
{
class PlayerCharacter;
class RoomCard;
class RoomCardMap;
class SpawnGroup;
class StepVisibility;
class TutorialStep;
class StepPopup;

// The controller's two events: parameterless handlers.
class TutorialEventHandler : public System::MulticastDelegate
{
    VORPEX_CLASS(TutorialEventHandler, System::MulticastDelegate)
public:
    void Invoke() { DynamicInvoke(nullptr); }
};

// The pointer click handler: the press's hold time in seconds.
class TutorialClickHandler : public System::MulticastDelegate
{
    VORPEX_CLASS(TutorialClickHandler, System::MulticastDelegate)
public:
    void Invoke(float holdTime)
    {
        void* arguments[] = {&holdTime};
        DynamicInvoke(arguments);
    }
};

class TutorialController : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TutorialController, NuvraEngine::ScriptBehaviour)
public:
    template <class T>
    using List = System::Collections::Generic::List<T>;
    using ObjectList = List<NuvraEngine::GameObject*>;
    using BoolArray = System::ArrayOf<bool>;

    static constexpr int32_t kTutorialMode = 1;
    static constexpr int32_t kGuidedMode = 2;
    // Board slots the flows read; a smaller board is a set-up error.
    static constexpr int32_t kBoardSlots = 8;
    // The in-run controller's slots (the popups hide the extra HUD ones);
    // the guided runs' room kinds take slots 0-8 (kind 13 the last).
    static constexpr int32_t kSlotCount = 9;

    // Fixed names and keys.
    static constexpr const char* kProgressKey = "tutorial_progress";
    static constexpr const char* kSlotKeyPrefix = "slot";
    static constexpr const char* kUpgradeKey = "tutorial_upgrade";
    static constexpr const char* kHintArmedKey = "resource_hint_armed";
    static constexpr const char* kHintOffKey = "resource_hint_off";
    static constexpr const char* kSeenKey = "tutorial_seen";
    static constexpr const char* kCompletedKey = "tutorial_completed";
    static constexpr const char* kPanelSeriesPrefix = "TutorialStage";
    static constexpr const char* kStepPanelPrefix = "TutorialStep";
    static constexpr const char* kEndPanelPrefix = "TutorialStepEnd";
    static constexpr const char* kRoomHintPanel = "TutorialRoomHint";
    static constexpr const char* kResourceHintPanel = "TutorialResourceHint";
    static constexpr const char* kHintCleanupPanel = "TutorialHintCleanup";
    static constexpr const char* kStagePanel = "TutorialStageIndex";
    static constexpr const char* kRoomHintId = "tutorial_room_hint";
    static constexpr const char* kResourceHintId = "tutorial_resource_hint";
    static constexpr const char* kPlayerTag = "Player";
    // The tutorial level's sequences.
    static constexpr const char* kIntroPlayedKey = "tutorial_intro_played";
    static constexpr const char* kStartPanel = "TutorialStart";
    static constexpr const char* kRetryPanel = "TutorialRetry";
    static constexpr const char* kFirstRoomHintPanel = "TutorialFirstRoom";
    static constexpr const char* kEndPanelA = "TutorialEndA";
    static constexpr const char* kEndPanelB = "TutorialEndB";
    static constexpr const char* kMoveControlName = "Move Stick";
    static constexpr const char* kAimControlName = "Aim Stick";
    static constexpr const char* kLeftoverObject = "Tutorial Exit Marker";
    static constexpr const char* kCompletionStat = "tutorialsCompleted";
    static constexpr const char* kCutsceneSeenSuffix = "_seen";
    static constexpr const char* kNoLayoutLog = "Tutorial: the step has no layout text";
    // The tutorial level's objects the controller binds when it loads.
    static constexpr const char* kStepsObject = "Tutorial Steps";
    // The level's objects that follow the current step (each with its StepVisibility).
    static constexpr const char* kStepObjectsRoot = "Tutorial Step Objects";
    static constexpr const char* kStartObject = "Tutorial Start";
    static constexpr const char* kExitObject = "Tutorial Exit";
    static constexpr const char* kRevealObject = "Tutorial Reveal";
    // Frames of the intro walk: the walk cycle, then the arrival pose.
    static constexpr int32_t kWalkAnimState = 3;
    static constexpr int32_t kArrivedAnimState = 18;

    void ManagedConstructor() override;
    void Awake();
    void Update();
    void LateUpdate();
    void OnDestroy();
    void Start();
    void OnLevelWasLoaded(int32_t sceneIndex);
    void MarkFinished() { Finished = true; }

    static TutorialController* get_Instance();
    // A panel or key name: the prefix followed by the number in decimal.
    static System::String* NumberedName(const char* prefix, int32_t number);
    static bool get_Woken() { return Woken; }

    // --- Steps -----------------------------------------------------------------------------
    void AdvanceStep();
    void ResetStepCounters();
    void ApplyStepVisibility();
    static void SetupStepHud();
    void RecordStepAction(int32_t type);
    void CheckStepAction(int32_t type, System::Delegate* handler);
    void RestartAfterRespawn();
    NuvraEngine::Vector3 GetRespawnPoint();
    void HideStepPanelElement();
    // The step at CurrentStep, or null outside 1..count.
    TutorialStep* StepAt(int32_t number);
    static TutorialStep* CurrentStepObject();
    static int32_t get_CurrentStep();
    void set_CurrentStep(int32_t value) { CurrentStep = value; }
    // The spawn group's owner hook: a group added with its number.
    virtual void OnGroupAdded(int32_t number, SpawnGroup* group);
    // The owner's group-finished operation.
    virtual void OnGroupFinished(int32_t number);

    // --- UI pause ------------------------------------------------------------------------
    static void SetUiPause(bool paused);
    static void ResumeUi() { SetUiPause(false); }

    // --- Events --------------------------------------------------------------------------
    void add_ValueEvent(System::Delegate* handler);
    void remove_ValueEvent(System::Delegate* handler);
    void add_CloseEvent(System::Delegate* handler);
    void remove_CloseEvent(System::Delegate* handler);
    void RaiseValueEvent(int32_t value);
    void RaiseCloseEvent();

    // --- Small operations ----------------------------------------------------------------
    void ToggleObjects(bool value);
    static void DestroyAll(ObjectList* list);
    void RecordValue(float value);
    int32_t get_RecordedCount();
    void PlacePlayerAtStart();
    void OnCutsceneFinished();
    static bool get_CutsceneFinished() { return CutsceneFinished; }

    // --- Sequences (TutorialSequences.cpp) --------------------------------------------------
    // Builds a step's spawn groups from a layout text under the container
    // found by name; Building is set while it runs and cleared on every way
    // out, a data error included (what was built by then stays).
    Nuvra::Vorpex::ManagedEnumerator BuildFromText(NuvraEngine::TextAsset* text);
    Nuvra::Vorpex::ManagedEnumerator StartSequence();
    void StartMainSequence();
    Nuvra::Vorpex::ManagedEnumerator IntroWalk(bool skip);
    void StartIntroWalk();
    Nuvra::Vorpex::ManagedEnumerator EnterPlay();
    void StartEnterPlay();
    static void PlayIntroOrEnter(NuvraEngine::ScriptBehaviour* host);
    static Nuvra::Vorpex::ManagedEnumerator EndCutscene(NuvraEngine::ScriptBehaviour* host);
    static Nuvra::Vorpex::ManagedEnumerator AwaitCutscene();
    static Nuvra::Vorpex::ManagedEnumerator PopupMusicAfterDelay();
    Nuvra::Vorpex::ManagedEnumerator FirstRoomPause();
    void StartFirstRoomPause();
    Nuvra::Vorpex::ManagedEnumerator FirstRoomHint();
    void StartFirstRoomHint();
    Nuvra::Vorpex::ManagedEnumerator DeathSequence();
    Nuvra::Vorpex::ManagedEnumerator EndAfterDelay();
    void RestartKeepingUpgrades();
    void ReapplySavedUpgrades();
    // The end of a game-mode-2 floor (its reward chosen): the mode overlay
    // hidden, game mode 0 and the upgrades kept by RestartKeepingUpgrades
    // given back.
    void EndModeFloor();
    void CompleteTutorial();
    void EndTutorial();
    // The tutorial level's named objects and steps taken into the fields.
    void BindTutorialScene();
    static bool IsTutorialSceneActive();

    // The same sequences under the names the in-run flow uses.
    Nuvra::Vorpex::ManagedEnumerator LoadStepLayout(NuvraEngine::TextAsset* text) { return BuildFromText(text); }
    Nuvra::Vorpex::ManagedEnumerator OpeningCutsceneRoutine() { return EndCutscene(this); }
    Nuvra::Vorpex::ManagedEnumerator ResumePlayRoutine() { return EnterPlay(); }
    Nuvra::Vorpex::ManagedEnumerator StartTutorialRoutine() { return StartSequence(); }
    Nuvra::Vorpex::ManagedEnumerator RoomEntryRoutine() { return FirstRoomPause(); }
    Nuvra::Vorpex::ManagedEnumerator FirstPromptRoutine() { return FirstRoomHint(); }
    Nuvra::Vorpex::ManagedEnumerator ExitWalkRoutine(bool skipWalk) { return IntroWalk(skipWalk); }
    Nuvra::Vorpex::ManagedEnumerator FinishAfterDelayRoutine() { return EndAfterDelay(); }
    Nuvra::Vorpex::ManagedEnumerator TutorialDeathRoutine() { return DeathSequence(); }
    // The run-end sequence's routine of game mode 1: the player's death on
    // the tutorial level ends in the retry panel, not in the results.
    Nuvra::Vorpex::ManagedEnumerator ModeOneEndRoutine() { return DeathSequence(); }
    static Nuvra::Vorpex::ManagedEnumerator IntroCutsceneRoutine() { return AwaitCutscene(); }
    static Nuvra::Vorpex::ManagedEnumerator DelayedPopupMusicRoutine() { return PopupMusicAfterDelay(); }
    void BeginOpening() { PlayIntroOrEnter(this); }
    void ResumePlay() { StartEnterPlay(); }
    void BeginRoomEntry() { StartFirstRoomPause(); }
    void BeginFirstPrompt() { StartFirstRoomHint(); }
    void FinishTutorial() { EndTutorial(); }

    // --- Progress and board (TutorialProgress.cpp) -----------------------------------------
    void LoadProgress();
    void SaveProgress();
    void MarkTutorialSeen();
    void MarkTutorialCompleted();
    void UnlockCardSlot(int32_t index);
    void AttachBoard(RoomCardMap* board);
    void LoadAndApply();
    void StartBoardFlowAfterScreen();
    bool IsCardKindUnlocked(int32_t kind);
    Nuvra::Vorpex::ManagedEnumerator BoardFlow(bool afterScreen);
    void ShowPanelSeries(int32_t number);
    static void ReshowPanelSeries();
    Nuvra::Vorpex::ManagedEnumerator ReshowPanelSeriesRoutine();
    void DestroyPanelSeries();
    void CountRoomEntered();
    void StartResourceHint();
    Nuvra::Vorpex::ManagedEnumerator ResourceHintRoutine();
    void HideHints();
    void ShowHintObject();
    void ReplaceHintObject();
    static void ShowOverlayHint();
    static void ResumeGuidedHud();
    static void ShowStagePanel();
    static int32_t GetFreeResourceCapacity();
    BoolArray* get_Progress() { return Progress; }
    bool get_BoardUnlocked() { return BoardUnlocked; }
    // The board the floor's map opens, told when its cards are dealt.
    static void OnBoardDealt(RoomCardMap* board);

    // The same operations under the names the run's screens use.
    void EnterCardMap(RoomCardMap* board)
    {
        AttachBoard(board);
        LoadAndApply();
    }
    void ReturnToCardMap() { StartBoardFlowAfterScreen(); }
    void RefreshCardMap() { StartBoardFlowAfterScreen(); }
    void SaveCardFlags() { SaveProgress(); }
    static void MarkIntroSeen();
    void ShowStepPanel(int32_t number) { ShowPanelSeries(number); }
    static void ReshowStepPanel() { ReshowPanelSeries(); }
    void StartNoResourceHint() { StartResourceHint(); }

    // --- HUD groups and indicators (TutorialHud.cpp) ---------------------------------------
    static void SetHudGroupMode(int32_t mode);
    static void SetIndicatorsShown(bool shown);
    static void PointAtFirst();
    static void PointAtSecond();
    static void PointAtThird();
    static void PointAtFourthAndFifth();
    // The overlay's pointer layer as the hint stations switch it.
    static void SetPointerLayerShown(bool shown);

    // --- The in-run controller's members ---------------------------------------------------
    int32_t get_UnlockedSlotCount() { return unlockedSlotCount; }
    // The extra HUD slots hidden (true) or shown again (false) around the
    // pausing popups: only in game mode 1, the first with more than three
    // unlocked slots, the second with more than four.
    static void UpdateSlotVisibility(bool hideExtraSlots);
    // The pointer click, passed on by the input only in uiState 2: the
    // click callback gets the hold time.
    void RaisePointerClick(float holdTime);
    // The counters gameplay feeds: a shot (StepCount6), a counted shot's
    // hit (StepCount4), a dash or ability (kinds 0 and 1: StepCount2), the
    // tutorial level's ability count (kind 2: StepCount1).
    void CountShot();
    void CountShotHit();
    void CountAction(int32_t kind);
    // A dash (type 1) or an ability (type 2) as it fires, in mode 1: the
    // current step's action flags. Kept apart from the counters, which an
    // ability under free charges does not reach.
    void RecordPlayerAction(int32_t type);
    static void BeginExitWalk();
    // The loading screen's close, which the guided start-up waits for, and
    // whether closing it leaves the cursor as it is.
    static void SetLoadScreenClosed(bool closed) { LoadScreenClosed = closed; }
    static bool get_LoadScreenClosed() { return LoadScreenClosed; }
    bool get_KeepCursor() { return KeepCursor; }
    void set_KeepCursor(bool value) { KeepCursor = value; }
    bool get_DialogFlag() { return dialogFlag; }
    void set_DialogFlag(bool value) { dialogFlag = value; }
    bool get_RoomCleared() { return roomCleared; }
    void set_RoomCleared(bool value) { roomCleared = value; }
    // Set when the touch setup panel, opened on purpose, closes.
    bool get_TouchSetupDone() { return touchSetupDone; }
    void set_TouchSetupDone(bool value) { touchSetupDone = value; }
    // A slot outside 0..kSlotCount-1 marks nothing.
    void MarkSlotUsed(int32_t slot);
    bool IsSlotUsed(int32_t slot);
    // The guided runs' rooms of a kind count as done once their slot is
    // used: kind k takes slot k, one less above 2 and one less again above
    // 7; kind 13 takes slot 8.
    static int32_t SlotOfRoomKind(int32_t kind);
    bool IsRoomKindEnabled(int32_t kind) { return IsSlotUsed(SlotOfRoomKind(kind)); }
    // Decides the guided challenge room (kind 7) when set.
    bool get_OverrideFlag() { return OverrideFlag; }
    void set_OverrideFlag(bool value) { OverrideFlag = value; }
    // The after-room callback when one is set, then the overlay's spare
    // object hidden.
    void ResumeAfterRoom();

    // --- Plain properties --------------------------------------------------------------------
#define TUTORIAL_PROPERTY(type, name)                                                                                  \
    type get_##name() { return name; }                                                                                 \
    void set_##name(type value) { name = value; }
    TUTORIAL_PROPERTY(bool, Step3ActionA)
    TUTORIAL_PROPERTY(bool, Step3ActionB)
    TUTORIAL_PROPERTY(bool, Step6ActionA)
    TUTORIAL_PROPERTY(bool, Step6ActionB)
    TUTORIAL_PROPERTY(int32_t, StepCount1)
    TUTORIAL_PROPERTY(int32_t, StepCount2)
    TUTORIAL_PROPERTY(int32_t, StepCount3)
    TUTORIAL_PROPERTY(int32_t, StepCount4)
    TUTORIAL_PROPERTY(int32_t, StepCount5)
    TUTORIAL_PROPERTY(int32_t, StepCount6)
    TUTORIAL_PROPERTY(int32_t, StepCount7)
    TUTORIAL_PROPERTY(bool, FlagA)
    TUTORIAL_PROPERTY(bool, FlagB)
    TUTORIAL_PROPERTY(bool, FlagC)
    TUTORIAL_PROPERTY(bool, FlagD)
    TUTORIAL_PROPERTY(bool, FlagE)
    TUTORIAL_PROPERTY(int32_t, StepCount8)
    TUTORIAL_PROPERTY(bool, UpgradePopupSeen)
    TUTORIAL_PROPERTY(bool, CursorAllowed)
    // The guided runs' rule for the HUD's upgrade-screen button in their
    // locked rooms, and the seconds its upgrade notice stays there.
    TUTORIAL_PROPERTY(bool, ScreenOpenAllowed)
    TUTORIAL_PROPERTY(float, NoticeSeconds)
    TUTORIAL_PROPERTY(NuvraEngine::GameObject*, CurrentObject)
    TUTORIAL_PROPERTY(bool, FlagF)
    TUTORIAL_PROPERTY(int32_t, LastEventValue)
    TUTORIAL_PROPERTY(int32_t, Stage)
    TUTORIAL_PROPERTY(bool, HintActive)
    TUTORIAL_PROPERTY(bool, ResourceHintOff)
    TUTORIAL_PROPERTY(bool, ResourceHintArmed)
    TUTORIAL_PROPERTY(bool, BoardFlowRunning)
#undef TUTORIAL_PROPERTY
    static bool get_ModeFlag();
    static void set_ModeFlag(bool value);

    // --- Fields, in declaration order ----------------------------------------------------------
    List<StepVisibility*>* VisibilityTargets;
    int32_t CurrentStep;
    List<TutorialStep*>* Steps;
    NuvraEngine::GameObject* MarkerPrefab;
    NuvraEngine::GameObject* MarkerParent;
    float DeathFadeTime;
    float EndDelay;
    NuvraEngine::GameObject* RevealObject;
    NuvraEngine::Component* ObjectOnWhenUnset;
    NuvraEngine::Component* ObjectOnWhenSet;
    NuvraEngine::Transform* WalkTarget;
    float WalkSpeed;
    // The spawn groups the last layout built (only their components are
    // destroyed by the next one; their objects stay under the container).
    List<SpawnGroup*>* CreatedMarkers;
    PlayerCharacter* Player;
    List<float>* RecordedValues;
    int32_t ComboThreshold;
    ObjectList* SpawnedObjectsA;
    ObjectList* SpawnedObjectsB;
    bool SuppressStepUpdate;
    bool HoldPlayerFacing;
    NuvraEngine::GameObject* StartMarker;
    bool Finished;
    bool Building;
    bool DebugLog;
    NuvraEngine::GameObject* HintPrefab;
    NuvraEngine::GameObject* HintInstance;
    RoomCardMap* Board;
    BoolArray* RevealedKinds;
    bool RevealAnimPlayed1;
    bool RevealAnimPlayed2;
    bool RevealAnimPlayed3;
    int32_t PanelSeriesCount;
    BoolArray* Progress;
    bool SecondCardHighlighted;
    bool TutorialUpgradeOwned;
    int32_t RoomHintThreshold;
    bool BoardUnlocked;
    int32_t RoomsEntered;
    bool RoomHintReported;
    bool ResourceHintPending;
    NuvraEngine::GameObject* ResourceHint;
    NuvraEngine::GameObject* RoomHintPanel;
    bool ResourceHintReported;
    int32_t GrantResourceA;
    int32_t GrantResourceB;
    int32_t GrantResourceC;
    int32_t PreviousStage;
    System::Object* SavedUpgradesA;
    System::Object* SavedUpgradesB;
    System::Object* SavedUpgradesC;
    TutorialEventHandler* ValueEvent;
    TutorialEventHandler* CloseEvent;
    bool Step3ActionA;
    bool Step3ActionB;
    bool Step6ActionA;
    bool Step6ActionB;
    int32_t StepCount1;
    int32_t StepCount2;
    int32_t StepCount3;
    int32_t StepCount4;
    int32_t StepCount5;
    int32_t StepCount6;
    int32_t StepCount7;
    bool FlagA;
    bool FlagB;
    bool FlagC;
    bool FlagD;
    bool FlagE;
    int32_t StepCount8;
    bool UpgradePopupSeen;
    bool CursorAllowed;
    bool ScreenOpenAllowed;
    float NoticeSeconds;
    NuvraEngine::GameObject* CurrentObject;
    bool FlagF;
    int32_t LastEventValue;
    int32_t Stage;
    bool HintActive;
    bool ModeFlag;
    bool ResourceHintOff;
    bool ResourceHintArmed;
    bool BoardFlowRunning;
    bool PointerLayerShown;

    // The in-run controller's state (HUD slots, kills, tracked objects).
    int32_t unlockedSlotCount;
    // Kills in game mode 1 (the enemies add one at each death there).
    int32_t killCounter;
    // Objects the guided run tracks; appended to, never cleared here.
    ObjectList* trackedObjects;
    bool dialogFlag;
    bool roomCleared;
    bool touchSetupDone;
    // One flag per slot, set once the slot is used.
    List<bool>* slotFlags;
    // The controller's cut-scene handler, made once so the director can
    // drop the same one again.
    System::Delegate* cutsceneHandler;
    // Run by ResumeAfterRoom; none by default.
    System::Delegate* afterRoomCallback;
    bool OverrideFlag;
    // The guided steps' popups, by step (the first is step 1's).
    List<StepPopup*>* StepPopups;
    // 2 while the pointer's clicks go to the click callback.
    int32_t uiState;
    TutorialClickHandler* clickCallback;

    static inline TutorialController* Instance = nullptr;
    static inline bool LoadScreenClosed = false;
    static inline bool KeepCursor = false;
    static inline bool Woken = false;
    static inline bool CutsceneFinished = false;

private:
    static void EmptyHandler() {}
    static TutorialEventHandler* CachedEmptyHandler();
    // The card at board slot `slot` through a checked access: a board
    // smaller than the slot raises the managed index exception.
    RoomCard* SlotCard(int32_t slot);
    bool Flag(int32_t index);
    void SetFlag(int32_t index, bool value);
    void MarkSlot(int32_t slot, bool refresh);
    void RaiseStage(int32_t stage, bool overlay);
    void RevealKind(int32_t kind, int32_t flagIndex);
    void SwitchHudLists();
    Nuvra::Vorpex::ManagedEnumerator RevealRange(int32_t from, int32_t to);
    bool BoardHasPendingWork();
    void ResizeProgress(int32_t length);
};
} // namespace Game
