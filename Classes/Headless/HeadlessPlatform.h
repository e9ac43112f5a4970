#pragma once
// The headless backend: the platform under the application controller
// without a window system. Its run loop holds the controller's deferred
// calls, its display link runs on the virtual clock, its main screen is a
// configured size, and no rendering context can be made yet (the rendering
// API stays 0 and the engine runs on its stand-in device).
//
//   HeadlessPlatform platform(config);      // installs the virtual clock
//   NuvraAppController controller(engine, platform, bundle);
//   RunHeadless(controller, platform, replay, 300);

#include "Classes/Headless/HeadlessInput.h"
#include "Classes/Headless/HeadlessRunLoop.h"
#include "Classes/Headless/ReplayFile.h"
#include "Classes/Headless/VirtualDisplayLink.h"
#include "Classes/ShellPlatform.h"
#include "Runtime/Core/Utilities/PlayerClock.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Nuvra
{
class NuvraAppController;

inline constexpr int64_t kDefaultHeadlessFrames = 300;

struct HeadlessConfig
{
    int64_t m_Frames = kDefaultHeadlessFrames;
    std::string m_ReplayPath;
    ShellScreen m_Screen{375.0f, 667.0f, 2.0f};
    int32_t m_ProcessorCount = 2;
    // Screen dots per inch.
    float m_DPI = 160.0f;
};

// "-frames N" (a whole number, 0 or more; anything else keeps the default)
// and "-replay <path>".
HeadlessConfig ParseHeadlessArguments(int argc, char** argv);

// The process's virtual clock, installed as the engine's clock: from
// process start every time the engine reads comes from it.
ManualPlayerClock& InstallHeadlessClock();

class HeadlessPlatform final : public ShellPlatform
{
public:
    HeadlessPlatform(const HeadlessConfig& config, ManualPlayerClock& clock);

    void PerformOnMainRunLoop(std::function<void()> call) override { m_RunLoop.Enqueue(std::move(call)); }
    void DispatchToMainQueue(std::function<void()> block) override { m_RunLoop.Enqueue(std::move(block)); }
    ShellDisplayLink* CreateDisplayLink(std::function<void()> tick) override;
    bool CreateRenderingContext(int32_t) override { return false; }
    bool LoadMetal() override { return false; }
    ShellScreen GetMainScreen() const override { return m_Config.m_Screen; }
    int32_t GetProcessorCount() const override { return m_Config.m_ProcessorCount; }
    bool IsIgnoringInteractionEvents() const override { return false; }
    void PumpRunLoop() override { ++m_RunLoopPumps; }
    void RecreateMainSurface() override { ++m_SurfaceRebuilds; }
    void ExitProcess(int code) override;

    HeadlessRunLoop& GetRunLoop() { return m_RunLoop; }
    VirtualDisplayLink* GetDisplayLink() const { return m_DisplayLink.get(); }
    ManualPlayerClock& GetClock() { return m_Clock; }
    HeadlessInput& GetInput() { return m_Input; }
    int32_t GetSurfaceRebuildCount() const { return m_SurfaceRebuilds; }
    int32_t GetRunLoopPumpCount() const { return m_RunLoopPumps; }

private:
    HeadlessConfig m_Config;
    ManualPlayerClock& m_Clock;
    HeadlessRunLoop m_RunLoop;
    HeadlessInput m_Input;
    std::unique_ptr<VirtualDisplayLink> m_DisplayLink;
    int32_t m_SurfaceRebuilds = 0;
    int32_t m_RunLoopPumps = 0;
};

// Drives the controller through a run: launch, the first activation (the
// engine starts from the run loop), `frames` display-link ticks with the
// replay's events before the tick of their frame, then termination.
// Answers the exit code.
int RunHeadless(NuvraAppController& controller, HeadlessPlatform& platform, const ReplayFile& replay, int64_t frames);

// The player's application run: the bundle beside the program, the
// information file, the replay, the controller over the engine's entry points.
int RunHeadlessApplication(int argc, char** argv);
} // namespace Nuvra
