#pragma once
// KiteButton: a clickable control with four looks (normal, hover, pressed,
// disabled), shown as colours of its target widget through a short colour
// tween, and a click list. It reacts to the event camera's messages; a
// disabled button (its collider off) shows the disabled colour and ignores
// clicks.
//
//   EventDelegate::Add(button->onClick, menu, NewString("StartRun"));
//   button->set_IsEnabled(false);               // disabled colour, no hits
//   button->SetState(ButtonState::Disabled, true);   // the look only, at once

#include "Kits/Kite/Events/EventDelegate.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class ToolkitWidget;

enum class ButtonState : int32_t
{
    Normal = 0,
    Hover = 1,
    Pressed = 2,
    Disabled = 3,
};

class KiteButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(KiteButton, NuvraEngine::ScriptBehaviour)
    void ManagedConstructor() override;

    // Enabled and, with a collider, hit-testable.
    bool get_IsEnabled();
    // Turns the collider (or, without one, the component) on or off and
    // shows the normal or disabled look.
    void set_IsEnabled(bool value);
    // Shows a state's colour: at once, or through the colour tween.
    void SetState(ButtonState value, bool instant);
    void SetState(int32_t value, bool instant) { SetState(static_cast<ButtonState>(value), instant); }
    ButtonState get_State() const { return static_cast<ButtonState>(state); }
    // The colour of a state; the normal one is the widget's colour at start.
    NuvraEngine::Color ColorOf(ButtonState value);
    // The widget the colours go to (on the tween target), null when none.
    ToolkitWidget* get_TargetWidget();

    // The button whose click list is running; null outside it.
    static KiteButton* current;

    // The event camera's messages.
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnSelect(bool isSelected);
    void OnClick();
    void OnEnable();
    void OnDisable();

    // Serialized, in this order.
    NuvraEngine::GameObject* tweenTarget;
    NuvraEngine::Color hover;
    NuvraEngine::Color pressed;
    NuvraEngine::Color disabledColor;
    float duration;
    EventDelegate::List* onClick;

    // Run time.
    NuvraEngine::Color defaultColor;
    int32_t state;
    bool initialized;
    bool hovered;

private:
    void Initialize();
};
} // namespace Kite
