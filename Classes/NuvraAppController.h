#pragma once
// NuvraAppController: the application delegate. It builds the root view at
// launch, starts the engine once the application first becomes active,
// turns the life-cycle callbacks into engine focus, pause and clean-up
// calls, drives one engine frame per display-link tick and switches root
// view controllers when the orientation request changes. Every callback
// prints its "-> ..." line on standard output first. Main thread only.
//
//   NuvraAppController controller(engine, platform, bundlePath);
//   controller.applicationDidFinishLaunching();
//   controller.applicationDidBecomeActive();      // schedules startNuvra on the run loop
//   ... the run loop runs startNuvra, the display link ticks ...
//   controller.applicationWillTerminate();

#include "Classes/GLES/GlesHelper.h"
#include "Classes/UI/NuvraView.h"
#include "Classes/UI/NuvraViewControllerBase.h"
#include "Classes/UI/SplashScreen.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Nuvra
{
class ShellDisplayLink;
class ShellEngine;
class ShellPlatform;

// The on-screen keyboard's part in a reorientation: the keyboard delegate
// keeps its input up while the keyboard turns (nothing before it exists).
class ShellKeyboard
{
public:
    virtual ~ShellKeyboard() = default;
    virtual void StartReorientation();
    virtual void FinishReorientation();
};

inline constexpr int32_t kAppSupportedInterfaceOrientations = 30;

class NuvraAppController
{
public:
    NuvraAppController(ShellEngine& engine, ShellPlatform& platform, std::string bundlePath);
    ~NuvraAppController();

    // --- Life cycle ---------------------------------------------------------
    bool applicationDidFinishLaunching();
    void applicationDidBecomeActive();
    void applicationWillResignActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationDidReceiveMemoryWarning();
    void applicationWillTerminate();
    int32_t supportedInterfaceOrientationsForWindow() const { return kAppSupportedInterfaceOrientations; }
    void startNuvra();
    // A script asked to quit; the engine is already cleaned up.
    void QuitApplication();
    bool paused() const;
    void setPaused(bool paused);

    // --- Rendering ----------------------------------------------------------
    void selectRenderingAPI();
    int32_t renderingAPI();
    void createDisplayLink();
    void repaintDisplayLink();
    void repaint();
    void RenderFrame();
    void callbackFramerateChange(float framesPerSecond);
    // The device is up: the surfaces' capabilities, the render delegate and
    // the main surface's first build.
    void callbackGfxInited();
    void recreateGLESSurfaceIfNeeded();
    // The main display's surface rebuilt for the view and the engine's request.
    void RebuildMainSurface();
    // Rebuilds that changed the main surface.
    int32_t GetMainSurfaceRebuildCount() const { return m_MainSurfaceRebuilds; }
    ShellDisplayLink* GetDisplayLink() const { return m_DisplayLink; }

    // --- View handling ------------------------------------------------------
    std::unique_ptr<NuvraView> createNuvraView();
    NuvraViewControllerBase* createRootViewControllerForOrientation(int32_t orientation);
    NuvraViewControllerBase* createRootViewController();
    void willStartWithViewController(NuvraViewControllerBase* controller);
    void willTransitionToViewController(NuvraViewControllerBase* to, NuvraViewControllerBase* from);
    void transitionToViewController(NuvraViewControllerBase* controller);
    void interfaceWillChangeOrientationTo(int32_t orientation);
    void interfaceDidChangeOrientationFrom(int32_t orientation);
    void updateAppOrientation(int32_t orientation);
    // No snapshot can be taken: the last frame stays up while inactive.
    bool createSnapshotView() { return false; }
    void createUI();
    void showGameUI();
    // The launch splash, shown from createUI until showGameUI.
    const LaunchSplash& GetSplash() const { return m_Splash; }
    void orientInterface(int32_t orientation);
    void orientNuvra(int32_t orientation) { orientInterface(orientation); }
    void checkOrientationRequest();
    void PostViewControllerNotification(const char* name);

    NuvraView* nuvraView() const { return m_NuvraView.get(); }
    NuvraViewControllerBase* rootViewController() const { return m_RootController; }
    // The controller the window shows; null until the game UI is up.
    NuvraViewControllerBase* GetWindowRootViewController() const { return m_WindowRootController; }
    NuvraViewControllerBase* GetAutorotatingController() const { return m_ViewControllerForOrientation[0].get(); }
    int32_t interfaceOrientation() const { return m_CurOrientation; }

    ShellEngine& GetEngine() { return m_Engine; }
    ShellPlatform& GetPlatform() { return m_Platform; }
    ShellKeyboard& GetKeyboard() { return *m_Keyboard; }
    void SetKeyboard(ShellKeyboard* keyboard);

private:
    bool EnsureRenderingAPISelected() const;
    RenderingSurfaceParams MainSurfaceRequest();
    void FitRootViewToOrientation(int32_t orientation);
    void PresentSplash();

    ShellEngine& m_Engine;
    ShellPlatform& m_Platform;
    std::string m_BundlePath;
    ShellKeyboard m_NullKeyboard;
    ShellKeyboard* m_Keyboard = &m_NullKeyboard;

    std::unique_ptr<NuvraView> m_NuvraView;
    NuvraViewControllerBase* m_RootController = nullptr;
    NuvraViewControllerBase* m_WindowRootController = nullptr;
    std::unique_ptr<NuvraViewControllerBase> m_ViewControllerForOrientation[5];
    int32_t m_CurOrientation = kOrientationUnknown;
    ShellDisplayLink* m_DisplayLink = nullptr;
    bool m_Launched = false;
    LaunchSplash m_Splash;

    int32_t m_SelectedRenderingAPI = 0;
    int32_t m_MainSurfaceRebuilds = 0;
    bool m_RenderingAPISelectionRan = false;
};

// The rendering API the controller selected (0 until selection, and when none could be made).
int32_t NuvraSelectedRenderingAPI();
} // namespace Nuvra
