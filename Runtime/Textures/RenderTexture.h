#pragma once
// RenderTexture: a texture the graphics device renders into. Its settings
// (size, formats, samples, dimension, mips, sRGB) are edited while it has no
// device surfaces; Create makes the colour surface (and for multisampled
// textures a resolve surface) and the depth surface, Release destroys them.
// The class also keeps the active render target, the map from device
// surfaces back to their textures and the list of all render textures.
//
//   RenderTexture* texture = ...;             // made by its factory
//   texture->SetWidth(128);
//   texture->SetHeight(128);
//   texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
//   if (texture->Create())
//       RenderTexture::SetActive(texture);     // rendering goes into it
//   RenderTexture::SetActive(nullptr);         // back to the back buffer
//
// Main thread only.

#include "Runtime/Textures/Texture.h"

#include <cstdint>

namespace Nuvra
{
// Render-texture formats with a meaning of their own.
enum : int32_t
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowmap = 3,
    kRTFormatDefault = 7,
    kRTFormatDefaultHDR = 9,
    kRTFormatLast = 21,
};

// Depth buffer formats: none, 16 and 24 bits.
enum : int32_t
{
    kDepthFormatNone = 0,
    kDepthFormat16 = 1,
    kDepthFormat24 = 2,
};

// Flags of SetActive.
enum : uint32_t
{
    kRTSetActiveKeepViewport = 0x1,
    kRTSetActiveResolveAll = 0x2,
    kRTSetActiveClearColor = 0x4,
    kRTSetActiveClearDepth = 0x8,
    kRTSetActiveForce = 0x10,
};

class RenderTexture : public Texture
{
    NUVRA_DECLARE_OBJECT_CLASS(RenderTexture, Texture)
public:
    RenderTexture(MemLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;
    size_t GetUsedMemoryBytes() const override { return sizeof(*this); }

    TextureDimension GetDimension() const override { return static_cast<TextureDimension>(m_Dimension); }
    int32_t GetShadowSamplingMode() const override { return m_ShadowSamplingMode; }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    bool HasNonPowerOfTwoSupport() const override { return true; }
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    bool ExtractImage(ImageRef&, int, bool, int32_t) override { return false; }

    // Setters: each is refused with an error once the texture is created.
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void SetAntiAliasing(int32_t samples);
    void SetDepthFormat(int32_t format);
    void SetColorFormat(int32_t format);
    void SetMipMap(bool mipMap);
    void SetGenerateMips(bool generate);
    void SetSRGBReadWrite(bool sRGB);
    void SetDimension(int32_t dimension);
    void SetShadowSamplingMode(int32_t mode);
    void SetCreatedFromScript(bool value) { m_CreatedFromScript = value; }
    void SetDepthSurfaceFlag(bool value) { m_DepthSurfaceFlag = value; }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetAntiAliasing() const { return m_AntiAliasing; }
    int32_t GetDepthFormat() const { return m_DepthFormat; }
    int32_t GetColorFormat() const { return m_ColorFormat; }
    bool GetMipMap() const { return m_MipMap; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetCreatedFromScript() const { return m_CreatedFromScript; }
    bool GetInvertProjection() const { return m_InvertProjection; }
    // The sample count the colour surface was made with (1 before Create).
    int32_t GetSurfaceSamples() const;
    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }
    bool IsDepthTextureAvailable() const { return m_DepthTextureAvailable; }

    // Makes the device surfaces; true when they exist afterwards.
    bool Create();
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    void Release();
    void DestroySurfaces();
    // Without surfaces of its own, discards the back buffer's.
    void DiscardContents(bool color, bool depth);
    // Tells the device the surfaces' contents are read after their next
    // activation.
    void MarkRestoreExpected();
    // Positive texel height for a flipped texture, negative otherwise;
    // nothing on devices that never flip projections.
    void SetTexelHeightSign(bool flipped);
    void GrabPixels(int32_t x, int32_t y, int32_t width, int32_t height);
    int32_t GetRuntimeMemorySize() const;

    RenderSurfaceHandle GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceHandle GetResolveSurface() const { return m_ResolvedColorSurface; }
    RenderSurfaceHandle GetDepthSurface() const { return m_DepthSurface; }

    // Makes texture (null: the back buffer) the device's render target.
    static bool SetActive(RenderTexture* texture, int32_t mipLevel = 0, int32_t face = -1, uint32_t flags = 0);
    // Activates a prepared setup whose colour surface belongs to a texture
    // (or the back buffer); refuses volume textures.
    static bool SetActive(const RenderTargetSetup& setup, uint32_t flags);
    static RenderTexture* GetActive(int32_t index = 0);
    // The render texture owning a device surface, null for none.
    static RenderTexture* FindOwner(RenderSurfaceHandle surface);
    // Makes the back buffer active and releases every render texture.
    static void ReleaseAll();
    // The device's render-texture memory total in bytes.
    static int64_t GetTotalMemory();


protected:
    ~RenderTexture() override;

private:
    void UpdateTexelSizeAndMipCount(bool useMips);
    bool IsMipMappedRenderTextureUsable(bool mipMap) const;
    bool IsDepthTarget() const;
    // Replaces stored values a file may carry that the setters would refuse.
    void ValidateStoredSettings();

    int32_t m_Width = 256;
    int32_t m_Height = 256;
    int32_t m_AntiAliasing = 1;
    int32_t m_VolumeDepth = 1;
    int32_t m_ColorFormat = kRTFormatARGB32;
    int32_t m_DepthFormat = kDepthFormat24;
    int32_t m_Dimension = kTexDim2D;
    int32_t m_ShadowSamplingMode = 2;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    // Nothing sets the two surface flags below yet; they are carried to the
    // colour surface so that code needing them only has to set them.
    bool m_SurfaceFlagNoAniso = false;
    bool m_SurfaceFlagShared = false;
    bool m_CreatedFromScript = false;
    bool m_DepthSurfaceFlag = false;
    bool m_InvertProjection = true;
    TextureID m_SecondaryTexID = 0;
    RenderSurfaceHandle m_ColorSurface = nullptr;
    RenderSurfaceHandle m_ResolvedColorSurface = nullptr;
    RenderSurfaceHandle m_DepthSurface = nullptr;
    int32_t m_MemorySize = 0;
    RenderTexture* m_ListPrevious = nullptr;
    RenderTexture* m_ListNext = nullptr;
    bool m_InList = false;
    bool m_DepthTextureAvailable = false;
};

// Takes a surface's pending load and store actions for a render-target
// setup and resets them on the surface (0 and 0 for no surface).
void TakePendingActions(RenderSurfaceHandle surface, uint8_t& load, uint8_t& store);
// A side a render texture can mip, cube or count samples with.
inline bool IsPowerOfTwoSide(int32_t value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// The render-texture state made when the graphics device is created: the
// surface-owner map and the back buffer as the active target. Installed by
// graphics start-up (RegisterGraphicsClasses).
void InstallRenderTextureStartup();
} // namespace Nuvra
