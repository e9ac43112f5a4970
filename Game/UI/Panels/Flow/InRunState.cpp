// The in-run state's entry and exit, its loading sequence (the scenes
// swapped behind a covered screen) and its level start (the player placed
// on the stage path, the screen uncovered, the banner and the stage panel).

#include "Game/UI/Panels/Flow/InRunState.h"

#include "Game/UI/Panels/Flow/AltModeFloorState.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/Floor/FloorServices.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Panels/OpeningSequence.h"
#include "Game/UI/Panels/PauseController.h"
#include "Game/Progression/Unlocks/UnlockCondition.h"
#include "Game/UI/Panels/StagePanel.h"
#include "Game/UI/Panels/StagePath.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Lighting/LightmapSettings.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/AsyncOperation.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;
using NuvraEngine::Vector3;

constexpr int32_t kHub = 0;
constexpr int32_t kLastLevel = 6;
constexpr int32_t kCursorHidden = 4;
constexpr int32_t kCursorResume = 5;
constexpr int32_t kRunMusicTrack = 0;
constexpr int32_t kStagesPerScene = 3;
constexpr int32_t kHeartsResource = 1;
constexpr float kUncoverSeconds = 2.0f;
constexpr float kSettleSeconds = 0.4f;
constexpr float kPromptSeconds = 0.1f;
// The spawn ray: from this far above the spawn point, at most this far down.
constexpr float kRayLift = 5.0f;
constexpr float kRayLength = 10.0f;

template <class T> T* Live(T* object) { return Obj<T>(object) ? object : nullptr; }

GameFlowController* Flow() { return Live(GameFlowController::get_Instance()); }
UiManager* Ui() { return Live(UiManager::get_Instance()); }

int32_t GameMode()
{
    GameFlowController* flow = Flow();
    return flow != nullptr ? flow->get_GameMode() : 0;
}

GameCamera* Camera()
{
    EntityRegistry* registry = Live(EntityRegistry::get_Instance());
    return registry != nullptr ? Live(registry->get_GameCamera()) : nullptr;
}

// The game camera's cursor, as the floor's own set-up sets it.
void SetCursorMode(int32_t mode) { GetUiServices().SetCursorMode(mode); }

// 0 until the hub has been reached once (the statistic exists from then on).
int32_t StagePanelStat()
{
    System::String* stat = NewString(InRunState::kStagePanelStat);
    return ProgressTracker::HasStat(stat) ? ProgressTracker::GetStatValue(stat, 0, -1) : 0;
}

bool ConsoleSkipsFloors()
{
    DevConsole* console = Live(DevConsole::get_Instance());
    return console != nullptr && console->SkipFloors;
}

OnScreenControl* NamedControl(const char* name)
{
    EntityRegistry* registry = Live(EntityRegistry::get_Instance());
    NuvraEngine::GameObject* object = registry != nullptr ? Live(registry->FindNamedObject(NewString(name))) : nullptr;
    return object != nullptr ? Live(object->GetComponent<OnScreenControl>()) : nullptr;
}

void Log(const std::string& line) { NuvraEngine::Debug::Log(NewString(line.c_str())); }

// The switch into a level destroys every panel, the HUD with them, and only
// the run's first scene load makes one; so a level start without a HUD makes
// it again (a new HUD fades itself in). Its heart bar starts from the
// player's full maximum, so hearts lost on an earlier level are set at once
// instead of being played as fresh damage: that flash and shake would show a
// hit at the level's start, and the shake's draws from the shared random
// stream would move the later floors of a seeded run.
void MakeLevelHud(UiManager& ui)
{
    System::String* name = NewString(Names::kHudPanelName);
    if (Obj<Kite::ToolkitPanel>(ui.FindPanel(name)))
        return;
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (Obj<PlayerCharacter>(player) && LevelDatabase::GetResourceAmount(kHeartsResource) != player->get_MaxHearts())
        player->set_SkipHeartAnimation(true);
    ui.GetOrCreatePanel(name);
}

InRunState* Make()
{
    InRunState* state = Nuvra::Vorpex::New<InRunState>();
    state->Describe(FlowNames::kRunState, "", 1, 0);
    return state;
}

void StartRunMusic()
{
    GetPresentationServices().PlayMusicWithParameter(kRunMusicTrack, NewString(AudioNames::kStateParameter), 0.0f);
}

// The spawn point of the scene's stage path; the origin without one.
Vector3 StageSpawnPosition()
{
    EntityRegistry* registry = Live(EntityRegistry::get_Instance());
    NuvraEngine::Object* scratch = registry != nullptr ? registry->get_RunScratchObject() : nullptr;
    auto* root = Obj<NuvraEngine::Object>(scratch) ? dynamic_cast<NuvraEngine::GameObject*>(scratch) : nullptr;
    StagePath* path = root != nullptr ? root->GetComponentInChildren<StagePath>() : nullptr;
    if (!Obj<StagePath>(path))
    {
        NuvraEngine::Debug::LogWarning(NewString("In-run state: the level scene holds no stage path; the player starts at the origin"));
        return Vector3(0.0f, 0.0f, 0.0f);
    }
    return path->GetSpawnPosition();
}
} // namespace

InRunState* InRunState::New()
{
    InRunState* state = Make();
    StartRunMusic();
    return state;
}

InRunState* InRunState::NewModeTwo()
{
    InRunState* state = Make();
    if (GameFlowController* flow = Flow())
        flow->set_GameMode(2);
    StartRunMusic();
    return state;
}

void InRunState::OnEnter()
{
    // The base's panel (none) and the touch layout's first-run defaults.
    RunState::OnEnter();
    const int32_t level = GameFlowController::get_CurrentLevel();
    Log("In-run state: level " + std::to_string(level) + ", stage " + std::to_string(GameFlowController::get_StageIndex()) +
        ", scene " + std::string(Nuvra::Vorpex::StringToUtf8(LevelSceneName()).c_str()));
    // The last level ends the run: nothing of it is saved to resume.
    if (level != kLastLevel)
        SaveStore::ScheduleWrite();
    if (GameCamera* camera = Camera())
        camera->ResetWithLevelPreset();
    GetFloorServices().RefreshAmbientLight();
    StartLoading();
    if (LightmapsSaved)
        NuvraEngine::LightmapSettings::set_lightmaps(SavedLightmaps);
    else
        SavedLightmaps = NuvraEngine::LightmapSettings::get_lightmaps();
    LightmapsSaved = true;
    if (EffectSpawner* spawner = Live(EffectSpawner::get_Instance()))
        spawner->Prewarm(0);
}

void InRunState::OnExit()
{
    GameState::OnExit();
    DestroyRunScratch();
}

void InRunState::DestroyRunScratch()
{
    EntityRegistry* registry = Live(EntityRegistry::get_Instance());
    if (registry == nullptr)
        return;
    NuvraEngine::Object* scratch = registry->get_RunScratchObject();
    if (Obj<NuvraEngine::Object>(scratch))
        NuvraEngine::Object::Destroy(scratch);
    registry->set_RunScratchObject(nullptr);
}

void InRunState::GoToNextFloor()
{
    GameFlowController* flow = Flow();
    if (flow == nullptr)
        return;
    const int32_t next = GameFlowController::get_StageIndex() + 1;
    // The tutorial and guided modes play their fixed floor; the state is
    // made before the switch, so a missing definition leaves the flow here.
    RunGenerator* floor = GameMode() != 0 ? AltModeFloorState::New(next) : RunGenerator::New(next);
    flow->SetState(floor);
}

void InRunState::StartLoading()
{
    if (GameFlowController* flow = Flow())
        flow->StartCoroutine(LoadFloorRoutine());
}

void InRunState::StartLevelStart()
{
    if (GameFlowController* flow = Flow())
        flow->StartCoroutine(LevelStartRoutine());
}

bool InRunState::IsStagePanelDue()
{
    if (GameFlowController::get_CurrentLevel() == kHub)
        return true;
    return SaveStore::get_RunSnapshot() != nullptr && StagePanelStat() != 0;
}

Vector3 InRunState::SpawnOnFloor(Vector3 spawn)
{
    NuvraEngine::RaycastHit hit;
    const int32_t floorMask = 1 << GameUtil::get_Layer7();
    if (NuvraEngine::Physics::Raycast(Vector3(spawn.x, spawn.y + kRayLift, spawn.z), Vector3(0.0f, -1.0f, 0.0f), hit,
                                      kRayLength, floorMask))
        spawn.y = hit.get_point().y;
    return spawn;
}

System::String* InRunState::LevelSceneName()
{
    return NewString((std::string(Names::kLevelScenePrefix) + std::to_string(GameFlowController::get_SceneVariant())).c_str());
}

Nuvra::Vorpex::ManagedEnumerator InRunState::LoadFloorRoutine()
{
    UiManager* ui = Ui();
    System::String* loadingPanel = NewString(kLoadingPanel);
    SetCursorMode(kCursorHidden);
    GameFlowController::ClearRunObjects();
    if (GameFlowController::get_CurrentLevel() == kHub)
        TutorialController::Woken = GameMode() != 0;
    if (ui != nullptr)
    {
        ui->GetOrCreatePanel(loadingPanel);
        if (Obj<SlidingPanel>(ui->slidingPanel))
            ui->slidingPanel->Show(true);
        ui->FadeScreen(true, true);
    }
    co_yield nullptr;

    NuvraEngine::SceneManagement::SceneManager::LoadScene(NewString(kTransitionScene),
                                                          NuvraEngine::SceneManagement::LoadSceneMode::Single);
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();

    NuvraEngine::Resources::UnloadUnusedAssets();
    const bool openingDue = OpeningSequence::ShouldPlay();
    System::String* scene = LevelSceneName();
    NuvraEngine::AsyncOperation* load = NuvraEngine::SceneManagement::SceneManager::LoadSceneAsync(
        scene, NuvraEngine::SceneManagement::LoadSceneMode::Single);
    // A scene that cannot load would keep the screen covered for ever: the
    // screen comes back and the run stays where it is.
    if (load == nullptr)
    {
        NuvraEngine::Debug::LogError(
            NewString(("In-run state: the level scene '" + std::string(Nuvra::Vorpex::StringToUtf8(scene).c_str()) + "' cannot be loaded").c_str()));
        if (ui != nullptr)
        {
            ui->DestroyPanel(loadingPanel, 0);
            ui->FadeScreen(false, false);
        }
        co_return;
    }
    while (!load->get_isDone())
        co_yield nullptr;

    if (ui != nullptr)
        ui->DestroyPanel(loadingPanel, 0);
    if (LevelDatabase* data = Live(LevelDatabase::get_Instance()))
        data->FlushPrefabCacheIfDebug();
    if (!openingDue)
        StartLevelStart();
}

Nuvra::Vorpex::ManagedEnumerator InRunState::LevelStartRoutine()
{
    const int32_t level = GameFlowController::get_CurrentLevel();
    AchievementManager::ApplyPlayerState(true);
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();

    UiManager* ui = Ui();
    if (level == kLastLevel)
        SaveStore::DeleteRunSnapshot();
    if (ui != nullptr)
    {
        ui->GetOrCreatePanel(NewString(kBannerPanel));
        MakeLevelHud(*ui);
    }

    // A resumed run, or the hub: the run's clock starts here.
    const bool resumed = SaveStore::get_RunSnapshot() != nullptr;
    if (resumed || level == kHub)
    {
        GameFlowController* flow = Flow();
        if (!resumed && flow != nullptr && !flow->CheckFirstRunGate())
            ProgressTracker::AddToStat(NewString(kStagePanelStat), 1);
        if (PlayerCharacter* player = CurrentPlayerOrNone(); Obj<PlayerCharacter>(player))
            player->PrepareForLevel();
        if (flow != nullptr)
            flow->StartRunClock();
    }
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();

    if (ui != nullptr && level != kLastLevel)
        ui->ShowHud(false);
    PauseController::set_Paused(false);
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();

    const Vector3 spawn = SpawnOnFloor(StageSpawnPosition());
    // The camera follows the placed player; without one there is nothing to follow.
    EntityRegistry* registry = Live(EntityRegistry::get_Instance());
    PlayerCharacter* player = registry != nullptr ? registry->GetPlayer() : nullptr;
    NuvraEngine::Transform* body = Obj<PlayerCharacter>(player) ? player->get_BodyTransform() : nullptr;
    if (Obj<NuvraEngine::Transform>(body))
    {
        body->set_position(spawn);
        if (GameCamera* camera = Camera())
            camera->ResetToPlayer();
    }

    if (ui != nullptr && !DebugOverlay::IsVisible() && !ui->get_LaunchHintShown() && StagePanelStat() == 1)
        ui->SetLaunchHintShown();

    if (ui != nullptr)
    {
        // The fades take rates: one over the seconds.
        ui->FadeOverlayATimed(false, 1.0f / kUncoverSeconds);
        ui->FadeScreenTimed(false, 1.0f / kUncoverSeconds);
        if (Obj<SlidingPanel>(ui->slidingPanel))
            ui->slidingPanel->Show(false);
    }
    if (TutorialController::Woken)
        if (TutorialController* tutorial = Live(TutorialController::get_Instance()))
            tutorial->set_CursorAllowed(true);
    SetCursorMode(kCursorResume);
    set_Started(true);

    if (ConsoleSkipsFloors())
    {
        co_yield nullptr;
        GoToNextFloor();
        co_return;
    }
    co_yield NuvraEngine::WaitForSeconds::New(kSettleSeconds);

    // The hub's one-time prompt, once per save.
    System::String* promptKey = NewString(kPromptKey);
    if (level == kHub && StagePanelStat() > kPromptThreshold && GameMode() == 0 && !SaveStore::GetBool(promptKey, false, false))
    {
        SaveStore::SetIntChecked(promptKey, 1, false);
        NuvraEngine::Time::set_timeScale(0.0f);
        PauseController::set_AllowPause(false);
        if (PlayerCharacter* player = CurrentPlayerOrNone(); Obj<PlayerCharacter>(player))
            player->SetControlsLocked(true, false);
        if (ui != nullptr)
        {
            ui->FadeMenuBackdrop(true, false);
            ui->CreatePanel(NewString(kPromptPanel));
        }
    }
    co_yield NuvraEngine::WaitForSeconds::New(kPromptSeconds);

    // The scene's three stages done: nothing is left to choose here.
    const int32_t offset = GameFlowController::get_SceneVariant() * kStagesPerScene - kStagesPerScene;
    const int32_t done = std::min(kStagesPerScene, GameFlowController::get_StageIndex() - offset);
    if (done >= kStagesPerScene || GameMode() != 0 || ui == nullptr)
        co_return;

    System::String* stageName = NewString(kStagePanel);
    Kite::ToolkitPanel* panel = IsStagePanelDue() ? ui->GetOrCreatePanel(stageName) : ui->FindAndActivatePanel(stageName);
    StagePanel* stages = panel != nullptr ? panel->get_gameObject()->GetComponent<StagePanel>() : nullptr;
    if (!Obj<StagePanel>(stages))
        co_return;
    stages->UsePlainReveal();
    // An entry that opens now is revealed with its unlock.
    for (int32_t at = 0; stages->unlocks != nullptr && at < stages->unlocks->GetCount(); ++at)
        if (UnlockCondition* condition = (*stages->unlocks)[at]; condition != nullptr && condition->TryUnlock(true))
            stages->UseUnlockReveal();
    stages->Deal();

    // The debug overlay wants the screen free of the on-screen controls.
    if (DebugOverlay::IsVisible())
        for (const char* name : {Names::kMovementControlsObject, Names::kAimControlsObject})
            if (OnScreenControl* control = NamedControl(name))
                control->Hide(true);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::InRunState, "Game", "InRunState", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(started, kFieldPublic)
VORPEX_END_CLASS()
