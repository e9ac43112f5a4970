/*
 * Translates between element names and the type and index pairs that bindings store, and maps
 * template positions to engine controller elements. ElementFromName tries the names of the
 * controller type first and then the generic form, except on the keyboard, where the key-name
 * table alone decides. ElementName goes the other way and ends in the generic form when no own
 * name exists. Both directions read the same tables, so a table's order is also the numbering of
 * its elements.
 */
#include "Kits/Joyline/ElementNames.h"

#include "Kits/Joyline/JoylineTypes.h"
#include "Runtime/Platform/ControllerElements.h"
#include "Runtime/Player/KeyNames.h"

#include <charconv>
#include <cstdio>

namespace Nuvra::Joyline
{
namespace
{
// The position in this table is the axis index a binding stores, so reordering entries would point
// existing bindings at other sticks or triggers. An entry left out after raising the count would
// be filled with 0, not -1.
constexpr int32_t kTemplateAxes[kTemplateAxisCount] = {kControllerLeftStickX,  kControllerLeftStickY,
                                                       kControllerRightStickX, kControllerRightStickY,
                                                       kControllerLeftTrigger, kControllerRightTrigger};
// Clockwise pad from up, then shoulders, then Y, B, A, X: index 1 is pad right and index 8 is
// button A.
constexpr int32_t kTemplateButtons[kTemplateButtonCount] = {
    kControllerDpadUp,      kControllerDpadRight,   kControllerDpadDown, kControllerDpadLeft, kControllerLeftShoulder,
    kControllerRightShoulder, kControllerButtonY, kControllerButtonB,  kControllerButtonA,  kControllerButtonX};
// Runs parallel to kMouseAxisInputNames: the same index must mean the same axis in both.
constexpr const char* kMouseAxes[kMouseAxisCount] = {"x", "y", "wheel"};
constexpr const char* kMouseButtons[kMouseButtonCount] = {"left", "right", "middle", "button3",
                                                          "button4", "button5", "button6"};

// "axis 3" or "button 12": the generic names every controller answers to.
bool GenericElement(const std::string& name, int32_t& elementType, int32_t& index)
{
    // The outputs count only when the answer is true, as the type and even the index may be
    // written before a later check fails. "axis 3" gives 3; "axis 3b" stops before the end, "axis
    // " has no digits and "axis -1" parses but is negative, so all three are refused.
    std::string number;
    if (name.rfind("axis ", 0) == 0)
    {
        elementType = kElementAxis;
        number = name.substr(5);
    }
    else if (name.rfind("button ", 0) == 0)
    {
        elementType = kElementButton;
        number = name.substr(7);
    }
    else
    {
        return false;
    }
    const char* end = number.data() + number.size();
    auto [stop, error] = std::from_chars(number.data(), end, index);
    return error == std::errc() && stop == end && index >= 0;
}
constexpr const char* kMouseAxisInputNames[kMouseAxisCount] = {"Mouse X", "Mouse Y", "Mouse ScrollWheel"};
} // namespace

const char* MouseAxisInputName(int32_t axis)
{
    return axis >= 0 && axis < kMouseAxisCount ? kMouseAxisInputNames[axis] : nullptr;
}

int32_t TemplateAxisElement(int32_t axis)
{
    return axis >= 0 && axis < kTemplateAxisCount ? kTemplateAxes[axis] : -1;
}

int32_t TemplateButtonElement(int32_t button)
{
    return button >= 0 && button < kTemplateButtonCount ? kTemplateButtons[button] : -1;
}

bool ElementFromName(int32_t controllerType, const std::string& name, int32_t& elementType, int32_t& index)
{
    switch (controllerType)
    {
    case kControllerKeyboard:
        elementType = kElementButton;
        index = KeyNameToCode(name.c_str());
        return index >= kFirstKeyCode && index <= kLastKeyCode;
    case kControllerMouse:
        for (int32_t i = 0; i < kMouseAxisCount; ++i)
            if (name == kMouseAxes[i])
                return elementType = kElementAxis, index = i, true;
        for (int32_t i = 0; i < kMouseButtonCount; ++i)
            if (name == kMouseButtons[i])
                return elementType = kElementButton, index = i, true;
        break;
    case kControllerJoystick:
        // The index handed back is the position in the template table, not the engine's element
        // number.
        for (int32_t i = 0; i < kTemplateAxisCount; ++i)
            if (name == kControllerElementNames[kTemplateAxes[i]])
                return elementType = kElementAxis, index = i, true;
        for (int32_t i = 0; i < kTemplateButtonCount; ++i)
            if (name == kControllerElementNames[kTemplateButtons[i]])
                return elementType = kElementButton, index = i, true;
        break;
    default: break;
    }
    return GenericElement(name, elementType, index) && index <= MaxElementIndex(controllerType, elementType);
}

std::string ElementName(int32_t controllerType, int32_t elementType, int32_t index)
{
    const bool axis = elementType == kElementAxis;
    if (controllerType == kControllerKeyboard && !axis)
    {
        const char* name = KeyCodeToName(index);
        if (name != nullptr && name[0] != '\0')
            return name;
    }
    if (controllerType == kControllerMouse)
    {
        if (axis && index >= 0 && index < kMouseAxisCount)
            return kMouseAxes[index];
        if (!axis && index >= 0 && index < kMouseButtonCount)
            return kMouseButtons[index];
    }
    if (controllerType == kControllerJoystick)
    {
        // An index past the template, such as axis 7, gives -1 and falls through to "axis 7".
        const int32_t element = axis ? TemplateAxisElement(index) : TemplateButtonElement(index);
        if (element >= 0)
            return kControllerElementNames[element];
    }
    // The longest result, "button " with an eleven-character number, takes 18 characters and fits.
    char text[32];
    std::snprintf(text, sizeof(text), "%s %d", axis ? "axis" : "button", index);
    return text;
}
} // namespace Nuvra::Joyline
