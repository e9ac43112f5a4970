#pragma once
// Screenshot capture: the rendered screen written to a PNG file, at the
// screen's size or at a whole multiple of it (super-size). A request is
// stored (a private copy of the path and the factor); the shell's present
// step asks every frame whether one is pending and performs it right before
// presenting. The pixels are read on the main thread; a writer thread drops
// the alpha, encodes the PNG and writes the file, so the frame does not wait
// for the disk. A new capture waits for the previous writer, so there is
// never more than one.
//
//   RequestScreenshot("shots/frame.png", 2);   // twice the screen's width and height
//   ...
//   if (IsScreenshotPending())                 // the present step
//       CaptureScreenshot();
//   WaitForScreenshotWriter();                 // shutdown: the file being written is finished
//
// Errors are logged: "Failed to capture screen shot" when no image could be
// made (read-back failed, the factor or the image size out of range, no
// memory), "Failed to store screen shot" when the file cannot be written.
// Main thread, except the writer's own work.

#include <cstdint>

namespace Nuvra
{
// The largest super-size factor; larger requests fail to capture. The image
// of a capture is also refused when its byte size would not fit the limit below.
inline constexpr int32_t kMaxScreenshotSuperSize = 16;
inline constexpr uint64_t kMaxScreenshotBytes = uint64_t(1) << 31;

// Stores the request, replacing one that is pending; a null or empty path
// stores nothing.
void RequestScreenshot(const char* path, int32_t superSize);
// A request the present step performs (the device's own present).
bool IsScreenshotPending();
// Behind a device client the request is performed here instead, on the
// main thread right before the present is sent: the read-back travels as
// a waiting command in order with the frame.
void CaptureScreenshotBeforePresent();
// Performs the pending request (nothing when none is pending) and clears it
// in every case.
void CaptureScreenshot();
// Waits until the file being written (if any) is finished.
void WaitForScreenshotWriter();
} // namespace Nuvra
