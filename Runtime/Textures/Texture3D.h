#pragma once
// Texture3D: a volume texture of width x height x depth texels in one
// uncompressed format, optionally with mips, kept in a plain CPU buffer for
// its whole life and uploaded to devices with 3D-texture support (devices
// without it get nothing, silently).
//
//   Texture3D* volume = ...;                           // made by its factory
//   volume->Init(16, 16, 16, kTexFormatRGBA32, true);   // 5 levels, 18724 bytes
//   volume->SetPixels(count, colors, 0);
//   volume->Apply(true);                                // rebuild mips, upload

#include "Runtime/Textures/Texture.h"

namespace Nuvra
{
class Texture3D : public Texture
{
    NUVRA_DECLARE_OBJECT_CLASS(Texture3D, Texture)
public:
    static constexpr int32_t kMaxSide = 2048;
    static constexpr int kClassVersion = 2;

    Texture3D(MemLabel label, ObjectCreationMode mode);

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void ResetToDefaults() override;
    size_t GetUsedMemoryBytes() const override { return m_DataSize; }

    TextureDimension GetDimension() const override { return kTexDim3D; }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    bool CanReload() const override;
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;
    bool ExtractImage(ImageRef& target, int blitMode, bool pickMip, int32_t image) override;

    // Sizes a new buffer of 0xCD bytes; a refusal is logged and keeps the old one.
    bool Init(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap);
    void Upload(bool full);
    void Apply(bool updateMipmaps);
    void RebuildMipMap();
    bool SetPixels(int32_t colorCount, const ColorRGBA* colors, int32_t mip);

    int32_t GetDepth() const { return m_Depth; }
    TextureFormat GetFormat() const { return m_Format; }
    const uint8_t* GetPixelData() const { return m_Data; }
    uint32_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_TextureUploaded; }
    // Byte offset of a mip level in the buffer.
    size_t GetLevelOffset(int32_t mip) const;

protected:
    ~Texture3D() override;

private:
    void FreeBuffer();
    // Installs a buffer of dataSize plus one pixel; initialise fills it with 0xCD.
    void InstallBuffer(uint32_t dataSize, bool initialize);

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    TextureFormat m_Format = kTexFormatARGB32;
    uint8_t* m_Data = nullptr;
    uint32_t m_DataSize = 0;
    bool m_TextureUploaded = false;
};

// Bytes of a volume's mip chain, in 64 bits so that oversized requests can
// be refused instead of wrapping.
uint64_t CalculateVolumeDataSize(int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                 int32_t mipCount);
} // namespace Nuvra
