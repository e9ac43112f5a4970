/*
 * Click handlers of the whole-game buttons: quitting, resetting progress, achievements, the
 * mode-two panel, replaying the tutorial and starting a mode. Where a class has a Begin, it runs
 * as the engine's Start and hides or disables a button that does not apply. Most clicks then pass
 * the transition guard, play a sound and act through the flow controller, save store and UI
 * manager, which are looked up at each click. Quit and reset put a confirm panel between the click
 * and the action, so their work is split over OnClick and a confirm and a cancel handler.
 */
#include "Game/UI/Panels/Buttons/GameButtons.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/EngineSeams/GameCenterPort.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Menus/MenuNames.h"
#include "Game/World/Flow/RunLauncher.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/Buttons/ButtonNames.h"
#include "Game/UI/Panels/Buttons/ButtonSupport.h"
#include "Game/UI/Panels/ModeTwoPanel.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
using namespace MenuSupport;
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// Adapters for the confirm panel: a plain callback receives a context object, while ConfirmReset
// and CancelReset are static and take none. The argument is ignored.
void ResetConfirmed(System::Object*) { ResetProgressButton::ConfirmReset(); }
void ResetCancelled(System::Object*) { ResetProgressButton::CancelReset(); }
} // namespace

// --- QuitGameButton ---------------------------------------------------------------------

void QuitGameButton::Begin()
{
    // Tested here only; a later SetModeTwoSwitch does not by itself show or hide a button that has
    // already begun.
    if (ButtonSupport::ModeTwoSwitchOn())
        get_gameObject()->SetActive(false);
}

void QuitGameButton::OnClick()
{
    if (!ButtonSupport::TransitionStarts())
        return;
    PlaySound(ButtonNames::kClickSound);
    // Without askFirst the click quits at once, and neither the panel nor hiddenWhileAsking is
    // touched.
    if (!askFirst)
    {
        Quit();
        return;
    }
    // The delegates name their methods by text, so both strings must match the ConfirmQuit and
    // CancelQuit entries of the class registration below; renaming a method means changing all of
    // these places.
    ButtonSupport::AskConfirm(ButtonNames::kQuitGameMessageKey, Kite::EventDelegate::New(this, NewString("ConfirmQuit")),
                              Kite::EventDelegate::New(this, NewString("CancelQuit")));
    // CancelQuit shows this object again. ConfirmQuit leaves it hidden, as the application is
    // closing.
    SetActiveIfAny(hiddenWhileAsking, false);
}

// Has no guard of its own: OnClick and ConfirmQuit each pass TransitionStarts before calling it.
// The panels go first, then the fade starts, and the quit is requested straight after without
// waiting here for the fade to finish. Without a UI manager only the visual part is skipped.
void QuitGameButton::Quit()
{
    NuvraEngine::Debug::Log(NewString("Quit: the application closes"));
    if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
    {
        ui->DestroyAllPanels(false, false);
        ui->FadeScreenTimed(true, ButtonNames::kQuitFadeSeconds);
    }
    NuvraEngine::Application::Quit();
}

void QuitGameButton::ConfirmQuit()
{
    // The answer is guarded like the first click. If a transition is running, the click is dropped
    // and the dialog stays open, so the player can answer again.
    if (!ButtonSupport::TransitionStarts())
        return;
    PlaySound(ButtonNames::kClickSound);
    Quit();
}

void QuitGameButton::CancelQuit()
{
    if (!ButtonSupport::TransitionStarts())
        return;
    PlaySound(ButtonNames::kBackSound);
    ButtonSupport::CloseConfirm();
    SetActiveIfAny(hiddenWhileAsking, true);
}

// --- ResetProgressButton ----------------------------------------------------------------

void ResetProgressButton::Begin()
{
    constexpr int32_t kMenuStateKind = 4;
    // CurrentStateKind gives -1 without a controller or state, and -1 is not 4, so the button is
    // hidden then too.
    if (ButtonSupport::CurrentStateKind() != kMenuStateKind)
        get_gameObject()->SetActive(false);
}

void ResetProgressButton::OnClick()
{
    if (!ButtonSupport::TransitionStarts())
        return;
    PlaySound(ButtonNames::kClickSound);
    // Plain callbacks without a context: nothing for the collector to keep.
    ButtonSupport::AskConfirm(ButtonNames::kResetMessageKey, Kite::EventDelegate::New(&ResetConfirmed, nullptr),
                              Kite::EventDelegate::New(&ResetCancelled, nullptr));
}

// Static, so it needs no live button when the answer arrives. The save store is reset before the
// flow controller's profile, and the store's reset stands even when there is no controller. The
// confirm panel and the menu behind it are removed only after the data is reset.
void ResetProgressButton::ConfirmReset()
{
    if (!ButtonSupport::TransitionStarts())
        return;
    PlaySound(ButtonNames::kClickSound);
    SaveStore::ResetData(nullptr);
    NuvraEngine::Debug::Log(NewString("Progress reset"));
    if (GameFlowController* flow = GameFlowController::get_Instance(); Obj<GameFlowController>(flow))
        flow->ResetProfile();
    ButtonSupport::CloseConfirm();
    DestroyPanel(ButtonNames::kSecondMenuPanel);
    if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
        ui->FadeMenuBackdrop(false, true);
}

// Only the dialog has to go: OnClick hid nothing and changed no data, so there is nothing to
// restore.
void ResetProgressButton::CancelReset()
{
    if (!ButtonSupport::TransitionStarts())
        return;
    PlaySound(ButtonNames::kBackSound);
    ButtonSupport::CloseConfirm();
}

// --- GameCenterAchievementsButton -------------------------------------------------------

void GameCenterAchievementsButton::Begin()
{
    if (GetGameCenterPort().IsAuthenticated())
        return;
    // Reached only when the port reports no signed-in player. The state is set while the button
    // component is still enabled, and the component is switched off after it. The two colours are
    // written last, so SetState cannot overwrite them here.
    Obj<Kite::KiteButton> live(button);
    live->SetState(Kite::ButtonState::Disabled, true);
    live->set_enabled(false);
    Obj<Kite::ToolkitWidget>(secondWidget)->set_Color(secondColor);
    Obj<Kite::ToolkitWidget>(firstWidget)->set_Color(firstColor);
}

void GameCenterAchievementsButton::OnClick()
{
    GetGameCenterPort().ShowAchievements();
}

// --- ModeTwoPanelButton -----------------------------------------------------------------

void ModeTwoPanelButton::Begin()
{
    // The opposite test to QuitGameButton::Begin: with the switch on this button stays and the
    // quit button hides, and with it off the reverse.
    if (!ButtonSupport::ModeTwoSwitchOn())
        get_gameObject()->SetActive(false);
}

void ModeTwoPanelButton::OnClick()
{
    if (!ButtonSupport::TransitionStarts())
        return;
    PlaySound(ButtonNames::kBackSound);
    Kite::ToolkitPanel* panel = Obj<Kite::ToolkitPanel>(GetOrCreatePanel(ButtonNames::kModeTwoPanel)).operator->();
    // The flag can be set only once the panel and its component exist, so code the panel runs
    // while being created cannot rely on it yet.
    Obj<ModeTwoPanel>(panel->get_gameObject()->GetComponent<ModeTwoPanel>())->set_OpenedFromButton(true);
}

// --- TutorialReplayButton ----------------------------------------------------------------

void TutorialReplayButton::Begin()
{
    if (!SaveStore::GetBool(NewString(ButtonNames::kTutorialDoneKey), false, false))
        get_gameObject()->SetActive(false);
}

// Puts the tutorial back to its beginning and launches again. The order matters: mode, saved keys
// and the registry's marker are all reset before Relaunch, so the new launch finds the cleared
// values.
void TutorialReplayButton::OnClick()
{
    if (!ButtonSupport::TransitionStarts())
        return;
    GameFlowController* flow = GameFlowController::get_Instance();
    constexpr int32_t kReplayGameMode = 2;
    if (Obj<GameFlowController>(flow))
        flow->set_GameMode(kReplayGameMode);
    SaveStore::SetIntChecked(NewString(ButtonNames::kTutorialCounterKey), 0, false);
    // The flag that Begin reads with GetBool is cleared as the integer 0, so flags and counters go
    // through the same setter.
    SaveStore::SetIntChecked(NewString(ButtonNames::kTutorialDoneKey), 0, false);
    SaveStore::SetIntChecked(NewString(ButtonNames::kSecondTutorialCounterKey), 0, false);
    SaveStore::SetString(NewString(ButtonNames::kTutorialTextKey), NewString(""), false);
    SaveStore::SetIntChecked(NewString(ButtonNames::kFurtherTutorialFlagKey), 0, false);
    // The registry holds its own tutorial marker, which clearing the saved keys above does not
    // touch here.
    if (EntityRegistry* registry = EntityRegistry::get_Instance(); Obj<EntityRegistry>(registry))
        registry->set_TutorialMarker(0);
    if (AnalyticsReporter* reporter = AnalyticsReporter::get_Instance(); Obj<AnalyticsReporter>(reporter))
        reporter->SetTutorialFlag(true);
    NuvraEngine::Debug::Log(NewString("Tutorial replay: the tutorial's progress cleared, it plays again"));
    UiManager* ui = UiManager::get_Instance();
    if (Obj<UiManager>(ui))
        ui->DestroyAllPanels(false, false);
    PlaySound(ButtonNames::kClickSound);
    // Stopping comes first; the other way round, StopAllMusic would also end the popup music just
    // started.
    GameAudioManager::StopAllMusic();
    GameAudioManager::PlayPopupMusic(0);
    if (Obj<UiManager>(ui))
        ui->FadeScreen(true, true);
    RunLauncher::Relaunch();
}

// --- ModeStartButton --------------------------------------------------------------------

void ModeStartButton::OnClick()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    // The plain start: only startArgument counts, and clearTutorialKeys is ignored. For example,
    // resetTutorial false with clearTutorialKeys true clears nothing and goes to EnterStartState.
    if (!resetTutorial)
    {
        if (Obj<GameFlowController>(flow))
            flow->EnterStartState(startArgument);
        return;
    }
    if (clearTutorialKeys)
    {
        // Clears three of the five keys TutorialReplayButton clears; the second counter and the
        // further flag keep their values.
        SaveStore::SetIntChecked(NewString(ButtonNames::kTutorialDoneKey), 0, false);
        SaveStore::SetIntChecked(NewString(ButtonNames::kTutorialCounterKey), 0, false);
        SaveStore::SetString(NewString(ButtonNames::kTutorialTextKey), NewString(""), false);
    }
    UiManager* ui = UiManager::get_Instance();
    if (Obj<UiManager>(ui))
        ui->DestroyAllPanels(false, false);
    PlaySound(MenuNames::kSelectSound);
    // The manager is tested before its slidingPanel field is read, so this order of the conditions
    // must stay.
    if (Obj<UiManager>(ui) && Obj<SlidingPanel>(ui->slidingPanel))
        ui->slidingPanel->Hide(true);
    RunLauncher::Relaunch();
}

// --- ModeOneStartButton -----------------------------------------------------------------

void ModeOneStartButton::OnClick()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    if (!Obj<GameFlowController>(flow))
        return;
    // Set before the call, so that whatever EnterModeOne runs can already see the request.
    flow->modeOneRequested = true;
    flow->EnterModeOne();
}

// --- LogTextButton ----------------------------------------------------------------------

void LogTextButton::OnClick()
{
    NuvraEngine::Debug::Log(NewString(ButtonNames::kLogButtonLine));
}
} // namespace Game

// The registrations give the engine the names it works with. Begin is exposed as "Start", so the
// C++ name can change but that text cannot. QuitGameButton lists its confirm and cancel methods
// because its delegates name them; ResetProgressButton leaves them out, as its delegates hold
// function pointers.
VORPEX_BEGIN_CLASS(Game::QuitGameButton, "Game", "QuitGameButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(askFirst, kFieldPublic)
    VORPEX_FIELD(hiddenWhileAsking, kFieldPublic)
    VORPEX_METHOD_EX("Start", &Self::Begin, kMethodPublic)
    VORPEX_METHOD(OnClick)
    VORPEX_METHOD(ConfirmQuit)
    VORPEX_METHOD(CancelQuit)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ResetProgressButton, "Game", "ResetProgressButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("Start", &Self::Begin, kMethodPublic)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::GameCenterAchievementsButton, "Game", "GameCenterAchievementsButton",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(button, kFieldPublic)
    VORPEX_FIELD(firstWidget, kFieldPublic)
    VORPEX_FIELD(secondWidget, kFieldPublic)
    VORPEX_FIELD(firstColor, kFieldPublic)
    VORPEX_FIELD(secondColor, kFieldPublic)
    VORPEX_METHOD_EX("Start", &Self::Begin, kMethodPublic)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ModeTwoPanelButton, "Game", "ModeTwoPanelButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("Start", &Self::Begin, kMethodPublic)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TutorialReplayButton, "Game", "TutorialReplayButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("Start", &Self::Begin, kMethodPublic)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ModeStartButton, "Game", "ModeStartButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(startArgument, kFieldPublic)
    VORPEX_FIELD(resetTutorial, kFieldPublic)
    VORPEX_FIELD(clearTutorialKeys, kFieldPublic)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ModeOneStartButton, "Game", "ModeOneStartButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LogTextButton, "Game", "LogTextButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()
