// The OpenGL ES device's events reach callbacks registered through the
// plugin graphics interface: initialisation with the device's kind, and the
// shutdown while the device's context is still current.

#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PluginInterfaces.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"

#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <vector>

namespace Nuvra
{
namespace PluginDeviceEventsGLESTestsLocal
{
struct SeenEvent
{
    int32_t m_Event;
    bool m_ContextCurrent;
};
std::vector<SeenEvent> s_Events;
void OnDeviceEvent(int32_t event)
{
    s_Events.push_back(SeenEvent{event, eglGetCurrentContext() != EGL_NO_CONTEXT});
}

// As the player's sink does: device events go to the module dispatch.
class ForwardingSink final : public GfxDeviceEventSink
{
public:
    void OnGfxDeviceEvent(int32_t deviceType, int32_t event) override { DispatchGfxDeviceEvent(deviceType, event); }
};
} // namespace PluginDeviceEventsGLESTestsLocal

using namespace PluginDeviceEventsGLESTestsLocal;

TEST(PluginDeviceEventsRender, TheDeviceReportsItsKindAndItsShutdownWhileItsContextIsCurrent)
{
    GLESRenderContext context{kDeviceTestSize, kDeviceTestSize, 3};
    ASSERT_TRUE(context.IsValid());
    ForwardingSink sink;
    GfxDeviceEventSink* previous = SetGfxDeviceEventSink(&sink);
    auto* graphics = static_cast<PluginGraphicsInterface*>(
        GetPluginInterfaceRegistry().GetInterface(kPluginGraphicsInterfaceGUID));
    ASSERT_NE(graphics, nullptr);
    graphics->RegisterDeviceEventCallback(&OnDeviceEvent);
    s_Events.clear();
    int32_t kind = -1;
    {
        ScopedDeviceGLES device(3);
        ASSERT_NE(device.Get(), nullptr);
        kind = device->GetRenderer();
        ASSERT_EQ(s_Events.size(), 1u);
        EXPECT_EQ(s_Events[0].m_Event, kPluginGfxDeviceEventInitialize);
        EXPECT_EQ(graphics->GetRenderer(), kind);
    }
    ASSERT_EQ(s_Events.size(), 2u);
    EXPECT_EQ(s_Events[1].m_Event, kPluginGfxDeviceEventShutdown);
    EXPECT_TRUE(s_Events[1].m_ContextCurrent);
    graphics->UnregisterDeviceEventCallback(&OnDeviceEvent);
    SetGfxDeviceEventSink(previous);
}
} // namespace Nuvra
