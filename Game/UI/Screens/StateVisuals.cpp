/*
 * Switches between three looks by showing one object and hiding the other two. Pointer
 * notifications arrive through SetHighlighted and SetPressed, which first ask whether a gamepad is
 * in use and then change nothing. ShowNormal skips that question, so Start sets the normal look in
 * either case.
 */
#include "Game/UI/Screens/StateVisuals.h"

#include "Game/Player/InputController.h"
#include "Game/UI/Hud/HudVisibility.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using HudVisibility::Show;

bool StateVisuals::ControllerDriven()
{
    // Without a live input controller the answer is false, and the pointer looks keep working.
    InputController* input = InputController::get_Instance();
    return NuvraEngine::Obj<InputController>(input) && input->get_GamepadActive();
}

void StateVisuals::ShowNormal()
{
    Show(pressedObject, false);
    Show(highlightObject, false);
    Show(normalObject, true);
}

void StateVisuals::SetHighlighted(bool on)
{
    if (ControllerDriven())
        return;
    Show(highlightObject, on);
    Show(pressedObject, false);
    Show(normalObject, !on);
}

// A release shows the normal look, not the highlighted one; the highlight returns with the next
// hover notification.
void StateVisuals::SetPressed(bool on)
{
    if (ControllerDriven())
        return;
    Show(highlightObject, false);
    Show(normalObject, !on);
    Show(pressedObject, on);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StateVisuals, "Game", "StateVisuals", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(normalObject, kFieldPublic)
    VORPEX_FIELD(highlightObject, kFieldPublic)
    VORPEX_FIELD(pressedObject, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(ShowNormal)
    VORPEX_METHOD(SetHighlighted)
    VORPEX_METHOD(SetPressed)
    VORPEX_METHOD(OnHover)
    VORPEX_METHOD(OnPress)
VORPEX_END_CLASS()
