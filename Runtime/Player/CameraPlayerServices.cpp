#include "Runtime/Player/CameraPlayerServices.h"

#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/Screenshot/ScreenshotCapture.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/ScreenSeams.h"
#include "Runtime/Shaders/ShaderTimeValues.h"

namespace Nuvra
{
namespace
{
class ScreenDisplaySource final : public CameraDisplaySource
{
public:
    bool GetDisplaySize(int32_t display, int32_t& width, int32_t& height) override
    {
        ScreenManager* screen = GetScreenManagerPtr();
        if (display != 0 || screen == nullptr)
            return false;
        width = screen->GetWidth();
        height = screen->GetHeight();
        return true;
    }
    bool IsDisplayActive(int32_t display) override { return GetPlayerLoopNeighbours().IsDisplayActive(display); }
};

class PlayerCameraSettings final : public CameraSettingsSource
{
public:
    int32_t GetPlayerRenderingPath() override
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        return settings != nullptr ? settings->GetMobileRenderingPath() : 1;
    }
    int32_t GetQualityAntiAliasing() override
    {
        QualitySettings* quality = GetQualitySettingsPtr();
        return quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
    }
    void UpdateShaderTimeValues() override { SetShaderTimeValues(-1.0f); }
};

class CameraAspects final : public ScreenCameraServices
{
public:
    void ResetOnScreenCameraAspects() override { ResetCameraAspects(); }
    void ResetCamerasTargeting(RenderSurfaceHandle color, RenderSurfaceHandle depth) override
    {
        ResetCamerasTargetingSurfaces(color, depth);
    }
};

ScreenDisplaySource s_Displays;
PlayerCameraSettings s_Settings;
CameraAspects s_Aspects;
CameraLoopNeighbours s_Neighbours;
} // namespace

void CameraLoopNeighbours::NotifyRendererVisibilityChanges()
{
    GetRendererScene().UpdateVisibilityAtFrameStart();
}

void CameraLoopNeighbours::UpdateProceduralMaterialsAndRenderers()
{
    PrepareRendering();
}

void CameraLoopNeighbours::PrepareCameraFrame()
{
    GetCameraRenderManager().RenderOffscreenCameras();
}

void CameraLoopNeighbours::RenderDisplayCameras(int32_t display)
{
    GetCameraRenderManager().RenderDisplayCameras(display);
}

void CameraLoopNeighbours::WaitForScreenshotWriter()
{
    Nuvra::WaitForScreenshotWriter();
}

void InstallCameraPlayerServices()
{
    SetCameraDisplaySource(&s_Displays);
    SetCameraSettingsSource(&s_Settings);
    SetScreenCameraServices(&s_Aspects);
    // A host that installed loop neighbours of its own (a tracing test, a
    // tool) keeps them.
    if (PlayerLoopNeighbours* previous = SetPlayerLoopNeighbours(&s_Neighbours); previous != nullptr)
        SetPlayerLoopNeighbours(previous);
}

void RemoveCameraPlayerServices()
{
    if (&GetPlayerLoopNeighbours() == &s_Neighbours)
        SetPlayerLoopNeighbours(nullptr);
    if (&GetScreenCameraServices() == &s_Aspects)
        SetScreenCameraServices(nullptr);
    if (&GetCameraSettingsSource() == &s_Settings)
        SetCameraSettingsSource(nullptr);
    if (&GetCameraDisplaySource() == &s_Displays)
        SetCameraDisplaySource(nullptr);
}
} // namespace Nuvra
