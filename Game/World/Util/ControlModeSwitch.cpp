/*
 * Switches two objects on and off in opposition, following the input in use. Update polls the mode
 * each time and calls Refresh only on a change, while Start applies it once unconditionally.
 */
#include "Game/World/Util/ControlModeSwitch.h"

#include "Game/Player/InputController.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
bool ControlModeSwitch::IsNonTouchInput()
{
    InputController* input = InputController::get_Instance();
    return NuvraEngine::Object::op_Implicit(input) && (input->pointerMode || input->gamepadActive);
}

void ControlModeSwitch::Start() { Refresh(); }

void ControlModeSwitch::Update()
{
    const bool mode = IsNonTouchInput();
    // Start does not set lastMode, so the first Update may refresh once more, which only repeats
    // the same states.
    if (mode != lastMode)
        Refresh();
    lastMode = mode;
}

void ControlModeSwitch::Refresh()
{
    // The mode is read afresh instead of taken from lastMode, so Refresh can be called at any
    // time.
    const bool nonTouch = IsNonTouchInput();
    if (NuvraEngine::Object::op_Implicit(touchObject))
        touchObject->SetActive(!nonTouch);
    if (NuvraEngine::Object::op_Implicit(controllerObject))
        controllerObject->SetActive(nonTouch);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ControlModeSwitch, "Game", "ControlModeSwitch", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(touchObject, kFieldPublic)
    VORPEX_FIELD(controllerObject, kFieldPublic)
    VORPEX_FIELD(lastMode, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Refresh)
VORPEX_END_CLASS()
