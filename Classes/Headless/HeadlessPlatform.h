#pragma once
// The headless backend: the platform under the application controller
// without a window system. Its run loop holds the controller's deferred
// calls, its display link runs on the virtual clock, its main screen is a
// configured size. With rendering on (the player), OpenGL ES comes through
// EGL: the main display's layer is a pbuffer of the view's size in pixels,
// a configured second screen comes and goes by replay events, and the
// frames asked for are written as PNG. Without it (most shell tests) no
// context can be made and the rendering API stays 0.
//
//   HeadlessPlatform platform(config);      // installs the virtual clock
//   NuvraAppController controller(engine, platform, bundle);
//   RunHeadless(controller, platform, replay, 300);

#include "Classes/GLES/DisplayManager.h"
#include "Classes/Headless/HeadlessInput.h"
#include "Classes/Headless/HeadlessRunLoop.h"
#include "Classes/Headless/PngFrameRequests.h"
#include "Classes/Headless/ReplayFile.h"
#include "Classes/Headless/VirtualDisplayLink.h"
#include "Classes/ShellPlatform.h"
#include "Runtime/Core/Utilities/PlayerClock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
class NuvraAppController;
class LocalAdService;

inline constexpr int64_t kDefaultHeadlessFrames = 300;
// The longest run "-frames" accepts (about 19 days at 60 frames a second).
inline constexpr int64_t kMaxHeadlessFrames = 100000000;
// The process's exit code when its switches cannot be read.
inline constexpr int kBadArgumentsExitCode = 2;

struct HeadlessConfig
{
    int64_t m_Frames = kDefaultHeadlessFrames;
    std::string m_ReplayPath;
    ShellScreen m_Screen{375.0f, 667.0f, 2.0f};
    int32_t m_ProcessorCount = 2;
    // OpenGL ES through EGL; off: no context can be made.
    bool m_Rendering = false;
    // "-gles2": OpenGL ES 2 only.
    bool m_GLES2Only = false;
    // "-pngframes 30,60": frames written as PNG into m_PngFolder ("-out
    // <folder>"; by default a "frames" folder beside the program, so frames
    // never land in the folder the player was started from). Made when missing.
    std::vector<int64_t> m_PngFrames;
    std::string m_PngFolder = ".";
    // The screen replay events connect and disconnect.
    ShellScreen m_SecondScreen{320.0f, 200.0f, 2.0f};
    // Screen dots per inch.
    float m_DPI = 160.0f;
    // Set when a switch's value cannot be read: the run does not start.
    std::string m_ArgumentError;
};

// "-frames N" (a whole number from 0 to kMaxHeadlessFrames; anything else,
// or no value, sets m_ArgumentError),
// "-replay <path>", "-gles2", "-pngframes <frame,frame,...>" and "-out <folder>".
HeadlessConfig ParseHeadlessArguments(int argc, char** argv);
// Requested PNG frames a run of that many frames never reaches (frames
// count from 0), each reported through the log; answers how many.
size_t ReportPngFramesOutsideRun(const std::vector<int64_t>& requested, int64_t frames);

// The scene a replay recorded from the title starts on: the program's
// title scene, so the scenes a launch plays before it (an intro) are not
// played and the replay's frames count from the title's first frame, as
// they were recorded. A replay recorded from the launch, and a run without
// a replay, start on the first scene. Empty (the default): every run
// starts on the first scene. Set before the run.
void SetReplayTitleScene(const char* name);
// The first scene's name for a run that plays the replay: the title scene
// unless the replay was recorded from the launch (empty: the first scene).
std::string ChooseFirstScene(bool hasReplay, const ReplayFile& replay);

// The process's virtual clock, installed as the engine's clock: from
// process start every time the engine reads comes from it.
ManualPlayerClock& InstallHeadlessClock();

class HeadlessPlatform final : public ShellPlatform
{
public:
    HeadlessPlatform(const HeadlessConfig& config, ManualPlayerClock& clock);
    ~HeadlessPlatform() override;

    void PerformOnMainRunLoop(std::function<void()> call) override { m_RunLoop.Enqueue(std::move(call)); }
    void DispatchToMainQueue(std::function<void()> block) override { m_RunLoop.Enqueue(std::move(block)); }
    ShellDisplayLink* CreateDisplayLink(std::function<void()> tick) override;
    bool CreateRenderingContext(int32_t api) override;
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

    // The second screen, by replay events (nothing without rendering).
    void ConnectSecondScreen();
    void DisconnectSecondScreen();
    PngFrameRequests* GetPngFrames() { return m_PngFrames.get(); }
    // The local ad service the replay's ad events set.
    void SetAdService(LocalAdService* ads) { m_AdService = ads; }
    LocalAdService* GetAdService() const { return m_AdService; }
    // The EGL glue while rendering is on (null otherwise).
    EGLContextGlue* GetGlue() const { return m_Glue.get(); }
    // Every frame queued for writing is on disk; before the engine ends,
    // which takes the writer's memory with it.
    void FinishFrameWriting();
    // Before each display-link tick: the frame a PNG request names.
    void SetCurrentFrame(int64_t frame);

private:
    HeadlessConfig m_Config;
    ManualPlayerClock& m_Clock;
    HeadlessRunLoop m_RunLoop;
    HeadlessInput m_Input;
    std::unique_ptr<VirtualDisplayLink> m_DisplayLink;
    int32_t m_SurfaceRebuilds = 0;
    int32_t m_RunLoopPumps = 0;
    std::unique_ptr<EGLContextGlue> m_Glue;
    GLESContextGlue* m_PreviousGlue = nullptr;
    DisplayScreen m_MainDisplayScreen;
    DisplayScreen m_SecondDisplayScreen;
    DisplayView m_MainView;
    std::unique_ptr<PngFrameRequests> m_PngFrames;
    LocalAdService* m_AdService = nullptr;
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
