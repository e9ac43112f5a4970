#include "Game/World/Flow/RunLauncher.h"

#include "Game/World/Intro/IntroSequence.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Orchestration/Flow/StartGameMode.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/Floor/RunSeed.h"
#include "Game/Run/FloorEventPlanner.h"
#include "Game/UI/Manager/ExtraRoomPlanner.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/Flow/GuidedGameUiController.h"
#include "Game/World/Flow/TutorialLevelState.h"
#include "Game/World/Rooms/SpecialRoomSchedule.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

constexpr int32_t kGuidedMode = 1;
} // namespace

void RunLauncher::Step(const char* name)
{
    if (Observer != nullptr)
        Observer(name);
}

void RunLauncher::StartRun(bool quiet, int32_t runType)
{
    GameFlowController* flow = GameFlowController::get_Instance();
    GetUiServices().DestroyAllPanels(true, false);
    Step("panels");
    if (Obj<GameFlowController>(flow))
        flow->ResetRunProgress();
    Step("flow reset");
    // A seeded run's floor events and special rooms come from its seed too;
    // the seed is applied again below, so the floors draw as they always did.
    ApplyRunSeed();
    if (FloorEventPlanner* planner = FloorEventPlanner::get_Instance(); Obj<FloorEventPlanner>(planner))
        planner->PlanRun();
    Step("modifiers");
    if (SpecialRoomSchedule* schedule = SpecialRoomSchedule::get_Instance(); Obj<SpecialRoomSchedule>(schedule))
        schedule->Reroll();
    Step("special rooms");
    ApplyRunSeed();
    // The run's extra rooms are planned first, from the seed's first draws.
    if (ExtraRoomPlanner* extras = ExtraRoomPlanner::get_Instance(); Obj<ExtraRoomPlanner>(extras))
        extras->Schedule();
    if (Obj<GameFlowController>(flow))
        ApplyStartGameMode(flow);
    // A run started while the opening scene lives leaves its dialogue behind.
    IntroSequence::HideDialogue();
    Step("per-run reset");
    if (Obj<GameFlowController>(flow))
        flow->SetState(SceneLoadState::New(runType));
    Step("run state");
    if (quiet)
        return;
    ProgressTracker::AddToStat(NewString(kStartedRunsStat), 1);
    SaveStore::SetIntChecked(NewString(kRunStartedKey), 0, false);
}

void RunLauncher::LeaveRun()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Obj<GameFlowController>(flow))
        return;
    // Out of the current level: no level is played until the next run.
    GameFlowController::set_CurrentLevel(0);
    if (SaveStore::GetInt(NewString(kReplayFlagKey), 0, false) != 0)
    {
        Step("replay");
        flow->ResetRunProgress();
        if (PlayerCharacter* player = CurrentPlayerOrNone(); Obj<PlayerCharacter>(player))
            player->ResetRunCounters();
        GetUiServices().DestroyAllPanels(true, false);
        if (TutorialController* ui = TutorialController::get_Instance(); Obj<TutorialController>(ui))
            ui->RestartKeepingUpgrades();
        return;
    }
    Step("tutorial level");
    GetUiServices().DestroyAllPanels(true, false);
    flow->ResetRunProgress();
    flow->SetState(TutorialLevelState::New());
}

void RunLauncher::Relaunch()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Obj<GameFlowController>(flow))
        return;
    Step("relaunch");
    GameFlowController::set_CurrentLevel(0);
    flow->ResetRunProgress();
    if (PlayerCharacter* player = CurrentPlayerOrNone(); Obj<PlayerCharacter>(player))
        player->ResetRunCounters();
    GetUiServices().DestroyAllPanels(true, false);
    flow->SetState(TutorialLevelState::New());
}

void RunLauncher::StartGuidedRun()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Obj<GameFlowController>(flow))
        return;
    Step("guided run");
    // Set before the run starts: its floors are generated in the guided mode.
    flow->set_GameMode(kGuidedMode);
    StartRun(false, kDefaultRunType);
    flow->StartCoroutine(GuidedGameUiController::RunGuidedStartOnFloor());
}
} // namespace Game
