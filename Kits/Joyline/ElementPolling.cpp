/*
 * Answers which element is down at this moment and turns keyboard modifier flags into names and
 * held checks. PollFirstElement asks the kit whether the controller exists, then scans it in a
 * fixed order and packs the first hit through Found. Keyboard and mouse are read from the engine's
 * input, joysticks straight from the current device source, and custom controllers from the values
 * stored in the kit. The modifier functions share one table that pairs each flag with its two keys
 * and its name.
 */
#include "Kits/Joyline/ElementPolling.h"

#include "Kits/Joyline/ElementNames.h"
#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/KitState.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Platform/Input.h"

#include <algorithm>
#include <cmath>

namespace Nuvra::Joyline
{
namespace
{
// The engine's key numbering: right then left of each modifier.
struct ModifierKeys
{
    int32_t m_Flag;
    int32_t m_Right;
    int32_t m_Left;
    const char* m_Name;
};
// The order of the rows is the order in which ModifierFlagsText joins the names.
constexpr ModifierKeys kModifierKeys[] = {
    {kModifierShift, 303, 304, "Shift"},
    {kModifierControl, 305, 306, "Control"},
    {kModifierAlt, 307, 308, "Alt"},
    {kModifierCommand, 309, 310, "Command"},
};

// The sign of direction alone sets the pole: an axis offset of -0.8 gives the negative pole, while
// buttons pass 1 and get the positive one.
PollRecord Found(int32_t type, int32_t id, int32_t elementType, int32_t index, float direction)
{
    PollRecord record;
    record.m_Success = true;
    record.m_ControllerType = type;
    record.m_ControllerId = id;
    record.m_ElementType = elementType;
    record.m_ElementIndex = index;
    record.m_ElementName = ElementName(type, elementType, index);
    record.m_Pole = direction < 0.0f ? kPoleNegative : kPolePositive;
    record.m_KeyCode = type == kControllerKeyboard ? index : 0;
    return record;
}

// A reading that is not finite counts as rest; an infinite one would otherwise pass the threshold.
float Clean(float value)
{
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}
} // namespace

// Buttons are scanned before axes and low indices before high ones, so a pad with button 3 held
// and a stick pushed over reports button 3.
PollRecord PollFirstElement(KitState& kit, int32_t controllerType, int32_t controllerId)
{
    PollRecord none;
    none.m_ControllerType = controllerType;
    none.m_ControllerId = controllerId;
    // The joystick and custom cases below dereference the record found for the id, so the
    // existence check has to come first.
    if (!kit.IsReady() || !kit.Exists({controllerType, controllerId}))
        return none;
    switch (controllerType)
    {
    case kControllerKeyboard:
        for (int32_t code = kFirstKeyCode; code <= kLastKeyCode; ++code)
            if (NuvraEngine::Input::GetKeyInt(code))
                return Found(controllerType, controllerId, kElementButton, code, 1.0f);
        return none;
    case kControllerMouse:
        for (int32_t button = 0; button < kMouseButtonCount; ++button)
            if (NuvraEngine::Input::GetMouseButton(button))
                return Found(controllerType, controllerId, kElementButton, button, 1.0f);
        for (int32_t axis = 0; axis < kMouseAxisCount; ++axis)
        {
            const float value = Clean(NuvraEngine::Input::GetAxis(Vorpex::NewString(MouseAxisInputName(axis))));
            if (std::fabs(value) >= kPollAxisThreshold)
                return Found(controllerType, controllerId, kElementAxis, axis, value);
        }
        return none;
    case kControllerJoystick:
    {
        // Read from the device now, as the listening screen polls between frames.
        const JoystickRecord* joystick = kit.FindJoystick(controllerId);
        // CurrentDeviceSource falls back to the engine's source, so the pointer is not null here.
        JoylineDeviceSource* source = CurrentDeviceSource();
        for (int32_t button = 0; button < joystick->m_ButtonCount; ++button)
            if (source->GetButton(joystick->m_Key, button))
                return Found(controllerType, controllerId, kElementButton, button, 1.0f);
        for (int32_t axis = 0; axis < joystick->m_AxisCount; ++axis)
        {
            // The threshold applies to the distance from the calibrated zero. With a zero of 0.3,
            // a reading of 0.95 is only 0.65 away and is passed over, while -0.45 is -0.75 away
            // and is found with the negative pole.
            const float zero = joystick->m_Calibration[static_cast<size_t>(axis)].m_Zero;
            const float offset = Clean(source->GetAxis(joystick->m_Key, axis)) - zero;
            if (std::fabs(offset) >= kPollAxisThreshold)
                return Found(controllerType, controllerId, kElementAxis, axis, offset);
        }
        return none;
    }
    case kControllerCustom:
    {
        // Custom axes have no calibrated zero here, so the stored value itself is compared with
        // the threshold.
        const CustomRecord* custom = kit.FindCustom(controllerId);
        for (int32_t button = 0; button < custom->m_ButtonCount; ++button)
            if (custom->m_Buttons[static_cast<size_t>(button)] != 0)
                return Found(controllerType, controllerId, kElementButton, button, 1.0f);
        for (int32_t axis = 0; axis < custom->m_AxisCount; ++axis)
            if (std::fabs(custom->m_Axes[static_cast<size_t>(axis)]) >= kPollAxisThreshold)
                return Found(controllerType, controllerId, kElementAxis, axis, custom->m_Axes[static_cast<size_t>(axis)]);
        return none;
    }
    default: return none;
    }
}

// Needs no running kit, and reports the keyboard as controller 0.
std::vector<PollRecord> PollKeyboard()
{
    std::vector<PollRecord> down;
    for (int32_t code = kFirstKeyCode; code <= kLastKeyCode; ++code)
        if (NuvraEngine::Input::GetKeyInt(code))
            down.push_back(Found(kControllerKeyboard, 0, kElementButton, code, 1.0f));
    return down;
}

int32_t ModifierFlagOfKey(int32_t keyCode)
{
    for (const ModifierKeys& keys : kModifierKeys)
        if (keyCode == keys.m_Right || keyCode == keys.m_Left)
            return keys.m_Flag;
    return 0;
}

// Matches one whole flag: the combination 3 (Shift and Control) gives an empty name, where
// ModifierFlagsText gives "Shift + Control".
std::string ModifierName(int32_t flag)
{
    for (const ModifierKeys& keys : kModifierKeys)
        if (flag == keys.m_Flag)
            return keys.m_Name;
    return std::string();
}

std::string ModifierFlagsText(int32_t flags)
{
    std::string text;
    for (const ModifierKeys& keys : kModifierKeys)
        if ((flags & keys.m_Flag) != 0)
            text += (text.empty() ? "" : " + ") + std::string(keys.m_Name);
    return text;
}

// Flags of 0 are always held. Extra modifiers do not count against the answer: with Shift and
// Control both down, a query for Shift alone is true.
bool ModifiersHeld(int32_t flags)
{
    for (const ModifierKeys& keys : kModifierKeys)
        if ((flags & keys.m_Flag) != 0 && !NuvraEngine::Input::GetKeyInt(keys.m_Right) &&
            !NuvraEngine::Input::GetKeyInt(keys.m_Left))
            return false;
    return true;
}
} // namespace Nuvra::Joyline
