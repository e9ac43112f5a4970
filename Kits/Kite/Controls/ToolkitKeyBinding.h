#pragma once
// ToolkitKeyBinding: a key that acts on its control: kind 0 presses and
// clicks it (press on the key going down, release and click on it coming
// up), kind 1 selects it, kind 2 does both. A modifier (shift, control,
// alt) must be held with it. Keys typed into a text input that has the
// keyboard are not bindings. The game's own binding derives from it and
// overrides the hooks.
//
//   binding->keyCode = static_cast<int32_t>(KeyCode::Space);
//   binding->action = static_cast<int32_t>(KeyBindingAction::PressAndClick);

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
enum class KeyBindingAction : int32_t
{
    PressAndClick = 0,
    Select = 1,
    All = 2,
};

enum class KeyBindingModifier : int32_t
{
    None = 0,
    Shift = 1,
    Control = 2,
    Alt = 3,
};

class ToolkitKeyBinding : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ToolkitKeyBinding, NuvraEngine::ScriptBehaviour)

    // The modifier the binding asks for is held (always true for none).
    virtual bool IsModifierActive();
    // Hooks the game's binding overrides (it calls these as its base).
    virtual void Start();
    // The bound object was submitted through a text input: the key's
    // release that follows must not select it again.
    virtual void OnSubmit();
    virtual void OnBindingPress(bool pressed);
    virtual void OnBindingClick();
    virtual void Update();

    // Serialized, in this order.
    int32_t keyCode;
    int32_t modifier;
    int32_t action;

    // Run time.
    bool ignoreUp;
    bool isInput;
    bool press;
};
} // namespace Kite
