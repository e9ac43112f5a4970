/*
 * Answers both the engine and the shell from one shared MobileScreenState. ScreenManagerIPhone
 * writes scripts' requests there, EngineReportViewResize and EngineSurfaceRecreated write what the
 * shell reports, and the getters on both sides read the result. Requested sizes are turned to fit
 * after a new size, a new orientation request or a view report. The state is not part of the
 * manager object, so it outlives a released one.
 */
#include "Runtime/Player/ScreenManagerIPhone.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Player/ScreenSeams.h"

#include <utility>

namespace Nuvra
{
namespace
{
MobileScreenState s_State;

constexpr int32_t kMobileRefreshRate = 60;
constexpr int32_t kDisabledSleepTimeout = -1;

bool IsPortrait(int32_t orientation)
{
    return orientation == 1 || orientation == 2;
}

bool IsLandscape(int32_t orientation)
{
    return orientation == 3 || orientation == 4;
}
} // namespace

MobileScreenState& GetMobileScreenState()
{
    return s_State;
}

void ResetMobileScreenState()
{
    s_State = MobileScreenState{};
}

int32_t GetTargetOrientation()
{
    return s_State.m_RequestedOrientation == kScreenAutoRotationRequest ? s_State.m_CurrentOrientation
                                                                         : s_State.m_RequestedOrientation;
}

// The references write straight into the shared state: 640 by 1136 becomes 1136 by 640 for
// orientation 3, and a square stays. Orientations 0 and 5 are neither portrait nor landscape and
// turn nothing.
void FitRequestedSize(int32_t orientation)
{
    int32_t& width = s_State.m_RequestedWidth;
    int32_t& height = s_State.m_RequestedHeight;
    if (width < 1 || height < 1)
        return;
    if ((IsPortrait(orientation) && height < width) || (IsLandscape(orientation) && width < height))
        std::swap(width, height);
}

void ScreenManagerIPhone::StoreResolution(int32_t width, int32_t height, int32_t fullScreen, int32_t refreshRate)
{
    // The base keeps the size as asked, while the copy below is turned: 1280 by 720 becomes 720 by
    // 1280 with target orientation 1. ApplyStoredResolution clears only the base's request; this
    // copy stays in force.
    ScreenManager::StoreResolution(width, height, fullScreen, refreshRate);
    s_State.m_RequestedWidth = width;
    s_State.m_RequestedHeight = height;
    FitRequestedSize(GetTargetOrientation());
}

// The shell rebuilds the surface when it sees the new requested size.
bool ScreenManagerIPhone::SetResolutionNow(int32_t, int32_t, bool, int32_t)
{
    return true;
}

Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    return Resolution{s_State.m_Width, s_State.m_Height, kMobileRefreshRate};
}

int32_t ScreenManagerIPhone::GetSleepTimeout() const
{
    return GetScreenShellServices().IsIdleTimerEnabled() ? kIdleTimerSleepTimeout : kDisabledSleepTimeout;
}

void ScreenManagerIPhone::SetSleepTimeout(int32_t value)
{
    // Only on or off reaches the timer: a timeout of 30 turns it on, and GetSleepTimeout then
    // reads 15 while it runs.
    GetScreenShellServices().SetIdleTimerEnabled(value != kDisabledSleepTimeout);
}

int32_t ScreenManagerIPhone::GetWidth() const
{
    return s_State.m_Width;
}

int32_t ScreenManagerIPhone::GetHeight() const
{
    return s_State.m_Height;
}

float ScreenManagerIPhone::GetDPI() const
{
    return DeviceDPI();
}

void ScreenManagerIPhone::RequestOrientation(int32_t orientation)
{
    ScreenManager::RequestOrientation(orientation);
    s_State.m_RequestedOrientation = orientation;
    FitRequestedSize(orientation == kScreenAutoRotationRequest ? s_State.m_CurrentOrientation : orientation);
}

int32_t ScreenManagerIPhone::GetScreenOrientation() const
{
    return s_State.m_CurrentOrientation;
}

// The platform owns the orientation; only requests reach it.
void ScreenManagerIPhone::SetScreenOrientation(int32_t)
{
    PrintConsole("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

int32_t EngineReportViewResize(int32_t pixelWidth, int32_t pixelHeight, int32_t contentOrientation)
{
    s_State.m_SystemWidth = pixelWidth;
    s_State.m_SystemHeight = pixelHeight;
    s_State.m_CurrentOrientation = contentOrientation;
    if (contentOrientation == 0)
        return 0;

    // The view's shape wins over the reported orientation; sizes compare
    // as unsigned, as the shell reports them.
    const uint32_t width = static_cast<uint32_t>(pixelWidth);
    const uint32_t height = static_cast<uint32_t>(pixelHeight);
    int32_t& orientation = s_State.m_CurrentOrientation;
    // A 1136 by 640 view reported as 1 becomes 3; a 640 by 1136 view reported as 3 becomes 2. The
    // two shape tests exclude each other, so at most one applies, and a square view keeps the
    // reported value.
    if (height < width && IsPortrait(orientation))
        orientation = orientation == 1 ? 3 : 4;
    if (width < height && IsLandscape(orientation))
        orientation = orientation == 3 ? 2 : 1;

    FitRequestedSize(orientation);
    // Auto-rotation has to survive the report, or EngineIsAutorotating would turn false; any other
    // request gives way to what the view shows.
    if (s_State.m_RequestedOrientation != kScreenAutoRotationRequest)
        s_State.m_RequestedOrientation = orientation;
    const int32_t previousWidth = s_State.m_Width, previousHeight = s_State.m_Height;
    // Each side falls back by itself, after the turn above: a request of 720 by 1280 in a 1136 by
    // 640 view has become 1280 by 720 here.
    s_State.m_Width = s_State.m_RequestedWidth > 0 ? s_State.m_RequestedWidth : pixelWidth;
    s_State.m_Height = s_State.m_RequestedHeight > 0 ? s_State.m_RequestedHeight : pixelHeight;
    // A run without a rendering surface never recreates one, so the
    // cameras follow the new screen size here; with a surface its
    // recreation resets them again to the same size.
    if (s_State.m_Width != previousWidth || s_State.m_Height != previousHeight)
        GetScreenCameraServices().ResetOnScreenCameraAspects();
    return orientation;
}

void EngineSurfaceRecreated(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    ScreenDeviceServices& device = GetScreenDeviceServices();
    device.AdoptBackBuffer(color, depth);
    if (color != nullptr)
    {
        // Taken from the surface actually built, and before the camera reset so the aspects follow
        // it. A null colour surface leaves the old size.
        s_State.m_Width = color->m_Width;
        s_State.m_Height = color->m_Height;
    }
    GetScreenCameraServices().ResetOnScreenCameraAspects();
    device.SetActiveRenderTarget(color, depth);
}

// Unlike GetWidth and GetHeight this prefers the request, so the shell learns the new size before
// the surface is rebuilt to it.
void EngineGetRenderingResolution(int32_t& width, int32_t& height)
{
    width = s_State.m_RequestedWidth > 0 ? s_State.m_RequestedWidth : s_State.m_Width;
    height = s_State.m_RequestedHeight > 0 ? s_State.m_RequestedHeight : s_State.m_Height;
}

bool EngineIsOrientationAllowed(int32_t orientation)
{
    const ScreenManager* manager = GetScreenManagerPtr();
    // Orientation 3 tests bit 4; 0 has no bit and is refused, as is every orientation while there
    // is no manager.
    return manager != nullptr && (manager->GetAllowedOrientations() & OrientationBit(orientation)) != 0;
}

int32_t EngineGetTargetOrientation()
{
    return GetTargetOrientation();
}

bool EngineIsAutorotating()
{
    return s_State.m_RequestedOrientation == kScreenAutoRotationRequest;
}
} // namespace Nuvra
