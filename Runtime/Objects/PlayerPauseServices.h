#pragma once
// PlayerPauseServices: what the player pause state asks of the subsystems
// around it: the audio module's pause and the optional pause query another
// module may register with it, the screen manager's two cursor setters, and
// the current VR device. Those subsystems come later; a null implementation
// (no audio module, no query, no VR device; the screen setters do nothing)
// is installed by default, their owners install the real one, tests a fake.
//
//   PlayerPauseServices* previous = SetPlayerPauseServices(&fake);
//   SetPauseState(kPauseStateBackground, true);     // reaches the fake
//   SetPlayerPauseServices(previous);
//
// Main thread only.

#include <optional>

namespace Nuvra
{
// The VR device as the pause state sees it.
class PauseStateVRDevice
{
public:
    virtual ~PauseStateVRDevice() = default;

    virtual bool GetEnabled() = 0;
    // The device's pause-override switch.
    virtual bool GetPauseOverride() = 0;
    // Whether the device keeps the application running while it overrides
    // a pause.
    virtual bool KeepsApplicationRunning() = 0;
    // Lets the device wait while it holds a pause request back.
    virtual void WaitForPauseOverride() = 0;
    // Tells the device the player paused (true) or resumed (false).
    virtual void SetPaused(bool paused) = 0;
};

class PlayerPauseServices
{
public:
    virtual ~PlayerPauseServices() = default;

    // Pauses or resumes all audio; nothing when there is no audio module.
    virtual void SetAudioPaused(bool paused) = 0;
    // The answer of the pause query another module registered with the
    // audio module (whether audio stays paused when the player resumes);
    // empty when none is registered.
    virtual std::optional<bool> QueryAudioPause() = 0;
    // The screen manager's cursor-inside-screen and cursor-lock-allowed flags.
    virtual void SetCursorInsideScreen(bool inside) = 0;
    virtual void SetCursorLockAllowed(bool allowed) = 0;
    // The current VR device; null when there is none.
    virtual PauseStateVRDevice* GetVRDevice() = 0;
};

// The installed services; never null.
PlayerPauseServices& GetPlayerPauseServices();
// Installs services (null: the null implementation); returns the ones it replaces.
PlayerPauseServices* SetPlayerPauseServices(PlayerPauseServices* services);
} // namespace Nuvra
