// The confirm panel's component: its two buttons and its message label, as
// the panel's prefab wires them.

#include "Game/UI/Manager/ConfirmDialog.h"

#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Toolkit/UILabel.h"

#include "Kits/Kite/Controls/KiteButton.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"

namespace
{
constexpr int32_t kLeftArrow = 276;
constexpr int32_t kRightArrow = 275;
} // namespace

void Game::ConfirmDialog::Update()
{
    MenuSupport::SelectStartingNavigation(get_gameObject());
    // The two answers by the arrow keys: the event camera's own key
    // navigation is off once a touch has switched it to touch input.
    Kite::KiteButton* chosen = NuvraEngine::Input::GetKeyDownInt(kLeftArrow)    ? yesButton
                               : NuvraEngine::Input::GetKeyDownInt(kRightArrow) ? noButton
                                                                                 : nullptr;
    if (NuvraEngine::Object::op_Implicit(chosen))
        UICamera::SetSelection(chosen->get_gameObject(), UICamera::InputScheme::Controller);
    MenuSupport::SubmitSelectedOnReturn(get_gameObject(), submitTarget);
}

VORPEX_BEGIN_CLASS(Game::ConfirmDialog, "Game", "ConfirmDialog", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(yesButton, kFieldPublic)
    VORPEX_FIELD(noButton, kFieldPublic)
    VORPEX_FIELD(messageLabel, kFieldPublic)
    VORPEX_FIELD(submitTarget, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(get_YesButton)
    VORPEX_METHOD(get_NoButton)
    VORPEX_METHOD(get_MessageLabel)
VORPEX_END_CLASS()
