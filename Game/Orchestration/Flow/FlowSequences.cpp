// The flow controller's multi-step sequences: the start-up routine, the
// run clock and the snapshot's flow block, continuing a saved run, game
// over with the second act and the ending, the return to the menu, the
// room rebuild, the profile reset and quitting. Each runs as a coroutine on
// the controller (the start-up on a detached host), so it outlives the UI
// object that asked for it.

#include "Game/Orchestration/Flow/GameFlowController.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Orchestration/Flow/LaunchConfig.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Registry/ActiveCharacter.h"
#include "Game/Player/Character/PlayerStatistics.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Save/RunSnapshot.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/World/Pools/ItemPool.h"
#include "Game/World/Flow/RunLauncher.h"
#include "Game/World/Flow/TutorialLevelState.h"
#include "Game/World/Util/CoroutineHost.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <climits>
#include <cstdio>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// The launch mode in which the launch config's unlock table applies and a run ends on the
// alternative end panel.
constexpr int32_t kConfiguredLaunch = 2;
constexpr int32_t kCharacterSlots = 4;
// The smallest integer stands for "no stored health".
constexpr int32_t kNoStoredHealth = INT_MIN;
// Levels 1 to 3 are the first act, 4 to 6 the second.
constexpr int32_t kFirstSecondActLevel = 4;
constexpr int32_t kSecondAct = 2;
constexpr int32_t kEndingCutscene = 1;
constexpr float kRunEndPause = 0.2f;
constexpr float kInterludeSeconds = 1.0f;
constexpr float kEndingFadeSeconds = 1.0f;
constexpr float kQuitFadeSeconds = 5.0f;
constexpr float kQuitPause = 0.2f;
constexpr int32_t kParkedCamera = 2;

System::Object* EndOfFrame()
{
    return New<NuvraEngine::WaitForEndOfFrame>();
}

EntityRegistry* LiveRegistry()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return Obj<EntityRegistry>(registry) ? registry : nullptr;
}

GameCamera* LiveCamera()
{
    EntityRegistry* registry = LiveRegistry();
    // The camera object is checked before the component is asked for, so callers get a camera that
    // passed both tests or null, and need only one check.
    if (registry == nullptr || !Obj<NuvraEngine::GameObject>(registry->FindCameraObject()))
        return nullptr;
    GameCamera* camera = registry->get_GameCamera();
    return Obj<GameCamera>(camera) ? camera : nullptr;
}

std::string Formatted(const char* format, int32_t a, int32_t b = 0)
{
    char text[128];
    // A format with a single number ignores the second argument, and a text longer than 127
    // characters is cut rather than written past the buffer.
    std::snprintf(text, sizeof(text), format, a, b);
    return text;
}

// A flow-controller delegate over one of its instance methods.
FlowEvent* InstanceHandler(GameFlowController* flow, const char* method)
{
    // The method is found by its name at run time, so the string a caller passes must change
    // together with the method's name.
    return static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(
        FlowEvent::VorpexClass(), flow, GameFlowController::VorpexClass()->FindMethod(method, 0, 0)));
}
} // namespace

// Takes the game from launch to the continue-run panel or the menu state. Stored progress and
// settings are loaded first and the unlock overrides are laid over them afterwards; the saved run
// is looked at last.
Nuvra::Vorpex::ManagedEnumerator GameFlowController::StartupRoutine()
{
    co_yield EndOfFrame();
    InitDifficultyUnlocks();
    GetProgressionServices().ReloadStatistics();
    GetProgressionServices().ReloadAchievementLevels();
    if (InputController* input = InputController::get_Instance(); Obj<InputController>(input))
        input->LoadControllerMaps();
    co_yield EndOfFrame();
    ApplyStoredSettings();
    if (unlockAllCharacters)
        SetCharacterUnlocked(-1, 1);
    EnterBootState();
    RefreshProgressManagers();
    if (unlockAllDifficulties)
        SetCharacterFlags(2, -1);
    if (launchMode == kConfiguredLaunch && launchConfig != nullptr && launchConfig->characterUnlocked != nullptr)
    {
        // Stops at the shorter of four slots and the table's length: a table of two entries sets
        // slots 0 and 1 and leaves the rest alone. False entries are passed on as 0, after the
        // unlock-all option above has had its turn.
        for (int32_t index = 0; index < kCharacterSlots && index < launchConfig->characterUnlocked->GetLength(); ++index)
            SetCharacterUnlocked(index, (*launchConfig->characterUnlocked)[index] ? 1 : 0);
    }
    // The order of the tests matters. DiscardDeadRun works on the snapshot that the first call
    // loaded and deletes it when the run cannot go on, so it may run only once a snapshot is
    // there, and its true answer leads on to the menu.
    if (SaveStore::LoadRunSnapshot() && SaveStore::get_RunSnapshot() != nullptr && !DiscardDeadRun())
    {
        // The panel's buttons continue the run or open the menu; without the
        // panel (reported where it failed) the start-up goes on to the title.
        if (GetUiServices().CreatePanel(NewString(FlowNames::kContinueRunPanel), true, false))
            co_return;
        NuvraEngine::Debug::LogWarning(NewString("The continue-run panel cannot be shown; the start-up goes on to the title."));
    }
    GetUiServices().SetMenuRootActive(true);
    GoToMenu(0);
}

// Moves the start back by the time already played. A snapshot with 120 seconds elapsed, taken up
// at clock time 500, gives a start of 380, so GetRunTime reads 120 at once and counts on from
// there.
void GameFlowController::StartRunClock()
{
    runStartTime = NuvraEngine::Time::get_unscaledTime();
    if (RunSnapshot* snapshot = SaveStore::get_RunSnapshot())
        runStartTime -= snapshot->elapsed;
}

float GameFlowController::GetRunTime()
{
    // Unscaled time keeps running at its normal rate while the time scale is lowered or zero, so
    // slow motion does not slow the run clock. StartRunClock has to use the same clock.
    return NuvraEngine::Time::get_unscaledTime() - runStartTime;
}

void GameFlowController::KeepRunTime()
{
    // Kept in milliseconds, so 12.5 seconds become 12500. The limits are applied before the cast
    // because converting a floating value outside the 32-bit range to an integer is undefined.
    const double ms = static_cast<double>(GetRunTime()) * 1000.0;
    // A clock that never started reads as no time, never a negative one.
    const int32_t kept = ms <= 0.0 ? 0 : ms >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(ms);
    ProgressTracker::SetStat(NewString(kRunTimeStat), kept, 0);
}

void GameFlowController::FillRunSnapshot(RunSnapshot* snapshot)
{
    // State kind 0 marks the time between floors, when the snapshot names the coming level: with
    // CurrentLevel at 3 it stores 4, while on the floor it stores 3. ResetRunProgress takes one
    // off again when it restores the run. Without a state the run counts as on a floor.
    snapshot->betweenFloors = currentState != nullptr && currentState->kind == 0;
    snapshot->level = snapshot->betweenFloors ? CurrentLevel + 1 : CurrentLevel;
    snapshot->difficulty = difficulty;
    snapshot->roomRebuilt = RoomRebuilt;
    snapshot->stage = StageIndex;
    // StartRunClock subtracts this value when the run is taken up again.
    snapshot->elapsed = GetRunTime();
}

// Answers true when there is no run left to continue, and has then already deleted the snapshot;
// false leaves everything untouched.
bool GameFlowController::DiscardDeadRun()
{
    System::String* key = NewString(PlayerStatistics::kStoredHealthKey);
    // A missing key reads as the smallest integer and not as 0. Only a stored 0 means a dead
    // player, so a run without stored health is not thrown away for that alone.
    const int32_t stored = SaveStore::GetInt(key, kNoStoredHealth, false);
    RunSnapshot* snapshot = SaveStore::get_RunSnapshot();
    // The level comes from a file and later picks the act and indexes
    // per-level tables: a level outside the run's makes the run unusable.
    const bool usableLevel = snapshot != nullptr && IsRunLevel(snapshot->level);
    if (snapshot != nullptr && !usableLevel)
        NuvraEngine::Debug::LogWarning(NewString(
            ("The suspended run's level " + std::to_string(snapshot->level) + " is not a run level; the run is discarded.")
                .c_str()));
    if (usableLevel && stored != 0 && snapshot->playerSavedValue != 0)
        return false;
    // The health entry is cleared with the snapshot, since a 0 left behind would also condemn the
    // next saved run if nothing rewrote it.
    SaveStore::SetInt(key, kNoStoredHealth, false);
    SaveStore::DeleteRunSnapshot();
    return true;
}

// Sets the values of a fresh run first and then, if a snapshot is loaded, overwrites the level,
// act, stage, rebuilt flag and difficulty from it. Statistics and score are reset in both cases.
void GameFlowController::ResetRunProgress()
{
    // A game over still waiting at one of its yields would otherwise go on into the new run,
    // moving it to the second act or playing the ending.
    if (gameOverRoutine != nullptr)
    {
        StopCoroutine(gameOverRoutine);
        gameOverRoutine = nullptr;
    }
    CurrentLevel = 0;
    StageIndex = 0;
    SceneVariant = 1;
    RoomRebuilt = false;
    GetProgressionServices().ResetRunStatistics();
    GetProgressionServices().BeginCategory(1);
    if (ScoreKeeper* score = ScoreKeeper::get_Instance(); Obj<ScoreKeeper>(score))
        score->ResetForRun();
    GetUiServices().SetMenuRootActive(true);
    RunSnapshot* snapshot = SaveStore::get_RunSnapshot();
    if (snapshot == nullptr)
        return;
    // One below the stored level, just as a new run starts from 0 ahead of level 1. A stored level
    // 4 gives CurrentLevel 3 and scene variant 2, a stored 3 gives 2 and variant 1.
    CurrentLevel = snapshot->level - 1;
    SceneVariant = snapshot->level < kFirstSecondActLevel ? 1 : 2;
    StageIndex = snapshot->stage;
    RoomRebuilt = snapshot->roomRebuilt;
    EntityRegistry* registry = LiveRegistry();
    // Uses the character selected in the registry, so a continued run must select its character
    // before this method is called.
    SetDifficulty(snapshot->difficulty, registry != nullptr ? registry->get_SelectedCharacter() : 0);
}

void GameFlowController::ContinueSavedRun()
{
    StartCoroutine(ContinueSavedRunRoutine());
}

// Swaps the menu for the saved run behind an overlay: panels and title go, the snapshot's
// character is selected and equipped, the run's statics are restored, and the scene load begins
// last.
Nuvra::Vorpex::ManagedEnumerator GameFlowController::ContinueSavedRunRoutine()
{
    // The fade may answer null, in which case there is nothing to wait for and the routine goes
    // straight on.
    if (System::Object* fade = GetUiServices().FadeOverlayA(true, false))
        co_yield fade;
    GetUiServices().DestroyPanel(NewString(FlowNames::kContinueRunPanel), 1);
    GetUiServices().DestroyPanel(NewString(FlowNames::kStartPanel), 1);
    // The title gives way to the continued run as it does to the main menu;
    // it comes back with the next menu state.
    if (NuvraEngine::GameObject* title = NuvraEngine::GameObject::Find(NewString(FlowNames::kTitlePanel)))
        title->SetActive(false);
    RunSnapshot* snapshot = SaveStore::get_RunSnapshot();
    if (snapshot == nullptr)
    {
        // The snapshot went away under the panel: the menu, as without one.
        GetUiServices().SetMenuRootActive(true);
        GoToMenu(0);
        co_return;
    }
    const int32_t character = snapshot->characterIndex;
    // The snapshot's character takes the stage as a chosen one does on the
    // character screen: a character left inactive has no body to place.
    if (EntityRegistry* registry = LiveRegistry())
    {
        registry->set_SelectedCharacter(character);
        // The player is touched only when the character could be shown, since only then is
        // GetPlayer relied on to have one.
        if (ShowOnlyCharacter(registry, character))
            registry->GetPlayer()->characterIndex = character;
    }
    GetProgressionServices().SetTrackValues(character, snapshot->trackValueA, snapshot->trackValueB);
    StartNewRunLoadout(character, nullptr);
    GetUiServices().HideDrawer(true);
    co_yield nullptr;
    // Entering the continued run: every panel gone, the statics from the
    // snapshot, the run state.
    GetUiServices().DestroyAllPanels(true, false);
    // Has to come after the character is selected above, which it reads for the difficulty, and
    // before the state change below, which reads the SceneVariant it sets.
    ResetRunProgress();
    // The continued run comes in as a new one does: its scene loaded, the
    // player placed, then its floor, which deals the snapshot's rooms again.
    // The overlay that covered the hand-over goes once the loading screen
    // is up.
    SetState(SceneLoadState::New(SceneVariant));
    GetUiServices().FadeOverlayA(false, false);
}

void GameFlowController::BeginGameOver()
{
    // The handle is kept so that ResetRunProgress can stop the routine halfway.
    gameOverRoutine = StartCoroutine(GameOverRoutine());
}

// Closes an act. A first act on a difficulty other than 0 leads into the second act; a first act
// on difficulty 0 and any second act go on to the ending.
Nuvra::Vorpex::ManagedEnumerator GameFlowController::GameOverRoutine()
{
    // Read before the first wait, so that a change of act or difficulty during the closing
    // animation cannot switch the branch taken below.
    const bool firstActOfNormalRun = SceneVariant == 1 && get_Difficulty() != 0;
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (Obj<PlayerCharacter>(player))
    {
        player->SetControlsLocked(true, false);
        player->HideBody();
    }
    // SceneVariant still names the act that ended here; the move to the second act comes further
    // down.
    ProgressTracker::AddToStat(NewString(Formatted(FlowNames::kActEndedStatFormat, SceneVariant).c_str()), 1);
    GetProgressionServices().NoteAct(SceneVariant);
    SoundFacade::StopAll();
    if (NuvraEngine::Coroutine* closing = GetUiServices().HideDrawerAndRunClosing())
        co_yield closing;
    // At level 0 no floor was entered, so neither a second act nor an ending follows.
    if (CurrentLevel == 0)
        co_return;
    if (firstActOfNormalRun)
    {
        SceneVariant = kSecondAct;
        BeginSecondAct();
        // The second act runs as a coroutine of its own and goes on after this one ends. With the
        // handle cleared, ResetRunProgress does not try to stop a routine that is already over.
        gameOverRoutine = nullptr;
        co_return;
    }
    if (SceneVariant == kSecondAct)
    {
        EntityRegistry* registry = LiveRegistry();
        const int32_t character = registry != nullptr ? registry->get_SelectedCharacter() : 0;
        // Character 1 on difficulty 2 adds to "runFinished_1_2". A run that ends after its first
        // act on difficulty 0 is not counted here.
        ProgressTracker::AddToStat(
            NewString(Formatted(FlowNames::kRunFinishedStatFormat, character, difficulty).c_str()), 1);
    }
    PauseController::set_AllowPause(true);
    AnalyticsReporter::ReportRunEnd();
    GetProgressionServices().CommitCategory(1);
    GameAudioManager::StopRunSounds();
    co_yield NuvraEngine::WaitForSeconds::New(kRunEndPause);
    PlayEndingCutscene();
    gameOverRoutine = nullptr;
}

void GameFlowController::BeginSecondAct()
{
    StartCoroutine(SecondActRoutine());
}

// Covers the screen, puts up the interlude panel and starts the next run state behind it.
// WaitInterludeDone takes the panel down again.
Nuvra::Vorpex::ManagedEnumerator GameFlowController::SecondActRoutine()
{
    GetUiServices().ShowDrawer(true);
    GetUiServices().FadeScreenOverlay(true, true);
    GetUiServices().GetOrCreatePanel(NewString(FlowNames::kInterludePanel));
    co_yield ScreenTimeUtil::WaitGameSeconds(kInterludeSeconds);
    co_yield nullptr;
    co_yield nullptr;
    // Started ahead of the state change because its first step clears interludeDone. Started
    // afterwards, it could wipe out a signal already given and wait forever.
    StartCoroutine(WaitInterludeDone());
    SetState(RunState::NewRun());
}

Nuvra::Vorpex::ManagedEnumerator GameFlowController::WaitInterludeDone()
{
    interludeDone = false;
    // Looks at the flag once a frame; the routine never sets it itself and has no time limit, so
    // whoever ends the interlude must set it.
    while (!interludeDone)
        co_yield nullptr;
    GetUiServices().DestroyPanel(NewString(FlowNames::kInterludePanel), 1);
    GetUiServices().StartHudRestore();
    // The game over allows pausing only on its way to the ending, so on the way into the second
    // act it is done here.
    PauseController::set_AllowPause(true);
}

void GameFlowController::PlayEndingCutscene()
{
    EntityRegistry* registry = LiveRegistry();
    int32_t mode = 0;
    // PickRandom fills mode only as part of a successful pick. Without an entry the cutscene is
    // skipped and the end screen comes at once, so the run still reaches its end.
    if (!ItemPool::PickRandom(registry != nullptr ? registry->get_SelectedCharacter() : 0, mode))
    {
        NuvraEngine::Debug::LogError(NewString("The item pool has no ending entry for the character."));
        ShowEndScreen();
        return;
    }
    GetUiServices().SetAuxObjectActive(true);
    // Created once and reused, so that the handler removed after the cutscene is the very one
    // added here.
    if (endingFinishedHandler == nullptr)
        endingFinishedHandler = InstanceHandler(this, "OnEndingCutsceneFinished");
    CutsceneDirector::add_Finished(endingFinishedHandler);
    CutsceneDirector::PlayCutscene(mode != 0, kEndingCutscene);
}

void GameFlowController::OnEndingCutsceneFinished()
{
    // The handler takes itself off the event. Each ending adds it again, so one left in place
    // would run twice at the next ending and show the end screen twice.
    CutsceneDirector::remove_Finished(endingFinishedHandler);
    StartCoroutine(EndingFadeRoutine());
}

Nuvra::Vorpex::ManagedEnumerator GameFlowController::EndingFadeRoutine()
{
    GetUiServices().FadeScreenOverlay(true, true);
    GetUiServices().FadeMenuBackdrop(false, true);
    // Gives the overlay a second before the auxiliary object is switched off and the end screen
    // appears.
    co_yield ScreenTimeUtil::WaitGameSeconds(kEndingFadeSeconds);
    GetUiServices().SetAuxObjectActive(false);
    SoundFacade::PauseAll(false);
    ShowEndScreen();
}

void GameFlowController::ShowEndScreen()
{
    // The usual results panel belongs to game mode 0 in a normal launch; another mode or a
    // configured launch gets the alternative panel.
    if (gameMode == 0 && launchMode != kConfiguredLaunch)
    {
        get_Difficulty();
        GameAudioManager::PlayEndMusic();
        GetUiServices().CreatePanel(NewString(FlowNames::kEndPanel), true, false);
        GetUiServices().ClearEndScreenFlag();
        return;
    }
    GetUiServices().StartAltEndPanel();
}

void GameFlowController::ReturnToMainMenu()
{
    GetUiServices().DestroyAllPanels(true, true);
    GameAudioManager::StopMusicAndAmbience();
    GetProgressionServices().ResetAchievementCounter();
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (Obj<PlayerCharacter>(player))
        player->get_transform()->set_position(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    GoToMenu(1);
    ClearRunObjects();
    // Tested again because the menu change and the clearing of the run's objects have run since
    // the first test.
    if (Obj<PlayerCharacter>(player))
    {
        player->Reinitialize();
        // Locked after the reinitialisation, so that the lock is the last thing applied to the
        // player.
        player->SetControlsLocked(true, true);
    }
    // Raised last: listeners find the menu state requested, the run's objects cleared and the
    // player reset.
    Raise(MenuReturned);
}

void GameFlowController::ClearRunObjects()
{
    EntityRegistry* registry = LiveRegistry();
    // Without a live registry nothing at all is cleared, the special companion included.
    if (registry == nullptr)
        return;
    registry->ClearRunLists();
    GetUiServices().DestroySpecialCompanion();
    NuvraEngine::Object* scratch = registry->get_RunScratchObject();
    if (Obj<NuvraEngine::Object>(scratch))
        NuvraEngine::Object::Destroy(scratch);
}

void GameFlowController::RebuildCurrentRoom()
{
    StartCoroutine(RebuildRoomRoutine());
}

void GameFlowController::StartResumeRoutine()
{
    StartCoroutine(ResumeRoutine());
}

Nuvra::Vorpex::ManagedEnumerator GameFlowController::ResumeRoutine()
{
    // One frame passes before the first look at the busy flag, so UI work begun in the calling
    // frame can show up in it.
    co_yield nullptr;
    while (GetUiServices().GetIsBusy())
        co_yield nullptr;
    // Play goes on: whoever follows the flow's pause state hears it end.
    Raise(PauseStateChanged, false);
}

// Builds the current room again in the same place from the same RoomData, spread over several
// frames. The old object is hidden at once but removed only after the floor panel has been put up.
Nuvra::Vorpex::ManagedEnumerator GameFlowController::RebuildRoomRoutine()
{
    EntityRegistry* registry = LiveRegistry();
    Room* room = registry != nullptr ? registry->get_CurrentRoom() : nullptr;
    if (!Obj<Room>(room) || room->get_Data() == nullptr)
    {
        NuvraEngine::Debug::LogError(NewString("There is no current room to rebuild."));
        co_return;
    }
    RoomData* data = room->get_Data();
    // Cleared before the data goes back to BuildRoom, so that the new room does not start out as a
    // finished one.
    data->IsCleared = false;
    // Taken now because the old room has left the registry by the time the new one is placed.
    const NuvraEngine::Vector3 position = room->get_transform()->get_position();
    if (data->Category == 0)
        AnalyticsReporter::ReportRoomRebuilt();
    RoomRebuilt = true;
    // Has to be tested before the kind is set to 1 further down, or the card would be reset
    // whatever state the rebuild began in.
    if (currentState != nullptr && currentState->kind == 1)
        GetRunServices().ResetRoomCard(data->Index);
    NuvraEngine::GameObject* roomObject = room->get_gameObject();
    roomObject->SetActive(false);
    registry->ClearLimitedAndMarkers();
    co_yield nullptr;
    GetUiServices().StartDelayedHudHide();
    GameAudioManager::StopAmbience();
    AchievementManager::ApplyPlayerState(true);
    GetUiServices().StartModeOverlay();
    if (GameCamera* camera = LiveCamera())
        camera->set_CameraMode(kParkedCamera);
    // From here on FillRunSnapshot counts the run as on the floor and stores CurrentLevel itself,
    // not the level after it.
    if (currentState != nullptr)
        currentState->kind = 1;
    // The pointer is held across the waits so that the same companion is switched on again at the
    // end, where it is tested once more in case it has gone meanwhile.
    NuvraEngine::GameObject* companion =
        NuvraEngine::GameObject::Find(NewString(gameMode == 2 ? FlowNames::kAltModeCompanion : FlowNames::kModeCompanion));
    if (Obj<NuvraEngine::GameObject>(companion))
        companion->SetActive(false);
    co_yield nullptr;
    System::String* floorPanel = NewString(gameMode == 2 ? FlowNames::kAltFloorPanel : FlowNames::kFloorPanel);
    GetUiServices().GetOrCreatePanel(floorPanel);
    co_yield nullptr;
    co_yield nullptr;
    registry->RemoveRoomObject(roomObject);
    GetRunServices().BuildRoom(data, position.x, position.y, position.z);
    GetUiServices().SetDrawerShown(true);
    GetUiServices().DestroyPanel(floorPanel, 1);
    GetRunServices().DecrementFloorRooms();
    if (Obj<NuvraEngine::GameObject>(companion))
        companion->SetActive(true);
    // Asked for at the very end, so the write is scheduled with the new room standing and
    // RoomRebuilt set.
    SaveStore::ScheduleWrite();
}

void GameFlowController::EnterRunState()
{
    GetUiServices().FadeScreenOverlay(true, true);
    GetUiServices().DestroyAllPanels(true, false);
    Instance->SetState(RunState::NewRun());
}

void GameFlowController::EnterAltRunState()
{
    GetUiServices().HideDrawer(true);
    GetUiServices().FadeScreenOverlay(false, true);
    GetUiServices().DestroyAllPanels(true, false);
    Instance->SetState(RunState::NewAltRun());
}

void GameFlowController::EnterBootState()
{
    SetState(Nuvra::Vorpex::New<StartupState>());
}

// Repeats the loading steps of StartupRoutine on the running game, without its boot state, its
// waits or its look for a saved run.
void GameFlowController::ResetProfile()
{
    // The empty table must be in place before the steps below, since unlocks granted earlier would
    // go with the old one.
    characterUnlocks = New<UnlockTable>();
    InitDifficultyUnlocks();
    GetProgressionServices().ReloadStatistics();
    GetProgressionServices().ReloadAchievementLevels();
    if (InputController* input = InputController::get_Instance(); Obj<InputController>(input))
        input->LoadControllerMaps();
    ApplyStoredSettings();
    ItemPool::Refresh();
    if (ScoreKeeper* score = ScoreKeeper::get_Instance(); Obj<ScoreKeeper>(score))
        score->Load();
    if (unlockAllCharacters)
        SetCharacterUnlocked(-1, 1);
    RefreshProgressManagers();
    if (unlockAllDifficulties)
        SetCharacterFlags(2, -1);
    // Both menu panels are taken down and the main one made anew, so that it is built from the
    // reset progress.
    GetUiServices().DestroyPanel(NewString(FlowNames::kMainMenuPanel), 1);
    GetUiServices().DestroyPanel(NewString(FlowNames::kSecondMenuPanel), 1);
    GetUiServices().CreatePanel(NewString(FlowNames::kMainMenuPanel), true, false);
    GetUiServices().ShowDrawer(false);
}

void GameFlowController::EnterStartState(int32_t runType)
{
    // A run entered without the shared start would keep the last run's
    // progress, seed and planned rooms.
    GetUiServices().DestroyAllPanels(true, false);
    RunLauncher::StartRun(false, runType);
}

void GameFlowController::EnterModeOne()
{
    GetUiServices().DestroyAllPanels(true, false);
    constexpr int32_t kModeOne = 1;
    // Set before the state is made and entered, so that code reading the mode on entry already
    // finds the new one.
    set_GameMode(kModeOne);
    NuvraEngine::Debug::Log(NewString("Flow: mode one, the tutorial level"));
    SetState(TutorialLevelState::New());
}

void GameFlowController::QuitGame()
{
    if (GameCamera* camera = LiveCamera())
        camera->ShowExtraEffect();
    // Ends a pending game over, interlude or rebuild on this controller. It must stay ahead of the
    // start of QuitRoutine, which it would otherwise stop as well.
    StopAllCoroutines();
    // QuitRoutine does not wait for this fade; its own pause is 0.2 seconds.
    GetUiServices().FadeScreenTimed(true, kQuitFadeSeconds);
    NuvraEngine::Obj<DevConsole>(DevConsole::get_Instance())->SaveProgress = false;
    StartCoroutine(QuitRoutine());
}

Nuvra::Vorpex::ManagedEnumerator GameFlowController::QuitRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(kQuitPause);
    // Looked up afresh after the pause, as the camera may have gone. It is switched off one
    // frame's end before the game quits.
    if (GameCamera* camera = LiveCamera())
        camera->get_gameObject()->SetActive(false);
    co_yield EndOfFrame();
    NuvraEngine::Application::Quit();
}
} // namespace Game
