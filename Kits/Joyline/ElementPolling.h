#pragma once
// Finding the element a user presses: the first element of one controller
// that is down now (a button, or an axis moved past kPollAxisThreshold from
// its calibrated zero), and the keyboard's keys down with what the
// remapping screens need about modifiers (which keys are modifiers, their
// flags and names, how long a key has been held).
//
//   PollRecord polled = PollFirstElement(GetKitState(), kControllerJoystick, padId);
//   if (polled.m_Success) Bind(polled);
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::Joyline
{
class KitState;

constexpr float kPollAxisThreshold = 0.7f;

// Modifier flags of a keyboard binding; a binding with flags reads only
// while every flagged modifier is held (either side).
enum ModifierFlag : int32_t
{
    kModifierShift = 1,
    kModifierControl = 2,
    kModifierAlt = 4,
    kModifierCommand = 8,
};
constexpr int32_t kModifierMask = kModifierShift | kModifierControl | kModifierAlt | kModifierCommand;

struct PollRecord
{
    bool m_Success = false;
    int32_t m_ControllerType = 0;
    int32_t m_ControllerId = 0;
    int32_t m_ElementType = 0;  // 0 axis, 1 button
    int32_t m_ElementIndex = 0; // the element identifier id; a key code on the keyboard
    std::string m_ElementName;
    int32_t m_Pole = 0; // the direction an axis moved; 0 for a button
    int32_t m_KeyCode = 0;
};

// Nothing (no success) when no element is down or the controller is unknown.
PollRecord PollFirstElement(KitState& kit, int32_t controllerType, int32_t controllerId);
// Every key down now, in key-code order.
std::vector<PollRecord> PollKeyboard();

// The key's modifier flag, 0 for a key that is no modifier.
int32_t ModifierFlagOfKey(int32_t keyCode);
// "Shift", "Control", "Alt", "Command"; empty for anything else.
std::string ModifierName(int32_t flag);
// The names of the flags joined by " + " in flag order ("Shift + Alt").
std::string ModifierFlagsText(int32_t flags);
// Whether every modifier of the flags is held now.
bool ModifiersHeld(int32_t flags);
} // namespace Nuvra::Joyline
