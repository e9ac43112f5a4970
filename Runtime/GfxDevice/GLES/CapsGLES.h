#pragma once
// OpenGL ES capability detection: fills GraphicsCaps (and the few words of
// the GLES layer that the process-wide record does not carry) from the
// current context, through the API layer, so a scripted driver can stand in
// for hardware this machine lacks.
//
//   int32_t level = 2;
//   DetectGLESCaps(api, GetGraphicsCaps(), GetGraphicsCapsGLES(), level);
//   DetectRenderTextureFormats(api, GetGraphicsCaps(), level);

#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <cstdint>

namespace Nuvra
{
class GLInterfaceGLES;

// Words of the GLES layer's part of the capabilities beyond GraphicsCaps.
struct GraphicsCapsGLES
{
    bool hasClipDepthWord = false;     // the second flag word set for every context
    bool isAdrenoGpuCopy = false;
    bool isPowerVROrMaliGpu = false;
    bool forceDesktopGLContext = false;
    bool hasVertexTextureFetch = false;
    bool hasMultisampleResolve = false;
    bool hasDepthTextureCubeMap = false;
    bool desktopCompatFlagB = false;   // levels 1-4, or (levels 9-13 or ARB_ES2_compatibility) and not Intel
    bool desktopCompatFlagC = false;   // levels 9-13, 1-4, or ARB_ES2_compatibility
    bool hasLevel1TextureStorage = false;
    bool hasHalfFloatTextures = false;
    bool hasFloatTextures = false;
    bool hasRGTextures = false;
    bool hasNorm16Textures = false;
    bool hasColorBufferFloat = false;
    bool hasColorBufferHalfFloat = false;
    bool hasExtensionString = false;
};

GraphicsCapsGLES& GetGraphicsCapsGLES();

// Fills caps from the current context; level is the requested API level on
// entry and the level in use on return (desktop levels are lowered to what
// the context offers). The API object's entry points must be loaded.
void DetectGLESCaps(GLInterfaceGLES& api, GraphicsCaps& caps, GraphicsCapsGLES& capsGLES, int32_t& level);

bool RGTexturesAvailable(GLInterfaceGLES& api, const GraphicsCaps& caps, int32_t level);
bool TextureStorageAvailable(GLInterfaceGLES& api, GraphicsCaps& caps, GraphicsCapsGLES& capsGLES, int32_t level);

// Probes each render-texture format with a 16 x 16 colour attachment.
// Deferred shading and legacy deferred support from the detected words
// (called at the end of DetectRenderTextureFormats).
void DetectDeferredSupport(GraphicsCaps& caps, int32_t level);
void DetectRenderTextureFormats(GLInterfaceGLES& api, GraphicsCaps& caps, GraphicsCapsGLES& capsGLES,
                                int32_t level);
} // namespace Nuvra
