/*
 * Ties each screen to a view, a GL context and the surfaces drawn into, and answers the engine's
 * display queries from one process-wide manager. A connection gains a view first, then a surface
 * record with its own shared context, then the buffers, which recreateSurface builds or rebuilds
 * by comparing the record with the requested parameters. Presenting runs from the manager over the
 * connections that have a record, and a resolution request waits there until the frame is out.
 * Screens coming and going change the connection list and send a fresh list to scripts. The free
 * functions at the end may create a secondary display's view and surface on first query.
 */
#include "Classes/GLES/DisplayManager.h"

#include "Classes/GLES/EngineSurfaceBridge.h"
#include "Classes/ShellAssert.h"
#include "Classes/ShellFlags.h"
#include "Runtime/Platform/EngineEntryPoints.h"
#include "Runtime/Player/ScreenSeams.h"
#include "Runtime/Scripting/CommonClassLibraryCache.h"
#include "Runtime/Scripting/ScriptAssemblyManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Platform/Vorpex/ManagedArray.h"

#include <cmath>

namespace Nuvra
{
namespace
{
DisplayManager* s_Manager = nullptr;
// One slot per display index. GetDisplayRenderingInfo hands out pointers into this array, so a
// later query for the same index overwrites what an earlier caller still holds.
DisplayRenderingInfo s_RenderingInfo[kMaxDisplays];
// Read when EnsureDisplaySurface builds a surface; changing it does not rebuild surfaces that
// exist.
bool s_DisableDepthAndStencil = false;

// Bits of m_LastRebuildSteps. A change of the depth setting alone gives 4 + 8 = 12, and a new
// system size gives 1 + 2 + 4 + 8 = 15.
constexpr uint32_t kStepSystem = 1;
constexpr uint32_t kStepTarget = 2;
constexpr uint32_t kStepDepth = 4;
constexpr uint32_t kStepEngineBuffers = 8;

// Hands the list to the managed Display class; skipped while scripts do
// not hold it.
void RecreateManagedDisplayList(const std::vector<void*>& screens)
{
    ScriptingInvocation invocation("NuvraEngine.dll", "NuvraEngine", "Display", "RecreateDisplayList");
    ScriptAssemblyManager* assemblies = GetScriptAssemblyManager();
    if (!invocation.HasMethod() || assemblies == nullptr || assemblies->GetClassLibraryCache().m_IntPtr == nullptr)
        return;
    // The elements are IntPtr, one native pointer each, so scripts hold the screen's address as an
    // opaque handle.
    System::Array* array =
        Vorpex::NewArray(assemblies->GetClassLibraryCache().m_IntPtr, static_cast<int32_t>(screens.size()));
    if (array == nullptr)
        return;
    for (size_t index = 0; index < screens.size(); ++index)
        *static_cast<void**>(array->GetElementAddress(static_cast<int32_t>(index), sizeof(void*))) = screens[index];
    invocation.m_Arguments.AddObject(reinterpret_cast<ScriptingObjectPtr>(array));
    ScriptingObjectPtr exception = nullptr;
    invocation.Invoke(exception);
}
} // namespace

// --- DisplayConnection -----------------------------------------------------------

DisplayConnection::DisplayConnection(DisplayManager& manager, DisplayScreen* screen)
    : m_Manager(manager), m_Screen(screen)
{
    // Points times pixels per point: a width of 400 at scale 2 gives 800. createWithWindow and
    // recreateSurface replace this with the view's size.
    m_ScreenWidth = screen->width * screen->scale;
    m_ScreenHeight = screen->height * screen->scale;
}

// Calls the glue through the manager, so both must still be alive here. The surfaces and buffers
// go first and the context last, because GL objects are deleted through a context that still
// exists.
DisplayConnection::~DisplayConnection()
{
    if (m_Surface != nullptr)
    {
        NuvraDisplaySurfaceGLES* s = m_Surface.get();
        DestroySystemSurfaceGLES(s);
        DestroyTargetSurfaceGLES(s);
        DestroyDepthBufferGLES(s);
        DestroyEngineBuffersGLES(s);
        m_Manager.GetGlue().DestroySharedContext(s->context);
    }
}

void DisplayConnection::createWithWindow(DisplayView* view)
{
    // Only the pointer is kept, and the surface record later points at the view's layer, so the
    // view has to outlive this connection.
    m_View = view;
    m_HasWindow = true;
    m_ScreenWidth = std::round(view->width) * view->contentScaleFactor;
    m_ScreenHeight = std::round(view->height) * view->contentScaleFactor;
}

void DisplayConnection::createView(bool forRendering, bool showRightAway)
{
    // The main display gets its view from outside through createWithWindow; the assertion stops it
    // from being given an owned one here.
    if (!SHELL_ASSERT(this != m_Manager.GetMainDisplay(),
                      "DisplayConnection for mainScreen should be created with createWithWindow:andView:"))
        return;
    if (m_View != nullptr)
        return;
    // m_OwnedView keeps the view alive while m_View points to it like an adopted one, so the rest
    // of the class need not tell the two apart.
    m_OwnedView = std::make_unique<DisplayView>();
    m_OwnedView->width = m_Screen->width;
    m_OwnedView->height = m_Screen->height;
    m_OwnedView->forRendering = forRendering;
    m_OwnedView->contentScaleFactor = GetScreenScale(m_Screen);
    createWithWindow(m_OwnedView.get());
    if (showRightAway)
        m_WindowVisible = true;
}

void DisplayConnection::shouldShowWindow(bool show)
{
    m_WindowVisible = show;
}

// Makes the record and its context but no buffers; those wait for recreateSurface. Repeated calls
// keep the first record, so pointers to it stay good across rebuilds. The master context has to
// exist by now, since NewSharedContext returns null without one.
void DisplayConnection::initRendering()
{
    if (m_Surface != nullptr)
        return;
    m_Surface = std::make_unique<NuvraDisplaySurfaceGLES>();
    *m_Surface = NuvraDisplaySurfaceGLES{};
    m_Surface->layer = m_View != nullptr ? &m_View->layer : nullptr;
    m_Surface->context = m_Manager.GetGlue().NewSharedContext();
    m_Surface->api = m_Manager.GetAPI();
}

void DisplayConnection::recreateSurface(const RenderingSurfaceParams& params)
{
    initRendering();
    NuvraDisplaySurfaceGLES* s = m_Surface.get();
    // The record may have been made before the view was set, as InitMainDisplay can do; the layer
    // is filled in here.
    if (s->layer == nullptr && m_View != nullptr)
        s->layer = &m_View->layer;
    const float scale = GetScreenScale(m_Screen);
    const double w = m_View != nullptr ? static_cast<double>(m_View->width) * scale : 0.0;
    const double h = m_View != nullptr ? static_cast<double>(m_View->height) * scale : 0.0;
    m_ScreenWidth = static_cast<float>(w);
    m_ScreenHeight = static_cast<float>(h);

    // The flags below compare the old record with the new request, so they must all be worked out
    // before the record is overwritten.
    const bool msaaSupported = GetGLESSurfaceCaps().msaaSupported;
    const bool systemSizeChanged = static_cast<double>(s->systemWidth) != w || static_cast<double>(s->systemHeight) != h;
    // Without MSAA support the record stores 0 samples. Checking support first keeps a request for
    // 4 samples from differing from that 0 and forcing a rebuild on each call.
    const bool msaaChanged = msaaSupported && s->msaaSamples != params.msaaSamples;
    // A size of zero or less means "follow the system surface". With a target of 1280 and a system
    // width of 1920, a request of 1280 changes nothing, while -1 counts as a change and makes the
    // target 1920. This reads the old system size; a new one is covered by systemSizeChanged.
    const bool targetSizeChanged =
        (params.renderWidth > 0 && s->targetWidth != static_cast<uint32_t>(params.renderWidth)) ||
        (params.renderHeight > 0 && s->targetHeight != static_cast<uint32_t>(params.renderHeight)) ||
        (params.renderWidth <= 0 && s->targetWidth != s->systemWidth) ||
        (params.renderHeight <= 0 && s->targetHeight != s->systemHeight);
    const bool cvChanged = s->useCVTextureCache != params.useCVTextureCache;
    const bool depthChanged = s->disableDepthAndStencil != params.disableDepth;

    s->disableDepthAndStencil = params.disableDepth;
    s->systemWidth = static_cast<uint32_t>(w);
    s->systemHeight = static_cast<uint32_t>(h);
    s->targetWidth = params.renderWidth > 0 ? static_cast<uint32_t>(params.renderWidth) : s->systemWidth;
    s->targetHeight = params.renderHeight > 0 ? static_cast<uint32_t>(params.renderHeight) : s->systemHeight;
    s->msaaSamples = msaaSupported ? params.msaaSamples : 0;
    s->useCVTextureCache = params.useCVTextureCache;
    s->srgb = params.srgb;

    m_LastRebuildSteps = 0;
    // Also runs at an unchanged size when the system surface does not exist yet.
    if (systemSizeChanged || !HasSystemSurfaceGLES(s))
    {
        CreateSystemSurfaceGLES(s);
        m_LastRebuildSteps |= kStepSystem;
    }
    // The target depends on sample count, texture cache use and size; a depth change alone leaves
    // it in place.
    if (msaaChanged || cvChanged || systemSizeChanged || targetSizeChanged)
    {
        CreateTargetSurfaceGLES(s);
        m_LastRebuildSteps |= kStepTarget;
    }
    // The depth buffer has to match the target's size and sample count, so it follows the same
    // changes, plus the depth setting but not the texture cache.
    if (msaaChanged || depthChanged || systemSizeChanged || targetSizeChanged)
    {
        CreateDepthBufferGLES(s);
        m_LastRebuildSteps |= kStepDepth;
    }
    // The engine depth surface names the depth renderbuffer, so a new or
    // dropped depth buffer re-points it too; otherwise it keeps a deleted name
    // that the next renderbuffer made may reuse.
    if ((m_LastRebuildSteps & (kStepSystem | kStepTarget | kStepDepth)) != 0)
    {
        CreateEngineBuffersGLES(s);
        m_LastRebuildSteps |= kStepEngineBuffers;
    }
}

// Only records the request; present() applies it after the current frame has been shown, so the
// buffers are not replaced while that frame is still being drawn.
void DisplayConnection::requestRenderingResolution(float width, float height)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_NeedRecreateSurface = true;
}

void DisplayConnection::present()
{
    if (m_Surface == nullptr)
        return;
    NuvraDisplaySurfaceGLES* s = m_Surface.get();
    PreparePresentGLES(s);
    if (this == m_Manager.GetMainDisplay())
    {
        // The frame sink reads the finished frame before the layer is swapped.
        if (GLESFrameSink* sink = m_Manager.GetGlue().GetFrameSink(); sink != nullptr && HasSystemSurfaceGLES(s))
        {
            ContextScope scope(s);
            sink->OnFramePresented(static_cast<int32_t>(s->systemWidth), static_cast<int32_t>(s->systemHeight));
        }
    }
    PresentSurfaceGLES(s);
    if (m_NeedRecreateSurface)
    {
        // The new size comes from the request, while sample count, sRGB and the depth setting
        // carry over from the record.
        const RenderingSurfaceParams params{s->msaaSamples,
                                            static_cast<int32_t>(m_RequestedWidth),
                                            static_cast<int32_t>(m_RequestedHeight),
                                            s->srgb,
                                            s->disableDepthAndStencil,
                                            s->cvTextureCache != nullptr ? 1 : 0};
        // s stays valid over this call because recreateSurface updates the existing record instead
        // of making a new one.
        recreateSurface(params);
        m_NeedRecreateSurface = false;
        // Stores the size really in use: a request of -1 on a 1920 wide system surface reads 1920
        // afterwards.
        m_RequestedWidth = static_cast<float>(s->targetWidth);
        m_RequestedHeight = static_cast<float>(s->targetHeight);
    }
}

// --- DisplayManager ------------------------------------------------------------------

DisplayManager::DisplayManager(std::vector<DisplayScreen*> screens, EGLContextGlue& glue, int32_t api)
    : m_Glue(glue), m_API(api), m_SystemScreens(std::move(screens))
{
    for (DisplayScreen* screen : m_SystemScreens)
        registerScreen(screen);
    // Points at the heap object held by the first entry, so it survives growth of the vector.
    // screenDidDisconnect keeps that entry for the same reason.
    m_MainDisplay = m_Connections.empty() ? nullptr : m_Connections.front().second.get();
}

DisplayManager& DisplayManager::Initialize(std::vector<DisplayScreen*> screens, EGLContextGlue& glue, int32_t api)
{
    if (!SHELL_ASSERT(s_Manager == nullptr, "[DisplayManager Initialize] called after creating handler"))
        return *s_Manager;
    s_Manager = new DisplayManager(std::move(screens), glue, api);
    return *s_Manager;
}

DisplayManager* DisplayManager::Instance()
{
    return s_Manager;
}

void DisplayManager::Destroy()
{
    if (s_Manager == nullptr)
        return;
    // The glue goes back to its own context before the displays' contexts go.
    s_Manager->m_Glue.SetDisplayHost(nullptr);
    // Runs each connection's destructor, which destroys its shared context through the glue, so
    // the glue must outlive the manager.
    delete s_Manager;
    s_Manager = nullptr;
    // A manager created later starts with zero sizes instead of those of the previous one.
    for (DisplayRenderingInfo& info : s_RenderingInfo)
        info = DisplayRenderingInfo{};
}

bool DisplayManager::displayAvailable(const DisplayScreen* screen) const
{
    return display(screen) != nullptr;
}

DisplayConnection* DisplayManager::display(const DisplayScreen* screen) const
{
    for (const auto& [key, connection] : m_Connections)
        if (key == screen)
            return connection.get();
    return nullptr;
}

// A screen that is already registered keeps its connection and surface.
void DisplayManager::registerScreen(DisplayScreen* screen)
{
    if (display(screen) != nullptr)
        return;
    m_Connections.emplace_back(screen, std::make_unique<DisplayConnection>(*this, screen));
}

void DisplayManager::enumerateDisplays(const std::function<void(DisplayConnection&)>& block) const
{
    // Iterates the live list, so the block must not connect or disconnect screens: adding or
    // erasing an entry would invalidate the iterators.
    for (const auto& entry : m_Connections)
        if (entry.second->surface() != nullptr)
            block(*entry.second);
}

// Beginning and ending a frame on a display does nothing under OpenGL ES.
void DisplayManager::startFrameRendering() {}
void DisplayManager::endFrameRendering() {}

void DisplayManager::present()
{
    // Set before the loop because the presents that follow run with the main display's context and
    // layer as registered here.
    if (m_MainDisplay != nullptr && m_MainDisplay->surface() != nullptr)
        SetMainDisplayForPresentGLES(m_MainDisplay->surface()->context, m_MainDisplay->surface()->layer);
    enumerateDisplays([](DisplayConnection& connection) { connection.present(); });
}

void DisplayManager::updateDisplayListInEngine()
{
    MarkDisplaysChanged();
    std::vector<void*> screens;
    // Follows the order of the system's screen list, which is also the order
    // GetDisplayRenderingInfo indexes by.
    for (DisplayScreen* screen : m_SystemScreens)
        if (displayAvailable(screen))
            screens.push_back(screen);
    if (m_DisplayListObserver)
        m_DisplayListObserver(screens);
    RecreateManagedDisplayList(screens);
}

// A repeated notice for a known screen adds nothing, but the display list is still sent again.
void DisplayManager::screenDidConnect(DisplayScreen* screen)
{
    if (std::find(m_SystemScreens.begin(), m_SystemScreens.end(), screen) == m_SystemScreens.end())
        m_SystemScreens.push_back(screen);
    registerScreen(screen);
    updateDisplayListInEngine();
}

void DisplayManager::screenDidDisconnect(DisplayScreen* screen)
{
    // Cameras must let go of the engine buffers before the erase below, because the connection's
    // destructor frees them.
    if (DisplayConnection* connection = display(screen); connection != nullptr && connection->surface() != nullptr)
        DetachSurfaceFromCameras(connection->surface()->engineColorBuffer, connection->surface()->engineDepthBuffer);
    for (auto entry = m_Connections.begin(); entry != m_Connections.end(); ++entry)
    {
        // The main connection stays even when its screen goes, as m_MainDisplay would otherwise
        // dangle.
        if (entry->first == screen && entry->second.get() != m_MainDisplay)
        {
            m_Connections.erase(entry);
            // erase() invalidates the iterator, so the loop has to end here; registerScreen allows
            // one entry per screen, so nothing is missed.
            break;
        }
    }
    m_SystemScreens.erase(std::remove(m_SystemScreens.begin(), m_SystemScreens.end(), screen), m_SystemScreens.end());
    updateDisplayListInEngine();
}

// Reached from the glue's CreateMasterContextGLES once the master context exists, so the new
// record can get a context shared with it.
void DisplayManager::InitMainDisplay()
{
    if (m_MainDisplay == nullptr)
        return;
    m_MainDisplay->initRendering();
    GetScreenCameraServices().ResetOnScreenCameraAspects();
}

void* DisplayManager::GetMainDisplayContext()
{
    return m_MainDisplay != nullptr && m_MainDisplay->surface() != nullptr ? m_MainDisplay->surface()->context
                                                                           : nullptr;
}

GLESLayer* DisplayManager::GetMainDisplayLayer()
{
    return m_MainDisplay != nullptr && m_MainDisplay->surface() != nullptr ? m_MainDisplay->surface()->layer
                                                                           : nullptr;
}

void DisplayManager::PresentDisplays()
{
    // The frames the shell renders itself around a rebuild are not shown.
    if (skipPresent || appInactive)
        return;
    present();
}

// --- The engine's questions ------------------------------------------------------------

uint32_t GetDisplayCount()
{
    return s_Manager != nullptr ? s_Manager->displayCount() : 0;
}

bool IsDisplayAvailable(const DisplayScreen* screen)
{
    return s_Manager != nullptr && s_Manager->displayAvailable(screen);
}

void EnsureDisplaySurface(DisplayConnection* connection)
{
    if (connection == nullptr || s_Manager == nullptr)
        return;
    // A main display without a view would fail the assertion in createView, so it must have been
    // given one before.
    if (connection->view() == nullptr)
        connection->createView(true);
    if (connection->surface() == nullptr || !HasSystemSurfaceGLES(connection->surface()))
    {
        // A secondary display starts without sRGB: nothing asks for it.
        const RenderingSurfaceParams params{0, -1, -1, 0, s_DisableDepthAndStencil ? 1 : 0, 0};
        connection->recreateSurface(params);
    }
    // Building a surface may leave another context current; on return the engine finds the main
    // display's context again, also when nothing was built.
    s_Manager->GetGlue().ActivateMainContextGLES();
}

// Asking for the size can create the view and the surface. For an unknown screen the outputs keep
// the values they came in with, so callers should set them first.
void GetDisplayRenderingSize(const DisplayScreen* screen, int32_t* width, int32_t* height)
{
    DisplayConnection* connection = s_Manager != nullptr ? s_Manager->display(screen) : nullptr;
    if (connection == nullptr)
        return;
    EnsureDisplaySurface(connection);
    if (connection->surface() == nullptr)
        return;
    *width = static_cast<int32_t>(connection->surface()->targetWidth);
    *height = static_cast<int32_t>(connection->surface()->targetHeight);
}

DisplayRenderingInfo* GetDisplayRenderingInfo(int32_t index)
{
    // The index must fit both the fixed array and the current screen list: with two screens, index
    // 2 returns null although the array has eight slots.
    if (s_Manager == nullptr || index < 0 || index >= kMaxDisplays ||
        static_cast<size_t>(index) >= s_Manager->GetSystemScreens().size())
        return nullptr;
    DisplayRenderingInfo& info = s_RenderingInfo[index];
    GetDisplayRenderingSize(s_Manager->GetSystemScreens()[static_cast<size_t>(index)], &info.renderingWidth,
                            &info.renderingHeight);
    return &info;
}

bool IsDisplayActive(int32_t index)
{
    return index == 0;
}

void BeginFrameOnAllDisplays()
{
    if (s_Manager != nullptr)
        s_Manager->startFrameRendering();
}

float GetScreenScale(const DisplayScreen* screen)
{
    // Null, NaN, infinite, zero and negative scales all become 1, so a pixel size computed from
    // the result cannot collapse to zero or overflow through a bad scale.
    if (screen == nullptr || !std::isfinite(screen->scale) || screen->scale <= 0.0f)
        return 1.0f;
    return screen->scale;
}

void MarkDisplaysChanged()
{
    SetPlatformEventPending(kPlatformEventDisplaysUpdated);
}

void SetDisableDepthAndStencilSetting(bool disable)
{
    s_DisableDepthAndStencil = disable;
}
} // namespace Nuvra
