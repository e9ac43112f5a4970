/*
 * Answers the questions the menu and run buttons ask before they act, and runs the confirm panel
 * they share. Mode and state kind are read afresh from the flow controller on each call; the one
 * value kept here is the mode-two switch. AskConfirm hands the two answers to the dialog's
 * buttons, and whichever handler runs is expected to call CloseConfirm itself.
 */
#include "Game/UI/Panels/Buttons/ButtonSupport.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Orchestration/Flow/StartGameMode.h"
#include "Game/UI/Manager/ConfirmDialog.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/Buttons/ButtonNames.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

namespace Game::ButtonSupport
{
using Nuvra::Vorpex::NewString;

namespace
{
// Main thread only, like every caller.
bool s_ModeTwoSwitch = false;
constexpr int kModeTwo = 2;
} // namespace

bool ModeTwoSwitchOn()
{
    // The switch can only add to the start mode: after SetModeTwoSwitch(false) a game started in
    // mode 2 still gets true.
    return s_ModeTwoSwitch || IsStartGameMode(kModeTwo);
}

void SetModeTwoSwitch(bool on)
{
    s_ModeTwoSwitch = on;
}

int32_t FlowMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return NuvraEngine::Object::op_Implicit(flow) ? flow->get_GameMode() : 0;
}

int32_t CurrentStateKind()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = NuvraEngine::Object::op_Implicit(flow) ? flow->get_CurrentState() : nullptr;
    // A missing controller and a controller without a state both give -1, so a comparison such as
    // the reset button's with kind 4 fails without a check of its own.
    return state != nullptr ? state->kind : -1;
}

bool TransitionStarts()
{
    return MenuSupport::TryStartScreenTransition();
}

ConfirmDialog* AskConfirm(const char* messageKey, Kite::EventDelegate* yes, Kite::EventDelegate* no)
{
    Kite::ToolkitPanel* panel = MenuSupport::GetOrCreatePanel(ButtonNames::kConfirmPanel);
    ConfirmDialog* dialog = NuvraEngine::Object::op_Implicit(panel)
                                ? panel->get_gameObject()->GetComponent<ConfirmDialog>()
                                : nullptr;
    if (!NuvraEngine::Object::op_Implicit(dialog))
    {
        NuvraEngine::Debug::LogError(NewString("The confirm panel or its dialog is missing; nothing is asked."));
        return nullptr;
    }
    NuvraEngine::Obj<UILabel>(dialog->get_MessageLabel())->set_text(Localization::Get(NewString(messageKey)));
    // Add appends, so handlers already on the button stay. Nothing is bound before the dialog is
    // found: when null is returned, neither yes nor no has been attached.
    Kite::EventDelegate::Add(NuvraEngine::Obj<Kite::KiteButton>(dialog->get_YesButton())->onClick, yes, false);
    Kite::EventDelegate::Add(NuvraEngine::Obj<Kite::KiteButton>(dialog->get_NoButton())->onClick, no, false);
    return dialog;
}

void CloseConfirm()
{
    MenuSupport::DestroyPanel(ButtonNames::kConfirmPanel);
}
} // namespace Game::ButtonSupport
