/*
 * Routes three kinds of device-layer request (the chosen rendering API, the render-texture
 * start-up steps and device events) through one slot each to the installed implementation. Null
 * objects answer before that, so callers need no null test. Each setter hands back what its slot's
 * Install returns.
 */
#include "Runtime/GfxDevice/GraphicsServices.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

namespace Nuvra
{
namespace
{
class NullRenderingAPISource final : public RenderingAPISource
{
public:
    int32_t GetSelectedRenderingAPI() const override { return 0; }
};

// Until render textures exist there is no state to make and the back buffer
// is the only target.
class NullRenderTextureStartup final : public RenderTextureStartup
{
public:
    void CreateRenderTextureGlobals() override {}
    void SetBackBufferActive() override {}
};

class NullGfxDeviceEventSink final : public GfxDeviceEventSink
{
public:
    void OnGfxDeviceEvent(int32_t, int32_t) override {}
};

NullGfxDeviceEventSink s_NullGfxDeviceEventSink;
// The slot is built on the null object, which must therefore live as long as the slot. Because
// constinit demands constant initialisation, an Install made during another file's static
// initialisation cannot be overwritten by a later constructor run of the slot.
constinit ServiceSlot<GfxDeviceEventSink> s_GfxDeviceEventSink(s_NullGfxDeviceEventSink);
NullRenderingAPISource s_NullRenderingAPISource;
constinit ServiceSlot<RenderingAPISource> s_RenderingAPISource(s_NullRenderingAPISource);
NullRenderTextureStartup s_NullRenderTextureStartup;
constinit ServiceSlot<RenderTextureStartup> s_RenderTextureStartup(s_NullRenderTextureStartup);
} // namespace

int32_t GetSelectedRenderingAPI()
{
    return s_RenderingAPISource.Get().GetSelectedRenderingAPI();
}

RenderingAPISource* SetRenderingAPISource(RenderingAPISource* source)
{
    return s_RenderingAPISource.Install(source);
}

RenderTextureStartup& GetRenderTextureStartup()
{
    return s_RenderTextureStartup.Get();
}

RenderTextureStartup* SetRenderTextureStartup(RenderTextureStartup* startup)
{
    return s_RenderTextureStartup.Install(startup);
}

void DispatchGfxDeviceEventFromDevice(int32_t deviceType, int32_t event)
{
    s_GfxDeviceEventSink.Get().OnGfxDeviceEvent(deviceType, event);
}

GfxDeviceEventSink* SetGfxDeviceEventSink(GfxDeviceEventSink* sink)
{
    return s_GfxDeviceEventSink.Install(sink);
}
} // namespace Nuvra
