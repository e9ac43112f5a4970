#pragma once
// Game controllers: once per frame, every controller a controller source
// lists is reported to the input manager as a joystick: the controller at
// index i is joystick i + 1, its sticks and directional pad are axes, its
// buttons are keys ("joystick 2 button 14") and also count for the keys
// of any joystick ("joystick button 14"). A pause press reads as button 0
// held for exactly one frame.
//
//   ListedControllerSource source;              // the headless source
//   SetGameControllerSource(&source);
//   int32_t index = source.Connect(ControllerState{.m_Profile = ControllerProfile::kExtendedGamepad});
//   source.SetElement(index, kControllerButtonA, 1.0f);
//   PollGameControllers();                      // at the end of the touch publish
//
// Main thread only. Without a source there are no controllers, and the 17
// any-joystick keys are reported released every frame.

#include "Runtime/Platform/ControllerElements.h"
#include "Runtime/Platform/PlatformStrings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
enum class ControllerProfile : int32_t
{
    kNone,            // neither profile: only motion data and the pause button
    kGamepad,         // directional pad, shoulders and four face buttons
    kExtendedGamepad, // adds the thumbsticks and the triggers
};


struct ControllerState
{
    ControllerProfile m_Profile = ControllerProfile::kExtendedGamepad;
    // Sticks -1..1, buttons and pad directions 0..1; a button is pressed
    // while its value is above 0.
    std::array<float, kControllerElementCount> m_Values{};
    std::string m_VendorName;
    bool m_Attached = false; // wired to the device
    bool m_HasMotion = false;
    std::array<float, 3> m_Gravity{};
    std::array<float, 3> m_UserAcceleration{};
    std::array<float, 3> m_RotationRate{};
    std::array<float, 4> m_Attitude{0.0f, 0.0f, 0.0f, 1.0f};
};

// The list of controllers the platform knows now.
class GameControllerSource
{
public:
    virtual ~GameControllerSource() = default;
    virtual int32_t GetControllerCount() = 0;
    // Null for an index outside the list.
    virtual const ControllerState* GetController(int32_t index) = 0;
};

// Controllers connected and driven by calls (the replay file's events in a
// headless run). A pause press goes to the pause handler at once.
class ListedControllerSource final : public GameControllerSource
{
public:
    // The new controller's index.
    int32_t Connect(const ControllerState& state);
    // False for an index outside the list; later controllers move up.
    bool Disconnect(int32_t index);
    bool SetElement(int32_t index, int32_t element, float value);
    bool PressPause(int32_t index);

    int32_t GetControllerCount() override { return static_cast<int32_t>(m_Controllers.size()); }
    const ControllerState* GetController(int32_t index) override;

private:
    std::vector<ControllerState> m_Controllers;
};

// Null: no controllers.
GameControllerSource* SetGameControllerSource(GameControllerSource* source);
// The installed source, or null.
GameControllerSource* GetGameControllerSource();

void PollGameControllers();
int32_t GetControllerCount();
// "[profile,connection] joystick N by vendor", cut to size - 1 bytes and
// terminated; "unknown" without a controller at index.
void GetControllerName(int32_t index, char* buffer, size_t size);
// The pause handler: a press toggles the pause flag of controllers 0 to 3.
void HandleControllerPause(int32_t index);
// Pause flags clear (engine start).
void ResetGameControllers();

// Thin forwards into the input manager; nothing while it is not loaded.
void EngineSetJoystickAxis(int32_t joystick, int32_t axis, float value);
void EngineSetKeyState(int32_t code, bool pressed);
int32_t EngineKeyCodeForName(const char* name);

// The names of the attached controllers, each as the shell gives it in a
// 128-byte buffer (so at most 127 bytes).
void GetJoystickNames(std::vector<EngineString>& names);
} // namespace Nuvra
