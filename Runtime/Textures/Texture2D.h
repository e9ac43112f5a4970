#pragma once
// Texture2D: the texture that keeps its pixels in memory. It sizes the
// device texture (block multiples, powers of two where the device needs
// them), uploads the mip chain skipping levels for the master texture limit
// and the device's maximum size, keeps or drops its CPU copy by its readable
// flag and serves pixel access.
//
//   Texture2D* texture = ...;                       // made by its factory
//   texture->InitTexture(64, 64, kTexFormatRGBA32, Texture2D::kMipMaps, 1, -1, nullptr);
//   texture->SetPixel(0, 3, 4, ColorRGBA(1, 0, 0, 1));
//   texture->Apply(true, false);                    // rebuild mips, upload

#include "Runtime/Serialize/StreamingInfo.h"
#include "Runtime/Textures/AsyncUploadHandle.h"
#include "Runtime/Textures/Texture.h"

namespace Nuvra
{
struct AsyncUploadRequest;

class Texture2D : public Texture
{
    NUVRA_DECLARE_OBJECT_CLASS(Texture2D, Texture)
public:
    // Creation flags of InitTexture.
    enum : uint32_t
    {
        kMipMaps = 0x1,
        kUploadFlag4 = 0x8,
        kDontInitializePixels = 0x10,
        kKeepDeviceTexture = 0x20,
        kNativeTexture = 0x40,
    };
    static constexpr int32_t kMaxTextureSide = 16384;
    static constexpr int kClassVersion = 2;

    Texture2D(MemLabel label, ObjectCreationMode mode);

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void ResetToDefaults() override;
    size_t GetUsedMemoryBytes() const override { return sizeof(*this); }

    TextureDimension GetDimension() const override
    {
        return static_cast<TextureDimension>(m_TextureDimension);
    }
    TextureID GetUnscaledTextureID() const override { return m_UnscaledUploaded ? m_UnscaledTexID : m_TexID; }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    bool HasNonPowerOfTwoSupport() const override;
    int32_t GetGLWidth() const override { return m_GLWidth; }
    int32_t GetGLHeight() const override { return m_GLHeight; }
    void ApplySettings() override;
    bool CanReload() const override;
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;
    bool ExtractImage(ImageRef& target, int blitMode, bool pickMip, int32_t image) override;

    virtual void UploadTexture(bool fullUpload);
    virtual TextureFormat GetStoredFormat() const { return m_Format; }
    virtual bool InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags,
                             int32_t imageCount, int32_t mipCount, void* nativeTexture);
    virtual void UpdateImageDataAndMips();
    virtual void UpdateImageData();
    virtual void RebuildMipMap();
    // Sizes, image count and settings of a streamed upload, from the CPU pixel record.
    virtual void FillAsyncUploadRequest(AsyncUploadRequest& request);
    AsyncUploadHandle GetAsyncUploadHandle() const { return m_AsyncUploadHandle; }

    // The pixel data's format when there is some, else the stored one (-1 reads as ARGB32).
    TextureFormat GetFormat() const;
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    bool Resize(int32_t width, int32_t height, TextureFormat format, bool hasMipMap);
    bool GetImageReference(ImageRef& out, int32_t image, int32_t mip);
    bool CheckPixelAccess() const;
    void SetPixel(int32_t image, int32_t x, int32_t y, const ColorRGBA& color);
    void SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorCount,
                   const ColorRGBA* colors, int32_t mip, int32_t image);
    bool GetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, ColorRGBA* colors,
                   int32_t image);
    bool GetPixels32(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, ColorRGBA32* colors,
                     int32_t image);
    void SetPixels32(int32_t mip, const ColorRGBA32* pixels, int32_t count);
    // Copies a rectangle of the active render target into level 0 at
    // (destX, destY); the rectangle is cut to this texture and to the target.
    void ReadPixels(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX, int32_t destY,
                    bool flip, bool rebuildMips);

    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsUploaded() const { return m_TextureUploaded; }
    bool HasCPUPixels() const { return m_TexData != nullptr && m_TexData->HasPixels(); }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }
    uint32_t GetCreationFlags() const { return m_CreationFlags; }
    const StreamingInfo& GetStreamData() const { return m_StreamData; }
    // The pixels' bytes now lie in another file (the data writer's streamed
    // output): the texture keeps their sizes, and writes no bytes of its own.
    void SetStreamedData(const StreamingInfo& streamData);
    // Gives the texture its own pixel storage (copy-on-write).
    void MakePixelsUnique() { Texture::MakePixelsUnique(); }

protected:
    ~Texture2D() override;

    // Cubemap reuses the pixel storage and the device-side state.
    void RefreshDeviceSize();
    void RemoveDeviceTextures();
    int32_t m_GLWidth = 0;
    int32_t m_GLHeight = 0;
    bool m_TextureUploaded = false;
    bool m_IsReadable = true;

private:
    void UpdatePOTStatus();
    MemLabel GetPixelLabel() const;
    void UploadBuffer(SharedTextureData* pixels, TextureID id, uint32_t uploadFlags);
    // Queues the upload of pixels that stay in the streamed-data file.
    void QueueStreamedUpload();

    int32_t m_TextureDimension = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    TextureFormat m_Format = -1;
    uint32_t m_CreationFlags = 0;
    bool m_PowerOfTwo = true;
    bool m_UnscaledUploaded = false;
    bool m_ReadAllowed = true;
    bool m_ReleasedByApply = false;
    TextureID m_UnscaledTexID = 0;
    StreamingInfo m_StreamData;
    AsyncUploadHandle m_AsyncUploadHandle;
};

// One side of the device texture for a data side.
int32_t GetDeviceTextureSize(int32_t size, bool hasMipMap, TextureFormat format);

// Copies one level of a texture's pixels into a target of any size: the
// level that best fits the target (with pickMip), compressed levels decoded
// first; blitMode 0 copies and repeats the last column and row over the rest.
bool ExtractTextureLevel(const SharedTextureData& pixels, ImageRef& target, int blitMode, bool pickMip,
                         int32_t image);
// Fills the first levels of device-sized buffers from pixels the device
// cannot take at their own size: the scaled buffer (may be null) by bilinear
// scaling, the unscaled one by copying into its top-left and padding
// (compressed blocks padded with zeros). False when a level did not decode.
bool FillDeviceSizedImages(const SharedTextureData& source, int32_t levels, SharedTextureData* scaled,
                           SharedTextureData& unscaled);

// Uploads a mip chain under an ID, skipping the master limit's levels and
// levels larger than the device allows; a chain that never fits becomes a
// 1x1 placeholder.
void UploadMipChain(TextureID texture, const uint8_t* pixels, size_t imageBytes, int32_t width,
                    int32_t height, int32_t mipCount, TextureFormat format, uint32_t uploadFlags,
                    int32_t usageMode, int32_t colorSpace, int32_t limit);
} // namespace Nuvra
