// Owns the EGL display and master context, and makes the shared contexts and pbuffer surfaces that
// displays render with. Creation runs display, config, API binding, context, surface, make
// current, and only then announces the context; DestroyContext undoes whatever part was reached.
// With a display host attached, activation and presenting go to the main display and the host;
// without one they use the master context and its own pbuffer. A failed swap leads to one check
// for context loss, which announces the end once. The define must precede the EGL headers, as it
// keeps the X11 types out of them.
#define EGL_NO_X11 1
#include "Classes/GLES/EGLContextGlue.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace Nuvra
{
namespace
{
// Compared with the requested API; any other value is treated as OpenGL ES 3.
constexpr int32_t kRenderingAPIOpenGLES2 = 2;

// Listeners (the text module's glyph caches) hear of the master context's
// creation and end with the renderer kind of its API version.
void RaiseGraphicsContextChanged(bool destroyed, int32_t apiVersion)
{
    GetGlobalCallbacks().m_GraphicsContextChanged.Invoke(
        destroyed ? 1 : 0, apiVersion == 2 ? kGfxRendererOpenGLES20 : kGfxRendererOpenGLES3x);
}

void ReportFailure(const char* step)
{
    // eglGetError returns the error of the latest EGL call on this thread and resets it, so this
    // must directly follow the failing call. EGL_BAD_ALLOC, for example, prints as 0x3003.
    ErrorString(FormatString("OpenGL ES context: %s failed (EGL error 0x%04X)", step,
                             static_cast<unsigned>(eglGetError()))
                    .c_str());
}
} // namespace

// Makes no EGL call; the size is used later for the master pbuffer and for the frame sink when no
// host is set.
EGLContextGlue::EGLContextGlue(int32_t width, int32_t height) : m_Width(width), m_Height(height) {}

// Display contexts have to be destroyed before this, since DestroySharedContext does nothing once
// the display is gone.
EGLContextGlue::~EGLContextGlue()
{
    DestroyContext();
}

bool EGLContextGlue::CreateMasterContextGLES(int32_t renderingAPI)
{
    // The context made at rendering-API selection is the master; the
    // device's later call finds it.
    if (m_Context == nullptr && !CreateContextAndSurface(renderingAPI))
        return false;
    if (m_Host != nullptr)
    {
        // Needs the master context made above: the host's record asks NewSharedContext for a
        // context, which is null without a master.
        if (m_Host->GetMainDisplayContext() == nullptr)
            m_Host->InitMainDisplay();
        // Asked a second time when the first answer is null.
        if (GetMainContextGLES() == nullptr && m_Host->GetMainDisplayContext() == nullptr)
        {
            ErrorString("OpenGL ES context: the main display has no context");
            return false;
        }
        // Creation left the master context current on its pbuffer; from here on work should go to
        // the main display's context.
        ActivateMainContextGLES();
    }
    return true;
}

bool EGLContextGlue::CreateContextAndSurface(int32_t renderingAPI)
{
    // With EGL_NO_DISPLAY this asks for client extensions, which are known before a display
    // exists. The result is null where EGL does not support that query.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The spaces on both sides make the search match a whole name, so a longer extension that
    // merely contains this one does not count.
    if (clientExtensions == nullptr || getPlatformDisplay == nullptr ||
        FormatString(" %s ", clientExtensions).find(" EGL_MESA_platform_surfaceless ") == std::string::npos)
    {
        ErrorString("OpenGL ES context: the surfaceless EGL platform is not available");
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
    {
        ReportFailure("eglInitialize");
        return false;
    }
    // Stored as soon as it is initialized, because DestroyContext returns at once while m_Display
    // is null. The failures above therefore return directly, and those below clean up through it.
    m_Display = display;

    const EGLint renderable = renderingAPI == kRenderingAPIOpenGLES2 ? EGL_OPENGL_ES2_BIT : EGL_OPENGL_ES3_BIT;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, renderable,
                                       EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                       EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
                                       EGL_DEPTH_SIZE,   24,              EGL_STENCIL_SIZE,    8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1)
    {
        ErrorString("OpenGL ES context: no OpenGL ES configuration with a pbuffer");
        DestroyContext();
        return false;
    }
    m_Config = config;
    // eglCreateContext makes a context for the API bound on the calling thread, so the binding
    // must come first.
    if (!eglBindAPI(EGL_OPENGL_ES_API))
    {
        ReportFailure("eglBindAPI");
        DestroyContext();
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        renderingAPI == kRenderingAPIOpenGLES2 ? 2 : 3, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
    {
        ReportFailure("eglCreateContext");
        DestroyContext();
        return false;
    }
    // Stored before the next step so that a failure there lets DestroyContext release it; the same
    // holds for the surface below.
    m_Context = context;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, m_Width, EGL_HEIGHT, m_Height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE)
    {
        ReportFailure("eglCreatePbufferSurface");
        DestroyContext();
        return false;
    }
    m_Surface = surface;
    if (!eglMakeCurrent(display, surface, surface, context))
    {
        ReportFailure("eglMakeCurrent");
        DestroyContext();
        return false;
    }
    // Set only when everything has succeeded. DestroyContext takes a version of 0 to mean the
    // context was not announced, so a half-finished creation raises no end event.
    m_APIVersion = renderingAPI == kRenderingAPIOpenGLES2 ? 2 : 3;
    RaiseGraphicsContextChanged(false, m_APIVersion);
    return true;
}

EGLContextGlue* EGLContextGlue::Installed()
{
    // Null when the installed glue is of another type.
    return dynamic_cast<EGLContextGlue*>(&GetGLESContextGlue());
}

void* EGLContextGlue::NewSharedContext()
{
    if (m_Context == nullptr)
        return nullptr;
    // Uses the master's config and version so the two contexts are compatible and can share
    // objects such as textures and buffers.
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, m_APIVersion, EGL_NONE};
    EGLContext context = eglCreateContext(m_Display, m_Config, m_Context, contextAttributes);
    if (context == EGL_NO_CONTEXT)
    {
        ReportFailure("eglCreateContext (shared)");
        return nullptr;
    }
    return context;
}

void EGLContextGlue::DestroySharedContext(void* context)
{
    if (m_Display == nullptr || context == nullptr)
        return;
    // EGL only marks a context for deletion while it is current, so this thread switches to the
    // master first and the destroy takes effect at once. A context current on another thread is
    // not noticed here.
    if (eglGetCurrentContext() == context)
        eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context);
    eglDestroyContext(m_Display, context);
}

bool EGLContextGlue::AttachLayerStorage(GLESLayer& layer)
{
    // A pbuffer's size is fixed, so a resized layer needs a new one. The old one goes first; if
    // creation then fails, the layer is left without storage.
    DetachLayerStorage(layer);
    if (m_Display == nullptr || layer.width <= 0 || layer.height <= 0)
        return false;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, layer.width, EGL_HEIGHT, layer.height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(m_Display, m_Config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE)
    {
        ReportFailure("eglCreatePbufferSurface (layer)");
        return false;
    }
    layer.surface = surface;
    return true;
}

void EGLContextGlue::DetachLayerStorage(GLESLayer& layer)
{
    if (layer.surface == nullptr || m_Display == nullptr)
        return;
    // A surface still current on this thread would outlive its destruction.
    if (eglGetCurrentSurface(EGL_DRAW) == layer.surface || eglGetCurrentSurface(EGL_READ) == layer.surface)
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, eglGetCurrentContext());
    eglDestroySurface(m_Display, layer.surface);
    // Cleared so that a second detach does nothing and MakeCurrent does not pick up a destroyed
    // surface.
    layer.surface = nullptr;
}

bool EGLContextGlue::MakeCurrent(void* context, const GLESLayer* layer)
{
    if (m_Display == nullptr)
        return false;
    // A layer without storage still gets its context, with no surface bound; drawing then has to
    // go to framebuffer objects.
    EGLSurface surface = layer != nullptr && layer->surface != nullptr ? layer->surface : EGL_NO_SURFACE;
    // Skips the call when nothing would change, since eglMakeCurrent flushes the context that was
    // current.
    if (eglGetCurrentContext() == context && eglGetCurrentSurface(EGL_DRAW) == surface &&
        eglGetCurrentSurface(EGL_READ) == surface)
        return true;
    return eglMakeCurrent(m_Display, surface, surface, context) == EGL_TRUE;
}

EGLCurrentState EGLContextGlue::GetCurrentState() const
{
    // Draw and read surfaces are kept apart because they may differ. The pair with
    // RestoreCurrentState works on one thread, and the saved context and surfaces must still exist
    // when they are restored.
    EGLCurrentState state;
    state.context = eglGetCurrentContext();
    state.draw = eglGetCurrentSurface(EGL_DRAW);
    state.read = eglGetCurrentSurface(EGL_READ);
    return state;
}

void EGLContextGlue::RestoreCurrentState(const EGLCurrentState& state)
{
    if (m_Display == nullptr)
        return;
    if (eglGetCurrentContext() == state.context && eglGetCurrentSurface(EGL_DRAW) == state.draw &&
        eglGetCurrentSurface(EGL_READ) == state.read)
        return;
    eglMakeCurrent(m_Display, state.draw, state.read, state.context);
}

void EGLContextGlue::SwapLayer(const GLESLayer& layer)
{
    // CheckContextLost reads the swap's error, so no other EGL call may come in between.
    if (m_Display != nullptr && layer.surface != nullptr && !eglSwapBuffers(m_Display, layer.surface))
        CheckContextLost();
}

void EGLContextGlue::CheckContextLost()
{
    if (eglGetError() != EGL_CONTEXT_LOST || m_ContextLost)
        return;
    // Every object of the share group went with the context; what caches
    // them learns it once. Nothing here makes the device's objects again.
    m_ContextLost = true;
    ErrorString("OpenGL ES context: the context was lost; rendering stops");
    // m_ContextLost is already set, so further failed swaps and DestroyContext do not announce the
    // end a second time.
    RaiseGraphicsContextChanged(true, m_APIVersion);
}

// Prefers the main display's context with its layer and falls back to the master on its own
// pbuffer while there is no host or the host has no context yet.
int32_t EGLContextGlue::ActivateMainContextGLES()
{
    if (m_Context == nullptr)
        return 1;
    if (m_Host != nullptr)
    {
        if (void* context = m_Host->GetMainDisplayContext())
        {
            MakeCurrent(context, m_Host->GetMainDisplayLayer());
            return 1;
        }
    }
    eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context);
    return 1;
}

void EGLContextGlue::ClearCurrentContextGLES()
{
    // A context can be current on only one thread at a time, so this thread must let go before
    // another can take it.
    if (m_Display != nullptr)
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void* EGLContextGlue::GetCurrentContextGLES()
{
    EGLContext context = eglGetCurrentContext();
    return context == EGL_NO_CONTEXT ? nullptr : context;
}

void* EGLContextGlue::GetMasterContextGLES()
{
    return m_Context;
}

void* EGLContextGlue::GetMainContextGLES()
{
    // With a host, the answer is null until the main display has a context; unlike
    // ActivateMainContextGLES, this does not fall back to the master. CreateMasterContextGLES
    // relies on that null to detect failure.
    if (m_Host != nullptr && m_Context != nullptr)
        return m_Host->GetMainDisplayContext();
    return m_Context;
}

void EGLContextGlue::PresentFrameGLES()
{
    if (m_Context == nullptr)
        return;
    // Counts each present request made with a context, also when the host then decides to show
    // nothing.
    ++m_PresentedFrames;
    if (m_Host != nullptr)
    {
        m_Host->PresentDisplays();
        return;
    }
    // Only without a host; otherwise the main display calls the sink itself, with its system
    // surface size instead of the glue's size.
    if (m_FrameSink != nullptr)
        m_FrameSink->OnFramePresented(m_Width, m_Height);
    if (!eglSwapBuffers(m_Display, m_Surface))
        CheckContextLost();
}

void* EGLContextGlue::GetProcAddressGLES(const char* name)
{
    // The dispatch library exports only core names; every entry point,
    // extension names included, is found through EGL.
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

// Also the cleanup for a creation that failed halfway, so each handle is checked before use. A
// second call finds no display and does nothing.
void EGLContextGlue::DestroyContext()
{
    if (m_Display == nullptr)
        return;
    EGLDisplay display = m_Display;
    // Released first, because EGL defers destroying a context or surface that is still current.
    if (eglGetCurrentContext() == m_Context)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_Surface != nullptr)
        eglDestroySurface(display, m_Surface);
    // Worked out before the handles are cleared below, as the event is raised only after they are
    // gone.
    const bool hadContext = m_Context != nullptr && m_APIVersion != 0;
    if (m_Context != nullptr)
        eglDestroyContext(display, m_Context);
    eglTerminate(display);
    m_Display = m_Config = m_Context = m_Surface = nullptr;
    // Listeners hear of the end once: not when creation failed, and not when CheckContextLost has
    // already told them. m_APIVersion is reset after this because the event still needs it.
    if (hadContext && !m_ContextLost)
        RaiseGraphicsContextChanged(true, m_APIVersion);
    // Lets a later CreateMasterContextGLES start over and report a loss of the new context.
    m_ContextLost = false;
    m_APIVersion = 0;
}
} // namespace Nuvra
