#pragma once
// The display surface record and its OpenGL ES form: the GL objects a
// display renders into (the layer's pbuffer as the system framebuffer,
// optional off-screen target and multisample buffers, a depth buffer), the
// engine surfaces the device addresses them through, the four build steps
// with their destroy steps, and the per-frame present. Every GL call is
// followed by CheckGLError, which prints and goes on.
//
//   NuvraDisplaySurfaceGLES surface{};         // layer, context, api set
//   surface.systemWidth = ...; surface.targetWidth = ...;
//   CreateSystemSurfaceGLES(&surface);  CreateTargetSurfaceGLES(&surface);
//   CreateDepthBufferGLES(&surface);    CreateEngineBuffersGLES(&surface);
//   ...render into surface.engineColorBuffer...
//   PreparePresentGLES(&surface);  PresentSurfaceGLES(&surface);

#include "Classes/GLES/EGLContextGlue.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

namespace Nuvra
{
// Rendering API codes.
inline constexpr int32_t kGLESApiNone = 0;
inline constexpr int32_t kGLESApiOpenGLES2 = 2;
inline constexpr int32_t kGLESApiOpenGLES3 = 3;
inline constexpr int32_t kGLESApiMetal = 4;

struct NuvraDisplaySurfaceBase
{
    RenderSurfaceBase* engineColorBuffer;
    RenderSurfaceBase* engineDepthBuffer;
    RenderSurfaceBase* systemColorBuffer;
    RenderSurfaceBase* systemDepthBuffer;
    // Pixel-buffer backing does not exist here: always null.
    void* cvTextureCache;
    void* cvTextureCacheTexture;
    void* cvPixelBuffer;
    uint32_t targetWidth, targetHeight;
    uint32_t systemWidth, systemHeight;
    int32_t msaaSamples;
    int32_t useCVTextureCache;
    int32_t srgb;
    int32_t disableDepthAndStencil;
    int32_t allowScreenshot;
    int32_t api;
};

struct NuvraDisplaySurfaceGLES : NuvraDisplaySurfaceBase
{
    GLESLayer* layer;
    void* context;
    // The layer's default framebuffer: always 0, the layer's pbuffer.
    uint32_t systemFramebuffer;
    uint32_t systemColorRenderbuffer;
    uint32_t targetFramebuffer;
    uint32_t targetColorRT;
    uint32_t msaaFramebuffer;
    uint32_t msaaColorRenderbuffer;
    RenderSurfaceBase* resolvedColorBuffer;
    uint32_t depthRenderbuffer;
    uint32_t colorFormat;
    uint32_t depthFormat;
};

struct RenderingSurfaceParams
{
    int32_t msaaSamples;
    int32_t renderWidth;  // 0 or less: the on-screen width
    int32_t renderHeight; // likewise
    int32_t srgb;
    int32_t disableDepth;
    int32_t useCVTextureCache;
};

// Set once by InitRenderingGLES.
struct GLESSurfaceCaps
{
    bool msaaSupported = false;
    bool discardSupported = false;
    bool packedDepthStencilSupported = false;
};
const GLESSurfaceCaps& GetGLESSurfaceCaps();
// Tests set unusual capabilities (MSAA unsupported, say).
void SetGLESSurfaceCapsForTests(const GLESSurfaceCaps& caps);

// Prints "OpenGLES error 0x%04X in %s:%i\n" when GL reports an error.
void CheckGLError(const char* file, int line);

// A GL call followed by CheckGLError at its place.
#define GL_CHECK(call)                                                                                                 \
    do                                                                                                                 \
    {                                                                                                                  \
        call;                                                                                                          \
        ::Nuvra::CheckGLError(__FILE__, __LINE__);                                                                              \
    } while (0)

// Makes a context (and its layer) current for a scope and restores the
// previous one. From a record: the record's context; nothing for a Metal record.
class ContextScope
{
public:
    ContextScope(void* context, const GLESLayer* layer);
    explicit ContextScope(const NuvraDisplaySurfaceBase* surface);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    EGLCurrentState m_Previous;
    bool m_Switched = false;
};

// The capabilities for the API (2 or 3); stops the process on any other.
void InitRenderingGLES(int32_t api);
// Whether the record's on-screen part exists (its layer has storage).
bool HasSystemSurfaceGLES(const NuvraDisplaySurfaceGLES* surface);

void CreateSystemSurfaceGLES(NuvraDisplaySurfaceGLES* surface);
void DestroySystemSurfaceGLES(NuvraDisplaySurfaceGLES* surface);
void CreateTargetSurfaceGLES(NuvraDisplaySurfaceGLES* surface);
void DestroyTargetSurfaceGLES(NuvraDisplaySurfaceGLES* surface);
void CreateDepthBufferGLES(NuvraDisplaySurfaceGLES* surface);
void DestroyDepthBufferGLES(NuvraDisplaySurfaceGLES* surface);
void CreateEngineBuffersGLES(NuvraDisplaySurfaceGLES* surface);
void DestroyEngineBuffersGLES(NuvraDisplaySurfaceGLES* surface);
// MSAA resolve, the frame-resolved notification, the blit to the screen
// and the discards. mainContext/mainLayer: where the blit runs.
void PreparePresentGLES(NuvraDisplaySurfaceGLES* surface);
void PresentSurfaceGLES(NuvraDisplaySurfaceGLES* surface);

// The main display's context and layer, for the blit (the display manager sets it).
void SetMainDisplayForPresentGLES(void* context, const GLESLayer* layer);
// Sent after the MSAA resolve of every display (the render delegate's onFrameResolved).
void SetFrameResolvedHookGLES(void (*hook)());
} // namespace Nuvra
