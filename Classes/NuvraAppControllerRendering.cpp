// The controller's rendering half: the rendering-API choice, the display
// link and one engine frame per tick.

#include "Classes/NuvraAppController.h"

#include "Classes/ShellAssert.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellFlags.h"
#include "Classes/ShellPlatform.h"
#include "Runtime/Platform/EngineEntryPoints.h"

namespace Nuvra
{
namespace
{
constexpr int32_t kMaxRenderingAPIs = 3;
constexpr double kRefreshRate = 60.0;
int32_t s_SelectedRenderingAPI = kShellAPINone;
} // namespace

int32_t NuvraSelectedRenderingAPI()
{
    return s_SelectedRenderingAPI;
}

void NuvraAppController::selectRenderingAPI()
{
    if (!SHELL_ASSERT(!m_RenderingAPISelectionRan, "[NuvraAppController selectRenderingApi] called twice"))
        return;
    m_RenderingAPISelectionRan = true;
    int32_t list[kMaxRenderingAPIs] = {};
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
    m_DisplayLink = m_Platform.CreateDisplayLink([this] { repaintDisplayLink(); });
    callbackFramerateChange(static_cast<float>(m_Engine.DisplayLinkFrameRate()));
}

void NuvraAppController::callbackFramerateChange(float framesPerSecond)
{
    int32_t interval = framesPerSecond >= 1.0f ? static_cast<int32_t>(kRefreshRate / framesPerSecond) : 1;
    if (interval < 1)
        interval = 1;
    pumpRunLoop = interval == 1 && m_Platform.GetProcessorCount() >= 2 && !iosAtLeast10_0;
    if (m_DisplayLink != nullptr)
        m_DisplayLink->SetFrameInterval(interval);
}

void NuvraAppController::repaintDisplayLink()
{
    if (m_DisplayLink != nullptr)
        m_DisplayLink->SetPaused(true);
    if (!appInactive)
        repaint();
    if (m_DisplayLink != nullptr)
        m_DisplayLink->SetPaused(false);
}

void NuvraAppController::repaint()
{
    checkOrientationRequest();
    m_Engine.DeliverDeferredEvents();
    if (!m_Engine.IsPaused())
        RenderFrame();
}

void NuvraAppController::RenderFrame()
{
    m_Engine.UpdateInputs();
    if (!m_Engine.PlayerLoop())
    {
        QuitApplication();
        return;
    }
    if (pumpRunLoop && !m_Platform.IsIgnoringInteractionEvents())
        m_Platform.PumpRunLoop();
}
} // namespace Nuvra
