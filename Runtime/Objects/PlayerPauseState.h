#pragma once
// The player's one global pause state. The shell sets it when the
// application goes to the background and comes back, the frame loop when a
// VR device loses or regains focus; the frame loop, audio and the shell
// read it. A change pauses or resumes audio, restarts frame timing and tells
// the modules registered for pause changes (GlobalCallbacks'
// m_PauseStateChanged) and the VR device.
//
//   SetPauseState(kPauseStateBackground, true);   // the application went to the background
//   GetPauseState();                               // kPauseStateBackground
//   SetPauseState(kPauseStateRunning, true);      // and came back
//
// Nothing changes until the global managers are loaded (the build settings
// manager is in the manager table). Sending "OnApplicationPause" to the
// scripts is the caller's step, before the call. Main thread only.

#include <cstdint>

namespace Nuvra
{
enum PauseState : uint32_t
{
    kPauseStateRunning = 0,
    kPauseStatePaused = 1,     // paused while the application stays in the foreground
    kPauseStateBackground = 2, // paused because the application went to the background
};

// Sets the state, unless it is the current one, it is 1 while the state is
// 2, the global managers are not loaded yet, or the VR device holds the
// request back. notify: run the pause-change callbacks on 0 and 2. A value
// other than the three states is refused with an error.
void SetPauseState(uint32_t state, bool notify);
// The state, as the VR device lets it be seen: 0 while running; a paused
// state may read 0 while the device overrides pauses.
uint32_t GetPauseState();
// The state a request becomes under the current VR device: the request
// itself without a device, with a disabled one, or when the device's
// pause-override switch is off; 0 when the device keeps the application
// running; otherwise the device waits and the pending request (the last
// request other than 0) is answered.
uint32_t ApplyVRPauseOverride(uint32_t request);
} // namespace Nuvra
