#pragma once
// The input kit's shared vocabulary: controller and element kinds, the
// halves of an axis an element map reads, and the limits every reader of
// outside data (kit data, stored map texts, devices) checks against.

#include <cstdint>

namespace Nuvra::Joyline
{
enum ControllerType : int32_t
{
    kControllerKeyboard = 0,
    kControllerMouse = 1,
    kControllerJoystick = 2,
    // Touch, tilt and on-screen controls fed by the game.
    kControllerCustom = 20,
};

enum ElementType : int32_t
{
    kElementAxis = 0,
    kElementButton = 1,
};

// Which part of an axis element an element map reads.
enum AxisRange : int32_t
{
    kAxisRangeFull = 0,
    kAxisRangePositive = 1, // 0..1 from the positive half
    kAxisRangeNegative = 2, // 0..1 from the negative half, as a magnitude
};

// The sign an element map gives its action.
enum Pole : int32_t
{
    kPolePositive = 0,
    kPoleNegative = 1,
};

enum ActionType : int32_t
{
    kActionAxis = 0,
    kActionButton = 1,
};

// Bounds of outside data. Key codes are the input manager's (1..569).
constexpr int32_t kFirstKeyCode = 1;
constexpr int32_t kLastKeyCode = 569;
constexpr int32_t kMouseAxisCount = 3;   // x, y, wheel
constexpr int32_t kMouseButtonCount = 7; // mouse 0..6
constexpr int32_t kMaxDeviceAxes = 32;
constexpr int32_t kMaxDeviceButtons = 128;
constexpr int32_t kMaxCustomElements = 64;
constexpr int32_t kMaxElementMapsPerMap = 512;
constexpr int32_t kMaxMapTextBytes = 64 * 1024;
constexpr int32_t kMaxActions = 1024;
constexpr int32_t kMaxJoystickNameBytes = 127;
constexpr int32_t kHardwareIdentifierBytes = 16;

// A button-type reading of an action counts as held from this magnitude on.
constexpr float kButtonHeldThreshold = 0.5f;
// Stick readings below this magnitude count as rest.
constexpr float kDefaultJoystickDeadZone = 0.1f;

const char* ControllerTypeName(int32_t type);
// -1 for a name no controller type has.
int32_t ControllerTypeFromName(const char* name);
bool IsControllerType(int32_t type);
// How many axes and buttons a map of this controller type may name; the
// keyboard's buttons are its key codes.
int32_t MaxElementIndex(int32_t controllerType, int32_t elementType);
} // namespace Nuvra::Joyline
