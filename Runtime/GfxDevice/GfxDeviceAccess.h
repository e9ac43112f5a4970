#pragma once
// The process-wide graphics device: the current device every rendering
// module talks to, the real API device behind a threaded client, the render
// thread, and graphics start-up.
//
//   GfxDevice* device = CreateGraphicsDevice(0);  // the shell, once
//   if (HasGfxDevice()) GetGfxDevice().FinishRendering();
//
// The API devices register a factory per device kind; until one is
// registered for a kind, creating that kind yields null.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
class GfxDevice;

namespace GfxDeviceAccessDetail
{
// The current device and whether some thread replays a client's stream;
// written only through the calls below.
extern GfxDevice* g_Device;
extern std::atomic<bool> g_ReplayActive;
// GetGfxDevice while a replay runs: the real device on the replaying thread.
GfxDevice& GetGfxDeviceDuringReplay();
} // namespace GfxDeviceAccessDetail

bool HasGfxDevice();
// The current device; callers rely on one existing. On the thread that
// replays a device client's stream it is the real device. Inline, since
// every drawing call asks for it: with no replay running it is one load.
inline GfxDevice& GetGfxDevice()
{
    if (!GfxDeviceAccessDetail::g_ReplayActive.load(std::memory_order_relaxed)) [[likely]]
        return *GfxDeviceAccessDetail::g_Device;
    return GfxDeviceAccessDetail::GetGfxDeviceDuringReplay();
}
// Marks (or unmarks) the calling thread as the one replaying the stream.
void SetGfxDeviceReplayThread(bool active);
void SetGfxDevice(GfxDevice* device);

// The real device when one is registered, else the current device (null
// when there is none).
GfxDevice* GetRealGfxDevicePointer();
GfxDevice& GetRealGfxDevice();
// Registers the real device and records the calling thread as the render thread.
void SetRealGfxDevice(GfxDevice* device);
void MarkRenderThread();
// True without a real device, else only on the recorded render thread.
bool IsRenderThread();
// Destroys and forgets a registered real device.
void DestroyRealGfxDevice();

// A function that makes and initialises an API device of one kind, null on
// failure. Kinds 8, 11, 16 and 17 can be registered; null takes one out.
using RealGfxDeviceFactory = GfxDevice* (*)(GfxDeviceRenderer kind);
bool RegisterRealGfxDeviceFactory(GfxDeviceRenderer kind, RealGfxDeviceFactory factory);

// The device kind for the shell's rendering-API code: 2 → 8, 3 → 11, 4 → 16,
// anything else → 4 (none).
GfxDeviceRenderer GetDeviceKindForRenderingAPI(int32_t renderingAPI);

GfxDevice* CreateRealGfxDevice(GfxDeviceRenderer kind);
GfxDevice* CreateGfxDeviceWithFlags(GfxDeviceRenderer kind, uint32_t flags);
// Graphics start-up: runs the before-creation callbacks, creates the real
// device for the shell's rendering API directly, makes it current (unless
// flags has kGfxCreateDontMakeCurrent), refreshes the colour space,
// completes the capabilities, makes the native texture map and the
// render-texture state. Null when no device could be made.
GfxDevice* CreateGraphicsDevice(uint32_t flags);
} // namespace Nuvra
