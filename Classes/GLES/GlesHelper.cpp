// Builds, presents and tears down the GL objects behind one display surface: the layer's pbuffer,
// an optional off-screen target texture, an optional multisampled framebuffer, a depth buffer and
// the engine records wrapped around them. InitRenderingGLES comes first, since the API version and
// caps it stores steer the later calls. Creation then runs system surface, target, depth, engine
// buffers, because each step reads names or formats left by the earlier ones. Per frame,
// PreparePresentGLES resolves and blits into the system framebuffer and PresentSurfaceGLES swaps
// it. GL work on a surface runs inside a ContextScope, which puts the former context back.
#define EGL_NO_X11 1
#include "Classes/GLES/GlesHelper.h"

#include "Classes/GLES/EngineSurfaceBridge.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Player/Screenshot/ScreenshotCapture.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstdio>
#include <cstdlib>

namespace Nuvra
{
namespace
{
// Filled by InitRenderingGLES and read at creation and again at present, so a change in between
// makes the two disagree about which objects a surface has.
GLESSurfaceCaps s_Caps;
int32_t s_APIVersion = 3;
// The context and layer for the present blit. Both are kept as plain pointers across frames, so
// their owner must replace or clear them through SetMainDisplayForPresentGLES before freeing
// either one.
void* s_MainContext = nullptr;
const GLESLayer* s_MainLayer = nullptr;
void (*s_FrameResolvedHook)() = nullptr;

// OpenGL ES 2 forms of multisampling and discard, found by name.
PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC s_StorageMultisampleAPPLE = nullptr;
PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC s_ResolveMultisampleAPPLE = nullptr;
PFNGLDISCARDFRAMEBUFFEREXTPROC s_DiscardFramebufferEXT = nullptr;

// Flushes by hand because abort need not write out buffered output, and the message would be lost
// with it.
[[noreturn]] void FailAssertion(const char* text)
{
    PrintConsoleAssert("Assertion failed: %s\n", text);
    std::fflush(stdout);
    std::abort();
}

// Gives the bound renderbuffer its storage, so the caller binds it first. On OpenGL ES 2 without
// the extension function this does nothing; callers test msaaSupported beforehand.
void MultisampleStorage(GLsizei samples, GLenum format, GLsizei width, GLsizei height)
{
    if (s_APIVersion >= 3)
        GL_CHECK(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height));
    else if (s_StorageMultisampleAPPLE != nullptr)
        GL_CHECK(s_StorageMultisampleAPPLE(GL_RENDERBUFFER, samples, format, width, height));
}

// Tells the driver that the attachments' contents are no longer needed. They are undefined
// afterwards, so whatever reads them must run earlier. Without a discard function the contents
// simply stay.
void Discard(GLenum target, GLsizei count, const GLenum* attachments)
{
    if (s_APIVersion >= 3)
        GL_CHECK(glInvalidateFramebuffer(target, count, attachments));
    else if (s_DiscardFramebufferEXT != nullptr)
        GL_CHECK(s_DiscardFramebufferEXT(target, count, attachments));
}

// A count of 0 or 1 both become 1 sample, while 4 stays 4.
SurfaceDesc TargetDesc(const NuvraDisplaySurfaceGLES* s)
{
    // The engine's rendering surfaces carry the MSAA count as their sample
    // count; depth is 1.
    return SurfaceDesc{s->targetWidth, s->targetHeight, 1u,
                       static_cast<uint32_t>(s->msaaSamples > 1 ? s->msaaSamples : 1), 1};
}

SurfaceDesc SystemDesc(const NuvraDisplaySurfaceGLES* s)
{
    return SurfaceDesc{s->systemWidth, s->systemHeight, 1u, 1u, 1};
}
} // namespace

const GLESSurfaceCaps& GetGLESSurfaceCaps()
{
    return s_Caps;
}

void SetGLESSurfaceCapsForTests(const GLESSurfaceCaps& caps)
{
    s_Caps = caps;
}

void CheckGLError(const char* file, int line)
{
    // One call takes one recorded error and clears it; the frame goes on after the log line.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        PrintConsole("OpenGLES error 0x%04X in %s:%i\n", static_cast<unsigned>(error), file, line);
}

// Makes the pair current for the life of the object. Without an installed glue or a context it
// does nothing, and the calls that follow act on whatever is current.
ContextScope::ContextScope(void* context, const GLESLayer* layer)
{
    EGLContextGlue* glue = EGLContextGlue::Installed();
    if (glue == nullptr || context == nullptr)
        return;
    m_Previous = glue->GetCurrentState();
    const void* surface = layer != nullptr ? layer->surface : nullptr;
    // Nested scopes on the same surface end here: nothing is switched, so the inner destructor
    // leaves the outer scope's context alone. Both draw and read must match, as either could have
    // been set apart.
    if (m_Previous.context == context && m_Previous.draw == surface && m_Previous.read == surface)
        return;
    // A layer without storage leaves the context surfaceless.
    m_Switched = glue->MakeCurrent(context, layer);
}

// A null surface or a Metal one turns into a null context, which makes the scope idle. The api
// test must come before the cast, since only the OpenGL ES record has these fields.
ContextScope::ContextScope(const NuvraDisplaySurfaceBase* surface)
    : ContextScope(surface != nullptr && surface->api != kGLESApiMetal
                       ? static_cast<const NuvraDisplaySurfaceGLES*>(surface)->context
                       : nullptr,
                   surface != nullptr && surface->api != kGLESApiMetal
                       ? static_cast<const NuvraDisplaySurfaceGLES*>(surface)->layer
                       : nullptr)
{
}

ContextScope::~ContextScope()
{
    // Also false when MakeCurrent failed, so a switch that did not happen is not undone.
    if (!m_Switched)
        return;
    if (EGLContextGlue* glue = EGLContextGlue::Installed())
        glue->RestoreCurrentState(m_Previous);
}

void InitRenderingGLES(int32_t api)
{
    if (api != kGLESApiOpenGLES2 && api != kGLESApiOpenGLES3)
        FailAssertion("api == apiOpenGLES2 || api == apiOpenGLES3");
    // Stored before anything else because MultisampleStorage, Discard and the resolve choose
    // between core and extension calls by comparing it with 3.
    s_APIVersion = api;
    s_StorageMultisampleAPPLE = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC>(
        eglGetProcAddress("glRenderbufferStorageMultisampleAPPLE"));
    s_ResolveMultisampleAPPLE = reinterpret_cast<PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC>(
        eglGetProcAddress("glResolveMultisampleFramebufferAPPLE"));
    s_DiscardFramebufferEXT =
        reinterpret_cast<PFNGLDISCARDFRAMEBUFFEREXTPROC>(eglGetProcAddress("glDiscardFramebufferEXT"));
    if (api == kGLESApiOpenGLES3)
    {
        // All three features are core in OpenGL ES 3, so no extension is looked up. The OpenGL ES
        // 2 path below does ask, and needs a device or a current context to answer.
        s_Caps = GLESSurfaceCaps{true, true, true};
        return;
    }
    s_Caps.discardSupported = ShellHasGLExtension("GL_EXT_discard_framebuffer");
    s_Caps.msaaSupported = ShellHasGLExtension("GL_APPLE_framebuffer_multisample");
    s_Caps.packedDepthStencilSupported = ShellHasGLExtension("GL_OES_packed_depth_stencil");
}

bool HasSystemSurfaceGLES(const NuvraDisplaySurfaceGLES* surface)
{
    return surface != nullptr && surface->layer != nullptr && surface->layer->surface != nullptr;
}

void SetMainDisplayForPresentGLES(void* context, const GLESLayer* layer)
{
    s_MainContext = context;
    s_MainLayer = layer;
}

void SetFrameResolvedHookGLES(void (*hook)())
{
    s_FrameResolvedHook = hook;
}

// Must run before CreateTargetSurfaceGLES, which uses the colour format set here for the
// multisampled storage. It can be called again after a size change, as the old storage is dropped
// first.
void CreateSystemSurfaceGLES(NuvraDisplaySurfaceGLES* surface)
{
    DestroySystemSurfaceGLES(surface);
    surface->colorFormat = GL_RGBA8;
    EGLContextGlue* glue = EGLContextGlue::Installed();
    if (glue == nullptr || surface->layer == nullptr)
        return;
    // The layer's storage is a pbuffer of the on-screen size; its default
    // framebuffer is the system framebuffer.
    surface->layer->width = static_cast<int32_t>(surface->systemWidth);
    surface->layer->height = static_cast<int32_t>(surface->systemHeight);
    glue->AttachLayerStorage(*surface->layer);
    surface->systemColorRenderbuffer = 0;
    surface->systemFramebuffer = 0;
    // Opened only after the storage is attached, so that the new pbuffer is the one made current.
    // The framebuffer binding belongs to the context and stays with it when the scope ends.
    ContextScope scope(surface);
    GL_CHECK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface->systemFramebuffer));
}

void DestroySystemSurfaceGLES(NuvraDisplaySurfaceGLES* surface)
{
    {
        // The inner block closes this scope before the layer's storage is detached. The former
        // context and surfaces are then back, and the pbuffer is not held current by this function
        // while it is given up.
        ContextScope scope(surface);
        if (HasSystemSurfaceGLES(surface))
        {
            GL_CHECK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
            GL_CHECK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0));
        }
        // With neither a target nor an MSAA framebuffer the depth buffer
        // hangs on the system framebuffer and goes with it.
        if (surface->targetFramebuffer == 0 && surface->msaaFramebuffer == 0 && surface->depthRenderbuffer != 0)
        {
            GL_CHECK(glDeleteRenderbuffers(1, &surface->depthRenderbuffer));
            surface->depthRenderbuffer = 0;
        }
    }
    if (EGLContextGlue* glue = EGLContextGlue::Installed(); glue != nullptr && surface->layer != nullptr)
        glue->DetachLayerStorage(*surface->layer);
    surface->systemColorRenderbuffer = 0;
    surface->systemFramebuffer = 0;
}

void CreateTargetSurfaceGLES(NuvraDisplaySurfaceGLES* surface)
{
    DestroyTargetSurfaceGLES(surface);
    ContextScope scope(surface);
    // A target is needed when the rendering size differs from the screen's: 1280x720 on a
    // 1920x1080 system surface gets a texture to be scaled up at present. With equal sizes and no
    // texture cache asked for, rendering goes straight to the system framebuffer or resolves into
    // it.
    const bool needTarget = surface->targetWidth != surface->systemWidth ||
                            surface->targetHeight != surface->systemHeight || surface->useCVTextureCache != 0;
    const GLsizei width = static_cast<GLsizei>(surface->targetWidth);
    const GLsizei height = static_cast<GLsizei>(surface->targetHeight);
    if (needTarget)
    {
        // No pixel-buffer cache exists here: the target is a plain texture.
        GL_CHECK(glGenTextures(1, &surface->targetColorRT));
        // The texture binding is saved and put back below, so the caller finds its own texture
        // still bound.
        GLint previous = 0;
        GL_CHECK(glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous));
        GL_CHECK(glBindTexture(GL_TEXTURE_2D, surface->targetColorRT));
        GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GL_CHECK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        GL_CHECK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
        GL_CHECK(glGenFramebuffers(1, &surface->targetFramebuffer));
        GL_CHECK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface->targetFramebuffer));
        GL_CHECK(glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                        surface->targetColorRT, 0));
        GL_CHECK(glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous)));
    }
    // Works with or without a target. With 4 samples and a target, drawing goes to the
    // multisampled framebuffer and the texture receives the resolve; without a target the system
    // framebuffer receives it.
    if (s_Caps.msaaSupported && surface->msaaSamples >= 2)
    {
        GL_CHECK(glGenRenderbuffers(1, &surface->msaaColorRenderbuffer));
        GL_CHECK(glBindRenderbuffer(GL_RENDERBUFFER, surface->msaaColorRenderbuffer));
        GL_CHECK(glGenFramebuffers(1, &surface->msaaFramebuffer));
        GL_CHECK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface->msaaFramebuffer));
        MultisampleStorage(surface->msaaSamples, surface->colorFormat, width, height);
        GL_CHECK(glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                           surface->msaaColorRenderbuffer));
    }
}

void DestroyTargetSurfaceGLES(NuvraDisplaySurfaceGLES* surface)
{
    ContextScope scope(surface);
    // A texture that came with a texture cache is not deleted here, only its name is forgotten.
    // The test has to precede the lines that clear the cache pointer.
    if (surface->targetColorRT != 0 && surface->cvTextureCache == nullptr)
        GL_CHECK(glDeleteTextures(1, &surface->targetColorRT));
    surface->targetColorRT = 0;
    // Zero is bound to both points so that neither framebuffer is in use when it is deleted.
    GL_CHECK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0));
    GL_CHECK(glBindFramebuffer(GL_READ_FRAMEBUFFER, 0));
    surface->cvTextureCacheTexture = nullptr;
    surface->cvPixelBuffer = nullptr;
    surface->cvTextureCache = nullptr;
    if (surface->targetFramebuffer != 0)
    {
        GL_CHECK(glDeleteFramebuffers(1, &surface->targetFramebuffer));
        surface->targetFramebuffer = 0;
    }
    if (surface->msaaColorRenderbuffer != 0)
    {
        GL_CHECK(glDeleteRenderbuffers(1, &surface->msaaColorRenderbuffer));
        surface->msaaColorRenderbuffer = 0;
    }
    if (surface->msaaFramebuffer != 0)
    {
        GL_CHECK(glDeleteFramebuffers(1, &surface->msaaFramebuffer));
        surface->msaaFramebuffer = 0;
    }
}

// Must follow CreateTargetSurfaceGLES, because the framebuffers found there decide whether a
// renderbuffer is made and where it is attached. Rebuilding the target means calling this again,
// as the new framebuffer starts without depth.
void CreateDepthBufferGLES(NuvraDisplaySurfaceGLES* surface)
{
    DestroyDepthBufferGLES(surface);
    if (surface->disableDepthAndStencil != 0)
        return;
    // Set before the early return below, since CreateEngineBuffersGLES passes this format on even
    // when the depth belongs to the default framebuffer.
    surface->depthFormat = s_Caps.packedDepthStencilSupported ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    // The layer's default framebuffer brings its own depth and stencil; a
    // renderbuffer cannot be attached to it, so only off-screen
    // framebuffers get one.
    if (surface->msaaFramebuffer == 0 && surface->targetFramebuffer == 0)
        return;
    ContextScope scope(surface);
    const GLsizei width = static_cast<GLsizei>(surface->targetWidth);
    const GLsizei height = static_cast<GLsizei>(surface->targetHeight);
    GL_CHECK(glGenRenderbuffers(1, &surface->depthRenderbuffer));
    GL_CHECK(glBindRenderbuffer(GL_RENDERBUFFER, surface->depthRenderbuffer));
    // The exact opposite of the test that creates the multisampled framebuffer. Colour and depth
    // must have the same sample count, or the framebuffer is incomplete.
    if (!s_Caps.msaaSupported || surface->msaaSamples <= 1)
        GL_CHECK(glRenderbufferStorage(GL_RENDERBUFFER, surface->depthFormat, width, height));
    else
        MultisampleStorage(surface->msaaSamples, surface->depthFormat, width, height);
    const GLuint framebuffer = surface->msaaFramebuffer != 0 ? surface->msaaFramebuffer : surface->targetFramebuffer;
    GL_CHECK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer));
    GL_CHECK(glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                       surface->depthRenderbuffer));
    if (s_Caps.packedDepthStencilSupported)
        GL_CHECK(glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                           surface->depthRenderbuffer));
}

void DestroyDepthBufferGLES(NuvraDisplaySurfaceGLES* surface)
{
    // Zero means there is nothing to free, which makes repeated calls harmless and lets the create
    // function call this first.
    if (surface->depthRenderbuffer == 0)
        return;
    ContextScope scope(surface);
    // Deleting only detaches a renderbuffer from the bound framebuffer; the
    // off-screen one it hangs on would keep the freed name as its depth.
    const GLuint framebuffer = surface->msaaFramebuffer != 0 ? surface->msaaFramebuffer : surface->targetFramebuffer;
    if (framebuffer != 0)
    {
        GL_CHECK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer));
        GL_CHECK(glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0));
        GL_CHECK(glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0));
    }
    GL_CHECK(glDeleteRenderbuffers(1, &surface->depthRenderbuffer));
    surface->depthRenderbuffer = 0;
}

// Wraps the GL names in engine records, reusing records that exist. The engine colour buffer is
// what the engine draws into: the multisampled renderbuffer if there is one, else the target
// texture, else the system framebuffer. Call it after the system, target and depth steps, and
// again whenever one of them has changed names.
void CreateEngineBuffersGLES(NuvraDisplaySurfaceGLES* surface)
{
    const SurfaceDesc target = TargetDesc(surface);
    const SurfaceDesc system = SystemDesc(surface);
    uint32_t framebuffer = surface->systemFramebuffer;
    uint32_t texture = 0;
    uint32_t renderbuffer = surface->systemColorRenderbuffer;
    if (surface->msaaFramebuffer != 0)
    {
        framebuffer = surface->msaaFramebuffer;
        renderbuffer = surface->msaaColorRenderbuffer;
    }
    else if (surface->targetFramebuffer != 0)
    {
        framebuffer = surface->targetFramebuffer;
        texture = surface->targetColorRT;
        renderbuffer = 0;
    }
    surface->engineColorBuffer =
        WrapSurfaceGLES(surface->engineColorBuffer, true, texture, renderbuffer, surface->colorFormat, target);
    // Renderbuffer name 0 has two meanings, told apart here. When drawing goes to the default
    // framebuffer, its own depth is wrapped under name 0; when depth is disabled, a placeholder
    // takes its place.
    const bool defaultDepth = surface->disableDepthAndStencil == 0 && surface->msaaFramebuffer == 0 &&
                              surface->targetFramebuffer == 0;
    if (surface->depthRenderbuffer != 0 || defaultDepth)
        surface->engineDepthBuffer = WrapSurfaceGLES(surface->engineDepthBuffer, false, 0, surface->depthRenderbuffer,
                                                     surface->depthFormat, target);
    else
        surface->engineDepthBuffer = CreatePlaceholderSurface(surface->engineDepthBuffer, false, target);
    RegisterBackBufferFramebuffer(surface->engineColorBuffer, surface->engineDepthBuffer, framebuffer);
    if (surface->msaaFramebuffer != 0 || surface->targetFramebuffer != 0)
    {
        surface->systemColorBuffer = WrapSurfaceGLES(surface->systemColorBuffer, true, 0,
                                                     surface->systemColorRenderbuffer, surface->colorFormat, system);
        surface->systemDepthBuffer = CreatePlaceholderSurface(surface->systemDepthBuffer, false, system);
        RegisterBackBufferFramebuffer(surface->systemColorBuffer, surface->systemDepthBuffer,
                                      surface->systemFramebuffer);
        // Only this pairing needs a third colour record. With 4 samples and a target, the engine
        // buffer wraps a renderbuffer that cannot be sampled, so the blit reads the resolved
        // texture through this record instead.
        if (surface->msaaFramebuffer != 0 && surface->targetFramebuffer != 0)
        {
            surface->resolvedColorBuffer = WrapSurfaceGLES(surface->resolvedColorBuffer, true, surface->targetColorRT,
                                                           0, surface->colorFormat, target);
        }
        else
        {
            FreeShellSurface(surface->resolvedColorBuffer);
            surface->resolvedColorBuffer = nullptr;
        }
        return;
    }
    // Drawing straight to the system framebuffer leaves no use for these records. Freeing accepts
    // null, so a first call passes through here as well.
    FreeShellSurface(surface->systemColorBuffer);
    FreeShellSurface(surface->systemDepthBuffer);
    FreeShellSurface(surface->resolvedColorBuffer);
    surface->systemColorBuffer = surface->systemDepthBuffer = surface->resolvedColorBuffer = nullptr;
}

void DestroyEngineBuffersGLES(NuvraDisplaySurfaceGLES* surface)
{
    // Walks the addresses of the fields so that each is nulled after its record is freed. A later
    // CreateEngineBuffersGLES then starts from null and not from a freed record.
    for (RenderSurfaceBase** engine : {&surface->engineColorBuffer, &surface->systemColorBuffer,
                                       &surface->engineDepthBuffer, &surface->systemDepthBuffer,
                                       &surface->resolvedColorBuffer})
    {
        FreeShellSurface(*engine);
        *engine = nullptr;
    }
}

// Brings the finished frame into the system framebuffer, without swapping. The order matters:
// resolve, screenshot, hook, blit, and discard last, because the screenshot and the blit read
// colour that the discard throws away.
void PreparePresentGLES(NuvraDisplaySurfaceGLES* surface)
{
    const GLenum depthStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    if (s_Caps.msaaSupported && surface->msaaSamples >= 2 && surface->msaaFramebuffer != 0)
    {
        ContextScope scope(surface);
        const GLuint destination =
            surface->targetFramebuffer != 0 ? surface->targetFramebuffer : surface->systemFramebuffer;
        GL_CHECK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFramebuffer));
        GL_CHECK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination));
        // Depth and stencil are dropped before the resolve, as only colour is copied.
        Discard(GL_READ_FRAMEBUFFER, 2, depthStencil);
        if (s_APIVersion >= 3)
        {
            // The engine may leave the scissor on; it would clip the resolve.
            GL_CHECK(glDisable(GL_SCISSOR_TEST));
            const GLint w = static_cast<GLint>(surface->targetWidth);
            const GLint h = static_cast<GLint>(surface->targetHeight);
            // Source and destination rectangles are the same because OpenGL ES 3 refuses to
            // resolve samples and scale in one blit. Scaling is left to the textured blit below;
            // without a target the two sizes are equal anyway.
            GL_CHECK(glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST));
        }
        else if (s_ResolveMultisampleAPPLE != nullptr)
        {
            GL_CHECK(s_ResolveMultisampleAPPLE());
        }
    }
    if (surface->allowScreenshot != 0 && IsScreenshotPending())
    {
        ContextScope scope(surface);
        // The device reads (and resolves) the surface it rendered into, which
        // its binding cache still names: bind it again after the resolve.
        const bool multisampled = s_Caps.msaaSupported && surface->msaaSamples >= 2 && surface->msaaFramebuffer != 0;
        // Follows the same choice as the engine colour buffer: multisampled first, then target,
        // then system.
        const GLuint rendered = multisampled                    ? surface->msaaFramebuffer
                                : surface->targetFramebuffer != 0 ? surface->targetFramebuffer
                                                                  : surface->systemFramebuffer;
        GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, rendered));
        CaptureScreenshot();
        CheckGLError(__FILE__, __LINE__);
    }
    if (s_FrameResolvedHook != nullptr)
        s_FrameResolvedHook();
    // Without a target the frame is already in the system framebuffer and no blit is needed. With
    // one, CreateEngineBuffersGLES must have made the system records, or the assertion below stops
    // the process.
    if (surface->targetColorRT != 0)
    {
        ContextScope scope(s_MainContext != nullptr ? s_MainContext : surface->context,
                           s_MainContext != nullptr ? s_MainLayer : surface->layer);
        if (surface->systemColorBuffer == nullptr || surface->systemDepthBuffer == nullptr)
            FailAssertion("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        // Without multisampling there is no resolved record, and the engine colour buffer itself
        // wraps the target texture.
        BlitToSystemSurface(surface->resolvedColorBuffer != nullptr ? surface->resolvedColorBuffer
                                                                    : surface->engineColorBuffer,
                            surface->systemColorBuffer, surface->systemDepthBuffer);
    }
    if (s_Caps.discardSupported)
    {
        ContextScope scope(surface);
        const GLenum all[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (surface->msaaFramebuffer != 0)
        {
            // The blit may have changed the read binding: name the MSAA
            // framebuffer again rather than discard the screen's colour.
            GL_CHECK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFramebuffer));
            Discard(GL_READ_FRAMEBUFFER, 3, all);
        }
        if (surface->targetFramebuffer != 0)
        {
            GL_CHECK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface->targetFramebuffer));
            Discard(GL_DRAW_FRAMEBUFFER, 3, all);
        }
        // Colour is left out for the system framebuffer, since it holds the picture about to be
        // swapped.
        GL_CHECK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface->systemFramebuffer));
        // The default framebuffer names its buffers differently.
        const GLenum defaultDepthStencil[] = {GL_DEPTH, GL_STENCIL};
        Discard(GL_DRAW_FRAMEBUFFER, 2, surface->systemFramebuffer == 0 ? defaultDepthStencil : depthStencil);
    }
    // The device's binding cache no longer knows what is bound.
    if (GfxDeviceGLES* device = GetShellGfxDeviceGLES())
        device->InvalidateState();
}

void PresentSurfaceGLES(NuvraDisplaySurfaceGLES* surface)
{
    // A surface without a context or storage is skipped quietly. The surface pointer itself must
    // not be null, as its context is read first.
    if (surface->context == nullptr || !HasSystemSurfaceGLES(surface))
        return;
    ContextScope scope(surface);
    if (EGLContextGlue* glue = EGLContextGlue::Installed())
        glue->SwapLayer(*surface->layer);
}
} // namespace Nuvra
