#pragma once
// ScreenManagerIPhone: the screen manager of the mobile shell. The shell,
// not the engine, owns the screen: it reports the root view's size and
// orientation into one process-wide MobileScreenState, scripts' resolution
// and orientation requests are recorded there, and the shell reads back the
// rendering resolution and orientation to use. Requests take effect when
// the shell next checks its surface or orientation.
//
//   int32_t orientation = EngineReportViewResize(1136, 640, 1);   // 3
//   int32_t width, height;
//   EngineGetRenderingResolution(width, height);
//
// Main thread only.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Player/ScreenManager.h"

#include <cstdint>

namespace Nuvra
{
// Shared between the shell and the engine for the life of the process.
struct MobileScreenState
{
    int32_t m_SystemWidth = 0;
    int32_t m_SystemHeight = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RequestedWidth = -1; // 0 or below: none
    int32_t m_RequestedHeight = -1;
    int32_t m_CurrentOrientation = 0;
    int32_t m_RequestedOrientation = 0; // 5: auto-rotation
};

MobileScreenState& GetMobileScreenState();
// Back to the initial values (a new process's state; tests).
void ResetMobileScreenState();
// The requested orientation, or the current one while auto-rotating.
int32_t GetTargetOrientation();

class ScreenManagerIPhone final : public ScreenManager
{
public:
    // The idle timer's timeout as scripts read it while it runs.
    static constexpr int32_t kIdleTimerSleepTimeout = 15;

    void StoreResolution(int32_t width, int32_t height, int32_t fullScreen, int32_t refreshRate) override;
    bool SetResolutionNow(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate) override;
    Resolution GetCurrentResolution() const override;
    int32_t GetSleepTimeout() const override;
    void SetSleepTimeout(int32_t value) override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    float GetDPI() const override;
    void RequestOrientation(int32_t orientation) override;
    int32_t GetScreenOrientation() const override;
    void SetScreenOrientation(int32_t orientation) override;
};

// Turns the requested size to fit the orientation: portrait (1, 2) makes it
// taller than wide, landscape (3, 4) wider than tall; only when both
// requested values are at least 1.
void FitRequestedSize(int32_t orientation);

// Engine entries for the shell.
// The root view's size report; answers the orientation corrected against
// the view's shape (0, changing nothing else, when the content orientation is 0).
int32_t EngineReportViewResize(int32_t pixelWidth, int32_t pixelHeight, int32_t contentOrientation);
// The main display's surfaces were rebuilt.
void EngineSurfaceRecreated(RenderSurfaceHandle color, RenderSurfaceHandle depth);
void EngineGetRenderingResolution(int32_t& width, int32_t& height);
bool EngineIsOrientationAllowed(int32_t orientation);
int32_t EngineGetTargetOrientation();
bool EngineIsAutorotating();
} // namespace Nuvra
