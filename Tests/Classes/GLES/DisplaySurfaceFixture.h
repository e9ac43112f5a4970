#pragma once
// The shell's display surfaces on Mesa's software rasteriser: an EGL glue
// whose main context is the main display's, the display manager over a
// main screen (and optionally a second one), and the OpenGL ES device made
// by graphics start-up over it. A frame sink keeps the last presented frame.

#include "Classes/GLES/DisplayManager.h"
#include "Classes/GLES/EngineSurfaceBridge.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/Player/ScreenSeams.h"
#include "Tests/Support/RenderFixtureGLES.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
// Reads the main display's layer at present.
class KeepLastFrameSink final : public GLESFrameSink
{
public:
    void OnFramePresented(int32_t width, int32_t height) override;
    std::vector<uint8_t> m_Pixels;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Frames = 0;
};

class FixedAPI final : public RenderingAPISource
{
public:
    int32_t GetSelectedRenderingAPI() const override { return 3; }
};

// Records what reaches the camera seam, in order, with a shared log.
class RecordingCameraServices final : public ScreenCameraServices
{
public:
    explicit RecordingCameraServices(std::vector<std::string>& log) : m_Log(log) {}
    void ResetCamerasTargeting(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void ResetOnScreenCameraAspects() override { m_Log.push_back("aspects"); }
    std::vector<std::pair<RenderSurfaceBase*, RenderSurfaceBase*>> m_Detached;

private:
    std::vector<std::string>& m_Log;
};

class DisplaySurfaceRender : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    DisplayConnection& Main() { return *m_Manager->GetMainDisplay(); }
    NuvraDisplaySurfaceGLES& MainSurface() { return *Main().surface(); }
    // Sets the main view's size in points (scale 1) and rebuilds with params.
    void Rebuild(float width, float height, const RenderingSurfaceParams& params);
    // One frame: the main surface becomes the back buffer, the pattern is
    // drawn, every display presents.
    void RenderPatternFrame();

    std::unique_ptr<EGLContextGlue> m_Glue;
    GLESContextGlue* m_PreviousGlue = nullptr;
    FixedAPI m_API;
    RenderingAPISource* m_PreviousSource = nullptr;
    DisplayScreen m_MainScreen{1334.0f, 750.0f, 1.0f};
    DisplayScreen m_SecondScreen{320.0f, 200.0f, 2.0f};
    DisplayView m_MainView;
    DisplayManager* m_Manager = nullptr;
    GfxDeviceGLES* m_Device = nullptr;
    KeepLastFrameSink m_Sink;
    std::vector<std::string> m_Log;
    RecordingCameraServices m_Cameras{m_Log};
    ScreenCameraServices* m_PreviousCameras = nullptr;
};

// Software rendering with fixed rasteriser threads, the shader property
// tables the device reads and the screen manager of the present blit.
void PrepareShellRenderTest();

// The pattern: four quadrants of the rendering surface, bottom-left red,
// bottom-right green, top-left blue, top-right white.
RGBA8 PatternColor(int32_t x, int32_t y, int32_t width, int32_t height);
} // namespace Nuvra::Testing
