/*
 * Works out what the current GL context can do and records it in GraphicsCaps and
 * GraphicsCapsGLES. DetectGLESCaps runs first: it may lower the requested level, then reads
 * strings, extensions and limits, with later answers building on earlier ones.
 * DetectRenderTextureFormats needs those results and a filled translation table, tries formats on
 * a small framebuffer, and ends with DetectDeferredSupport, which reads the finished flags. Levels
 * 1 to 4 are OpenGL ES and 6 to 13 desktop GL; a feature is usually granted by level when it is
 * core there and by extension otherwise.
 */
#include "Runtime/GfxDevice/GLES/CapsGLES.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Texture-format codes the detection sets.
constexpr int kTexDXT1 = 10, kTexDXT3 = 11, kTexDXT5 = 12;
constexpr int kTexETC1 = 34, kTexATC_RGB = 35, kTexATC_RGBA = 36;
constexpr int kFirstPVRTC = 30, kLastPVRTC = 33;
constexpr int kFirstETC2 = 41, kLastETC2 = 47;
constexpr int kFirstASTC = 48, kLastASTC = 59;
constexpr int kSamplesForNoMultisampling = 1;
constexpr int kRenderTextureProbeSize = 16;

// Desktop levels follow the GL version: 6 for 3.2, 7 for 3.3, then 8 plus the minor version of
// 4.x, so 13 is 4.5. Level 5 is in neither range, so rules written for desktop and ES 3 leave it
// out.
bool IsDesktop(int32_t level) { return level >= 6 && level <= 13; }
bool IsES3(int32_t level) { return level >= 2 && level <= 4; }
bool InRange(int32_t level, int32_t first, int32_t last) { return level >= first && level <= last; }

// Extension tests for one detection run: none answer true when the context
// has no extension string; "force-clamped" turns off all but the rules that
// ask the driver regardless.
class ExtensionTests
{
public:
    ExtensionTests(GLInterfaceGLES& api, bool present, bool clamped) : m_Api(api), m_Present(present), m_Clamped(clamped) {}
    // Skipped under "force-clamped".
    bool operator()(const char* name) const { return !m_Clamped && Present(name); }
    // Asked with or without "force-clamped".
    bool Present(const char* name) const { return m_Present && m_Api.QueryExtension(name); }
    bool Clamped() const { return m_Clamped; }

private:
    GLInterfaceGLES& m_Api;
    bool m_Present;
    bool m_Clamped;
};

// Gives the smallest power of two not below the value, and 1 for 0 or less; the bound at 1 << 30
// keeps the shift from overflowing. DetectGLESCaps estimates video memory with it, as core GL has
// no query for that: 6000 MB of system memory becomes 8192, and a quarter of it, 2048, is stored.
int32_t NextPowerOfTwo(int32_t value)
{
    int32_t result = 1;
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

GraphicsCapsGLES& GetGraphicsCapsGLES()
{
    static GraphicsCapsGLES s_Caps;
    return s_Caps;
}

bool RGTexturesAvailable(GLInterfaceGLES& api, const GraphicsCaps& caps, int32_t level)
{
    if (IsDesktop(level) || IsES3(level))
        return true;
    // hasExtensionString comes from the shared record and not from a parameter, so DetectGLESCaps
    // must be filling that same record when it calls this for level 1.
    if (caps.forceClamped || !GetGraphicsCapsGLES().hasExtensionString)
        return false;
    return api.QueryExtension("GL_EXT_texture_rg") || api.QueryExtension("GL_ARB_texture_rg");
}

bool TextureStorageAvailable(GLInterfaceGLES& api, GraphicsCaps& caps, GraphicsCapsGLES& capsGLES, int32_t level)
{
    bool available;
    const bool extensions = capsGLES.hasExtensionString;
    // Core from desktop 4.2, which is level 10, and from OpenGL ES 3.0. For level 1 the EXT form
    // also needs GL_APPLE_texture_max_level unless the version string named a later ES: a level 1
    // run on an ES 3.2 context passes by esVersionNumber 3. The strings must therefore be parsed
    // before this call.
    if (InRange(level, 10, 13) || IsES3(level))
        available = true;
    else if (caps.forceClamped || !extensions)
        available = false;
    else if (api.QueryExtension("GL_ARB_texture_storage"))
        available = true;
    else if (api.QueryExtension("GL_EXT_texture_storage"))
        available = !(level == 1 && !api.QueryExtension("GL_APPLE_texture_max_level")) || caps.esVersionNumber > 2;
    else
        available = false;
    if (level == 1)
        capsGLES.hasLevel1TextureStorage = available;
    return available;
}

void DetectGLESCaps(GLInterfaceGLES& api, GraphicsCaps& caps, GraphicsCapsGLES& capsGLES, int32_t& level)
{
    // Only the GLES record is reset; a field of caps that no branch below writes keeps its earlier
    // value. The level is passed by reference, and the caller gets the lowered value back.
    capsGLES = GraphicsCapsGLES();

    // 1. Version, and a desktop level lowered to what the context offers.
    if (level == 1)
    {
        // OpenGL ES 2.0 has no GL_MAJOR_VERSION query, so the numbers are fixed.
        caps.glMajorVersion = 2;
        caps.glMinorVersion = 0;
    }
    else
    {
        caps.glMajorVersion = api.GetInteger(GL_MAJOR_VERSION);
        caps.glMinorVersion = api.GetInteger(GL_MINOR_VERSION);
        if (IsDesktop(level))
        {
            // The request is a ceiling and is not raised: level 13 on a 4.3 context becomes 8 + 3
            // = 11, while level 8 stays 8. Major version 3 gives 7 from 3.3 on and 6 below; other
            // major versions leave 13. ES levels are not lowered.
            int32_t highest = 13;
            if (caps.glMajorVersion == 4)
                highest = 8 + caps.glMinorVersion;
            else if (caps.glMajorVersion == 3)
                highest = caps.glMinorVersion > 2 ? 7 : 6;
            level = std::min(level, highest);
        }
    }
    // Both copies are taken after the lowering, so the rules below and the shader texts chosen by
    // api.apiLevel match the context.
    caps.apiLevel = level;
    api.apiLevel = level;
    const bool desktop = IsDesktop(level);
    const bool es3 = IsES3(level);
    caps.isGLESLevel = InRange(level, 1, 4);
    caps.isDesktopGL = desktop;
    caps.isES2 = level == 1;
    // Separate front and back stencil state is core from OpenGL ES 2.0 and
    // OpenGL 2.0, below every level this layer runs.
    caps.hasSeparateStencil = true;

    // 2, 3
    caps.defaultChannelMask = 134;
    // Follows the lowered level: a request for 13 on a 4.2 context runs as level 10 and gets 41,
    // not 50.
    if (InRange(level, 11, 13) || InRange(level, 3, 4))
        caps.shaderLevel = 50;
    else if (InRange(level, 9, 10))
        caps.shaderLevel = 41;
    else if (InRange(level, 6, 8) || level == 2)
        caps.shaderLevel = 40;
    else
        caps.shaderLevel = 30;

    // 4. Strings.
    caps.rendererString = api.GetDriverString(1);
    caps.vendorString = api.GetDriverString(0);
    caps.versionString = api.GetDriverString(2);
    caps.driverVersionString = "n/a";
    {
        // A string such as "OpenGL ES 3.2 V1" splits into four words and gives version 3 and
        // driver "V1". A desktop string such as "4.6.0" fails the test, so esVersionNumber is not
        // written and the driver version stays "n/a".
        std::istringstream words(caps.versionString);
        std::vector<std::string> parts;
        for (std::string word; words >> word;)
            parts.push_back(word);
        if (parts.size() >= 3 && parts[0] == "OpenGL" && parts[1] == "ES")
        {
            caps.esVersionNumber = std::atoi(parts[2].c_str());
            if (parts.size() >= 4)
                caps.driverVersionString = parts[3];
        }
    }
    // rfind from position 0 is a starts-with test; "4.6.0" becomes "OpenGL 4.6.0".
    caps.fullVersionString = caps.versionString.rfind("OpenGL", 0) == 0 ? caps.versionString
                                                                         : "OpenGL " + caps.versionString;

    // 5. The extension text decides whether any extension test may answer true.
    caps.forceClamped = HasCommandLineOption("force-clamped");
    const std::string extensionText = api.GetExtensionString();
    // Level 1 asks glGetString itself. Core profiles reject GL_EXTENSIONS there, so the other
    // levels judge by the text that GetExtensionString returned.
    bool hasExtensions;
    if (level == 1)
        hasExtensions = api.m_Functions.glGetString != nullptr && api.m_Functions.glGetString(GL_EXTENSIONS) != nullptr;
    else
        hasExtensions = !extensionText.empty();
    capsGLES.hasExtensionString = hasExtensions;
    // Built once both flags are final, because the tests below depend on them; with no extension
    // string each test answers false.
    const ExtensionTests ext(api, hasExtensions, caps.forceClamped);

    // 6, 7
    caps.usesMinusOneToOneDepth = true;
    capsGLES.hasClipDepthWord = true;
    caps.defaultFramebufferFormat = 0;
    // These are the bits of the framebuffer bound now: a 5-6-5 surface is recorded as 4, other
    // surfaces as 0. Desktop is left out because core profiles have no GL_RED_BITS query.
    if (!desktop && api.GetInteger(GL_RED_BITS) == 5 && api.GetInteger(GL_GREEN_BITS) == 6 &&
        api.GetInteger(GL_BLUE_BITS) == 5)
        caps.defaultFramebufferFormat = 4;

    // 8. Vendors.
    const std::string& renderer = caps.rendererString;
    // The vendor flags steer rules further down, so they have to be set before the buffer, depth
    // and compression steps.
    caps.isMaliGpu = Contains(renderer, "Mali");
    caps.isAdrenoGpu = Contains(renderer, "Adreno");
    caps.isTegraGpu = Contains(renderer, "Tegra");
    caps.isIntelGpu = Contains(renderer, "Intel");
    caps.isAMDGpu = Contains(renderer, "AMD") || Contains(renderer, "ATI");
    caps.isVivanteGpu = Contains(caps.vendorString, "Vivante");
    caps.isNVIDIAGpu = Contains(caps.vendorString, "NVIDIA");
    caps.isPowerVRGpu = true;
    capsGLES.isAdrenoGpuCopy = caps.isAdrenoGpu;
    capsGLES.isPowerVROrMaliGpu = caps.isPowerVRGpu || caps.isMaliGpu;

    // 9, 10, 11
    caps.videoMemoryMB = static_cast<float>(NextPowerOfTwo(GetPhysicalMemoryMB())) / 4.0f;
    caps.hasStereo = desktop && api.GetInteger(GL_STEREO) == 1;
    caps.hasObjectLabels = ext("GL_EXT_debug_label");
    caps.hasNonlinearDepth = ext("GL_NV_depth_nonlinear");
    caps.hasCoverageSample = ext("GL_NV_coverage_sample");

    // 12. Compute.
    caps.hasComputeShaders = InRange(level, 11, 13) || InRange(level, 3, 4) ||
                             (ext("GL_ARB_compute_shader") && ext("GL_ARB_shader_image_load_store") &&
                              ext("GL_ARB_shader_storage_buffer_object"));
    if (caps.hasComputeShaders)
    {
        // Queried inside the test because older contexts reject these names. The stored values
        // stop at the layer's own ceilings: a driver that reports 96 storage bindings is recorded
        // as 24.
        caps.maxShaderStorageBindings = std::min(api.GetInteger(GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS), 24);
        caps.maxAtomicCounterBindings = std::min(api.GetInteger(GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS), 8);
    }

    // 13. Draw features.
    caps.hasDrawIndirect = InRange(level, 8, 13) || InRange(level, 3, 4) || ext("GL_ARB_draw_indirect");
    caps.hasBaseVertex = desktop || ext("GL_EXT_draw_elements_base_vertex") ||
                         ext("GL_OES_draw_elements_base_vertex") || ext("GL_ARB_draw_elements_base_vertex");
    caps.hasMultiDrawIndirect = InRange(level, 11, 13) || ext("GL_EXT_multi_draw_indirect") ||
                                ext("GL_ARB_multi_draw_indirect");
    caps.hasInstancing = desktop || es3 || ext("GL_NV_draw_instanced") || ext("GL_EXT_draw_instanced") ||
                         ext("GL_ARB_draw_instanced");

    // 14. What the context is.
    PrintConsole("Renderer: %s\n", caps.rendererString.c_str());
    PrintConsole("Vendor:   %s\n", caps.vendorString.c_str());
    PrintConsole("Version:  %s\n", caps.versionString.c_str());
    PrintConsole("GLES:     %d\n", caps.esVersionNumber);
    if (hasExtensions)
        PrintConsole("%s\n", extensionText.c_str());
    else
        PrintConsole("glGetString(GL_EXTENSIONS) - failure\n");

    // 15, 16
    caps.hasDirectStateAccess = level == 13 || ext("GL_ARB_direct_state_access");
    // Looks at the context's own version, not at the level: an AMD 4.6 context run at level 8
    // still gets the quirk.
    caps.blitSampleQueryQuirk =
        caps.isAMDGpu && (caps.glMajorVersion > 4 || (caps.glMajorVersion == 4 && caps.glMinorVersion >= 5));
    caps.hasCopyBuffer = desktop || es3 || ext("GL_ARB_copy_buffer");
    // Binding to the copy-write point leaves the vertex and index bindings alone, so it is
    // preferred where it exists.
    caps.defaultBufferTarget = caps.hasCopyBuffer ? kGLESCopyWriteBuffer : kGLESArrayBuffer;

    // 17. Multisampling.
    const bool imgMSRTT = ext("GL_IMG_multisampled_render_to_texture");
    caps.hasMultisampleRenderToTexture = ext("GL_EXT_multisampled_render_to_texture") || imgMSRTT;
    if (InRange(level, 2, 4) || desktop)
        caps.hasMultisampleRenderbuffers = true;
    else if (caps.hasMultisampleRenderToTexture)
        caps.hasMultisampleRenderbuffers = true;
    else
        caps.hasMultisampleRenderbuffers = ext("GL_ARB_framebuffer_object") || ext("GL_APPLE_framebuffer_multisample") ||
                                           (ext("GL_NV_framebuffer_multisample") && ext("GL_NV_framebuffer_blit"));
    caps.maxSamples = kSamplesForNoMultisampling;
    if (caps.hasMultisampleRenderbuffers)
    {
        // The IMG extension has its own name for the sample limit, which is why it is remembered
        // apart from the EXT one.
        const int32_t samples = api.GetInteger(imgMSRTT ? GL_MAX_SAMPLES_IMG : GL_MAX_SAMPLES);
        // An answer of 0 overrules the extensions: both flags go off and maxSamples stays at 1.
        if (samples == 0)
        {
            caps.hasMultisampleRenderbuffers = false;
            caps.hasMultisampleRenderToTexture = false;
        }
        else
            caps.maxSamples = samples;
    }

    // 18. sRGB.
    const bool s3tc = ext("GL_EXT_texture_compression_s3tc") || ext("WEBGL_compressed_texture_s3tc") ||
                      ext("WEBKIT_WEBGL_compressed_texture_s3tc");
    caps.hasSRGB = desktop || es3 || ext("GL_EXT_sRGB") || ext("GL_EXT_texture_sRGB");
    caps.hasSRGBDecode = ext("GL_EXT_texture_sRGB_decode");
    caps.hasSRGBS3TC = (desktop && s3tc) || ext("GL_NV_sRGB_formats");
    caps.hasSRGBPVRTC = InRange(level, 1, 4) && ext("GL_EXT_pvrtc_sRGB");
    caps.hasSRGBWriteControl = desktop || ext("GL_EXT_sRGB_write_control") || ext("GL_ARB_framebuffer_sRGB");

    // 19. Textures.
    caps.hasTextureMaxLevel = level != 1 || ext("GL_APPLE_texture_max_level");
    caps.storeFullMipChain = caps.hasTextureMaxLevel;
    // The value is 2 where sizes that are not powers of two work without limits. ES 2 contexts
    // without the extension get 1; core GL allows such sizes there with clamped wrap and no
    // mipmaps.
    caps.npotSupport = (desktop || es3 || ext("GL_OES_texture_npot") || ext("GL_ARB_texture_non_power_of_two")) ? 2 : 1;
    caps.npotRenderTextureSupport = caps.npotSupport;
    caps.hasTextureStorage = TextureStorageAvailable(api, caps, capsGLES, level);
    caps.hasMultisampleTextures = desktop || InRange(level, 3, 4) || ext("GL_ARB_texture_multisample");
    caps.hasSparseTextures = ext("GL_ARB_sparse_texture") || ext("GL_EXT_sparse_texture");
    caps.has3DTextures = level != 1 || ext("GL_OES_texture_3D");
    caps.hasHalfFloatLinear = level != 1 || ext("GL_OES_texture_half_float_linear") || ext("GL_ARB_texture_float");
    caps.hasFloatLinear = desktop || ext("GL_OES_texture_float_linear") || ext("GL_ARB_texture_float");
    caps.hasStencilTexturing = InRange(level, 11, 13) || InRange(level, 3, 4) || ext("GL_ARB_stencil_texturing");
    caps.hasSamplerObjects = InRange(level, 7, 13) || es3 || ext("GL_ARB_sampler_objects");
    caps.hasInternalFormatQuery = InRange(level, 11, 13) || ext("GL_ARB_internalformat_query2");
    caps.hasShaderTextureLOD = level != 1 || ext("GL_EXT_shader_texture_lod");

    // 20. Channel order.
    if (Contains(renderer, "Radeon HD 2") || Contains(renderer, "Radeon HD 3") || Contains(renderer, "Radeon HD 4"))
        caps.bgraMode = 0;
    else if (InRange(level, 2, 4) || InRange(level, 7, 13))
        caps.bgraMode = 2;
    else if (level == 6)
        caps.bgraMode = 1;
    else if (ext("GL_ARB_texture_swizzle") || ext("GL_EXT_texture_swizzle"))
        caps.bgraMode = 2;
    else if (ext("GL_APPLE_texture_format_BGRA8888") || ext("GL_EXT_texture_format_BGRA8888") ||
             ext("GL_IMG_texture_format_BGRA8888"))
        caps.bgraMode = 1;
    else
        caps.bgraMode = 0;

    // 21, 22. Limits.
    capsGLES.forceDesktopGLContext = desktop || HasCommandLineOption("force-desktop-glcontext");
    caps.maxTextureUnits = std::min(api.GetInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS), 32);
    caps.maxTextureBindings = caps.maxTextureUnits;
    caps.maxTextureUnitsCopy = caps.maxTextureUnits;
    capsGLES.hasVertexTextureFetch = api.GetInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS) > 0;
    caps.maxTextureSize = api.GetInteger(GL_MAX_TEXTURE_SIZE);
    caps.maxCubemapSize = api.GetInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    caps.maxAnisotropy = 1;
    // The name of the limit comes with the extension, so it is asked under the test; otherwise 1
    // stays and hasAnisoFilter is false.
    if (ext("GL_EXT_texture_filter_anisotropic") || ext("WEBKIT_EXT_texture_filter_anisotropic"))
        caps.maxAnisotropy = api.GetInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT);
    caps.hasAnisoFilter = caps.maxAnisotropy > 1;
    caps.maxRenderTextureSize = api.GetInteger(GL_MAX_RENDERBUFFER_SIZE);
    caps.maxVertexAttributes = std::min(api.GetInteger(GL_MAX_VERTEX_ATTRIBS), 11);
    // ES 2.0 counts vectors of four: 128 vectors are stored as 512 components.
    caps.maxVertexUniformComponents = level == 1 ? api.GetInteger(GL_MAX_VERTEX_UNIFORM_VECTORS) * 4
                                                 : api.GetInteger(GL_MAX_VERTEX_UNIFORM_COMPONENTS);

    // 23. Depth.
    if (InRange(level, 2, 4) || desktop)
    {
        caps.hasDepthTextures = true;
        caps.hasCubeDepthTextures = true;
    }
    else if (level == 1)
    {
        caps.hasDepthTextures = ext("GL_OES_depth_texture") || ext("GL_GOOGLE_depth_texture") ||
                                ext("WEBGL_depth_texture") || ext("GL_WEBGL_depth_texture") ||
                                ext("GL_ARB_depth_texture");
        // Only Adreno is asked for the cube extension; other level 1 devices are taken to have
        // cube depth. hasNativeShadowMaps also needs depth textures and the packed format, so this
        // answer alone does not enable it.
        caps.hasCubeDepthTextures = caps.isAdrenoGpu ? ext("GL_OES_depth_texture_cube_map") : true;
    }
    else if (level == 5)
    {
        caps.hasDepthTextures = true;
        caps.hasCubeDepthTextures = false;
    }
    capsGLES.hasDepthTextureCubeMap = caps.hasCubeDepthTextures;
    caps.hasPackedDepthStencil = InRange(level, 2, 4) || desktop ||
                                 (level == 1 && (ext("GL_OES_packed_depth_stencil") || ext("GL_EXT_packed_depth_stencil")));
    // Where depth and stencil pack in the core API, a render texture's depth
    // carries eight stencil bits and the framebuffer attaches them; the
    // deferred loops' light passes test them. OpenGL ES 2's packed format
    // is an extension that does not attach to every depth texture (cube
    // faces among them): it keeps depth only.
    caps.hasStencil = caps.hasPackedDepthStencil && level != 1;
    caps.hasNativeShadowMaps = caps.hasDepthTextures && caps.hasCubeDepthTextures && caps.hasPackedDepthStencil;
    caps.hasDepth24 = level != 1 || ext("GL_OES_depth24");
    caps.hasShadowSamplers = level != 1 || ext("GL_EXT_shadow_samplers");
    caps.hasShadowComparison = caps.hasShadowSamplers;

    // 24. Framebuffer operations.
    caps.hasInvalidateFramebuffer = InRange(level, 11, 13) || es3 || ext("GL_ARB_invalidate_subdata") ||
                                    ext("GL_EXT_discard_framebuffer");
    caps.hasBlitFramebuffer = desktop || es3 || (ext("GL_NV_framebuffer_blit") && ext("GL_NV_read_buffer")) ||
                              ext("GL_ARB_framebuffer_blit");
    // Blits need the read and draw bindings apart; every way to blit brings
    // the two targets with it.
    caps.hasSeparateReadDrawFramebuffers = caps.hasBlitFramebuffer;
    // The Apple extension resolves without a general blit, so it counts here even where
    // hasBlitFramebuffer is false.
    capsGLES.hasMultisampleResolve = caps.hasBlitFramebuffer || ext("GL_APPLE_framebuffer_multisample");
    caps.hasScaledBlit = ext("GL_EXT_framebuffer_multisample_blit_scaled");
    caps.resolveFramebufferTarget =
        capsGLES.hasMultisampleResolve && caps.isVivanteGpu ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;

    // 25. Multiple render targets.
    caps.hasDrawBuffers = InRange(level, 2, 4) || desktop ||
                          (level == 1 && (ext("WEBGL_draw_buffers") ||
                                          (ext("GL_NV_draw_buffers") && ext("GL_NV_fbo_color_attachments"))));
    caps.hasDrawBuffersList = caps.hasDrawBuffers;
    // Clamped to 1 to 8: 16 attachments become 8, and an answer of 0 becomes 1. Without draw
    // buffers the query is skipped, since core ES 2.0 does not know it.
    caps.maxMRTs = caps.hasDrawBuffers ? std::clamp(api.GetInteger(GL_MAX_COLOR_ATTACHMENTS), 1, 8) : 1;

    // 26. ES programs on desktop contexts.
    const bool es2Compat = ext("GL_ARB_ES2_compatibility");
    caps.es3CompatibilityPrograms = ext("GL_ARB_ES3_compatibility");
    caps.es31CompatibilityPrograms = ext("GL_ARB_ES3_1_compatibility");
    caps.es2CompatibilityPrograms = false;
    // Without GL_ARB_ES2_compatibility, a desktop framebuffer whose draw buffer names an empty
    // attachment is incomplete, so depth-only targets need the draw buffer set to none. Intel and
    // AMD get this even when they list the extension.
    caps.hasDrawBufferNone = desktop && (!es2Compat || caps.isIntelGpu || caps.isAMDGpu);
    capsGLES.desktopCompatFlagB = InRange(level, 1, 4) || ((InRange(level, 9, 13) || es2Compat) && !caps.isIntelGpu);
    capsGLES.desktopCompatFlagC = InRange(level, 9, 13) || InRange(level, 1, 4) || es2Compat;

    // 27. Buffers.
    caps.hasMapBuffer = desktop || ext("GL_OES_mapbuffer") || ext("GL_ARB_vertex_buffer_object");
    caps.hasMapBufferRange = desktop || es3 || ext("GL_EXT_map_buffer_range") || ext("GL_ARB_map_buffer_range");
    caps.hasHalfFloatVertex = desktop || es3 || ext("GL_OES_vertex_half_float");
    caps.hasIndirectParameters = ext("GL_ARB_indirect_parameters");
    // Query buffers, buffer clears and buffer storage are core from desktop 4.4, level 12.
    // DeleteBuffer branches on the first of these flags and ClearBufferSubData on the second.
    caps.hasQueryBuffer = InRange(level, 12, 13) || ext("GL_ARB_query_buffer_object") || ext("GL_AMD_query_buffer_object");
    caps.hasClearBuffer = InRange(level, 12, 13) || ext("GL_ARB_clear_buffer_object");
    caps.hasBufferStorage = InRange(level, 12, 13) || ext("GL_ARB_buffer_storage") || ext("GL_EXT_buffer_storage");
    caps.hasPersistentDynamicBuffers = false;
    caps.hasFenceSync = desktop || es3;

    // 28. Uniform buffers.
    caps.hasUniformBuffers = desktop || es3 || ext("GL_ARB_uniform_buffer_object");
    if (caps.hasUniformBuffers)
    {
        caps.maxUniformBlockSize = api.GetInteger(GL_MAX_UNIFORM_BLOCK_SIZE);
        caps.maxUniformBufferBindings = std::min(api.GetInteger(GL_MAX_UNIFORM_BUFFER_BINDINGS), 64);
    }
    // On Adreno the feature is recorded with its limits but not used.
    caps.useUniformBuffers = caps.hasUniformBuffers && !caps.isAdrenoGpu;

    // 29. Fragment precision.
    if (level == 1)
    {
        // Full precision in fragment shaders is optional in ES 2.0; a driver without it answers
        // zeros for range and precision, so one non-zero number is proof of support.
        GLint range[2] = {0, 0};
        GLint precision = 0;
        GLES_CALL(api, glGetShaderPrecisionFormat)(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, range, &precision);
        caps.hasHighPrecisionFragment = range[0] != 0 || range[1] != 0 || precision != 0;
    }
    else
        caps.hasHighPrecisionFragment = true;

    // 30. Renderer tags.
    caps.rendererTags.clear();
    if (desktop)
        caps.rendererTags.push_back("glcore ");
    else if (level == 1)
        caps.rendererTags.push_back("gles ");
    else if (es3)
        caps.rendererTags.push_back("gles3 ");

    // 31. Geometry and tessellation.
    const bool level4OrFree = level == 4 || !caps.forceClamped;
    // At level 4 the extensions are asked even under force-clamped, which is why these rules use
    // Present and not the plain test. A clamped run at level 3 gets false, an unclamped one asks
    // the driver.
    caps.hasGeometryShaders = desktop || (level4OrFree && (ext.Present("GL_ARB_geometry_shader4") ||
                                                           ext.Present("GL_OES_geometry_shader") ||
                                                           ext.Present("GL_EXT_geometry_shader")));
    caps.hasTessellation = InRange(level, 8, 13) || (level4OrFree && (ext.Present("GL_ARB_tessellation_shader") ||
                                                                      ext.Present("GL_OES_tessellation_shader") ||
                                                                      ext.Present("GL_EXT_tessellation_shader")));

    // 32. Transform feedback.
    if (level == 1)
        caps.maxTransformFeedbackBuffers = 0;
    else if (InRange(level, 8, 13))
        caps.maxTransformFeedbackBuffers = std::min(api.GetInteger(GL_MAX_TRANSFORM_FEEDBACK_BUFFERS), 4);
    else if (desktop || es3)
        caps.maxTransformFeedbackBuffers = 1;
    else
        caps.maxTransformFeedbackBuffers = 0;
    // The count decides: level 1 has 0, desktop 3.x and the ES 3 levels have 1, and from desktop
    // 4.0, where GL can be asked for the number, it is at most 4.
    caps.hasTransformFeedback = caps.maxTransformFeedbackBuffers > 0;

    // 33. Blending.
    caps.hasBlendMinMax = level != 1 || ext("GL_EXT_blend_minmax");
    caps.hasAdvancedBlend = level4OrFree && (ext.Present("GL_KHR_blend_equation_advanced") ||
                                             ext.Present("GL_NV_blend_equation_advanced"));
    // Uses the plain test, so a clamped level 4 run can have advanced blending but not the
    // coherent form.
    caps.hasAdvancedBlendCoherent =
        ext("GL_KHR_blend_equation_advanced_coherent") || ext("GL_NV_blend_equation_advanced_coherent");

    // 34. Timer queries.
    caps.hasDisjointTimerQuery = ext("GL_EXT_disjoint_timer_query");
    caps.hasTimerQuery = InRange(level, 7, 13) || ext("GL_ARB_timer_query") || ext("GL_NV_timer_query") ||
                         caps.hasDisjointTimerQuery || ext("GL_INTEL_timer_query");

    // 35. Texture formats.
    bool* formats = caps.textureFormatSupported;
    // AMD is refused ETC2 even at the levels where it is core. The result feeds ETC1 and codes 41
    // to 47 below.
    const bool etc2 = !caps.isAMDGpu && (InRange(level, 11, 13) || es3 ||
                                         ext.Present("GL_ARB_ES3_compatibility") ||
                                         ext.Present("WEBGL_compressed_texture_es3"));
    // These three follow the extensions for single formats; the S3TC family extension is recorded
    // apart in hasS3TC.
    formats[kTexDXT1] = ext("GL_EXT_texture_compression_dxt1") || ext("GL_ANGLE_texture_compression_dxt1");
    formats[kTexDXT3] = ext("GL_CHROMIUM_texture_compression_dxt3") || ext("GL_ANGLE_texture_compression_dxt3");
    formats[kTexDXT5] = ext("GL_CHROMIUM_texture_compression_dxt5") || ext("GL_ANGLE_texture_compression_dxt5");
    const bool pvrtc = ext("GL_IMG_texture_compression_pvrtc") || ext("WEBGL_compressed_texture_pvrtc");
    for (int code = kFirstPVRTC; code <= kLastPVRTC; ++code)
        formats[code] = pvrtc;
    const bool atc = ext("GL_AMD_compressed_ATC_texture") || ext("GL_ATI_texture_compression_atitc") ||
                     ext("WEBGL_compressed_texture_atc");
    formats[kTexATC_RGB] = formats[kTexATC_RGBA] = atc;
    // ETC2 decoders also read ETC1 data, so etc2 is enough. Force-clamped still switches ETC1 off:
    // a clamped ES 3 run on a non-AMD device keeps ETC2 and loses ETC1.
    formats[kTexETC1] = !caps.forceClamped && (ext("GL_OES_compressed_ETC1_RGB8_texture") ||
                                               ext("WEBGL_compressed_texture_etc1") || etc2);
    // A clamped run keeps ASTC at level 4 only, and there too the driver must list it.
    const bool astc = (ext.Present("GL_KHR_texture_compression_astc_ldr") ||
                       ext.Present("WEBGL_compressed_texture_astc_ldr")) &&
                      (!caps.forceClamped || level == 4);
    for (int code = kFirstASTC; code <= kLastASTC; ++code)
        formats[code] = astc;
    for (int code = kFirstETC2; code <= kLastETC2; ++code)
        formats[code] = etc2;
    const bool rg = RGTexturesAvailable(api, caps, level);
    capsGLES.hasRGTextures = rg;
    capsGLES.hasHalfFloatTextures = desktop || es3 || ext.Present("GL_OES_texture_half_float") ||
                                    ext.Present("GL_ARB_texture_float");
    capsGLES.hasFloatTextures = desktop || es3 || ext.Present("GL_OES_texture_float") ||
                                ext.Present("GL_ARB_texture_float");
    formats[17] = capsGLES.hasHalfFloatTextures;
    // Codes 15 and 16 need red-green textures on top of half floats: a level 1 device with
    // GL_OES_texture_half_float but no RG extension gets 17 and not these two. Codes 18 to 20
    // follow the same pattern for full floats.
    formats[15] = formats[16] = capsGLES.hasHalfFloatTextures && rg;
    formats[20] = capsGLES.hasFloatTextures;
    formats[18] = formats[19] = capsGLES.hasFloatTextures && rg;
    capsGLES.hasNorm16Textures = !InRange(level, 1, 4) || ext.Present("GL_EXT_texture_norm16");
    // In the channel-order step the first match wins, so the Radeon names beat the level: a
    // "Radeon HD 4850" at level 7 has bgraMode 0 and gets neither this format nor 14. Level 6 has
    // mode 1, which is enough for 14 but not for 9.
    formats[9] = caps.bgraMode == 2 && capsGLES.hasNorm16Textures;
    formats[2] = formats[5] = formats[6] = false;
    formats[7] = true;
    formats[8] = desktop;
    formats[14] = caps.bgraMode != 0;
    caps.hasS3TC = s3tc;

    // 36. Random-write formats.
    if (caps.hasComputeShaders)
    {
        // The first list holds on every device with compute; desktop adds the second, which ES 3.1
        // contexts do not get.
        for (int code : {0, 2, 11, 14, 17, 19})
            caps.randomWriteFormatSupported[code] = true;
        if (desktop)
            for (int code : {8, 12, 13, 15, 16, 18})
                caps.randomWriteFormatSupported[code] = true;
    }

    // Driver-behaviour words.
    caps.invalidateOnLoad = capsGLES.isAdrenoGpuCopy;
    caps.clearOnLoad = capsGLES.isPowerVROrMaliGpu;
    caps.hasKHRDebug = false;
    caps.hasDebugOutput = false;
    caps.hasRenderToMipLevel = true;
    // Render textures: framebuffer objects are core on every level.
    caps.hasRenderTextures = true;
    caps.hasRenderToCubemap = true;
    caps.hasRenderTo3D = caps.has3DTextures && level != 1;
    caps.hasMipMappedRenderTextures = true;
    caps.hasRenderTextureDepthSampling = caps.hasDepthTextures;
    // Multisampled surfaces are renderbuffers: they resolve into a texture.
    caps.hasSampleableMultisampledSurfaces = false;
    // Textures and the default framebuffer share GL's bottom-left origin.
    caps.neverFlipsProjection = true;
    // glClear is bounded by the scissor, not by the viewport.
    caps.clearHonorsViewport = false;
    // Bit n of a sample mask: n samples work.
    int32_t sampleMask = 1 << 1;
    // Bit 1 is set from the start. With maxSamples 4 the loop adds bits 2 and 4, so the mask is 2
    // + 4 + 16 = 22; without multisampled renderbuffers it stays 2.
    for (int32_t samples = 2; samples <= 8 && caps.hasMultisampleRenderbuffers; samples *= 2)
        if (samples <= caps.maxSamples)
            sampleMask |= 1 << samples;
    for (int32_t format = 0; format < kRenderTextureFormatCount; ++format)
    {
        // No query per format is made: each render-texture format gets the same mask.
        caps.renderTextureSampleCounts[format] = sampleMask;
        caps.renderTextureSRGBSampleCounts[format] = sampleMask;
        caps.depthTextureSampleCounts[format] = sampleMask;
    }
    caps.dxtWithoutStorageQuirk = caps.isVivanteGpu;
    // Every OpenGL ES level and desktop 4.1 have glClearDepthf; without this
    // word Clear would call the double-precision entry, which ES lacks.
    caps.hasClearDepthf = !desktop || level >= 9;
}

// Runs after DetectGLESCaps on the same two records, from which it takes the clamp, extension,
// depth and red-green answers. The probes change the texture and framebuffer bindings with direct
// GL calls and leave both at 0.
void DetectRenderTextureFormats(GLInterfaceGLES& api, GraphicsCaps& caps, GraphicsCapsGLES& capsGLES, int32_t level)
{
    const bool desktop = IsDesktop(level);
    const bool es3 = IsES3(level);
    const bool extensions = capsGLES.hasExtensionString && !caps.forceClamped;
    // Unlike ExtensionTests this has no way round force-clamped: a clamped run gets false for each
    // name.
    auto ext = [&](const char* name) { return extensions && api.QueryExtension(name); };

    if (desktop)
        capsGLES.hasColorBufferFloat = capsGLES.hasColorBufferHalfFloat = true;
    else if (es3 || caps.forceClamped)
        capsGLES.hasColorBufferFloat = capsGLES.hasColorBufferHalfFloat = es3;
    else
    {
        capsGLES.hasColorBufferFloat = ext("GL_EXT_color_buffer_float") || ext("GL_ARB_texture_float") ||
                                       ext("WEBGL_color_buffer_float");
        capsGLES.hasColorBufferHalfFloat = ext("GL_EXT_color_buffer_half_float") || ext("GL_ARB_texture_float");
    }
    const bool rg = capsGLES.hasRGTextures;
    const bool floatBuffers = capsGLES.hasColorBufferFloat;
    const bool halfBuffers = capsGLES.hasColorBufferHalfFloat;

    auto probe = [&](int32_t format) {
        const GLESFormatDesc* desc = api.Translation().GetRenderTextureFormatDesc(format, false);
        // Format 21 has no row, and a row without an internal format cannot be created; both
        // answer false before a GL object is made.
        if (desc == nullptr || desc->internalFormat == 0)
            return false;
        GLuint texture = 0, framebuffer = 0;
        GLES_CALL(api, glGenTextures)(1, &texture);
        GLES_CALL(api, glBindTexture)(GL_TEXTURE_2D, texture);
        // OpenGL ES 2.0 wants the internal format equal to the external one.
        const GLint internal = static_cast<GLint>(level == 1 ? desc->externalFormat : desc->internalFormat);
        // Null data reserves storage without an upload; completeness depends on format and size,
        // not on contents.
        GLES_CALL(api, glTexImage2D)(GL_TEXTURE_2D, 0, internal, kRenderTextureProbeSize, kRenderTextureProbeSize, 0,
                                     desc->externalFormat, desc->type, nullptr);
        GLES_CALL(api, glGenFramebuffers)(1, &framebuffer);
        GLES_CALL(api, glBindFramebuffer)(GL_FRAMEBUFFER, framebuffer);
        GLES_CALL(api, glFramebufferTexture2D)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        const bool complete = GLES_CALL(api, glCheckFramebufferStatus)(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        GLES_CALL(api, glBindFramebuffer)(GL_FRAMEBUFFER, 0);
        GLES_CALL(api, glDeleteFramebuffers)(1, &framebuffer);
        GLES_CALL(api, glBindTexture)(GL_TEXTURE_2D, 0);
        GLES_CALL(api, glDeleteTextures)(1, &texture);
        // Probe errors (an unsupported format) must not reach the next caller.
        while (GLES_CALL(api, glGetError)() != GL_NO_ERROR)
        {
        }
        return complete;
    };

    bool* supported = caps.renderTextureFormatSupported;
    // Four 8-bit channels: renderable on every level (the default format).
    supported[0] = true;
    // Codes 1 and 3 are not probed: they repeat depth and shadow answers from DetectGLESCaps.
    supported[1] = caps.hasDepthTextures;
    supported[3] = caps.hasShadowSamplers;
    supported[9] = true;
    for (int format : {4, 5, 6})
        supported[format] = probe(format);
    // The flags come first, so the probe runs only for formats the context claims to render to; a
    // level 1 device without red-green textures skips the probes of 12 to 15.
    supported[14] = rg && floatBuffers && probe(14);
    supported[12] = rg && floatBuffers && probe(12);
    supported[11] = floatBuffers && probe(11);
    supported[15] = rg && halfBuffers && probe(15);
    supported[13] = rg && halfBuffers && probe(13);
    supported[2] = halfBuffers && probe(2);
    supported[8] = (level != 1 || ext("GL_EXT_texture_type_2_10_10_10_REV")) && probe(8);
    if (level > 1)
    {
        for (int format : {17, 18, 19})
            supported[format] = probe(format);
    }
    else
        supported[19] = false;
    supported[16] = rg;
    supported[10] = false;
    // Comes last because the deferred rules read renderTextureFormatSupported[1], filled above.
    DetectDeferredSupport(caps, level);
}

// Reads caps and level alone, so it can run again after a capability has been changed. Full
// deferred shading is limited to the ES 3 levels; desktop levels can get the legacy loop only. On
// level 1 hasStencil is false after DetectGLESCaps, so the legacy rule asks for depth textures
// there instead.
void DetectDeferredSupport(GraphicsCaps& caps, int32_t level)
{
    // The G-buffer is four colour targets sharing the camera's packed
    // depth-stencil, which the lights test and whose depth they read back.
    caps.hasDeferredShading = IsES3(level) && caps.maxMRTs >= 4 && caps.hasDepthTextures &&
                              caps.hasStencil && caps.hasRenderTextures;
    // One normals buffer and a light buffer over the camera's depth, read
    // back through a depth copy. OpenGL ES 2 copies no depth: the loop draws
    // the base pass again into a depth texture, which needs the depth
    // texture extension; its render textures carry no stencil, so the
    // lights' stencil tests pass everywhere there (the light loop refuses
    // cameras whose lights exclude layers on such a device).
    const bool readsDepth = caps.hasRenderTextures && caps.renderTextureFormatSupported[1];
    caps.hasLegacyDeferred = readsDepth && (level == 1 ? caps.hasDepthTextures : level > 1 && caps.hasStencil);
}
} // namespace Nuvra
