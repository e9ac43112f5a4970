#include "Game/World/Flow/TutorialLevelState.h"

#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/AsyncOperation.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// The level the state enters is a game-mode-1 state of the flow.
constexpr int32_t kTutorialTag = 1;
constexpr int32_t kTutorialKind = 5;

SlidingPanel* LoadingCurtain()
{
    UiManager* ui = UiManager::get_Instance();
    if (!Obj<UiManager>(ui) || !Obj<SlidingPanel>(ui->slidingPanel))
        return nullptr;
    return ui->slidingPanel;
}
} // namespace

TutorialLevelState* TutorialLevelState::New()
{
    TutorialLevelState* state = Nuvra::Vorpex::New<TutorialLevelState>();
    state->Describe(kStateName, kPanelName, kTutorialTag, kTutorialKind);
    return state;
}

void TutorialLevelState::OnEnter()
{
    // The first visit is over once the tutorial level is entered: the next
    // start from the title enters the run.
    SaveStore::SetBool(NewString(MenuNames::kFirstVisitKey), true, false);
    // On the controller, which outlives this state and the scene change.
    if (GameFlowController* flow = GameFlowController::get_Instance(); Obj<GameFlowController>(flow))
        flow->StartCoroutine(LoadRoutine());
    GameState::OnEnter();
}

Nuvra::Vorpex::ManagedEnumerator TutorialLevelState::LoadRoutine()
{
    if (SlidingPanel* curtain = LoadingCurtain())
        curtain->Hide(true);
    if (DebugOverlay::IsVisible())
    {
        NuvraEngine::Debug::Log(NewString("Tutorial level: the overlay is shown, its tutorial panel opens"));
        GetUiServices().GetOrCreatePanel(NewString(kOverlayPanel));
        co_return;
    }
    NuvraEngine::Debug::Log(NewString("Tutorial level: loading"));
    NuvraEngine::AsyncOperation* load = NuvraEngine::SceneManagement::SceneManager::LoadSceneAsync(
        NewString(Names::kTutorialScene), NuvraEngine::SceneManagement::LoadSceneMode::Single);
    if (load != nullptr)
        co_yield load;
    co_yield nullptr;
    co_yield nullptr;
    if (SlidingPanel* curtain = LoadingCurtain())
        curtain->Show(false);
    // The player is handed over unlocked: the level's controller starts its
    // guided start on arrival (start marker, guided panel, sticks, game
    // mode 1) and waits for unlocked controls before it goes on. A second
    // start run from here would wait on the same lock, and neither would
    // ever go on.
    if (InputController* input = InputController::get_Instance(); Obj<InputController>(input))
        input->UnlockControls();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::TutorialLevelState, "Game", "TutorialLevelState", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
