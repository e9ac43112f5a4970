#pragma once
// The engine as the application controller sees it: the plain entry points
// the shell calls, gathered behind one interface so that the controller's
// order of calls can be followed call by call. The player uses
// EngineEntryPointsShellEngine, which forwards each to its entry point.

#include <cstdint>

namespace Nuvra
{
struct RenderSurfaceBase;
class ShellEngine
{
public:
    virtual ~ShellEngine() = default;

    virtual void InitApplicationNoGraphics(const char* bundlePath) = 0;
    virtual int32_t SelectRenderingAPI(int32_t maxCount, int32_t* apis) = 0;
    virtual void SetRenderingAPI(int32_t api) = 0;
    virtual void InitApplicationGraphics() = 0;
    virtual void LoadApplication() = 0;
    virtual int32_t DisplayLinkFrameRate() = 0;
    virtual void SetFocus(bool focused) = 0;
    virtual bool IsPaused() = 0;
    virtual void SetPause(bool paused) = 0;
    virtual void WillResignActive() = 0;
    virtual void DidBecomeActive() = 0;
    // Before each frame: what the engine put off to the repaint (a keyboard
    // a script opened comes up).
    virtual void DeliverDeferredEvents() = 0;
    virtual void UpdateInputs() = 0;
    // One frame; false once a script's quit request ended the engine.
    virtual bool PlayerLoop() = 0;
    virtual void Cleanup() = 0;
    virtual void FinishRendering() = 0;

    // Settings and the screen manager.
    virtual int32_t AppInBackgroundBehavior() = 0;
    virtual int32_t ReportViewResize(int32_t pixelWidth, int32_t pixelHeight, int32_t contentOrientation) = 0;
    virtual bool IsAutorotating() = 0;
    virtual int32_t GetTargetOrientation() = 0;
    virtual bool IsOrientationAllowed(int32_t orientation) = 0;

    // What the main display's surface should be (no engine: the screen's
    // own size, no MSAA, depth on, no sRGB).
    virtual void GetRenderingResolution(int32_t& width, int32_t& height) { width = height = -1; }
    virtual int32_t AntiAliasingSamples() { return 0; }
    virtual bool DisableDepthAndStencil() { return false; }
    virtual bool LinearColorSpaceActive() { return false; }
    // The main display's surfaces were rebuilt.
    virtual void SurfaceRecreated(RenderSurfaceBase* color, RenderSurfaceBase* depth) {}
};

class EngineEntryPointsShellEngine final : public ShellEngine
{
public:
    void InitApplicationNoGraphics(const char* bundlePath) override;
    int32_t SelectRenderingAPI(int32_t maxCount, int32_t* apis) override;
    void SetRenderingAPI(int32_t api) override;
    void InitApplicationGraphics() override;
    void LoadApplication() override;
    int32_t DisplayLinkFrameRate() override;
    void SetFocus(bool focused) override;
    bool IsPaused() override;
    void SetPause(bool paused) override;
    void WillResignActive() override;
    void DidBecomeActive() override;
    void DeliverDeferredEvents() override;
    void UpdateInputs() override;
    bool PlayerLoop() override;
    void Cleanup() override;
    void FinishRendering() override;
    int32_t AppInBackgroundBehavior() override;
    int32_t ReportViewResize(int32_t pixelWidth, int32_t pixelHeight, int32_t contentOrientation) override;
    bool IsAutorotating() override;
    int32_t GetTargetOrientation() override;
    bool IsOrientationAllowed(int32_t orientation) override;
    void GetRenderingResolution(int32_t& width, int32_t& height) override;
    int32_t AntiAliasingSamples() override;
    bool DisableDepthAndStencil() override;
    bool LinearColorSpaceActive() override;
    void SurfaceRecreated(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
};
} // namespace Nuvra
