#include "Classes/NuvraAppController.h"

#include "Classes/GLES/DeviceOwnershipScope.h"
#include "Classes/GLES/DisplayManager.h"
#include "Classes/GLES/RenderPluginDelegate.h"
#include "Classes/NotificationCenter.h"
#include "Classes/ShellAssert.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellFlags.h"
#include "Classes/ShellPlatform.h"
#include "Classes/Video/FullScreenVideo.h"
#include "Classes/Video/ShellViews.h"
#include "Classes/Video/VideoPlayer.h"
#include "Runtime/Platform/Keyboard.h"

#include <cstdio>

namespace Nuvra
{
namespace
{
// The life-cycle lines reach standard output at once, whatever it is.
void PrintLifeCycleLine(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}
} // namespace

NuvraAppController::NuvraAppController(ShellEngine& engine, ShellPlatform& platform, std::string bundlePath)
    : m_Engine(engine), m_Platform(platform), m_BundlePath(std::move(bundlePath))
{
    // The shell's views (full-screen video) ask this controller for the
    // root view, the run loop and the engine's pause.
    SetShellViewHost(this);
    ConnectMediaLayerToShell();
}

NuvraAppController::~NuvraAppController()
{
    if (GetShellViewHost() == this)
        SetShellViewHost(nullptr);
}

void NuvraAppController::SetKeyboard(ShellKeyboard* keyboard)
{
    m_Keyboard = keyboard != nullptr ? keyboard : &m_NullKeyboard;
}

void ShellKeyboard::StartReorientation()
{
    KeyboardDelegate::StartReorientation();
}

void ShellKeyboard::FinishReorientation()
{
    KeyboardDelegate::FinishReorientation();
}

bool NuvraAppController::applicationDidFinishLaunching()
{
    PrintLifeCycleLine("-> applicationDidFinishLaunching()");
    m_Engine.InitApplicationNoGraphics(m_BundlePath.c_str());
    selectRenderingAPI();
    m_Engine.SetRenderingAPI(m_SelectedRenderingAPI);
    m_NuvraView = createNuvraView();
    createUI();
    m_Launched = true;
    GetNotificationCenter().Post(kApplicationDidFinishLaunching, this);
    return true;
}

void NuvraAppController::applicationDidBecomeActive()
{
    PrintLifeCycleLine("-> applicationDidBecomeActive()");
    // Snapshot removal: none is ever made, but the block still runs later
    // on the main queue, as the snapshot's creation would.
    m_Platform.DispatchToMainQueue([] {});
    if (engineReady)
    {
        if (m_Engine.IsPaused() && !pausedWhenResigned)
        {
            m_Engine.DidBecomeActive();
            m_Engine.SetPause(false);
        }
        m_Engine.SetFocus(true);
    }
    else if (!startScheduled)
    {
        startScheduled = true;
        m_Platform.PerformOnMainRunLoop([this] { startNuvra(); });
    }
    appInactive = false;
    GetNotificationCenter().Post(kApplicationDidBecomeActive, this);
}

void NuvraAppController::startNuvra()
{
    if (!SHELL_ASSERT(!engineReady, "[NuvraAppController startNuvra:] called after Nuvra has been initialized"))
        return;
    m_Engine.InitApplicationGraphics();
    callbackGfxInited();
    // The engine knows the connected displays before the first scene loads.
    if (DisplayManager* displays = DisplayManager::Instance())
        displays->updateDisplayListInEngine();
    m_Engine.LoadApplication();
    showGameUI();
    createDisplayLink();
    m_Engine.SetFocus(true);
    // The player's "-video" clip plays over the paused game before its first frame.
    StartStartupVideo(m_BundlePath + "/Data");
}

void NuvraAppController::applicationWillResignActive()
{
    PrintLifeCycleLine("-> applicationWillResignActive()");
    if (engineReady)
    {
        m_Engine.SetFocus(false);
        pausedWhenResigned = m_Engine.IsPaused();
        const int32_t behavior = m_Engine.AppInBackgroundBehavior();
        if (!pausedWhenResigned && (behavior == 0 || behavior == 1))
        {
            m_Engine.WillResignActive();
            // One more frame: it tells scripts about the pause.
            repaint();
            m_Engine.SetPause(true);
            m_Platform.DispatchToMainQueue([this] {
                if (appInactive)
                    createSnapshotView();
            });
        }
    }
    appInactive = true;
    GetNotificationCenter().Post(kApplicationWillResignActive, this);
}

void NuvraAppController::applicationDidEnterBackground()
{
    PrintLifeCycleLine("-> applicationDidEnterBackground()");
    GetNotificationCenter().Post(kApplicationDidEnterBackground, this);
}

void NuvraAppController::applicationWillEnterForeground()
{
    PrintLifeCycleLine("-> applicationWillEnterForeground()");
    // The surface check joins here with the display manager; the view's
    // own rebuild request is all there is until then.
    if (engineReady && m_NuvraView != nullptr && m_NuvraView->NeedsRecreate())
        m_NuvraView->recreateGLESSurface();
    GetNotificationCenter().Post(kApplicationWillEnterForeground, this);
}

void NuvraAppController::applicationDidReceiveMemoryWarning()
{
    PrintLifeCycleLine("WARNING -> applicationDidReceiveMemoryWarning()");
}

void NuvraAppController::applicationWillTerminate()
{
    PrintLifeCycleLine("-> applicationWillTerminate()");
    GetNotificationCenter().Post(kApplicationWillTerminate, this);
    // The display surfaces' engine records go back to the device before it
    // ends. Behind a render worker the displays go only once the worker has
    // presented the last frame sent to them, and their GL work runs here
    // with the context.
    {
        DeviceOwnershipScope ownership;
        DisplayManager::Destroy();
    }
    m_Engine.Cleanup();
}

void NuvraAppController::QuitApplication()
{
    appInactive = true;
    m_Platform.ExitProcess(0);
}

bool NuvraAppController::paused() const
{
    return m_Engine.IsPaused();
}

void NuvraAppController::setPaused(bool paused)
{
    m_Engine.SetPause(paused);
}
} // namespace Nuvra
