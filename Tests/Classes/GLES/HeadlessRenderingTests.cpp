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
#include "Tests/Classes/GLES/DisplaySurfaceFixture.h"

#include <gtest/gtest.h>


namespace Nuvra::Testing
{
namespace
{
// An engine that only makes the OpenGL ES device and clears each frame.
class DeviceShellEngine final : public ShellEngine, public RenderingAPISource
{
public:
    int32_t GetSelectedRenderingAPI() const override { return m_API; }
    void InitApplicationNoGraphics(const char*) override {}
    int32_t SelectRenderingAPI(int32_t maxCount, int32_t* apis) override
    {
        apis[0] = 3;
        return maxCount > 0 ? 1 : 0;
    }
    void SetRenderingAPI(int32_t api) override { m_API = api; }
    void InitApplicationGraphics() override
    {
        m_Previous = SetRenderingAPISource(this);
        RegisterGfxDeviceGLES();
        m_Device = CreateGraphicsDevice(0);
    }
    void LoadApplication() override {}
    int32_t DisplayLinkFrameRate() override { return 30; }
    void SetFocus(bool) override {}
    bool IsPaused() override { return false; }
    void SetPause(bool) override {}
    void WillResignActive() override {}
    void DidBecomeActive() override {}
    void UpdateInputs() override {}
    void DeliverDeferredEvents() override {}
    bool PlayerLoop() override
    {
        if (!HasGfxDevice())
            return true;
        GetGfxDevice().Clear(7u, ColorRGBA{0.0f, 0.5f, 1.0f, 1.0f}, 1.0f, 0);
        GetGfxDevice().PresentFrame();
        return true;
    }
    void Cleanup() override
    {
        if (m_Device == nullptr)
            return;
        SetGfxDevice(nullptr);
        NUVRA_DELETE(m_Device, kMemGfxDevice);
        m_Device = nullptr;
        SetRenderingAPISource(m_Previous);
    }
    void FinishRendering() override {}
    int32_t AppInBackgroundBehavior() override { return 0; }
    int32_t ReportViewResize(int32_t, int32_t, int32_t orientation) override { return orientation == 0 ? 1 : orientation; }
    bool IsAutorotating() override { return false; }
    int32_t GetTargetOrientation() override { return 1; }
    bool IsOrientationAllowed(int32_t) override { return true; }

    GfxDevice* m_Device = nullptr;

private:
    int32_t m_API = 0;
    RenderingAPISource* m_Previous = nullptr;
};
} // namespace

TEST(HeadlessRender, AResizeOfTheVirtualViewRebuildsTheSurfaceOnce)
{
    PrepareShellRenderTest();
    ResetShellFlags();
    SetSystemVersionFlags(kDefaultSystemVersion);
    HeadlessConfig config;
    config.m_Rendering = true;
    config.m_Screen = ShellScreen{90.0f, 160.0f, 1.0f};
    ManualPlayerClock clock;
    DeviceShellEngine engine;
    {
        HeadlessPlatform platform(config, clock);
        NuvraAppController controller(engine, platform, "/bundle");
        controller.applicationDidFinishLaunching();
        controller.applicationDidBecomeActive();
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
        const int32_t rebuilds = controller.GetMainSurfaceRebuildCount();

        controller.nuvraView()->SetBoundsSize(120.0f, 200.0f);
        controller.nuvraView()->layoutSubviews();
        for (int tick = 0; tick < 4; ++tick)
            platform.GetDisplayLink()->Tick();
        EXPECT_EQ(controller.GetMainSurfaceRebuildCount(), rebuilds + 1);
        EXPECT_EQ(surface->systemWidth, 120u);
        EXPECT_EQ(surface->systemHeight, 200u);
        EXPECT_EQ(surface->layer->width, 120);
        EXPECT_EQ(surface->layer->height, 200);
        EXPECT_EQ(GetGfxDevice().GetBackBufferColorSurface()->m_Height, 200);
        controller.applicationWillTerminate();
    }
    ResetShellFlags();
}
} // namespace Nuvra::Testing
