/*
 * Runs the loading screen as two coroutines. Start launches the first, which waits for the sliding
 * panel, loads the backdrop scene, keeps a minimum wait and then shows the continue prompt,
 * locking the player's controls unless the floor is in charge. The continue press launches the
 * second, which fades the panel out and asks for its destruction. The flags pressed and
 * lockedControls link both with OnDestroy, which gives back the lock only when the panel goes
 * before the press.
 */
#include "Game/UI/Menus/SceneLoadPanel.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Kits/Kite/ToolkitRect.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/AsyncOperation.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using namespace MenuSupport;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

constexpr int32_t kHiddenCursor = 4;
constexpr int32_t kDefaultCursor = 0;

constexpr int32_t kFloorKind = 1;

// Without a live flow or a current state the answer is false, and ShowReady then locks the
// controls.
bool FloorOwnsTheScreen()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Obj<GameFlowController>(flow))
        return false;
    GameState* state = flow->get_CurrentState();
    return state != nullptr && state->kind == kFloorKind;
}

void ShowComponent(NuvraEngine::Component* component, bool shown)
{
    Obj<NuvraEngine::Component>(component)->get_gameObject()->SetActive(shown);
}
} // namespace

void SceneLoadPanel::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    fadeDuration = 0.5f;
}

void SceneLoadPanel::Start()
{
    StartCoroutine(LoadRoutine());
}

void SceneLoadPanel::ShowLoading()
{
    ShowComponent(loadingIndicator, true);
    SetActive(readyObject, false);
    GetUiServices().SetCursorMode(kHiddenCursor);
}

void SceneLoadPanel::ShowReady()
{
    ShowComponent(continuePrompt, true);
    ShowComponent(loadingIndicator, false);
    SetActive(readyObject, true);
    // Under the floor's set-up the floor owns the screen and the player: its
    // tap closes the screen and already acts in the run.
    if (PlayerCharacter* player = CurrentPlayerOrNone(); player != nullptr && !FloorOwnsTheScreen())
    {
        player->SetControlsLocked(true, false);
        // Set only when this panel took the lock, so OnDestroy does not release one it never asked
        // for.
        lockedControls = true;
    }
}

Nuvra::Vorpex::ManagedEnumerator SceneLoadPanel::LoadRoutine()
{
    ShowLoading();
    // The screen opens under the sliding panel's long fade first.
    UiManager* manager = UiManager::get_Instance();
    if (Obj<UiManager>(manager) && Obj<SlidingPanel>(manager->slidingPanel))
    {
        SlidingPanel* sliding = manager->slidingPanel;
        sliding->ShowLongFade();
        while (Obj<SlidingPanel>(sliding) && sliding->IsMoving())
            co_yield nullptr;
    }
    // Started before the minimum wait so that both run together: a 2-second wait and a 3-second
    // load take about 3 seconds, not 5.
    NuvraEngine::AsyncOperation* load = NuvraEngine::SceneManagement::SceneManager::LoadSceneAsync(
        NewString(MenuNames::kLoadingScene), NuvraEngine::SceneManagement::LoadSceneMode::Additive);
    co_yield ScreenTimeUtil::WaitConsoleSeconds(minimumWait);
    // An unknown scene gives no operation: there is nothing to wait for.
    while (load != nullptr && !load->get_isDone())
        co_yield nullptr;
    ShowReady();
}

void SceneLoadPanel::OnContinuePressed()
{
    if (pressed)
        return;
    // Set before the fade starts, so a second press cannot launch another fade; it also makes
    // OnDestroy leave the lock alone.
    pressed = true;
    GetUiServices().SetCursorMode(kDefaultCursor);
    NuvraEngine::Debug::Log(NewString("Loading screen: continue pressed"));
    StartCoroutine(FadeOutRoutine());
}

Nuvra::Vorpex::ManagedEnumerator SceneLoadPanel::FadeOutRoutine()
{
    float elapsed = 0.0f;
    // A zero duration fades out at once instead of dividing by zero.
    const float rate = fadeDuration > 0.0f ? 1.0f / fadeDuration : 1.0e9f;
    Obj<Kite::ToolkitRect>(fadeRect)->set_Alpha(1.0f);
    co_yield nullptr;
    for (;;)
    {
        // elapsed is a fraction of the fade, not seconds: with a duration of 0.5 the rate is 2,
        // and a frame of 0.1 s adds 0.2. Unscaled time keeps the fade going while the game's time
        // scale is 0.
        elapsed += NuvraEngine::Time::get_unscaledDeltaTime() * rate;
        if (elapsed >= 1.0f)
            break;
        Obj<Kite::ToolkitRect>(fadeRect)->set_Alpha(1.0f - elapsed);
        co_yield nullptr;
    }
    // The loop leaves before drawing its last step, so the end value is written here.
    Obj<Kite::ToolkitRect>(fadeRect)->set_Alpha(0.0f);
    // Told before the panel is destroyed, so the flag is already in place when OnDestroy runs on
    // this path.
    TutorialController::SetLoadScreenClosed(true);
    DestroyPanel(MenuNames::kLoadingPanelName);
}

void SceneLoadPanel::OnDestroy()
{
    // Closed by its owner (the floor's tap) before its own continue: the
    // lock it took would otherwise outlive it and leave the run unplayable.
    if (lockedControls && !pressed)
        if (PlayerCharacter* player = CurrentPlayerOrNone())
            player->SetControlsLocked(false, false);
    // Hides the cursor that the continue press brought back, unless the tutorial wants it kept;
    // without a live controller the mode stays as it is.
    TutorialController* controller = TutorialController::get_Instance();
    if (Obj<TutorialController>(controller) && !controller->get_KeepCursor())
        GetUiServices().SetCursorMode(kHiddenCursor);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SceneLoadPanel, "Game", "SceneLoadPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(minimumWait, kFieldPublic)
    VORPEX_FIELD(fadeDuration, kFieldPublic)
    VORPEX_FIELD(fadeRect, kFieldPublic)
    VORPEX_FIELD(loadingIndicator, kFieldPublic)
    VORPEX_FIELD(readyObject, kFieldPublic)
    VORPEX_FIELD(continuePrompt, kFieldPublic)
    VORPEX_FIELD(pressed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lockedControls, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnContinuePressed)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
