#pragma once
// What the screen manager asks of parts that come later: the graphics
// device (adopting a rebuilt surface as its back buffer), the cameras
// (aspects after a size change), the shell (idle timer, orientation
// re-evaluation) and the device information (screen density). Each is a
// ServiceSlot answered by a null implementation until its owner installs
// itself; tests install recording fakes.
//
//   SetScreenShellServices(&s_Shell);        // the shell backend's start-up
//   GetScreenShellServices().SetIdleTimerEnabled(false);

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace Nuvra
{
class ScreenDeviceServices
{
public:
    virtual ~ScreenDeviceServices() = default;
    // The real device (OpenGL ES default framebuffer or Metal drawable)
    // takes the rebuilt surfaces as its back buffer.
    virtual void AdoptBackBuffer(RenderSurfaceHandle color, RenderSurfaceHandle depth) = 0;
    // One colour target, mip 0, no cube face, no flags.
    virtual void SetActiveRenderTarget(RenderSurfaceHandle color, RenderSurfaceHandle depth) = 0;
};

class ScreenCameraServices
{
public:
    virtual ~ScreenCameraServices() = default;
    // Every on-screen camera recomputes its aspect from the screen size;
    // nothing while no camera render manager exists.
    virtual void ResetOnScreenCameraAspects() = 0;
    // Every live camera whose target colour is color or whose target depth
    // is depth renders to the back buffer again (a display's surfaces are
    // going away).
    virtual void ResetCamerasTargeting(RenderSurfaceHandle color, RenderSurfaceHandle depth) {}
};

class ScreenShellServices
{
public:
    virtual ~ScreenShellServices() = default;
    virtual bool IsIdleTimerEnabled() = 0;
    virtual void SetIdleTimerEnabled(bool enabled) = 0;
    // The allowed orientations changed: the shell lets the platform look at
    // the device orientation again.
    virtual void ReevaluateDeviceOrientation() = 0;
};

class ScreenDensityServices
{
public:
    virtual ~ScreenDensityServices() = default;
    // The device's screen density (dots per inch).
    virtual float GetDeviceDPI() = 0;
};

ScreenDeviceServices& GetScreenDeviceServices();
ScreenDeviceServices* SetScreenDeviceServices(ScreenDeviceServices* services);
ScreenCameraServices& GetScreenCameraServices();
ScreenCameraServices* SetScreenCameraServices(ScreenCameraServices* services);
ScreenShellServices& GetScreenShellServices();
ScreenShellServices* SetScreenShellServices(ScreenShellServices* services);
ScreenDensityServices& GetScreenDensityServices();
ScreenDensityServices* SetScreenDensityServices(ScreenDensityServices* services);

// The screen density: the installed source's answer.
float DeviceDPI();
} // namespace Nuvra
