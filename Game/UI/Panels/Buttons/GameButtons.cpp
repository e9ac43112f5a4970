#include "Game/UI/Panels/Buttons/GameButtons.h"

#include "Game/Core/EngineSeams/GameCenterPort.h"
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

void ResetConfirmed(System::Object*) { ResetProgressButton::ConfirmReset(); }
void ResetCancelled(System::Object*) { ResetProgressButton::CancelReset(); }
} // namespace

// --- QuitGameButton ---------------------------------------------------------------------

void QuitGameButton::Begin()
{
    if (ButtonSupport::ModeTwoSwitchOn())
        get_gameObject()->SetActive(false);
}

void QuitGameButton::OnClick()
{
    if (!ButtonSupport::TransitionStarts())
        return;
    PlaySound(ButtonNames::kClickSound);
    if (!askFirst)
    {
        Quit();
        return;
    }
    ButtonSupport::AskConfirm(ButtonNames::kQuitGameMessageKey, Kite::EventDelegate::New(this, NewString("ConfirmQuit")),
                              Kite::EventDelegate::New(this, NewString("CancelQuit")));
    SetActiveIfAny(hiddenWhileAsking, false);
}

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
    if (!ButtonSupport::ModeTwoSwitchOn())
        get_gameObject()->SetActive(false);
}

void ModeTwoPanelButton::OnClick()
{
    if (!ButtonSupport::TransitionStarts())
        return;
    PlaySound(ButtonNames::kBackSound);
    Kite::ToolkitPanel* panel = Obj<Kite::ToolkitPanel>(GetOrCreatePanel(ButtonNames::kModeTwoPanel)).operator->();
    Obj<ModeTwoPanel>(panel->get_gameObject()->GetComponent<ModeTwoPanel>())->set_OpenedFromButton(true);
}

// --- LogTextButton ----------------------------------------------------------------------

void LogTextButton::OnClick()
{
    NuvraEngine::Debug::Log(NewString(ButtonNames::kLogButtonLine));
}
} // namespace Game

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

VORPEX_BEGIN_CLASS(Game::LogTextButton, "Game", "LogTextButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()
