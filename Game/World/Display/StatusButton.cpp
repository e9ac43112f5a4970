/*
 * Maps a state number to one of four looks of a button, its extra object and a label. SetState
 * picks the look, and the looks are put together from small helpers that skip a part that is not
 * set. Start has to find the button first, as it is not a serialized field.
 */
#include "Game/World/Display/StatusButton.h"

#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/ToolkitWidget.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Color;
using NuvraEngine::Object;

void StatusButton::Start()
{
    button = get_gameObject()->GetComponent<Kite::KiteButton>();
    if (Object::op_Implicit(label))
        label->SetText(Localization::Get(defaultTextKey));
}

void StatusButton::SetState(int32_t state)
{
    switch (state)
    {
    case kHiddenA: ShowHiddenA(); break;
    case kActive: ShowActive(); break;
    case kHiddenB: ShowHiddenB(); break;
    case kDisabled: ShowDisabled(); break;
    // An unknown state leaves the present look as it is.
    default: break;
    }
}

// The text is set even when the label is being hidden, so going active or disabled also puts the
// default text back.
void StatusButton::ShowLabel(bool visible, System::String* key)
{
    if (!Object::op_Implicit(label))
        return;
    label->get_gameObject()->SetActive(visible);
    label->SetText(Localization::Get(key));
}

// Start takes the button from this component's own object, so hiding it deactivates that object
// too. SetState is a plain call and can still bring it back.
void StatusButton::ShowButton(bool visible)
{
    if (Object::op_Implicit(button))
        button->get_gameObject()->SetActive(visible);
}

void StatusButton::ShowExtra(bool visible)
{
    if (Object::op_Implicit(extraObject))
        extraObject->SetActive(visible);
}

void StatusButton::ShowHidden(System::String* key)
{
    ShowButton(false);
    ShowExtra(false);
    ShowLabel(true, key);
}

void StatusButton::ShowActive()
{
    ShowButton(true);
    ShowExtra(true);
    SetEnabledLook(true);
    ShowLabel(false, defaultTextKey);
}

// Unlike the hidden looks, this one keeps the button on screen, greyed and not enabled, with the
// label hidden.
void StatusButton::ShowDisabled()
{
    ShowButton(true);
    ShowExtra(false);
    SetEnabledLook(false);
    ShowLabel(false, defaultTextKey);
}

void StatusButton::SetEnabledLook(bool on)
{
    if (Object::op_Implicit(button))
        button->set_IsEnabled(on);
    // Turning on whitens both widgets; turning off greys widgetA to half brightness, and widgetB
    // keeps its colour.
    if (on)
    {
        if (Object::op_Implicit(widgetA))
            widgetA->set_Color(Color(1.0f, 1.0f, 1.0f, 1.0f));
        if (Object::op_Implicit(widgetB))
            widgetB->set_Color(Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    else if (Object::op_Implicit(widgetA))
        widgetA->set_Color(Color(0.5f, 0.5f, 0.5f, 1.0f));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StatusButton, "Game", "StatusButton", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(textKeyA, kFieldPublic)
    VORPEX_FIELD(textKeyB, kFieldPublic)
    VORPEX_FIELD(defaultTextKey, kFieldPublic)
    VORPEX_FIELD(widgetA, kFieldPublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(spare, kFieldPublic)
    VORPEX_FIELD(widgetB, kFieldPublic)
    VORPEX_FIELD(extraObject, kFieldPublic)
    VORPEX_FIELD(button, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(SetState)
    VORPEX_METHOD(ShowHiddenA)
    VORPEX_METHOD(ShowHiddenB)
    VORPEX_METHOD(ShowActive)
    VORPEX_METHOD(ShowDisabled)
    VORPEX_METHOD(SetEnabledLook)
VORPEX_END_CLASS()
