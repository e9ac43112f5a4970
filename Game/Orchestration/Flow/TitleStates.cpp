// The title state's two ways out (a new run, a reload of the menu scene)
// and the loading state that brings a new run's scene in and places the
// player at its arrival point.

#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Orchestration/Flow/StartGameMode.h"

#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/Floor/RunSeed.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Objectives/ObjectiveNames.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/ReloadState.h"
#include "Game/World/Flow/RunLauncher.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

constexpr int32_t kRunTypeA = 1;
constexpr int32_t kRunTypeB = 2;
constexpr int32_t kReloadedLaunch = 1;
constexpr float kArrivalDelay = 0.5f;
// The effect pools are warmed for a run's first level.
constexpr int32_t kFirstLevel = 1;
constexpr int32_t kTutorialMode = 1;
} // namespace

void TitleState::StartRun(int32_t runType)
{
    // The run start every caller shares (re-rolls, per-run reset, the
    // started-runs statistic).
    RunLauncher::StartRun(false, runType);
}

void TitleState::ReloadMenu()
{
    GetUiServices().DestroyAllPanels(true, false);
    GameFlowController* flow = GameFlowController::get_Instance();
    flow->launchMode = kReloadedLaunch;
    flow->SetState(ReloadState::New(true));
}

SceneLoadState* SceneLoadState::New(int32_t runType)
{
    SceneLoadState* state = Nuvra::Vorpex::New<SceneLoadState>();
    state->Describe(FlowNames::kLoadingState, FlowNames::kLoadingPanel, 1, 3);
    const char* scene = runType == kRunTypeB ? FlowNames::kRunSceneB : runType == kRunTypeA ? FlowNames::kRunSceneA : nullptr;
    // The developer route into the tutorial level: a run the command line
    // starts in game mode 1 plays the tutorial scene instead of the hub (a
    // mode set by the game itself keeps the hub and its first floor, and so
    // does a run started from inside the tutorial level, which leaves it).
    if (scene != nullptr && IsStartGameMode(kTutorialMode) &&
        !TextEquals(NuvraEngine::SceneManagement::SceneManager::GetActiveScene().get_name(),
                    NewString(Names::kTutorialScene)))
        scene = Names::kTutorialScene;
    if (scene != nullptr)
        NuvraEngine::SceneManagement::SceneManager::LoadSceneAsync(
            NewString(scene), NuvraEngine::SceneManagement::LoadSceneMode::Single);
    return state;
}

void SceneLoadState::OnEnter()
{
    GameState::OnEnter();
    // On the controller, which outlives the scene change.
    GameFlowController::get_Instance()->StartCoroutine(ArrivalRoutine());
    GetUiServices().GetOrCreatePanel(panelName);
    // The run's HUD: made once, then kept in the UI manager's HUD slot.
    GetUiServices().GetOrCreatePanel(NewString(Names::kHudPanelName));
    GetUiServices().ShowHud(false);
    // The run's objectives beside the play area; the panel closes itself
    // when the run has none to offer.
    GetUiServices().GetOrCreatePanel(NewString(Names::kObjectivesPanelName));
    if (EffectSpawner* spawner = EffectSpawner::get_Instance(); Obj<EffectSpawner>(spawner))
        spawner->Prewarm(kFirstLevel);
}

NuvraEngine::Vector3 SceneLoadState::FindArrivalPosition()
{
    NuvraEngine::GameObject* arrival = NuvraEngine::GameObject::Find(NewString(FlowNames::kArrivalObject));
    if (!Obj<NuvraEngine::GameObject>(arrival))
        return NuvraEngine::Vector3(0.0f, 0.0f, 0.0f);
    ArrivalMarker* marker = arrival->GetComponentInChildren<ArrivalMarker>();
    if (!Obj<ArrivalMarker>(marker))
        return NuvraEngine::Vector3(0.0f, 0.0f, 0.0f);
    // The player stands on the floor whatever the marker's height.
    const NuvraEngine::Vector3 point = marker->get_transform()->get_position();
    return NuvraEngine::Vector3(point.x, 0.0f, point.z);
}

Nuvra::Vorpex::ManagedEnumerator SceneLoadState::ArrivalRoutine()
{
    co_yield NuvraEngine::WaitForSeconds::New(kArrivalDelay);
    const NuvraEngine::Vector3 position = FindArrivalPosition();
    AchievementManager::ApplyPlayerState(true);
    PlayerCharacter* player = CurrentPlayerOrNone();
    if (Obj<PlayerCharacter>(player))
        player->get_BodyTransform()->set_position(position);
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (Obj<EntityRegistry>(registry) && Obj<NuvraEngine::GameObject>(registry->FindCameraObject()))
    {
        GameCamera* camera = registry->get_GameCamera();
        if (Obj<GameCamera>(camera))
            camera->ResetWithLevelPreset();
    }
    // The tutorial level has no generated floor: its controller's start
    // sequence takes over once the scene is in.
    if (TextEquals(NuvraEngine::SceneManagement::SceneManager::GetActiveScene().get_name(),
                   NewString(Names::kTutorialScene)))
    {
        // The loading screen closes and the player is handed over unlocked,
        // which the start sequence waits for.
        GetUiServices().DestroyPanel(NewString(FlowNames::kLoadingPanel), 1);
        if (InputController* input = InputController::get_Instance(); Obj<InputController>(input))
            input->UnlockControls();
        co_return;
    }
    // The run's floor of its current stage (the first, for a new run).
    if (GameFlowController* flow = GameFlowController::get_Instance(); Obj<GameFlowController>(flow))
        flow->SetState(RunGenerator::New(GameFlowController::get_StageIndex() + 1));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SceneLoadState, "Game", "SceneLoadState", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ArrivalMarker, "Game", "ArrivalMarker", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
