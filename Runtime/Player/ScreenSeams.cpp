/*
 * Holds one replaceable service for each thing the screen code asks of others: the graphics
 * device, the cameras, the shell and the screen density. Each slot is built around a null
 * implementation, so a getter returns a reference and its caller needs no null check. The Get
 * functions read a slot and the Set functions hand a new service to it; both sides share nothing
 * but the four file-local slots.
 */
#include "Runtime/Player/ScreenSeams.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"

namespace Nuvra
{
namespace
{
// Until something else is installed the screen talks to the real device,
// when there is one: it adopts a rebuilt surface as its back buffer.
class NullScreenDeviceServices final : public ScreenDeviceServices
{
public:
    void AdoptBackBuffer(RenderSurfaceHandle color, RenderSurfaceHandle depth) override
    {
        // The device pointer is fetched on each call and not kept, so a device that appears or
        // goes away later is noticed. With no device the call does nothing.
        if (GfxDevice* device = GetRealGfxDevicePointer())
            device->SetBackBufferSurfaces(color, depth);
    }
    void SetActiveRenderTarget(RenderSurfaceHandle color, RenderSurfaceHandle depth) override
    {
        GfxDevice* device = GetRealGfxDevicePointer();
        if (device == nullptr)
            return;
        RenderTargetSetup setup;
        // Only the first colour entry is filled, matching the count of 1; the fields not set here
        // keep the defaults of RenderTargetSetup.
        setup.m_Color[0] = color;
        setup.m_Depth = depth;
        setup.m_ColorCount = 1;
        device->SetRenderTargets(setup);
    }
};

class NullScreenCameraServices final : public ScreenCameraServices
{
public:
    void ResetOnScreenCameraAspects() override {}
};

// Without a shell the idle timer is only remembered.
class NullScreenShellServices final : public ScreenShellServices
{
public:
    bool IsIdleTimerEnabled() override { return m_IdleTimerEnabled; }
    void SetIdleTimerEnabled(bool enabled) override { m_IdleTimerEnabled = enabled; }
    void ReevaluateDeviceOrientation() override {}

private:
    bool m_IdleTimerEnabled = true;
};

class NullScreenDensityServices final : public ScreenDensityServices
{
public:
    // Zero stands for "no density known": a caller that divides by the DPI has to test for it
    // first.
    float GetDeviceDPI() override { return 0.0f; }
};

NullScreenDeviceServices s_NullDevice;
NullScreenCameraServices s_NullCameras;
NullScreenShellServices s_NullShell;
NullScreenDensityServices s_NullDensity;
// constinit makes the compiler reject a slot that would need run-time construction, so a Set call
// made from another file's static initialiser already finds a usable slot.
constinit ServiceSlot<ScreenDeviceServices> s_Device(s_NullDevice);
constinit ServiceSlot<ScreenCameraServices> s_Cameras(s_NullCameras);
constinit ServiceSlot<ScreenShellServices> s_Shell(s_NullShell);
constinit ServiceSlot<ScreenDensityServices> s_Density(s_NullDensity);
} // namespace

ScreenDeviceServices& GetScreenDeviceServices() { return s_Device.Get(); }
ScreenDeviceServices* SetScreenDeviceServices(ScreenDeviceServices* services) { return s_Device.Install(services); }
ScreenCameraServices& GetScreenCameraServices() { return s_Cameras.Get(); }
ScreenCameraServices* SetScreenCameraServices(ScreenCameraServices* services) { return s_Cameras.Install(services); }
ScreenShellServices& GetScreenShellServices() { return s_Shell.Get(); }
ScreenShellServices* SetScreenShellServices(ScreenShellServices* services) { return s_Shell.Install(services); }
ScreenDensityServices& GetScreenDensityServices() { return s_Density.Get(); }
ScreenDensityServices* SetScreenDensityServices(ScreenDensityServices* services) { return s_Density.Install(services); }

float DeviceDPI()
{
    return GetScreenDensityServices().GetDeviceDPI();
}
} // namespace Nuvra
