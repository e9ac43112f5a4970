/*
 * Gives the capability record its starting values, derives the high-end flag from it and turns a
 * too low OpenGL version into a message. The constructor's defaults stand until a device
 * overwrites them. Post-initialisation has to come after that, because it reads the shader level,
 * the formats and the depth features. The requirement check changes nothing and answers an empty
 * string for success.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"

namespace Nuvra
{
namespace
{
constexpr int kFirstUnsupportedTextureFormat = 22;
constexpr int kRenderTextureFormatDepth = 1;
constexpr int kMinHighEndPhysicalMemoryMB = 450;
}

// The arrays have no initialisers in the struct, so these loops must cover them whole or entries
// stay indeterminate. Texture formats 0 to 21 start as supported, 22 to 61 as not.
GraphicsCaps::GraphicsCaps()
{
    for (int format = 0; format < kTextureFormatCount; ++format)
        textureFormatSupported[format] = format < kFirstUnsupportedTextureFormat;
    for (int format = 0; format < kRenderTextureFormatCount; ++format)
    {
        renderTextureFormatSupported[format] = format == 7 || format == 9;
        randomWriteFormatSupported[format] = false;
        renderTextureSampleCounts[format] = -1;
        depthTextureSampleCounts[format] = -1;
        renderTextureSRGBSampleCounts[format] = -1;
    }
    for (int32_t& counts : backBufferSampleCounts)
        counts = -1;
}

GraphicsCaps& GetGraphicsCaps()
{
    // Built on first use, so it has its defaults before any reader, whatever
    // the order of static initialisation.
    static GraphicsCaps s_Caps;
    return s_Caps;
}

void PostInitializeGraphicsCaps(GraphicsCaps& caps)
{
    PostInitializeGraphicsCaps(caps, GetPhysicalMemoryMB());
}

void PostInitializeGraphicsCaps(GraphicsCaps& caps, int physicalMemoryMB)
{
    // Every condition must hold, but unknown memory (0) counts as enough: with all the features
    // present, 0 MB and 450 MB pass while 449 MB fails.
    caps.supportsHighEndPath = caps.shaderLevel >= 30 && caps.hasRenderTextures &&
                               caps.renderTextureFormatSupported[kRenderTextureFormatDepth] &&
                               caps.hasCubeDepthTextures && caps.hasSeparateStencil &&
                               (physicalMemoryMB == 0 || physicalMemoryMB >= kMinHighEndPhysicalMemoryMB);
    caps.secondHighEndFlag = false;
}

std::string CheckGPURequirements(const GraphicsCaps& caps, int32_t deviceKind)
{
    // Packs the version into one number, so 3.1 becomes 31 and each test below is a single
    // comparison.
    const int version = 10 * caps.glMajorVersion + caps.glMinorVersion;
    const char* renderer = caps.rendererString.c_str();
    if (deviceKind == kGfxRendererOpenGLES20 || deviceKind == kGfxRendererOpenGLES3x)
    {
        // The API level picks the minimum: 1 needs 20, 2 needs 30, 3 and 4 need 31. Any other
        // level, including the default 0, passes untested.
        switch (caps.apiLevel)
        {
        case 3:
        case 4:
            if (version > 30)
                return std::string();
            return FormatString("OpenGL ES 3.1 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i",
                                renderer, caps.glMajorVersion, caps.glMinorVersion).c_str();
        case 1:
            if (version > 19)
                return std::string();
            return FormatString("OpenGL ES 2.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i",
                                renderer, caps.glMajorVersion, caps.glMinorVersion).c_str();
        case 2:
            // Zero means that no version was recorded, so this message leaves the number out
            // instead of printing 0.0.
            if (version == 0)
                return FormatString("Your GPU (%s) or driver doesn't support OpenGL ES 3", renderer).c_str();
            if (version > 29)
                return std::string();
            return FormatString("OpenGL ES 3.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i",
                                renderer, caps.glMajorVersion, caps.glMinorVersion).c_str();
        default:
            return std::string();
        }
    }
    if (deviceKind == kGfxRendererOpenGLCore)
    {
        if (version > 30)
            return std::string();
        return FormatString("OpenGL 3.2 is required. Your GPU (%s) or OpenGL drivers only supports OpenGL %i.%i",
                            renderer, caps.glMajorVersion, caps.glMinorVersion).c_str();
    }
    return std::string();
}

std::string CheckGPURequirements(const GraphicsCaps& caps)
{
    // Without a device the null kind matches neither OpenGL branch, so the answer is empty.
    return CheckGPURequirements(caps, HasGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererNull);
}
} // namespace Nuvra
