#include "Game/World/ReloadState.h"

#include "Game/Orchestration/Flow/FlowNames.h"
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
        if (TextEquals(NuvraEngine::SceneManagement::SceneManager::GetActiveScene().get_name(), mainScene))
            NuvraEngine::SceneManagement::SceneManager::UnloadScene(mainScene);
        NuvraEngine::SceneManagement::SceneManager::LoadScene(mainScene, NuvraEngine::SceneManagement::LoadSceneMode::Single);
    }
    return state;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ReloadState, "Game", "ReloadState", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
