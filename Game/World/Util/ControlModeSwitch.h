#pragma once
// ControlModeSwitch: shows one of two objects by the kind of input in use,
// the touch object under touch play and the controller object while a
// controller, keyboard or mouse drives the game. Either may be missing.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class ControlModeSwitch : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ControlModeSwitch, NuvraEngine::ScriptBehaviour)
public:
    // Whether input other than touch is in use now (false without an
    // input controller).
    static bool IsNonTouchInput();

    void Start();
    void Update();
    void Refresh();

    NuvraEngine::GameObject* touchObject;
    NuvraEngine::GameObject* controllerObject;
    bool lastMode;
};
} // namespace Game
