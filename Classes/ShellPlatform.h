#pragma once
// What the application controller needs from the platform under it: the
// main run loop and main queue for its deferred calls, a display link, the
// rendering-context probe, the main screen and the end of the process. The
// headless backend (Classes/Headless) answers it without a window system.

#include <cstdint>
#include <functional>

namespace Nuvra
{
struct LaunchSplash;

// Calls its target once per screen refresh, every `interval` refreshes.
class ShellDisplayLink
{
public:
    virtual ~ShellDisplayLink() = default;
    virtual void SetFrameInterval(int32_t interval) = 0;
    virtual int32_t GetFrameInterval() const = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPaused() const = 0;
};

struct ShellScreen
{
    float m_Width = 0.0f; // points
    float m_Height = 0.0f;
    float m_Scale = 1.0f; // pixels per point
};

class ShellPlatform
{
public:
    virtual ~ShellPlatform() = default;

    // A call on the main run loop after the current callback returns.
    virtual void PerformOnMainRunLoop(std::function<void()> call) = 0;
    // A block on the main queue.
    virtual void DispatchToMainQueue(std::function<void()> block) = 0;
    // A display link calling tick, added to the main run loop; the platform owns it.
    virtual ShellDisplayLink* CreateDisplayLink(std::function<void()> tick) = 0;
    // Whether a rendering context of the API (2 or 3) can be made.
    virtual bool CreateRenderingContext(int32_t api) = 0;
    virtual bool LoadMetal() = 0;
    virtual ShellScreen GetMainScreen() const = 0;
    virtual int32_t GetProcessorCount() const = 0;
    virtual bool IsIgnoringInteractionEvents() const = 0;
    // Lets pending input events through before the next frame.
    virtual void PumpRunLoop() = 0;
    // The main display's rendering surface is rebuilt for the view's size.
    virtual void RecreateMainSurface() = 0;
    // Ends the process with the exit code.
    virtual void ExitProcess(int code) = 0;
    // The launch splash came up (or changed), or went (null).
    virtual void SplashChanged(const LaunchSplash* splash) {}
};
} // namespace Nuvra
