#pragma once
// A player's input behaviour: a named set of settings the kit applies when
// it reads that player's mouse and joystick axes (sensitivities and a dead
// zone). Every player starts with the default behaviour, id 0. The text
// form is what the game stores in the player preferences; it comes back
// from outside, so every value is checked and a faulty one keeps the
// setting it would replace.
//
//   behaviour <id> <name>
//   mouseXSensitivity <number>        0 < value <= 10
//   mouseYSensitivity <number>
//   joystickSensitivity <number>
//   joystickDeadZone <number>         0..1

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::Joyline
{
struct InputBehaviorRecord
{
    int32_t m_Id = 0;
    std::string m_Name = "Default";
    float m_MouseXSensitivity = 1.0f;
    float m_MouseYSensitivity = 1.0f;
    float m_JoystickSensitivity = 1.0f;
    float m_JoystickDeadZone = 0.0f;

    // A mouse axis (0 x, 1 y, 2 wheel) or joystick axis value as this
    // behaviour shapes it, within -1..1.
    float ShapeMouseAxis(int32_t axis, float value) const;
    float ShapeJoystickAxis(float value) const;
};

constexpr float kMaxBehaviorSensitivity = 10.0f;
constexpr int32_t kMaxBehaviorTextBytes = 4 * 1024;

std::string WriteBehaviorText(const InputBehaviorRecord& behavior);
// False, with the behaviour untouched, for a text that does not parse or
// is another behaviour's; values out of range keep the current setting
// and add a warning each.
bool ReadBehaviorText(const std::string& text, InputBehaviorRecord& behavior, std::string& error,
                      std::vector<std::string>& warnings);
} // namespace Nuvra::Joyline
