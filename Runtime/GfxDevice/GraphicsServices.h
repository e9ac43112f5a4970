#pragma once
// What the device layer asks of modules above it or of the shell: the
// rendering API the shell chose and the render-texture steps of device
// start-up. Each is a ServiceSlot with a null implementation until its
// owner installs one.

#include <cstdint>

namespace Nuvra
{
// The shell's rendering-API choice: 2 OpenGL ES 2.0, 3 OpenGL ES 3.0,
// 4 Metal, 0 none.
class RenderingAPISource
{
public:
    virtual ~RenderingAPISource() = default;
    virtual int32_t GetSelectedRenderingAPI() const = 0;
};
// The null source answers 0 (none).
int32_t GetSelectedRenderingAPI();
RenderingAPISource* SetRenderingAPISource(RenderingAPISource* source);

// The render-texture steps of device start-up.
class RenderTextureStartup
{
public:
    virtual ~RenderTextureStartup() = default;
    // Makes the render-texture subsystem's process-wide state.
    virtual void CreateRenderTextureGlobals() = 0;
    // Makes the back buffer the active render target (no render texture,
    // mip 0, face -1, flags 0).
    virtual void SetBackBufferActive() = 0;
    // Before the device goes: every render texture gives its surfaces back.
    virtual void ReleaseBeforeDeviceDestroyed() {}
};
RenderTextureStartup& GetRenderTextureStartup();
RenderTextureStartup* SetRenderTextureStartup(RenderTextureStartup* startup);

// Where a device reports its events (event 0: initialised, with its
// renderer kind as the device type; event 1: shutting down, sent with its
// context current before its resources go). The player installs the sink that
// dispatches them to the registered device-event callbacks; the null sink
// drops them.
constexpr int32_t kGfxDeviceEventInitialized = 0;
constexpr int32_t kGfxDeviceEventShutdown = 1;
class GfxDeviceEventSink
{
public:
    virtual ~GfxDeviceEventSink() = default;
    virtual void OnGfxDeviceEvent(int32_t deviceType, int32_t event) = 0;
};
void DispatchGfxDeviceEventFromDevice(int32_t deviceType, int32_t event);
GfxDeviceEventSink* SetGfxDeviceEventSink(GfxDeviceEventSink* sink);
} // namespace Nuvra
