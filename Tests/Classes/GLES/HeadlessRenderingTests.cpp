// The controller over the headless backend with OpenGL ES through EGL: the
// main surface follows the virtual view.

#include "Classes/GLES/DisplayManager.h"
#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/NuvraAppController.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellFlags.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Tests/Classes/GLES/DeviceShellEngine.h"
#include "Tests/Classes/GLES/DisplaySurfaceFixture.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
TEST(HeadlessRender, AResizeOfTheVirtualViewRebuildsTheSurfaceOnce)
{
    PrepareShellRenderTest();
    // Start-up sets global flags, so they are reset here and again at the end.
    ResetShellFlags();
    SetSystemVersionFlags(kDefaultSystemVersion);
    HeadlessConfig config;
    config.m_Rendering = true;
    config.m_Screen = ShellScreen{90.0f, 160.0f, 1.0f};
    ManualPlayerClock clock;
    // Declared outside the inner block so that the engine outlives the controller, which is given
    // a reference to it.
    DeviceShellEngine engine;
    {
        HeadlessPlatform platform(config, clock);
        NuvraAppController controller(engine, platform, "/bundle");
        controller.applicationDidFinishLaunching();
        controller.applicationDidBecomeActive();
        // The device is checked only after the run loop has done its pending start-up work.
        platform.GetRunLoop().RunPending();
        ASSERT_NE(engine.m_Device, nullptr);
        ASSERT_EQ(controller.renderingAPI(), 3);
        ASSERT_TRUE(renderingInitialized);
        for (int tick = 0; tick < 3; ++tick)
            platform.GetDisplayLink()->Tick();
        const NuvraDisplaySurfaceGLES* surface = DisplayManager::Instance()->GetMainDisplay()->surface();
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->systemWidth, 90u);
        EXPECT_EQ(surface->systemHeight, 160u);
        // Start-up may rebuild the surface too, so the test counts from here.
        const int32_t rebuilds = controller.GetMainSurfaceRebuildCount();

        controller.nuvraView()->SetBoundsSize(120.0f, 200.0f);
        controller.nuvraView()->layoutSubviews();
        // Several frames pass after one resize, so a rebuild repeated on each frame would raise
        // the count by more than 1.
        for (int tick = 0; tick < 4; ++tick)
            platform.GetDisplayLink()->Tick();
        EXPECT_EQ(controller.GetMainSurfaceRebuildCount(), rebuilds + 1);
        // Read through the pointer taken before the resize: the rebuild changes the same surface
        // object and does not replace it.
        EXPECT_EQ(surface->systemWidth, 120u);
        EXPECT_EQ(surface->systemHeight, 200u);
        EXPECT_EQ(surface->layer->width, 120);
        EXPECT_EQ(surface->layer->height, 200);
        // The device's back buffer has to follow as well, or frames would go on using the old
        // height of 160.
        EXPECT_EQ(GetGfxDevice().GetBackBufferColorSurface()->m_Height, 200);
        // Ends the application while the platform and the engine still exist.
        controller.applicationWillTerminate();
    }
    ResetShellFlags();
}
} // namespace Nuvra::Testing
