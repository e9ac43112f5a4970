#pragma once
// The engine seen by the shell tests: each entry-point call is recorded by
// name (with its argument where it has one), the pause state follows
// SetPause, and the screen answers come from fields the test sets. The real
// entry points run the player from a Data folder once per process; the
// end-to-end runs of the player program cover them with the shell.

#include "Classes/ShellEngine.h"

#include <string>
#include <vector>

namespace Nuvra::Testing
{
class RecordingShellEngine final : public ShellEngine
{
public:
    void InitApplicationNoGraphics(const char*) override { Record("InitApplicationNoGraphics"); }
    int32_t SelectRenderingAPI(int32_t maxCount, int32_t* apis) override
    {
        Record("SelectRenderingAPI");
        int32_t written = 0;
        for (int32_t api : m_BuildAPIs)
        {
            if (written < maxCount)
                apis[written++] = api;
        }
        return written;
    }
    void SetRenderingAPI(int32_t api) override { Record("SetRenderingAPI(" + std::to_string(api) + ")"); }
    void InitApplicationGraphics() override { Record("InitApplicationGraphics"); }
    void LoadApplication() override { Record("LoadApplication"); }
    int32_t DisplayLinkFrameRate() override { return m_FrameRate; }
    void SetFocus(bool focused) override { Record(focused ? "SetFocus(true)" : "SetFocus(false)"); }
    bool IsPaused() override { return m_Paused; }
    void SetPause(bool paused) override
    {
        Record(paused ? "SetPause(true)" : "SetPause(false)");
        m_Paused = paused;
    }
    void WillResignActive() override { Record("WillResignActive"); }
    void DidBecomeActive() override { Record("DidBecomeActive"); }
    // Not recorded: the frame's calls read the same with or without it.
    void DeliverDeferredEvents() override { ++m_DeferredDeliveries; }
    void UpdateInputs() override { Record("UpdateInputs"); }
    bool PlayerLoop() override
    {
        Record("PlayerLoop");
        ++m_Frames;
        return true;
    }
    void Cleanup() override { Record("Cleanup"); }
    void FinishRendering() override { Record("FinishRendering"); }
    int32_t AppInBackgroundBehavior() override { return m_BackgroundBehavior; }
    int32_t ReportViewResize(int32_t width, int32_t height, int32_t orientation) override
    {
        m_ReportedWidth = width;
        m_ReportedHeight = height;
        ++m_ResizeReports;
        // The screen manager keeps the orientation the view reports, or
        // portrait for an unknown one.
        return orientation == 0 ? 1 : orientation;
    }
    bool IsAutorotating() override { return m_Autorotating; }
    int32_t GetTargetOrientation() override { return m_TargetOrientation; }
    bool IsOrientationAllowed(int32_t orientation) override { return (m_AllowedMask & (1 << (orientation - 1))) != 0; }

    // Calls since the last Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> calls;
        calls.swap(m_Calls);
        return calls;
    }

    std::vector<int32_t> m_BuildAPIs{2};
    int32_t m_FrameRate = 30;
    int32_t m_DeferredDeliveries = 0;
    bool m_Paused = false;
    int32_t m_BackgroundBehavior = 0;
    bool m_Autorotating = false;
    int32_t m_TargetOrientation = 1;
    int32_t m_AllowedMask = 0xF;
    int32_t m_ReportedWidth = 0;
    int32_t m_ReportedHeight = 0;
    int32_t m_ResizeReports = 0;
    int32_t m_Frames = 0;

private:
    void Record(std::string call) { m_Calls.push_back(std::move(call)); }
    std::vector<std::string> m_Calls;
};
} // namespace Nuvra::Testing
