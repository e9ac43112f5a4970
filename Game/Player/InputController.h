#pragma once
// The input controller as the game core reaches it: the lock of the
// player's controls, raised and cleared by flow code. The controller's
// input handling grows this class.

#include "ScriptingAPI/Component.h"

namespace Game
{
class InputController : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(InputController, NuvraEngine::ScriptBehaviour)
public:
    void LockControls() { controlsLocked = true; }
    void UnlockControls() { controlsLocked = false; }
    bool get_ControlsLocked() { return controlsLocked; }

    bool controlsLocked;
};
} // namespace Game
