/*
 * Runs a cut-scene as two coroutines joined by one event subscription. Play clears the screen,
 * waits, stores the caller's callback in pending, subscribes the cached handler and starts the
 * director. The director's finished event leads through OnCutsceneFinished to FinishRoutine, which
 * unsubscribes, takes the callbacks out of pending, raises them and undoes what Play changed.
 * Steps that need the UI manager, the slider or the audio manager are skipped when that object is
 * gone.
 */
#include "Game/World/Cutscenes/CutsceneLauncher.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// The menu panel that must not show through the cut-scene.
constexpr const char* kMainMenuPanel = "MainMenu";

// Turns an instance that fails the Obj test into a plain null, so callers can test one pointer and
// skip their step.
UiManager* Ui()
{
    return NuvraEngine::Obj<UiManager>(UiManager::get_Instance()) ? UiManager::get_Instance() : nullptr;
}

// Without a developer console there is no debug overlay to ask.
bool OverlayVisible()
{
    return NuvraEngine::Obj<DevConsole>(DevConsole::get_Instance()) && DebugOverlay::IsVisible();
}

SlidingPanel* MenuSlider()
{
    UiManager* ui = Ui();
    return ui != nullptr && NuvraEngine::Obj<SlidingPanel>(ui->slidingPanel) ? ui->slidingPanel : nullptr;
}
} // namespace

CutsceneLauncher* CutsceneLauncher::Instance = nullptr;

CutsceneLauncher* CutsceneLauncher::get_Instance()
{
    if (Instance == nullptr)
        Instance = Nuvra::Vorpex::New<CutsceneLauncher>();
    return Instance;
}

FlowEvent* CutsceneLauncher::Handler()
{
    if (handler == nullptr)
    {
        // The method is looked up by its registered name and a parameter count of zero, so a
        // rename has to change this string and the VORPEX_METHOD entry together.
        Nuvra::ScriptingMethodPtr method = Nuvra::ScriptingClassFindMethod(VorpexClass(), "OnCutsceneFinished", 0);
        handler = static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(FlowEvent::VorpexClass(), this, method));
    }
    return handler;
}

Nuvra::Vorpex::ManagedEnumerator CutsceneLauncher::Play(int32_t videoNumber, FlowEvent* onFinished, float delay)
{
    GameAudioManager::StopAllMusic();
    if (UiManager* ui = Ui())
        ui->SetAuxObjectActive(true);
    if (!OverlayVisible())
        if (SlidingPanel* slider = MenuSlider())
            co_yield slider->HideAndRunClosing();
    CutsceneDirector* director = CutsceneDirector::get_Instance();
    if (NuvraEngine::Obj<CutsceneDirector>(director))
        director->StartFade(true, director->coverFadeRate);
    // Unscaled time keeps the wait running while the game's time scale is zero. A delay of 1.0 at
    // 0.25 seconds a frame takes four yields; a delay of zero or less takes none.
    float elapsed = 0.0f;
    while (elapsed < delay)
    {
        co_yield nullptr;
        elapsed += NuvraEngine::Time::get_unscaledDeltaTime();
    }
    // The overlay is asked again because it may have opened or closed during the wait.
    if (!OverlayVisible())
        if (SlidingPanel* slider = MenuSlider())
            slider->Show(true);
    if (UiManager* ui = Ui())
        ui->HidePanel(Nuvra::Vorpex::NewString(kMainMenuPanel));
    // Combine chains onto callbacks already waiting, and with a null pending it gives just the new
    // one. Both this and the subscription come before PlayCutscene, so a finish reported at once
    // finds them in place.
    if (onFinished != nullptr)
        pending = static_cast<FlowEvent*>(System::Delegate::Combine(pending, onFinished));
    CutsceneDirector::add_Finished(Handler());
    CutsceneDirector::PlayCutscene(true, videoNumber);
}

void CutsceneLauncher::OnCutsceneFinished()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    // The launcher is a plain object and not a component, so it borrows the flow controller to run
    // the coroutine.
    if (NuvraEngine::Obj<GameFlowController>(flow))
        flow->StartCoroutine(FinishRoutine());
}

Nuvra::Vorpex::ManagedEnumerator CutsceneLauncher::FinishRoutine()
{
    // Dropped before the first wait, so a finish reported after this point does not start the
    // routine again unless Play has subscribed anew.
    CutsceneDirector::remove_Finished(Handler());
    if (SlidingPanel* slider = MenuSlider())
        slider->Hide(true);
    co_yield ScreenTimeUtil::WaitGameSeconds(1.0f);
    // Cleared before the callbacks run, so one that plays again collects
    // for the next finish instead of being dropped.
    FlowEvent* callbacks = pending;
    pending = nullptr;
    Raise(callbacks);
    SoundFacade::PauseAll(false);
    if (GameAudioManager* audio = GameAudioManager::get_Instance(); NuvraEngine::Obj<GameAudioManager>(audio))
        audio->ResumeMusic();
    if (UiManager* ui = Ui())
        ui->SetAuxObjectActive(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CutsceneLauncher, "Game", "CutsceneLauncher", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(pending, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(handler, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(OnCutsceneFinished)
VORPEX_END_CLASS()
