/*
 * Polls one key each frame and turns it into press and click notifications on its own game object,
 * into a selection of that object, or both. Start records whether a text input sits on the same
 * object, which changes how typing focus and selection are treated. Update drops out early for an
 * idle binding, a focused text field elsewhere, no key change or a missing modifier, and only then
 * acts on the key. Two flags carry state between frames: press pairs a release with its press, and
 * ignoreUp skips the release that follows a submit.
 */
#include "Kits/Kite/Controls/ToolkitKeyBinding.h"

#include "Kits/Kite/Controls/ToolkitTextInput.h"
#include "Kits/Kite/Events/KiteEventSystem.h"
#include "Kits/Kite/KiteTools.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Kite
{
namespace
{
// Key codes of the modifier keys, right then left.
constexpr int32_t kRightShift = 303, kLeftShift = 304;
constexpr int32_t kRightControl = 305, kLeftControl = 306;
constexpr int32_t kRightAlt = 307, kLeftAlt = 308;

// Either side of the keyboard will do, so a binding cannot ask for the left or right key alone.
bool Held(KiteEventSystem& events, int32_t right, int32_t left)
{
    return events.GetKey(right) || events.GetKey(left);
}
} // namespace

bool ToolkitKeyBinding::IsModifierActive()
{
    KiteEventSystem& events = GetKiteEventSystem();
    switch (static_cast<KeyBindingModifier>(modifier))
    {
    case KeyBindingModifier::Shift:
        return Held(events, kRightShift, kLeftShift);
    case KeyBindingModifier::Control:
        return Held(events, kRightControl, kLeftControl);
    case KeyBindingModifier::Alt:
        return Held(events, kRightAlt, kLeftAlt);
    // None lands here, and so does a number outside the enum: both ask for no modifier.
    default:
        return true;
    }
}

void ToolkitKeyBinding::Start()
{
    // Looked up once and kept in isInput, so a text input added to the object after Start is not
    // noticed.
    ToolkitTextInput* input = GetComponent<ToolkitTextInput>();
    isInput = input != nullptr && NuvraEngine::Object::op_Implicit(input);
}

void ToolkitKeyBinding::OnSubmit()
{
    // Update clears the flag at the next release it handles for selection, so one submit skips one
    // release.
    if (isInput)
        ignoreUp = true;
}

void ToolkitKeyBinding::OnBindingPress(bool pressed)
{
    GetKiteEventSystem().Notify(get_gameObject(), "OnPress",
                                Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<bool>(), &pressed));
}

void ToolkitKeyBinding::OnBindingClick()
{
    GetKiteEventSystem().Notify(get_gameObject(), "OnClick", nullptr);
}

void ToolkitKeyBinding::Update()
{
    KiteEventSystem& events = GetKiteEventSystem();
    // A keyCode of 0 means no key is bound.
    if (keyCode == 0 || !KiteTools::GetActive(this))
        return;
    // Keys typed into another text field are text, not bindings.
    if (events.GetInputHasFocus() && !(isInput && events.GetSelectedObject() == get_gameObject()))
        return;
    const bool down = events.GetKeyDown(keyCode);
    const bool up = events.GetKeyUp(keyCode);
    if (!down && !up)
        return;
    // Tested after the key itself, and for the release as well as the press.
    if (!IsModifierActive())
        return;

    const KeyBindingAction kind = static_cast<KeyBindingAction>(action);
    if (kind == KeyBindingAction::PressAndClick || kind == KeyBindingAction::All)
    {
        if (down)
        {
            press = true;
            OnBindingPress(true);
        }
        // Needs a press seen here first: a key that went down while another text field had the
        // keyboard gives no click when it comes up. If both changes fall in one frame, press,
        // release and click are sent in that order.
        if (up && press)
        {
            press = false;
            OnBindingPress(false);
            OnBindingClick();
        }
    }
    // Selection happens on the release. For All it follows the click, so it has the last word on
    // what is selected.
    if ((kind == KeyBindingAction::Select || kind == KeyBindingAction::All) && up)
    {
        if (isInput)
        {
            // The release of the key that submitted the field leaves it be.
            if (!ignoreUp && !events.GetInputHasFocus())
                events.SetSelectedObject(get_gameObject(), events.GetCurrentScheme());
            ignoreUp = false;
        }
        else
        {
            events.SetSelectedObject(get_gameObject(), events.GetCurrentScheme());
        }
    }
}
} // namespace Kite

VORPEX_BEGIN_CLASS(Kite::ToolkitKeyBinding, "Kite", "ToolkitKeyBinding", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(keyCode, kFieldPublic)
    VORPEX_FIELD(modifier, kFieldPublic)
    VORPEX_FIELD(action, kFieldPublic)
    VORPEX_FIELD(ignoreUp, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(isInput, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(press, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD_EX("Start", &Self::Start, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("OnSubmit", &Self::OnSubmit, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("Update", &Self::Update, kMethodPublic | kMethodVirtual)
    VORPEX_METHOD_EX("IsModifierActive", &Self::IsModifierActive, kMethodPublic | kMethodVirtual)
VORPEX_END_CLASS()
