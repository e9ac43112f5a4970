/*
 * Builds and takes down the graphics stack under the display surface tests, and draws a frame of
 * four colours to check it with. SetUp puts its own camera services, context glue and API source
 * in the global places and keeps the former ones, which TearDown puts back. RenderPatternFrame
 * draws with scissored clears alone, and the sink reads the result back as the frame is presented.
 * PatternColor gives the colour expected at a pixel.
 */
#include "Tests/Classes/GLES/DisplaySurfaceFixture.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"

#include <GLES3/gl3.h>

#include <cstdlib>

namespace Nuvra::Testing
{
void KeepLastFrameSink::OnFramePresented(int32_t width, int32_t height)
{
    ++m_Frames;
    m_Width = width;
    m_Height = height;
    m_Pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows must be packed tightly to fit the buffer. With an alignment of 8, a row 3 pixels wide
    // would take 16 bytes, not 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_Pixels.data());
}

void RecordingCameraServices::ResetCamerasTargeting(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    m_Detached.emplace_back(color, depth);
    m_Log.push_back("detach");
}

void PrepareShellRenderTest()
{
    // Mesa takes these from the environment, so they are set before SetUp makes the glue; the last
    // argument replaces a value that is already there.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("LP_NUM_THREADS", kRenderTestRasterizerThreads, 1);
    // The registry and the screen manager outlive a test, so later calls find them and leave them
    // alone.
    if (!IsShaderPropertyRegistryCreated())
        CreateShaderPropertyRegistry();
    BuildBuiltinParamTables();
    // The present blit's texture belongs to the screen manager.
    if (GetScreenManagerPtr() == nullptr)
        CreateScreenManager();
}

void DisplaySurfaceRender::SetUp()
{
    PrepareShellRenderTest();
    m_PreviousCameras = SetScreenCameraServices(&m_Cameras);
    m_Glue = std::make_unique<EGLContextGlue>(1, 1);
    m_PreviousGlue = SetGLESContextGlue(m_Glue.get());
    m_Manager = &DisplayManager::Initialize({&m_MainScreen}, *m_Glue, 3);
    m_MainView.width = m_MainScreen.width;
    m_MainView.height = m_MainScreen.height;
    Main().createWithWindow(&m_MainView);
    m_Glue->SetDisplayHost(m_Manager);
    m_Glue->SetFrameSink(&m_Sink);
    m_PreviousSource = SetRenderingAPISource(&m_API);
    RegisterGfxDeviceGLES();
    m_Device = static_cast<GfxDeviceGLES*>(CreateGraphicsDevice(0));
    // A failure here ends SetUp early, but GoogleTest still runs TearDown, which is why that
    // checks m_Device for null.
    ASSERT_NE(m_Device, nullptr) << "no OpenGL ES device on EGL";
    InitRenderingGLES(3);
    // Fixed capabilities stand in for the driver's own; a test may replace them before it
    // rebuilds.
    SetGLESSurfaceCapsForTests(GLESSurfaceCaps{true, true, true});
}

void DisplaySurfaceRender::TearDown()
{
    // The surfaces go through the device, so before it.
    DisplayManager::Destroy();
    if (m_Device != nullptr)
    {
        // Clears the global device only if it is still this one.
        if (HasGfxDevice() && &GetGfxDevice() == m_Device)
            SetGfxDevice(nullptr);
        NUVRA_DELETE(m_Device, kMemGfxDevice);
    }
    SetRenderingAPISource(m_PreviousSource);
    m_Glue->DestroyContext();
    SetGLESContextGlue(m_PreviousGlue);
    SetScreenCameraServices(m_PreviousCameras);
}

void DisplaySurfaceRender::Rebuild(float width, float height, const RenderingSurfaceParams& params)
{
    m_MainView.width = width;
    m_MainView.height = height;
    Main().recreateSurface(params);
}

RGBA8 PatternColor(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Integer halves, as in RenderPatternFrame: a width of 5 gives columns 0 to 1 on the left and
    // 2 to 4 on the right.
    const bool right = x >= width / 2;
    const bool top = y >= height / 2;
    if (!top)
        return right ? RGBA8{0, 255, 0, 255} : RGBA8{255, 0, 0, 255};
    return right ? RGBA8{255, 255, 255, 255} : RGBA8{0, 0, 255, 255};
}

void DisplaySurfaceRender::RenderPatternFrame()
{
    NuvraDisplaySurfaceGLES& s = MainSurface();
    m_Glue->ActivateMainContextGLES();
    EngineSetMainRenderSurface(s.engineColorBuffer, s.engineDepthBuffer);
    const int32_t w = static_cast<int32_t>(s.targetWidth);
    const int32_t h = static_cast<int32_t>(s.targetHeight);
    // A scissor left over from earlier would cut the full clear below.
    m_Device->DisableScissor();
    m_Device->Clear(7u, ColorRGBA{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
    const struct
    {
        RectInt rect;
        ColorRGBA color;
    } quadrants[] = {
        {{0, 0, w / 2, h / 2}, {1, 0, 0, 1}},
        {{w / 2, 0, w - w / 2, h / 2}, {0, 1, 0, 1}},
        {{0, h / 2, w / 2, h - h / 2}, {0, 0, 1, 1}},
        {{w / 2, h / 2, w - w / 2, h - h / 2}, {1, 1, 1, 1}},
    };
    for (const auto& quadrant : quadrants)
    {
        m_Device->SetScissorRect(quadrant.rect);
        m_Device->Clear(1u, quadrant.color, 1.0f, 0);
    }
    m_Device->DisableScissor();
    m_Device->PresentFrame();
}
} // namespace Nuvra::Testing
