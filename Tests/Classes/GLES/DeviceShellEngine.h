/*
 * Gives a test a shell engine whose graphics are real and whose other calls do nothing or return
 * fixed answers. InitApplicationGraphics makes the engine itself the rendering API source and then
 * creates the device; PlayerLoop clears and presents through the global device. Cleanup takes
 * these down in reverse order and puts the former source back. SetRenderingAPI has to come before
 * InitApplicationGraphics, because the engine reports API 0 until then.
 */
#pragma once
// An engine for the shell's controller on Mesa that only makes the OpenGL
// ES device and clears each frame to blue-ish (0, 0.5, 1); it keeps the
// pause it is given and counts the frames it rendered.

#include "Classes/ShellEngine.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsServices.h"

#include <vector>

namespace Nuvra::Testing
{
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
    bool IsPaused() override { return m_Paused; }
    void SetPause(bool paused) override
    {
        m_Paused = paused;
        m_PauseCalls.push_back(paused);
    }
    void WillResignActive() override {}
    void DidBecomeActive() override {}
    void UpdateInputs() override {}
    void DeliverDeferredEvents() override {}
    bool PlayerLoop() override
    {
        // Counted before the device check, so a call made without a device adds to the count too.
        ++m_Frames;
        if (!HasGfxDevice())
            return true;
        GetGfxDevice().Clear(7u, ColorRGBA{0.0f, 0.5f, 1.0f, 1.0f}, 1.0f, 0);
        GetGfxDevice().PresentFrame();
        return true;
    }
    void Cleanup() override
    {
        // A null device makes a second Cleanup, or one with no graphics start-up before it, do
        // nothing.
        if (m_Device == nullptr)
            return;
        // The global pointer goes first, so nothing can reach the device through it once it is
        // deleted.
        SetGfxDevice(nullptr);
        NUVRA_DELETE(m_Device, kMemGfxDevice);
        m_Device = nullptr;
        SetRenderingAPISource(m_Previous);
    }
    void FinishRendering() override {}
    int32_t AppInBackgroundBehavior() override { return 0; }
    // Orientation 0 is answered with 1, the value GetTargetOrientation gives; another value, such
    // as 3, comes back as it is.
    int32_t ReportViewResize(int32_t, int32_t, int32_t orientation) override { return orientation == 0 ? 1 : orientation; }
    bool IsAutorotating() override { return false; }
    int32_t GetTargetOrientation() override { return 1; }
    bool IsOrientationAllowed(int32_t) override { return true; }

    GfxDevice* m_Device = nullptr;
    bool m_Paused = false;
    // Every SetPause, in order.
    std::vector<bool> m_PauseCalls;
    // Frames the engine rendered itself (not while paused).
    int32_t m_Frames = 0;

private:
    int32_t m_API = 0;
    RenderingAPISource* m_Previous = nullptr;
};
} // namespace Nuvra::Testing
