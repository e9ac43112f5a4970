/*
 * Creates, binds, resolves and frees the device surfaces behind render textures. The setters
 * record the settings, Create turns them into surfaces, counts their memory and registers their
 * owner, and DestroySurfaces takes all of that back. SetActive comes in two forms: the first
 * builds a setup from a texture, creating its surfaces if needed, and hands it to the second,
 * which resolves the multisampled surfaces being left, binds the new ones and sets viewport and
 * projection. A shared map leads from a surface back to its texture, and a linked list of textures
 * lets ReleaseAll free their surfaces while the device still exists.
 */
#include "Runtime/Textures/RenderTexture.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Textures/RenderTextureTempPool.h"

#include <sparsehash/dense_hash_map>

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// Colour-surface creation flags.
constexpr uint32_t kColorSurfaceMipmaps = 0x02;
constexpr uint32_t kColorSurfaceSRGB = 0x04;
constexpr uint32_t kColorSurfaceShared = 0x10;
constexpr uint32_t kColorSurfaceDepthTarget = 0x40;
constexpr uint32_t kColorSurfaceGenerateMips = 0x80;
constexpr uint32_t kColorSurfaceResolve = 0x200;
constexpr uint32_t kColorSurfaceNoAniso = 0x400;
// Depth-surface creation flags.
constexpr uint32_t kDepthSurfaceShadowMap = 0x08;
constexpr uint32_t kDepthSurfacePooled = 0x20;
constexpr uint32_t kDepthSurfaceNoTexture = 0x40;

constexpr int32_t kMaxSamples = 8;
constexpr int32_t kMinHalvedSide = 4;

// Bytes per pixel of each render-texture format, for the memory estimate.
constexpr int32_t kColorBytes[kRTFormatLast + 1] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8,
                                                    16, 8, 4, 4, 2, 1, 16, 8, 4, 4, 4};
// Indexed by depth format; the entry for no depth buffer is 0, so it adds nothing to the estimate.
constexpr int32_t kDepthBytes[3] = {0, 2, 4};

using SurfaceOwnerMap = google::dense_hash_map<RenderSurfaceHandle, RenderTexture*>;

// Main thread only, like every render texture. Made when the device is made
// (or when render textures are installed after it); before that no texture
// can own a surface.
SurfaceOwnerMap* s_SurfaceOwners = nullptr;
// Head of a doubly linked list threaded through the textures themselves. AwakeAfterLoad links a
// texture in and CleanupBeforeDestroy takes it out; releasing the surfaces leaves it linked.
RenderTexture* s_FirstRenderTexture = nullptr;
// Sum of the m_MemorySize of the textures that have surfaces: Create adds to it and
// DestroySurfaces subtracts.
int64_t s_RenderTextureMemory = 0;

void CreateSurfaceOwners()
{
    if (s_SurfaceOwners != nullptr)
        return;
    s_SurfaceOwners = NUVRA_NEW(SurfaceOwnerMap, kMemGfxDevice)(32);
    // Without the map, registering, unregistering and FindOwner all do nothing, since each tests
    // the pointer first.
    if (s_SurfaceOwners == nullptr)
        return;
    // dense_hash_map needs its empty key before the first insertion and its deleted key before the
    // first erase. Both must differ from any real key, so the two highest addresses are used,
    // which no surface can occupy.
    s_SurfaceOwners->set_empty_key(reinterpret_cast<RenderSurfaceHandle>(~uintptr_t(0)));
    s_SurfaceOwners->set_deleted_key(reinterpret_cast<RenderSurfaceHandle>(~uintptr_t(0) - 1));
    s_SurfaceOwners->min_load_factor(0.2f);
    s_SurfaceOwners->max_load_factor(0.5f);
}

void RegisterOwner(RenderSurfaceHandle surface, RenderTexture* texture)
{
    // Null is kept out of the map, so a missing surface cannot be looked up as belonging to a
    // texture. Registering a surface again replaces its owner.
    if (surface != nullptr && s_SurfaceOwners != nullptr)
        (*s_SurfaceOwners)[surface] = texture;
}

void UnregisterOwner(RenderSurfaceHandle surface)
{
    if (surface != nullptr && s_SurfaceOwners != nullptr)
        s_SurfaceOwners->erase(surface);
}

void LogRefusal(const char* message, int32_t instanceID)
{
    ErrorStringObject(message, instanceID);
}

// Turns the two placeholder formats into the format the device prefers; other values pass through
// unchecked, so Create tests the range before it indexes the capability tables with the result.
int32_t ResolveDeviceFormat(int32_t format)
{
    if (format == kRTFormatDefaultHDR)
        return GetGfxDevice().GetDefaultHDRRenderTextureFormat();
    if (format == kRTFormatDefault)
        return GetGfxDevice().GetDefaultRenderTextureFormat();
    return format;
}

// The colour space is linear and the format is not the device's HDR default:
// only then are sRGB reads and writes meaningful.
bool SRGBAllowed(int32_t colorFormat)
{
    return GetActiveColorSpace() == kLinearColorSpace &&
           colorFormat != GetGfxDevice().GetDefaultHDRRenderTextureFormat();
}

class RenderTextureStartupImpl final : public RenderTextureStartup
{
public:
    void CreateRenderTextureGlobals() override
    {
        CreateSurfaceOwners();
        // From now on the pool's trims free the textures they drop.
        InstallTemporaryRenderTextureDestroyer();
    }
    void SetBackBufferActive() override { RenderTexture::SetActive(nullptr, 0, -1, 0); }
    void ReleaseBeforeDeviceDestroyed() override
    {
        // The pool's destroyer is taken out before the surfaces are released, and both happen
        // while the device is still there to destroy them.
        RemoveTemporaryRenderTextureDestroyer();
        RenderTexture::ReleaseAll();
    }
};
RenderTextureStartupImpl s_Startup;
} // namespace

RenderTexture::RenderTexture(MemLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    m_TextureSettings.m_WrapMode = 1;
    // The second texture id is for a depth buffer that can be sampled beside the colour. It is
    // taken once here and kept over repeated Create and Release calls until CleanupBeforeDestroy
    // gives it back.
    if (GfxDevice* device = GetRealGfxDevicePointer())
        m_SecondaryTexID = device->AllocTextureId();
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::CleanupBeforeDestroy()
{
    // Cameras hold the texture by reference: once destroyed it reads as none.
    Release();
    // The pool must drop its reference before the object goes, or it could hand out a destroyed
    // texture.
    RenderTextureTempPool::ForgetTexture(this);
    // A texture that was never awoken is not in the list. Its null links would otherwise make the
    // code below replace the list head with null and lose the other textures.
    if (m_InList)
    {
        if (m_ListPrevious != nullptr)
            m_ListPrevious->m_ListNext = m_ListNext;
        else
            s_FirstRenderTexture = m_ListNext;
        if (m_ListNext != nullptr)
            m_ListNext->m_ListPrevious = m_ListPrevious;
        m_ListPrevious = m_ListNext = nullptr;
        m_InList = false;
    }
    // The id leaves the map before it is freed; otherwise the device could give it to another
    // texture while the map still led to this one.
    TextureIdMapRemove(m_SecondaryTexID);
    if (m_SecondaryTexID != 0)
        if (GfxDevice* device = GetRealGfxDevicePointer())
            device->FreeTextureId(m_SecondaryTexID);
    m_SecondaryTexID = 0;
    Super::CleanupBeforeDestroy();
}

// --- Settings -------------------------------------------------------------------

void RenderTexture::SetWidth(int32_t width)
{
    if (IsCreated())
        return LogRefusal("Setting width of already created render texture is not supported!", GetInstanceID());
    m_Width = width;
    // The texel size and mip count are derived from the sides, so a change of either side must
    // refresh them.
    UpdateTexelSizeAndMipCount(m_MipMap);
}

void RenderTexture::SetHeight(int32_t height)
{
    if (IsCreated())
        return LogRefusal("Setting height of already created render texture is not supported!", GetInstanceID());
    m_Height = height;
    UpdateTexelSizeAndMipCount(m_MipMap);
}

void RenderTexture::SetAntiAliasing(int32_t samples)
{
    // The value is tested before the created state, so a bad count reports that error even on a
    // created texture. Each refusal leaves the old value in place.
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
        return LogRefusal("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
    if (IsCreated())
        return LogRefusal("Setting anti-aliasing of already created render texture is not supported!",
                          GetInstanceID());
    m_AntiAliasing = samples;
}

void RenderTexture::SetDepthFormat(int32_t format)
{
    if (format < 0 || format > kDepthFormat24)
        return ErrorString("Invalid DepthBufferFormat!");
    if (IsCreated())
        return LogRefusal("Setting depth format of already created render texture is not supported!",
                          GetInstanceID());
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int32_t format)
{
    // The placeholder is replaced at once, so the later tests on the colour format see the
    // device's real format. This must come before the range check.
    if (format == kRTFormatDefault)
        format = GetGfxDevice().GetDefaultRenderTextureFormat();
    if (format < 0 || format > kRTFormatLast)
        return ErrorString("Invalid RenderTextureFormat!");
    if (IsCreated())
        return LogRefusal("Setting color format of already created render texture is not supported!",
                          GetInstanceID());
    m_ColorFormat = format;
    if (format == kRTFormatDepth || format == kRTFormatShadowmap || m_SurfaceFlagNoAniso)
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    if (IsCreated())
        return LogRefusal("Setting mipmap mode of already created render texture is not supported!",
                          GetInstanceID());
    // The request is stored as what the device can do for the current dimension. A later
    // SetDimension does not work this out again, so the dimension belongs before this call.
    m_MipMap = IsMipMappedRenderTextureUsable(mipMap);
    UpdateTexelSizeAndMipCount(m_MipMap);
}

void RenderTexture::SetGenerateMips(bool generate)
{
    if (IsCreated())
        return LogRefusal("Setting mipmap generation of already created render texture is not supported!",
                          GetInstanceID());
    // Looks at the mipmap and depth settings as they are now, so both should be set before this
    // one. A request for manual mips is turned into automatic generation when a depth buffer is
    // present.
    if (m_MipMap && m_DepthFormat != kDepthFormatNone && !generate)
    {
        WarningString("Mipmapped RenderTextures with manual mip generation can't have depth buffer");
        generate = true;
    }
    m_GenerateMips = generate;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (IsCreated())
        return LogRefusal("Setting sRGB mode of already created render texture is not supported!", GetInstanceID());
    // Judged against the colour format at this moment; SetColorFormat does not revisit it, so the
    // format has to be set first. In gamma space the result is false whatever was asked.
    m_SRGB = sRGB && SRGBAllowed(m_ColorFormat);
}

void RenderTexture::SetDimension(int32_t dimension)
{
    if (IsCreated())
        return LogRefusal("Setting dimension of already created render texture is not supported!",
                          GetInstanceID());
    m_Dimension = dimension;
}

void RenderTexture::SetShadowSamplingMode(int32_t mode)
{
    // Unlike the other setters this one works on a created texture, because it changes sampling
    // and not the surfaces. The new mode is sent to the device at once.
    if (m_ColorFormat != kRTFormatShadowmap || m_ShadowSamplingMode == mode)
        return;
    m_ShadowSamplingMode = mode;
    ApplySettings();
}

int32_t RenderTexture::GetSurfaceSamples() const
{
    // Create may settle for fewer samples than m_AntiAliasing asks for, so the count is read from
    // the surface itself; without a surface it is 1.
    return m_ColorSurface != nullptr ? std::max(m_ColorSurface->m_Samples, 1) : 1;
}

bool RenderTexture::IsMipMappedRenderTextureUsable(bool mipMap) const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool cubeOr3D = m_Dimension == kTexDimCube || m_Dimension == kTexDim3D;
    // Cube and volume textures need a second capability: a device with the quirk flag set still
    // allows mipmaps on 2D textures.
    return mipMap && caps.hasMipMappedRenderTextures && !(cubeOr3D && caps.noMipMappedCubeOr3DRenderTextures);
}

// True when the texture's contents live in its depth surface. If the device lacks the capability
// for the format, the texture is treated as an ordinary colour target.
bool RenderTexture::IsDepthTarget() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return (m_ColorFormat == kRTFormatDepth && caps.hasDepthTextures) ||
           (m_ColorFormat == kRTFormatShadowmap && caps.hasNativeShadowMaps);
}

void RenderTexture::UpdateTexelSizeAndMipCount(bool useMips)
{
    m_MipCount = 1;
    // A zero side would divide by zero, so the texel size keeps its former value and the count
    // stays 1.
    if (m_Width == 0 || m_Height == 0)
        return;
    m_TexelSizeX = 1.0f / static_cast<float>(m_Width);
    m_TexelSizeY = 1.0f / static_cast<float>(m_Height);
    if (useMips)
    {
        // Counts the halvings of the longer side down to 1: 256x64 gives 256, 128, and so on to 1,
        // which makes 9 levels.
        uint32_t side = static_cast<uint32_t>(std::max(m_Width, m_Height));
        int32_t count = 0;
        while (side != 0)
        {
            ++count;
            side >>= 1;
        }
        m_MipCount = count;
    }
}

int32_t RenderTexture::GetRuntimeMemorySize() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    int32_t colorBytes = m_ColorFormat >= 0 && m_ColorFormat <= kRTFormatLast ? kColorBytes[m_ColorFormat] : 4;
    // The pixels of such a texture lie in the depth buffer, which is added below; counting colour
    // bytes too would count them twice.
    if ((m_ColorFormat == kRTFormatShadowmap && caps.hasNativeShadowMaps) ||
        (m_ColorFormat == kRTFormatDepth && caps.hasDepthTextures))
        colorBytes = 0;
    int64_t bytes = int64_t(colorBytes) * m_Width * m_Height;
    if (m_Dimension == kTexDimCube)
        bytes *= 6;
    else if (m_Dimension == kTexDim3D)
        bytes *= m_VolumeDepth;
    // A full mip chain adds about a third: 256x256 at 4 bytes is 262144 bytes, and 87381 more with
    // mips. Depth is added after this step because it has no mips here.
    if (m_MipMap && caps.hasMipMappedRenderTextures)
        bytes += bytes / 3;
    const int32_t depthBytes = m_DepthFormat >= 0 && m_DepthFormat <= 2 ? kDepthBytes[m_DepthFormat] : 0;
    bytes += int64_t(depthBytes) * m_Width * m_Height;
    // The sum is kept in 64 bits and capped at the end. An 8192x8192 texture of 16 bytes per pixel
    // is 1 GiB, and with 4 samples 4 GiB, which is reported as INT32_MAX.
    return static_cast<int32_t>(std::min<int64_t>(bytes * m_AntiAliasing, INT32_MAX));
}

void RenderTexture::ApplySettings()
{
    if (!HasGfxDevice())
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GfxDeviceRenderer renderer = GetGfxDevice().GetRenderer();
    // On the OpenGL renderers linear filtering of half and full float formats is a separate
    // capability. Where it is missing the filter mode is overwritten in the stored settings, not
    // just for this call.
    if (renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererOpenGLCore)
    {
        const int32_t format = m_ColorFormat;
        const bool halfLike = format == 1 || format == 2 || format == 3 || format == 13 || format == 15;
        const bool floatLike = format == 11 || format == 12 || format == 14;
        if ((halfLike && !caps.hasHalfFloatLinear) || (floatLike && !caps.hasFloatLinear))
            m_TextureSettings.m_FilterMode = 0;
    }
    // Must precede both Apply calls below, since they send the settings as they stand.
    if (m_ColorFormat == kRTFormatDepth || m_ColorFormat == kRTFormatShadowmap || m_DepthTextureAvailable ||
        m_SurfaceFlagNoAniso)
        m_TextureSettings.m_Aniso = 0;
    const bool npot = !IsPowerOfTwoSide(m_Width) || !IsPowerOfTwoSide(m_Height);
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetActiveTextureColorSpace(), m_ShadowSamplingMode,
                            npot);
    // The depth texture shares the sampling settings but is applied without mips and with colour
    // space 0, whatever the colour texture uses.
    if (m_DepthTextureAvailable)
        m_TextureSettings.Apply(m_SecondaryTexID, GetDimension(), false, 0, m_ShadowSamplingMode, npot);
}

void RenderTexture::ValidateStoredSettings()
{
    // A file carries these values past the setters; bad ones fall back to
    // the defaults so that nothing unchecked reaches the device.
    if (m_AntiAliasing != 1 && m_AntiAliasing != 2 && m_AntiAliasing != 4 && m_AntiAliasing != 8)
    {
        NUVRA_LOG_AT(FormatString("RenderTexture '%s': invalid antiAliasing %d, using 1", GetName(), m_AntiAliasing).c_str(),
                            kLogModeWarning, GetInstanceID());
        m_AntiAliasing = 1;
    }
    if (m_ColorFormat < 0 || m_ColorFormat > kRTFormatLast)
    {
        NUVRA_LOG_AT(FormatString("RenderTexture '%s': invalid color format %d, using 0", GetName(), m_ColorFormat).c_str(),
                            kLogModeWarning, GetInstanceID());
        m_ColorFormat = kRTFormatARGB32;
    }
    if (m_DepthFormat < 0 || m_DepthFormat > kDepthFormat24)
    {
        NUVRA_LOG_AT(FormatString("RenderTexture '%s': invalid depth format %d, using 2", GetName(), m_DepthFormat).c_str(),
                            kLogModeWarning, GetInstanceID());
        m_DepthFormat = kDepthFormat24;
    }
}

void RenderTexture::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Runs before the formats are used below and before Create indexes capability tables with the
    // depth format.
    ValidateStoredSettings();
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, kMaxSamples);
    // Depth formats lose their mip chain here, ahead of the mip count worked out at the end.
    if (m_ColorFormat == kRTFormatDepth || m_ColorFormat == kRTFormatShadowmap)
        m_MipMap = false;
    if (m_Dimension == kTexDimCube)
        m_Height = m_Width;
    // Wrap mode 0 is replaced when either side is not a power of two, and for depth formats at any
    // size.
    if ((m_TextureSettings.m_WrapMode == 0 && (!IsPowerOfTwoSide(m_Width) || !IsPowerOfTwoSide(m_Height))) ||
        m_ColorFormat == kRTFormatDepth || m_ColorFormat == kRTFormatShadowmap)
        m_TextureSettings.m_WrapMode = 1;
    // (Re)linked at the front of the list of all render textures.
    if (m_InList)
    {
        if (m_ListPrevious != nullptr)
            m_ListPrevious->m_ListNext = m_ListNext;
        else
            s_FirstRenderTexture = m_ListNext;
        if (m_ListNext != nullptr)
            m_ListNext->m_ListPrevious = m_ListPrevious;
    }
    m_ListPrevious = nullptr;
    m_ListNext = s_FirstRenderTexture;
    if (s_FirstRenderTexture != nullptr)
        s_FirstRenderTexture->m_ListPrevious = this;
    s_FirstRenderTexture = this;
    m_InList = true;
    UpdateTexelSizeAndMipCount(m_MipMap);
}

// --- Surfaces -------------------------------------------------------------------

bool RenderTexture::Create()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderTextures || !HasGfxDevice())
        return false;
    // Callers such as SetActive and GrabPixels call Create each time and rely on this cheap way
    // out.
    if (IsCreated())
        return true;
    DestroySurfaces();
    GfxDevice& device = GetGfxDevice();
    const int32_t id = GetInstanceID();

    if (m_Width < 1 || m_Height < 1)
        return LogRefusal("RenderTexture.Create failed: width & height must be larger than 0", id), false;
    if (m_Dimension == kTexDimCube && (!IsPowerOfTwoSide(m_Width) || !IsPowerOfTwoSide(m_Height) || m_Width != m_Height))
        return LogRefusal("RenderTexture.Create failed: cube maps must be power of two and width must match height",
                          id),
               false;
    if (!device.IsRenderTextureSizeSupported(m_Width, m_Height))
    {
        // Halving is kept for power-of-two sizes; other oversized textures are refused outright.
        if (!IsPowerOfTwoSide(m_Width) || !IsPowerOfTwoSide(m_Height))
            return LogRefusal("RenderTexture.Create failed: requested size is too large.", id), false;
        if (caps.maxRenderTextureSize <= 3)
            return LogRefusal("RenderTexture.Create failed: maxRenderTextureSize is too small", id), false;
        // Halve both sides together until the device takes the size.
        while (!device.IsRenderTextureSizeSupported(m_Width, m_Height))
        {
            // No side goes below 4, so the shape can change: if the device stops at 2048, 8192x8
            // becomes 4096x4 and then 2048x4. When a step changes nothing the size is already 4x4
            // and the loop must end. The reduced size replaces the requested one in the texture.
            const int32_t width = std::max(m_Width / 2, kMinHalvedSide);
            const int32_t height = std::max(m_Height / 2, kMinHalvedSide);
            if (width == m_Width && height == m_Height)
                return LogRefusal("RenderTexture.Create failed: maxRenderTextureSize is too small", id), false;
            m_Width = width;
            m_Height = height;
        }
    }
    const int32_t deviceFormat = ResolveDeviceFormat(m_ColorFormat);
    // The range test has to come first, as the format is the index into the capability table.
    if (deviceFormat < 0 || deviceFormat > kRTFormatLast || !caps.renderTextureFormatSupported[deviceFormat])
        return LogRefusal("RenderTexture.Create failed: format unsupported.", id), false;
    const bool powerOfTwo = IsPowerOfTwoSide(m_Width) && IsPowerOfTwoSide(m_Height);
    if (!powerOfTwo && caps.npotRenderTextureSupport == 0)
        return LogRefusal("RenderTexture.Create failed: non-power-of-two sizes not supported.", id), false;
    if (m_Dimension == kTexDimCube &&
        (!caps.hasRenderToCubemap || m_ColorFormat == kRTFormatDepth || m_ColorFormat == kRTFormatShadowmap))
        return LogRefusal("RenderTexture.Create failed: cubemap not supported.", id), false;
    if (m_Dimension == kTexDim3D && !(caps.has3DTextures && caps.hasRenderTo3D))
        return LogRefusal("RenderTexture.Create failed: volume texture not supported.", id), false;

    const bool depthTarget = IsDepthTarget();
    // A depth target draws into its depth surface, so it cannot do without one. The changed format
    // stays stored in the texture.
    if (depthTarget && m_DepthFormat == kDepthFormatNone)
    {
        NUVRA_LOG_AT("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
                     "Changing to a 16 bit depth buffer.",
                     kLogModeWarning, id);
        m_DepthFormat = kDepthFormat16;
    }
    const bool mipsUsable = IsMipMappedRenderTextureUsable(m_MipMap);

    // The sample count: the largest count up to the request that both masks allow.
    int32_t samples = 1;
    if (caps.hasMultisampleRenderbuffers)
    {
        // Bit n of a mask stands for n samples. With a request of 8 and masks that both hold just
        // bits 2 and 4, bit 8 fails, n becomes 4 and the search ends there. A count of 1 needs no
        // bit.
        int32_t n = std::clamp(m_AntiAliasing, 1, kMaxSamples);
        const int32_t colorMask =
            m_SRGB ? caps.renderTextureSRGBSampleCounts[deviceFormat] : caps.renderTextureSampleCounts[deviceFormat];
        const int32_t depthMask = caps.depthTextureSampleCounts[m_DepthFormat];
        while (n > 1)
        {
            if ((colorMask & (1 << n)) != 0 && (depthMask & (1 << n)) != 0)
                break;
            n = (n == 2 || n == 3) ? 1 : n / 2;
        }
        samples = n;
    }
    // Cube and volume textures are made single-sampled whatever was asked.
    if (m_Dimension != kTexDim2D)
        samples = 1;
    const bool singleSampled = samples < 2;

    TextureID colorTexture = 0;
    TextureID resolveTexture = 0;
    TextureID depthTexture = 0;
    bool needsResolve = false;
    m_DepthTextureAvailable = false;
    // Decides which surface stands behind m_TexID, the id the texture is sampled through. It is
    // the depth surface for a single-sampled depth target and the colour surface for a target that
    // can be sampled directly. Otherwise a second, single-sampled surface takes it, and SetActive
    // resolves into that one.
    if (depthTarget)
    {
        if (singleSampled)
            depthTexture = m_TexID;
    }
    else
    {
        if (singleSampled || caps.hasSampleableMultisampledSurfaces)
            colorTexture = m_TexID;
        else
        {
            needsResolve = true;
            resolveTexture = m_TexID;
        }
        // The depth buffer of a plain 2D colour target can be sampled as well, through the second
        // id, if the device allows it. The flag later makes ApplySettings and the id map include
        // that id.
        if (singleSampled && m_Dimension == kTexDim2D && m_DepthFormat != kDepthFormatNone &&
            caps.hasRenderTextureDepthSampling && !caps.renderTextureDepthSamplingQuirk)
        {
            depthTexture = m_SecondaryTexID;
            m_DepthTextureAvailable = true;
        }
    }

    uint32_t colorFlags = 0;
    if (m_GenerateMips)
        colorFlags |= kColorSurfaceGenerateMips;
    // Mips need a power-of-two size and a single sample. The same condition is used for the mip
    // count at the end and the two must stay alike, or SetActive could accept a level the surface
    // does not have.
    if (mipsUsable && powerOfTwo && singleSampled)
        colorFlags |= kColorSurfaceMipmaps;
    if (m_SRGB)
        colorFlags |= kColorSurfaceSRGB;
    if (m_SurfaceFlagShared)
        colorFlags |= kColorSurfaceShared;
    if (depthTarget)
        colorFlags |= kColorSurfaceDepthTarget;
    if (m_SurfaceFlagNoAniso)
        colorFlags |= kColorSurfaceNoAniso;
    const TextureDimension dimension = static_cast<TextureDimension>(m_Dimension);
    m_ColorSurface = device.CreateRenderColorSurface(colorTexture, m_Width, m_Height, samples, m_VolumeDepth,
                                                     dimension, deviceFormat, colorFlags);
    if (needsResolve)
        m_ResolvedColorSurface = device.CreateRenderColorSurface(resolveTexture, m_Width, m_Height, 1, m_VolumeDepth,
                                                                 dimension, deviceFormat,
                                                                 colorFlags | kColorSurfaceResolve);

    uint32_t depthFlags = 0;
    if (m_ColorFormat == kRTFormatShadowmap)
    {
        depthFlags |= kDepthSurfaceShadowMap;
        // A new shadow map starts from mode 0, which ApplySettings sends below; a mode chosen
        // earlier has to be set again after creation.
        m_ShadowSamplingMode = 0;
    }
    if (m_DepthSurfaceFlag)
        depthFlags |= kDepthSurfacePooled;
    if (depthTexture == 0 && m_DepthFormat == kDepthFormatNone)
        depthFlags |= kDepthSurfaceNoTexture;
    m_DepthSurface = device.CreateRenderDepthSurface(depthTexture, m_Width, m_Height, samples, dimension,
                                                     m_DepthFormat, depthFlags);

    // The device marks a failed platform creation in the flags; a surface
    // asked for with that bit set cannot tell, and counts as made.
    const auto failed = [](RenderSurfaceHandle surface, uint32_t asked) {
        return surface == nullptr ||
               ((asked & kSurfaceCreateFailed) == 0 && (surface->m_CreateFlags & kSurfaceCreateFailed) != 0);
    };
    // The check comes before memory is counted and owners are registered, so a failure has just
    // the surfaces to undo. A missing resolve surface counts as a failure only when one was
    // needed.
    if (failed(m_ColorSurface, colorFlags) || failed(m_DepthSurface, depthFlags) ||
        (needsResolve && failed(m_ResolvedColorSurface, colorFlags | kColorSurfaceResolve)))
    {
        LogRefusal("RenderTexture.Create failed", id);
        device.DestroyRenderSurface(m_ColorSurface);
        device.DestroyRenderSurface(m_ResolvedColorSurface);
        device.DestroyRenderSurface(m_DepthSurface);
        m_ColorSurface = m_ResolvedColorSurface = m_DepthSurface = nullptr;
        m_DepthTextureAvailable = false;
        return false;
    }

    // The size is remembered so that DestroySurfaces subtracts exactly what was added here, even
    // if the estimate would come out differently by then.
    m_MemorySize = GetRuntimeMemorySize();
    s_RenderTextureMemory += m_MemorySize;
    TextureIdMapInsert(m_TexID, this);
    if (m_DepthTextureAvailable)
        TextureIdMapInsert(m_SecondaryTexID, this);
    const char* name = GetName();
    device.SetRenderSurfaceName(m_ColorSurface, name);
    device.SetRenderSurfaceName(m_DepthSurface, name);
    // The resolve surface is not registered, so FindOwner returns null for it; it is reached
    // through its texture.
    RegisterOwner(m_ColorSurface, this);
    RegisterOwner(m_DepthSurface, this);
    m_ColorSpace = m_SRGB ? 1 : 0;
    // Replaces the count the setters derived from the request. A 300x200 texture with mipmaps on
    // had 9 levels there but gets 1 here, because its size is not a power of two.
    UpdateTexelSizeAndMipCount(mipsUsable && powerOfTwo && singleSampled);
    ApplySettings();
    return true;
}

void RenderTexture::Release()
{
    // The back buffer is bound first, so that the device is not left drawing into surfaces about
    // to be destroyed.
    if (IsCreated() && GetActive() == this)
    {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        SetActive(nullptr, 0, -1, 0);
    }
    DestroySurfaces();
}

void RenderTexture::DestroySurfaces()
{
    if (!IsCreated())
        return;
    // The entries go while the handles are still known. A stale entry would lead FindOwner to this
    // texture if the device used the same address for a new surface.
    UnregisterOwner(m_ColorSurface);
    UnregisterOwner(m_DepthSurface);
    s_RenderTextureMemory -= m_MemorySize;
    m_MemorySize = 0;
    if (!HasGfxDevice())
    {
        // The device went with its surfaces.
        m_ColorSurface = m_ResolvedColorSurface = m_DepthSurface = nullptr;
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // The loop runs over the addresses of the members, so that each handle is cleared in the
    // texture itself and Create can start afresh.
    for (RenderSurfaceHandle* surface : {&m_ColorSurface, &m_ResolvedColorSurface, &m_DepthSurface})
    {
        if (*surface == nullptr)
            continue;
        // A camera drawing into this surface goes back to the back buffer.
        ResetCamerasTargetingSurfaces(*surface, nullptr);
        device.DestroyRenderSurface(*surface);
        *surface = nullptr;
    }
}

void RenderTexture::ReleaseAll()
{
    // Binding the back buffer up front spares the active texture the error that Release logs.
    // Release leaves the list links alone, so stepping on from the released texture is valid.
    SetActive(nullptr, 0, -1, 0);
    for (RenderTexture* texture = s_FirstRenderTexture; texture != nullptr; texture = texture->m_ListNext)
        texture->Release();
}

int64_t RenderTexture::GetTotalMemory()
{
    return s_RenderTextureMemory;
}

void RenderTexture::DiscardContents(bool color, bool depth)
{
    if (!HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if (!IsCreated())
    {
        // Without surfaces of its own the texture stands for the back buffer.
        if (color)
            device.DiscardContents(device.GetBackBufferColorSurface());
        if (depth)
            device.DiscardContents(device.GetBackBufferDepthSurface());
        return;
    }
    if (color)
    {
        device.DiscardContents(m_ColorSurface);
        device.DiscardContents(m_ResolvedColorSurface);
    }
    if (depth)
        device.DiscardContents(m_DepthSurface);
}

void RenderTexture::MarkRestoreExpected()
{
    if (!HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    device.RenderTargetHook86(m_ColorSurface);
    device.RenderTargetHook86(m_DepthSurface);
    device.RenderTargetHook86(m_ResolvedColorSurface);
}

void RenderTexture::SetTexelHeightSign(bool flipped)
{
    if (GetGraphicsCaps().neverFlipsProjection)
        return;
    // Taking the absolute value first means repeated calls with the same argument do not toggle
    // the sign.
    const float height = std::fabs(m_TexelSizeY);
    m_TexelSizeY = flipped ? height : -height;
}

void RenderTexture::GrabPixels(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!Create())
        return;
    // A negative origin is cut off together with the part of the size that lies before 0: x -10
    // with width 100 becomes x 0 with width 90. If nothing remains, the grab is skipped.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    if (width <= 0 || height <= 0)
        return;
    // The pixels go where the texture is sampled from, which for a resolved multisampled texture
    // is its resolve surface.
    RenderSurfaceHandle destination =
        m_AntiAliasing >= 2 && m_ResolvedColorSurface != nullptr ? m_ResolvedColorSurface : m_ColorSurface;
    GfxDevice& device = GetGfxDevice();
    device.GrabIntoRenderTexture(destination, m_DepthSurface, x, y, width, height);
}

// --- The active target ------------------------------------------------------------

bool RenderTexture::SetActive(RenderTexture* texture, int32_t mipLevel, int32_t face, uint32_t flags)
{
    // A device made without becoming current has nothing to activate yet.
    if (!HasGfxDevice())
        return false;
    const GraphicsCaps& caps = GetGraphicsCaps();
    GfxDevice& device = GetGfxDevice();
    if (!caps.hasRenderTextures)
        texture = nullptr;
    if (texture != nullptr)
    {
        // Surfaces are made on first use. If that fails the back buffer is bound instead, so a
        // true result does not prove that the given texture became active.
        texture->Create();
        if (!texture->IsCreated())
            texture = nullptr;
    }
    RenderTargetSetup setup;
    setup.m_ColorCount = 1;
    if (texture != nullptr)
    {
        setup.m_Color[0] = texture->m_ColorSurface;
        setup.m_Depth = texture->m_DepthSurface;
        if (texture->m_MipCount <= 1)
            mipLevel = 0;
    }
    else
    {
        setup.m_Color[0] = device.GetBackBufferColorSurface();
        setup.m_Depth = device.GetBackBufferDepthSurface();
        mipLevel = 0;
    }
    const int32_t mipCount = texture != nullptr ? texture->m_MipCount : 1;
    // Keeps the level within the mip chain: with 9 levels, a request for 12 gives 8 and a negative
    // one gives 0.
    setup.m_MipLevel = mipLevel < 0 ? 0 : std::min(mipLevel, mipCount - 1);
    setup.m_CubemapFace = face;
    // The actions are taken before the clear flags are looked at, so that a requested clear
    // overrides a pending load action.
    TakePendingActions(setup.m_Color[0], setup.m_ColorLoadActions[0], setup.m_ColorStoreActions[0]);
    TakePendingActions(setup.m_Depth, setup.m_DepthLoadAction, setup.m_DepthStoreAction);
    if ((flags & kRTSetActiveClearColor) != 0)
        setup.m_ColorLoadActions[0] = 2;
    if ((flags & kRTSetActiveClearDepth) != 0)
        setup.m_DepthLoadAction = 2;
    // The caller's flags and the setup's flags are different sets of bits and are translated one
    // by one; the force flag alone is passed on unchanged. The second form of SetActive still gets
    // the caller's flags for the viewport choice.
    uint32_t setupFlags = flags & kRTSetActiveForce;
    if ((flags & kRTSetActiveClearColor) != 0)
        setupFlags |= 0x1;
    if ((flags & kRTSetActiveClearDepth) != 0)
        setupFlags |= 0x2;
    if ((flags & kRTSetActiveResolveAll) != 0)
        setupFlags |= 0x8;
    setup.m_Flags = setupFlags;
    return SetActive(setup, flags);
}

// Expects a device to exist, since the test for one is in the form above. Callers with a setup of
// their own must make sure of it.
bool RenderTexture::SetActive(const RenderTargetSetup& setup, uint32_t flags)
{
    GfxDevice& device = GetGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    RenderTexture* texture = FindOwner(setup.m_Color[0]);
    // A setup without colour surfaces is traced to its texture through the depth surface.
    if (texture == nullptr && setup.m_ColorCount == 0)
        texture = FindOwner(setup.m_Depth);
    // Refused before anything is bound or resolved, so the previous target stays active.
    if (texture != nullptr && texture->m_Dimension == kTexDim3D)
    {
        LogMessageOnce("3D RenderTexture cannot be set as active render target", kLogModeError,
                       texture->GetInstanceID());
        return false;
    }
    // A multisampled texture that stops being drawn into (or asks to be
    // resolved) is resolved into its sampled surface.
    const int32_t active = device.GetActiveRenderTargetCount();
    // The outgoing surfaces are asked from the device, so this has to run before SetRenderTargets
    // replaces them. Slot 0 is looked at even when the device reports no active target.
    for (int32_t i = 0; i < std::max(active, 1); ++i)
    {
        RenderSurfaceHandle current = device.GetActiveRenderColorSurface(i);
        if (current == nullptr)
            continue;
        bool inSetup = false;
        for (int32_t c = 0; c < setup.m_ColorCount && !inSetup; ++c)
            inSetup = setup.m_Color[c] == current;
        // A surface that stays bound is still being drawn into and is skipped, unless bit 0x8, set
        // from kRTSetActiveResolveAll, asks for a resolve now.
        if (inSetup && (setup.m_Flags & 0x8) == 0)
            continue;
        RenderTexture* owner = FindOwner(current);
        if (owner != nullptr && owner->m_AntiAliasing > 1 && owner->m_ResolvedColorSurface != nullptr)
            device.ResolveColorSurface(owner->m_ColorSurface, owner->m_ResolvedColorSurface);
    }
    device.SetRenderTargets(setup);
    if ((flags & kRTSetActiveKeepViewport) == 0)
    {
        RectInt viewport{0, 0, 0, 0};
        if (texture == nullptr)
        {
            // On the back buffer a camera in the middle of rendering keeps its own rectangle;
            // otherwise the whole of display 0 is used.
            Camera* camera = GetCameraRenderManager().GetCurrentCamera();
            if (camera != nullptr && camera->IsCurrentlyRendering())
                viewport = RoundRectToPixels(camera->GetPixelRect());
            else
            {
                int32_t width = 0, height = 0;
                GetCameraDisplaySource().GetDisplaySize(0, width, height);
                viewport = RoundRectToPixels(Rectf(0.0f, 0.0f, float(width), float(height)));
            }
        }
        else if (texture->m_ColorSurface != nullptr)
        {
            // Each mip level halves the sides: level 3 of a 1024x512 surface gives a viewport of
            // 128x64.
            viewport = RectInt{0, 0, texture->m_ColorSurface->m_Width >> setup.m_MipLevel,
                               texture->m_ColorSurface->m_Height >> setup.m_MipLevel};
        }
        device.SetViewport(viewport);
    }
    if (caps.neverFlipsProjection)
        device.SetInvertProjection(false);
    else if (texture == nullptr)
        device.SetInvertProjection(false); // no back buffer here is stored flipped
    else
        device.SetInvertProjection(texture->m_InvertProjection);
    return true;
}

RenderTexture* RenderTexture::GetActive(int32_t index)
{
    if (!HasGfxDevice())
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    // The depth surface is the fallback for targets whose colour surface has no known owner, such
    // as depth-only ones. Null means that neither surface belongs to a render texture, as with the
    // back buffer.
    if (RenderTexture* owner = FindOwner(device.GetActiveRenderColorSurface(index)))
        return owner;
    return FindOwner(device.GetActiveRenderDepthSurface());
}

RenderTexture* RenderTexture::FindOwner(RenderSurfaceHandle surface)
{
    if (surface == nullptr || s_SurfaceOwners == nullptr)
        return nullptr;
    const auto found = s_SurfaceOwners->find(surface);
    return found != s_SurfaceOwners->end() ? found->second : nullptr;
}

template <class TransferFunction> void RenderTexture::Transfer(TransferFunction& transfer)
{
    // The base class goes first, and the order of these calls is the order of the stored data.
    // Loading writes the members directly, without the setters' checks, which is why
    // AwakeAfterLoad validates them.
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

void TakePendingActions(RenderSurfaceHandle surface, uint8_t& load, uint8_t& store)
{
    // Both outputs are written even for a null surface, so callers may pass uninitialised
    // variables and a setup without depth gets 0 for both.
    load = 0;
    store = 0;
    if (surface == nullptr)
        return;
    load = surface->m_LoadAction;
    store = surface->m_StoreAction;
    // Pending actions count for one binding. A surface waiting with load action 2 gives 2 the
    // first time and 0 the next, unless it is set again in between.
    surface->m_LoadAction = 0;
    surface->m_StoreAction = 0;
}

void InstallRenderTextureStartup()
{
    // The start-up object is a static of this file, so the pointer handed over stays valid while
    // the program runs.
    SetRenderTextureStartup(&s_Startup);
    // Graphics classes may be registered after the device was made; its
    // start-up then ran before this one was installed. Without the owner
    // map no texture is known as a surface's owner and a multisampled one
    // is never resolved, so the globals are made now (making them twice
    // changes nothing).
    if (GetRealGfxDevicePointer() != nullptr)
        s_Startup.CreateRenderTextureGlobals();
}

NUVRA_IMPLEMENT_OBJECT_CLASS(RenderTexture)
} // namespace Nuvra
