#define EGL_NO_X11 1
#include "Classes/GLES/EGLContextGlue.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace Nuvra
{
namespace
{
constexpr int32_t kRenderingAPIOpenGLES2 = 2;

void ReportFailure(const char* step)
{
    ErrorString(FormatString("OpenGL ES context: %s failed (EGL error 0x%04X)", step,
                             static_cast<unsigned>(eglGetError()))
                    .c_str());
}
} // namespace

EGLContextGlue::EGLContextGlue(int32_t width, int32_t height) : m_Width(width), m_Height(height) {}

EGLContextGlue::~EGLContextGlue()
{
    DestroyContext();
}

bool EGLContextGlue::CreateMasterContextGLES(int32_t renderingAPI)
{
    if (m_Context != nullptr)
        return true;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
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
    return true;
}

int32_t EGLContextGlue::ActivateMainContextGLES()
{
    if (m_Context != nullptr)
        eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context);
    return 1;
}

void EGLContextGlue::ClearCurrentContextGLES()
{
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
    return m_Context;
}

void EGLContextGlue::PresentFrameGLES()
{
    if (m_Context == nullptr)
        return;
    ++m_PresentedFrames;
    if (m_FrameSink != nullptr)
        m_FrameSink->OnFramePresented(m_Width, m_Height);
    eglSwapBuffers(m_Display, m_Surface);
}

void* EGLContextGlue::GetProcAddressGLES(const char* name)
{
    // The dispatch library exports only core names; every entry point,
    // extension names included, is found through EGL.
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

void EGLContextGlue::DestroyContext()
{
    if (m_Display == nullptr)
        return;
    EGLDisplay display = m_Display;
    if (eglGetCurrentContext() == m_Context)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_Surface != nullptr)
        eglDestroySurface(display, m_Surface);
    if (m_Context != nullptr)
        eglDestroyContext(display, m_Context);
    eglTerminate(display);
    m_Display = m_Config = m_Context = m_Surface = nullptr;
}
} // namespace Nuvra
