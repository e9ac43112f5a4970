// The run's end as the player meets it: started on the player's host when
// the player dies (or a run is abandoned), it silences the run, clears its
// projectiles, indicators and HUD, shows the camera's run-end overlays,
// fades the screen and opens the results (or, on the first run, the intro's
// way on), then counts the finished run; on the tutorial level (game mode
// 1) the tutorial's own death routine takes over. Every wait is game time,
// so the timings are exact frame counts. Also the player's visibility
// routine.

#include "Game/Progression/AchievementManager.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/PlayerEvents.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Ranks/RankKeys.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/Floor/FloorNames.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/LaterPanels.h"
#include "Game/UI/Station/StationSupport.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

constexpr int32_t kConfiguredLaunchMode = 2;
constexpr float kSilenceSeconds = 1.0f;
constexpr float kOverlaySecondsModeZero = 2.0f;
constexpr float kOverlaySeconds = 0.8f;
constexpr float kTimedFadeRate = 1.0f;
constexpr float kTimedFadeSeconds = 1.2f;
constexpr float kPanelRemovalSeconds = 0.1f;

EntityRegistry* LiveRegistry()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return Obj<EntityRegistry>(registry) ? registry : nullptr;
}

PlayerCharacter* CurrentPlayer()
{
    EntityRegistry* registry = LiveRegistry();
    PlayerCharacter* player = nullptr;
    if (registry == nullptr || registry->get_Players() == nullptr ||
        !registry->get_Players()->TryGetValue(registry->get_SelectedCharacter(), player))
        return nullptr;
    return Obj<PlayerCharacter>(player) ? player : nullptr;
}

// The registry's camera; none in a scene without the camera rig.
GameCamera* LiveCamera()
{
    EntityRegistry* registry = LiveRegistry();
    if (registry == nullptr || !Obj<NuvraEngine::GameObject>(registry->FindCameraObject()))
        return nullptr;
    GameCamera* camera = registry->get_GameCamera();
    return Obj<GameCamera>(camera) ? camera : nullptr;
}

UiManager* LiveUi()
{
    UiManager* ui = UiManager::get_Instance();
    return Obj<UiManager>(ui) ? ui : nullptr;
}

// The debug overlay's visibility; a scene without the overlay shows none.
bool DebugOverlayShown()
{
    return Obj<DebugOverlay>(DebugOverlay::get_Instance()) && DebugOverlay::IsVisible();
}

// The camera's overlays, which game mode 2 leaves out while its guided
// sequence runs (the tutorial's mode flag).
bool OverlaysAllowed(int32_t mode)
{
    return mode != 2 || !TutorialController::get_ModeFlag();
}

void Log(const char* line)
{
    NuvraEngine::Debug::Log(NewString(line));
}
} // namespace

NuvraEngine::Coroutine* AchievementManager::StartRunEnd(NuvraEngine::ScriptBehaviour* host, bool cameraEffect)
{
    // A second death or abandon while the sequence runs would open a second
    // results panel and count the run twice.
    // The sequence waits on the flow controller's clock; without a flow
    // (a bare test scene) there is no run to end.
    if (runEndRunning || !Obj<GameFlowController>(GameFlowController::get_Instance()))
        return nullptr;
    // A host whose object is inactive (a player hidden between floors)
    // cannot run coroutines; the manager, which outlives the run, can.
    NuvraEngine::ScriptBehaviour* runner =
        Obj<NuvraEngine::ScriptBehaviour>(host) && host->get_isActiveAndEnabled() ? host : this;
    runEndRunning = true;
    NuvraEngine::Coroutine* routine = runner->StartCoroutine(RunEndSequence(host, cameraEffect));
    if (routine == nullptr)
        runEndRunning = false;
    return routine;
}

Nuvra::Vorpex::ManagedEnumerator AchievementManager::RunEndSequence(NuvraEngine::ScriptBehaviour* host,
                                                                     bool cameraEffect)
{
    runEndRunning = true;
    // The run ends with the player's death: the period summary reports it.
    if (AnalyticsReporter* reporter = AnalyticsReporter::get_Instance())
        reporter->MarkDeath();
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Obj<GameFlowController>(flow))
        flow = nullptr;
    const int32_t mode = flow != nullptr ? flow->get_GameMode() : 0;
    if (mode == 1)
    {
        AnalyticsReporter::ReportRunEnd();
        Log("Run end: reported (game mode 1)");
        // The tutorial level's death: its controller fades, clears the room
        // and offers the retry. The host runs it unless it cannot (an
        // inactive object), then the controller itself does.
        if (GameUiController* tutorial = GameUiController::get_Instance(); Obj<GameUiController>(tutorial))
        {
            NuvraEngine::ScriptBehaviour* runner =
                Obj<NuvraEngine::ScriptBehaviour>(host) && host->get_isActiveAndEnabled() ? host : tutorial;
            runner->StartCoroutine(tutorial->ModeOneEndRoutine());
        }
        runEndRunning = false;
        co_return;
    }
    GameAudioManager::StopAllMusic();
    SoundFacade::StopAll();
    Log("Run end: music and sounds stopped");
    if (PlayerCharacter* player = CurrentPlayer(); player != nullptr && player->onRunEnd != nullptr)
    {
        void* arguments[1] = {nullptr};
        player->onRunEnd->DynamicInvoke(arguments);
    }
    if (EntityRegistry* registry = LiveRegistry())
        registry->DestroyProjectiles();
    if (TargetIndicatorManager* indicators = TargetIndicatorManager::get_Instance();
        Obj<TargetIndicatorManager>(indicators))
        indicators->ClearAll();
    UiManager* ui = LiveUi();
    if (ui != nullptr)
        ui->HideHud(false);
    GameCamera* camera = LiveCamera();
    if (camera != nullptr && !DebugOverlayShown() && OverlaysAllowed(mode))
        camera->ShowRunEndOverlay(true);
    co_yield ScreenTimeUtil::WaitGameSeconds(kSilenceSeconds);

    camera = LiveCamera();
    if (cameraEffect && camera != nullptr && OverlaysAllowed(mode))
        camera->ShowSecondOverlay(true);
    co_yield ScreenTimeUtil::WaitGameSeconds(mode == 0 ? kOverlaySecondsModeZero : kOverlaySeconds);

    ui = LiveUi();
    if (mode == 0)
    {
        if (ui != nullptr)
            ui->FadeScreen(true, true);
    }
    else
    {
        if (ui != nullptr)
            ui->FadeScreenTimed(true, kTimedFadeRate);
        co_yield ScreenTimeUtil::WaitGameSeconds(kTimedFadeSeconds);
    }
    Log("Run end: screen faded in");

    ui = LiveUi();
    if (ui != nullptr)
    {
        ui->DestroyPanel(NewString(RankKeys::kRemovedPanel), 1);
        // A run can end with the upgrade station still open (its hearts
        // spent from the console): the results must not open over its
        // sections, and the touches it held back go to the results.
        if (Obj<Kite::ToolkitPanel>(ui->FindPanel(NewString(StationSupport::kStationPanel))))
        {
            ui->DestroyPanel(NewString(StationSupport::kStationPanel), 1);
            ui->set_InteractionBlocked(false);
            Log("Run end: the upgrade station closed");
        }
        // A run can also end while the floor's room-card map is up: its
        // cards lie on the UI layer and would cover the results and take
        // their taps. It stays hidden until the floor's panel is made
        // again, which shows it.
        NuvraEngine::GameObject* board = ui->FindPanelCompanion(NewString(FloorNames::kFloorState));
        if (Obj<NuvraEngine::GameObject>(board) && board->get_activeSelf())
            board->SetActive(false);
        // Or while the floor's loading screen still waits for its tap: its
        // ready strip would stand over the results, and its tap area would
        // take theirs.
        if (Kite::ToolkitPanel* loading = ui->FindPanel(NewString(FloorNames::kLoadingPanel));
            Obj<Kite::ToolkitPanel>(loading) && loading->get_gameObject()->get_activeSelf())
            ui->HidePanel(NewString(FloorNames::kLoadingPanel));
    }
    co_yield ScreenTimeUtil::WaitGameSeconds(kPanelRemovalSeconds);

    ui = LiveUi();
    if (mode == 2)
    {
        if (ui != nullptr)
            ui->CreatePanel(NewString(RankKeys::kModeTwoResultsPanel));
        AnalyticsReporter::ReportRunEnd();
        Log("Run end: mode-two results opened");
    }
    else if (flow != nullptr && Obj<GameFlowController>(flow) && flow->IsFirstRunPath())
    {
        if (ui != nullptr)
            ui->FadeScreen(false, true);
        if (flow->launchMode == kConfiguredLaunchMode)
        {
            if (ui != nullptr)
                ui->CreatePanel(NewString(RankKeys::kFirstRunPanel));
            Log("Run end: first-run panel opened");
        }
        else
        {
            Log("Run end: first run, loading the main scene");
            NuvraEngine::SceneManagement::SceneManager::LoadScene(NewString(Names::kMainScene));
        }
    }
    else
    {
        const bool opened = ui != nullptr && ui->CreatePanel(NewString(FlowNames::kEndPanel)) != nullptr;
        if (opened)
            Log("Run end: results panel opened");
        else
            NuvraEngine::Debug::LogError(NewString("Run end: the results panel could not be opened"));
    }
    co_yield nullptr;

    ProgressTracker::AddToStat(NewString(FlowNames::kFirstRunStatistic), 1);
    co_yield nullptr;

    if (GameCamera* last = LiveCamera())
    {
        last->ShowRunEndOverlay(false);
        last->ShowSecondOverlay(false);
    }
    runEndRunning = false;
}

// --- The player's visibility ------------------------------------------------------------

void AchievementManager::ApplyPlayerState(NuvraEngine::ScriptBehaviour* host, bool visible)
{
    PlayerCharacter* player = CurrentPlayer();
    if (player != nullptr && player->isDead && visible)
        player->isDead = false;
    if (player != nullptr && visible && player->get_gameObject()->get_activeInHierarchy())
    {
        // Already in the world: shown at once.
        player->SetBodyVisible(true);
        return;
    }
    AchievementManager* manager = get_Instance();
    if (manager == nullptr || !Obj<NuvraEngine::ScriptBehaviour>(host))
        return;
    host->StartCoroutine(manager->ShowPlayerRoutine(visible));
}

Nuvra::Vorpex::ManagedEnumerator AchievementManager::ShowPlayerRoutine(bool visible)
{
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    // Before the characters are spawned (the menu's first frames) there is
    // no player to show or hide.
    PlayerCharacter* player = CurrentPlayer();
    if (player == nullptr)
        co_return;
    if (NuvraEngine::Animator* animator = player->GetComponent<NuvraEngine::Animator>();
        Obj<NuvraEngine::Animator>(animator))
        animator->set_applyRootMotion(visible);
    player->get_gameObject()->SetActive(visible);
}
} // namespace Game
