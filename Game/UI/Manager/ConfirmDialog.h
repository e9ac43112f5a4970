#pragma once
// ConfirmDialog: the component of the one confirm panel. A confirmation
// gets the panel by name, writes its question into the message label and
// appends one event binding to each button's click list; the bound actions
// close the panel themselves.
//
//   ConfirmDialog* dialog = panel->GetComponent<ConfirmDialog>();
//   dialog->messageLabel->SetText(Localization::Get(NewString("confirm.quit")));
//   EventDelegate::Add(dialog->yesButton->onClick, EventDelegate::New(button, NewString("ConfirmQuit")), false);
//   EventDelegate::Add(dialog->noButton->onClick, EventDelegate::New(button, NewString("CancelQuit")), false);

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KiteButton;
}

namespace Game
{
class UILabel;

class ConfirmDialog : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ConfirmDialog, NuvraEngine::ScriptBehaviour)
public:
    // Keys answer the dialog: its starting button takes the selection and
    // Return clicks the selected one.
    void Update();

    Kite::KiteButton* get_YesButton() { return yesButton; }
    Kite::KiteButton* get_NoButton() { return noButton; }
    UILabel* get_MessageLabel() { return messageLabel; }

    // Serialized, in this order.
    Kite::KiteButton* yesButton;
    Kite::KiteButton* noButton;
    UILabel* messageLabel;
    NuvraEngine::GameObject* submitTarget;
};
} // namespace Game
