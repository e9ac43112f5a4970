// The controller's rendering half: the rendering-API choice, the display
// link and one engine frame per tick.

#include "Classes/NuvraAppController.h"

#include "Classes/GLES/DeviceOwnershipScope.h"
#include "Classes/GLES/DisplayManager.h"
#include "Classes/GLES/EngineSurfaceBridge.h"
#include "Classes/GLES/RenderPluginDelegate.h"
#include "Classes/ShellAssert.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellFlags.h"
#include "Classes/ShellPlatform.h"
#include "Classes/Video/ShellViewRendering.h"
#include "Classes/Video/ShellViews.h"
#include "Kits/Video/Media/MediaMainQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Platform/EngineEntryPoints.h"

namespace Nuvra
{
namespace
{
constexpr int32_t kMaxRenderingAPIs = 3;
// Numerator for the display link's frame interval: a requested 30 frames per second gives 60 / 30
// = 2, one tick every second refresh.
constexpr double kRefreshRate = 60.0;
int32_t s_SelectedRenderingAPI = kShellAPINone;
} // namespace

// Answers from the file-level copy, so callers need no controller. It holds kShellAPINone until
// selectRenderingAPI has finished, and also afterwards if no API could be created.
int32_t NuvraSelectedRenderingAPI()
{
    return s_SelectedRenderingAPI;
}

// Runs once; a second call is logged and leaves the first choice as it was. The engine lists its
// APIs in order of preference and the first one the platform can create wins. With Metal, GLES3,
// GLES2 on iOS 7, Metal is refused by the version flag without a load attempt, GLES3 is tried
// next, and GLES2 only if that fails.
void NuvraAppController::selectRenderingAPI()
{
    if (!SHELL_ASSERT(!m_RenderingAPISelectionRan, "[NuvraAppController selectRenderingApi] called twice"))
        return;
    m_RenderingAPISelectionRan = true;
    int32_t list[kMaxRenderingAPIs] = {};
    // The returned count bounds the reads of list below, so it must not exceed the maximum passed
    // in.
    const int32_t count = m_Engine.SelectRenderingAPI(kMaxRenderingAPIs, list);
    m_SelectedRenderingAPI = kShellAPINone;
    for (int32_t index = 0; index < count && m_SelectedRenderingAPI == kShellAPINone; ++index)
    {
        const int32_t api = list[index];
        bool created = false;
        if (api == kShellAPIOpenGLES2)
            created = m_Platform.CreateRenderingContext(api);
        else if (api == kShellAPIOpenGLES3)
            created = iosAtLeast7_0 && m_Platform.CreateRenderingContext(api);
        else if (api == kShellAPIMetal)
            created = iosAtLeast8_0 && m_Platform.LoadMetal();
        if (created)
            m_SelectedRenderingAPI = api;
    }
    s_SelectedRenderingAPI = m_SelectedRenderingAPI;
}

int32_t NuvraAppController::renderingAPI()
{
    // No context can be made without a display system here: a selection
    // that found none answers 0 without complaint; only asking before any
    // selection is a fault of the caller.
    SHELL_ASSERT(m_RenderingAPISelectionRan,
                 "[NuvraAppController renderingAPI] called before [NuvraAppController selectRenderingApi]");
    return m_SelectedRenderingAPI;
}

void NuvraAppController::createDisplayLink()
{
    // The callback holds a bare this, so the controller has to outlive the link. The link is made
    // before the rate is applied because callbackFramerateChange sets the interval only on an
    // existing link.
    m_DisplayLink = m_Platform.CreateDisplayLink([this] { repaintDisplayLink(); });
    callbackFramerateChange(static_cast<float>(m_Engine.DisplayLinkFrameRate()));
}

// Turns a frame rate into a whole number of refreshes per tick, rounding down: 25 gives 2, 45
// gives 1. A rate of 120 would give 0 and is raised to 1; rates below 1, zero and negatives
// included, skip the division and also use 1.
void NuvraAppController::callbackFramerateChange(float framesPerSecond)
{
    int32_t interval = framesPerSecond >= 1.0f ? static_cast<int32_t>(kRefreshRate / framesPerSecond) : 1;
    if (interval < 1)
        interval = 1;
    // RenderFrame pumps the run loop itself only at the full rate, with two or more processors,
    // below iOS 10. It is worked out again at each rate change, even when no link exists yet.
    pumpRunLoop = interval == 1 && m_Platform.GetProcessorCount() >= 2 && !iosAtLeast10_0;
    if (m_DisplayLink != nullptr)
        m_DisplayLink->SetFrameInterval(interval);
}

void NuvraAppController::repaintDisplayLink()
{
    // The link stays paused for the whole repaint, which may pump the run loop, so that it does
    // not tick into a frame still in progress.
    if (m_DisplayLink != nullptr)
        m_DisplayLink->SetPaused(true);
    if (!appInactive)
        repaint();
    if (m_DisplayLink != nullptr)
        m_DisplayLink->SetPaused(false);
}

// One tick's work. Orientation and surface changes come first, so that the frame is drawn into a
// surface that already matches the current request.
void NuvraAppController::repaint()
{
    checkOrientationRequest();
    recreateGLESSurfaceIfNeeded();
    m_Engine.DeliverDeferredEvents();
    // The media layer's loads and players move on every tick, paused or not.
    Media::RunMediaMainQueue();
    if (!m_Engine.IsPaused())
        RenderFrame();
    else if (HasShellViews())
        RenderShellViews(); // a full-screen video over the paused game
}

// Draws one engine frame. Without a display manager or main display, main is null and the engine
// still gets its inputs and its loop; only the surface steps are skipped.
void NuvraAppController::RenderFrame()
{
    DisplayManager* displays = DisplayManager::Instance();
    NuvraDisplaySurfaceGLES* main =
        displays != nullptr && displays->GetMainDisplay() != nullptr ? displays->GetMainDisplay()->surface() : nullptr;
    // Lives until the function returns, so it also spans the quit path and the run loop pump.
    ContextScope scope(main);
    m_Engine.UpdateInputs();
    if (main != nullptr)
        EngineSetMainRenderSurface(main->engineColorBuffer, main->engineDepthBuffer);
    if (!m_Engine.PlayerLoop())
    {
        // The engine has ended, so the frame is neither finished on the displays nor committed.
        QuitApplication();
        return;
    }
    if (displays != nullptr)
        displays->endFrameRendering();
    EngineCommitMetalFrame();
    if (pumpRunLoop && !m_Platform.IsIgnoringInteractionEvents())
        m_Platform.PumpRunLoop();
}

// Completes the OpenGL ES set-up once the graphics device exists. With Metal or no API it returns
// early and leaves renderingInitialized untouched; while that is false, both surface rebuild
// methods below do nothing.
void NuvraAppController::callbackGfxInited()
{
    DisplayManager* displays = DisplayManager::Instance();
    if (displays == nullptr || displays->GetMainDisplay() == nullptr ||
        (m_SelectedRenderingAPI != kShellAPIOpenGLES2 && m_SelectedRenderingAPI != kShellAPIOpenGLES3))
        return;
    InitRenderingGLES(m_SelectedRenderingAPI);
    // Must precede the view's recreateGLESSurface call, since RebuildMainSurface returns at once
    // while this is false.
    renderingInitialized = true;
    // No render delegate is attached here; one set beforehand is told.
    displays->GetMainDisplay()->initRendering();
    if (RenderPluginDelegateProtocol* delegate = GetRenderDelegate();
        delegate != nullptr && delegate->Answers(kAnswersMainDisplayInited))
        delegate->mainDisplayInited(displays->GetMainDisplay()->surface());
    if (m_NuvraView != nullptr)
        m_NuvraView->recreateGLESSurface();
    displays->GetMainDisplay()->surface()->allowScreenshot = 1;
}

RenderingSurfaceParams NuvraAppController::MainSurfaceRequest()
{
    // -1 means no particular size; recreateGLESSurfaceIfNeeded compares only sizes above zero.
    int32_t width = -1;
    int32_t height = -1;
    m_Engine.GetRenderingResolution(width, height);
    return RenderingSurfaceParams{m_Engine.AntiAliasingSamples(), width, height,
                                  m_Engine.LinearColorSpaceActive() ? 1 : 0,
                                  m_Engine.DisableDepthAndStencil() ? 1 : 0, 0};
}

// Compares the live surface with what the engine wants now and rebuilds on any difference. A
// request of 1280 by 720 against a 1920 by 1080 target rebuilds; a request of -1 by -1 leaves the
// size out of the decision.
void NuvraAppController::recreateGLESSurfaceIfNeeded()
{
    DisplayManager* displays = DisplayManager::Instance();
    if (!renderingInitialized || displays == nullptr || displays->GetMainDisplay() == nullptr ||
        displays->GetMainDisplay()->surface() == nullptr || m_NuvraView == nullptr)
        return;
    const NuvraDisplaySurfaceGLES& surface = *displays->GetMainDisplay()->surface();
    const RenderingSurfaceParams request = MainSurfaceRequest();
    const bool sizeDiffers = (request.renderWidth > 0 && surface.targetWidth != static_cast<uint32_t>(request.renderWidth)) ||
                             (request.renderHeight > 0 && surface.targetHeight != static_cast<uint32_t>(request.renderHeight));
    // Sample counts are compared only where MSAA is supported; elsewhere a request for 4 samples
    // might never be met and would force a rebuild on every tick.
    if (m_NuvraView->NeedsRecreate() || sizeDiffers || surface.disableDepthAndStencil != request.disableDepth ||
        (GetGLESSurfaceCaps().msaaSupported && surface.msaaSamples != request.msaaSamples) ||
        surface.srgb != request.srgb)
        m_NuvraView->recreateGLESSurface();
}

void NuvraAppController::RebuildMainSurface()
{
    DisplayManager* displays = DisplayManager::Instance();
    if (!renderingInitialized || displays == nullptr || displays->GetMainDisplay() == nullptr)
        return;
    DisplayConnection& main = *displays->GetMainDisplay();
    // The main display shows the root view.
    if (DisplayView* view = main.view(); view != nullptr && m_NuvraView != nullptr)
    {
        view->width = m_NuvraView->GetBoundsWidth();
        view->height = m_NuvraView->GetBoundsHeight();
        view->contentScaleFactor = m_NuvraView->contentScaleFactor();
    }
    // Kept mutable because the delegate receives its address and may change the request before the
    // surface is built from it.
    RenderingSurfaceParams params = MainSurfaceRequest();
    RenderPluginDelegateProtocol* delegate = GetRenderDelegate();
    if (delegate != nullptr && delegate->Answers(kAnswersBeforeMainDisplaySurfaceRecreate))
        delegate->onBeforeMainDisplaySurfaceRecreate(&params);
    {
        // Behind a device client whose worker owns the context, the surface
        // code's GL calls need the device on this thread for a moment.
        DeviceOwnershipScope ownership;
        main.recreateSurface(params);
        // Counts only the calls in which the display reported rebuild work, whereas the engine is
        // handed the buffers after every call.
        if (main.GetLastRebuildSteps() != 0)
            ++m_MainSurfaceRebuilds;
        m_Engine.SurfaceRecreated(main.surface()->engineColorBuffer, main.surface()->engineDepthBuffer);
    }
    if (delegate != nullptr && delegate->Answers(kAnswersAfterMainDisplaySurfaceRecreate))
        delegate->onAfterMainDisplaySurfaceRecreate();
    if (engineReady)
    {
        // Raised only around this extra frame, which fills the new surface straight away.
        // RenderFrame is used instead of repaint, which would check the surface again and could
        // lead back here.
        skipPresent = true;
        if (!m_Engine.IsPaused())
            RenderFrame();
        skipPresent = false;
    }
}
} // namespace Nuvra
