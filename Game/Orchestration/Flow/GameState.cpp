/*
 * Builds the flow's basic states and opens their panels. Describe stores a state's name, panel,
 * tag and kind while it is being made, and OnEnter reads them later, once the state is entered. So
 * the constructor or factory has to finish before the state is handed to the flow. The in-run
 * forms are built by InRunState and only pass through the factories here.
 */
#include "Game/Orchestration/Flow/GameState.h"

#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Panels/Flow/InRunState.h"
#include "Game/World/TouchControls/TouchControlsConfig.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void GameState::OnEnter()
{
    // The null test comes first because GetLength needs a string. StartupState passes "", so its
    // length is 0 and no panel is requested.
    if (panelName != nullptr && panelName->GetLength() > 0)
        GetUiServices().GetOrCreatePanel(panelName);
}

void GameState::Describe(const char* name, const char* panel, int32_t tag, int32_t phase)
{
    stateName = Nuvra::Vorpex::NewString(name);
    panelName = Nuvra::Vorpex::NewString(panel);
    runTag = tag;
    kind = phase;
}

void StartupState::ManagedConstructor()
{
    // The base constructor runs first, so the values Describe writes are the ones that remain.
    GameState::ManagedConstructor();
    Describe(FlowNames::kStartupState, "", 0, 4);
}

void TitleState::ManagedConstructor()
{
    GameState::ManagedConstructor();
    Describe(FlowNames::kTitleState, FlowNames::kTitlePanel, 0, 4);
}

RunState* RunState::NewBoot()
{
    RunState* state = Nuvra::Vorpex::New<RunState>();
    // Kind 4 makes OnEnter stop before the touch defaults, unlike a run state of kind 0.
    state->Describe(FlowNames::kMenuState, "", 0, 4);
    return state;
}

RunState* RunState::NewRun()
{
    return InRunState::New();
}

RunState* RunState::NewAltRun()
{
    return InRunState::NewModeTwo();
}

void RunState::OnEnter()
{
    // The base call precedes the kind test, so a panel opens for either form.
    GameState::OnEnter();
    // The boot form is the menu's state, not the run's.
    if (kind != 0)
        return;
    if (NuvraEngine::Obj<TouchControlsConfig> config = TouchControlsConfig::get_Instance())
        config->ApplyNewDefaultsOnce();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::GameState, "Game", "GameState", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(stateName, kFieldPublic)
    VORPEX_FIELD(panelName, kFieldPublic)
    VORPEX_FIELD(runTag, kFieldPublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(returnFlag, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StartupState, "Game", "StartupState", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TitleState, "Game", "TitleState", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RunState, "Game", "RunState", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
