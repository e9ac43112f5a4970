#pragma once
// The desktop backend: the platform under the application controller in an
// SDL2 window. The window's size in points is the root view's; its events
// become the same application callbacks, root-view reports, touches,
// controller and text input the headless backend replays. Frames render
// with OpenGL ES through the same surfaceless EGL layer as headless runs
// (a pbuffer of the view's size in pixels), and each presented frame is
// copied into the window, so the window needs no GL context of its own and
// works on any SDL video driver, its dummy driver included.
//
//   if (DesktopDisplayAvailable()) {       // SDL's video start-up found a display
//       DesktopPlatform platform(config, GetPlayerClock());
//       NuvraAppController controller(engine, platform, bundle);
//       platform.SetController(&controller);
//       RunDesktop(controller, platform, frames);   // until the window closes
//   }
//
// Window focus lost and gained drive resign-active and become-active,
// minimise and restore the background and foreground callbacks, closing
// the window the terminate path. The left mouse button is one direct
// touch, touch-screen fingers touches of their own; game controllers with
// SDL's standard layout are the controller source (start is the pause
// button); an accelerometer sensor, when there is one, is the tilt source;
// typed text feeds the on-screen keyboard while it is shown (Enter is Done,
// Escape Cancel). Keyboard keys are the input manager's key codes, as a
// replay's key events are; the mouse wheel is its scroll delta.

#include "Classes/Desktop/DesktopCopyBuffer.h"
#include "Classes/Desktop/RealTimeDisplayLink.h"
#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/ShellPlatform.h"
#include "Classes/UI/SplashScreen.h"
#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Player/ScreenSeams.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace Nuvra
{
class NuvraAppController;
class WindowPresenter;

struct DesktopConfig
{
    // "-frames N": display-link frames before termination; -1 runs until
    // the window closes.
    int64_t m_Frames = -1;
    // The root view's size in points, portrait; landscape swaps it. The
    // reference size: the headless screen's pixels, so a window shows what
    // the frames of a headless run show (smaller when the display is).
    ShellScreen m_Screen{750.0f, 1334.0f, 1.0f};
    bool m_Landscape = false;
    bool m_Rendering = true;
    bool m_GLES2Only = false;
    std::vector<int64_t> m_PngFrames;
    std::string m_PngFolder = "."; // "-out <folder>", as headless
    float m_DPI = 96.0f;
    // "-adsnofill": the local ad service answers with errors.
    bool m_AdsFill = true;
    std::string m_Title = "Nuvra";
};

// "-frames N", "-gles2", "-pngframes <list>" as for headless runs,
// "-landscape" and "-adsnofill".
DesktopConfig ParseDesktopArguments(int argc, char** argv);

// The screen scaled down, keeping its shape, until it fits a display of
// that size in either orientation (the game may turn the window); a screen
// that fits, or an unknown display size (0), is kept.
ShellScreen FitScreenToDisplay(const ShellScreen& screen, int displayWidth, int displayHeight);

// Starts SDL's video and answers whether it found a display. "-headless"
// among the arguments answers false without asking. SDL's video stays up
// when it answers true.
bool DesktopDisplayAvailable(int argc, char** argv);

class DesktopPlatform final : public ShellPlatform, public ScreenShellServices
{
public:
    // SDL's video must be up. The window opens at once.
    DesktopPlatform(const DesktopConfig& config, const PlayerClock& clock);
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    bool IsOpen() const { return m_Window != nullptr; }
    // The controller the window's events drive.
    void SetController(NuvraAppController* controller) { m_Controller = controller; }

    void PerformOnMainRunLoop(std::function<void()> call) override;
    void DispatchToMainQueue(std::function<void()> block) override;
    ShellDisplayLink* CreateDisplayLink(std::function<void()> tick) override;
    bool CreateRenderingContext(int32_t api) override;
    bool LoadMetal() override { return false; }
    ShellScreen GetMainScreen() const override { return m_Screen; }
    int32_t GetProcessorCount() const override;
    bool IsIgnoringInteractionEvents() const override { return false; }
    void PumpRunLoop() override;
    void RecreateMainSurface() override;
    void ExitProcess(int code) override;
    void SplashChanged(const LaunchSplash* splash) override;

    // The screen manager's idle timer is SDL's screen saver switch.
    bool IsIdleTimerEnabled() override;
    void SetIdleTimerEnabled(bool enabled) override;
    void ReevaluateDeviceOrientation() override {}

    // Handles every event waiting in SDL's queue; false once the window
    // was closed (the controller has then terminated).
    bool ProcessEvents();
    // One event.
    bool HandleEvent(const SDL_Event& event);
    // After a frame: the window takes the root view's size when an
    // orientation request turned it.
    void FollowRootView();
    HeadlessRunLoop& GetRunLoop() { return m_Offscreen.GetRunLoop(); }
    RealTimeDisplayLink* GetDisplayLink() const { return m_DisplayLink.get(); }
    SDL_Window* GetWindow() const { return m_Window; }
    int32_t GetSurfaceRebuildCount() const { return m_Offscreen.GetSurfaceRebuildCount(); }
    int32_t GetControllerCount() const { return static_cast<int32_t>(m_Controllers.size()); }
    HeadlessPlatform& GetOffscreen() { return m_Offscreen; }

private:
    void HandleWindowEvent(const SDL_Event& event);
    void HandleResize();
    void DispatchInput(ReplayEventKind kind, const ReplayInput& input);
    void DispatchMouse(const SDL_Event& event);
    void DispatchPointer(const SDL_Event& event);
    void DispatchKey(const SDL_Event& event);
    void DispatchWheel(const SDL_Event& event);
    void DispatchFinger(const SDL_Event& event);
    void AddController(int32_t deviceIndex);
    void RemoveController(int32_t instanceID);
    int32_t ControllerIndex(int32_t instanceID) const;
    void OpenAccelerometer();

    DesktopConfig m_Config;
    const PlayerClock& m_Clock;
    // The rendering, run loop and input parts the headless backend has; its
    // clock follows the real one for input timestamps.
    ManualPlayerClock m_InputClock;
    HeadlessPlatform m_Offscreen;
    ShellScreen m_Screen;
    SDL_Window* m_Window = nullptr;
    std::unique_ptr<WindowPresenter> m_Presenter;
    // The desktop's clipboard as the system copy buffer while the window is open.
    DesktopCopyBuffer m_CopyBuffer;
    SystemCopyBufferStore* m_PreviousCopyBuffer = nullptr;
    std::unique_ptr<RealTimeDisplayLink> m_DisplayLink;
    NuvraAppController* m_Controller = nullptr;
    ScreenShellServices* m_PreviousShellServices = nullptr;
    // Open controllers by SDL instance, in the order of the controller list.
    std::vector<std::pair<int32_t, _SDL_GameController*>> m_Controllers;
    _SDL_Sensor* m_Accelerometer = nullptr;
    // SDL finger id -> touch identity; the mouse is identity 1.
    std::map<int64_t, int64_t> m_Fingers;
    int64_t m_NextFingerIdentity = 2;
    bool m_MouseDown = false;
    bool m_Closed = false;
};

// Launch, the first activation, then display-link frames paced by the real
// clock with the window's events between them, until the window closes or
// `frames` frames ran (-1: no limit); then termination. Answers the exit code.
int RunDesktop(NuvraAppController& controller, DesktopPlatform& platform, int64_t frames);

// The player's windowed run, as RunHeadlessApplication is its headless one.
int RunDesktopApplication(int argc, char** argv);
} // namespace Nuvra
