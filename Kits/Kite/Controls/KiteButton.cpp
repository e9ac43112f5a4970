/*
 * Turns pointer and selection messages into a button state, and the state into a colour on the
 * target widget. Messages end in SetState, which records the state and then either writes the
 * colour at once or starts a tween towards it. The widget's own colour is the normal look, so
 * Initialize has to read it before the first colour is written. Whether the button reacts depends
 * on both the component and its collider. OnClick runs the click list with the static current set
 * to this button.
 */
#include "Kits/Kite/Controls/KiteButton.h"

#include "Kits/Kite/Events/KiteEventSystem.h"
#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Kite
{
KiteButton* KiteButton::current;

namespace
{
// Asks the engine's own object-to-bool conversion instead of comparing the pointer with null.
bool IsLive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}
} // namespace

void KiteButton::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    hover = NuvraEngine::Color(0.88f, 1.0f, 1.0f, 1.0f);
    pressed = NuvraEngine::Color(0.72f, 0.72f, 0.72f, 1.0f);
    disabledColor = NuvraEngine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    duration = 0.2f;
    onClick = EventDelegate::NewList();
}

// Without a live tweenTarget the button's own game object is used. A widget that is not live comes
// back as a plain nullptr, so callers need only a pointer test.
ToolkitWidget* KiteButton::get_TargetWidget()
{
    NuvraEngine::GameObject* target = IsLive(tweenTarget) ? tweenTarget : get_gameObject();
    ToolkitWidget* widget = target->GetComponent<ToolkitWidget>();
    return IsLive(widget) ? widget : nullptr;
}

// Runs its body once. A second reading could take a hover or pressed tint for the normal colour,
// and the button would never return to its real one. With no widget at that moment the normal
// colour is white, even if a widget is added later.
void KiteButton::Initialize()
{
    if (initialized)
        return;
    initialized = true;
    if (ToolkitWidget* widget = get_TargetWidget())
        defaultColor = widget->get_Color();
    else
        defaultColor = NuvraEngine::Color::get_white();
}

NuvraEngine::Color KiteButton::ColorOf(ButtonState value)
{
    // A caller may ask for a colour before any state was shown, when defaultColor has not been
    // read yet.
    Initialize();
    switch (value)
    {
    case ButtonState::Hover:
        return hover;
    case ButtonState::Pressed:
        return pressed;
    case ButtonState::Disabled:
        return disabledColor;
    default:
        return defaultColor;
    }
}

void KiteButton::SetState(ButtonState value, bool instant)
{
    Initialize();
    const int32_t index = static_cast<int32_t>(value);
    // The int32_t overload casts whatever number it is given, so values such as -1 or 4 can arrive
    // here; they leave state and colour alone.
    if (index < 0 || index > static_cast<int32_t>(ButtonState::Disabled))
        return;
    // Recorded before the widget test, so get_State is right even for a button with nothing to
    // colour.
    state = index;
    ToolkitWidget* widget = get_TargetWidget();
    if (widget == nullptr)
        return;
    const NuvraEngine::Color colour = ColorOf(value);
    KiteTweenColor* tween = widget->GetComponent<KiteTweenColor>();
    if (instant || duration <= 0.0f)
    {
        // A colour tween still running would paint over the new look.
        if (IsLive(tween))
            tween->set_enabled(false);
        widget->set_Color(colour);
        return;
    }
    if (!IsLive(tween))
        tween = widget->get_gameObject()->AddComponent<KiteTweenColor>();
    if (tween == nullptr)
        return;
    // Starts from the colour now on screen, not from that of the previous state, so a change in
    // the middle of a tween does not jump. The one tween component is reused for each change.
    tween->from = widget->get_Color();
    tween->to = colour;
    tween->duration = duration;
    tween->ignoreTimeScale = true;
    tween->style = static_cast<int32_t>(TweenStyle::Once);
    tween->PlayForward();
    tween->ResetToBeginning();
}

bool KiteButton::get_IsEnabled()
{
    if (!get_enabled())
        return false;
    NuvraEngine::Collider* collider = GetComponent<NuvraEngine::Collider>();
    // A missing collider does not count against the button; a collider that is there must be
    // switched on.
    return !IsLive(collider) || collider->get_enabled();
}

void KiteButton::set_IsEnabled(bool value)
{
    // Setting the value it already has changes nothing, so a hover or pressed look is not reset by
    // a repeated true.
    if (get_IsEnabled() == value)
        return;
    NuvraEngine::Collider* collider = GetComponent<NuvraEngine::Collider>();
    if (IsLive(collider))
        collider->set_enabled(value);
    else
        set_enabled(value);
    // Comes after the switch because OnEnable and OnDisable can themselves put the normal look on;
    // done earlier, the disabled colour could be overwritten.
    SetState(value ? ButtonState::Normal : ButtonState::Disabled, false);
}

void KiteButton::OnHover(bool isOver)
{
    // Kept even while the button is disabled, since OnPress reads it on release to choose between
    // the hover and normal looks.
    hovered = isOver;
    if (get_IsEnabled())
        SetState(isOver ? ButtonState::Hover : ButtonState::Normal, false);
}

void KiteButton::OnPress(bool isPressed)
{
    if (!get_IsEnabled())
        return;
    if (isPressed)
        SetState(ButtonState::Pressed, false);
    else
        SetState(hovered ? ButtonState::Hover : ButtonState::Normal, false);
}

void KiteButton::OnSelect(bool isSelected)
{
    // With a controller the selection is the only pointer there is.
    if (get_IsEnabled() && GetKiteEventSystem().GetCurrentScheme() == KiteControlScheme::Controller)
        OnHover(isSelected);
}

void KiteButton::OnClick()
{
    if (!get_IsEnabled())
        return;
    // A click list may click another button. If A's list clicks B, current is B during B's list
    // and A again afterwards, and the outermost call puts back null.
    KiteButton* previous = current;
    current = this;
    EventDelegate::ExecuteList(onClick);
    current = previous;
}

void KiteButton::OnEnable()
{
    // Before the first use there is no look to restore. A button whose collider is off keeps its
    // disabled colour.
    if (initialized && get_IsEnabled())
        SetState(ButtonState::Normal, true);
}

void KiteButton::OnDisable()
{
    // If the flag stayed true, a release after enabling again would show the hover look with no
    // pointer there.
    hovered = false;
    if (initialized && get_TargetWidget() != nullptr)
        SetState(ButtonState::Normal, true);
}
} // namespace Kite

// SetState has two overloads, so its entry needs the cast to pick the int32_t one. The fields
// marked kFieldNotSerialized are worked out at run time.
VORPEX_BEGIN_CLASS(Kite::KiteButton, "Kite", "KiteButton", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(current, kFieldPublic | kFieldStatic)
    VORPEX_FIELD(tweenTarget, kFieldPublic)
    VORPEX_FIELD(hover, kFieldPublic)
    VORPEX_FIELD(pressed, kFieldPublic)
    VORPEX_FIELD(disabledColor, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(onClick, kFieldPublic)
    VORPEX_FIELD(defaultColor, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(state, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(initialized, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hovered, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnHover)
    VORPEX_METHOD(OnPress)
    VORPEX_METHOD(OnSelect)
    VORPEX_METHOD(OnClick)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(get_IsEnabled)
    VORPEX_METHOD(set_IsEnabled)
    VORPEX_METHOD_EX("SetState", static_cast<void (Kite::KiteButton::*)(int32_t, bool)>(&Self::SetState), kMethodPublic)
VORPEX_END_CLASS()
