#pragma once
// GraphicsCaps: the one process-wide record of what the graphics device can
// do (API level and version, limits, feature flags, supported formats,
// vendor flags for driver workarounds). It holds safe defaults from program
// load, the created device fills it, CreateGraphicsDevice completes it once
// (PostInitializeGraphicsCaps), and everything else only reads it.
//
//   if (GetGraphicsCaps().hasRenderTextures) ...
//   std::string problem = CheckGPURequirements(GetGraphicsCaps());

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
constexpr int kTextureFormatCount = 62;
constexpr int kRenderTextureFormatCount = 22;

struct GraphicsCaps
{
    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    std::string fullVersionString;
    std::string driverVersionString;
    int32_t shaderLevel = 20;
    uint32_t defaultChannelMask = 4;
    float videoMemoryMB = 16.0f;
    bool usesMinusOneToOneDepth = false;
    int32_t maxAnisotropy = 1;
    int32_t maxTextureUnits = 8;
    int32_t maxTextureBindings = 1;
    int32_t maxTextureUnitsCopy = 0;
    int32_t maxTextureSize = 256;
    int32_t maxCubemapSize = 64;
    int32_t maxRenderTextureSize = 128;
    int32_t maxMRTs = 1;
    bool hasAnisoFilter = false;
    bool hasMipBias = false;
    bool hasTextureMaxLevel = false;
    bool hasStereo = false;
    bool hasMultisampleRenderbuffers = false;
    bool hasMultisampleRenderToTexture = false;
    bool hasBlendMinMax = false;
    bool hasAdvancedBlend = false;
    bool hasAdvancedBlendCoherent = false;
    bool hasS3TC = false;
    bool hasTimerQuery = false;
    bool textureFormatSupported[kTextureFormatCount];
    bool renderTextureFormatSupported[kRenderTextureFormatCount];
    bool randomWriteFormatSupported[kRenderTextureFormatCount];
    int32_t renderTextureSampleCounts[kRenderTextureFormatCount];
    int32_t depthTextureSampleCounts[kRenderTextureFormatCount];
    // The same for colour surfaces stored as sRGB.
    int32_t renderTextureSRGBSampleCounts[kRenderTextureFormatCount];
    int32_t backBufferSampleCounts[3];
    bool isGLESLevel = false;
    bool hasNativeQuads = false;
    bool has3DTextures = false;
    int32_t npotSupport = 0;
    int32_t npotRenderTextureSupport = 0;
    bool hasComputeShaders = false;
    bool hasInstancing = false;
    bool hasRenderTextures = false;
    // Render textures of the cube and volume dimensions.
    bool hasRenderToCubemap = false;
    bool hasRenderTo3D = false;
    bool hasMipMappedRenderTextures = false;
    // Devices whose mip-mapped render textures are 2D only.
    bool noMipMappedCubeOr3DRenderTextures = false;
    // Devices that cannot sample a render texture's depth buffer although
    // they sample depth textures.
    bool renderTextureDepthSamplingQuirk = false;
    // A multisampled colour surface can be sampled without a resolve surface.
    bool hasSampleableMultisampledSurfaces = false;
    // The depth surface of a 2D render texture can be sampled as a texture.
    bool hasRenderTextureDepthSampling = false;
    // Rendering into a render texture never flips the projection.
    bool neverFlipsProjection = false;
    // The device's clear is confined to the viewport; when it is not, a
    // partial clear is drawn as a quad.
    bool clearHonorsViewport = true;
    bool drawAllClears = false;
    bool hasRandomWrite3D = false;
    bool hasStencil = false;
    bool hasShadowComparison = true;
    bool hasCubeDepthTextures = false;
    bool hasDepthTextures = false;
    bool hasNativeShadowMaps = false;
    bool hasShadowSamplers = false;
    bool hasSeparateStencil = false;
    bool isDesktopGL = true;
    bool hasTransformFeedback = false;
    bool hasHalfFloatVertex = false;
    bool immediateUsesDynamicVBO = true;
    bool usesFixedAttributeSlots = false;
    bool supportsHighEndPath = false;
    // The deferred render loops: deferred shading needs four colour
    // targets, depth textures and stencil on render textures; the legacy
    // loop needs render textures with depth. The shader parser keeps
    // "Deferred" passes only where deferred shading runs.
    bool hasDeferredShading = false;
    bool hasLegacyDeferred = false;
    // Cleared by post-initialisation; no reader yet.
    bool secondHighEndFlag = false;
    bool hasSparseTextures = false;
    bool isES2 = false;
    int32_t apiLevel = 0;
    bool forceClamped = false;
    int32_t maxVertexAttributes = 0;
    int32_t maxSamples = 0;
    int32_t maxUniformBufferBindings = 0;
    int32_t maxTransformFeedbackBuffers = 0;
    int32_t maxShaderStorageBindings = 0;
    int32_t maxAtomicCounterBindings = 0;
    int32_t maxUniformBlockSize = 0;
    int32_t maxVertexUniformComponents = 0;
    int32_t esVersionNumber = 0;
    std::vector<std::string> rendererTags;
    int32_t defaultFramebufferFormat = 0;
    int32_t defaultBufferTarget = 0;
    bool isPowerVRGpu = false;
    bool isMaliGpu = false;
    bool isAdrenoGpu = false;
    bool isTegraGpu = false;
    bool isIntelGpu = false;
    bool isAMDGpu = false;
    bool isVivanteGpu = false;
    bool isNVIDIAGpu = false;
    bool hasSRGB = false;
    bool hasSRGBDecode = false;
    bool hasSRGBS3TC = false;
    bool hasSRGBPVRTC = false;
    bool es2CompatibilityPrograms = false;
    bool es3CompatibilityPrograms = false;
    bool es31CompatibilityPrograms = false;
    bool hasGeometryShaders = false;
    bool hasTessellation = false;
    bool hasUniformBuffers = false;
    bool useUniformBuffers = false;
    bool hasBufferStorage = false;
    bool hasObjectLabels = false;
    bool hasSeparateReadDrawFramebuffers = false;
    bool hasSRGBWriteControl = false;
    bool hasScaledBlit = false;
    bool hasInvalidateFramebuffer = false;
    bool hasDrawBuffers = false;
    bool hasDepth24 = false;
    int32_t resolveFramebufferTarget = 0;
    int32_t bgraMode = 0;
    bool hasTextureStorage = false;
    bool hasHalfFloatLinear = false;
    bool hasFloatLinear = false;
    bool hasMultisampleTextures = false;
    bool hasTextureBaseLevel = false;
    bool hasSeamlessCubemap = false;
    bool hasSamplerObjects = false;
    bool hasMapBuffer = false;
    bool hasMapBufferRange = false;
    bool hasQueryBuffer = false;
    bool hasCopyBuffer = false;
    bool hasIndirectParameters = false;
    bool hasClearBuffer = false;
    bool hasPersistentDynamicBuffers = false;
    bool hasVertexArrayObjects = false;
    bool hasDrawIndirect = false;
    bool hasMultiDrawIndirect = false;
    bool hasBaseVertex = false;
    bool hasPackedDepthStencil = false;
    bool hasStencilTexturing = false;
    bool hasHighPrecisionFragment = false;
    bool hasShaderTextureLOD = false;
    bool hasPolygonMode = false;
    bool hasClearDepthf = false;
    bool hasDisjointTimerQuery = false;
    bool hasInternalFormatQuery = false;
    bool hasDirectStateAccess = false;
    bool hasNonlinearDepth = false;
    bool hasCoverageSample = false;
    int32_t glMajorVersion = 0;
    int32_t glMinorVersion = 0;

    // Driver-behaviour words of the OpenGL ES layer.
    bool invalidateOnLoad = false;
    bool clearOnLoad = false;
    bool hasKHRDebug = false;
    bool hasDebugOutput = false;
    bool hasBlitFramebuffer = false;
    bool hasDrawBuffersList = false;
    bool hasDrawBufferNone = false;
    bool hasFenceSync = false;
    bool blitSampleQueryQuirk = false;
    bool storeFullMipChain = false;
    bool hasRenderToMipLevel = false;
    bool dxtWithoutStorageQuirk = false;
    bool hasProgramBinaryHint = false;
    bool rebindSameProgramQuirk = false;
    bool etcWithoutStorageQuirk = false;
    bool unbindBuffersAfterUseQuirk = false;
    bool rebindArrayBufferQuirk = false;

    GraphicsCaps();
};

GraphicsCaps& GetGraphicsCaps();

// Completes the record once the device exists (the high-end path flag).
void PostInitializeGraphicsCaps(GraphicsCaps& caps);
// The same with the physical memory given (0: unknown).
void PostInitializeGraphicsCaps(GraphicsCaps& caps, int physicalMemoryMB);

// The message that says why the GPU is not sufficient, empty when it is.
// Only OpenGL ES and desktop OpenGL devices are tested; the one-argument
// form asks about the current device (kind 4 without one).
std::string CheckGPURequirements(const GraphicsCaps& caps, int32_t deviceKind);
std::string CheckGPURequirements(const GraphicsCaps& caps);
} // namespace Nuvra
