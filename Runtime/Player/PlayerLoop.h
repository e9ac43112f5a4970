#pragma once
// PlayerLoop: one frame of the engine: time, the fixed steps, the script
// phases with their delayed calls, the modules' hooks (PlayerLoopHooks.h),
// rendering of the displays, presenting and the end-of-frame resets.
//
//   PlayerLoop();   // EnginePlayerLoop, once per display tick
//
// Main thread only; a call from inside a running frame is refused.

#include <cstdint>

namespace Nuvra
{
void PlayerLoop();
// Renders every active display; with the flag also ends and presents the frame.
void RenderAllDisplays(bool endFrameAndPresent);
void RenderDisplayGUI(int32_t display);
void PresentFrame();
// The delayed calls of the end of the frame, then endOfFrameVR.
void EndOfFrameDelayedCalls();
void UpdateMouseInsideScreen();

bool IsPresentPending();
bool IsFirstPresentDone();
// Frames the loop has completed in this process.
uint32_t GetPlayerLoopFrameCount();
} // namespace Nuvra
