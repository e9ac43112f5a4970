#pragma once
// An engine for shell tests that follow input: the entry points run the
// engine's own input steps (input state at start, deferred events, the
// touch publish with its controller poll) and every frame calls Frame,
// where the test reads what the scripts would see.
//
//   class Recorder final : public InputStepsShellEngine { void Frame() override { ... } };

#include "Classes/ShellEngine.h"
#include "Runtime/Platform/Keyboard.h"
#include "Runtime/Platform/TouchTracking.h"

namespace Nuvra::Testing
{
class InputStepsShellEngine : public ShellEngine
{
public:
    void InitApplicationNoGraphics(const char*) override {}
    int32_t SelectRenderingAPI(int32_t, int32_t*) override { return 0; }
    void SetRenderingAPI(int32_t) override {}
    void InitApplicationGraphics() override { InitInputState(); }
    void LoadApplication() override {}
    int32_t DisplayLinkFrameRate() override { return 30; }
    void SetFocus(bool) override {}
    bool IsPaused() override { return false; }
    void SetPause(bool) override {}
    void WillResignActive() override {}
    void DidBecomeActive() override {}
    void DeliverDeferredEvents() override { EngineDeliverDeferredEvents(); }
    void UpdateInputs() override { PublishTouches(); }
    bool PlayerLoop() override
    {
        Frame();
        return true;
    }
    void Cleanup() override {}
    void FinishRendering() override {}
    int32_t AppInBackgroundBehavior() override { return 0; }
    int32_t ReportViewResize(int32_t, int32_t, int32_t orientation) override { return orientation == 0 ? 1 : orientation; }
    bool IsAutorotating() override { return false; }
    int32_t GetTargetOrientation() override { return 1; }
    bool IsOrientationAllowed(int32_t) override { return true; }

protected:
    // One frame of the player loop; it ends the frame's input itself.
    virtual void Frame() = 0;
};
} // namespace Nuvra::Testing
