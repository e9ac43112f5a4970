// The confirm panel's component: its two buttons and its message label, as
// the panel's prefab wires them.

#include "Game/UI/Manager/ConfirmDialog.h"

#include "Game/UI/Toolkit/UILabel.h"

#include "Kits/Kite/Controls/KiteButton.h"

VORPEX_BEGIN_CLASS(Game::ConfirmDialog, "Game", "ConfirmDialog", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(yesButton, kFieldPublic)
    VORPEX_FIELD(noButton, kFieldPublic)
    VORPEX_FIELD(messageLabel, kFieldPublic)
    VORPEX_METHOD(get_YesButton)
    VORPEX_METHOD(get_NoButton)
    VORPEX_METHOD(get_MessageLabel)
VORPEX_END_CLASS()
