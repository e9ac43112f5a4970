/*
 * Builds the flow state for the main menu and, on request, loads the main scene again while doing
 * so. The scene work happens in New, so it has already been asked for by the time the state is
 * handed to a flow. OnEnter does the rest on entry: it brings up the panel and then pauses
 * analytics reporting.
 */
#include "Game/World/ReloadState.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/UI/Manager/UiServices.h"
#include "ScriptingAPI/Obj.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Support/TextEquality.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
ReloadState* ReloadState::New(bool reloadScene)
{
    ReloadState* state = Nuvra::Vorpex::New<ReloadState>();
    state->Describe(FlowNames::kMenuState, FlowNames::kMainMenuPanel, 0, 4);
    if (reloadScene)
    {
        System::String* mainScene = Nuvra::Vorpex::NewString(Names::kMainScene);
        // Only the active scene is compared, so when another scene is active the unload is skipped
        // and the load below still runs.
        if (TextEquals(NuvraEngine::SceneManagement::SceneManager::GetActiveScene().get_name(), mainScene))
            NuvraEngine::SceneManagement::SceneManager::UnloadScene(mainScene);
        NuvraEngine::SceneManagement::SceneManager::LoadScene(mainScene, NuvraEngine::SceneManagement::LoadSceneMode::Single);
    }
    return state;
}

void ReloadState::OnEnter()
{
    // The panel comes first and does not depend on the reporter, so the menu still opens when no
    // reporter exists.
    GetUiServices().GetOrCreatePanel(panelName);
    // The reporter logs only when the switch changes.
    if (AnalyticsReporter* reporter = AnalyticsReporter::get_Instance(); NuvraEngine::Obj<AnalyticsReporter>(reporter))
        reporter->SetReportingPaused(true);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ReloadState, "Game", "ReloadState", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
