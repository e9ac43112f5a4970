#pragma once
// The names of controller elements, as kit data names them and as the game
// shows them: the keyboard's keys by the input manager's key names, the
// mouse's "x", "y", "wheel" and "left" ... "button6", a joystick's by the
// engine's game-controller element names ("leftStickX", "buttonA"), and
// every element without its own name as "axis N" or "button N".

#include <cstdint>
#include <string>

namespace Nuvra::Joyline
{
// False for a name the controller type has no element for.
bool ElementFromName(int32_t controllerType, const std::string& name, int32_t& elementType, int32_t& index);
std::string ElementName(int32_t controllerType, int32_t elementType, int32_t index);

// The input manager's axis of a mouse axis ("Mouse X", "Mouse Y",
// "Mouse ScrollWheel"); null past them.
const char* MouseAxisInputName(int32_t axis);

// The engine controller's element behind a joystick axis or button of the
// template layout (-1 past it): six axes (sticks, triggers), ten buttons.
constexpr int32_t kTemplateAxisCount = 6;
constexpr int32_t kTemplateButtonCount = 10;
int32_t TemplateAxisElement(int32_t axis);
int32_t TemplateButtonElement(int32_t button);
} // namespace Nuvra::Joyline
