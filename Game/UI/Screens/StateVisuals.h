#pragma once
// StateVisuals: the normal, highlighted and pressed looks of a pointer
// control, three objects of which the toolkit's hover and press
// notifications show one. While a gamepad drives the game the looks stay
// as they are, so controller navigation keeps whatever look is showing.
//
//   visuals->SetPressed(false);    // the normal look, even under the pointer

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class StateVisuals : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StateVisuals, NuvraEngine::ScriptBehaviour)
public:
    void Start() { ShowNormal(); }
    void ShowNormal();
    void SetHighlighted(bool on);
    void SetPressed(bool on);
    // The toolkit's pointer notifications.
    void OnHover(bool over) { SetHighlighted(over); }
    void OnPress(bool pressed) { SetPressed(pressed); }

    NuvraEngine::GameObject* normalObject;
    NuvraEngine::GameObject* highlightObject;
    NuvraEngine::GameObject* pressedObject;

private:
    static bool ControllerDriven();
};
} // namespace Game
