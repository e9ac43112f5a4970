/*
 * Carries controller state from the installed source into the input manager, once per poll.
 * PollGameControllers clears the any-joystick table, lets the listed controllers report their axes
 * and buttons, and then publishes the table, so that order must hold. Pause presses arrive between
 * polls and wait in s_PauseFlags until the next report uses them up. The naming functions read the
 * same source but leave the input state alone.
 */
#include "Runtime/Platform/GameControllers.h"

#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"

#include <cassert>
#include <cstdio>
#include <cstring>

namespace Nuvra
{
namespace
{
// Buttons 0 to 16 of any joystick.
constexpr int32_t BTN_COUNT = 17;
constexpr int32_t kPauseFlagCount = 4;
constexpr int32_t kNameBufferSize = 128;

struct AnyJoystickButton
{
    int32_t m_KeyCode = 0;
    bool m_Pressed = false;
};

GameControllerSource* s_Source = nullptr;
std::array<AnyJoystickButton, BTN_COUNT> s_AnyJoystick;
std::array<bool, kPauseFlagCount> s_PauseFlags{};


// Report order of the buttons after the axes: the pad, the face buttons,
// the shoulders, then (extended only) the triggers. The element of button
// number B is element B.
constexpr int32_t kExtendedButtons[] = {4, 5, 6, 7, 14, 13, 12, 15, 8, 9, 10, 11};
constexpr int32_t kGamepadButtons[] = {4, 5, 6, 7, 14, 13, 12, 15, 8, 9};

// A code of 0 means not found yet: those entries are looked up again on the next poll, while a
// code once found is kept.
void LookUpAnyJoystickKeys()
{
    char name[32];
    for (int32_t button = 0; button < BTN_COUNT; ++button)
    {
        if (s_AnyJoystick[button].m_KeyCode != 0)
            continue;
        std::snprintf(name, sizeof(name), "joystick button %d", button);
        s_AnyJoystick[button].m_KeyCode = EngineKeyCodeForName(name);
    }
}

// Feeds one button to two places: the joystick's own key at once, and the any-joystick entry that
// PollGameControllers publishes later. buttonNum must be from 0 to 16, as it indexes
// s_AnyJoystick.
void ReportAggregatedJoystickButton(int32_t joystick, int32_t buttonNum, bool pressed)
{
    char name[48];
    std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, buttonNum);
    // Joysticks past the key table's last have no keys of their own.
    if (const int32_t code = EngineKeyCodeForName(name); code != 0)
        EngineSetKeyState(code, pressed);
    assert(buttonNum < BTN_COUNT && "buttonNum < BTN_COUNT");
    // The OR keeps an earlier controller's press: with button 14 down on joystick 1 and up on
    // joystick 2, the entry stays true.
    s_AnyJoystick[buttonNum].m_Pressed |= pressed;
}

// The button number is also the axis number, and the axis is all or nothing: a value of 0.3 gives
// a pressed key and an axis of 1.
void ReportControllerElement(int32_t joystick, int32_t button, float value)
{
    ReportAggregatedJoystickButton(joystick, button, value > 0.0f);
    EngineSetJoystickAxis(joystick, button, value != 0.0f ? 1.0f : 0.0f);
}

void ReportController(int32_t index, const ControllerState& state)
{
    const int32_t joystick = index + 1;
    const auto& values = state.m_Values;
    if (state.m_Profile == ControllerProfile::kExtendedGamepad)
    {
        EngineSetJoystickAxis(joystick, 0, values[kControllerLeftStickX]);
        EngineSetJoystickAxis(joystick, 1, -values[kControllerLeftStickY]);
        EngineSetJoystickAxis(joystick, 2, values[kControllerRightStickX]);
        EngineSetJoystickAxis(joystick, 3, -values[kControllerRightStickY]);
        for (int32_t button : kExtendedButtons)
            ReportControllerElement(joystick, button, values[button]);
    }
    else if (state.m_Profile == ControllerProfile::kGamepad)
    {
        // The pad's axes are its directions read together.
        EngineSetJoystickAxis(joystick, 0, values[kControllerDpadRight] - values[kControllerDpadLeft]);
        // Up alone gives -1 and down alone 1, matching the sign change of the stick Y axes; both
        // held cancel to 0.
        EngineSetJoystickAxis(joystick, 1, -(values[kControllerDpadUp] - values[kControllerDpadDown]));
        for (int32_t button : kGamepadButtons)
            ReportControllerElement(joystick, button, values[button]);
    }
    if (state.m_HasMotion)
    {
        // Motion takes axes 15 to 27: gravity 15 to 17, user acceleration 18 to 20, rotation rate
        // 21 to 23 and attitude 24 to 27.
        for (int32_t i = 0; i < 3; ++i)
        {
            EngineSetJoystickAxis(joystick, 15 + i, state.m_Gravity[i]);
            EngineSetJoystickAxis(joystick, 18 + i, state.m_UserAcceleration[i]);
            EngineSetJoystickAxis(joystick, 21 + i, state.m_RotationRate[i]);
        }
        for (int32_t i = 0; i < 4; ++i)
            EngineSetJoystickAxis(joystick, 24 + i, state.m_Attitude[i]);
    }
    if (index < kPauseFlagCount)
    {
        // Button 0 is in neither button list, so the pause flag is its only source. Clearing the
        // flag once it is reported makes the next poll report a release.
        ReportAggregatedJoystickButton(joystick, 0, s_PauseFlags[index]);
        s_PauseFlags[index] = false;
    }
    else
    {
        ReportAggregatedJoystickButton(joystick, 0, false);
    }
}
} // namespace

int32_t ListedControllerSource::Connect(const ControllerState& state)
{
    m_Controllers.push_back(state);
    return static_cast<int32_t>(m_Controllers.size()) - 1;
}

// Positions decide joystick numbers: after index 0 is removed, the controller that was joystick 2
// is reported as joystick 1.
bool ListedControllerSource::Disconnect(int32_t index)
{
    if (index < 0 || index >= GetControllerCount())
        return false;
    m_Controllers.erase(m_Controllers.begin() + index);
    return true;
}

bool ListedControllerSource::SetElement(int32_t index, int32_t element, float value)
{
    if (index < 0 || index >= GetControllerCount() || element < 0 || element >= kControllerElementCount)
        return false;
    m_Controllers[index].m_Values[element] = value;
    return true;
}

bool ListedControllerSource::PressPause(int32_t index)
{
    if (index < 0 || index >= GetControllerCount())
        return false;
    HandleControllerPause(index);
    return true;
}

// The pointer leads into the vector, so a later Connect or Disconnect can leave it dangling; fetch
// it again after either.
const ControllerState* ListedControllerSource::GetController(int32_t index)
{
    return index >= 0 && index < GetControllerCount() ? &m_Controllers[index] : nullptr;
}

// Stores the bare pointer without owning it, so the source must outlive its installation. The
// replaced source is returned for a caller that wants to restore it.
GameControllerSource* SetGameControllerSource(GameControllerSource* source)
{
    GameControllerSource* previous = s_Source;
    s_Source = source;
    return previous;
}

GameControllerSource* GetGameControllerSource()
{
    return s_Source;
}

void PollGameControllers()
{
    LookUpAnyJoystickKeys();
    for (AnyJoystickButton& button : s_AnyJoystick)
        button.m_Pressed = false;
    // The count is asked again for each index: a report may change the list.
    for (int32_t index = 0; s_Source != nullptr && index < s_Source->GetControllerCount(); ++index)
    {
        if (const ControllerState* state = s_Source->GetController(index))
            ReportController(index, *state);
    }
    // Published after the last controller has reported, since an earlier write would miss presses
    // from later joysticks.
    for (const AnyJoystickButton& button : s_AnyJoystick)
        EngineSetKeyState(button.m_KeyCode, button.m_Pressed);
}

int32_t GetControllerCount()
{
    return s_Source != nullptr ? s_Source->GetControllerCount() : 0;
}

void GetControllerName(int32_t index, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    const ControllerState* state = s_Source != nullptr ? s_Source->GetController(index) : nullptr;
    if (state == nullptr)
    {
        std::snprintf(buffer, size, "%s", "unknown");
        return;
    }
    // The vendor name is tested first, so one that contains "Forwarded" gives "unknown" even when
    // m_Attached is set.
    const char* connection = state->m_VendorName.find("Forwarded") != std::string::npos ? "unknown"
                             : state->m_Attached                                     ? "wired"
                                                                                     : "wireless";
    // kNone also reads as basic. An attached extended controller at index 0 with vendor V gives
    // "[extended,wired] joystick 1 by V".
    const char* profile = state->m_Profile == ControllerProfile::kExtendedGamepad ? "extended" : "basic";
    std::snprintf(buffer, size, "[%s,%s] joystick %d by %s", profile, connection, index + 1,
                  state->m_VendorName.c_str());
}

// Two presses between polls toggle the flag back to where it was. Indices outside 0 to 3 are
// ignored.
void HandleControllerPause(int32_t index)
{
    if (index >= 0 && index < kPauseFlagCount)
        s_PauseFlags[index] = !s_PauseFlags[index];
}

// Touches only the pause flags; the installed source and the key codes already found stay.
void ResetGameControllers()
{
    s_PauseFlags = {};
}

void EngineSetJoystickAxis(int32_t joystick, int32_t axis, float value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetJoystickAxisValue(joystick, axis, value);
}

void EngineSetKeyState(int32_t code, bool pressed)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetKeyState(code, pressed);
}

int32_t EngineKeyCodeForName(const char* name)
{
    return KeyNameToCode(name);
}

// Replaces whatever the list held, so without a source it ends up empty.
void GetJoystickNames(std::vector<EngineString>& names)
{
    names.clear();
    const int32_t count = GetControllerCount();
    for (int32_t index = 0; index < count; ++index)
    {
        char buffer[kNameBufferSize] = {};
        GetControllerName(index, buffer, sizeof(buffer));
        names.emplace_back(buffer);
    }
}
} // namespace Nuvra
