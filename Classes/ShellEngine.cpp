/*
 * Connects the controller's engine interface to the real engine. Most methods pass their arguments
 * straight to one entry point and hold no state of their own. The rest read the graphics device,
 * player settings, quality settings or colour space directly, and those that depend on an object
 * which may not exist yet give a neutral answer without it. The surface queries feed
 * MainSurfaceRequest, whose result decides when the main surface is rebuilt.
 */
#include "Classes/ShellEngine.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Platform/EngineEntryPoints.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Platform/Keyboard.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/ScreenManagerIPhone.h"

namespace Nuvra
{
void EngineEntryPointsShellEngine::InitApplicationNoGraphics(const char* bundlePath)
{
    EngineInitApplicationNoGraphics(bundlePath);
}
int32_t EngineEntryPointsShellEngine::SelectRenderingAPI(int32_t maxCount, int32_t* apis)
{
    return EngineSelectRenderingAPI(maxCount, apis);
}
void EngineEntryPointsShellEngine::SetRenderingAPI(int32_t api)
{
    EngineSetRenderingAPI(api);
}
void EngineEntryPointsShellEngine::InitApplicationGraphics()
{
    EngineInitApplicationGraphics();
}
void EngineEntryPointsShellEngine::LoadApplication()
{
    EngineLoadApplication();
}
int32_t EngineEntryPointsShellEngine::DisplayLinkFrameRate()
{
    // The controller turns this rate into the display link's frame interval.
    return EngineDisplayLinkFrameRate();
}
void EngineEntryPointsShellEngine::SetFocus(bool focused)
{
    EngineSetFocus(focused);
}
bool EngineEntryPointsShellEngine::IsPaused()
{
    return EngineIsPaused();
}
void EngineEntryPointsShellEngine::SetPause(bool paused)
{
    EngineSetPause(paused);
}
void EngineEntryPointsShellEngine::WillResignActive()
{
    EngineWillResignActive();
}
void EngineEntryPointsShellEngine::DidBecomeActive()
{
    EngineDidBecomeActive();
}
void EngineEntryPointsShellEngine::DeliverDeferredEvents()
{
    EngineDeliverDeferredEvents();
}
void EngineEntryPointsShellEngine::UpdateInputs()
{
    EngineUpdateInputs();
}
bool EngineEntryPointsShellEngine::PlayerLoop()
{
    // A false result makes RenderFrame quit the application instead of finishing the frame.
    return EnginePlayerLoop();
}
void EngineEntryPointsShellEngine::Cleanup()
{
    EngineCleanup();
}
void EngineEntryPointsShellEngine::FinishRendering()
{
    // Without a device there is nothing to finish, so the call is harmless before graphics
    // start-up.
    if (HasGfxDevice())
        GetGfxDevice().FinishRendering();
}
int32_t EngineEntryPointsShellEngine::AppInBackgroundBehavior()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Missing settings give 0, the same answer as a stored value of 0.
    return settings != nullptr ? settings->iosAppInBackgroundBehavior : 0;
}
int32_t EngineEntryPointsShellEngine::ReportViewResize(int32_t pixelWidth, int32_t pixelHeight,
                                                       int32_t contentOrientation)
{
    return EngineReportViewResize(pixelWidth, pixelHeight, contentOrientation);
}
bool EngineEntryPointsShellEngine::IsAutorotating()
{
    return EngineIsAutorotating();
}
int32_t EngineEntryPointsShellEngine::GetTargetOrientation()
{
    return EngineGetTargetOrientation();
}
bool EngineEntryPointsShellEngine::IsOrientationAllowed(int32_t orientation)
{
    return EngineIsOrientationAllowed(orientation);
}
void EngineEntryPointsShellEngine::GetRenderingResolution(int32_t& width, int32_t& height)
{
    // MainSurfaceRequest passes both values in as -1, which stands for no particular size.
    EngineGetRenderingResolution(width, height);
}
int32_t EngineEntryPointsShellEngine::AntiAliasingSamples()
{
    // Reads the current quality level on each call, so a change of level shows up in the next
    // surface check and can trigger a rebuild.
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
}
bool EngineEntryPointsShellEngine::DisableDepthAndStencil()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Without settings the answer is false, which keeps the depth buffer.
    return settings != nullptr && settings->disableDepthAndStencilBuffers;
}
bool EngineEntryPointsShellEngine::LinearColorSpaceActive()
{
    // Any colour space other than linear counts as false, and the surface is then requested
    // without sRGB.
    return GetActiveColorSpace() == kLinearColorSpace;
}
void EngineEntryPointsShellEngine::SurfaceRecreated(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // RebuildMainSurface calls this after recreating the surface, while it still holds device
    // ownership.
    EngineSurfaceRecreated(color, depth);
}
} // namespace Nuvra
