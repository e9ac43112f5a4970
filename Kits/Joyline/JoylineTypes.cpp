/*
 * Maps controller types to and from their text names and bounds the element indices each type may
 * use. The name lookup compares against ControllerTypeName, so both directions share one spelling.
 * A new type needs an entry in each switch, in the lookup's list and in IsControllerType.
 */
#include "Kits/Joyline/JoylineTypes.h"

#include <cstring>
#include <initializer_list>

namespace Nuvra::Joyline
{
const char* ControllerTypeName(int32_t type)
{
    switch (type)
    {
    case kControllerKeyboard: return "keyboard";
    case kControllerMouse: return "mouse";
    case kControllerJoystick: return "joystick";
    case kControllerCustom: return "custom";
    default: return "";
    }
}

int32_t ControllerTypeFromName(const char* name)
{
    for (int32_t type : {kControllerKeyboard, kControllerMouse, kControllerJoystick, kControllerCustom})
    {
        if (name != nullptr && std::strcmp(name, ControllerTypeName(type)) == 0)
            return type;
    }
    return -1;
}

bool IsControllerType(int32_t type)
{
    return type == kControllerKeyboard || type == kControllerMouse || type == kControllerJoystick ||
           type == kControllerCustom;
}

// Answers the last valid index, not a count: the mouse's 3 axes give 2. The -1 for keyboard axes
// and unknown types admits no index from 0 up.
int32_t MaxElementIndex(int32_t controllerType, int32_t elementType)
{
    const bool axis = elementType == kElementAxis;
    switch (controllerType)
    {
    case kControllerKeyboard: return axis ? -1 : kLastKeyCode;
    case kControllerMouse: return axis ? kMouseAxisCount - 1 : kMouseButtonCount - 1;
    case kControllerJoystick: return axis ? kMaxDeviceAxes - 1 : kMaxDeviceButtons - 1;
    case kControllerCustom: return kMaxCustomElements - 1;
    default: return -1;
    }
}
} // namespace Nuvra::Joyline
